#pragma once

#include "framework/graphics/FontHost.h"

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

class ResourceManager;
class SoundManager;

// What the resource manager and the background group loader need of the
// application beyond its image services (the installed ImageHost): the sound
// manager, the particle systems the manager cannot name itself, and the
// loading hooks. It is the application's font host too: image fonts the
// manager makes load their pictures and show their errors through it. The
// application implements it; DefaultResourceHost serves tests and tools (no
// particle systems, errors to the log).
class ResourceHost : public FontHost
{
public:
    using ExtractCallback = boost::function<bool(ResourceManager*)>;

    // Null when sound is off: sound loads then fail.
    virtual SoundManager* GetSoundManager() = 0;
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
    // Shows the manager's error text through ShowFatalError (the application
    // also ends the program when exit is set).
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
