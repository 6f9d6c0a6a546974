/*
 * Keeps the stone puzzle as plain state, one entry of mStones per wheel, and sends what the player
 * sees through StoneBoardEffects. Reload asks the screen for a restart, the screen calls
 * StartBoard back, and Scramble and CheckScramble lead to mbReady being set. That flag gates the
 * clock, the turns, the player's restart and the win. Tick finds the timeout or the win, and
 * WinBoard then adds a stone and queues the next Reload.
 */
#include "game/minigames/stones/StoneBoard.h"

#include "framework/base/MTRand.h"

#include <algorithm>

namespace
{

// Rows are for four, five and six stones; the shorter rows end in zero pairs, which StoneOffset's
// index check keeps from being returned.
constexpr std::array<std::array<std::pair<int, int>, 6>, 3> kLayouts = {{
    {{{-115, -180}, {115, -180}, {-165, 0}, {165, 0}}},
    {{{0, -205}, {-160, -145}, {160, -145}, {-125, 14}, {125, 14}}},
    {{{-75, -200}, {75, -200}, {-185, -115}, {185, -115}, {-120, 20}, {120, 20}}},
}};

} // namespace

// With 0 images per stone Scramble would make no turns and CheckScramble would find the board
// solved again and again, hence the minimum of 1.
StoneBoard::StoneBoard(StoneBoardEffects& effects, TCommandManager& commands, Plox::MTRand& random,
                       int imagesPerStone)
    : mEffects(effects), mCommands(commands), mRandom(random), mImagesPerStone(std::max(imagesPerStone, 1))
{
}

std::optional<std::pair<int, int>> StoneBoard::StoneOffset(int stoneCount, int index)
{
    if (stoneCount < kFirstStones || stoneCount > kMaxStones || index < 0 || index >= stoneCount)
        return std::nullopt;
    return kLayouts[static_cast<size_t>(stoneCount - kFirstStones)][static_cast<size_t>(index)];
}

int StoneBoard::PlayableStones() const
{
    // The count is 7 after the last win, while mStones holds six.
    return std::min(mStoneCount, kMaxStones);
}

const StoneState& StoneBoard::GetStone(int stone) const
{
    return mStones[static_cast<size_t>(std::clamp(stone, 0, kMaxStones - 1))];
}

void StoneBoard::Reload()
{
    mHundredthsLeft = kHundredthsLimit;
    mbReady = false;
    mEffects.SetStonesEnabled(false);
    mEffects.RestartBoard();
}

void StoneBoard::StartBoard()
{
    ++mBoard;
    mTargetSymbol = static_cast<int>(mRandom.NextInt(4));
    const int stones = PlayableStones();
    for (int i = 0; i < stones; ++i)
    {
        StoneState state;
        state.partner = (i + 1) % stones;
        state.position = mTargetSymbol;
        state.frame = mTargetSymbol;
        mStones[static_cast<size_t>(i)] = state;
    }
    mEffects.SetStonesEnabled(false);
    if (IsSolved())
    {
        mbReady = false;
        Scramble();
    }
    else
    {
        ShowStones();
        mEffects.SetStonesEnabled(true);
        mbReady = true;
    }
}

void StoneBoard::RestartBoard()
{
    if (!mbReady)
        return;
    mEffects.SetStonesEnabled(false);
    Reload();
}

// One position can be shown in two ways, as a frame with the half step or as the next frame
// without it. From position 1, frame 1, half, a forward step gives position 2, frame 1, whole; a
// back step then restores position 1, frame 1, half.
float StoneBoard::TurnStone(int stone, bool direction, bool instant)
{
    if (!IsStone(stone))
        return 0.0f;
    StoneState& s = mStones[static_cast<size_t>(stone)];
    if (direction)
    {
        s.position = s.position - 1 < 0 ? s.positionCount - 1 : s.position - 1;
        if (s.halfStep)
            s.frame = (s.frame + 1) % s.frameCount;
        else
            s.halfStep = true;
    }
    else
    {
        s.position = (s.position + 1) % s.positionCount;
        if (s.halfStep)
            s.halfStep = false;
        else
            s.frame = s.frame - 1 < 0 ? s.frameCount - 1 : s.frame - 1;
    }
    if (!instant)
        mEffects.ShowStone(stone, s.frame, s.halfStep);
    return kTurnTime;
}

float StoneBoard::TurnStonePair(int stone, float amount, bool instant)
{
    if (!IsStone(stone))
        return 0.0f;
    const int partner = mStones[static_cast<size_t>(stone)].partner;
    StoneState& first = mStones[static_cast<size_t>(stone)];
    StoneState& second = mStones[static_cast<size_t>(partner)];
    // A stone belongs to two pairs, its own and that of the stone before it. With four stones,
    // turning stone 0 also blocks presses on 1 and 3, while 2 can still turn with 3.
    if (first.busy != 0 || second.busy != 0)
        return 0.0f;
    const float time = TurnStone(stone, amount > 0.0f, instant);
    TurnStone(partner, !(amount > 0.0f), instant);
    if (!instant)
    {
        ++first.busy;
        ++second.busy;
        const unsigned board = mBoard;
        for (const int released : {stone, partner})
        {
            mCommands.Post(time,
                           [this, board, released]
                           {
                               StoneState& s = mStones[static_cast<size_t>(released)];
                               if (mBoard == board && s.busy > 0)
                                   --s.busy;
                           });
        }
    }
    return time;
}

bool StoneBoard::OnStoneButton(int id, int mouseButton)
{
    if (id < 0 || id >= mStoneCount)
        return false;
    // Only the sign of the amount counts, so 360 is still one position. A press while not ready is
    // used up here.
    if (mbReady)
        TurnStonePair(id, mouseButton == 0 ? 360.0f : -360.0f, false);
    return true;
}

void StoneBoard::Scramble()
{
    const int stones = PlayableStones();
    const int turns = mImagesPerStone * stones * 2;
    int previous = -1;
    for (int i = 0; i < turns; ++i)
    {
        int stone = static_cast<int>(mRandom.NextInt(static_cast<uint32_t>(stones)));
        while (stones > 1 && stone == previous)
            stone = static_cast<int>(mRandom.NextInt(static_cast<uint32_t>(stones)));
        previous = stone;
        // The player can make these same pair turns in either direction, so a scramble can always
        // be undone.
        TurnStonePair(stone, -1.0f, true);
    }
    mCommands.Post(0.0f, [this] { CheckScramble(); });
}

void StoneBoard::CheckScramble()
{
    if (IsSolved())
    {
        mbReady = false;
        Scramble();
        return;
    }
    ShowStones();
    mEffects.SetStonesEnabled(true);
    mbReady = true;
}

bool StoneBoard::IsSolved() const
{
    for (int i = 0; i < PlayableStones(); ++i)
    {
        if (mStones[static_cast<size_t>(i)].position != mTargetSymbol)
            return false;
    }
    return true;
}

void StoneBoard::Tick()
{
    if (mbReady)
    {
        --mHundredthsLeft;
        // Checked before the win: Reload clears mbReady, so a board solved since the previous
        // update still times out when the count reaches 0.
        if (mHundredthsLeft <= 0)
        {
            mEffects.SetStonesEnabled(false);
            Reload();
        }
    }
    if (mbReady && IsSolved())
        WinBoard();
}

void StoneBoard::ShowStones()
{
    for (int i = 0; i < PlayableStones(); ++i)
    {
        const StoneState& s = mStones[static_cast<size_t>(i)];
        mEffects.ShowStone(i, s.frame, s.halfStep);
    }
}

void StoneBoard::WinBoard()
{
    if (!mbReady)
        return;
    // Cleared first, so the clock and the turns stay off during the pause before the next board.
    mbReady = false;
    mEffects.SetStonesEnabled(false);
    mEffects.BoardWon(mTargetSymbol);
    ++mStoneCount;
    if (mStoneCount > kMaxStones)
        mEffects.AllBoardsWon();
    else
        mCommands.Post(kNextBoardDelay, [this] { Reload(); });
}
