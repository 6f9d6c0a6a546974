#pragma once

#include "framework/graphics/NativeDisplay.h"
#include "framework/graphics/SharedImageHandle.h"

#include "platform/Threads.h"
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>

namespace Plox
{

class DDImage;
class Image;
class MemoryImage;

// The application's image services: the display's lock, the set of live
// memory images, texture removal, whether the 3-D path runs, the screen pixel
// format, the shared-image table and its purge flag, and the images it makes
// (new, decoded from a file, copied). The resource manager and the image
// fonts reach images only through it. The application implements it and
// installs itself with SetImageHost; until then (and in tests) a default host
// serves, which has no display and no 3-D path.
class ImageHost
{
public:
    virtual ~ImageHost() = default;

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
    // Finds or creates the shared entry for path and variant (compared in
    // upper case) and returns a handle on it; isNew tells whether this call
    // created it.
    virtual SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant,
                                             bool* isNew = nullptr) = 0;
    // Raised when a handle drops the last share of an entry.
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
// Installs the application's host; null brings the default one back. Images
// keep the host they were made with, so they must not outlive it.
void SetImageHost(ImageHost* host);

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

// The shared images by path and variant, with the purge flag.
class SharedImageTable
{
public:
    // Makes the image of a new entry from its path (null when nothing decodes).
    using ImageFactory = std::function<std::unique_ptr<Image>(const std::string& path)>;

    // The caller holds the display lock.
    SharedImageHandle Get(const std::string& path, const std::string& variant, bool* isNew,
                          const ImageFactory& makeImage);
    void SetPurgeFlag() { mPurgeFlag.store(true); }
    bool GetPurgeFlag() const { return mPurgeFlag.load(); }
    // When the purge flag is set, deletes the unused entries and clears it.
    // The caller holds the display lock.
    void Purge();
    std::size_t Size() const { return mEntries.size(); }
    // Drops every entry (handles still held must be released first).
    void Clear();

private:
    std::map<std::pair<std::string, std::string>, std::unique_ptr<SharedImageEntry>> mEntries;
    std::atomic<bool> mPurgeFlag{false};
};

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
