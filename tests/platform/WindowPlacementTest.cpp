#include "platform/WindowPlacement.h"

#include <gtest/gtest.h>

namespace
{

using Platform::PlaceWindow;
using Platform::Point;
using Platform::Rect;

TEST(WindowPlacementTest, PreferredPositionsStayFourPixelsInsideTheWorkArea)
{
    const Rect work{0, 30, 1920, 1050}; // a panel of 30 pixels at the top
    struct Case
    {
        Point preferred;
        Point expected;
    };
    const Case cases[] = {
        {{0, 0}, {4, 34}},         // pushed in from the left and top edges
        {{100, 200}, {100, 200}},  // inside: kept
        {{1800, 900}, {888, 278}}, // pushed back from the right and bottom edges
        {{-500, -500}, {4, 34}},
    };
    for (const Case& c : cases)
    {
        const Point p = PlaceWindow(work, 1028, 798, c.preferred);
        EXPECT_EQ(p, c.expected) << c.preferred.x << "," << c.preferred.y;
    }
}

TEST(WindowPlacementTest, WindowLargerThanTheWorkAreaEndsFourPixelsBeforeItsRightEdge)
{
    const Point p = PlaceWindow(Rect{0, 0, 800, 600}, 1030, 800, Point{10, 10});
    EXPECT_EQ(p, (Point{800 - 4 - 1030, 600 - 4 - 800}));
}

TEST(WindowPlacementTest, WithoutPreferenceTheWindowIsCentredAndSitsAtTheGoldenCut)
{
    // Free height 1050 - 798 = 252; 252 x 0.382 = 96.264 -> 96.
    EXPECT_EQ(PlaceWindow(Rect{0, 30, 1920, 1050}, 1028, 798, std::nullopt), (Point{446, 30 + 96}));
    // Work area starting right of a side panel.
    EXPECT_EQ(PlaceWindow(Rect{64, 0, 1216, 1024}, 1024, 768, std::nullopt), (Point{64 + 96, 97}));
}

} // namespace
