/*
 * Keeps the wheels as a grid indexed by face, then position, where row 0 is the word on show.
 * Prepare fills the grid from the answer, and Turn and SetLetter rearrange a single column.
 * IsSolved and GetWrongLetters compare row 0 with the answer.
 */
#include "game/minigames/riddle/RiddleWheels.h"

#include "framework/base/LcgRandom.h"
#include "framework/base/MTRand.h"

#include <algorithm>
#include <utility>

void ShuffleLetters(std::vector<wchar_t>& letters, Plox::LcgRandom& random)
{
    Plox::RandomShuffle(letters.begin(), letters.end(), random);
}

void RiddleWheels::Prepare(const std::wstring& answer, Plox::LcgRandom& shuffle, Plox::MTRand& pick)
{
    mFaces = {};
    mLocked = {};
    if (answer.empty() || answer.size() > static_cast<size_t>(kMaxLetters))
    {
        // An empty answer makes the length 0, so every position is refused and IsSolved stays
        // false.
        mAnswer.clear();
        return;
    }
    mAnswer = answer;

    std::vector<wchar_t> letters;
    for (const wchar_t letter : mAnswer)
    {
        // Keeps one of each letter: "LEVEL" gives L, E and V.
        if (std::find(letters.begin(), letters.end(), letter) == letters.end())
            letters.push_back(letter);
    }

    for (size_t position = 0; position < mAnswer.size(); ++position)
    {
        ShuffleLetters(letters, shuffle);
        bool hasAnswerLetter = false;
        for (size_t face = 0; face < kFaces; ++face)
        {
            // With three distinct letters, face 3 wraps round to letters[0].
            mFaces[face][position] = letters[face % letters.size()];
            hasAnswerLetter = hasAnswerLetter || mFaces[face][position] == mAnswer[position];
        }
        // Possible only with more than four distinct letters, as otherwise all of them are on the
        // wheel. Without this the riddle could not be solved by turning.
        if (!hasAnswerLetter)
            mFaces[pick.NextInt(kFaces)][position] = mAnswer[position];
    }
    for (auto& face : mFaces)
        face[0] = mAnswer[0];
}

bool RiddleWheels::IsTurnable(int position) const
{
    return position > 0 && position < GetLength() && !mLocked[static_cast<size_t>(position)];
}

wchar_t RiddleWheels::GetLetter(int face, int position) const
{
    if (face < 0 || face >= kFaces || !IsPosition(position))
        return L'\0';
    return mFaces[static_cast<size_t>(face)][static_cast<size_t>(position)];
}

void RiddleWheels::Turn(int position)
{
    if (!IsPosition(position))
        return;
    const size_t p = static_cast<size_t>(position);
    const wchar_t shown = mFaces[0][p];
    for (size_t face = 0; face + 1 < kFaces; ++face)
        mFaces[face][p] = mFaces[face + 1][p];
    mFaces[kFaces - 1][p] = shown;
}

void RiddleWheels::SetLetter(wchar_t letter, int position)
{
    if (!IsPosition(position))
        return;
    const size_t p = static_cast<size_t>(position);
    const wchar_t shown = mFaces[0][p];
    mFaces[0][p] = letter;
    // Faces E, L, V, E set to V become V, L, E, E. Stopping at the first match keeps any further
    // copy of the letter in place.
    for (size_t face = 1; face < kFaces; ++face)
    {
        if (mFaces[face][p] == letter)
        {
            mFaces[face][p] = shown;
            break;
        }
    }
    mLocked[p] = true;
}

bool RiddleWheels::IsLocked(int position) const
{
    return IsPosition(position) && mLocked[static_cast<size_t>(position)];
}

bool RiddleWheels::IsSolved() const
{
    // The loop below finds no mismatch in an empty answer and would report it as solved.
    if (mAnswer.empty())
        return false;
    for (size_t p = 0; p < mAnswer.size(); ++p)
    {
        if (mFaces[0][p] != mAnswer[p])
            return false;
    }
    return true;
}

std::vector<wchar_t> RiddleWheels::GetWrongLetters() const
{
    std::vector<wchar_t> wrong;
    for (size_t p = 0; p < mAnswer.size(); ++p)
    {
        if (mFaces[0][p] != mAnswer[p])
            wrong.push_back(mFaces[0][p]);
    }
    return wrong;
}
