#include "ObjectTestSupport.h"

#include "framework/graphics/DrawnPictureLog.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"

#include "support/RecordingGraphics.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
using ObjectTest::ObjectFixture;

class InventoryTest : public ObjectFixture
{
protected:
    void SetUp() override
    {
        ObjectFixture::SetUp();
        inventory = Inventory::Create();
    }
    void TearDown() override
    {
        inventory.reset();
        ObjectFixture::TearDown();
    }

    boost::shared_ptr<Item> MakeItem(const char* name, float x = 500.0f, float y = 500.0f)
    {
        boost::shared_ptr<Item> item = Item::Create(name, nullptr, {}, lay, icon, tex, "", "");
        item->SetOwner(owner.get());
        item->SetPosition(x, y);
        return item;
    }

    // Steps the flights until nothing flies (at most n updates).
    void Land(int n = 1000)
    {
        for (int i = 0; i < n && !inventory->GetFloating().empty(); ++i)
            inventory->UpdateFloatingItems();
    }

    boost::shared_ptr<Inventory> inventory;
    Plox::MemoryImage* lay = MakeImage(10, 10);
    Plox::MemoryImage* icon = MakeImage(8, 8);
    Plox::MemoryImage* tex = MakeImage(12, 12);
};

TEST_F(InventoryTest, ThreeItemsOfOneNameStackInOneCell)
{
    std::vector<boost::shared_ptr<Item>> keys;
    for (int i = 0; i < 3; ++i)
    {
        keys.push_back(MakeItem("Key"));
        boost::shared_ptr<Item> held = keys.back();
        ASSERT_TRUE(inventory->PutItem(held));
        EXPECT_FALSE(held) << "the inventory took the item";
        EXPECT_EQ(keys.back()->GetState(), eItemInInventory);
        EXPECT_EQ(keys.back()->GetContainer(), inventory);
        EXPECT_FALSE(keys.back()->mbClickable) << "not clickable while it flies";
        EXPECT_TRUE(keys.back()->GetCurrentImage()->mSmooth) << "smooth while it flies";
    }
    Land();
    const Inventory::sGroup& cell = inventory->GetGroup(0);
    ASSERT_EQ(cell.mItems.size(), 3u);
    EXPECT_EQ(cell.msName, "Key");
    EXPECT_TRUE(cell.mItems[0]->mbActive);
    EXPECT_FALSE(cell.mItems[1]->mbActive);
    EXPECT_FALSE(cell.mItems[2]->mbActive);
    EXPECT_TRUE(cell.mItems[0]->mbClickable);
    // Only the item shown takes the clicks on its cell: those behind it, whose buttons lie on its
    // own, take none.
    ASSERT_TRUE(cell.mItems[0]->GetButton() && cell.mItems[1]->GetButton() && cell.mItems[2]->GetButton());
    EXPECT_FALSE(cell.mItems[0]->GetButton()->mDisabled);
    EXPECT_TRUE(cell.mItems[1]->GetButton()->mDisabled);
    EXPECT_TRUE(cell.mItems[2]->GetButton()->mDisabled);
    // The inventory hidden and shown again (a HUD mode's switch) keeps it so.
    inventory->mSetActive(false);
    EXPECT_TRUE(cell.mItems[0]->GetButton()->mDisabled);
    inventory->mSetActive(true);
    EXPECT_TRUE(cell.mItems[0]->mbActive && !cell.mItems[0]->GetButton()->mDisabled);
    EXPECT_FALSE(cell.mItems[1]->mbActive || cell.mItems[2]->mbActive);
    EXPECT_TRUE(cell.mItems[1]->GetButton()->mDisabled && cell.mItems[2]->GetButton()->mDisabled);
    EXPECT_FALSE(cell.mItems[0]->GetCurrentImage()->mSmooth);
    EXPECT_EQ(cell.mItems[0]->mpTransform->GetAbsolutePosition(), Plox::PloxVector2(30.0f, 24.0f));
    EXPECT_TRUE(inventory->GetGroup(1).mItems.empty());

    // Taking one out shows the next one.
    const std::int32_t firstId = cell.mItems[0]->miId;
    const std::int32_t secondId = cell.mItems[1]->miId;
    const std::int32_t thirdId = cell.mItems[2]->miId;
    const boost::shared_ptr<Item> taken = inventory->TakeItemById(firstId);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->GetState(), eItemHeld);
    EXPECT_FALSE(taken->GetContainer());
    ASSERT_EQ(inventory->GetGroup(0).mItems.size(), 2u);
    EXPECT_TRUE(inventory->GetGroup(0).mItems[0]->mbActive);
    EXPECT_FALSE(inventory->HoldsItem(firstId));
    EXPECT_EQ(inventory->GetGroup(0).mItems[0]->miId, secondId);
    EXPECT_TRUE(inventory->HoldsItem(thirdId));

    // The last item out frees the cell.
    EXPECT_TRUE(inventory->RemoveItemById(secondId));
    EXPECT_TRUE(inventory->RemoveItemById(thirdId));
    EXPECT_EQ(inventory->GetGroup(0).msName, "");
}

TEST_F(InventoryTest, FlightStepsSlowDownNearTheCell)
{
    // The first cell's centre is (30, 24); start 50 pixels to its right.
    boost::shared_ptr<Item> held = MakeItem("Key", 80.0f, 24.0f);
    const boost::shared_ptr<Item> item = held;
    inventory->mPosition = Plox::PloxVector2(0.0f, 100.0f); // away, so it is gathered to cell 0
    inventory->PutItem(held);
    inventory->mPosition = Plox::PloxVector2(0.0f, 0.0f);
    float x = 80.0f;
    const float expected[] = {5.0f, 4.5f, 4.05f, 3.645f};
    for (float step : expected)
    {
        inventory->UpdateFloatingItems();
        const float now = item->mpTransform->GetAbsolutePosition().x;
        EXPECT_NEAR(x - now, step, 1e-3f);
        x = now;
    }
    // Far away the step is 10 pixels; below 1 pixel of step the item arrives.
    int updates = 0;
    while (!inventory->GetFloating().empty() && updates < 200)
    {
        const float before = item->mpTransform->GetAbsolutePosition().x;
        inventory->UpdateFloatingItems();
        ++updates;
        if (!inventory->GetFloating().empty())
        {
            EXPECT_GE(before - item->mpTransform->GetAbsolutePosition().x, 1.0f - 1e-4f);
        }
    }
    EXPECT_TRUE(inventory->GetFloating().empty());
    EXPECT_EQ(item->mpTransform->GetAbsolutePosition(), Plox::PloxVector2(30.0f, 24.0f));

    boost::shared_ptr<Item> far = MakeItem("Far", 300.0f, 24.0f);
    const boost::shared_ptr<Item> farItem = far;
    inventory->mPosition = Plox::PloxVector2(0.0f, 100.0f);
    inventory->PutItem(far);
    inventory->mPosition = Plox::PloxVector2(0.0f, 0.0f);
    inventory->UpdateFloatingItems();
    EXPECT_FLOAT_EQ(farItem->mpTransform->GetAbsolutePosition().x, 290.0f);
}

TEST_F(InventoryTest, DropsPickTheCellUnderTheItemWhenItSuits)
{
    boost::shared_ptr<Item> a = MakeItem("Apple");
    inventory->AddItem(a);
    EXPECT_FALSE(a);
    EXPECT_EQ(inventory->GetGroup(0).msName, "Apple");

    // Over the free cell 5 in the middle of the strip.
    boost::shared_ptr<Item> b = MakeItem("Bone", 5 * 60.0f + 10.0f, 20.0f);
    inventory->PutItem(b);
    EXPECT_EQ(inventory->GetGroup(5).msName, "Bone");
    // Over cell 0, which holds another name: to its own first free cell.
    boost::shared_ptr<Item> c = MakeItem("Coin", 15.0f, 20.0f);
    inventory->PutItem(c);
    EXPECT_EQ(inventory->GetGroup(1).msName, "Coin");
    // Below the 48-pixel band: found by name.
    boost::shared_ptr<Item> d = MakeItem("Apple", 5 * 60.0f + 10.0f, 50.0f);
    inventory->PutItem(d);
    ASSERT_EQ(inventory->GetFloating().size(), 3u);
    EXPECT_EQ(inventory->GetFloating()[2].miGroup, 0);

    // Two items in flight: the second aims one cell width right of its cell.
    const boost::shared_ptr<Item> coin = inventory->GetFloating()[1].mpItem;
    coin->MoveTo(150.0f, 200.0f);
    inventory->UpdateFloatingItems();
    const Plox::PloxVector2 moved = coin->mpTransform->GetAbsolutePosition();
    EXPECT_NEAR(moved.x, 150.0f, 1e-3f) << "cell 1's centre 90 plus one cell width: straight up";
    EXPECT_NEAR(moved.y, 190.0f, 1e-3f);
    Land();
    EXPECT_EQ(coin->mpTransform->GetAbsolutePosition(), Plox::PloxVector2(90.0f, 24.0f));
    EXPECT_EQ(inventory->GetGroup(0).mItems.size(), 2u);
}

// An item taken from its cell and dropped on a free cell goes into that cell, wherever other items
// of its name lie: one of three keys opens a cell of its own there beside the two left behind, the
// only key moves there and leaves its old cell free.
TEST_F(InventoryTest, AnItemDroppedOnAFreeCellGoesIntoThatCell)
{
    const struct
    {
        const char* what;
        int stacked;
        std::size_t leftBehind;
    } cases[] = {{"one of three keys", 3, 2u}, {"the only key", 1, 0u}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        inventory = Inventory::Create();
        std::vector<boost::shared_ptr<Item>> keys;
        for (int i = 0; i < c.stacked; ++i)
        {
            boost::shared_ptr<Item> key = MakeItem("Key");
            keys.push_back(key);
            ASSERT_TRUE(inventory->AddItem(key));
        }
        boost::shared_ptr<Item> held = inventory->TakeItemById(keys.front()->miId);
        ASSERT_EQ(held, keys.front());
        // Over the free cell 5, in the band where a drop picks the cell under it.
        held->MoveTo(5 * 60.0f + 30.0f, 20.0f);
        ASSERT_TRUE(inventory->PutItem(held));
        Land();
        int cell = -1;
        std::size_t index = 0;
        ASSERT_TRUE(inventory->FindItem(keys.front()->miId, cell, index));
        EXPECT_EQ(cell, 5);
        EXPECT_EQ(inventory->GetGroup(5).mItems.size(), 1u);
        EXPECT_EQ(inventory->GetGroup(5).msName, "Key");
        EXPECT_EQ(keys.front()->mpTransform->GetAbsolutePosition(),
                  Plox::PloxVector2(5 * 60.0f + 30.0f, 24.0f));
        EXPECT_EQ(inventory->GetGroup(0).mItems.size(), c.leftBehind);
        EXPECT_EQ(inventory->GetGroup(0).msName, c.leftBehind > 0 ? "Key" : "");
    }
}

// The cells do not close up: an item used from the middle of the strip leaves its cell free, the
// items right of it stay where they are, and the next new item takes the first free cell.
TEST_F(InventoryTest, UsedItemsLeaveTheirCellsFreeForTheNextItems)
{
    std::vector<boost::shared_ptr<Item>> items;
    for (const char* name : {"Machete", "Statute", "Rock", "Hammer", "Hat"})
    {
        boost::shared_ptr<Item> item = MakeItem(name);
        items.push_back(item);
        ASSERT_TRUE(inventory->AddItem(item));
    }
    for (const int used : {2, 3})
        EXPECT_TRUE(inventory->TakeItemById(items[std::size_t(used)]->miId));
    const auto names = [this]
    {
        std::vector<std::string> cells;
        for (int g = 0; g < 6; ++g)
            cells.push_back(inventory->GetGroup(g).mItems.empty() ? "_" : inventory->GetGroup(g).msName);
        return cells;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Machete", "Statute", "_", "_", "Hat", "_"}));
    EXPECT_EQ(items[4]->mpTransform->GetAbsolutePosition(), Plox::PloxVector2(4 * 60.0f + 30.0f, 24.0f));
    boost::shared_ptr<Item> axe = MakeItem("Axe");
    ASSERT_TRUE(inventory->AddItem(axe));
    EXPECT_EQ(names(), (std::vector<std::string>{"Machete", "Statute", "Axe", "_", "Hat", "_"}));
}

TEST_F(InventoryTest, RefusalsClearAndActivation)
{
    boost::shared_ptr<Item> empty;
    EXPECT_FALSE(inventory->PutItem(empty));
    boost::shared_ptr<Item> a = MakeItem("Apple");
    inventory->mbLocked = true;
    EXPECT_FALSE(inventory->PutItem(a));
    EXPECT_TRUE(a) << "a refused item stays with the caller";
    inventory->mbLocked = false;
    inventory->mSetActive(false);
    EXPECT_FALSE(inventory->PutItem(a));
    inventory->mSetActive(true);
    a->SetState(eItemInInventory);
    EXPECT_FALSE(inventory->PutItem(a));
    a->SetState(eItemInScene);
    const boost::shared_ptr<Item> apple = a;
    ASSERT_TRUE(inventory->AddItem(a));

    inventory->mSetActive(false);
    EXPECT_FALSE(apple->mbActive);
    EXPECT_FALSE(inventory->TakeItemById(apple->miId));
    inventory->mSetActive(true);
    EXPECT_TRUE(apple->mbActive);

    // Twelve names fill the strip; a thirteenth shares cell 11.
    for (int i = 0; i < 11; ++i)
    {
        boost::shared_ptr<Item> other = MakeItem(("N" + std::to_string(i)).c_str());
        inventory->AddItem(other);
    }
    boost::shared_ptr<Item> extra = MakeItem("Extra");
    EXPECT_EQ(inventory->FindGroupFor(*extra), 11);

    // Clear keeps the names: a remembered name goes back to its cell.
    inventory->Clear();
    EXPECT_FALSE(apple->GetContainer());
    EXPECT_TRUE(inventory->GetGroup(0).mItems.empty());
    EXPECT_EQ(inventory->GetGroup(0).msName, "Apple");
    boost::shared_ptr<Item> again = MakeItem("N4");
    EXPECT_EQ(inventory->FindGroupFor(*again), 5);
}
} // namespace

namespace
{
TEST_F(InventoryTest, DrawsTheFirstItemOfACellAndItsCount)
{
    Plox::PloxMatrix3 place;
    Plox::PloxMatrix3::MakeTranslation(place, 100.0f, 600.0f);
    inventory->SetParentMatrix(place);
    for (int i = 0; i < 3; ++i)
    {
        boost::shared_ptr<Item> key = MakeItem("Key");
        inventory->AddItem(key);
    }
    boost::shared_ptr<Item> gem = MakeItem("Gem");
    inventory->AddItem(gem);

    PloxTest::DrawLog drawLog;
    PloxTest::RecordingImage screen(drawLog, 1024, 768);
    PloxTest::RecordingFont font(&drawLog, 10, 12, 6);
    Plox::Graphics g(&screen);
    g.SetColor(Plox::Color(1, 2, 3, 4));
    inventory->DrawItems(&g);
    EXPECT_TRUE(drawLog.empty() || drawLog.back().op != "Text") << "no count without the font";

    drawLog.clear();
    Inventory::sCountFont = &font;
    inventory->Draw(&g, Plox::PloxMatrix3());
    Inventory::sCountFont = nullptr;
    int pictures = 0;
    std::vector<PloxTest::DrawRecord> texts;
    for (const PloxTest::DrawRecord& record : drawLog)
    {
        if (record.op == "Text")
            texts.push_back(record);
        else if (record.image == icon)
            ++pictures;
    }
    EXPECT_EQ(pictures, 2) << "one picture per cell";
    ASSERT_EQ(texts.size(), 1u) << "a count only for two items or more";
    EXPECT_EQ(texts[0].text, L"3");
    EXPECT_FLOAT_EQ(texts[0].rect.mX, 105.0f);
    EXPECT_FLOAT_EQ(texts[0].rect.mY, 643.0f);
    EXPECT_EQ(texts[0].color, Plox::Color(255, 255, 255, 255));
    EXPECT_EQ(g.GetColor(), Plox::Color(1, 2, 3, 4)) << "the drawing colour is restored";

    // An inactive inventory draws nothing.
    drawLog.clear();
    inventory->mSetActive(false);
    inventory->Draw(&g, Plox::PloxMatrix3());
    EXPECT_TRUE(drawLog.empty());
}
} // namespace

namespace
{
// An item in its cell is drawn at its own scales, centred on the cell's slot, whatever the size of
// its picture (the sample data makes every icon fit a cell); its click area is its picture's size.
// Cases: a picture wider than a cell, one higher than a cell halved by the item's own scale, and
// one that fits.
TEST_F(InventoryTest, AnItemInItsCellIsDrawnAtItsOwnScales)
{
    Plox::PloxMatrix3 place;
    Plox::PloxMatrix3::MakeTranslation(place, 100.0f, 600.0f);
    inventory->SetParentMatrix(place);
    const struct
    {
        const char* name;
        int width;
        int height;
        float scale;
    } cases[] = {{"Wide", 190, 40, 1.0f}, {"Tall", 30, 96, 0.5f}, {"Small", 40, 30, 1.0f}};
    std::vector<boost::shared_ptr<Item>> items;
    for (const auto& c : cases)
    {
        Plox::MemoryImage* picture = MakeImage(c.width, c.height);
        picture->mName = c.name;
        boost::shared_ptr<Item> item = Item::Create(c.name, nullptr, {}, lay, picture, tex, "", "");
        item->SetOwner(owner.get());
        item->mfScale2 = c.scale;
        items.push_back(item);
        ASSERT_TRUE(inventory->AddItem(item));
    }

    Plox::MemoryImage* screen = MakeImage(1024, 768);
    const Plox::DrawnPictureLog log(screen);
    Plox::Graphics g(screen);
    inventory->DrawItems(&g);
    for (std::size_t cell = 0; cell < std::size(cases); ++cell)
    {
        const auto& c = cases[cell];
        SCOPED_TRACE(c.name);
        const auto drawn = std::find_if(log.GetPictures().begin(), log.GetPictures().end(),
                                        [&](const Plox::DrawnPicture& p) { return p.name == c.name; });
        ASSERT_NE(drawn, log.GetPictures().end());
        EXPECT_NEAR(drawn->destination.mWidth, float(c.width) * c.scale, 0.01f);
        EXPECT_NEAR(drawn->destination.mHeight, float(c.height) * c.scale, 0.01f);
        const Plox::PloxVector2 centre = inventory->GetSlotCentre(int(cell));
        EXPECT_NEAR(drawn->destination.mX + drawn->destination.mWidth / 2.0f, centre.x, 0.51f);
        EXPECT_NEAR(drawn->destination.mY + drawn->destination.mHeight / 2.0f, centre.y, 0.51f);
        EXPECT_EQ(items[cell]->miWidth, c.width);
        EXPECT_EQ(items[cell]->miHeight, c.height);
        ASSERT_TRUE(items[cell]->GetButton());
        EXPECT_EQ(items[cell]->GetButton()->mWidth, c.width);
        EXPECT_EQ(items[cell]->GetButton()->mHeight, c.height);
        EXPECT_EQ(items[cell]->mfScale2, c.scale) << "the item's own scale is left as it was";
    }
}
} // namespace
