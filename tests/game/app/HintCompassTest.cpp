// The hint compass as a player uses it: in three locations, each entered from the main menu, the
// charged compass is clicked where it is drawn; its sparks must be drawn over the picture of the
// thing the location's hint list names next (and, for an item to use, over the item's picture in
// the inventory too), the recharge must show on the compass (its orange segments drawn round it,
// going out one by one), and a minute later the compass is charged again. A new player who waits at
// the temple entrance is shown the compass by the help hint's arrow.
#include "game/core/Item.h"
#include "game/core/ObjectsContainer.h"
#include "game/screens/TMenuScreen.h"

#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace HintCompass
{

// A location and the things its hint list names first for a player who comes to it with the
// camp's machete: where the sparks must show.
struct Case
{
    const char* location;
    // The thing the spiral of sparks goes round (an item to pick up, or the thing to use an item on).
    const char* thing;
    // The item to use, circled in the inventory; null for a pick.
    const char* item;
};

const Case kCases[] = {
    {"TLocationB", "BlCrys", nullptr},    // the blue crystal to pick up at the temple entrance
    {"TLocationD", "Ruby", nullptr},      // a ruby on the floor of the hall of fire
    {"TLocationF", "F1Web", "Machete"},   // the machete to cut the web in the chamber of masks
};

constexpr const char* kSparkPicture = "Sparkle";

class HintCompassTest : public Story::StoryPlayer
{
protected:
    // A thing of the scene shown now by name: an item lying there, or any other thing.
    const BaseObject* Thing(const std::string& name) const
    {
        TakeUseGamesBase* location = Location();
        if (location == nullptr || location->GetActiveSubGame() == nullptr)
            return nullptr;
        for (const auto& object : location->GetActiveSubGame()->mObjects->GetObjects())
            if (object && object->msName == name)
                return object.get();
        for (const auto& object : location->GetActiveSubGame()->mActiveObjects)
            if (object && object->msName == name)
                return object.get();
        return nullptr;
    }

    // Where the thing's picture is drawn now; empty when nothing of it is.
    Plox::TRect<float> DrawnPictureOf(const BaseObject& thing)
    {
        const ScreenLayout::ThingPicture picture = ScreenLayout::FindThingPicture(
            ScreenLayout::DrawnPicturesAndTexts(*app), ClickAreaOf(*thing.GetButton()), OwnPictures(thing), {});
        return picture.found ? picture.shown : Plox::TRect<float>();
    }

    // The drawn pictures whose files have `part` in their names that lie on the box.
    static int DrawnOn(const std::vector<Plox::DrawnPicture>& pictures, const std::string& part,
                       const Plox::TRect<float>& box)
    {
        int count = 0;
        for (const Plox::DrawnPicture& picture : pictures)
        {
            const Plox::TRect<float> both = picture.bounds.Intersection(box);
            if (picture.name.find(part) != std::string::npos && both.mWidth > 0.0f && both.mHeight > 0.0f)
                ++count;
        }
        return count;
    }
    int DrawnOn(const std::string& part, const Plox::TRect<float>& box)
    {
        return DrawnOn(ScreenLayout::DrawnPictures(*app), part, box);
    }
    // Plays on, looking at the screen every tenth of a second, until `seen` holds.
    bool PlayUntilSeen(const std::function<bool()>& seen, float seconds)
    {
        for (float waited = 0.0f; waited < seconds; waited += 0.1f)
        {
            Play(0.1f);
            if (seen())
                return true;
        }
        return false;
    }
    // How many pixels of the box the frame shows in the recharge segments' orange.
    int OrangePixels(const Plox::TRect<float>& box)
    {
        const ImageLib::ImagePtr frame = DrawnFrame();
        if (!frame)
            return -1;
        int count = 0;
        for (int y = std::max(0, int(box.mY)); y < std::min(frame->GetHeight(), int(box.mY + box.mHeight)); ++y)
            for (int x = std::max(0, int(box.mX)); x < std::min(frame->GetWidth(), int(box.mX + box.mWidth)); ++x)
            {
                const std::uint32_t pixel = PixelAt(*frame, x, y);
                const int red = int((pixel >> 16) & 0xFF);
                const int green = int((pixel >> 8) & 0xFF);
                const int blue = int(pixel & 0xFF);
                // Orange, alone or over the compass's pale glow (the glows are grey-white, the
                // bars and buttons round it blue).
                count += red > 230 && red - blue > 90 && green > 120 && green < 215 ? 1 : 0;
            }
        return count;
    }
    static Plox::TRect<float> AsFloat(const Plox::TRect<int>& box)
    {
        return Plox::TRect<float>(float(box.mX), float(box.mY), float(box.mWidth), float(box.mHeight));
    }

    // The location entered from the main menu by its name, its opening message read and put away.
    // The state file holds the location played before, whose state the entered one refuses: that
    // line of the log is this jump's.
    void Enter(const Case& place)
    {
        ASSERT_NE(Menu(), nullptr) << StackNames();
        ExpectACleanLog();
        ASSERT_TRUE(CreateLocationByName(place.location, *Menu()));
        ASSERT_TRUE(PlayUntil(
            [this]
            {
                TakeUseGamesBase* location = Location();
                return location != nullptr && location->IsSceneReady() && location->GetActiveSubGame() != nullptr &&
                       location->GetActiveSubGame()->mScene->IsLoaded();
            },
            30.0f))
            << place.location << " did not come; the stack: " << StackNames();
        ExpectACleanLogAfterAJumpTo(place.location);
        Play(2.0f);
        for (int i = 0; i < 3 && !Shown().empty(); ++i)
        {
            ClickAside();
            Play(1.0f);
        }
        PutAwayTrophyPopup();
        ASSERT_TRUE(Shown().empty()) << place.location << ": a message stays up: " << testing::PrintToString(Shown());
    }

    // The charged compass clicked where it is drawn: the sparks go round the named thing's picture
    // (and the item's in the inventory), the recharge segments light round the compass.
    void AskTheCompassIn(const Case& place)
    {
        TMenuWidget* hud = Hud();
        ASSERT_NE(hud, nullptr);
        const BaseObject* thing = Thing(place.thing);
        ASSERT_NE(thing, nullptr) << place.location << " shows no " << place.thing;
        const Plox::TRect<float> thingShown = DrawnPictureOf(*thing);
        ASSERT_GT(thingShown.mWidth, 0.0f) << place.thing << " is not drawn";
        const Plox::TRect<float> compass = AsFloat(ClickAreaOf(*hud->GetHintButton()));
        EXPECT_EQ(DrawnOn(kSparkPicture, thingShown), 0) << place.location << ": sparks before the click";
        // The compass's own box and the rim round it.
        const Plox::TRect<float> ring(compass.mX - 8.0f, compass.mY - 8.0f, compass.mWidth + 16.0f,
                                      compass.mHeight + 16.0f);
        EXPECT_EQ(OrangePixels(ring), 0) << place.location << ": the charged compass shows its recharge";

        ClickWidget(*hud->GetHintButton());

        EXPECT_TRUE(PlayUntilSeen([&] { return DrawnOn(kSparkPicture, thingShown) > 0; }, 2.0f))
            << place.location << ": no spark is drawn over " << place.thing << " at "
            << Describe(thingShown);
        if (place.item != nullptr)
        {
            const boost::shared_ptr<Item> item = InInventory(place.item);
            ASSERT_TRUE(item) << place.item << " is not in the inventory";
            const Plox::TRect<float> itemShown = DrawnPictureOf(*item);
            EXPECT_TRUE(PlayUntilSeen([&] { return DrawnOn(kSparkPicture, itemShown) > 0; }, 2.0f))
                << place.location << ": no spark is drawn over " << place.item << " in the inventory";
        }
        // The recharge: the orange segments light round the compass, and the first goes out within
        // its eighth of the minute.
        int lit = 0;
        EXPECT_TRUE(PlayUntilSeen([&] { return (lit = OrangePixels(ring)) > 0; }, 2.0f))
            << place.location << ": the recharge does not show";
        Play(0.5f);
        lit = OrangePixels(ring);
        EXPECT_TRUE(PlayUntilSeen([&] { return OrangePixels(ring) < lit; }, 10.0f))
            << place.location << ": the recharge stands still at " << lit << " orange pixels";
        EXPECT_FALSE(hud->IsHintReady()) << place.location << ": the compass is charged at once";
    }
};

TEST_F(HintCompassTest, ClickedInThreeLocationsItsSparksGoRoundTheNamedThingAndItsRechargeShows)
{
    StartToMenu();
    CreateFirstPlayer("Bea");
    for (const Case& place : kCases)
    {
        SCOPED_TRACE(place.location);
        Enter(place);
        if (HasFatalFailure())
            return;
        AskTheCompassIn(place);
        if (HasFatalFailure())
            return;
        if (&place == &kCases[std::size(kCases) - 1])
            break;
        QuitThroughInGameMenu();
        if (HasFatalFailure())
            return;
    }
    // A minute after its use the compass is charged again: no segment left lit, a click gives a
    // hint again.
    TMenuWidget* hud = Hud();
    ASSERT_NE(hud, nullptr);
    const Plox::TRect<float> compass = AsFloat(ClickAreaOf(*hud->GetHintButton()));
    const Plox::TRect<float> ring(compass.mX - 8.0f, compass.mY - 8.0f, compass.mWidth + 16.0f, compass.mHeight + 16.0f);
    EXPECT_TRUE(PlayUntil([&] { return hud->IsHintReady(); }, 61.0f) &&
                PlayUntilSeen([&] { return OrangePixels(ring) == 0; }, 1.0f))
        << "the compass does not charge again";
}

// Half a minute without input at the temple entrance, a new player's first visit: the help hint
// about the compass points its arrow at the compass as it is drawn.
TEST_F(HintCompassTest, TheHelpHintsArrowAtTheTempleEntrancePointsAtTheCompass)
{
    StartToMenu();
    CreateFirstPlayer("Bea");
    Enter(Case{"TLocationB", nullptr, nullptr});
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(WaitForTextOf("A_TUTORIAL_HINT_10", 35.0f)) << "shown " << testing::PrintToString(Shown());
    ExpectTheArrowOnTheCompass("the temple entrance's help hint");
}

} // namespace HintCompass
