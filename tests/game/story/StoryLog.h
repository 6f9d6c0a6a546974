#pragma once

// What a story test reads in the game's log: the lines that tell of a fault a player meets (an
// error, a picture, particle or text the data lacks, a text shown as an id instead of words, an
// object the scene cannot draw or a content it cannot place, a save that dropped a callback).
//
// One line names an error and tells of none where the game writes it: the state class check's
// refusal ("ERROR : próba załadowania stanu z 'X' do klasy 'Y' !") when a location Y handed over to
// reads, as its first load, the state file a location X the player left behind saved last. The
// log shows such a hand-over as Y added ("AddedToManager - Y") while the screen it replaces is
// still there, and that one removed ("RemovedFromManager - ...") before Y's first load ends
// ("Wczytano stan gry!"); X is the screen that saved last ("Zapisano stan gry!") before that load,
// left at this or an earlier hand-over (a labyrinth or the memo board between two locations saves
// no state of its own). Anywhere else (a location entered from the menu or resumed, a second load, a
// screen pushed over a location, a class that is not the one entered, was never left or saved
// before the last save: that save lost) the refusal is a state lost or never restored, and a fault
// like any other error.

#include <cstddef>
#include <string>
#include <vector>

namespace Story
{

// The fault lines of the log text, those that begin at byte `from` or later, in order. The lines
// before `from` are read too, for the hand-over they may begin.
std::vector<std::string> LogFaults(const std::string& log, std::size_t from = 0);

} // namespace Story
