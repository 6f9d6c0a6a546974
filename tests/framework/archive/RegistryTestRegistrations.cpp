/*
 * Defines the two free functions and fills the registry that the archive tests look callbacks up
 * in. Each registration ties a function to a quoted name, and that name, not the C++ one, is what
 * a saved record carries. The functions add different amounts to their counter, which shows a test
 * which of them ran.
 */
#include "RegistryFixtures.h"

#include "framework/archive/ExportKey.h"
#include "framework/archive/FreeFunctionInfo.h"
#include "framework/archive/MemberFunctionInfo.h"

namespace RegistryTest
{
// A null tree adds 1, so a call without an object can still be told from HammerAnim's 100.
void MacheteAnim(boost::shared_ptr<Thing> tree, int& commands)
{
    commands += tree ? tree->mTag : 1;
}

void HammerAnim(boost::shared_ptr<Thing>, int& commands)
{
    commands += 100;
}
} // namespace RegistryTest

// The quoted names are part of the saved bytes and the tests spell them out, so changing one here
// breaks those comparisons.
PLOX_EXPORT_CLASS(RegistryTest::Scene, "RegistryTest::Scene")
PLOX_EXPORT_CLASS(RegistryTest::Thing, "RegistryTest::Thing")
PLOX_EXPORT_CLASS(RegistryTest::Screen, "RegistryTest::Screen")
PLOX_EXPORT_CLASS(RegistryTest::OtherScreen, "RegistryTest::OtherScreen")

PLOX_REGISTER_MEMBER(RegistryTest::Screen, mD2ReturnRuby, "TLocationD::mD2ReturnRuby")
PLOX_REGISTER_MEMBER(RegistryTest::Screen, mMakeBirds, "TLocationA::mMakeBirds")
PLOX_REGISTER_MEMBER(RegistryTest::Screen, mTick, "PathWalker::mUpdate")
PLOX_REGISTER_MEMBER(RegistryTest::Screen, mSetFlag, "BaseObject::mSetActive")
PLOX_REGISTER_MEMBER(RegistryTest::Screen, mFlagThenCount, "TLocationF::mFlagThenCount")
PLOX_REGISTER_MEMBER(RegistryTest::Screen, mEnableArrow, "TakeUseGamesBase::mEnableArrow")
PLOX_REGISTER_MEMBER(RegistryTest::Screen, mTouch, "TLocationD::mD1BlackRubyFromFire")
PLOX_REGISTER_MEMBER(RegistryTest::Screen, mClick, "TLocationA::mChestClick")
PLOX_REGISTER_MEMBER(RegistryTest::Screen, mEnableImage, "GamesBase::mEnableImageC")
PLOX_REGISTER_MEMBER(RegistryTest::Screen, mReset, "TLocationD::mReset")
PLOX_REGISTER_MEMBER(RegistryTest::OtherScreen, mReset, "TLocationG::mMakeAnimBat")
PLOX_REGISTER_FREE_FUNCTION(RegistryTest::MacheteAnim, "ItemsUseAnimations::mMacheteAnim")
PLOX_REGISTER_FREE_FUNCTION(RegistryTest::HammerAnim, "ItemsUseAnimations::mHammerAnim")
