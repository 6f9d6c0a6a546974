#pragma once

#include <boost/shared_ptr.hpp>

// The hint the HUD points at now, process-wide: its identity, a reference that keeps it alive
// and whether it has been pointed at. The HUD clears it when a scene is set up.
struct sCurrentHintTarget
{
    const void* mpTarget = nullptr;
    boost::shared_ptr<void> mTarget;
    bool mbPointedAt = false;

    void Clear()
    {
        mpTarget = nullptr;
        mTarget.reset();
        mbPointedAt = false;
    }
};

sCurrentHintTarget& CurrentHintTarget();
