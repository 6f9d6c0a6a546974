/*
 * Puts the pipes minigame on screen: it builds the board from the scene, passes clicks on to the
 * rules in mGame, and shows what mGame reports back through PipeTurnStarted, ShowOil, LevelDone
 * and LevelFinished. SetupScene does the building for the first level, for a reset and for the
 * next level alike, with mbFirstSetUp telling the entry into the game from the later runs.
 * mPipeClips is shared by the turning, tinting and hint code and is indexed by row * columns +
 * column. Longer sequences, such as the tutorial and the oil effects, run as delayed commands.
 */
#include "game/minigames/pipes/TRotateGame.h"

#include "framework/base/Format.h"
#include "framework/base/Log.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Image.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/WidgetManager.h"
#include "framework/widgets/TWidgetControler.h"
#include "game/core/ActiveObject.h"
#include "game/core/GameStats.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/minigames/common/ClipPicture.h"
#include "game/minigames/common/MinigameCatalogue.h"
#include "game/minigames/pipes/PipeLevelReader.h"
#include "game/minigames/pipes/ScenePipeVariables.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>

#include <cstdint>

namespace
{
constexpr const char* kPipes = "_root.Rotate.Pipes";
constexpr const char* kHinges = "_root.Rotate.Hinges";
constexpr const char* kFinalTubes = "_root.Rotate.FinalTubes";
// The red, green and blue of the oil tint. IsOiled recognises an oiled pipe by the last two, so
// they must differ from the 255 of an untinted picture.
constexpr int kOil[3] = {180, 230, 50};
constexpr float kStageFinishSoundDelay = 0.5f;
constexpr float kHingeOilDelay = 1.5f;
constexpr float kOutletOilDelay = 0.75f;
constexpr float kOilSoundTime = 3.0f;
constexpr float kOilAnimTime = 0.4f;
// Together with PipeGame::kTurnTime this sets how far a picture turns, so change the two together.
// The sign matches the -90 degrees per quarter turn in LayBoard.
constexpr float kTurnSpeed = -360.0f;
constexpr float kGlowCycle = 1.0f;
constexpr float kTimerSeconds = 60.0f;
constexpr float kTutorialStepDelay = 0.1f;
// Where the tutorial's arrow points when the scene has no second hinge.
constexpr float kHingeFallback = 400.0f;

// The random turns are drawn from the game's own seeded generator.
constexpr std::uint32_t kTurnSeed = 4357u;
} // namespace

// The seed is fixed, so each new game object draws the same sequence of turns. The progress has to
// be initialised before GetProgress supplies the starting level, and kClassName must be listed in
// the minigame catalogue, whose entry is read here.
TRotateGame::TRotateGame(ScreenHost* host, const std::string& sceneFile)
    : MinigameBase(host, sceneFile, kGroup, GroupTaking::InConstructor), mTurnRandom(kTurnSeed),
      mGame(*this, mCommands, mKindRandom, mTurnRandom), msSceneFile(sceneFile)
{
    InitProgress(RotateProgressKey(sceneFile), FindMinigameInfo(kClassName)->defaultProgress);
    mGame.SetLevel(GetProgress());
}

TRotateGame::~TRotateGame()
{
    // Covers a game destroyed without RemovedFromManager; after that call the list is already
    // empty and this does nothing.
    DropButtons();
}

void TRotateGame::DropButtons()
{
    // The manager holds its children by plain pointer: every button leaves it before it goes.
    for (const auto& button : mButtons)
        if (Plox::WidgetContainer* parent = button->GetParent())
            parent->DetachChild(button.get());
    // Gives up this list's share of the buttons. mTutorialButton may still hold one, which is why
    // SetupScene resets it separately.
    mButtons.clear();
}

// Null without a host or a picture of that name; SetupScene logs the name and stops in either
// case.
Plox::Image* TRotateGame::BoardImage(const char* name) const
{
    return mHost != nullptr ? mHost->FindImage(name) : nullptr;
}

void TRotateGame::AddedToManager(Plox::WidgetManager* manager)
{
    // Raised before the base call, so that a set-up started from there already counts as the
    // first.
    mbFirstSetUp = true;
    MinigameBase::AddedToManager(manager);
    PlaySoundNamed(kStartSound, 0, 1.0, false, -1.0f, false);
}

// Stores the level reached as progress, the same value the constructor hands to SetLevel. The
// buttons leave while the manager is still attached, before the base class lets go of it.
void TRotateGame::RemovedFromManager(Plox::WidgetManager* manager)
{
    StopSoundNamed("SND_ROT_OIL", false);
    SetProgress(mGame.GetLevel());
    DropButtons();
    MinigameBase::RemovedFromManager(manager);
    mPipeClips.clear();
}

// SetupScene lowers mbFirstSetUp when it gets through to its last steps, so a set-up that stopped
// early is reloaded by the base class and not through Restart.
void TRotateGame::Reload()
{
    if (mbFirstSetUp)
        MinigameBase::Reload();
    else
        Restart();
}

void TRotateGame::Restart()
{
    PlaySoundNamed("SND_ROT_RESET", 0, 1.0, false, -1.0f, false);
    // The reset particles start with the new set-up, which would kill any running before it.
    std::vector<std::pair<float, float>> points;
    // The positions are taken now because the clips belong to the scene that SetUpAgain unloads.
    for (const auto& clip : mPipeClips)
    {
        const Plox::PloxVector2 at = clip->GetAbsolutePosition();
        points.emplace_back(at.x, at.y);
    }
    // Locks the reset area for the length of the delay, so a second click cannot queue another
    // restart. The points are captured by value, since this function has returned by the time the
    // command runs.
    mbResetLocked = true;
    AddCommand([this, points] { SetUpAgain(points); }, kRestartDelay);
}

void TRotateGame::SetUpAgain(const std::vector<std::pair<float, float>>& resetPoints)
{
    // The order matters: the old scene goes first, then the particles start, and SetupScene builds
    // the new board under them.
    Unload();
    for (const auto& [x, y] : resetPoints)
        SpawnParticle("PARTICLE_ROT_RESET", x, y, true);
    SetupScene();
}

// Builds the whole board for mGame's current level. Each early return leaves the reset area locked
// and mbFirstSetUp as it was. The later steps depend on the earlier ones: the level must be set up
// before its grid is asked for, the cell size known before clips are placed, and the clips laid
// before they are scaled.
void TRotateGame::SetupScene()
{
    mbResetLocked = true;
    DropButtons();
    mPipeClips.clear();
    mResetArea.reset();
    mTutorialButton.reset();
    // The tutorial runs at the first set-up of a profile that has not seen it; later set-ups
    // (next level, reset) find it running or done and leave it alone.
    mbTutorial = mbFirstSetUp && !mbTutorialDone && !IsGameCompleted(kClassName);
    ReportMinigameEvent();
    if (!LoadMinigameScene(kStringTable, msSceneFile, false))
        return;
    Scene& scene = *mSubGame.mScene;
    const auto pipes = scene.GetClipAs(kPipes);
    // All three clips are tested here, so the scaling further down can use them without asking
    // again.
    if (!pipes || !scene.GetClipAs(kHinges) || !scene.GetClipAs(kFinalTubes))
    {
        WriteLog("TRotateGame: '%s' has no board clips", msSceneFile.c_str());
        return;
    }
    mResetArea = CreateActiveObject("_root", "ResetArea", "ResetAreaDef");
    if (mResetArea)
        ActiveObject::SetClickHandler(mResetArea, [this](ActiveObject&) { OnResetAreaClicked(); });

    Plox::Image* const bend = BoardImage("IMAGE_ROTATE_PIPE1");
    Plox::Image* const straight = BoardImage("IMAGE_ROTATE_PIPE2");
    Plox::Image* const base = BoardImage("IMAGE_ROTATE_BASE");
    Plox::Image* const wheel = BoardImage("IMAGE_ROTATE_WHEEL");
    const std::pair<const char*, Plox::Image*> images[] = {{"IMAGE_ROTATE_PIPE1", bend},
                                                           {"IMAGE_ROTATE_PIPE2", straight},
                                                           {"IMAGE_ROTATE_BASE", base},
                                                           {"IMAGE_ROTATE_WHEEL", wheel}};
    for (const auto& [name, image] : images)
        if (image == nullptr)
        {
            WriteLog("Error : nie moge zaladowac '%s' ", name);
            return;
        }

    // Must come before GetLevel, GetGrid and GetLaidPipes are used below, since they describe the
    // level read here.
    mGame.SetUpLevel(ScenePipeVariables(scene));
    const int level = mGame.GetLevel();
    if (mGame.IsSingleLevel())
    {
        OilHinge(1, true);
        OilHinge(3, true);
    }
    // Lower hinges go first, because OilHinge also makes the following hinge glow. At level 2,
    // oiling hinge 1 lights the glow of hinge 2, and oiling hinge 2 puts it out and lights that of
    // hinge 3.
    if (level > 0)
        OilHinge(1, true);
    if (level > 1)
        OilHinge(2, true);

    // The base picture sets the cell size for hinges, pipes, buttons and outlet, so the other
    // pictures are expected to fit its cells.
    miCellWidth = base->GetCelWidth();
    miCellHeight = base->GetCelHeight();
    for (int hinge = 1; hinge <= 3; ++hinge)
        PlaceHingeClips(hinge);
    ShowFinalTube();

    const int rows = mGame.GetGrid().GetRows();
    const int boardHeight = rows * miCellHeight;
    // The board is fitted by height alone. With 6 rows of 50 pixels it is 300 high and the scale
    // is kBoardHeight / 300; a height of 0 would divide by zero, so the scale stays 1.
    const float scale = boardHeight > 0 ? kBoardHeight / float(boardHeight) : 1.0f;
    // The outlet sits at the hinge this level leads to, which is numbered one above the level. Its
    // position is multiplied by the scale here because the outlet is not inside any of the three
    // clips scaled below.
    const int outletColumn = PipeLevelReader::ReadHingeColumn(ScenePipeVariables(scene), level, level + 1);
    if (const auto out = scene.GetClipAs("_root.Rotate.Out"))
        out->SetPosition(float(miCellWidth * outletColumn) * scale, 0.0f);

    LayBoard(*pipes, base, bend, straight, wheel);
    if (boardHeight > 0 && float(boardHeight) != kBoardHeight)
    {
        pipes->ScaleBy(scale);
        scene.GetClipAs(kHinges)->ScaleBy(scale);
        // The tubes are stretched sideways only: their columns stay in line with the scaled board
        // while their height is kept.
        scene.GetClipAs(kFinalTubes)->ScaleByVector(Plox::PloxVector2(scale, 1.0f));
    }

    ClearMessageState();
    PrepareOverlays(mbFirstSetUp);
    SetHudExitControl(true);
    // Has to follow LayBoard, because ShowOil skips cells that have no clip in mPipeClips yet.
    mGame.CheckFlow();

    if (mHud)
    {
        if (mbFirstSetUp)
        {
            mHud->SetHudMode(0);
            // The timer is tied to the first entry and waits for the HUD to finish switching.
            // Later set-ups pass an empty callback, so a reset or a next level does not start it
            // again.
            mHud->SwitchHudMode(2, boost::bind(&TRotateGame::StartMinigameTimer, this));
        }
        else
        {
            mHud->SwitchHudMode(2, Callback());
            if (TMenuWidget* hud = GetMenuWidget())
                hud->RefreshMinigameEndButton();
        }
    }
    if (TMenuWidget* hud = GetMenuWidget())
        hud->SetEndButtonFinish(true);
    // During the tutorial the reset area stays locked until the next set-up.
    if (!mGame.IsLevelDone() && !mbTutorial)
        AddCommand([this] { mbResetLocked = false; }, kUnlockResetDelay);
    // Lowered after the steps above have used it to tell a first entry from a later set-up.
    mbFirstSetUp = false;
    LoadQuestionHintPage(kQuestionHints);
    if (mbTutorial && !mButtons.empty())
    {
        // The tutorial points at the first pipe laid. Holding it here lets step 5 undo the
        // pointing on that same button.
        mTutorialButton = mButtons.front();
        AddCommand([this] { TutorialStep(1); }, kTutorialStepDelay);
    }
}

// Runs one step of the tutorial and hands the next step to whatever ends this one: a confirmed
// message, a click on the pipe or a delayed command. Steps 3 and 5 clear the hints and pause for
// kTutorialStepDelay, so that the next message opens on a clean screen. Step 8 goes to EndTutorial
// instead, and a number outside 1 to 8 does nothing.
void TRotateGame::TutorialStep(int step)
{
    if (mHost == nullptr)
        return;
    // Both continuations copy the step number, because they run after this call has returned.
    const auto next = [this, step] { TutorialStep(step + 1); };
    const auto nextLater = [this, step] { AddScreenCommand([this, step] { TutorialStep(step + 1); }, 0.0f,
                                                           kTutorialStepDelay); };
    switch (step)
    {
    case 1:
        if (Plox::WidgetManager* manager = GetManager())
            manager->mExclusiveMouse = true;
        ShowPromptMessage(mHost->LookupText("ROTATE_HINT_1"), next, true, true);
        break;
    case 2:
        // Only the pointed pipe takes clicks; its click turns it and goes on.
        ShowTutorialMessage(mHost->LookupText("ROTATE_HINT_2"), Callback(), false);
        PointAtObject(mTutorialButton, next, 0);
        break;
    case 3:
        HideHints();
        nextLater();
        break;
    case 4:
    {
        float x = 0.0f;
        float y = 0.0f;
        if (mResetArea && mResetArea->GetButton())
        {
            const Plox::TPoint<int> at = mResetArea->GetButton()->GetScreenPos();
            x = float(at.mX);
            y = float(at.mY);
        }
        // Without a reset button x and y stay 0, and the message is placed at (100, 0).
        ShowTutorialMessageAt(mHost->LookupText("ROTATE_HINT_3"), x + 100.0f, y, next, true, true);
        // The message is about the reset area, so a click there must not restart the level under
        // the tutorial.
        mbResetLocked = true;
        break;
    }
    case 5:
        if (mTutorialButton)
        {
            // Makes the pipe an ordinary one again: its click no longer carries a tutorial
            // callback, and the press that advanced the tutorial is not left hanging.
            mTutorialButton->mExclusiveAllowed = false;
            mTutorialButton->mClickCallback.clear();
            mTutorialButton->mIsDown = false;
        }
        HideHints();
        nextLater();
        break;
    case 6:
    {
        Plox::PloxVector2 at(kHingeFallback, kHingeFallback);
        if (const auto hinge = mSubGame.mScene ? mSubGame.mScene->GetClipAs("_root.Rotate.Hinges.GlowHinge2")
                                               : boost::shared_ptr<Clip>())
            at = hinge->GetAbsolutePosition();
        ShowTutorialMessageAt(mHost->LookupText("ROTATE_HINT_4"), at.x, at.y, next, true, true);
        break;
    }
    case 7:
        // The arrow only shows the question button: it stays one button among the others.
        if (TMenuWidget* hud = GetMenuWidget())
            if (const auto& question = hud->GetQuestionButton())
            {
                const Plox::TPoint<int> at = question->GetScreenPos();
                // Half the size is added to reach the middle of the button; a button at 100 with
                // width 41 is pointed at in 120.
                PointAtPosition(float(at.mX + question->mWidth / 2), float(at.mY + question->mHeight / 2));
            }
        ShowTutorialMessage(mHost->LookupText("ROTATE_HINT_6"), next, true);
        break;
    case 8:
        // Removes the arrow at the question button before the next one is shown near the bottom
        // edge, 60 pixels up.
        EndPointing(nullptr);
        PointAtPosition(float(mHost->GetWidth()) / 2.0f, float(mHost->GetHeight()) - 60.0f);
        ShowTutorialMessage(mHost->LookupText("ROTATE_HINT_7"), boost::bind(&TRotateGame::EndTutorial, this),
                            true);
        break;
    default:
        break;
    }
}

void TRotateGame::EndTutorial()
{
    EndPointing(nullptr);
    mbTutorialDone = true;
    mbTutorial = false;
    // Must come before StartMinigameTimer, which does nothing until the game is marked as
    // completed. The mark also keeps the tutorial from running in a later first set-up.
    MarkGameCompleted(kClassName);
    StartMinigameTimer();
}

// Gives each laid pipe a base, a turnable picture with a wheel, and a hidden button, all centred
// on the origin of the pipes clip. Positions are unscaled, because SetupScene scales the whole
// clip afterwards. GetLaidPipes must list the cells row by row without gaps, since other methods
// look clips up by their computed index.
void TRotateGame::LayBoard(Clip& pipes, Plox::Image* base, Plox::Image* bend, Plox::Image* straight,
                           Plox::Image* wheel)
{
    const PipeGrid& grid = mGame.GetGrid();
    // Truncated halves, so odd sizes centre as the board's pictures expect.
    const int x0 = -((grid.GetColumns() - 1) * miCellWidth / 2);
    // With 4 rows of 51 pixels, 3 * 51 / 2 truncates to 76, so the rows lie at -76, -25, 26 and
    // 77.
    const int y0 = -((grid.GetRows() - 1) * miCellHeight / 2);
    for (const LaidPipe& laid : mGame.GetLaidPipes())
    {
        const int r = laid.cell.row;
        const int c = laid.cell.column;
        const float x = float(c * miCellWidth + x0);
        const float y = float(r * miCellHeight + y0);

        const auto cell = pipes.CreateChild(Clip::ContentPtr(new Plox::TImageExRenderable(base)),
                                            Plox::FormatText("Base[%d][%d]", r, c));
        cell->SetPosition(x, y);

        const auto picture = boost::shared_ptr<Plox::TImageExRenderable>(
            new Plox::TImageExRenderable(laid.straight ? straight : bend));
        picture->mUseTint = true;
        const auto clip = pipes.CreateChild(picture, Plox::FormatText("Pipe[%d][%d]", r, c));
        clip->SetPosition(x, y);
        // The wheel is a child of the pipe's clip, so it turns along with the pipe.
        const auto wheelClip =
            clip->CreateChild(Clip::ContentPtr(new Plox::TImageExRenderable(wheel)), "Wheel");
        wheelClip->ScaleBy(0.6f);
        // Shows the turns the pipe was laid with; 3 quarter turns give -270 degrees.
        clip->RotateDegrees(-90.0f * float(laid.quarterTurns));
        // The place in this list is the cell's index: in a grid of 5 columns, row 2 and column 3
        // must be entry 13. The button id is the same index added to kFirstButtonId.
        mPipeClips.push_back(clip);

        // A pointing button, so the tutorial can point at a pipe and wait for its click.
        const boost::shared_ptr<Plox::ButtonEx> button(
            new Plox::ButtonEx(PipeGame::kFirstButtonId + r * grid.GetColumns() + c, this));
        button->SetShowsHandCursor(true);
        if (Plox::WidgetManager* manager = GetManager())
            manager->InsertChild(button.get());
        button->SetShown(false);
        // The button is not shown, so without this it would take no clicks and the pipe could not
        // be turned.
        button->SetHitWhenHidden(true);
        // The pipe's picture is what the player sees: the button its follower paints with the
        // scene draws nothing (a button without pictures would paint a plain face over the pipe).
        button->mDrawsNothing = true;
        button->Resize(0, 0, miCellWidth, miCellHeight);
        mButtons.push_back(button);
        // The follower hangs under the pipes clip and not under the pipe, so the click area is
        // scaled with the board but does not rotate.
        const auto follower = pipes.CreateChild(Clip::ContentPtr(new Plox::TWidgetControler(button)),
                                                Plox::FormatText("Button[%d][%d]", r, c));
        follower->SetPosition(x, y);
    }
}

// Places the clips belonging to one hinge at its column, skipping those the scene lacks. The
// offset is unscaled because the parent clips are scaled later. Column 3 with cells of 50 gives
// 150, and a hinge without a column reads as -1 and goes one cell to the left of the origin.
void TRotateGame::PlaceHingeClips(int hinge)
{
    const int column =
        PipeLevelReader::ReadHingeColumn(ScenePipeVariables(*mSubGame.mScene), mGame.GetLevel(), hinge);
    for (const char* pattern :
         {"_root.Rotate.Hinges.Hinge%d", "_root.Rotate.Hinges.RustHinge%d", "_root.Rotate.Hinges.GlowHinge%d",
          "_root.Rotate.FinalTubes.Base%d", "_root.Rotate.FinalTubes.Tube%d"})
        if (const auto clip = mSubGame.mScene->GetClipAs(Plox::FormatText(pattern, hinge)))
            clip->SetPosition(float(miCellWidth * column), 0.0f);
}

void TRotateGame::ShowFinalTube()
{
    // Hides all three tubes and takes off any oil tint first, then shows the one for the current
    // level; level 0 uses Tube1.
    for (int n = 1; n <= 3; ++n)
    {
        SetClipEnabled(Plox::FormatText("_root.Rotate.FinalTubes.Base%d", n), false);
        const std::string tube = Plox::FormatText("_root.Rotate.FinalTubes.Tube%d", n);
        SetClipEnabled(tube, false);
        TintClip(mSubGame.mScene->GetClipAs(tube), 255, 255, 255);
    }
    const int next = mGame.GetLevel() + 1;
    SetClipEnabled(Plox::FormatText("_root.Rotate.FinalTubes.Tube%d", next), true);
    SetClipEnabled(Plox::FormatText("_root.Rotate.FinalTubes.Base%d", next), true);
}

boost::shared_ptr<Plox::TImageExRenderable> TRotateGame::ClipImage(const boost::shared_ptr<Clip>& clip)
{
    return ClipPicture(clip);
}

// A tint of 255, 255, 255 is how the callers take the oil off; tinting itself stays switched on. A
// clip without a picture is left alone.
void TRotateGame::TintClip(const boost::shared_ptr<Clip>& clip, int r, int g, int b)
{
    if (const auto image = ClipImage(clip))
    {
        image->mUseTint = true;
        image->SetTintColor(Plox::Color(r, g, b, 255));
    }
}

// Reads the state back from the picture's tint instead of keeping a flag, so it follows what
// ShowOil last painted. An index past the board counts as not oiled.
bool TRotateGame::IsOiled(std::size_t index) const
{
    if (index >= mPipeClips.size())
        return false;
    const auto image = ClipImage(mPipeClips[index]);
    return image && image->mUseTint && image->GetTintedColor().GetGreen() == kOil[1] &&
           image->GetTintedColor().GetBlue() == kOil[2];
}

// Shows a hinge as oiled and passes the glow on to the next one. SetupScene uses the instant form
// for hinges done in earlier levels, and PlayStageFinish the fading form for the hinge just
// reached.
void TRotateGame::OilHinge(int hinge, bool instant)
{
    SetClipEnabled(Plox::FormatText("_root.Rotate.Hinges.Hinge%d", hinge), true);
    const std::string rust = Plox::FormatText("_root.Rotate.Hinges.RustHinge%d", hinge);
    const std::string glow = Plox::FormatText("_root.Rotate.Hinges.GlowHinge%d", hinge);
    if (instant)
    {
        SetClipEnabled(rust, false);
        SetClipEnabled(glow, false);
    }
    else
    {
        // The rust's fader runs again from the start: it fades the rust away over the oiled
        // hinge. The glow ends with its running cycle.
        ResetFader(rust, 0.0f, false);
        SetFaderShown(glow, false, false);
    }
    // The next hinge glows: the oil goes there next.
    ResetFader(Plox::FormatText("_root.Rotate.Hinges.GlowHinge%d", hinge + 1), kGlowCycle, true);
}

void TRotateGame::OnButtonDownCount(int id, int clicks)
{
    MinigameBase::OnButtonDownCount(id, clicks);
    if (id == kExitButtonA || id == kExitButtonB)
    {
        Exit();
        return;
    }
    // Ids that do not belong to a board cell give an empty result and are ignored here. Whether
    // the pipe may turn is left to mGame, which reports a started turn through PipeTurnStarted.
    if (const std::optional<PipeCell> cell = mGame.CellOfButton(id))
    {
        WriteLog("button %d depressed !", id);
        mGame.TurnPipe(*cell);
    }
}

void TRotateGame::PipeTurnStarted(PipeCell cell)
{
    PlaySoundNamed("SND_ROT_TURN", 0, 1.0, false, -1.0f, false);
    const std::size_t index = std::size_t(cell.row * mGame.GetGrid().GetColumns() + cell.column);
    // Moves the picture alone; the grid that decides where the oil flows is kept by mGame.
    if (index < mPipeClips.size())
        AddRotationController(mPipeClips[index], kTurnSpeed, PipeGame::kTurnTime, 0.0f, false);
}

void TRotateGame::ShowOil(const std::vector<PipeCell>& reached)
{
    // The list holds the cells reached now, so all pipes are cleared first; otherwise a pipe cut
    // off by a turn would keep its oil colour.
    for (const auto& clip : mPipeClips)
        TintClip(clip, 255, 255, 255);
    const int columns = mGame.GetGrid().GetColumns();
    for (const PipeCell& cell : reached)
    {
        const std::size_t index = std::size_t(cell.row * columns + cell.column);
        if (index < mPipeClips.size())
            TintClip(mPipeClips[index], kOil[0], kOil[1], kOil[2]);
    }
}

void TRotateGame::LevelDone(int levelsDone, bool allDone)
{
    if (mOnLevelDone)
        mOnLevelDone(levelsDone, allDone);
}

// The reset area and the HUD's end button go away in both cases; the sounds and oil effects are
// left out when animate is false.
void TRotateGame::LevelFinished(int levelsDone, bool allDone, bool animate)
{
    if (mResetArea)
        mResetArea->mSetActive(false);
    if (animate)
        PlayStageFinish(levelsDone, allDone);
    if (TMenuWidget* hud = GetMenuWidget())
        hud->HideMinigameEndButton();
}

void TRotateGame::PlayStageFinish(int levelsDone, bool allDone)
{
    if (allDone)
        PlaySoundNamedDelayed(kStageFinishSoundDelay, kFinishSound, 0, 1.0, false, -1.0f, false);
    else
        PlaySoundNamed("SND_ROT_STAGE_FINISH", 0, 1.0, false, -1.0f, false);
    // The count of finished levels is also the number of the tube just filled: finishing level 0
    // gives 1, the Tube1 that ShowFinalTube had enabled for it.
    TintClip(mSubGame.mScene->GetClipAs(Plox::FormatText("_root.Rotate.FinalTubes.Tube%d", levelsDone)),
             kOil[0], kOil[1], kOil[2]);
    AddScreenCommand([this, levelsDone] { OilHinge(levelsDone, false); }, 0.0f, kHingeOilDelay);
    // Though queued second, this runs first: the outlet fills after 0.75 seconds and the hinge is
    // oiled at 1.5.
    AddScreenCommand(boost::bind(&TRotateGame::StartOutletOil, this), 0.0f, kOutletOilDelay);
    mbResetLocked = true;
    StartOilFlow();
}

void TRotateGame::PlayClip(const std::string& path)
{
    SetClipEnabled(path, true);
    if (const auto image = ClipImage(mSubGame.mScene->GetClipAs(path)))
        image->Play();
}

// Hides the spout while the oil animation plays, then after kOilAnimTime brings it back and swaps
// the animation for the standing oil. Does nothing while ResetGame holds mbOilEffects down.
void TRotateGame::StartOilFlow()
{
    if (!mbOilEffects)
        return;
    PlaySoundNamed("SND_ROT_OIL", 0, 1.0, true, kOilSoundTime, false);
    SetClipEnabled("_root.Rotate.Spout", false);
    PlayClip("_root.Rotate.OilAnim");
    AddScreenCommand(
        [this]
        {
            SetClipEnabled("_root.Rotate.Spout", true);
            SetClipEnabled("_root.Rotate.OilAnim", false);
            SetClipEnabled("_root.Rotate.Oil", true);
        },
        0.0f, kOilAnimTime);
}

void TRotateGame::StartOutletOil()
{
    if (!mbOilEffects)
        return;
    PlayClip("_root.Rotate.Out.OilAnim");
    // After kOilAnimTime the moving picture gives way to the still one, as in StartOilFlow.
    AddScreenCommand(
        [this]
        {
            SetClipEnabled("_root.Rotate.Out.OilAnim", false);
            SetClipEnabled("_root.Rotate.Out.Oil", true);
        },
        0.0f, kOilAnimTime);
}

void TRotateGame::StartNextLevel()
{
    // The next level is built like a reset: SetupScene reads whichever level mGame is at by then.
    Restart();
}

void TRotateGame::ExitWon()
{
    Finish(mGame.IsAllDone());
}

// Returns true when mGame had an end waiting and this call has carried it out, and false when
// there was nothing to do.
bool TRotateGame::RunPendingFinish()
{
    if (!mGame.IsEndPosted())
        return false;
    ExitWon();
    return true;
}

// Leaves the game first and then calls the win handler, so the exit handler has run before the win
// is reported. The argument is not used.
void TRotateGame::DoFinish(bool /*won*/)
{
    Exit();
    if (const OnWin& onWin = GetOnWin())
        onWin();
}

void TRotateGame::DoExit()
{
    // The exit handler runs before the result is recorded, so a handler must ask mGame about the
    // outcome and not rely on the won or ended flags.
    if (mOnExit)
        mOnExit();
    SetWon(mGame.IsAllDone());
    SetEnded(mGame.IsAllDone());
    MinigameBase::DoExit();
}

// Skips the level rather than restarting it; the restart is in Restart. A game already finished or
// leaving is left alone. The oil effects are off just while Skip runs, so a StartOilFlow call made
// within it shows nothing.
void TRotateGame::ResetGame()
{
    if (IsFinished() || IsLeaving())
        return;
    mbOilEffects = false;
    mGame.Skip();
    mbOilEffects = true;
}

void TRotateGame::OnResetAreaClicked()
{
    if (!mbResetLocked)
        Reload();
}

// Besides answering true, this plays the hint: it sends a particle to each pipe on the level's
// hint path, one after another. The scene can set the delay and the particle; without a scene the
// defaults above are used.
bool TRotateGame::IsHintAvailable()
{
    TakeUseGamesBase::IsHintAvailable();
    float delay = 0.1f;
    std::string particle = "PARTICLE_ROT_HINT";
    if (mScene != nullptr)
    {
        mScene->GetFloatVar("HintDelay", delay, 0.1f);
        mScene->GetStringVar("HintParticle", particle, "PARTICLE_ROT_HINT");
    }
    const int columns = mGame.GetGrid().GetColumns();
    int step = 0;
    for (const PipeCell& cell : mGame.GetLevelDescription().HintPath())
    {
        // Counted before the range test, so a cell without a clip leaves a gap in the rhythm. With
        // a delay of 0.1 the third cell lights up after 0.3 seconds.
        ++step;
        const std::size_t index = std::size_t(cell.row * columns + cell.column);
        if (index >= mPipeClips.size())
            continue;
        const Plox::PloxVector2 at = mPipeClips[index]->GetAbsolutePosition();
        SpawnParticleDelayed(particle, at.x, at.y, float(step) * delay, true);
    }
    return true;
}

void TRotateGame::StartMinigameTimer()
{
    // The timer waits for the completed mark, so on a first play it starts from EndTutorial and
    // not when the HUD has switched.
    if (mHud && IsGameCompleted(kClassName))
        mHud->BeginMinigameTimer(kTimerSeconds, Callback());
}

namespace
{
// Builds the game for a catalogue request. A levels value of 2 selects single-level play and 0
// keeps the scene's own count; other values are logged and treated like 0.
boost::shared_ptr<GamesBase> ConstructRotateGame(ScreenHost* host, const MinigameRequest& request)
{
    const boost::shared_ptr<TRotateGame> game(new TRotateGame(host, request.instance));
    if (request.levels == 2)
        game->SetSingleLevel(true);
    else if (request.levels != 0)
        WriteLog("TRotateGame: %d levels cannot be asked for; the scene's count is played", request.levels);
    if (request.onFinish)
    {
        // Copied out of the request, which is held by reference and need not live as long as the
        // game.
        const auto onFinish = request.onFinish;
        game->SetOnWin([onFinish] { onFinish(true); });
    }
    if (request.onLeave)
    {
        // The callback is held by the game, so the game outlives every call of it.
        TRotateGame* const raw = game.get();
        const auto onLeave = request.onLeave;
        // The game stores this handler, so capturing a shared pointer to the game in it would keep
        // the game alive for good. The level test prevents a completed level from being reported
        // as left.
        game->SetOnExit(
            [raw, onLeave]
            {
                if (!raw->GetGame().IsLevelDone())
                    onLeave();
            });
    }
    return game;
}

// Its initialiser registers the class while the program's static objects are set up, so the game
// can be created by name without further calls.
[[maybe_unused]] const bool kRegistered = RegisterRotateGame();
} // namespace

bool RegisterRotateGame()
{
    return RegisterMinigameClass(TRotateGame::kClassName, &ConstructRotateGame);
}
