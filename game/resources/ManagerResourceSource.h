#pragma once

#include "game/resources/ResourceSource.h"

namespace Plox
{
class ResourceManager;
}

namespace Res
{

// The extract functions' view of the real resource manager: each lookup runs
// the manager's throwing getter and turns its resource exception into an
// empty result (the manager keeps the error text).
class ManagerResourceSource : public ResourceSource
{
public:
    explicit ManagerResourceSource(Plox::ResourceManager& manager) : mManager(manager) {}

    std::optional<Plox::Font*> GetFont(const std::string& name) override;
    std::optional<Plox::DDImage*> GetImage(const std::string& name) override;
    std::optional<int> GetSoundId(const std::string& name) override;

private:
    Plox::ResourceManager& mManager;
};

// Runs an extract function over the manager (the form the group loader's
// extract callbacks take).
bool extractFromManager(bool (*extract)(ResourceSource&), Plox::ResourceManager* manager);

} // namespace Res
