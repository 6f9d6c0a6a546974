/*
 * Checks the letter wheels on their own, without a chest or timers. Prepare fills them from an
 * answer and two random generators; after that the tests turn wheels or set letters and read the
 * faces back.
 */
#include "game/minigames/riddle/RiddleWheels.h"

#include "framework/base/LcgRandom.h"
#include "framework/base/MTRand.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

bool OnAFace(const RiddleWheels& wheels, wchar_t letter, int position)
{
    for (int face = 0; face < RiddleWheels::kFaces; ++face)
    {
        if (wheels.GetLetter(face, position) == letter)
            return true;
    }
    return false;
}

TEST(RiddleWheelsTest, TheAnswerLetterStandsOnAFaceOfEveryWheel)
{
    // ABBA, XY and Q have fewer than four different letters, so their wheels must repeat some to
    // fill four faces.
    for (const std::wstring answer : {L"CASTLE", L"ABCDEFGH", L"ZEBRA", L"ABBA", L"XY", L"Q"})
    {
        for (uint32_t seed = 1; seed <= 200; ++seed)
        {
            Plox::LcgRandom shuffle(seed);
            Plox::MTRand pick(seed);
            RiddleWheels wheels;
            wheels.Prepare(answer, shuffle, pick);
            ASSERT_EQ(static_cast<int>(answer.size()), wheels.GetLength());
            // All faces of the first wheel hold the first answer letter, so turning it could
            // change nothing.
            for (int face = 0; face < RiddleWheels::kFaces; ++face)
                ASSERT_EQ(answer[0], wheels.GetLetter(face, 0)) << "seed " << seed;
            for (int p = 0; p < wheels.GetLength(); ++p)
            {
                ASSERT_TRUE(OnAFace(wheels, answer[static_cast<size_t>(p)], p)) << "seed " << seed;
                // Every face holds a letter of the answer, also with fewer than four.
                for (int face = 0; face < RiddleWheels::kFaces; ++face)
                    ASSERT_NE(std::wstring::npos, answer.find(wheels.GetLetter(face, p))) << "seed " << seed;
            }
        }
    }
}

TEST(RiddleWheelsTest, FourTurnsBringBackTheFirstLetterAndSetLetterKeepsTheWheel)
{
    Plox::LcgRandom shuffle(9);
    Plox::MTRand pick(9);
    RiddleWheels wheels;
    wheels.Prepare(L"CASTLE", shuffle, pick);
    const wchar_t first = wheels.GetShown(3);
    wheels.Turn(3);
    // One turn moves the letter that was shown to the last face, 3; three more bring it back to
    // the front.
    EXPECT_EQ(wheels.GetLetter(3, 3), first);
    wheels.Turn(3);
    wheels.Turn(3);
    wheels.Turn(3);
    EXPECT_EQ(first, wheels.GetShown(3));

    std::wstring before;
    for (int face = 0; face < RiddleWheels::kFaces; ++face)
        before += wheels.GetLetter(face, 2);
    wheels.SetLetter(L'S', 2);
    std::wstring after;
    for (int face = 0; face < RiddleWheels::kFaces; ++face)
        after += wheels.GetLetter(face, 2);
    EXPECT_EQ(L'S', wheels.GetShown(2));
    EXPECT_TRUE(wheels.IsLocked(2));
    EXPECT_FALSE(wheels.IsTurnable(2));
    // SetLetter may change which face holds which letter, so the faces are compared sorted: the
    // same four letters must remain, repeats included.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
}

TEST(RiddleWheelsTest, AnswersOutsideOneToEightLettersLeaveNoWheels)
{
    Plox::LcgRandom shuffle;
    Plox::MTRand pick;
    RiddleWheels wheels;
    wheels.Prepare(L"TOOLONGWORD", shuffle, pick);
    EXPECT_EQ(0, wheels.GetLength());
    // An empty row does not count as solved, though it has no wrong letter.
    EXPECT_FALSE(wheels.IsSolved());
    // With no wheels, turning and setting must do nothing, and reading a position gives the null
    // character.
    wheels.Turn(1);
    wheels.SetLetter(L'A', 9);
    EXPECT_EQ(L'\0', wheels.GetShown(9));
}

} // namespace
