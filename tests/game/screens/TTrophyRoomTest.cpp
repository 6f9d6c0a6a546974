#include "MenuTestSupport.h"

#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/widgets/Slider.h"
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
    explicit CountingTrophy(int id, int* rows) : mRows(rows) { SetID(id); }
    void DrawProgress(int, int, Plox::Graphics*) override { ++*mRows; }
    int* mRows;
};

class TTrophyRoomTest : public MenuFixture
{
protected:
    void TearDown() override
    {
        if (room && room->GetManager() != nullptr)
            host.manager.DetachChild(room.get());
        room.reset();
        MenuFixture::TearDown();
    }
    TTrophyRoom& Open()
    {
        room.reset(new TTrophyRoom(&host, &menuHost));
        room->mSelf = room;
        host.manager.InsertChild(room.get());
        Update(45);
        return *room;
    }
    void PaintOnce()
    {
        Plox::MemoryImage frame;
        frame.Create(1024, 768);
        Plox::Graphics g(&frame);
        room->Paint(&g);
    }

    boost::shared_ptr<TTrophyRoom> room;
};

TEST_F(TTrophyRoomTest, NewestTrophyRowIsScrolledIntoView)
{
    const struct
    {
        int row;
        int offset;
        double value;
    } cases[] = {{0, 135, 0.0}, {1, 135, 0.0}, {5, -465, 600.0 / 2430.0}, {18, -2295, 1.0}};
    for (const auto& c : cases)
    {
        double value = -1.0;
        EXPECT_EQ(TTrophyRoom::OffsetForNewest(c.row, &value), c.offset) << c.row;
        EXPECT_DOUBLE_EQ(value, c.value) << c.row;
    }

    boost::shared_ptr<PlayerProfile> profile(new PlayerProfile);
    CreateTrophies(profile, "properties\\NoSuchTrophies.xml");
    ASSERT_EQ(profile->GetTrophies().size(), 19u);
    profile->SetNewestTrophy(profile->GetTrophies()[5]->GetID());
    SetCurrentProfile(profile);
    Open();
    EXPECT_EQ(room->GetListOffset(), -465);
    EXPECT_DOUBLE_EQ(room->GetSlider()->GetValue(), 600.0 / 2430.0);
    EXPECT_EQ(profile->GetNewestTrophy(), -1);
    room->OnSliderValue(TTrophyRoom::kSliderId, 0.0, 0.0);
    EXPECT_EQ(room->GetListOffset(), 135);
}

TEST_F(TTrophyRoomTest, ListDrawsTheActiveProfilesRowsAndNoneWithoutOne)
{
    int rows = 0;
    boost::shared_ptr<PlayerProfile> profile(new PlayerProfile);
    profile->AddTrophy(boost::shared_ptr<Trophy>(new CountingTrophy(3, &rows)));
    profile->AddTrophy(boost::shared_ptr<Trophy>(new CountingTrophy(40, &rows)));
    SetCurrentProfile(profile);
    Open();
    ASSERT_TRUE(room->IsListView());
    PaintOnce();
    EXPECT_EQ(rows, 2) << "an id without a shelf place still has its row";

    ClearCurrentProfile();
    PaintOnce();
    EXPECT_EQ(rows, 2);
}

TEST_F(TTrophyRoomTest, SetUpWithoutAProfileShowsAnEmptyShelf)
{
    Open();
    EXPECT_EQ(room->GetListOffset(), 135);
    room->NextView();
    EXPECT_FALSE(room->IsListView());
    PaintOnce();
}

TEST_F(TTrophyRoomTest, ShowButtonTogglesTheViewsAndTheSlider)
{
    Open();
    EXPECT_EQ(room->GetView(), 1);
    room->NextView();
    EXPECT_EQ(room->GetView(), 0);
    EXPECT_FALSE(room->GetSlider()->mVisible);
    room->NextView();
    EXPECT_EQ(room->GetView(), 1);
    EXPECT_TRUE(room->GetSlider()->mVisible);
    EXPECT_EQ(TTrophyRoom::TrophyNameOfId(9), "Crys");
    EXPECT_EQ(TTrophyRoom::TrophyNameOfId(11), "Wheel");
    EXPECT_EQ(TTrophyRoom::TrophyNameOfId(19), "");
}

TEST_F(TTrophyRoomTest, EscapeClosesAfterTheFadeAndGivesTheCursorBack)
{
    menuHost.cursor = 3;
    Open();
    EXPECT_EQ(menuHost.cursor, 0);
    room->OnKeyPressed(27);
    EXPECT_EQ(menuHost.pops, 0);
    Update(60);
    EXPECT_EQ(menuHost.pops, 1);
    EXPECT_EQ(menuHost.cursor, 3);
}
} // namespace
