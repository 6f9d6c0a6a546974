#pragma once

#include "framework/resources/ResourceHost.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Plox
{

// One registered scene group: its name, the extract callback that fills the
// game's resource globals from it, whether the loader has handled it, whether
// it waits in the queue, and how many handles refer to it.
class ResourceGroup
{
public:
    ResourceGroup(std::string name, ResourceHost::ExtractCallback extract);
    ResourceGroup(const ResourceGroup&) = delete;
    ResourceGroup& operator=(const ResourceGroup&) = delete;
    // Frees the group's loaded data when no handle is left and it is not queued.
    ~ResourceGroup();

    // Queues the group for the next batch (waits for a running batch first);
    // true, and nothing changes, when it is loaded or queued already.
    bool QueueLoad();
    // Frees the group's loaded data (after waiting for a running batch); false,
    // nothing freed, while more than one handle refers to it or it is queued.
    bool Unload();

    const std::string& GetName() const { return mName; }
    const ResourceHost::ExtractCallback& GetExtract() const { return mExtract; }
    bool IsLoaded() const { return mLoaded.load(); }
    bool IsQueued() const { return mQueued.load(); }
    int GetRefCount() const { return mRefCount.load(); }

private:
    friend class ResourceGroupRef;
    friend void RunGroupLoaderBatch();
    friend void ResetGroupLoader();

    std::string mName;
    ResourceHost::ExtractCallback mExtract;
    std::atomic<bool> mLoaded{false};
    std::atomic<bool> mQueued{false};
    std::atomic<int> mRefCount{0};
};

// A counted handle on a group; the last handle reset frees the group's data.
class ResourceGroupRef
{
public:
    ResourceGroupRef() = default;
    explicit ResourceGroupRef(ResourceGroup* group);
    ResourceGroupRef(const ResourceGroupRef& other);
    ResourceGroupRef& operator=(const ResourceGroupRef& other)
    {
        Assign(other);
        return *this;
    }
    ~ResourceGroupRef();

    void Assign(const ResourceGroupRef& other);
    // Unloads the group (freed only when this is the last handle), then drops it.
    void Reset();
    // QueueLoad of the group; false for an empty handle.
    bool Load();
    // Unload of the group; false for an empty handle.
    bool Unload();

    ResourceGroup* Get() const { return mGroup; }
    explicit operator bool() const { return mGroup != nullptr; }

private:
    ResourceGroup* mGroup = nullptr;
};

// The application's registered scene groups, in registration order.
class ResourceGroupRegistry
{
public:
    ResourceGroupRegistry() = default;
    ResourceGroupRegistry(const ResourceGroupRegistry&) = delete;
    ResourceGroupRegistry& operator=(const ResourceGroupRegistry&) = delete;
    ~ResourceGroupRegistry() { Clear(); }

    // False for an empty callback, a null name or a name already registered.
    bool Register(const char* name, const ResourceHost::ExtractCallback& extract);
    ResourceGroup* FindByName(const std::string& name) const;
    ResourceGroupRef Find(const std::string& name) const;
    void Clear();
    std::size_t Size() const { return mGroups.size(); }

private:
    std::vector<std::unique_ptr<ResourceGroup>> mGroups;
};

// Starts a worker that loads every queued group through the installed
// resource host; nothing when the queue is empty. Waits for a running batch
// first.
void BeginGroupLoading();
// Returns when no worker runs (polling with 1 ms sleeps, at least once).
void WaitForGroupLoader();
bool IsGroupLoaderBusy();
// Whether a screen may use the group's resources now: true for an empty handle and for a group
// the loader is done with (loaded, or failed). A false answer notes that the program waits for
// the loader (a screen's set-up polls until its groups are in), which TakeGroupWaitNote tells.
bool IsGroupReady(const ResourceGroupRef& group);
// Whether a readiness poll found a group still loading since the last call; clears the note. A
// caller that steps the program's updates itself (a test playing as a player) waits for the loader
// exactly when the program does.
bool TakeGroupWaitNote();
// The number of resources of the queued groups.
int GetGroupLoaderTotal();
// The worker's batch, run on its thread.
void RunGroupLoaderBatch();
// Waits for the worker and empties the queue (for tests).
void ResetGroupLoader();

} // namespace Plox
