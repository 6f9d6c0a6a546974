#pragma once

#include "game/minigames/common/MinigameBase.h"
#include "game/minigames/sliders/SlidersLevelReader.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class ActiveObject;
class Clip;

namespace Plox
{
class ButtonEx;
} // namespace Plox

// The sliding-blocks minigame: three stages per copy, each from its level file; a press on a
// block's arrow slides the block until it meets another block or the wall, and a stage is solved
// when the key block slides out through the exit in the bottom wall. The reset button restarts
// the stage, the HUD's hint button shows the next moves of a computed solution, the HUD's end
// button skips. The stage reached is the progress integer "SlidersMinigame" + instance +
// "_LAST_STAGE" (1 to 3).
class SlidersMinigame : public MinigameBase, private SlidersLevelBuilder
{
public:
    static constexpr const char* kClassName = "SlidersMinigame";
    static constexpr const char* kGroup = "SlidersGame";
    static constexpr const char* kStringTable = "properties\\localized\\Sliders.xml";
    static constexpr const char* kSceneFile = "properties\\SceneSlidersMinigame.xml";
    static constexpr const char* kQuestionHints = "properties/QuestionHints/Sliders.xml";
    static constexpr int kStages = 3;

    // One block on the screen: its clip (at the centre of its cells) and its two arrows.
    struct BlockView
    {
        boost::shared_ptr<Clip> clip;
        boost::shared_ptr<Plox::ButtonEx> back;    // id 200 + index, direction -1
        boost::shared_ptr<Plox::ButtonEx> forward; // id 400 + index, direction +1
    };

    SlidersMinigame(ScreenHost* host, const std::string& instance);
    ~SlidersMinigame() override;

    const char* GetClassName() const override { return kClassName; }
    void RemovedFromManager(Plox::WidgetManager* manager) override;
    // The HUD's hint button (through HasHint): the next moves of a solution, when a board exists.
    bool IsHintAvailable() override { return mBoard ? ShowBoardHint() : false; }

    // A block arrow's press: the base's handling, then the block's move.
    void OnButtonDownCount(int id, int clicks) override;

    // Slides block i by -1 or +1. While a block moves the press is retried 0.2 s later.
    void MoveSlider(int index, int direction);
    // The move of a block button id (see SlidersBoard::ButtonMove).
    void MoveByButton(int id);
    // Builds and shows the current stage; the old board stays on the screen for `delay` seconds.
    void StartLevel(float delay);
    // The reset button: a failed result for the statistics and the stage again.
    void OnResetClick();

    int GetStage() const { return GetProgress(); }
    bool IsBusy() const { return mbBusy; }
    const SlidersBoard* GetBoard() const { return mBoard.get(); }
    const std::vector<BlockView>& GetBlockViews() const { return mViews; }
    const std::string& GetLevelPath() const { return msLevelPath; }
    const boost::shared_ptr<ActiveObject>& GetResetButton() const { return mResetButton; }
    // The hint's arrows shown by the last hint.
    int GetHintArrowCount() const { return miHintArrows; }
    bool IsTempInstance() const { return mbTemp; }

    // The scene's tuning values, shared by every copy.
    static float sBoardCellSize;
    static float sBoardSize;
    static float sSlidingSpeed;
    static int sNoOfDifferentTiles;

protected:
    void SetupScene() override;
    // The finish posted after the last stage's key has flown runs at once.
    bool RunPendingFinish() override;

private:
    // --- level building (SlidersLevelBuilder) ---
    void CreateBoard(int dimension, int exitColumn) override;
    bool AddSlider(const SliderDefinition& slider) override;
    void BuildBoardBackground(int dimension, int exitColumn);

    void KeepOldBoard();
    void DropOldBoard();
    void PutBoardBehind();
    void RestoreBoardOrder();
    void ShowSolvedStageCounters();
    void OnStageSolved();
    void MoveDone();
    void FlyKey(float toX, float toY);
    bool ShowBoardHint();
    void CancelHint();
    void BeginTimerIfTutorialSeen();
    void TutorialStep(int step);
    void SetBlockButtonsEnabled(bool enabled);
    boost::shared_ptr<Plox::ButtonEx> MakeArrow(const boost::shared_ptr<Clip>& blockClip, int id,
                                                float offset, bool horizontal);
    float Scale() const;
    Plox::Image* Picture(const std::string& name) const;

    boost::shared_ptr<ActiveObject> mResetButton;
    std::unique_ptr<SlidersBoard> mBoard;
    std::vector<BlockView> mViews;
    boost::shared_ptr<Clip> mBoardClip;
    boost::shared_ptr<Clip> mKeyClip;
    boost::shared_ptr<Clip> mBackground;
    std::vector<TCommandManager::CommandPtr> mHintCommands;
    std::string msLevelPath;
    float mfStageCountersFadingTime = 0.0f;
    int miHintArrows = 0;
    bool mbBusy = false;
    // The last stage is solved and its finish posted (this showing).
    bool mbFinishPosted = false;
    bool mbTemp = false;
};

// Puts SlidersMinigame into the screen factory under its class name: the request's instance is the
// game's copy and the finish gets true on a win. Done once at start-up; tests that replaced the
// entry call it again.
bool RegisterSlidersMinigame();
