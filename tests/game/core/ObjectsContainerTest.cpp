/*
 * Checks how the container adds, finds, removes, draws and disables its objects. Real objects
 * serve for the lookup by id, and a small recording class serves for the drawing order. The list
 * keeps the order of adding, which both the lookup and the drawing follow.
 */
#include "ObjectTestSupport.h"

#include "game/core/ActiveObject.h"
#include "game/core/ObjectsContainer.h"

namespace
{
using ObjectTest::ObjectFixture;
using ObjectsContainerTest = ObjectFixture;

// Records the order in which the container draws its objects.
class DrawnObject : public ActiveObject
{
public:
    // The list is held by reference, so it must outlive the object's drawing.
    DrawnObject(const char* name, std::vector<std::string>& order)
        : ActiveObject(name, nullptr, {}), mOrder(order)
    {
    }
    void DrawObject(Plox::Graphics*) override { mOrder.push_back(msName); }
    std::vector<std::string>& mOrder;
};

TEST_F(ObjectsContainerTest, TakesTheFirstActiveObjectOfAnId)
{
    ObjectsContainer container;
    // An empty pointer is refused and leaves no entry behind.
    EXPECT_FALSE(container.AddObject({}));
    EXPECT_TRUE(container.GetObjects().empty());

    const auto a = ActiveObject::Create("A", nullptr, {});
    const auto b = ActiveObject::Create("B", nullptr, {});
    const auto c = ActiveObject::Create("C", nullptr, {});
    c->miId = a->miId; // two objects under one id, as the table never gives
    container.AddObject(a);
    container.AddObject(b);
    container.AddObject(c);
    // With a inactive, the lookup passes over it and takes c, although a comes first in the list.
    a->mSetActive(false);

    EXPECT_EQ(container.TakeObject(a->miId), c);
    // Taking an object also removes it, and the others keep their order.
    ASSERT_EQ(container.GetObjects().size(), 2u);
    EXPECT_EQ(container.GetObjects()[0], a);
    EXPECT_EQ(container.GetObjects()[1], b);
    EXPECT_FALSE(container.TakeObject(a->miId)) << "only the inactive one is left";
    EXPECT_FALSE(container.TakeObject(120));
    EXPECT_EQ(container.GetObjects().size(), 2u);
    // Gives up the id shared with a before the objects are destroyed.
    c->miId = -1;
}

TEST_F(ObjectsContainerTest, DrawsInOrderAndSwitchesAllTogether)
{
    std::vector<std::string> order;
    ObjectsContainer container;
    const boost::shared_ptr<DrawnObject> first(new DrawnObject("First", order));
    const boost::shared_ptr<DrawnObject> second(new DrawnObject("Second", order));
    const boost::shared_ptr<DrawnObject> byClip(new DrawnObject("ByClip", order));
    // Stands between the other two in the list, yet Draw must skip it without ending the pass.
    byClip->mbDrawnByContainer = false;
    container.AddObject(first);
    container.AddObject(byClip);
    container.AddObject(second);
    // A null graphics pointer will do, since DrawnObject never uses it.
    container.Draw(nullptr, Plox::PloxMatrix3());
    EXPECT_EQ(order, (std::vector<std::string>{"First", "Second"}));

    container.SetAllDisabled(true);
    // The switch reaches byClip too, although the container does not draw it.
    for (const auto& object : container.GetObjects())
        EXPECT_FALSE(object->mbContainerEnabled);
    std::vector<ObjectsContainer::ObjectPtr> copy;
    container.CopyObjects(copy);
    EXPECT_EQ(copy, container.GetObjects());
}
} // namespace
