#include "game/core/SceneObjectOwner.h"

#include "game/core/GamesBase.h"

SceneObjectOwner* GetCurrentObjectOwner()
{
    return dynamic_cast<SceneObjectOwner*>(GamesBase::GetCurrent());
}
