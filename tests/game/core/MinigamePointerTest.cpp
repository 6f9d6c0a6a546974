/*
 * Drives minigame pointers and location arrows through a hidden-object screen, over a small scene
 * written to a file. The fixture loads that scene and adds a "Gate" object with its own cursor,
 * text and click counter. Pointers are then created on scene clips, mostly aimed at the gate. The
 * tests switch them on and off and compare the gate's borrowed cursor and text with its own, and
 * step time forward to follow the icon's movement.
 */
#include "HiddenObjectTestSupport.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TTransModifer.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/MinigamePointer.h"

namespace
{
// Pointer clips with and without a direction, an arrow clip, and the library's four icons (each
// with a child naming its direction) and arrow.
const char* const kPointerScene = R"(<?xml version="1.0" encoding="utf-8"?>
<scene>
  <library>
    <clip name="Minigame0"><clip name="Dir0"/></clip>
    <clip name="Minigame1"><clip name="Dir1"/></clip>
    <clip name="Minigame2"><clip name="Dir2"/></clip>
    <clip name="Minigame3"><clip name="Dir3"/></clip>
    <clip name="Arrow"><clip name="ArrowLook"/></clip>
  </library>
  <root>
    <clip name="Mini1" transx="200" transy="300"><int name="Dir" value="5"/><clip name="OVER"/><clip name="OUT"/></clip>
    <clip name="Mini2" transx="600" transy="300"/>
    <clip name="ArrowK2" transx="50" transy="60"/>
  </root>
</scene>)";

class MinigamePointerTest : public HoTest::HoFixture
{
protected:
    void SetUp() override
    {
        // Must come first: the lines below already use the base fixture's sub, screen and dir.
        HoTest::HoFixture::SetUp();
        ASSERT_TRUE(sub->mScene->LoadScene(dir.Write("pointers.xml", kPointerScene)));
        screen->SetActiveSubGame(sub.get());
        // The numbers 13 and 14 differ from each other and from the gate's own 1, so a cursor read
        // back later tells who set it.
        SetMinigamePointerCursor(13);
        SetLocationPointerCursor(14);
        SetMinigamePointerContext(L"Zagraj");
        gate = screen->CreateSizedActiveObjectAt("_root", "Gate", 600, 300, 50, 50, L"", {});
        gate->mwsContext = L"Brama";
        gate->GetButton()->SetHoverCursor(1);
        gate->mOnClick = [this](ActiveObject&) { ++gateClicks; };
    }

    // The direction of the icon the pointer copied.
    static int IconDirection(const MinigamePointer& pointer)
    {
        // Each library icon carries one child, Dir0 to Dir3, that the copy keeps: a copy of
        // Minigame3 has Dir3 and gives 3.
        for (int d = 0; d < 4; ++d)
            if (pointer.GetIcon() && pointer.GetIcon()->FindChildByPath("Dir" + std::to_string(d)))
                return d;
        // No icon, or an icon without such a child, gives -1, which no expected direction equals.
        return -1;
    }

    boost::shared_ptr<ActiveObject> gate;
    int gateClicks = 0;
};

TEST_F(MinigamePointerTest, TheDirectionPicksTheIconAndTheHitArea)
{
    struct Case
    {
        const char* name;
        int direction;
        int width;
        int height;
    };
    // "Dir" 5 is clamped to 3; a clip without "Dir" faces 0.
    for (const Case& c : {Case{"Mini1", 3, 104, 64}, Case{"Mini2", 0, 64, 104}})
    {
        // An empty target is accepted, and the last argument leaves the pointer switched off at
        // creation.
        const boost::shared_ptr<MinigamePointer> pointer = screen->CreateMinigamePointer(c.name, {}, false);
        ASSERT_TRUE(pointer) << c.name;
        EXPECT_EQ(IconDirection(*pointer), c.direction) << c.name;
        // The copy goes by the name of its scene clip, not of the library icon it was made from.
        EXPECT_EQ(pointer->GetIcon()->GetName(), c.name);
        EXPECT_EQ(pointer->GetObject()->GetButton()->mWidth, c.width) << c.name;
        EXPECT_EQ(pointer->GetObject()->GetButton()->mHeight, c.height) << c.name;
        // The icon sits at its clip.
        const Plox::PloxVector2 clipAt =
            sub->mScene->GetClipAs(std::string("_root.") + c.name)->GetAbsolutePosition();
        const Plox::PloxVector2 iconAt = pointer->GetIcon()->GetAbsolutePosition();
        // Absolute positions are needed here: Mini2 stands at y 300 while its icon's own position
        // rests at 0.
        EXPECT_FLOAT_EQ(iconAt.x, clipAt.x);
        EXPECT_FLOAT_EQ(iconAt.y, clipAt.y);
        EXPECT_FALSE(pointer->Init({}, false)) << "a pointer is initialised once";
    }
    // A clip name the scene lacks gives an empty pointer, even when it is asked to start switched
    // on.
    EXPECT_FALSE(screen->CreateMinigamePointer("NoSuchClip", {}, true));
}

TEST_F(MinigamePointerTest, SwitchingOnSwapsTheTargetsCursorAndTextUntilSwitchedOff)
{
    const boost::shared_ptr<MinigamePointer> pointer = screen->CreateMinigamePointer("Mini1", gate, false);
    ASSERT_TRUE(pointer);
    EXPECT_FALSE(pointer->IsEnabled());
    // The second round shows that switching off leaves the gate ready to be borrowed and restored
    // again.
    for (int round = 0; round < 2; ++round)
    {
        // Twice on in a row must not lose the target's own cursor and text.
        pointer->mMinigamePointerEnable(true);
        pointer->mMinigamePointerEnable(true);
        EXPECT_TRUE(pointer->IsEnabled());
        EXPECT_EQ(gate->GetButton()->GetHoverCursor(), 13);
        EXPECT_EQ(gate->mwsContext, L"Zagraj");
        EXPECT_EQ(pointer->GetObject()->GetButton()->GetHoverCursor(), 13);
        EXPECT_EQ(pointer->GetObject()->mwsContext, L"Zagraj");
        // Each call to switch on plays the sound, even when the pointer is on already: 2 plays
        // after the first round, 4 after the second.
        EXPECT_EQ(screen->Played("SND_COMMON_MINIGAME_PTR"), 2 * (round + 1));
        // A click on the pointer does what a click on the gate does.
        ASSERT_TRUE(pointer->GetObject()->mOnClick);
        // The handler is called directly and not through mouse input, so the gate's counter grows
        // by exactly one a round.
        pointer->GetObject()->mOnClick(*pointer->GetObject());
        EXPECT_EQ(gateClicks, round + 1);

        pointer->mMinigamePointerEnable(false);
        EXPECT_FALSE(pointer->IsEnabled());
        EXPECT_EQ(gate->GetButton()->GetHoverCursor(), 1);
        EXPECT_EQ(gate->mwsContext, L"Brama");
        // The gate had no enter hook of its own, and none may stay behind once the pointer is off.
        EXPECT_FALSE(gate->mOnMouseEnter);
    }
}

TEST_F(MinigamePointerTest, APointerWithoutTargetRunsItsOwnCallback)
{
    int clicks = 0;
    // With no target to pass the click on to, the handler given at creation is what runs.
    const boost::shared_ptr<MinigamePointer> pointer =
        screen->CreateMinigamePointer("Mini2", {}, true, [&](ActiveObject&) { ++clicks; });
    ASSERT_TRUE(pointer);
    pointer->GetObject()->mOnClick(*pointer->GetObject());
    EXPECT_EQ(clicks, 1);
}

TEST_F(MinigamePointerTest, SwitchingOnSlidesTheIconInAndThenBounces)
{
    const boost::shared_ptr<MinigamePointer> pointer = screen->CreateMinigamePointer("Mini2", gate, true);
    ASSERT_TRUE(pointer);
    // The icon's position is relative to its clip, so its rest height is 0 although Mini2 stands
    // at y 300.
    const float rest = 0.0f;
    // Created switched on, the icon starts 100 below its rest height, before any time has passed.
    EXPECT_FLOAT_EQ(pointer->GetIcon()->GetPosition().y, rest + 100.0f);
    // Kept so that the test can later see this very command die when a second one replaces it.
    const TCommandManager::CommandPtr first = pointer->GetPendingCommand();
    ASSERT_TRUE(first);
    Run(0.1f);
    EXPECT_LT(pointer->GetIcon()->GetPosition().y, rest + 100.0f);

    // Switched on again midway: the first slide-in is dropped and a new one starts from below.
    pointer->mMinigamePointerEnable(true);
    EXPECT_FALSE(first->IsAlive());
    EXPECT_NE(pointer->GetPendingCommand(), first);
    EXPECT_FLOAT_EQ(pointer->GetIcon()->GetPosition().y, rest + 100.0f);
    // Half a second is enough for the new slide-in to end. The pending command is then gone and a
    // TWaver has taken over the icon, so the height is compared with some slack.
    Run(0.5f);
    EXPECT_FALSE(pointer->GetPendingCommand());
    EXPECT_NEAR(pointer->GetIcon()->GetPosition().y, rest, 0.5f);
    EXPECT_TRUE(boost::dynamic_pointer_cast<TWaver>(pointer->GetIcon()->GetModifier()));
}

TEST_F(MinigamePointerTest, LocationArrowsMarkTheExitAndKeepTheCursorWhenOff)
{
    // The empty sound name makes this arrow silent, which the empty sound list below confirms.
    const boost::shared_ptr<ChangeLocationPtr> silent =
        screen->CreateLocationPointer("ArrowK2", "Arrow", "", gate, true);
    ASSERT_TRUE(silent);
    EXPECT_TRUE(silent->GetArrow()->FindChildByPath("ArrowLook"));
    EXPECT_TRUE(screen->sounds.empty());
    EXPECT_EQ(gate->GetButton()->GetHoverCursor(), 14);
    EXPECT_TRUE(gate->mOnMouseEnter);
    silent->Enable(false);
    // Unlike a minigame pointer, a location arrow does not give the gate its cursor 1 back. Only
    // the enter hook is removed and the arrow's clip hidden.
    EXPECT_EQ(gate->GetButton()->GetHoverCursor(), 14);
    EXPECT_FALSE(gate->mOnMouseEnter);
    EXPECT_FALSE(sub->mScene->GetClipAs("_root.ArrowK2")->IsVisible());

    EXPECT_TRUE(screen->CreateLocationPointer("Mini2", "Arrow", "SND_COMMON_LOCATION_PTR", gate, true));
    EXPECT_EQ(screen->Played("SND_COMMON_LOCATION_PTR"), 1);
    // A library clip that does not exist gives an empty pointer, just as a missing scene clip does
    // for minigame pointers.
    EXPECT_FALSE(screen->CreateLocationPointer("Mini2", "NoArrow", "", gate, true));
}
} // namespace
