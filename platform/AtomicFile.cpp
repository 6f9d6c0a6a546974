#include "platform/AtomicFile.h"

#include "platform/FileFolder.h"
#include "platform/HeldFolder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Platform
{
namespace
{

// "<file>.tmp-XXXXXX" holds a new content until it is renamed over the file;
// "<file>.old-XXXXXX" is a second name for the previous content while a set of
// files is replaced.
constexpr const char kTemporaryMark[] = ".tmp-";
constexpr const char kPreviousMark[] = ".old-";
constexpr std::size_t kUniqueLength = 6; // letters and digits after the mark

ReplaceFaults& Faults()
{
    static ReplaceFaults faults;
    return faults;
}

WriteFailure& LastFailure()
{
    static thread_local WriteFailure failure = WriteFailure::None;
    return failure;
}

WriteFailure FailureOf(int code)
{
    switch (code)
    {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return WriteFailure::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
        return WriteFailure::NoPermission;
    default:
        return WriteFailure::Other;
    }
}

// Called where a step failed, with errno telling why.
void SetError(std::string* error, const std::string& what, const std::string& path)
{
    LastFailure() = FailureOf(errno);
    if (error != nullptr)
        *error = what + " '" + path + "': " + std::strerror(errno);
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

// Six letters and digits, fresh for each call.
std::string UniquePart()
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[kUniqueLength] = {};
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random))
    {
        // No entropy yet (early in a boot): the clock, the process and a counter still make
        // names that differ, and a name taken only costs another try.
        static std::atomic<unsigned> counter{0};
        auto mixed = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                     (static_cast<unsigned long long>(counter.fetch_add(1)) << 40) ^
                     static_cast<unsigned long long>(::getpid());
        for (unsigned char& byte : random)
        {
            mixed = mixed * 6364136223846793005ull + 1442695040888963407ull;
            byte = static_cast<unsigned char>(mixed >> 56);
        }
    }
    std::string part(kUniqueLength, 'X');
    for (std::size_t i = 0; i < kUniqueLength; ++i)
        part[i] = kLetters[random[i] % (sizeof kLetters - 1)];
    return part;
}

// Creates "<file><mark>XXXXXX" beside the file with a fresh unique part, exclusively and never
// through a link (O_CREAT | O_EXCL | O_NOFOLLOW), mode 0600: a name already taken, a link among
// them, makes it pick another. The descriptor, or -1; `name` is relative to the folder.
int CreateUnique(const FileFolder& folder, const char* mark, std::string& name)
{
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        name = folder.Name() + mark + UniquePart();
        const int fd =
            ::openat(folder.Fd(), name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// The path of a name made beside the file (its name with a mark and a unique part), for messages.
std::string PathOf(const FileFolder& folder, const std::string& name)
{
    return folder.Path() + name.substr(folder.Name().size());
}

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

// Writes the content to a new temporary file beside the target; its name in the folder, or empty
// when that failed.
std::string WriteTemporary(const FileFolder& folder, const FileContent& file, std::string* error)
{
    std::string temporary;
    if (Faults().unwritableFor && Faults().unwritableFor(file.path))
    {
        errno = EACCES;
        SetError(error, "cannot create a temporary file beside", file.path);
        return {};
    }
    const int fd = CreateUnique(folder, kTemporaryMark, temporary);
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
        SetError(error, "cannot write", PathOf(folder, temporary));
    if (::close(fd) != 0 && ok)
    {
        SetError(error, "cannot write", PathOf(folder, temporary));
        ok = false;
    }
    if (!ok)
    {
        ::unlinkat(folder.Fd(), temporary.c_str(), 0);
        return {};
    }
    return temporary;
}

// A second name for the file's present content, so it can be put back; empty when the file does
// not exist or the folder cannot hold hard links.
std::string KeepPrevious(const FileFolder& folder)
{
    if (::faccessat(folder.Fd(), folder.Name().c_str(), F_OK, 0) != 0 || Faults().withoutHardLinks)
        return {};
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        std::string name;
        const int fd = CreateUnique(folder, kPreviousMark, name);
        if (fd < 0)
            return {};
        ::close(fd);
        ::unlinkat(folder.Fd(), name.c_str(), 0);
        // linkat() fails on a name planted in between instead of following it.
        if (::linkat(folder.Fd(), folder.Name().c_str(), folder.Fd(), name.c_str(), 0) == 0)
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

// A descriptor of the file when it is already exactly what a replacement would leave: a regular
// file of this user with one name, mode 0600, holding `bytes` and nothing more; -1 otherwise
// (missing, a link, another mode or owner, another content). A link or a file with a second name
// is always replaced, so the result never depends on whether the content matched.
int OpenIfHolding(const FileFolder& folder, std::string_view bytes)
{
    const int fd = ::openat(folder.Fd(), folder.Name().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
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
bool AlreadyHolds(const FileFolder& folder, const FileContent& file)
{
    const int fd = OpenIfHolding(folder, file.bytes);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Syncs each folder once.
void SyncFolders(const std::vector<FileFolder>& folders)
{
    std::vector<std::pair<dev_t, ino_t>> synced;
    for (const FileFolder& folder : folders)
    {
        const int fd = folder.OpenFolder();
        if (fd < 0)
            continue;
        struct stat info
        {
        };
        if (::fstat(fd, &info) == 0 &&
            std::find(synced.begin(), synced.end(), std::make_pair(info.st_dev, info.st_ino)) == synced.end())
        {
            ::fsync(fd);
            synced.emplace_back(info.st_dev, info.st_ino);
        }
        ::close(fd);
    }
}

// Removes what killed writers of the file left in its folder (see RemoveStaleTemporaries).
int RemoveStaleIn(const FileFolder& folder, long minimumAgeSeconds)
{
    const int fd = folder.OpenFolder();
    if (fd < 0)
        return 0;
    DIR* listing = ::fdopendir(fd);
    if (listing == nullptr)
    {
        ::close(fd);
        return 0;
    }
    const std::string name = folder.BaseName();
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

struct Step
{
    std::string temporary;
    std::string previous;
    bool unchanged = false;
    bool existed = false;
    bool replaced = false;
};

} // namespace

namespace
{
bool ReplaceFilesOnce(const std::vector<FileContent>& files, std::string* error)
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
    // Each file is reached through its folder: the folder this copy holds through its descriptor
    // (whatever has its name by now), any other by its path.
    std::vector<FileFolder> folders(files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        if (!folders[i].Open(files[i].path, FileFolder::Use::Write, error))
        {
            LastFailure() = FailureOf(errno);
            return false;
        }
    }
    // A writer killed before its renames left its temporaries; each saver
    // clears its own files' leftovers (old enough not to be another writer's).
    for (const FileFolder& folder : folders)
        RemoveStaleIn(folder, 60);
    std::vector<Step> steps(files.size());
    auto undo = [&]
    {
        for (std::size_t i = 0; i < files.size(); ++i)
        {
            Step& step = steps[i];
            const FileFolder& folder = folders[i];
            if (!step.temporary.empty() && !step.replaced)
                ::unlinkat(folder.Fd(), step.temporary.c_str(), 0);
            if (step.replaced)
            {
                if (!step.previous.empty())
                    ::renameat(folder.Fd(), step.previous.c_str(), folder.Fd(), folder.Name().c_str());
                else if (!step.existed)
                    ::unlinkat(folder.Fd(), folder.Name().c_str(), 0);
            }
            else if (!step.previous.empty())
                ::unlinkat(folder.Fd(), step.previous.c_str(), 0);
        }
    };

    // A file that already holds its new content is left as it is: its replacement would be the
    // same bytes under the same name and mode, at the cost of two syncs.
    for (std::size_t i = 0; i < files.size(); ++i)
        steps[i].unchanged = AlreadyHolds(folders[i], files[i]);
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        if (steps[i].unchanged)
            continue;
        steps[i].temporary = WriteTemporary(folders[i], files[i], error);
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
        steps[i].existed = ::faccessat(folders[i].Fd(), folders[i].Name().c_str(), F_OK, 0) == 0;
        steps[i].previous = KeepPrevious(folders[i]);
    }
    // The writes took their time: a held folder whose name went elsewhere meanwhile is not given
    // the new files (they would be out of the player's reach there).
    for (const FileFolder& folder : folders)
    {
        if (!folder.StillReachable(error))
        {
            undo();
            return false;
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        if (steps[i].unchanged)
            continue;
        const FileFolder& folder = folders[i];
        if (::renameat(folder.Fd(), steps[i].temporary.c_str(), folder.Fd(), folder.Name().c_str()) != 0)
        {
            SetError(error, "cannot replace", files[i].path);
            undo();
            return false;
        }
        steps[i].replaced = true;
        if (Faults().afterRename)
            Faults().afterRename(i);
    }
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!steps[i].previous.empty())
            ::unlinkat(folders[i].Fd(), steps[i].previous.c_str(), 0);
    // Make the renames themselves durable, each folder once; a failure here does not undo the
    // write.
    SyncFolders(folders);
    return true;
}
} // namespace

bool ReplaceFiles(const std::vector<FileContent>& files, std::string* error)
{
    LastFailure() = WriteFailure::None;
    const std::uint64_t refusals = HeldFolderRefusals();
    if (ReplaceFilesOnce(files, error))
    {
        LastFailure() = WriteFailure::None;
        return true;
    }
    // A step refused because the held folder's name led elsewhere is told as that, whatever
    // error the refusal left.
    if (HeldFolderRefusals() != refusals)
        LastFailure() = WriteFailure::FolderAway;
    else if (LastFailure() == WriteFailure::None)
        LastFailure() = WriteFailure::Other;
    return false;
}

WriteFailure LastWriteFailure()
{
    return LastFailure();
}

void IgnoreFileSizeLimitSignal()
{
    IgnoreFileSizeSignal();
}

bool FilesHoldContent(const std::vector<FileContent>& files)
{
    for (const FileContent& file : files)
    {
        FileFolder folder;
        if (!folder.Open(file.path, FileFolder::Use::Read))
            return false;
        const int fd = OpenIfHolding(folder, file.bytes);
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
    FileFolder folder;
    if (!folder.Open(path, FileFolder::Use::Write))
        return 0;
    return RemoveStaleIn(folder, minimumAgeSeconds);
}

void SetReplaceFaultsForTests(const ReplaceFaults& faults)
{
    Faults() = faults;
}

} // namespace Platform
