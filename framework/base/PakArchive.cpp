/*
 * Lists and unpacks a single pack that is mapped into memory. Open maps the file and fills
 * mEntries from its table; ReadEntry and ExtractTo then decode data straight from the mapping, so
 * they need a successful Open first and entries that belong to the pack now open.
 */
#include "framework/base/PakArchive.h"

#include "framework/base/FileTime.h"
#include "platform/MappedFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace Plox
{
namespace
{

// True when a stored name, split at backslashes and slashes, stays inside the
// folder it is extracted to: not absolute, no empty, "." or ".." component.
bool IsSafeRelativeName(const std::string& name)
{
    if (name.empty() || name[0] == '\\' || name[0] == '/' || (name.size() > 1 && name[1] == ':'))
        return false;
    std::size_t start = 0;
    // The limit includes the end of the name so that a trailing separator yields an empty last
    // component and is refused: for "a\" the second round starts at 2, the size of the name.
    while (start <= name.size())
    {
        std::size_t end = name.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

PakArchive::PakArchive() = default;
// Defined here because destroying the unique_ptr needs the complete MappedFile type, which the
// header only declares.
PakArchive::~PakArchive() = default;

bool PakArchive::Open(const std::string& path, std::string& error)
{
    mEntries.clear();
    mFile = Platform::MappedFile::Open(path);
    if (!mFile)
    {
        error = "cannot open '" + path + "'";
        return false;
    }
    if (!PakFormat::ReadTable(mFile->Data(), mFile->Size(), mEntries, error))
    {
        error = "'" + path + "' is damaged: " + error;
        // ReadTable has already emptied the list, so a failed Open leaves neither entries nor a
        // mapping.
        mFile.reset();
        return false;
    }
    return true;
}

std::string PakArchive::ReadEntry(const PakFormat::TableEntry& entry) const
{
    std::string bytes(static_cast<std::size_t>(entry.size), '\0');
    if (entry.size > 0)
        PakFormat::Unscramble(mFile->Data() + entry.start, bytes.size(),
                              reinterpret_cast<std::uint8_t*>(bytes.data()));
    return bytes;
}

bool PakArchive::ExtractTo(const std::string& folder, std::string& error) const
{
    namespace fs = std::filesystem;
    // Every name is checked before the first file is written, so a pack with
    // one bad name extracts nothing at all.
    for (const auto& entry : mEntries)
    {
        if (!IsSafeRelativeName(entry.name))
        {
            error = "refusing to extract '" + entry.name + "': it would leave the folder";
            return false;
        }
    }
    for (const auto& entry : mEntries)
    {
        std::string relative = entry.name;
        for (char& c : relative)
            if (c == '\\')
                c = '/';
        const fs::path target = fs::path(folder) / relative;
        std::error_code ec;
        // An error here is not tested by itself: the stream below then fails to open, and the test
        // after closing reports it.
        fs::create_directories(target.parent_path(), ec);
        const std::string bytes = ReadEntry(entry);
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a late write error is seen by the test below. It must
        // also come before the time is set, as a later flush would change the time again.
        out.close();
        if (!out)
        {
            error = "cannot write '" + target.string() + "'";
            return false;
        }
        fs::last_write_time(target, FromPackFileTime(entry.fileTime), ec);
    }
    return true;
}

} // namespace Plox
