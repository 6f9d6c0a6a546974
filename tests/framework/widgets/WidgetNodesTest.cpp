/*
 * Checks two scene nodes that carry a widget: one keeps the widget's centre on the node's world
 * position, the other also paints it when the scene is drawn. The tests move a node, read the
 * widget's mX and mY straight afterwards with no update between, and look in the draw log for
 * where each fill landed. They also check who holds the widget, since a node shares it with the
 * fixture.
 */
#include "framework/widgets/TWidgetControler.h"
#include "framework/widgets/TWidgetUpdatable.h"

#include "framework/scene/Clip.h"
#include "framework/scene/TTransformTree.h"
#include "tests/framework/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace WidgetTest;
using Plox::PloxMatrix3;

namespace
{

class WidgetNodesTest : public ::testing::Test
{
protected:
    WidgetNodesTest() : widget(new TestWidget("w", &events))
    {
        widget->mWidth = 100;
        widget->mHeight = 40;
    }

    EventLog events;
    boost::shared_ptr<TestWidget> widget;
    // The order of these three matters: screen is built on drawLog and g on screen.
    PloxTest::DrawLog drawLog;
    PloxTest::RecordingImage screen{drawLog, 1024, 768};
    Plox::Graphics g{&screen};
};

} // namespace

TEST_F(WidgetNodesTest, UpdatableCentresTheWidgetOnTheNode)
{
    boost::shared_ptr<Plox::TWidgetUpdatable> node(new Plox::TWidgetUpdatable(widget));
    Plox::TTransformTree tree;
    tree.SetUpdatable(node);
    tree.SetTranslation(300.0f, 200.0f);
    // Half the widget's size comes off the node's position: 300 - 100 / 2 = 250 and 200 - 40 / 2 =
    // 180.
    EXPECT_EQ(widget->mX, 250.0f);
    EXPECT_EQ(widget->mY, 180.0f);
    EXPECT_EQ(widget->GetTransform(), tree.GetWorldMatrix());

    // A copy moves the same widget.
    std::unique_ptr<Plox::TWidgetUpdatable> copy(node->Clone());
    EXPECT_EQ(copy->GetWidget(), node->GetWidget());
    PloxMatrix3 m;
    PloxMatrix3::MakeTranslation(m, 60.0f, 20.0f);
    copy->SetParentMatrix(m);
    EXPECT_EQ(widget->mX, 10.0f);
    EXPECT_EQ(widget->mY, 0.0f);

    // An empty node places nothing.
    Plox::TWidgetUpdatable empty;
    empty.SetParentMatrix(m);
}

TEST_F(WidgetNodesTest, ControlerPaintsRelativeOrAbsolute)
{
    boost::shared_ptr<Plox::TWidgetControler> node(new Plox::TWidgetControler(widget));
    const Clip::ClipPtr root = Clip::CreateRootClip("_root");
    const Clip::ClipPtr holder = root->CreateChild(node, "Button");
    holder->SetPosition(100.0f, 70.0f); // the widget sits at (50, 50)
    EXPECT_EQ(widget->mX, 50.0f);
    EXPECT_EQ(widget->mY, 50.0f);

    // Relative painting adds the offset already in g to the widget's place, 50 + 50 = 100, and
    // must put g's offset back afterwards.
    g.OffsetByFloat(50.0f, 50.0f);
    root->DrawAtOrigin(&g);
    ASSERT_EQ(drawLog.size(), 1u);
    EXPECT_EQ(drawLog[0].rect.mX, 100.0f);
    EXPECT_EQ(drawLog[0].rect.mY, 100.0f);
    EXPECT_EQ(g.GetOffsetX(), 50.0f);

    // Absolute painting no longer sums the two, so the fill lands at 50.
    node->mAbsolute = true;
    root->DrawAtOrigin(&g);
    ASSERT_EQ(drawLog.size(), 2u);
    EXPECT_EQ(drawLog[1].rect.mX, 50.0f);
    EXPECT_EQ(drawLog[1].rect.mY, 50.0f);
    EXPECT_EQ(g.GetOffsetX(), 50.0f);
    EXPECT_EQ(g.GetOffsetY(), 50.0f);

    // Hidden: no paint, but the widget still follows the node.
    node->mVisible = false;
    root->DrawAtOrigin(&g);
    EXPECT_EQ(drawLog.size(), 2u);
    holder->Translate(10.0f, 0.0f);
    EXPECT_EQ(widget->mX, 60.0f);

    EXPECT_EQ(node->Clone(), nullptr);
    // Releasing the node leaves the widget with its other owners.
    holder->Clear();
    // Clear drops the scene's hold on the node and reset the test's own; only then is the
    // fixture's pointer the last owner.
    node.reset();
    EXPECT_EQ(widget.use_count(), 1);
}
