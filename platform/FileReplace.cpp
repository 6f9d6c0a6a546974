/*
 * Replaces a group of files together, and tries to put the earlier ones back when a later one
 * fails. ReplaceFiles writes every new content to a temporary file, then gives each old content a
 * second name, and only then renames the temporaries over their targets. Each Step records how far
 * its file got, and undo reads that to choose what to remove or rename back.
 */
#include "platform/FileReplace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace
{
// Reads errno, so it has to be called before anything else can change it.
std::string ErrnoText(const std::string& what, const std::string& path)
{
    return what + " '" + path + "': " + std::strerror(errno);
}

void SetError(std::string* error, std::string text)
{
    if (error != nullptr)
        *error = std::move(text);
}

// A write may take only part of the bytes, so it goes on from `done`. A result of 0 counts as
// failure, which keeps the loop from spinning.
bool WriteAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes the content to a new temporary file beside the target; empty when that failed.
std::string WriteTemporary(const FileContent& file, std::string* error)
{
    // Beside the target, because rename works only within one file system.
    std::string temp = file.path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
    {
        SetError(error, ErrnoText("cannot create a temporary file for", file.path));
        return {};
    }
    struct stat written
    {
    };
    // The fsync comes before the later rename, so that the target's name does not reach the disk
    // ahead of its content.
    bool ok = ::fchmod(fd, 0600) == 0 && WriteAll(fd, file.bytes) && ::fsync(fd) == 0 &&
              ::fstat(fd, &written) == 0 && static_cast<std::size_t>(written.st_size) == file.bytes.size();
    if (!ok)
        SetError(error, ErrnoText("cannot write", temp));
    // Close can report a write error late; `ok` keeps an earlier error's text from being replaced.
    if (::close(fd) != 0 && ok)
    {
        SetError(error, ErrnoText("cannot write", temp));
        ok = false;
    }
    if (!ok)
    {
        ::unlink(temp.c_str());
        return {};
    }
    return temp;
}

// A second name for the file's present content, so it can be put back; empty when the file does
// not exist or the folder cannot hold hard links.
std::string KeepPrevious(const std::string& path)
{
    if (::access(path.c_str(), F_OK) != 0)
        return {};
    // mkostemp only finds an unused name: link needs its new name free, so the placeholder goes
    // first. If someone takes the name in between, EEXIST leads to another try.
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        std::string name = path + ".old.XXXXXX";
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return {};
        ::close(fd);
        ::unlink(name.c_str());
        if (::link(path.c_str(), name.c_str()) == 0)
            return name;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

struct Step
{
    std::string temp;
    std::string previous;
    // Tells a new file, which undo deletes, from an old one that could not be linked, which it
    // must not delete.
    bool existed = false;
    bool replaced = false;
};
} // namespace

bool ReplaceFiles(const std::vector<FileContent>& files, std::string* error)
{
    std::vector<Step> steps(files.size());
    auto undo = [&]
    {
        for (std::size_t i = 0; i < files.size(); ++i)
        {
            Step& step = steps[i];
            // After its rename the temporary name is gone, so only steps not yet replaced have one
            // to remove.
            if (!step.temp.empty() && !step.replaced)
                ::unlink(step.temp.c_str());
            if (step.replaced)
            {
                if (!step.previous.empty())
                    ::rename(step.previous.c_str(), files[i].path.c_str());
                else if (!step.existed)
                    ::unlink(files[i].path.c_str());
            }
            else if (!step.previous.empty())
                ::unlink(step.previous.c_str());
        }
    };

    // No target is touched until all contents are on disk, so a full disk here leaves every old
    // file in place.
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        steps[i].temp = WriteTemporary(files[i], error);
        if (steps[i].temp.empty())
        {
            undo();
            return false;
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        steps[i].existed = ::access(files[i].path.c_str(), F_OK) == 0;
        steps[i].previous = KeepPrevious(files[i].path);
    }
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        if (::rename(steps[i].temp.c_str(), files[i].path.c_str()) != 0)
        {
            SetError(error, ErrnoText("cannot replace", files[i].path));
            undo();
            return false;
        }
        steps[i].replaced = true;
    }
    // The old contents are let go only now that every rename has succeeded and undo can no longer
    // run.
    for (const Step& step : steps)
        if (!step.previous.empty())
            ::unlink(step.previous.c_str());
    // Make the renames themselves durable; a failure here does not undo the save.
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        const int dirFd = ::open(FolderOf(files[i].path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0)
        {
            ::fsync(dirFd);
            ::close(dirFd);
        }
    }
    return true;
}

} // namespace Platform
