#pragma once

#include <cstdint>
#include <string>

namespace Plox
{

// The texts of the developer reports, from the figures the application
// gathers (kept apart so they can be checked without a display).

struct VideoStatsFigures
{
    bool mode3D = false;
    bool recommended3D = false;
    bool supported3D = false;
    int imageCount = 0;
    int soundCount = 0;
    std::int64_t videoMemoryTotal = 0; // bytes
    std::int64_t videoMemoryFree = 0;  // bytes
    std::int64_t textureBytes = 0;
    // Count and bytes of the texture formats 1, 2, 4 and 8, in that order.
    int formatCount[4] = {};
    std::int64_t formatBytes[4] = {};
};

// The "Video Stats" text, each line ending in "\r\n".
std::string BuildVideoStatsText(const VideoStatsFigures& figures);

struct SystemInfoFigures
{
    std::string productName;
    std::string productVersion;
    std::uint32_t elapsedMs = 0;
    bool windowed = false;
    std::uint64_t mainThreadId = 0;
    // The machine's lines, each left out when empty (or 0).
    std::string kernel;
    std::string videoDriver;
    std::string audioDriver;
    std::string renderer;
    int videoMemoryMB = 0;
};

// "Product: ...\r\nVersion: ...\r\nTime Loaded: hh:mm:ss\r\nFullscreen: ...
// \r\nPrimary ThreadId: ...\r\n", hours not limited to 24; then "System: ",
// "Video Driver: ", "Audio Driver: ", "Renderer: " and "Video Memory: %d MB"
// lines for what the machine told.
std::string BuildSystemInfoText(const SystemInfoFigures& figures);

// "hh:mm:ss" of a number of seconds, hours not limited to 24.
std::string FormatHoursMinutesSeconds(std::int64_t seconds);

// The program's version as it was built.
const char* GetBuildVersion();

} // namespace Plox
