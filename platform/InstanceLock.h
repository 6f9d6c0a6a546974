#pragma once

#include <string>

namespace Platform
{

// Keeps one running copy of the program per user: an exclusive advisory lock
// (flock) on a lock file in the program's private data folder. The file is
// opened without following links and created readable by the user only. The
// lock goes with the process, so a crashed run never leaves it held.
class InstanceLock
{
public:
    enum class Result
    {
        Acquired,    // this object holds the lock now
        HeldByOther, // another process (or another open of the file) holds it
        Failed,      // the file cannot be opened or locked
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Opens `path` (created with mode 0600) and takes the lock without
    // waiting. A lock this object holds already is released first.
    Result Acquire(const std::string& path);
    void Release();
    bool IsHeld() const { return mFd >= 0; }

private:
    int mFd = -1;
};

} // namespace Platform
