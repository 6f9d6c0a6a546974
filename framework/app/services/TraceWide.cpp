/*
 * Formats the wide arguments into one string, narrows it and hands it to TraceText, which does the
 * writing.
 */
#include "framework/app/services/TraceWide.h"

#include "framework/base/Format.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/TraceFile.h"

#include <cstdarg>

namespace Plox
{

void TraceWide(const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::wstring text = StrFormatWideV(format, args);
    va_end(args);
    TraceText(WideToNarrow(text));
}

} // namespace Plox
