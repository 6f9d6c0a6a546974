#include "OverlayTestSupport.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/screens/cFadingSceneScreen.h"
#include "game/screens/cScreensManager.h"

#include <gtest/gtest.h>

namespace
{
// A game screen with the real overlay classes installed, its overlays built, and its overlay
// manager and major-hint screen at hand.
class OverlayFixture : public OverlayTest::OverlayScreenFixture
{
protected:
    void SetUp() override
    {
        OverlayScreenFixture::SetUp();
        manager = dynamic_cast<cScreensManager*>(screen->GetScreensManager().get());
        major = boost::dynamic_pointer_cast<cFadingSceneScreen>(screen->GetMajorHintScreen());
    }

    // How many of the host manager's children are the scene screen's full-window catchers.
    int CountCatchersInManager() const
    {
        int count = 0;
        for (const auto& button : major->GetButtons())
            if (button->GetParent() == &host.manager)
                ++count;
        return count;
    }

    // An empty scene with a root clip to tint.
    boost::shared_ptr<Scene> RootScene()
    {
        const boost::shared_ptr<Scene> scene = Scene::Create();
        EXPECT_TRUE(scene->LoadScene(WriteScene("hint")));
        return scene;
    }

    cScreensManager* manager = nullptr;
    boost::shared_ptr<cFadingSceneScreen> major;
};

// A plain fading screen with one flag per on-hide call.
struct FadingProbe
{
    FadingProbe()
    {
        screen.SetVisible(false);
        screen.SetAlpha(0.0f);
    }
    void ArmOnHide()
    {
        screen.SetOnHide([this] { ++hides; });
    }
    cFadingScreen screen;
    int hides = 0;
};
} // namespace

TEST(FadingScreenTest, ShowRisesFromCurrentAlphaAndHideStaysVisibleUntilZero)
{
    FadingProbe probe;
    probe.screen.Show();
    EXPECT_TRUE(probe.screen.IsVisible());
    probe.screen.Update(0.25f);
    EXPECT_FLOAT_EQ(probe.screen.GetAlpha(), 0.25f);
    probe.screen.Update(1.0f);
    EXPECT_FLOAT_EQ(probe.screen.GetAlpha(), 1.0f);
    EXPECT_FALSE(probe.screen.IsFading());

    probe.ArmOnHide();
    probe.screen.Hide();
    probe.screen.Update(0.5f);
    EXPECT_TRUE(probe.screen.IsVisible());
    EXPECT_EQ(probe.hides, 0);
    // Show during the fall is ignored: the screen is still visible.
    probe.screen.Show();
    probe.screen.Update(0.6f);
    EXPECT_FALSE(probe.screen.IsVisible());
    EXPECT_FLOAT_EQ(probe.screen.GetAlpha(), 0.0f);
    EXPECT_EQ(probe.hides, 1);
    // The callback ran once and was cleared.
    probe.screen.Show();
    probe.screen.Hide();
    probe.screen.Update(5.0f);
    EXPECT_EQ(probe.hides, 1);
}

TEST(FadingScreenTest, HideDuringRiseFallsFromCurrentAlpha)
{
    FadingProbe probe;
    probe.screen.Show();
    probe.screen.Update(0.4f);
    probe.screen.Hide();
    probe.screen.Update(0.1f);
    EXPECT_NEAR(probe.screen.GetAlpha(), 0.3f, 1e-6f);
    EXPECT_TRUE(probe.screen.IsVisible());
    probe.screen.Update(0.3f);
    EXPECT_FALSE(probe.screen.IsVisible());
}

TEST(FadingScreenTest, SettingTheCurrentFlagRunsNoCallback)
{
    FadingProbe probe;
    probe.ArmOnHide();
    probe.screen.SetVisible(false);
    EXPECT_EQ(probe.hides, 0);
    probe.screen.SetVisible(true);
    probe.screen.SetVisible(true);
    probe.screen.SetVisible(false);
    EXPECT_EQ(probe.hides, 1);
}

TEST(FadingScreenTest, UnregisteredSceneScreenMakesNoButton)
{
    cFadingSceneScreen screen;
    screen.CreateButtons();
    EXPECT_TRUE(screen.GetButtons().empty());
    EXPECT_FALSE(screen.IsVisible());
    EXPECT_FLOAT_EQ(screen.GetAlpha(), 0.0f);
}

TEST_F(OverlayFixture, MajorHintIsAHiddenSceneScreenWithOneFullWindowCatcher)
{
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(major);
    EXPECT_EQ(major->GetOwner(), manager);
    EXPECT_EQ(manager->Find("MajorHint"), screen->GetMajorHintScreen());
    EXPECT_FALSE(major->IsVisible());
    EXPECT_FLOAT_EQ(major->GetAlpha(), 0.0f);
    ASSERT_EQ(major->GetButtons().size(), 1u);
    const auto& catcher = major->GetButtons()[0];
    EXPECT_EQ(catcher->GetParent(), &host.manager);
    EXPECT_EQ(catcher->GetBounds(), Plox::TRect<int>(0, 0, 1024, 768));
    EXPECT_FALSE(catcher->IsVisible());
    EXPECT_TRUE(catcher->GetHitWhenHidden());
    EXPECT_TRUE(catcher->IsDisabled());
    EXPECT_TRUE(catcher->mExclusiveAllowed);
}

TEST_F(OverlayFixture, RebuildingOverlaysKeepsOneCatcher)
{
    // Every rebuild of the game screen's overlays and every second registration under the name
    // makes the scene screen build its button again: the old one goes each time.
    for (int i = 0; i < 10; ++i)
    {
        screen->PrepareOverlays(true);
        EXPECT_EQ(
            screen->LoadFadingScene("MajorHint", boost::shared_ptr<OverlayScreen>(new cFadingSceneScreen)),
            screen->GetMajorHintScreen());
    }
    EXPECT_EQ(manager->GetCount(), 1u);
    EXPECT_EQ(major->GetButtons().size(), 1u);
    EXPECT_EQ(CountCatchersInManager(), 1);
}

TEST_F(OverlayFixture, RegistrationRules)
{
    EXPECT_FALSE(manager->Add("Empty", {}));
    EXPECT_FALSE(manager->Find("Empty"));
    const boost::shared_ptr<OverlayScreen> second(new cFadingSceneScreen);
    EXPECT_EQ(manager->Add("Second", second), second);
    EXPECT_EQ(manager->GetCount(), 2u);
    auto* secondScreen = dynamic_cast<cScreen*>(second.get());
    EXPECT_EQ(secondScreen->GetOwner(), manager);
    manager->Clear();
    EXPECT_EQ(secondScreen->GetOwner(), nullptr);
    EXPECT_EQ(major->GetOwner(), nullptr);
    EXPECT_FALSE(manager->Find("MajorHint"));
}

TEST_F(OverlayFixture, HintSceneFadesInTintsItsSceneAndClosesOnAClick)
{
    const boost::shared_ptr<Scene> scene = RootScene();
    screen->ShowHintScene(scene);
    Update();
    EXPECT_TRUE(major->IsVisible());
    EXPECT_FALSE(major->GetButtons()[0]->IsDisabled());
    EXPECT_GT(major->GetAutoHideRemaining(), 299.0f);
    // Half a second at speed 2 brings the alpha to 1.
    Update(60);
    EXPECT_FLOAT_EQ(major->GetAlpha(), 1.0f);
    EXPECT_EQ(major->GetTint(), 0xFFFFFFFFu);
    ASSERT_TRUE(scene->GetRoot());
    EXPECT_EQ(scene->GetRoot()->GetOwnColor().mAlpha, 255);

    // A press anywhere starts the fall; the screen stays visible until it ends.
    major->GetButtons()[0]->OnMouseDownButton(10, 10, 0, 1);
    Update(10);
    EXPECT_TRUE(major->IsVisible());
    EXPECT_LT(major->GetAlpha(), 1.0f);
    EXPECT_EQ(major->GetTint() >> 24, static_cast<std::uint32_t>(major->GetAlpha() * 255.0f));
    Update(50);
    EXPECT_FALSE(major->IsVisible());
    EXPECT_TRUE(major->GetButtons()[0]->IsDisabled());
}

TEST_F(OverlayFixture, AutoHideCountsFromTheLastShow)
{
    major->SetScene(RootScene());
    major->SetAutoHideTime(0.2f);
    major->Show();
    Update(15);
    EXPECT_TRUE(major->IsVisible());
    major->Hide();
    Update(60);
    EXPECT_FALSE(major->IsVisible());
    major->Show();
    EXPECT_FLOAT_EQ(major->GetAutoHideRemaining(), 0.2f);
    Update(21);
    EXPECT_LT(major->GetAutoHideRemaining(), 0.0f);
    Update(60);
    EXPECT_FALSE(major->IsVisible());
}

TEST_F(OverlayFixture, ManagerAdvancesByTheGameClock)
{
    // A fresh manager's first update takes the whole clock as its step.
    Plox::GameClock::Instance().SetSeconds(0.5f);
    cScreensManager fresh(*screen);
    auto fading = boost::shared_ptr<cFadingSceneScreen>(new cFadingSceneScreen);
    fresh.Add("Probe", fading);
    fading->Show();
    fresh.Update();
    EXPECT_FLOAT_EQ(fading->GetAlpha(), 1.0f);
    fading->Hide();
    Plox::GameClock::Instance().SetSeconds(0.75f);
    fresh.Update();
    EXPECT_FLOAT_EQ(fading->GetAlpha(), 0.5f);
    // The frame time passed to the screen plays no part.
    fresh.Update();
    EXPECT_FLOAT_EQ(fading->GetAlpha(), 0.5f);
}
