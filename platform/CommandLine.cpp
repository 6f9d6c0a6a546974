/*
 * Recovers the program's arguments from the proc file system, so no caller has to pass argv along,
 * and turns them back into one line of text. A file holding game, -w and "a b", each ended by a
 * NUL, yields the tail -w "a b".
 */
#include "platform/CommandLine.h"

#include <fstream>
#include <iterator>

namespace Platform
{

std::vector<std::string> GetCommandLineArguments()
{
    std::ifstream file("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::string> arguments;
    std::size_t start = 0;
    while (start < all.size())
    {
        std::size_t end = all.find('\0', start);
        // A last argument without its closing NUL runs to the end of the text.
        if (end == std::string::npos)
        {
            end = all.size();
        }
        arguments.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    // The first entry is the program path; an unreadable file leaves the list empty, with nothing
    // to erase.
    if (!arguments.empty())
    {
        arguments.erase(arguments.begin());
    }
    return arguments;
}

std::string JoinCommandLine(const std::vector<std::string>& arguments)
{
    std::string text;
    for (const std::string& argument : arguments)
    {
        if (!text.empty())
        {
            text += ' ';
        }
        if (argument.find(' ') != std::string::npos)
        {
            text += '"' + argument + '"';
        }
        else
        {
            text += argument;
        }
    }
    return text;
}

std::string GetCommandLineTail()
{
    return JoinCommandLine(GetCommandLineArguments());
}

} // namespace Platform
