#pragma once

#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TSimplePhysic.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/minigames/common/MinigameEnding.h"
#include "game/minigames/memo/MemoRules.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <set>
#include <string>
#include <vector>

class ChangeLocationPtr;
class MinigamePointer;
class PathWalker;
class TMenuWidget;

namespace Plox
{
class ButtonWidget;
class TImageRenderable;
class TTransformTree;
} // namespace Plox

// Location C of the story and the memo minigame in one screen. The player finds a crystal in a
// chink and sets it into its slot, which brings out the launcher; the launcher enters the memo
// game: jewels sit in holes of a stone gate, the accept button lifts the gate, drops it and
// shakes the jewels off, and the player puts each jewel back into its own hole. Three stages (2,
// 3 and 4 jewels) finish the board; the gate rises for good and the exit leads on to location D.
//
// The screen is a story location (location B's exit and a resumed game build it by class name)
// but writes no location state: its progress lives in seven named profile variables, read when
// it is shown and written when it is removed.
//
// Files: TMemoBoard.cpp (life, profile state, drawing, leaving), TMemoBoardScene.cpp (the scene,
// the location's objects, hints and decorations), TMemoBoardRules.cpp (board, jewels, dragging,
// checking, stages, finish, skip, hint), TMemoBoardGate.cpp (the gate's physics and effects).
class TMemoBoard : public TakeUseGamesBase
{
public:
    static constexpr const char* kClassName = "TMemoBoard";
    static constexpr const char* kGroup = "MemoGame";
    static constexpr const char* kStringTable = "properties\\localized\\C.xml";
    static constexpr const char* kSceneFile = "properties\\SceneMemo.xml";
    static constexpr const char* kQuestionHints = "properties/QuestionHints/Memo.xml";
    static constexpr const char* kNextLocation = "TLocationD";
    static constexpr int kBoardObjectCount = 1 + MemoRules::kHoleCount;
    static constexpr int kMaxJewels = MemoRules::kLastStageJewels;

    explicit TMemoBoard(ScreenHost* host);
    ~TMemoBoard() override;

    // --- the screen ---
    const char* GetClassName() const override { return kClassName; }
    void AddedToManager(Plox::WidgetManager* manager) override;
    void RemovedFromManager(Plox::WidgetManager* manager) override;
    void Tick() override;
    void TickDelta(float dt) override;
    void Paint(Plox::Graphics* g) override;
    void OnMouseUpAt(int x, int y) override;
    // Drops the objects and gives the sub-game a fresh empty scene.
    void Unload() override;
    // The board reset: the world of the bodies, then the board set-up 0.01 s later.
    void Reload() override;
    // Leaves back to the screen below without going on.
    void Exit() override;
    // The HUD's end button: finishes the board at once (only while in the minigame, before the
    // board finished and before the screen leaves).
    void ResetGame() override;
    // Losing the window's activation while dragging drops the jewel where it is.
    void OnAutoPause() override;
    bool IsHintAvailable() override;
    void OnButtonPress(int id, int clicks) override;

    // --- profile state ---
    void ReadProfileState();
    void WriteProfileState();
    // The stored keys in the order they are written ("MEMO_SAVED" first).
    static const std::vector<std::string>& ProfileKeys();

    // --- state, for tests ---
    int GetJewelCount() const { return miJewelCount; }
    const std::array<int, MemoRules::kJewelKinds>& GetJewelKinds() const { return mJewelKinds; }
    const std::vector<MemoRules::Point>& GetHoleList() const { return mHoles; }
    const boost::shared_ptr<Plox::TSimplePhysic>& GetBoardBody() const { return mBoardBody; }
    const boost::shared_ptr<Plox::TSimplePhysic>& GetJewelBody(int i) const { return mJewelBodies.at(std::size_t(i)); }
    const boost::shared_ptr<Plox::ButtonWidget>& GetJewelButton(int i) const { return mJewelButtons.at(std::size_t(i)); }
    const boost::shared_ptr<Plox::TSimplePhysic>& GetDraggedJewel() const { return mDragged; }
    const boost::shared_ptr<ActiveObject>& GetAcceptButton() const { return mAcceptButton; }
    const boost::shared_ptr<ActiveObject>& GetResetButton() const { return mResetButton; }
    const boost::shared_ptr<ActiveObject>& GetExitObject() const { return mExitObject; }
    const boost::shared_ptr<ActiveObject>& GetLauncher() const { return mLauncher; }
    const boost::shared_ptr<ActiveObject>& GetBoardObject(int i) const { return mBoardObjects.at(std::size_t(i)); }
    const boost::shared_ptr<Scene>& GetScene() const { return mSceneFile; }
    // The home point of jewel i on the board as it lies now.
    MemoRules::Point HomePoint(int i) const;
    bool IsJewelHome(int i) const;
    bool IsJewelShown(int i) const;
    bool IsCrystalPlaced() const { return mbCrystalPlaced; }
    bool IsGateOpen() const { return mbGateOpen; }
    bool IsInMinigame() const { return mbInMinigame; }
    bool IsEnded() const { return mbEnded; }
    bool IsWonByPlay() const { return mbWonByPlay; }
    bool IsSceneBuilt() const { return mbSceneBuilt; }
    int GetFreeFailures() const { return miFreeFailures; }

private:
    // --- life (TMemoBoard.cpp) ---
    TMenuWidget* GetMenuWidget() const;
    void StopBoardSounds();
    void ReportLevelEnd(bool finished);
    static void ShowCursor(bool shown);
    void DropJewelButtons();
    // The stored flags in the order of ProfileKeys after "MEMO_SAVED"; null for the jewel count.
    std::array<bool*, 6> StoredFlags();

    // --- scene and location (TMemoBoardScene.cpp) ---
    void SetUpScene();
    void SetUpSceneWhenLoaded();
    void BindSceneClips();
    void OnChinkClick(ActiveObject& object);
    eUseResult UseOnCrystalSlot(ActiveObject& object, boost::shared_ptr<Item>& item);
    void CreateCrystalSlot();
    void CreateLauncher();
    void CreateAcceptButton();
    void CreateResetButton();
    void MoveAcceptButton();
    void GoToLocationD(ActiveObject& object);
    void RegisterLocationHints();
    void SetUpSpider();
    void DropSpider(const boost::shared_ptr<Plox::TTransformTree>& node);
    void FlyBat();
    void SparkleJewel();
    bool SetClip(const std::string& path, bool on);
    // The scene's clip at the path; a missing one is logged (once) and its effect skipped.
    boost::shared_ptr<Clip> RequiredClip(const std::string& path);

    // --- rules (TMemoBoardRules.cpp) ---
    void BuildBoard(int count);
    void AddJewel();
    void SetUpBoard();
    void LaunchMinigame(ActiveObject& launcher);
    void StartTimerIfTutorialSeen();
    void PointAtAcceptButton();
    void StartRound();
    void OnJewelButton(int id);
    void FollowMouse();
    void DropJewel();
    bool CheckJewels(bool show);
    void Verify();
    void StageWon();
    void ClearStage();
    // The gate rises and the board ends; once per showing.
    void Finish();
    void OnBoardFinished();
    float FlyJewelsHome();
    void ShowResetTutorial();
    void OnResetTutorialClosed();
    void ShowGlows();
    void ClearGlows();
    void HideJewels();
    void ShowJewelImages(bool visible);
    void MoveJewelsAway();
    void SpawnParticleAtJewels(const std::string& name, int count);
    void SpawnAtBody(const std::string& name, const Plox::TSimplePhysic& body);
    void SetBoardObjectsActive(bool active);
    void SetObjectActive(const boost::shared_ptr<ActiveObject>& object, bool active);
    std::wstring Text(const char* id) const;

    // --- gate physics and effects (TMemoBoardGate.cpp) ---
    void MoveGate(float speed);
    void StopGate();
    void BeginGateDrop();
    void DropGate();
    void OnBoardCollision(Plox::TSimplePhysic* body, Plox::TCollisionType type);
    void OnGateStopped();
    void OnJewelCollision(Plox::TSimplePhysic* body, Plox::TCollisionType type);
    void ScatterJewel(int jewel, Plox::TSimplePhysic* body, Plox::TCollisionType type);
    // The bodies pass through one another, so two jewels can come to rest on one spot, the one
    // hiding the other: a jewel at rest on the floor over another is moved along the floor to
    // the nearest place where it lies clear of every other jewel.
    void SpreadJewelsOnTheFloor();
    void BangBoard();
    void AddShakePath(PathWalker& walker);
    void ShowJewelsAppearing(const std::string& particle);
    void DisconnectBoardHandlers();
    void DisconnectJewelHandlers(int jewel);

    Plox::ResourceGroupRef mGroup;
    int miJewelCount = kMaxJewels;
    std::array<int, MemoRules::kJewelKinds> mJewelKinds = {};
    boost::shared_ptr<Plox::TTransformTree> mBoardNode;
    boost::shared_ptr<Plox::TSimplePhysic> mBoardBody;
    std::array<boost::shared_ptr<Plox::TTransformTree>, kMaxJewels> mJewelNodes;
    std::array<boost::shared_ptr<Plox::TImageRenderable>, kMaxJewels> mJewelImages;
    std::array<boost::shared_ptr<Plox::ButtonWidget>, kMaxJewels> mJewelButtons;
    boost::shared_ptr<Plox::TTransformTree> mJewelContainer;
    std::array<boost::shared_ptr<Plox::TSimplePhysic>, kMaxJewels> mJewelBodies;
    boost::shared_ptr<Plox::TSimplePhysic> mDragged;
    std::array<boost::shared_ptr<Plox::TTransformTree>, 2> mSpiders;
    boost::shared_ptr<Plox::TTransformTree> mBat;
    sSubGame mSubGame;
    boost::shared_ptr<Scene> mSceneFile;
    boost::shared_ptr<Clip> mBangClip;
    std::vector<MemoRules::Point> mHoles;
    bool mbCrystalPlaced = false;
    bool mbReshuffle = true;
    bool mbWonByPlay = false;
    bool mbGateOpen = false;
    boost::shared_ptr<ActiveObject> mCrystalSlot;
    boost::shared_ptr<MinigamePointer> mMinigamePointer;
    boost::shared_ptr<ActiveObject> mLauncher;
    std::array<boost::shared_ptr<ActiveObject>, kBoardObjectCount> mBoardObjects;
    boost::shared_ptr<Plox::TTransformTree> mBangNode;
    boost::shared_ptr<ActiveObject> mAcceptButton;
    boost::shared_ptr<ActiveObject> mResetButton;
    std::string msPreviousGlimmer;
    bool mbVerifyTutorialShown = false;
    bool mbPickupTutorialShown = false;
    bool mbInMinigame = false;
    bool mbHintsMade = false;
    boost::shared_ptr<ActiveObject> mExitObject;
    boost::shared_ptr<ChangeLocationPtr> mExitPointer;
    int miFreeFailures = 1;
    bool mbVerifyTutorialRunning = false;
    CommandPtr mResetCommand;
    bool mbEnded = false;

    // Each jewel's kick at its first floor contact after a drop.
    std::array<boost::signals2::connection, kMaxJewels> mScatterConnections;
    // The scene set-up has run: the board set-up, which works on what it builds, waits for it.
    bool mbSceneBuilt = false;
    // The pending step of each decoration's chain.
    CommandPtr mBatCommand;
    CommandPtr mSparkleCommand;
    CommandPtr mSpiderCommand;
    // The clips found missing, each logged once.
    std::set<std::string> mMissingClips;
    // The board finishes and the screen leaves (back or on to D) once per showing.
    MinigameEnding mEnding;
};
