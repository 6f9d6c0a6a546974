// The whole story as one player plays it on the sample data through the real application: from a
// first start on the main menu through every location, in story order, every step a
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
#include "tests/game/story/LocationKStage.h"
#include "tests/game/story/LocationLStage.h"
#include "tests/game/story/MemoBoardStage.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>


namespace Story
{

class StoryTest : public StoryPlayer
{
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
    if (HasFatalFailure())
        return;
    PlayLocationK(*this);
    if (HasFatalFailure())
        return;
    PlayLocationL(*this);
}

} // namespace Story
