#pragma once

#include "framework/base/PloxVector.h"
#include "game/minigames/common/MinigameBase.h"
#include "game/minigames/hiddenmatching/HiddenMatchingBoard.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <set>
#include <string>
#include <vector>

class Clip;

namespace Plox
{
class ButtonEx;
class Image;
class TImageExRenderable;
} // namespace Plox

// The hidden-matching minigame: a diamond lattice of cells hides symbols under golden plates.
// The player opens two plates one after the other; two equal symbols are a pair that scores and
// leaves the board, two different ones close again after a pause. Two stages, each a board of
// the size the level file gives (HiddenMatchingLevels); after the second the game is won.
//
// The stages completed (0 to 2) are the progress integer, kept in the profile under the
// location that was current when the object was made + "HiddenMatchingElements". A game object
// made with a stored 2 (a won game) starts no stage: its counters are lit and its board empty;
// the HUD's end button still ends it.
//
// Files: the rules here and in HiddenMatchingElements.cpp, the board's effects in
// HiddenMatchingEffects.cpp, the tutorial and the hint in HiddenMatchingTutorial.cpp.
class HiddenMatchingElements : public MinigameBase
{
public:
    using OnWinFlag = boost::function<void(bool)>;
    using ClipPtr = boost::shared_ptr<Clip>;

    static constexpr const char* kClassName = "HiddenMatchingElements";
    static constexpr const char* kGroup = "HiddenMatchingElements";
    static constexpr const char* kStringTable = "properties\\localized\\HiddenMatchingElements.xml";
    static constexpr const char* kSceneFile = "properties\\SceneHiddenMatchingElements.xml";
    static constexpr const char* kQuestionHints = "properties/QuestionHints/HiddenMatchingEl.xml";
    // The global integer of the points per pair; a pair of stage s scores it x (s + 2).
    static constexpr const char* kPointsVariable = "HIDDEN_MATCHING_ELEMENTS";
    // Element i owns the button of id kFirstButtonId + i.
    static constexpr int kFirstButtonId = 100;
    static constexpr int kStages = 2;
    static constexpr float kTimerSeconds = 60.0f;
    // Seconds from the second pick to the match, and to closing a pair that does not match.
    static constexpr float kMatchDelay = 1.0f;
    static constexpr float kMismatchDelay = 2.0f;
    // Seconds from the match to the next pick, to the pair's effects and to the stage's end.
    static constexpr float kUnblockDelay = 0.5f;
    static constexpr float kPairEffectsDelay = 1.0f;
    static constexpr float kStageEndDelay = 2.0f;
    // Seconds a skip shows every symbol before the board is thrown away.
    static constexpr float kSkipShowTime = 2.0f;
    // Seconds the fall and the throw of the board take.
    static constexpr float kBoardMoveTime = 2.5f;
    static constexpr float kTutorialDelay = 2.0f;

    // One cell's symbol with its button and its three board nodes.
    struct Element
    {
        int miKind = 0;
        int miRow = 0;
        int miCol = 0;
        bool mbMatched = false;
        boost::shared_ptr<Plox::ButtonEx> mButton;
        ClipPtr mHole;
        ClipPtr mPlate;
        ClipPtr mSymbol;
    };
    using ElementPtr = boost::shared_ptr<Element>;

    // The parent screen is pushed again after a won game's fade; launchers pass none.
    explicit HiddenMatchingElements(ScreenHost* host,
                                    const boost::shared_ptr<GamesBase>& parent = boost::shared_ptr<GamesBase>());
    ~HiddenMatchingElements() override;

    // Called with true when the game is won or skipped.
    void SetOnWin(const OnWinFlag& onWin) { mOnWinFlag = onWin; }

    // --- the frame ---
    const char* GetClassName() const override { return kClassName; }
    void AddedToManager(Plox::WidgetManager* manager) override;
    // Writes the stage (when a profile is active) and takes the element buttons off.
    void RemovedFromManager(Plox::WidgetManager* manager) override;
    // The board goes, then the frame's unload.
    void Unload() override;
    // The HUD's end button: every symbol is shown, the board thrown away and the game won.
    // Nothing once the win is on its way or while the screen leaves.
    void ResetGame() override;
    // The HUD's hint button: particles on a hidden pair; always true.
    bool HasHint() override;
    void OnButtonDownCount(int id, int clicks) override;

    // --- the rules ---
    void OnElementButton(int id);

    // --- state, for the HUD and tests ---
    const std::vector<ElementPtr>& GetElements() const { return mElements; }
    int GetStage() const { return miStage; }
    int GetPairsLeft() const { return miPairsLeft; }
    int GetCols() const { return miCols; }
    int GetRows() const { return miRows; }
    bool IsBusy() const { return mbBusy; }
    bool IsFirstShown() const { return mbFirstShown; }
    int GetFirstPick() const { return miFirst; }
    float GetBoardSize() const { return mfBoardSize; }
    const HiddenMatchingBoard::Placement& GetPlacement() const { return mPlacement; }
    // The centre of a cell in scene pixels.
    Plox::PloxVector2 CellCenter(int col, int line) const;
    // The plate picture of a cell; empty when its node holds none.
    boost::shared_ptr<Plox::TImageExRenderable> GetPlate(int col, int line) const;

    // --- the tutorial and the hint (HiddenMatchingTutorial.cpp) ---
    // One step of the first meeting's tutorial; nothing once the profile has seen it.
    void Tutorial(int step, bool flag);
    // The HUD's 60-second timer, once the tutorial was seen.
    void StartTimerIfTutorialDone();
    // Particles on a random unmatched element and on its partner.
    void ShowHint();

protected:
    void SetupScene() override;
    // The win (through Finish): the won flag, the leave, then the launcher's callback with true.
    void DoFinish(bool won) override;
    // Fades out and leaves; a won game's parent screen is pushed again. No statistics.
    void DoExit() override;
    // The win posted after the last board is thrown away (or after a skip's reveal) runs at once.
    bool RunPendingFinish() override;

private:
    using Action = boost::function<void()>;

    // --- rules (HiddenMatchingElements.cpp) ---
    void StartStage();
    void ClearBoard();
    void DealKinds();
    void BuildBoard();
    bool CheckPair();
    void Unblock();
    void OnMatch();
    void OnPointsArrived(Plox::PloxVector2 at, int stageOfPair);
    void OnStageFinished();
    // Finish (won).
    void Win();
    void SkipGame();
    void FinishSkip();
    // Runs the action after the delay, unless the board has been cleared by then.
    void PostBoardStep(float delay, const Action& action);
    void Post(float delay, const Action& action);
    Element* ElementAt(int index) const;
    void DetachButtons();

    // --- effects (HiddenMatchingEffects.cpp) ---
    // The clip at the path; a missing one is logged once and gives empty.
    ClipPtr RequireClip(const std::string& path);
    Plox::Image* Picture(const std::string& name) const;
    static std::string SymbolImage(int kind);
    ClipPtr CreateBoardCell(const char* image, int col, int line);
    void CreateCentrePiece(int col, int line);
    void CreateSymbol(Element& element);
    void CreateButton(int index);
    // Sets the shared body physics for the board and runs a body on each of its pieces: falling
    // from above onto its cell, or thrown up out of the window.
    void MoveBoardPieces(bool dropIn);
    float DropInBoard();
    float ThrowAwayBoard();
    bool PlayPlate(int index, bool reversed);
    void RevealElement(int index, bool withSound);
    void ShowSymbol(int index);
    void HideElement(int index);
    void OnPairMatched(int a, int b, int stageOfPair);
    // The points of a pair fly from the places of its two symbols to the stage counter.
    void FlyPointsToCounter(Plox::PloxVector2 fromA, Plox::PloxVector2 fromB, int stageOfPair);
    // A points particle flying from `from` to the counter at `to`; the seconds it takes.
    float FlyPoints(Plox::PloxVector2 from, Plox::PloxVector2 to, bool clockwise);
    void ShowStageCounters();
    // A new child of the clip showing a particle system of the named effect, and the system's
    // duration; empty (nothing shown) when the effect cannot be made.
    ClipPtr AttachParticle(const char* particle, const ClipPtr& parent, float& duration);
    // Removes the node from its parent after the delay.
    void RemoveLater(const ClipPtr& parent, const ClipPtr& node, float delay);

    boost::shared_ptr<GamesBase> mParentScreen;
    OnWinFlag mOnWinFlag;
    std::vector<ElementPtr> mElements;
    int miCols = 0;
    int miRows = 0;
    HiddenMatchingBoard::Placement mPlacement;
    float mfBoardSize = 0.0f;
    bool mbBusy = false;
    bool mbOddCell = false;
    int miPairsLeft = 0;
    int miStage = 0;
    boost::function<void(bool)> mOnPairResult;
    bool mbFirstShown = false;
    int miFirst = 0;
    int miSecond = 0;
    // A skip or the last stage's end is on its way to the win: no second one starts.
    bool mbFinishing = false;
    // Counts the boards built; a posted step of an earlier board does nothing.
    int miBoardNumber = 0;
    std::set<std::string> mMissingClips;
};

// Puts HiddenMatchingElements into the screen factory under its class name, as the locations
// open it: the finish gets true when the game is won or skipped. Done once at start-up; tests
// that replaced the entry call it again.
bool RegisterHiddenMatchingElements();
