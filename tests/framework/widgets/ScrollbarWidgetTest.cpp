/*
 * Checks a scrollbar's arithmetic and mouse handling: clamping, thumb length and offset, held
 * arrows, paging in the track, dragging and the arrow drawings. The fixture inserts the bar into a
 * widget manager, so presses and ticks reach it through the manager, and those ticks are the clock
 * for repeats. Results come back through a recording listener or are read from the bar. The mouse
 * tests set page length and total size first, because a bar with nothing to scroll is disabled.
 */
#include "framework/widgets/ScrollbarWidget.h"
#include "framework/widgets/ScrollListener.h"
#include "framework/widgets/ScrollbuttonWidget.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace WidgetTest;

namespace
{

class RecordingScrollListener : public Plox::ScrollListener
{
public:
    void OnScrollPosition(int id, double position) override
    {
        ids.push_back(id);
        positions.push_back(position);
    }

    std::vector<int> ids;
    std::vector<double> positions;
};

class ScrollbarTest : public ::testing::Test, public ManagerFixture
{
protected:
    // The bar covers y 100 to 232, with the up arrow at 100 to 116 and the down arrow at 216 to
    // 232. Mouse positions in the tests are written as 100 plus an offset along the bar.
    ScrollbarTest() : bar(4, &listener)
    {
        manager.InsertChild(&bar);
        // A vertical bar: arrows 16 x 16 at both ends, a track of 100 between.
        bar.PlaceBarAndArrows(100, 100, 16, 132);
    }
    void Ticks(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            manager.TickAllWidgets();
        }
    }

    RecordingScrollListener listener;
    Plox::ScrollbarWidget bar;
};

} // namespace

TEST_F(ScrollbarTest, ClampedValueIsReportedTwice)
{
    bar.SetTotalSize(100.0);
    bar.SetPageLength(10.0);
    // Dropped so that the log starts with the SetValue calls, whatever the two size setters
    // reported.
    listener.positions.clear();

    bar.SetValue(95.0);
    // The highest position is total minus page, 100 - 10 = 90. A value outside 0 to 90 is reported
    // twice, both times already clamped; one inside, such as 40, is reported once.
    EXPECT_EQ(listener.positions, (std::vector<double>{90.0, 90.0}));
    EXPECT_EQ(bar.GetValue(), 90.0);
    EXPECT_TRUE(bar.IsScrolledToEnd());

    listener.positions.clear();
    bar.SetValue(-3.0);
    bar.SetValue(40.0);
    EXPECT_EQ(listener.positions, (std::vector<double>{0.0, 0.0, 40.0}));
    // ids is not cleared along with positions, so the expected list takes its length from ids
    // itself.
    EXPECT_EQ(listener.ids, std::vector<int>(listener.ids.size(), 4));
    EXPECT_FALSE(bar.IsScrolledToEnd());
    bar.ScrollToEnd();
    EXPECT_EQ(bar.GetValue(), 90.0);
}

TEST_F(ScrollbarTest, NothingToScrollDisablesHidesAndDrawsNoThumb)
{
    EXPECT_TRUE(bar.IsDisabled());
    EXPECT_TRUE(bar.GetUpButton()->IsDisabled());
    bar.SetHideWhenUnscrollable(true);
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_FALSE(bar.GetDownButton()->IsVisible());

    // An empty range, one shorter than a page and one exactly a page long: none leaves anything to
    // scroll. The thumb offset of 16 is the length of the up arrow.
    for (const double total : {0.0, 5.0, 10.0})
    {
        bar.SetPageLength(10.0);
        bar.SetTotalSize(total);
        EXPECT_EQ(bar.GetThumbLength(), 0) << total;
        EXPECT_EQ(bar.GetThumbOffset(), 16) << total;
        EXPECT_TRUE(bar.IsDisabled()) << total;
        EXPECT_FALSE(bar.IsVisible()) << total;
        // Dragging a bar with no thumb room changes nothing.
        bar.SetThumbOffset(60);
        EXPECT_EQ(bar.GetValue(), 0.0) << total;
    }
    bar.SetTotalSize(11.0);
    EXPECT_FALSE(bar.IsDisabled());
    EXPECT_FALSE(bar.GetDownButton()->IsDisabled());
    EXPECT_TRUE(bar.IsVisible());
    EXPECT_TRUE(bar.GetUpButton()->IsVisible());

    // The thumb never gets shorter than 8 pixels.
    bar.SetTotalSize(100000.0);
    EXPECT_EQ(bar.GetThumbLength(), Plox::ScrollbarWidget::kMinThumbLength);
    // Thumb length is track times page over total: 100 * 10 / 40 = 25. For 100000 the same sum
    // gives far less than a pixel, so the minimum applies.
    bar.SetTotalSize(40.0);
    EXPECT_EQ(bar.GetThumbLength(), 25);
}

TEST_F(ScrollbarTest, HeldArrowRepeatsAfter25UpdatesThenEveryUpdate)
{
    bar.SetPageLength(10.0);
    bar.SetTotalSize(1000.0);
    manager.DispatchMouseDown(108, 100 + 132 - 8, 1); // on the down arrow
    EXPECT_EQ(bar.GetValue(), 1.0);
    Ticks(24);
    EXPECT_EQ(bar.GetValue(), 1.0);
    Ticks(1);
    EXPECT_EQ(bar.GetValue(), 2.0);
    Ticks(3);
    EXPECT_EQ(bar.GetValue(), 5.0);
    manager.DispatchMouseUp(108, 100 + 132 - 8, 1);
    Ticks(30);
    EXPECT_EQ(bar.GetValue(), 5.0);

    manager.DispatchMouseDown(108, 104, 1); // the up arrow
    EXPECT_EQ(bar.GetValue(), 4.0);
    // Update 25 gives 3 and update 26 gives 2: the new press starts the delay afresh.
    Ticks(26);
    EXPECT_EQ(bar.GetValue(), 2.0);
    manager.DispatchMouseUp(108, 104, 1);
}

TEST_F(ScrollbarTest, HeldTrackPagesAfter25UpdatesThenEvery5UntilTheThumbArrives)
{
    bar.SetPageLength(10.0);
    bar.SetTotalSize(1000.0);
    ASSERT_EQ(bar.GetThumbOffset(), 16);
    manager.DispatchMouseDown(108, 100 + 110, 1); // the track below the thumb
    EXPECT_EQ(bar.GetValue(), 10.0);
    EXPECT_EQ(bar.GetUpdateMode(), Plox::ScrollbarWidget::kUpdatePagingForward);
    std::vector<int> pagedAt;
    double value = bar.GetValue();
    // The value ends at 50, which moves the thumb by about 5 of its 92 pixels of travel. It stays
    // well short of the mouse at offset 110, so paging goes on through the loop.
    for (int update = 1; update <= 40; ++update)
    {
        Ticks(1);
        if (bar.GetValue() != value)
        {
            pagedAt.push_back(update);
            value = bar.GetValue();
        }
    }
    EXPECT_EQ(pagedAt, (std::vector<int>{25, 30, 35, 40}));
    manager.DispatchMouseUp(108, 100 + 110, 1);
    EXPECT_EQ(bar.GetUpdateMode(), Plox::ScrollbarWidget::kUpdateNone);

    // Paging towards the start ends when the thumb reaches the mouse.
    bar.SetValue(990.0);
    // At 990 the 8-pixel thumb starts at 16 + 92 = 108, and the press is at 107. One page back
    // moves it by 92 * 10 / 990, just under a pixel, onto the mouse. The next update finds it
    // there and stops without waiting for the 25.
    const int thumb = bar.GetThumbOffset();
    manager.DispatchMouseDown(108, 100 + thumb - 1, 1);
    EXPECT_EQ(bar.GetValue(), 980.0);
    Ticks(1);
    EXPECT_EQ(bar.GetUpdateMode(), Plox::ScrollbarWidget::kUpdateNone);
    manager.DispatchMouseUp(108, 100 + thumb - 1, 1);
}

TEST_F(ScrollbarTest, DraggingTheThumbFollowsTheMouse)
{
    bar.SetPageLength(10.0);
    bar.SetTotalSize(110.0); // thumb 9 pixels, 91 pixels of travel
    // Offset 18 is two pixels inside the thumb, so the press grabs it and does not page. Dragging
    // by the full travel reaches 110 - 10 = 100, and dragging further is clamped.
    manager.DispatchMouseDown(108, 100 + 18, 1);
    EXPECT_EQ(bar.GetValue(), 0.0);
    manager.DispatchMouseDrag(108, 100 + 18 + 91);
    EXPECT_DOUBLE_EQ(bar.GetValue(), 100.0);
    manager.DispatchMouseDrag(108, 100 + 18 + 500);
    EXPECT_DOUBLE_EQ(bar.GetValue(), 100.0);
    manager.DispatchMouseUp(108, 100 + 18 + 500, 1);
    // The thumb now covers offsets 107 to 115: 106 lies before it and gives -1, and 116, the first
    // pixel past it, gives 1.
    EXPECT_EQ(bar.CompareToThumb(0, 16 + 91 - 1), -1);
    EXPECT_EQ(bar.CompareToThumb(0, 16 + 91), 0);
    EXPECT_EQ(bar.CompareToThumb(0, 16 + 100), 1);
}

TEST_F(ScrollbarTest, ArrowsPointByOrientationAndId)
{
    // A vertical up arrow's strokes grow downwards from (h - 4) / 2; a down
    // arrow's grow upwards from (h - 4) / 2 + 3.
    Plox::ScrollbuttonWidget up(0, nullptr, Plox::ScrollbuttonWidget::kArrowFollowsBar);
    Plox::ScrollbuttonWidget down(1, nullptr, Plox::ScrollbuttonWidget::kArrowFollowsBar);
    Plox::ScrollbuttonWidget right(1, nullptr, Plox::ScrollbuttonWidget::kArrowHorizontalById);
    for (Plox::ScrollbuttonWidget* b : {&up, &down, &right})
    {
        b->Resize(0, 0, 16, 16);
    }
    auto strokes = [this](Plox::ScrollbuttonWidget& b)
    {
        drawLog.clear();
        Plox::Graphics g(&target);
        b.Paint(&g);
        std::vector<Plox::TRect<float>> arrow;
        // Whatever the button draws beneath, the arrow's four strokes are its last records.
        for (auto it = drawLog.end() - 4; it != drawLog.end(); ++it)
        {
            arrow.push_back(it->rect);
        }
        return arrow;
    };
    const auto u = strokes(up);
    EXPECT_EQ(u[0].mY, 6.0f);
    EXPECT_EQ(u[3].mY, 9.0f);
    EXPECT_EQ(u[3].mX, 4.0f);
    EXPECT_EQ(u[3].mWidth, 7.0f);
    const auto d = strokes(down);
    EXPECT_EQ(d[0].mY, 9.0f);
    EXPECT_EQ(d[3].mY, 6.0f);
    const auto r = strokes(right);
    EXPECT_EQ(r[0].mX, 9.0f);
    EXPECT_EQ(r[3].mHeight, 7.0f);
    EXPECT_EQ(drawLog.back().color, Plox::Color::Black);
}
