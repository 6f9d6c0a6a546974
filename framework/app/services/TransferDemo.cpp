/*
 * Holds the process-wide demo pointer in an atomic, without owning it, so threads can exchange it
 * without a lock.
 */
#include "framework/app/services/TransferDemo.h"

#include <atomic>

namespace Plox
{
namespace
{

std::atomic<TransferDemo*> gTransferDemo{nullptr};

} // namespace

void SetTransferDemo(TransferDemo* demo)
{
    gTransferDemo.store(demo);
}

TransferDemo* GetTransferDemo()
{
    return gTransferDemo.load();
}

} // namespace Plox
