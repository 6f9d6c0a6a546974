// The main menu at rest is neither painted nor presented again: a frame goes to the window only
// when what the menu shows changes (a clip hidden, the pointer over a button, a fade), and at
// least once a second as the loop's keep-alive.
#include "framework/graphics/DDInterface.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFaderInf.h"
#include "framework/widgets/ButtonEx.h"
#include "game/screens/ScenePictureState.h"

#include "tests/game/app/PlayerTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace IdleMenuPresent
{

class IdleMenuPresentTest : public GameAppTest::PlayerFixture
{
protected:
    std::uint64_t Presents() { return app->GetDDInterface()->GetDisplay2D().PresentCount(); }

    // The sample menu's glows pulse for ever, which is a change in every frame: they are
    // stopped where they stand, as in a menu whose data has no pulsing glow (a prepared state).
    static void StopFaders(const Clip& clip)
    {
        if (auto* fader = dynamic_cast<Plox::TFaderInf*>(clip.GetContent().get()))
            fader->SetFinished(true);
        for (int i = 0; i < clip.GetChildCount(); ++i)
            if (const auto* child = dynamic_cast<const Clip*>(clip.GetChild(i).get()))
                StopFaders(*child);
    }
};

TEST_F(IdleMenuPresentTest, AnUnchangedMenuIsNotPresentedAndAChangeIs)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    ASSERT_FALSE(app->GetDDInterface()->mb3DActive) << "the test counts the 2-D path's presents";
    ASSERT_NE(Menu(), nullptr);
    const auto scene = Menu()->GetMenuScene();
    // The intro moves, the menu's waver and the restored profile come to rest; the glows, started
    // again when the waver dies out, are stopped at every update.
    std::uint64_t last = 0;
    int sameFor = 0;
    ASSERT_TRUE(PlayUntil(
        [&]
        {
            StopFaders(*scene->GetRoot());
            const std::uint64_t now = ReadScenePictureState(*scene).fingerprint;
            sameFor = now == last ? sameFor + 1 : 0;
            last = now;
            return sameFor >= 50;
        },
        30.0f))
        << "the menu never came to rest";

    // Half a second at rest: nothing painted, nothing presented.
    std::uint64_t before = Presents();
    Play(0.5f);
    EXPECT_EQ(Presents(), before) << "an unchanged menu was presented again";

    // A clip hidden by the game: the next drawn frame is presented, then the menu rests again.
    const auto bar = scene->GetClipAs("_root.Bar");
    ASSERT_TRUE(bar);
    bar->SetVisible(false);
    before = Presents();
    Play(0.2f);
    EXPECT_EQ(Presents(), before + 1) << "a hidden clip was not presented once";
    before = Presents();
    Play(0.5f);
    EXPECT_EQ(Presents(), before) << "the menu went on presenting after the change";

    // The pointer moved over the Play button (which lights it): presented.
    before = Presents();
    HoverGameAt(MiddleOf(*Menu()->GetPlayButton()).x, MiddleOf(*Menu()->GetPlayButton()).y);
    Play(0.2f);
    EXPECT_GT(Presents(), before) << "the pointer's move was never presented";

    // The loop's keep-alive: at least one frame a second even at rest.
    Play(0.5f);
    before = Presents();
    Play(1.1f);
    EXPECT_GE(Presents(), before + 1);
    EXPECT_LE(Presents(), before + 2);
}

} // namespace IdleMenuPresent
