// The whole story as one player plays it on the sample data through the real application: from a
// first start on the main menu through every location built so far, in story order, every step a
// click or a key through the window. Each location's stage takes up where the one before handed
// over.
#include "tests/game/story/CampStage.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <memory>

namespace Story
{

class StoryTest : public StoryPlayer
{
protected:
    void SetUp() override
    {
        StoryPlayer::SetUp();
        if (HasFatalFailure())
            return;
        // The camp hands over to location B: a stand-in takes its place until it is built.
        mLocationB = std::make_unique<LocationStandIn>(*app, "TLocationB");
    }
    void TearDown() override
    {
        StoryPlayer::TearDown();
        mLocationB.reset();
    }

private:
    std::unique_ptr<LocationStandIn> mLocationB;
};

TEST_F(StoryTest, ANewPlayerPlaysTheStoryFromTheMainMenu)
{
    PlayTheCamp(*this);
}

} // namespace Story
