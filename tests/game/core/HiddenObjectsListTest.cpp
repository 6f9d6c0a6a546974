/*
 * Checks a hidden-objects list by itself: its counters and texts, its column layout, the way of an
 * item from the hand to its entry, and the screen's bookkeeping of its lists. A collected item
 * first waits as pending, then flies, and counts on landing; the last landing finishes the list.
 * Collect starts that path and Run moves the clock along it. Draw gives the panel its position and
 * refreshes the texts, so tests that look at either draw first. The rest covers the penalty for
 * hasty releases and items made together with their list.
 */
#include "HiddenObjectTestSupport.h"

#include "framework/graphics/Graphics.h"
#include "framework/scene/Clip.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/Inventory.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace
{
using HoTest::HoFixture;
using Entries = std::vector<std::tuple<std::wstring, std::string, int>>;

class HiddenObjectsListTest : public HoFixture
{
protected:
    // Draws the list with its clip at (x, y); the panel position follows.
    void Draw(HiddenObjectsList& list, float x = 100.0f, float y = 650.0f)
    {
        PloxTest::RecordingImage target(drawLog, 1024, 768);
        Plox::Graphics g(&target);
        Plox::PloxMatrix3 matrix;
        Plox::PloxMatrix3::MakeTranslation(matrix, x, y);
        list.Draw(&g, matrix);
    }

    std::vector<std::wstring> Displays(HiddenObjectsList& list)
    {
        // Display texts are brought up to date while drawing, so reading them without this call
        // could give old ones.
        Draw(list);
        std::vector<std::wstring> texts;
        for (const HiddenObjectsList::sHiddenType& entry : list.GetEntries())
            texts.push_back(entry.mDisplay);
        return texts;
    }

    // Collects a held item of the kind into the list.
    boost::shared_ptr<Item> Collect(HiddenObjectsList& list, const std::string& name, const std::string& kind)
    {
        // HeldItem fills the screen's hand and TryCollect takes the item out of that slot. The
        // returned pointer lets a test follow the item after it has left the hand.
        boost::shared_ptr<Item> item = HeldItem(name, kind);
        EXPECT_TRUE(list.TryCollect(screen->HeldItemSlot()));
        return item;
    }
};

TEST_F(HiddenObjectsListTest, EntriesShowTheirCounterOnlyAboveOne)
{
    const boost::shared_ptr<HiddenObjectsList> list =
        StartedList({{L"Vase", "VaseKind", 1}, {L"Gem", "GemKind", 4}});
    // A total of 1 shows the bare text, a total of 4 shows found/total, and each count below
    // raises the first number: 0/4 becomes 4/4 after four calls.
    EXPECT_EQ(Displays(*list), (std::vector<std::wstring>{L"Vase", L"Gem 0/4"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(list->CountFoundByName("GemKind"));
    EXPECT_EQ(Displays(*list), (std::vector<std::wstring>{L"Vase", L"Gem 4/4"}));
    list->SetCountersShown(false);
    EXPECT_EQ(Displays(*list), (std::vector<std::wstring>{L"Vase", L"Gem"}));
    EXPECT_FALSE(list->CountFoundByName("Nothing"));
}

TEST_F(HiddenObjectsListTest, EqualTextsFormOneEntryThatKeepsItsFirstKind)
{
    const boost::shared_ptr<HiddenObjectsList> list = GamesBase::CreateHiddenObjectsList(screen, "L");
    // The first call makes the entry with kind KeyA and total 1; the second has the same text, so
    // it raises the total to 2 and its KeyB is dropped. With one Rope that leaves 2 + 1 = 3 to
    // find.
    list->AddOrIncrementEntry(L"Key", "KeyA");
    list->AddOrIncrementEntry(L"Key", "KeyB");
    list->AddOrIncrementEntry(L"Rope", "RopeKind");
    ASSERT_EQ(list->GetEntries().size(), 2u);
    EXPECT_EQ(list->GetEntries()[0].miTotal, 2);
    EXPECT_EQ(list->GetEntries()[0].mObjectName, "KeyA");
    EXPECT_EQ(list->GetRemaining(), 3);
}

TEST_F(HiddenObjectsListTest, LayoutSpreadsColumnsOrCentresOne)
{
    struct Case
    {
        const char* what;
        Entries entries;
        int columnSize;
        // What is left of the panel width after both margins and the columns, divided by the gaps
        // and rounded down, with 5 as the least. Six columns: 710 - 40 - 660 = 10, over 5 gaps
        // gives 2, so 5 is used. Two columns of 10 px: 710 - 40 - 20 = 650 over one gap.
        int expectedSpacing;
        // Stays at 20 with several columns. A single column is centred by it: (710 - 30) / 2 =
        // 340.
        float expectedMarginX;
        // Centres the rows in the panel's height: one row gives (50 - 20) / 2 = 15 and three rows
        // (50 - 60) / 2 = -5, which starts above the panel.
        float expectedMarginY;
    };
    // 10 px per character, 20 px rows, a 710 x 50 panel, margins 20 before the layout.
    const Case cases[] = {
        {"four columns of \"Ruby 0/0\" (80 px): (710 - 40 - 320) / 3",
         {{L"Ruby", "a", 4}, {L"Opal", "b", 4}, {L"Jade", "c", 4}, {L"Onyx", "d", 4}},
         1,
         116,
         20.0f,
         15.0f},
        {"one column of three rows, the widest 30 px: centred",
         {{L"A", "a", 1}, {L"BB", "b", 1}, {L"CCC", "c", 1}},
         99,
         0,
         340.0f,
         -5.0f},
        {"two columns of 400 px, too wide for the panel: the spacing is raised to 5, the margin kept",
         {{std::wstring(40, L'x'), "a", 1}, {std::wstring(40, L'y'), "b", 1}},
         1,
         5,
         20.0f,
         15.0f},
        {"four columns of 170 px leave -10 px, -3 between them: raised to 5",
         {{std::wstring(17, L'a'), "a", 1},
          {std::wstring(17, L'b'), "b", 1},
          {std::wstring(17, L'c'), "c", 1},
          {std::wstring(17, L'd'), "d", 1}},
         1,
         5,
         20.0f,
         15.0f},
        {"six columns of 110 px leave 10 px, 2 between them: raised to 5",
         {{std::wstring(11, L'a'), "a", 1},
          {std::wstring(11, L'b'), "b", 1},
          {std::wstring(11, L'c'), "c", 1},
          {std::wstring(11, L'd'), "d", 1},
          {std::wstring(11, L'e'), "e", 1},
          {std::wstring(11, L'f'), "f", 1}},
         1,
         5,
         20.0f,
         15.0f},
        {"five columns of 110 px leave 120 px: 30 between them",
         {{L"Butterflies", "a", 1}, {L"Bone", "b", 1}, {L"Bowl", "c", 1}, {L"Diadem", "d", 1}, {L"Fish", "e", 1}},
         1,
         30,
         20.0f,
         15.0f},
        {"a column size below 1 is taken as 1", {{L"A", "a", 1}, {L"B", "b", 1}}, 0, 650, 20.0f, 15.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const boost::shared_ptr<HiddenObjectsList> list = GamesBase::CreateHiddenObjectsList(screen, "L");
        list->SetColumnSize(c.columnSize);
        // The layout starts from this margin and may overwrite it, so it is set before LayOut, as
        // are the column size and the entries.
        list->SetUniformMargin(20);
        for (const auto& [text, kind, count] : c.entries)
            list->AddEntry(text, kind, count);
        list->LayOut();
        // The layout never changes the entries per column (a saved list keeps what it was given).
        EXPECT_EQ(list->GetColumnSize(), std::max(1, c.columnSize));
        EXPECT_EQ(list->GetColumnSpacing(), c.expectedSpacing);
        EXPECT_FLOAT_EQ(list->GetMargin().x, c.expectedMarginX);
        EXPECT_FLOAT_EQ(list->GetMargin().y, c.expectedMarginY);
    }
}

// Every entry is drawn whole, never wrapped nor cut, in its column: entry i at the panel's corner
// plus the margins, (spacing + widest text) x (i / column size) across and a row height x
// (i % column size) down, also where the texts run past the panel or into the next column.
TEST_F(HiddenObjectsListTest, EveryEntryIsDrawnWholeInItsColumn)
{
    struct Case
    {
        const char* what;
        Entries entries;
        int columnSize;
        std::vector<std::wstring> drawn;
    };
    const std::wstring name60(60, L'v');
    const std::wstring name30(30, L'w');
    const Case cases[] = {
        {"four short entries in four columns",
         {{L"Bat", "a", 3}, {L"Bird", "b", 3}, {L"Spider", "c", 3}, {L"Snake", "d", 3}},
         1,
         {L"Bat 0/3", L"Bird 0/3", L"Spider 0/3", L"Snake 0/3"}},
        {"ten entries in columns of two",
         {{L"Elem1", "1", 1}, {L"Elem2", "2", 1}, {L"Elem3", "3", 1}, {L"Elem4", "4", 1}, {L"Elem5", "5", 1},
          {L"Elem6", "6", 1}, {L"Elem7", "7", 1}, {L"Elem8", "8", 1}, {L"Elem9", "9", 1}, {L"Elem10", "10", 1}},
         2,
         {L"Elem1", L"Elem2", L"Elem3", L"Elem4", L"Elem5", L"Elem6", L"Elem7", L"Elem8", L"Elem9", L"Elem10"}},
        {"three entries too wide for the panel, 5 px apart",
         {{name60, "a", 4}, {name60, "b", 4}, {name30, "c", 4}},
         1,
         {name60 + L" 0/4", name60 + L" 0/4", name30 + L" 0/4"}},
        {"one entry wider than the panel", {{std::wstring(80, L'o'), "a", 1}}, 99, {std::wstring(80, L'o')}},
    };
    // The list's font with the same metrics, writing what it draws into the log.
    PloxTest::RecordingFont writing{&drawLog, 15, 20, 10};
    // The font is set on the class, not on one list, so it is exchanged here to record the text
    // and put back at the end, before the local font goes out of scope.
    HiddenObjectsList::SetFont(&writing);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const boost::shared_ptr<HiddenObjectsList> list = GamesBase::CreateHiddenObjectsList(screen, "L");
        list->SetColumnSize(c.columnSize);
        for (const auto& [text, kind, count] : c.entries)
            list->AddEntry(text, kind, count);
        list->LayOut();
        list->Start();
        drawLog.clear();
        Draw(*list, 157.0f, 700.0f);
        std::vector<std::wstring> drawn;
        std::size_t index = 0;
        // The distance between the left edges of neighbouring columns: the widest text plus the
        // spacing, the same for all columns even when their own texts are narrower.
        const int step = list->GetColumnSpacing() + list->GetMaxTextWidth();
        for (const PloxTest::DrawRecord& record : drawLog)
        {
            if (record.op != "Text")
                continue;
            drawn.push_back(record.text);
            // Entries fill a column downwards before the next one begins: with two per column,
            // entry 5 (counted from 0) lies in column 5 / 2 = 2, row 5 % 2 = 1. The case's column
            // size must be at least 1, as it divides.
            const int column = int(index) / c.columnSize;
            const int row = int(index) % c.columnSize;
            // The record is at the baseline: the first 15 px (the font's ascent) plus the margin
            // below the panel's top.
            EXPECT_EQ(record.rect.mX, float(157 + int(list->GetMargin().x) + step * column)) << record.text;
            EXPECT_EQ(record.rect.mY, float(700 + int(15.0f + list->GetMargin().y) + 20 * row)) << record.text;
            ++index;
        }
        // One record per entry with the full text: a wrapped entry would add records, a cut one
        // would differ.
        EXPECT_EQ(drawn, c.drawn);
    }
    HiddenObjectsList::SetFont(&font);
}

TEST_F(HiddenObjectsListTest, AnItemCountsOnlyWhenItLandsAndTheLastLandingFinishes)
{
    const boost::shared_ptr<HiddenObjectsList> list =
        StartedList({{L"Key", "KeyKind", 1}, {L"Coin", "CoinKind", 2}});
    int finished = 0;
    list->SetOnFinished([&] { ++finished; });
    // Places the panel at x = 100 before the first flight, whose landing place is checked below.
    Draw(*list);
    EXPECT_EQ(screen->Played(HiddenObjectsList::kSearchStartSound), 1);

    const boost::shared_ptr<Item> key = Collect(*list, "Key1", "KeyKind");
    EXPECT_FALSE(screen->GetHeldItem());
    EXPECT_EQ(list->GetPending().size(), 1u);
    // The waiting item has left the hand but not yet counted: it wears its slot picture and its
    // button is off, so it cannot be clicked a second time.
    EXPECT_EQ(key->GetCurrentImage(), key->GetPicture(eItemInSlot));
    EXPECT_TRUE(key->GetButton()->IsDisabled());

    Run(1.0f);
    EXPECT_NEAR(key->mfScale, 1.3f, 0.01f);
    // The wait lasts about two seconds: after 1 s the item has swollen to 1.3, after 2.05 s it has
    // left the pending items and flies.
    Run(1.05f);
    EXPECT_TRUE(list->GetPending().empty());
    ASSERT_EQ(list->GetFlying().size(), 1u);
    EXPECT_EQ(key->GetCurrentImage(), key->GetPicture(eItemHeld));
    EXPECT_EQ(list->GetEntries()[0].miFound, 0);

    Run(1.5f);
    EXPECT_TRUE(list->GetFlying().empty());
    EXPECT_EQ(list->GetEntries()[0].miFound, 1);
    // Landed next to the first entry of the panel.
    const Plox::PloxVector2 at = key->GetTransform()->GetAbsolutePosition();
    EXPECT_NEAR(at.x, 100.0f + list->GetMargin().x + 10.0f, 1.5f);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(list->IsActive());

    // Both coins are on their way at once. The list needs 1 + 2 = 3 landings, so the callback
    // comes once, with the last.
    Collect(*list, "Coin1", "CoinKind");
    Collect(*list, "Coin2", "CoinKind");
    Run(4.0f);
    EXPECT_EQ(list->GetEntries()[1].miFound, 2);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(list->IsCompleted());
    EXPECT_FALSE(list->IsActive());
    EXPECT_EQ(screen->Played(HiddenObjectsList::kCompletionSound), 1);

    // A completed list stays finished.
    list->Start();
    EXPECT_FALSE(list->IsActive());
    HeldItem("Coin3", "CoinKind");
    // The kind is wanted, but the finished list refuses it and leaves it in the hand.
    EXPECT_FALSE(list->TryCollect(screen->HeldItemSlot()));
    EXPECT_TRUE(screen->GetHeldItem());
}

TEST_F(HiddenObjectsListTest, UnwantedOrEarlyItemsStayInTheHand)
{
    const boost::shared_ptr<HiddenObjectsList> list = GamesBase::CreateHiddenObjectsList(screen, "L");
    list->AddEntry(L"Key", "KeyKind", 1);
    HeldItem("Key1", "KeyKind");
    EXPECT_FALSE(list->TryCollect(screen->HeldItemSlot())) << "not started";
    list->Start();
    HeldItem("Rope", "RopeKind");
    EXPECT_FALSE(list->TryCollect(screen->HeldItemSlot())) << "unwanted kind";
    // Each HeldItem call replaces what the hand held; this one differs from KeyKind in case alone.
    HeldItem("Key2", "keykind");
    EXPECT_FALSE(list->TryCollect(screen->HeldItemSlot())) << "kinds match exactly";
    EXPECT_TRUE(screen->GetHeldItem());
}

TEST_F(HiddenObjectsListTest, SwellingAndOverfullEntriesFollowTheirCounts)
{
    // A pending item restored from a later clock flies at once.
    {
        const boost::shared_ptr<HiddenObjectsList> list = StartedList({{L"Gem", "GemKind", 1}});
        Collect(*list, "Gem1", "GemKind");
        // With the clock 5 s behind the moment of collecting, waiting for it to catch up would
        // take over 5 s; the list launches the item on the next update instead.
        clock -= 5.0f;
        Update(1);
        EXPECT_TRUE(list->GetPending().empty());
        EXPECT_EQ(list->GetFlying().size(), 1u);
    }
    // Two entries of one kind: the item flies to the first and counts for both.
    {
        const boost::shared_ptr<HiddenObjectsList> list =
            StartedList({{L"A", "GemKind", 1}, {L"B", "GemKind", 1}});
        Collect(*list, "Gem2", "GemKind");
        Run(4.0f);
        // One landing raises both entries, so a single item meets the two totals of 1.
        EXPECT_EQ(list->GetEntries()[0].miFound, 1);
        EXPECT_EQ(list->GetEntries()[1].miFound, 1);
        EXPECT_TRUE(list->IsCompleted());
    }
    // A complete entry still takes its kind, and the list may end with other entries open.
    {
        const boost::shared_ptr<HiddenObjectsList> list =
            StartedList({{L"Gem", "GemKind", 1}, {L"Coin", "CoinKind", 1}});
        Collect(*list, "Gem3", "GemKind");
        Collect(*list, "Gem4", "GemKind");
        Run(4.0f);
        // Two gems against totals of 1 + 1 = 2 bring the remainder to 0. Completion goes by that
        // sum and not by the single entries, so Coin stays at 0.
        EXPECT_EQ(list->GetEntries()[0].miFound, 2);
        EXPECT_EQ(list->GetEntries()[1].miFound, 0);
        EXPECT_EQ(list->GetRemaining(), 0);
        EXPECT_TRUE(list->IsCompleted());
    }
}

TEST_F(HiddenObjectsListTest, FiveQuickReleasesThrowTheCursorTowardsTheCentre)
{
    std::uint32_t next = 0;
    HiddenObjectsList::SetRandomSource([&next] { return next++; });
    host.mouseX = 100;
    host.mouseY = 100;
    struct Case
    {
        const char* name;
        std::vector<float> gaps; // seconds before each release
        bool hidden;
        bool otherSubGame;
        bool collectInBetween;
        bool thrown;
    };
    const Case cases[] = {
        {"five quick releases", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, false, false, false, true},
        {"gaps just under two seconds", {1.9f, 1.9f, 1.9f, 1.9f, 1.9f}, false, false, false, true},
        {"a long gap starts again", {0.5f, 0.5f, 2.5f, 0.5f, 0.5f}, false, false, false, false},
        {"hidden list", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, true, false, false, false},
        {"another sub-game", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, false, true, false, false},
        {"a collection in between", {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, false, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        screen->SetActiveSubGame(sub.get());
        const boost::shared_ptr<HiddenObjectsList> list = StartedList({{L"Gem", "GemKind", 9}});
        list->mSetActive(!c.hidden);
        if (c.otherSubGame)
            screen->SetActiveSubGame(other.get());
        screen->sounds.clear();
        Run(3.0f);
        // The fifth release throws if no gap reaches the limit. With 2.5 s before the third, the
        // count begins anew and reaches 3; a collection before the third likewise leaves too few.
        for (std::size_t i = 0; i < c.gaps.size(); ++i)
        {
            Run(c.gaps[i]);
            if (c.collectInBetween && i == 2)
                Collect(*list, "Gem" + std::to_string(i), "GemKind");
            Release();
        }
        EXPECT_EQ(screen->IsMouseMoving(), c.thrown);
        EXPECT_EQ(screen->Played(HiddenObjectsList::kPenaltySound), c.thrown ? 1 : 0);
        if (c.thrown)
        {
            host.warps.clear();
            Run(1.1f);
            EXPECT_FALSE(screen->IsMouseMoving());
            ASSERT_FALSE(host.warps.empty());
            // Towards the centre by 220 to 290 pixels on each axis.
            EXPECT_GE(host.warps.back().first, 100 + 215);
            EXPECT_LE(host.warps.back().first, 100 + 290);
            EXPECT_GE(host.warps.back().second, 100 + 215);
            EXPECT_LE(host.warps.back().second, 100 + 290);
        }
        list->Finish(false);
    }
}

TEST_F(HiddenObjectsListTest, AListDestroyedMidSearchEndsItsTimer)
{
    boost::shared_ptr<HiddenObjectsList> list = StartedList({{L"Gem", "GemKind", 1}});
    const auto hasTimer = [this]
    {
        for (const GamesBase::sSimpleTimer& timer : screen->GetTimers())
            if (timer.msName == "TestList")
                return true;
        return false;
    };
    EXPECT_TRUE(hasTimer());
    // Drops the sole strong reference, so the destructor runs here; it has to end the timer, which
    // would otherwise outlive the list, and must not sound a completion.
    list.reset();
    EXPECT_FALSE(hasTimer());
    EXPECT_EQ(screen->Played(HiddenObjectsList::kCompletionSound), 0);
}

TEST_F(HiddenObjectsListTest, TheScreenKeepsWeakReferencesToItsLists)
{
    EXPECT_FALSE(GamesBase::CreateHiddenObjectsList({}, "None"));
    const boost::shared_ptr<HiddenObjectsList> first = GamesBase::CreateHiddenObjectsList(screen, "First");
    boost::shared_ptr<HiddenObjectsList> gone = GamesBase::CreateHiddenObjectsList(screen, "Gone");
    const boost::shared_ptr<HiddenObjectsList> last = GamesBase::CreateHiddenObjectsList(screen, "Last");
    // Creating a list already registers it, so this second adding must leave the number at 3.
    screen->AddHiddenObjectsList(first);
    EXPECT_EQ(screen->GetHiddenObjectsLists().size(), 3u);
    gone.reset();
    EXPECT_FALSE(screen->FindHiddenObjectsList("Gone"));
    EXPECT_EQ(screen->FindHiddenObjectsList("Last"), last);
    // Adding again drops the expired entry met on the way.
    screen->AddHiddenObjectsList(last);
    EXPECT_EQ(screen->GetHiddenObjectsLists().size(), 2u);
    screen->RemoveHiddenObjectsList(first);
    EXPECT_FALSE(screen->FindHiddenObjectsList("First"));
    // Last is still alive here, so it is Unload itself that empties the bookkeeping.
    screen->Unload();
    EXPECT_TRUE(screen->GetHiddenObjectsLists().empty());
}

TEST_F(HiddenObjectsListTest, APickedUpItemGoesToTheFirstListThatWantsIt)
{
    const boost::shared_ptr<HiddenObjectsList> list = StartedList({{L"Key", "KeyKind", 1}});
    // An active inventory could take the item too; the list has to come first.
    screen->GetInventory()->mSetActive(true);
    const boost::shared_ptr<Item> key = PlacedItem("Key1", "KeyKind", 300.0f, 200.0f);
    ASSERT_TRUE(screen->PickUpItem(key));
    EXPECT_FALSE(screen->GetHeldItem());
    EXPECT_EQ(list->GetPending().size(), 1u);
    EXPECT_FALSE(screen->GetInventory()->HoldsItem(key->miId));
}

TEST_F(HiddenObjectsListTest, SceneItemsOfOneTextCountInOneEntry)
{
    HoItemDesc desc;
    desc.layerImage = desc.icon = desc.texture = "item.tex";
    desc.typeName = "Cup";
    // The two items differ by name but share the text Cup, so the first makes the entry and the
    // second raises its total to 2. The entry's kind comes from typeName.
    for (const char* name : {"Cup1", "Cup2"})
    {
        desc.name = name;
        EXPECT_TRUE(screen->CreateHiddenObjectItem(desc, "_root", "HoList", L"Cup"));
    }
    // The first list made for the scene's items is the screen's own; it is neither placed nor started.
    EXPECT_EQ(screen->GetItemListName(), "HoList");
    const boost::shared_ptr<HiddenObjectsList> list = screen->GetItemList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->GetEntries().size(), 1u);
    EXPECT_EQ(list->GetEntries()[0].miTotal, 2);
    EXPECT_EQ(list->GetEntries()[0].mObjectName, "Cup");
    EXPECT_FALSE(list->IsActive());

    // A list of another name gets a clip of its own and starts at once.
    desc.name = "Bell";
    EXPECT_TRUE(screen->CreateHiddenObjectItem(desc, "_root", "Other", L"Bell"));
    const boost::shared_ptr<HiddenObjectsList> second = screen->FindHiddenObjectsList("Other");
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->IsActive());
    const boost::shared_ptr<Clip> clip = sub->mScene->GetClipAs("_root.Other");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->GetContent(), second);
    // Nothing in this test sets a position for the new clip, so (400, 600) is its default place.
    EXPECT_FLOAT_EQ(clip->GetPosition().x, 400.0f);
    EXPECT_FLOAT_EQ(clip->GetPosition().y, 600.0f);

    // The list pointer held above is still alive, so the empty result comes from the forgotten
    // name, not from an expired list.
    screen->SetSceneListActive(false);
    EXPECT_EQ(screen->GetItemListName(), "");
    EXPECT_FALSE(screen->GetItemList());
    desc.name = "Missing";
    // An icon that cannot be found makes the creation fail as a whole.
    desc.icon = "no.such.image";
    EXPECT_FALSE(screen->CreateHiddenObjectItem(desc, "_root", "HoList", L"Cup"));
}
} // namespace
