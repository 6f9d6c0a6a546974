// The puzzles of locations D, E and F as a player sees them, saved as screens and checked as every
// screen is: F's masks once a mask is turned and F's stairs once two of them are out (each mask's
// word upright on top, each flight under what it reaches), D's chamber of the masks and E's stream
// with its balance. Each is reached by clicks where the pictures are drawn, from a new player's
// main menu and the location built by the location factory.
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/AppScreenHost.h"
#include "game/locations/D/TLocationD.h"
#include "game/locations/E/TLocationE.h"
#include "game/locations/F/TLocationF.h"
#include "game/screens/LocationFactory.h"

#include "tests/game/app/PlayerTestSupport.h"
#include "tests/game/app/ScreenLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ScreensLayoutTest
{
// Saves the frame under the screen's name and checks its areas, texts and names (the screens run's
// own check, in ScreensLayoutTest.cpp).
void CheckScreen(GameApp& app, const std::string& name, bool clickable, const std::string& heldBy);
} // namespace ScreensLayoutTest

namespace
{

class LocationPuzzleScreensTest : public GameAppTest::PlayerFixture
{
protected:
    // A new player's location of that class, as the previous location's hand-over builds it, its
    // start hint put away.
    template <class Location> Location* Enter(const char* className)
    {
        StartToMenu();
        CreateFirstPlayer("Ann");
        const boost::shared_ptr<GamesBase> location = ConstructLocation(className, &app->GetScreenHost());
        if (!location)
            return nullptr;
        app->PushScreen(location);
        const auto top = [this] { return dynamic_cast<Location*>(app->GetTopScreen()); };
        if (!PlayUntil([&] { return top() != nullptr && top()->IsSceneReady() && top()->GetActiveSubGame(); },
                       60.0f))
            return nullptr;
        Play(3.0f);
        ClickGameAt(512, 100);
        Play(2.0f);
        return top();
    }

    // A click on the object where its picture is drawn.
    void ClickObject(const TakeUseGamesBase::sSubGame& subGame, const std::string& name)
    {
        for (const boost::shared_ptr<ActiveObject>& object : subGame.mActiveObjects)
            if (object && object->GetName() == name && object->GetButton())
            {
                ClickWidget(*object->GetButton(), name);
                return;
            }
        ADD_FAILURE() << "no object " << name;
    }

    // The word written upright on top of the mask's picture: its facing word when it faces the
    // player, its turned word when it is turned half round (read from how its clip is turned).
    static bool MaskTurned(TLocationF& f, int mask)
    {
        const boost::shared_ptr<Clip> clip = f.GetF1().mScene->GetClipAs("_root.Mask" + std::to_string(mask));
        if (!clip)
            return false;
        const float degrees = clip->GetTransform()->GetRotationDegrees();
        const float turn = std::fmod(std::fabs(degrees), 360.0f);
        return turn > 90.0f && turn < 270.0f;
    }
};

TEST_F(LocationPuzzleScreensTest, FsMasksShowWhichOfThemAreTurned)
{
    TLocationF* f = Enter<TLocationF>("TLocationF");
    ASSERT_NE(f, nullptr) << ScreenStackNames(*app);
    // The moon mask, in the middle, turned half round: its turned word comes up on top; the middle
    // stairs slide under the gate and the chest slides out of the wall.
    ClickObject(f->GetF1(), "F1MaskHook2");
    Play(4.0f);
    ClickGameAt(512, 100);
    Play(1.0f);
    EXPECT_FALSE(MaskTurned(*f, 1));
    EXPECT_TRUE(MaskTurned(*f, 2));
    EXPECT_FALSE(MaskTurned(*f, 3));
    ScreensLayoutTest::CheckScreen(*app, "41-location-f-masks", true, "");
}

TEST_F(LocationPuzzleScreensTest, FsStairsStandUnderWhatTheyReach)
{
    TLocationF* f = Enter<TLocationF>("TLocationF");
    ASSERT_NE(f, nullptr) << ScreenStackNames(*app);
    // The sun mask turned: the middle stairs under the gate, the right ones under the right niche;
    // the left ones stay in, left of the left niche.
    ClickObject(f->GetF1(), "F1MaskHook1");
    Play(4.0f);
    ClickGameAt(512, 100);
    Play(1.0f);
    ASSERT_TRUE(MaskTurned(*f, 1));
    const auto middleX = [f](const std::string& path)
    {
        const boost::shared_ptr<Clip> clip = f->GetF1().mScene->GetClipAs(path);
        return clip ? clip->GetTransform()->GetAbsolutePosition().x : -1000.0f;
    };
    EXPECT_NEAR(middleX("_root.Stairs2"), middleX("_root.F1Gate"), 1.0f) << "the middle stairs stand under the gate";
    EXPECT_NEAR(middleX("_root.Stairs3"), middleX("_root.F1Locker2"), 1.0f)
        << "the right stairs stand under the right niche";
    EXPECT_GT(std::fabs(middleX("_root.Stairs1") - middleX("_root.F1Locker1")), 60.0f)
        << "the left stairs, in, stand away from the left niche";
    ScreensLayoutTest::CheckScreen(*app, "42-location-f-stairs", true, "");
}

TEST_F(LocationPuzzleScreensTest, DsChamberOfTheMasks)
{
    TLocationD* d = Enter<TLocationD>("TLocationD");
    ASSERT_NE(d, nullptr) << ScreenStackNames(*app);
    ClickObject(d->GetD1(), "D1GotoD2");
    ASSERT_TRUE(PlayUntil([d] { return d->GetActiveSubGame() == &d->GetD2(); }, 10.0f));
    Play(3.0f);
    // The observation tutorial's prompt points at the skeleton: the player clicks it.
    ClickObject(d->GetD2(), "Skeleton");
    Play(2.0f);
    ClickGameAt(512, 100);
    Play(2.0f);
    ScreensLayoutTest::CheckScreen(*app, "48-location-d2-masks", true, "");
}

TEST_F(LocationPuzzleScreensTest, EsStreamWithItsBalance)
{
    TLocationE* e = Enter<TLocationE>("TLocationE");
    ASSERT_NE(e, nullptr) << ScreenStackNames(*app);
    ClickObject(e->GetE1(), "E1GotoE2");
    ASSERT_TRUE(PlayUntil([e] { return e->GetActiveSubGame() == &e->GetE2(); }, 10.0f));
    Play(3.0f);
    ClickGameAt(512, 100);
    Play(2.0f);
    ScreensLayoutTest::CheckScreen(*app, "49-location-e2-balance", true, "");
}

} // namespace
