#include "game/core/ItemsUseAnimations.h"

#include "framework/scene/TimedTransformHelpers.h"

#include <boost/weak_ptr.hpp>

namespace
{
struct sTurn
{
    float degreesPerSecond;
    float duration;
    float delay;
};

constexpr float kPivotOffset = 40.0f;

// Builds the pivot chain, posts the turns and the removal of the chain.
template <std::size_t N>
void RunPivotAnimation(const boost::shared_ptr<Plox::TTransformTree>& tree, TCommandManager& commands,
                       const sTurn (&turns)[N], float removeAfter)
{
    if (!tree)
        return;
    boost::shared_ptr<Plox::TTransformTree> pivot(new Plox::TTransformTree);
    boost::shared_ptr<Plox::TTransformTree> image(new Plox::TTransformTree);
    pivot->SetTranslation(kPivotOffset, kPivotOffset);
    image->SetTranslation(-kPivotOffset, -kPivotOffset);
    tree->AddChild(pivot);
    pivot->AddChild(image);
    for (const sTurn& turn : turns)
        Plox::RunItemUseAnimation(commands, pivot, turn.degreesPerSecond, turn.duration, turn.delay);
    const boost::weak_ptr<Plox::TTransformTree> weakTree = tree;
    commands.AddCommand(
        [weakTree, pivot]
        {
            if (const boost::shared_ptr<Plox::TTransformTree> owner = weakTree.lock())
                owner->RemoveChild(pivot);
        },
        0.0f, removeAfter);
}
} // namespace

namespace ItemsUseAnimations
{
void mHammerAnim(boost::shared_ptr<Plox::TTransformTree> tree, TCommandManager& commands)
{
    static constexpr sTurn kTurns[] = {{-120.0f, 0.4f, 0.0f}, {480.0f, 0.2f, 0.4f}, {-120.0f, 0.4f, 0.6f}};
    RunPivotAnimation(tree, commands, kTurns, 1.0f);
}

void mMacheteAnim(boost::shared_ptr<Plox::TTransformTree> tree, TCommandManager& commands)
{
    static constexpr sTurn kTurns[] = {
        {120.0f, 0.2f, 0.0f}, {-120.0f, 0.2f, 0.2f}, {120.0f, 0.2f, 0.4f}, {-120.0f, 0.2f, 0.6f}};
    RunPivotAnimation(tree, commands, kTurns, 0.8f);
}
} // namespace ItemsUseAnimations
