#pragma once

#include <array>
#include <string>
#include <vector>

namespace Plox
{
class LcgRandom;
class MTRand;
} // namespace Plox

// Shuffles in place the way the classic library shuffle does: for i = 1 .. n - 1,
// element i swaps with element (next value mod (i + 1)).
void ShuffleLetters(std::vector<wchar_t>& letters, Plox::LcgRandom& random);

// The letter wheels of the riddle chest: one wheel of four letters per letter of
// the answer, face 0 the letter shown. Position 0 shows the answer's first letter
// on every face and is never turned.
class RiddleWheels
{
public:
    static constexpr int kFaces = 4;
    static constexpr int kMaxLetters = 8;

    // New wheels for an answer of 1 to 8 letters (any other answer leaves no
    // wheels): for each position the answer's distinct letters are shuffled (the
    // order carries over to the next position) and the first four go on the
    // faces, repeated when there are fewer; when none is the answer's letter, a
    // face picked by the Mersenne Twister takes it. Locks are cleared.
    void Prepare(const std::wstring& answer, Plox::LcgRandom& shuffle, Plox::MTRand& pick);

    const std::wstring& GetAnswer() const { return mAnswer; }
    int GetLength() const { return static_cast<int>(mAnswer.size()); }
    bool IsTurnable(int position) const;

    wchar_t GetLetter(int face, int position) const;
    wchar_t GetShown(int position) const { return GetLetter(0, position); }

    // Face 0 takes face 1, 1 takes 2, 2 takes 3 and 3 the old face 0.
    void Turn(int position);
    // Shows the letter at the position and locks it; the first other face holding
    // that letter takes the old shown letter, so the wheel keeps its letters.
    void SetLetter(wchar_t letter, int position);

    bool IsLocked(int position) const;
    void ClearLocks() { mLocked = {}; }

    // Every shown letter equals the answer's letter.
    bool IsSolved() const;
    // The shown letters that differ from the answer, in position order.
    std::vector<wchar_t> GetWrongLetters() const;

private:
    bool IsPosition(int position) const { return position >= 0 && position < GetLength(); }

    std::wstring mAnswer;
    std::array<std::array<wchar_t, kMaxLetters>, kFaces> mFaces{};
    std::array<bool, kMaxLetters> mLocked{};
};
