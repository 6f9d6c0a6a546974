#pragma once

#include <string>
#include <vector>

namespace Platform
{

// The program's arguments without the program path (from /proc/self/cmdline);
// empty when they cannot be read.
std::vector<std::string> GetCommandLineArguments();

// The arguments as one command-line text: joined by blanks, an argument that
// holds a blank written in double quotes, so that a tokenizer that honours
// quotes gets each argument back whole.
std::string JoinCommandLine(const std::vector<std::string>& arguments);

// JoinCommandLine of GetCommandLineArguments.
std::string GetCommandLineTail();

} // namespace Platform
