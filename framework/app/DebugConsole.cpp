#include "framework/app/DebugConsole.h"

#include <cstring>

namespace Plox
{
namespace
{

// The line buffer holds 1024 bytes with "\r\n" and the terminator.
constexpr std::size_t kLineBuffer = 1024;

} // namespace

DebugConsole::DebugConsole(std::FILE* sink) : mSink(sink != nullptr ? sink : stderr)
{
    Open();
}

DebugConsole::~DebugConsole()
{
    Close();
}

bool DebugConsole::Open()
{
    if (mOpen)
    {
        return true;
    }
    if (mSink == nullptr)
    {
        return false;
    }
    mOpen = true;
    AddLine("Console...");
    return true;
}

void DebugConsole::AddLine(const char* text)
{
    if (mLineCount >= kMaxLines)
    {
        // Everything is selected: the next line replaces it.
        mReplaceAll = true;
        mLineCount = 0;
    }
    ++mLineCount;
    std::string line = text != nullptr ? text : "";
    if (line.size() > kLineBuffer - 3)
    {
        line.resize(kLineBuffer - 3);
    }
    line += "\r\n";
    if (!IsOpen())
    {
        return;
    }
    if (mReplaceAll)
    {
        mText.clear();
        mReplaceAll = false;
        std::fputs("----\n", mSink);
    }
    mText += line;
    std::fwrite(line.data(), 1, line.size() - 2, mSink);
    std::fputc('\n', mSink);
    std::fflush(mSink);
}

void DebugConsole::Close()
{
    // The box is gone: later lines only count.
    mSink = nullptr;
}

} // namespace Plox
