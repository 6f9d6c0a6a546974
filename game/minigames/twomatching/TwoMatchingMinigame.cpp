/*
 * Runs the screen around the board: it reads the levels, passes button presses on and turns the
 * board's reports into statistics, points and dust. Set-up is queued by Reload and waits for the
 * resource group; the first pass builds the board, and later ones show its current level again.
 * After the last level the board's finished callback ends the game, and DoFinish queues the exit.
 * Until the tutorial counts as seen, the board's reports are ignored and no next level is
 * scheduled.
 */
#include "game/minigames/twomatching/TwoMatchingMinigame.h"

#include "framework/base/Log.h"
#include "framework/graphics/Image.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/GameStats.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/minigames/common/MinigameCatalogue.h"
#include "game/minigames/twomatching/TwoMatchingBoardReader.h"
#include "game/resources/ResourceGlobals.h"
#include "game/resources/ResourceTables.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>

namespace
{
// The dust over the board when a level is cleared.
struct Dust
{
    const char* particle;
    float x;
    float y;
    float delay;
};
// The two clouds from the sides start at once; the other five effects follow 1.2 s later.
constexpr Dust kDust[] = {
    {"PARTICLE_FIND_TWO_MATCH_DUST_ENTER_R", 1000.0f, 600.0f, 0.0f},
    {"PARTICLE_FIND_TWO_MATCH_DUST_COAT", 330.0f, 330.0f, 1.2f},
    {"PARTICLE_FIND_TWO_MATCH_DUST_COAT", 670.0f, 330.0f, 1.2f},
    {"PARTICLE_FIND_TWO_MATCH_DUST_ENTER_L", 20.0f, 600.0f, 0.0f},
    {"PARTICLE_FIND_TWO_MATCH_DUST_COAT_SMALL", 330.0f, 330.0f, 1.2f},
    {"PARTICLE_FIND_TWO_MATCH_DUST_COAT_SMALL", 670.0f, 330.0f, 1.2f},
    {"PARTICLE_FIND_TWO_MATCH_SHINY_STAR", 512.0f, 330.0f, 1.2f},
};

// The name a picture of the level scene is found by again. An image read through a manifest is
// named after its file, which the look-up by resource id does not know: such a picture is named
// by the id whose image it is.
std::string PictureNameOf(ScreenHost* host, Plox::Image* image)
{
    // A missing image gets the empty name, which the board later logs as unknown.
    if (image == nullptr)
        return {};
    // The look-up has to return this very image; a different one under the same name would show
    // the wrong picture. Without a host there is nothing to check against.
    if (host == nullptr || (!image->mName.empty() && host->FindImage(image->mName) == image))
        return image->mName;
    // The lowest fitting id wins, so elements sharing one image get one name and still form a
    // pair.
    for (Res::ResourceId id = 0; id < Res::kResourceIdCount; ++id)
    {
        const char* name = resourceNameOfId(id);
        if (Res::resourceKindOfName(name) == Res::ResourceKind::Image && host->FindImage(name) == image)
            return name;
    }
    return image->mName;
}
} // namespace

TwoMatchingMinigame::TwoMatchingMinigame(ScreenHost* host, const std::string& instance)
    : MinigameBase(host, instance, kGroup, GroupTaking::InConstructor), mSceneRef(mSubGame.mScene)
{
    if (Res::FONT_DEFAULT != nullptr)
        SetFont(Res::FONT_DEFAULT);
    if (mHost != nullptr)
        mHost->LoadTextProperties(kStringTable, false);
    // The catalogue must have an entry for kClassName, as its defaultProgress is read here.
    // GetProgress below depends on this call.
    InitProgress(TwoMatchingProgressKey(instance), FindMinigameInfo(kClassName)->defaultProgress);
    // A stored value below 0 is no level the board can start at.
    muStartLevel = GetProgress() > 0 ? unsigned(GetProgress()) : 0u;
}

TwoMatchingMinigame::~TwoMatchingMinigame()
{
    // The board takes its buttons off the manager while this screen can still hear them.
    mBoard.reset();
}

std::string TwoMatchingMinigame::LevelScenePath(const std::string& instance)
{
    // Nothing is put between folder and instance, so kLevelFolder has to bring its own separator.
    return std::string(kLevelFolder) + instance + ".xml";
}

bool TwoMatchingMinigame::IsTutorialSeen() const
{
    // Asked by class name, not by instance, so one answer holds for all boards of this game.
    return IsGameCompleted(kClassName);
}

void TwoMatchingMinigame::RemovedFromManager(Plox::WidgetManager* manager)
{
    if (mBoard)
    {
        // Stores the level counted from 0, which the constructor reads back as the start level:
        // leaving on the third level stores 2.
        SetProgress(int(mBoard->GetCurrentLevel()));
        // The buttons of the shown level leave with the screen; the next showing makes new ones.
        mBoard->DetachButtons();
    }
    MinigameBase::RemovedFromManager(manager);
    if (mHud)
        mHud->SetHudMode(0);
}

// Unloading leads straight into a new set-up, which Reload queues.
void TwoMatchingMinigame::Unload()
{
    TakeUseGamesBase::Unload();
    Reload();
}

void TwoMatchingMinigame::Reload()
{
    // The value returned by FadeOut serves as the delay, so the set-up comes after the fade.
    AddCommand(boost::bind(&TwoMatchingMinigame::SetUpWhenLoaded, this), FadeOut());
}

void TwoMatchingMinigame::SetUpWhenLoaded()
{
    // The scene's pictures come from the group: while the loader still works on it, the set-up
    // waits (a group that failed is marked done too, so this ends).
    const Plox::ResourceGroupRef& group = GetGroup();
    // Queues itself again after kGroupWaitStep instead of blocking, until the group is ready.
    if (!Plox::IsGroupReady(group))
    {
        AddCommand(boost::bind(&TwoMatchingMinigame::SetUpWhenLoaded, this), kGroupWaitStep);
        return;
    }
    SetupScene();
}

void TwoMatchingMinigame::SetupScene()
{
    if (mHud && mHud->GetHudMode() == 0)
        PlaySoundNamed(kStartSound, 0, 1.0, false, -1.0f, false);
    // A board that exists keeps its levels and position; the level file is not read again, and
    // just the current level's clips and buttons are rebuilt.
    if (mBoard)
    {
        SetActiveSubGame(&mSubGame);
        mBoard->ShowLevel();
    }
    else
        SetUpFirstTime();
    PrepareOverlays(false);
    LoadQuestionHintPage(kQuestionHints);
    SetHudExitControl(true);
    if (mHud)
    {
        mHud->SetHudMode(0);
        // The timer starts from the callback of the mode switch, not during set-up.
        mHud->SwitchHudMode(2, boost::bind(&TwoMatchingMinigame::StartTimer, this));
    }
    StartTutorialIfNew();
}

// The scene is loaded before the board is read, because the board is placed at a clip of that
// scene. A scene that fails to load is logged and the set-up goes on.
void TwoMatchingMinigame::SetUpFirstTime()
{
    TakeUseGamesBase::Unload();
    Scene& scene = *mSceneRef;
    scene.mpGameBase = this;
    scene.Clear();
    if (!scene.LoadScene(kSceneFile))
        WriteLog("Nie mozna wczytac sceny '%s'", kSceneFile);
    if (mHud)
        scene.CallOnClip("_root.Menu", mHud, "Menu", false);
    SetActiveSubGame(&mSubGame);
    ReadBoard(LevelScenePath(GetInstanceName()));
    if (mBoard)
    {
        // Set before the start, so the callback is in place before any level is shown.
        mBoard->SetOnFinished(boost::bind(&TwoMatchingMinigame::Finish, this, true));
        mBoard->StartAtLevel(muStartLevel);
    }
}

void TwoMatchingMinigame::ReadBoard(const std::string& path)
{
    ScreenHost* const host = mHost;
    std::vector<TwoMatchingGame::Level> levels =
        ReadTwoMatchingLevelScene(path, [host](Plox::Image* image) { return PictureNameOf(host, image); });
    mBoard.reset(new TwoMatchingGame(*this));
    // Needed in case StartAtLevel shows nothing: GetCurrentLevel still gives the stored level, and
    // leaving the screen does not overwrite the progress with 0.
    mBoard->SetCurrentLevel(muStartLevel);
    // The placed clip has to replace the board's own before a level is shown, since ShowLevel
    // creates the levels clip inside it. Without "_root.Board" the board keeps its own root clip.
    if (const auto placed = mSceneRef->CallOnClip3("_root.Board", mBoard->GetGameClip()))
        mBoard->SetGameClip(placed);
    else
        WriteLog("Brak klipu '_root.Board' w '%s'", kSceneFile);
    for (TwoMatchingGame::Level& level : levels)
        mBoard->AddLevel(std::move(level));
}

void TwoMatchingMinigame::StartTimer()
{
    // No time is counted while the tutorial is still to be seen.
    if (mHud && IsTutorialSeen())
        mHud->BeginMinigameTimer(kTimerSeconds, Callback());
}

void TwoMatchingMinigame::OnButtonDownCount(int id, int clicks)
{
    MinigameBase::OnButtonDownCount(id, clicks);
    // The base class has already had the press; ids below kFirstButtonId are not the board's.
    if (mBoard && id >= TwoMatchingGame::kFirstButtonId)
        mBoard->OnElementClicked(id);
}

void TwoMatchingMinigame::ReportMove(bool correct)
{
    if (!IsTutorialSeen())
        return;
    // Right and wrong moves both go to the statistics, but points come from right ones alone.
    ReportMoveToStats(correct);
    if (correct && mHost != nullptr)
        AddPoints(mHost->GetGlobalIntVar(kPointsVariable));
}

void TwoMatchingMinigame::ReportLevelShown(unsigned /*level*/)
{
    if (IsTutorialSeen())
        ReportMinigameEvent();
}

void TwoMatchingMinigame::ReportLevelDone()
{
    if (!IsTutorialSeen() || !mBoard)
        return;
    // Unsigned: with no level at all, nothing is "before the last".
    const unsigned last = unsigned(mBoard->GetLevels().size()) - 1u;
    // With three levels, closing level 0 or 1 reports a result, while closing level 2 hides the
    // end button instead.
    if (mBoard->GetCurrentLevel() < last)
        ReportMinigameResult(true);
    else
        HideEndButtonKeepingFlag();
}

// Called when the pair's animation ends, 2 s after the click. The next level follows 3 s later,
// which leaves the dust time to cover the change.
void TwoMatchingMinigame::OnLevelCleared()
{
    if (!IsTutorialSeen())
        return;
    PlayDustEffects();
    if (mBoard)
        mBoard->ScheduleNextLevel();
}

void TwoMatchingMinigame::PlayDustEffects()
{
    for (const Dust& dust : kDust)
        SpawnParticleDelayed(dust.particle, dust.x, dust.y, dust.delay, true);
    PlaySoundNamed("SOUND_MINIGAME_TWOMATCHING_DUST", 0, 1.0, false, -1.0f, false);
}

void TwoMatchingMinigame::HideEndButtonKeepingFlag()
{
    if (TMenuWidget* hud = GetMenuWidget())
    {
        // Read before hiding and written back afterwards, so the flag is the same whatever hiding
        // does to it.
        const bool shown = hud->IsEndButtonShown();
        hud->HideMinigameEndButton();
        hud->SetEndButtonShown(shown);
    }
}

// The argument is not used: DoExit works out from the level reached whether the game was won.
void TwoMatchingMinigame::DoFinish(bool /*won*/)
{
    HideEndButtonKeepingFlag();
    if (TMenuWidget* hud = GetMenuWidget())
        if (const auto& exitButton = hud->GetExitMinigameButton())
            exitButton->SetHitWhenHidden(false);
    if (mOnWinWithCount)
        mOnWinWithCount(1);
    PlaySoundNamed(kFinishSound, 0, 1.0, false, -1.0f, false);
    // Delayed so that the exit does not follow at once on the finish sound.
    mCommands.AddCommand(boost::bind(&TwoMatchingMinigame::Exit, this), 0.0f, kExitDelay);
}

void TwoMatchingMinigame::ResetGame()
{
    // A game already finished or leaving must not be finished a second time.
    if (IsFinished() || IsLeaving())
        return;
    // Resetting does not set up a fresh board; it covers the board with dust and ends the game.
    PlayDustEffects();
    Finish(false);
}

void TwoMatchingMinigame::DoExit()
{
    // Won when the level reached is the last one or past it (unsigned: no level is never won).
    const bool won = mBoard && mBoard->GetCurrentLevel() >= unsigned(mBoard->GetLevels().size()) - 1u;
    SetWon(won);
    SetEnded(won);
    MinigameBase::DoExit();
}

namespace
{
boost::shared_ptr<GamesBase> ConstructTwoMatchingGame(ScreenHost* host, const MinigameRequest& request)
{
    const boost::shared_ptr<TwoMatchingMinigame> game(new TwoMatchingMinigame(host, request.instance));
    // The number of levels is set by the level scene, so a request for a certain number is logged
    // and otherwise ignored.
    if (request.levels != 0)
        WriteLog("TwoMatchingMinigame: %d levels cannot be asked for; the level scene's are played",
                 request.levels);
    if (request.onFinish)
    {
        // Copied, so the callback does not depend on the request still existing when the game
        // ends. The count it receives is dropped and true is passed on.
        const auto onFinish = request.onFinish;
        game->SetOnWin([onFinish](int) { onFinish(true); });
    }
    return game;
}

// The initializer registers the class at program start, before a game is asked for by name; the
// value itself is not used.
[[maybe_unused]] const bool kRegistered = RegisterTwoMatchingGame();
} // namespace

bool RegisterTwoMatchingGame()
{
    return RegisterMinigameClass(TwoMatchingMinigame::kClassName, &ConstructTwoMatchingGame);
}
