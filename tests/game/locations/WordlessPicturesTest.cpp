// The click that reads a thing's words (WordsOfAClickAt), on the temple entrance: a click on a shut
// eye socket reads its snake's words; a message still up after its wait fails instead of being
// clicked through, and words only begun by another text drawn on the screen are not read as the
// message's, whose own lines are not drawn.
#include "framework/graphics/Graphics.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/Hint.h"

#include "tests/game/app/ScreenLayout.h"
#include "tests/game/locations/B/EntranceTestSupport.h"
#include "tests/game/locations/DrawnItems.h"
#include "tests/game/locations/WordlessPictures.h"
#include "tests/support/CaughtFailures.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace WordlessPicturesTest
{

using PloxTest::AllOf;
using PloxTest::AnyHas;
using PloxTest::FailuresOf;

// A widget that takes no click and shows one line of words in the hint font.
class Words : public Plox::Widget
{
public:
    explicit Words(std::wstring text) : mText(std::move(text)) { mMouseVisible = false; }
    void Paint(Plox::Graphics* g) override
    {
        g->SetFont(GetHintFont());
        g->SetColor(Plox::Color(255, 255, 255));
        g->DrawString(mText, 4, mHeight / 2);
    }

private:
    std::wstring mText;
};

class WordsOfAClickTest : public EntranceTest::EntranceFixture
{
protected:
    void SetUp() override
    {
        EntranceFixture::SetUp();
        if (HasFatalFailure())
            return;
        entrance = Enter();
        ASSERT_TRUE(entrance);
        Updates(10);
        const std::vector<Plox::PloxVector2> at = GameAppTest::DrawnMiddlesOf(*app, "IMAGE_SAMPLE_B_Eye_Blue");
        ASSERT_EQ(at.size(), 1u);
        socket = at.front();
    }

    // The blue eye socket's middle, where it is drawn; its click answers with the first snake's words.
    Plox::PloxVector2 socket;
};

TEST_F(WordsOfAClickTest, AClickOnAThingReadsTheWordsItsMessageDraws)
{
    const boost::shared_ptr<ActiveObject> snake = Object("Snake_1");
    ASSERT_TRUE(snake);
    ASSERT_FALSE(snake->mwsHint.empty());
    EXPECT_EQ(GameAppTest::WordsOfAClickAt(*app, *entrance, socket, [this] { Updates(1); }), snake->mwsHint);
}

// A message that comes back at every update stays up after it is put away: the click would land on
// it, so the look fails and reads nothing.
TEST_F(WordsOfAClickTest, AMessageStillUpAfterItsWaitFailsTheClick)
{
    const std::wstring old = L"An old message that keeps coming back.";
    entrance->ShowMessage(old, 5, 0.3f);
    Updates(50);
    const auto keepShowing = [this, &old]
    {
        Updates(1);
        if (!entrance->IsMessageShowing())
            entrance->ShowMessage(old, 5, 0.3f);
    };
    std::wstring words;
    const std::vector<std::string> failures =
        FailuresOf([&] { words = GameAppTest::WordsOfAClickAt(*app, *entrance, socket, keepShowing); });
    EXPECT_TRUE(AnyHas(failures, "is still up 50 updates after it was put away")) << "failures:" << AllOf(failures);
    EXPECT_EQ(words, L"");
}

// The click's message is up but never drawn (held at the first instant of its fade-in, where it
// shows nothing), while another text on the screen draws its first words: those are not its lines.
TEST_F(WordsOfAClickTest, WordsThatOnlyBeginTheMessageAreNotItsLines)
{
    const std::wstring message = L"Planted words of a message that is never drawn.";
    Words begun(L"Planted");
    begun.mX = 40;
    begun.mY = 40;
    begun.mWidth = 200;
    begun.mHeight = 30;
    app->GetWidgetManager()->InsertChild(&begun);
    // The entrance's own words put away and the entrance taking clicks first: the click is then
    // made at once, and each update after it plants the message.
    entrance->ClearMessageState();
    const auto ready = [this]
    { return !entrance->IsMessageShowing() && !ScreenLayout::ClickableAreas(*app->GetWidgetManager()).empty(); };
    for (int i = 0; i < 6000 && !ready(); ++i)
        Updates(1);
    ASSERT_TRUE(ready());
    const auto heldUndrawn = [this, &message]
    {
        Updates(1);
        if (!entrance->IsMessageShowing() || entrance->GetMessageHint()->GetText() != message)
            entrance->ShowMessage(message, 5, 0.3f);
        entrance->GetMessageHint()->Restart();
    };
    std::wstring words;
    const std::vector<std::string> failures =
        FailuresOf([&] { words = GameAppTest::WordsOfAClickAt(*app, *entrance, socket, heldUndrawn); });
    app->GetWidgetManager()->DetachChild(&begun);
    EXPECT_TRUE(failures.empty()) << "failures:" << AllOf(failures);
    EXPECT_EQ(words, L"") << "read as the message's words";
}

} // namespace WordlessPicturesTest
