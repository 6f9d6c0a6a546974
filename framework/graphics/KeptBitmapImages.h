#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Plox
{

class MemoryImage;

// Blocks of ARGB pixels drawn as images (text rendered by a system font), kept
// as images between draws: the renderer keeps an image's textures, so the same
// text drawn every frame is uploaded once instead of once per draw. Holds at
// most kMaxImages images and kMaxPixels pixels; the least recently used go
// first.
class KeptBitmapImages
{
public:
    static constexpr std::size_t kMaxImages = 64;
    static constexpr std::size_t kMaxPixels = std::size_t{1} << 21;

    KeptBitmapImages();
    ~KeptBitmapImages();
    KeptBitmapImages(const KeptBitmapImages&) = delete;
    KeptBitmapImages& operator=(const KeptBitmapImages&) = delete;

    // The image of these width x height pixels: the one kept from an earlier
    // call with the same pixels, else a new one (kept from now on).
    MemoryImage& Find(const std::uint32_t* pixels, int width, int height);
    void Clear();
    std::size_t Count() const { return mEntries.size(); }

private:
    struct Entry
    {
        int width = 0;
        int height = 0;
        std::uint64_t hash = 0;
        std::uint64_t lastUse = 0;
        std::vector<std::uint32_t> pixels;
        std::unique_ptr<MemoryImage> image;
    };

    // Drops the least recently used entries until `incoming` more pixels and
    // one more image fit.
    void MakeRoom(std::size_t incoming);

    std::vector<Entry> mEntries;
    std::uint64_t mUses = 0;
    std::size_t mPixels = 0;
};

} // namespace Plox
