#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace
{

constexpr const char kTemporaryMark[] = ".tmp-";
constexpr std::size_t kUniqueLength = 6; // the XXXXXX of mkostemp

void SetError(std::string* error, const std::string& what, const std::string& path)
{
    if (error != nullptr)
        *error = what + " '" + path + "': " + std::strerror(errno);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < size)
    {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool IsUniqueSuffix(const char* text)
{
    std::size_t n = 0;
    for (; text[n] != '\0'; ++n)
    {
        const char c = text[n];
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!allowed)
            return false;
    }
    return n == kUniqueLength;
}

} // namespace

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size, std::string* error)
{
    if (path.empty() || path.back() == '/')
    {
        errno = EINVAL;
        SetError(error, "cannot write", path);
        return false;
    }
    std::string temporary = path + kTemporaryMark + std::string(kUniqueLength, 'X');
    // mkostemp creates the file with O_CREAT | O_EXCL and mode 0600: a name
    // already taken, a link among them, makes it pick another.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
    {
        SetError(error, "cannot create a temporary file beside", path);
        return false;
    }
    bool written = ::fchmod(fd, 0600) == 0 && WriteAll(fd, data, size) && ::fsync(fd) == 0;
    if (!written)
        SetError(error, "cannot write", temporary);
    if (::close(fd) != 0 && written)
    {
        SetError(error, "cannot write", temporary);
        written = false;
    }
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0)
    {
        SetError(error, "cannot replace", path);
        written = false;
    }
    if (!written)
    {
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable; a failure here does not undo the write.
    const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0)
    {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

int RemoveStaleTemporaries(const std::string& path, long minimumAgeSeconds)
{
    const std::string folder = FolderOf(path);
    const std::string prefix = NameOf(path) + kTemporaryMark;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return 0;
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(listing))
    {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0 ||
            !IsUniqueSuffix(entry->d_name + prefix.size()))
            continue;
        struct stat info
        {
        };
        if (::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || now - info.st_mtime < minimumAgeSeconds)
            continue;
        if (::unlinkat(::dirfd(listing), entry->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(listing);
    return removed;
}

} // namespace Platform
