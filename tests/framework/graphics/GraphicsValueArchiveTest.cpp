/*
 * Checks that a colour, a rectangle and a point each store their components in a fixed order, and
 * that loading the saved bytes gives back an equal value.
 */
#include "framework/graphics/Color.h"
#include "framework/graphics/TPoint.h"
#include "framework/graphics/TRect.h"

#include "tests/framework/archive/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

using ArchiveBytes::Load;
using ArchiveBytes::Save;
using ArchiveBytes::Tail;

TEST(GraphicsValueArchiveTest, ComponentsInDeclaredOrder)
{
    // The values all differ, so two components swapped in the archive would fail the comparison.
    const Plox::Color c(10, 20, 30, 40);
    EXPECT_EQ((std::vector<std::int32_t>{10, 20, 30, 40}), Tail<std::int32_t>(Save(c), 4));
    EXPECT_EQ(c, Load<Plox::Color>(Save(c)));

    const Plox::TRect<float> r(1.5f, 2.5f, 3.5f, 4.5f);
    EXPECT_EQ((std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f}), Tail<float>(Save(r), 4));
    EXPECT_EQ(r, Load<Plox::TRect<float>>(Save(r)));

    const Plox::TPoint<int> p(-3, 7);
    EXPECT_EQ((std::vector<std::int32_t>{-3, 7}), Tail<std::int32_t>(Save(p), 2));
    EXPECT_EQ(p, Load<Plox::TPoint<int>>(Save(p)));
}

} // namespace
