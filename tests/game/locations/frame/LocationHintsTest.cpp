/*
 * Builds hint rows that differ only in their three id lists, turns each into a condition with
 * HintConditionOf and evaluates it against an array of done flags indexed by hint id. The table
 * holds the expected answers for single lists, for combined lists and for lists at full length. A
 * row whose lists are all empty is tested apart, since it yields no condition to evaluate.
 */
#include "game/locations/frame/LocationHints.h"
#include "game/core/HintConditions.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace LocationHintsTest
{
struct ConditionCase
{
    const char* what;
    LocationHintRow row;
    std::initializer_list<int> done;
    bool satisfied;
};

// Shorter initializers leave the rest of an array at 0, so {10, 20} arrives as 10, 20 and ten
// zeros. A list of twelve ids has no closing 0 and must end at the array's size. The other fields
// are the same for every case.
constexpr LocationHintRow Row(std::array<int, 12> allOf, std::array<int, 4> anyOf, std::array<int, 4> noneOf)
{
    return {1, HintRowKind::Click, 0, "Thing", "", 1, -1, allOf, anyOf, noneOf};
}

// Each list alone and together, on the done flags of other hints; a list ends at its first 0.
const ConditionCase kCases[] = {
    {"all of: none done", Row({10, 20}, {}, {}), {}, false},
    {"all of: one of two done", Row({10, 20}, {}, {}), {10}, false},
    {"all of: both done", Row({10, 20}, {}, {}), {10, 20}, true},
    {"all of: a full list",
     Row({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, {}),
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
     true},
    {"all of: the last of a full list missing",
     Row({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {}, {}),
     {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
     false},
    {"all of: ids after a 0 are not read", Row({10, 0, 20}, {}, {}), {10}, true},
    {"any of: none done", Row({}, {10, 20, 30}, {}), {}, false},
    {"any of: the last one done", Row({}, {10, 20, 30}, {}), {30}, true},
    {"none of: none done", Row({}, {}, {10, 20}), {}, true},
    {"none of: one done", Row({}, {}, {10, 20}), {20}, false},
    {"all and none: all done, none excluded", Row({10, 20}, {}, {30}), {10, 20}, true},
    {"all and none: the excluded one done too", Row({10, 20}, {}, {30}), {10, 20, 30}, false},
    {"all and any: all done, no alternative", Row({10}, {20, 30}, {}), {10}, false},
    {"all and any: all done and one alternative", Row({10}, {20, 30}, {}), {10, 20}, true},
    {"all and any: an alternative alone", Row({10}, {20, 30}, {}), {30}, false},
    {"all three lists hold", Row({10}, {20, 30}, {40}), {10, 30}, true},
    {"all three lists, the excluded done", Row({10}, {20, 30}, {40}), {10, 30, 40}, false},
};

TEST(LocationHintsTest, ARowsConditionHoldsWhenItsThreeListsDo)
{
    for (const ConditionCase& c : kCases)
    {
        SCOPED_TRACE(c.what);
        // Fresh zeroed flags for each case, so ids done in one row can't satisfy the next.
        std::array<std::uint8_t, TakeUseGamesBase::kHintFlagCount> flags{};
        for (const int id : c.done)
            flags[std::size_t(id)] = 1;
        const TakeUseGamesBase::ConditionPtr condition = HintConditionOf(c.row);
        // Evaluate is called through this pointer next, so a null one must end the test here.
        ASSERT_TRUE(condition);
        EXPECT_EQ(condition->Evaluate(flags.data()), c.satisfied);
    }
}

TEST(LocationHintsTest, ARowWithEmptyListsHasNoCondition)
{
    EXPECT_FALSE(HintConditionOf(Row({}, {}, {})));
    // With 0 in front, the ids 10, 20 and 30 are never reached, and the row counts as empty.
    EXPECT_FALSE(HintConditionOf(Row({0, 10}, {0, 20}, {0, 30}))) << "each list ends at its first 0";
}
} // namespace LocationHintsTest
