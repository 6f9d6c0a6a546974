#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Plox
{

class MemoryImage;

// The memory an image holds, by kind, in bytes, as the image dump lists it.
struct ImageMemoryUse
{
    std::int64_t bits = 0;        // 32-bit memory pixels
    std::int64_t palettized = 0;  // palette indices and the palette
    std::int64_t surface = 0;     // the display surface
    std::int64_t texture = 0;     // the 3-D textures
    int textureFormat = 0;        // 1, 2, 4 or 8 when there are textures
    std::int64_t nativeAlpha = 0; // pixels in the display's format
    std::int64_t runAlpha = 0;    // alpha run lengths
    std::int64_t runAdditive = 0; // additive run lengths

    std::int64_t Total() const
    {
        return bits + palettized + surface + texture + nativeAlpha + runAlpha + runAdditive;
    }
};

ImageMemoryUse MeasureImageMemory(MemoryImage& image);

// The texture format's name ("A8R8G8B8", "A4R4G4B4", "R5G6B5", "Palette8");
// empty for any other format.
const char* TextureFormatName(int format);

// A number with ',' between groups of three digits (held to the int range).
std::string WithThousands(std::int64_t value);

// Writes "_dump/imagelist.html" in the user data folder (which must be
// given, ending with a separator): a table of the images, largest first,
// with "img%04d.png" (the picture) and "thumb%04d.jpg" (a 64 x 64
// thumbnail) beside it. The old "_dump" folder goes first; removing it never
// follows a link out of it. The images themselves are left as they are.
// False when the folder or the list cannot be written.
bool DumpImageList(const std::string& userDataFolder, const std::vector<MemoryImage*>& images);

} // namespace Plox
