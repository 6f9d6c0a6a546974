// The hidden-matching game's rules: showing and set-up, the stages, picking and matching, the
// points, the win, the skip and the leave.
#include "game/minigames/hiddenmatching/HiddenMatchingElements.h"

#include "framework/base/LcgRandom.h"
#include "framework/base/Log.h"
#include "framework/base/ProcessValues.h"
#include "framework/scene/PfxRandom.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/minigames/common/MinigameCatalogue.h"
#include "game/minigames/hiddenmatching/HiddenMatchingLevels.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>

#include <algorithm>
#include <utility>

namespace
{
constexpr const char* kNewStageSound = "SOUND_HIDDEN_EL_CHEST_NEW_STAGE";
constexpr const char* kMatchSound = "SOUND_HIDDEN_EL_CHEST_MATCH";
constexpr const char* kStageFinishSound = "SOUND_HIDDEN_EL_CHEST_STAGE_FINISH";

// The board's order comes from the game's own "rand()"-style generator, the kinds and the hint
// from the particle engine's seeded one.
Plox::LcgRandom gShuffleRandom(4357u);
// A second run of the game in the same process starts from the seed again.
[[maybe_unused]] const bool gProcessValuesReset =
    Plox::RegisterProcessValuesReset([] { gShuffleRandom = Plox::LcgRandom(4357u); });

Plox::LcgRandom& ShuffleRandom()
{
    return gShuffleRandom;
}
} // namespace

HiddenMatchingElements::HiddenMatchingElements(ScreenHost* host, const boost::shared_ptr<GamesBase>& parent)
    : MinigameBase(host, std::string(), kGroup, GroupTaking::InConstructor), mParentScreen(parent)
{
    if (const auto profile = GetCurrentProfile())
    {
        // The key is built from the location current at construction, before AddedToManager may
        // set another. The catalogue entry is read without a check, so kClassName must be listed
        // there.
        InitProgress(HiddenMatchingProgressKey(profile->GetCurrentLocation()),
                     FindMinigameInfo(kClassName)->defaultProgress);
        // A won game leaves 2: it counts as finished. Nothing past the size table is played, and
        // a value below 0 is a game not begun.
        miStage = std::clamp(GetProgress(), 0, kStages);
    }
}

HiddenMatchingElements::~HiddenMatchingElements()
{
    // Covers a game destroyed while its buttons are still in the manager.
    DetachButtons();
}

void HiddenMatchingElements::AddedToManager(Plox::WidgetManager* manager)
{
    // The same object can be shown more than once, so what the last run left is cleared. A
    // leftover mbFinishing would make SkipGame do nothing.
    mbFinishing = false;
    SetWon(false);
    MinigameBase::AddedToManager(manager);
    if (const auto profile = GetCurrentProfile(); profile && mParentScreen)
        profile->SetCurrentLocation(mParentScreen->GetClassName());
}

void HiddenMatchingElements::RemovedFromManager(Plox::WidgetManager* manager)
{
    // Progress is the number of completed stages. Pairs found on an unfinished board aren't
    // stored.
    SetProgress(miStage);
    DetachButtons();
    MinigameBase::RemovedFromManager(manager);
}

void HiddenMatchingElements::DetachButtons()
{
    // The manager holds its children by plain pointer: every button leaves it before it goes.
    for (const ElementPtr& element : mElements)
        if (element->mButton)
            if (Plox::WidgetContainer* parent = element->mButton->GetParent())
                parent->DetachChild(element->mButton.get());
}

void HiddenMatchingElements::Unload()
{
    // Runs before the base class unloads, while the board clip can still be reached through
    // mScene.
    ClearBoard();
    MinigameBase::Unload();
}

void HiddenMatchingElements::SetupScene()
{
    // Without its scene the game shows nothing to play, but the HUD still skips or leaves it.
    const bool loaded = LoadMinigameScene(kStringTable, kSceneFile, false);
    if (loaded)
    {
        // Logged when missing or malformed; nothing on the board depends on it.
        ReadTuning("BoardSize", mfBoardSize);
        LoadLevels();
        StartStage();
        AddScreenCommand([this] { Tutorial(1, false); }, 0.0f, kTutorialDelay);
    }
    PrepareOverlays(true);
    if (mHud)
    {
        mHud->SetProgressEnabled(true);
        mHud->SwitchHudMode(2, boost::bind(&HiddenMatchingElements::StartTimerIfTutorialDone, this));
    }
    LoadQuestionHintPage(kQuestionHints);
    SetHudExitControl(true);
    if (!loaded)
        return;
    // The scene shows both counters; those of the stages completed light up.
    for (int stage = 1; stage <= kStages; ++stage)
        SetClipEnabled("_root.StageCounter." + std::to_string(stage) + ".image", false);
    // Lights counters 1 to miStage after all were switched off: with one stage completed, the
    // first lights and the second stays dark.
    ShowStageCounters();
}

// Replaces the board with that of the current stage. The order matters: clearing cancels the old
// board's steps, Place must set the scale and origin before any cell is positioned, and DealKinds
// makes the elements that BuildBoard shuffles and lays out.
void HiddenMatchingElements::StartStage()
{
    ClearBoard();
    mbBusy = false;
    // A finished game has no stage left to play.
    if (miStage >= kStages)
        return;
    PlaySoundNamed(miStage == 0 ? kStartSound : kNewStageSound, 0, 1.0, false, -1.0f, false);
    const sLevelSize size = LevelSizeOfStage(miStage);
    miCols = size.miCols;
    miRows = size.miRows;
    mPlacement = HiddenMatchingBoard::Place(miCols, miRows, mPlacement.scale);
    DealKinds();
    BuildBoard();
    CreateOverlays(false);
    if (mHud)
        mHud->RaiseButtons();
}

void HiddenMatchingElements::ClearBoard()
{
    // Steps posted with PostBoardStep compare this number, so raising it cancels those still
    // waiting for the old board.
    ++miBoardNumber;
    // The buttons must leave the manager before the elements go, since clearing the list releases
    // the pointers that own them.
    DetachButtons();
    mElements.clear();
    miPairsLeft = 0;
    mbFirstShown = false;
    if (mScene != nullptr)
        if (const ClipPtr board = mScene->GetClipAs("_root.Board"))
            board->Clear();
}

void HiddenMatchingElements::DealKinds()
{
    const int cells = HiddenMatchingBoard::CellCount(miCols, miRows);
    // A 4 x 4 board has 25 cells: 24 elements in 12 pairs, and one cell left for the centre piece.
    mbOddCell = cells % 2 != 0;
    const int count = mbOddCell ? cells - 1 : cells;
    miPairsLeft = count / 2;
    for (int pair = 0; pair < miPairsLeft; ++pair)
    {
        // Each pair draws its kind independently, so a kind can turn up in several pairs and any
        // two of its elements match. Every kind still has an even number of elements, so the board
        // can always be completed.
        const int kind = HiddenMatchingBoard::KindOfDraw(PFX::RandomFloat(0.0f, float(HiddenMatchingBoard::kKinds)));
        for (int twice = 0; twice < 2; ++twice)
        {
            const ElementPtr element(new Element);
            element->miKind = kind;
            mElements.push_back(element);
        }
    }
}

// Shuffles the elements and deals them to the cells line by line. An element's place in mElements
// is from then on its index everywhere: in its button's id, in miFirst and miSecond, and in the
// delayed steps. The list must not be reordered while the board lives.
void HiddenMatchingElements::BuildBoard()
{
    Plox::RandomShuffle(mElements.begin(), mElements.end(), ShuffleRandom());
    const int half = int(mElements.size()) / 2;
    std::size_t next = 0;
    const int lines = HiddenMatchingBoard::LineCount(miCols, miRows);
    for (int line = 0; line < lines; ++line)
    {
        for (int col = 0; col < HiddenMatchingBoard::LineLength(miCols, line); ++col)
        {
            if (mbOddCell && int(next) == half)
            {
                // The piece uses up no element and next stays at half, so without this the
                // following cells would get centre pieces too.
                mbOddCell = false;
                CreateCentrePiece(col, line);
                continue;
            }
            if (next >= mElements.size())
                continue;
            Element& element = *mElements[next];
            element.miRow = line;
            element.miCol = col;
            element.mbMatched = false;
            CreateButton(int(next));
            element.mHole = CreateBoardCell("IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_BACKGROUND_HOLE", col, line);
            if (element.mHole)
                element.mHole->RotateDegrees(45.0f);
            element.mPlate = CreateBoardCell("IMAGE_MINIGAME_HIDDENMATCHINGELEMENTS_GOLDEN_PLATE", col, line);
            ++next;
        }
    }
    // The symbols are drawn above every hole and plate.
    for (const ElementPtr& element : mElements)
        CreateSymbol(*element);
    mbFirstShown = false;
    DropInBoard();
}

HiddenMatchingElements::Element* HiddenMatchingElements::ElementAt(int index) const
{
    // An index outside the board gives null, which callers treat as nothing to do.
    return index >= 0 && std::size_t(index) < mElements.size() ? mElements[std::size_t(index)].get() : nullptr;
}

// Runs the action whatever board is up by then. Use PostBoardStep for anything that refers to
// elements by index.
void HiddenMatchingElements::Post(float delay, const Action& action)
{
    mCommands.AddCommand(action, 0.0f, delay);
}

void HiddenMatchingElements::PostBoardStep(float delay, const Action& action)
{
    // The number is copied when the step is posted. A step from board 3 is dropped once ClearBoard
    // has moved on to 4.
    const int board = miBoardNumber;
    Post(delay,
         [this, board, action]
         {
             if (board == miBoardNumber)
                 action();
         });
}

void HiddenMatchingElements::OnButtonDownCount(int id, int clicks)
{
    MinigameBase::OnButtonDownCount(id, clicks);
    // Element buttons take a run of ids from kFirstButtonId, one per element; other ids are left
    // to the base class.
    if (id >= kFirstButtonId && id < kFirstButtonId + int(mElements.size()))
        OnElementButton(id);
}

// Handles a pick. The first opens its piece and waits; the second closes the input through mbBusy
// and has the pair judged. Presses on matched pieces, or while the input is closed, do nothing.
void HiddenMatchingElements::OnElementButton(int id)
{
    const int i = id - kFirstButtonId;
    if (ElementAt(i) == nullptr || mbBusy || ElementAt(i)->mbMatched)
        return;
    if (!mbFirstShown)
    {
        miFirst = i;
        RevealElement(i, true);
        mbFirstShown = true;
        return;
    }
    // Pressing the open piece again neither closes it nor counts as a second pick.
    if (i == miFirst)
        return;
    mbBusy = true;
    RevealElement(i, true);
    // Must be set before CheckPair, which reads both picks from the members.
    miSecond = i;
    mbFirstShown = false;
    const bool matched = CheckPair();
    // The listener hears the result at once, before the symbols have shown or the pieces have
    // closed.
    if (mOnPairResult)
        mOnPairResult(matched);
}

// Judges the pair immediately but only posts what follows, leaving time to see the second symbol.
// Both outcomes lead to Unblock: a mismatch posts it here, a match through OnMatch.
bool HiddenMatchingElements::CheckPair()
{
    const Element* first = ElementAt(miFirst);
    const Element* second = ElementAt(miSecond);
    if (first != nullptr && second != nullptr && first != second && first->miKind == second->miKind)
    {
        PostBoardStep(kMatchDelay, [this] { OnMatch(); });
        return true;
    }
    const int a = miFirst;
    const int b = miSecond;
    PostBoardStep(kMismatchDelay, [this, a] { HideElement(a); });
    PostBoardStep(kMismatchDelay, [this, b] { HideElement(b); });
    PostBoardStep(kMismatchDelay, [this] { Unblock(); });
    return false;
}

void HiddenMatchingElements::Unblock()
{
    mbBusy = false;
}

void HiddenMatchingElements::OnMatch()
{
    PlaySoundNamed(kMatchSound, 0, 1.0, false, -1.0f, false);
    for (const int index : {miFirst, miSecond})
    {
        Element* element = ElementAt(index);
        if (element == nullptr)
            continue;
        element->mbMatched = true;
        if (element->mButton)
        {
            // Both calls are needed: the button is hidden already and took presses through the
            // hit-when-hidden setting.
            element->mButton->SetDisabled(true);
            element->mButton->SetHitWhenHidden(false);
        }
        if (element->mSymbol)
            AddScaleController(element->mSymbol->GetTransform(), 0.6f, 1.0f, 0.0f, true);
    }
    PostBoardStep(kUnblockDelay, [this] { Unblock(); });
    // The pair scores by the stage it was found in: by the time its points arrive the last pair
    // of a stage has ended that stage.
    const int a = miFirst;
    // Copied because input may reopen before the effects run, and a new pick would overwrite
    // miFirst and miSecond.
    const int b = miSecond;
    const int stage = miStage;
    PostBoardStep(kPairEffectsDelay, [this, a, b, stage] { OnPairMatched(a, b, stage); });
    miPairsLeft = std::max(miPairsLeft - 1, 0);
    // Reached with the last pair, and posted as a board step so that a board cleared in the
    // meantime doesn't finish its stage.
    if (miPairsLeft == 0)
        PostBoardStep(kStageEndDelay, [this] { OnStageFinished(); });
}

void HiddenMatchingElements::OnPointsArrived(Plox::PloxVector2 at, int stageOfPair)
{
    // The multiplier is the stage plus 2: a pair from stage 0 earns twice the variable, one from
    // stage 1 three times. With a value of 100 that is 200 and 300.
    if (mHost != nullptr)
        AddPoints(mHost->GetGlobalIntVar(kPointsVariable) * (stageOfPair + 2));
    const ClipPtr root = RequireClip("_root");
    float duration = 0.0f;
    if (const ClipPtr burst = AttachParticle("PARTICLE_HIDDEN_EL_CHEST_MATCH", root, duration))
    {
        burst->SetAbsolutePosition(at.x, at.y);
        RemoveLater(root, burst, duration);
    }
}

void HiddenMatchingElements::OnStageFinished()
{
    // Raised before ShowStageCounters, so that the counter of the stage just completed lights as
    // well.
    miStage = std::min(miStage + 1, kStages);
    ShowStageCounters();
    const float t = ThrowAwayBoard();
    if (miStage >= kStages)
    {
        // From here SkipGame does nothing, and RunPendingFinish can bring the win forward while
        // the pieces are still falling.
        mbFinishing = true;
        PlaySoundNamed(kFinishSound, 0, 1.0, false, -1.0f, false);
        Post(t, [this] { Win(); });
    }
    else
    {
        PlaySoundNamed(kStageFinishSound, 0, 1.0, false, -1.0f, false);
        // StartStage clears the thrown pieces, so it waits until they have left.
        PostBoardStep(t, [this] { StartStage(); });
    }
}

void HiddenMatchingElements::Win()
{
    // A skip during the last stage's end would win a second time: Finish lets one through.
    Finish(true);
}

// Completes a win that is still waiting on its delay. Returns false when none is under way.
bool HiddenMatchingElements::RunPendingFinish()
{
    if (!mbFinishing)
        return false;
    Win();
    return true;
}

void HiddenMatchingElements::DoFinish(bool won)
{
    // Set before Exit, because DoExit looks at IsWon to decide whether to push the parent screen.
    SetWon(won);
    Exit();
    if (mOnWinFlag)
        mOnWinFlag(true);
}

void HiddenMatchingElements::ResetGame()
{
    SkipGame();
}

// Opens every piece, leaves them on show for a while, then throws the board away and wins. A
// second skip, or one during the win or the leave, is ignored.
void HiddenMatchingElements::SkipGame()
{
    if (mbFinishing || IsFinished() || IsLeaving())
        return;
    mbFinishing = true;
    // Nothing is picked while every symbol shows.
    mbBusy = true;
    for (int i = 0; i < int(mElements.size()); ++i)
        RevealElement(i, false);
    Post(kSkipShowTime, [this] { FinishSkip(); });
}

void HiddenMatchingElements::FinishSkip()
{
    const float t = ThrowAwayBoard();
    Post(t, [this] { Win(); });
}

// Leaves after the fade. A won game that was given a parent screen also pushes that screen; an
// unfinished one just goes.
void HiddenMatchingElements::DoExit()
{
    BeforeExit();
    const float fade = FadeOut();
    const CommandPtr command = AddCommand(TCommand::Action(), fade);
    command->AddOnFinish(boost::bind(&GamesBase::FinishExit, this));
    if (IsWon() && mParentScreen && mHost != nullptr)
    {
        // The callback holds its own host and parent instead of the game, so it doesn't depend on
        // the game or on mParentScreen, which is released below before the fade has ended.
        const boost::shared_ptr<GamesBase> parent = mParentScreen;
        ScreenHost* const host = mHost;
        command->AddOnFinish([host, parent] { host->PushScreen(parent); });
    }
    mParentScreen.reset();
}

namespace
{
boost::shared_ptr<GamesBase> ConstructHiddenMatchingElements(ScreenHost* host, const MinigameRequest& request)
{
    // No parent is given, so AddedToManager leaves the profile's location alone and DoExit pushes
    // no screen.
    const boost::shared_ptr<HiddenMatchingElements> game(new HiddenMatchingElements(host));
    if (request.onFinish)
        game->SetOnWin(request.onFinish);
    return game;
}

// Initialising this constant makes the registration run at program start; the value itself isn't
// needed.
[[maybe_unused]] const bool kRegistered = RegisterHiddenMatchingElements();
} // namespace

bool RegisterHiddenMatchingElements()
{
    return RegisterMinigameClass(HiddenMatchingElements::kClassName, &ConstructHiddenMatchingElements);
}
