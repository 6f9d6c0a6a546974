#pragma once

#include <cstdio>
#include <string>

namespace Plox
{

// The developer's console: every log line also goes to the standard error
// stream while it is open. Like a text box that holds at most 150 lines, it
// starts again from empty when 150 lines were added: the 151st line replaces
// everything before it. The text it holds is kept for inspection.
class DebugConsole
{
public:
    static constexpr int kMaxLines = 150;

    // Opens the console on `sink` (the standard error stream when null).
    explicit DebugConsole(std::FILE* sink = nullptr);
    ~DebugConsole();
    DebugConsole(const DebugConsole&) = delete;
    DebugConsole& operator=(const DebugConsole&) = delete;

    // True when the console is open afterwards; the first line is "Console...".
    bool Open();
    // Adds one line (cut to 1021 bytes, as the fixed line buffer does).
    // Counted even while the console is closed; shown only while it is open.
    void AddLine(const char* text);
    void Close();

    bool IsOpen() const { return mOpen && mSink != nullptr; }
    int GetLineCount() const { return mLineCount; }
    // The text the console shows now: its lines, each ended by "\r\n".
    const std::string& GetText() const { return mText; }

private:
    std::FILE* mSink;
    bool mOpen = false;
    int mLineCount = 0;
    bool mReplaceAll = false;
    std::string mText;
};

} // namespace Plox
