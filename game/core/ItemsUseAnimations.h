#pragma once

#include "framework/scene/TCommandManager.h"
#include "framework/scene/TTransformTree.h"

#include <boost/shared_ptr.hpp>

// The item use animations, free functions registered by name so an item keeps its animation in
// the location state. Each hangs a pivot chain below the item's tree (A at (40, 40), B at
// (-40, -40) under it), turns A in steps that sum to zero and removes A right after the last step.
namespace ItemsUseAnimations
{
// "ItemsUseAnimations::mHammerAnim": back, strike, back; A is removed after 1.0 s.
void mHammerAnim(boost::shared_ptr<Plox::TTransformTree> tree, TCommandManager& commands);
// "ItemsUseAnimations::mMacheteAnim": two quick chops; A is removed after 0.8 s.
void mMacheteAnim(boost::shared_ptr<Plox::TTransformTree> tree, TCommandManager& commands);
} // namespace ItemsUseAnimations
