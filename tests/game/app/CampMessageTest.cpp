// A message in the camp, reached from the main menu on the sample data: its lines wrap at the
// width its frame allows, so a short sentence stays on one line instead of a narrow column of
// syllables.
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Font.h"
#include "game/core/Hint.h"
#include "game/locations/A/TLocationA.h"
#include "game/resources/ResourceGlobals.h"

#include "tests/game/app/PlayerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CampMessageTest = GameAppTest::PlayerFixture;

TEST_F(CampMessageTest, AMessageWrapsAtTheWidthOfItsFrame)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    ClickMenuButton("_root.Menu.button1");
    TLocationA* camp = nullptr;
    ASSERT_TRUE(PlayUntil(
        [&]
        {
            camp = dynamic_cast<TLocationA*>(app->GetTopScreen());
            return camp != nullptr && camp->IsSceneReady();
        },
        60.0f))
        << "the camp did not come";
    Play(1.0f);

    // The message call of the screen (the one handler under test; the clicks that lead to a
    // message differ from scene to scene), on the layout the application set from its data.
    camp->ShowMessage(L"The jungle is too dense.", 5, 0.5f);
    ASSERT_TRUE(PlayUntil([camp] { return camp->IsMessageShowing(); }, 1.0f)) << "no message showed";

    const Hint& message = *camp->GetMessageHint();
    ASSERT_NE(Res::IMAGE_HINT_FRAME, nullptr);
    EXPECT_EQ(message.GetWrapWidth(), float(Res::IMAGE_HINT_FRAME->GetWidth() - 32));
    EXPECT_EQ(message.GetText(), L"The jungle is too dense.");
    // One line and the frame's margins: the sentence is far narrower than the frame allows.
    ASSERT_TRUE(message.GetImage());
    EXPECT_LE(message.GetImage()->GetHeight(), 2 * message.GetLineHeight() + 10)
        << "the message wraps in a column narrower than its frame";
    EXPECT_GE(message.GetImage()->GetWidth(), Res::IMAGE_HINT_FRAME->GetWidth() - 32);
}

} // namespace
