/*
 * Counts the shares that handles hold in an image entry, beside an uncounted direct image. Taking
 * a share adds one to the entry's count; Release gives it back and raises the entry's purge flag
 * at the last one. The entry is not deleted here, so at a count of 0 it can still be shared again
 * until its owner drops it.
 */
#include "framework/graphics/SharedImageHandle.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Image.h"

namespace Plox
{

SharedImageHandle::SharedImageHandle(SharedImageEntry* entry)
{
    Share(entry);
}

SharedImageHandle::SharedImageHandle(const SharedImageHandle& other) : mDirectImage(other.mDirectImage)
{
    Share(other.mEntry);
}

SharedImageHandle::~SharedImageHandle()
{
    Release();
}

SharedImageHandle& SharedImageHandle::operator=(const SharedImageHandle& other)
{
    // Goes through the entry overload, so a source holding only a direct image leaves this handle
    // empty.
    if (this != &other)
    {
        *this = other.mEntry;
    }
    return *this;
}

SharedImageHandle& SharedImageHandle::operator=(SharedImageEntry* entry)
{
    // Take the new share first so that releasing this handle can never bring
    // an entry both hold to 0.
    if (entry != nullptr)
    {
        entry->mUseCount.fetch_add(1);
    }
    Release();
    mEntry = entry;
    return *this;
}

SharedImageHandle& SharedImageHandle::operator=(Image* image)
{
    Release();
    mDirectImage = image;
    return *this;
}

void SharedImageHandle::Share(SharedImageEntry* entry)
{
    mEntry = entry;
    if (entry != nullptr)
    {
        entry->mUseCount.fetch_add(1);
    }
}

void SharedImageHandle::Release()
{
    if (mOwnsDirectImage && mDirectImage != nullptr)
    {
        delete mDirectImage;
    }
    mDirectImage = nullptr;
    if (mEntry != nullptr)
    {
        // fetch_sub returns the count before the subtraction: with two handles the first release
        // sees 2, the second sees 1 and raises the flag.
        if (mEntry->mUseCount.fetch_sub(1) == 1 && mEntry->mPurgeFlag != nullptr)
        {
            mEntry->mPurgeFlag->store(true);
        }
        mEntry = nullptr;
    }
}

Image* SharedImageHandle::GetSharedImage() const
{
    return mEntry != nullptr ? mEntry->mImage.get() : nullptr;
}

Image* SharedImageHandle::GetImage() const
{
    if (mDirectImage != nullptr)
    {
        return mDirectImage;
    }
    return GetSharedImage();
}

SharedImageHandle::operator DDImage*() const
{
    return dynamic_cast<DDImage*>(GetImage());
}

} // namespace Plox
