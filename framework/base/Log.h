#pragma once

#include <cstdarg>
#include <functional>

// The program-wide log. Any code may write a line; the application installs a
// sink that stores the lines (its log file, its console). With no sink
// installed nothing is written.

// Receives one formatted line (without a line end).
using LogSink = std::function<void(const char* line)>;

// Installs the sink; an empty function removes it.
void SetLogSink(LogSink sink);
bool HasLogSink();

// Formats the text printf-style into a 512-byte buffer (so a line holds at
// most 511 bytes; longer text is cut) and passes it to the sink. Lines from
// several threads reach the sink one at a time. Returns the format; a null
// format writes nothing.
const char* WriteLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
const char* WriteLogV(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

// A debug trace hook; it does nothing.
void TraceString(const char* text);
