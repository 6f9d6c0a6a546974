/*
 * Drives a message screen through its prompts and checks what can still be clicked meanwhile.
 * Pointing at a button puts the manager in exclusive-mouse mode and lets that button alone take
 * clicks, until a press on it or the removal of the screen ends the mode. Timed effects advance
 * only through Update, so each test steps the clock itself. The later tests cover highlights, the
 * click catchers and the major-hint screen.
 */
#include "MessageTestSupport.h"

#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/Highlighting.h"
#include "game/core/PointingHint.h"

#include <gtest/gtest.h>

namespace
{
using HintTest::MessageFixture;
using HintTest::MessageScreen;

class PointingPromptFixture : public MessageFixture
{
protected:
    // A button of 100 x 60 centred on (cx, cy), counting its own presses.
    boost::shared_ptr<Plox::ButtonEx> MakeButton(int cx, int cy, int* presses)
    {
        boost::shared_ptr<Plox::ButtonEx> button = screen->AddImageButton("", "", "", 77);
        // Resize takes the top left corner, so half the size comes off the centre: (600, 300)
        // gives (550, 270).
        button->Resize(cx - 50, cy - 30, 100, 60);
        // The callback holds the raw pointer, so the counter must outlive every click that can
        // reach the button.
        button->SetLeftDownCallback([presses] { ++*presses; });
        return button;
    }
};

TEST_F(PointingPromptFixture, ArrowComesFromTheSideNearerTheCentre)
{
    struct Case
    {
        int cx, cy;
        float anchorX, anchorY;
    };
    // The anchor lies 120 from the target on each axis, towards the middle of the 1024 x 768
    // screen: 600 is past 512, so 600 - 120 = 480, while 300 is short of 384, so 300 + 120 = 420.
    // A target exactly in the middle gets minus on both axes; one pixel less turns both to plus.
    const Case cases[] = {{600, 300, 480.0f, 420.0f},
                          {100, 700, 220.0f, 580.0f},
                          {512, 384, 392.0f, 264.0f},
                          {511, 383, 631.0f, 503.0f}};
    for (const Case& c : cases)
    {
        int presses = 0;
        const auto button = MakeButton(c.cx, c.cy, &presses);
        screen->PointAtObject(button, {}, 2);
        const auto& arrow = screen->GetHintArrow();
        EXPECT_EQ(arrow->GetAnchorX(), c.anchorX) << c.cx << "," << c.cy;
        EXPECT_EQ(arrow->GetAnchorY(), c.anchorY);
        EXPECT_EQ(arrow->GetTargetX(), float(c.cx));
        EXPECT_EQ(arrow->GetTargetY(), float(c.cy));
        EXPECT_EQ(arrow->GetMousePicture(), 2);
        screen->EndPointing(button);
    }
}

TEST_F(PointingPromptFixture, OnlyThePointedButtonTakesClicks)
{
    int pointedPresses = 0;
    int otherPresses = 0;
    const auto pointed = MakeButton(600, 300, &pointedPresses);
    const auto other = MakeButton(200, 200, &otherPresses);
    int done = 0;
    screen->PointAtObject(
        pointed, [&done] { ++done; }, 0);
    EXPECT_TRUE(host.manager.mExclusiveMouse);
    EXPECT_TRUE(spawner->last->buttonsHidden);

    // This lands in the middle of the other button, yet neither its action nor the prompt's
    // callback may run.
    Click(200, 200);
    EXPECT_EQ(otherPresses, 0);
    EXPECT_EQ(done, 0);

    Click(600, 300);
    EXPECT_EQ(pointedPresses, 1); // the object's own action runs as well
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(host.manager.mExclusiveMouse);
    EXPECT_FALSE(pointed->mExclusiveAllowed);
    EXPECT_FALSE(spawner->last->buttonsHidden);

    Click(200, 200);
    EXPECT_EQ(otherPresses, 1);
    // The prompt's callback runs once: a later press of the same button no longer reaches it.
    Click(600, 300);
    EXPECT_EQ(done, 1);
    Update(30);
    EXPECT_FALSE(screen->GetHintArrow()->IsShowing());
}

TEST_F(PointingPromptFixture, EmptyButtonPointsAtNothing)
{
    int done = 0;
    screen->PointAtObject(
        {}, [&done] { ++done; }, 0);
    EXPECT_FALSE(host.manager.mExclusiveMouse);
    EXPECT_FALSE(screen->GetHintArrow()->IsShowing());
    screen->EndPointing({});
    EXPECT_EQ(done, 0);
}

TEST_F(PointingPromptFixture, PointingAtAPositionLeavesClicksAlone)
{
    // There is no button to reserve the mouse for, so only the arrow appears.
    screen->PointAtPosition(512.0f, 384.0f);
    const auto& arrow = screen->GetHintArrow();
    EXPECT_EQ(arrow->GetAnchorX(), 392.0f);
    EXPECT_EQ(arrow->GetAnchorY(), 264.0f);
    EXPECT_EQ(arrow->GetMousePicture(), PointingHint::kNoMousePicture);
    EXPECT_FALSE(host.manager.mExclusiveMouse);
    EXPECT_TRUE(arrow->IsShowing());
    screen->ClearMessageState();
    Update(90); // the arrow's own fade-out
    EXPECT_FALSE(arrow->IsShowing());
}

TEST_F(PointingPromptFixture, RemovingTheScreenEndsThePrompt)
{
    int presses = 0;
    int done = 0;
    screen->PointAtObject(
        MakeButton(600, 300, &presses), [&done] { ++done; }, 0);
    // The prompt must release the mouse with its screen, or other screens would stay blocked. Its
    // callback stays unrun, as nobody pressed the button.
    host.manager.DetachChild(screen);
    EXPECT_FALSE(host.manager.mExclusiveMouse);
    EXPECT_EQ(done, 0);
}

TEST_F(PointingPromptFixture, HighlightRunsForItsTimeAndIsReplacedByTheNext)
{
    screen->ShowMessageAtPosition(100.0f, 100.0f, 1.0f, 192, 200, 0.2f);
    EXPECT_TRUE(screen->IsPointing());
    EXPECT_TRUE(spawner->last->buttonsHidden);
    // 100 updates make one second. The second highlight starts at 0.5 s, so it is still on at 1.1
    // s, when the first would be over, and has ended by 1.6 s.
    Update(50);
    screen->ShowMessageAtPosition(300.0f, 300.0f, 1.0f, 192, 200, 0.2f);
    EXPECT_EQ(screen->GetHighlighting()->GetSpotCount(), 0u); // no spot image loaded
    Update(60);
    // The first end command is gone: the highlight still runs 1.1 s after it began.
    EXPECT_TRUE(screen->IsPointing());
    Update(50);
    EXPECT_FALSE(screen->IsPointing());
    EXPECT_FALSE(spawner->last->buttonsHidden);
    ASSERT_FALSE(spawner->last->holeParticles.empty());
    EXPECT_FALSE(spawner->last->holeParticles.back().on);
}

TEST_F(PointingPromptFixture, HighlightEndsWhenANewMessageShows)
{
    screen->HighlightPointFor(100.0f, 192, 0.2f);
    EXPECT_TRUE(screen->IsPointing());
    // No Update runs in between, so the highlight ends inside ShowMessage and not by its own
    // timer.
    screen->ShowMessage(L"news", 5, 0.2f);
    EXPECT_FALSE(screen->IsPointing());
}

TEST_F(PointingPromptFixture, SceneSetUpMakesTheCatchersAndTheMajorHintScreen)
{
    MessageScreen& fresh = PushMessageScreen();
    EXPECT_FALSE(fresh.IsSceneReady());
    EXPECT_FALSE(fresh.mMessageCatcher);
    fresh.PrepareOverlays(true);
    EXPECT_TRUE(fresh.IsSceneReady());
    // New catchers start hidden and let clicks through, but may take them in exclusive mode once
    // shown.
    for (const auto* catcher : {&fresh.mRevealBlocker, &fresh.mMessageCatcher, &fresh.mTutorialCatcher,
                                &fresh.mPointingBlocker, &fresh.mMessageBoxCatcher})
    {
        ASSERT_TRUE(*catcher);
        EXPECT_FALSE((*catcher)->IsVisible());
        EXPECT_FALSE((*catcher)->GetHitWhenHidden());
        EXPECT_TRUE((*catcher)->mExclusiveAllowed);
    }
    EXPECT_EQ(fresh.mPointingBlocker->mWidth, 1024);
    EXPECT_EQ(fresh.mPointingBlocker->mHeight, 768);
    ASSERT_TRUE(fresh.GetMajorHintScreen());
    // A second set-up replaces the catchers but keeps the one major-hint screen.
    const auto oldCatcher = fresh.mRevealBlocker;
    const auto major = fresh.GetMajorHintScreen();
    fresh.PrepareOverlays(false);
    EXPECT_NE(fresh.mRevealBlocker, oldCatcher);
    EXPECT_EQ(fresh.GetMajorHintScreen(), major);
    // One entry after two set-ups shows that the second added no further screen.
    EXPECT_EQ(factory->managers.back()->screens.size(), 1u);
    EXPECT_EQ(factory->managers.back()->screens[0].first, "MajorHint");
}

TEST_F(PointingPromptFixture, HintSceneShowsForItsDisplayTime)
{
    const auto major = boost::dynamic_pointer_cast<HintTest::FakeHintScene>(screen->GetMajorHintScreen());
    ASSERT_TRUE(major);
    const boost::shared_ptr<Scene> scene = Scene::Create();
    screen->ShowHintScene(scene);
    EXPECT_EQ(major->autoHide, 300.0f);
    EXPECT_EQ(major->scene, scene);
    EXPECT_EQ(major->shows, 0);
    // ShowHintScene only hands over the scene and its time; the screen is shown at the next
    // update.
    Update();
    EXPECT_EQ(major->shows, 1);
    // An empty scene must not cause another show.
    screen->ShowHintScene({});
    Update();
    EXPECT_EQ(major->shows, 1);
}

TEST_F(PointingPromptFixture, ScreenWithoutOverlayFactoryHasNoHintScenes)
{
    SetOverlayFactory({});
    MessageScreen& plain = PushMessageScreen();
    plain.PrepareOverlays(true);
    EXPECT_FALSE(plain.GetMajorHintScreen());
    EXPECT_FALSE(
        plain.LoadFadingScene("Question", boost::shared_ptr<OverlayScreen>(new HintTest::FakeHintScene)));
    // No expectation follows: the calls only have to get through without a hint screen.
    plain.ShowHintScene(Scene::Create());
    Update();
}
} // namespace
