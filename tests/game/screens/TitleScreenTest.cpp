// The title screen: the loading bar, the end of loading and the hand-over to the main menu.
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "game/resources/ResourceGlobals.h"
#include "game/resources/ResourceTables.h"
#include "game/screens/TitleScreen.h"

#include "tests/game/screens/StartupTestSupport.h"
#include "tests/support/RecordingGraphics.h"

#include <gtest/gtest.h>

namespace
{

// Drives a title screen against a recording host and a recording image, so each test can compare
// exact draws and host calls. The fixture publishes two small images and a sound id through the
// resource globals before it builds the screen. From there one test sets the host's progress,
// ticks and paints, while the others signal the end of loading, end the cutscene or press keys,
// and then read what the host recorded.
class TitleScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mBar.Create(200, 16);
        mBorder.Create(210, 20);
        Res::IMAGE_LOAD_SCR_LOAD_BAR = &mBar;
        Res::IMAGE_LOAD_SCR_LOAD_BAR_BORDER = &mBorder;
        Res::SOUND_LOAD_SCR_GAME_ENTER = 7;
        mScreen = boost::shared_ptr<TitleScreen>(new TitleScreen(mHost));
        mScreen->SetBounds(0, 0, 1024, 768);
        mScreen->AddedToManager(nullptr);
    }
    // The globals point at images owned by this fixture, which is destroyed after TearDown, so
    // they are reset while the images still exist.
    void TearDown() override { Res::resetResourceGlobals(); }

    // The images the title screen drew, with their source rectangles.
    PloxTest::DrawLog Paint()
    {
        PloxTest::DrawLog log;
        PloxTest::RecordingImage target(log, 1024, 768);
        Plox::Graphics g(&target);
        mScreen->Paint(&g);
        return log;
    }

    // Members are destroyed in reverse order, so the fixture lets go of the screen before the
    // images and the host it was built with.
    StartupTest::RecordingStartupHost mHost;
    Plox::DDImage mBar{nullptr};
    Plox::DDImage mBorder{nullptr};
    boost::shared_ptr<TitleScreen> mScreen;
};

TEST_F(TitleScreenTest, TheBarGrowsFromTheLeftWithTheProgress)
{
    EXPECT_EQ(mHost.cutscenePath, "properties\\CutsceneMainMenu.xml");
    // The filled width is the progress times the bar's 200 pixels, cut to a whole number: 0.333
    // gives 66.6 and so 66, and 0.004 gives 0.8 and so no bar.
    const struct
    {
        double progress;
        int filled; // 0: only the frame
    } cases[] = {{0.0, 0}, {0.004, 0}, {0.5, 100}, {0.333, 66}, {1.0, 200}};
    for (const auto& c : cases)
    {
        // The bar shows the progress the last update took; the loading thread's later steps wait
        // for the next update, so that every paint of a frame draws the same bar.
        mHost.progress = c.progress;
        mScreen->Tick();
        // A paint that read the host directly would draw 150 pixels, a width no case expects.
        mHost.progress = 0.75;
        const PloxTest::DrawLog log = Paint();
        ASSERT_EQ(log.size(), c.filled > 0 ? 2u : 1u) << c.progress;
        EXPECT_EQ(log[0].image, &mBorder);
        EXPECT_EQ(log[0].rect.mX, 412.0f) << "centred: 512 - 100";
        EXPECT_EQ(log[0].rect.mY, 520.0f);
        EXPECT_EQ(log[0].source, Plox::TRect<float>(0, 0, 200, 16)) << "the frame is cut to the bar's size";
        if (c.filled > 0)
        {
            EXPECT_EQ(log[1].image, &mBar);
            EXPECT_EQ(log[1].source, Plox::TRect<float>(0, 0, float(c.filled), 16)) << c.progress;
        }
    }
}

TEST_F(TitleScreenTest, EndOfLoadingStartsTheCutsceneAndTheMenuFollowsItsEnd)
{
    mHost.finishCutscene();
    EXPECT_TRUE(mHost.pushed.empty()) << "a cutscene end before loading has ended hands nothing over";

    mScreen->OnLoadingDone();
    EXPECT_EQ(mHost.calls, (std::vector<std::string>{"make menu", "start cutscene"}));
    EXPECT_EQ(mHost.musicResumeDelays, (std::vector<float>{2.0f}));
    EXPECT_EQ(mHost.sounds, (std::vector<int>{7}));
    EXPECT_TRUE(mScreen->IsCutsceneStarted());
    mHost.progress = 0.5;
    EXPECT_TRUE(Paint().empty()) << "no bar once loading has ended";
    EXPECT_TRUE(mHost.pushed.empty()) << "the menu waits for the cutscene";

    // Cleared so that the next comparison holds the hand-over's calls alone, in their order.
    mHost.calls.clear();
    mHost.finishCutscene();
    EXPECT_EQ(mHost.calls, (std::vector<std::string>{"forget title", "push", "remove"}));
    ASSERT_EQ(mHost.pushed.size(), 1u);
    EXPECT_EQ(mHost.pushed[0], mHost.menu);
    EXPECT_EQ(mHost.removed, (std::vector<Plox::Widget*>{mScreen.get()}));
    mHost.finishCutscene();
    EXPECT_EQ(mHost.pushed.size(), 1u) << "handed over once";
}

TEST_F(TitleScreenTest, KeysChangeNothing)
{
    for (int key : {27, 13, 9})
        mScreen->OnKeyPressed(key);
    mScreen->OnLoadingDone();
    // The same keys again, now with the cutscene started: a key that skipped it would add calls to
    // the list.
    for (int key : {27, 13, 9})
        mScreen->OnKeyPressed(key);
    EXPECT_EQ(mHost.calls, (std::vector<std::string>{"make menu", "start cutscene"}));
}

} // namespace
