#pragma once

#include <atomic>
#include <memory>

namespace Plox
{

class DDImage;
class Image;

// One shared image of the application's table: the image, the number of
// handles sharing it, and the purge flag of the table holding it (null for an
// entry outside a table). Handles are copied and released on the loader
// thread too, so the count is atomic.
struct SharedImageEntry
{
    std::unique_ptr<Image> mImage;
    std::atomic<int> mUseCount{0};
    std::atomic<bool>* mPurgeFlag = nullptr;
};

// How resource globals, the resource manager and fonts hold an image: a
// counted share of a shared entry, or a direct image held without counting
// (deleted on release only when mOwnsDirectImage is set by the holder).
class SharedImageHandle
{
public:
    SharedImageHandle() = default;
    explicit SharedImageHandle(SharedImageEntry* entry);
    // Shares the entry and copies the direct pointer; the copy never owns it.
    SharedImageHandle(const SharedImageHandle& other);
    ~SharedImageHandle();

    // Holds only the other handle's entry afterwards, never its direct image.
    SharedImageHandle& operator=(const SharedImageHandle& other);
    SharedImageHandle& operator=(SharedImageEntry* entry);
    // Holds the image directly; the owns flag is left as it was.
    SharedImageHandle& operator=(Image* image);

    // Deletes an owned direct image, drops the direct pointer and the share;
    // the last share of an entry raises the purge flag of its table.
    void Release();

    Image* GetSharedImage() const;
    // The direct image when set, else the entry's image, else null.
    Image* GetImage() const;
    operator Image*() const { return GetImage(); }
    // The image as a display image; null when it is another kind of image.
    operator DDImage*() const;

    SharedImageEntry* mEntry = nullptr;
    Image* mDirectImage = nullptr;
    bool mOwnsDirectImage = false;

private:
    void Share(SharedImageEntry* entry);
};

} // namespace Plox
