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

namespace
{
// The speed, then the content pointer to the node the controller drives.
template <class Speed, class Content>
void ArchiveControler(Plox::BinaryOArchive& ar, const Speed& speed, const boost::shared_ptr<Content>& content)
{
    ar << speed;
    SaveContentPtr(ar, content);
}

template <class Speed, class Content>
void ArchiveControler(Plox::BinaryIArchive& ar, Speed& speed, boost::shared_ptr<Content>& content)
{
    ar >> speed;
    LoadStoredSPtr(ar, content);
}
} // namespace

// The archive bodies, found by the serialization library beside the classes.
template <class Archive> void serialize(Archive& ar, cFaderControler& controller, const unsigned int)
{
    ArchiveControler(ar, controller.mfSpeed, controller.mFader);
}

template <class Archive> void serialize(Archive& ar, cMoveControler& controller, const unsigned int)
{
    ArchiveControler(ar, controller.mVelocity, controller.mTransform);
}

template <class Archive> void serialize(Archive& ar, cRotationControler& controller, const unsigned int)
{
    ArchiveControler(ar, controller.mfSpeed, controller.mTransform);
}

template <class Archive> void serialize(Archive& ar, cScaleControler& controller, const unsigned int)
{
    ArchiveControler(ar, controller.mScaleSpeed, controller.mTransform);
}

// The names are keys of the saved-game format: never rename or drop one.
PLOX_REGISTER_MEMBER(cFaderControler, mUpdate, "cFaderControler::mUpdate")
PLOX_REGISTER_MEMBER(cMoveControler, mUpdate, "cMoveControler::mUpdate")
PLOX_REGISTER_MEMBER(cRotationControler, mUpdate, "cRotationControler::mUpdate")
PLOX_REGISTER_MEMBER(cScaleControler, mUpdate, "cScaleControler::mUpdate")
PLOX_REGISTER_MEMBER(cScaleControler, mUpdate2, "cScaleControler::mUpdate2")
