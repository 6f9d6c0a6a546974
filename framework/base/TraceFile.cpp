/*
 * Appends trace text to two files in turn, with one state behind a mutex shared by the writers and
 * the reset. A file is opened only when there is text to write, and flushed after each write.
 */
#include "framework/base/TraceFile.h"

#include "framework/base/UserDataDir.h"

#include <cstdio>
#include <mutex>

namespace
{

constexpr std::size_t kSwitchAfterBytes = 100001;

struct TraceState
{
    std::mutex mutex;
    std::FILE* file = nullptr;
    int counter = 0;
    std::size_t written = 0;

    // The caller must already hold the mutex; locking it again here would be undefined for
    // std::mutex.
    void CloseLocked()
    {
        if (file != nullptr)
            std::fclose(file);
        file = nullptr;
        written = 0;
    }
};

TraceState& State()
{
    static TraceState state;
    return state;
}

void AppendTrace(const std::string& text, bool lineFeed)
{
    TraceState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file == nullptr)
    {
        // Runs 0, 1, 2, 1, 2. It moves before the open, so after a failed open the next call tries
        // the other name.
        state.counter = state.counter % 2 + 1;
        const std::string path = GetUserDataDir() + "trace" + std::to_string(state.counter) + ".txt";
        state.file = std::fopen(path.c_str(), "w");
        if (state.file == nullptr)
            return;
    }
    std::fputs(text.c_str(), state.file);
    if (lineFeed)
        std::fputc('\n', state.file);
    std::fflush(state.file);
    state.written += text.size();
    // Checked after the write, so one text is never divided between the files.
    if (state.written >= kSwitchAfterBytes)
        state.CloseLocked();
}

} // namespace

void TraceLine(const std::string& text)
{
    AppendTrace(text, true);
}

void TraceText(const std::string& text)
{
    AppendTrace(text, false);
}

void ResetTraceFiles()
{
    TraceState& state = State();
    std::lock_guard lock(state.mutex);
    state.CloseLocked();
    state.counter = 0;
}
