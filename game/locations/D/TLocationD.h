#pragma once

#include "framework/base/PloxVector.h"
#include "game/locations/frame/TLocationBase.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <string>
#include <vector>

class ActiveObject;
class ChangeLocationPtr;
class Cutscene;
class GamesBase;
class HiddenObjectsList;
class Item;
class MinigamePointer;
class Scene;
class TCommand;

namespace Plox
{
class TImageExRenderable;
class TTransformTree;
} // namespace Plox

// Location D, the fourth stop of the story: D1, the hall with the fire, the wheel board, the
// gate and the exit; D2, the chamber of the masks with the stone doors and two cubbies; D3, the
// room of the paintings with the cubby of ten buttons. Red rubies turn black in the fire, black
// rubies open the masks' doors, the cubbies' minigames and the button panel give three wheels,
// the wheels' minigame on the board raises the gate, and the exit leaves through cutscene 3 for
// location E.
//
// This file holds the class, its saved record and the sub-scene switch (TLocationD.cpp); the
// scene set-up and hint list are in TLocationDSetup.cpp, the hall's handlers in
// TLocationDHall.cpp, the masks, cubbies and observations in TLocationDCaves.cpp, the button
// panel in TLocationDPanel.cpp and the ambient creatures in TLocationDCreatures.cpp.
class TLocationD : public TLocationBase
{
public:
    static constexpr const char* kClassName = "TLocationD";
    static constexpr const char* kSceneD1 = "properties\\SceneD1.xml";
    static constexpr const char* kSceneD2 = "properties\\SceneD2.xml";
    static constexpr const char* kSceneD3 = "properties\\SceneD3.xml";
    static constexpr const char* kCriticalScene = "properties/CryticMoments/D.xml";
    static constexpr const char* kCutsceneFile = "properties\\Cutscenes\\Cutscene3.xml";
    // The sizes of the saved lists; a state with more is refused.
    static constexpr std::size_t kFireSlotCount = 8;
    static constexpr std::size_t kCircleCount = 3;
    static constexpr std::size_t kPaintingCount = 4;
    static constexpr std::size_t kGlowWormPoints = 20;
    static constexpr int kButtonCount = 10;

    // A new location D of the host's application.
    explicit TLocationD(ScreenHost* host);
    ~TLocationD() override;

    // --- screen ---
    const char* GetClassName() const override { return kClassName; }
    // The bat's layer at "_root.Bat" of the current scene, then the frame's drawing.
    void Paint(Plox::Graphics* g) override;
    void Unload() override;
    void CancelPointing() override;
    void SetupScenes() override;
    // Counts the wheels picked up; the third shows the critical-moment scene.
    void OfferHeldItemToLists() override;
    void SaveMembers(Plox::BinaryOArchive& ar) override;
    void LoadMembers(Plox::BinaryIArchive& ar) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // --- registered members: timed steps and chains ---
    void mShowObservableTutorial(int step);
    void mReset() { Unload(); }
    void mMakeBat();
    void mMakeGlowWorm();
    void mMakeMovingShadow();
    void mMakeEyes();
    // The wheel behind the D3 doors can be taken once they have slid aside.
    void mMakeWheelPickable(boost::weak_ptr<Item> wheel);
    void mD1ChangeFireHint(int stage);
    void mD1WheelsGameExit(int progress);
    void mD1WheelsGameWon();
    void mD1CheckExitTrace();
    void mD1BlackRubyFromFire(boost::weak_ptr<ActiveObject> slot, boost::shared_ptr<Plox::TImageExRenderable> red,
                              boost::shared_ptr<Plox::TImageExRenderable> black);
    void mD2PlaySpider();
    void mD2CheckRubys();
    void mD2OpenDoors();
    void mD2EnableCubbys();
    void mD2ReturnRuby(int x, int y);
    void mD2Game1Win(bool won);
    void mD2Game2Win(bool won);
    void mD2CubbyOpen(int cubby);
    void mShowCutsceneOnEnd();
    // The registered step "TLocationD::mShowStringMessage": a message that waits in a command.
    void mShowStringMessage(std::string id, float fade) { ShowStringMessage(id, fade); }
    void mGoNextScene();

    // --- registered members: clicks ---
    void mGotoD1(ActiveObject& object);
    void mGotoD2(ActiveObject& object);
    void mGotoD3(ActiveObject& object);
    void mD1AxisClick(ActiveObject& object);
    void mD1LaunchWheelsClick(ActiveObject& object);
    void mD1TableClick(ActiveObject& object);
    void mD1ExitClick(ActiveObject& object);
    void mD1CentralCircleClick(ActiveObject& object);
    void mD1ScratchClick(ActiveObject& object);
    // The fire slots' click: registered too, so a resumed game keeps it.
    void OnFireSlotClick(ActiveObject& object);
    void mD2Face2Click(ActiveObject& object);
    void mD2Face1Click(ActiveObject& object);
    void mD2Cubby1Click(ActiveObject& object);
    void mD2Cubby2Click(ActiveObject& object);
    void mD2SkeletonClick(ActiveObject& object);
    void mD2ReliefsClick(ActiveObject& object);
    void mD3CubbyClick(ActiveObject& object);
    void mD3ButtonClick(ActiveObject& object);

    // --- registered members: item-use tests ---
    eUseResult mD1FireUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mD1CentralCircleUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mD1ScratchUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mD1AxisUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mD1CircleUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mD2Face2Use(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mD1Face2Use(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mD2CubbyUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mD2StonyPlateUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mD2SkeletonUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mD2ReliefsUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mD3PaintingsUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mD3CubbyUse(ActiveObject& object, boost::shared_ptr<Item>& item);

    // --- for the scripts and tests ---
    sSubGame& GetD1() { return mSceneD1; }
    sSubGame& GetD2() { return mSceneD2; }
    sSubGame& GetD3() { return mSceneD3; }
    // Switches to the sub-scene (the arrows' walk); nothing when it is the current one.
    void GoToSubScene(sSubGame* target);
    const boost::shared_ptr<Scene>& GetCriticalScene() const { return mCriticalScene; }
    const boost::shared_ptr<GamesBase>& GetWheelsGame() const { return mWheelsGame; }
    const boost::shared_ptr<GamesBase>& GetRiddleGame() const { return mRiddleGame; }
    const boost::shared_ptr<GamesBase>& GetTwoMatchingGame() const { return mTwoMatchingGame; }
    const boost::shared_ptr<Cutscene>& GetCutscene() const { return mCutscene; }
    // The pending commands of the bat's and the glow worm's chains (0 or 1 each).
    int PendingBatChains() const;
    int PendingGlowWormChains() const;

protected:
    // The screen's fade layer goes over every widget before the scene is built.
    bool OnShown() override;
    // After a load: the chains that are not saved start again, and a shadow never walks
    // behind an open gate.
    void OnStateLoaded() override;

    friend class boost::serialization::access;
    // The form the location state reader builds.
    TLocationD();

private:
    // The steps both constructors share.
    void Construct();
    // Every flag as a fresh scene has them: all false but the wheel of axis 1; counters 0.
    void ResetScriptState();
    // Drops every handle of the member table.
    void ReleaseHandles();
    // Empties the eye spots of both caves (TLocationDCreatures.cpp).
    void CloseEyesAfterLoad();

    // --- set-up steps (TLocationDSetup.cpp) ---
    void CreateHiddenObjectList();
    void BindClips();
    void CreateD1Objects();
    void CreateD2Objects();
    void CreateD3Objects();
    void CreateHints();
    void FillGlowWormPath();

    // --- hall (TLocationDHall.cpp) ---
    void UpdateWheelBoard();
    void OpenGate();
    void RevealScratchTrace(ActiveObject& object, bool foundByPlayer);
    void LeaveLocation();
    // The minigame of the class made once through the minigame factory, kept in `game`.
    void LaunchGame(boost::shared_ptr<GamesBase>& game, const char* className, const std::string& instance,
                    const boost::function<void(bool)>& onFinish);

    // --- caves (TLocationDCaves.cpp) ---
    // The red rubies in the sockets drop back after a while; the mask is closed meanwhile.
    void RejectRedRubies(ActiveObject& mask, const std::vector<std::string>& sockets, const std::string& glow);

    // --- panel (TLocationDPanel.cpp) ---
    void StartButtonList();
    void OpenD3Doors();
    void CloseButtonList();
    // The HUD's list bar: the held item back, the inventory closed, the list taking clicks once
    // the bar is there.
    void ShowButtonListBar();
    // The HUD's inventory bar: the inventory takes clicks once the bar is there.
    void ShowInventoryBar();

    // --- creatures (TLocationDCreatures.cpp) ---
    void BatChainStep();
    void GlowWormChainStep();

    // --- helpers ---
    // A text of the current scene's variables; empty when missing.
    std::wstring SceneText(const std::string& id) const;
    // A text of the string tables; empty without a host.
    std::wstring StringText(const std::string& id) const;
    void ShowSceneMessage(const std::string& id);
    void ShowStringMessage(const std::string& id, float fade = 0.2f);
    // A use test's refusal of the machete with the scene's text; not handled for other items.
    eUseResult RefuseMachete(const boost::shared_ptr<Item>& item, const std::string& text);
    // A clip of the scene made visible: an image node shown, a fader fading in, else the clip.
    void ShowClip(Scene* scene, const std::string& path);
    void ShowClip(const std::string& path) { ShowClip(mScene, path); }
    // The image node's shown flag; false when there is none.
    bool IsNodeShown(Scene* scene, const std::string& path) const;
    boost::shared_ptr<Plox::TImageExRenderable> FindNode(Scene* scene, const std::string& path) const;
    void PlayEffect(const char* name);
    bool IsCurrent(const sSubGame& subGame) const { return mActiveSubGame == &subGame; }

public:
    // Members in the order of the class: sub-games, groups, script state.
    sSubGame mSceneD1;
    sSubGame mSceneD2;
    sSubGame mSceneD3;
    boost::shared_ptr<Scene> mCriticalScene;
    bool mbWheelsGameAvailable = false;
    bool mbScratchTraceFound = false;
    bool mbSkeletonObserved = false;
    bool mbReliefsObserved = false;
    bool mbGateOpened = false;
    bool mbLeaving = false;
    bool mbSceneUnvisited[3] = {false, false, false};
    bool mbWheelInAxis[4] = {true, false, false, false};
    int miBlackRubiesTaken = 0;
    int miWheelsInserted = 0;
    int miButtonsPressed = 0;
    int miWheelsPicked = 0;
    boost::shared_ptr<ActiveObject> mExit;
    boost::shared_ptr<ActiveObject> mTable;
    std::vector<boost::shared_ptr<ActiveObject>> mFireSlots;
    std::vector<boost::shared_ptr<ActiveObject>> mCircles;
    boost::shared_ptr<ActiveObject> mCentralCircle;
    boost::shared_ptr<MinigamePointer> mWheelsPointer;
    boost::shared_ptr<TCommand> mShadowCommand;
    boost::shared_ptr<GamesBase> mWheelsGame;
    boost::shared_ptr<ActiveObject> mD2GotoD1;
    boost::shared_ptr<ActiveObject> mStonyPlate1;
    boost::shared_ptr<ActiveObject> mStonyPlate2;
    boost::shared_ptr<MinigamePointer> mCuby1Pointer;
    boost::shared_ptr<MinigamePointer> mCuby2Pointer;
    boost::shared_ptr<ActiveObject> mCuby1;
    boost::shared_ptr<ActiveObject> mCuby2;
    boost::shared_ptr<ActiveObject> mSkeleton;
    std::vector<boost::shared_ptr<ActiveObject>> mPaintings;
    boost::shared_ptr<HiddenObjectsList> mButtonList;
    boost::shared_ptr<ActiveObject> mLastButton;
    boost::shared_ptr<Plox::TTransformTree> mBatLayer;
    std::vector<Plox::PloxVector2> mGlowWormPath;
    boost::shared_ptr<ChangeLocationPtr> mArrowD2;
    boost::shared_ptr<ChangeLocationPtr> mArrowD3;
    boost::shared_ptr<ChangeLocationPtr> mArrowD1FromD2;
    boost::shared_ptr<ChangeLocationPtr> mArrowD1FromD3;
    boost::shared_ptr<ChangeLocationPtr> mExitPointer;
    boost::shared_ptr<cHintBase> mCuby1Hint;
    boost::shared_ptr<cHintBase> mCuby2Hint;
    boost::shared_ptr<cHintBase> mWheelsHint;
    boost::shared_ptr<GamesBase> mRiddleGame;
    boost::shared_ptr<GamesBase> mTwoMatchingGame;
    bool mbTutorialAllowed = false;
    bool mbTutorialShown = false;
    boost::shared_ptr<Cutscene> mCutscene;

private:
    // The pending step of the bat's and of the glow worm's chain: not saved, so a shown-again
    // location (its set-up runs again) or a loaded one starts no second chain.
    boost::shared_ptr<TCommand> mBatChain;
    boost::shared_ptr<TCommand> mGlowWormChain;
};

// The key is declared with the class: classes derived from it register the cast to it, and every
// file that does must see the key.
BOOST_CLASS_EXPORT_KEY2(TLocationD, "TLocationD")
