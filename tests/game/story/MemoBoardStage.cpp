#include "tests/game/story/MemoBoardStage.h"

#include "game/minigames/memo/TMemoBoard.h"

#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <string>

namespace Story
{
namespace
{
TMemoBoard* Board(const StoryPlayer& player)
{
    return dynamic_cast<TMemoBoard*>(player.Top());
}

bool AcceptClickable(const TMemoBoard& board)
{
    return board.GetAcceptButton() && board.GetAcceptButton()->mbActive;
}

// One stage: the accept button lifts the gate, which falls and opens; each jewel is picked up by a
// click, carried home by the pointer and put down by a second click.
void PlayStage(StoryPlayer& player, TMemoBoard& board)
{
    ASSERT_TRUE(player.PlayUntil([&board] { return AcceptClickable(board); }, 10.0f)) << "the accept button";
    // A new player's first board: the tutorial's message says to launch, pointing at the accept
    // button.
    if (player.WaitForTextOf("MEMO_TUT_LAUNCH", 1.0f))
    {
        player.Play(0.5f);
        player.ClickAside();
    }
    player.ClickWidget(*board.GetAcceptButton()->GetButton());
    ASSERT_TRUE(player.PlayUntil([&board] { return board.IsGateOpen(); }, 6.0f)) << "the gate falls and opens";
    // The jewels come to rest on the floor; a new player is told to pick them up.
    player.Play(4.0f);
    if (player.Shown() == player.TextOf("MEMO_TUT_PICKUP_GEMS"))
        player.ClickAside();
    // The count taken before: the last jewel home wins the stage, and the next stage's board
    // counts one more.
    const int jewels = board.GetJewelCount();
    for (int i = 0; i < jewels; ++i)
    {
        // After a new player's first jewel: the accept button checks the board (pointed at), then
        // the reset button is explained.
        if (player.WaitForTextOf("MEMO_TUT_VERIFY", 0.5f))
        {
            player.Play(0.5f);
            player.ClickAside();
            player.ClickWidget(*board.GetAcceptButton()->GetButton());
            ASSERT_TRUE(player.WaitForTextOf("MEMO_TUT_RESET", 3.0f))
                << testing::PrintToString(player.Shown());
            player.Play(0.5f);
            player.ClickAside();
            ASSERT_TRUE(player.PlayUntil([&board] { return AcceptClickable(board); }, 3.0f));
        }
        player.ClickWidget(*board.GetJewelButton(i), "jewel " + std::to_string(i));
        player.Play(0.03f);
        const MemoRules::Point home = board.HomePoint(i);
        player.HoverGameAt(float(home.x), float(home.y));
        player.Play(0.03f);
        player.ClickGameAt(float(home.x), float(home.y));
        player.Play(0.03f);
    }
    EXPECT_TRUE(board.IsWonByPlay()) << jewels << " jewels carried home win the stage";
}
} // namespace

void PlayTheMemoBoardToItsEnd(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return Board(player) != nullptr; }, 10.0f)) << player.StackNames();
    TMemoBoard& board = *Board(player);
    // The board's group loads and its start hint closes by itself.
    player.Play(8.0f);
    if (!player.Shown().empty())
        player.ClickAside();
    // A trophy won on the way here shows its popup over the board until a click puts it away.
    player.DismissTrophies();
    EXPECT_FALSE(board.IsInMinigame());
    EXPECT_EQ(board.GetJewelCount(), 2) << "a new player's board has two jewels";

    // --- the crystal from the chink, set into its slot; the launcher it brings out ---
    player.ClickObject("Chink");
    ASSERT_TRUE(player.PlayUntil([&player] { return player.InInventory("HiddenCrystal") != nullptr; }, 5.0f))
        << "the crystal flies into the inventory";
    player.Play(0.5f);
    player.UseItemOn("HiddenCrystal", player.Object("HiddenCrystalSlot"));
    ASSERT_TRUE(player.PlayUntil([&player] { return player.Object("M2") != nullptr; }, 3.0f))
        << "the crystal brings out the launcher";
    player.ClickObject("M2");
    ASSERT_TRUE(player.PlayUntil([&board] { return board.IsInMinigame(); }, 3.0f));

    // --- the three stages: two, three and four jewels ---
    for (const int jewels : {2, 3, 4})
    {
        SCOPED_TRACE(jewels);
        ASSERT_EQ(board.GetJewelCount(), jewels);
        PlayStage(player, board);
        if (::testing::Test::HasFatalFailure())
            return;
        if (jewels < 4)
        {
            ASSERT_TRUE(player.PlayUntil([&board, jewels] { return board.GetJewelCount() == jewels + 1; }, 3.0f));
        }
        // The next board is set up some seconds after the win.
        player.Play(6.0f);
        if (!player.Shown().empty())
            player.ClickAside();
    }
    ASSERT_TRUE(player.PlayUntil([&board] { return board.IsEnded(); }, 5.0f)) << "the gate rises for good";
    ASSERT_TRUE(board.GetExitObject());
    ASSERT_TRUE(player.PlayUntil([&board] { return board.GetExitObject()->mbActive; }, 5.0f));
}

void PlayTheMemoBoard(StoryPlayer& player)
{
    PlayTheMemoBoardToItsEnd(player);
    if (::testing::Test::HasFatalFailure())
        return;
    TMemoBoard& board = *Board(player);
    player.Play(1.0f);
    if (!player.Shown().empty())
        player.ClickAside();
    // The board's trophy shows in its popup, which a click closes; then one click on the exit leaves.
    if (!player.TrophyShown().empty())
    {
        player.Play(1.0f);
        player.ClickAside();
        ASSERT_TRUE(player.PlayUntil([&player] { return player.TrophyShown().empty(); }, 2.0f));
    }
    const Plox::PloxVector2 exit = StoryPlayer::MiddleOf(*board.GetExitObject()->GetButton());
    ASSERT_EQ(player.App().GetWidgetManager()->WidgetAtPoint(int(exit.x), int(exit.y), nullptr, nullptr),
              board.GetExitObject()->GetButton().get())
        << "a click on the exit reaches " << player.WidgetUnder(exit.x, exit.y);
    player.ClickWidget(*board.GetExitObject()->GetButton());
    ASSERT_TRUE(player.PlayUntil([&player] { return player.TopIs(TMemoBoard::kNextLocation); }, 15.0f))
        << player.StackNames();
}
} // namespace Story
