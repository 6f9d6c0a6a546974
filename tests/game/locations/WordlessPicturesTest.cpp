// The click that reads a thing's words (WordsOfAClickAt), on the temple entrance: a click on a shut
// eye socket reads its snake's words; a message still up after its wait fails instead of being
// clicked through; a click where no widget takes it fails instead of reading as a silent thing; and
// while the message's own lines are not drawn, neither words in its box that only begin it nor a
// hover text with all of its words drawn outside its box are read as the message's.
#include "framework/graphics/Graphics.h"
#include "framework/graphics/TRect.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/Hint.h"

#include "tests/game/app/ScreenLayout.h"
#include "tests/game/locations/B/EntranceTestSupport.h"
#include "tests/game/locations/DrawnItems.h"
#include "tests/game/locations/WordlessPictures.h"
#include "tests/support/CaughtFailures.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Points where no widget takes a click (off the screen; the socket once the entrance and every
// widget on it there take no mouse, while the HUD's buttons still do): the look fails there, naming
// the point, instead of reading the silence of nothing as a thing's.
TEST_F(WordsOfAClickTest, AClickWhereNoWidgetTakesItFails)
{
    Plox::WidgetManager& manager = *app->GetWidgetManager();
    struct Case
    {
        const char* what;
        Plox::PloxVector2 at;
        bool silenced;
    };
    const Case cases[] = {
        {"off the screen", Plox::PloxVector2(1100.0f, 384.0f), false},
        {"on the socket, where nothing takes the mouse", socket, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const int x = int(c.at.x);
        const int y = int(c.at.y);
        // Each widget the hit test finds there, top first, takes no mouse until put back.
        std::vector<Plox::Widget*> silenced;
        for (Plox::Widget* taker = nullptr;
             c.silenced && silenced.size() < 10 && (taker = manager.WidgetAtPoint(x, y, nullptr, nullptr)) != nullptr;)
        {
            taker->mMouseVisible = false;
            silenced.push_back(taker);
        }
        std::wstring words;
        const std::vector<std::string> failures =
            FailuresOf([&] { words = GameAppTest::WordsOfAClickAt(*app, *entrance, c.at, [this] { Updates(1); }); });
        for (Plox::Widget* taker : silenced)
            taker->mMouseVisible = true;
        const std::string where = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
        EXPECT_TRUE(AnyHas(failures, "no widget takes the click at " + where)) << "failures:" << AllOf(failures);
        EXPECT_EQ(words, L"");
    }
    // Put back, the socket answers with its snake's words.
    const boost::shared_ptr<ActiveObject> snake = Object("Snake_1");
    ASSERT_TRUE(snake);
    EXPECT_EQ(GameAppTest::WordsOfAClickAt(*app, *entrance, socket, [this] { Updates(1); }), snake->mwsHint);
}

class UndrawnMessageTest : public WordsOfAClickTest
{
protected:
    // Where the message's box lies (laid out for the message as it shows), then the entrance's words
    // put away and the entrance taking clicks first: the click is then made at once, and each update
    // after it (HeldUndrawn) plants the message.
    void SetUp() override
    {
        WordsOfAClickTest::SetUp();
        if (HasFatalFailure())
            return;
        entrance->ShowMessage(message, 5, 0.3f);
        box = entrance->GetHintRect();
        entrance->ClearMessageState();
        const auto ready = [this]
        { return !entrance->IsMessageShowing() && !ScreenLayout::ClickableAreas(*app->GetWidgetManager()).empty(); };
        for (int i = 0; i < 6000 && !ready(); ++i)
            Updates(1);
        ASSERT_TRUE(ready());
    }

    // One update, after which the message is up but not drawn (held at the first instant of its
    // fade-in, where it shows nothing).
    void HeldUndrawn()
    {
        Updates(1);
        if (!entrance->IsMessageShowing() || entrance->GetMessageHint()->GetText() != message)
            entrance->ShowMessage(message, 5, 0.3f);
        entrance->GetMessageHint()->Restart();
    }

    const std::wstring message = L"Planted words of a message that is never drawn.";
    Plox::TRect<float> box;
};

// Another text in the message's box draws only its first words: those are not its lines.
TEST_F(UndrawnMessageTest, WordsThatOnlyBeginTheMessageAreNotItsLines)
{
    Words begun(L"Planted");
    begun.mX = box.mX + 20.0f;
    begun.mY = box.mY + box.mHeight / 2.0f - 15.0f;
    begun.mWidth = 200;
    begun.mHeight = 30;
    app->GetWidgetManager()->InsertChild(&begun);
    std::wstring words;
    const std::vector<std::string> failures =
        FailuresOf([&] { words = GameAppTest::WordsOfAClickAt(*app, *entrance, socket, [this] { HeldUndrawn(); }); });
    const std::vector<ScreenLayout::TextBox> inBox =
        GameAppTest::TextsInMessageBox(ScreenLayout::DrawnTexts(*app), box);
    app->GetWidgetManager()->DetachChild(&begun);
    EXPECT_TRUE(failures.empty()) << "failures:" << AllOf(failures);
    EXPECT_EQ(words, L"") << "read as the message's words";
    EXPECT_TRUE(std::any_of(inBox.begin(), inBox.end(), [](const ScreenLayout::TextBox& text) { return text.text == L"Planted"; }))
        << "the planted words are not drawn in the message's box";
}

// The hover text at the pointer shows all of the message's words, outside the message's box: a
// player does not read it as the click's message, whose own lines are not drawn.
TEST_F(UndrawnMessageTest, TheMessagesWordsDrawnOutsideItsBoxAreNotItsLines)
{
    const boost::shared_ptr<Hint> hover = entrance->GetCursorObject();
    ASSERT_TRUE(hover);
    // Shown at once, at full strength, and again whenever the pointer's moves put it away.
    hover->SetFadeTime(0.0f);
    const auto heldWithHover = [this, &hover]
    {
        HeldUndrawn();
        if (!hover->IsShowing() || hover->GetText() != message)
        {
            hover->SetText(message);
            hover->Show(5);
        }
    };
    std::wstring words;
    const std::vector<std::string> failures =
        FailuresOf([&] { words = GameAppTest::WordsOfAClickAt(*app, *entrance, socket, heldWithHover); });
    EXPECT_TRUE(failures.empty()) << "failures:" << AllOf(failures);
    EXPECT_EQ(words, L"") << "the hover text was read as the message's words";
    // The plant holds: the message's words are drawn whole, and not in its box.
    const std::vector<ScreenLayout::TextBox> texts = ScreenLayout::DrawnTexts(*app);
    EXPECT_TRUE(ScreenLayout::LinesDrawn(texts, message)) << "the hover text is not drawn";
    EXPECT_FALSE(ScreenLayout::LinesDrawn(GameAppTest::TextsInMessageBox(texts, box), message))
        << "the hover text lies in the message's box";
}

} // namespace WordlessPicturesTest
