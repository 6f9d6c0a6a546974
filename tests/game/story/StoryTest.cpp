// The whole story as one player plays it on the sample data through the real application: from a
// first start on the main menu through every location built so far, in story order, every step a
// click or a key through the window. Each location's stage takes up where the one before handed
// over.
#include "tests/game/story/CampStage.h"
#include "tests/game/story/LocationBStage.h"
#include "tests/game/story/LocationDStage.h"
#include "tests/game/story/LocationEStage.h"
#include "tests/game/story/LocationFStage.h"
#include "tests/game/story/LocationGStage.h"
#include "tests/game/story/LocationHStage.h"
#include "tests/game/story/LocationIStage.h"
#include "tests/game/story/LocationJStage.h"
#include "tests/game/story/MemoBoardStage.h"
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
        // The newest location hands over to the next one: a stand-in takes its place until it is
        // built.
        mNextLocation = std::make_unique<LocationStandIn>(*app, "TLocationK");
    }
    void TearDown() override
    {
        StoryPlayer::TearDown();
        mNextLocation.reset();
    }

private:
    std::unique_ptr<LocationStandIn> mNextLocation;
};

TEST_F(StoryTest, ANewPlayerPlaysTheStoryFromTheMainMenu)
{
    PlayTheCamp(*this);
    if (HasFatalFailure())
        return;
    PlayLocationB(*this);
    if (HasFatalFailure())
        return;
    PlayTheMemoBoard(*this);
    if (HasFatalFailure())
        return;
    PlayLocationD(*this);
    if (HasFatalFailure())
        return;
    PlayLocationE(*this);
    if (HasFatalFailure())
        return;
    PlayLocationF(*this);
    if (HasFatalFailure())
        return;
    PlayLocationG(*this);
    if (HasFatalFailure())
        return;
    PlayLocationH(*this);
    if (HasFatalFailure())
        return;
    PlayLocationI(*this);
    if (HasFatalFailure())
        return;
    PlayLocationJ(*this);
}

} // namespace Story
