/*
 * Lists the threads of this process with their processor time by walking /proc/self/task. Each
 * numeric entry's stat file is read whole and parsed into a name and a tick sum, which is then
 * divided by the system's tick rate. Threads that cannot be parsed are left out rather than
 * failing the whole list.
 */
#include "platform/ThreadTimes.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace Platform
{
namespace
{

std::string ReadWhole(const std::string& path)
{
    // A file that cannot be opened gives an empty string, which ParseThreadStat then rejects.
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// The fields are counted from the last ')', as the name may hold one: user time and system time
// are the 12th and 13th fields after it.
bool ParseThreadStat(const std::string& line, std::string& name, double& ticks)
{
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return false;
    // For "7 (a) b) S" this gives "a) b". The name is written before the times are checked, so it
    // may have changed even when the result is false.
    name = line.substr(open + 1, close - open - 1);
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    // -1 marks a time not reached yet, so a short line is told apart from a thread that has used 0
    // ticks.
    long long user = -1;
    long long system = -1;
    for (int index = 1; index <= 13 && (fields >> field); ++index)
    {
        if (index == 12)
            user = std::atoll(field.c_str());
        else if (index == 13)
            system = std::atoll(field.c_str());
    }
    if (user < 0 || system < 0)
        return false;
    ticks = double(user + system);
    return true;
}

std::vector<ThreadTime> ProcessThreadTimes()
{
    std::vector<ThreadTime> threads;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    DIR* folder = opendir("/proc/self/task");
    if (folder == nullptr || ticksPerSecond <= 0)
    {
        if (folder != nullptr)
            closedir(folder);
        return threads;
    }
    const long long process = static_cast<long long>(getpid());
    while (const dirent* entry = readdir(folder))
    {
        char* end = nullptr;
        const long long id = std::strtoll(entry->d_name, &end, 10);
        // Skips entries that are not wholly a number, such as "." and "..".
        if (end == entry->d_name || *end != '\0')
            continue;
        ThreadTime thread;
        double ticks = 0;
        // A thread that ended between the listing and the read leaves an empty file.
        if (!ParseThreadStat(ReadWhole(std::string("/proc/self/task/") + entry->d_name + "/stat"),
                             thread.name, ticks))
            continue;
        thread.id = id;
        // With 100 ticks per second, 250 user and 50 system ticks make 3 seconds.
        thread.cpuSeconds = ticks / double(ticksPerSecond);
        thread.isMainThread = id == process;
        threads.push_back(std::move(thread));
    }
    closedir(folder);
    return threads;
}

} // namespace Platform
