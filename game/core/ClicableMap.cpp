/*
 * Defines the id table, which objects fill and empty themselves, and bounds-checks each lookup by
 * id.
 */
#include "game/core/ClicableMap.h"

BaseObject* ClicableMap[kClicableMapSize] = {};

BaseObject* GetObjectById(unsigned int index)
{
    return index < static_cast<unsigned int>(kClicableMapSize) ? ClicableMap[index] : nullptr;
}

void ClearClicableMap()
{
    for (BaseObject*& entry : ClicableMap)
        entry = nullptr;
}
