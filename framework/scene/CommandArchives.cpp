// Archive bodies and export keys of the commands, the fade controller, the
// paths, the path walker and the transform modifiers. Callbacks of commands are
// written by name (SavedCallback.h); what they are bound to is written through
// the archive's pointer support.

#include "framework/archive/ArchiveInstantiation.h"
#include "framework/archive/ExportKey.h"
#include "framework/archive/SavedCallback.h"
#include "framework/scene/Path.h"
#include "framework/scene/PathWalker.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TCommandManager.h"
#include "framework/scene/TTransModifer.h"
#include "framework/scene/TTransform.h"
#include "framework/scene/cBezierPath.h"
#include "framework/scene/cFaderControler2.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/weak_ptr.hpp>

using boost::serialization::base_object;

// The saved flag, then (when set) the action, the per-tick callback, the
// duration, the count and the finish callbacks, the delay and the alive flag.
// Callbacks that cannot be written by name are written as absent, so they come
// back empty; empty finish callbacks are dropped after reading.
template <class Archive> void TCommand::serialize(Archive& ar, const unsigned int)
{
    using nsFunctionInfo::LoadFunctionByName;
    using nsFunctionInfo::SaveFunctionByName;
    ar& mSaved;
    if (!mSaved)
        return;
    if constexpr (Archive::is_saving::value)
    {
        SaveFunctionByName(ar, mAction);
        SaveFunctionByName(ar, mPerTick);
        ar << mDuration;
        ar.WriteI32(static_cast<std::int32_t>(mOnFinish.size()));
        for (const Action& callback : mOnFinish)
            SaveFunctionByName(ar, callback);
    }
    else
    {
        LoadFunctionByName(ar, mAction);
        LoadFunctionByName(ar, mPerTick);
        ar >> mDuration;
        const std::int32_t count = ar.ReadI32();
        // Every saved callback takes at least one byte.
        if (count > 0 && static_cast<std::uint64_t>(count) > ar.BytesLeft())
            throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                                    "finish callback count beyond the end of the archive");
        mOnFinish.clear();
        for (std::int32_t i = 0; i < count; ++i)
        {
            // Read in place: the list's elements never move afterwards.
            mOnFinish.emplace_back();
            LoadFunctionByName(ar, mOnFinish.back());
        }
        mOnFinish.remove_if([](const Action& callback) { return callback.empty(); });
    }
    ar& mDelay;
    ar& mAlive;
}

template <class Archive> void TCommandWithStops::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<TCommand>(*this);
    if (IsSaved())
        ar& mRunLength& mRunLeft& mStopLength& mStopLeft;
}

template <class Archive> void TCommandUpdateCounter::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<TCommand>(*this);
    if (IsSaved())
        ar& mCounter;
}

template <class Archive> void TCommandManager::serialize(Archive& ar, const unsigned int)
{
    ar& mCommands;
    ar& mPendingRemovals;
}

template <class Archive> void cFaderControler2::serialize(Archive& ar, const unsigned int)
{
    ar& mSpeed;
    ar& mFader;
}

template <class Archive> void Path::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<Plox::TRenderable>(*this);
}

template <class Archive> void LinePath::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<Path>(*this);
    ar& mVelocity;
    ar& mLength;
}

template <class Archive> void CirclePath::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<Path>(*this);
    ar& mRadius& mSweep& mAngularSpeed& mStartAngle;
    ar& mCentre;
}

template <class Archive> void PathWalker::serialize(Archive& ar, const unsigned int)
{
    ar& mPaths;
    ar& mBaseOffset& mLastOffset;
    ar& mTime;
    ar& mTarget;
    ar& mLooping;
}

template <class Archive> void cBezierPath::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<Path>(*this);
    ar& mControlPoints;
    ar& mSegments;
    ar& mColor;
    ar& mDuration;
    ar& mSegmentCount;
    ar& mOffset;
}

template <class Archive> void TTransModifer::serialize(Archive&, const unsigned int) {}

template <class Archive> void TRotator::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<TTransModifer>(*this);
    ar& fRotationDampingFact& fRotationSpeed& fRotationMinSpeed& fRotationMaxSpeed& mAngle& mLastTime;
    ar& bEnabled;
    ar& mMatrix;
}

// The start time is not stored: a loaded scaler keeps the one of its making.
template <class Archive> void TScaler::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<TTransModifer>(*this);
    ar& fXDampingScaleFact& fScaleSpeedX& fScaleX& fYDampingScaleFact& fScaleSpeedY& fScaleY;
    ar& bEnabled;
    ar& mMatrix;
}

// The finish callback is not stored.
template <class Archive> void TWaver::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<TTransModifer>(*this);
    ar& fWaveScaleX& fWaveSpeedX& fWaveScaleY& fWaveSpeedY& fRotateScale& fRotateSpeed;
    ar& fXDampingScaleFact& fYDampingScaleFact& fRotDampingScaleFact& mStartTime;
    ar& bEnabled;
    ar& mMatrix;
}

PLOX_INSTANTIATE_SERIALIZE(TCommandWithStops)
PLOX_INSTANTIATE_SERIALIZE(TCommandUpdateCounter)
PLOX_INSTANTIATE_SERIALIZE(LinePath)
PLOX_INSTANTIATE_SERIALIZE(CirclePath)
PLOX_INSTANTIATE_SERIALIZE(cBezierPath)
PLOX_INSTANTIATE_SERIALIZE(TRotator)
PLOX_INSTANTIATE_SERIALIZE(TScaler)
PLOX_INSTANTIATE_SERIALIZE(TWaver)
PLOX_INSTANTIATE_SERIALIZE(TCommand)
PLOX_INSTANTIATE_SERIALIZE(TCommandManager)
PLOX_INSTANTIATE_SERIALIZE(cFaderControler2)
PLOX_INSTANTIATE_SERIALIZE(Path)
PLOX_INSTANTIATE_SERIALIZE(PathWalker)
PLOX_INSTANTIATE_SERIALIZE(TTransModifer)

BOOST_CLASS_EXPORT_IMPLEMENT(TCommand)
BOOST_CLASS_EXPORT_IMPLEMENT(TCommandUpdateCounter)
BOOST_CLASS_EXPORT_IMPLEMENT(TCommandWithStops)
BOOST_CLASS_EXPORT_IMPLEMENT(LinePath)
BOOST_CLASS_EXPORT_IMPLEMENT(CirclePath)
BOOST_CLASS_EXPORT_IMPLEMENT(PathWalker)
BOOST_CLASS_EXPORT_IMPLEMENT(cBezierPath)
BOOST_CLASS_EXPORT_IMPLEMENT(TWaver)
BOOST_CLASS_EXPORT_IMPLEMENT(TRotator)
BOOST_CLASS_EXPORT_IMPLEMENT(TScaler)
