/*
 * Forwards printf-style messages to WriteLogV, handing the variable arguments over as a va_list.
 */
#include "game/registry/RegistryLog.h"

#include "framework/base/Log.h"

#include <cstdarg>

namespace nsFunctionInfo
{
void LogFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    WriteLogV(format, args);
    va_end(args);
}
} // namespace nsFunctionInfo
