#pragma once

namespace nsFunctionInfo
{
// Formats one registry message printf-style into the program's log (WriteLog).
void LogFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
} // namespace nsFunctionInfo
