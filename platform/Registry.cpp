/*
 * Keeps the settings tree in memory and mirrors each successful change to one file. Reads lock the
 * mutex, walk to the key with FindKey and copy the result out. Writes and deletions go through
 * Modify, which edits a copy of the tree, has SaveLocked write it and only then makes it current,
 * so memory does not run ahead of the file. Loading replaces the tree and records whether the file
 * was unusable, which the next save consults. Methods ending in Locked, and FindKey, expect the
 * caller to hold the mutex.
 */
#include "platform/Registry.h"

#include "platform/AtomicFile.h"
#include "platform/Paths.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace
{

// Reads errno, so it has to be called before another system call can change it.
std::string ErrnoText(const std::string& what, const std::string& path)
{
    return what + " '" + path + "': " + std::strerror(errno);
}

// Indexing the map adds an empty key where a name is missing. Used on Modify's copy, so a failed
// save discards the added keys too.
RegistryKey* WalkOrCreate(RegistryKey& root, const std::vector<std::string>& names)
{
    RegistryKey* key = &root;
    for (const std::string& name : names)
        key = &key->subkeys[name];
    return key;
}

} // namespace

// The result of loading is not returned here: a failure stays behind in mLoadError and
// mFileDamaged. With an empty path the open fails with ENOENT, which gives an empty store, and
// SaveLocked then refuses each write.
Registry::Registry(std::string filePath) : mFilePath(std::move(filePath))
{
    std::lock_guard lock(mMutex);
    // Temporary files of a writer that was killed before its rename.
    if (!mFilePath.empty())
        RemoveStaleTemporaries(mFilePath);
    LoadLocked();
}

std::string Registry::DefaultFilePath(const std::string& appSubfolder, std::string* error)
{
    const std::string folder = GetConfigFolder(appSubfolder, error);
    return folder.empty() ? std::string() : folder + "/registry.dat";
}

// Returns a copy, since a Reload on another thread may change the string once the lock is
// released.
std::string Registry::GetLoadError() const
{
    std::lock_guard lock(mMutex);
    return mLoadError;
}

bool Registry::Reload()
{
    std::lock_guard lock(mMutex);
    return LoadLocked();
}

// Clears the old state first, so a failed load leaves an empty tree rather than the former one.
// The caller holds mMutex.
bool Registry::LoadLocked()
{
    mRoot = RegistryKey{};
    mLoadError.clear();
    mFileDamaged = false;
    const int fd = ::open(mFilePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        // A missing file is the normal first start. Other errors, such as denied access, mark the
        // file as damaged, so that a later save moves it aside.
        if (errno == ENOENT)
            return true;
        mLoadError = ErrnoText("cannot open settings file", mFilePath);
        mFileDamaged = true;
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[8192];
    bool readOk = true;
    for (;;)
    {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal has delivered nothing and is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
        {
            readOk = false;
            break;
        }
        if (n == 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
        // Checked after each chunk, so an oversized file is given up at most one chunk past the
        // limit. Setting errno lets the common error text below name the cause.
        if (bytes.size() > RegistryFormat::kMaxFileSize)
        {
            errno = EFBIG;
            readOk = false;
            break;
        }
    }
    // The message is made before the file is closed, because close may change errno.
    if (!readOk)
        mLoadError = ErrnoText("cannot read settings file", mFilePath);
    ::close(fd);
    if (readOk && !RegistryFormat::Parse(bytes.data(), bytes.size(), mRoot, mLoadError))
        readOk = false;
    // Covers read and parse failures alike; a good load clears the mark.
    mFileDamaged = !readOk;
    return readOk;
}

// Leaves mRoot alone; Modify replaces it after success. The caller holds mMutex. The size is
// checked before a damaged file is moved, so a refused tree leaves the disk as it was.
bool Registry::SaveLocked(const RegistryKey& root)
{
    if (mFilePath.empty())
        return false;
    // A file the reader would refuse is never written.
    const std::vector<std::uint8_t> bytes = RegistryFormat::Serialize(root);
    if (bytes.size() > RegistryFormat::kMaxFileSize)
        return false;
    if (mFileDamaged)
    {
        // Keep the unreadable file for inspection rather than overwrite it.
        const std::string aside = mFilePath + ".corrupt";
        // A file that has vanished meanwhile needs no moving. An earlier ".corrupt" file is
        // replaced by the rename.
        if (::rename(mFilePath.c_str(), aside.c_str()) != 0 && errno != ENOENT)
            return false;
        // Cleared even if the write below fails: the damaged file is no longer at this path, so
        // the next attempt has nothing to set aside.
        mFileDamaged = false;
    }
    return WriteFileAtomically(mFilePath, bytes.data(), bytes.size());
}

// `change` runs with the mutex held, and a std::mutex can't be locked twice by one thread, so it
// must not call methods that lock. When it returns false nothing is saved. The lock spans copy,
// save and swap, so two writers can't lose each other's changes.
template <typename Change> bool Registry::Modify(Change change)
{
    std::lock_guard lock(mMutex);
    RegistryKey copy = mRoot;
    if (!change(copy) || !SaveLocked(copy))
        return false;
    mRoot = std::move(copy);
    return true;
}

// An empty path gives the root; an invalid path and a missing key both give null. The pointer
// leads into mRoot and must not be used once the lock is released.
const RegistryKey* Registry::FindKey(std::string_view keyPath) const
{
    std::vector<std::string> names;
    if (!SplitKeyPath(keyPath, names))
        return nullptr;
    const RegistryKey* key = &mRoot;
    for (const std::string& name : names)
    {
        const auto it = key->subkeys.find(name);
        if (it == key->subkeys.end())
            return nullptr;
        key = &it->second;
    }
    return key;
}

bool Registry::ReadValue(std::string_view keyPath, std::string_view name, RegistryValue& out) const
{
    std::lock_guard lock(mMutex);
    const RegistryKey* key = FindKey(keyPath);
    if (key == nullptr)
        return false;
    const auto it = key->values.find(name);
    if (it == key->values.end())
        return false;
    // Copied while the lock is held; on failure `out` keeps its former content.
    out = it->second;
    return true;
}

// The stored type must match exactly, with no conversion from other types. The same holds for the
// two readers below.
bool Registry::ReadString(std::string_view keyPath, std::string_view name, std::string& out) const
{
    RegistryValue value;
    if (!ReadValue(keyPath, name, value) || value.type != static_cast<std::uint32_t>(RegistryType::String))
        return false;
    out.assign(value.data.begin(), value.data.end());
    return true;
}

bool Registry::ReadInt32(std::string_view keyPath, std::string_view name, std::uint32_t& out) const
{
    RegistryValue value;
    if (!ReadValue(keyPath, name, value) || value.type != static_cast<std::uint32_t>(RegistryType::Int32) ||
        value.data.size() != 4)
        return false;
    // Puts the value together from the low byte up, the reverse of Int32Value: the bytes 2C 01 00
    // 00 give 300.
    out = static_cast<std::uint32_t>(value.data[0]) | static_cast<std::uint32_t>(value.data[1]) << 8 |
          static_cast<std::uint32_t>(value.data[2]) << 16 | static_cast<std::uint32_t>(value.data[3]) << 24;
    return true;
}

bool Registry::ReadBinary(std::string_view keyPath, std::string_view name,
                          std::vector<std::uint8_t>& out) const
{
    RegistryValue value;
    if (!ReadValue(keyPath, name, value) || value.type != static_cast<std::uint32_t>(RegistryType::Binary))
        return false;
    out = std::move(value.data);
    return true;
}

bool Registry::WriteValue(std::string_view keyPath, std::string_view name, const RegistryValue& value)
{
    return WriteValues(keyPath, {{std::string(name), value}});
}

bool Registry::WriteValues(std::string_view keyPath,
                           const std::vector<std::pair<std::string, RegistryValue>>& values)
{
    std::vector<std::string> names;
    if (!SplitKeyPath(keyPath, names))
        return false;
    // Applies the reader's name limit up front, before the tree is copied. The size test handles
    // single values; SaveLocked checks the whole file.
    for (const auto& [name, value] : values)
        if (name.size() > RegistryFormat::kMaxNameLength || value.data.size() > RegistryFormat::kMaxFileSize)
            return false;
    return Modify(
        [&](RegistryKey& root)
        {
            RegistryKey* key = WalkOrCreate(root, names);
            for (const auto& [name, value] : values)
            {
                // Looked up with the map's own comparison, so an existing entry keeps its stored
                // spelling and just gets the new value. If a name occurs twice in the list, the
                // later one wins.
                const auto it = key->values.find(name);
                if (it != key->values.end())
                    it->second = value;
                else
                    key->values.emplace(name, value);
            }
            return true;
        });
}

bool Registry::WriteString(std::string_view keyPath, std::string_view name, std::string_view text)
{
    return WriteValue(keyPath, name, StringValue(text));
}

bool Registry::WriteInt32(std::string_view keyPath, std::string_view name, std::uint32_t number)
{
    return WriteValue(keyPath, name, Int32Value(number));
}

bool Registry::WriteBinary(std::string_view keyPath, std::string_view name,
                           const std::vector<std::uint8_t>& bytes)
{
    return WriteValue(keyPath, name, BinaryValue(bytes));
}

bool Registry::KeyExists(std::string_view keyPath) const
{
    std::lock_guard lock(mMutex);
    return FindKey(keyPath) != nullptr;
}

bool Registry::CreateKey(std::string_view keyPath)
{
    std::vector<std::string> names;
    if (!SplitKeyPath(keyPath, names))
        return false;
    // Saves rewriting the file for a key that is already there, the root included. The lock is
    // free again before Modify takes it; if another thread creates the key in between,
    // WalkOrCreate just finds it.
    if (KeyExists(keyPath))
        return true;
    return Modify(
        [&](RegistryKey& root)
        {
            WalkOrCreate(root, names);
            return true;
        });
}

// The member pointer picks the subkey or the value map, so one body serves both enumerations.
// Names are copied under the lock.
template <typename Map>
std::vector<std::string> Registry::NamesOf(std::string_view keyPath, Map RegistryKey::*member) const
{
    std::lock_guard lock(mMutex);
    std::vector<std::string> names;
    if (const RegistryKey* key = FindKey(keyPath))
        for (const auto& entry : key->*member)
            names.push_back(entry.first);
    return names;
}

std::vector<std::string> Registry::EnumerateSubkeys(std::string_view keyPath) const
{
    return NamesOf(keyPath, &RegistryKey::subkeys);
}

std::vector<std::string> Registry::EnumerateValues(std::string_view keyPath) const
{
    return NamesOf(keyPath, &RegistryKey::values);
}

bool Registry::DeleteValue(std::string_view keyPath, std::string_view name)
{
    std::vector<std::string> names;
    if (!SplitKeyPath(keyPath, names))
        return false;
    return Modify(
        [&](RegistryKey& root)
        {
            RegistryKey* key = &root;
            for (const std::string& part : names)
            {
                // Searches instead of indexing, so deleting from a missing key creates nothing;
                // returning false makes Modify skip the save.
                const auto it = key->subkeys.find(part);
                if (it == key->subkeys.end())
                    return false;
                key = &it->second;
            }
            const auto it = key->values.find(name);
            if (it == key->values.end())
                return false;
            key->values.erase(it);
            return true;
        });
}

bool Registry::DeleteKey(std::string_view keyPath)
{
    std::vector<std::string> names;
    if (!SplitKeyPath(keyPath, names) || names.empty())
        return false;
    return Modify(
        [&](RegistryKey& root)
        {
            RegistryKey* parent = &root;
            // Stops one name short to reach the parent: for A\B\C it walks A and B, and C is
            // erased below.
            for (std::size_t i = 0; i + 1 < names.size(); ++i)
            {
                const auto it = parent->subkeys.find(names[i]);
                if (it == parent->subkeys.end())
                    return false;
                parent = &it->second;
            }
            // Erasing gives 0 for a missing key, which counts as failure and leaves the file
            // unwritten.
            return parent->subkeys.erase(names.back()) == 1;
        });
}

} // namespace Platform
