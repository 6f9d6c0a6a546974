#include "platform/FileClaim.h"

#include <fcntl.h>
#include <unistd.h>

namespace Platform
{

bool CreateNewEmptyFile(const std::string& path)
{
    if (path.empty())
        return false;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace Platform
