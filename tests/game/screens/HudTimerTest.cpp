// The HUD's minigame timer, hint compass, trophy popup and notebook icon on a game screen with
// the real HUD.
#include "HudTestSupport.h"

#include "framework/scene/TTransModifer.h"
#include "game/core/NewTrophyQueue.h"
#include "game/core/PlayerProfile.h"
#include "game/screens/cQuestionScreen.h"

#include <fstream>

namespace
{
// The HUD layout with the clips of the compass, the gears, the notebook icon, the trophy popup
// and the particles added.
std::string FullLayoutXml()
{
    std::string xml = HudTest::LayoutXml();
    const std::string extra =
        "<clip name=\"HintText\" visible=\"0\"/><clip name=\"CompassIm\"><clip name=\"Load\">"
        "<clip name=\"1\"/><clip name=\"2\"/><clip name=\"3\"/><clip name=\"4\"/></clip></clip>"
        "<rotator name=\"Wheel1_1\" fRotationSpeed=\"10\" fRotationMinSpeed=\"10\"/>"
        "<rotator name=\"Wheel1_2\" fRotationSpeed=\"10\" fRotationMinSpeed=\"10\"/>"
        "<clip name=\"NoteOpen\"/><clip name=\"NoteClosed\" visible=\"0\"/><clip name=\"NoteFader\" "
        "visible=\"0\"/>"
        "<clip name=\"ObsParticleA\"/><clip name=\"ObsParticleB\"/>"
        "<clip name=\"HoleParticles\"><clip name=\"1\"/><clip name=\"2\"/></clip>";
    xml.replace(xml.find("</root>"), 0, extra);
    xml.replace(xml.find("</scene>"), 0,
                "<variables><var name=\"TrophyTutorial\" value=\"Your first trophy!\"/></variables>");
    return xml;
}

// A screen that always has a hint to give, and counts skips and exits to the menu.
class MinigameScreen : public ScreenTest::TestScreen
{
public:
    using TestScreen::TestScreen;
    bool HasHint() override
    {
        ++hintsGiven;
        return hintAvailable;
    }
    void ResetGame() override { ++skips; }
    void ExitToMenu() override { ++menuExits; }
    void ShowStartHint() override { ++startHints; }

    bool hintAvailable = true;
    int hintsGiven = 0;
    int skips = 0;
    int menuExits = 0;
    int startHints = 0;
};

class HudTimerTest : public HudTest::HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        WriteLayout(FullLayoutXml());
        host.soundIds["SND_COMMON_NEW_TROPHY"] = 4;
        host.soundIds["SND_COMMON_NOTEBOOK_OPEN"] = 5;
    }
    MinigameScreen& PushMinigame()
    {
        boost::shared_ptr<MinigameScreen> screen(new MinigameScreen(&host));
        screen->mSelf = screen;
        screens.push_back(screen);
        host.manager.InsertChild(screen.get());
        Update(1);
        return *screen;
    }
    static float GearSpeed(TMenuWidget& hud, const char* gear)
    {
        const auto clip = hud.GetHudScene()->GetClipAs(std::string("_root.") + gear);
        const auto rotator = clip ? boost::dynamic_pointer_cast<TRotator>(clip->GetModifier()) : nullptr;
        return rotator ? rotator->fRotationSpeed : -1.0f;
    }
};
} // namespace

TEST_F(HudTimerTest, MinigameTimerSwitchesFillsCountsAMinuteAndEndsOnce)
{
    MinigameScreen& screen = PushMinigame();
    TMenuWidget& hud = HudOf(screen);
    ASSERT_EQ(hud.GetHudMode(), 0);
    int timeUps = 0;
    hud.BeginMinigameTimer(5.0f, [&timeUps] { ++timeUps; });
    EXPECT_TRUE(hud.IsSwitching()) << "mode 0 first switches to the minigame bar";
    Update(199);
    EXPECT_FALSE(hud.GetTimer().IsFilling());
    Update(2);
    EXPECT_EQ(hud.GetHudMode(), 2);
    EXPECT_TRUE(hud.GetTimer().IsFilling());
    EXPECT_EQ(hud.GetPauseCount(), 0) << "the switch gave its pause back";
    Update(101);
    EXPECT_TRUE(hud.GetTimer().IsCounting());
    EXPECT_FLOAT_EQ(hud.GetProgress(), 1.0f);
    EXPECT_NEAR(hud.GetTimeLeft(), 60.0f, 0.05f);
    EXPECT_TRUE(Shown(hud, "_root.Progress"));

    // Paused for more than the minute: nothing moves.
    Update(500);
    hud.PauseTimer();
    const float left = hud.GetTimeLeft();
    const float progress = hud.GetProgress();
    Update(6100);
    EXPECT_FLOAT_EQ(hud.GetTimeLeft(), left);
    EXPECT_FLOAT_EQ(hud.GetProgress(), progress);
    EXPECT_EQ(timeUps, 0);
    hud.ResumeTimer();

    Update(5400);
    EXPECT_EQ(timeUps, 0);
    Update(200);
    EXPECT_EQ(timeUps, 1);
    EXPECT_FLOAT_EQ(hud.GetTimeLeft(), 0.0f);
    EXPECT_FALSE(Shown(hud, "_root.Progress"));
    EXPECT_TRUE(hud.GetEndButton()->GetHitWhenHidden()) << "the end button comes when the time is up";
    Update(300);
    EXPECT_EQ(timeUps, 1);

    // The end button skips the game; the next begin hides it and starts a new minute.
    Click(hud.GetEndButton());
    EXPECT_EQ(screen.skips, 1);
    EXPECT_FALSE(hud.GetEndButton()->GetHitWhenHidden());
    hud.BeginMinigameTimer(60.0f, {});
    EXPECT_TRUE(hud.GetTimer().IsFilling());
}

TEST_F(HudTimerTest, BeginWhileTheEndButtonWaitsShowsItAgain)
{
    MinigameScreen& screen = PushMinigame();
    TMenuWidget& hud = HudOf(screen);
    hud.SetHudMode(2);
    hud.ShowMinigameEndButton();
    int timeUps = 0;
    hud.BeginMinigameTimer(60.0f, [&timeUps] { ++timeUps; });
    EXPECT_FALSE(hud.GetTimer().IsFilling());
    EXPECT_TRUE(hud.GetEndButton()->GetHitWhenHidden());

    // A countdown restart from mode 2 hides the button and fills the whole bar.
    EXPECT_TRUE(hud.StartProgressCountdown());
    EXPECT_FALSE(hud.GetEndButton()->GetHitWhenHidden());
    EXPECT_FALSE(hud.StartProgressCountdown()) << "not while filling";
    hud.SetHudMode(0);
    Update(200);
    EXPECT_FALSE(hud.StartProgressCountdown()) << "only on the minigame bar";

    // The exit-minigame button leaves for the menu, but not during a switch.
    hud.ShowExitMinigameButton(true);
    EXPECT_TRUE(hud.GetExitMinigameButton()->GetHitWhenHidden());
    hud.SwitchHudMode(1, {});
    Click(hud.GetExitMinigameButton());
    EXPECT_EQ(screen.menuExits, 0);
    Update(250);
    Click(hud.GetExitMinigameButton());
    EXPECT_EQ(screen.menuExits, 1);
}

TEST_F(HudTimerTest, UsedHintRechargesEveryHudAndLocationSetUpResetsIt)
{
    MinigameScreen& first = PushMinigame();
    TMenuWidget& hud = HudOf(first);
    ASSERT_TRUE(hud.IsHintReady());
    first.hintAvailable = false;
    Click(hud.GetHintButton());
    EXPECT_FLOAT_EQ(TMenuWidget::GetHintRechargeTime(), 0.0f) << "no hint given, no recharge";
    EXPECT_TRUE(hud.IsHintReady());

    first.hintAvailable = true;
    Click(hud.GetHintButton());
    EXPECT_FLOAT_EQ(TMenuWidget::GetHintRechargeTime(), 60.0f);
    EXPECT_FALSE(hud.IsHintReady());
    EXPECT_EQ(SoundsPlayed(3), 1);
    EXPECT_FLOAT_EQ(GearSpeed(hud, "Wheel1_1"), 200.0f);
    EXPECT_FLOAT_EQ(GearSpeed(hud, "Wheel1_2"), -200.0f);
    // A second click while recharging asks the screen for nothing.
    const int asked = first.hintsGiven;
    Click(hud.GetHintButton());
    EXPECT_EQ(first.hintsGiven, asked);

    // Another screen's HUD sees the same recharge.
    MinigameScreen& second = PushMinigame();
    TMenuWidget& other = HudOf(second);
    EXPECT_FALSE(other.IsHintReady());
    EXPECT_GT(TMenuWidget::GetHintRechargeTime(), 59.9f);
    EXPECT_LT(TMenuWidget::GetHintRechargeTime(), 60.0f);

    // A location set-up charges the compass for every HUD again.
    other.ResetHintState();
    EXPECT_FLOAT_EQ(TMenuWidget::GetHintRechargeTime(), 0.0f);
    EXPECT_TRUE(other.IsHintReady());
    EXPECT_TRUE(Shown(other, "_root.HintText"));
    Update(1);
    EXPECT_TRUE(hud.IsHintReady());
}

TEST_F(HudTimerTest, RechargeRunsOutAfterAMinute)
{
    MinigameScreen& screen = PushMinigame();
    TMenuWidget& hud = HudOf(screen);
    Click(hud.GetHintButton());
    Update(5990);
    EXPECT_FALSE(hud.IsHintReady());
    Update(20);
    EXPECT_TRUE(hud.IsHintReady());
    EXPECT_FLOAT_EQ(TMenuWidget::GetHintRechargeTime(), 0.0f);
}

TEST_F(HudTimerTest, TrophyPopupHoldsASecondAndPausesTheTimer)
{
    boost::shared_ptr<PlayerProfile> profile(new PlayerProfile);
    SetCurrentProfile(profile);
    MarkGameCompleted("Trophy");
    MinigameScreen& screen = PushMinigame();
    TMenuWidget& hud = HudOf(screen);
    hud.ShowTrophyInfo(L"Golden compass");
    EXPECT_TRUE(hud.IsTemporarilyShown());
    EXPECT_EQ(hud.GetPauseCount(), 1);
    EXPECT_EQ(SoundsPlayed(4), 1);
    EXPECT_TRUE(hud.GetTrophyCatcher()->GetHitWhenHidden());

    Update(50);
    hud.GetTrophyCatcher()->OnMouseDownButton(10, 10, 0, 1);
    EXPECT_TRUE(hud.IsTemporarilyShown()) << "a click within the first second is ignored";
    Update(51);
    hud.GetTrophyCatcher()->OnMouseDownButton(10, 10, 0, 1);
    EXPECT_FALSE(hud.IsTemporarilyShown());
    EXPECT_EQ(hud.GetPauseCount(), 0);
    EXPECT_FALSE(hud.GetTrophyCatcher()->GetHitWhenHidden());
    SetCurrentProfile({});
}

// The trophy catcher is the topmost full-window button while the popup shows: the press that puts
// the popup away is its own, and reaches nothing under it; the next press does.
TEST_F(HudTimerTest, ThePressThatClosesTheTrophyPopupReachesNothingBelowIt)
{
    struct PressCounter : Plox::Widget
    {
        void OnMouseDown(int, int, int) override { ++presses; }
        int presses = 0;
    } below;
    boost::shared_ptr<PlayerProfile> profile(new PlayerProfile);
    SetCurrentProfile(profile);
    MarkGameCompleted("Trophy");
    MinigameScreen& screen = PushMinigame();
    TMenuWidget& hud = HudOf(screen);
    below.SetBounds(450, 350, 100, 100);
    host.manager.InsertChild(&below);
    const auto click = [this]
    {
        host.manager.DispatchMouseMotion(500, 400);
        host.manager.DispatchMouseDown(500, 400, 1);
        host.manager.DispatchMouseUp(500, 400, 1);
    };
    hud.ShowTrophyInfo(L"Golden compass");
    ASSERT_TRUE(hud.IsTemporarilyShown());
    Update(101);
    click();
    EXPECT_FALSE(hud.IsTemporarilyShown());
    EXPECT_EQ(below.presses, 0) << "the press that closed the popup went on below it";
    click();
    EXPECT_EQ(below.presses, 1);
    host.manager.DetachChild(&below);
    SetCurrentProfile({});
}

TEST_F(HudTimerTest, FirstTrophyOfAProfilePointsAtTheTrophyButtonOnce)
{
    boost::shared_ptr<PlayerProfile> profile(new PlayerProfile);
    SetCurrentProfile(profile);
    MinigameScreen& screen = PushMinigame();
    TMenuWidget& hud = HudOf(screen);
    hud.ShowTrophyInfo(L"First");
    EXPECT_TRUE(host.manager.mExclusiveMouse) << "the tutorial points at the trophy button";
    EXPECT_FALSE(hud.GetTrophyCatcher()->GetHitWhenHidden());
    EXPECT_TRUE(hud.GetResetButton()->mExclusiveAllowed);
    EXPECT_FALSE(IsGameCompleted("Trophy"));

    // Clicking the trophy button ends the tutorial for this profile.
    const auto& trophyButton = hud.GetResetButton();
    ASSERT_TRUE(trophyButton->GetClickCallback());
    trophyButton->GetClickCallback()(*trophyButton);
    EXPECT_TRUE(IsGameCompleted("Trophy"));
    EXPECT_FALSE(hud.GetResetButton()->mExclusiveAllowed);
    EXPECT_FALSE(host.manager.mExclusiveMouse);
    // The popup the tutorial stood for ends with it (its catcher took no click meanwhile).
    EXPECT_FALSE(hud.IsTemporarilyShown());
    EXPECT_EQ(hud.GetPauseCount(), 0);

    // The next trophy shows the popup itself.
    hud.ShowTrophyPopup(false);
    hud.ShowTrophyInfo(L"Second");
    EXPECT_TRUE(hud.IsTemporarilyShown());
    EXPECT_TRUE(hud.GetTrophyCatcher()->GetHitWhenHidden());
    SetCurrentProfile({});
}

// A unit test of the popup's handler on a prepared state: the HUD is put in the middle of a
// switch between two bars (or the popup is already up when the switch begins), and a trophy comes
// through the queue. The popup pauses the screen, and with it the screen's commands, the steps of
// the switch among them: under the popup the switch stands as far as it got (its callback, back
// from a minigame the inventory on again, not yet run), and once the popup has gone it finishes,
// its callback run once and the timer's pauses given back.
TEST_F(HudTimerTest, ATrophyShownDuringASwitchBetweenBarsHoldsTheSwitchUntilItGoes)
{
    boost::shared_ptr<PlayerProfile> profile(new PlayerProfile);
    SetCurrentProfile(profile);
    MarkGameCompleted("Trophy");
    const struct
    {
        const char* what;
        int from;
        int to;
        // Updates of the switch before the trophy is due (-1: the switch begins under the popup).
        int switchedFor;
        // The clip standing under the popup, and the bar at the end.
        const char* standing;
        const char* bar;
    } cases[] = {{"minigame bar to inventory, in its transition", 2, 0, 60, "_root.SI", "_root.I"},
                 {"inventory to search bar, the old bar still up", 0, 1, 20, "_root.I", "_root.E"},
                 {"search bar to inventory, the new bar up, its end not yet", 1, 0, 170, "_root.I", "_root.I"},
                 {"inventory to minigame bar, begun under the popup", 0, 2, -1, "_root.I", "_root.S"}};
    for (const auto& c : cases)
    {
        ClearNewTrophyQueue();
        MinigameScreen& screen = PushMinigame();
        TMenuWidget& hud = HudOf(screen);
        hud.SetHudMode(c.from);
        int calls = 0;
        const auto startSwitch = [&] { hud.SwitchHudMode(c.to, [&calls] { ++calls; }); };
        if (c.switchedFor >= 0)
        {
            startSwitch();
            Update(c.switchedFor);
            ASSERT_TRUE(hud.IsSwitching()) << c.what;
        }
        NewTrophyQueue().push_back(boost::shared_ptr<sNewTrophyInfo>(new sNewTrophyInfo{L"Cup", 0.01f}));
        Update(1);
        ASSERT_TRUE(hud.IsTemporarilyShown()) << c.what << ": the trophy waits for nothing";
        ASSERT_TRUE(screen.IsPaused()) << c.what;
        if (c.switchedFor < 0)
            startSwitch();

        // Under the popup, for as long as it stays, the switch stands where it got to.
        for (int look = 0; look < 2; ++look)
        {
            EXPECT_TRUE(hud.IsSwitching()) << c.what;
            EXPECT_EQ(hud.GetHudMode(), c.to) << c.what;
            for (const char* clip : {"_root.I", "_root.E", "_root.S", "_root.SI", "_root.IE", "_root.EI", "_root.IS"})
                EXPECT_EQ(Shown(hud, clip), std::string(clip) == c.standing) << c.what << " " << clip;
            EXPECT_EQ(calls, 0) << c.what;
            EXPECT_EQ(hud.GetPauseCount(), 2) << c.what << ": the popup's pause and the switch's";
            Update(300);
        }

        hud.GetTrophyCatcher()->OnMouseDownButton(10, 10, 0, 1);
        ASSERT_FALSE(hud.IsTemporarilyShown()) << c.what;
        ASSERT_FALSE(screen.IsPaused()) << c.what;
        Update(300);
        EXPECT_FALSE(hud.IsSwitching()) << c.what << ": the switch finishes after the popup";
        EXPECT_EQ(calls, 1) << c.what;
        for (const char* clip : {"_root.I", "_root.E", "_root.S", "_root.C", "_root.SI", "_root.IE", "_root.EI", "_root.IS"})
            EXPECT_EQ(Shown(hud, clip), std::string(clip) == c.bar) << c.what << " " << clip;
        EXPECT_EQ(hud.GetPauseCount(), 0) << c.what;
        EXPECT_EQ(hud.GetPostedCommandCount(), 0u) << c.what;
        host.manager.DetachChild(&screen);
    }
    ClearNewTrophyQueue();
    SetCurrentProfile({});
}

TEST_F(HudTimerTest, NotebookIconOpensOnHoverAndClosesAfterLeaving)
{
    MinigameScreen& screen = PushMinigame();
    TMenuWidget& hud = HudOf(screen);
    const auto& note = hud.GetNotebookButton();
    note->OnMouseEnter();
    EXPECT_TRUE(hud.IsNoteOpen());
    EXPECT_TRUE(Shown(hud, "_root.NoteOpen"));
    // The button's clip draws the button: it stays on under the opening and the closing, or the
    // icon would show only the rims round it.
    EXPECT_TRUE(Shown(hud, "_root.Note")) << "opening";
    note->OnMouseLeave();
    EXPECT_TRUE(hud.IsNoteOpen()) << "the opening plays to its end";
    Update(125);
    EXPECT_FALSE(hud.IsNoteOpen());
    EXPECT_TRUE(Shown(hud, "_root.NoteClosed"));
    EXPECT_TRUE(Shown(hud, "_root.Note")) << "closing";
    Update(75);
    EXPECT_FALSE(Shown(hud, "_root.NoteClosed"));
    EXPECT_TRUE(Shown(hud, "_root.Note"));
    EXPECT_EQ(SoundsPlayed(5), 2);

    // After an observation the icon rests faded; a frozen icon does not open.
    hud.FadeNoteButton();
    EXPECT_TRUE(Shown(hud, "_root.NoteFader"));
    hud.FreezeNoteIcon(2.0f);
    note->OnMouseEnter();
    EXPECT_FALSE(hud.IsNoteOpen());
    Update(210);
    note->OnMouseEnter();
    EXPECT_TRUE(hud.IsNoteOpen());

    // A freeze whose end the screen's Unload took away does not outlive the next layout.
    hud.FreezeNoteIcon(2.0f);
    screen.Unload();
    EXPECT_FALSE(hud.IsNoteFrozen());
}

TEST_F(HudTimerTest, ObservationFlightEndsInTheOpenNotebook)
{
    MinigameScreen& screen = PushMinigame();
    TMenuWidget& hud = HudOf(screen);
    hud.FlyObservationToNote(600.0f, 300.0f);
    const auto particle = hud.GetHudScene()->GetClipAs("_root.ObsParticleA");
    ASSERT_TRUE(particle);
    EXPECT_FLOAT_EQ(particle->GetPosition().x, 600.0f);
    // The layout's note sits at (0, 0): about 671 pixels at 512 per second.
    Update(140);
    EXPECT_NEAR(particle->GetPosition().x, 0.0f, 30.0f);
    EXPECT_NEAR(particle->GetPosition().y, 0.0f, 30.0f);
    EXPECT_TRUE(hud.IsNoteOpen());
}

TEST_F(HudTimerTest, QuestionButtonShowsTheHelpPagesOrTheStartHint)
{
    MinigameScreen& screen = PushMinigame();
    TMenuWidget& hud = HudOf(screen);
    const boost::shared_ptr<cQuestionScreen> question = hud.GetQuestionScreen();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->GetHud(), &hud);

    // Without pages the button shows the screen's start hint, never the overlay.
    Click(hud.GetQuestionButton());
    EXPECT_EQ(screen.startHints, 1);
    Update(10);
    EXPECT_FALSE(hud.IsQuestionScreenShown());

    const std::string page =
        "<scene><root><clip name=\"Item\" transx=\"600\" transy=\"400\"/></root></scene>";
    std::ofstream(folder.Path() / "properties" / "Help1.xml") << page;
    std::ofstream(folder.Path() / "properties" / "Help2.xml") << page;
    hud.LoadQuestionHint("properties/Help1.xml", false, 0);
    const boost::shared_ptr<Scene> first = hud.GetQuestionPage();
    ASSERT_TRUE(first);
    hud.LoadQuestionHint("properties/Help2.xml", false, 1);
    EXPECT_EQ(hud.GetQuestionPage(), first) << "without force a given page stays";
    EXPECT_FALSE(question->GetPage(1));
    hud.LoadQuestionHint("properties/Help2.xml", true, 1);
    EXPECT_TRUE(question->GetPage(1));
    hud.LoadQuestionHint("properties/Missing.xml", true, 0);
    EXPECT_EQ(question->GetPage(0), first) << "a file that does not load gives no page";

    Click(hud.GetQuestionButton());
    EXPECT_EQ(screen.startHints, 1);
    Update(1);
    EXPECT_TRUE(hud.IsQuestionScreenShown());
    EXPECT_LT(question->GetScale(), 0.1f);
    Update(60);
    EXPECT_FLOAT_EQ(question->GetScale(), 1.0f);
    for (int expected : {1, 0})
    {
        question->GetPageButton()->OnMouseUpButton(0, 0, 0, 1);
        EXPECT_EQ(question->GetPageIndex(), expected);
    }
    question->GetCatcher()->OnMouseDownButton(10, 10, 0, 1);
    Update(60);
    EXPECT_FALSE(hud.IsQuestionScreenShown());
}

TEST(HudNotificationsSampleDataTest, MenuLayoutHoldsTheClipsOfTheTimerCompassTrophyAndNotebook)
{
    ASSERT_TRUE(MenuTest::MountSampleProperties());
    const boost::shared_ptr<Scene> layout = Scene::Create();
    ASSERT_TRUE(layout->LoadScene(TMenuWidget::kLayoutFile));
    // Pictures, faders and texts need their resources loaded, which this test does not do; the
    // clips that hold no picture are checked.
    for (const char* path :
         {"_root.MinigameEndButt.ButtonClip", "_root.ExMin", "_root.Wheel1_1", "_root.Wheel1_2",
          "_root.Trophy.Frame1", "_root.Note", "_root.CompassIm.Load", "_root.ObsParticleA",
          "_root.ObsParticleB", "_root.HoleParticles.1", "_root.HoleParticles.2"})
        EXPECT_TRUE(layout->GetClip(path)) << path;
    EXPECT_FALSE(layout->GetWideString("TrophyTutorial", L"").empty());
    GetPakInterface()->UnmountAll();
}
