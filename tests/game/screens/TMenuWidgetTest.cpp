/*
 * Checks the HUD of a game screen: its buttons and bars, the animated switch between modes, the
 * timer pause, the input block, the points and the saved state. Push gives a screen and HudOf the
 * HUD belonging to it; Update moves time on by hundredths of a second, while Tick drives one HUD
 * alone. A switch ties several parts together: it changes the mode at once, holds a pause while it
 * runs and calls back at its end. The hint recharge time and the counter of saved callbacks
 * outlive a single HUD, so the tests set them before relying on them.
 */
#include "HudTestSupport.h"

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"
#include "framework/archive/FreeFunctionInfo.h"
#include "framework/widgets/TWidgetControler.h"
#include "game/core/OverlayScreens.h"
#include "game/core/PlayerProfile.h"
#include "game/screens/cQuestionScreen.h"
#include "game/screens/cScreensManager.h"

#include <boost/bind/bind.hpp>
#include <boost/serialization/shared_ptr.hpp>

#include <functional>
#include <sstream>

namespace HudTest
{
// A switch callback the location state can name.
int gSavedSwitchCalls = 0;
// Counts in a global, because a plain function, unlike the lambdas of the other tests, cannot
// capture a local counter.
void SavedSwitchDone()
{
    ++gSavedSwitchCalls;
}
} // namespace HudTest

PLOX_REGISTER_FREE_FUNCTION(HudTest::SavedSwitchDone, "HudTest::SavedSwitchDone")

namespace
{
using HudTest::HudFixture;
using ScreenTest::TestScreen;

using TMenuWidgetTest = HudFixture;

TEST_F(TMenuWidgetTest, LayoutMakesEveryButtonOnItsClip)
{
    TestScreen& screen = Push();
    TMenuWidget& hud = HudOf(screen);
    ASSERT_TRUE(hud.GetHudScene());
    ASSERT_TRUE(hud.GetHudScene()->IsLoaded());
    EXPECT_EQ(hud.GetScene(), hud.GetHudScene().get());

    const struct
    {
        const char* path;
        TMenuWidget::ButtonPtr button;
        // The buttons themselves stay invisible over their clips, so this flag is what decides
        // whether one takes a click.
        bool clickable;
    } follow[] = {{"_root.Note", hud.GetNotebookButton(), true},
                  {"_root.Reset", hud.GetResetButton(), true},
                  {"_root.Hint", hud.GetHintButton(), true},
                  {"_root.Question", hud.GetQuestionButton(), true},
                  {"_root.ExMin.Button", hud.GetExitMinigameButton(), false},
                  {"_root.MinigameEndButt.ButtonClip.Button", hud.GetEndButton(), false},
                  {"_root.Menu", hud.GetMenuButton(), true},
                  {"_root.continue", hud.GetContinueButton(), false},
                  {"_root.exit", hud.GetExitButton(), false},
                  {"_root.settings", hud.GetSettingsButton(), false},
                  {"_root.YESNO.YES_CLIP.YesBtn", hud.GetYesButton(), false},
                  {"_root.YESNO.NO_CLIP.NoBtn", hud.GetNoButton(), false}};
    for (const auto& entry : follow)
    {
        ASSERT_TRUE(entry.button) << entry.path;
        const auto controller = hud.GetHudScene()->FindContentAs<Plox::TWidgetControler>(entry.path);
        ASSERT_TRUE(controller) << entry.path;
        // The controller on the clip has to hold the very button the getter gives; an equal one
        // elsewhere would not follow the clip.
        EXPECT_EQ(controller->GetWidget(), entry.button) << entry.path;
        EXPECT_FALSE(entry.button->IsVisible()) << entry.path;
        EXPECT_EQ(entry.button->GetHitWhenHidden(), entry.clickable) << entry.path;
        EXPECT_EQ(entry.button->GetParent(), &host.manager) << entry.path;
    }
    // The menu's clips wait hidden; the end button shows its finish text.
    for (const char* path : {"_root.continue", "_root.exit", "_root.settings"})
        EXPECT_FALSE(Shown(hud, path)) << path;
    EXPECT_TRUE(Shown(hud, "_root.MinigameEndButt.ButtonClip.FinishText"));
    EXPECT_FALSE(Shown(hud, "_root.MinigameEndButt.ButtonClip.SkipText"));

    // Each catcher spans the whole 1024 by 768 area, so it has to start switched off, or it could
    // take the clicks meant for the buttons.
    for (const auto& catcher : {hud.GetMenuBackdrop(), hud.GetTrophyCatcher(), hud.GetInputBlocker()})
    {
        ASSERT_TRUE(catcher);
        EXPECT_EQ(catcher->mWidth, 1024);
        EXPECT_EQ(catcher->mHeight, 768);
        EXPECT_FALSE(catcher->IsVisible());
        EXPECT_FALSE(catcher->GetHitWhenHidden());
    }
    ASSERT_TRUE(hud.GetSettingsDialog());
    EXPECT_FALSE(hud.GetSettingsDialog()->IsVisible());
    EXPECT_TRUE(hud.IsHintReady());
    EXPECT_TRUE(hud.CanOpenMenu() == false);
}

TEST_F(TMenuWidgetTest, ReloadingTheLayoutKeepsOneQuestionScreenAndNoStaleButtons)
{
    TestScreen& screen = Push();
    TMenuWidget& hud = HudOf(screen);
    const auto manager = boost::dynamic_pointer_cast<cScreensManager>(screen.GetScreensManager());
    ASSERT_TRUE(manager);
    const auto question = hud.GetQuestionScreen();
    ASSERT_TRUE(question);
    EXPECT_EQ(manager->Find("Question"), boost::static_pointer_cast<OverlayScreen>(question));
    // Counted before the reloads: a button or catcher left behind by one of the ten layouts would
    // raise the number of the manager's children.
    const std::size_t widgets = host.manager.GetChildren().size();
    for (int i = 0; i < 10; ++i)
        hud.LoadLayout();
    EXPECT_EQ(hud.GetQuestionScreen(), question);
    EXPECT_EQ(manager->Find("Question"), boost::static_pointer_cast<OverlayScreen>(question));
    EXPECT_EQ(host.manager.GetChildren().size(), widgets);
    EXPECT_FALSE(question->IsVisible());
}

// A screen set up anew (a minigame's next level) lays the HUD out again: its clip tree comes from
// the file, where every bar shows, and the bar of the mode the HUD is in is the one left in sight.
TEST_F(TMenuWidgetTest, ALayoutMadeAgainShowsTheBarOfTheCurrentMode)
{
    TestScreen& screen = Push();
    TMenuWidget& hud = HudOf(screen);
    const struct
    {
        int mode;
        const char* bar;
    } cases[] = {{2, "_root.S"}, {1, "_root.E"}, {0, "_root.I"}};
    for (const auto& c : cases)
    {
        hud.SetHudMode(c.mode);
        hud.LoadLayout();
        // All seven bars are asked about, so a layout that shows the right bar but leaves a second
        // one in sight fails as well.
        for (const char* bar : {"_root.I", "_root.E", "_root.S", "_root.C", "_root.RC", "_root.SI", "_root.Progress"})
            EXPECT_EQ(Shown(hud, bar), std::string(bar) == c.bar) << c.mode << " " << bar;
    }
}

// Mode 0 to mode 1: the old bar until 0.4 s, the transition until 1.5 s, the new bar after; the
// callback runs once at 2.0 s and the timer pause is given back.
TEST_F(TMenuWidgetTest, SwitchShowsTransitionThenNewBarAndCallsBackOnce)
{
    TestScreen& screen = Push();
    TMenuWidget& hud = HudOf(screen);
    hud.SetHudMode(0);
    int calls = 0;
    hud.SwitchHudMode(1, [&calls] { ++calls; });
    EXPECT_EQ(hud.GetHudMode(), 1);
    EXPECT_TRUE(hud.IsSwitching());
    EXPECT_EQ(hud.GetPauseCount(), 1);

    // The updates add up to 35, 45, 145, 155, 195, 205 and 305, so each pair lies close around a
    // change: 0.4 s, 1.5 s and 2.0 s. The last hundred show that the callback is not repeated.
    const struct
    {
        int updates;
        bool i;
        bool ie;
        bool e;
        int calls;
    } steps[] = {{35, true, false, false, 0}, {10, false, true, false, 0}, {100, false, true, false, 0},
                 {10, false, false, true, 0}, {40, false, false, true, 0}, {10, false, false, true, 1},
                 {100, false, false, true, 1}};
    int elapsed = 0;
    for (const auto& step : steps)
    {
        Update(step.updates);
        elapsed += step.updates;
        EXPECT_EQ(Shown(hud, "_root.I"), step.i) << elapsed;
        EXPECT_EQ(Shown(hud, "_root.IE"), step.ie) << elapsed;
        EXPECT_EQ(Shown(hud, "_root.E"), step.e) << elapsed;
        EXPECT_EQ(calls, step.calls) << elapsed;
    }
    EXPECT_FALSE(hud.IsSwitching());
    EXPECT_EQ(hud.GetPauseCount(), 0);
    // A finished switch may leave nothing waiting, neither on the HUD nor on the screen; a
    // leftover command could run against a later switch.
    EXPECT_EQ(hud.GetPostedCommandCount(), 0u);
    EXPECT_TRUE(screen.GetScreenCommands().empty());
}

TEST_F(TMenuWidgetTest, SwitchesThatNeedNoAnimationCallBackAtOnce)
{
    TestScreen& screen = Push();
    TMenuWidget& hud = HudOf(screen);
    const struct
    {
        const char* what;
        int from;
        bool progress;
        int to;
        // The mode the HUD ends in. A switch from 1 to the minigame bar while it is not allowed
        // lands on 0, whereas SetHudMode(2) in the same state, tried after the loop, leaves the
        // HUD on 1.
        int mode;
    } cases[] = {{"to the current mode", 1, true, 1, 1},
                 {"to the minigame bar while it is not allowed", 1, false, 2, 0},
                 {"to the current mode while the minigame bar is not allowed", 0, false, 0, 0}};
    for (const auto& c : cases)
    {
        // The minigame bar is allowed first, so that the starting mode can be set whatever the
        // case before left behind; only then does the case's own permission apply.
        hud.SetProgressEnabled(true);
        hud.SetHudMode(c.from);
        hud.SetProgressEnabled(c.progress);
        int calls = 0;
        hud.SwitchHudMode(c.to, [&calls] { ++calls; });
        EXPECT_EQ(calls, 1) << c.what;
        EXPECT_EQ(hud.GetHudMode(), c.mode) << c.what;
        EXPECT_FALSE(hud.IsSwitching()) << c.what;
        EXPECT_EQ(hud.GetPauseCount(), 0) << c.what;
        EXPECT_TRUE(Shown(hud, std::string("_root.") + TMenuWidget::ModeLetter(c.mode))) << c.what;
    }
    // The minigame bar cannot be set while it is not allowed.
    hud.SetHudMode(1);
    // The permission is still off from the last case of the loop, which is what makes this call do
    // nothing.
    hud.SetHudMode(2);
    EXPECT_EQ(hud.GetHudMode(), 1);
    EXPECT_TRUE(Shown(hud, "_root.E"));
    EXPECT_FALSE(Shown(hud, "_root.S"));
}

// However a switch is cut short, it gives back its timer pause and its callback is dropped or
// run exactly once.
TEST_F(TMenuWidgetTest, SwitchCutShortGivesBackItsPause)
{
    const struct
    {
        const char* what;
        std::function<void(TestScreen&, TMenuWidget&, int&)> cut;
        // SwitchHudMode sets its target at once, so a switch cut off by an unload stays in mode 1
        // rather than going back to 0.
        int mode;
        int firstCalls;
    } cases[] = {
        {"by a second switch",
         [](TestScreen&, TMenuWidget& hud, int& second) { hud.SwitchHudMode(2, [&second] { ++second; }); }, 2,
         0},
        {"by SetHudMode", [](TestScreen&, TMenuWidget& hud, int&) { hud.SetHudMode(0); }, 0, 0},
        {"by the screen's Unload", [](TestScreen& screen, TMenuWidget&, int&) { screen.Unload(); }, 1, 0},
        {"by the screen's Unload without a new layout",
         [](TestScreen& screen, TMenuWidget&, int&)
         {
             // With no new layout to clear things up, the unload itself has to end the switch and
             // give back the pause.
             screen.SetRefreshHudOnUnload(false);
             screen.Unload();
         },
         1, 0},
    };
    for (const auto& c : cases)
    {
        TestScreen& screen = Push();
        TMenuWidget& hud = HudOf(screen);
        hud.SetHudMode(0);
        int first = 0;
        int second = 0;
        hud.SwitchHudMode(1, [&first] { ++first; });
        // 0.8 s falls inside the transition, which lasts from 0.4 to 1.5 s, so the cut comes
        // before the first callback is due at 2.0 s.
        Update(80);
        c.cut(screen, hud, second);
        // 3.0 s is longer than a whole switch, so a callback that was merely late, or ran twice,
        // would show in the counts.
        Update(300);
        EXPECT_EQ(hud.GetPauseCount(), 0) << c.what;
        EXPECT_FALSE(hud.IsTimerPaused()) << c.what;
        EXPECT_FALSE(hud.IsSwitching()) << c.what;
        EXPECT_EQ(hud.GetHudMode(), c.mode) << c.what;
        EXPECT_EQ(first, c.firstCalls) << c.what;
        EXPECT_LE(second, 1) << c.what;
    }
}

TEST_F(TMenuWidgetTest, PausesNestAndFreezeTheTimeLeft)
{
    TestScreen& screen = Push();
    TMenuWidget& hud = HudOf(screen);
    EXPECT_EQ(hud.PauseTimer(), 1);
    EXPECT_EQ(hud.PauseTimer(), 2);
    EXPECT_TRUE(hud.IsTimerPaused());
    EXPECT_EQ(hud.ResumeTimer(), 1);
    EXPECT_EQ(hud.ResumeTimer(), 0);
    // One resume too many stops at 0. Were the count to drop to -1, the next pause would only
    // bring it back to 0 and the timer would run on.
    EXPECT_EQ(hud.ResumeTimer(), 0);
    EXPECT_FALSE(hud.IsTimerPaused());
}

TEST_F(TMenuWidgetTest, BlockCatchesClicksForItsTime)
{
    TestScreen& screen = Push();
    TMenuWidget& hud = HudOf(screen);
    hud.ShowFor(0.5f);
    EXPECT_TRUE(hud.IsBlocking());
    EXPECT_TRUE(hud.GetInputBlocker()->GetHitWhenHidden());
    // A layout rebuilt during the block keeps catching clicks.
    hud.LoadLayout();
    EXPECT_TRUE(hud.GetInputBlocker()->GetHitWhenHidden());
    // 0.45 s is still within the half second and 0.55 s is past it, so the layout rebuilt in
    // between may neither shorten the block nor start it again.
    Update(45);
    EXPECT_TRUE(hud.IsBlocking());
    Update(10);
    EXPECT_FALSE(hud.IsBlocking());
    EXPECT_FALSE(hud.GetInputBlocker()->GetHitWhenHidden());
}

TEST_F(TMenuWidgetTest, ButtonSwitchesAndMenuPermission)
{
    TestScreen& screen = Push();
    TMenuWidget& hud = HudOf(screen);
    // One digit for each button in the order notebook, hint, reset, question, menu, so that a
    // failed comparison shows which of them differs.
    const auto clickable = [&hud]
    {
        std::string bits;
        for (const auto& button : {hud.GetNotebookButton(), hud.GetHintButton(), hud.GetResetButton(),
                                   hud.GetQuestionButton(), hud.GetMenuButton()})
            bits += button->GetHitWhenHidden() ? '1' : '0';
        return bits;
    };
    hud.SetButtonsHidden(true);
    EXPECT_EQ(clickable(), "00000");
    EXPECT_TRUE(hud.CanOpenMenu());
    hud.SetButtonsHidden(false);
    EXPECT_EQ(clickable(), "11111");
    // Passing true takes the clicks from the first four buttons and leaves the menu button its
    // own; passing false gives them back. Hiding, above, takes all five.
    hud.SetButtonsEnabled(true);
    EXPECT_EQ(clickable(), "00001");
    hud.SetButtonsEnabled(false);
    EXPECT_EQ(clickable(), "11111");
    EXPECT_FALSE(hud.CanOpenMenu());
}

TEST_F(TMenuWidgetTest, PointsFollowTheProfileEveryTenUpdates)
{
    boost::shared_ptr<PlayerProfile> profile(new PlayerProfile);
    SetCurrentProfile(profile);
    TestScreen& screen = Push();
    TMenuWidget& hud = HudOf(screen);
    screen.AddPoints(40);
    EXPECT_EQ(hud.GetPoints(), 40);
    EXPECT_EQ(profile->GetPoints(), 40);
    // Points the profile gets past the screen (a trophy's) reach the HUD in one step.
    profile->AddPoints(25);
    // Tick is called by hand so that the updates can be counted: after nine the HUD still shows
    // 40, and the tenth brings in the profile's 40 + 25 = 65.
    for (int i = 0; i < 9; ++i)
        hud.Tick();
    EXPECT_EQ(hud.GetPoints(), 40);
    hud.Tick();
    EXPECT_EQ(hud.GetPoints(), 65);
    hud.SetPoints(5);
    EXPECT_EQ(hud.GetPoints(), 5);
}

// The state written during a switch shows the new mode at once in a new HUD and runs the saved
// callback at its first update.
TEST_F(TMenuWidgetTest, StateSavedDuringASwitchRunsItsCallbackOnTheFirstTick)
{
    HudTest::gSavedSwitchCalls = 0;
    TestScreen& screen = Push();
    TMenuWidget& hud = HudOf(screen);
    hud.SetHudMode(0);
    // A registered function is bound here, as the archive can write it down by name and find it
    // again on loading; a capturing lambda has no such name.
    hud.SwitchHudMode(1, boost::bind(&HudTest::SavedSwitchDone));
    // At 0.8 s the switch is still running, so its callback is owed when the state is written.
    Update(80);
    TMenuWidget::SetHintRechargeTime(0.0f);
    std::stringstream bytes;
    {
        Plox::BinaryOArchive out(bytes);
        hud.SaveState(out);
    }

    TestScreen& other = Push();
    TMenuWidget& fresh = HudOf(other);
    {
        Plox::BinaryIArchive in(bytes);
        fresh.LoadState(in);
    }
    EXPECT_EQ(fresh.GetHudMode(), 1);
    EXPECT_TRUE(Shown(fresh, "_root.E"));
    EXPECT_FALSE(fresh.IsSwitching());
    // The pause is not carried over with the state: with no switch running in the new HUD, nothing
    // would give it back and the timer would stay stopped.
    EXPECT_EQ(fresh.GetPauseCount(), 0);
    // Loading must not run the callback itself. The first HUD has not run it either, as its switch
    // stands at 0.8 s of 2.0 s, so the call counted below comes from the new HUD.
    EXPECT_EQ(HudTest::gSavedSwitchCalls, 0);
    fresh.Tick();
    EXPECT_EQ(HudTest::gSavedSwitchCalls, 1);
    fresh.Tick();
    EXPECT_EQ(HudTest::gSavedSwitchCalls, 1);
}

TEST_F(TMenuWidgetTest, StateOutsideASwitchHoldsModeFlagAndRecharge)
{
    TestScreen& screen = Push();
    TMenuWidget& hud = HudOf(screen);
    hud.SetHudMode(2);
    TMenuWidget::SetHintRechargeTime(12.5f);
    std::stringstream bytes;
    {
        Plox::BinaryOArchive out(bytes);
        hud.SaveState(out);
    }
    // An archive with nothing put into it gives the bytes that any archive writes, so the
    // difference is the state alone: 4 + 1 + 4 = 9.
    std::stringstream empty;
    {
        Plox::BinaryOArchive out(empty);
    }
    // int32 mode, one byte, float32; no callback record.
    EXPECT_EQ(bytes.str().size(), empty.str().size() + 9);

    // The recharge time is static and shared by all HUDs. Left at 12.5, it would pass the last
    // check even if LoadState read nothing.
    TMenuWidget::SetHintRechargeTime(0.0f);
    TestScreen& other = Push();
    TMenuWidget& fresh = HudOf(other);
    {
        Plox::BinaryIArchive in(bytes);
        fresh.LoadState(in);
    }
    EXPECT_EQ(fresh.GetHudMode(), 2);
    EXPECT_TRUE(Shown(fresh, "_root.S"));
    EXPECT_FLOAT_EQ(TMenuWidget::GetHintRechargeTime(), 12.5f);
}

TEST_F(TMenuWidgetTest, HudObjectTravelsAsItsExportedClass)
{
    TestScreen& screen = Push();
    std::stringstream bytes;
    {
        Plox::BinaryOArchive out(bytes);
        // Written through a pointer to the base class, so the archive has to note the object's
        // real class for the reading side to build the same one.
        const boost::shared_ptr<TMenuIntereface> hud = screen.GetHud();
        out << hud;
    }
    EXPECT_NE(bytes.str().find("TMenuWidget"), std::string::npos);
    boost::shared_ptr<TMenuIntereface> loaded;
    {
        Plox::BinaryIArchive in(bytes);
        in >> loaded;
    }
    // Comes back null unless the object read is a TMenuWidget, so a HUD rebuilt as its base class
    // alone would stop the test here.
    const auto copy = boost::dynamic_pointer_cast<TMenuWidget>(loaded);
    ASSERT_TRUE(copy);
    // Rebuilt for the screen that is current when it is read.
    EXPECT_EQ(copy->GetOwner(), GamesBase::GetCurrent());
}
} // namespace
