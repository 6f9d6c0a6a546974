/*
 * Maps a regular file read-only and hands the view to a MappedFile, whose destructor unmaps it.
 */
#include "platform/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{

std::unique_ptr<MappedFile> MappedFile::Open(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info
    {
    };
    // Asking the open descriptor ties type and size to the file being mapped; folders, pipes and
    // devices are refused.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        return nullptr;
    }
    const auto size = static_cast<std::size_t>(info.st_size);
    const std::uint8_t* data = nullptr;
    // mmap refuses a length of 0, so an empty file keeps the null view.
    if (size > 0)
    {
        void* view = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (view == MAP_FAILED)
        {
            ::close(fd);
            return nullptr;
        }
        data = static_cast<const std::uint8_t*>(view);
    }
    // The mapping keeps the file's pages; the descriptor is no longer needed.
    ::close(fd);
    return std::unique_ptr<MappedFile>(new MappedFile(data, size));
}

MappedFile::~MappedFile()
{
    // An empty file has no mapping to remove.
    if (mData != nullptr)
        ::munmap(const_cast<std::uint8_t*>(mData), mSize);
}

} // namespace Platform
