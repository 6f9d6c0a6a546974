/*
 * Drives one showing of a minigame screen from its push to its removal. AddedToManager rearms the
 * ending and lets Reload post RunSetupScene, which calls the class's SetupScene once the resource
 * group is ready. By default Finish leads through DoFinish to Exit, and Exit to DoExit, where the
 * reports and the leave wait on a fade command. Values set along the way are read late, so their
 * order matters: DoExit copies mbWon and mbEnded, and RemovedFromManager stores miProgress and
 * acts on mbSaveLauncherOnLeave.
 */
#include "game/minigames/common/MinigameBase.h"

#include "framework/base/Log.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Scene.h"
#include "game/core/GameStats.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/screens/TMenuWidget.h"

#include <boost/bind/bind.hpp>
#include <boost/lexical_cast.hpp>

MinigameBase::MinigameBase(ScreenHost* host, std::string instance, std::string groupName, GroupTaking taking)
    : TakeUseGamesBase(host), msInstance(std::move(instance)), msGroupName(std::move(groupName)),
      mGroupTaking(taking)
{
    // The scene needs its way back to this screen; Unload and LoadMinigameScene set the pointer
    // again.
    mSubGame.mScene->mpGameBase = this;
    SetActiveSubGame(&mSubGame);
    if (mGroupTaking == GroupTaking::InConstructor)
        TakeGroup();
}

MinigameBase::~MinigameBase() = default;

void MinigameBase::TakeGroup()
{
    // Without a group name or a host the handle stays empty, and the set-up relies on the scene
    // alone.
    if (msGroupName.empty() || mHost == nullptr)
        return;
    mGroup.Assign(mHost->GetResourceGroup(msGroupName));
}

void MinigameBase::InitProgress(const std::string& key, int defaultValue)
{
    msProgressKey = key;
    miProgress = defaultValue;
    // Without an active profile the default stands.
    if (const auto profile = GetCurrentProfile())
        miProgress = profile->GetVarInt(key, defaultValue);
}

void MinigameBase::AddedToManager(Plox::WidgetManager* manager)
{
    // The same object is pushed again on a later launch, so the marks of the last showing must go
    // before anything can ask for a finish or a leave.
    mEnding.Rearm();
    mbSaveLauncherOnLeave = false;
    GamesBase::AddedToManager(manager);
    // This only posts the set-up behind the fade, so the group can still be taken and queued below
    // before RunSetupScene looks at it.
    Reload();
    if (mGroupTaking == GroupTaking::WhenAdded)
        TakeGroup();
    // An empty handle (no such group) queues nothing.
    if (mGroup.Load())
        Plox::BeginGroupLoading();
}

void MinigameBase::RemovedFromManager(Plox::WidgetManager* manager)
{
    TakeUseGamesBase::RemovedFromManager(manager);
    if (!msProgressKey.empty())
        if (const auto profile = GetCurrentProfile())
            profile->SetVarInt(msProgressKey, miProgress);
    // After the leave's reports and the progress, whatever way the class leaves.
    SaveLauncherAfterWin();
}

void MinigameBase::Tick()
{
    TakeUseGamesBase::Tick();
    GetInventory()->UpdateFloatingItems();
    Invalidate();
}

void MinigameBase::Paint(Plox::Graphics* g)
{
    sSubGame* const active = GetActiveSubGame();
    if (active != nullptr && active->mScene)
    {
        Scene& scene = *active->mScene;
        const boost::shared_ptr<Item>& held = GetHeldItem();
        // The held item is lent to the scene for this one draw and taken out again below, so the
        // scene does not go on holding an item the player may since have used or put back.
        if (held)
            scene.SetContentAtPathShared("_root.Picked", held);
        scene.Draw(g);
        PaintParticles(g);
        PaintHintLayer(g);
        if (held)
            scene.SetContentAtPath("_root.Picked", Scene::ContentPtr());
    }
    TakeUseGamesBase::Paint(g);
}

void MinigameBase::Unload()
{
    SetActiveSubGame(&mSubGame);
    mSubGame.mActiveObjects.clear();
    TakeUseGamesBase::Unload();
    mSubGame.Reset();
    // Reset brought a new scene, which does not know this screen yet.
    mSubGame.mScene->mpGameBase = this;
}

void MinigameBase::Reload()
{
    const float fade = FadeOut();
    Unload();
    AddCommand(boost::bind(&MinigameBase::RunSetupScene, this), fade);
}

void MinigameBase::RunSetupScene()
{
    // The scene and its pictures come from the group: while the loader still works on it, the
    // set-up waits (the loader marks a group done even when it failed, so this ends).
    if (!Plox::IsGroupReady(mGroup))
    {
        // Posts itself again instead of blocking, so frames go on while the group loads: a group
        // that needs 0.1 seconds takes about five looks at 0.02 seconds each.
        AddCommand(boost::bind(&MinigameBase::RunSetupScene, this), kGroupWaitStep);
        return;
    }
    ++miSetups;
    SetupScene();
}

bool MinigameBase::Finish(bool won)
{
    // The mark is set before DoFinish runs, so a win callback that asks for a finish again gets
    // false instead of a second round.
    if (!mEnding.BeginFinish())
        return false;
    DoFinish(won);
    return true;
}

void MinigameBase::DoFinish(bool won)
{
    if (mOnWin)
        mOnWin();
    // Must be set before Exit, because DoExit copies the flag for the result report.
    mbWon = won;
    PlaySoundNamed(kFinishSound, 0, 1.0, false, -1.0f, false);
    Exit();
}

void MinigameBase::ResetGame()
{
    if (IsLeaving())
        return;
    // Finish has normally run DoExit by the time it returns, so the end report already holds its
    // copy of the flag; clearing it here changes only what IsEnded tells afterwards.
    if (Finish(false))
        mbEnded = false;
}

void MinigameBase::Exit()
{
    if (mEnding.BeginLeave())
        DoExit();
}

bool MinigameBase::FinishBeforeLeaving()
{
    // A showing that has finished is not asked for its pending finish, so the result is true only
    // when one ran in this very call.
    return !IsFinished() && RunPendingFinish();
}

// The flags these set would change where a leave already on its way goes. A finish run here
// starts the leave itself; the flags set after it still say where that leave ends.
void MinigameBase::ExitToMenu()
{
    if (IsLeaving())
        return;
    FinishBeforeLeaving();
    TakeUseGamesBase::ExitToMenu();
}

void MinigameBase::ExitWithFlag()
{
    if (IsLeaving())
        return;
    // A finish run now, or one that ran while the class still shows its end, reached the launcher
    // after the launcher's own save.
    mbSaveLauncherOnLeave = FinishBeforeLeaving() || IsFinished();
    TakeUseGamesBase::ExitWithFlag();
}

void MinigameBase::SaveLauncherAfterWin()
{
    if (!mbSaveLauncherOnLeave)
        return;
    // Cleared first, so one quit saves the launcher once.
    mbSaveLauncherOnLeave = false;
    // The launcher is held weakly: if it is gone, or is no GamesBase, nothing is saved.
    if (const auto launcher = boost::dynamic_pointer_cast<GamesBase>(mLauncher.lock()))
        launcher->SaveProgress();
}

void MinigameBase::DoExit()
{
    BeforeExit();
    // Copied now because the reports run only after the fade, when the members may have changed,
    // as ResetGame does with mbEnded.
    const bool won = mbWon;
    const bool ended = mbEnded;
    const float fade = FadeOut();
    const CommandPtr command = AddCommand(TCommand::Action(), fade);
    command->AddOnFinish([won] { ReportMinigameResult(won); });
    command->AddOnFinish([ended] { ReportMinigameEnd(ended); });
    command->AddOnFinish(boost::bind(&GamesBase::FinishExit, this));
}

bool MinigameBase::LoadMinigameScene(const std::string& stringTable, const std::string& sceneFile,
                                     bool withItems)
{
    if (mHost != nullptr && !stringTable.empty())
        mHost->LoadTextProperties(stringTable, false);
    Scene& scene = *mSubGame.mScene;
    scene.mpGameBase = this;
    if (!scene.LoadScene(sceneFile))
    {
        WriteLog("Nie mozna wczytac sceny '%s'", sceneFile.c_str());
        return false;
    }
    SetActiveSubGame(&mSubGame);
    if (mHud)
        scene.CallOnClip("_root.Menu", mHud, "Menu", false);
    if (withItems)
    {
        scene.CallOnClip("_root.Inventory", GetInventory(), "Inventory", true);
        scene.CallOnClip("_root.Items", mSubGame.mObjects, "Items", false);
    }
    return true;
}

namespace
{
// Reads a scene variable through its text. A missing scene or variable gives an empty text, which
// fails the conversion just as a malformed one does. "1.5" reads as a float but fails as an int.
// On failure `out` keeps its old value, so callers must look at the result.
template <class T> bool ReadSceneNumber(const Scene* scene, const std::string& name, T& out)
{
    const std::wstring text = scene != nullptr ? scene->GetWideString(name, std::wstring()) : std::wstring();
    try
    {
        out = boost::lexical_cast<T>(text);
        return true;
    }
    catch (const boost::bad_lexical_cast&)
    {
        WriteLog("Brak wartości '%s' w scenie", name.c_str());
        return false;
    }
}
} // namespace

bool MinigameBase::ReadTuning(const std::string& name, float& out) const
{
    return ReadSceneNumber(mSubGame.mScene.get(), name, out);
}

bool MinigameBase::ReadTuning(const std::string& name, int& out) const
{
    return ReadSceneNumber(mSubGame.mScene.get(), name, out);
}

TMenuWidget* MinigameBase::GetMenuWidget() const
{
    // Also null when there is no HUD at all, so the helpers below do nothing then.
    return dynamic_cast<TMenuWidget*>(mHud.get());
}

void MinigameBase::SetHudExitControl(bool on)
{
    if (TMenuWidget* hud = GetMenuWidget())
        hud->ShowExitMinigameButton(on);
}

void MinigameBase::LoadQuestionHintPage(const std::string& path)
{
    if (TMenuWidget* hud = GetMenuWidget())
        hud->LoadQuestionHint(path, false, 0);
}
