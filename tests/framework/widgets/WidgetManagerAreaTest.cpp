// An area asked to be painted again: every visible top-level widget over it paints, in its order,
// clipped to the area; the others and the rest of the target are left alone.
#include "tests/framework/widgets/WidgetTestSupport.h"

#include "framework/graphics/ChangedParts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace WidgetTest;

namespace WidgetManagerArea
{

class WidgetManagerAreaTest : public ::testing::Test, public ManagerFixture
{
protected:
    WidgetManagerAreaTest()
    {
        below.color = Plox::Color(255, 0, 0);
        above.color = Plox::Color(0, 255, 0);
        apart.color = Plox::Color(0, 0, 255);
        Add(below, 0, 0, 400, 300);
        Add(above, 100, 100, 200, 100);
        Add(apart, 600, 500, 100, 100);
        manager.PaintDirtyWidgets();
        drawLog.clear();
    }

    // The fills of the last paint: colour and rectangle.
    std::vector<std::pair<Plox::Color, Plox::TRect<float>>> Fills() const
    {
        std::vector<std::pair<Plox::Color, Plox::TRect<float>>> fills;
        for (const PloxTest::DrawRecord& r : drawLog)
            if (r.op == "FillRect")
                fills.emplace_back(r.color, r.rect);
        return fills;
    }

    EventLog log;
    TestWidget below{"below", &log};
    TestWidget above{"above", &log};
    TestWidget apart{"apart", &log};
};

TEST_F(WidgetManagerAreaTest, WidgetsOverTheAreaPaintClippedToItInTheirOrder)
{
    // Two areas asked before a paint make one painted area, the smallest holding both; the
    // widgets paint what was asked, each pixel once: the first area, then what the second
    // adds to it.
    manager.InvalidateArea(Plox::TRect<int>(150, 120, 30, 20));
    manager.InvalidateArea(Plox::TRect<int>(170, 130, 20, 20));
    ASSERT_TRUE(manager.PaintDirtyWidgets());
    const std::vector<Plox::TRect<float>> asked = {Plox::TRect<float>(150, 120, 30, 20),
                                                   Plox::TRect<float>(170, 140, 20, 10),
                                                   Plox::TRect<float>(180, 130, 10, 10)};
    std::vector<std::pair<Plox::Color, Plox::TRect<float>>> expected;
    for (const Plox::Color& color : {below.color, above.color})
        for (const Plox::TRect<float>& part : asked)
            expected.emplace_back(color, part);
    EXPECT_EQ(Fills(), expected);
    Plox::TRect<int> painted;
    EXPECT_TRUE(manager.GetPaintedArea(painted));
    EXPECT_EQ(painted, Plox::TRect<int>(150, 120, 40, 30));
    EXPECT_FALSE(below.IsDirty());

    // The area is painted once: the next paint has nothing to do.
    drawLog.clear();
    EXPECT_FALSE(manager.PaintDirtyWidgets());
    EXPECT_TRUE(Fills().empty());

    // A hidden widget over the area does not paint; one partly outside the target is clipped.
    above.mVisible = false;
    manager.InvalidateArea(Plox::TRect<int>(-10, -10, 20, 20));
    ASSERT_TRUE(manager.PaintDirtyWidgets());
    ASSERT_EQ(Fills().size(), 1u);
    EXPECT_EQ(Fills()[0].first, below.color);
    EXPECT_EQ(Fills()[0].second, Plox::TRect<float>(0, 0, 10, 10));
    EXPECT_TRUE(manager.GetPaintedArea(painted));
    EXPECT_EQ(painted, Plox::TRect<int>(0, 0, 10, 10));
}

// An area whose changes lie in named parts (a glow's rim) is painted only in those parts, and the
// parts, within the area and the target, are what the present is told changed; an area asked
// without parts changes all over.
TEST_F(WidgetManagerAreaTest, ThePartsNamedToChangeAreWhatChanged)
{
    using Rect = Plox::TRect<int>;
    manager.InvalidateArea(Rect(100, 100, 60, 40), {Rect(100, 100, 60, 4), Rect(100, 136, 60, 4), Rect(90, 110, 20, 5)});
    manager.InvalidateArea(Rect(-10, 250, 30, 10));
    ASSERT_TRUE(manager.PaintDirtyWidgets());
    Rect painted;
    ASSERT_TRUE(manager.GetPaintedArea(painted));
    const std::vector<Rect> parts = {Rect(100, 100, 60, 4), Rect(100, 136, 60, 4), Rect(100, 110, 10, 5),
                                     Rect(0, 250, 20, 10)};
    EXPECT_EQ(manager.GetPaintedParts(), parts);
    // Each widget over the area fills each part it meets, in the widgets' order: the rest of the
    // area keeps its pixels.
    const auto asFloat = [](const Rect& r)
    { return Plox::TRect<float>(float(r.mX), float(r.mY), float(r.mWidth), float(r.mHeight)); };
    std::vector<std::pair<Plox::Color, Plox::TRect<float>>> expected;
    for (const Rect& part : parts)
        expected.emplace_back(below.color, asFloat(part));
    for (std::size_t i = 0; i < 3; ++i)
        expected.emplace_back(above.color, asFloat(parts[i]));
    EXPECT_EQ(Fills(), expected);

    // Many parts in one pass are gathered into the rectangle round them: the list stays short
    // and still holds every part.
    for (int i = 0; i < 80; ++i)
        manager.InvalidateArea(Rect(10 * i, 0, 5, 5), {Rect(10 * i, 0, 5, 5)});
    ASSERT_TRUE(manager.PaintDirtyWidgets());
    EXPECT_LE(manager.GetPaintedParts().size(), Plox::kMaxChangedParts);
    for (int i = 0; i < 80; ++i)
    {
        const Rect asked(10 * i, 0, 5, 5);
        EXPECT_TRUE(std::any_of(manager.GetPaintedParts().begin(), manager.GetPaintedParts().end(),
                                [&](const Rect& part) { return part.Intersection(asked) == asked; }))
            << i;
    }

    // A whole widget painted leaves no parts: the whole target may have changed.
    apart.Invalidate();
    manager.InvalidateArea(Rect(100, 100, 60, 40), {Rect(100, 100, 60, 4)});
    ASSERT_TRUE(manager.PaintDirtyWidgets());
    EXPECT_FALSE(manager.GetPaintedArea(painted));
}

TEST_F(WidgetManagerAreaTest, AWholeWidgetPaintedMeansTheWholeTargetMayHaveChanged)
{
    apart.Invalidate();
    manager.InvalidateArea(Plox::TRect<int>(150, 120, 30, 20));
    ASSERT_TRUE(manager.PaintDirtyWidgets());
    Plox::TRect<int> painted;
    EXPECT_FALSE(manager.GetPaintedArea(painted));
    // The dirty widget paints whole, the area's widgets clipped.
    const std::vector<std::pair<Plox::Color, Plox::TRect<float>>> expected = {
        {below.color, Plox::TRect<float>(150, 120, 30, 20)},
        {above.color, Plox::TRect<float>(150, 120, 30, 20)},
        {apart.color, Plox::TRect<float>(600, 500, 100, 100)}};
    EXPECT_EQ(Fills(), expected);
}

} // namespace WidgetManagerArea
