/*
 * Formats log lines on the caller's stack and passes them to one sink shared by the program, with
 * a single lock around its every use.
 */
#include "framework/base/Log.h"

#include <cstdio>
#include <mutex>

namespace
{

constexpr std::size_t kLineBufferSize = 512;

struct LogState
{
    // Recursive, so a sink that itself writes a log line cannot deadlock.
    std::recursive_mutex mutex;
    LogSink sink;
};

LogState& State()
{
    // Built on first use, so logging also works from other static constructors.
    static LogState state;
    return state;
}

} // namespace

void SetLogSink(LogSink sink)
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.sink = std::move(sink);
}

bool HasLogSink()
{
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return static_cast<bool>(state.sink);
}

const char* WriteLogV(const char* format, va_list args)
{
    if (format == nullptr)
        return format;
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (!state.sink)
        return format;
    char line[kLineBufferSize];
    // Only a formatting error is negative; a line that is cut returns its full length and goes on
    // to the sink.
    if (std::vsnprintf(line, sizeof line, format, args) < 0)
        line[0] = '\0';
    state.sink(line);
    return format;
}

const char* WriteLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteLogV(format, args);
    va_end(args);
    return format;
}

void TraceString(const char*) {}
