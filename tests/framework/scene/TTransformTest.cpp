/*
 * Checks the matrix arithmetic of a transform node, how a tree passes matrices down and draws, and
 * the timed commands that change a node. Small stand-alone nodes are set up, changed and read
 * back, and two recording stubs show what the tree hands to its content. The order of calls
 * matters in many cases, because some setters rebuild the matrix and drop what an earlier call put
 * there, while others build on it.
 */
#include "framework/scene/TTransformTree.h"
#include "framework/scene/TimedTransformHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Plox;

namespace
{

constexpr float kPi = 3.14159265f;

// Records the order of draws and the matrix each got.
struct DrawLog
{
    std::vector<std::string> names;
    std::vector<PloxVector2> positions;
};

// Writes into a log owned by the test, which must outlive the node. Name and position are added
// together, so equal indices in the two lists belong to the same draw.
class NamedRenderable : public TRenderable
{
public:
    NamedRenderable(DrawLog& log, std::string name) : mLog(log), mName(std::move(name)) {}
    TClipContent* Clone() const override { return nullptr; }
    void Draw(Graphics*, const PloxMatrix3& m) override
    {
        mLog.names.push_back(mName);
        mLog.positions.push_back(m.GetTranslation());
    }

private:
    DrawLog& mLog;
    std::string mName;
};

// Keeps the last matrix the tree passed down, which shows that content on a node is told about a
// move without any draw or update.
class MatrixListener : public TUpdatable
{
public:
    TClipContent* Clone() const override { return nullptr; }
    void SetParentMatrix(const PloxMatrix3& m) override
    {
        last = m;
        ++calls;
    }
    PloxMatrix3 last;
    int calls = 0;
};

} // namespace

TEST(TTransform, RotationReadsBackNegated)
{
    TTransform t;
    // The getter returns the opposite sign of what was set, so feeding its result back into
    // SetRotation would turn the node the other way.
    t.SetRotation(0.5f);
    EXPECT_NEAR(t.GetRotation(), -0.5f, 1e-6f);
    t.SetRotationDegrees(30.0f);
    EXPECT_NEAR(t.GetRotationDegrees(), -30.0f, 1e-4f);
}

TEST(TTransform, TranslateMovesAlongTheParentAxes)
{
    TTransform t;
    // Along the node's own axes, the quarter turn would send this move into y; x = 10 shows that
    // the rotation is ignored.
    t.SetRotation(kPi / 2.0f);
    t.Translate(10.0f, 0.0f);
    EXPECT_FLOAT_EQ(t.GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(t.GetPosition().y, 0.0f);
}

TEST(TTransform, ScaleAndRotationReplaceOrKeepEachOther)
{
    TTransform t;
    // SetRotation and SetScale each replace the other's effect, whichever comes last. Rotate,
    // further down, is the call that keeps the scale.
    t.SetRotation(1.0f);
    t.SetScale(2.0f);
    EXPECT_FLOAT_EQ(t.GetRotation(), 0.0f);
    EXPECT_FLOAT_EQ(t.GetScale().x, 2.0f);

    t.SetRotation(1.0f);
    EXPECT_NEAR(t.GetScale().x, 1.0f, 1e-6f);

    t.SetScale(2.0f);
    t.Rotate(1.0f);
    EXPECT_NEAR(t.GetScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(t.GetScale().y, 2.0f, 1e-5f);
    EXPECT_NEAR(t.GetRotation(), -1.0f, 1e-5f);
}

TEST(TTransform, RotatingANodeScaledToZeroStaysFinite)
{
    TTransform t;
    t.SetTranslation(3.0f, 4.0f);
    // At scale 0 both axes have length 0, so dividing by the scale to recover a direction would
    // give 0 / 0. Rotate must leave finite numbers and the scale at 0.
    t.SetScale(0.0f);
    t.Rotate(0.5f);
    const PloxMatrix3 local = t.GetLocalMatrix();
    for (const auto& row : local.m)
        for (float e : row)
            EXPECT_TRUE(std::isfinite(e));
    EXPECT_EQ(t.GetScale(), PloxVector2(0.0f, 0.0f));
}

TEST(TTransform, AddScaleKeepsTranslationAndDropsRotation)
{
    TTransform t;
    t.SetScaleXY(2.0f, 3.0f);
    t.SetTranslation(5.0f, 6.0f);
    t.AddScale(PloxVector2(1.0f, 1.0f));
    EXPECT_EQ(t.GetScale(), PloxVector2(3.0f, 4.0f));
    EXPECT_EQ(t.GetPosition(), PloxVector2(5.0f, 6.0f));

    t.Rotate(0.7f);
    // Adding zero changes no scale, yet the call still rebuilds the axes and so clears the
    // rotation of 0.7.
    t.AddScale(PloxVector2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(t.GetRotation(), 0.0f);
}

TEST(TTransform, SignedScaleKeepsTheMirror)
{
    TTransform t;
    PloxMatrix3 mirrored;
    // GetScale reports the lengths of the axes and loses the sign, while the signed pair keeps it:
    // -2 plus -1 gives -3, a larger mirrored scale rather than a smaller one.
    mirrored.m[0][0] = -2.0f;
    t.SetLocalMatrix(mirrored);
    EXPECT_EQ(t.GetSignedScale(), PloxVector2(-2.0f, 1.0f));
    EXPECT_EQ(t.GetScale(), PloxVector2(2.0f, 1.0f));
    t.AddSignedScale(PloxVector2(-1.0f, 0.0f));
    EXPECT_EQ(t.GetSignedScale(), PloxVector2(-3.0f, 1.0f));
}

TEST(TTransform, AbsoluteTranslationUsesOnlyTheParentTranslation)
{
    TTransform t;
    PloxMatrix3 parent;
    // The parent is turned to show that its rotation is left out: the result is plainly 100 - 30 =
    // 70 and 50 - 20 = 30.
    PloxMatrix3::MakeRotation(parent, 0.8f);
    parent.SetTranslation(30.0f, 20.0f);
    t.SetParentTransform(parent);
    t.mTTransformSetTranslationAbsolute(100.0f, 50.0f);
    EXPECT_EQ(t.GetPosition(), PloxVector2(70.0f, 30.0f));
}

TEST(TTransformTree, ChildFollowsItsParentAtOnce)
{
    auto parent = boost::shared_ptr<TTransformTree>(new TTransformTree());
    auto child = boost::shared_ptr<TTransformTree>(new TTransformTree());
    auto grandchild = boost::shared_ptr<TTransformTree>(new TTransformTree());
    auto listener = boost::shared_ptr<MatrixListener>(new MatrixListener());
    grandchild->SetUpdatable(listener);
    // The grandchild is attached before its parent joins the tree, so the later AddChild must
    // carry the matrix down two levels, to the listener as well.
    child->AddChild(grandchild);
    parent->SetTranslation(5.0f, 5.0f);
    parent->AddChild(child);
    EXPECT_EQ(child->GetParentMatrix().GetTranslation(), PloxVector2(5.0f, 5.0f));
    EXPECT_EQ(grandchild->GetAbsolutePosition(), PloxVector2(5.0f, 5.0f));
    EXPECT_EQ(listener->last.GetTranslation(), PloxVector2(5.0f, 5.0f));

    parent->Translate(1.0f, 2.0f);
    EXPECT_EQ(grandchild->GetAbsolutePosition(), PloxVector2(6.0f, 7.0f));
    EXPECT_EQ(listener->last.GetTranslation(), PloxVector2(6.0f, 7.0f));

    // An index past the last child gives an empty pointer.
    EXPECT_FALSE(parent->GetChild(1));
    EXPECT_EQ(parent->GetChild(0), child);
}

TEST(TTransformTree, DrawsRenderableFirstThenChildrenInOrder)
{
    DrawLog log;
    TTransformTree root(boost::shared_ptr<TRenderable>(new NamedRenderable(log, "root")));
    root.SetTranslation(10.0f, 0.0f);
    auto first = boost::shared_ptr<TTransformTree>(
        new TTransformTree(boost::shared_ptr<TRenderable>(new NamedRenderable(log, "first"))));
    auto second = boost::shared_ptr<TTransformTree>(
        new TTransformTree(boost::shared_ptr<TRenderable>(new NamedRenderable(log, "second"))));
    first->SetTranslation(0.0f, 3.0f);
    root.AddChild(first);
    root.AddChild(second);

    PloxMatrix3 view;
    // The view comes on top of the nodes: 100 + 10 = 110 for the root, and the children add their
    // own offset to that. DrawWorld below leaves the view out.
    view.SetTranslation(100.0f, 0.0f);
    root.Draw(nullptr, view);
    EXPECT_EQ(log.names, (std::vector<std::string>{"root", "first", "second"}));
    EXPECT_EQ(log.positions, (std::vector<PloxVector2>{{110.0f, 0.0f}, {110.0f, 3.0f}, {110.0f, 0.0f}}));

    // Assigning a new value empties the log in place, so the references held by the renderables
    // stay valid.
    log = DrawLog();
    root.DrawWorld(nullptr);
    EXPECT_EQ(log.positions, (std::vector<PloxVector2>{{10.0f, 0.0f}, {10.0f, 3.0f}, {10.0f, 0.0f}}));
}

TEST(TTransformTree, CloneSharesChildrenButNotTheList)
{
    TTransformTree source;
    auto child = boost::shared_ptr<TTransformTree>(new TTransformTree());
    source.AddChild(child);
    source.SetTranslation(4.0f, 0.0f);
    std::unique_ptr<TTransformTree> copy(source.Clone());
    EXPECT_EQ(copy->GetPosition(), PloxVector2(4.0f, 0.0f));
    // The copy has its own list of children, so emptying it leaves the source's list alone. The
    // nodes in the lists are the same objects, so a move through one tree shows in the other.
    copy->RemoveAllChildren();
    EXPECT_EQ(source.GetChildCount(), 1u);

    std::unique_ptr<TTransformTree> second(source.Clone());
    second->GetChild(0)->Translate(1.0f, 0.0f);
    EXPECT_EQ(source.GetChild(0)->GetPosition(), PloxVector2(1.0f, 0.0f));
}

TEST(TimedTransformHelpers, NodeChangesByRateTimesDuration)
{
    TCommandManager manager;
    auto spun = boost::shared_ptr<TTransform>(new TTransform());
    auto moved = boost::shared_ptr<TTransform>(new TTransform());
    auto grown = boost::shared_ptr<TTransform>(new TTransform());
    // The rates are per second and run for half a second: 360 x 0.5 = 180 degrees, (10, -20) x 0.5
    // = (5, -10), and scales 1 + 2 x 0.5 = 2 and 1 + 4 x 0.5 = 3. Four steps of 0.125 add up to
    // exactly 0.5, so all the commands have ended.
    RunItemUseAnimation(manager, spun, 360.0f, 0.5f, 0.0f);
    TranslateOverTime(manager, moved, 10.0f, -20.0f, 0.5f, 0.0f);
    ScaleOverTime(manager, grown, 2.0f, 4.0f, 0.5f, 0.0f);
    // An empty node still gets a command.
    EXPECT_TRUE(ScaleUniformOverTime(manager, boost::shared_ptr<TTransform>(), 1.0f, 0.5f, 0.0f));
    for (int i = 0; i < 4; ++i)
        manager.Update(0.125f);
    EXPECT_TRUE(manager.GetCommands().empty());
    // Half a turn: the x axis points the other way.
    EXPECT_NEAR(spun->GetLocalMatrix().m[0][0], -1.0f, 1e-5f);
    EXPECT_NEAR(moved->GetPosition().x, 5.0f, 1e-5f);
    EXPECT_NEAR(moved->GetPosition().y, -10.0f, 1e-5f);
    EXPECT_NEAR(grown->GetScale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(grown->GetScale().y, 3.0f, 1e-5f);
}
