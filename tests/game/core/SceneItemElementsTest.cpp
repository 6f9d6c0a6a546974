// A take-and-use screen builds the item elements of the scenes it owns: "HoItem" elements become
// hidden-object items counted in their list, "item" elements the items their structure variable
// describes, placed on the screen.
#include "HiddenObjectTestSupport.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/BaseObject.h"
#include "game/core/ObjectsContainer.h"

#include <algorithm>

namespace SceneItemElements
{
using SceneItemElementsTest = HoTest::HoFixture;

const char* const kScene = R"(<?xml version="1.0" encoding="utf-8"?>
<scene>
  <variables>
    <struct name="LampDesc" Tex="item.tex" Icon="item.icon" Lay="item.lay" Hint="An oil lamp."/>
  </variables>
  <root>
    <clip name="Items"/>
    <clip name="Shelf" transx="100" transy="120">
      <HoItem name="Cup1" Path="item.lay" HoList="HoList" InvNameID="Cup" bEnabled="1"/>
      <HoItem name="Cup2" Path="item.lay" HoList="HoList" InvNameID="Cup" transx="30"/>
      <HoItem name="Lost" Path="no.such.picture" HoList="HoList" InvNameID="Lost"/>
    </clip>
    <item name="Lamp" type="LampKind" def="LampDesc" bEnabled="1" transx="300" transy="200"/>
    <item name="Spare" type="LampKind" def="LampDesc" bEnabled="0" bNoMaskCollision="1"/>
    <item name="Ghost" type="GhostKind" def="NoSuchDesc"/>
  </root>
</scene>)";

bool Holds(const ObjectsContainer& container, const BaseObject* object)
{
    const auto& objects = const_cast<ObjectsContainer&>(container).GetObjects();
    return std::any_of(objects.begin(), objects.end(),
                       [object](const auto& held) { return held.get() == object; });
}

TEST_F(SceneItemElementsTest, TheScreenBuildsTheHiddenObjectAndItemElementsOfItsScene)
{
    sub->mScene->mpGameBase = screen.get();
    ASSERT_TRUE(sub->mScene->LoadScene(dir.Write("elements.xml", kScene)));

    // Every element leaves its clip, whether or not its item could be made.
    for (const char* path :
         {"_root.Shelf.Cup1", "_root.Shelf.Cup2", "_root.Shelf.Lost", "_root.Lamp", "_root.Ghost"})
        EXPECT_TRUE(sub->mScene->GetClipAs(path)) << path;

    // The hidden-object items lie on the screen and count in the scene's list under their text.
    for (const char* name : {"Cup1", "Cup2"})
    {
        BaseObject* cup = BaseObject::FindByName(name).Get();
        ASSERT_NE(cup, nullptr) << name;
        EXPECT_TRUE(Holds(*sub->mObjects, cup)) << name;
    }
    EXPECT_EQ(BaseObject::FindByName("Lost").Get(), nullptr) << "no picture, no item";
    EXPECT_EQ(screen->GetItemListName(), "HoList");
    const boost::shared_ptr<HiddenObjectsList> list = screen->GetItemList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetEntries().size(), 1u);
    EXPECT_EQ(list->GetEntries()[0].miTotal, 2);

    // The scene items: made from their description, active as the element says, on the screen.
    BaseObject* lamp = BaseObject::FindByName("Lamp").Get();
    ASSERT_NE(lamp, nullptr);
    EXPECT_TRUE(lamp->mbActive);
    EXPECT_TRUE(Holds(*sub->mObjects, lamp));
    BaseObject* spare = BaseObject::FindByName("Spare").Get();
    ASSERT_NE(spare, nullptr);
    EXPECT_FALSE(spare->mbActive);
    ASSERT_TRUE(lamp->GetButton());
    ASSERT_TRUE(spare->GetButton());
    // The element's hit choice survives the placement, on the object and on its button: without
    // bNoMaskCollision the item is hit over its rectangle, with it through its picture's mask.
    EXPECT_FALSE(lamp->mbPixelHitTest);
    EXPECT_FALSE(lamp->GetButton()->mUseHitMask);
    EXPECT_TRUE(spare->mbPixelHitTest);
    EXPECT_TRUE(spare->GetButton()->mUseHitMask);
    EXPECT_EQ(BaseObject::FindByName("Ghost").Get(), nullptr)
        << "a description without pictures makes no item";
}

} // namespace SceneItemElements
