#pragma once

#include <cstdint>

namespace Plox
{

// The 3-D renderer's per-image texture record, owned by its memory image.
// The renderer derives its texture set from it.
class ImageTextureData
{
public:
    virtual ~ImageTextureData() = default;
    // Reads the texture back into width x height ARGB pixels; false when it
    // cannot.
    virtual bool ReadBack(std::uint32_t* bits, int width, int height) = 0;
};

} // namespace Plox
