#include "game/core/ItemsUseAnimations.h"

#include "framework/scene/TCommand.h"
#include "framework/scene/TTransformTree.h"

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

// Builds the pivot chain, posts the turns and the removal of the chain. None of them is saved: the
// swing is a show of a second that a resumed game does without, and a chain a save caught holds
// no picture (its nodes are empty), so a loaded item draws as it did.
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
    {
        const float rate = turn.degreesPerSecond;
        const TCommand::TickCallback rotate = [pivot, rate](float dt) { pivot->RotateDegrees(rate * dt); };
        commands.PushCommand(TCommandManager::CommandPtr(new TCommand(rotate, turn.duration, turn.delay, false)));
    }
    const boost::weak_ptr<Plox::TTransformTree> weakTree = tree;
    const TCommand::Action remove = [weakTree, pivot]
    {
        if (const boost::shared_ptr<Plox::TTransformTree> owner = weakTree.lock())
            owner->RemoveChild(pivot);
    };
    commands.PushCommand(TCommandManager::CommandPtr(new TCommand(remove, 0.0f, removeAfter, false)));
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
