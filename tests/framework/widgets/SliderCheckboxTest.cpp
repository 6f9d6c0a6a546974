#include "framework/widgets/Checkbox.h"
#include "framework/widgets/CheckboxListener.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/SliderListener.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>

using namespace WidgetTest;

namespace
{

class RecordingSliderListener : public Plox::SliderListener
{
public:
    void OnSliderValue(int id, double value, double rangeValue) override
    {
        events.push_back("Value " + std::to_string(id) + " " + std::to_string(value) + " " +
                         std::to_string(rangeValue));
    }
    void OnSliderReleased(int id) override { events.push_back("Released " + std::to_string(id)); }

    EventLog events;
};

class RecordingCheckboxListener : public Plox::CheckboxListener
{
public:
    void OnCheckboxToggled(int id, bool state) override
    {
        events.push_back(std::to_string(id) + (state ? " on" : " off"));
    }

    EventLog events;
};

class SliderTest : public ::testing::Test, public ManagerFixture
{
protected:
    SliderTest() : thumb(MakeSolidImage(10, 16)), track(MakeSolidImage(30, 12)) {}

    std::unique_ptr<Plox::MemoryImage> thumb;
    std::unique_ptr<Plox::MemoryImage> track;
    RecordingSliderListener listener;
};

} // namespace

TEST_F(SliderTest, ScaledTrackIsCentredAndClicksMoveTheThumbSilently)
{
    Plox::Slider slider(track.get(), thumb.get(), 7, &listener);
    slider.SetScale(0.75f);
    Add(slider, 100, 50, 200, 20);
    EXPECT_EQ(slider.GetScaledWidth(), 150.0);
    EXPECT_EQ(slider.GetTrackOffset(), 25.0);

    slider.SetValue(0.5); // thumb at 70..79 of the track
    EXPECT_EQ(slider.GetThumbPosition(), 70);
    slider.OnMouseDown(25, 5, 1);
    EXPECT_EQ(slider.GetValue(), 0.0);
    EXPECT_FALSE(slider.IsDragging());

    // Right of the thumb: the thumb's left edge jumps to the click; the
    // listener hears only on release, whether or not anything changed.
    slider.OnMouseDown(25 + 120, 5, 1);
    EXPECT_DOUBLE_EQ(slider.GetValue(), 120.0 / 150.0);
    EXPECT_TRUE(listener.events.empty());
    slider.OnMouseUpAt(145, 5);
    slider.OnMouseUpAt(145, 5);
    ASSERT_EQ(listener.events.size(), 4u);
    EXPECT_EQ(listener.events[1], "Released 7");
    EXPECT_EQ(listener.events[2], listener.events[0]);
    EXPECT_EQ(listener.events[3], "Released 7");
}

TEST_F(SliderTest, DraggingClampsAndReportsOnlyChanges)
{
    Plox::Slider slider(track.get(), thumb.get(), 3, &listener);
    slider.SetRange(0.0, 100.0);
    Add(slider, 0, 0, 110, 20);  // travel 100 pixels
    slider.OnMouseDown(4, 5, 1); // on the thumb at 0..9, 4 pixels in
    ASSERT_TRUE(slider.IsDragging());
    EXPECT_EQ(host.cursor, Plox::WidgetHost::kCursorDrag);

    slider.OnMouseDrag(54, 5);
    EXPECT_DOUBLE_EQ(slider.GetValue(), 0.5);
    EXPECT_DOUBLE_EQ(slider.GetRangeValue(), 50.0);
    slider.OnMouseDrag(54, 5);   // no change: no report
    slider.OnMouseDrag(500, 5);  // past the end: 1
    slider.OnMouseDrag(900, 5);  // still 1: no report
    slider.OnMouseDrag(-300, 5); // past the start: 0
    EXPECT_EQ(listener.events, (EventLog{"Value 3 0.500000 50.000000", "Value 3 1.000000 100.000000",
                                         "Value 3 0.000000 0.000000"}));

    slider.OnMouseLeave(); // still dragging: the drag cursor stays
    EXPECT_EQ(host.cursor, Plox::WidgetHost::kCursorDrag);
    slider.OnMouseUpAt(0, 0);
    EXPECT_FALSE(slider.IsDragging());
    EXPECT_EQ(host.cursor, Plox::WidgetHost::kCursorArrow);
    slider.OnMouseDrag(54, 5); // not dragging: nothing
    EXPECT_EQ(slider.GetValue(), 0.0);
}

TEST_F(SliderTest, EmptyRangeAndFullWidthThumbLeaveTheValueAlone)
{
    // A range with equal bounds maps no number to a value.
    Plox::Slider ranged(track.get(), thumb.get(), 1, &listener);
    ranged.SetValue(0.25);
    ranged.SetRange(5.0, 5.0);
    ranged.SetRangeValue(7.0);
    EXPECT_EQ(ranged.GetValue(), 0.25);
    EXPECT_EQ(ranged.GetRangeValue(), 5.0);
    ranged.SetRange(0.0, 100.0);
    ranged.SetRangeValue(150.0);
    EXPECT_EQ(ranged.GetValue(), 1.0);

    // A thumb as wide as (or wider than) the scaled track has no travel.
    for (const int width : {10, 8})
    {
        Plox::Slider slider(nullptr, thumb.get(), 2, &listener);
        Add(slider, 0, 0, width, 20);
        slider.SetValue(0.5);
        slider.OnMouseDown(0, 5, 1);
        ASSERT_TRUE(slider.IsDragging()) << width;
        slider.OnMouseDrag(30, 5);
        EXPECT_EQ(slider.GetValue(), 0.5) << width;
        EXPECT_FALSE(std::isnan(slider.GetRangeValue()));
        manager.DetachChild(&slider);
    }
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(SliderTest, TrackIsDrawnFromCapsAndClippedMiddleTiles)
{
    Plox::Slider slider(track.get(), thumb.get(), 1, &listener);
    slider.SetBounds(0.0f, 0.0f, 55, 20);
    {
        Plox::Graphics g(&target);
        slider.Paint(&g);
    }
    // Caps of 10; (55 - 10 - 1) / 10 = 4 middle tiles at 10, 20, 30 and 40.
    ASSERT_EQ(CountDrawsOf(drawLog, track.get()), 6);
    EXPECT_EQ(drawLog[0].rect.mX, 0.0f);
    EXPECT_EQ(drawLog[0].rect.mY, 4.0f);
    EXPECT_EQ(drawLog[1].source.mX, 10.0f);
    EXPECT_EQ(drawLog[4].rect.mX, 40.0f);
    EXPECT_EQ(drawLog[5].rect.mX, 45.0f);
    EXPECT_EQ(drawLog[5].source.mX, 20.0f);
    EXPECT_EQ(CountDrawsOf(drawLog, thumb.get()), 1);

    // A track image too narrow for three parts tiles nothing (and divides by nothing).
    auto narrow = MakeSolidImage(2, 12);
    Plox::Slider thin(narrow.get(), nullptr, 1, &listener);
    thin.SetBounds(0.0f, 0.0f, 55, 20);
    drawLog.clear();
    Plox::Graphics g(&target);
    thin.Paint(&g);
    EXPECT_LE(CountDrawsOf(drawLog, narrow.get()), 2);
}

// A vertical slider measures, clicks and drags along its height, top to bottom.
TEST_F(SliderTest, AVerticalSliderRunsDownItsHeight)
{
    // The thumb is 10 wide and 16 high: 100 pixels of travel in a 116-pixel slider.
    Plox::Slider slider(nullptr, thumb.get(), 4, &listener);
    slider.SetRange(0.0, 100.0);
    slider.SetHorizontal(false);
    EXPECT_FALSE(slider.IsHorizontal());
    Add(slider, 0, 0, 24, 116);
    EXPECT_EQ(slider.GetScaledWidth(), 116.0);

    slider.OnMouseDown(5, 58, 1); // below the thumb at 0..15: the thumb's top jumps there
    EXPECT_DOUBLE_EQ(slider.GetValue(), 58.0 / 116.0);
    slider.SetValue(0.0);
    slider.OnMouseDown(20, 4, 1); // on the thumb, whatever the x
    ASSERT_TRUE(slider.IsDragging());
    slider.OnMouseDrag(300, 54);
    EXPECT_DOUBLE_EQ(slider.GetValue(), 0.5);
    slider.OnMouseDrag(-40, 54); // a sideways move changes nothing
    slider.OnMouseDrag(0, 500);
    EXPECT_EQ(listener.events, (EventLog{"Value 4 0.500000 50.000000", "Value 4 1.000000 100.000000"}));

    // Drawn centred across, at the value's place along.
    slider.SetValue(0.25);
    Plox::Graphics g(&target);
    slider.Paint(&g);
    ASSERT_EQ(CountDrawsOf(drawLog, thumb.get()), 1);
    EXPECT_EQ(drawLog.back().rect.mX, 7.0f);
    EXPECT_EQ(drawLog.back().rect.mY, 25.0f);

    // The track's thirds stack (top cap, middle tiles, bottom cap, centred across): the picture of
    // a horizontal slider, transposed.
    auto row = MakeSolidImage(30, 12);
    auto column = MakeSolidImage(12, 30);
    Plox::Slider wide(row.get(), nullptr, 6, &listener);
    wide.SetBounds(0.0f, 0.0f, 55, 20);
    Plox::Slider tall(column.get(), nullptr, 6, &listener);
    tall.SetHorizontal(false);
    tall.SetBounds(0.0f, 0.0f, 20, 55);
    drawLog.clear();
    wide.Paint(&g);
    const PloxTest::DrawLog across = drawLog;
    drawLog.clear();
    tall.Paint(&g);
    ASSERT_EQ(CountDrawsOf(drawLog, column.get()), 6);
    ASSERT_EQ(drawLog.size(), across.size());
    for (std::size_t i = 0; i < drawLog.size(); ++i)
    {
        EXPECT_EQ(drawLog[i].rect.mX, across[i].rect.mY) << i;
        EXPECT_EQ(drawLog[i].rect.mY, across[i].rect.mX) << i;
        EXPECT_EQ(drawLog[i].source.mY, across[i].source.mX) << i;
        EXPECT_EQ(drawLog[i].clip.mY, across[i].clip.mX) << i;
    }
}

// The number shown is the range value rounded, centred on the thumb in the given font and colour;
// without a font nothing is written.
TEST_F(SliderTest, TheShownNumberIsTheRoundedRangeValueOnTheThumb)
{
    PloxTest::RecordingFont font(&drawLog, 8, 10, 6);
    Plox::Slider slider(track.get(), thumb.get(), 5, &listener);
    slider.SetRange(0.0, 100.0);
    Add(slider, 0, 0, 110, 20);
    const struct
    {
        double value;
        int shown;
        const wchar_t* text;
    } cases[] = {{0.0, 0, L"0"}, {0.854, 85, L"85"}, {0.856, 86, L"86"}, {1.0, 100, L"100"}};
    slider.SetShowsValue(true, &font, Plox::Color(10, 20, 30));
    EXPECT_TRUE(slider.ShowsValue());
    for (const auto& c : cases)
    {
        slider.SetValue(c.value);
        EXPECT_EQ(slider.GetShownNumber(), c.shown) << c.value;
        drawLog.clear();
        Plox::Graphics g(&target);
        slider.Paint(&g);
        ASSERT_FALSE(drawLog.empty());
        const PloxTest::DrawRecord& text = drawLog.back();
        ASSERT_EQ(text.op, "Text") << c.value;
        EXPECT_EQ(text.text, c.text);
        EXPECT_EQ(text.color, Plox::Color(10, 20, 30));
        // Centred on the thumb (10 x 16 at the value's place, 2 down), on the baseline.
        const int thumbX = int(100 * c.value);
        EXPECT_EQ(text.rect.mX, float(thumbX + (10 - 6 * int(std::wcslen(c.text))) / 2)) << c.value;
        EXPECT_EQ(text.rect.mY, float(2 + (16 - 10) / 2 + 8));
    }

    slider.SetShowsValue(true, nullptr, Plox::Color(10, 20, 30));
    drawLog.clear();
    Plox::Graphics g(&target);
    slider.Paint(&g);
    EXPECT_EQ(std::count_if(drawLog.begin(), drawLog.end(), [](const auto& r) { return r.op == "Text"; }), 0);
}

TEST_F(SliderTest, CheckboxTogglesOnAnyButtonAndDrawsItsState)
{
    RecordingCheckboxListener boxListener;
    auto empty = MakeSolidImage(24, 24, 0xFF000000u);
    auto ticked = MakeSolidImage(24, 24, 0xFFFFFFFFu);
    Plox::Checkbox box(empty.get(), ticked.get(), 5505, &boxListener);
    EXPECT_TRUE(box.ShowsHandCursor());
    Add(box, 10, 10, 24, 24);

    manager.DispatchMouseDown(12, 12, -1); // right button
    manager.DispatchMouseUp(12, 12, -1);
    EXPECT_TRUE(box.IsChecked());
    manager.DispatchMouseDown(12, 12, 1);
    manager.DispatchMouseUp(12, 12, 1);
    EXPECT_FALSE(box.IsChecked());
    box.SetChecked(true, false);
    box.SetChecked(true, true);
    EXPECT_EQ(boxListener.events, (EventLog{"5505 on", "5505 off", "5505 on"}));

    auto paint = [this](Plox::Checkbox& b)
    {
        drawLog.clear();
        Plox::Graphics g(&target);
        b.Paint(&g);
    };
    paint(box);
    EXPECT_EQ(CountDrawsOf(drawLog, ticked.get()), 1);
    EXPECT_EQ(CountDrawsOf(drawLog, empty.get()), 0);
    box.SetChecked(false, false);
    paint(box);
    EXPECT_EQ(CountDrawsOf(drawLog, ticked.get()), 0);
    EXPECT_EQ(CountDrawsOf(drawLog, empty.get()), 1);

    // Without images: outline, face and, when ticked, a cross.
    Plox::Checkbox plain(nullptr, nullptr, 1, nullptr);
    plain.SetBounds(0.0f, 0.0f, 20, 20);
    plain.SetChecked(true, true);
    paint(plain);
    ASSERT_EQ(drawLog.size(), 4u);
    EXPECT_EQ(drawLog[0].color, Plox::Color(255, 255, 255));
    EXPECT_EQ(drawLog[1].color, Plox::Color(80, 80, 80));
    EXPECT_EQ(drawLog[2].op, "DrawLine");
    EXPECT_EQ(drawLog[3].color, Plox::Color(255, 255, 0));
}
