#include "game/screens/cQuestionScreen.h"
#include "HudTestSupport.h"
#include "MenuTestSupport.h"
#include "OverlayTestSupport.h"

#include "framework/base/PakInterface.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ScreenTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Content that remembers the matrix it was last drawn with.
class MatrixProbe : public Plox::TClipContent
{
public:
    Plox::TClipContent* Clone() const override { return nullptr; }
    void Draw(Plox::Graphics*, const Plox::PloxMatrix3& matrix) override
    {
        drawn = matrix;
        ++draws;
    }
    Plox::PloxMatrix3 drawn;
    int draws = 0;
};

// A game screen with the real overlays and a question screen registered as the HUD does it.
class QuestionScreenTest : public OverlayTest::OverlayScreenFixture
{
protected:
    void SetUp() override
    {
        OverlayScreenFixture::SetUp();
        question = boost::dynamic_pointer_cast<cQuestionScreen>(
            screen->LoadFadingScene("Question", boost::shared_ptr<OverlayScreen>(new cQuestionScreen)));
    }
    // A page with one clip at (x, y) in window coordinates, holding a probe.
    boost::shared_ptr<Scene> Page(const std::string& name, int x = 512, int y = 384)
    {
        const std::string item = "<clip name=\"Item\" transx=\"" + std::to_string(x) + "\" transy=\"" +
                                 std::to_string(y) + "\"/>";
        const boost::shared_ptr<Scene> page = cQuestionScreen::LoadPage(WriteScene(name, item));
        EXPECT_TRUE(page);
        if (page)
        {
            if (const auto clip = page->GetClipAs("_root.Item"))
                clip->SetContent(probes.emplace_back(new MatrixProbe));
        }
        return page;
    }

    boost::shared_ptr<cQuestionScreen> question;
    std::vector<boost::shared_ptr<MatrixProbe>> probes;
};
} // namespace

TEST_F(QuestionScreenTest, RegisteredHiddenWithACatcherAndAPageButton)
{
    ASSERT_TRUE(question);
    EXPECT_FALSE(question->IsVisible());
    EXPECT_FLOAT_EQ(question->GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(question->GetFadeSpeed(), 2.0f);
    ASSERT_EQ(question->GetButtons().size(), 2u);
    EXPECT_EQ(question->GetCatcher()->GetBounds(), Plox::TRect<int>(0, 0, 1024, 768));
    EXPECT_EQ(question->GetPageButton()->GetBounds(), Plox::TRect<int>(448, 640, 140, 40));
    for (const auto& button : question->GetButtons())
    {
        EXPECT_FALSE(button->IsVisible());
        EXPECT_TRUE(button->IsDisabled());
        EXPECT_TRUE(button->mExclusiveAllowed);
    }
    EXPECT_FALSE(question->GetPageButton()->GetHitWhenHidden()) << "no second page yet";

    // Registering again under the name rebuilds the pair instead of adding another.
    for (int i = 0; i < 5; ++i)
        screen->LoadFadingScene("Question", boost::shared_ptr<OverlayScreen>(new cQuestionScreen));
    EXPECT_EQ(question->GetButtons().size(), 2u);
}

TEST_F(QuestionScreenTest, PagesAreClampedAndCentred)
{
    struct Case
    {
        int index;
        int slot;
    };
    for (const Case& c : {Case{-3, 0}, Case{0, 0}, Case{1, 1}, Case{7, 1}})
    {
        const boost::shared_ptr<Scene> page = Page("page" + std::to_string(c.index), 600, 400);
        question->SetPage(c.index, page);
        EXPECT_EQ(question->GetPage(c.slot), page) << c.index;
        const Plox::PloxVector2 at = page->GetClipAs("_root.Item")->GetPosition();
        EXPECT_FLOAT_EQ(at.x, 88.0f);
        EXPECT_FLOAT_EQ(at.y, 16.0f);
    }
    EXPECT_TRUE(question->GetPageButton()->GetHitWhenHidden());
    question->SetPage(1, {});
    EXPECT_FALSE(question->GetPageButton()->GetHitWhenHidden());
    EXPECT_FALSE(cQuestionScreen::LoadPage(dir.Path().string() + "/missing.xml"));
}

TEST_F(QuestionScreenTest, ZoomsOutOfTheQuestionButtonAndBack)
{
    question->SetPage(0, Page("only"));
    question->Show();
    EXPECT_TRUE(question->IsVisible());
    EXPECT_FLOAT_EQ(question->GetScale(), 0.01f);
    EXPECT_FLOAT_EQ(question->GetScaleRate(), 2.0f);
    EXPECT_FLOAT_EQ(question->GetShowTime(), 10000.0f);

    // At the smallest scale the page sits on the question button.
    question->Draw(nullptr);
    ASSERT_EQ(probes[0]->draws, 1);
    EXPECT_NEAR(probes[0]->drawn.GetTranslation().x, 352.0f * 0.01f + 160.0f, 1e-3f);
    EXPECT_NEAR(probes[0]->drawn.GetTranslation().y, -346.0f * 0.01f + 730.0f, 1e-3f);

    Update(25);
    EXPECT_GT(question->GetScale(), 0.4f);
    EXPECT_LT(question->GetScale(), 0.6f);
    EXPECT_EQ(question->GetLastColor() >> 24, static_cast<std::uint32_t>(question->GetAlpha() * 255.0f));
    Update(30);
    EXPECT_FLOAT_EQ(question->GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(question->GetScaleRate(), 0.0f);
    EXPECT_FLOAT_EQ(question->GetAlpha(), 1.0f);
    EXPECT_EQ(question->GetLastColor(), 0xFFFFFFFFu);
    question->Draw(nullptr);
    EXPECT_NEAR(probes[0]->drawn.GetTranslation().x, 512.0f, 1e-3f);
    EXPECT_NEAR(probes[0]->drawn.GetTranslation().y, 384.0f, 1e-3f);

    // With one page the page button is not there: a click on its place closes the overlay.
    Click(500, 660);
    EXPECT_EQ(question->GetPageIndex(), 0);
    EXPECT_FLOAT_EQ(question->GetScaleRate(), -2.0f);
    Update(25);
    EXPECT_TRUE(question->IsVisible()) << "visible until the fade ends";
    Update(30);
    EXPECT_FALSE(question->IsVisible());
    EXPECT_FLOAT_EQ(question->GetScale(), 0.01f);
    EXPECT_FLOAT_EQ(question->GetScaleRate(), 0.0f);
    const int draws = probes[0]->draws;
    question->Draw(nullptr);
    EXPECT_EQ(probes[0]->draws, draws) << "a hidden overlay draws nothing";
    EXPECT_TRUE(question->GetCatcher()->IsDisabled());
}

TEST_F(QuestionScreenTest, PageButtonAlternatesAndAClickElsewhereCloses)
{
    question->SetPage(0, Page("first"));
    question->SetPage(1, Page("second"));
    question->Show();
    Update(60);
    for (int expected : {1, 0, 1})
    {
        Click(500, 660);
        EXPECT_EQ(question->GetPageIndex(), expected);
        EXPECT_FLOAT_EQ(question->GetScaleRate(), 0.0f) << "flipping keeps the overlay open";
    }
    // Only the current page is tinted and drawn.
    Update();
    question->Draw(nullptr);
    EXPECT_EQ(probes[1]->draws, 1);
    EXPECT_EQ(probes[0]->draws, 0);

    Click(100, 100);
    Update(60);
    EXPECT_FALSE(question->IsVisible());
    // The page index stays for the next opening.
    question->Show();
    EXPECT_EQ(question->GetPageIndex(), 1);
}

TEST_F(QuestionScreenTest, ShowWhileOpenOnlyRenewsTheShowTime)
{
    question->SetPage(0, Page("page"));
    question->Show();
    Update(60);
    question->Show();
    EXPECT_FLOAT_EQ(question->GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(question->GetScaleRate(), 0.0f);
    EXPECT_FLOAT_EQ(question->GetShowTime(), 10000.0f);
    // Hiding a hidden overlay changes nothing.
    question->Hide();
    Update(60);
    question->Hide();
    EXPECT_FLOAT_EQ(question->GetScale(), 0.01f);
    EXPECT_FLOAT_EQ(question->GetScaleRate(), 0.0f);
}

namespace
{
// The game screen with the HUD the game spawns for it, the help pages open and the mouse resting
// on one of the overlay's buttons, so that taking the buttons off the manager reports a mouse
// leave to their listener.
class QuestionScreenLifetimeTest : public HudTest::HudFixture
{
protected:
    struct Held
    {
        boost::shared_ptr<TMenuIntereface> hud;
        boost::shared_ptr<cQuestionScreen> question;
        // The help pages' buttons and the HUD's own (notebook, in-game menu, help), all made by
        // and reporting to the screen.
        std::vector<boost::weak_ptr<Plox::ButtonEx>> buttons;
    };

    Held OpenHelpOnAFreshScreen()
    {
        ScreenTest::TestScreen& screen = Push();
        Held held;
        held.hud = screen.GetHud();
        held.question = HudOf(screen).GetQuestionScreen();
        EXPECT_TRUE(held.question);
        if (!held.question)
            return held;
        held.buttons.assign(held.question->GetButtons().begin(), held.question->GetButtons().end());
        const TMenuWidget& hud = HudOf(screen);
        for (const auto& button :
             {hud.GetNotebookButton(), hud.GetMenuButton(), hud.GetQuestionButton(), hud.GetMenuBackdrop()})
            held.buttons.push_back(button);
        held.question->Show();
        Update(60);
        host.manager.DispatchMouseMotion(100, 100);
        EXPECT_EQ(host.manager.GetHoverWidget(), held.question->GetCatcher().get());
        return held;
    }
    void DropScreen()
    {
        for (const auto& screen : screens)
            host.manager.DetachChild(screen.get());
        screens.clear();
    }
};
} // namespace

// Whichever of the game screen, its HUD and the HUD's help pages goes first, no button is left
// on the manager reporting to a screen that is gone, and letting the rest go later calls nothing
// dead.
TEST_F(QuestionScreenLifetimeTest, TheScreenHudAndHelpPagesGoInAnyOrder)
{
    enum class Last
    {
        Question,
        Hud
    };
    struct Case
    {
        const char* order;
        bool keepHud;
        bool keepQuestion;
        bool questionBeforeScreen;
        Last last;
    };
    for (const Case& c : {Case{"screen, help pages, HUD", true, true, false, Last::Hud},
                          Case{"screen, HUD, help pages", true, true, false, Last::Question},
                          Case{"screen, then HUD with its help pages", true, false, false, Last::Hud},
                          Case{"screen, then help pages", false, true, false, Last::Question},
                          Case{"help pages, screen, HUD", true, true, true, Last::Hud},
                          Case{"screen with everything", false, false, false, Last::Hud}})
    {
        SCOPED_TRACE(c.order);
        Held held = OpenHelpOnAFreshScreen();
        ASSERT_TRUE(held.question);
        if (!c.keepHud)
            held.hud.reset();
        if (!c.keepQuestion)
            held.question.reset();
        if (c.questionBeforeScreen)
            held.question.reset();
        DropScreen();

        ScreenTest::ExpectButtonsOffTheManager(host.manager, held.buttons, 120, 120);

        if (c.last == Last::Hud)
        {
            held.question.reset();
            held.hud.reset();
        }
        else
        {
            held.hud.reset();
            held.question.reset();
        }
        held.buttons.clear();
    }
}

TEST(QuestionHintsSampleDataTest, EveryHelpFileTheMinigamesNameLoads)
{
    ASSERT_TRUE(MenuTest::MountSampleProperties());
    for (const char* name : {"Wheels", "Matching", "Trap1", "Trap2", "Sliders", "Rotate", "Riddle",
                             "HiddenMatchingEl", "Order", "Memo", "Labirynth"})
    {
        const auto page = cQuestionScreen::LoadPage("properties/QuestionHints/" + std::string(name) + ".xml");
        ASSERT_TRUE(page) << name;
        EXPECT_TRUE(page->GetClip("_root.Frame")) << name;
        // The frame and at least two labelled pictures (texts need their font loaded).
        EXPECT_GE(page->GetRoot()->GetChildCount(), 3) << name;
    }
    GetPakInterface()->UnmountAll();
}
