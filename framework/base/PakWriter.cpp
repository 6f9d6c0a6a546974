/*
 * Collects files in memory and serialises them into one block: an 8-byte header, a table with one
 * record per file, an end byte, then the data of the files back to back in table order. No offset
 * is stored, so the place of a file's data follows from the sizes before it. AddFolder passes what
 * it finds through AddFile, and WriteFile gets its bytes from Build, which leaves the collected
 * files unchanged. Failures come back as false with the reason in the error argument.
 */
#include "framework/base/PakWriter.h"

#include "framework/base/PakFormat.h"
#include "platform/FileWriteTime.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Plox
{
namespace
{

// Writes the low byte first on every machine: 0x12345678 becomes 78 56 34 12.
void PutU32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutU64(std::string& out, std::uint64_t v)
{
    // The cast keeps the low half; writing it first makes the whole 8 bytes run from lowest to
    // highest.
    PutU32(out, static_cast<std::uint32_t>(v));
    PutU32(out, static_cast<std::uint32_t>(v >> 32));
}

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes)
{
    // Binary mode keeps Windows from changing line ends, which would alter both bytes and size.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

} // namespace

bool PakWriter::AddFile(const std::string& name, std::string bytes, std::uint64_t fileTime,
                        std::string& error)
{
    std::string stored = name;
    std::replace(stored.begin(), stored.end(), '/', '\\');
    // The length is later written as a single byte, so a longer name would be cut and every
    // following record misread.
    if (stored.empty() || stored.size() > PakFormat::kMaxNameLength)
    {
        error = "file name '" + stored + "' must be 1 to 255 bytes long";
        return false;
    }
    if (stored.find('\0') != std::string::npos)
    {
        error = "file name '" + stored.substr(0, stored.find('\0')) + "' holds a NUL byte";
        return false;
    }
    if (bytes.size() > PakFormat::kMaxPackSize)
    {
        error = "file '" + stored + "' is larger than 2 GB";
        return false;
    }
    mFiles.push_back({std::move(stored), std::move(bytes), fileTime});
    return true;
}

bool PakWriter::AddFolder(const std::string& folder, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root(folder);
    if (!fs::is_directory(root, ec))
    {
        error = "'" + folder + "' is not a folder";
        return false;
    }
    std::vector<fs::path> files;
    // The error_code forms end the loop when listing fails, leaving the reason for the check below
    // instead of throwing.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
    {
        if (it->is_regular_file(ec))
            files.push_back(it->path());
    }
    if (ec)
    {
        error = "cannot list '" + folder + "': " + ec.message();
        return false;
    }
    std::vector<std::pair<std::string, fs::path>> named;
    for (const auto& path : files)
        named.emplace_back(path.lexically_relative(root).generic_string(), path);
    // Listing order depends on the file system, so it is replaced here. The names still hold
    // forward slashes: "a/b" sorts before "a0", although its stored form "a\b" would sort after
    // it.
    std::sort(named.begin(), named.end());
    for (const auto& [name, path] : named)
    {
        std::string bytes;
        const auto time = Platform::GetFileWriteTime(path.string());
        if (!time || !ReadWholeFile(path, bytes))
        {
            error = "cannot read '" + path.string() + "'";
            return false;
        }
        if (!AddFile(name, std::move(bytes), *time, error))
            return false;
    }
    return true;
}

bool PakWriter::Build(std::string& pack, std::string& error) const
{
    std::string out;
    PutU32(out, PakFormat::kMagic);
    PutU32(out, PakFormat::kVersion);
    // The 1 is the end byte. The sum is 64-bit and checked before anything is allocated or
    // narrowed to 32 bits.
    std::uint64_t total = out.size() + 1;
    for (const auto& file : mFiles)
        total += PakFormat::kEntryFixedSize + file.name.size() + file.bytes.size();
    if (total > PakFormat::kMaxPackSize)
    {
        error = "pack would be larger than 2 GB";
        return false;
    }
    out.reserve(static_cast<std::size_t>(total));
    for (const auto& file : mFiles)
    {
        // A record is this zero flag, the name length, the name, a 4-byte size and an 8-byte time.
        // A 10-byte file named "a.txt" gives 8 + (14 + 5) + 1 + 10 = 38 bytes in all.
        out.push_back(0);
        out.push_back(static_cast<char>(file.name.size()));
        out += file.name;
        PutU32(out, static_cast<std::uint32_t>(file.bytes.size()));
        PutU64(out, file.fileTime);
    }
    // Stands where the next record's flag would be, which is how the table's end is marked.
    out.push_back(static_cast<char>(PakFormat::kEndFlag));
    for (const auto& file : mFiles)
        out += file.bytes;
    PakFormat::Scramble(reinterpret_cast<std::uint8_t*>(out.data()), out.size());
    pack = std::move(out);
    return true;
}

bool PakWriter::WriteFile(const std::string& path, std::string& error) const
{
    std::string pack;
    if (!Build(pack, error))
        return false;
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(pack.data(), static_cast<std::streamsize>(pack.size()));
        // Closing flushes, so a late write error shows in the check below, which also catches a
        // failed open. The file must be closed before it is renamed.
        out.close();
        if (!out)
        {
            error = "cannot write '" + temp + "'";
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec)
    {
        // The message is built first because the removal overwrites ec.
        error = "cannot rename '" + temp + "' to '" + path + "': " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

} // namespace Plox
