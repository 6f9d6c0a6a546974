/*
 * Checks one text against the limits on wrap width, length and line count, and reports the first
 * one exceeded.
 */
#include "framework/scene/TextLimits.h"

namespace Plox
{

std::string CheckTextLimits(const std::wstring& text, int wrapWidth)
{
    if (wrapWidth > kMaxTextWrapWidth)
        return "wrap width " + std::to_string(wrapWidth) + " above " + std::to_string(kMaxTextWrapWidth);
    if (text.size() > kMaxTextLength)
        return std::to_string(text.size()) + " characters, above " + std::to_string(kMaxTextLength);
    std::size_t lines = 1;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // The index test keeps a trailing backslash from reading past the end; one break gives two
        // lines.
        if (text[i] == L'\n' || (text[i] == L'\\' && i + 1 < text.size() && text[i + 1] == L'n'))
            ++lines;
    }
    if (lines > kMaxTextLines)
        return std::to_string(lines) + " lines, above " + std::to_string(kMaxTextLines);
    return {};
}

} // namespace Plox
