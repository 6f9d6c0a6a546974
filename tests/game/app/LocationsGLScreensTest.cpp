// Screens a player reaches only by playing, played as the story's stages play them (every step a
// click, or a held item carried by the pointer): location G's cenote once the lever has pushed the
// rock aside, location L's yard once the key has opened the first doors and the pincers have cut
// the fence, and the puzzles of locations H, I, J and K part played, each showing its state: H's
// stalactites once their tunes have rung, I's raft half built, J's statues with some of their
// pieces, K's heads turned by the wheels. Each is saved under <build>/screens (scripts/screens runs
// this test) and checked as every screen is; each also checks the pictures a player reads the step
// by.
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/locations/G/TLocationG.h"
#include "game/locations/H/TLocationH.h"
#include "game/locations/I/TLocationI.h"
#include "game/locations/J/TLocationJ.h"
#include "game/locations/K/TLocationK.h"
#include "game/locations/L/TLocationL.h"

#include "tests/game/app/ScreenLayout.h"
#include "tests/game/story/LocationGStage.h"
#include "tests/game/story/LocationHStage.h"
#include "tests/game/story/LocationIStage.h"
#include "tests/game/story/LocationJStage.h"
#include "tests/game/story/LocationKStage.h"
#include "tests/game/story/LocationLStage.h"
#include "tests/game/story/StoryPlayer.h"

#include "platform/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace ScreensLayoutTest
{
// Draws, saves and checks a screen (ScreensLayoutTest.cpp).
void CheckScreen(GameApp& app, const std::string& name, bool clickable, const std::string& heldBy);
} // namespace ScreensLayoutTest

namespace LocationsGLScreensTest
{

// True when a picture whose file names that resource is drawn on the frame now (a fader faded
// out draws nothing).
bool Drawn(GameApp& app, const std::string& picture)
{
    return ScreenLayout::AnyNameHas(ScreenLayout::DrawnPictureNames(app), picture);
}

// How many pictures whose files name that resource are drawn on the frame now.
int CountDrawn(GameApp& app, const std::string& picture)
{
    int count = 0;
    for (const std::string& name : ScreenLayout::DrawnPictureNames(app))
        count += name.find(picture) != std::string::npos ? 1 : 0;
    return count;
}

// The stalactites that still wait for their tunes (drawn over the places that say a tune rang).
int StalactitesToRing(GameApp& app)
{
    return CountDrawn(app, "IMAGE_SAMPLE_H_STAL_") - CountDrawn(app, "IMAGE_SAMPLE_H_STAL_RUNG_");
}

class LocationsGLScreensTest : public Story::StoryPlayer
{
protected:
    void StartAsNewPlayer()
    {
        StartToMenu();
        CreateFirstPlayer("Gale");
    }
};

TEST_F(LocationsGLScreensTest, TheCenoteOnceTheLeverHasPushedTheRockAside)
{
    // Location H as location G hands over to it, should the factory have none of its own.
    Story::LocationStandIn standInH(*app, "TLocationH");
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EnterLocationFromFactory("TLocationG"));
    Story::PlayLocationGDungeon(*this);
    ASSERT_FALSE(HasFatalFailure());
    Story::PlayLocationGSearch(*this);
    ASSERT_FALSE(HasFatalFailure());
    TLocationG& g = *Story::LocationG(*this);
    ASSERT_TRUE(g.mbStoneMoved);
    Play(1.0f);
    for (int i = 0; i < 6 && !Shown().empty(); ++i)
        ClickAside();
    HoverGameAt(980, 120);
    Play(0.5f);
    // The lever stands in the rock's old place, turned; the socket's picture has gone with it.
    EXPECT_TRUE(Drawn(*app, "IMAGE_DUNGEON_LEVER_OK"));
    EXPECT_FALSE(Drawn(*app, "IMAGE_SAMPLE_G_LEVER_OK"));
    ScreensLayoutTest::CheckScreen(*app, "43-location-g-lever", true, "");
}

TEST_F(LocationsGLScreensTest, TheYardOnceTheFirstDoorsAreOpen)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EnterLocationFromFactory(TLocationL::kClassName));
    Story::PlayLocationLYard(*this);
    ASSERT_FALSE(HasFatalFailure());
    Play(2.0f);
    HoverGameAt(980, 120);
    Play(0.5f);
    // The padlocks and the shut doors are gone; the open doors show.
    for (const char* gone : {"IMAGE_ML_PADLOCK1", "IMAGE_ML_PADLOCK2", "IMAGE_ML_DOORS1_CLOSED"})
        EXPECT_FALSE(Drawn(*app, gone)) << gone;
    EXPECT_TRUE(Drawn(*app, "IMAGE_ML_DOORS1_OPEN"));
    ScreensLayoutTest::CheckScreen(*app, "44-location-l-doors", true, "");
}

TEST_F(LocationsGLScreensTest, TheStalactiteCaveOnceItsTunesHaveRung)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EnterLocationFromFactory("TLocationH"));
    ASSERT_TRUE(PlayUntil([this] { return Story::LocationH(*this) && Story::LocationH(*this)->IsSceneReady(); }, 30.0f));
    Play(1.0f);
    // Before the machete, each stalactite says which tune it waits for; none has rung.
    EXPECT_EQ(StalactitesToRing(*app), 3);
    Story::PlayLocationHStalactites(*this);
    ASSERT_FALSE(HasFatalFailure());
    TLocationH& h = *Story::LocationH(*this);
    Story::WalkToSubScene(*this, "Entrance", h.GetH1());
    ASSERT_FALSE(HasFatalFailure());
    Play(1.0f);
    Story::CloseLocationMessages(*this);
    HoverGameAt(980, 120);
    Play(0.5f);
    // The three tunes have rung: their stalactites are gone, their places say so.
    EXPECT_EQ(StalactitesToRing(*app), 0);
    EXPECT_EQ(CountDrawn(*app, "IMAGE_SAMPLE_H_STAL_RUNG_"), 3);
    ScreensLayoutTest::CheckScreen(*app, "45-location-h-stalactites", true, "");
}

TEST_F(LocationsGLScreensTest, TheStatuesWithSomeOfTheirPieces)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EnterLocationFromFactory(TLocationJ::kClassName));
    ASSERT_TRUE(PlayUntil([this] { return Story::LocationJ(*this) && Story::LocationJ(*this)->IsSceneReady(); }, 30.0f));
    Play(1.0f);
    // Ten hands wait for their pieces.
    EXPECT_EQ(CountDrawn(*app, "IMAGE_SAMPLE_J_EMPTY_HAND"), 10);
    EXPECT_EQ(CountDrawn(*app, "IMAGE_SAMPLE_J_FITTED_"), 0);
    // Statue 1's spear, statue 3's bow and arrows, statue 2's jar: statue 3 is whole.
    Story::PlayLocationJPieces(*this, 1, 4);
    ASSERT_FALSE(HasFatalFailure());
    Play(1.5f);
    Story::CloseLocationMessages(*this);
    HoverGameAt(980, 120);
    Play(0.5f);
    for (int piece = 1; piece <= 4; ++piece)
        EXPECT_TRUE(Drawn(*app, "IMAGE_SAMPLE_J_FITTED_" + std::to_string(piece) + ".")) << "piece " << piece;
    EXPECT_FALSE(Drawn(*app, "IMAGE_SAMPLE_J_FITTED_5.")) << "piece 5 is not fitted yet";
    EXPECT_EQ(CountDrawn(*app, "IMAGE_SAMPLE_J_FITTED_"), 4);
    ScreensLayoutTest::CheckScreen(*app, "46-location-j-statues", true, "");
}

TEST_F(LocationsGLScreensTest, TheHeadsTurnedByTheWheels)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EnterLocationFromFactory(TLocationK::kClassName));
    Story::PlayLocationKFigures(*this);
    ASSERT_FALSE(HasFatalFailure());
    Story::PlayLocationKDoors(*this);
    ASSERT_FALSE(HasFatalFailure());
    Story::PlayLocationKWheels(*this);
    ASSERT_FALSE(HasFatalFailure());
    Play(2.5f);
    Story::CloseLocationMessages(*this);
    HoverGameAt(980, 120);
    Play(0.5f);
    // The third hall's two heads face the target now, drawn over the words that they faced away.
    EXPECT_EQ(CountDrawn(*app, "IMAGE_SAMPLE_K_HEAD_TURNED"), 2);
    EXPECT_EQ(CountDrawn(*app, "IMAGE_SAMPLE_K_HEAD_AWAY"), 2);
    ScreensLayoutTest::CheckScreen(*app, "47-location-k-heads", true, "");
}

TEST_F(LocationsGLScreensTest, TheRaftWithItsStalactitesLaidAndTheBridgeWithItsBoards)
{
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EnterLocationFromFactory("TLocationI"));
    Story::PlayLocationIHall(*this);
    ASSERT_FALSE(HasFatalFailure());
    Story::PlayLocationIIsland(*this);
    ASSERT_FALSE(HasFatalFailure());
    TLocationI& i = *Story::LocationI(*this);
    ASSERT_EQ(i.GetActiveSubGame(), &i.GetI3());
    Play(1.0f);
    Story::CloseLocationMessages(*this);
    HoverGameAt(980, 120);
    Play(0.5f);
    // The island says how far the raft is and what it takes next; no pole is fixed yet.
    EXPECT_TRUE(Drawn(*app, "IMAGE_SAMPLE_I3_ISLANDS3"));
    for (const char* other : {"IMAGE_SAMPLE_I3_ISLANDS1", "IMAGE_SAMPLE_I3_ISLANDS2",
                              "IMAGE_SAMPLE_I3_ISLANDS4", "IMAGE_SAMPLE_I3_POLE"})
        EXPECT_FALSE(Drawn(*app, other)) << other;
    ScreensLayoutTest::CheckScreen(*app, "50-location-i-raft", true, "");

    // The bridge of the lake's cliff: three gaps, then three boards laid over them.
    Story::PlayLocationIBridge(*this);
    ASSERT_FALSE(HasFatalFailure());
    Story::WalkToSubScene(*this, "I2Door", i.GetI2());
    ASSERT_FALSE(HasFatalFailure());
    Play(1.0f);
    Story::CloseLocationMessages(*this);
    HoverGameAt(980, 120);
    Play(0.5f);
    EXPECT_EQ(CountDrawn(*app, "IMAGE_SAMPLE_I_2_BOARD_"), 3);
    ScreensLayoutTest::CheckScreen(*app, "51-location-i-bridge", true, "");
}

// A player on a desktop larger than the game's picture, whose window shows it scaled, drops
// location G's figures into their slots with the pointer's whole path: each figure, carried or
// dragged in a window of its own size, is taken on the middle of its slot's picture.
class FigureDropTest : public LocationsGLScreensTest
{
protected:
    void SetUp() override
    {
        Platform::SetHeadlessDesktopSize(2000, 1600);
        LocationsGLScreensTest::SetUp();
    }
    void TearDown() override
    {
        LocationsGLScreensTest::TearDown();
        Platform::SetHeadlessDesktopSize(0, 0);
    }

    // The figure picked up from its cell and carried to the middle of the slot's picture as a hand
    // moves a pointer: a stream of small moves in window pixels, from the cell straight across,
    // then a click there. Dragged, the button is pressed on the cell and held down all the way to
    // the slot and released there; a figure still in the hand then is dropped with a click.
    void CarryToTheMiddle(const std::string& figure, const std::string& slotPicture, bool dragged)
    {
        Story::CloseLocationMessages(*this);
        const boost::shared_ptr<Item> item = InInventory(figure);
        ASSERT_TRUE(item) << figure;
        if (dragged)
        {
            const Plox::PloxVector2 cell = WhereToClickThing(*item, figure);
            const Platform::Point at = DrawnAt(cell.x, cell.y);
            MoveInWindow(at.x, at.y);
            Platform::WindowEvent press;
            press.kind = Platform::WindowEventKind::MouseDown;
            press.button = Platform::kMouseButtonLeft;
            press.buttons = 1;
            press.clicks = 1;
            press.x = at.x;
            press.y = at.y;
            Post(press);
        }
        else
            ClickThing(*item);
        Play(0.3f);
        ASSERT_EQ(Location()->GetHeldItem(), item) << figure << " is not picked up";
        // Where the slot's picture is drawn: a player aims at its middle.
        Plox::PloxVector2 to;
        bool drawn = false;
        for (const Plox::DrawnPicture& picture : ScreenLayout::DrawnPictures(*app))
            if (picture.name.find(slotPicture) != std::string::npos)
            {
                to = Plox::PloxVector2(picture.destination.mX + picture.destination.mWidth / 2.0f,
                                       picture.destination.mY + picture.destination.mHeight / 2.0f);
                drawn = true;
            }
        ASSERT_TRUE(drawn) << slotPicture << " is not drawn";
        const Plox::PloxVector2 from = item->GetTransform()->GetAbsolutePosition();
        const Platform::Point start = DrawnAt(from.x, from.y);
        const Platform::Point end = DrawnAt(to.x, to.y);
        const int steps = std::max(std::abs(end.x - start.x), std::abs(end.y - start.y)) / 3 + 1;
        for (int step = 1; step <= steps; ++step)
        {
            Platform::WindowEvent move;
            move.kind = Platform::WindowEventKind::MouseMove;
            move.x = start.x + (end.x - start.x) * step / steps;
            move.y = start.y + (end.y - start.y) * step / steps;
            move.buttons = dragged ? 1u : 0u;
            Post(move);
            if (step % 4 == 0)
                Play(0.016f);
        }
        Play(0.1f);
        if (dragged)
        {
            Platform::WindowEvent release;
            release.kind = Platform::WindowEventKind::MouseUp;
            release.button = Platform::kMouseButtonLeft;
            release.x = end.x;
            release.y = end.y;
            Post(release);
            Play(0.3f);
        }
        if (!Location()->GetHeldItem())
            return;
        ClickInWindow(end.x, end.y);
        Play(0.5f);
    }
};

TEST_F(FigureDropTest, AFigureCarriedByThePointerIsTakenOnTheMiddleOfItsSlot)
{
    Story::LocationStandIn standInH(*app, "TLocationH");
    StartAsNewPlayer();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EnterLocationFromFactory("TLocationG"));
    Story::PlayLocationGDungeon(*this);
    ASSERT_FALSE(HasFatalFailure());
    Story::PlayLocationGSearch(*this);
    ASSERT_FALSE(HasFatalFailure());
    TLocationG& g = *Story::LocationG(*this);
    for (int i = 0; i < 6 && !Shown().empty(); ++i)
        ClickAside();
    Story::WalkToSubScene(*this, "DungeonDoor", g.GetG1());
    ASSERT_FALSE(HasFatalFailure());
    Play(1.0f);
    struct WindowCase
    {
        int width;
        int height;
    };
    const WindowCase windows[] = {{1024, 768}, {1600, 1200}, {1366, 768}};
    int placed = 0;
    const char* const figures[][2] = {{"FigureBird", "IMAGE_SAMPLE_G_BIRD_SLOT"},
                                      {"FigureSpider", "IMAGE_SAMPLE_G_SPIDER_SLOT"},
                                      {"FigureTurtle", "IMAGE_SAMPLE_G_TURTLE_SLOT"}};
    for (std::size_t n = 0; n < std::size(figures); ++n)
    {
        const WindowCase& window = windows[n % std::size(windows)];
        SCOPED_TRACE(std::string(figures[n][0]) + " in a window of " + std::to_string(window.width) + " x " +
                     std::to_string(window.height));
        app->GetMainWindow()->ResizeClient(window.width, window.height);
        Play(0.3f);
        CarryToTheMiddle(figures[n][0], figures[n][1], n == 1);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(g.miFiguresPlaced, ++placed) << "shown: " << testing::PrintToString(Shown());
        EXPECT_FALSE(InInventory(figures[n][0]));
    }
}

} // namespace LocationsGLScreensTest
