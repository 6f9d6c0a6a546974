#pragma once

#include <optional>
#include <string>

namespace Plox
{
class DDImage;
class Font;
} // namespace Plox

namespace Res
{

// What an extract function asks of the resource manager: the loaded font, image or
// sound id of a resource name. An empty result means the manager does not have the
// resource loaded (it has then recorded the error text that the caller shows); a
// resource the program supplies itself may come back engaged but null (or -1 for a
// sound), which is not a failure. The manager's adapter implements this over its
// throwing getters, turning only their resource exception into an empty result, and
// for an image hands back the pointer of the shared handle after releasing the
// handle (the manager's own handle keeps the image alive while its group is loaded).
class ResourceSource
{
public:
    virtual ~ResourceSource();

    virtual std::optional<Plox::Font*> GetFont(const std::string& name) = 0;
    virtual std::optional<Plox::DDImage*> GetImage(const std::string& name) = 0;
    virtual std::optional<int> GetSoundId(const std::string& name) = 0;
};

} // namespace Res
