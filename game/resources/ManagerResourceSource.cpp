#include "game/resources/ManagerResourceSource.h"

#include "framework/graphics/DDImage.h"
#include "framework/resources/ResourceManager.h"

namespace Res
{

std::optional<Plox::Font*> ManagerResourceSource::GetFont(const std::string& name)
{
    try
    {
        return mManager.GetFontOrThrow(name);
    }
    catch (const Plox::ResourceManagerException&)
    {
        return std::nullopt;
    }
}

std::optional<Plox::DDImage*> ManagerResourceSource::GetImage(const std::string& name)
{
    try
    {
        // The manager's own handle keeps the image while its group is loaded.
        Plox::SharedImageHandle handle = mManager.GetImageOrThrow(name);
        // The application makes every image as a display image; an image of
        // another kind cannot fill a global and counts as missing.
        Plox::DDImage* image = handle;
        if (image == nullptr && handle.GetImage() != nullptr)
        {
            return std::nullopt;
        }
        return image;
    }
    catch (const Plox::ResourceManagerException&)
    {
        return std::nullopt;
    }
}

std::optional<int> ManagerResourceSource::GetSoundId(const std::string& name)
{
    try
    {
        return mManager.GetSoundIdOrThrow(name);
    }
    catch (const Plox::ResourceManagerException&)
    {
        return std::nullopt;
    }
}

bool extractFromManager(bool (*extract)(ResourceSource&), Plox::ResourceManager* manager)
{
    if (extract == nullptr || manager == nullptr)
    {
        return false;
    }
    ManagerResourceSource source(*manager);
    return extract(source);
}

} // namespace Res
