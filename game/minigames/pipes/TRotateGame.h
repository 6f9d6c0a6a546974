#pragma once

#include "framework/base/LcgRandom.h"
#include "framework/base/MTRand.h"
#include "game/minigames/common/MinigameBase.h"
#include "game/minigames/pipes/PipeGame.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ActiveObject;
class Clip;

namespace Plox
{
class ButtonEx;
class Image;
class TImageExRenderable;
} // namespace Plox

// The turn-the-pipes minigame: a board of pipes between a start and an end pipe on its frame;
// a click turns a pipe a quarter clockwise, and when the pipes carry the oil from the start to
// the end the level is done and one hinge of the mechanism above is oiled. The rules live in
// PipeGame; this screen lays the board's clips and buttons from the scene file it is given (the
// levels are variables of that scene), plays the turns and the oil, and leaves after the last
// level. The levels done are the progress integer scene file + "TRotateGame". A profile's first
// game teaches it in eight steps ("ROTATE_HINT_1".."ROTATE_HINT_7", the first pipe pointed at and
// clicked), then records "TRotateGame" as seen; from then on every set-up starts the HUD's 60 s
// timer.
class TRotateGame : public MinigameBase, private PipeGameEffects
{
public:
    using OnLevelDone = boost::function<void(int, bool)>;
    using Callback = boost::function<void()>;

    static constexpr const char* kClassName = "TRotateGame";
    static constexpr const char* kGroup = "RotateGame";
    static constexpr const char* kStringTable = "properties\\localized\\Rotate.xml";
    static constexpr const char* kQuestionHints = "properties/QuestionHints/Rotate.xml";
    // Ids that leave the screen (no button of the screen carries them).
    static constexpr int kExitButtonA = 1050;
    static constexpr int kExitButtonB = 1051;
    // The board is scaled to this height.
    static constexpr float kBoardHeight = 420.0f;
    static constexpr float kRestartDelay = 0.1f;
    static constexpr float kUnlockResetDelay = 4.0f;

    TRotateGame(ScreenHost* host, const std::string& sceneFile);
    ~TRotateGame() override;

    const char* GetClassName() const override { return kClassName; }

    // --- set by the launching location ---
    // The casket's short run: level 1 of 2 only.
    void SetSingleLevel(bool single) { mGame.SetSingleLevel(single); }
    void SetOnLevelDone(const OnLevelDone& callback) { mOnLevelDone = callback; }
    void SetOnExit(const Callback& callback) { mOnExit = callback; }

    // --- the frame ---
    void AddedToManager(Plox::WidgetManager* manager) override;
    void RemovedFromManager(Plox::WidgetManager* manager) override;
    // The first set-up behind the fade; afterwards a new random layout of the level after 0.1 s.
    void Reload() override;
    // The HUD's end button: every level counts as done without oil, the screen leaves at once
    // and the launcher's on-win runs, while the statistics see no win. Nothing once the showing
    // finished or while it leaves.
    void ResetGame() override;
    // A pipe button (2000 + row x columns + column) turns its pipe; 1050 and 1051 leave.
    void OnButtonDownCount(int id, int clicks) override;
    // The HUD's hint button: the level's solution path lit cell by cell.
    bool IsHintAvailable() override;

    // A new random layout of the current level (the reset area), unless locked.
    void OnResetAreaClicked();

    const PipeGame& GetGame() const { return mGame; }
    const std::string& GetSceneFile() const { return msSceneFile; }
    bool IsResetLocked() const { return mbResetLocked; }
    const boost::shared_ptr<ActiveObject>& GetResetArea() const { return mResetArea; }
    // The pipe clips and buttons of the board, row-major.
    const std::vector<boost::shared_ptr<Clip>>& GetPipeClips() const { return mPipeClips; }
    const std::vector<boost::shared_ptr<Plox::ButtonEx>>& GetPipeButtons() const { return mButtons; }
    // True once this screen's tutorial ran to its end.
    bool IsTutorialDone() const { return mbTutorialDone; }
    // Whether the pipe clip shows the oil (its picture tinted the oil colour).
    bool IsOiled(std::size_t index) const;

protected:
    void SetupScene() override;
    // The last level's end (through Finish): the leave, then the launcher's on-win.
    void DoFinish(bool won) override;
    // The leave: the location's exit callback at once, the statistics see a win only when every
    // level was done.
    void DoExit() override;
    // The game's end posted after the last level's animation runs at once.
    bool RunPendingFinish() override;

private:
    // --- PipeGameEffects ---
    void PipeTurnStarted(PipeCell cell) override;
    void ShowOil(const std::vector<PipeCell>& reached) override;
    void LevelDone(int levelsDone, bool allDone) override;
    void LevelFinished(int levelsDone, bool allDone, bool animate) override;
    void StartNextLevel() override;
    // Finish, won when every level was done.
    void ExitWon() override;

    // The set-up of the next level or a new layout of this one: reset sound, reset particles,
    // the set-up after 0.1 s.
    void Restart();
    void DropButtons();
    void SetUpAgain(const std::vector<std::pair<float, float>>& resetPoints);
    void LayBoard(Clip& pipes, Plox::Image* base, Plox::Image* bend, Plox::Image* straight,
                  Plox::Image* wheel);
    void PlaceHingeClips(int hinge);
    void ShowFinalTube();
    void OilHinge(int hinge, bool instant);
    void PlayStageFinish(int levelsDone, bool allDone);
    void StartOilFlow();
    void StartOutletOil();
    void PlayClip(const std::string& path);
    static boost::shared_ptr<Plox::TImageExRenderable> ClipImage(const boost::shared_ptr<Clip>& clip);
    void TintClip(const boost::shared_ptr<Clip>& clip, int r, int g, int b);
    void StartMinigameTimer();
    // The first meeting's tutorial: eight steps, each started by the one before it.
    void TutorialStep(int step);
    void EndTutorial();
    Plox::Image* BoardImage(const char* name) const;

    Plox::MTRand mKindRandom;
    Plox::LcgRandom mTurnRandom;
    PipeGame mGame;
    std::string msSceneFile;
    OnLevelDone mOnLevelDone;
    Callback mOnExit;
    boost::shared_ptr<ActiveObject> mResetArea;
    std::vector<boost::shared_ptr<Clip>> mPipeClips;
    std::vector<boost::shared_ptr<Plox::ButtonEx>> mButtons;
    boost::shared_ptr<Plox::ButtonEx> mTutorialButton;
    int miCellWidth = 0;
    int miCellHeight = 0;
    bool mbResetLocked = true;
    bool mbOilEffects = true;
    bool mbFirstSetUp = true;
    bool mbTutorial = false;
    bool mbTutorialDone = false;
};

// Puts TRotateGame into the screen factory under its class name, as the locations open it: the
// request's instance is the scene file, 2 levels ask for the casket's short run, the finish gets
// true when the game is won or skipped, and the leave runs when the player leaves a level
// unfinished. Done once at start-up; tests that replaced the entry call it again.
bool RegisterRotateGame();
