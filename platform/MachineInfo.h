#pragma once

#include <string>

namespace Platform
{

// What the machine tells about itself for error reports.
struct MachineInfo
{
    // The kernel: system name, release, version and machine ("Linux 6.1.0 #1
    // SMP ... x86_64"); empty when it cannot be read.
    std::string kernel;
    // The video and audio drivers in use; empty when none is open.
    std::string videoDriver;
    std::string audioDriver;
};

MachineInfo GetMachineInfo();

} // namespace Platform
