// Archive records of the hidden-object lists, the hidden-object sub-game and the minigame
// pointers and location arrows, as the location state holds them. A loaded list or sub-game gets
// its owner back through the stored-pointer pass; a column size below 1 from a damaged file is
// taken as 1, since the panel arithmetic divides by it.

#include "framework/archive/ArchiveInstantiation.h"
#include "framework/archive/ExportKey.h"
#include "framework/archive/MemberFunctionInfo.h"
#include "framework/archive/SavedCallback.h"
#include "framework/archive/StoredPointer.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/TCommand.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HOSubgame.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/TakeUseGamesBase.h"

#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/weak_ptr.hpp>

#include <algorithm>

BOOST_CLASS_EXPORT_IMPLEMENT(HiddenObjectsList)
BOOST_CLASS_EXPORT_IMPLEMENT(MinigamePointer)

// The names are keys of the saved-game format: never rename or drop one.
PLOX_REGISTER_MEMBER(HiddenObjectsList, mSetActive, "HiddenObjectsList::mSetActive")
PLOX_REGISTER_MEMBER(MinigamePointer, mMinigamePointerEnable, "MinigamePointer::mMinigamePointerEnable")

namespace
{
template <class Archive>
void ArchiveListFlags(Archive& ar, bool& a, bool& b, bool& c, bool& d, bool& e, bool& f, bool& g)
{
    ar& a& b& c& d& e& f& g;
}
} // namespace

// --- hidden-object list ---

template <class Archive> void HiddenObjectsList::sHiddenType::serialize(Archive& ar, const unsigned int)
{
    ar& mText& mObjectName& miTotal& miFound& mDisplay;
}

template <class Archive> void HiddenObjectsList::sFloatingItem::serialize(Archive& ar, const unsigned int)
{
    ar& mItem& mData& mfScale;
}

void HiddenObjectsList::save(Plox::BinaryOArchive& ar, const unsigned int) const
{
    HiddenObjectsList& self = const_cast<HiddenObjectsList&>(*this);
    ar << boost::serialization::base_object<Plox::TRenderable>(self);
    ar << mPosition << mMargin << mEntries << mFlying << mPending;
    ar << miRemaining << miWrongClicks << miColumnSize << miColumnSpacing << miMaxTextWidth;
    ArchiveListFlags(ar, self.mbStrikeFound, self.mbColourFound, self.mbShown, self.mbActive,
                     self.mbCompleted, self.mbShowCounters, self.mbShowBackground);
    if (mbOnFinishedRebuilt)
        nsFunctionInfo::SaveRebuiltFunction(ar);
    else
        nsFunctionInfo::SaveFunctionByName(ar, mOnFinished);
    ar << msCollectParticle << mTextColour << mFoundColour << msName;
    ar << mOwner << mSelf << mfLastClickTime << mScene;
}

void HiddenObjectsList::load(Plox::BinaryIArchive& ar, const unsigned int)
{
    ar >> boost::serialization::base_object<Plox::TRenderable>(*this);
    ar >> mPosition >> mMargin >> mEntries >> mFlying >> mPending;
    ar >> miRemaining >> miWrongClicks >> miColumnSize >> miColumnSpacing >> miMaxTextWidth;
    miColumnSize = std::max(1, miColumnSize);
    ArchiveListFlags(ar, mbStrikeFound, mbColourFound, mbShown, mbActive, mbCompleted, mbShowCounters,
                     mbShowBackground);
    nsFunctionInfo::LoadFunctionByName(ar, mOnFinished);
    ar >> msCollectParticle >> mTextColour >> mFoundColour >> msName;
    LoadStoredWPtr(ar, mOwner);
    ar >> mSelf >> mfLastClickTime >> mScene;
}

template <class Archive> void HiddenObjectsList::serialize(Archive& ar, const unsigned int version)
{
    boost::serialization::split_member(ar, *this, version);
}

// --- hidden-object sub-game ---

template <class Archive> void HOSubgame::sItemDesc::serialize(Archive& ar, const unsigned int)
{
    ar& msKind& msClip& mName& msDefinition;
}

void HOSubgame::Save(Plox::BinaryOArchive& ar)
{
    ar << mList << mScreen << msSceneFile << mTutorialItem;
    nsFunctionInfo::SaveFunctionByName(ar, mOnFinished);
    ar << mbReady << mbEntered << mbCompleted << mbUseCustomCursor << mbStartHintDone << mbInventoryWasActive;
    ar << mElements;
}

void HOSubgame::Load(Plox::BinaryIArchive& ar)
{
    ar >> mList;
    // The list's binding to this sub-game has no registered name: it is made again.
    BindList();
    LoadStoredWPtr(ar, mScreen);
    ar >> msSceneFile >> mTutorialItem;
    nsFunctionInfo::LoadFunctionByName(ar, mOnFinished);
    ar >> mbReady >> mbEntered >> mbCompleted >> mbUseCustomCursor >> mbStartHintDone >> mbInventoryWasActive;
    ar >> mElements;
    // The columns are laid out again for the texts in this program's font: a layout read back
    // from a state saved by another version (narrower gaps) would cut names that fit.
    if (mList)
        mList->LayOut();
}

// --- minigame pointer and location arrow ---

void MinigamePointer::save(Plox::BinaryOArchive& ar, const unsigned int) const
{
    ar << mOwner << msName << msClipPath << mwsSavedContext << miSavedCursor;
    ar << mObject << mTarget << mIcon << mIconPos << mCommand << mScene;
}

void MinigamePointer::load(Plox::BinaryIArchive& ar, const unsigned int)
{
    LoadStoredWPtr(ar, mOwner);
    ar >> msName >> msClipPath >> mwsSavedContext >> miSavedCursor;
    ar >> mObject >> mTarget >> mIcon >> mIconPos >> mCommand >> mScene;
    // A slide-in is not saved: the icon rests where the slide ends.
    if (mIcon)
        mIcon->SetTranslation(mIconPos.x, mIconPos.y);
}

template <class Archive> void MinigamePointer::serialize(Archive& ar, const unsigned int version)
{
    boost::serialization::split_member(ar, *this, version);
}

void ChangeLocationPtr::save(Plox::BinaryOArchive& ar, const unsigned int) const
{
    ar << mOwner << msName << msClipPath << msArrowClip << msSound << mTarget << mArrow << mArrowPos;
}

void ChangeLocationPtr::load(Plox::BinaryIArchive& ar, const unsigned int)
{
    LoadStoredWPtr(ar, mOwner);
    ar >> msName >> msClipPath >> msArrowClip >> msSound >> mTarget >> mArrow >> mArrowPos;
    // A slide-in is not saved: the arrow rests where the slide ends.
    if (mArrow)
        mArrow->SetTranslation(mArrowPos.x, mArrowPos.y);
}

template <class Archive> void ChangeLocationPtr::serialize(Archive& ar, const unsigned int version)
{
    boost::serialization::split_member(ar, *this, version);
}

// Locations keep their minigame pointers and exits in members of their own, written with the
// location state: the bodies are made here for both archives, not left to implicit instantiation
// (an optimised build inlines them away and the locations' objects would not link).
PLOX_INSTANTIATE_SERIALIZE(HiddenObjectsList::sHiddenType)
PLOX_INSTANTIATE_SERIALIZE(HiddenObjectsList::sFloatingItem)
PLOX_INSTANTIATE_SERIALIZE(HiddenObjectsList)
PLOX_INSTANTIATE_SERIALIZE(HOSubgame::sItemDesc)
PLOX_INSTANTIATE_SERIALIZE(MinigamePointer)
PLOX_INSTANTIATE_SERIALIZE(ChangeLocationPtr)
