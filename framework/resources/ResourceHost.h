#pragma once

#include "framework/resources/ResourceManagerHost.h"

#include <boost/function.hpp>

#include <atomic>
#include <string>

namespace Plox
{

class ResourceManager;

// What the background group loader needs of the application beyond what the
// manager itself needs (ResourceManagerHost): the manager to load through and
// the loading hooks. The application implements it; DefaultResourceHost serves
// tests and tools (no particle systems, errors to the log).
class ResourceHost : public ResourceManagerHost
{
public:
    using ExtractCallback = boost::function<bool(ResourceManager*)>;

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
