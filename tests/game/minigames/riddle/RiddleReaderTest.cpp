/*
 * Reads riddle sets from an in-memory text table and checks which entries become riddles. The set
 * name forms the ids, as in QUEST_F_1 and ANSWER_F_1, and the results keep the order of their
 * numbers.
 */
#include "game/minigames/riddle/RiddleReader.h"

#include "framework/base/Log.h"
#include "game/minigames/riddle/RiddleTestDoubles.h"

#include <gtest/gtest.h>

namespace
{

TEST(RiddleReaderTest, ReadsUpToFourRiddlesAndStopsAtTheFirstEmptyQuestion)
{
    RiddleTextsDouble texts;
    texts.texts = {
        {"QUEST_F_1", L"What has keys?"},
        {"ANSWER_F_1", L"PIANO"}, //
        {"QUEST_F_2", L"Second?"},
        {"ANSWER_F_2", L"łódź"}, //
        {"QUEST_F_3", L""},
        {"ANSWER_F_3", L"NEVER"}, //
        {"QUEST_F_4", L"Never read"},
        {"ANSWER_F_4", L"NEVER"}, //
        {"QUEST_D_1", L"Other set"},
        {"ANSWER_D_1", L"OTHER"},
    };
    const std::vector<Riddle> riddles = RiddleReader::Read(texts, "F");
    // The empty third question ends the reading, so the complete fourth entry is not reached
    // either.
    ASSERT_EQ(2u, riddles.size());
    EXPECT_EQ(L"PIANO", riddles[0].answer);
    EXPECT_EQ(L"What has keys?", riddles[0].question);
    EXPECT_EQ(L"łódź", riddles[1].answer);
}

TEST(RiddleReaderTest, AnswersThatDoNotFitTheRowAreLoggedAndSkipped)
{
    std::vector<std::string> log;
    // The sink refers to a local vector, so it has to be taken out again before the test returns.
    SetLogSink([&log](const char* line) { log.emplace_back(line); });
    RiddleTextsDouble texts;
    texts.texts = {
        {"QUEST_G_1", L"Missing answer"},                               //
        {"QUEST_G_2", L"Nine letters"},   {"ANSWER_G_2", L"ABCDEFGHI"}, //
        {"QUEST_G_3", L"Eight letters"},  {"ANSWER_G_3", L"ABCDEFGH"},  //
        {"QUEST_G_4", L"One letter"},     {"ANSWER_G_4", L"A"},
    };
    const std::vector<Riddle> riddles = RiddleReader::Read(texts, "G");
    SetLogSink({});
    ASSERT_EQ(2u, riddles.size());
    EXPECT_EQ(L"ABCDEFGH", riddles[0].answer);
    EXPECT_EQ(L"A", riddles[1].answer);
    // One line for the missing answer and one for the nine letters. Unlike an empty question, a
    // bad answer does not end the reading: entries 3 and 4 still arrive.
    EXPECT_EQ(2u, log.size());
}

} // namespace
