#include "support/ChildProcess.h"

#include "support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

namespace PloxTest
{

long ChildProcessNamed(long parent, const std::string& firstArgument)
{
    std::error_code error;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc", error))
    {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // /proc/<pid>/stat: the parent's id is the second field after the command name in
        // parentheses, which may hold blanks.
        const std::string stat = ReadFileBytes(entry.path() / "stat");
        const std::size_t end = stat.rfind(')');
        if (end == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(end + 1));
        std::string state;
        long parentOfIt = 0;
        if (!(fields >> state >> parentOfIt) || parentOfIt != parent)
            continue;
        // The arguments, each ended by a zero byte.
        const std::string arguments = ReadFileBytes(entry.path() / "cmdline");
        if (arguments.compare(0, arguments.find('\0'), firstArgument) == 0)
            return std::atol(name.c_str());
    }
    return 0;
}

} // namespace PloxTest
