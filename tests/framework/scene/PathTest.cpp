/*
 * Checks where paths put an object at a given time, and how a walker strings paths together.
 * Lines, arcs and Bezier curves are first asked directly for positions. Walkers are then stepped
 * by hand, or through a command manager, and the target's translation is compared with hand-worked
 * values. Path positions are offsets from where the target stood when that path began, so
 * displacements add up. Edge cases cover durations of zero or less, arcs that cannot exist and a
 * released target.
 */
#include "framework/scene/PathWalker.h"
#include "framework/scene/cBezierPath.h"

#include "framework/base/Log.h"
#include "framework/scene/Clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using Plox::PloxVector2;
using Plox::TTransform;

namespace
{

constexpr float kPi = 3.14159265f;

void ExpectNear(const PloxVector2& actual, const PloxVector2& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace

// The displacement (30, 40) over 2 seconds gives velocity (15, 20), and its length is sqrt(900 +
// 1600) = 50.
TEST(LinePath, CoversItsDisplacementInItsDuration)
{
    LinePath line(2.0f, PloxVector2(30.0f, 40.0f));
    ExpectNear(line.GetVelocity(), PloxVector2(15.0f, 20.0f));
    EXPECT_FLOAT_EQ(line.GetLength(), 50.0f);
    EXPECT_FLOAT_EQ(line.GetDuration(), 2.0f);
    ExpectNear(line.GetPosition(1.0f), PloxVector2(15.0f, 20.0f));
    EXPECT_EQ(line.Clone(), nullptr);
}

TEST(CirclePath, DirectionSweepAndSpeed)
{
    // Radius 10, a sweep of 180 degrees and a speed of 10 pi along the arc: angular speed is 10 pi
    // / 10 = pi, so the half turn takes 1 second. From centre (10, 0), angle -pi is the origin and
    // angle 0 is (20, 0).
    CirclePath arc(10.0f, 0.0f, 180.0f, 10.0f * kPi);
    ExpectNear(arc.GetCentre(), PloxVector2(10.0f, 0.0f));
    EXPECT_NEAR(arc.GetStartAngle(), -kPi, 1e-6f);
    EXPECT_NEAR(arc.GetAngularSpeed(), kPi, 1e-5f);
    EXPECT_NEAR(arc.GetDuration(), 1.0f, 1e-6f);
    ExpectNear(arc.GetPosition(0.0f), PloxVector2(0.0f, 0.0f));
    ExpectNear(arc.GetPosition(1.0f), PloxVector2(20.0f, 0.0f));
}

TEST(CirclePath, ArcThroughTheEndPointTurnsTheAskedWay)
{
    const float root3 = std::sqrt(3.0f);
    // Chord 2 and radius 2 form an equilateral triangle, hence the 60 degree sweep and a centre
    // sqrt(3) from the chord. Angles run against the y axis: at -2 pi / 3, x = 1 + 2 cos = 0 and y
    // = -sqrt(3) - 2 sin = 0. Halfway, at -pi / 2, y = 2 - sqrt(3), about 0.27.
    CirclePath below(1.0f, PloxVector2(2.0f, 0.0f), 2.0f, false, true);
    ExpectNear(below.GetCentre(), PloxVector2(1.0f, -root3));
    EXPECT_NEAR(below.GetStartAngle(), -2.0f * kPi / 3.0f, 1e-5f);
    EXPECT_NEAR(below.GetSweep(), kPi / 3.0f, 1e-5f);
    EXPECT_NEAR(below.GetAngularSpeed(), kPi / 3.0f, 1e-5f);
    EXPECT_GT(below.GetPosition(0.5f).y, 0.0f);
    ExpectNear(below.GetPosition(0.0f), PloxVector2(0.0f, 0.0f));
    ExpectNear(below.GetPosition(1.0f), PloxVector2(2.0f, 0.0f));

    // The turn flag mirrors the arc across the chord: the centre moves to positive y and the bulge
    // to negative y.
    CirclePath above(1.0f, PloxVector2(2.0f, 0.0f), 2.0f, true, true);
    ExpectNear(above.GetCentre(), PloxVector2(1.0f, root3));
    EXPECT_LT(above.GetPosition(0.5f).y, 0.0f);
    ExpectNear(above.GetPosition(above.GetDuration()), PloxVector2(2.0f, 0.0f));

    // The long way round, at a speed along the arc, off the x axis.
    CirclePath longArc(PloxVector2(3.0f, 4.0f), 5.0f, 5.0f, false, false);
    // The chord from the origin to (3, 4) is 5, equal to the radius, so the short arc would be 60
    // degrees and the long one is 300.
    EXPECT_NEAR(longArc.GetSweep(), 2.0f * kPi - kPi / 3.0f, 1e-4f);
    ExpectNear(longArc.GetPosition(longArc.GetDuration()), PloxVector2(3.0f, 4.0f));
}

TEST(PathWalker, CarriesLeftOverTimeIntoTheNextPath)
{
    auto target = boost::shared_ptr<TTransform>(new TTransform());
    target->SetTranslation(100.0f, 100.0f);
    PathWalker walker(target);
    walker.AddLinePath(LinePath(1.0f, PloxVector2(10.0f, 0.0f)));
    walker.AddLinePath(LinePath(1.0f, PloxVector2(0.0f, 20.0f)));
    EXPECT_FLOAT_EQ(walker.GetTotalDuration(), 2.0f);

    walker.mUpdate(0.75f);
    EXPECT_EQ(target->GetPosition(), PloxVector2(107.5f, 100.0f));
    // The total is now 1.5, past the first path's end. The target stops exactly at that end, and
    // the spare 0.5 is kept as the walker's time without yet moving along the second path.
    walker.mUpdate(0.75f);
    EXPECT_EQ(target->GetPosition(), PloxVector2(110.0f, 100.0f));
    EXPECT_EQ(walker.GetPathCount(), 1u);
    EXPECT_FLOAT_EQ(walker.GetTime(), 0.5f);
    // 0.5 kept plus 0.75 new passes the second path's 1 second, so it finishes and the list
    // empties.
    walker.mUpdate(0.75f);
    EXPECT_EQ(target->GetPosition(), PloxVector2(110.0f, 120.0f));
    EXPECT_EQ(walker.GetPathCount(), 0u);
}

TEST(PathWalker, KeepsConsumingPathsWhenTheTargetIsGone)
{
    auto target = boost::shared_ptr<TTransform>(new TTransform());
    PathWalker walker(target);
    walker.AddLinePath(LinePath(1.0f, PloxVector2(10.0f, 0.0f)));
    walker.AddCirclePath(CirclePath(10.0f, 0.0f, 180.0f, 10.0f * kPi));
    walker.mUpdate(0.5f);
    // From here there is nothing to move, but time must still count: 0.5 + 0.5 ends the line, and
    // 1.0 more ends the half circle, which also lasts 1 second.
    target.reset();
    walker.mUpdate(0.5f);
    EXPECT_EQ(walker.GetPathCount(), 1u);
    walker.mUpdate(1.0f);
    EXPECT_EQ(walker.GetPathCount(), 0u);
}

TEST(PathWalker, LoopingWalkerRunsForeverAndReusesItsPaths)
{
    auto target = boost::shared_ptr<TTransform>(new TTransform());
    PathWalker walker(target);
    walker.SetLooping(true);
    walker.AddLinePath(LinePath(1.0f, PloxVector2(10.0f, 0.0f)));
    walker.AddLinePath(LinePath(1.0f, PloxVector2(-10.0f, 0.0f)));
    // A looping walk has no end, so its total is reported as the largest float instead of the 2
    // seconds of one round.
    EXPECT_EQ(walker.GetTotalDuration(), std::numeric_limits<float>::max());
    // Eight steps of 0.5 make 4 seconds, two full rounds. The two displacements cancel, so x
    // returns to 0, and both paths stay in the list.
    for (int i = 0; i < 8; ++i)
        walker.mUpdate(0.5f);
    EXPECT_EQ(walker.GetPathCount(), 2u);
    EXPECT_NEAR(target->GetPosition().x, 0.0f, 1e-5f);
}

TEST(PathWalker, CommandRunsTheWalkForItsDuration)
{
    TCommandManager manager;
    auto target = boost::shared_ptr<TTransform>(new TTransform());
    auto walker = boost::shared_ptr<PathWalker>(new PathWalker(target));
    walker->AddLinePath(LinePath(0.5f, PloxVector2(0.0f, 8.0f)));
    AddPathWalkerCommand(walker, manager, 0.25f);
    // Ten steps of 0.125 make 1.25, more than the 0.25 passed in plus the 0.5 of the walk, so the
    // command must have finished and left the manager.
    for (int i = 0; i < 10; ++i)
        manager.Update(0.125f);
    EXPECT_TRUE(manager.GetCommands().empty());
    EXPECT_EQ(target->GetPosition(), PloxVector2(0.0f, 8.0f));

    // An empty walker makes a command of duration 0 that ends at once.
    auto empty = boost::shared_ptr<PathWalker>(new PathWalker(target));
    EXPECT_FLOAT_EQ(empty->GetTotalDuration(), 0.0f);
    AddPathWalkerCommand(empty, manager, 0.0f);
    manager.Update(0.1f);
    EXPECT_TRUE(manager.GetCommands().empty());
}

TEST(cBezierPath, EvaluatesSegmentsAtUniformTime)
{
    cBezierPath path;
    path.AddPoint(0.0f, 0.0f);
    path.AddPoint(0.0f, 100.0f);
    path.AddPoint(100.0f, 100.0f);
    // A cubic segment needs four points; with three there is none, and the position falls back to
    // zero.
    EXPECT_EQ(path.GetSegmentCount(), 0);
    EXPECT_EQ(path.GetPosition(0.5f), PloxVector2(0.0f, 0.0f));
    path.AddPoint(100.0f, 0.0f);
    EXPECT_EQ(path.GetSegmentCount(), 1);
    path.mDuration = 2.0f;

    // Halfway, each inner point weighs 3/8 and each end point 1/8: x = 37.5 + 12.5 = 50 and y =
    // 37.5 + 37.5 = 75.
    ExpectNear(path.GetPosition(1.0f), PloxVector2(50.0f, 75.0f));
    ExpectNear(path.GetPosition(0.0f), PloxVector2(0.0f, 0.0f));
    // The curve parameter stops at 0.999, so the end of the path is close to the last point but
    // not on it: about (99.9997, 0.2997) instead of (100, 0). Later times give the same place.
    const float f = 0.999f;
    const float g = 1.0f - f;
    const PloxVector2 nearEnd(3 * f * f * g * 100 + f * f * f * 100,
                              3 * f * g * g * 100 + 3 * f * f * g * 100);
    ExpectNear(path.GetPosition(2.0f), nearEnd, 1e-3f);
    ExpectNear(path.GetPosition(50.0f), nearEnd, 1e-3f);

    path.mOffset = PloxVector2(-5.0f, 7.0f);
    // Negative time is held at the start, where the offset is added to the first point (0, 0).
    ExpectNear(path.GetPosition(-1.0f), PloxVector2(-5.0f, 7.0f));
}

TEST(cBezierPath, ConsecutiveSegmentsShareTheirTime)
{
    cBezierPath path;
    // Seven points make two segments, as the fourth, (3, 0), ends one and begins the next. Each
    // gets half the duration although the second is far longer, so time 1 of 2 falls on the shared
    // point.
    const float points[7][2] = {{0, 0}, {1, 5}, {2, 5}, {3, 0}, {40, -5}, {50, -5}, {60, 0}};
    for (const auto& p : points)
        path.AddPoint(p[0], p[1]);
    EXPECT_EQ(path.GetSegmentCount(), 2);
    path.mDuration = 2.0f;
    ExpectNear(path.GetPosition(1.0f), PloxVector2(3.0f, 0.0f));

    // The caller owns what ClonePath and Clone return. The copy must carry both points and
    // duration to give the same position.
    std::unique_ptr<Path> copy(path.ClonePath());
    ExpectNear(copy->GetPosition(1.0f), PloxVector2(3.0f, 0.0f));
    std::unique_ptr<Plox::TClipContent> content(path.Clone());
    EXPECT_NE(content, nullptr);
}

TEST(cBezierPath, ZeroDurationEndsAtOnce)
{
    cBezierPath path;
    // Evenly spaced points on a line make x = 30 * f, so the last parameter 0.999 gives 29.97,
    // hence the 0.1 tolerance. The finite check guards against dividing zero time by zero
    // duration.
    for (int i = 0; i < 4; ++i)
        path.AddPoint(static_cast<float>(i * 10), 0.0f);
    path.mDuration = 0.0f;
    const PloxVector2 end = path.GetPosition(0.0f);
    EXPECT_TRUE(std::isfinite(end.x));
    EXPECT_NEAR(end.x, 30.0f, 0.1f);
    EXPECT_EQ(path.GetPosition(5.0f), end);
}

TEST(LinePath, PathOfNoDurationIsAtItsEndAtOnce)
{
    // A negative duration is treated as zero.
    for (float duration : {0.0f, -1.0f})
    {
        LinePath line(duration, PloxVector2(30.0f, 40.0f));
        EXPECT_EQ(line.GetDuration(), 0.0f);
        ExpectNear(line.GetPosition(0.0f), PloxVector2(30.0f, 40.0f));

        auto target = boost::shared_ptr<TTransform>(new TTransform());
        PathWalker walker(target);
        walker.AddLinePath(line);
        walker.AddLinePath(LinePath(1.0f, PloxVector2(10.0f, 0.0f)));
        // The first line ends at once and leaves the whole 0.5 over; the next 0.5 completes the 1
        // second line, adding 10 to x.
        walker.mUpdate(0.5f);
        EXPECT_EQ(target->GetPosition(), PloxVector2(30.0f, 40.0f));
        // The time left over is carried into the next path.
        walker.mUpdate(0.5f);
        ExpectNear(target->GetPosition(), PloxVector2(40.0f, 40.0f));
    }
    // Nothing to cover: no time and no movement (not a division 0 / 0).
    LinePath still(2.0f, PloxVector2(0.0f, 0.0f));
    EXPECT_EQ(still.GetDuration(), 0.0f);
    ExpectNear(still.GetPosition(0.0f), PloxVector2(0.0f, 0.0f));
}

TEST(CirclePath, ArcBeyondReachIsRefusedAndStaysStill)
{
    std::vector<std::string> lines;
    SetLogSink([&](const char* line) { lines.push_back(line); });
    // The end point lies further than the diameter; or on the start itself.
    CirclePath far(PloxVector2(3.0f, 0.0f), 1.0f, 2.0f, false, true);
    CirclePath timed(1.0f, PloxVector2(0.0f, -5.0f), 2.0f, true, false);
    CirclePath onStart(PloxVector2(0.0f, 0.0f), 1.0f, 2.0f, false, true);
    // The sink captures the local vector by reference, so it must be removed before the test
    // returns.
    SetLogSink(nullptr);
    EXPECT_EQ(lines.size(), 3u);
    for (const CirclePath* arc : {&far, &timed, &onStart})
    {
        EXPECT_EQ(arc->GetDuration(), 0.0f);
        ExpectNear(arc->GetPosition(0.0f), PloxVector2(0.0f, 0.0f));
        ExpectNear(arc->GetPosition(1.0f), PloxVector2(0.0f, 0.0f));
    }
    // Exactly at the diameter there is one arc: a half circle.
    CirclePath half(PloxVector2(2.0f, 0.0f), 1.0f, 1.0f, false, true);
    // Near a half circle a tiny rounding error in the chord shifts the angle noticeably, so the
    // tolerance is wider here.
    EXPECT_NEAR(half.GetSweep(), kPi, 1e-3f);
    ExpectNear(half.GetPosition(half.GetDuration()), PloxVector2(2.0f, 0.0f), 1e-3f);

    // A walker over a refused arc moves on to the next path without NaN.
    auto target = boost::shared_ptr<TTransform>(new TTransform());
    PathWalker walker(target);
    walker.AddCirclePath(far);
    walker.AddLinePath(LinePath(1.0f, PloxVector2(10.0f, 0.0f)));
    walker.mUpdate(0.5f);
    walker.mUpdate(0.5f);
    EXPECT_FALSE(std::isnan(target->GetPosition().x));
    ExpectNear(target->GetPosition(), PloxVector2(10.0f, 0.0f));
}

TEST(PathWalker, WalksAClipsOwnTransform)
{
    const Clip::ClipPtr root = Clip::CreateRootClip("_root");
    const Clip::ClipPtr fish = root->CreateChild(Clip::ContentPtr(), "Fish");
    root->SetPosition(100.0f, 0.0f);
    PathWalker walker(fish);
    walker.AddLinePath(LinePath(1.0f, PloxVector2(10.0f, 0.0f)));
    // The walker moves the clip's position relative to its parent; the root's 100 is added only in
    // the absolute position.
    walker.mUpdate(1.0f);
    EXPECT_EQ(fish->GetPosition(), PloxVector2(10.0f, 0.0f));
    EXPECT_EQ(fish->GetAbsolutePosition(), PloxVector2(110.0f, 0.0f));
}
