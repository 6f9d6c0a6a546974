/*
 * Keeps one process-wide, non-owning pointer to the current game screen.
 */
#include "framework/scene/SceneOwner.h"

namespace
{
SceneOwner* gCurrentOwner = nullptr;
}

SceneOwner* GetCurrentSceneOwner()
{
    return gCurrentOwner;
}

void SetCurrentSceneOwner(SceneOwner* owner)
{
    gCurrentOwner = owner;
}
