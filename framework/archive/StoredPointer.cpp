/*
 * Holds the process-wide list of recorded pointer locations that loaders append to and retarget
 * passes shrink.
 */
#include "framework/archive/StoredPointer.h"

#include <vector>

namespace
{
std::vector<boost::shared_ptr<sStoredPtrBase>>& StoredPointers()
{
    // Created on the first call, so it exists whenever something registers.
    static std::vector<boost::shared_ptr<sStoredPtrBase>> list;
    return list;
}
} // namespace

void RegisterStoredPointer(boost::shared_ptr<sStoredPtrBase> stored)
{
    StoredPointers().push_back(std::move(stored));
}

void ClearStoredPointers()
{
    StoredPointers().clear();
}

std::size_t StoredPointerCount()
{
    return StoredPointers().size();
}

void RetargetStoredPointers(const sRetargetTarget& target, bool shared)
{
    auto& list = StoredPointers();
    for (auto it = list.begin(); it != list.end();)
    {
        const bool moved = shared ? (*it)->RetargetSharedPtr(target) : (*it)->RetargetPtr(target);
        // erase returns the following element, so a removal skips no entry.
        it = moved ? list.erase(it) : it + 1;
    }
}
