/*
 * Turns rates per second into commands that alter a node a little on each tick. Each helper makes
 * sure there is a node, captures it in an operation, and wraps that in a functor multiplying the
 * rate by the tick's dt. The captured shared pointer keeps the node alive as long as the operation
 * exists.
 */
#include "framework/scene/TimedTransformHelpers.h"

namespace Plox
{

namespace
{

// The operations use the node without a null test, so an empty pointer must be replaced before it
// is captured.
boost::shared_ptr<TTransform> NodeOrNew(boost::shared_ptr<TTransform> node)
{
    return node ? node : boost::shared_ptr<TTransform>(new TTransform());
}

TCommandManager::CommandPtr PostTwoRates(TCommandManager& manager,
                                         const boost::function<void(float, float)>& operation, float rx,
                                         float ry, float duration, float delay)
{
    return manager.AddUpdateCommand(ScaleTime2{operation, rx, ry}, duration, delay);
}

} // namespace

TCommandManager::CommandPtr RunItemUseAnimation(TCommandManager& manager, boost::shared_ptr<TTransform> node,
                                                float degreesPerSecond, float duration, float delay)
{
    node = NodeOrNew(node);
    const boost::function<void(float)> rotate = [node](float degrees) { node->RotateDegrees(degrees); };
    // At 90 degrees per second, ticks adding up to 0.5 seconds turn the node by 45 degrees.
    return manager.AddUpdateCommand(ScaleTime{rotate, degreesPerSecond}, duration, delay);
}

TCommandManager::CommandPtr ScaleUniformOverTime(TCommandManager& manager, boost::shared_ptr<TTransform> node,
                                                 float ratePerSecond, float duration, float delay)
{
    node = NodeOrNew(node);
    // The rate is added, not compounded: 0.5 per second for 2 seconds takes scale 1 to 2. AddScale
    // drops the rotation on each tick, including what a rotation command on the same node has
    // built up.
    return PostTwoRates(
        manager, [node](float x, float y) { node->AddScale(PloxVector2(x, y)); }, ratePerSecond,
        ratePerSecond, duration, delay);
}

TCommandManager::CommandPtr TranslateOverTime(TCommandManager& manager, boost::shared_ptr<TTransform> node,
                                              float vx, float vy, float duration, float delay)
{
    node = NodeOrNew(node);
    return PostTwoRates(
        manager, [node](float x, float y) { node->TranslateByVector(PloxVector2(x, y)); }, vx, vy, duration,
        delay);
}

TCommandManager::CommandPtr ScaleOverTime(TCommandManager& manager, boost::shared_ptr<TTransform> node,
                                          float sx, float sy, float duration, float delay)
{
    node = NodeOrNew(node);
    return PostTwoRates(
        manager, [node](float x, float y) { node->AddScale(PloxVector2(x, y)); }, sx, sy, duration, delay);
}

} // namespace Plox
