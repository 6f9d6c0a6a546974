#include "platform/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace
{

// "<file>.tmp-XXXXXX" holds a new content until it is renamed over the file;
// "<file>.old-XXXXXX" is a second name for the previous content while a set of
// files is replaced.
constexpr const char kTemporaryMark[] = ".tmp-";
constexpr const char kPreviousMark[] = ".old-";
constexpr std::size_t kUniqueLength = 6; // the XXXXXX of mkostemp

ReplaceFaults& Faults()
{
    static ReplaceFaults faults;
    return faults;
}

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

bool WriteAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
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

// Creates "<path><mark>XXXXXX" with a fresh unique part. mkostemp creates the
// file with O_CREAT | O_EXCL and mode 0600: a name already taken, a link among
// them, makes it pick another. The descriptor, or -1.
int CreateUnique(const std::string& path, const char* mark, std::string& name)
{
    name = path + mark + std::string(kUniqueLength, 'X');
    return ::mkostemp(name.data(), O_CLOEXEC | O_NOFOLLOW);
}

// Writes the content to a new temporary file beside the target; empty when that failed.
// The whole content, unless a test makes the disk full for this file.
bool WriteContent(int fd, const FileContent& file)
{
    if (Faults().diskFullFor && Faults().diskFullFor(file.path))
    {
        errno = ENOSPC;
        return false;
    }
    return WriteAll(fd, file.bytes);
}

std::string WriteTemporary(const FileContent& file, std::string* error)
{
    std::string temporary;
    const int fd = CreateUnique(file.path, kTemporaryMark, temporary);
    if (fd < 0)
    {
        SetError(error, "cannot create a temporary file beside", file.path);
        return {};
    }
    struct stat written
    {
    };
    bool ok = ::fchmod(fd, 0600) == 0 && WriteContent(fd, file) && ::fsync(fd) == 0 &&
              ::fstat(fd, &written) == 0 && static_cast<std::size_t>(written.st_size) == file.bytes.size();
    if (!ok)
        SetError(error, "cannot write", temporary);
    if (::close(fd) != 0 && ok)
    {
        SetError(error, "cannot write", temporary);
        ok = false;
    }
    if (!ok)
    {
        ::unlink(temporary.c_str());
        return {};
    }
    return temporary;
}

// A second name for the file's present content, so it can be put back; empty
// when the file does not exist or the folder cannot hold hard links.
std::string KeepPrevious(const std::string& path)
{
    if (::access(path.c_str(), F_OK) != 0 || Faults().withoutHardLinks)
        return {};
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        std::string name;
        const int fd = CreateUnique(path, kPreviousMark, name);
        if (fd < 0)
            return {};
        ::close(fd);
        ::unlink(name.c_str());
        // link() fails on a name planted in between instead of following it.
        if (::link(path.c_str(), name.c_str()) == 0)
            return name;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// A write beyond the process's file-size limit raises SIGXFSZ, whose default
// action ends the program; ignored, the write fails with EFBIG and the save is
// refused as for a full disk. A handler the program installed itself stays.
void IgnoreFileSizeSignal()
{
    static const bool ignored = []
    {
        struct sigaction current
        {
        };
        if (::sigaction(SIGXFSZ, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            return false;
        return std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    }();
    (void)ignored;
}

// A descriptor of the file at `path` when it is already exactly what a replacement would leave:
// a regular file of this user with one name, mode 0600, holding `bytes` and nothing more; -1
// otherwise (missing, a link, another mode or owner, another content). A link or a file with a
// second name is always replaced, so the result never depends on whether the content matched.
int OpenIfHolding(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat info
    {
    };
    bool same = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
                info.st_nlink == 1 && (info.st_mode & 07777) == 0600 &&
                static_cast<std::size_t>(info.st_size) == bytes.size();
    char buffer[16384];
    std::size_t done = 0;
    while (same)
    {
        // One byte more than is left, so content the size did not show is seen too.
        const std::size_t want = std::min(sizeof buffer, bytes.size() - done + 1);
        const ssize_t n = ::read(fd, buffer, want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            break;
        const std::size_t got = static_cast<std::size_t>(n);
        same = n > 0 && got <= bytes.size() - done && std::memcmp(buffer, bytes.data() + done, got) == 0;
        done += same ? got : 0;
    }
    if (!same || done != bytes.size())
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True when the file already holds its content and that content is on the disk: syncing a file
// whose data was synced when it was written costs next to nothing, and a file left by a writer
// that stopped before its sync is made durable here as a fresh write would be.
bool AlreadyHolds(const FileContent& file)
{
    const int fd = OpenIfHolding(file.path, file.bytes);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

void SyncFolders(const std::vector<FileContent>& files)
{
    std::vector<std::string> synced;
    for (const FileContent& file : files)
    {
        std::string folderPath = FolderOf(file.path);
        if (std::find(synced.begin(), synced.end(), folderPath) != synced.end())
            continue;
        const int folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder >= 0)
        {
            ::fsync(folder);
            ::close(folder);
        }
        synced.push_back(std::move(folderPath));
    }
}

struct Step
{
    std::string temporary;
    std::string previous;
    bool unchanged = false;
    bool existed = false;
    bool replaced = false;
};

} // namespace

bool ReplaceFiles(const std::vector<FileContent>& files, std::string* error)
{
    for (const FileContent& file : files)
    {
        if (file.path.empty() || file.path.back() == '/')
        {
            errno = EINVAL;
            SetError(error, "cannot write", file.path);
            return false;
        }
    }
    IgnoreFileSizeSignal();
    // A writer killed before its renames left its temporaries; each saver
    // clears its own files' leftovers (old enough not to be another writer's).
    for (const FileContent& file : files)
        RemoveStaleTemporaries(file.path);
    std::vector<Step> steps(files.size());
    auto undo = [&]
    {
        for (std::size_t i = 0; i < files.size(); ++i)
        {
            Step& step = steps[i];
            if (!step.temporary.empty() && !step.replaced)
                ::unlink(step.temporary.c_str());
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

    // A file that already holds its new content is left as it is: its replacement would be the
    // same bytes under the same name and mode, at the cost of two syncs.
    for (std::size_t i = 0; i < files.size(); ++i)
        steps[i].unchanged = AlreadyHolds(files[i]);
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        if (steps[i].unchanged)
            continue;
        steps[i].temporary = WriteTemporary(files[i], error);
        if (steps[i].temporary.empty())
        {
            undo();
            return false;
        }
    }
    // Only a file replaced before a later rename fails is ever put back, so the
    // last file (and a file written alone) needs no second name.
    for (std::size_t i = 0; i + 1 < files.size(); ++i)
    {
        if (steps[i].unchanged)
            continue;
        steps[i].existed = ::access(files[i].path.c_str(), F_OK) == 0;
        steps[i].previous = KeepPrevious(files[i].path);
    }
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        if (steps[i].unchanged)
            continue;
        if (::rename(steps[i].temporary.c_str(), files[i].path.c_str()) != 0)
        {
            SetError(error, "cannot replace", files[i].path);
            undo();
            return false;
        }
        steps[i].replaced = true;
        if (Faults().afterRename)
            Faults().afterRename(i);
    }
    for (const Step& step : steps)
        if (!step.previous.empty())
            ::unlink(step.previous.c_str());
    // Make the renames themselves durable, each folder once; a failure here does not undo the
    // write.
    SyncFolders(files);
    return true;
}

bool FilesHoldContent(const std::vector<FileContent>& files)
{
    for (const FileContent& file : files)
    {
        const int fd = OpenIfHolding(file.path, file.bytes);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, const void* data, std::size_t size, std::string* error)
{
    return ReplaceFiles({{path, std::string_view(static_cast<const char*>(data), size)}}, error);
}

int RemoveStaleTemporaries(const std::string& path, long minimumAgeSeconds)
{
    const std::string folder = FolderOf(path);
    const std::string name = NameOf(path);
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr)
        return 0;
    // The precise clock, not time(): a file system may stamp a change from the
    // precise clock, which can be a second ahead of time()'s coarse one, and a
    // file just made must not look as if it came from the future.
    timespec clock{};
    ::clock_gettime(CLOCK_REALTIME, &clock);
    const std::time_t now = clock.tv_sec;
    int removed = 0;
    while (const dirent* entry = ::readdir(listing))
    {
        const char* found = entry->d_name;
        if (std::strncmp(found, name.c_str(), name.size()) != 0)
            continue;
        const char* mark = found + name.size();
        const bool temporary = std::strncmp(mark, kTemporaryMark, sizeof kTemporaryMark - 1) == 0;
        const bool previous = std::strncmp(mark, kPreviousMark, sizeof kPreviousMark - 1) == 0;
        static_assert(sizeof kTemporaryMark == sizeof kPreviousMark);
        if ((!temporary && !previous) || !IsUniqueSuffix(mark + sizeof kTemporaryMark - 1))
            continue;
        struct stat info
        {
        };
        if (::fstatat(::dirfd(listing), found, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid())
            continue;
        // A temporary ages from its last write; a second name from when it was
        // made (the link changed the file's status time), since the content it
        // names may be far older.
        const std::time_t changed = temporary ? info.st_mtime : info.st_ctime;
        if (now - changed < minimumAgeSeconds)
            continue;
        if (::unlinkat(::dirfd(listing), found, 0) == 0)
            ++removed;
    }
    ::closedir(listing);
    return removed;
}

void SetReplaceFaultsForTests(const ReplaceFaults& faults)
{
    Faults() = faults;
}

} // namespace Platform
