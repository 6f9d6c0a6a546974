#pragma once

#include <string>

namespace Plox
{
// The text of a string item of an XML archive: the five characters XML reserves written as the
// entities the library's reader turns back into them.
template <class Char> std::basic_string<Char> EscapeXmlText(const std::basic_string<Char>& text)
{
    std::basic_string<Char> out;
    out.reserve(text.size());
    for (const Char c : text)
    {
        const char* entity = nullptr;
        switch (c)
        {
        case Char('&'):
            entity = "&amp;";
            break;
        case Char('<'):
            entity = "&lt;";
            break;
        case Char('>'):
            entity = "&gt;";
            break;
        case Char('"'):
            entity = "&quot;";
            break;
        case Char('\''):
            entity = "&apos;";
            break;
        default:
            out.push_back(c);
            continue;
        }
        for (; *entity != '\0'; ++entity)
            out.push_back(Char(*entity));
    }
    return out;
}
} // namespace Plox
