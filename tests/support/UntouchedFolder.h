#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace PloxTest
{

// A folder outside the user data folder that a test leads a link of the user data folder to:
// after the program ran, it holds what it held, nothing was made in it or removed from it (not
// even for a moment: its entries' change time stays), and where the file system records reads
// (not mounted noatime), nobody listed its entries.
class UntouchedFolder
{
public:
    // Makes the folder (and its parents).
    explicit UntouchedFolder(std::filesystem::path path);

    const std::filesystem::path& Path() const { return mPath; }
    // Writes a file into it, last changed `ageSeconds` ago.
    void Write(const std::string& name, const std::string& bytes, long ageSeconds = 0) const;
    // Notes what it holds now and marks it unread; Changes then tells what happened since.
    void Note();
    // What happened to it since Note, in words; empty when nothing did.
    std::string Changes() const;

private:
    std::filesystem::path mPath;
    std::map<std::string, std::string> mEntries;
    long long mModified = 0;
    long long mAccessed = 0;
    bool mReadsRecorded = false;
};

} // namespace PloxTest
