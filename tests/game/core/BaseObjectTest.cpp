/*
 * Checks the table that gives objects their ids and what hangs on it: handles, name search, click
 * buttons and the delegates that draw an object through a scene clip. An object takes an id when
 * it is created and frees it when it is destroyed, so the tests keep or drop shared pointers to
 * decide which ids are in use. Handles and delegates look their object up by id, and so notice
 * when it is gone. The scene tests load a small XML scene from a temporary folder and follow the
 * delegates from clip to clip as objects are created, renamed and destroyed.
 */
#include "ObjectTestSupport.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/ClicableMap.h"
#include "game/core/GameCoreState.h"

#include "support/TempDir.h"

namespace
{
using ObjectTest::ObjectFixture;

// An object that counts its own drawing.
class CountingObject : public ActiveObject
{
public:
    using ActiveObject::ActiveObject;
    // Leaves the graphics pointer alone, which is why the tests can draw with a null one.
    void DrawObject(Plox::Graphics*) override { ++draws; }
    int draws = 0;
};

using BaseObjectTest = ObjectFixture;

TEST_F(BaseObjectTest, TableGivesLowestFreeIdAndNoEntryBeyond128)
{
    // Keeps the objects alive; an object dropped inside the loop would free its id for the next
    // one.
    std::vector<boost::shared_ptr<ActiveObject>> objects;
    for (int i = 0; i < kClicableMapSize; ++i)
    {
        objects.push_back(ActiveObject::Create(nullptr, nullptr, {}));
        // The ids match the positions in the vector, and the indexing further down relies on it.
        ASSERT_EQ(objects.back()->miId, i);
        EXPECT_EQ(GetObjectById(static_cast<unsigned>(i)), objects.back().get());
    }
    // An object without a name gets "BaseObject" and its id, padded to two digits: 7 gives 07,
    // while 100 stays as it is.
    EXPECT_EQ(objects[7]->msName, "BaseObject07");
    EXPECT_EQ(objects[100]->msName, "BaseObject100");

    // The table is full now. The object is still created, but with id -1, and its empty name and
    // path are treated like missing ones.
    const boost::shared_ptr<ActiveObject> extra = ActiveObject::Create("", "", {});
    EXPECT_EQ(extra->miId, -1);
    EXPECT_EQ(extra->msName, "BaseObject-1");
    EXPECT_EQ(extra->msPath, "_root");
    // As an unsigned number -1 is the largest value there is, far past the end of the table, so
    // the lookup has to refuse it just as it refuses 128.
    EXPECT_EQ(GetObjectById(static_cast<unsigned>(-1)), nullptr);
    EXPECT_EQ(GetObjectById(128), nullptr);
    owner->SetFont(nullptr);
    extra->SetOwner(owner.get());
    extra->CreateButton(4, 4);
    // A button's id is 1000 plus the object's id, so -1 gives 999.
    EXPECT_EQ(extra->GetButton()->GetId(), 999);

    // Freed entries are taken lowest first.
    objects[90].reset();
    objects[12].reset();
    EXPECT_EQ(GetObjectById(12), nullptr);
    const boost::shared_ptr<ActiveObject> next = ActiveObject::Create("Next", "_root.Sub", {});
    EXPECT_EQ(next->miId, 12);
    EXPECT_EQ(next->msName, "Next");
    EXPECT_EQ(next->msPath, "_root.Sub");

    // The reset empties the table; living objects no longer find themselves but can still die.
    ResetGameCoreState();
    EXPECT_EQ(GetObjectById(12), nullptr);
}

TEST_F(BaseObjectTest, HandlesAndNameSearch)
{
    const auto a = ActiveObject::Create("Door", nullptr, {});
    const auto b = ActiveObject::Create("Chest", nullptr, {});
    const auto c = ActiveObject::Create("Door", nullptr, {});

    // Both doors match; the search goes up through the ids, so the one created first is found.
    const BaseObjectHandle first = BaseObject::FindByName("Door");
    ASSERT_TRUE(first.IsValid());
    EXPECT_EQ(first.Get(), a.get());
    // A search that is given an id starts just after it: from the first door it finds the second,
    // and from the second it finds nothing.
    EXPECT_EQ(BaseObject::FindByName(first.GetId(), "Door").Get(), c.get());
    EXPECT_FALSE(BaseObject::FindByName(c->miId, "Door").IsValid());
    // A negative id starts the search at the beginning of the table. 127 is the last entry, so
    // nothing can follow it.
    EXPECT_EQ(BaseObject::FindByName(-5, "Door").Get(), a.get());
    EXPECT_FALSE(BaseObject::FindByName(127, "Door").IsValid());
    EXPECT_FALSE(BaseObject::FindByName("door").IsValid());

    BaseObjectHandle handle(b->miId);
    EXPECT_TRUE(handle == BaseObjectHandle(b->miId));
    EXPECT_FALSE(BaseObjectHandle().IsValid());
    // The handle keeps only the id. Destroying the object frees that entry, and the unchanged
    // handle turns invalid. The cast is needed because b is declared const.
    const_cast<boost::shared_ptr<ActiveObject>&>(b).reset();
    EXPECT_FALSE(handle.IsValid());
}

TEST_F(BaseObjectTest, ButtonPlacementAndHooks)
{
    const auto object = ActiveObject::Create("Door", nullptr, {});
    // There is no owner yet, so no button is made.
    object->CreateButton(7, 5);
    EXPECT_FALSE(object->GetButton());

    object->SetOwner(owner.get());
    object->SetPosition(100.0f, 100.0f);
    ASSERT_TRUE(object->CreateButton(7, 5));
    // Held as a shared pointer, so the old button can still be examined after it has been replaced
    // below.
    const boost::shared_ptr<Plox::ButtonEx> button = object->GetButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->GetId(), 1000 + object->miId);
    EXPECT_EQ(button->GetListener(), owner.get());
    // The button is centred with integer halves: 7 / 2 = 3 gives 100 - 3 = 97, and 5 / 2 = 2 gives
    // 100 - 2 = 98.
    EXPECT_FLOAT_EQ(button->mX, 97.0f);
    EXPECT_FLOAT_EQ(button->mY, 98.0f);
    EXPECT_EQ(button->mWidth, 7);
    EXPECT_EQ(button->mHeight, 5);
    // The button is not drawn but still takes the mouse, so the two flags have to be set together.
    EXPECT_FALSE(button->IsVisible());
    EXPECT_TRUE(button->GetHitWhenHidden());
    EXPECT_EQ(button->GetParent(), &host.manager);

    // Moving the object moves the button by the integer halves.
    object->SetPosition(50.0f, 20.0f);
    EXPECT_FLOAT_EQ(button->mX, 47.0f);
    EXPECT_FLOAT_EQ(button->mY, 18.0f);

    // The button's hooks reach the object first.
    button->OnMouseEnter();
    EXPECT_TRUE(object->mbHovered);
    button->OnMouseLeave();
    EXPECT_FALSE(object->mbHovered);

    // A new button replaces the old one in the widget tree.
    object->CreateButton(3, 3);
    EXPECT_EQ(button->GetParent(), nullptr);
    object->RemoveClickWidget();
    EXPECT_FALSE(object->GetButton());
}

TEST_F(BaseObjectTest, EnableFlagsFeedTheButton)
{
    const auto object = ActiveObject::Create("Door", nullptr, {});
    object->SetOwner(owner.get());
    object->CreateButton(10, 10);
    // A plain reference will do here, because nothing below replaces or removes the button.
    Plox::ButtonEx& button = *object->GetButton();

    // Set by hand, without a real mouse event, to show that activation clears it.
    object->mbHovered = true;
    object->mSetActive(true);
    EXPECT_FALSE(object->mbHovered) << "activation behaves as if the mouse had left";

    // Turning clicks off also takes away the hit while hidden; otherwise the invisible button
    // would go on catching the mouse.
    object->SetClickDisabled(true);
    EXPECT_TRUE(button.IsDisabled());
    EXPECT_FALSE(button.GetHitWhenHidden());
    object->mSetActive(true);
    EXPECT_TRUE(button.IsDisabled()) << "not clickable keeps the button off";

    object->mSetActive(false);
    object->SetClickDisabled(false);
    EXPECT_FALSE(button.IsDisabled()) << "SetClickDisabled consults neither other flag";
    EXPECT_TRUE(button.GetHitWhenHidden());

    // Unlike SetClickDisabled, this call also looks at the active flag, so the button goes off
    // although false is passed.
    object->UpdateButtonEnabled(false);
    EXPECT_TRUE(button.IsDisabled()) << "inactive";
    object->mSetActive(true);
    EXPECT_FALSE(button.IsDisabled());
    // The argument means that the container is disabled: passing true stores mbContainerEnabled as
    // false and turns the button off, though the object is active and clickable.
    object->UpdateButtonEnabled(true);
    EXPECT_TRUE(button.IsDisabled());
    EXPECT_FALSE(object->mbContainerEnabled);
}

TEST_F(BaseObjectTest, RenderDelegateDrawsThroughTheClipByIdOnly)
{
    PloxTest::TempDir dir;
    const boost::shared_ptr<Scene> scene = Scene::Create();
    ASSERT_TRUE(scene->LoadScene(dir.Write(
        "s.xml",
        R"(<scene><root><clip name="Door"/><clip name="Busy"><clip name="X"/></clip></root></scene>)")));
    // Fills the clip in advance, so that the renaming further down meets a clip that already has
    // content.
    scene->GetClipAs("_root.Busy")->SetContent(boost::shared_ptr<Plox::TClipContent>(new CountingObject));

    // Given a scene, the constructor puts the delegate into the clip at path and name, here
    // "_root" and "Door".
    boost::shared_ptr<CountingObject> object(new CountingObject("Door", "_root", scene));
    const boost::shared_ptr<Clip> clip = scene->GetClipAs("_root.Door");
    ASSERT_TRUE(clip->GetContent());
    EXPECT_EQ(clip->GetContent(), object->mpDelegate);

    Plox::Graphics* g = nullptr; // the counting object draws nothing
    // The flag stops drawing through the clip, so that an object drawn by its container is not
    // drawn twice; DrawInContainer still draws it.
    object->mbDrawnByContainer = true;
    clip->GetContent()->Draw(g, Plox::PloxMatrix3());
    EXPECT_EQ(object->draws, 0) << "drawn by its container";
    object->DrawInContainer(g);
    EXPECT_EQ(object->draws, 1);
    object->mbDrawnByContainer = false;
    clip->GetContent()->Draw(g, Plox::PloxMatrix3());
    EXPECT_EQ(object->draws, 2);

    // Following the clip moves the object.
    object->SetDelegateFlag(true);
    Plox::PloxMatrix3 at;
    Plox::PloxMatrix3::MakeTranslation(at, 30.0f, 40.0f);
    // With the flag set, the translation of the matrix handed to the clip's content becomes the
    // object's position.
    clip->GetContent()->SetParentMatrix(at);
    EXPECT_EQ(object->mpTransform->GetPosition(), Plox::PloxVector2(30.0f, 40.0f));

    // Renaming moves the delegate; a clip holding content refuses it with a log line.
    log.clear();
    object->SetName("Busy");
    // The old clip is emptied even though the new one refuses the delegate, so the object has no
    // clip to draw through until it is renamed again.
    EXPECT_FALSE(clip->GetContent());
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "Nie mogłem dodać delegata '_root.Busy' ");

    object->SetName("Door");
    const boost::shared_ptr<Plox::TClipContent> kept = clip->GetContent();
    ASSERT_TRUE(kept);
    // Saved now, because the object is gone by the time the orphan delegate needs its id.
    const int id = object->miId;
    object.reset();
    EXPECT_FALSE(clip->GetContent()) << "the destructor takes its delegate out";
    // A delegate left behind finds no object under its id and draws nothing.
    BaseObject::BaseRenderDelegate orphan(id, true);
    orphan.Draw(g, Plox::PloxMatrix3());
    orphan.SetParentMatrix(at);
}
// Several live objects of one name in one scene: each holds a clip of its own, the first the
// named clip, the others copies of it just above it (same place, next in the drawing order), and
// each clip draws its own object. A copy goes with its object; the named clip is free again once
// its object is gone and is taken by the next object of the name.
TEST_F(BaseObjectTest, ObjectsOfOneNameEachDrawThroughAClipOfTheirOwn)
{
    PloxTest::TempDir dir;
    const boost::shared_ptr<Scene> scene = Scene::Create();
    // Gem stands between two other clips, so the list of names shows exactly where a copy is put
    // in.
    ASSERT_TRUE(scene->LoadScene(dir.Write(
        "s.xml", R"(<scene><root><clip name="Back"/><clip name="Gem" transx="70" transy="90"/>)"
                 R"(<clip name="Front"/></root></scene>)")));
    const boost::shared_ptr<Clip> root = scene->GetRoot();
    // Reads the names of the root's children in their present order, anew at each call.
    const auto names = [&root]
    {
        std::vector<std::string> out;
        for (const auto& child : root->GetChildren())
            out.push_back(Clip::AsClip(child)->GetName());
        return out;
    };
    // Checks that the clip holds this object's own delegate, then draws once and expects the
    // counter to go up by exactly one. The container flag is cleared first, as it would suppress
    // the draw.
    const auto drawsThroughItsClip = [](CountingObject& object)
    {
        const boost::shared_ptr<Clip> clip = object.GetClip();
        if (!clip || clip->GetContent() != object.mpDelegate)
            return false;
        object.mbDrawnByContainer = false;
        const int before = object.draws;
        clip->GetContent()->Draw(nullptr, Plox::PloxMatrix3());
        return object.draws == before + 1;
    };

    log.clear();
    boost::shared_ptr<CountingObject> first(new CountingObject("Gem", "_root", scene));
    boost::shared_ptr<CountingObject> second(new CountingObject("Gem", "_root", scene));
    boost::shared_ptr<CountingObject> third(new CountingObject("Gem", "_root", scene));
    // A copy is named after the clip, with "#" and the object's id added, which keeps the copies
    // apart.
    const std::string secondClip = "Gem#" + std::to_string(second->miId);
    const std::string thirdClip = "Gem#" + std::to_string(third->miId);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(first->GetClip(), scene->GetClipAs("_root.Gem"));
    // Each copy goes in directly after the named clip, so the newest comes first and the third
    // stands before the second.
    EXPECT_EQ(names(), (std::vector<std::string>{"Back", "Gem", thirdClip, secondClip, "Front"}));
    for (CountingObject* object : {first.get(), second.get(), third.get()})
    {
        EXPECT_TRUE(drawsThroughItsClip(*object)) << object->miId;
        EXPECT_EQ(object->GetClip()->GetTransform()->GetAbsolutePosition(), Plox::PloxVector2(70.0f, 90.0f));
    }

    // A copy follows its clip as the named clip does.
    second->SetDelegateFlag(true);
    second->GetClip()->SetPosition(75.0f, 95.0f);
    second->GetClip()->OnTransformChanged();
    EXPECT_EQ(second->mpTransform->GetPosition(), Plox::PloxVector2(75.0f, 95.0f));

    second.reset();
    EXPECT_EQ(names(), (std::vector<std::string>{"Back", "Gem", thirdClip, "Front"}));
    // The first object held the named clip itself, which stays in the scene and only loses its
    // content.
    first.reset();
    EXPECT_FALSE(scene->GetClipAs("_root.Gem")->GetContent());
    EXPECT_TRUE(drawsThroughItsClip(*third)) << "the copy stays with its object";
    const boost::shared_ptr<CountingObject> fourth(new CountingObject("Gem", "_root", scene));
    EXPECT_EQ(fourth->GetClip(), scene->GetClipAs("_root.Gem"));
    EXPECT_TRUE(drawsThroughItsClip(*fourth));

    // Renamed away and back, an object leaves no copy behind.
    third->SetName("Back");
    // Back was free, so the object takes that clip itself and its copy is removed from the scene.
    EXPECT_EQ(names(), (std::vector<std::string>{"Back", "Gem", "Front"}));
    EXPECT_TRUE(drawsThroughItsClip(*third));
    third->SetName("Gem");
    // The fourth object still holds Gem, so the third gets a copy again, under the same name as
    // before because its id has not changed.
    EXPECT_EQ(names(), (std::vector<std::string>{"Back", "Gem", "Gem#" + std::to_string(third->miId), "Front"}));
    EXPECT_TRUE(drawsThroughItsClip(*third));
    EXPECT_TRUE(log.empty()) << log.front();
}
} // namespace
