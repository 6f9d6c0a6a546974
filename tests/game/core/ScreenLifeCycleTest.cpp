/*
 * Follows a screen from being shown to its removal: fades, button ids, HUD, controllers,
 * particles, trophy announcements and time accounting. Push puts a TestScreen into the host's
 * manager, spawner->last is the HUD most recently made, and the host records removals and pops
 * instead of the test having to watch a real application. One update step is 10 ms, and the step
 * counts usually go slightly past a nominal time to absorb rounding. The current screen, trophy
 * queue, hint target, profile, menu spawner and name resolver are process-wide, so they exist
 * apart from any one screen and are reset together by ResetGameCoreState.
 */
#include "ScreenTestSupport.h"

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"
#include "framework/scene/Clip.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TTransform.h"
#include "framework/scene/TTransformTree.h"
#include "framework/scene/pfxParticleManager.h"
#include "framework/scene/pfxParticleSystem.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/core/CurrentHintTarget.h"
#include "game/core/NewTrophyQueue.h"
#include "game/core/PlayerProfile.h"
#include "game/core/TWidgetFader.h"

#include <boost/serialization/shared_ptr.hpp>

#include <algorithm>
#include <sstream>

namespace ScreenTest
{
namespace
{
using LifeCycleTest = ScreenFixture;

// The fade-in takes 40 steps. After 20 the alpha is about 0.5, and the 21 that follow end one step
// past the finish, when the layer has to be both invisible and disabled.
TEST_F(LifeCycleTest, ShownScreenIsBlackThenFadesInOverFourTenths)
{
    TestScreen& screen = Push();
    const auto& layer = screen.GetFadeLayer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->GetAlpha(), 1.0f);
    EXPECT_TRUE(layer->IsVisible());
    EXPECT_TRUE(host.manager.ContainsChild(layer.get()));
    EXPECT_TRUE(host.elapsedUpdates);
    EXPECT_EQ(spawner->last->layouts, 1);

    EXPECT_FLOAT_EQ(screen.FadeIn(), 0.4f);
    EXPECT_FALSE(layer->IsDisabled()) << "a fading layer swallows clicks";
    EXPECT_EQ(host.manager.GetChildren().back(), layer.get()) << "raised above the screen";
    Update(20);
    EXPECT_NEAR(layer->GetAlpha(), 0.5f, 0.02f);
    EXPECT_TRUE(layer->IsVisible());
    Update(21);
    EXPECT_NEAR(layer->GetAlpha(), 0.0f, 1e-5f);
    EXPECT_FALSE(layer->IsVisible());
    EXPECT_TRUE(layer->IsDisabled());
}

// Key 27 and button id 10003 lead to the same OnEscape, so the count goes from 1 to 2. Id 10001
// reloads; ids 10004 and 1 do nothing.
TEST_F(LifeCycleTest, EscapeReachesOnEscapeAndOtherKeysAndIdsAreIgnored)
{
    TestScreen& screen = Push();
    screen.OnKeyPressed(27);
    EXPECT_EQ(screen.escapes, 1);
    screen.OnKeyPressed(9); // Tab moves no focus on game screens
    screen.OnButtonPress(10003, 0);
    EXPECT_EQ(screen.escapes, 2);
    screen.OnButtonPress(10004, 0);
    screen.OnButtonPress(1, 0);
    EXPECT_EQ(screen.escapes, 2);
    EXPECT_EQ(screen.reloads, 0);
    EXPECT_TRUE(host.removed.empty());
    screen.OnButtonPress(10001, 0);
    EXPECT_EQ(screen.reloads, 1);
}

TEST_F(LifeCycleTest, ExitFadesOutThenRemovesOnlyThisScreen)
{
    TestScreen& screen = Push();
    // A new screen starts fully black, and a black layer leaves no fade to wait for. Clearing it
    // first makes the exit take the full 0.4 s.
    screen.ClearFade();
    screen.Exit();
    EXPECT_EQ(spawner->last->shownFor, std::vector<float>{0.5f}) << "HUD blocks clicks for the fade + 0.1 s";
    // At 39 steps the fade is still running and the screen must stay; 41 steps are past 0.4 s and
    // the removal is requested.
    Update(39);
    EXPECT_TRUE(host.removed.empty());
    Update(2);
    ASSERT_EQ(host.removed.size(), 1u);
    EXPECT_EQ(host.removed[0], &screen);
    // A plain exit removes one screen, while exit and save pops down to the bottom one. The host
    // counts the two separately.
    EXPECT_EQ(host.popsToBottom, 0);
    // The black layer leaves the manager with its screen and covers nothing after it.
    const auto layer = screen.GetFadeLayer();
    EXPECT_GT(layer->GetAlpha(), 0.9f);
    host.manager.DetachChild(&screen);
    EXPECT_FALSE(host.manager.ContainsChild(layer.get()));
    // Shown again, the screen gets a new black layer.
    host.manager.InsertChild(&screen);
    // The test's copy of the shared pointer keeps the old layer alive, so the new layer cannot
    // happen to get the same address and the comparison is reliable.
    EXPECT_NE(screen.GetFadeLayer(), layer);
    EXPECT_TRUE(host.manager.ContainsChild(screen.GetFadeLayer().get()));
}

TEST_F(LifeCycleTest, ExitAndSaveSavesAndPopsToTheBottomScreen)
{
    TestScreen& screen = Push();
    screen.OnButtonPress(10002, 0);
    EXPECT_EQ(screen.saves, 1);
    EXPECT_TRUE(screen.IsExitAndSave());
    // The layer is still black: no fade time, the exit runs at the next update.
    Update(1);
    EXPECT_EQ(host.popsToBottom, 1);
    EXPECT_TRUE(host.removed.empty());
}

TEST_F(LifeCycleTest, FadeOutTimesFollowTheLayer)
{
    TestScreen& screen = Push();
    // Fully black: nothing to fade, but the fade back to clear is still scheduled.
    EXPECT_EQ(screen.FadeOut(), 0.0f);
    Update(41);
    EXPECT_NEAR(screen.GetFadeLayer()->GetAlpha(), 0.0f, 1e-5f);
    EXPECT_FALSE(screen.GetFadeLayer()->IsVisible());
    // From clear: black after 0.4 s, clear again 0.4 s later.
    EXPECT_FLOAT_EQ(screen.FadeOut(), 0.4f);
    Update(38);
    EXPECT_EQ(screen.GetFadeLayer()->GetAlpha(), 1.0f);
    // In all 38 + 43 = 81 steps, just past the 0.8 s that the two fades take together.
    Update(43);
    EXPECT_NEAR(screen.GetFadeLayer()->GetAlpha(), 0.0f, 1e-5f);
    EXPECT_FALSE(screen.GetFadeLayer()->IsVisible());

    // Without a fade image there is no layer at all.
    boost::shared_ptr<TestScreen> plain(new TestScreen(&host));
    host.manager.InsertChild(plain.get());
    EXPECT_FALSE(plain->GetFadeLayer());
    EXPECT_EQ(plain->FadeOut(), 0.0f);
    // FadeIn reports its 0.4 s even with no layer to fade, while FadeOut reports 0.
    EXPECT_FLOAT_EQ(plain->FadeIn(), 0.4f);
    // The manager was given a raw pointer, so the screen is taken out before its owner goes out of
    // scope.
    host.manager.DetachChild(plain.get());
}

TEST_F(LifeCycleTest, PausedScreenFreezesCommandsButStillRedraws)
{
    TestScreen& screen = Push();
    int runs = 0;
    screen.AddCommand([&runs] { ++runs; }, 0.05f);
    screen.SetPaused(true);
    // Clearing the flag first proves that an update marks the screen dirty again even while it is
    // paused.
    screen.SetDirty(false);
    Update(10);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(screen.IsDirty());
    screen.ClearPaused();
    // The command was held, not dropped: the ten paused steps would have been enough for its 0.05
    // s, yet it runs only after the pause ends.
    Update(6);
    EXPECT_EQ(runs, 1);
}

TEST_F(LifeCycleTest, ControllersChangeTheirTransformsOverTheirDuration)
{
    TestScreen& screen = Push();
    boost::shared_ptr<Plox::TTransform> moved(new Plox::TTransform);
    boost::shared_ptr<Plox::TTransform> turned(new Plox::TTransform);
    boost::shared_ptr<Plox::TTransform> scaled(new Plox::TTransform);
    // The amounts are rates per second, not totals: 100 and -50 over 0.5 s give 50 and -25.
    // Likewise the scale starts at 1 and grows by 1 * 0.5 and 2 * 0.5, to 1.5 and 2.0.
    screen.AddMoveController(moved, 100.0f, -50.0f, 0.5f, 0.0f, false);
    screen.AddRotationController(turned, 90.0f, 1.0f, 0.0f, false);
    screen.AddScaleXYController(scaled, 1.0f, 2.0f, 0.5f, 0.1f, false);
    // A controller without a transform can be created, and the last argument comes back from
    // IsSaved.
    EXPECT_TRUE(screen.AddMoveController({}, 1.0f, 1.0f, 1.0f, 0.0f, true)->IsSaved());
    Update(120);
    EXPECT_NEAR(moved->GetPosition().x, 50.0f, 0.5f);
    EXPECT_NEAR(moved->GetPosition().y, -25.0f, 0.5f);
    // The expected angle is read from another transform, so the test does not depend on the sign
    // or range in which GetRotationDegrees reports it.
    Plox::TTransform quarter;
    quarter.RotateDegrees(90.0f);
    EXPECT_NEAR(turned->GetRotationDegrees(), quarter.GetRotationDegrees(), 1.0f);
    EXPECT_NEAR(scaled->GetScale().x, 1.5f, 0.02f);
    EXPECT_NEAR(scaled->GetScale().y, 2.0f, 0.03f);
}

TEST_F(LifeCycleTest, TextButtonsReportToTheScreen)
{
    TestScreen& screen = Push();
    // With no parent given the button goes into the manager; with one, as further down, it goes
    // into that container. In both cases its presses go to the screen.
    const auto button = screen.CreateTextButton(nullptr, L"Start", &fadeImage, 10001);
    ASSERT_TRUE(button);
    EXPECT_TRUE(host.manager.ContainsChild(button.get()));
    EXPECT_EQ(button->GetListener(), static_cast<Plox::ButtonListener*>(&screen));
    EXPECT_EQ(button->mLabel, L"Start");
    EXPECT_EQ(button->mWidth, 4);
    EXPECT_EQ(button->mHeight, 4);
    EXPECT_TRUE(button->ShowsHandCursor());
    button->GetListener()->OnButtonPress(button->GetId(), 0);
    EXPECT_EQ(screen.reloads, 1);
    const auto inScreen = screen.CreateTextButton(&screen, L"", nullptr, 5);
    EXPECT_TRUE(screen.ContainsChild(inScreen.get()));
    host.manager.DetachChild(button.get());
    screen.DetachChild(inScreen.get());
}

// The phases are 0.2 s in, 0.3 s staying and 0.2 s out, so the fader is finished after 0.7 s. The
// checks fall at 0.21 s (fully in), 0.48 s (still staying) and 0.73 s (gone).
TEST_F(LifeCycleTest, FaderControllerFadesInStaysFadesOutAndLeavesItsParent)
{
    TestScreen& screen = Push();
    boost::shared_ptr<Plox::TTransformTree> parent(new Plox::TTransformTree);
    boost::shared_ptr<Plox::TTransformTree> node;
    const auto fader = screen.AddFaderController(&fadeImage, 0.2f, 0.2f, 0.3f, 1.0f, 1.0f, parent, &node);
    ASSERT_TRUE(fader);
    ASSERT_TRUE(node);
    EXPECT_EQ(parent->GetChildCount(), 1);
    Update(21);
    EXPECT_NEAR(fader->GetAlpha(), 1.0f, 1e-5f);
    Update(27);
    EXPECT_NEAR(fader->GetAlpha(), 1.0f, 1e-5f) << "stays";
    Update(25);
    EXPECT_NEAR(fader->GetAlpha(), 0.0f, 1e-5f);
    EXPECT_EQ(parent->GetChildCount(), 0) << "the node leaves its parent with the last fade";

    // No fade-in time: the fade-in alpha at once; no parent: no node.
    const auto instant = screen.AddFaderController(&fadeImage, 0.0f, 0.0f, 0.0f, 0.6f, 0.0f, {});
    EXPECT_FLOAT_EQ(instant->GetAlpha(), 0.6f);

    const auto pulse =
        screen.AddPulsingFaderController(&fadeImage, 0.0f, 0.5f, 0.8f, 0.5f, 0.1f, false, parent);
    EXPECT_FLOAT_EQ(pulse->GetMaxAlpha(), 0.8f);
    // The lower alpha is the maximum less the given range: 0.8 - 0.5 = 0.3.
    EXPECT_NEAR(pulse->GetMinAlpha(), 0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(pulse->GetFadeInTime(), 0.001f) << "at least a millisecond";
    EXPECT_FALSE(pulse->IsFadeInDirection());
    EXPECT_TRUE(pulse->IsLoopForever());
    // The first fader's node has already left this parent, so the one child is the node of the
    // pulse.
    EXPECT_EQ(parent->GetChildCount(), 1);
}

TEST_F(LifeCycleTest, ImageTowardAPointIsTurnedToIt)
{
    TestScreen& screen = Push();
    struct Case
    {
        float toX, toY;
    };
    // The targets lie 100 units right, down, left and up of (10, 10), which covers each sign of
    // both differences. An angle taken from a plain quotient would confuse opposite directions.
    for (const Case c : {Case{110.0f, 10.0f}, Case{10.0f, 110.0f}, Case{-90.0f, 10.0f}, Case{10.0f, -90.0f}})
    {
        const auto clip = screen.CreateImageToward(&fadeImage, 10.0f, 10.0f, c.toX, c.toY);
        ASSERT_TRUE(clip);
        // The target is 100 units away, so the point 100 units along the image's own x axis has to
        // land on it once the image is placed and turned.
        const Plox::PloxVector2 end = clip->GetLocalMatrix().TransformPoint(100.0f, 0.0f);
        EXPECT_NEAR(end.x, c.toX, 0.01f) << c.toX << "," << c.toY;
        EXPECT_NEAR(end.y, c.toY, 0.01f) << c.toX << "," << c.toY;
    }
}

TEST_F(LifeCycleTest, ParticlesNeedAKnownEffectAndRoomInTheManager)
{
    TestScreen& screen = Push();
    PFX::pfxParticleSystem prototype(true);
    host.particles["PS"] = &prototype;
    EXPECT_FALSE(screen.SpawnParticle("UNKNOWN", 0, 0, true));
    EXPECT_FALSE(screen.CreateParticleSystem("UNKNOWN", 0, 0));
    // Fills the manager to its limit. The last argument alternates, so system 0 is drawn and
    // system 1 is not, which is checked below.
    for (int i = 0; i < PFX::pfxParticleManager::kMaxSystems; ++i)
        ASSERT_TRUE(screen.SpawnParticle("PS", 1.0f, 2.0f, i % 2 == 0)) << i;
    EXPECT_FALSE(screen.SpawnParticle("PS", 1.0f, 2.0f, true)) << "a 101st system is refused";
    EXPECT_TRUE(screen.GetParticles().IsDrawn(0));
    EXPECT_FALSE(screen.GetParticles().IsDrawn(1));
    // This succeeds although the manager is full, since such a system does not go into it.
    EXPECT_TRUE(screen.CreateParticleSystem("PS", 5.0f, 6.0f)) << "standalone systems are not counted";
    screen.Unload();
    EXPECT_EQ(screen.GetParticles().GetCount(), 0);
}

TEST_F(LifeCycleTest, ResourceNameHookAnswersEmptyUntilInstalled)
{
    EXPECT_EQ(ResolveResourceName(5), "");
    SetResourceNameResolver([](int id) { return "RES_" + std::to_string(id); });
    EXPECT_EQ(ResolveResourceName(5), "RES_5");
    // An empty resolver uninstalls the hook. It also keeps the lambda from staying in a
    // process-wide slot after this test.
    SetResourceNameResolver({});
    EXPECT_EQ(ResolveResourceName(5), "");
}

TEST_F(LifeCycleTest, ConstructionCountsInstancesAndReadsRevealPoints)
{
    host.intVars["OBSERVABLE_REVEALED"] = 7;
    TestScreen& first = Push();
    TestScreen& second = Push();
    // Instances are numbered from 1 in the order of construction.
    EXPECT_EQ(first.GetInstance(), 1);
    EXPECT_EQ(second.GetInstance(), 2);
    EXPECT_EQ(first.GetObservableRevealedPoints(), 7);
    EXPECT_EQ(first.GetChildTraceRevealedPoints(), -66);
    // A screen can be built without a host; both point values then read as 0.
    TestScreen orphan(nullptr);
    EXPECT_EQ(orphan.GetObservableRevealedPoints(), 0);
    EXPECT_EQ(orphan.GetChildTraceRevealedPoints(), 0);
    EXPECT_STRNE(orphan.GamesBase::GetClassName(), "");

    // The one reset of the game core's process-wide state starts the count again and empties
    // every process-wide slot.
    Update(1);
    // Both screens are ticked in the one update, and the last one ticked stays current.
    ASSERT_EQ(GamesBase::GetCurrent(), &second);
    // Fills the process-wide slots so that the reset has something to empty.
    NewTrophyQueue().push_back(boost::shared_ptr<sNewTrophyInfo>(new sNewTrophyInfo));
    CurrentHintTarget().mbPointedAt = true;
    SetResourceNameResolver([](int) { return std::string("X"); });
    SetCurrentProfile(boost::shared_ptr<PlayerProfile>(new PlayerProfile));
    ResetGameCoreState();
    // The first two screens are still alive here, so the number counts constructions since the
    // reset, not living screens.
    EXPECT_EQ(TestScreen(nullptr).GetInstance(), 1);
    EXPECT_EQ(GamesBase::GetCurrent(), nullptr);
    EXPECT_TRUE(NewTrophyQueue().empty());
    EXPECT_FALSE(CurrentHintTarget().mbPointedAt);
    EXPECT_FALSE(GetMenuSpawner());
    EXPECT_EQ(ResolveResourceName(1), "");
    EXPECT_FALSE(GetCurrentProfile());
}

TEST_F(LifeCycleTest, CurrentScreenIsTheLastTickedAndForgottenOnRemoval)
{
    TestScreen& screen = Push();
    // Being shown does not make a screen current; only its first tick does.
    EXPECT_EQ(GamesBase::GetCurrent(), nullptr);
    Update(1);
    EXPECT_EQ(GamesBase::GetCurrent(), &screen);
    EXPECT_TRUE(std::find(log.begin(), log.end(), "AddedToManager - TestScreen") != log.end());
    int removedCalls = 0;
    screen.SetOnRemoved([&removedCalls] { ++removedCalls; });
    host.manager.mExclusiveMouse = true;
    host.manager.DetachChild(&screen);
    // The pointer must be dropped on removal, or it could outlive the screen it points to.
    EXPECT_EQ(GamesBase::GetCurrent(), nullptr);
    EXPECT_EQ(removedCalls, 1);
    EXPECT_FALSE(host.manager.mExclusiveMouse);
    EXPECT_EQ(spawner->last->menuCloses, 1);
    EXPECT_TRUE(std::find(log.begin(), log.end(), "RemovedFromManager - TestScreen") != log.end());
}

TEST_F(LifeCycleTest, TheHudComesFromTheSpawnerAndIsWrittenThroughItsInterface)
{
    TestScreen& screen = Push();
    ASSERT_EQ(screen.GetHud(), spawner->last);
    spawner->last->SetHudMode(2);
    spawner->last->AddPoints(40);
    std::stringstream bytes;
    {
        // The inner block ends the output archive before the stream is read back.
        Plox::BinaryOArchive out(bytes);
        const boost::shared_ptr<TMenuIntereface> hud = screen.GetHud();
        out << hud;
    }
    boost::shared_ptr<TMenuIntereface> loaded;
    {
        Plox::BinaryIArchive in(bytes);
        in >> loaded;
    }
    // Both the write and the read use pointers to the interface. The cast succeeds only if the
    // archive stored the concrete type and created that again.
    const auto copy = boost::dynamic_pointer_cast<RecordingHud>(loaded);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->hudMode, 2);
    EXPECT_EQ(copy->points, 40);

    // Without a spawner a screen has no HUD and skips every HUD call.
    SetMenuSpawner({});
    TestScreen& bare = Push();
    EXPECT_FALSE(bare.GetHud());
    bare.OpenInGameMenu([] {});
    // With no HUD no menu opens, so the screen must not pause: there would be no menu whose
    // closing could resume it.
    EXPECT_FALSE(bare.IsPaused());
    bare.RecreateHud();
    EXPECT_FALSE(bare.GetHud());
    Update(5);
}

// Queued trophy announcements wait while anything else is on the screen.
class TrophyQueueTest : public ScreenFixture
{
protected:
    void Queue(const wchar_t* text)
    {
        boost::shared_ptr<sNewTrophyInfo> info(new sNewTrophyInfo);
        info->sText = text;
        NewTrophyQueue().push_back(info);
    }
};

TEST_F(TrophyQueueTest, ShowingAScreenPostponesTheFirstAnnouncement)
{
    Queue(L"first");
    Queue(L"second");
    TestScreen& screen = Push();
    // A queued entry starts with 1 s. Showing the screen adds 10 s to the first entry alone, and
    // the second keeps its 1 s.
    EXPECT_FLOAT_EQ(NewTrophyQueue().front()->fTimer, 11.0f);
    EXPECT_FLOAT_EQ(NewTrophyQueue().back()->fTimer, 1.0f);
    screen.ClearFade();
    screen.FadeOut();
    EXPECT_FLOAT_EQ(NewTrophyQueue().front()->fTimer, 12.0f);
}

TEST_F(TrophyQueueTest, AnnouncementWaitsWhileAMessageShowsThenPausesTheScreen)
{
    TestScreen& screen = Push();
    screen.ClearFade();
    RecordingHud& hud = *spawner->last;
    Queue(L"won");
    hud.temporarilyShown = true;
    // One second is as long as the entry's own timer, so the announcement would be due now if the
    // message did not hold it back.
    Update(100);
    EXPECT_TRUE(hud.trophies.empty());
    EXPECT_GT(NewTrophyQueue().front()->fTimer, 0.0f);
    // Steps of 1 s while busy.
    Update(100);
    EXPECT_TRUE(hud.trophies.empty());
    hud.temporarilyShown = false;
    // No more than about one second can be left on the timer, so 1.1 s is enough for the
    // announcement to appear.
    Update(110);
    ASSERT_EQ(hud.trophies.size(), 1u);
    EXPECT_EQ(hud.trophies[0], L"won");
    // The shown entry stays at the front with its timer at 0 until PopShownTrophy removes it and
    // lets the screen run again.
    EXPECT_EQ(NewTrophyQueue().front()->fTimer, 0.0f);
    EXPECT_TRUE(screen.IsPaused());
    Update(100);
    EXPECT_EQ(hud.trophies.size(), 1u) << "shown once only";
    screen.PopShownTrophy();
    EXPECT_TRUE(NewTrophyQueue().empty());
    EXPECT_FALSE(screen.IsPaused());
}

TEST_F(TrophyQueueTest, VisibleFadeLayerPostponesBySixSecondsAndAnOpenableMenuHoldsTheQueue)
{
    TestScreen& screen = Push();
    RecordingHud& hud = *spawner->last;
    Queue(L"won");
    // The timer runs out in the very next step, when the black layer is still visible; the entry
    // is then set back to 6 s instead of being shown.
    NewTrophyQueue().front()->fTimer = 0.01f;
    Update(1);
    EXPECT_NEAR(NewTrophyQueue().front()->fTimer, 6.0f, 1e-4f) << "the black layer is up";
    screen.ClearFade();
    hud.canOpenMenu = true;
    // Seven seconds exceed the 6 s left, so the announcement would have appeared had the timer
    // been counting.
    Update(700);
    EXPECT_NEAR(NewTrophyQueue().front()->fTimer, 6.0f, 1e-4f) << "not counted while the menu can open";
    EXPECT_TRUE(hud.trophies.empty());
    GamesBase::ClearTrophyQueue();
    EXPECT_TRUE(NewTrophyQueue().empty());
}

// Time accounting runs on the application clock, only with a profile and a closed menu.
class TimeAccountingTest : public ScreenFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the profile is installed on top of it.
        ScreenFixture::SetUp();
        profile.reset(new PlayerProfile);
        SetCurrentProfile(profile);
    }
    boost::shared_ptr<PlayerProfile> profile;
};

TEST_F(TimeAccountingTest, TimersAndActiveTimeStopWhileTheInGameMenuIsOpen)
{
    TestScreen& screen = Push();
    screen.StartTimer("walk");
    // Time is the difference between two clock readings, so the first update has nothing to
    // subtract and counts 0.
    Update(1); // the first update only stores the clock
    EXPECT_EQ(profile->GetActiveTime(), 0.0f);
    EXPECT_EQ(screen.GetTimerTime("walk"), 0.0f);
    Update(100);
    EXPECT_NEAR(profile->GetActiveTime(), 1.0f, 1e-3f);
    EXPECT_NEAR(screen.GetTimerTime("walk"), 1.0f, 1e-3f);

    int closed = 0;
    screen.OpenInGameMenu([&closed] { ++closed; });
    EXPECT_TRUE(screen.IsPaused());
    // Three seconds pass with the menu open. The stored clock has to keep up meanwhile, or the
    // first step after closing would add them all at once and give about 4.5 s instead of 1.5 s.
    Update(300);
    EXPECT_NEAR(profile->GetActiveTime(), 1.0f, 1e-3f);
    EXPECT_NEAR(screen.GetTimerTime("walk"), 1.0f, 1e-3f);
    spawner->last->CloseInGameMenu();
    screen.ClearPaused();
    Update(50);
    EXPECT_NEAR(profile->GetActiveTime(), 1.5f, 1e-3f) << "the paused time is never counted later";
    EXPECT_NEAR(screen.GetTimerTime("walk"), 1.5f, 1e-3f);
}

TEST_F(TimeAccountingTest, OnlyAnUnloadForARestartResetsTheLevelStatistics)
{
    TestScreen& screen = Push();
    // Counts the log lines that contain "Reset", the trace a statistics reset leaves behind.
    const auto resets = [this]
    {
        return std::count_if(log.begin(), log.end(),
                             [](const std::string& line) { return line.find("Reset") != std::string::npos; });
    };
    screen.Unload();
    EXPECT_EQ(resets(), 0);
    // Makes the test screen unload as part of its reload, so this Unload runs while the screen is
    // restarting and the statistics are reset.
    screen.unloadOnReload = true;
    screen.OnButtonPress(10001, 0);
    EXPECT_EQ(resets(), 1);
    EXPECT_FALSE(screen.IsReloading());
    // One layout from showing the screen, one from the plain unload and one from the reload make
    // 3.
    EXPECT_EQ(spawner->last->layouts, 3) << "each unload rebuilds the HUD layout";
    screen.SetRefreshHudOnUnload(false);
    screen.Unload();
    EXPECT_EQ(spawner->last->layouts, 3);
    screen.Unload();
    EXPECT_EQ(spawner->last->layouts, 4) << "a skipped rebuild is skipped once";
}

TEST_F(TimeAccountingTest, CoveredScreenSavesOnlyWhenItsSceneIsReady)
{
    TestScreen& screen = Push();
    // A screen covered before its scene is ready must not save. Unload clears the flag again, so a
    // later save needs a new scene first.
    screen.OnCovered(nullptr);
    EXPECT_EQ(screen.saves, 0);
    screen.SetSceneReady(true);
    screen.OnCovered(nullptr);
    EXPECT_EQ(screen.saves, 1);
    screen.Unload();
    EXPECT_FALSE(screen.IsSceneReady());
}

TEST_F(TimeAccountingTest, WithoutAProfileNoTimeIsCounted)
{
    ClearCurrentProfile();
    TestScreen& screen = Push();
    screen.StartTimer("t");
    // One second passes, which would show on the started timer if a profile were set.
    Update(100);
    EXPECT_EQ(screen.GetTimerTime("t"), 0.0f);
}
} // namespace
} // namespace ScreenTest
