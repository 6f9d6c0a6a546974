#pragma once

#include "framework/graphics/SharedImageHandle.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace PFX
{
class pfxParticleSystem;
}

namespace Plox
{

class Font;
class MemoryImage;
class ResourceManager;
class SoundManager;

// What the resource manager and the background group loader need of the
// application: images by path (shared or private), the sound manager, the font
// classes the manager cannot name itself (image fonts, particle systems), and
// the loading hooks. The application implements it; DefaultResourceHost
// serves tests and tools (memory images through the image host, no image
// fonts, no particle systems).
class ResourceHost
{
public:
    using ExtractCallback = boost::function<bool(ResourceManager*)>;

    virtual ~ResourceHost() = default;

    // The shared image of path and variant; isNew tells whether this call made
    // the entry. A "!" path gives a new empty image.
    virtual SharedImageHandle GetSharedImage(const std::string& path, const std::string& variant,
                                             bool* isNew) = 0;
    // A new private image decoded from the file, analysed when commit is set;
    // null when nothing decodes. The display image class takes the place of the
    // memory image once it exists.
    virtual std::unique_ptr<MemoryImage> LoadImageFile(const std::string& path, bool commit) = 0;
    virtual bool Is3DActive() const = 0;
    // Null when sound is off: sound loads then fail.
    virtual SoundManager* GetSoundManager() = 0;

    // Makes an image font from its descriptor file, or, with a strip picture,
    // from that picture and its metrics file. The font may come back not
    // initialised; FinishImageFont says so. Null when the application has no
    // image fonts.
    virtual std::unique_ptr<Font> CreateImageFont(const std::string& path, MemoryImage* stripImage) = 0;
    // For an image font: false when its descriptor is missing or not
    // initialised; otherwise adds the tags in order and, when there are any,
    // prepares the font. Any other font: true, nothing done.
    virtual bool FinishImageFont(Font& font, const std::vector<std::string>& tags) = 0;
    // A particle system named by the id and loaded from the description file;
    // empty until the scene layer's particle systems are wired in.
    virtual boost::shared_ptr<PFX::pfxParticleSystem> CreateParticleSystem(const std::string& id,
                                                                           const std::string& path) = 0;

    // The manager the loader counts, loads and frees groups through.
    virtual ResourceManager* GetResourceManager() = 0;
    // Called by the group loader before it starts a worker with the number of
    // resources of the queued groups; the base returns true.
    virtual bool LoadingStarted(int total);
    // Called on the worker when its batch has ended.
    virtual void LoadingEnded() {}
    // Called after each loaded resource of LoadGroupWithExtract.
    virtual void LoadingProgress() {}
    // True once the application is shutting down: a group load stops.
    virtual bool IsShuttingDown() const { return false; }
    // Shows the manager's error text (and ends the program when exit is set).
    virtual void ShowResourceErrorAndExit(bool exit);

    // Loads the group step by step, counting each loaded resource and calling
    // LoadingProgress, then runs the extract callback with the manager. False
    // at once after an earlier failure; false when the load or the callback
    // fails (the error is shown and the load-failed flag set) or when the
    // application starts shutting down during the load.
    bool LoadGroupWithExtract(const std::string& group, const ExtractCallback& extract);

    int GetLoadedCount() const { return mLoadedCount.load(); }
    void SetLoadedCount(int count) { mLoadedCount.store(count); }
    bool LoadFailed() const { return mLoadFailed.load(); }
    bool IsLoadingGroup() const { return mLoadingGroup.load(); }

private:
    std::atomic<int> mLoadedCount{0};
    std::atomic<bool> mLoadFailed{false};
    std::atomic<bool> mLoadingGroup{false};
};

// The process-wide host the group loader works through; null until the
// application installs itself. Tests install their own and reset with null.
ResourceHost* GetResourceHost();
void SetResourceHost(ResourceHost* host);

} // namespace Plox
