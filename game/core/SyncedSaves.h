#pragma once

#include "platform/AtomicFile.h"

#include <vector>

// What this process last wrote and synced to each save file. Saving the same bytes again to files
// that still hold them needs neither a write nor a sync: the process made that content durable
// itself, so the files are exactly as the save would leave them. A location saved at every entry
// then costs nothing while nothing changed. Safe from any thread (the profile writer thread too).
namespace SyncedSaves
{
// True when every file holds exactly its content and that content is what this process last
// saved there.
bool AlreadySaved(const std::vector<Platform::FileContent>& files);
// Notes the files' contents after a save that wrote and synced them.
void Remember(const std::vector<Platform::FileContent>& files);
// Forgets what was saved (a file deleted or a failed save: the next save writes).
void Forget(const std::vector<Platform::FileContent>& files);
void ForgetAll();
// Replaces the files as Platform::ReplaceFiles does unless they were already saved so; false with
// the reason on failure.
bool Replace(const std::vector<Platform::FileContent>& files, std::string* error);
} // namespace SyncedSaves
