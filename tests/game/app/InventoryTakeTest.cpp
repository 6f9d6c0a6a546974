// The camp's first item, reached as a new player reaches it on the sample data through the real
// application: the opening cutscene, the tutorial's chest and excavation, the search, then the
// first trophy's tutorial, which asks for the hat and so for the trophy room and back. The chest
// key then lies in the inventory, clear of every HUD button, and a plain click on it takes it into
// the hand, which shows it under the pointer at once, over the strip.
#include "framework/graphics/Image.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/Hint.h"
#include "game/core/HOSubgame.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PointingHint.h"
#include "game/locations/A/TLocationA.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/app/PlayerTestSupport.h"
#include "tests/game/app/ScreenLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace InventoryTakeTest
{

class InventoryTakeTest : public GameAppTest::PlayerFixture
{
protected:
    TLocationA* Camp() const { return dynamic_cast<TLocationA*>(app->GetTopScreen()); }
    std::wstring BoxText() const
    {
        TLocationA* camp = Camp();
        return camp != nullptr && camp->IsMessageBoxShowing() ? camp->GetMessageBoxHint()->GetText()
                                                              : std::wstring();
    }
    bool TopIs(const char* className) const
    {
        const auto* top = dynamic_cast<const GamesBase*>(app->GetTopScreen());
        return top != nullptr && std::string(top->GetClassName()) == className;
    }

    // From the main menu to the end of the camp's search, every step a click.
    void PlayTheCampTutorialAndSearch()
    {
        ClickMenuButton("_root.Menu.button1");
        ASSERT_TRUE(PlayUntil([this] { return Camp() != nullptr && Camp()->IsSceneReady(); }, 60.0f))
            << "the camp did not come";
        ASSERT_TRUE(PlayUntil([this] { return !BoxText().empty(); }, 5.0f)) << "no start message";
        Play(1.0f);
        ClickGameAt(512, 300);
        ASSERT_TRUE(PlayUntil([this] { return BoxText() == L"Open the small chest."; }, 2.0f));
        TLocationA* camp = Camp();
        ClickWidget(*camp->mChest->GetButton());
        ASSERT_TRUE(PlayUntil([this] { return BoxText() == L"Search the excavation."; }, 4.0f));
        ClickWidget(*camp->mExcavations->GetButton());
        ASSERT_TRUE(PlayUntil([camp] { return camp->GetHoGame().IsEntered(); }, 3.0f));
        Play(1.5f);
        std::vector<boost::shared_ptr<Item>> elements;
        for (const auto& object : camp->GetHoGame().GetSubGame().mObjects->GetObjects())
            if (const auto item = boost::dynamic_pointer_cast<Item>(object))
                elements.push_back(item);
        ASSERT_FALSE(elements.empty());
        for (const boost::shared_ptr<Item>& element : elements)
        {
            // The search's own tutorial: its messages are clicked away until its arrow points.
            for (int i = 0; i < 4 && (camp->IsMessageShowing() || camp->IsMessageBoxShowing()) &&
                            !camp->GetHintArrow()->IsShowing();
                 ++i)
            {
                ClickGameAt(512, 300);
                Play(0.6f);
            }
            ClickWidget(*element->GetButton());
            Play(1.5f);
        }
        ASSERT_TRUE(PlayUntil([camp] { return camp->mbHoCompleted; }, 10.0f)) << "the search did not end";
    }
};

TEST_F(InventoryTakeTest, TheFirstItemLiesClearOfTheHudAndAPlainClickTakesIt)
{
    StartToMenu();
    CreateFirstPlayer("Ann");
    PlayTheCampTutorialAndSearch();
    TLocationA* camp = Camp();
    ASSERT_NE(camp, nullptr);

    // The first trophy's tutorial points at the hat: the hat opens the trophy room, Escape
    // closes it, and the camp takes clicks again.
    auto* hud = dynamic_cast<TMenuWidget*>(camp->GetHud().get());
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(PlayUntil([camp] { return camp->IsMessageShowing(); }, 5.0f)) << "no trophy tutorial";
    Play(1.0f);
    ClickWidget(*hud->GetResetButton());
    ASSERT_TRUE(PlayUntil([this] { return TopIs("TTrophyRoom"); }, 3.0f)) << "the hat opened no trophy room";
    Play(1.0f);
    PressKey(27);
    ASSERT_TRUE(PlayUntil([this] { return Camp() != nullptr; }, 3.0f)) << "no way back from the trophy room";
    ASSERT_TRUE(PlayUntil([camp] { return camp->GetInventory()->IsActive(); }, 5.0f))
        << "the inventory stayed off after the search";
    Play(1.0f);

    const Inventory& inventory = *camp->GetInventory();
    ASSERT_FALSE(inventory.GetGroup(0).mItems.empty()) << "the chest key is not in the inventory";
    const boost::shared_ptr<Item> key = inventory.GetGroup(0).mItems.front();

    // No HUD button lies over a cell of the strip.
    const Plox::TRect<int> strip(int(inventory.mPosition.x), int(inventory.mPosition.y),
                                 int(inventory.mfSlotWidth) * Inventory::kGroupCount, 48);
    for (const auto& button : {hud->GetNotebookButton(), hud->GetResetButton(), hud->GetHintButton(),
                               hud->GetQuestionButton(), hud->GetMenuButton()})
    {
        ASSERT_TRUE(button);
        const Plox::TPoint<int> at = button->GetScreenPos();
        const bool apart = at.mX + button->mWidth <= strip.mX || at.mX >= strip.mX + strip.mWidth ||
                           at.mY + button->mHeight <= strip.mY || at.mY >= strip.mY + strip.mHeight;
        EXPECT_TRUE(apart) << "a HUD button at " << at.mX << "," << at.mY << " covers the inventory";
    }

    // A plain click where the key is drawn takes it.
    const Plox::PloxVector2 drawn = key->GetTransform()->GetAbsolutePosition();
    ClickGameAt(drawn.x, drawn.y);
    Play(0.2f);
    EXPECT_EQ(camp->GetHeldItem(), key) << "a click on the key did not take it";

    // The pointer not moved since the click: the key in the hand is drawn under it, in the place
    // of the pointer's own picture.
    const std::string icon = key->mpIconImage->GetImage()->mName;
    const ScreenLayout::DrawnScreen screen = ScreenLayout::DrawnPicturesAndTexts(*app);
    bool shown = false;
    std::string there;
    for (std::size_t i = 0; i < screen.pictures.size(); ++i)
    {
        const Plox::DrawnPicture& picture = screen.pictures[i];
        const Plox::TRect<float> seen = picture.destination.Intersection(picture.clip);
        if (drawn.x < seen.mX || drawn.x >= seen.mX + seen.mWidth || drawn.y < seen.mY ||
            drawn.y >= seen.mY + seen.mHeight)
            continue;
        there += picture.name + " ";
        shown =
            shown || (picture.name == icon &&
                      !ScreenLayout::CoveredLater(screen, int(i), Plox::TPoint<float>(drawn.x, drawn.y), {}));
    }
    EXPECT_TRUE(shown) << "the key " << icon << " is not drawn at the pointer; drawn there: " << there;
}

} // namespace InventoryTakeTest
