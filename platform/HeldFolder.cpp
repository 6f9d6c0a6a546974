/*
 * Keeps one process-wide lock and a count of refused changes. The mutex guards the lock pointer;
 * the counter is atomic and needs none.
 */
#include "platform/HeldFolder.h"

#include "platform/InstanceLock.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace Platform
{
namespace
{

struct Held
{
    std::mutex mutex;
    std::shared_ptr<const InstanceLock> lock;
    std::atomic<std::uint64_t> refusals{0};
};

// Never destroyed: a writer thread may still save while the process ends.
Held& TheHeld()
{
    static Held* const held = new Held;
    return *held;
}

} // namespace

void HoldFolder(std::shared_ptr<const InstanceLock> lock)
{
    Held& held = TheHeld();
    const std::lock_guard guard(held.mutex);
    // A null lock, or one without a folder, also ends any earlier hold.
    held.lock = lock != nullptr && lock->FolderDescriptor() >= 0 ? std::move(lock) : nullptr;
}

void ReleaseHeldFolder(const InstanceLock& lock)
{
    Held& held = TheHeld();
    const std::lock_guard guard(held.mutex);
    // Compared by identity, so releasing an old lock cannot drop a newer one.
    if (held.lock.get() == &lock)
        held.lock.reset();
}

std::shared_ptr<const InstanceLock> HeldFolderLock()
{
    Held& held = TheHeld();
    const std::lock_guard guard(held.mutex);
    // The returned copy keeps the lock alive if another thread releases it.
    return held.lock;
}

std::uint64_t HeldFolderRefusals()
{
    return TheHeld().refusals.load();
}

void CountHeldFolderRefusal()
{
    TheHeld().refusals.fetch_add(1);
}

} // namespace Platform
