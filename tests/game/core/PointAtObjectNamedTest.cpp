/*
 * Checks that pointing by name picks one object among several with the same owner: the permission
 * to take clicks in exclusive mode goes to the matching object's button, and EndPointing takes it
 * back.
 */
#include "ObjectTestSupport.h"

#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"

namespace
{
using PointAtObjectNamedTest = ObjectTest::ObjectFixture;

TEST_F(PointAtObjectNamedTest, PointsAtTheButtonOfTheObjectOfThatName)
{
    const auto chest = ActiveObject::Create("Chest", nullptr, {});
    const auto door = ActiveObject::Create("Door", nullptr, {});
    for (const auto& object : {chest, door})
    {
        object->SetOwner(owner.get());
        object->SetPosition(100.0f, 100.0f);
        ASSERT_TRUE(object->CreateButton(7, 5));
    }

    // A name that no object has must leave both buttons without the permission.
    owner->PointAtObjectNamed("Window", {}, 0);
    EXPECT_FALSE(chest->GetButton()->mExclusiveAllowed);
    EXPECT_FALSE(door->GetButton()->mExclusiveAllowed);

    owner->PointAtObjectNamed("Door", {}, 0);
    EXPECT_TRUE(door->GetButton()->mExclusiveAllowed);
    EXPECT_FALSE(chest->GetButton()->mExclusiveAllowed);
    owner->EndPointing(door->GetButton());
    EXPECT_FALSE(door->GetButton()->mExclusiveAllowed);
}

} // namespace
