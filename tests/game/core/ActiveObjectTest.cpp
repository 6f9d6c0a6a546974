/*
 * Checks how an active object answers clicks, item use, right clicks and hover, and which points
 * it counts as its own. The fixture gives the click and hover tests one object named "Door", whose
 * owner records the messages, notifications, sounds and cursor text it is sent, so a test acts on
 * the object and then reads the owner. One test swaps in an owner backed by a screen and puts the
 * recording one back before that screen goes out of scope. The hit tests build their own object
 * over a small image and run once per display depth.
 */
#include "ObjectTestSupport.h"

#include "framework/graphics/NativeDisplay.h"
#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/core/Item.h"

namespace
{
using ObjectTest::ObjectFixture;

class ActiveObjectTest : public ObjectFixture
{
protected:
    void SetUp() override
    {
        // The owner used below belongs to the base fixture, so the base set-up has to run first.
        ObjectFixture::SetUp();
        object = ActiveObject::Create("Door", nullptr, {});
        object->SetOwner(owner.get());
        object->mOnClick = [this](ActiveObject&) { ++clicks; };
    }
    void TearDown() override
    {
        // The object holds its owner by plain pointer, so it goes before the base fixture is torn
        // down.
        object.reset();
        ObjectFixture::TearDown();
    }

    boost::shared_ptr<ActiveObject> object;
    int clicks = 0;
};

TEST_F(ActiveObjectTest, ClickShowsTheMessageNotifiesHintsAndPlaysTheSound)
{
    object->mwsHint = L"Locked.";
    object->msClickSound = "SND_COMMON_CLICK";
    object->OnLeftDown();
    ASSERT_EQ(owner->messages.size(), 2u);
    EXPECT_EQ(owner->messages[0].text, L"") << "the current message goes first";
    EXPECT_EQ(owner->messages[1].text, L"Locked.");
    EXPECT_EQ(owner->messages[1].seconds, -1.0f) << "length-dependent time";
    EXPECT_FLOAT_EQ(owner->messages[1].fade, 0.2f);
    EXPECT_EQ(owner->notifications, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(owner->sounds, std::vector<std::string>{"SND_COMMON_CLICK"});
    EXPECT_TRUE(object->mbPressed);

    owner->messages.clear();
    // A hint time set on the object takes the place of -1: 7 arrives at the owner as 7.0f.
    object->miHintTime = 7;
    EXPECT_TRUE(object->OnClick());
    ASSERT_EQ(owner->messages.size(), 2u);
    EXPECT_EQ(owner->messages[1].seconds, 7.0f);

    // Without a callback the message and the notification still happen.
    object->mOnClick.clear();
    // The return value tells whether a callback ran, so it is true for the click above and false
    // here.
    EXPECT_FALSE(object->OnClick());
    EXPECT_EQ(owner->notifications, 3);

    // An inactive object does nothing at all, not even the sound.
    object->mOnClick = [this](ActiveObject&) { ++clicks; };
    object->mSetActive(false);
    owner->messages.clear();
    owner->sounds.clear();
    object->OnLeftDown();
    EXPECT_TRUE(owner->messages.empty());
    EXPECT_TRUE(owner->sounds.empty());
    EXPECT_EQ(owner->notifications, 3);
    // The two are the first OnLeftDown and the direct OnClick; the click without a callback and
    // the one while inactive add nothing.
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(object->OnRightClick());
}

TEST_F(ActiveObjectTest, UseTestAndRightClickFollowTheActiveFlag)
{
    int tests = 0;
    // The item comes in as a reference to the caller's shared pointer, so the reset here empties
    // the caller's own variable.
    object->mUseTest = [&](ActiveObject&, boost::shared_ptr<Item>& item)
    {
        ++tests;
        item.reset();
        return eUseSuccess;
    };
    boost::shared_ptr<Item> item(new Item);
    object->mSetActive(false);
    // While the object is inactive the callback is not reached, so the item stays with the caller.
    EXPECT_EQ(object->UseItem(item), eUseIgnored);
    EXPECT_EQ(tests, 0);
    EXPECT_TRUE(item);
    object->mSetActive(true);
    EXPECT_EQ(object->UseItem(item), eUseSuccess);
    EXPECT_FALSE(item) << "the test may take the held item";
    object->mUseTest.clear();
    // With no callback set, an active object gives the same answer as an inactive one.
    EXPECT_EQ(object->UseItem(item), eUseIgnored);

    int rights = 0;
    object->mOnRightClick = [&](ActiveObject&) { ++rights; };
    object->OnRightDown();
    EXPECT_EQ(rights, 1);
}

TEST_F(ActiveObjectTest, HoverShowsTheContextAndHidesOnlyItsOwnHint)
{
    int enters = 0;
    int leaves = 0;
    object->mOnMouseEnter = [&] { ++enters; };
    object->mOnMouseLeave = [&] { ++leaves; };
    object->mwsContext = L"A door";
    // The fraction is cut off, not rounded: 5.9 reaches the owner as 5 seconds.
    object->mfContextTime = 5.9f;
    object->OnMouseEnter();
    EXPECT_EQ(owner->cursorText, L"A door");
    EXPECT_EQ(owner->cursorSeconds, 5);
    EXPECT_TRUE(object->mbHovered);
    EXPECT_EQ(enters, 1);
    object->OnMouseLeave();
    EXPECT_EQ(owner->cursorHides, 1);
    EXPECT_EQ(object->mpContextHint, nullptr);
    EXPECT_EQ(leaves, 1);

    // When the hover hint went to another object meanwhile, it is left alone.
    object->OnMouseEnter();
    owner->cursorShown = false;
    object->OnMouseLeave();
    // The count is still the 1 from the first leave. The object clears its hint pointer when it
    // hides the hint itself, so here the pointer keeps its value.
    EXPECT_EQ(owner->cursorHides, 1);
    EXPECT_NE(object->mpContextHint, nullptr);
}

// A screen that only names itself: messages and the hover hint are the screen's own.
class PlainOwner : public ScreenTest::TestScreen, public SceneObjectOwner
{
public:
    using ScreenTest::TestScreen::TestScreen;
    // The one override: the message and hover calls fall through to the versions in
    // SceneObjectOwner, which work on the screen returned here.
    GamesBase& GetObjectScreen() override { return *this; }
};

TEST_F(ActiveObjectTest, DefaultOwnerUsesTheScreensMessagesAndHoverHint)
{
    PlainOwner screen(&host);
    object->SetOwner(&screen);
    object->mwsHint = L"Locked.";
    object->mwsContext = L"A door";
    EXPECT_FALSE(screen.IsMessageShowing());
    object->OnClick();
    EXPECT_TRUE(screen.IsMessageShowing());

    // Fetched before the hover, so the check below shows that the object borrows the hint the
    // screen already has.
    const boost::shared_ptr<Hint> hover = screen.GetCursorObject();
    ASSERT_TRUE(hover);
    object->OnMouseEnter();
    EXPECT_EQ(object->mpContextHint, hover.get());
    EXPECT_TRUE(hover->IsShowing());
    object->OnMouseLeave();
    EXPECT_FALSE(hover->IsShowing()) << "hidden at once";
    EXPECT_EQ(object->mpContextHint, nullptr);
    // The screen is a local variable, while the object lives until TearDown; it must not be left
    // pointing at the screen.
    object->SetOwner(owner.get());
}

TEST_F(ActiveObjectTest, DefaultConstructionClearsTheClassFlag)
{
    // Set to true first, so that the false below can only come from the constructor.
    ActiveObject::sbReserved = true;
    boost::shared_ptr<ActiveObject> loaded(new ActiveObject);
    EXPECT_FALSE(ActiveObject::sbReserved);
    EXPECT_EQ(loaded->miId, -1);
}

// A 4 x 4 hit image; the alphas of its first row around the threshold.
struct PointCase
{
    float x;
    float y;
    bool hit;
};

class ContainsPointTest : public ObjectFixture, public ::testing::WithParamInterface<int>
{
};

TEST_P(ContainsPointTest, AnswersByAlphaWhateverTheDisplayFormat)
{
    // Sixteen ARGB pixels in rows of four, all opaque except those changed below. Index 3 + 3 * 4
    // = 15 is the last pixel of the last row.
    std::vector<std::uint32_t> pixels(16, 0xFF000000u);
    pixels[1] = 0x80FFFFFFu; // exactly 128: no hit
    pixels[2] = 0x81FFFFFFu;
    pixels[3] = 0x00FFFFFFu;
    pixels[3 + 3 * 4] = 0x00000000u;
    Plox::MemoryImage image;
    image.SetBits(pixels.data(), 4, 4, true);
    const int depth = GetParam();
    Plox::NativeDisplay display;
    // Depth 0 also takes the 32-bit branch, which has no effect there, as the display is only used
    // when the depth is not 0.
    if (depth == 16)
        display.SetPixelFormat(16, 0xF800, 0x07E0, 0x001F);
    else
        display.SetPixelFormat(32, 0xFF0000, 0x00FF00, 0x0000FF);
    if (depth != 0)
    {
        // Only the display's form is kept; the ARGB memory is made again from it.
        image.GetNativeBits(display);
        image.DropPixelData();
        ASSERT_FALSE(image.HasBits());
    }

    const boost::shared_ptr<ActiveObject> object = ActiveObject::Create("Spot", nullptr, {});
    object->SetPosition(10.0f, 10.0f);
    object->CreateButtonFromImage(&image);
    ASSERT_EQ(object->GetHitImage(), &image);
    // The position is the centre, so the 4 x 4 box runs from 8 to 12 and subtracting 8 gives the
    // pixel: 11, 8 is column 3 of row 0 with alpha 0, while 11, 10 is column 3 of row 2, which is
    // opaque. The edge value 12 still lies inside: 8, 12 hits because the last row is opaque in
    // column 0.
    const PointCase cases[] = {
        {8.0f, 8.0f, true},   {9.0f, 8.0f, false},  {10.0f, 8.0f, true},   {11.0f, 8.0f, false},
        {12.0f, 8.0f, false}, {8.0f, 12.0f, true},  {12.0f, 12.0f, false}, {11.0f, 11.0f, false},
        {11.0f, 10.0f, true}, {7.9f, 10.0f, false}, {10.0f, 12.1f, false},
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(object->ContainsPoint(c.x, c.y), c.hit) << c.x << ", " << c.y;

    // Without a hit image the box alone decides: 12, 12 now hits, though the image's transparent
    // corner made it a miss above.
    object->mpHitImage = nullptr;
    EXPECT_TRUE(object->ContainsPoint(12.0f, 12.0f)) << "the box includes its edges";
    EXPECT_FALSE(object->ContainsPoint(12.5f, 12.0f));
    object->mSetActive(false);
    // Even the centre is no hit while the object is inactive.
    EXPECT_FALSE(object->ContainsPoint(10.0f, 10.0f));
}

// 0: ARGB memory only; 32 and 16: rebuilt from the display's pixels.
INSTANTIATE_TEST_SUITE_P(Displays, ContainsPointTest, ::testing::Values(0, 32, 16));
} // namespace
