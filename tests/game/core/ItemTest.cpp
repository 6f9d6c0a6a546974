/*
 * Checks what an item does by itself as its state changes: picture, size, sounds, hover, click
 * words, use animation and drawing. The fixture builds an item with a button and three images of
 * different sizes. Effects on the screen are read from the owner's records of sounds, messages and
 * cursor hints, and drawing from a log of recorded pictures. Those records add up, so tests empty
 * them before the step they want to judge.
 */
#include "ObjectTestSupport.h"

#include "framework/graphics/Graphics.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/Item.h"
#include "game/core/ItemContainer.h"
#include "game/core/ItemsUseAnimations.h"

#include "support/RecordingGraphics.h"

namespace
{
using ObjectTest::ObjectFixture;

class ItemTest : public ObjectFixture
{
protected:
    boost::shared_ptr<Item> MakeItem()
    {
        boost::shared_ptr<Item> item =
            Item::Create("Key", nullptr, {}, lay, icon, tex, "SND_PICK", "SND_DROP");
        item->SetOwner(owner.get());
        item->CreateButton();
        return item;
    }

    // The three sizes differ, so an item's width and height show which picture it uses.
    Plox::MemoryImage* lay = MakeImage(10, 8);
    Plox::MemoryImage* icon = MakeImage(6, 6);
    Plox::MemoryImage* tex = MakeImage(20, 16);
};

// A container that records the items the mouse enters and leaves.
class RecordingContainer : public ItemContainer
{
public:
    // It refuses and holds nothing; a test links it to an item with SetContainer, and only the two
    // counters matter.
    bool PutItem(boost::shared_ptr<Item>&) override { return false; }
    boost::shared_ptr<Item> TakeItemById(std::int32_t) override { return {}; }
    bool RemoveItemById(std::int32_t) override { return false; }
    bool HoldsItem(std::int32_t) override { return false; }
    void OnItemEnter(Item&) override { ++enters; }
    void OnItemLeave(Item&) override { ++leaves; }
    int enters = 0;
    int leaves = 0;
};

TEST_F(ItemTest, EachStateHasItsPictureSizeDrawingHitTestAndSmoothing)
{
    const boost::shared_ptr<Item> item = MakeItem();
    struct Row
    {
        int state;
        // Points at the item's own field, so the row is compared with the picture the item holds
        // at that moment.
        const Item::Picture* picture;
        int width;
        int height;
        bool drawnByContainer;
        bool pixelTest;
        bool smooth;
    };
    // Inventory and held share the icon but differ in smoothing, so smoothing has to be set on
    // each change of state, not once per picture. The scene row comes again at the end to show
    // that nothing is left over from the slot.
    const Row rows[] = {
        {eItemInScene, &item->mpLayImage, 10, 8, false, true, false},
        {eItemInInventory, &item->mpIconImage, 6, 6, true, false, false},
        {eItemHeld, &item->mpIconImage, 6, 6, false, false, true},
        {eItemInSlot, &item->mpTexImage, 20, 16, true, true, true},
        {eItemInScene, &item->mpLayImage, 10, 8, false, true, false},
    };
    for (const Row& row : rows)
    {
        item->SetState(row.state);
        EXPECT_EQ(item->GetCurrentImage(), *row.picture) << row.state;
        EXPECT_EQ(item->miWidth, row.width) << row.state;
        EXPECT_EQ(item->miHeight, row.height) << row.state;
        EXPECT_EQ(item->mbDrawnByContainer, row.drawnByContainer) << row.state;
        EXPECT_EQ(item->mbPixelHitTest, row.pixelTest) << row.state;
        EXPECT_EQ(item->GetCurrentImage()->mSmooth, row.smooth) << row.state;
        EXPECT_EQ(item->GetButton()->mNormalImage, (*row.picture)->GetImage()) << row.state;
        EXPECT_EQ(item->GetButton()->mWidth, row.width) << row.state;
    }
    EXPECT_TRUE(item->GetCurrentImage()->mUseTint) << "the item's colour reaches the picture";

    // The quiet form changes only picture and size.
    owner->sounds.clear();
    // Starts from held, where the container does not draw the item. The pick sound this makes is
    // cleared on the next line.
    item->SetState(eItemHeld);
    owner->sounds.clear();
    item->SetStateSilently(eItemInSlot);
    EXPECT_EQ(item->miWidth, 20);
    // SetState gives true for this state, as the table shows; the quiet form leaves the held value
    // of false.
    EXPECT_FALSE(item->mbDrawnByContainer);
    EXPECT_EQ(item->GetState(), eItemInSlot);
    EXPECT_TRUE(owner->sounds.empty());
}

TEST_F(ItemTest, PickAndDropSoundsOnlyWhenTheHeldStateChanges)
{
    const boost::shared_ptr<Item> item = MakeItem();
    item->SetState(eItemHeld);
    item->SetState(eItemHeld);
    // The second call finds the item already held and adds no sound.
    EXPECT_EQ(owner->sounds, std::vector<std::string>{"SND_PICK"});
    item->SetState(eItemInScene);
    item->SetState(eItemInInventory);
    // Leaving the hand plays the drop sound once; going on from scene to inventory plays nothing.
    EXPECT_EQ(owner->sounds, (std::vector<std::string>{"SND_PICK", "SND_DROP"}));
    item->msGatherSound = "SND_GATHER";
    item->PlayGatherSound();
    EXPECT_EQ(owner->sounds.back(), "SND_GATHER");
}

TEST_F(ItemTest, InactiveItemIgnoresHoverButShowsItsMessage)
{
    const boost::shared_ptr<Item> item = MakeItem();
    const boost::shared_ptr<RecordingContainer> container(new RecordingContainer);
    item->SetContainer(boost::shared_ptr<ItemContainer>(container));
    item->mwsContext = L"A key";
    item->mwsHint = L"Rusty.";
    // Any value other than -1 would do: the click has to overwrite it, which is checked below.
    item->miHintTime = 9;

    item->OnMouseEnter();
    EXPECT_EQ(container->enters, 1);
    EXPECT_EQ(owner->cursorSeconds, 4);
    item->OnMouseLeave();
    EXPECT_EQ(container->leaves, 1);
    EXPECT_EQ(owner->cursorHides, 1);

    item->mSetActive(false);
    item->OnMouseEnter();
    item->OnMouseLeave();
    // Both counts stay at 1: an inactive item does not tell its container about the mouse.
    EXPECT_EQ(container->enters, 1);
    EXPECT_EQ(container->leaves, 1);
    // The item is still inactive here, yet the click brings its words.
    item->OnLeftDown();
    ASSERT_EQ(owner->messages.size(), 1u);
    EXPECT_EQ(owner->messages[0].text, L"Rusty.");
    EXPECT_EQ(owner->messages[0].seconds, -1.0f);
    EXPECT_EQ(item->miHintTime, -1);

    // No context hint while held or suppressed.
    item->mSetActive(true);
    // Emptied first, so that text from the earlier hover cannot be taken for a new hint.
    owner->cursorText.clear();
    item->SetState(eItemHeld);
    item->OnMouseEnter();
    EXPECT_TRUE(owner->cursorText.empty());
}

// A click on the item shows its words whatever its state, in the hand too (the use that follows
// such a click may answer with words of its own, which then replace them).
TEST_F(ItemTest, AClickShowsTheItemsWordsInEveryStateAlsoInTheHand)
{
    const boost::shared_ptr<Item> item = MakeItem();
    item->mwsHint = L"Rusty.";
    for (const int state : {eItemInScene, eItemInInventory, eItemHeld, eItemInSlot})
    {
        SCOPED_TRACE(state);
        item->SetState(state);
        // Set again in every round, since the click before it left -1 behind.
        item->miHintTime = 9;
        owner->messages.clear();
        item->OnLeftDown();
        ASSERT_EQ(owner->messages.size(), 1u);
        EXPECT_EQ(owner->messages[0].text, L"Rusty.");
        EXPECT_EQ(item->miHintTime, -1) << "the length of the words gives the time";
    }
}

TEST_F(ItemTest, UseAnimationRunsOnTheItemsTreeWithTheScreensCommands)
{
    const boost::shared_ptr<Item> item = MakeItem();
    TCommandManager* seen = nullptr;
    boost::shared_ptr<Plox::TTransformTree> tree;
    // No animation is set yet, so this call has nothing to run and must simply return.
    item->RunUseAnimation();
    // The lambda refers to locals of this test, so it must not run after the test ends.
    item->SetUseAnimation(
        [&](boost::shared_ptr<Plox::TTransformTree> t, TCommandManager& commands)
        {
            tree = t;
            seen = &commands;
        });
    item->RunUseAnimation();
    EXPECT_EQ(tree, item->mpTransform);
    EXPECT_EQ(seen, &owner->GetCommands());
}

TEST_F(ItemTest, DrawsAtItsTransformThroughPivotsWithBothScales)
{
    const boost::shared_ptr<Item> item = MakeItem();
    item->SetPosition(200.0f, 150.0f);
    PloxTest::DrawLog drawLog;
    PloxTest::RecordingImage screen(drawLog, 1024, 768);
    Plox::Graphics g(&screen);
    // Draws the item afresh and returns the matrix of the first record that shows the lay image.
    // ADD_FAILURE is used because a fatal assertion cannot stand in a lambda that returns a value;
    // the test then goes on with a default matrix.
    const auto drawnMatrix = [&]
    {
        drawLog.clear();
        item->DrawObject(&g);
        for (const PloxTest::DrawRecord& record : drawLog)
            if (record.image == lay)
                return record.matrix;
        ADD_FAILURE() << "the picture was not drawn";
        return Plox::PloxMatrix3();
    };
    const Plox::PloxMatrix3 natural = drawnMatrix();

    // Scales 2 and 0.5 multiply to the natural size.
    item->mfScale = 2.0f;
    item->mfScale2 = 0.5f;
    // 2 * 0.5 is exactly 1 in floating point, so the matrices can be compared without a tolerance.
    EXPECT_EQ(drawnMatrix(), natural);

    // A use animation's pivot chain at rest leaves the picture where it was.
    TCommandManager commands;
    // The commands are never stepped in this test, so the pivots are in place but no movement has
    // begun.
    ItemsUseAnimations::mMacheteAnim(item->mpTransform, commands);
    const Plox::PloxMatrix3 pivoted = drawnMatrix();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pivoted.m[r][c], natural.m[r][c], 1e-4f) << r << c;

    // Nothing is drawn while the container is disabled.
    item->UpdateButtonEnabled(true);
    drawLog.clear();
    // Drawn directly, because drawnMatrix would report an empty log as a failure.
    item->DrawObject(&g);
    EXPECT_TRUE(drawLog.empty());
}
} // namespace
