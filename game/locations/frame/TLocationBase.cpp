#include "game/locations/frame/TLocationBase.h"

#include "framework/base/Log.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TTransformTree.h"
#include "game/core/BaseObject.h"
#include "game/core/GameStats.h"
#include "game/core/GameStatsCollector.h"
#include "game/core/HOSubgame.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/NotebookInfo.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileHost.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/screens/Cutscene.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>

#include <algorithm>

TLocationBase::TLocationBase(ScreenHost* host) : TakeUseGamesBase(host) {}

TLocationBase::TLocationBase() = default;

TLocationBase::~TLocationBase() = default;

// --- widget and screen ---

void TLocationBase::AddedToManager(Plox::WidgetManager* manager)
{
    GamesBase::AddedToManager(manager);
    if (OnShown())
        Reload();
    for (Plox::ResourceGroupRef& group : mGroups)
        group.Load();
    Plox::BeginGroupLoading();
}

void TLocationBase::Tick()
{
    TakeUseGamesBase::Tick();
    Invalidate();
}

void TLocationBase::Paint(Plox::Graphics* g)
{
    if (mActiveSubGame == nullptr || !mActiveSubGame->mScene)
        return;
    Scene& scene = *mActiveSubGame->mScene;
    // The held item is drawn above the scene's objects but below what the scene puts over
    // "_root.Picked"; it hangs there only while the scene draws.
    scene.SetContentAtPathShared("_root.Picked", mHeldItem);
    scene.Draw(g);
    PaintParticles(g);
    PaintHintLayer(g);
    scene.SetContentAtPathShared("_root.Picked", boost::shared_ptr<Item>());
    PaintAfterScene(g);
}

void TLocationBase::PaintAfterScene(Plox::Graphics* g)
{
    GamesBase::Paint(g);
}

void TLocationBase::Reload()
{
    const float fade = FadeOut();
    Unload();
    // Not saved: the set-up is what an entry does before any state is read, and a state is read
    // inside it; a set-up kept in a save would build the scenes again over the loaded ones.
    AddCommand(boost::bind(&TLocationBase::SetupScenesWhenLoaded, this), fade, false);
}

bool TLocationBase::AreGroupsLoaded() const
{
    for (const Plox::ResourceGroupRef& group : mGroups)
        if (!Plox::IsGroupReady(group))
            return false;
    return true;
}

void TLocationBase::SetupScenesWhenLoaded()
{
    // The scene's pictures come from the location's groups: until the loader has them in (the
    // loading screen shows meanwhile), the set-up waits. A group that failed to load counts as
    // loaded, so the wait always ends.
    if (!AreGroupsLoaded())
    {
        AddCommand(boost::bind(&TLocationBase::SetupScenesWhenLoaded, this), kGroupWaitStep, false);
        return;
    }
    SetupScenes();
}

void TLocationBase::Exit()
{
    BeforeExit();
    const float fade = FadeOut();
    // Not saved: the player is leaving to the menu, and the state was saved before the leave; a
    // resume continues in the location instead of leaving it again at once.
    AddCommand(
        [this]
        {
            if (mHost != nullptr)
                mHost->PopScreenDeferred();
            ReportLevelEnd(false);
        },
        fade, false);
}

void TLocationBase::OpenSearch(HOSubgame& search)
{
    EnterSubGame(&search.GetSubGame());
    search.Start(&search.GetSubGame());
}

void TLocationBase::OfferHeldItemToLists()
{
    if (HOSubgame* ho = GetHoSubgame())
        ho->OfferHeldItem();
    TakeUseGamesBase::OfferHeldItemToLists();
}

// --- groups ---

void TLocationBase::AddGroup(const std::string& name)
{
    mGroups.push_back(mHost != nullptr ? mHost->GetResourceGroup(name) : Plox::ResourceGroupRef());
}

void TLocationBase::ReleaseGroups()
{
    for (Plox::ResourceGroupRef& group : mGroups)
        group.Reset();
    mGroups.clear();
}

Plox::ResourceGroupRef TLocationBase::FindGroup(const std::string& name) const
{
    for (const Plox::ResourceGroupRef& group : mGroups)
        if (group && group.Get()->GetName() == name)
            return group;
    return {};
}

// --- scene loader steps ---

void TLocationBase::StartLocationMusicAndStats(int observations, int traces)
{
    if (mHost != nullptr)
        mHost->SelectMusicSet(GetClassName());
    if (const boost::shared_ptr<GameStatsCollector> stats = GetGameStats())
    {
        stats->SetObservablesNum(observations);
        stats->SetTracesNum(traces);
    }
}

void TLocationBase::LoadStrings(const std::string& path)
{
    if (mHost != nullptr)
        mHost->LoadTextProperties(path, false);
}

bool TLocationBase::LoadSubGameScene(sSubGame& subGame, const std::string& path)
{
    SetActiveSubGame(&subGame);
    Scene& scene = *subGame.mScene;
    scene.mpGameBase = this;
    if (scene.LoadScene(path))
        return true;
    WriteLog("Nie mogę wczytać sceny '%s' dla %s", path.c_str(), GetClassName());
    return false;
}

void TLocationBase::BindStandardClips(sSubGame& subGame, bool withPicked)
{
    Scene& scene = *subGame.mScene;
    scene.CallOnClip("_root.Menu", mHud, "Menu", false);
    scene.CallOnClip("_root.Inventory", mInventory, "Inventory", true);
    scene.CallOnClip("_root.Items", subGame.mObjects, "Items", false);
    if (withPicked)
        scene.CallOnClip("_root.Picked", mHeldItem, "Picked", false);
}

boost::shared_ptr<Scene> TLocationBase::LoadCriticalScene(const std::string& path)
{
    boost::shared_ptr<Scene> scene = Scene::Create();
    scene->mpGameBase = this;
    if (!scene->LoadScene(path))
        WriteLog("Nie mogę wczytać sceny '%s' dla %s", path.c_str(), GetClassName());
    return scene;
}

void TLocationBase::MarkDiscovered(const std::string& key)
{
    ProfileHost* host = GetProfileHost();
    if (host == nullptr)
        return;
    if (const boost::shared_ptr<Plox::NotebookInfo> notebook = host->GetNotebookInfo())
        notebook->MarkLocationDiscovered(key);
}

// --- screens on top ---

bool TLocationBase::PushScreen(const boost::shared_ptr<GamesBase>& screen)
{
    if (mHost == nullptr || !screen)
        return false;
    mHost->PushScreen(screen);
    return true;
}

boost::shared_ptr<Cutscene> TLocationBase::PlayCutscene(const std::string& path)
{
    boost::shared_ptr<Cutscene> cutscene(new Cutscene(mHost, path));
    cutscene->SetFading(true);
    if (!PushScreen(cutscene))
        return {};
    return cutscene;
}

bool TLocationBase::HandOverTo(const std::string& className)
{
    // Built first: without the next location the player stays here instead of facing a screen
    // that faded to black for good.
    const boost::shared_ptr<GamesBase> next = ConstructLocation(className, mHost);
    if (!next)
    {
        WriteLog("Brak lokacji '%s' - zostaję w %s", className.c_str(), GetClassName());
        return false;
    }
    PlaySoundNamed(kWalkSound, 0, 1.0, false, -1.0f, false);
    const float fade = FadeOut();
    ScheduleHandOver(next, fade);
    return true;
}

boost::function<void()> TLocationBase::HandOverStep(const boost::shared_ptr<GamesBase>& next)
{
    mHandOverTarget = next;
    TakeUseGamesBase* self = this;
    return boost::bind(&TakeUseGamesBase::mHandOverTo, self, std::string(next->GetClassName()));
}

void TLocationBase::ScheduleHandOver(const boost::shared_ptr<GamesBase>& next, float delay)
{
    AddCommand(HandOverStep(next), delay);
}

void TLocationBase::ScheduleHandOverAfter(const CommandPtr& after, const boost::shared_ptr<GamesBase>& next)
{
    if (after)
        after->AddOnFinish(HandOverStep(next));
}

boost::shared_ptr<GamesBase> TLocationBase::RebuildHandOverTarget(const std::string& className)
{
    return ConstructLocation(className, mHost);
}

void TLocationBase::HandOverNow(const std::string& className)
{
    // Once: a loaded state's restored hand-over and one its repair schedules again both lead here.
    if (mbHandedOver)
        return;
    mbHandedOver = true;
    boost::shared_ptr<GamesBase> next = std::move(mHandOverTarget);
    mHandOverTarget.reset();
    if (!next || className != next->GetClassName())
        next = RebuildHandOverTarget(className);
    if (!next)
    {
        WriteLog("Brak lokacji '%s' - zostaję w %s", className.c_str(), GetClassName());
        FadeIn();
        return;
    }
    ReplaceWith(next);
}

void TLocationBase::ReplaceWith(const boost::shared_ptr<GamesBase>& next)
{
    // Leaving for good: the push that covers this screen must not save its state.
    GamesBase::SetSceneReady(false);
    PushScreen(next);
    if (mHost != nullptr)
        mHost->RemoveScreenDeferred(this);
    ReportLevelEnd(true);
}

void TLocationBase::SwitchHudBackToInventory()
{
    if (!mInventory)
        return;
    mInventory->mSetActive(false);
    if (mHud)
        mHud->SwitchHudMode(0, boost::bind(&Inventory::mSetActive, mInventory, true));
    else
        mInventory->mSetActive(true);
}

void TLocationBase::ReportLevelEnd(bool finished)
{
    if (const boost::shared_ptr<GameStatsCollector> stats = GetGameStats())
        stats->LevelEnd(*this, finished);
}

void TLocationBase::SwitchHud(int mode, const boost::function<void()>& done)
{
    if (mHud)
        mHud->SwitchHudMode(mode, done);
    else if (done)
        done();
}

void TLocationBase::ObjectPosition(const BaseObject& object, int& x, int& y)
{
    x = 0;
    y = 0;
    if (!object.GetTransform())
        return;
    const Plox::PloxVector2 at = object.GetTransform()->GetAbsolutePosition();
    x = int(at.x);
    y = int(at.y);
}

bool TLocationBase::IsChainPending(const boost::shared_ptr<TCommand>& command) const
{
    if (!command || command->IsFinished())
        return false;
    const auto& commands = mCommands.GetCommands();
    return std::find(commands.begin(), commands.end(), command) != commands.end();
}
