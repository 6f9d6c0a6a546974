#include "game/core/SyncedSaves.h"

#include <map>
#include <mutex>
#include <string>

namespace SyncedSaves
{
namespace
{
struct Memo
{
    std::mutex lock;
    std::map<std::string, std::string> contents;
};

// Never destroyed: the writer thread may still save while the process ends.
Memo& TheMemo()
{
    static Memo* const memo = new Memo;
    return *memo;
}
} // namespace

bool AlreadySaved(const std::vector<Platform::FileContent>& files)
{
    {
        Memo& memo = TheMemo();
        const std::lock_guard<std::mutex> guard(memo.lock);
        for (const Platform::FileContent& file : files)
        {
            const auto found = memo.contents.find(file.path);
            if (found == memo.contents.end() || found->second != file.bytes)
                return false;
        }
    }
    // The file may have been replaced or removed since (by another process, or by the player):
    // only a file that still holds the content counts.
    return Platform::FilesHoldContent(files);
}

void Remember(const std::vector<Platform::FileContent>& files)
{
    Memo& memo = TheMemo();
    const std::lock_guard<std::mutex> guard(memo.lock);
    for (const Platform::FileContent& file : files)
        memo.contents[file.path] = std::string(file.bytes);
}

void Forget(const std::vector<Platform::FileContent>& files)
{
    Memo& memo = TheMemo();
    const std::lock_guard<std::mutex> guard(memo.lock);
    for (const Platform::FileContent& file : files)
        memo.contents.erase(file.path);
}

void ForgetAll()
{
    Memo& memo = TheMemo();
    const std::lock_guard<std::mutex> guard(memo.lock);
    memo.contents.clear();
}

bool Replace(const std::vector<Platform::FileContent>& files, std::string* error)
{
    if (AlreadySaved(files))
        return true;
    if (!Platform::ReplaceFiles(files, error))
    {
        Forget(files);
        return false;
    }
    Remember(files);
    return true;
}
} // namespace SyncedSaves
