#include "game/resources/ManagerResourceSource.h"

#include "framework/graphics/ResourceManager.h"

namespace Res
{

namespace
{

// The resource globals are typed for the display image class, which derives
// from the memory image without adjusting the pointer. Until that class
// exists the manager holds memory images, and a global only stores the
// address: nothing reaches the image through the global's type yet.
// TODO(display images): static_cast once Plox::DDImage is defined.
Plox::DDImage* AsDisplayImage(Plox::Image* image)
{
    return reinterpret_cast<Plox::DDImage*>(image);
}

} // namespace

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
        return AsDisplayImage(handle.GetImage());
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
