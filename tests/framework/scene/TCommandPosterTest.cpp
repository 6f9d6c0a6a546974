/*
 * Checks that posted actions run once after their delay as the manager is updated, and that
 * destroying the poster drops those still waiting.
 */
#include "framework/scene/TCommandPoster.h"

#include "framework/scene/TCommandManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

TEST(TCommandPosterTest, ActionsRunOnceAfterTheirDelayWhileThePosterLives)
{
    TCommandManager commands;
    std::vector<int> ran;
    auto poster = std::make_unique<TCommandPoster>(commands);
    poster->Post(0.0f, [&ran] { ran.push_back(0); });
    poster->Post(0.05f, [&ran] { ran.push_back(5); });
    poster->Post(0.2f, [&ran] { ran.push_back(20); });

    commands.Update(0.01f);
    EXPECT_EQ(std::vector<int>{0}, ran);
    // Brings the total to 0.06, past the 0.05 delay but short of 0.2.
    for (int i = 0; i < 5; ++i)
        commands.Update(0.01f);
    EXPECT_EQ((std::vector<int>{0, 5}), ran);

    poster.reset();
    // Reaches 0.36, so a surviving 0.2 action would have run.
    for (int i = 0; i < 30; ++i)
        commands.Update(0.01f);
    EXPECT_EQ((std::vector<int>{0, 5}), ran);
    EXPECT_TRUE(commands.GetCommands().empty());
}

} // namespace
