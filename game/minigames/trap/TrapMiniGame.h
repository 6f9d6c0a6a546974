#pragma once

#include "framework/base/LcgRandom.h"
#include "framework/base/PloxVector.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "game/core/GamesBase.h"
#include "game/minigames/common/MinigameEnding.h"
#include "game/minigames/trap/TrapBoard.h"
#include "game/minigames/trap/TrapEffects.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class Clip;
class Scene;

namespace PFX
{
class pfxParticleSystem;
}

namespace Plox
{
class ButtonEx;
class TImageExRenderable;
class TTransform;
class TTransformTree;
} // namespace Plox

// The trap minigame screen: three stages of a level set ("H", "I" or "L"), each a board on which
// the player steers the character with the arrow keys or the four arrow buttons to the last
// column, past fire lines and crystal barriers, pushing figures. The rules live in TrapBoard;
// this screen loads each stage, shows the board and its effects, takes the input, plays the
// walk onto the stage posts after each won stage and leaves after the last one. The lever
// restarts a stage (which then counts as not won cleanly); the HUD's end button skips the set.
//
// Unlike the other minigames it is a plain game screen (no items, no sub-game). The launching
// location writes mOnWin and mOnExit directly. The stage reached is the profile integer
// level set + "TrapMiniGame"; it goes back to 1 when the last stage is won.
class TrapMiniGame : public GamesBase, private TrapEffects
{
public:
    using Callback = boost::function<void()>;

    static constexpr const char* kClassName = "TrapMiniGame";
    static constexpr const char* kGroup = "TrapMiniGame";
    static constexpr const char* kStringTable = "properties\\localized\\Trap.xml";
    static constexpr const char* kSceneFile = "properties\\SceneTrap.xml";
    static constexpr const char* kHelpPage1 = "properties/QuestionHints/Trap1.xml";
    static constexpr const char* kHelpPage2 = "properties/QuestionHints/Trap2.xml";
    // The arrow buttons: 2000 up, 2001 down, 2002 left, 2003 right; then the lever.
    static constexpr int kFirstArrowId = 2000;
    static constexpr int kLeverId = 2004;
    // Virtual keys of the arrows.
    static constexpr int kKeyLeft = 37;
    static constexpr int kKeyUp = 38;
    static constexpr int kKeyRight = 39;
    static constexpr int kKeyDown = 40;
    // Seconds a piece takes for one cell; input waits for it.
    static constexpr float kMoveTime = 0.5f;
    // Seconds from a won stage to the next board (or the leave).
    static constexpr float kStageEndDelay = 5.5f;
    // Seconds from the board's collapse to the next stage's set-up.
    static constexpr float kNextBoardDelay = 1.5f;

    TrapMiniGame(ScreenHost* host, const std::string& levelSet);
    ~TrapMiniGame() override;

    // --- written by the launching location ---
    // Called when the last stage is won or the set is skipped, before the screen leaves.
    Callback mOnWin;
    // Called whenever the screen leaves.
    Callback mOnExit;

    // --- the frame ---
    const char* GetClassName() const override { return kClassName; }
    using GamesBase::PlaySound;
    void AddedToManager(Plox::WidgetManager* manager) override;
    void RemovedFromManager(Plox::WidgetManager* manager) override;
    void Tick() override;
    void Paint(Plox::Graphics* g) override;
    // The arrow keys step the character; ignored while a piece moves, the board shakes, the
    // board has no arrows or the tutorial runs.
    void OnKeyPressed(int virtualKey) override;
    // The frame's unload slot: the board collapses and the next stage is set up.
    void Unload() override;
    // Shows the stage again after a fade (also the lever's restart).
    void Reload() override;
    // Fades out; then the screen leaves and the statistics hear the result.
    void Exit() override;
    // The HUD's hint button: the next planned push as a trail, or the advice; false while a
    // piece moves or the board shakes.
    bool HasHint() override;
    // The HUD's end button: the set counts as won, but not clean.
    void ResetGame() override;
    // The arrow buttons step the character; the lever restarts the stage.
    void OnButtonDownId(int id) override;

    // --- state, for the HUD and tests ---
    const std::string& GetLevelSet() const { return msLevelSet; }
    int GetStage() const { return miStage; }
    int GetStagesLeft() const { return miStagesLeft; }
    const TrapBoard& GetBoard() const { return mBoard; }
    bool IsInputLocked() const { return mbInputLocked || miMovesRunning > 0; }
    bool IsShaking() const { return mbShaking; }
    bool IsCleanStage() const { return mbCleanStage; }
    bool IsCleanGame() const { return mbCleanGame; }
    // The set was won or skipped: the screen leaves with the win.
    bool IsFinished() const { return mEnding.IsFinished(); }
    int GetFacing() const { return miFacing; }
    const std::vector<boost::shared_ptr<Plox::ButtonEx>>& GetArrows() const { return mArrows; }
    const boost::shared_ptr<Plox::ButtonEx>& GetLever() const { return mLever; }
    const Plox::ResourceGroupRef& GetGroup() const { return mGroup; }
    // Times the stage's scene was set up.
    int GetSetupCount() const { return miSetups; }
    // True while the first meeting's tutorial runs (set "H", not yet seen in this profile).
    bool IsTutorialRun() const;
    // The block clip of a cell, or null.
    boost::shared_ptr<Clip> BlockClip(int x, int y) const;
    // The screen position of a cell's centre.
    Plox::PloxVector2 CellScreenPos(int x, int y) const;

private:
    // --- stage sequence (TrapMiniGame.cpp) ---
    void SetUpScene();
    void StartStage();
    void StageCompleted(bool clean);
    void OnHudShown();
    void ToggleTimer();
    void Tutorial(int step);
    void DropArrows();
    void DropLever();
    Scene* LoadedScene() const;
    // The clip at the path; a missing one is logged once and gives null.
    boost::shared_ptr<Clip> RequireClip(const std::string& path);
    Plox::Image* Picture(const std::string& name) const;
    void PlaySimple(const std::string& name);

    // --- pictures and effects (TrapMiniGameEffects.cpp) ---
    void BuildBoard();
    boost::shared_ptr<Clip> PlaceSprite(int x, int y, bool named, const boost::shared_ptr<Plox::TImageExRenderable>& sprite);
    boost::shared_ptr<Clip> PlaceImage(int x, int y, const char* image, bool named);
    // The arrow buttons around the character's cell.
    void CreateArrows(int characterX, int characterY);
    void PulseArrows();
    void CreateLever();
    void ShowStageLightnings();
    void StageLightning(int i, Plox::PloxVector2 a, Plox::PloxVector2 b, float delay);
    void CreateCrystalBeam(int x, int y);
    void AnimateCharacter(const boost::shared_ptr<Clip>& clip, float dx, float dy, float time, float delay,
                          bool pushLook, bool backLook, int step);
    void SetCharacterPicture(const char* image);
    void Tremble(const boost::shared_ptr<Plox::TTransform>& transform, float delay);
    void Shake(const boost::shared_ptr<Plox::TTransform>& transform, int count, float amplitude, float delay);
    void FadeClip(const boost::shared_ptr<Clip>& clip);
    boost::shared_ptr<Clip> GetBoardBlocks();
    Plox::PloxVector2 CellCentre(int x, int y) const;
    // The cell's screen position moved towards the fire line of the fire figure there.
    Plox::PloxVector2 FireMouth(int x, int y) const;
    void NewBoardEffects();
    // Only the arrows whose step stays on the board show and take clicks.
    void ShowArrowsOnBoard();

    // --- TrapEffects: what the rules ask of the screen ---
    bool IsBoardShown() const override;
    bool HasScene() const override;
    void Post(float delay, boost::function<void()> action) override;
    void PlaySound(const std::string& name, float delay) override;
    void AnimateMove(const TrapPieceMove& move) override;
    void ShowSceneText(const std::string& name, float seconds) override;
    void ShowLocalizedText(const std::string& key, float seconds) override;
    void FireAtCharacter(int x, int y) override;
    void LightFireFigure(int x, int y) override;
    void StopFlame(const TrapFireLine& line) override;
    void FlyFireball(const TrapFireLine& line) override;
    void FadeBlock(int x, int y) override;
    void FadeBeam(const std::string& beamName) override;
    void Tremble() override;
    void SpawnBlockParticle(const std::string& name, int x, int y) override;
    void CrystalPairDestroyed() override;
    void ShowDeadEnd(int x, int y) override;
    void SpawnHintParticle(int x, int y) override;
    void StageWon() override;
    void BoardChanged() override;

    Plox::ResourceGroupRef mGroup;
    boost::shared_ptr<Scene> mTrapScene;
    bool mbLightningStop = false;
    int miDimension = 0;
    float mfBoardSize = 0.0f;
    float mfTileScale = 1.0f;
    int miStagesLeft = 3;
    int miStage = 1;
    std::string msLevelSet;
    bool mbFirstSetUp = true;
    bool mbCleanStage = true;
    bool mbCleanGame = true;
    TrapBoard mBoard;
    CommandPtr mLightningCommands[3];
    boost::shared_ptr<Plox::TTransformTree> mArrowTree;
    boost::shared_ptr<Clip> mArrowsClip;
    std::vector<boost::shared_ptr<Plox::ButtonEx>> mArrows;
    boost::shared_ptr<Plox::ButtonEx> mLever;
    bool mbInputLocked = false;
    // Piece moves still running; input waits until none is left.
    int miMovesRunning = 0;
    int miFacing = kTrapUp;
    boost::shared_ptr<Plox::TImageExRenderable> mCharacterImage;
    bool mbShaking = false;
    // The burning flames of the fire figures, by cell.
    std::map<std::pair<int, int>, boost::shared_ptr<PFX::pfxParticleSystem>> mFlames;
    bool mbArrowsPulsing = false;
    // Stands in for a missing "_root.tremble.BoardBlocks": its sprites are made but not shown.
    boost::shared_ptr<Clip> mErrorBlocks;
    // The half turns of the character go one way or the other by this generator.
    Plox::LcgRandom mTurnRandom{4357u};
    // The set finishes and the screen leaves once per showing; no stage ends after either.
    MinigameEnding mEnding;
    int miSetups = 0;
    // The clips found missing, each logged once.
    std::set<std::string> mMissingClips;
};

// Puts TrapMiniGame into the screen factory under its class name, as the locations open it: the
// request's instance is the level set, the finish gets true when the set is won or skipped, and
// the leave runs when the player leaves before the end. Done once at start-up; tests that
// replaced the entry call it again.
bool RegisterTrapMiniGame();
