#pragma once

#include "game/minigames/pipes/PipeLevelVariables.h"

class Scene;

// The level description of a pipes game read from the variables of its loaded scene. A value
// that is present but cannot be read as its kind is logged and handed on as not a number, so the
// level reader refuses it instead of playing a guess.
class ScenePipeVariables : public PipeLevelVariables
{
public:
    explicit ScenePipeVariables(const Scene& scene) : mScene(scene) {}

    std::optional<PipeLevelSize> GetLevelSize(const std::string& name) const override;
    std::optional<std::wstring> GetWideString(const std::string& name) const override;
    std::optional<std::pair<float, float>> GetVector(const std::string& name) const override;
    // A whole decimal number; anything else is logged and read as missing.
    std::optional<int> GetInt(const std::string& name) const override;

private:
    const Scene& mScene;
};
