/*
 * Checks that callbacks registered for a process-wide reset run on each reset, including one
 * registered during static initialisation.
 */
#include "framework/base/ProcessValues.h"

#include <gtest/gtest.h>

namespace
{

int gCalls = 0;
bool gFirstRun = true;
[[maybe_unused]] const bool gRegistered = Plox::RegisterProcessValuesReset([] { gFirstRun = true; });

TEST(ProcessValuesTest, EveryRegisteredResetRunsAndAnEmptyOneIsIgnored)
{
    EXPECT_TRUE(Plox::RegisterProcessValuesReset({}));
    EXPECT_TRUE(Plox::RegisterProcessValuesReset([] { ++gCalls; }));
    // Moved off its initial value, so the check below can only pass if the static callback ran.
    gFirstRun = false;
    gCalls = 0;
    Plox::ResetProcessValues();
    EXPECT_TRUE(gFirstRun) << "a value registered while the statics were made goes back";
    EXPECT_EQ(gCalls, 1);
    Plox::ResetProcessValues();
    EXPECT_EQ(gCalls, 2);
}

} // namespace
