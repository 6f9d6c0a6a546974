/*
 * Drives the flying bat, the jumping fish and the HUD bar spawner on a screen pushed to the test
 * manager. Bats are followed through a slot the caller owns: a spawn fills it, a filled slot
 * refuses another, and updates past the flight time empty it. Fish are followed through a small
 * scene written to the test folder, whose variables decide where the clips are placed and which
 * waiting time comes back.
 */
#include "HudTestSupport.h"

#include "framework/base/MTRand.h"
#include "framework/graphics/DDImage.h"
#include "framework/scene/TTransformTree.h"
#include "game/resources/ResourceGlobals.h"
#include "game/screens/HudDecorations.h"

#include <set>

namespace
{
using HudTest::HudFixture;
using ScreenTest::TestScreen;

class HudDecorationsTest : public HudFixture
{
protected:
    void TearDown() override
    {
        // The bat picture is a local of its test and already gone here, so the global must not
        // keep pointing at it while the base teardown detaches the screens.
        Res::IMAGE_NETOPEREK = nullptr;
        HudFixture::TearDown();
    }
    // A scene of the screen with the fish clips and the variables given.
    boost::shared_ptr<Scene> FishScene(TestScreen& screen, const std::string& variables)
    {
        const std::string xml =
            "<scene><root><clip name=\"Fish\" transx=\"5\" transy=\"6\"><clip name=\"imClip\"><clip "
            "name=\"im\"/>"
            "</clip><clip name=\"jumpOut\"/><clip name=\"jumpIn\"/></clip></root><variables>" +
            variables + "</variables></scene>";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the scene loads it.
        std::ofstream(folder.Path() / "fish.xml") << xml;
        boost::shared_ptr<Scene> scene = Scene::Create();
        EXPECT_TRUE(scene->LoadScene((folder.Path() / "fish.xml").string()));
        screen.SetScene(scene.get());
        return scene;
    }
    static Plox::PloxVector2 PositionOf(Scene& scene, const char* path)
    {
        return scene.GetClipAs(path)->GetPosition();
    }
};

TEST_F(HudDecorationsTest, OneBatAtATime)
{
    TestScreen& screen = Push();
    boost::shared_ptr<Plox::TTransformTree> slot;
    EXPECT_FALSE(SpawnFlyingBat(screen, "SND_COMMON_NETOPEREK", slot));
    EXPECT_FALSE(slot);

    Plox::DDImage bat(nullptr);
    bat.Create(64, 32);
    // Two columns make each cell 64 / 2 = 32 wide, which is where the start at x -32 and the 32 in
    // the exit bounds come from.
    bat.mNumCols = 2;
    Res::IMAGE_NETOPEREK = &bat;
    host.soundIds["SND_COMMON_NETOPEREK"] = 7;
    float seconds = -1.0f;
    ASSERT_TRUE(SpawnFlyingBat(screen, "SND_COMMON_NETOPEREK", slot, &seconds));
    ASSERT_TRUE(slot);
    const auto first = slot;
    EXPECT_FLOAT_EQ(slot->GetPosition().x, -32.0f);
    EXPECT_GT(seconds, 0.0f);
    EXPECT_EQ(SoundsPlayed(7), 1);

    // The -1 is a marker: a refused spawn must leave the caller's time untouched.
    float again = -1.0f;
    EXPECT_FALSE(SpawnFlyingBat(screen, "SND_COMMON_NETOPEREK", slot, &again));
    EXPECT_EQ(slot, first);
    EXPECT_FLOAT_EQ(again, -1.0f);
    EXPECT_EQ(SoundsPlayed(7), 1);

    // The flight moves the bat out of the window, then frees the slot.
    Update(int(seconds * 100.0f) + 5);
    // The updates above run at a hundred per second with five to spare, so a 3 second flight gets
    // 305.
    EXPECT_FALSE(slot);
    // The test's own pointer keeps the bat alive after the slot lets go, so its last position can
    // still be read.
    const Plox::PloxVector2 end = first->GetPosition();
    EXPECT_TRUE(end.x >= 1024.0f + 32.0f - 1.0f || end.y <= -32.0f + 1.0f) << end.x << " " << end.y;
    EXPECT_TRUE(SpawnFlyingBat(screen, "SND_COMMON_NETOPEREK", slot));
}

TEST_F(HudDecorationsTest, FishWithoutJumpPlacesAnswersTen)
{
    TestScreen& screen = Push();
    for (const char* variables :
         {"", "<var name=\"FishJumpCount\" value=\"0\"/>", "<var name=\"FishJumpCount\" value=\"-2\"/>"})
    {
        const auto scene = FishScene(screen, variables);
        // An unchanged command count shows that no jump was queued.
        const std::size_t commands = screen.GetScreenCommands().size();
        EXPECT_FLOAT_EQ(SpawnFishJumps(screen), 10.0f) << variables;
        EXPECT_EQ(screen.GetScreenCommands().size(), commands) << variables;
        EXPECT_FLOAT_EQ(PositionOf(*scene, "_root.Fish").x, 5.0f) << variables;
        EXPECT_FLOAT_EQ(PositionOf(*scene, "_root.Fish").y, 6.0f) << variables;
    }
    screen.SetScene(nullptr);
    EXPECT_FLOAT_EQ(SpawnFishJumps(screen), 10.0f);
}

// Only the places 1 to count are ever used, whatever the random numbers.
TEST_F(HudDecorationsTest, FishJumpsOnlyFromTheDescribedPlaces)
{
    TestScreen& screen = Push();
    std::string variables =
        "<var name=\"FishJumpCount\" value=\"3\"/><var name=\"FishJumpNextTime\" value=\"20\"/>";
    // Places -1, 0 and 4 lie outside the count of 3, so a wrong index would show up as x -100, 0
    // or 400.
    for (int k = -1; k <= 4; ++k)
        variables += "<struct name=\"FishJumpPos_" + std::to_string(k) + "\" x=\"" + std::to_string(100 * k) +
                     "\" y=\"50\"/><var name=\"FishJumpDist_" + std::to_string(k) + "\" value=\"80\"/>";
    variables += "<var name=\"FishJumpLeft_2\" value=\"true\"/>";
    const auto scene = FishScene(screen, variables);
    std::set<int> places;
    // With even odds, sixty draws miss one of the three places with a chance of about 3 *
    // (2/3)^60, practically never.
    for (int i = 0; i < 60; ++i)
    {
        const float next = SpawnFishJumps(screen);
        EXPECT_GE(next, 17.0f);
        EXPECT_LE(next, 23.0f);
        const Plox::PloxVector2 at = PositionOf(*scene, "_root.Fish");
        places.insert(int(at.x) / 100);
        // Only place 2, at x 200, has the left flag, which mirrors the landing distance and the
        // starting angle.
        const bool left = int(at.x) == 200;
        EXPECT_FLOAT_EQ(PositionOf(*scene, "_root.Fish.jumpIn").x, left ? -80.0f : 80.0f);
        // Passing the expected angle through a transform gives it the same form as the clip's, as
        // 225 and -135 degrees are one direction.
        Plox::TTransform turned;
        turned.SetRotationDegrees(left ? -45.0f : 225.0f);
        EXPECT_NEAR(scene->GetClipAs("_root.Fish.imClip")->GetRotationDegrees(), turned.GetRotationDegrees(),
                    1e-3)
            << at.x;
    }
    EXPECT_EQ(places, (std::set<int>{1, 2, 3}));
    // The fish swims out of view after its jump.
    Update(400);
    const Plox::PloxVector2 hidden = scene->GetClipAs("_root.Fish")->GetAbsolutePosition();
    EXPECT_FLOAT_EQ(hidden.x, -100.0f);
    EXPECT_FLOAT_EQ(hidden.y, -100.0f);
    screen.SetScene(nullptr);
}

TEST_F(HudDecorationsTest, SpawnerGivesEveryScreenAHudBar)
{
    TestScreen& screen = Push();
    ASSERT_TRUE(boost::dynamic_pointer_cast<TMenuWidget>(screen.GetHud()));
    EXPECT_EQ(HudOf(screen).GetOwner(), &screen);
    TMenuWidgetSpawner spawner;
    TestScreen& other = Push();
    const auto made = spawner.Spawn(other);
    ASSERT_TRUE(made);
    // The pushed screen already has a bar, so a direct spawn must build a separate one.
    EXPECT_NE(made, other.GetHud());
}
} // namespace
