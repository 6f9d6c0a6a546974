// The in-game menu as a new player meets it in the camp, through the real window: the menu and
// its question are drawn above the camp's tutorial message that shows when the menu opens, and the
// options opened from the menu go back to it with their Exit.
#include "framework/widgets/ButtonEx.h"
#include "game/core/HOSubgame.h"
#include "game/core/Item.h"
#include "game/core/ObjectsContainer.h"
#include "game/locations/A/TLocationA.h"
#include "game/screens/SettingsDialog.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/app/ScreenLayout.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace InGameMenuPlayer
{

class InGameMenuPlayerTest : public Story::StoryPlayer
{
protected:
    // A new player in the camp, a second after it was set up.
    void EnterTheCamp() { EnterTheCampAsANewPlayer(1.0f); }
    // A new player in the camp, its start hint put away, the tutorial's first message showing.
    void StartInTheCampWithItsTutorialMessage()
    {
        EnterTheCamp();
        if (HasFatalFailure())
            return;
        if (!Shown().empty())
            ClickAside();
        ASSERT_TRUE(WaitForText(L"Open the small chest.", 10.0f)) << "the tutorial's first message";
    }
};

TEST_F(InGameMenuPlayerTest, TheMenuAndItsQuestionAreDrawnAboveTheTutorialMessage)
{
    StartInTheCampWithItsTutorialMessage();
    TMenuWidget* hud = Hud();
    ASSERT_NE(hud, nullptr);
    PressKey(27);
    Play(0.3f);
    ASSERT_TRUE(hud->IsVisible());
    ClickWidget(*hud->GetExitButton());
    Play(0.5f);
    ASSERT_TRUE(hud->GetYesButton()->GetHitWhenHidden()) << "a click on Exit asks whether to leave";

    // The texts in the order they are drawn: the question comes after (above) every message.
    const std::vector<ScreenLayout::TextBox> texts = ScreenLayout::DrawnTexts(App());
    std::string order;
    for (const ScreenLayout::TextBox& text : texts)
        order += ScreenLayout::Describe(text) + "\n";
    const auto message = std::find_if(texts.rbegin(), texts.rend(), [](const ScreenLayout::TextBox& text)
                                      { return text.text == L"Open the small chest."; });
    const auto question = std::find_if(texts.rbegin(), texts.rend(), [](const ScreenLayout::TextBox& text)
                                       { return text.text.find(L"?") != std::wstring::npos; });
    ASSERT_NE(question, texts.rend()) << "the question is drawn:\n" << order;
    if (message != texts.rend())
    {
        EXPECT_GT(message - texts.rbegin(), question - texts.rbegin()) << "the message is drawn over the question:\n"
                                                                        << order;
    }
    for (const std::string& fault : ScreenLayout::TextFaults(texts))
        ADD_FAILURE() << fault;
}

TEST_F(InGameMenuPlayerTest, TheOptionsExitGoesBackToTheInGameMenu)
{
    StartInTheCampWithItsTutorialMessage();
    TMenuWidget* hud = Hud();
    ASSERT_NE(hud, nullptr);
    PressKey(27);
    Play(0.3f);
    ClickWidget(*hud->GetSettingsButton());
    Play(0.5f);
    ASSERT_TRUE(hud->GetSettingsDialog()->IsVisible()) << "the options open from the menu";
    ClickWidget(*hud->GetSettingsDialog()->GetExitButton());
    Play(0.5f);
    EXPECT_FALSE(hud->GetSettingsDialog()->IsVisible());
    ASSERT_TRUE(hud->IsVisible()) << "the options' Exit closed the in-game menu as well";
    EXPECT_TRUE(hud->GetContinueButton()->GetHitWhenHidden()) << "the menu's buttons take clicks again";

    // The menu works on: Continue closes it and the camp plays on.
    ClickWidget(*hud->GetContinueButton());
    Play(0.5f);
    EXPECT_FALSE(hud->IsVisible());
    EXPECT_FALSE(Top()->IsPaused());
}

// The camp greets a player once: quit through the menu and continued from the main menu, it comes
// back without its start message (its tutorial, not finished, starts over).
TEST_F(InGameMenuPlayerTest, TheCampContinuedDoesNotShowItsStartMessageAgain)
{
    StartInTheCampWithItsTutorialMessage();
    QuitThroughInGameMenu();
    ClickMenuButton("_root.Menu.button1");
    bool greeted = false;
    PlayUntil(
        [this, &greeted]
        {
            greeted = greeted || (TopIs("TLocationA") && Shown() == L"The camp. Something happened here.");
            return false;
        },
        15.0f);
    EXPECT_FALSE(greeted) << "the start message came again";
    EXPECT_TRUE(WaitForText(L"Open the small chest.", 5.0f)) << testing::PrintToString(Shown());
}

// The game quit while the camp's start message still shows, before its tutorial began, then
// continued: the tutorial starts over at the chest and runs once. The chest's click brings the
// excavation's prompt 2 s later (not a second copy of that step half a second after the click),
// and the tutorial waits for the excavation's click to end.
TEST_F(InGameMenuPlayerTest, ATutorialQuitBeforeItBeganRunsOnceWhenTheGameIsContinued)
{
    EnterTheCamp();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Shown(), L"The camp. Something happened here.") << "the camp's start message";
    QuitThroughInGameMenu();
    ClickMenuButton("_root.Menu.button1");
    ASSERT_TRUE(WaitForText(L"Open the small chest.", 15.0f)) << testing::PrintToString(Shown());
    auto* camp = dynamic_cast<TLocationA*>(Top());
    ASSERT_NE(camp, nullptr);
    ClickWidget(*camp->mChest->GetButton());
    Play(1.0f);
    EXPECT_NE(Shown(), L"Search the excavation.") << "the next step came a second time, at once";
    ASSERT_TRUE(WaitForText(L"Search the excavation.", 2.0f));
    Play(5.0f);
    EXPECT_FALSE(camp->mbTutorialDone) << "the tutorial ended without the excavation's click";
    EXPECT_EQ(Shown(), L"Search the excavation.");
    ClickWidget(*camp->mExcavations->GetButton());
    EXPECT_TRUE(camp->mbTutorialDone);
}

// The search's "Found!" message of its tutorial, then Escape: the menu covers the game beneath it,
// so no message of the game is drawn in the frame with the menu open (the menu's own texts are).
TEST_F(InGameMenuPlayerTest, TheMenuOpenedDuringTheSearchCoversItsFoundMessage)
{
    StartInTheCampWithItsTutorialMessage();
    auto* camp = dynamic_cast<TLocationA*>(Top());
    ASSERT_NE(camp, nullptr);
    ClickWidget(*camp->mChest->GetButton());
    ASSERT_TRUE(WaitForText(L"Search the excavation.", 4.0f));
    ClickWidget(*camp->mExcavations->GetButton());
    ASSERT_TRUE(PlayUntil([camp] { return camp->GetHoGame().IsEntered(); }, 3.0f));
    ASSERT_TRUE(WaitForText(L"Find the things on the list.", 2.0f));
    Play(0.5f);
    ClickGameAt(512, 300);
    ASSERT_TRUE(WaitForText(L"The list shows what is still hidden.", 2.0f));
    ClickGameAt(512, 300);
    ASSERT_TRUE(WaitForText(L"Click the thing the arrow points at.", 2.0f));
    boost::shared_ptr<Item> first;
    for (const auto& object : camp->GetHoGame().GetSubGame().mObjects->GetObjects())
        if ((first = boost::dynamic_pointer_cast<Item>(object)))
            break;
    ASSERT_TRUE(first);
    ClickWidget(*first->GetButton());
    first.reset();
    ASSERT_TRUE(WaitForText(L"Found! It flies into the list.", 1.0f));

    TMenuWidget* hud = Hud();
    ASSERT_NE(hud, nullptr);
    PressKey(27);
    Play(0.3f);
    ASSERT_TRUE(hud->IsVisible()) << "Escape opens the in-game menu";
    ASSERT_TRUE(hud->GetContinueButton()->GetHitWhenHidden());
    const std::vector<ScreenLayout::TextBox> texts = ScreenLayout::DrawnTexts(App());
    std::string order;
    for (const ScreenLayout::TextBox& text : texts)
        order += ScreenLayout::Describe(text) + "\n";
    for (const ScreenLayout::TextBox& text : texts)
        EXPECT_EQ(text.text.find(L"Found!"), std::wstring::npos) << "the message shows with the menu open:\n" << order;
    for (const std::string& fault : ScreenLayout::TextFaults(texts))
        ADD_FAILURE() << fault;

    // Continue: the menu goes and the search's message is there again.
    ClickWidget(*hud->GetContinueButton());
    Play(0.5f);
    EXPECT_FALSE(hud->IsVisible());
    EXPECT_EQ(Shown(), L"Found! It flies into the list.");
}

// Location E as a player enters it holds the machete in the inventory's first cell. The in-game
// menu opened by Escape has the HUD's scene drawn once more over the screen, whole: the inventory's
// bar is drawn again after the machete, over its cell, which shows the bar's picture while the
// menu is open; Continue brings the cell back as it was, pixel for pixel.
TEST_F(InGameMenuPlayerTest, TheHudsBarIsDrawnAgainOverTheInventorysCellsUnderTheMenu)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    ASSERT_TRUE(EnterLocationFromFactory("TLocationE"));
    Story::CloseLocationMessages(*this);
    Play(1.0f);
    const boost::shared_ptr<Item> machete = InInventory("Machete");
    ASSERT_TRUE(machete);
    ASSERT_TRUE(machete->GetTransform());
    const Plox::PloxVector2 at = machete->GetTransform()->GetAbsolutePosition();
    const int left = int(at.x) - machete->miWidth / 2;
    const int top = int(at.y) - machete->miHeight / 2;
    ASSERT_GT(machete->miWidth, 0);
    // The bar's draws after the machete's, and whether one of them lies over the machete.
    const auto barsOverTheMachete = [this, at]
    {
        const std::vector<Plox::DrawnPicture> pictures = ScreenLayout::DrawnPictures(App());
        const auto isMachete = [](const Plox::DrawnPicture& p) { return p.name.find("MACHETE") != std::string::npos; };
        const auto drawn = std::find_if(pictures.begin(), pictures.end(), isMachete);
        EXPECT_NE(drawn, pictures.end()) << "the machete is drawn";
        int over = 0;
        for (auto p = drawn; p != pictures.end(); ++p)
            if (p->name.find("IMAGE_GUI_STUFFS") != std::string::npos && at.x >= p->bounds.mX &&
                at.x < p->bounds.mX + p->bounds.mWidth && at.y >= p->bounds.mY && at.y < p->bounds.mY + p->bounds.mHeight)
                ++over;
        return over;
    };
    EXPECT_EQ(barsOverTheMachete(), 0) << "without the menu the bar lies under the items";
    const ImageLib::ImagePtr before = DrawnFrame();
    ASSERT_NE(before, nullptr);
    const auto changedInTheCell = [&](const ImageLib::Image& frame)
    {
        int changed = 0;
        for (int y = std::max(0, top); y < std::min(768, top + machete->miHeight); ++y)
            for (int x = std::max(0, left); x < std::min(1024, left + machete->miWidth); ++x)
                changed += PixelAt(*before, x, y) != PixelAt(frame, x, y) ? 1 : 0;
        return changed;
    };

    TMenuWidget* hud = Hud();
    ASSERT_NE(hud, nullptr);
    PressKey(27);
    Play(0.3f);
    ASSERT_TRUE(hud->IsVisible()) << "Escape opens the in-game menu";
    EXPECT_EQ(barsOverTheMachete(), 1) << "the HUD's scene is drawn again with its bar";
    const ImageLib::ImagePtr under = DrawnFrame();
    ASSERT_NE(under, nullptr);
    EXPECT_GT(changedInTheCell(*under), 0) << "the bar drawn again covers the machete's cell";

    ClickWidget(*hud->GetContinueButton());
    Play(0.5f);
    ASSERT_FALSE(hud->IsVisible());
    const ImageLib::ImagePtr after = DrawnFrame();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(changedInTheCell(*after), 0) << "the machete's cell is back as it was";
}

} // namespace InGameMenuPlayer
