// Archive records of the four transform controllers and the names of their per-tick members.
//
// A command whose per-tick callback is bound to a controller writes the controller through the
// saved callback's object handle; the controller's record is its speed (a float, or a vector
// written as an object: x then y) followed by the content pointer to the fader or transform it
// drives. The content pointer is read as a stored pointer like every other pointer of a location
// state. The controllers have no virtual members, so the archive names their class by the
// pointer's own type and they need no export key.

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"
#include "framework/archive/ContentPtr.h"
#include "framework/archive/MemberFunctionInfo.h"
#include "framework/archive/StoredPointer.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TTransform.h"
#include "game/core/TransformControlers.h"

#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/split_member.hpp>

void cFaderControler::save(Plox::BinaryOArchive& ar, const unsigned int) const
{
    ar << mfSpeed;
    SaveContentPtr(ar, mFader);
}

void cFaderControler::load(Plox::BinaryIArchive& ar, const unsigned int)
{
    ar >> mfSpeed;
    LoadStoredSPtr(ar, mFader);
}

template <class Archive> void cFaderControler::serialize(Archive& ar, const unsigned int version)
{
    boost::serialization::split_member(ar, *this, version);
}

void cMoveControler::save(Plox::BinaryOArchive& ar, const unsigned int) const
{
    ar << mVelocity;
    SaveContentPtr(ar, mTransform);
}

void cMoveControler::load(Plox::BinaryIArchive& ar, const unsigned int)
{
    ar >> mVelocity;
    LoadStoredSPtr(ar, mTransform);
}

template <class Archive> void cMoveControler::serialize(Archive& ar, const unsigned int version)
{
    boost::serialization::split_member(ar, *this, version);
}

void cRotationControler::save(Plox::BinaryOArchive& ar, const unsigned int) const
{
    ar << mfSpeed;
    SaveContentPtr(ar, mTransform);
}

void cRotationControler::load(Plox::BinaryIArchive& ar, const unsigned int)
{
    ar >> mfSpeed;
    LoadStoredSPtr(ar, mTransform);
}

template <class Archive> void cRotationControler::serialize(Archive& ar, const unsigned int version)
{
    boost::serialization::split_member(ar, *this, version);
}

void cScaleControler::save(Plox::BinaryOArchive& ar, const unsigned int) const
{
    ar << mScaleSpeed;
    SaveContentPtr(ar, mTransform);
}

void cScaleControler::load(Plox::BinaryIArchive& ar, const unsigned int)
{
    ar >> mScaleSpeed;
    LoadStoredSPtr(ar, mTransform);
}

template <class Archive> void cScaleControler::serialize(Archive& ar, const unsigned int version)
{
    boost::serialization::split_member(ar, *this, version);
}

// The names are keys of the saved-game format: never rename or drop one.
PLOX_REGISTER_MEMBER(cFaderControler, mUpdate, "cFaderControler::mUpdate")
PLOX_REGISTER_MEMBER(cMoveControler, mUpdate, "cMoveControler::mUpdate")
PLOX_REGISTER_MEMBER(cRotationControler, mUpdate, "cRotationControler::mUpdate")
PLOX_REGISTER_MEMBER(cScaleControler, mUpdate, "cScaleControler::mUpdate")
PLOX_REGISTER_MEMBER(cScaleControler, mUpdate2, "cScaleControler::mUpdate2")
