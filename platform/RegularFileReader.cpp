#include "platform/RegularFileReader.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{

RegularFileReader::~RegularFileReader()
{
    if (mFd >= 0)
    {
        close(mFd);
    }
}

RegularFileReader::OpenResult RegularFileReader::Open(const std::string& path)
{
    if (mFd >= 0)
    {
        close(mFd);
        mFd = -1;
    }
    // Without waiting: a pipe opened to read would wait here for a writer.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
    {
        return OpenResult::Missing;
    }
    struct stat info = {};
    if (fstat(fd, &info) != 0)
    {
        close(fd);
        return OpenResult::Missing;
    }
    if (!S_ISREG(info.st_mode))
    {
        close(fd);
        return OpenResult::NotRegular;
    }
    // A regular file's reads wait for the disk alone; the flag is taken off all the same.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
    {
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    mFd = fd;
    mSize = info.st_size > 0 ? std::uint64_t(info.st_size) : 0;
    return OpenResult::Opened;
}

std::size_t RegularFileReader::Read(void* buffer, std::size_t size)
{
    if (mFd < 0)
    {
        return 0;
    }
    std::size_t done = 0;
    while (done < size)
    {
        const ssize_t got = read(mFd, static_cast<char*>(buffer) + done, size - done);
        if (got < 0 && errno == EINTR)
        {
            continue;
        }
        if (got <= 0)
        {
            break;
        }
        done += std::size_t(got);
    }
    return done;
}

} // namespace Platform
