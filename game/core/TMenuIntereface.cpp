/*
 * Holds the process's one menu spawner in a function-local static, which is built on first use,
 * whichever caller comes first.
 */
#include "game/core/TMenuIntereface.h"

namespace
{
boost::shared_ptr<TMenuSpawner>& Spawner()
{
    static boost::shared_ptr<TMenuSpawner> spawner;
    return spawner;
}
} // namespace

TMenuIntereface::~TMenuIntereface() = default;

TMenuSpawner::~TMenuSpawner() = default;

boost::shared_ptr<TMenuSpawner> GetMenuSpawner()
{
    return Spawner();
}

void SetMenuSpawner(const boost::shared_ptr<TMenuSpawner>& spawner)
{
    Spawner() = spawner;
}
