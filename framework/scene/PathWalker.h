#pragma once

#include <boost/serialization/export.hpp>

#include "framework/scene/Path.h"
#include "framework/scene/TCommandManager.h"
#include "framework/scene/TTransform.h"

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <vector>

class Clip;

// Moves a transform along a sequence of paths, one after the other, applying the
// change of offset on every tick; so the walk is continuous from path to path and
// the transform may move by other means meanwhile. The target is held weakly.
class PathWalker
{
public:
    PathWalker() = default;
    explicit PathWalker(const boost::weak_ptr<Plox::TTransform>& target);
    // Walks the clip's transform (Clip::GetTransform), held weakly.
    explicit PathWalker(const boost::shared_ptr<Clip>& clip);
    virtual ~PathWalker() = default;

    // Append a copy of the path.
    void AddLinePath(const LinePath& path);
    void AddCirclePath(const CirclePath& path);
    // Any path kind, copied through ClonePath.
    void AddPath(const Path& path);

    // The largest float when looping, else the sum of the path durations.
    float GetTotalDuration() const;
    // One step of the walk by dt seconds. At most one path ends per step; time
    // left over is carried into the next path.
    void mUpdate(float dt);

    void SetLooping(bool looping) { mLooping = looping; }
    bool IsLooping() const { return mLooping; }
    size_t GetPathCount() const { return mPaths.size(); }
    float GetTime() const { return mTime; }

private:
    std::vector<boost::shared_ptr<Path>> mPaths;
    Plox::PloxVector2 mBaseOffset;
    Plox::PloxVector2 mLastOffset;
    float mTime = 0.0f;
    boost::weak_ptr<Plox::TTransform> mTarget;
    bool mLooping = false;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

// Runs the walker in an update command lasting its total duration at the time of
// the call; the command holds the walker.
TCommandManager::CommandPtr AddPathWalkerCommand(const boost::shared_ptr<PathWalker>& walker,
                                                 TCommandManager& manager, float delay);

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(PathWalker, "PathWalker")
