/*
 * Answers the level reader's questions from the variables of a loaded scene, converting their text
 * on each call. The difference between missing and unreadable is kept where the reader needs it: a
 * missing value comes back empty and gets the reader's default, while an unreadable size or
 * coordinate comes back as NaN, which fails the reader's finite tests and refuses the level.
 */
#include "game/minigames/pipes/ScenePipeVariables.h"

#include "framework/base/Log.h"
#include "framework/base/NumberParsing.h"
#include "framework/scene/Scene.h"

#include <limits>

namespace
{
// Null means there is no such variable. The callers use the pointer within one call and hand back
// values, not pointers into the scene.
const sVar* FindVariable(const Scene& scene, const std::string& name)
{
    const auto& variables = scene.GetVariables();
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : &found->second;
}

// A member of a struct variable: missing stays empty, unreadable becomes not a number.
std::optional<float> ReadMember(const sVar& var, const std::string& variable, const char* member)
{
    const std::wstring* text = var.FindMember(member);
    if (text == nullptr)
        return std::nullopt;
    float value = 0.0f;
    if (Plox::StringToFloatOr(*text, value, 0.0f))
        return value;
    WriteLog("%s.%s is not a number", variable.c_str(), member);
    return std::numeric_limits<float>::quiet_NaN();
}
} // namespace

std::optional<PipeLevelSize> ScenePipeVariables::GetLevelSize(const std::string& name) const
{
    const sVar* var = FindVariable(mScene, name);
    if (var == nullptr || !var->members)
        return std::nullopt;
    return PipeLevelSize{ReadMember(*var, name, "Width"), ReadMember(*var, name, "Height")};
}

std::optional<std::wstring> ScenePipeVariables::GetWideString(const std::string& name) const
{
    const sVar* var = FindVariable(mScene, name);
    if (var == nullptr)
        return std::nullopt;
    return var->value;
}

std::optional<std::pair<float, float>> ScenePipeVariables::GetVector(const std::string& name) const
{
    const sVar* var = FindVariable(mScene, name);
    if (var == nullptr)
        return std::nullopt;
    if (!var->members)
    {
        WriteLog("%s is not an x/y vector", name.c_str());
        // An empty result would make ReadFramePoint use its default point; NaN makes it refuse the
        // level instead.
        return std::pair{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    }
    // A missing coordinate is 0, as the scene's vectors read.
    const float x = ReadMember(*var, name, "x").value_or(0.0f);
    // A vector with just x = 3 reads as (3, 0), which is on the top row of the frame.
    const float y = ReadMember(*var, name, "y").value_or(0.0f);
    return std::pair{x, y};
}

std::optional<int> ScenePipeVariables::GetInt(const std::string& name) const
{
    const sVar* var = FindVariable(mScene, name);
    if (var == nullptr)
        return std::nullopt;
    int value = 0;
    // Unlike the float readers, this one treats unreadable text as missing, so the caller's
    // default applies: 1 for the level count, -1 for a hinge column.
    if (Plox::WStringToInt(var->value, value, 0))
        return value;
    WriteLog("%s is not a whole number, ignored", name.c_str());
    return std::nullopt;
}
