// A scene object's click button reports to its screen and to the object, whose hover hooks call
// the object's owner. The object may outlive the screen (held elsewhere): its button must leave
// the widget manager with the screen without calling into the parts of the screen already gone.
#include "ObjectTestSupport.h"

#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"

#include <boost/weak_ptr.hpp>

namespace
{
class ObjectButtonLifeTest : public ScreenTest::ScreenFixture
{
protected:
    // A screen with a door whose button covers (80, 80) to (120, 120), the pointer resting on it
    // with the door's context hint shown.
    boost::shared_ptr<ActiveObject> DoorOnAFreshScreen()
    {
        ObjectTest::OwnerScreen& screen = PushAs<ObjectTest::OwnerScreen>();
        const boost::shared_ptr<ActiveObject> door = ActiveObject::Create("Door", nullptr, {});
        door->SetOwner(&screen);
        door->mwsContext = L"A door";
        door->CreateButton(40, 40);
        door->SetPosition(100.0f, 100.0f);
        host.manager.DispatchMouseMotion(100, 100);
        EXPECT_EQ(host.manager.GetHoverWidget(), door->GetButton().get());
        EXPECT_TRUE(screen.cursorShown);
        return door;
    }
};
} // namespace

// Whether the screen leaves the manager before it goes, goes while still on it, or takes a
// command holding the door with it, the door's button is off the manager once the screen is gone,
// and input on its place and the door's own end later call nothing dead.
TEST_F(ObjectButtonLifeTest, TheButtonLeavesWithTheScreenWhoeverHoldsTheObject)
{
    enum class Drop
    {
        OffTheManagerFirst,
        WhileOnTheManager,
        HeldByItsOwnCommand
    };
    struct Case
    {
        const char* order;
        Drop drop;
    };
    for (const Case& c : {Case{"screen off the manager, then gone, door later", Drop::OffTheManagerFirst},
                          Case{"screen gone while on the manager, door later", Drop::WhileOnTheManager},
                          Case{"screen off the manager and gone with a command holding the door",
                               Drop::HeldByItsOwnCommand}})
    {
        SCOPED_TRACE(c.order);
        boost::shared_ptr<ActiveObject> door = DoorOnAFreshScreen();
        const std::vector<boost::weak_ptr<Plox::ButtonEx>> button{door->GetButton()};
        const boost::weak_ptr<ActiveObject> weakDoor = door;
        if (c.drop == Drop::HeldByItsOwnCommand)
        {
            screens.back()->AddCommand([door] {}, 100.0f);
            door.reset();
        }
        if (c.drop != Drop::WhileOnTheManager)
            host.manager.DetachChild(screens.back().get());
        screens.clear();

        ScreenTest::ExpectButtonsOffTheManager(host.manager, button, 101, 101);
        door.reset();
        EXPECT_TRUE(weakDoor.expired());
        EXPECT_TRUE(button[0].expired());
    }
}
