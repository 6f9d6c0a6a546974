#pragma once

#include <functional>
#include <string>

namespace nsFunctionInfo
{
// Where the registry's messages go. Until the application log is reachable from this library the
// messages go to a sink that tests can replace; nullptr restores the default (standard error).
using LogSink = std::function<void(const std::string& line)>;
void SetLogSink(LogSink sink);

// Formats one message printf-style and hands it to the sink.
void LogFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
} // namespace nsFunctionInfo
