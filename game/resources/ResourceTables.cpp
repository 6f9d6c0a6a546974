/*
 * Fills, clears and looks up the program's resource globals through two tables that share one
 * index, the resource id. extractResources walks a list of ids and copies what the source hands
 * back into each id's global; the lookups at the end read the same tables by id or by name. Those
 * lookups turn away an id out of range, while extractResources needs valid ids from its caller.
 */
#include "game/resources/ResourceTables.h"

#include "game/resources/ResourceSource.h"

#include <cstdint>
#include <map>
#include <string>
#include <type_traits>

namespace Res
{

ResourceKind resourceKindOfName(std::string_view name)
{
    // Without an underscore find gives npos and the whole name is the word; "SOUNDS_A" compares as
    // "SOUNDS" and so counts as an image.
    const std::string_view firstWord = name.substr(0, name.find('_'));
    if (firstWord == "FONT")
    {
        return ResourceKind::Font;
    }
    if (firstWord == "SOUND" || firstWord == "SOUNDG" || firstWord == "SND")
    {
        return ResourceKind::Sound;
    }
    return ResourceKind::Image;
}

namespace
{

// Asks the source for the resource behind `global` and stores it; false when missing.
template <class T> bool store(T* global, const std::optional<T>& value)
{
    if (!value)
    {
        return false;
    }
    *global = *value;
    return true;
}

} // namespace

bool extractResources(ResourceSource& source, std::span<const ResourceId> order)
{
    for (const ResourceId id : order)
    {
        const std::string name = kResourceNames[static_cast<std::size_t>(id)];
        // The pointer type held in the table entry, not the name's first word, picks the getter.
        const bool found = std::visit(
            [&](auto* global)
            {
                using Global = std::remove_pointer_t<decltype(global)>;
                if constexpr (std::is_same_v<Global, Plox::Font*>)
                {
                    return store(global, source.GetFont(name));
                }
                else if constexpr (std::is_same_v<Global, Plox::DDImage*>)
                {
                    return store(global, source.GetImage(name));
                }
                else
                {
                    return store(global, source.GetSoundId(name));
                }
            },
            kResourceGlobals[static_cast<std::size_t>(id)]);
        if (!found)
        {
            return false;
        }
    }
    return true;
}

void resetResourceGlobals()
{
    for (const ResourceGlobalRef& ref : kResourceGlobals)
    {
        // Only the globals are cleared; the fonts and images they pointed to are not released
        // here.
        std::visit([](auto* global) { *global = {}; }, ref);
    }
}

} // namespace Res

namespace
{

bool isResourceId(int id)
{
    // As unsigned, -1 becomes a huge number, so one comparison turns away negative ids as well as
    // 1910 and above.
    return static_cast<unsigned>(id) < static_cast<unsigned>(Res::kResourceIdCount);
}

} // namespace

const char* resourceNameOfId(int id)
{
    return isResourceId(id) ? Res::kResourceNames[static_cast<std::size_t>(id)] : "";
}

int resourceIdOfName(const char* name)
{
    // Built once, on first use; the initialisation of a function-local static is
    // thread-safe, so a first call off the main thread is harmless too.
    static const std::map<std::string, int, std::less<>> ids = []
    {
        std::map<std::string, int, std::less<>> map;
        for (int id = 0; id < Res::kResourceIdCount; ++id)
        {
            // emplace keeps the first entry, so of two equal names the lower id wins.
            map.emplace(resourceNameOfId(id), id);
        }
        return map;
    }();
    if (name == nullptr)
    {
        return Res::kResourceIdCount;
    }
    const auto found = ids.find(std::string_view(name));
    return found == ids.end() ? Res::kResourceIdCount : found->second;
}

void* resourceOfId(int id)
{
    if (!isResourceId(id))
    {
        return nullptr;
    }
    return std::visit(
        [](auto* global) -> void*
        {
            if constexpr (std::is_same_v<decltype(global), int*>)
            {
                // Sound id 0 comes back as null, just like an id out of range.
                return reinterpret_cast<void*>(static_cast<std::intptr_t>(*global));
            }
            else
            {
                return static_cast<void*>(*global);
            }
        },
        Res::kResourceGlobals[static_cast<std::size_t>(id)]);
}
