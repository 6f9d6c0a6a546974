#pragma once

#include <cstdint>
#include <memory>

namespace Platform
{

class InstanceLock;

// The folder the running copy locked for its player's files (its user data folder), held open by
// the lock. Once a folder is held, the platform's operations that change files at a path in it
// (AtomicFile's, DeleteFile, RenameFile, CreateDirectory, RemoveDirectory, MakeFolderPath) reach
// the file through the held descriptor (openat, renameat, unlinkat, mkdirat), never through the
// path: whatever comes to have the folder's name (another folder, a link to another user's) gets
// nothing meant for this copy's. Right before each change the name is checked to lead to the held
// folder still; when it does not, nothing is changed, the operation fails with the reason, and
// the refusal is counted. Reads of what a change would leave (FilesHoldContent) find nothing then.
// Safe from any thread.

// Holds the folder of `lock` (AcquireFolder's); a lock without a folder holds nothing.
void HoldFolder(std::shared_ptr<const InstanceLock> lock);
// Lets the folder of `lock` go, when it is the one held.
void ReleaseHeldFolder(const InstanceLock& lock);
// The lock whose folder is held; null when none is.
std::shared_ptr<const InstanceLock> HeldFolderLock();
// Changes refused since the process started because the held folder's name led elsewhere.
std::uint64_t HeldFolderRefusals();
void CountHeldFolderRefusal();

} // namespace Platform
