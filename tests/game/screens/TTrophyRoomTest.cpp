/*
 * Opens the trophy room with different current profiles and checks its two views, the scrolling
 * list and the shelf with its hover areas, as well as how it closes. A test installs a profile
 * first, then opens the room, whose set-up reads that profile, and afterwards drives it by mouse
 * motion, keys, slider values or a direct paint. The shelf tests add a small mounted pack, so
 * positions and sizes are known exactly. Results come from the room's getters, the manager's
 * children and the pops and cursor recorded in `menuHost`.
 */
#include "MenuTestSupport.h"

#include "framework/base/PakInterface.h"
#include "framework/base/PakWriter.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/ActiveObject.h"
#include "game/core/PlayerProfile.h"
#include "game/core/TrophyBase.h"
#include "game/core/TrophyCatalogue.h"
#include "game/screens/TTrophyRoom.h"

namespace
{
using MenuTest::MenuFixture;

// A trophy that counts the rows it is asked to draw.
class CountingTrophy : public TrophyBase
{
public:
    // The counter belongs to the test, so both trophies of a test can add to the same number.
    explicit CountingTrophy(int id, int* rows) : mRows(rows) { SetID(id); }
    void DrawProgress(int, int, Plox::Graphics*) override { ++*mRows; }
    int* mRows;
};

// A trophy of that id, won or not.
class ShelfTrophy : public TrophyBase
{
public:
    ShelfTrophy(int id, bool won)
    {
        SetID(id);
        // Sets the won state directly, with no need to play towards the trophy.
        bFinished = won;
    }
    void DrawProgress(int, int, Plox::Graphics*) override {}
};

// The shelf: "Crys" (id 9) and "Eagle" (id 16) with 40 x 40 hover areas, the glow and the button
// places; the list scene holds only the button places.
const char* const kShelfScene = R"(<?xml version="1.0" encoding="utf-8"?>
<scene><root>
  <clip name="Crys" transx="200" transy="150"/><clip name="CrysC" transx="200" transy="300"/>
  <clip name="Eagle" transx="400" transy="150"/><clip name="EagleC" transx="400" transy="300"/>
  <clip name="glow" transx="5" transy="5"/>
  <clip name="ExitButton" transx="950" transy="700"/><clip name="ShowButton" transx="850" transy="700"/>
</root><variables>
  <struct name="CrysD" Width="40" Height="40"/><struct name="EagleD" Width="40" Height="40"/>
</variables></scene>)";
// An XML declaration must be the very first thing in a document, so the raw string opens directly
// on it with no line break.
const char* const kListScene = R"(<?xml version="1.0" encoding="utf-8"?>
<scene><root><clip name="ExitButton" transx="950" transy="700"/><clip name="ShowButton" transx="850" transy="700"/></root></scene>)";

// SetUp does not open the room, because each test must first choose the current profile, or none.
class TTrophyRoomTest : public MenuFixture
{
protected:
    void TearDown() override
    {
        // A test may never have opened the room, or the room may have left its manager already.
        if (room && room->GetManager() != nullptr)
            host.manager.DetachChild(room.get());
        room.reset();
        MenuFixture::TearDown();
    }
    // Inserts a new room and runs enough updates to finish its set-up. Set the current profile and
    // mount any pack before calling it.
    TTrophyRoom& Open()
    {
        room.reset(new TTrophyRoom(&host, &menuHost));
        room->mSelf = room;
        host.manager.InsertChild(room.get());
        Update(45);
        return *room;
    }
    // Paints the room straight into a memory image, without going through the manager.
    void PaintOnce()
    {
        Plox::MemoryImage frame;
        frame.Create(1024, 768);
        Plox::Graphics g(&frame);
        room->Paint(&g);
    }

    boost::shared_ptr<TTrophyRoom> room;
};

// The room on a small shelf of two trophies, read from a pack mounted where the game's data is.
class TrophyShelfTest : public TTrophyRoomTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, before the `folder` the pack is written to is used.
        TTrophyRoomTest::SetUp();
        Plox::PakWriter pak;
        std::string error;
        ASSERT_TRUE(pak.AddFile("SceneTrophies1.xml", kShelfScene, 0, error)) << error;
        ASSERT_TRUE(pak.AddFile("SceneTrophies2.xml", kListScene, 0, error)) << error;
        const std::string path = (folder.Path() / "Shelf.pak").string();
        ASSERT_TRUE(pak.WriteFile(path, error)) << error;
        // The prefix puts the two scenes under properties, and the mount must be in place before a
        // room opens.
        ASSERT_TRUE(GetPakInterface()->AddPakFile(path, "properties\\"));
    }
    void TearDown() override
    {
        // The room is released first, while the pack its scenes came from is still mounted.
        TTrophyRoomTest::TearDown();
        GetPakInterface()->UnmountAll();
    }
    // Crys won, Eagle not.
    void OpenWithCrysWon()
    {
        boost::shared_ptr<PlayerProfile> profile(new PlayerProfile);
        profile->AddTrophy(boost::shared_ptr<Trophy>(new ShelfTrophy(9, true)));
        profile->AddTrophy(boost::shared_ptr<Trophy>(new ShelfTrophy(16, false)));
        // Has to precede Open, since the areas are built at set-up and take their active state
        // from the trophies won.
        SetCurrentProfile(profile);
        Open();
        ASSERT_TRUE(room->GetShelfScene()->IsLoaded());
    }
    // Looks the clip up afresh at each call, so it also holds after a reload. The shelf scene must
    // be loaded.
    Clip& Glow() { return *room->GetShelfScene()->GetClipAs("_root.glow"); }
};

TEST_F(TrophyShelfTest, OnlyAWonTrophyGlowsUnderTheMouseAndOnlyOnTheShelf)
{
    OpenWithCrysWon();
    const boost::shared_ptr<ActiveObject> crys = room->GetHoverArea(9);
    const boost::shared_ptr<ActiveObject> eagle = room->GetHoverArea(16);
    ASSERT_TRUE(crys && eagle);
    EXPECT_TRUE(crys->mbActive);
    EXPECT_FALSE(eagle->mbActive);
    // The profile has no trophy 3 and the scene has no clip for it, yet the area exists and stays
    // inactive.
    ASSERT_TRUE(room->GetHoverArea(3)) << "every shelf name has its area";
    EXPECT_FALSE(room->GetHoverArea(3)->mbActive);
    EXPECT_FALSE(room->GetHoverArea(64));
    EXPECT_FALSE(room->GetHoverArea(-1));

    // The room opens on the list (its slider runs down the list): the shelf's areas do not
    // answer there.
    ASSERT_TRUE(room->IsListView());
    EXPECT_FALSE(room->GetSlider()->IsHorizontal());
    // This is the CrysC point itself, so only the list view can be what keeps the area from
    // answering.
    host.manager.DispatchMouseMotion(200, 300);
    EXPECT_FALSE(crys->mbHovered);

    room->NextView();
    ASSERT_FALSE(room->IsListView());
    // 5 right of and 10 below the CrysC point, so a glow placed at the mouse would not be at (200,
    // 300).
    host.manager.DispatchMouseMotion(205, 310);
    EXPECT_TRUE(crys->mbHovered);
    EXPECT_TRUE(Glow().IsVisible());
    EXPECT_EQ(Glow().GetTransform()->GetPosition(), Plox::PloxVector2(200.0f, 300.0f))
        << "the glow sits on the area, wherever the mouse entered it";
    // Far from both areas, so the glow has to go out.
    host.manager.DispatchMouseMotion(600, 500);
    EXPECT_FALSE(Glow().IsVisible());

    host.manager.DispatchMouseMotion(400, 300);
    EXPECT_FALSE(eagle->mbHovered);
    EXPECT_FALSE(Glow().IsVisible()) << "an un-won trophy does not glow";
}

TEST_F(TrophyShelfTest, EverySetUpBuildsItsAreasAfreshAndTheOldOnesLeave)
{
    OpenWithCrysWon();
    // A weak pointer, so that the test does not itself keep the old area alive.
    const boost::weak_ptr<ActiveObject> first = room->GetHoverArea(9);
    const std::size_t widgets = host.manager.GetChildren().size();
    // Eight rounds make even one widget left behind per set-up show in the child count.
    for (int i = 0; i < 8; ++i)
    {
        room->Reload();
        Update(45);
    }
    // Neither the room nor the manager may still hold the first area.
    EXPECT_TRUE(first.expired());
    ASSERT_TRUE(room->GetHoverArea(9));
    EXPECT_TRUE(room->GetHoverArea(9)->mbActive);
    EXPECT_EQ(host.manager.GetChildren().size(), widgets);
}

TEST_F(TrophyShelfTest, ASecondEscapeDuringTheFadeLeavesTheScreenBelowAlone)
{
    OpenWithCrysWon();
    room->OnKeyPressed(27);
    // Ten updates are still within the fade, so the second Escape arrives while the first is
    // pending.
    Update(10);
    room->OnKeyPressed(27);
    Update(60);
    // Each pop takes the top screen, so a second one would close the screen underneath.
    EXPECT_EQ(menuHost.pops, 1);
}

// Checks the row arithmetic on its own, then the same result through a real opening.
TEST_F(TTrophyRoomTest, NewestTrophyRowIsScrolledIntoView)
{
    const struct
    {
        int row;
        int offset;
        // The offset starts at 135 and falls by at most 2430. Row 5 gives 135 - 600 = -465 and the
        // fraction 600 / 2430, about 0.247; the last row, 18, gives 135 - 2430 = -2295 and 1.0.
        // Rows 0 and 1 need no scrolling.
        double value;
    } cases[] = {{0, 135, 0.0}, {1, 135, 0.0}, {5, -465, 600.0 / 2430.0}, {18, -2295, 1.0}};
    for (const auto& c : cases)
    {
        // No valid fraction is negative, so a value that was never written would show.
        double value = -1.0;
        EXPECT_EQ(TTrophyRoom::OffsetForNewest(c.row, &value), c.offset) << c.row;
        EXPECT_DOUBLE_EQ(value, c.value) << c.row;
    }

    boost::shared_ptr<PlayerProfile> profile(new PlayerProfile);
    // No such file is mounted, so all 19 trophies must be created without it.
    CreateTrophies(profile, "properties\\NoSuchTrophies.xml");
    ASSERT_EQ(profile->GetTrophies().size(), 19u);
    // Goes from list position to id, because the newest trophy is stored by id while scrolling
    // works on rows.
    profile->SetNewestTrophy(profile->GetTrophies()[5]->GetID());
    SetCurrentProfile(profile);
    Open();
    EXPECT_EQ(room->GetListOffset(), -465);
    EXPECT_DOUBLE_EQ(room->GetSlider()->GetValue(), 600.0 / 2430.0);
    // Opening the room uses up the newest mark, so a later visit does not scroll to it again.
    EXPECT_EQ(profile->GetNewestTrophy(), -1);
    // Slider fraction 0 is the top of the list, offset 135.
    room->OnSliderValue(TTrophyRoom::kSliderId, 0.0, 0.0);
    EXPECT_EQ(room->GetListOffset(), 135);
}

TEST_F(TTrophyRoomTest, ListDrawsTheActiveProfilesRowsAndNoneWithoutOne)
{
    int rows = 0;
    boost::shared_ptr<PlayerProfile> profile(new PlayerProfile);
    profile->AddTrophy(boost::shared_ptr<Trophy>(new CountingTrophy(3, &rows)));
    // Id 3 has a place on the shelf and id 40 has none.
    profile->AddTrophy(boost::shared_ptr<Trophy>(new CountingTrophy(40, &rows)));
    SetCurrentProfile(profile);
    Open();
    ASSERT_TRUE(room->IsListView());
    PaintOnce();
    EXPECT_EQ(rows, 2) << "an id without a shelf place still has its row";

    ClearCurrentProfile();
    PaintOnce();
    // The count would be 4 if the room went on drawing the profile it was opened with; it looks up
    // the current one when painting.
    EXPECT_EQ(rows, 2);
}

TEST_F(TTrophyRoomTest, SetUpWithoutAProfileShowsAnEmptyShelf)
{
    Open();
    EXPECT_EQ(room->GetListOffset(), 135);
    room->NextView();
    EXPECT_FALSE(room->IsListView());
    // Nothing is checked afterwards: the point is that painting the shelf without a profile
    // completes.
    PaintOnce();
}

TEST_F(TTrophyRoomTest, ShowButtonTogglesTheViewsAndTheSlider)
{
    Open();
    // View 1 is the list and view 0 the shelf; the slider shows only with the list.
    EXPECT_EQ(room->GetView(), 1);
    room->NextView();
    EXPECT_EQ(room->GetView(), 0);
    EXPECT_FALSE(room->GetSlider()->mVisible);
    room->NextView();
    EXPECT_EQ(room->GetView(), 1);
    EXPECT_TRUE(room->GetSlider()->mVisible);
    EXPECT_EQ(TTrophyRoom::TrophyNameOfId(9), "Crys");
    EXPECT_EQ(TTrophyRoom::TrophyNameOfId(11), "Wheel");
    // An id without a name gives an empty string.
    EXPECT_EQ(TTrophyRoom::TrophyNameOfId(19), "");
}

TEST_F(TTrophyRoomTest, EscapeClosesAfterTheFadeAndGivesTheCursorBack)
{
    // Set before opening and different from 0, so that giving it back can be told from leaving the
    // room's own cursor.
    menuHost.cursor = 3;
    Open();
    EXPECT_EQ(menuHost.cursor, 0);
    room->OnKeyPressed(27);
    // The key only starts the fade; the pop follows once the updates have run it out.
    EXPECT_EQ(menuHost.pops, 0);
    Update(60);
    EXPECT_EQ(menuHost.pops, 1);
    EXPECT_EQ(menuHost.cursor, 3);
}
} // namespace
