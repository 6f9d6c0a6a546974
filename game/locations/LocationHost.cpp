/*
 * Keeps the single shared host pointer, null until set and never deleted here.
 */
#include "game/locations/LocationHost.h"

namespace
{
LocationHost* gLocationHost = nullptr;
}

LocationHost::~LocationHost() = default;

LocationHost* GetLocationHost()
{
    return gLocationHost;
}

void SetLocationHost(LocationHost* host)
{
    gLocationHost = host;
}
