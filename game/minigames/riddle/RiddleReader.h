#pragma once

#include "game/minigames/riddle/RiddleTextSource.h"

#include <string>
#include <vector>

// One riddle of a chest: the question as shown and the answer the letter wheels
// must spell (compared character by character, case included).
struct Riddle
{
    std::wstring answer;
    std::wstring question;
};

namespace RiddleReader
{

// The most riddles a set holds.
constexpr int kMaxRiddles = 4;
// The letter row has eight slots.
constexpr int kMaxAnswerLength = 8;

// The riddles of set S: "QUEST_S_n" and "ANSWER_S_n" for n = 1 to 4, in order; the
// first missing or empty question ends the list. A riddle whose answer does not
// have 1 to 8 letters cannot be laid out on the wheels: it is logged and skipped.
std::vector<Riddle> Read(const RiddleTextSource& texts, const std::string& set);

} // namespace RiddleReader
