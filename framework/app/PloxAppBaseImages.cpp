// Image loading, the shared images by file name and the passes over every
// living image.
#include "framework/app/PloxAppBase.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"

namespace Plox
{

std::unique_ptr<DDImage> PloxAppBase::LoadImageFile(const std::string& path, bool analyse)
{
    return LoadImage(path, analyse);
}

SharedImageHandle PloxAppBase::GetSharedImage(const std::string& path, const std::string& variant,
                                              bool* isNew)
{
    // The entry is found or added under the display's lock; the picture of a
    // new entry is decoded outside it, by the caller that added the entry.
    // Callers that find an entry still loading wait for that load, so every
    // entry is loaded once and no caller sees it half made.
    bool created = false;
    SharedImageHandle handle;
    std::promise<void> loaded;
    std::shared_future<void> pending;
    {
        std::lock_guard lock(GetDisplayLock());
        handle = GetSharedTable().Get(path, variant, &created,
                                      [](const std::string&) -> std::unique_ptr<Image> { return nullptr; });
        if (created)
        {
            mSharedLoads[handle.mEntry] = loaded.get_future().share();
        }
        else
        {
            const auto found = mSharedLoads.find(handle.mEntry);
            if (found != mSharedLoads.end())
            {
                pending = found->second;
            }
        }
    }
    if (isNew != nullptr)
    {
        *isNew = created;
    }
    if (!created)
    {
        if (pending.valid())
        {
            pending.wait();
        }
        return handle;
    }

    std::unique_ptr<Image> image;
    if (!path.empty() && path[0] == '!')
    {
        image = DisplayImageHost::CreateImage();
    }
    else
    {
        image = LoadImageFile(path, false);
    }
    {
        std::lock_guard lock(GetDisplayLock());
        handle.mEntry->mImage = std::move(image);
        mSharedLoads.erase(handle.mEntry);
    }
    loaded.set_value();
    return handle;
}

void PloxAppBase::RebuildAllImages()
{
    GetImages().RebuildAll();
}

void PloxAppBase::ReleaseAllImageSurfaces()
{
    GetImages().FreeAllNativeData();
}

void PloxAppBase::FreeAllImageExtras()
{
    GetImages().FreeAllExtraBuffers();
}

} // namespace Plox
