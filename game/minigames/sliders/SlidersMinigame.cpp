/*
 * Runs the sliding-blocks screen: it loads the level of the current stage, shows it as clips with
 * arrow buttons and plays the moves. An arrow press goes through SlidersBoard::ButtonMove to
 * MoveSlider, which changes the rules in mBoard at once and lets the clip follow over time. When
 * the key leaves, OnStageSolved shows the stage counter and the key's flight, then queues the next
 * StartLevel or Finish. The blocks of mBoard, mViews and the button ids share one index, so they
 * have to be filled together. SetupScene reads the tuning first, as the layout depends on it.
 */
#include "game/minigames/sliders/SlidersMinigame.h"

#include "framework/base/LcgRandom.h"
#include "framework/base/Log.h"
#include "framework/base/ProcessValues.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Path.h"
#include "framework/scene/PathWalker.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/cFaderControler2.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/TWidgetControler.h"
#include "game/core/ActiveObject.h"
#include "game/core/GameStats.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/minigames/common/MinigameCatalogue.h"
#include "game/minigames/sliders/SliderSolver.h"
#include "game/minigames/sliders/SliderTiles.h"
#include "game/resources/ResourceGlobals.h"
#include "game/resources/ResourceTables.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>

#include <cmath>
#include <string>

// Starting values until SetupScene reads the scene's own. They are static, so the screens of this
// class share them. 448 / 64 = 7: a board of 7 cells is drawn at scale 1.
float SlidersMinigame::sBoardCellSize = 64.0f;
float SlidersMinigame::sBoardSize = 448.0f;
float SlidersMinigame::sSlidingSpeed = 8.0f;
int SlidersMinigame::sNoOfDifferentTiles = 1;

namespace
{
// Both bases are decoded by SlidersBoard::ButtonMove, which splits the ids in ranges of 200; a
// value changed here has to be changed there too.
constexpr int kBackButtons = 200;
constexpr int kForwardButtons = 400;
constexpr float kRetryDelay = 0.2f;
constexpr float kKeyFlightTime = 0.75f;

// The tiles of the background are drawn from the game's own seeded generator.
Plox::LcgRandom gTileRandom(4357u);
// A second run of the game in the same process starts from the seed again.
[[maybe_unused]] const bool gProcessValuesReset =
    Plox::RegisterProcessValuesReset([] { gTileRandom = Plox::LcgRandom(4357u); });

// FlyKey draws from this generator as well, so a key's flight can shift the tiles picked for the
// boards after it.
Plox::LcgRandom& TileRandom()
{
    return gTileRandom;
}
} // namespace

SlidersMinigame::SlidersMinigame(ScreenHost* host, const std::string& instance)
    : MinigameBase(host, instance, kGroup, GroupTaking::WhenAdded), mbTemp(instance == "TEMP")
{
    InitProgress(SlidersProgressKey(instance), FindMinigameInfo(kClassName)->defaultProgress);
    if (Res::FONT_DEFAULT != nullptr)
        SetFont(Res::FONT_DEFAULT);
}

SlidersMinigame::~SlidersMinigame() = default;

// For a board of 5: 448 / 5 / 64 = 1.4. CreateBoard has to set mBoard before it calls this, or the
// factor would be that of a board of one cell.
float SlidersMinigame::Scale() const
{
    const int n = mBoard ? mBoard->GetDimension() : 1;
    return sBoardSize / float(n) / sBoardCellSize;
}

Plox::Image* SlidersMinigame::Picture(const std::string& name) const
{
    return mHost != nullptr ? mHost->FindImage(name) : nullptr;
}

// Carries out at once the finish that OnStageSolved queued with a delay; false when none is due.
bool SlidersMinigame::RunPendingFinish()
{
    if (!mbFinishPosted)
        return false;
    Finish(true);
    return true;
}

void SlidersMinigame::RemovedFromManager(Plox::WidgetManager* manager)
{
    // The base writes the stage reached.
    MinigameBase::RemovedFromManager(manager);
    mViews.clear();
}

void SlidersMinigame::SetupScene()
{
    mbFinishPosted = false;
    if (!LoadMinigameScene(kStringTable, kSceneFile, true))
        return;
    // Read into locals first, so a missing or zero value leaves the shared statics as they were
    // and no level is started.
    float cell = 0.0f;
    float size = 0.0f;
    float speed = 0.0f;
    int tiles = 0;
    if (!ReadTuning("BoardCellSize", cell) || !ReadTuning("BoardSize", size) ||
        !ReadTuning("SlidingSpeed", speed) ||
        !ReadTuning("StageCountersFadingTime", mfStageCountersFadingTime) ||
        !ReadTuning("NoOfDifferentTiles", tiles))
        return;
    // A zero cell, board or speed would divide by zero in every placement and move.
    if (cell <= 0.0f || size <= 0.0f || speed <= 0.0f)
    {
        WriteLog("Błędne wartości planszy w '%s'", kSceneFile);
        return;
    }
    sBoardCellSize = cell;
    sBoardSize = size;
    sSlidingSpeed = speed;
    sNoOfDifferentTiles = tiles;

    mResetButton = CreateActiveObject("_root", "ResetButton", "ResetDef");
    if (mResetButton)
    {
        ActiveObject::SetClickHandler(mResetButton, [this](ActiveObject&) { OnResetClick(); });
        // Stays off until StartLevel has a loaded board to reset.
        mResetButton->mSetActive(false);
    }
    SetHudExitControl(false);

    StartLevel(0.0f);
    ShowSolvedStageCounters();

    if (mHud)
    {
        mHud->SetProgressEnabled(true);
        mHud->SetHudMode(0);
        mHud->SwitchHudMode(2, boost::bind(&SlidersMinigame::BeginTimerIfTutorialSeen, this));
    }
    // The end button reads "skip".
    if (TMenuWidget* hud = GetMenuWidget())
        hud->SetEndButtonFinish(true);
    PrepareOverlays(false);
    if (!mbTemp)
        TutorialStep(0);
    PlaySoundNamed(kStartSound, 0, 1.0, false, -1.0f, false);
    LoadQuestionHintPage(kQuestionHints);
}

// Called from two places, the HUD's mode switch and the last tutorial step. The test makes the
// first call do nothing for a player still in the tutorial, so the timer starts only after it.
void SlidersMinigame::BeginTimerIfTutorialSeen()
{
    if (mHud && IsGameCompleted(kClassName))
        mHud->BeginMinigameTimer(60.0f, Callback());
}

// A step hands its message or arrow a callback that runs the following step. The step past the
// last one marks the game as completed, which makes later calls return at once and lets the timer
// start.
void SlidersMinigame::TutorialStep(int step)
{
    if (IsGameCompleted(kClassName) || mHost == nullptr)
        return;
    const auto next = [this, step] { TutorialStep(step + 1); };
    switch (step)
    {
    case 0:
        ShowPromptMessage(mHost->LookupText("SLIDERS_TUT_LAUNCH"), next, true, true);
        break;
    case 1:
    {
        CreateOverlays(false);
        // Pressing the arrow pointed at goes on with the tutorial.
        ShowTutorialMessage(mHost->LookupText("SLIDERS_TUT_MOVE_BLOCK"), Callback(), false);
        if (!mBoard)
            break;
        // The first arrow whose block can move that way.
        for (std::size_t i = 0; i < mViews.size(); ++i)
        {
            for (const int direction : {-1, 1})
            {
                // A new state for each try, because Slide works on the cells it is given; the real
                // board is not moved.
                SliderState state = SliderState::FromGrid(*mBoard, SliderMove{}, mBoard->GetGrid());
                int distance = 0;
                if (!SliderState::Slide(*mBoard, state.cells, state.size, int(i), direction, distance))
                    continue;
                const auto& button = direction < 0 ? mViews[i].back : mViews[i].forward;
                if (button)
                    PointAtObject(button, next, 0);
                return;
            }
        }
        break;
    }
    case 2:
        ShowTutorialMessage(mHost->LookupText("SLIDERS_TUT_CANTSTOP"), next, true);
        break;
    case 3:
    {
        float boardX = 0.0f;
        if (const auto board =
                mScene != nullptr ? mScene->GetClipAs("_root.Board") : boost::shared_ptr<Clip>())
            boardX = board->GetAbsolutePosition().x;
        const int n = mBoard ? mBoard->GetDimension() : 1;
        const int exitColumn = mBoard ? mBoard->GetExitColumn() : 1;
        ShowTutorialMessageAt(mHost->LookupText("SLIDERS_TUT_CUBBY"),
                              float(exitColumn) * sBoardSize / float(n) + boardX - sBoardCellSize * 0.5f,
                              526.0f, next, true, true);
        break;
    }
    case 4:
        ShowTutorialMessageAt(mHost->LookupText("SLIDERS_TUT_RESET"), 512.0f, 75.0f, next, true, true);
        break;
    default:
        MarkGameCompleted(kClassName);
        BeginTimerIfTutorialSeen();
        break;
    }
}

void SlidersMinigame::ShowSolvedStageCounters()
{
    if (mScene == nullptr)
        return;
    for (int n = 1; n <= kStages; ++n)
        if (const auto image = mScene->FindContentAs<Plox::TImageExRenderable>("_root.StageCounter" +
                                                                               std::to_string(n) + ".im"))
            image->mSetVisible(n < GetStage());
}

// Used for the first level, the next stage and a reset. The new board is built at once, while the
// copy of the old one stays in view over it until the delay has passed.
void SlidersMinigame::StartLevel(float delay)
{
    // The hint's moves are kept, not cancelled: a trail still under way runs to its end and stops
    // its sparks there, and the next hint, on this board or a later one, cancels what is left of
    // it, so no two trails drive one arrow.
    KeepOldBoard();
    AddScreenCommand(boost::bind(&SlidersMinigame::DropOldBoard, this), 0.0f, delay);
    msLevelPath = SlidersLevelPath(GetInstanceName(), GetStage());
    mViews.clear();
    mBoard.reset();
    mbBusy = false;
    // This object is the builder: the reader calls CreateBoard and then AddSlider for each block,
    // in file order.
    if (!LoadSlidersLevel(msLevelPath, *this))
        return;
    // The new board's arrows are the newest widgets. The overlays' catchers (the help page's
    // among them) go back on top of them, then the HUD's buttons: a click on an open help page
    // closes it instead of sliding the block under it.
    RefreshOverlays();
    SpawnParticle("PARTICLE_SLIDERS_CREATE_BOARD", 512.0f, 334.0f, true);
    // Until the delay is over the new board waits behind the old copy; RestoreBoardOrder then ends
    // this.
    PutBoardBehind();
    AddScreenCommand(boost::bind(&SlidersMinigame::RestoreBoardOrder, this), 0.0f, delay);
    ReportMinigameEvent();
    if (mResetButton)
        mResetButton->mSetActive(true);
}

// Moves what is on show into the Temp clips by copying it and clearing the source, which leaves
// Board and BoardBackground empty for the next CreateBoard.
void SlidersMinigame::KeepOldBoard()
{
    if (mScene == nullptr)
        return;
    const auto board = mScene->GetClipAs("_root.Board");
    const auto temp = mScene->GetClipAs("_root.BoardTemp");
    if (board && temp)
    {
        // The name has to be the one CreateBoard gives to the clip that holds the blocks.
        if (const auto old =
                boost::dynamic_pointer_cast<Clip>(board->FindChildByPath("SlidersBoardTransform")))
        {
            // A second reset within the delay would otherwise add its copy to the one still there.
            temp->Clear();
            temp->AddChildCopy(old);
        }
        board->Clear();
    }
    const auto background = mScene->GetClipAs("_root.BoardBackground");
    const auto backgroundTemp = mScene->GetClipAs("_root.BoardBackgroundTemp");
    if (background && backgroundTemp)
    {
        backgroundTemp->Clear();
        for (int i = 0; i < background->GetChildCount(); ++i)
            if (const auto child = boost::dynamic_pointer_cast<Clip>(background->GetChild(i)))
                backgroundTemp->AddChildCopy(child);
        background->Clear();
    }
}

void SlidersMinigame::DropOldBoard()
{
    if (mScene == nullptr)
        return;
    for (const char* path : {"_root.BoardTemp", "_root.BoardBackgroundTemp"})
        if (const auto clip = mScene->GetClipAs(path))
            clip->Clear();
}

void SlidersMinigame::PutBoardBehind()
{
    if (mScene == nullptr || !mScene->GetRoot())
        return;
    const auto& root = mScene->GetRoot();
    // Order counts: the clip sent down last lies lowest, so the background ends up under the
    // board.
    for (const char* path : {"_root.Board", "_root.BoardBackground"})
        if (const auto clip = mScene->GetClipAs(path))
            root->MoveChildToBottom(clip);
}

void SlidersMinigame::RestoreBoardOrder()
{
    if (mScene == nullptr || !mScene->GetRoot())
        return;
    const auto& root = mScene->GetRoot();
    const auto board = mScene->GetClipAs("_root.Board");
    const auto temp = mScene->GetClipAs("_root.BoardTemp");
    if (board && temp)
        root->MoveChildAbove(temp, board);
    const auto background = mScene->GetClipAs("_root.BoardBackground");
    const auto backgroundTemp = mScene->GetClipAs("_root.BoardBackgroundTemp");
    if (background && backgroundTemp)
        root->MoveChildAbove(backgroundTemp, background);
}

void SlidersMinigame::BuildBoardBackground(int dimension, int exitColumn)
{
    mBackground = mScene != nullptr ? mScene->GetClipAs("_root.BoardBackground") : boost::shared_ptr<Clip>();
    if (!mBackground)
        return;
    mBackground->Clear();
    const float step = sBoardSize / float(dimension);
    const float scale = step / sBoardCellSize;
    const auto tiles = mBackground->CreateChild(Clip::ContentPtr(), "");
    // Positions below are whole steps counted from 1, so the half step back puts cell 1 of a board
    // of 5 at 89.6 - 44.8 = 44.8, its middle.
    tiles->SetPosition(-step * 0.5f, -step * 0.5f);
    const int count = SliderTileCount(sNoOfDifferentTiles);
    for (int row = 1; row <= dimension; ++row)
        for (int column = 1; column <= dimension; ++column)
        {
            const int id = SliderTileId(TileRandom(), count);
            // An id of -1, when no tile is usable, gives a null picture; the tile clip is still
            // made.
            const auto tile = tiles->CreateChild(Clip::ContentPtr(new Plox::TImageExRenderable(
                                                     id >= 0 ? Picture(resourceNameOfId(id)) : nullptr)),
                                                 "");
            tile->SetPosition(float(column) * step, float(row) * step);
            tile->ScaleBy(scale);
        }
    const auto lock = tiles->CreateChild(
        Clip::ContentPtr(new Plox::TImageExRenderable(Picture(SliderLockImageName(dimension)))), "Lock");
    lock->SetPosition(float(exitColumn) * step, float(dimension + 1) * step);
    lock->ScaleBy(scale);
}

void SlidersMinigame::CreateBoard(int dimension, int exitColumn)
{
    BuildBoardBackground(dimension, exitColumn);
    mBoard = std::make_unique<SlidersBoard>(dimension);
    mBoard->SetExit(dimension + 1, exitColumn);
    mViews.clear();
    mKeyClip.reset();
    const auto parent = mScene != nullptr ? mScene->GetClipAs("_root.Board") : boost::shared_ptr<Clip>();
    // Without the scene's Board clip a free-standing root clip takes its place, so AddSlider still
    // has a parent for the blocks.
    mBoardClip = parent ? parent->CreateChild(Clip::ContentPtr(), "SlidersBoardTransform")
                        : Clip::CreateRootClip("SlidersBoardTransform");
    // The half step of the background again, so blocks and tiles line up: with 5 cells, cell 1
    // lands at 64 * 1.4 - 44.8 = 44.8, right on its tile.
    const float offset = -sBoardSize / (2.0f * float(dimension));
    mBoardClip->SetPosition(offset, offset);
    mBoardClip->ScaleBy(Scale());
}

boost::shared_ptr<Plox::ButtonEx> SlidersMinigame::MakeArrow(const boost::shared_ptr<Clip>& blockClip, int id,
                                                             float offset, bool horizontal)
{
    // No normal picture: the arrow shows when the mouse is over the block's end.
    const auto button =
        AddImageButton("", "IMAGE_MINIGAME_SLIDERS_ARROW", "IMAGE_MINIGAME_SLIDERS_ARROW2", id);
    // The button gets its scaled size while its clip's offset is in unscaled cells: on a board of
    // 5, 64 * 1.4 = 89.6 is rounded to 90.
    const int size = int(std::lround(sBoardCellSize * Scale()));
    button->Resize(0, 0, size, size);
    const auto node = blockClip->CreateChild(Clip::ContentPtr(new Plox::TWidgetControler(button)), "");
    node->SetPosition(horizontal ? offset : 0.0f, horizontal ? 0.0f : offset);
    return button;
}

bool SlidersMinigame::AddSlider(const SliderDefinition& slider)
{
    // The rules decide first. A refused block gets no clip and no arrows, which keeps mViews in
    // step with the board's block list.
    if (!mBoard || !mBoardClip ||
        !mBoard->AddSlider(slider.row, slider.column, slider.goalRow, slider.goalColumn, slider.horizontal,
                           slider.length, slider.key))
        return false;
    const int index = int(mBoard->GetBlocks().size()) - 1;
    const float cell = sBoardCellSize;
    // A clip sits at the middle of its block: length 3 from column 2 gives half = 1 and (2 + 1) *
    // 64 = 192, the middle of column 3.
    const float half = float(slider.length - 1) / 2.0f;
    BlockView view;
    view.clip = mBoardClip->CreateChild(Clip::ContentPtr(), "");
    view.clip->SetPosition(slider.horizontal ? (float(slider.column) + half) * cell
                                             : float(slider.column) * cell,
                           slider.horizontal ? float(slider.row) * cell : (float(slider.row) + half) * cell);
    const auto picture = view.clip->CreateChild(
        Clip::ContentPtr(new Plox::TImageExRenderable(Picture(
            slider.length == 2 ? "IMAGE_MINIGAME_SLIDERS_BLOCK_2" : "IMAGE_MINIGAME_SLIDERS_BLOCK_3"))),
        "SliderImage");
    if (slider.horizontal)
        picture->RotateDegrees(90.0f);
    if (slider.key)
    {
        mKeyClip = view.clip->CreateChild(
            Clip::ContentPtr(new Plox::TImageExRenderable(Picture("IMAGE_MINIGAME_SLIDERS_KEY"))), "KeyClip");
        mKeyClip->ScaleBy(0.8f);
    }
    // Half a block either way reaches the middle of the end cells. Block 3 gets the ids 403 and
    // 203.
    view.forward = MakeArrow(view.clip, kForwardButtons + index, half * cell, slider.horizontal);
    view.back = MakeArrow(view.clip, kBackButtons + index, -half * cell, slider.horizontal);
    mViews.push_back(view);
    return true;
}

void SlidersMinigame::OnButtonDownCount(int id, int clicks)
{
    MinigameBase::OnButtonDownCount(id, clicks);
    if (mBoard)
        MoveByButton(id);
}

void SlidersMinigame::MoveByButton(int id)
{
    int index = 0;
    int direction = 0;
    if (SlidersBoard::ButtonMove(id, index, direction))
        MoveSlider(index, direction);
}

void SlidersMinigame::MoveSlider(int index, int direction)
{
    if (!mBoard || index < 0 || index >= int(mViews.size()))
        return;
    // A press during a slide is not lost: it queues itself again every 0.2 until the running move
    // is over.
    if (mbBusy)
    {
        AddScreenCommand(boost::bind(&SlidersMinigame::MoveSlider, this, index, direction), 0.0f,
                         kRetryDelay);
        return;
    }
    const SliderBlock block = mBoard->GetBlocks()[std::size_t(index)];
    const SliderMoveOutcome outcome = mBoard->MoveSlider(index, direction);
    const float time = float(outcome.distance) / sSlidingSpeed;
    if (outcome.leaves)
    {
        // The arrows stay off from here; the next level brings new ones.
        SetBlockButtonsEnabled(false);
        AddScreenCommand(boost::bind(&SlidersMinigame::OnStageSolved, this), 0.0f, time);
    }
    // In unscaled units, as the parent clip scales the block: 64 * 8 = 512, and over a time of 0.5
    // that is 256, the 4 cells of the run.
    const float velocity = float(direction) * sBoardCellSize * sSlidingSpeed;
    if (outcome.distance > 0)
        AddMoveController(mViews[std::size_t(index)].clip, block.horizontal ? velocity : 0.0f,
                          block.horizontal ? 0.0f : velocity, time, 0.0f, false);
    mbBusy = true;
    // A blocked block has a distance of 0, so it is busy only until this command runs with no
    // delay, and it makes no sound.
    AddScreenCommand(boost::bind(&SlidersMinigame::MoveDone, this), 0.0f, time);
    if (outcome.distance >= 1)
        PlaySoundNamed(outcome.leaves ? "SOUND_SLIDERS_KEYBLOCK_TO_CUBBY" : "SOUND_SLIDERS_MOVING_BLOCK", 0,
                       1.0, false, -1.0f, false);
}

void SlidersMinigame::MoveDone()
{
    mbBusy = false;
}

void SlidersMinigame::SetBlockButtonsEnabled(bool enabled)
{
    for (const BlockView& view : mViews)
        for (const auto& button : {view.back, view.forward})
            if (button)
                button->SetDisabled(!enabled);
}

// Queues the whole passage to the next stage. mfStageCountersFadingTime is the wait before
// StartLevel or Finish, and the counter and its glow begin 1 before that wait ends, or at once
// when it is shorter than 1.
void SlidersMinigame::OnStageSolved()
{
    const float fading = mfStageCountersFadingTime;
    const std::string counter = "_root.StageCounter" + std::to_string(GetStage());
    float counterX = 512.0f;
    float counterY = 384.0f;
    if (mScene != nullptr)
    {
        if (const auto clip = mScene->GetClipAs(counter))
        {
            counterX = clip->GetAbsolutePosition().x;
            counterY = clip->GetAbsolutePosition().y;
        }
        if (const auto image = mScene->FindContentAs<Plox::TImageExRenderable>(counter + ".im"))
        {
            image->mSetVisible(true);
            // The counter is made visible now but with alpha 0, so that the fade alone brings it
            // out.
            image->GetFader()->SetAlpha(0.0f);
            AddFadeToCommand(image->GetFader(), mCommands, 1.0f, 1.5f, std::max(0.0f, fading - 1.0f));
        }
    }
    SpawnParticleDelayed("PARTICLE_SLIDERS_KEY_GLOW_1", counterX, counterY, std::max(0.0f, fading - 1.0f),
                         true);
    FlyKey(counterX, counterY);
    if (GetStage() >= kStages)
    {
        SetEnded(true);
        mbFinishPosted = true;
        AddScreenCommand(boost::bind(&SlidersMinigame::Finish, this, true), 0.0f, fading);
    }
    else
    {
        // Set before StartLevel runs, because that takes the level path from the stage number; the
        // counter's name above was made from the stage just solved.
        SetProgress(GetStage() + 1);
        AddScreenCommand(boost::bind(&SlidersMinigame::StartLevel, this, 0.5f), 0.0f, fading);
        PlaySoundNamedDelayed(fading, "SOUND_SLIDERS_RESET", 0, 1.0, false, -1.0f, false);
        ReportMinigameResult(true);
    }
    // A reset during the wait would start a level of its own; StartLevel turns the button on
    // again.
    if (mResetButton)
        mResetButton->mSetActive(false);
}

void SlidersMinigame::FlyKey(float toX, float toY)
{
    if (mScene == nullptr || !mScene->GetRoot() || !mKeyClip)
        return;
    mScene->RemoveClip("_root.FlyingKey");
    // Read before the key clip is emptied. The flying key is a child of the root, so it needs the
    // absolute position.
    const Plox::PloxVector2 from = mKeyClip->GetAbsolutePosition();
    const auto flying = mScene->GetRoot()->CreateChild(
        Clip::ContentPtr(new Plox::TImageExRenderable(Picture("IMAGE_MINIGAME_SLIDERS_KEY"))), "FlyingKey");
    if (!flying)
        return;
    flying->SetPosition(from.x, from.y);
    // The key's own 0.8 times the board's scale, since the clip no longer lies under the scaled
    // board: 0.8 * 1.4 = 1.12 for 5 cells.
    flying->ScaleBy(0.8f * Scale());
    mKeyClip->Clear();
    mKeyClip->SetContent(Clip::ContentPtr());
    const Plox::PloxVector2 way(toX - from.x, toY - from.y);
    const float distance = std::sqrt(way.x * way.x + way.y * way.y);
    if (distance > 0.0f)
    {
        const boost::shared_ptr<PathWalker> walker(new PathWalker(flying));
        walker->AddCirclePath(CirclePath(kKeyFlightTime, way, distance * 200.0f / 350.0f,
                                         (TileRandom().Next() & 1) != 0, true));
        AddPathWalkerCommand(walker, mCommands, 0.0f);
    }
    // Fades over the same 0.75 as the flight, so the key is gone when it arrives.
    if (const auto image = boost::dynamic_pointer_cast<Plox::TImageExRenderable>(flying->GetContent()))
        AddFadeToCommand(image->GetFader(), mCommands, 0.0f, kKeyFlightTime, 0.0f);
    if (const auto effect = CreateParticleSystem("PARTICLE_SLIDERS_KEY_FLYING_1", 0.0f, 0.0f))
        flying->CreateChild(Clip::ContentPtr(new Plox::TParticleControler(effect, true)), "FlyingEffect");
    PlaySoundNamed("SOUND_SLIDERS_KEY_FLYING", 0, 1.0, false, -1.0f, false);
    PlaySoundNamedDelayed(1.55f, "SOUND_SLIDERS_KEY_ON_PLACE", 0, 1.0, false, -1.0f, false);
}

void SlidersMinigame::OnResetClick()
{
    if (mScene != nullptr)
        if (const auto clip = mScene->GetClipAs("_root.ResetButton"))
            SpawnParticle("PARTICLE_SLIDERS_KNOCKER", clip->GetAbsolutePosition().x,
                          clip->GetAbsolutePosition().y, true);
    ReportMinigameResult(false);
    PlaySoundNamed("SOUND_SLIDERS_RESET", 0, 1.0, false, -1.0f, false);
    // The stage number is unchanged, so this loads the same file again, with the old board shown
    // for 0.5 more.
    StartLevel(0.5f);
}

// Cancels what is left of the last hint, walkers and spark commands alike; ShowBoardHint calls it
// before a new trail takes over the same arrows.
void SlidersMinigame::CancelHint()
{
    for (const auto& command : mHintCommands)
        if (command)
            command->Cancel();
    mHintCommands.clear();
    miHintArrows = 0;
}

// Solves the board as it stands now and sends an arrow along each of the first moves, one started
// after another. True for an empty board or a solution found, false when there is none.
bool SlidersMinigame::ShowBoardHint()
{
    if (mBoard->GetBlocks().empty())
        return true;
    const SliderSolution solution = FindSliderSolution(*mBoard);
    if (!solution.found)
    {
        ShowHintParticleAt(508.0f, 72.0f);
        PlaySoundNamed("SND_COMMON_HINT", 0, 1.0, false, -1.0f, false);
        return false;
    }
    // Only now, so a search without a result leaves the running trail alone.
    CancelHint();
    const int shown = SliderHintArrowCount(int(solution.moves.size()));
    const float scale = Scale();
    for (int k = 1; k <= shown; ++k)
    {
        const SliderMove& move = solution.moves[std::size_t(k - 1)];
        if (move.block < 0 || move.block >= int(mViews.size()) || mScene == nullptr)
            continue;
        const SliderBlock& block = mBoard->GetBlocks()[std::size_t(move.block)];
        const auto arrow = mScene->GetClipAs("_root.Hint" + std::to_string(k));
        if (!arrow)
            continue;
        const Plox::PloxVector2 at = mViews[std::size_t(move.block)].clip->GetAbsolutePosition();
        // From the block's middle to the middle of its leading cell: length 3 on a board of 5
        // gives (1.5 - 0.5) * 64 * 1.4 = 89.6, one cell.
        const float o = (float(block.length) * 0.5f - 0.5f) * sBoardCellSize * scale;
        const float sign = move.forward ? 1.0f : -1.0f;
        // Arrow 3 starts at 2, whatever the length of the trails before it.
        const float delay = float(k - 1);
        // An earlier hint may have turned this arrow, and the turn below would add to it.
        arrow->ResetLocalMatrix();
        float angle = 0.0f;
        // The unturned picture stands for a move to the left; the other three directions are turns
        // of it.
        if (block.horizontal)
            angle = move.forward ? 180.0f : 0.0f;
        else
            angle = move.forward ? -90.0f : 90.0f;
        arrow->RotateDegrees(angle);
        arrow->SetPosition(block.horizontal ? at.x + sign * o : at.x,
                           block.horizontal ? at.y : at.y + sign * o);
        // 3 cells on a board of 5: 3 * 1.4 * 64 = 268.8, and at 200 per unit of time that takes
        // 1.344.
        const float travel = float(move.distance) * scale * sBoardCellSize;
        const float time = travel / 200.0f;
        // A slight arc to the end of the move: (u, 1), (-u, 1), (1, u) or (1, -u).
        const Plox::PloxVector2 offset = block.horizontal ? Plox::PloxVector2(sign * travel, 1.0f)
                                                          : Plox::PloxVector2(1.0f, sign * travel);
        const float length = std::sqrt(offset.x * offset.x + offset.y * offset.y);
        if (time > 0.0f)
        {
            const boost::shared_ptr<PathWalker> walker(new PathWalker(arrow));
            walker->AddCirclePath(CirclePath(time, offset, 3.0f * length, true, true));
            mHintCommands.push_back(AddPathWalkerCommand(walker, mCommands, delay));
        }
        // Each trail's sparks start from the beginning of their own life: one whose stop a later
        // hint cancels dies away by itself instead of burning on where it was left.
        const std::string particle = "_root.Hint" + std::to_string(k) + ".par";
        for (const std::string& path : {particle, particle + "Tail"})
        {
            mHintCommands.push_back(AddScreenCommand([this, path] { RestartParticle(path); }, 0.0f, delay));
            // The stop comes when the arrow arrives, at its own start plus its travel time.
            mHintCommands.push_back(
                AddScreenCommand([this, path] { SetParticleStopped(path, true); }, 0.0f, delay + time));
        }
    }
    miHintArrows = shown;
    return true;
}
