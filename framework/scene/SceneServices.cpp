/*
 * Holds one process-wide services pointer and sends text lookups through it; until one is
 * installed, lookups fail cleanly.
 */
#include "framework/scene/SceneServices.h"

#include "framework/base/StringHelpers.h"

namespace
{
SceneServices* gSceneServices = nullptr;
}

void SetSceneServices(SceneServices* services)
{
    gSceneServices = services;
}

SceneServices* GetSceneServices()
{
    return gSceneServices;
}

bool LookupSceneText(const std::string& id, std::wstring& text)
{
    return gSceneServices != nullptr && gSceneServices->LookupText(id, text);
}

std::wstring LocalizeSceneText(const std::wstring& text)
{
    // A bare "L#" has no id behind it and comes back unchanged; "L#Door" looks up "Door".
    if (text.size() <= 2 || text.compare(0, 2, L"L#") != 0)
        return text;
    std::wstring found;
    if (LookupSceneText(Plox::WideToNarrow(text.substr(2)), found))
        return found;
    return text;
}
