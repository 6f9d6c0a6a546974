// A paint written down and drawn only where it differs from the last leaves the target as a whole
// repaint on a new screen leaves it (every visible widget over black), pass after pass: also where
// no widget covers the frame, and where a widget that is not painted again lies under one that is.
#include "tests/framework/widgets/WidgetTestSupport.h"

#include "framework/graphics/MemoryImage.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

using namespace WidgetTest;

namespace WidgetManagerWrittenPaint
{

constexpr int kWidth = 200;
constexpr int kHeight = 150;

// A game screen: its picture leaves a band at the bottom uncovered (a background with a window in
// it that the board behind does not fill), and a translucent message box may lie across that band.
class ScreenWidget : public Plox::Widget
{
public:
    void Paint(Plox::Graphics* g) override
    {
        g->SetColor(Plox::Color(40, 90, 40, 255));
        g->FillRect(0, 0, mWidth, 100);
        if (boxShown)
        {
            g->SetColor(Plox::Color(150, 60, 70, 170));
            g->FillRect(30, 80, 120, 45);
        }
    }
    bool boxShown = false;
};

// A small opaque picture of its own (a block's arrow), placed anywhere.
class MarkWidget : public Plox::Widget
{
public:
    void Paint(Plox::Graphics* g) override
    {
        g->SetColor(Plox::Color(230, 40, 40, 255));
        g->FillRect(0, 0, mWidth, mHeight);
    }
};

// A layer under the screen that is painted once and never asked again (a screen's fade layer).
class LayerWidget : public Plox::Widget
{
public:
    void Paint(Plox::Graphics* g) override
    {
        g->SetColor(Plox::Color(20, 20, 120, 255));
        g->FillRect(0, 0, mWidth, mHeight);
    }
};

struct Course
{
    const char* name;
    bool layerUnder;   // a layer under the screen that only the first pass paints
    bool boxCloses;    // the message box shows for a few passes, then closes
    bool markMoves;    // the arrow moves down across the uncovered band and back
};

class WidgetManagerWrittenPaintTest : public ::testing::TestWithParam<Course>
{
protected:
    WidgetManagerWrittenPaintTest() : manager(&host)
    {
        manager.SetWindowScaling({0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight});
        manager.SetComparesWholePaints(true);
        // A new screen is black.
        const std::vector<std::uint32_t> black(std::size_t(kWidth) * kHeight, 0xFF000000u);
        target.SetBits(black.data(), kWidth, kHeight, true);
        manager.SetTargetImage(&target);
    }

    std::vector<std::uint32_t> Pixels(Plox::MemoryImage& image)
    {
        const std::uint32_t* bits = image.GetBits();
        return std::vector<std::uint32_t>(bits, bits + std::size_t(kWidth) * kHeight);
    }

    // The whole frame as a new screen shows it once every widget is painted.
    std::vector<std::uint32_t> WholeRepaint()
    {
        Plox::MemoryImage whole;
        whole.Create(kWidth, kHeight);
        manager.PaintWholeInto(whole);
        return Pixels(whole);
    }

    RecordingHost host;
    Plox::MemoryImage target;
    Plox::WidgetManager manager;
};

TEST_P(WidgetManagerWrittenPaintTest, EveryPassLeavesTheFrameAsAWholeRepaintOnANewScreen)
{
    const Course& course = GetParam();
    LayerWidget layer;
    ScreenWidget screen;
    MarkWidget mark;
    if (course.layerUnder)
    {
        layer.SetBounds(0.0f, 0.0f, kWidth, kHeight);
        manager.InsertChild(&layer);
    }
    screen.SetBounds(0.0f, 0.0f, kWidth, kHeight);
    manager.InsertChild(&screen);
    mark.SetBounds(160.0f, 20.0f, 12, 12);
    manager.InsertChild(&mark);
    for (int pass = 0; pass < 16; ++pass)
    {
        // The screen paints itself at every update; the layer under it only once.
        screen.boxShown = course.boxCloses && pass < 5;
        if (course.markMoves)
        {
            mark.SetBounds(160.0f, float(20 + 12 * (pass < 8 ? pass : 15 - pass)), 12, 12);
        }
        screen.SetDirty(true);
        mark.SetDirty(true);
        manager.PaintDirtyWidgets();
        ASSERT_EQ(Pixels(target), WholeRepaint()) << course.name << ", pass " << pass;
    }
    manager.DetachChild(&mark);
    manager.DetachChild(&screen);
    if (course.layerUnder)
    {
        manager.DetachChild(&layer);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, WidgetManagerWrittenPaintTest,
                         testing::Values(Course{"a box across pixels no widget covers closes", false, true, false},
                                         Course{"an arrow moves across pixels no widget covers", false, false, true},
                                         Course{"a box closes over a layer painted only once", true, true, false},
                                         Course{"an arrow moves over a layer painted only once", true, false, true}),
                         [](const testing::TestParamInfo<Course>& instance)
                         {
                             std::string name;
                             for (const char* c = instance.param.name; *c != '\0'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
                             return name;
                         });

} // namespace WidgetManagerWrittenPaint
