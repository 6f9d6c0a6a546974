#pragma once

#include <optional>
#include <string>

// The sub-variables "Width" and "Height" of a level's struct variable, as the
// scene stores them; a missing one is empty.
struct PipeLevelSize
{
    std::optional<float> width;
    std::optional<float> height;
};

// What a pipes level description is read from: the variables of the game's scene
// file, by name. Every value is outside data and is checked by the reader.
class PipeLevelVariables
{
public:
    virtual ~PipeLevelVariables() = default;

    // A struct variable ("Level%d"); empty when missing or not a struct.
    virtual std::optional<PipeLevelSize> GetLevelSize(const std::string& name) const = 0;
    virtual std::optional<std::wstring> GetWideString(const std::string& name) const = 0;
    // An x/y vector variable.
    virtual std::optional<std::pair<float, float>> GetVector(const std::string& name) const = 0;
    virtual std::optional<int> GetInt(const std::string& name) const = 0;
};
