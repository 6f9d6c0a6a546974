#include "game/locations/B/TLocationB.h"

#include "framework/archive/MemberFunctionInfo.h"
#include "framework/archive/SavedCallback.h"
#include "framework/base/MTRand.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TTransformTree.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/ScreenExport.h"
#include "game/core/TakeUseHints.h"
#include "game/resources/ResourceGlobals.h"
#include "game/screens/Cutscene.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>
#include <boost/serialization/shared_ptr.hpp>

PLOX_EXPORT_SCREEN_IMPLEMENT(TLocationB)

// The registered names, in their fixed order: saved callbacks carry them.
PLOX_REGISTER_MEMBER(TLocationB, trunkuse, "TLocationB::trunkuse")
PLOX_REGISTER_MEMBER(TLocationB, statuteuse, "TLocationB::statuteuse")
PLOX_REGISTER_MEMBER(TLocationB, leftsnakeclick, "TLocationB::leftsnakeclick")
PLOX_REGISTER_MEMBER(TLocationB, rightsnakeclick, "TLocationB::rightsnakeclick")
PLOX_REGISTER_MEMBER(TLocationB, gateclick, "TLocationB::gateclick")
PLOX_REGISTER_MEMBER(TLocationB, childrentrace, "TLocationB::childrentrace")
PLOX_REGISTER_MEMBER(TLocationB, blueeye, "TLocationB::blueeye")
PLOX_REGISTER_MEMBER(TLocationB, orangeEye, "TLocationB::orangeEye")
PLOX_REGISTER_MEMBER(TLocationB, greenEye, "TLocationB::greenEye")
PLOX_REGISTER_MEMBER(TLocationB, whiteEye, "TLocationB::whiteEye")
PLOX_REGISTER_MEMBER(TLocationB, eyeInOut, "TLocationB::eyeInOut")
PLOX_REGISTER_MEMBER(TLocationB, leftsnakeint, "TLocationB::leftsnakeint")
PLOX_REGISTER_MEMBER(TLocationB, rightsnakeinit, "TLocationB::rightsnakeinit")
PLOX_REGISTER_MEMBER(TLocationB, wallholeuse, "TLocationB::wallholeuse")
PLOX_REGISTER_MEMBER(TLocationB, showtrace, "TLocationB::showtrace")
PLOX_REGISTER_MEMBER(TLocationB, makeanimalsound, "TLocationB::makeanimalsound")
PLOX_REGISTER_MEMBER(TLocationB, makeanimbat, "TLocationB::makeanimbat")
PLOX_REGISTER_MEMBER(TLocationB, mOnHoCompleted, "TLocationB::mOnHoCompleted")
PLOX_REGISTER_MEMBER(TLocationB, mActivateSlidersGate, "TLocationB::mActivateSlidersGate")
// The step the notebook tutorial runs at its end is kept in the saved state: registered, so a
// game resumed during the tutorial still leaves through the gate when it ends.
PLOX_REGISTER_MEMBER(TLocationB, LeaveThroughGate, "TLocationB::LeaveThroughGate")
// The leave's fade ends in the closing cutscene by a command, which a state saved during the fade
// keeps: registered, so the resumed game still shows the cutscene and goes on to the memo board.
PLOX_REGISTER_MEMBER(TLocationB, mShowCutsceneOnEnd, "TLocationB::mShowCutsceneOnEnd")
// The notebook tutorial ends by a command a moment after the notebook button was pointed at;
// registered, so a state saved in that moment still ends the tutorial when resumed.
PLOX_REGISTER_MEMBER(TLocationB, EndNotebookTutorial, "TLocationB::EndNotebookTutorial")
PLOX_REGISTER_MEMBER(TLocationB, mOpenHoSearch, "TLocationB::mOpenHoSearch")

namespace
{
// The camp's hand-over and the resumed games build the entrance by its class name.
const LocationRegistration kRegistration(TLocationB::kClassName, [](ScreenHost* host)
                                         { return boost::shared_ptr<GamesBase>(new TLocationB(host)); });

// The first bat takes off 5 s plus up to 10 s after the location is shown.
constexpr float kFirstBatDelay = 5.0f;
constexpr float kBatDelaySpread = 10.0f;
} // namespace

TLocationB::TLocationB(ScreenHost* host) : TLocationBase(host)
{
    Construct();
    AddGroup(kSceneGroup);
    AddGroup(kSlidersGroup);
    if (Res::FONT_DEFAULT != nullptr)
        SetFont(Res::FONT_DEFAULT);
    mMainSubGame.mScene = Scene::Create();
    SetActiveSubGame(&mMainSubGame);
    mbHelpHintShown = true;
    mbHoDone = false;
    mbSlidersWon = false;
}

TLocationB::TLocationB()
{
    Construct();
}

TLocationB::~TLocationB()
{
    ReleaseHandles();
    mAfterTraceStep.clear();
    mCutscene.reset();
    mSliders.reset();
    mMainSubGame.mActiveObjects.clear();
    mMainSubGame.mItemSlots.clear();
    mHeldItem.reset();
    if (mInventory)
        mInventory->Clear();
}

void TLocationB::Construct()
{
    SetSubGames(&mMainSubGame, &mHoSubgame.GetSubGame(), nullptr, nullptr, nullptr);
}

boost::shared_ptr<TCommand> TLocationB::GetEyesChain(int side) const
{
    return side == 0 || side == 1 ? mEyesChain[side].lock() : boost::shared_ptr<TCommand>();
}

// --- showing and building ---

bool TLocationB::OnShown()
{
    // One bat chain per location, however often the screen is shown again.
    ScheduleBat(kFirstBatDelay + Plox::RandomFloat(kBatDelaySpread));
    return true;
}

void TLocationB::Tick()
{
    TLocationBase::Tick();
    if (!mbHelpHintShown && mHud)
        CountDownHelpHint();
    mHoSubgame.Update();
}

// --- unloading ---

void TLocationB::ReleaseHandles()
{
    mLocationPointer.reset();
    mCriticalMomentScene.reset();
    mBatTree.reset();
    for (boost::shared_ptr<ActiveObject>* object : {&mSnake1, &mSnake2, &mGate, &mChildrenTrace})
        object->reset();
    for (boost::shared_ptr<ItemSlot>* slot : {&mEyeGreen, &mEyeBlue, &mEyeOrange, &mEyeWhite})
        slot->reset();
    mGatePointer.reset();
}

void TLocationB::Unload()
{
    ReleaseHandles();
    TakeUseGamesBase::Unload();
    mHoSubgame.Reset();
    mMainSubGame.Reset();
    mbBlueEyeFirst = true;
    mbGreenEyeFirst = false;
    mbOrangeEyeFirst = true;
    mbWhiteEyeFirst = true;
    mbTraceFound = false;
    mHeldItem.reset();
    miStonesInserted = 0;
    miCrystalsInSockets = 0;
    mbHoleOpened = false;
    for (boost::shared_ptr<TCommand>* spare : {&mSpareCommand1, &mSpareCommand2})
        if (*spare)
            mCommands.RemoveCommand(*spare);
    mCriticalMomentScene = LoadCriticalScene(kCriticalScene);
}

// --- saved state ---

void TLocationB::SaveMembers(Plox::BinaryOArchive& ar)
{
    ar << mBatTree;
    ar << mbBlueEyeFirst << mbGreenEyeFirst << mbOrangeEyeFirst << mbWhiteEyeFirst << mbTraceFound
       << mbHelpHintShown;
    ar << mLocationPointer;
    ar << mSnake1 << mSnake2 << mGate << mChildrenTrace;
    ar << mSpareCommand1 << mSpareCommand2;
    nsFunctionInfo::SaveFunctionByName(ar, mAfterTraceStep);
    ar << mEyeGreen << mEyeBlue << mEyeOrange << mEyeWhite;
    ar << mbHoleOpened << mbHoDone;
    ar << miStonesInserted << miCrystalsInSockets;
    ar << mbSlidersWon;
    ar << mGatePointer;
    ar << mCrystalHintBlue << mCrystalHintOrange << mCrystalHintWhite;
    mHoSubgame.Save(ar);
}

void TLocationB::LoadMembers(Plox::BinaryIArchive& ar)
{
    ar >> mBatTree;
    ar >> mbBlueEyeFirst >> mbGreenEyeFirst >> mbOrangeEyeFirst >> mbWhiteEyeFirst >> mbTraceFound >>
        mbHelpHintShown;
    ar >> mLocationPointer;
    ar >> mSnake1 >> mSnake2 >> mGate >> mChildrenTrace;
    ar >> mSpareCommand1 >> mSpareCommand2;
    nsFunctionInfo::LoadFunctionByName(ar, mAfterTraceStep);
    ar >> mEyeGreen >> mEyeBlue >> mEyeOrange >> mEyeWhite;
    ar >> mbHoleOpened >> mbHoDone;
    ar >> miStonesInserted >> miCrystalsInSockets;
    ar >> mbSlidersWon;
    ar >> mGatePointer;
    ar >> mCrystalHintBlue >> mCrystalHintOrange >> mCrystalHintWhite;
    mHoSubgame.Load(ar);
}
