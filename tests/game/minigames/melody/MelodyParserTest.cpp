/*
 * Checks how melody text of the form "stalactite:pause" becomes notes. Parse keeps the valid notes
 * in order and logs a line for each one it drops, while ParseOrDefault falls back to the default
 * melody when no text is given or no note survives. The fixture collects the log lines, so the
 * tests can tell a logged drop from text that is passed over silently.
 */
#include "game/minigames/melody/MelodyParser.h"

#include "framework/base/Log.h"

#include <gtest/gtest.h>

namespace
{

class MelodyParserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetLogSink([this](const char* line) { log.emplace_back(line); });
    }
    // The sink holds a pointer to this fixture, so it must be replaced before the fixture is
    // destroyed.
    void TearDown() override { SetLogSink({}); }

    std::vector<std::string> log;
};

TEST_F(MelodyParserTest, TheDefaultMelodyHasSevenNotes)
{
    const std::vector<MelodyNote> expected = {{0, 1.5f}, {2, 0.5f}, {1, 1.0f}, {3, 0.8f},
                                              {2, 0.5f}, {5, 1.5f}, {7, 1.0f}};
    EXPECT_EQ(expected, MelodyParser::Parse(MelodyParser::kDefaultMelody));
    EXPECT_EQ(expected, MelodyParser::ParseOrDefault(std::nullopt));
    EXPECT_TRUE(log.empty());
}

TEST_F(MelodyParserTest, NotesThatAreNotStalactitesOrPausesAreDropped)
{
    struct Case
    {
        const wchar_t* text;
        std::vector<MelodyNote> notes;
        size_t logLines;
    };
    // A word without a colon is skipped without a log line, but a pair with a bad number, a bad
    // pause or a missing half logs one. A pause of zero is valid, so "4:0" stays.
    const Case cases[] = {
        {L"4:2", {{4, 2.0f}}, 0},        {L"  4:2\t6:.25\n", {{4, 2.0f}, {6, 0.25f}}, 0},
        {L"word 4:2", {{4, 2.0f}}, 0},   {L"8:1 4:1", {{4, 1.0f}}, 1},
        {L"-1:1 4:1", {{4, 1.0f}}, 1},   {L"99999999999:1 4:1", {{4, 1.0f}}, 1},
        {L"a:1 :1 4:1", {{4, 1.0f}}, 2}, {L"3: 3:x 3:-1 4:0", {{4, 0.0f}}, 3},
    };
    for (const Case& c : cases)
    {
        log.clear();
        EXPECT_EQ(c.notes, MelodyParser::Parse(c.text));
        EXPECT_EQ(c.logLines, log.size());
    }
}

// A pause longer than a melody's longest keeps the game waiting for a note that comes too late
// (1e30 seconds, or the overflow of a longer number): the note is dropped, as one with a
// negative pause is.
TEST_F(MelodyParserTest, PausesBeyondTheLongestAreDropped)
{
    const std::wstring huge = L"1" + std::wstring(30, L'0');
    // 1e30 still fits in a float, whereas 1e309 is beyond even a double, so the two texts test the
    // limit and the failed conversion separately.
    const std::wstring overflow = L"1" + std::wstring(309, L'0');
    struct Case
    {
        std::wstring text;
        std::vector<MelodyNote> notes;
    };
    // The limit itself is allowed: 10 s is kept and 10.5 s is dropped.
    const Case cases[] = {
        {L"4:10 5:0", {{4, 10.0f}, {5, 0.0f}}},
        {L"4:10.5 5:1", {{5, 1.0f}}},
        {L"4:" + huge + L" 5:1", {{5, 1.0f}}},
        {L"4:" + overflow + L" 5:1", {{5, 1.0f}}},
    };
    for (const Case& c : cases)
    {
        log.clear();
        EXPECT_EQ(c.notes, MelodyParser::Parse(c.text));
        // Only the first case keeps both notes and logs nothing. The others lose one note each.
        EXPECT_EQ(log.size(), c.notes.size() == 2 ? 0u : 1u);
    }
    // A sequence whose only note waits too long plays the default melody instead.
    EXPECT_EQ(MelodyParser::Parse(MelodyParser::kDefaultMelody), MelodyParser::ParseOrDefault(L"3:" + huge));
}

TEST_F(MelodyParserTest, ASequenceWithoutNotesTakesTheDefaultMelody)
{
    const std::vector<MelodyNote> fallback = MelodyParser::Parse(MelodyParser::kDefaultMelody);
    // The last text is well formed, but 9 and 8 are not stalactites, so it counts as empty too.
    for (const wchar_t* text : {L"", L"   ", L"no notes here", L"9:1 8:2"})
        EXPECT_EQ(fallback, MelodyParser::ParseOrDefault(std::wstring(text)));
    EXPECT_EQ((std::vector<MelodyNote>{{1, 0.5f}}), MelodyParser::ParseOrDefault(std::wstring(L"1:0.5")));
}

} // namespace
