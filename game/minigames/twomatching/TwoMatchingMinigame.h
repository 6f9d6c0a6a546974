#pragma once

#include "game/minigames/common/MinigameBase.h"
#include "game/minigames/twomatching/TwoMatchingGame.h"
#include "game/minigames/twomatching/TwoMatchingOwner.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>

// The find-the-pair minigame: levels shown one after another, each a group of pictures scattered
// over the board; the player clicks two elements showing the same picture, the pair flies into
// the level's slot and the next level follows; after the last level the game is won. The levels
// come from the instance's level scene (TwoMatchingBoardReader), the rules from the board
// (TwoMatchingGame). The current level index is the progress integer instance +
// "TwoMatchingMinigame". The first time a profile plays it, a tutorial walks through the first
// pair (TwoMatchingTutorial.cpp); until then no statistics, points or timer are given and a
// cleared level waits for the tutorial's end.
class TwoMatchingMinigame : public MinigameBase, private TwoMatchingOwner
{
public:
    using OnWinWithCount = boost::function<void(int)>;

    static constexpr const char* kClassName = "TwoMatchingMinigame";
    static constexpr const char* kGroup = "TwoMatchingMinigame";
    static constexpr const char* kStringTable = "properties\\localized\\TwoMatching.xml";
    static constexpr const char* kSceneFile = "properties\\SceneTwoMatchingMinigame.xml";
    static constexpr const char* kLevelFolder = "properties\\MinigameInstances\\TwoMatchingLevels\\";
    static constexpr const char* kQuestionHints = "properties/QuestionHints/Matching.xml";
    // The global integer of the points per pair.
    static constexpr const char* kPointsVariable = "TWO_MATCHING_ELEMENTS";
    static constexpr float kExitDelay = 2.0f;
    static constexpr float kTimerSeconds = 60.0f;

    TwoMatchingMinigame(ScreenHost* host, const std::string& instance);
    ~TwoMatchingMinigame() override;

    // The launcher's callback, called with 1 when the game finishes (won or skipped).
    void SetOnWin(const OnWinWithCount& onWin) { mOnWinWithCount = onWin; }

    // --- the frame ---
    const char* GetClassName() const override { return kClassName; }
    void RemovedFromManager(Plox::WidgetManager* manager) override;
    // The base's unload, then Reload: the scene and the board stay.
    void Unload() override;
    // Fade, then the set-up (once the group is loaded); the scene is kept.
    void Reload() override;
    // The HUD's end button: the dust, then Finish; the level stays where it is. Nothing once the
    // showing finished or while it leaves.
    void ResetGame() override;
    // The HUD's hint button: the two elements of the shown level's first pair are flagged; false
    // when it has none.
    bool IsHintAvailable() override;
    // Replays the tutorial once it was seen (the frame's start-hint request never reaches it).
    void PlayStartHint() override;
    // An element button's press goes to the board.
    void OnButtonDownCount(int id, int clicks) override;

    // --- called by the board and the tutorial ---
    // Statistics and points; all four do nothing until the tutorial was seen.
    void ReportMove(bool correct) override;
    void ReportLevelShown(unsigned level) override;
    void ReportLevelDone() override;
    // 2 s after a pair: the dust, and the next level 3 s later.
    void OnLevelCleared() override;
    void PlayDustEffects();
    // The HUD's 60-second minigame timer, once the tutorial was seen.
    void StartTimer();

    // --- the tutorial (TwoMatchingTutorial.cpp) ---
    // At the end of every set-up: step 0 unless the tutorial was seen.
    void StartTutorialIfNew();
    // Steps 0 to 4: two prompts and two pointings at the first pair, then the flag, the timer
    // and the cleared level. Other values do nothing.
    void RunTutorialStep(int step);

    // The level scene of an instance: kLevelFolder + instance + ".xml".
    static std::string LevelScenePath(const std::string& instance);

    const boost::shared_ptr<TwoMatchingGame>& GetBoard() const { return mBoard; }
    unsigned GetStartLevel() const { return muStartLevel; }
    const boost::shared_ptr<Scene>& GetOwnScene() const { return mSceneRef; }

protected:
    // The board's finished callback (through Finish): the HUD's end button goes, the on-win
    // callback gets 1, the finish sound plays and Exit follows 2 s later. The result reported is
    // decided by the leave.
    void DoFinish(bool won) override;
    // Fade; afterwards the result and the end (won when the level reached is the last or past
    // it) and the leave.
    void DoExit() override;
    void SetupScene() override;

private:
    // --- TwoMatchingOwner ---
    GamesBase& GetBoardScreen() override { return *this; }
    Scene* GetBoardScene() override { return mSceneRef.get(); }

    // The first set-up: the scene file, the HUD, the board from the level scene.
    void SetUpFirstTime();
    // Reads the level scene into a new board placed under "_root.Board"; its levels start at the
    // start level.
    void ReadBoard(const std::string& path);
    // Hides the HUD's end button and keeps its shown flag as it was.
    void HideEndButtonKeepingFlag();
    // Runs the set-up once the group has loaded.
    void SetUpWhenLoaded();
    bool IsTutorialSeen() const;

    boost::shared_ptr<Scene> mSceneRef;
    boost::shared_ptr<TwoMatchingGame> mBoard;
    OnWinWithCount mOnWinWithCount;
    unsigned muStartLevel = 0;
};

// Puts TwoMatchingMinigame into the screen factory under its class name, as the locations open it:
// the request's instance names the level scene, and the finish gets true when the game ends.
// Done once at start-up; tests that replaced the entry call it again.
bool RegisterTwoMatchingGame();
