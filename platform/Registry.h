#pragma once

#include "platform/RegistryData.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform
{

// The per-user settings store: typed values under backslash-separated key
// paths ("SOFTWARE\\NemtraxOlvun\\Krespol"), kept in one file that only the
// user can read (mode 0600). Every change is written at once to a temporary
// file in the same folder and renamed over the old file, so a crash leaves
// either the old or the new settings. Names compare without regard to case.
// All operations are safe to call from several threads.
class Registry
{
public:
    // Opens the store kept in `filePath` and reads it. A missing file is an
    // empty store; an unreadable or damaged one leaves the store empty with
    // the reason in GetLoadError, and the first write then moves the damaged
    // file aside to "<file>.corrupt" instead of overwriting it.
    explicit Registry(std::string filePath);

    // "<config folder>/registry.dat" for the application subfolder; empty when
    // the config folder cannot be made or is refused (the reason goes to
    // `error` when given).
    static std::string DefaultFilePath(const std::string& appSubfolder, std::string* error = nullptr);

    const std::string& GetFilePath() const { return mFilePath; }
    std::string GetLoadError() const;

    // Reads the file again, dropping what is held in memory.
    bool Reload();

    bool ReadValue(std::string_view keyPath, std::string_view name, RegistryValue& out) const;
    bool ReadString(std::string_view keyPath, std::string_view name, std::string& out) const;
    bool ReadInt32(std::string_view keyPath, std::string_view name, std::uint32_t& out) const;
    bool ReadBinary(std::string_view keyPath, std::string_view name, std::vector<std::uint8_t>& out) const;

    // Writes a value, creating the key path as needed, and saves the file.
    // False when the path is invalid or the file cannot be written (the store
    // then keeps its previous contents).
    bool WriteValue(std::string_view keyPath, std::string_view name, const RegistryValue& value);
    bool WriteString(std::string_view keyPath, std::string_view name, std::string_view text);
    bool WriteInt32(std::string_view keyPath, std::string_view name, std::uint32_t number);
    bool WriteBinary(std::string_view keyPath, std::string_view name, const std::vector<std::uint8_t>& bytes);
    // Writes several values of one key and saves the file once: all of them or, when the path or
    // a value is invalid or the file cannot be written, none. Each save replaces the file and
    // syncs it and its folder, so a set of values written together costs one save, not one each.
    bool WriteValues(std::string_view keyPath, const std::vector<std::pair<std::string, RegistryValue>>& values);

    bool KeyExists(std::string_view keyPath) const;
    bool CreateKey(std::string_view keyPath);
    // Names of the direct subkeys or values of a key, ordered without regard to
    // case; empty for a missing key.
    std::vector<std::string> EnumerateSubkeys(std::string_view keyPath) const;
    std::vector<std::string> EnumerateValues(std::string_view keyPath) const;

    bool DeleteValue(std::string_view keyPath, std::string_view name);
    // Removes a key with everything below it. The root cannot be removed.
    bool DeleteKey(std::string_view keyPath);

private:
    const RegistryKey* FindKey(std::string_view keyPath) const;
    // Applies `change` to a copy of the tree, saves it and keeps it on success.
    template <typename Change> bool Modify(Change change);
    template <typename Map>
    std::vector<std::string> NamesOf(std::string_view keyPath, Map RegistryKey::*member) const;
    bool LoadLocked();
    bool SaveLocked(const RegistryKey& root);

    std::string mFilePath;
    mutable std::mutex mMutex;
    RegistryKey mRoot;
    std::string mLoadError;
    bool mFileDamaged = false;
};

} // namespace Platform
