#pragma once

#include "game/core/ProfilePairJournal.h"

#include <cstdint>
#include <map>
#include <string>

// Saves of a profile that did not reach the disk (the folder away, the disk full, no permission to
// write), by profile: the latest of each, with the latest location state saved for it. The profile
// files make them again, in the order of the saves, before the next save of any profile and once
// the folder of the saves is back in its place: what was refused reaches the disk once saving
// works again, before what came after it. A profile loaded from its files goes back to what they
// hold: what was refused of it is forgotten. Safe from any thread (the writer thread keeps them
// too).
namespace RefusedSaves
{
struct Refused
{
    ProfileSaveContents contents;
    // Which save came later: saves are numbered as they are made (a save made again keeps its
    // own number).
    std::uint64_t made = 0;
};

// The number of a save being made now.
std::uint64_t NumberSave();
// Keeps the save `made` of the profile `name`. The later of two saves is kept; the state of the
// earlier one goes with it when it has none of its own: both would be on the disk had both been
// saved.
void Keep(const std::string& name, ProfileSaveContents contents, std::uint64_t made);
// A save made (number `made`) covers what was refused of the profile before it.
void Forget(const std::string& name, std::uint64_t made = UINT64_MAX);
void ForgetAll();
// The location state kept for the profile goes (its file was deleted).
void ForgetState(const std::string& name);
// What is kept now, by profile.
std::map<std::string, Refused> All();
} // namespace RefusedSaves
