#pragma once

#include "framework/graphics/MemoryImageHost.h"
#include "framework/graphics/MemoryImageSet.h"
#include "framework/graphics/SharedImageHandle.h"
#include "framework/graphics/SharedImageTable.h"

#include <memory>
#include <string>

namespace Plox
{

class DDImage;

// The application's image services: what memory images need of it
// (MemoryImageHost), the shared-image table and its purge flag, and the
// images it makes (new, decoded from a file, copied). The resource manager and
// the image fonts reach images only through it. The application implements
// it and installs itself with SetImageHost; until then (and in tests) a
// default host serves, which has no display and no 3-D path.
class ImageHost : public MemoryImageHost
{
public:
    // Finds or creates the shared entry for path and variant (compared in
    // upper case) and returns a handle on it; isNew tells whether this call
    // created it.
    virtual SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant,
                                             bool* isNew = nullptr) = 0;
    // Raises the purge flag of the shared-image table (a handle dropping the
    // last share of an entry raises it by itself).
    virtual void SetPurgeFlag() = 0;
    // When the purge flag is set, deletes every unused shared entry with its
    // image and clears the flag.
    virtual void PurgeSharedImages() = 0;

    // Every image the application makes is a display image of its display;
    // without a display it draws in software on its memory pixels.
    // A new empty image.
    virtual std::unique_ptr<DDImage> CreateImage() = 0;
    // A new image decoded from the file (alpha files looked up; once more
    // without a leading "../"), named by the path, analysed when commit is
    // set; null when nothing decodes.
    virtual std::unique_ptr<DDImage> LoadImage(const std::string& path, bool commit);
    // A new image of the same size holding the same pixels, cel layout and
    // animation.
    virtual std::unique_ptr<DDImage> CopyImage(const MemoryImage& image);
};

// The installed host, else the default one.
ImageHost& GetImageHost();
// Installs the application's host, also as the memory images' host; null
// brings the default ones back. Images keep the host they were made with, so
// they must not outlive it.
void SetImageHost(ImageHost* host);

// The host without an application: 32-bit XRGB pixels, no 3-D path, images
// made without a display (software draws), shared images decoded through
// LoadImage ("!" paths give empty ones).
class DefaultImageHost : public ImageHost
{
public:
    DefaultImageHost();
    ~DefaultImageHost() override;

    Platform::CriticalSection& GetDisplayLock() override { return mLock; }
    void RegisterMemoryImage(MemoryImage* image) override { mImages.Add(image); }
    void UnregisterMemoryImage(MemoryImage* image) override { mImages.Remove(image); }
    void RemoveImageTexture(MemoryImage* /*image*/) override {}
    bool Is3DActive() const override { return false; }
    const NativeDisplay& GetNativeDisplay() const override { return mDisplay; }
    SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant,
                                     bool* isNew = nullptr) override;
    void SetPurgeFlag() override { mShared.SetPurgeFlag(); }
    void PurgeSharedImages() override;
    std::unique_ptr<DDImage> CreateImage() override;

    MemoryImageSet& GetImages() { return mImages; }
    SharedImageTable& GetSharedTable() { return mShared; }
    NativeDisplay& GetMutableDisplay() { return mDisplay; }

private:
    Platform::CriticalSection mLock;
    MemoryImageSet mImages{mLock};
    SharedImageTable mShared;
    NativeDisplay mDisplay;
};

// The default host itself (for tests and tools that look at its state).
DefaultImageHost& GetDefaultImageHost();

} // namespace Plox
