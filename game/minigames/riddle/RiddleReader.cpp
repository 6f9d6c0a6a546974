/*
 * Builds a chest's riddle list by asking the text source for numbered question and answer ids, and
 * logs what it cannot use.
 */
#include "game/minigames/riddle/RiddleReader.h"

#include "framework/base/Log.h"

namespace RiddleReader
{

std::vector<Riddle> Read(const RiddleTextSource& texts, const std::string& set)
{
    std::vector<Riddle> riddles;
    for (int n = 1; n <= kMaxRiddles; ++n)
    {
        const std::string questionId = "QUEST_" + set + "_" + std::to_string(n);
        // A missing text and an empty one are treated alike.
        const std::wstring question = texts.LookupText(questionId).value_or(std::wstring());
        if (question.empty())
            break;
        const std::string answerId = "ANSWER_" + set + "_" + std::to_string(n);
        std::wstring answer = texts.LookupText(answerId).value_or(std::wstring());
        if (answer.empty() || answer.size() > static_cast<size_t>(kMaxAnswerLength))
        {
            WriteLog("%s has %zu letters, not 1 to %d: riddle skipped", answerId.c_str(), answer.size(),
                     kMaxAnswerLength);
            // Only this riddle is lost and the later ones move up: without a usable answer 2,
            // riddle 3 gets index 1.
            continue;
        }
        riddles.push_back(Riddle{std::move(answer), question});
    }
    if (riddles.empty())
        WriteLog("Riddle set %s has no riddles", set.c_str());
    return riddles;
}

} // namespace RiddleReader
