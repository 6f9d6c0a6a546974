#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform
{
class MappedFile;
}

// The file layer: every game data file is read through it, either from a
// mounted pack archive (mapped read-only, never copied) or, when no pack holds
// the name, from the disk. Callers use the pak_* wrappers below and never see
// the difference.

struct MountedPack;

// One packed file: a small fixed record; its name lives in its pack's name block.
struct PakEntry
{
    MountedPack* pack = nullptr;
    std::uint64_t fileTime = 0; // 100-ns ticks since 1601
    std::int32_t start = 0;     // offset of the data in the pack file
    std::int32_t size = 0;
    std::uint32_t nameOffset = 0; // in the pack's name block
    std::uint16_t nameLength = 0;
    bool prefixed = false; // looked up under the pack's prefix plus the name (else the name alone)

    // As stored in the table (or the pack's own path).
    std::string_view Name() const;
};

// One mounted pack; packs stay mapped for the life of the layer. Its entries
// are made once when it is mounted and never move, so open files may point at them.
struct MountedPack
{
    std::string path;
    std::unique_ptr<Platform::MappedFile> view;
    std::string prefix;            // key prefix of the table's entries, upper-cased
    std::string names;             // every entry name back to back
    std::vector<PakEntry> entries; // the pack file itself, then the table in order
};

inline std::string_view PakEntry::Name() const
{
    return std::string_view(pack->names).substr(nameOffset, nameLength);
}

// An open file: a packed entry with its own position, or a disk file.
struct PakFile
{
    PakEntry* entry = nullptr;
    std::int32_t position = 0;
    std::FILE* file = nullptr;
    // UTF-16 byte order found by FGetWC at the start of this file; it never
    // affects any other file.
    bool swapUtf16 = false;
};

// What a wildcard search reports for one file.
struct PakFindData
{
    static constexpr std::uint32_t kDirectory = 0x10;
    static constexpr std::uint32_t kNormal = 0x80;

    std::uint32_t attributes = 0;
    std::uint64_t creationTime = 0;
    std::uint64_t lastAccessTime = 0;
    std::uint64_t lastWriteTime = 0;
    std::uint32_t fileSizeLow = 0;
    std::string fileName;
};

// A running search: packed files first (in key order), then the disk.
struct PakFindState
{
    std::string pattern; // after NormalizePakPath
    std::string lastKey; // key of the packed file returned last
    bool inDisk = false; // the packed part is done and the disk part started
    std::vector<PakFindData> diskMatches;
    std::size_t diskNext = 0;
};

class PakInterfaceBase
{
public:
    virtual ~PakInterfaceBase() = default;

    virtual PakFile* FOpen(const wchar_t* path, const wchar_t* mode) = 0;
    virtual PakFile* FOpen(const char* path, const char* mode) = 0;
    virtual int FClose(PakFile* file) = 0;
    virtual int FSeek(PakFile* file, long offset, int origin) = 0;
    virtual long FTell(PakFile* file) = 0;
    virtual std::size_t FRead(void* buffer, std::size_t elementSize, std::size_t count, PakFile* file) = 0;
    virtual int FGetC(PakFile* file) = 0;
    virtual std::uint16_t FGetWC(PakFile* file) = 0;
    virtual int UnGetC(int c, PakFile* file) = 0;
    virtual wchar_t* FGetS(wchar_t* buffer, int length, PakFile* file) = 0;
    virtual char* FGetS(char* buffer, int length, PakFile* file) = 0;
    virtual int FEof(PakFile* file) = 0;
    virtual PakFindState* FindFirst(const char* pattern, PakFindData* data) = 0;
    virtual bool FindNext(PakFindState* search, PakFindData* data) = 0;
    virtual bool FindClose(PakFindState* search) = 0;
};

class PakInterface : public PakInterfaceBase
{
public:
    // The end-of-data value of FGetWC (as the C runtime's WEOF on 16-bit characters).
    static constexpr std::uint16_t kEndOfData = 0xFFFF;

    // The first PakInterface constructed becomes the published instance.
    PakInterface();
    ~PakInterface() override;
    PakInterface(const PakInterface&) = delete;
    PakInterface& operator=(const PakInterface&) = delete;

    // Mounts a pack under a key prefix (which ends with a backslash, such as
    // "properties\\"). Every length in the pack is checked first: a damaged or
    // missing pack mounts nothing, returns false and leaves the reason in
    // GetMountError. A name already mounted is replaced: the last mounted wins.
    bool AddPakFile(const std::string& path, const std::string& prefix);
    const std::string& GetMountError() const { return mMountError; }

    // Unmounts every pack (for tests; handles to packed files must be closed first).
    void UnmountAll();

    // The key a game path is looked up under: an absolute path inside the
    // current folder made relative, runs of slashes or backslashes made one
    // backslash, "." components dropped, a ".." component removing the
    // component before it (never more than the key holds; ".." components at
    // the very start are kept as they stand), everything upper-cased (ASCII).
    // Paths longer than 255 characters give "" and so find no packed file.
    static std::string NormalizePakPath(const std::string& path);

    // The entry for a game path, or null (for tests and tools).
    const PakEntry* FindEntry(const std::string& path) const;

    PakFile* FOpen(const wchar_t* path, const wchar_t* mode) override;
    PakFile* FOpen(const char* path, const char* mode) override;
    int FClose(PakFile* file) override;
    int FSeek(PakFile* file, long offset, int origin) override;
    long FTell(PakFile* file) override;
    std::size_t FRead(void* buffer, std::size_t elementSize, std::size_t count, PakFile* file) override;
    int FGetC(PakFile* file) override;
    std::uint16_t FGetWC(PakFile* file) override;
    int UnGetC(int c, PakFile* file) override;
    wchar_t* FGetS(wchar_t* buffer, int length, PakFile* file) override;
    char* FGetS(char* buffer, int length, PakFile* file) override;
    int FEof(PakFile* file) override;
    PakFindState* FindFirst(const char* pattern, PakFindData* data) override;
    bool FindNext(PakFindState* search, PakFindData* data) override;
    bool FindClose(PakFindState* search) override;

private:
    bool FindInPak(PakFindState* search, PakFindData* data) const;
    bool FindOnDisk(PakFindState* search, PakFindData* data) const;

    std::vector<std::unique_ptr<MountedPack>> mPacks;
    // Every entry that can be found, sorted by key, one per key (the last
    // mounted wins); the records themselves belong to their packs.
    std::vector<const PakEntry*> mIndex;
    std::string mMountError;
};

// The published file layer, or null before it exists.
PakInterface* GetPakInterface();
// The single process-wide file layer.
extern PakInterface* const gPakInterface;

// stdio-style wrappers over the published file layer (the disk when there is none).
PakFile* pak_fopen(const char* path, const char* mode);
int pak_fclose(PakFile* file);
int pak_fseek(PakFile* file, long offset, int origin);
long pak_ftell(PakFile* file);
std::size_t pak_fread(void* buffer, std::size_t elementSize, std::size_t count, PakFile* file);
int pak_fgetc(PakFile* file);
std::uint16_t pak_fgetwc(PakFile* file);
int pak_feof(PakFile* file);
