#include "platform/FolderArrivals.h"

#include "platform/Subfolder.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace Platform
{
namespace
{

// Names that came; the folder's own end (moved, removed, its file system unmounted), after which
// it tells no more; and the notices the system dropped.
constexpr std::uint32_t kCame = IN_CREATE | IN_MOVED_TO;
constexpr std::uint32_t kFolderGone = IN_MOVE_SELF | IN_DELETE_SELF | IN_UNMOUNT | IN_IGNORED;

} // namespace

FolderArrivals::FolderArrivals() = default;

FolderArrivals::~FolderArrivals()
{
    Stop();
}

bool FolderArrivals::Watch(const Subfolder& folder)
{
    Stop();
    if (!folder.IsOpen())
        return false;
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return false;
    // The system watches by path: the folder's own descriptor's, which leads to the very folder
    // open (not to whatever has its name now).
    const std::string path = "/proc/self/fd/" + std::to_string(folder.Fd());
    if (::inotify_add_watch(fd, path.c_str(), kCame | IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR) < 0)
    {
        ::close(fd);
        return false;
    }
    mFd = fd;
    return true;
}

void FolderArrivals::Stop()
{
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
}

FolderArrivals::Told FolderArrivals::TakeArrivals(std::vector<std::string>& names, std::size_t mostBytes)
{
    if (mFd < 0)
        return Told::Missed;
    bool missed = false;
    bool gone = false;
    std::size_t taken = 0;
    alignas(inotify_event) char buffer[4096];
    while (taken < mostBytes)
    {
        const ssize_t length = ::read(mFd, buffer, sizeof buffer);
        if (length <= 0)
        {
            if (length < 0 && errno != EAGAIN && errno != EINTR)
                gone = true;
            break;
        }
        taken += static_cast<std::size_t>(length);
        for (std::size_t at = 0; at + sizeof(inotify_event) <= static_cast<std::size_t>(length);)
        {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const std::size_t next = at + sizeof event + event.len;
            if (next > static_cast<std::size_t>(length))
                break;
            if ((event.mask & IN_Q_OVERFLOW) != 0)
                missed = true;
            if ((event.mask & kFolderGone) != 0)
                gone = true;
            if ((event.mask & kCame) != 0 && event.len > 0)
            {
                const char* name = buffer + at + sizeof event;
                names.emplace_back(name, ::strnlen(name, event.len));
            }
            at = next;
        }
    }
    if (gone)
    {
        // It tells no more of the folder (or of whatever now has its name).
        Stop();
        return Told::Missed;
    }
    return missed ? Told::Missed : Told::All;
}

} // namespace Platform
