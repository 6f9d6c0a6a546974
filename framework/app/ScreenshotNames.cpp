/*
 * Numbers screenshot files by scanning a folder for the highest number in use and building a name
 * from a number, so a caller can chain the two functions.
 */
#include "framework/app/ScreenshotNames.h"

#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Plox
{

int NextScreenshotNumber(const std::string& folder)
{
    std::vector<Platform::DirEntry> entries;
    Platform::ListDirectory(folder, "*.png", entries);
    int highest = 0;
    for (const Platform::DirEntry& entry : entries)
    {
        int number = 0;
        if (std::sscanf(entry.name.c_str(), "image%d.png", &number) == 1)
        {
            highest = std::max(highest, number);
        }
    }
    // The largest int is returned unchanged, since adding one would overflow.
    return highest < 0x7FFFFFFF ? highest + 1 : highest;
}

std::string ScreenshotFileName(int number)
{
    return "image" + std::to_string(number) + ".png";
}

} // namespace Plox
