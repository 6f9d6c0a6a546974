// Two screens a player reaches only by playing, played as the story's stages play them (every step
// a click, or a held item carried by the pointer): location G's cenote once the lever has pushed
// the rock aside, and location L's yard once the key has opened the first doors and the pincers
// have cut the fence. Each is saved under <build>/screens (scripts/screens runs this test) and
// checked as every screen is; each also checks the pictures a player reads the step by.
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/locations/G/TLocationG.h"
#include "game/locations/L/TLocationL.h"

#include "tests/game/app/ScreenLayout.h"
#include "tests/game/story/LocationGStage.h"
#include "tests/game/story/LocationLStage.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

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

} // namespace LocationsGLScreensTest
