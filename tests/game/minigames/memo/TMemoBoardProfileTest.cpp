// The memo board's seven profile variables read into a board that is not shown: a unit test of
// ReadProfileState on prepared profiles (states a player reaches by playing; here set directly).
#include "game/core/PlayerProfile.h"
#include "game/minigames/memo/TMemoBoard.h"

#include <gtest/gtest.h>

namespace TMemoBoardProfileTest
{
class TMemoBoardProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        profile.reset(new PlayerProfile);
        SetCurrentProfile(profile);
    }
    void TearDown() override { SetCurrentProfile({}); }

    boost::shared_ptr<PlayerProfile> profile;
};

TEST_F(TMemoBoardProfileTest, TheStoredStageDecidesWhetherTheBoardOpensInTheMinigame)
{
    const struct
    {
        bool saved;
        bool ended;
        bool inMinigame;
        int count;
        bool readInMinigame;
        int readCount;
    } cases[] = {
        {true, false, false, 3, true, 3},   {true, false, false, 4, true, 4},
        {true, false, false, 2, false, 2},  {true, false, true, 2, true, 2},
        {true, true, false, 4, false, 4},
        // Without "MEMO_SAVED" the stored keys are ignored: the board keeps its own four jewels.
        {false, false, true, 3, false, 4},
        // A count the board has no jewels for is kept to 2..4.
        {true, false, false, 9, true, 4},   {true, false, false, -1, false, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.saved << c.ended << c.inMinigame << " " << c.count);
        profile->SetVarBool("MEMO_SAVED", c.saved);
        profile->SetVarBool("MEMO_MINIGAME_ENDED", c.ended);
        profile->SetVarBool("MEMO_IN_MINIGAME", c.inMinigame);
        profile->SetVarInt("MEMO_ITEMS_COUNT", c.count);
        TMemoBoard board(nullptr);
        board.ReadProfileState();
        EXPECT_EQ(board.IsInMinigame(), c.readInMinigame);
        EXPECT_EQ(board.GetJewelCount(), c.readCount);
        EXPECT_EQ(board.IsEnded(), c.saved && c.ended);
    }
}

TEST_F(TMemoBoardProfileTest, WithoutAPlayerNothingIsReadOrWritten)
{
    SetCurrentProfile({});
    TMemoBoard board(nullptr);
    board.ReadProfileState();
    board.WriteProfileState();
    EXPECT_EQ(board.GetJewelCount(), 4);
    EXPECT_FALSE(board.IsInMinigame());
    EXPECT_FALSE(profile->GetVarBool("MEMO_SAVED", false));
}

TEST_F(TMemoBoardProfileTest, WrittenStateReadsBackIntoANewBoard)
{
    profile->SetVarBool("MEMO_SAVED", true);
    profile->SetVarInt("MEMO_ITEMS_COUNT", 4);
    profile->SetVarBool("MEMO_HIDDEN_CRYSTAL_FOUND", true);
    profile->SetVarBool("MEMO_TUTORIAL_PICKUP_DISP", true);
    {
        TMemoBoard board(nullptr);
        board.ReadProfileState();
        profile.reset(new PlayerProfile);
        SetCurrentProfile(profile);
        board.WriteProfileState();
    }
    TMemoBoard again(nullptr);
    again.ReadProfileState();
    EXPECT_TRUE(again.IsCrystalPlaced());
    EXPECT_TRUE(again.IsInMinigame());
    EXPECT_EQ(again.GetJewelCount(), 4);
    EXPECT_TRUE(profile->GetVarBool("MEMO_TUTORIAL_PICKUP_DISP", false));
    EXPECT_FALSE(profile->GetVarBool("MEMO_TUTORIAL_VERIF_DISP", true));
}
} // namespace TMemoBoardProfileTest
