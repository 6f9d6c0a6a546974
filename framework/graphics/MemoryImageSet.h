#pragma once

#include "platform/Threads.h"

#include <cstddef>
#include <set>
#include <vector>

namespace Plox
{

class MemoryImage;

// The set of live memory images and the walks over it, under a lock.
class MemoryImageSet
{
public:
    explicit MemoryImageSet(Platform::CriticalSection& lock) : mLock(lock) {}

    void Add(MemoryImage* image);
    // True when the image was in the set.
    bool Remove(MemoryImage* image);
    bool Contains(MemoryImage* image) const;
    std::size_t Size() const;
    // The images in the set now, taken under the lock.
    std::vector<MemoryImage*> Snapshot() const;
    // FreeExtraBuffers on every image, under the lock.
    void FreeAllExtraBuffers();
    // Rebuild on every image.
    void RebuildAll();
    // FreeNativeData on every image (before the display is initialised again).
    void FreeAllNativeData();

private:
    Platform::CriticalSection& mLock;
    std::set<MemoryImage*> mImages;
};

} // namespace Plox
