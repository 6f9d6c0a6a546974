// The background resource-group loader: scene groups queue themselves and a
// worker thread loads each batch while the main thread runs on.
#include "framework/resources/ResourceGroupLoader.h"

#include "framework/base/DecodeAhead.h"
#include "framework/base/ImageLib.h"
#include "framework/base/Log.h"
#include "framework/resources/ResourceManager.h"

#include "platform/Threads.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace Plox
{

namespace
{

struct QueueEntry
{
    std::string mName;
    ResourceHost::ExtractCallback mExtract;
    ResourceGroup* mGroup;
};

// The queue and the total are touched only by a caller that has waited for
// the idle loader, and by the worker itself; the busy flag hands them over
// (release on the worker's clear, acquire on the callers' polls).
struct LoaderState
{
    Platform::CriticalSection mLock;
    std::vector<QueueEntry> mQueue;
    int mTotal = 0;
    std::atomic<bool> mBusy{false};
    // The last worker; joined before the next one starts and at exit, so no
    // thread outlives the state it uses.
    std::thread mWorker;

    ~LoaderState()
    {
        if (mWorker.joinable())
        {
            mWorker.join();
        }
    }
};

LoaderState& State()
{
    static LoaderState state;
    return state;
}

ResourceManager* Manager()
{
    ResourceHost* host = GetResourceHost();
    return host != nullptr ? host->GetResourceManager() : nullptr;
}

// The pictures the queued groups not loaded yet will decode, in load order.
std::vector<ImageLib::PictureRequest> BatchPictures(const std::vector<QueueEntry>& queue)
{
    std::vector<ImageLib::PictureRequest> pictures;
    if (ResourceManager* manager = Manager())
    {
        for (const QueueEntry& entry : queue)
        {
            if (!entry.mGroup->IsLoaded())
            {
                manager->ListGroupPictures(entry.mName, pictures);
            }
        }
    }
    return pictures;
}

// Waits while a batch runs, polling the busy flag with 1 ms sleeps; returns at once when the
// loader is idle. The loader's own steps (queueing, unloading, starting a batch) wait this way:
// an idle loader costs them nothing, where WaitForGroupLoader always sleeps once.
void WaitWhileBusy()
{
    while (State().mBusy.load(std::memory_order_acquire))
    {
        Platform::SleepMs(1);
    }
}

} // namespace

ResourceGroup::ResourceGroup(std::string name, ResourceHost::ExtractCallback extract)
    : mName(std::move(name)), mExtract(std::move(extract))
{
}

ResourceGroup::~ResourceGroup()
{
    mRefCount.store(0);
    Unload();
}

bool ResourceGroup::QueueLoad()
{
    WaitWhileBusy();
    if (mLoaded.load() || mQueued.load())
    {
        return true;
    }
    LoaderState& state = State();
    if (ResourceManager* manager = Manager())
    {
        state.mTotal += manager->CountGroupResources(mName);
    }
    state.mQueue.push_back(QueueEntry{mName, mExtract, this});
    mQueued.store(true);
    return true;
}

bool ResourceGroup::Unload()
{
    WaitWhileBusy();
    if (!mLoaded.load())
    {
        return true;
    }
    if (mRefCount.load() > 1 || mQueued.load())
    {
        return false;
    }
    if (ResourceManager* manager = Manager())
    {
        manager->DeleteGroup(mName);
    }
    mLoaded.store(false);
    return true;
}

ResourceGroupRef::ResourceGroupRef(ResourceGroup* group) : mGroup(group)
{
    if (mGroup != nullptr)
    {
        mGroup->mRefCount.fetch_add(1);
    }
}

ResourceGroupRef::ResourceGroupRef(const ResourceGroupRef& other) : ResourceGroupRef(other.mGroup) {}

ResourceGroupRef::~ResourceGroupRef()
{
    Reset();
}

void ResourceGroupRef::Assign(const ResourceGroupRef& other)
{
    if (this == &other)
    {
        return;
    }
    ResourceGroup* group = other.mGroup;
    Reset();
    mGroup = group;
    if (mGroup != nullptr)
    {
        mGroup->mRefCount.fetch_add(1);
    }
}

void ResourceGroupRef::Reset()
{
    if (mGroup != nullptr)
    {
        mGroup->Unload();
        mGroup->mRefCount.fetch_sub(1);
        mGroup = nullptr;
    }
}

bool ResourceGroupRef::Load()
{
    return mGroup != nullptr && mGroup->QueueLoad();
}

bool ResourceGroupRef::Unload()
{
    return mGroup != nullptr && mGroup->Unload();
}

bool ResourceGroupRegistry::Register(const char* name, const ResourceHost::ExtractCallback& extract)
{
    if (!extract || name == nullptr || FindByName(name) != nullptr)
    {
        return false;
    }
    mGroups.push_back(std::make_unique<ResourceGroup>(name, extract));
    return true;
}

ResourceGroup* ResourceGroupRegistry::FindByName(const std::string& name) const
{
    for (const auto& group : mGroups)
    {
        if (group->GetName() == name)
        {
            return group.get();
        }
    }
    return nullptr;
}

ResourceGroupRef ResourceGroupRegistry::Find(const std::string& name) const
{
    return ResourceGroupRef(FindByName(name));
}

void ResourceGroupRegistry::Clear()
{
    mGroups.clear();
    mGroups.shrink_to_fit();
}

void WaitForGroupLoader()
{
    do
    {
        Platform::SleepMs(1);
    } while (State().mBusy.load(std::memory_order_acquire));
}

bool IsGroupLoaderBusy()
{
    return State().mBusy.load(std::memory_order_acquire);
}

namespace
{
// Set on the main thread by a poll that found a group still loading.
std::atomic<bool> gGroupWaitNoted{false};
} // namespace

bool IsGroupReady(const ResourceGroupRef& group)
{
    if (!group || group.Get()->IsLoaded())
        return true;
    gGroupWaitNoted.store(true, std::memory_order_relaxed);
    return false;
}

bool TakeGroupWaitNote()
{
    return gGroupWaitNoted.exchange(false, std::memory_order_relaxed);
}

int GetGroupLoaderTotal()
{
    WaitWhileBusy();
    return State().mTotal;
}

void RunGroupLoaderBatch()
{
    LoaderState& state = State();
    Platform::AutoCrit lock(state.mLock);
    ResourceHost* host = GetResourceHost();
    {
        // The batch's pictures decode ahead on a few threads; the groups still load one
        // resource at a time in their order here, taking each picture as it comes due,
        // so what is loaded, in which order and when a group counts as loaded do not
        // depend on the threads.
        ImageLib::DecodeAheadSession decodeAhead(BatchPictures(state.mQueue), ImageLib::DecodeAheadThreadCount(),
                                                 ImageLib::DecodeQuietly);
        for (QueueEntry& entry : state.mQueue)
        {
            if (entry.mGroup->mLoaded.load())
            {
                continue;
            }
            if (host != nullptr)
            {
                host->LoadGroupWithExtract(entry.mName, entry.mExtract);
            }
            entry.mGroup->mLoaded.store(true);
            entry.mGroup->mQueued.store(false);
        }
    }
    state.mQueue.clear();
    if (host != nullptr)
    {
        host->LoadingEnded();
    }
    state.mTotal = 0;
    state.mBusy.store(false, std::memory_order_release);
    WriteLog("Loading ended");
}

void BeginGroupLoading()
{
    WaitWhileBusy();
    LoaderState& state = State();
    if (state.mQueue.empty())
    {
        return;
    }
    // The previous worker has cleared the busy flag; let it leave.
    if (state.mWorker.joinable())
    {
        state.mWorker.join();
    }
    state.mBusy.store(true, std::memory_order_release);
    if (ResourceHost* host = GetResourceHost())
    {
        host->LoadingStarted(state.mTotal);
    }
    state.mWorker = Platform::StartThread(RunGroupLoaderBatch);
}

void ResetGroupLoader()
{
    WaitWhileBusy();
    LoaderState& state = State();
    if (state.mWorker.joinable())
    {
        state.mWorker.join();
    }
    for (QueueEntry& entry : state.mQueue)
    {
        entry.mGroup->mQueued.store(false);
    }
    state.mQueue.clear();
    state.mTotal = 0;
}

} // namespace Plox
