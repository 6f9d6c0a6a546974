#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{

// The processor time one thread of this process has used so far (user and system together).
struct ThreadTime
{
    std::int64_t id = 0;   // the system's thread id; the main thread's equals the process id
    std::string name;      // as the thread named itself (at most 15 bytes on Linux)
    double cpuSeconds = 0; // in the system's clock ticks, so to 1/100 s on most machines
    bool isMainThread = false;
};

// Every thread of the process as the system counts it now; empty where the system does not tell.
// Two calls a while apart show where a process spends its processor time (which thread
// mixes the sound, which one draws), something the whole process's time cannot.
std::vector<ThreadTime> ProcessThreadTimes();

// Reads a thread's "stat" line ("id (name) state ..." with the user and system times in clock
// ticks as the 14th and 15th fields): its name and the two times summed. The name may hold spaces
// and parentheses of its own. False when the line is cut short.
bool ParseThreadStat(const std::string& line, std::string& name, double& ticks);

} // namespace Platform
