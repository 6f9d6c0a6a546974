#pragma once

#include "platform/AtomicFile.h"

#include <cstdint>
#include <functional>

// How the saves of the player's progress went (the profile with the location's state, the
// statistics), for the notices that tell the player: each save notes its outcome, from whatever
// thread made it, and the application looks between frames. A save that did not reach the disk
// is made again once saving can work again: whoever kept it gives the way to make it again.
namespace ProgressSaves
{
struct Record
{
    // Grows with every outcome noted: the application looks again when it changed.
    std::uint64_t notes = 0;
    // The saves that reached the disk so far.
    std::uint64_t saved = 0;
    // The latest save failed, for this reason.
    bool lastFailed = false;
    Platform::WriteFailure why = Platform::WriteFailure::None;
};

void NoteSaved();
void NoteFailed(Platform::WriteFailure why);
Record Read();

// The keeper of the saves that did not reach the disk: how to make them again and how to forget
// them (a later keeper replaces it). RetryRefused runs the first (the application's call, when
// the folder of the saves is back in its place).
void SetKeeper(std::function<void()> retry, std::function<void()> forget);
void RetryRefused();

// A new run of the application: no outcome noted yet, and nothing kept to be made again.
void Reset();
} // namespace ProgressSaves
