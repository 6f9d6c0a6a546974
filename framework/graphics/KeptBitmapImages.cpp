/*
 * Finds the image of a pixel block by hash, size and then the full pixels, or makes and stores
 * one. Find stamps the entry it returns with a rising use count, and MakeRoom takes the lowest
 * stamp as the least recently used. mPixels tracks the stored pixel total, so it changes together
 * with mEntries.
 */
#include "framework/graphics/KeptBitmapImages.h"

#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <cstring>

namespace Plox
{
namespace
{

// A 64-bit FNV-1a hash of the pixel words: it only sorts out candidates, the
// pixels themselves are compared before an image is reused.
std::uint64_t HashPixels(const std::uint32_t* pixels, std::size_t count)
{
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (std::size_t i = 0; i < count; ++i)
    {
        hash = (hash ^ pixels[i]) * 0x100000001B3ull;
    }
    return hash;
}

} // namespace

KeptBitmapImages::KeptBitmapImages() = default;

KeptBitmapImages::~KeptBitmapImages() = default;

MemoryImage& KeptBitmapImages::Find(const std::uint32_t* pixels, int width, int height)
{
    const std::size_t count = std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0));
    const std::uint64_t hash = HashPixels(pixels, count);
    ++mUses;
    for (Entry& entry : mEntries)
    {
        if (entry.hash == hash && entry.width == width && entry.height == height &&
            std::memcmp(entry.pixels.data(), pixels, count * sizeof(std::uint32_t)) == 0)
        {
            entry.lastUse = mUses;
            return *entry.image;
        }
    }
    // Room is made before the new entry joins the list, so the new image cannot be the one
    // dropped; images returned earlier can be, which ends their references.
    MakeRoom(count);
    Entry entry;
    entry.width = width;
    entry.height = height;
    entry.hash = hash;
    entry.lastUse = mUses;
    entry.pixels.assign(pixels, pixels + count);
    entry.image = std::make_unique<MemoryImage>();
    entry.image->SetBits(pixels, width, height, true);
    mPixels += count;
    mEntries.push_back(std::move(entry));
    return *mEntries.back().image;
}

void KeptBitmapImages::MakeRoom(std::size_t incoming)
{
    // The empty check ends the loop for a block larger than kMaxPixels, which is then kept alone.
    while (!mEntries.empty() && (mEntries.size() >= kMaxImages || mPixels + incoming > kMaxPixels))
    {
        const auto oldest = std::min_element(mEntries.begin(), mEntries.end(),
                                             [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        mPixels -= oldest->pixels.size();
        mEntries.erase(oldest);
    }
}

void KeptBitmapImages::Clear()
{
    mEntries.clear();
    mPixels = 0;
}

} // namespace Plox
