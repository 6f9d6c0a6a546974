// The members and free functions of the scene objects that scene scripts bind into saved
// callbacks, by name. The names are keys of the saved-game format: never rename or drop one.
#include "framework/archive/FreeFunctionInfo.h"
#include "framework/archive/MemberFunctionInfo.h"
#include "game/core/BaseObject.h"
#include "game/core/Inventory.h"
#include "game/core/ItemSlot.h"
#include "game/core/ItemsUseAnimations.h"

#include <boost/serialization/shared_ptr.hpp>

PLOX_REGISTER_MEMBER(BaseObject, mSetActive, "BaseObject::mSetActive")
PLOX_REGISTER_MEMBER(Inventory, mSetActive, "Inventory::mSetActive")
PLOX_REGISTER_MEMBER(ItemSlot, mLockSlot, "ItemSlot::mLockSlot")
PLOX_REGISTER_FREE_FUNCTION(ItemsUseAnimations::mHammerAnim, "ItemsUseAnimations::mHammerAnim")
PLOX_REGISTER_FREE_FUNCTION(ItemsUseAnimations::mMacheteAnim, "ItemsUseAnimations::mMacheteAnim")
