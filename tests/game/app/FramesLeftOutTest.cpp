// A headless player that paints only some of the frames the loop draws still runs every update
// (the game's state moves on exactly as with every frame painted), and a frame it asks for is
// always painted.
#include "tests/game/app/PlayerTestSupport.h"

#include <gtest/gtest.h>

namespace GameAppTest
{

class FramesLeftOutTest : public PlayerFixture
{
};

TEST_F(FramesLeftOutTest, EveryUpdateRunsWhileFramesAreLeftOutAndAFrameAskedForIsPainted)
{
    StartToMenu();
    ASSERT_FALSE(HasFatalFailure());

    struct
    {
        int framesPerPaint;
        int updates;
        int painted;
    } runs[] = {{1, 0, 0}, {5, 0, 0}};
    for (auto& run : runs)
    {
        app->framesPerPaint = run.framesPerPaint;
        const int updatesBefore = app->GetUpdateCount();
        const int paintedBefore = app->framesPainted;
        Play(3.0f);
        run.updates = app->GetUpdateCount() - updatesBefore;
        run.painted = app->framesPainted - paintedBefore;
        EXPECT_EQ(run.updates, 300) << "frames per paint " << run.framesPerPaint;
        EXPECT_GT(run.painted, 0) << "frames per paint " << run.framesPerPaint;
        if (run.framesPerPaint == 1)
            continue;
        EXPECT_LE(run.painted * run.framesPerPaint, runs[0].painted + run.framesPerPaint)
            << "one frame in " << run.framesPerPaint << " is painted";
    }

    // A frame asked for is painted whatever the loop leaves out.
    const int paintedBefore = app->framesPainted;
    const ImageLib::ImagePtr frame = DrawnFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(app->framesPainted, paintedBefore + 1);
}

} // namespace GameAppTest
