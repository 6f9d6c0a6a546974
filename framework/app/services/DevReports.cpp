/*
 * Turns figures gathered elsewhere into the texts of two developer reports, video statistics and
 * system information. Each builder appends to one string from the struct it is given and reads no
 * changing state besides, so the same figures give the same text.
 */
#include "framework/app/services/DevReports.h"

#include "framework/app/services/ImageDump.h"

#include "framework/base/Format.h"

#include <cinttypes>
#include <utility>

// The version the build stamps into the program; a plain build says 1.0.
#ifndef PLOX_BUILD_VERSION
#define PLOX_BUILD_VERSION "1.0.0.0"
#endif

namespace Plox
{

namespace
{

// The recommended flag wins: with both flags set the text is "Recommended", and supported3D counts
// only without it.
const char* Describe3D(const VideoStatsFigures& figures)
{
    if (figures.recommended3D)
        return "Recommended";
    return figures.supported3D ? "Supported" : "Unsupported";
}

// Kilobytes of a byte count, with ',' between groups of three digits.
std::string WithThousandsKB(std::int64_t bytes)
{
    // Integer division drops the remainder, so 2047 bytes come out as 1.
    return WithThousands(bytes / 1024);
}

} // namespace

std::string BuildVideoStatsText(const VideoStatsFigures& figures)
{
    // The order must match formatCount and formatBytes, which the loop below reads with the same
    // index.
    static const char* const kFormatLines[4] = {"A8R8G8B8: %d - %s KB\r\n", "A4R4G4B4: %d - %s KB\r\n",
                                                "R5G6B5: %d - %s KB\r\n", "Palette8: %d - %s KB\r\n"};
    std::string text = FormatText("3D-Mode is %s (3D is %s on this system)\r\n\r\n",
                                  figures.mode3D ? "On" : "Off", Describe3D(figures));
    text += FormatText("Num Images: %d\r\n", figures.imageCount);
    text += FormatText("Num Sounds: %d\r\n", figures.soundCount);
    // Subtracted in bytes and divided afterwards, so the used figure is rounded down only once.
    const std::string used = WithThousandsKB(figures.videoMemoryTotal - figures.videoMemoryFree);
    const std::string total = WithThousandsKB(figures.videoMemoryTotal);
    text += FormatText("Video Memory: %s/%s KB\r\n", used.c_str(), total.c_str());
    text += "Texture Memory: " + WithThousandsKB(figures.textureBytes) + " KB\r\n";
    for (int i = 0; i < 4; ++i)
    {
        const std::string bytes = WithThousandsKB(figures.formatBytes[i]);
        text += FormatText(kFormatLines[i], figures.formatCount[i], bytes.c_str());
    }
    return text;
}

std::string FormatHoursMinutesSeconds(std::int64_t seconds)
{
    if (seconds < 0)
        seconds = 0;
    // For example, 90061 seconds give 25:01:01: 25 full hours, then 1501 minutes modulo 60, then 1
    // second left over.
    return FormatText("%02" PRId64 ":%02d:%02d", seconds / 3600, static_cast<int>(seconds / 60 % 60),
                      static_cast<int>(seconds % 60));
}

std::string BuildSystemInfoText(const SystemInfoFigures& figures)
{
    std::string text = "Product: " + figures.productName + "\r\n";
    text += "Version: " + figures.productVersion + "\r\n";
    // Milliseconds are cut to whole seconds. This line gets its line break from the start of the
    // Fullscreen text that follows.
    text += "Time Loaded: " + FormatHoursMinutesSeconds(figures.elapsedMs / 1000);
    text += std::string("\r\nFullscreen: ") + (figures.windowed ? "No" : "Yes");
    text += FormatText("\r\nPrimary ThreadId: %" PRIX64 "\r\n", figures.mainThreadId);
    // The table holds pointers to spare copying the strings; they stay valid because figures
    // outlives the loop.
    const std::pair<const char*, const std::string*> lines[] = {{"System: ", &figures.kernel},
                                                                {"Video Driver: ", &figures.videoDriver},
                                                                {"Audio Driver: ", &figures.audioDriver},
                                                                {"Renderer: ", &figures.renderer}};
    for (const auto& [label, value] : lines)
    {
        if (!value->empty())
            text += label + *value + "\r\n";
    }
    if (figures.videoMemoryMB > 0)
        text += FormatText("Video Memory: %d MB\r\n", figures.videoMemoryMB);
    return text;
}

const char* GetBuildVersion()
{
    return PLOX_BUILD_VERSION;
}

} // namespace Plox
