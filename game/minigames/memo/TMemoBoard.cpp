/*
 * Runs the memo screen from being shown to being left and keeps its progress in the current
 * profile. AddedToManager starts the fade, the scene set-up and the resource loading and reads the
 * stored flags; RemovedFromManager writes them back. In between, Tick runs the mouse following,
 * TickDelta advances the bodies, and Paint hangs the live nodes into the scene before drawing it.
 * The two ways out, GoToLocationD and Exit, share mEnding, so once one has begun the other does
 * nothing.
 */
#include "game/minigames/memo/TMemoBoard.h"

#include "framework/app/PloxAppBase.h"
#include "framework/base/Log.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TTransformTree.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetContainer.h"
#include "game/core/GameStats.h"
#include "game/core/GameStatsCollector.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/NotebookInfo.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileHost.h"
#include "game/core/ScreenHost.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"

#include <numeric>

namespace
{
constexpr const char* kSavedKey = "MEMO_SAVED";
constexpr const char* kGlimmerParticle = "PARTICLE_HOLE_HINT";

// The sounds that may run while the board is shown; stopped when it is left.
constexpr const char* kLoopedSounds[] = {"SOUND_MEMO_WATER", "SOUND_D_FIRE", "SOUND_MEMO_GATE_MOVE"};

// The main menu's resumed games and location B's exit build the board by its class name.
const LocationRegistration kRegistration(TMemoBoard::kClassName, [](ScreenHost* host)
                                         { return boost::shared_ptr<GamesBase>(new TMemoBoard(host)); });
} // namespace

TMemoBoard::TMemoBoard(ScreenHost* host) : TakeUseGamesBase(host)
{
    // A player who has completed this game before starts with both tutorials counted as shown;
    // ReadProfileState may still replace these values with stored ones.
    mbVerifyTutorialShown = IsGameCompleted(kGroup);
    mbPickupTutorialShown = mbVerifyTutorialShown;
    mHoles.assign(MemoRules::kHoleOffsets.begin(), MemoRules::kHoleOffsets.end());
    std::iota(mJewelKinds.begin(), mJewelKinds.end(), 1);
    // The kinds are a permutation of 1 to 7, so no kind occurs twice in the list.
    Plox::RandomShuffle(mJewelKinds.begin(), mJewelKinds.end(), MemoRules::ShuffleRandom());
    mJewelContainer.reset(new Plox::TTransformTree);
    mSubGame.mScene->mpGameBase = this;
    mSceneFile = mSubGame.mScene;
    SetActiveSubGame(&mSubGame);
}

TMemoBoard::~TMemoBoard()
{
    DropJewelButtons();
}

// --- profile state ---

const std::vector<std::string>& TMemoBoard::ProfileKeys()
{
    static const std::vector<std::string> keys = {kSavedKey,
                                                  "MEMO_IN_MINIGAME",
                                                  "MEMO_ITEMS_COUNT",
                                                  "MEMO_MINIGAME_ENDED",
                                                  "MEMO_HIDDEN_CRYSTAL_FOUND",
                                                  "MEMO_TUTORIAL_VERIF_DISP",
                                                  "MEMO_TUTORIAL_PICKUP_DISP"};
    return keys;
}

// Hands out the members' addresses, so reading and writing share one table. Entry i belongs to
// ProfileKeys()[i + 1], e.g. entry 2 (mbEnded) to "MEMO_MINIGAME_ENDED". A new key has to go into
// both lists at the same place, and the array size has to grow with them.
std::array<bool*, 6> TMemoBoard::StoredFlags()
{
    // In the order of ProfileKeys after "MEMO_SAVED"; the null entry is the jewel count.
    return {&mbInMinigame, nullptr, &mbEnded, &mbCrystalPlaced, &mbVerifyTutorialShown, &mbPickupTutorialShown};
}

void TMemoBoard::ReadProfileState()
{
    const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    // Without the saved mark nothing is read and the members keep the values they have.
    if (!profile || !profile->GetVarBool(kSavedKey, false))
        return;
    const std::array<bool*, 6> flags = StoredFlags();
    for (std::size_t i = 0; i < flags.size(); ++i)
    {
        const std::string& key = ProfileKeys()[i + 1];
        // The current value is passed as the default, so a key absent from the profile leaves its
        // member unchanged.
        if (flags[i] != nullptr)
            *flags[i] = profile->GetVarBool(key, *flags[i]);
        else
            miJewelCount = MemoRules::ClampJewelCount(profile->GetVarInt(key, miJewelCount));
    }
    // A count of 3 or 4 on an unfinished board is taken as a game under way, even when the stored
    // flag says otherwise.
    if (!mbEnded && !mbInMinigame && miJewelCount > MemoRules::kFirstStageJewels)
        mbInMinigame = true;
}

void TMemoBoard::WriteProfileState()
{
    const boost::shared_ptr<PlayerProfile> profile = GetCurrentProfile();
    if (!profile)
        return;
    profile->SetVarBool(kSavedKey, true);
    const std::array<bool*, 6> flags = StoredFlags();
    for (std::size_t i = 0; i < flags.size(); ++i)
    {
        const std::string& key = ProfileKeys()[i + 1];
        if (flags[i] != nullptr)
            profile->SetVarBool(key, *flags[i]);
        else
            profile->SetVarInt(key, miJewelCount);
    }
}

// --- the screen's life ---

void TMemoBoard::AddedToManager(Plox::WidgetManager* manager)
{
    GamesBase::AddedToManager(manager);
    // Exit and GoToLocationD refuse to run once a leave has begun, so a screen shown again must be
    // rearmed first.
    mEnding.Rearm();
    mGroup.Reset();
    if (mHost != nullptr)
        mGroup.Assign(mHost->GetResourceGroup(kGroup));
    ShowFaderWidget();
    const float fade = FadeOut();
    AddCommand([this] { SetUpSceneWhenLoaded(); }, fade);
    Reload();
    if (mGroup.Load())
        Plox::BeginGroupLoading();
    // The previous name is kept because RemovedFromManager puts it back for the next screen.
    msPreviousGlimmer = SetGlimmerParticleName(kGlimmerParticle);
    if (ProfileHost* host = GetProfileHost())
        if (const boost::shared_ptr<Plox::NotebookInfo> notebook = host->GetNotebookInfo())
            notebook->MarkLocationDiscovered("C");
    ReadProfileState();
}

void TMemoBoard::RemovedFromManager(Plox::WidgetManager* manager)
{
    // Written first, while the screen's state has not yet been touched by the teardown below.
    WriteProfileState();
    if (mDragged)
        mDragged.reset();
    ShowCursor(true);
    DropJewelButtons();
    TakeUseGamesBase::RemovedFromManager(manager);
    SetGlimmerParticleName(msPreviousGlimmer);
}

void TMemoBoard::Unload()
{
    SetActiveSubGame(&mSubGame);
    mSubGame.mActiveObjects.clear();
    TakeUseGamesBase::Unload();
    // Reset replaces the sub-game's scene, so the back pointer and mSceneFile, both set in the
    // constructor, have to be set again; otherwise mSceneFile would go on holding the old scene.
    mSubGame.Reset();
    mSubGame.mScene->mpGameBase = this;
    mSceneFile = mSubGame.mScene;
}

void TMemoBoard::Tick()
{
    TakeUseGamesBase::Tick();
    FollowMouse();
    MoveAcceptButton();
    GetInventory()->UpdateFloatingItems();
    Invalidate();
}

void TMemoBoard::TickDelta(float dt)
{
    GamesBase::TickDelta(dt);
    // dt is scaled by 0.01, so a dt of 2 moves the bodies on by 0.02 seconds.
    const float seconds = dt * 0.01f;
    if (mBoardBody)
        mBoardBody->Update(seconds);
    for (int i = 0; i < miJewelCount; ++i)
        if (const auto& body = mJewelBodies[std::size_t(i)])
            body->Update(seconds);
    // Runs after all bodies have moved, so that overlaps are judged on this tick's positions, and
    // only once the gate has landed.
    if (mbGateOpen)
        SpreadJewelsOnTheFloor();
}

void TMemoBoard::Paint(Plox::Graphics* g)
{
    sSubGame* const active = GetActiveSubGame();
    if (active != nullptr && active->mScene && mbSceneBuilt)
    {
        Scene& scene = *active->mScene;
        // The slots are filled anew at each paint, since the nodes behind them can change; with
        // nothing dragged a null clip goes in.
        scene.SetContentAtPathShared("_root.DraggingItem",
                                     mDragged ? mDragged->GetClip() : boost::shared_ptr<Plox::TTransform>());
        scene.SetContentAtPathShared("_root.MemoItems", mJewelContainer);
        scene.SetContentAtPathShared("_root.Spider1", mSpiders[0]);
        scene.SetContentAtPathShared("_root.Spider2", mSpiders[1]);
        scene.SetContentAtPathShared("_root.FlyingBat", mBat);
        const boost::shared_ptr<Item>& held = GetHeldItem();
        scene.SetContentAtPathShared("_root.Picked", held);
        scene.Draw(g);
        PaintParticles(g);
        PaintHintLayer(g);
        // The held item is in the scene only for the draw; taking it out here keeps the scene from
        // holding on to it afterwards.
        scene.SetContentAtPath("_root.Picked", Scene::ContentPtr());
    }
    TakeUseGamesBase::Paint(g);
}

void TMemoBoard::OnMouseUpAt(int x, int y)
{
    if (mDragged)
        DropJewel();
    GamesBase::OnMouseUpAt(x, y);
}

void TMemoBoard::OnAutoPause()
{
    // The drag ends without DropJewel, unlike a mouse release: the jewel's body is woken before
    // the reference to it is let go.
    if (!mDragged)
        return;
    mDragged->Wake();
    mDragged.reset();
    ShowCursor(true);
}

TMenuWidget* TMemoBoard::GetMenuWidget() const
{
    // Null when there is no HUD or it is of another type, so callers have to check.
    return dynamic_cast<TMenuWidget*>(mHud.get());
}

void TMemoBoard::ShowCursor(bool shown)
{
    if (Plox::PloxAppBase* app = Plox::GetApp())
        app->SetCursorShown(shown);
}

void TMemoBoard::DropJewelButtons()
{
    // The manager holds its children by plain pointer: the buttons leave it before they go.
    for (auto& button : mJewelButtons)
    {
        if (button)
            if (Plox::WidgetContainer* parent = button->GetParent())
                parent->DetachChild(button.get());
        button.reset();
    }
}

// --- leaving ---

void TMemoBoard::StopBoardSounds()
{
    for (const char* sound : kLoopedSounds)
        StopSoundNamed(sound, true);
}

void TMemoBoard::GoToLocationD(ActiveObject& /*object*/)
{
    if (mEnding.IsLeaving())
        return;
    // Built first: without the next location the player stays here instead of facing a screen
    // that faded to black for good.
    const boost::shared_ptr<GamesBase> next = ConstructLocation(kNextLocation, mHost);
    if (!next)
    {
        WriteLog("Brak lokacji '%s' - zostaję w %s", kNextLocation, kClassName);
        return;
    }
    // Marked as leaving only after the next location exists, so a failed construction leaves the
    // player free to try again or to use Exit.
    mEnding.BeginLeave();
    StopBoardSounds();
    const float fade = FadeOut();
    const CommandPtr command = AddCommand(TCommand::Action(), fade);
    command->AddOnFinish(
        [this, next]
        {
            if (mHost != nullptr)
            {
                // The handler's copy of next keeps the new screen alive through the fade. It is
                // pushed before this one is removed, and the removal is deferred because this
                // screen's own command is still running.
                mHost->PushScreen(next);
                mHost->RemoveScreenDeferred(this);
            }
        });
    command->AddOnFinish([this] { ReportLevelEnd(true); });
}

void TMemoBoard::Exit()
{
    // BeginLeave returns false if a leave is already under way, so a second press starts no second
    // fade.
    if (!mEnding.BeginLeave())
        return;
    BeforeExit();
    StopBoardSounds();
    const float fade = FadeOut();
    const CommandPtr command = AddCommand(TCommand::Action(), fade);
    command->AddOnFinish([this] { FinishExit(); });
    command->AddOnFinish([this] { ReportLevelEnd(false); });
    // The minigame's result is reported at once, while the end of the level waits for the fade.
    if (mbInMinigame)
    {
        ReportMinigameResult(false);
        ReportMinigameEnd(false);
    }
}

void TMemoBoard::ReportLevelEnd(bool finished)
{
    if (const boost::shared_ptr<GameStatsCollector> stats = GetGameStats())
        stats->LevelEnd(*this, finished);
}
