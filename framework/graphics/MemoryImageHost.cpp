/*
 * Keeps one process-wide pointer to the current memory image host, read and replaced atomically,
 * and falls back to a default host built on first use while that pointer is null; an installed
 * host stays owned by its caller.
 */
#include "framework/graphics/MemoryImageHost.h"

#include <atomic>

namespace Plox
{
namespace
{

std::atomic<MemoryImageHost*> gInstalledHost{nullptr};

DefaultMemoryImageHost& GetDefaultMemoryImageHost()
{
    // Never destroyed: images that live until exit still find it.
    static DefaultMemoryImageHost* host = new DefaultMemoryImageHost();
    return *host;
}

} // namespace

DefaultMemoryImageHost::DefaultMemoryImageHost()
{
    mDisplay.SetPixelFormat(32, 0xFF0000, 0x00FF00, 0x0000FF);
}

MemoryImageHost& GetMemoryImageHost()
{
    MemoryImageHost* host = gInstalledHost.load();
    return host != nullptr ? *host : GetDefaultMemoryImageHost();
}

void SetMemoryImageHost(MemoryImageHost* host)
{
    gInstalledHost.store(host);
}

} // namespace Plox
