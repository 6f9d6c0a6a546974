#pragma once

#include "framework/graphics/ImageHost.h"

namespace Plox
{

class DDInterface;

// An image host for a program with a display: the display's lock guards the
// image set and the shared images, the screen format is the display's, and
// texture removal goes to the display, and the images it makes belong to the
// display. Without a display set it behaves as the default host.
class DisplayImageHost : public DefaultImageHost
{
public:
    void SetDisplay(DDInterface* display) { mDisplayBackEnd = display; }
    DDInterface* GetDisplay() const { return mDisplayBackEnd; }

    Platform::CriticalSection& GetDisplayLock() override;
    void RemoveImageTexture(MemoryImage* image) override;
    bool Is3DActive() const override;
    const NativeDisplay& GetNativeDisplay() const override;
    std::unique_ptr<DDImage> CreateImage() override;

private:
    DDInterface* mDisplayBackEnd = nullptr;
};

} // namespace Plox
