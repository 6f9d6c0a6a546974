/*
 * Saves a screen's widget state to a byte string and loads it back into the same screen after
 * changing it. Because the screen differs from the saved state by then, the tests can tell a full
 * restore from a load that did nothing or only part of its work.
 */
#include "ScreenTestSupport.h"

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"
#include "framework/scene/TCommand.h"

#include <sstream>
#include <stdexcept>

namespace ScreenTest
{
namespace
{
using WidgetStateTest = ScreenFixture;

std::string SaveState(TestScreen& screen)
{
    std::ostringstream out;
    {
        // The inner scope destroys the archive before the string is taken, so anything it still
        // writes on closing is included.
        Plox::BinaryOArchive ar(out);
        screen.SaveWidgetState(ar);
    }
    return out.str();
}

void LoadState(TestScreen& screen, const std::string& bytes)
{
    Plox::BinaryIArchive ar(bytes.data(), bytes.size());
    screen.LoadWidgetState(ar);
}

TEST_F(WidgetStateTest, FlagsAndBothCommandListsComeBack)
{
    TestScreen& screen = Push();
    screen.SetPaused(true);
    TCommandManager& commands = screen.GetCommands();
    commands.AddCommand({}, 2.5f, 0.5f);
    auto leaving = commands.AddCommand({}, 4.0f, 1.0f);
    // Puts the command on the removal list while it is still in the main one, so the state is
    // saved with it in both.
    commands.RemoveCommand(leaving);
    const std::string bytes = SaveState(screen);

    // A screen with other flags and other commands takes the saved ones.
    screen.SetPaused(false);
    commands.AddCommand({}, 9.0f, 0.0f);
    LoadState(screen, bytes);
    EXPECT_TRUE(screen.IsPaused());
    EXPECT_FALSE(screen.IsReloading());
    EXPECT_FALSE(screen.IsExiting());
    const TCommandManager& loaded = screen.GetCommands();
    ASSERT_EQ(loaded.GetCommands().size(), 2u);
    ASSERT_EQ(loaded.GetPendingRemovals().size(), 1u);
    EXPECT_EQ(loaded.GetCommands()[0]->GetDuration(), 2.5f);
    EXPECT_EQ(loaded.GetCommands()[0]->GetDelay(), 0.5f);
    EXPECT_EQ(loaded.GetCommands()[1]->GetDuration(), 4.0f);
    // The command in both lists is one object again, so its removal still removes it.
    EXPECT_EQ(loaded.GetCommands()[1], loaded.GetPendingRemovals()[0]);
    EXPECT_NE(loaded.GetCommands()[1], leaving);
    screen.SetPaused(false);
    // One update carries out the restored removal, taking the two commands down to one.
    Update(1);
    EXPECT_EQ(screen.GetCommands().GetCommands().size(), 1u);
}

TEST_F(WidgetStateTest, ACutShortStateLeavesTheScreenAsItWas)
{
    TestScreen& screen = Push();
    screen.GetCommands().AddCommand({}, 3.0f, 0.0f);
    screen.GetCommands().AddCommand({}, 5.0f, 0.0f);
    const std::string bytes = SaveState(screen);

    // The screen now has a pause and a third command that the saved bytes lack, so a partly
    // applied load would show.
    screen.SetPaused(true);
    auto kept = screen.GetCommands().AddCommand({}, 7.0f, 0.0f);
    // Missing just the last byte makes reading break off at the very end, when nearly everything
    // has been read; the half cut breaks off much earlier.
    for (std::size_t cut : {bytes.size() - 1, bytes.size() / 2})
    {
        EXPECT_ANY_THROW(LoadState(screen, bytes.substr(0, cut))) << cut;
        EXPECT_TRUE(screen.IsPaused());
        ASSERT_EQ(screen.GetCommands().GetCommands().size(), 3u);
        EXPECT_EQ(screen.GetCommands().GetCommands()[2], kept);
    }
}

} // namespace
} // namespace ScreenTest
