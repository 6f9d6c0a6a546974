#pragma once

#include <string>

namespace PloxTest
{

// The text as one word of a POSIX shell command: in single quotes, each quote inside written '\''.
inline std::string ShellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

} // namespace PloxTest
