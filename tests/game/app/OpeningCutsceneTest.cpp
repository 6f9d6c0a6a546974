// The opening cutscene as a new player meets it after Play: its figure stays in view through its
// part, the Skip button is drawn over it, and a click on Skip ends it and brings the camp.
#include "game/core/ActiveObject.h"
#include "game/locations/A/TLocationA.h"
#include "game/screens/Cutscene.h"
#include "game/screens/TMenuWidget.h"
#include "framework/widgets/ButtonEx.h"

#include "tests/game/app/PlayerTestSupport.h"

#include <gtest/gtest.h>

namespace OpeningCutsceneTest
{

using OpeningCutsceneTest = GameAppTest::PlayerFixture;

TEST_F(OpeningCutsceneTest, TheFigureStaysInViewAndSkipEndsIt)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    ClickMenuButton("_root.Menu.button1");
    const auto cutscene = [this] { return dynamic_cast<Cutscene*>(app->GetTopScreen()); };
    ASSERT_TRUE(PlayUntil([&] { return cutscene() != nullptr; }, 10.0f)) << "Play started no cutscene";
    ASSERT_TRUE(cutscene()->GetSkipButton()) << "the cutscene has no Skip button";

    // The figure stands at (300, 500) on a flat background for the first four seconds; the
    // background's own colour is read where nothing else is drawn.
    for (const float at : {1.0f, 2.0f, 3.0f})
    {
        SCOPED_TRACE(at);
        Play(1.0f);
        const ImageLib::ImagePtr frame = DrawnFrame();
        ASSERT_TRUE(frame);
        const std::uint32_t background = PixelAt(*frame, 1000, 400);
        EXPECT_LT(ShareOfColour(*frame, 280, 480, 40, 40, background), 0.5f) << "the figure is not drawn";
        EXPECT_LT(ShareOfColour(*frame, 930, 720, 40, 20, background), 0.5f) << "the Skip button is not drawn";
    }

    // Skip, clicked where it is drawn, ends the cutscene long before its seven seconds.
    ClickWidget(*cutscene()->GetSkipButton()->GetButton());
    EXPECT_TRUE(PlayUntil([this] { return dynamic_cast<TLocationA*>(app->GetTopScreen()) != nullptr; }, 1.5f))
        << "Skip did not end the cutscene";

    // The camp keeps its finished cutscene, but none of the cutscene's buttons and catchers stay
    // on the screen to take the clicks meant for the camp.
    auto* camp = dynamic_cast<TLocationA*>(app->GetTopScreen());
    ASSERT_NE(camp, nullptr);
    ASSERT_TRUE(PlayUntil([camp] { return camp->IsSceneReady(); }, 30.0f));
    const boost::shared_ptr<Cutscene> finished = camp->GetCutscene();
    ASSERT_TRUE(finished);
    auto* hud = dynamic_cast<TMenuWidget*>(finished->GetHud().get());
    ASSERT_NE(hud, nullptr);
    for (const auto& button : {hud->GetInputBlocker(), hud->GetMenuBackdrop(), hud->GetTrophyCatcher(),
                               hud->GetResetButton(), finished->GetSkipButton()->GetButton()})
    {
        ASSERT_TRUE(button);
        EXPECT_EQ(button->GetParent(), nullptr) << "a button of the finished cutscene stays on the screen";
    }
}

} // namespace OpeningCutsceneTest
