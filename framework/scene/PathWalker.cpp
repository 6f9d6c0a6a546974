/*
 * Steps a queue of path copies through time, moving a transform by the change in offset since the
 * last step. mUpdate samples the front path and, once it ends, drops it or, when looping, puts it
 * at the back. AddPathWalkerCommand lets a command manager drive those steps.
 */
#include "framework/scene/PathWalker.h"

#include "framework/scene/Clip.h"

#include <boost/bind/bind.hpp>

#include <limits>

PathWalker::PathWalker(const boost::weak_ptr<Plox::TTransform>& target) : mTarget(target) {}

PathWalker::PathWalker(const boost::shared_ptr<Clip>& clip)
{
    if (clip)
        mTarget = clip->GetTransform();
}

void PathWalker::AddLinePath(const LinePath& path)
{
    mPaths.push_back(boost::shared_ptr<Path>(path.ClonePath()));
}

void PathWalker::AddCirclePath(const CirclePath& path)
{
    mPaths.push_back(boost::shared_ptr<Path>(path.ClonePath()));
}

void PathWalker::AddPath(const Path& path)
{
    if (Path* copy = path.ClonePath())
        mPaths.push_back(boost::shared_ptr<Path>(copy));
}

float PathWalker::GetTotalDuration() const
{
    if (mLooping)
        return std::numeric_limits<float>::max();
    float total = 0.0f;
    for (const auto& path : mPaths)
        total += path->GetDuration();
    return total;
}

void PathWalker::mUpdate(float dt)
{
    if (mPaths.empty())
        return;
    mTime += dt;

    // Held during the step: the path list changes below.
    const boost::shared_ptr<Path> current = mPaths.front();
    const float duration = current->GetDuration();
    // With the target gone, the clock and the queue below still advance.
    if (const boost::shared_ptr<Plox::TTransform> target = mTarget.lock())
    {
        // Never samples past the end: with duration 0.5 and mTime 0.65 the path is read at 0.5,
        // and the remaining 0.15 waits for the next call.
        const float t = duration > mTime ? mTime : duration;
        const Plox::PloxVector2 position = mBaseOffset + current->GetPosition(t);
        target->TranslateByVector(position - mLastOffset);
        mLastOffset = position;
    }

    if (!(duration > mTime))
    {
        mTime -= duration;
        mLastOffset += current->GetPosition(duration);
        // With both offsets equal, the next path's first translation is just its own position.
        mBaseOffset = mLastOffset;
        mPaths.erase(mPaths.begin());
        if (mLooping)
            mPaths.push_back(current);
    }
}

TCommandManager::CommandPtr AddPathWalkerCommand(const boost::shared_ptr<PathWalker>& walker,
                                                 TCommandManager& manager, float delay)
{
    using namespace boost::placeholders;
    // The duration is read once here, so add paths and set looping first; walker must not be
    // empty.
    return manager.AddUpdateCommand(boost::bind(&PathWalker::mUpdate, walker, _1), walker->GetTotalDuration(),
                                    delay);
}
