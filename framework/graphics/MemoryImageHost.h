#pragma once

#include "framework/graphics/NativeDisplay.h"

#include "platform/Threads.h"

namespace Plox
{

class MemoryImage;

// What a memory image needs of the program around it: the display's lock,
// registration of every live image, texture removal, whether the 3-D path
// runs, and the screen pixel format. The image factory (ImageHost) extends
// it; a memory image made while no host is installed uses the default one.
class MemoryImageHost
{
public:
    virtual ~MemoryImageHost() = default;

    // The display's critical section.
    virtual Platform::CriticalSection& GetDisplayLock() = 0;
    // Every memory image constructor and destructor calls these.
    virtual void RegisterMemoryImage(MemoryImage* image) = 0;
    virtual void UnregisterMemoryImage(MemoryImage* image) = 0;
    // Asks the display to drop the image's 3-D texture (nothing without one).
    virtual void RemoveImageTexture(MemoryImage* image) = 0;
    virtual bool Is3DActive() const = 0;
    // The screen's pixel format.
    virtual const NativeDisplay& GetNativeDisplay() const = 0;
};

// The host of a program without a display: 32-bit XRGB pixels, no 3-D path,
// no textures; with no display to rebuild them for, it keeps no list of images.
class DefaultMemoryImageHost : public MemoryImageHost
{
public:
    DefaultMemoryImageHost();

    Platform::CriticalSection& GetDisplayLock() override { return mLock; }
    void RegisterMemoryImage(MemoryImage* /*image*/) override {}
    void UnregisterMemoryImage(MemoryImage* /*image*/) override {}
    void RemoveImageTexture(MemoryImage* /*image*/) override {}
    bool Is3DActive() const override { return false; }
    const NativeDisplay& GetNativeDisplay() const override { return mDisplay; }

private:
    Platform::CriticalSection mLock;
    NativeDisplay mDisplay;
};

// The installed host, else the default one. SetImageHost installs here too.
MemoryImageHost& GetMemoryImageHost();
// Installs a host; null brings the default one back. Images keep the host
// they were made with, so they must not outlive it.
void SetMemoryImageHost(MemoryImageHost* host);

} // namespace Plox
