#pragma once

#include "framework/scene/TCommandManager.h"
#include "framework/scene/TTransform.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

namespace Plox
{

// Wraps a node operation of one value into a per-tick callback that passes
// rate x dt, so over a command of duration d the node changes by rate x d.
struct ScaleTime
{
    boost::function<void(float)> operation;
    float rate = 0.0f;

    void operator()(float dt) const { operation(rate * dt); }
};

// The same for operations of two values (rates per axis).
struct ScaleTime2
{
    boost::function<void(float, float)> operation;
    float rateX = 0.0f;
    float rateY = 0.0f;

    void operator()(float dt) const { operation(rateX * dt, rateY * dt); }
};

// Rate helpers: each posts an update command of the given duration and delay that
// changes the node at a constant rate, and returns it. An empty node pointer gets
// a new transform that only the command holds.
TCommandManager::CommandPtr RunItemUseAnimation(TCommandManager& manager, boost::shared_ptr<TTransform> node,
                                                float degreesPerSecond, float duration, float delay);
TCommandManager::CommandPtr ScaleUniformOverTime(TCommandManager& manager, boost::shared_ptr<TTransform> node,
                                                 float ratePerSecond, float duration, float delay);
TCommandManager::CommandPtr TranslateOverTime(TCommandManager& manager, boost::shared_ptr<TTransform> node,
                                              float vx, float vy, float duration, float delay);
TCommandManager::CommandPtr ScaleOverTime(TCommandManager& manager, boost::shared_ptr<TTransform> node,
                                          float sx, float sy, float duration, float delay);

} // namespace Plox
