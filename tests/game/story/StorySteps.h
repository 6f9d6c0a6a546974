#pragma once

// The story as a list of steps, each a part a player plays in one location (a stage function or a
// check after a resume). The story test plays them one after another; the resume sweep plays the
// same list and leaves and continues the game between two steps. A step takes nothing from the
// step before but the game itself: each finds the screens and things it needs when it starts.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Story
{

class StoryPlayer;

struct StoryStep
{
    // The letter of the location the step is played in ("A" for the camp).
    const char* location;
    const char* name;
    void (*play)(StoryPlayer& player);
};

// The camp's steps, from the first start on the main menu to the hand-over to B (CampStage.cpp).
const std::vector<StoryStep>& CampSteps();
// The whole story: the camp's steps, then every location's in story order, to the credits.
const std::vector<StoryStep>& TheStorySteps();

// Plays the steps in order, until one fails fatally; `before`, when given, runs before each step
// (its index in `steps`) and may fail fatally too. (Inline: the camp's player run in the
// application's tests plays the camp's steps without the rest of the story.)
inline void PlaySteps(StoryPlayer& player, const std::vector<StoryStep>& steps,
                      const std::function<void(std::size_t)>& before = {})
{
    for (std::size_t index = 0; index < steps.size(); ++index)
    {
        if (before)
            before(index);
        if (::testing::Test::HasFatalFailure())
            return;
        SCOPED_TRACE(std::string(steps[index].location) + ": " + steps[index].name);
        steps[index].play(player);
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

} // namespace Story
