#include "game/registry/RegistryLog.h"

#include <cstdarg>
#include <cstdio>

namespace nsFunctionInfo
{
namespace
{
LogSink& Sink()
{
    static LogSink sink;
    return sink;
}
} // namespace

void SetLogSink(LogSink sink)
{
    Sink() = std::move(sink);
}

void LogFormat(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (Sink())
        Sink()(buffer);
    else
        std::fputs(buffer, stderr);
}
} // namespace nsFunctionInfo
