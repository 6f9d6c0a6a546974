/*
 * Saves a location in the middle of a hidden-object search or of a pointer's slide, destroys it,
 * and loads the archive into a freshly built location to see that the state goes on there.
 * HoLocation owns a plain sub-game and an HOSubgame, and writes its search, pointer and gate
 * through SaveMembers and LoadMembers. MakeHo builds and reloads a location, and the tests then
 * drive it by Enter, Pick and Update. The scene paths are static, so the fixture must write the
 * files before the first location is made.
 */
#include "LocationTestSupport.h"

#include "framework/archive/FunctionInfo.h"
#include "framework/archive/MemberFunctionInfo.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/HOSubgame.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/ScreenExport.h"

#include <boost/bind/bind.hpp>
#include <boost/serialization/shared_ptr.hpp>

namespace
{
// A location whose second sub-game is a hidden-object scene of two elements.
class HoLocation : public TakeUseGamesBase
{
public:
    explicit HoLocation(ScreenHost* host) : TakeUseGamesBase(host)
    {
        SetSubGames(&first, &ho.GetSubGame(), nullptr, nullptr, nullptr);
    }
    const char* GetClassName() const override { return "HoLocation"; }
    void Exit() override {}
    void Reload() override
    {
        first.mScene->LoadScene(sPointerScenePath);
        // Mini1 lies in the first sub-game's scene, so that scene is loaded and made active before
        // the gate and the pointer are created in it.
        SetActiveSubGame(&first);
        gate = CreateSizedActiveObjectAt("_root", "Gate", 600, 300, 50, 50, L"", {});
        // Cursor 1 is the gate's own. The pointer replaces it by 13 while enabled and must bring
        // it back when switched off.
        gate->GetButton()->SetHoverCursor(1);
        pointer = CreateMinigamePointer("Mini1", gate, false);
        ho.LoadElements(sScenePath, SharedThis());
        ho.SetOnFinished(boost::bind(&HoLocation::mOnHoCompleted, this));
        // Goes back to the plain sub-game, so that the location starts outside the search whatever
        // the loading of the elements left active.
        SetActiveSubGame(&first);
    }
    void Unload() override
    {
        ho.Reset();
        pointer.reset();
        gate.reset();
        TakeUseGamesBase::Unload();
    }
    void Save() { SaveLocationState(); }
    void Load() { LoadLocationState(); }
    void SaveMembers(Plox::BinaryOArchive& ar) override
    {
        // An archive is read in the order it was written, so LoadMembers must take the search, the
        // pointer and the gate in this same order.
        ho.Save(ar);
        ar << pointer << gate;
    }
    void LoadMembers(Plox::BinaryIArchive& ar) override
    {
        ho.Load(ar);
        ar >> pointer >> gate;
    }
    void OfferHeldItemToLists() override { ho.OfferHeldItem(); }
    void mOnHoCompleted() { ++completions; }

    void Enter()
    {
        SetActiveSubGame(&ho.GetSubGame());
        ho.Start(&ho.GetSubGame());
    }
    // The player clicks the element's item.
    void Pick(const std::string& element)
    {
        // Looks the item up by name in the objects of the search and goes through PickUpItem, so
        // the list gets it by way of OfferHeldItemToLists. It returns right after the pick-up and
        // never steps on in a container that may have changed.
        for (const auto& object : ho.GetSubGame().mObjects->GetObjects())
            if (object->msName == element)
            {
                PickUpItem(boost::dynamic_pointer_cast<Item>(object));
                return;
            }
        ADD_FAILURE() << element;
    }

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        // Archives just the base; the location's own members travel through SaveMembers and
        // LoadMembers.
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    static std::string sScenePath;
    static std::string sPointerScenePath;
    sSubGame first;
    HOSubgame ho;
    boost::shared_ptr<MinigamePointer> pointer;
    boost::shared_ptr<ActiveObject> gate;
    int completions = 0;

private:
    friend class boost::serialization::access;
    HoLocation() : HoLocation(nullptr) {}
};
std::string HoLocation::sScenePath;
std::string HoLocation::sPointerScenePath;

const char* const kPointerScene = R"(<?xml version="1.0" encoding="utf-8"?>
<scene><library><clip name="Minigame1"><clip name="Look"/></clip></library>
  <root><clip name="Mini1" transx="200" transy="300"><int name="Dir" value="1"/></clip></root></scene>)";

// Two elements with different texts give a list of two entries, each needing one item, so one can
// be found while the other is still on its way.
const char* const kHoScene = R"(<?xml version="1.0" encoding="utf-8"?>
<scene><root>
  <clip name="Menu"/><clip name="Items"/><clip name="List" transx="157" transy="700"/>
  <clip name="Element1" transx="100" transy="100"/><clip name="Element2" transx="300" transy="140"/>
</root><variables>
  <var name="ElementsCount" value="2"/>
  <var name="Element1Name" value="Kubek"/><var name="Element1Type" value="Cup"/>
  <var name="Element2Name" value="Dzwonek"/><var name="Element2Type" value="Bell"/>
  <struct name="Element1Def" Tex="key.tex" Icon="key.icon" Lay="key.lay"/>
  <struct name="Element2Def" Tex="key.tex" Icon="key.icon" Lay="key.lay"/>
</variables></scene>)";
} // namespace

// Makes the class and the member known by name, which lets a completion callback be written by
// name and bound again after loading.
PLOX_EXPORT_SCREEN(HoLocation, "HoLocation")
PLOX_REGISTER_MEMBER(HoLocation, mOnHoCompleted, "HoLocation::mOnHoCompleted")

namespace
{
class HOSubgameStateTest : public LocationTest::LocationFixture
{
protected:
    void SetUp() override
    {
        LocationTest::LocationFixture::SetUp();
        HoLocation::sScenePath = dir.Write("ho.xml", kHoScene);
        HoLocation::sPointerScenePath = dir.Write("pointers.xml", kPointerScene);
        SetMinigamePointerCursor(13);
    }
    void TearDown() override
    {
        // The manager was given raw pointers, so the locations are detached while they still live
        // and released before the base fixture goes.
        for (const auto& location : hoLocations)
            host.manager.DetachChild(location.get());
        hoLocations.clear();
        LocationTest::LocationFixture::TearDown();
    }

    boost::shared_ptr<HoLocation> MakeHo()
    {
        boost::shared_ptr<HoLocation> location(new HoLocation(&host));
        location->mSelf = location;
        location->SetSceneImage(&fadeImage);
        host.manager.InsertChild(location.get());
        location->ClearFade();
        location->PrepareOverlays(true);
        location->Reload();
        // The fixture's second owner keeps the location alive to TearDown; a test that wants it
        // destroyed must clear this vector as well as its own pointer.
        hoLocations.push_back(location);
        return location;
    }

    std::vector<boost::shared_ptr<HoLocation>> hoLocations;
};

TEST_F(HOSubgameStateTest, ASearchSavedMidwayGoesOnAfterLoading)
{
    boost::shared_ptr<HoLocation> saved = MakeHo();
    ASSERT_TRUE(saved->ho.IsReady());
    saved->Enter();
    saved->Pick("Element1");
    // After 400 updates the first item has landed and counts, while 50 more leave the second one
    // still waiting: one found and one pending at the time of saving.
    Update(400);
    saved->Pick("Element2");
    Update(50);
    boost::shared_ptr<HiddenObjectsList> list = saved->ho.GetList();
    ASSERT_EQ(list->GetEntries()[0].miFound, 1);
    ASSERT_EQ(list->GetPending().size(), 1u);
    saved->Save();
    ASSERT_TRUE(Logged("Zapisano stan gry!")) << ::testing::PrintToString(log);
    const boost::weak_ptr<HiddenObjectsList> savedList = list;
    const boost::weak_ptr<Scene> savedScene = saved->ho.GetSubGame().mScene;
    const boost::weak_ptr<Item> savedItem = list->GetPending()[0].mItem;
    // This local pointer, the vector and saved are the strong references the test holds. One left
    // standing would keep the search alive and fail the checks for expiry.
    list.reset();
    host.manager.DetachChild(saved.get());
    hoLocations.clear();
    saved.reset();
    // Nothing of the saved search outlives its location.
    EXPECT_TRUE(savedScene.expired());
    EXPECT_TRUE(savedList.expired());
    EXPECT_TRUE(savedItem.expired());

    // Loading runs from the screen's own update, which makes it the current screen.
    boost::shared_ptr<HoLocation> loaded = MakeHo();
    Update(1);
    loaded->Load();
    ASSERT_TRUE(Logged("Wczytano stan gry!")) << ::testing::PrintToString(log);
    HOSubgame& ho = loaded->ho;
    EXPECT_TRUE(ho.IsReady());
    EXPECT_TRUE(ho.IsEntered());
    EXPECT_FALSE(ho.IsCompleted());
    EXPECT_EQ(loaded->GetActiveSubGame(), &ho.GetSubGame());
    const boost::shared_ptr<HiddenObjectsList> back = ho.GetList();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetOwner().get(), loaded.get());
    EXPECT_EQ(loaded->FindHiddenObjectsList("HOSubGame"), back);
    EXPECT_EQ(ho.GetSubGame().mScene->GetClipAs("_root.List")->GetContent(), back);
    ASSERT_EQ(back->GetEntries().size(), 2u);
    EXPECT_EQ(back->GetEntries()[0].miFound, 1);
    EXPECT_EQ(back->GetEntries()[1].miFound, 0);
    ASSERT_EQ(back->GetPending().size(), 1u);
    EXPECT_EQ(back->GetPending()[0].mItem->msName, "Element2");

    // The second item lands, the list reports to the sub-game, and the callback saved by name
    // reaches the live location after the fade.
    for (int i = 0; i < 400 && !ho.IsCompleted(); ++i)
        Update(1);
    // The loop is bounded, so a search that never ends fails here instead of hanging.
    EXPECT_TRUE(ho.IsCompleted());
    EXPECT_EQ(back->GetEntries()[1].miFound, 1);
    Update(100);
    EXPECT_EQ(loaded->completions, 1);
}
} // namespace

namespace
{
TEST_F(HOSubgameStateTest, APointerSavedMidSlideComesBackToTheLiveLocation)
{
    boost::shared_ptr<HoLocation> saved = MakeHo();
    ASSERT_TRUE(saved->pointer);
    ASSERT_TRUE(saved->pointer->GetIcon());
    // The resting place is read before the slide begins, since it is compared with the icon's
    // place after loading.
    const Plox::PloxVector2 rest = saved->pointer->GetIcon()->GetTransform()->GetPosition();
    saved->pointer->mMinigamePointerEnable(true);
    Update(10);
    ASSERT_TRUE(saved->pointer->GetPendingCommand());
    const std::size_t dropped = nsFunctionInfo::DroppedCallbackCount();
    saved->Save();
    EXPECT_EQ(nsFunctionInfo::DroppedCallbackCount(), dropped) << "the slide-in's end is not written";
    ASSERT_TRUE(Logged("Zapisano stan gry!"));
    host.manager.DetachChild(saved.get());
    hoLocations.clear();
    saved.reset();

    // Loading runs from the screen's own update, which makes it the current screen.
    boost::shared_ptr<HoLocation> loaded = MakeHo();
    Update(1);
    loaded->Load();
    ASSERT_TRUE(Logged("Wczytano stan gry!"));
    const boost::shared_ptr<MinigamePointer> pointer = loaded->pointer;
    ASSERT_TRUE(pointer);
    ASSERT_TRUE(pointer->GetIcon());
    EXPECT_TRUE(pointer->GetIcon()->FindChildByPath("Look"));
    // The pointer and the gate go through one archive, so the pointer's target must be the very
    // gate object the location holds, not a second copy.
    EXPECT_EQ(pointer->GetTarget(), loaded->gate);
    EXPECT_EQ(loaded->gate->GetButton()->GetHoverCursor(), 13);
    // The slide is not saved: the icon rests where it ends.
    const Plox::PloxVector2 at = pointer->GetIcon()->GetTransform()->GetPosition();
    EXPECT_FLOAT_EQ(at.x, rest.x);
    EXPECT_FLOAT_EQ(at.y, rest.y);
    Update(50);
    // Switching off reaches the live location: the gate gets its own cursor back.
    pointer->mMinigamePointerEnable(false);
    EXPECT_EQ(loaded->gate->GetButton()->GetHoverCursor(), 1);
    EXPECT_FALSE(pointer->IsEnabled());
}
} // namespace
