/*
 * Answers for the attached display back end, testing its pointer at each call because the display
 * may be set or cleared at any time. Having a display is not enough for the native format: while
 * its bits per pixel are still 0, the default host's format is given.
 */
#include "framework/graphics/DisplayImageHost.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"

namespace Plox
{

Platform::CriticalSection& DisplayImageHost::GetDisplayLock()
{
    return mDisplayBackEnd != nullptr ? mDisplayBackEnd->GetLock() : DefaultImageHost::GetDisplayLock();
}

void DisplayImageHost::RemoveImageTexture(MemoryImage* image)
{
    if (mDisplayBackEnd != nullptr)
    {
        mDisplayBackEnd->RemoveImageTexture(image);
    }
}

bool DisplayImageHost::Is3DActive() const
{
    return mDisplayBackEnd != nullptr && mDisplayBackEnd->mb3DActive;
}

const NativeDisplay& DisplayImageHost::GetNativeDisplay() const
{
    if (mDisplayBackEnd != nullptr && mDisplayBackEnd->miBitsPerPixel != 0)
    {
        return *mDisplayBackEnd;
    }
    return DefaultImageHost::GetNativeDisplay();
}

std::unique_ptr<DDImage> DisplayImageHost::CreateImage()
{
    return std::make_unique<DDImage>(mDisplayBackEnd);
}

} // namespace Plox
