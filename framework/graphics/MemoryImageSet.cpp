/*
 * Holds the addresses of live memory images and runs maintenance over them, without owning the
 * images. The lock belongs to whoever built the set. The two freeing walks hold it throughout, so
 * the image methods they call must not remove images from the set; the rebuilding walk copies the
 * addresses and lets go of the lock before calling out.
 */
#include "framework/graphics/MemoryImageSet.h"

#include "framework/graphics/MemoryImage.h"

#include <mutex>
#include <vector>

namespace Plox
{

void MemoryImageSet::Add(MemoryImage* image)
{
    std::lock_guard lock(mLock);
    mImages.insert(image);
}

bool MemoryImageSet::Remove(MemoryImage* image)
{
    std::lock_guard lock(mLock);
    return mImages.erase(image) > 0;
}

bool MemoryImageSet::Contains(MemoryImage* image) const
{
    std::lock_guard lock(mLock);
    return mImages.count(image) > 0;
}

std::size_t MemoryImageSet::Size() const
{
    std::lock_guard lock(mLock);
    return mImages.size();
}

std::vector<MemoryImage*> MemoryImageSet::Snapshot() const
{
    std::lock_guard lock(mLock);
    return std::vector<MemoryImage*>(mImages.begin(), mImages.end());
}

void MemoryImageSet::FreeAllExtraBuffers()
{
    std::lock_guard lock(mLock);
    for (MemoryImage* image : mImages)
    {
        image->FreeExtraBuffers();
    }
}

void MemoryImageSet::RebuildAll()
{
    // Rebuilding may make images (never here, but a derived kind might), so the
    // walk runs over a snapshot.
    std::vector<MemoryImage*> images;
    {
        std::lock_guard lock(mLock);
        images.assign(mImages.begin(), mImages.end());
    }
    for (MemoryImage* image : images)
    {
        // An earlier Rebuild may have taken this image out of the set, so its copied address is
        // looked up again before use.
        if (Contains(image))
        {
            image->Rebuild();
        }
    }
}

void MemoryImageSet::FreeAllNativeData()
{
    std::lock_guard lock(mLock);
    for (MemoryImage* image : mImages)
    {
        image->FreeNativeData();
    }
}

} // namespace Plox
