#pragma once

#include <string>

namespace Plox
{

// The folder of the running program, ending with a separator; empty when it
// cannot be read.
std::string GetExeDirectory();

// The path resolved against the current folder (its leading "." and ".."
// parts taken against it).
std::string GetAbsolutePathFromCwd(const std::string& path);

} // namespace Plox
