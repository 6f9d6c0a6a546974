#pragma once

#include "game/resources/ResourceSource.h"

#include <array>
#include <span>
#include <string_view>
#include <variant>

namespace Res
{

// A resource id: 0 to 1909 name a resource; kResourceIdCount stands for no id.
using ResourceId = int;
inline constexpr ResourceId kResourceIdCount = 1910;

// The kind follows from the first word of the name (the text before its first
// underscore): "FONT" a font, "SOUND", "SOUNDG" and "SND" a sound, anything else an image.
enum class ResourceKind
{
    Font,
    Image,
    Sound
};
ResourceKind resourceKindOfName(std::string_view name);

// The address of one resource global; the alternative's index is its ResourceKind.
using ResourceGlobalRef = std::variant<Plox::Font**, Plox::DDImage**, int*>;

// Generated from game/resources/ResourceIds.txt: the names and the globals in id order.
extern const std::array<const char*, kResourceIdCount> kResourceNames;
extern const std::array<ResourceGlobalRef, kResourceIdCount> kResourceGlobals;

// One heading of the id list: an unbroken range of ids, its counts by kind and the
// extract function of its group (no group and no function for the range of id 20).
struct ResourceRange
{
    const char* group;
    ResourceId firstId;
    ResourceId lastId;
    int fonts;
    int images;
    int sounds;
    bool (*extract)(ResourceSource& source);
    std::span<const ResourceId> extractOrder; // fonts, images, sounds; each by name bytes
};
extern const std::span<const ResourceRange> kResourceRanges;

// Stores each resource of `order` from the source into its global, in that order.
// Stops with false at the first missing resource: the globals before it keep their new
// values, it and the ones after it keep their old ones.
bool extractResources(ResourceSource& source, std::span<const ResourceId> order);

// Sets every resource global back to zero (null pointer, sound id 0), as at start.
void resetResourceGlobals();

} // namespace Res

// The name of an id; "" for an id outside 0 to 1909.
const char* resourceNameOfId(int id);
// The id whose name equals `name` byte for byte; kResourceIdCount when there is none.
int resourceIdOfName(const char* name);
// The current content of the global of an id as a pointer-sized value (the image or
// font pointer, or the sound id); null for an id outside 0 to 1909.
void* resourceOfId(int id);
