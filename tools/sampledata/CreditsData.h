#pragma once

#include <string>
#include <vector>

// The credits: a cutscene file ("Cutscenes\\Credits.xml" under "properties\\") that the main
// menu's credits button and the end of the story play. Each part shows one role in the credits'
// heading font and the people who filled it in the credits' font, fading in and out, on the
// player's black background; a click inside a part moves on to the next one.

// One part of the credits: a role and its people (our own invented names).
struct CreditsPart
{
    std::string role;
    std::vector<std::string> names;
};

// The parts in the order they are shown.
const std::vector<CreditsPart>& CreditsParts();

// The file's text.
std::string CreditsCutscene();
