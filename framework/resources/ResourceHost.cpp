/*
 * Keeps the process-wide host pointer and drives a group's load through the host's manager, one
 * resource at a time. Each step raises the counter and calls the progress hook; a failed load sets
 * a flag that makes later loads return at once.
 */
#include "framework/resources/ResourceHost.h"

#include "framework/resources/ResourceManager.h"

#include <atomic>

namespace Plox
{

namespace
{

std::atomic<ResourceHost*> gResourceHost{nullptr};

} // namespace

ResourceHost* GetResourceHost()
{
    return gResourceHost.load();
}

void SetResourceHost(ResourceHost* host)
{
    gResourceHost.store(host);
}

bool ResourceHost::LoadingStarted(int /*total*/)
{
    return true;
}

void ResourceHost::ShowResourceErrorAndExit(bool /*exit*/)
{
    if (ResourceManager* manager = GetResourceManager())
    {
        ShowFatalError(manager->GetErrorText());
    }
}

bool ResourceHost::LoadGroupWithExtract(const std::string& group, const ExtractCallback& extract)
{
    if (mLoadFailed.load())
    {
        return false;
    }
    ResourceManager* manager = GetResourceManager();
    if (manager == nullptr)
    {
        mLoadFailed.store(true);
        return false;
    }
    mLoadingGroup.store(true);
    manager->StartLoadingGroup(group);
    while (manager->LoadNextResource())
    {
        mLoadedCount.fetch_add(1);
        LoadingProgress();
        if (IsShuttingDown())
        {
            mLoadingGroup.store(false);
            return false;
        }
    }
    mLoadingGroup.store(false);
    // LoadNextResource returns false both at the end of the group and on an error, so HadError
    // decides here; an empty callback counts as a failure too.
    if (!manager->HadError() && extract && extract(manager))
    {
        return true;
    }
    ShowResourceErrorAndExit(false);
    mLoadFailed.store(true);
    return false;
}

} // namespace Plox
