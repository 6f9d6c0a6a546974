/*
 * Checks the console's two outputs side by side: the text it holds, which has "\r\n" line ends and
 * starts again when full, and the sink file, which has "\n" and keeps everything written. The sink
 * belongs to the test, which reads it back and closes it.
 */
#include "framework/app/DebugConsole.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

int Lines(const std::string& text)
{
    // The search resumes behind each pair found; a tail without a line end is not counted.
    int count = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
        ++count;
    return count;
}

std::string SinkText(std::FILE* sink)
{
    // Flushing and rewinding switch the shared stream from writing to reading.
    std::fflush(sink);
    std::rewind(sink);
    std::string text;
    for (int c = std::fgetc(sink); c != EOF; c = std::fgetc(sink))
        text += char(c);
    return text;
}

TEST(DebugConsoleTest, HoldsAtMost150LinesAndThe151stStartsAgain)
{
    std::FILE* sink = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    {
        Plox::DebugConsole console(sink);
        ASSERT_TRUE(console.IsOpen());
        EXPECT_EQ(console.GetText(), "Console...\r\n");
        for (int i = 2; i <= 150; ++i)
            console.AddLine(("line " + std::to_string(i)).c_str());
        EXPECT_EQ(Lines(console.GetText()), 150);
        EXPECT_NE(console.GetText().find("line 150\r\n"), std::string::npos);
        console.AddLine("line 151");
        EXPECT_EQ(console.GetText(), "line 151\r\n");
        EXPECT_EQ(console.GetLineCount(), 1);

        // A line longer than the buffer is cut.
        console.AddLine(std::string(5000, 'x').c_str());
        // The long line adds 1023 characters to the 10 already there.
        EXPECT_EQ(console.GetText().size(), std::string("line 151\r\n").size() + 1023);
    }
    const std::string written = SinkText(sink);
    EXPECT_EQ(written.rfind("Console...\nline 2\n", 0), 0u);
    EXPECT_NE(written.find("line 150\n----\nline 151\n"), std::string::npos);
    std::fclose(sink);
}

TEST(DebugConsoleTest, AfterClosingLinesOnlyCount)
{
    std::FILE* sink = std::tmpfile();
    ASSERT_NE(sink, nullptr);
    Plox::DebugConsole console(sink);
    console.Close();
    EXPECT_FALSE(console.IsOpen());
    console.AddLine("unseen");
    // The opening line and the unseen one.
    EXPECT_EQ(console.GetLineCount(), 2);
    EXPECT_EQ(console.GetText(), "Console...\r\n");
    EXPECT_EQ(SinkText(sink), "Console...\n");
    std::fclose(sink);
}

} // namespace
