/*
 * Checks how the widget tree keeps its children in order, ticks them, repaints them and lets go of
 * them, along with some helpers on the widget itself. Tests on the ContainerTest fixture hang
 * named TestWidgets under a shared manager, drive a tick, paint or mouse pass, and then read tick
 * counts, dirty marks, the draw log or the child list. WidgetBaseTest cases need no manager and
 * work on bare widgets. Repaint tests first run one paint pass to clear the dirty marks left by
 * insertion, so that what is dirty or drawn afterwards comes from the step being tested.
 */
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace WidgetTest;
using Plox::Widget;

namespace
{

// Copies the child list into a vector so that a whole order can be compared in one expectation.
// The order is the container's own, lowest widget first.
std::vector<Widget*> Children(const Plox::WidgetContainer& c)
{
    return std::vector<Widget*>(c.GetChildren().begin(), c.GetChildren().end());
}

class ContainerTest : public ::testing::Test, public ManagerFixture
{
protected:
    // The widgets keep a pointer to this log. It belongs to the fixture and so outlives the
    // widgets local to a test body.
    EventLog log;
};

} // namespace

// The list stays sorted by z-order, and the four move calls only choose a place among widgets of
// equal order.
TEST_F(ContainerTest, InsertsByZOrderAndMovesWithinEqualOrders)
{
    TestWidget a("a", &log), b("b", &log), c("c", &log), d("d", &log);
    // Set before insertion, because InsertChild picks the place from the z-order the widget has at
    // that moment.
    b.mZOrder = 5;
    manager.InsertChild(&a);
    manager.InsertChild(&b);
    // c shares a's z-order, so it lands after a but still before b with its 5, although b was
    // inserted earlier.
    manager.InsertChild(&c);
    EXPECT_EQ(Children(manager), (std::vector<Widget*>{&a, &c, &b}));

    manager.InsertChild(&a); // already a child: nothing
    EXPECT_EQ(Children(manager), (std::vector<Widget*>{&a, &c, &b}));

    // Only a and c can trade places here; b stays last through all four moves.
    manager.LowerToBottom(&c);
    EXPECT_EQ(Children(manager), (std::vector<Widget*>{&c, &a, &b}));
    manager.RaiseToTop(&c);
    EXPECT_EQ(Children(manager), (std::vector<Widget*>{&a, &c, &b}));
    manager.PlaceBehind(&c, &a);
    EXPECT_EQ(Children(manager), (std::vector<Widget*>{&c, &a, &b}));
    manager.PlaceInFrontOf(&c, &a);
    EXPECT_EQ(Children(manager), (std::vector<Widget*>{&a, &c, &b}));
    // The z-order wins over the requested place.
    manager.PlaceBehind(&b, &a);
    EXPECT_EQ(Children(manager), (std::vector<Widget*>{&a, &c, &b}));

    // A negative z-order goes below; a widget that is not a child is not moved.
    d.mZOrder = -1;
    manager.InsertChild(&d);
    EXPECT_EQ(Children(manager), (std::vector<Widget*>{&d, &a, &c, &b}));
    // Never inserted, so raising or detaching it must leave the four children as they are.
    TestWidget stranger("x", &log);
    manager.RaiseToTop(&stranger);
    manager.DetachChild(&stranger);
    EXPECT_EQ(Children(manager).size(), 4u);
}

// The child list changes while it is being walked. Moving a to the end must not make the walk meet
// it a second time, nor skip b, which slides into a's old place.
TEST_F(ContainerTest, RaisingDuringTickPassTicksEachOnceAndSkipsNone)
{
    TestWidget a("a", &log), b("b", &log), c("c", &log);
    manager.InsertChild(&a);
    manager.InsertChild(&b);
    manager.InsertChild(&c);
    a.onTick = [&](TestWidget&) { manager.RaiseToTop(&a); };
    manager.TickAllWidgets();
    EXPECT_EQ(a.ticks, 1);
    EXPECT_EQ(b.ticks, 1);
    EXPECT_EQ(c.ticks, 1);
    EXPECT_EQ(Children(manager), (std::vector<Widget*>{&b, &c, &a}));
    // The second pass follows the new order b, c, a and again ticks a once, even though a raises
    // itself again.
    manager.TickAllWidgets();
    EXPECT_EQ(a.ticks, 2);
    EXPECT_EQ(b.ticks, 2);
}

// A tick callback may delete a sibling the walk has not reached and detach its own widget. The
// walk must still get to d, which stood behind the deleted one.
TEST_F(ContainerTest, WidgetDeletingItselfAndSiblingDuringTickIsSafe)
{
    TestWidget a("a", &log);
    // b and c are on the heap because they are deleted by hand, c in the middle of the pass and b
    // after it.
    auto* b = new TestWidget("b", &log);
    auto* c = new TestWidget("c", &log);
    TestWidget d("d", &log);
    manager.InsertChild(&a);
    manager.InsertChild(b);
    manager.InsertChild(c);
    manager.InsertChild(&d);
    b->onTick = [&](TestWidget&)
    {
        delete c; // the next child of the walk
        manager.DetachChild(b);
    };
    manager.TickAllWidgets();
    // b is deleted only now: during the pass its own onTick was still running, so the callback
    // could detach b but not free it.
    delete b;
    EXPECT_EQ(a.ticks, 1);
    EXPECT_EQ(d.ticks, 1);
    EXPECT_EQ(Children(manager), (std::vector<Widget*>{&a, &d}));
}

// Disabling a parent stops both kinds of tick for its child too, although the child itself is not
// disabled.
TEST_F(ContainerTest, DisabledSubtreesAreNotTicked)
{
    TestWidget parent("p", &log), child("c", &log);
    manager.InsertChild(&parent);
    parent.InsertChild(&child);
    parent.mDisabled = true;
    manager.TickAllWidgets();
    manager.TickWidgetsFractional(0.5f);
    EXPECT_EQ(parent.ticks, 0);
    EXPECT_EQ(child.ticks, 0);
    EXPECT_TRUE(child.deltas.empty());

    parent.mDisabled = false;
    manager.TickAllWidgets();
    manager.TickWidgetsFractional(0.5f);
    manager.TickWidgetsFractional(0.25f);
    EXPECT_EQ(child.ticks, 1);
    // The deltas arrive unchanged and in call order. The 0.5 sent while the parent was disabled is
    // not made up for later, or there would be three entries.
    EXPECT_EQ(child.deltas, (std::vector<float>{0.5f, 0.25f}));

    // A flag modifier removing the update bit stops Tick for the subtree.
    parent.mFlagModifier.mRemove = Plox::kWidgetFlagUpdate;
    // The parent is enabled again by now, so the child's count can stay at 1 only because of the
    // removed update bit.
    manager.TickAllWidgets();
    EXPECT_EQ(child.ticks, 1);
}

// The walk over a widget's children starts after its own Tick: a leaf that takes a child in its
// Tick has it ticked in the same pass, and a child taken out in the parent's Tick is not ticked.
TEST_F(ContainerTest, ChildrenChangedInTheParentsTickAreWalkedAsTheyAreAfterIt)
{
    TestWidget leaf("leaf", &log), taken("taken", &log), parent("parent", &log), dropped("dropped", &log);
    manager.InsertChild(&leaf);
    manager.InsertChild(&parent);
    parent.InsertChild(&dropped);
    leaf.onTick = [&](TestWidget&)
    {
        // Keeps a later run of the callback from inserting the same child twice.
        if (!leaf.ContainsChild(&taken))
            leaf.InsertChild(&taken);
    };
    parent.onTick = [&](TestWidget&) { parent.DetachChild(&dropped); };
    manager.TickAllWidgets();
    // By now taken is a child and dropped is not, so this pass gives taken its single delta and
    // dropped none.
    manager.TickWidgetsFractional(0.5f);
    EXPECT_EQ(taken.ticks, 1);
    EXPECT_EQ(taken.deltas, (std::vector<float>{0.5f}));
    EXPECT_EQ(dropped.ticks, 0);
    EXPECT_TRUE(dropped.deltas.empty());
    leaf.DetachChild(&taken);
}

TEST_F(ContainerTest, InvalidateEveryUpdateFlagDirtiesOnTick)
{
    TestWidget a("a", &log);
    Add(a, 0, 0, 10, 10);
    // Clears the mark first, so that a dirty widget after the tick can only be the tick's doing.
    a.SetDirty(false);
    a.mFlagModifier.mAdd = Plox::kWidgetFlagInvalidateEvery;
    manager.TickAllWidgets();
    EXPECT_TRUE(a.IsDirty());
}

// A see-through widget needs what lies under it painted again, but the search downwards can stop
// at an opaque widget that covers the area.
TEST_F(ContainerTest, SeeThroughOverOpaqueFullScreenRepaintsExactlyThoseTwo)
{
    TestWidget under("under", &log), opaque("opaque", &log), seeThrough("see", &log);
    under.color = Plox::Color(1, 1, 1);
    opaque.color = Plox::Color(2, 2, 2);
    seeThrough.color = Plox::Color(3, 3, 3);
    seeThrough.mSeeThrough = true;
    // Overlaps the see-through widget (x 120 to 149, y 110 to 139), so it is the opaque cover and
    // not a lack of overlap that spares it.
    Add(under, 100, 100, 50, 50);
    Add(opaque, 0, 0, 1024, 768);
    Add(seeThrough, 120, 110, 40, 30);
    manager.PaintDirtyWidgets();
    drawLog.clear();

    seeThrough.Invalidate();
    EXPECT_FALSE(under.IsDirty());
    EXPECT_TRUE(opaque.IsDirty());
    EXPECT_TRUE(manager.PaintDirtyWidgets());
    ASSERT_EQ(FillColors(), (std::vector<Plox::Color>{opaque.color, seeThrough.color}));
    // Each fill is clipped to its widget's own bounds.
    EXPECT_EQ(drawLog[0].clip, Plox::TRect<float>(0, 0, 1024, 768));
    EXPECT_EQ(drawLog[1].clip, Plox::TRect<float>(120, 110, 40, 30));

    // A transparent widget above does not hide what lies below.
    drawLog.clear();
    // With this flag the widget no longer counts as a cover, so the same Invalidate now reaches
    // under as well, and all three are painted from the bottom up.
    opaque.mHasTransparencies = true;
    seeThrough.Invalidate();
    manager.PaintDirtyWidgets();
    EXPECT_EQ(FillColors(), (std::vector<Plox::Color>{under.color, opaque.color, seeThrough.color}));
}

// Hiding uncovers what was behind, so the overlapping widgets on both sides become dirty. Showing
// covers it again, so only the widget itself and what overlaps it from above do.
TEST_F(ContainerTest, HidingInvalidatesWhatLiesBelowShowingOnlyAbove)
{
    TestWidget below("below", &log), middle("middle", &log), above("above", &log), apart("apart", &log);
    Add(below, 0, 0, 100, 100);
    Add(middle, 10, 10, 50, 50);
    Add(above, 40, 40, 50, 50);
    Add(apart, 500, 500, 10, 10);
    manager.PaintDirtyWidgets();

    middle.SetShown(false);
    EXPECT_TRUE(below.IsDirty());
    EXPECT_TRUE(above.IsDirty());
    EXPECT_FALSE(apart.IsDirty());
    // Clears the marks left by hiding; without this pass below would still be dirty when the
    // showing step is checked.
    manager.PaintDirtyWidgets();

    middle.SetShown(true);
    EXPECT_TRUE(middle.IsDirty());
    EXPECT_TRUE(above.IsDirty());
    EXPECT_FALSE(below.IsDirty());
    EXPECT_FALSE(apart.IsDirty());
}

TEST_F(ContainerTest, PaintTreeClipsAndTranslatesChildren)
{
    TestWidget parent("p", &log), child("c", &log);
    parent.color = Plox::Color(5, 5, 5);
    child.color = Plox::Color(6, 6, 6);
    Add(parent, 100, 50, 40, 40);
    Add(child, 30, 30, 20, 20, &parent);
    manager.PaintDirtyWidgets();
    ASSERT_EQ(FillColors(), (std::vector<Plox::Color>{parent.color, child.color}));
    // The child starts at 100 + 30, 50 + 30 on the screen, and the parent ends at 140, 90, so 10 x
    // 10 of its 20 x 20 is left.
    EXPECT_EQ(drawLog[1].rect, Plox::TRect<float>(130, 80, 10, 10)); // cut by the parent's clip

    // Without the clip flag the child paints whole.
    drawLog.clear();
    manager.SetWidgetFlags(Plox::kDefaultWidgetFlags & ~Plox::kWidgetFlagClip);
    // Invalidating the parent alone is enough to have the child drawn again as well.
    parent.Invalidate();
    manager.PaintDirtyWidgets();
    EXPECT_EQ(drawLog[1].rect, Plox::TRect<float>(130, 80, 20, 20));
}

TEST(WidgetBaseTest, ColourTableGrowsWithOpaqueBlack)
{
    Widget w;
    // Writing index 3 into an empty table makes it four long; entries 0 to 2 are filled in.
    w.SetColorAt(3, Plox::Color(1, 2, 3, 4));
    ASSERT_EQ(w.GetColorTable().size(), 4u);
    for (int i = 0; i < 3; ++i)
    {
        // White is the fallback for an index outside the table, so getting black shows that the
        // entry exists and was filled.
        EXPECT_EQ(w.GetColorAt(i, Plox::Color::White), Plox::Color::Black);
    }
    EXPECT_EQ(w.GetColorOrBlack(3), Plox::Color(1, 2, 3, 4));
    EXPECT_EQ(w.GetColorAt(9, Plox::Color(7, 7, 7)), Plox::Color(7, 7, 7));
    EXPECT_EQ(w.GetColorOrBlack(-1), Plox::Color::Black);
    const int rgb[] = {1, 2, 3, 4, 5, 6};
    // The array holds three ints per colour and the count is in colours, not ints. The table is
    // replaced, so it shrinks from four entries to two.
    w.SetColorTable(rgb, 2);
    EXPECT_EQ(w.GetColorTable(), (std::vector<Plox::Color>{{1, 2, 3}, {4, 5, 6}}));
}

TEST(WidgetBaseTest, CountDigits)
{
    const Widget w;
    // A negative number counts as one digit however long it is: -100 gives 1.
    const std::vector<std::pair<int, int>> cases = {
        {0, 1},  {9, 1},    {10, 2},
        {99, 2}, {999, 3},  {1000, 4},
        {-5, 1}, {-100, 1}, {std::numeric_limits<int>::max(), 10}};
    for (const auto& [n, digits] : cases)
    {
        EXPECT_EQ(w.CountDigits(n), digits) << n;
    }
}

TEST(WidgetBaseTest, DrawNumberFromStripClipsOneCellPerDigit)
{
    PloxTest::DrawLog log;
    PloxTest::RecordingImage target(log, 200, 100);
    Plox::MemoryImage strip;
    // A strip 100 pixels wide holds the ten digits in equal cells, which makes a cell 10 wide and
    // 8 high.
    const std::vector<std::uint32_t> pixels(100 * 8, 0xFFFFFFFFu);
    strip.SetBits(pixels.data(), 100, 8, false);
    Plox::Graphics g(&target);
    Widget w;

    // Zero still draws one digit, at the given place 5, 6.
    w.DrawNumberFromStrip(&g, 0, 5, 6, &strip, 2);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].rect, Plox::TRect<float>(5, 6, 10, 8));
    EXPECT_EQ(log[0].source, Plox::TRect<float>(0, 0, 10, 8));

    log.clear();
    // The zero inside 307 must be drawn too, so three cells are expected, taken from 30, 0 and 70
    // in the strip.
    w.DrawNumberFromStrip(&g, 307, 0, 0, &strip, 2);
    ASSERT_EQ(log.size(), 3u);
    // Digit d is the strip's cell d, drawn at the cell's place (cell width 10
    // plus 2 of spacing).
    const int expectedX[] = {0, 12, 24};
    const int expectedDigit[] = {3, 0, 7};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(log[i].rect, Plox::TRect<float>(float(expectedX[i]), 0, 10, 8)) << i;
        EXPECT_EQ(log[i].source.mX, float(expectedDigit[i] * 10)) << i;
    }
}

TEST(WidgetBaseTest, ScreenPositionAndContainment)
{
    Widget parent, child;
    parent.mX = 100.9f;
    child.mX = 10.7f;
    child.mY = 5.2f;
    parent.InsertChild(&child);
    // Each position is truncated before the sum: 100 + 10 = 110. Adding the floats first would
    // give 111.6 and so 111.
    EXPECT_EQ(child.GetScreenPos(), Plox::TPoint<int>(110, 5));

    Widget w;
    w.SetBounds(10.0f, 20.0f, 30, 40);
    // The left and top edges are inside, the right and bottom ones are not: x runs from 10 to 39
    // and y from 20 to 59.
    EXPECT_TRUE(w.ContainsPoint(10, 20));
    EXPECT_TRUE(w.ContainsPoint(39, 59));
    EXPECT_FALSE(w.ContainsPoint(40, 30));
    EXPECT_FALSE(w.ContainsPoint(20, 60));
    w.mInsetLeft = 2;
    w.mInsetTop = 3;
    w.mInsetRight = 4;
    w.mInsetBottom = 5;
    // The left and top insets move the corner, and both insets of an axis come off its size: 30 -
    // 2 - 4 = 24 and 40 - 3 - 5 = 32.
    EXPECT_EQ(w.GetInnerBounds(), Plox::TRect<int>(12, 23, 24, 32));
}

// The drawing order is a parent, then its whole subtree, then the next sibling: a, a1, b. A widget
// outside the tree is below nothing.
TEST(WidgetBaseTest, LayeredBelowWalksInDrawingOrder)
{
    Widget root, a, a1, b;
    root.InsertChild(&a);
    root.InsertChild(&b);
    a.InsertChild(&a1);
    EXPECT_TRUE(root.IsLayeredBelow(&a, &a1));
    EXPECT_TRUE(root.IsLayeredBelow(&a1, &b));
    EXPECT_FALSE(root.IsLayeredBelow(&b, &a1));
    Widget stranger;
    EXPECT_FALSE(root.IsLayeredBelow(&stranger, &b));
}

// Takes the layout flags one at a time, then in pairs where the order matters. With 0x800 alone x
// is 100 + 5 - 30 = 75; with 0x40 added the width is already 11, so x becomes 100 + 5 - 11 = 94.
TEST(WidgetBaseTest, LayoutFromAnchorsEveryFlag)
{
    struct Case
    {
        int flags;
        // Position and size, not two corners: for 0x1 only the third number changes, to 60 + 11 =
        // 71.
        Plox::TRect<int> expected;
    };
    // The widget starts at (1, 2, 30, 40); the anchor is at (100, 200, 60, 80);
    // the arguments are x 5, y 7, w 11, h 13.
    const std::vector<Case> cases = {
        {0x1, {1, 2, 71, 40}},
        {0x2, {1, 2, 30, 93}},
        {0x10, {5, 2, 30, 40}},
        {0x20, {1, 7, 30, 40}},
        {0x40, {1, 2, 11, 40}},
        {0x80, {1, 2, 30, 13}},
        {0x100, {1, 200 + 7 - 40, 30, 40}},
        {0x200, {1, 200 + 80 + 7, 30, 40}},
        {0x400, {100 + 60 + 5, 2, 30, 40}},
        {0x800, {100 + 5 - 30, 2, 30, 40}},
        {0x1000, {105, 2, 30, 40}},
        {0x2000, {100 + 60 + 5 - 30, 2, 30, 40}},
        {0x4000, {1, 207, 30, 40}},
        {0x8000, {1, 200 + 80 + 7 - 40, 30, 40}},
        {0x10000, {1, 2, 100 + 60 + 11 - 1, 40}},
        {0x20000, {1, 2, 100 + 11 - 1, 40}},
        {0x40000, {1, 2, 30, 200 + 13 - 2}},
        {0x80000, {1, 2, 30, 200 + 80 + 13 - 2}},
        {0x100000, {100 + 5 + (60 - 30) / 2, 2, 30, 40}},
        {0x200000, {1, 200 + 7 + (80 - 40) / 2, 30, 40}},
        // Flags apply in increasing order, each on the values left before.
        {0x40 | 0x800, {100 + 5 - 11, 2, 11, 40}},
        {0x10 | 0x10000, {5, 2, 100 + 60 + 11 - 5, 40}},
        {0x80 | 0x200000, {1, 200 + 7 + (80 - 13) / 2, 30, 13}},
        // Other bits are ignored.
        {0x4 | 0x8 | 0x400000, {1, 2, 30, 40}},
    };
    Widget anchor;
    anchor.SetBounds(100.0f, 200.0f, 60, 80);
    for (const Case& c : cases)
    {
        // A fresh widget for each case, since LayoutFromAnchors works on the current bounds and
        // one case would otherwise leak into the next.
        Widget w;
        w.SetBounds(1.0f, 2.0f, 30, 40);
        w.LayoutFromAnchors(c.flags, &anchor, 5, 7, 11, 13);
        EXPECT_EQ(w.GetBounds(), c.expected) << std::hex << c.flags;
    }

    // A parent anchor counts as standing at (0, 0); centring truncates toward zero.
    Widget parent, child;
    parent.SetBounds(100.0f, 200.0f, 61, 81);
    // The anchor has to be the real parent for its own position, 100, 200, to be left out.
    parent.InsertChild(&child);
    child.SetBounds(1.0f, 2.0f, 30, 40);
    // 0x1000 sets x to 5, then 0x100000 replaces it with 5 + (61 - 30) / 2 = 20, the half pixel
    // dropped. 0x4000 sets y to 7. No flag here uses the two zeros.
    child.LayoutFromAnchors(0x1000 | 0x4000 | 0x100000, &parent, 5, 7, 0, 0);
    EXPECT_EQ(child.GetBounds(), Plox::TRect<int>(5 + 15, 7, 30, 40));
}

TEST(WidgetBaseTest, DestroyingParentForgetsChildren)
{
    Widget child;
    {
        Widget parent;
        // The child outlives its parent here, so the parent's destructor must clear the child's
        // parent pointer or it would dangle.
        parent.InsertChild(&child);
        EXPECT_EQ(child.GetParent(), &parent);
    }
    EXPECT_EQ(child.GetParent(), nullptr);

    // Adopted widgets that die first leave their adopter's list.
    Widget adopter;
    {
        Widget adopted;
        adopter.AdoptWidget(&adopted, nullptr);
        EXPECT_EQ(adopter.GetAdoptedWidgets().size(), 1u);
    }
    EXPECT_TRUE(adopter.GetAdoptedWidgets().empty());
}

TEST(WidgetBaseTest, ClearChildrenDeletesWhenAsked)
{
    Widget root;
    auto* a = new Widget;
    auto* b = new Widget;
    auto* b1 = new Widget;
    root.InsertChild(a);
    root.InsertChild(b);
    b->InsertChild(b1);
    Widget kept;
    root.InsertChild(&kept);
    // kept lives on the stack, so it has to leave the tree before ClearChildren deletes what is
    // still there.
    root.DetachChild(&kept);
    root.ClearChildren(true, true);
    EXPECT_TRUE(root.GetChildren().empty());
}

TEST_F(ContainerTest, AdoptedWidgetsLeaveTheManagerWithTheirOwner)
{
    TestWidget screen("screen", &log), button("button", &log), nested("nested", &log);
    Add(screen, 0, 0, 100, 100);
    Add(nested, 0, 0, 10, 10, &screen);
    // Adoption separates owner from parent: button becomes a child of the manager, yet screen
    // decides when it leaves.
    screen.AdoptWidget(&button, &manager);
    button.SetBounds(10.0f, 10.0f, 10, 10);
    EXPECT_EQ(button.GetParent(), &manager);
    EXPECT_EQ(button.GetManager(), &manager);
    // Puts the hover on button, so that the later check shows the manager dropping its pointer to
    // a widget that has left.
    manager.DispatchMouseMotion(15, 15);
    ASSERT_EQ(manager.GetHoverWidget(), &button);

    // Only screen is detached by name. Its adopted button goes with it and loses its parent, while
    // nested loses the manager but stays a child of screen.
    manager.DetachChild(&screen);
    EXPECT_EQ(button.GetParent(), nullptr);
    EXPECT_EQ(button.GetManager(), nullptr);
    EXPECT_EQ(nested.GetManager(), nullptr);
    EXPECT_EQ(nested.GetParent(), &screen);
    EXPECT_EQ(manager.GetHoverWidget(), nullptr);
    EXPECT_TRUE(manager.GetChildren().empty());

    // Inserted again, the subtree joins the manager again.
    manager.InsertChild(&screen);
    EXPECT_EQ(nested.GetManager(), &manager);
    EXPECT_TRUE(nested.IsDirty());
}

namespace
{

// Adds the two change notifications to the shared log, where they appear behind the widget's name,
// as in "a:ZOrder".
struct OrderWidget : TestWidget
{
    using TestWidget::TestWidget;
    void OnZOrderChanged() override { Log("ZOrder"); }
    void ColorsChanged() override { Log("Colors"); }
};

} // namespace

// A move is reported once, to the widget that was moved, and insertion is not reported as one.
// Colour changes go through the tree with a parent before its children.
TEST_F(ContainerTest, MovesAndColourChangesAreReported)
{
    OrderWidget a("a", &log), b("b", &log), child("child", &log);
    manager.InsertChild(&a);
    manager.InsertChild(&b);
    a.InsertChild(&child);
    manager.RaiseToTop(&a);
    // b is already at the bottom after a was raised, and the move is reported all the same.
    manager.LowerToBottom(&b);
    manager.PlaceBehind(&a, &b);
    manager.PlaceInFrontOf(&b, &a);
    manager.ColorsChangedTree();
    EXPECT_EQ(log, (EventLog{"a:ZOrder", "b:ZOrder", "a:ZOrder", "b:ZOrder", "a:Colors", "child:Colors",
                             "b:Colors"}));
}
