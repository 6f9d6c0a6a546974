// Archive records of the hints and hint conditions of a take-and-use screen, and their export
// keys. A hint's screen is read as a stored pointer: it names the screen copy that reading the
// location state builds, and the state loader redirects it to the live screen.

#include "framework/archive/ArchiveInstantiation.h"
#include "framework/archive/ExportKey.h"
#include "framework/archive/StoredPointer.h"
#include "framework/scene/Scene.h"
#include "game/core/HintConditions.h"
#include "game/core/TakeUseHints.h"

#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/weak_ptr.hpp>

using boost::serialization::base_object;

PLOX_EXPORT_CLASS(RequiredHint, "RequiredHint")
PLOX_EXPORT_CLASS(HintNeg, "HintNeg")
PLOX_EXPORT_CLASS(And, "And")
PLOX_EXPORT_CLASS(Or, "Or")
PLOX_EXPORT_CLASS(TakeUseGamesBase::cPickHint, "TakeUseGamesBase::cPickHint")
PLOX_EXPORT_CLASS(TakeUseGamesBase::cClickHint, "TakeUseGamesBase::cClickHint")
PLOX_EXPORT_CLASS(TakeUseGamesBase::cUseHint, "TakeUseGamesBase::cUseHint")
PLOX_EXPORT_CLASS(TakeUseGamesBase::cLocationHint, "TakeUseGamesBase::cLocationHint")

namespace
{
void ArchiveScreen(Plox::BinaryOArchive& ar, boost::weak_ptr<TakeUseGamesBase>& screen)
{
    ar << screen;
}
void ArchiveScreen(Plox::BinaryIArchive& ar, boost::weak_ptr<TakeUseGamesBase>& screen)
{
    LoadStoredWPtr(ar, screen);
}

// Keeps a hint id read from a file inside the done table, as construction does.
void CheckId(Plox::BinaryOArchive&, int&) {}
void CheckId(Plox::BinaryIArchive&, int& id)
{
    if (id < 0 || id > TakeUseGamesBase::cHintBase::kMaxId)
        id = TakeUseGamesBase::cHintBase::kMaxId;
}
} // namespace

// --- conditions ---

template <class Archive> void RequiredHint::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<TakeUseGamesBase::HintCondition>(*this);
    ar& miId;
}

template <class Archive> void HintNeg::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<TakeUseGamesBase::HintCondition>(*this);
    ar& mCondition;
}

template <class Archive> void And::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<TakeUseGamesBase::HintCondition>(*this);
    ar& mFirst& mSecond;
}

template <class Archive> void Or::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<TakeUseGamesBase::HintCondition>(*this);
    ar& mFirst& mSecond;
}

// --- hints ---

template <class Archive> void TakeUseGamesBase::cHintBase::serialize(Archive& ar, const unsigned int)
{
    ar& miId;
    CheckId(ar, miId);
    ar& miCount;
    ar& mScene;
    ar& mCondition;
    ArchiveScreen(ar, mScreen);
    ar& mbDone;
    ar& miKind;
}

template <class Archive> void TakeUseGamesBase::cPickHint::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<cHintBase>(*this);
    ar& msName;
}

template <class Archive> void TakeUseGamesBase::cClickHint::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<cHintBase>(*this);
    ar& msName;
}

template <class Archive> void TakeUseGamesBase::cUseHint::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<cHintBase>(*this);
    ar& msItem& msTarget;
}

template <class Archive> void TakeUseGamesBase::cLocationHint::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<cHintBase>(*this);
    ar& msExit& mTargetScene;
}

// Every body for both archives; hint kinds that locations define build on the base record.
PLOX_INSTANTIATE_SERIALIZE(RequiredHint)
PLOX_INSTANTIATE_SERIALIZE(HintNeg)
PLOX_INSTANTIATE_SERIALIZE(And)
PLOX_INSTANTIATE_SERIALIZE(Or)
PLOX_INSTANTIATE_SERIALIZE(TakeUseGamesBase::cHintBase)
PLOX_INSTANTIATE_SERIALIZE(TakeUseGamesBase::cPickHint)
PLOX_INSTANTIATE_SERIALIZE(TakeUseGamesBase::cClickHint)
PLOX_INSTANTIATE_SERIALIZE(TakeUseGamesBase::cUseHint)
PLOX_INSTANTIATE_SERIALIZE(TakeUseGamesBase::cLocationHint)
