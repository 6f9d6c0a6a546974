/*
 * Drives one HOSubgame on a take-and-use screen through loading, entering, finding, leaving and
 * completion. Load writes a scene of four elements, builds the sub-game from it and returns to the
 * plain one; Enter and Leave switch the screen's active sub-game and then report it through Start.
 * Find puts an item straight into the screen's hand and offers it. Landing and fading take clock
 * time, so the tests run updates between the steps.
 */
#include "HiddenObjectTestSupport.h"

#include "framework/graphics/Graphics.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "game/core/HOSubgame.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PlayerProfile.h"

namespace
{
// Four elements, the first two under one text; the start hint and cursor lines are filled in
// by the tests.
std::string HoScene(const std::string& extra)
{
    std::string scene = R"(<?xml version="1.0" encoding="utf-8"?>
<scene><root>
  <clip name="Menu"/><clip name="Items"/><clip name="List" transx="157" transy="700"/>
  <clip name="Element1" transx="100" transy="100"/><clip name="Element2" transx="200" transy="120"/>
  <clip name="Element3" transx="300" transy="140"/><clip name="Element4" transx="400" transy="160"/>
</root><variables>
  <var name="ElementsCount" value="4"/>
  <var name="Element1Name" value="Kubek"/><var name="Element1Type" value="Cup"/>
  <var name="Element2Name" value="Kubek"/><var name="Element2Type" value="Cup"/>
  <var name="Element3Name" value="Dzwonek"/><var name="Element3Type" value="Bell"/>
  <var name="Element4Name" value="Pioro"/><var name="Element4Type" value="Pen"/>
  <struct name="Element1Def" Tex="item.tex" Icon="item.icon" Lay="item.lay"/>
  <struct name="Element2Def" Tex="item.tex" Icon="item.icon" Lay="item.lay"/>
  <struct name="Element3Def" Tex="item.tex" Icon="item.icon" Lay="item.lay"/>
  <struct name="Element4Def" Tex="item.tex" Icon="item.icon" Lay="item.lay"/>
)";
    // The raw string stops inside the variables element, so extra must hold complete variable
    // elements such as the LocationStartHint line; an empty text leaves the plain four-element
    // scene.
    return scene + extra + "</variables></scene>";
}

class HOSubgameTest : public HoTest::HoFixture
{
protected:
    void SetUp() override
    {
        HoTest::HoFixture::SetUp();
        host.texts = {{"HO_TUT_LAUNCH", L"launch"},
                      {"HO_TUT_LIST", L"list"},
                      {"HO_TUT_FIND", L"find"},
                      {"HO_TUT_FOUND", L"found"}};
    }
    void TearDown() override
    {
        // The search goes before the base fixture releases the screen and the sub-games it works
        // on.
        ho.reset();
        HoTest::HoFixture::TearDown();
    }

    // The sub-game loaded from the scene, back on the main sub-game.
    HOSubgame& Load(const std::string& extra = "")
    {
        // A further Load within a test replaces the earlier search, but finished keeps counting
        // across them.
        ho = std::make_unique<HOSubgame>();
        ho->LoadElements(dir.Write("hoscene.xml", HoScene(extra)), screen);
        ho->SetOnFinished([this] { ++finished; });
        screen->SetActiveSubGame(sub.get());
        return *ho;
    }
    void Enter()
    {
        screen->SetActiveSubGame(&ho->GetSubGame());
        ho->Start(&ho->GetSubGame());
    }
    void Leave()
    {
        screen->SetActiveSubGame(sub.get());
        // Leaving is reported by the same Start, given a sub-game other than the search's own.
        ho->Start(sub.get());
    }
    ScreenTest::RecordingHud& Hud() { return *spawner->last; }

    // Picks up the element's item in the hidden-object scene and offers it.
    void Find(const std::string& element)
    {
        // Finds the item by its name alone and bypasses PickUpItem, so just the search's own
        // OfferHeldItem decides. A missing item ends this helper through ASSERT_NE, while the
        // calling test runs on.
        const BaseObjectHandle handle = BaseObject::FindByName(element);
        Item* item = dynamic_cast<Item*>(handle.Get());
        ASSERT_NE(item, nullptr) << element;
        screen->HeldItemSlot() = item->LockSelfAs<Item>();
        ho->OfferHeldItem();
    }

    std::unique_ptr<HOSubgame> ho;
    int finished = 0;
};

TEST_F(HOSubgameTest, ElementsSharingATextFormOneCountedEntry)
{
    HOSubgame& game = Load();
    ASSERT_TRUE(game.IsReady());
    EXPECT_FALSE(game.IsEntered());
    EXPECT_EQ(game.GetElements().size(), 4u);
    const boost::shared_ptr<HiddenObjectsList> list = game.GetList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetName(), "HOSubGame");
    // The two Kubek elements share one entry with a total of 2; Dzwonek and Pioro add one each, so
    // four elements give three entries.
    ASSERT_EQ(list->GetEntries().size(), 3u);
    EXPECT_EQ(list->GetEntries()[0].mText, L"Kubek");
    EXPECT_EQ(list->GetEntries()[0].miTotal, 2);
    EXPECT_TRUE(list->mbStrikeFound);
    EXPECT_EQ(host.textFiles, std::vector<std::string>{"properties\\localized\\Tutorial.xml"});
    // The list, the HUD and the objects hang in the scene's placeholders.
    Scene& scene = *game.GetSubGame().mScene;
    EXPECT_EQ(scene.GetClipAs("_root.List")->GetContent(), list);
    EXPECT_EQ(scene.GetClipAs("_root.Menu")->GetContent(), screen->GetHud());
    EXPECT_EQ(scene.GetClipAs("_root.Items")->GetContent(), game.GetSubGame().mObjects);
    // Each element's item lies at its clip.
    ASSERT_TRUE(game.GetTutorialItem());
    EXPECT_EQ(game.GetTutorialItem()->msName, "Element1");
    EXPECT_EQ(game.GetTutorialItem()->msType, "Cup");
    EXPECT_FLOAT_EQ(game.GetTutorialItem()->GetTransform()->GetAbsolutePosition().x, 100.0f);

    // Shown in the HUD's hidden-object mode: "Kubek 0/2".
    Enter();
    PloxTest::RecordingImage target(drawLog, 1024, 768);
    Plox::Graphics g(&target);
    // Drawing fills in the display text and moves the list to its clip at x = 157, so both are
    // read after it.
    scene.Draw(&g);
    EXPECT_EQ(list->GetEntries()[0].mDisplay, L"Kubek 0/2");
    EXPECT_FLOAT_EQ(list->GetPosition().x, 157.0f);
}

TEST_F(HOSubgameTest, EnteringSwitchesTheHudAndTheInventoryOnlyOnce)
{
    Load();
    // The inventory is switched on first, so that its going off on entry and coming back on
    // leaving can be seen.
    screen->GetInventory()->mSetActive(true);
    Enter();
    EXPECT_TRUE(ho->IsEntered());
    EXPECT_EQ(Hud().hudMode, 1);
    EXPECT_TRUE(ho->GetList()->IsShown()) << "shown once the HUD has switched";
    EXPECT_TRUE(ho->GetList()->IsActive());
    EXPECT_FALSE(screen->GetInventory()->mbActive);
    EXPECT_EQ(screen->Played(HiddenObjectsList::kSearchStartSound), 1);

    ho->Start(&ho->GetSubGame());
    EXPECT_EQ(screen->Played(HiddenObjectsList::kSearchStartSound), 1) << "a second start changes nothing";

    Leave();
    EXPECT_FALSE(ho->IsEntered());
    EXPECT_TRUE(screen->GetInventory()->mbActive);
    Enter();
    EXPECT_EQ(screen->Played(HiddenObjectsList::kSearchStartSound), 2)
        << "entering again restarts the search";
}

TEST_F(HOSubgameTest, TheStartHintReplacesTheTutorialWhichRunsOncePerPlayer)
{
    // With a start hint: a message box, and the tutorial never runs for this scene.
    Load(R"(<var name="LocationStartHint" value="Znajdz przedmioty."/>)");
    Enter();
    ASSERT_TRUE(screen->IsMessageBoxShowing());
    EXPECT_EQ(screen->GetMessageBoxHint()->GetText(), L"Znajdz przedmioty.");
    EXPECT_FALSE(ho->GetTutorialItem());

    // Without one the tutorial starts with its first text, through to the item to click.
    screen->ClearMessageState();
    // A new profile has no completed games, so the tutorial may run; showing its first text does
    // not yet mark it as completed.
    const boost::shared_ptr<PlayerProfile> profile = boost::shared_ptr<PlayerProfile>(new PlayerProfile);
    SetCurrentProfile(profile);
    Load();
    Enter();
    ASSERT_TRUE(screen->IsMessageBoxShowing());
    EXPECT_EQ(screen->GetMessageBoxHint()->GetText(), L"launch");
    EXPECT_TRUE(ho->GetTutorialItem());
    EXPECT_FALSE(profile->HasCompletedGame("HOTutorial"));

    // A player who has seen it gets no tutorial.
    screen->ClearMessageState();
    profile->AddCompletedGame("HOTutorial");
    Load();
    // Entering without a tutorial must leave this text alone; a new message box would replace the
    // marker.
    screen->HighlightPosition(L"marker", 0.0f);
    Enter();
    EXPECT_EQ(screen->GetMessageBoxHint()->GetText(), L"marker");
}

TEST_F(HOSubgameTest, OnlyWantedItemsOfTheActiveSceneAreTaken)
{
    Load();
    Enter();
    // Made from an element's description under a kind the list does not want.
    const boost::shared_ptr<Item> rope = screen->CreateItem("Rope", "Rope", "Element1Def");
    ASSERT_TRUE(rope);
    screen->HeldItemSlot() = rope;
    ho->OfferHeldItem();
    EXPECT_EQ(screen->GetHeldItem(), rope) << "an unwanted kind stays in the hand";

    Leave();
    // The offer is refused while the plain sub-game is active, and the same element can be found
    // again after entering.
    Find("Element3");
    EXPECT_TRUE(screen->GetHeldItem()) << "another sub-game is active";
    EXPECT_TRUE(ho->GetList()->GetPending().empty());

    Enter();
    Find("Element3");
    EXPECT_FALSE(screen->GetHeldItem());
    EXPECT_EQ(ho->GetList()->GetPending().size(), 1u);
}

TEST_F(HOSubgameTest, TheLastLandingRunsTheLocationsCallbackAfterTheFade)
{
    Load();
    Enter();
    // The four items are collected at one moment. After 2 s none has landed; the bounded loop then
    // allows up to 300 updates, 3 s, for the last one.
    for (const char* element : {"Element1", "Element2", "Element3", "Element4"})
        Find(element);
    Run(2.0f);
    EXPECT_FALSE(ho->IsCompleted()) << "nothing has landed yet";
    for (int i = 0; i < 300 && !ho->IsCompleted(); ++i)
        Update(1);
    ASSERT_TRUE(ho->IsCompleted());
    EXPECT_EQ(finished, 0) << "the callback waits for the fade";
    // Completion and callback are two moments: the flag is set first, and one further second
    // brings the single call.
    Run(1.0f);
    EXPECT_EQ(finished, 1);

    // A completed search starts no more.
    Leave();
    Enter();
    // The count of 1 is from the first entry; the completed search plays no start sound on coming
    // back.
    EXPECT_EQ(screen->Played(HiddenObjectsList::kSearchStartSound), 1);
}

TEST_F(HOSubgameTest, TheCustomCursorShowsOnlyWhileTheHudIsAway)
{
    Plox::MemoryImage cursorImage;
    // The picture must be known to the host before Load, which puts it into the cursor slot.
    host.images["IMAGE_CURSOR_HO"] = &cursorImage;
    Load(
        R"(<var name="UseCustomCursor" value="true"/><var name="CustomCursorImage" value="IMAGE_CURSOR_HO"/>)");
    EXPECT_EQ(host.cursorImages[HOSubgame::kCursorSlot], &cursorImage);
    ho->Update();
    EXPECT_EQ(host.cursor, -1) << "not entered: no cursor chosen";
    Enter();
    struct Case
    {
        bool menuOpen;
        bool customCursors;
        int cursor;
    };
    // Of the three cases just the first, menu closed and custom cursors allowed, picks cursor 15;
    // an open menu or disallowed custom cursors give 0.
    for (const Case& c : {Case{false, true, 15}, Case{true, true, 0}, Case{false, false, 0}})
    {
        Hud().menuOpen = c.menuOpen;
        host.customCursors = c.customCursors;
        ho->Update();
        EXPECT_EQ(host.cursor, c.cursor);
    }
    // A cursor picture lost meanwhile is given back.
    host.cursorImages.clear();
    ho->Update();
    EXPECT_EQ(host.cursorImages[HOSubgame::kCursorSlot], &cursorImage);
    ho.reset();
    // Destroying the search empties its slot, so the host keeps no picture there.
    EXPECT_EQ(host.cursorImages[HOSubgame::kCursorSlot], nullptr);
}
} // namespace
