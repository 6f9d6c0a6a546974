/*
 * Serves files from mounted packs and falls back to the disk, behind one handle type. AddPakFile
 * maps a pack, checks its table and merges its entries into mIndex, a list of pointers sorted by
 * upper-cased key, on which path lookup and the wildcard search depend. Those pointers lead to
 * entries owned by mPacks, so both are filled and cleared together. A PakFile holds either an
 * entry with a position or a C stream, and the reading methods branch on that. The pak_ functions
 * go through the published PakInterface, or straight to the C stream when there is none.
 */
#include "framework/base/PakInterface.h"
#include "platform/AsciiCase.h"

#include "framework/base/DiskPath.h"
#include "framework/base/Log.h"
#include "framework/base/PakFormat.h"
#include "framework/base/StringHelpers.h"
#include "platform/FileSystem.h"
#include "platform/MappedFile.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace
{

constexpr std::size_t kMaxPakPath = 255;

// The instance that the pak_ functions use, null while none exists. It is initialised at compile
// time, so static constructors elsewhere can call those functions before any instance is built.
std::atomic<PakInterface*> sPublished{nullptr};

bool IsPackReadMode(const char* mode)
{
    std::string m;
    for (const char* p = mode; *p != '\0'; ++p)
        m.push_back(Platform::AsciiToLower(*p));
    // The whole mode has to match, so "RB" qualifies but "r+" does not: a mode that can write must
    // not reach a mapped pack.
    return m == "r" || m == "rb" || m == "rt";
}

// Opens a disk file. Reads find the file without regard to letter case; writes
// only convert separators. The mode is passed in lower case with the Windows
// text flag dropped (files are always read as bytes).
std::FILE* OpenDiskFile(const char* path, const char* mode)
{
    std::string m;
    for (const char* p = mode; *p != '\0'; ++p)
        if (Platform::AsciiToLower(*p) != 't')
            m.push_back(Platform::AsciiToLower(*p));
    // A '+' makes "r+b" count as writing although it begins with r.
    const bool reading = !m.empty() && m[0] == 'r' && m.find('+') == std::string::npos;
    const std::string diskPath = reading ? Plox::ResolveDiskPath(path) : Plox::ToDiskSeparators(path);
    return std::fopen(diskPath.c_str(), m.c_str());
}

// A key in two parts, compared as their concatenation upper-cased (ASCII)
// byte by byte: the pack's prefix and an entry's stored name, or a key made
// by NormalizePakPath alone.
struct KeyParts
{
    // Both parts are borrowed from a pack or from a caller's string, so a KeyParts must not
    // outlive them.
    std::string_view head;
    std::string_view tail;

    std::size_t Size() const { return head.size() + tail.size(); }
    // With the head "DATA\" and the tail "a.txt", index 5 gives 'A'. The unsigned result puts
    // bytes from 0x80 up after ASCII whether or not char is signed.
    unsigned char At(std::size_t i) const
    {
        return static_cast<unsigned char>(
            Platform::AsciiToUpper(i < head.size() ? head[i] : tail[i - head.size()]));
    }
};

// The entry for the pack file itself carries its path as given to AddPakFile and is not prefixed;
// table entries are.
KeyParts KeyOf(const PakEntry& entry)
{
    return entry.prefixed ? KeyParts{entry.pack->prefix, entry.Name()} : KeyParts{{}, entry.Name()};
}

int CompareKeys(const KeyParts& a, const KeyParts& b)
{
    const std::size_t common = std::min(a.Size(), b.Size());
    for (std::size_t i = 0; i < common; ++i)
    {
        const unsigned char x = a.At(i);
        const unsigned char y = b.At(i);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one key begins with the other, the shorter sorts first.
    return a.Size() < b.Size() ? -1 : (a.Size() > b.Size() ? 1 : 0);
}

bool EntryKeyLess(const PakEntry* a, const PakEntry* b)
{
    return CompareKeys(KeyOf(*a), KeyOf(*b)) < 0;
}

// Writes into the caller's string so that a search over many entries can reuse one buffer.
void KeyString(const PakEntry& entry, std::string& out)
{
    const KeyParts parts = KeyOf(entry);
    out.resize(parts.Size());
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char>(parts.At(i));
}

// The first index entry whose key is not below `key`.
std::vector<const PakEntry*>::const_iterator LowerBound(const std::vector<const PakEntry*>& index,
                                                        std::string_view key)
{
    // Works only while the index is sorted by CompareKeys. The key passed in may have any letter
    // case, as comparing upper-cases both sides.
    return std::lower_bound(index.begin(), index.end(), key,
                            [](const PakEntry* entry, std::string_view k) {
                                return CompareKeys(KeyOf(*entry), KeyParts{k, {}}) < 0;
                            });
}

// Fills a pack's entries and name block straight from its table.
class PackBuilder : public PakFormat::TableVisitor
{
public:
    explicit PackBuilder(MountedPack& pack) : mPack(pack) {}

    void Begin(std::size_t count, std::size_t nameBytes) override
    {
        // Counts on top of what is there, because the entry for the pack file is added before the
        // table is read.
        mPack.entries.reserve(mPack.entries.size() + count);
        mPack.names.reserve(mPack.names.size() + nameBytes);
    }
    void Entry(std::string_view name, std::int32_t start, std::int32_t size, std::uint64_t fileTime) override
    {
        Add(name, start, size, fileTime, true);
    }
    void Add(std::string_view name, std::int32_t start, std::int32_t size, std::uint64_t fileTime,
             bool prefixed)
    {
        PakEntry entry;
        entry.pack = &mPack;
        entry.fileTime = fileTime;
        entry.start = start;
        entry.size = size;
        // An offset instead of a pointer, since the name block may move when it grows.
        entry.nameOffset = static_cast<std::uint32_t>(mPack.names.size());
        // Fits 16 bits: table names have at most 255 bytes, and AddPakFile refuses a pack path
        // above UINT16_MAX.
        entry.nameLength = static_cast<std::uint16_t>(name.size());
        entry.prefixed = prefixed;
        mPack.names.append(name);
        mPack.entries.push_back(entry);
    }

private:
    MountedPack& mPack;
};

// Takes over the stream; closing the handle closes it. A failed fopen passes through as null, so
// callers need no test of their own.
PakFile* WrapDiskFile(std::FILE* file)
{
    if (file == nullptr)
        return nullptr;
    auto* handle = new PakFile;
    handle->file = file;
    return handle;
}

} // namespace

PakInterface::PakInterface()
{
    PakInterface* none = nullptr;
    // Takes effect only while nothing is published, so a further instance does not displace the
    // first.
    sPublished.compare_exchange_strong(none, this);
}

PakInterface::~PakInterface()
{
    PakInterface* self = this;
    // Withdraws this instance only if it is the published one; destroying another leaves the
    // pointer alone.
    sPublished.compare_exchange_strong(self, nullptr);
}

bool PakInterface::AddPakFile(const std::string& path, const std::string& prefix)
{
    mMountError.clear();
    // Entry names are at most 255 bytes; the pack's own path is one too.
    if (path.size() > UINT16_MAX)
    {
        mMountError = "pack path is too long";
        return false;
    }
    // Built aside from the mounted packs: a failure below destroys it and leaves mIndex and mPacks
    // as they were.
    auto pack = std::make_unique<MountedPack>();
    pack->view = Platform::MappedFile::Open(Plox::ResolveDiskPath(path));
    if (!pack->view)
    {
        mMountError = "cannot open pack '" + path + "'";
        return false;
    }
    pack->path = path;
    pack->prefix = Plox::StringToUpper(prefix);
    PackBuilder builder(*pack);
    // The pack file itself, so its bytes can be read through the layer too.
    builder.Add(path, 0, static_cast<std::int32_t>(pack->view->Size()), 0, false);
    std::string reason;
    if (!PakFormat::ReadTable(pack->view->Data(), pack->view->Size(), builder, reason))
    {
        mMountError = "pack '" + path + "' is damaged: " + reason;
        WriteLog("%s", mMountError.c_str());
        return false;
    }

    // The pack's entries by key; of equal keys the one later in the table wins.
    std::vector<const PakEntry*> added;
    // Pointers are taken only now that the vector has stopped growing, as growth would move the
    // entries. They stay valid later because the MountedPack is on the heap and only its
    // unique_ptr is moved into mPacks.
    added.reserve(pack->entries.size());
    for (const PakEntry& entry : pack->entries)
        added.push_back(&entry);
    // The sort must be stable: the loop below keeps the last of equal keys, which is the latest in
    // the table only if their order is preserved.
    std::stable_sort(added.begin(), added.end(), EntryKeyLess);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < added.size(); ++i)
    {
        // In sorted order "not less than the next" can only mean equal. From A, B, B, C the first
        // B is skipped, leaving A, the second B and C.
        if (i + 1 < added.size() && !EntryKeyLess(added[i], added[i + 1]))
            continue;
        added[kept++] = added[i];
    }
    added.resize(kept);

    // Merged into the index; the new pack wins over what was mounted before.
    std::vector<const PakEntry*> merged;
    merged.reserve(mIndex.size() + added.size());
    // Both lists are sorted and free of duplicates, so one pass merges them: old A, C, D and new
    // B, C give A, B, the new C, then D.
    auto old = mIndex.begin();
    for (const PakEntry* entry : added)
    {
        while (old != mIndex.end() && EntryKeyLess(*old, entry))
            merged.push_back(*old++);
        // The loop above stopped at an old entry not below the new one; if the new one is not
        // below it either, the keys are equal and the old entry is left out. The index holds a key
        // once, so one step is enough.
        if (old != mIndex.end() && !EntryKeyLess(entry, *old))
            ++old;
        merged.push_back(entry);
    }
    merged.insert(merged.end(), old, mIndex.end());
    mIndex = std::move(merged);
    mPacks.push_back(std::move(pack));
    return true;
}

void PakInterface::UnmountAll()
{
    // A handle still open on a packed entry points into what is freed here, so it has to be closed
    // beforehand.
    mIndex.clear();
    mPacks.clear();
    mMountError.clear();
}

// Brings a path into the form of the index keys: "data/./img\..\Fonts//a.txt" becomes
// "DATA\FONTS\A.TXT". A path above the length limit gives an empty key, which FindEntry takes as
// not found.
std::string PakInterface::NormalizePakPath(const std::string& path)
{
    if (path.size() > kMaxPakPath)
        return {};
    std::size_t i = 0;
    if (path.size() >= 2 && path[0] == '.' && path[1] == '\\')
        i = 2;
    if (i < path.size() && path[i] == '/')
    {
        // An absolute path inside the current folder is looked up relative to it.
        std::string cwd = Platform::GetCurrentDirectory();
        if (!cwd.empty())
        {
            // The closing slash makes only whole folder names match: with the current folder
            // /games/plox, the path /games/plox2/a.txt is not inside it, while
            // /games/plox/data/a.txt becomes DATA\A.TXT.
            if (cwd.empty() || cwd.back() != '/')
                cwd += '/';
            if (path.size() - i >= cwd.size() &&
                std::equal(cwd.begin(), cwd.end(), path.begin() + static_cast<std::ptrdiff_t>(i),
                           [](char a, char b)
                           { return Platform::AsciiToUpper(a) == Platform::AsciiToUpper(b); }))
                i += cwd.size();
        }
    }

    // Component by component: "." is dropped, ".." removes the component
    // before it but never climbs above the start of the key; ".." components
    // at the very start stand as they are. Other names (also "..b.txt") are kept.
    const std::size_t length = std::min(path.find('\0'), path.size());
    auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    std::string out;
    out.reserve(length - std::min(i, length));
    std::size_t root = 0; // out[0, root) is never removed
    if (i < length && isSeparator(path[i]))
    {
        out.push_back('\\');
        root = 1;
    }
    // True until a root or an ordinary name has been seen. While it holds, ".." is kept, so "..\a"
    // gives "..\A"; after a root it is dropped, so "\..\a" gives "\A".
    bool leading = root == 0;
    bool endsWithSeparator = false;
    while (i < length)
    {
        while (i < length && isSeparator(path[i]))
        {
            ++i;
            endsWithSeparator = true;
        }
        std::size_t end = i;
        while (end < length && !isSeparator(path[end]))
            ++end;
        if (end == i)
            break;
        const std::string_view part(path.data() + i, end - i);
        i = end;
        endsWithSeparator = false;
        if (part == ".")
            continue;
        if (part == ".." && !leading)
        {
            const std::size_t slash = out.rfind('\\');
            // Cuts off the last component with its separator but never touches the protected
            // start: "A\B" becomes "A", "A" becomes empty, and for "..\a\..\..\b" the result is
            // "..\B".
            out.resize(slash == std::string::npos || slash < root ? root : slash);
            continue;
        }
        if (!out.empty() && out.back() != '\\')
            out.push_back('\\');
        for (const char c : part)
            out.push_back(Platform::AsciiToUpper(c));
        // A kept ".." joins the protected start, so a later ".." cannot cancel it.
        if (part == "..")
            root = out.size();
        else
            leading = false;
    }
    // A trailing separator survives as a single backslash, "data//" giving "DATA\", unless nothing
    // else is left, as with "./".
    if (endsWithSeparator && !out.empty() && out.back() != '\\')
        out.push_back('\\');
    return out;
}

const PakEntry* PakInterface::FindEntry(const std::string& path) const
{
    const std::string key = NormalizePakPath(path);
    if (key.empty())
        return nullptr;
    const auto it = LowerBound(mIndex, key);
    // The lower bound is merely the first key not below the one sought, so equality still has to
    // be tested.
    if (it == mIndex.end() || CompareKeys(KeyOf(**it), KeyParts{key, {}}) != 0)
        return nullptr;
    return *it;
}

PakFile* PakInterface::FOpen(const wchar_t*, const wchar_t*)
{
    return nullptr;
}

PakFile* PakInterface::FOpen(const char* path, const char* mode)
{
    if (path == nullptr || mode == nullptr)
        return nullptr;
    if (IsPackReadMode(mode))
    {
        // Packs are asked before the disk, so an entry hides a disk file of the same path. Other
        // modes skip this step and go to the disk.
        if (const PakEntry* entry = FindEntry(path))
        {
            // The position lives in the handle and not in the entry, so several handles can read
            // one entry independently.
            auto* handle = new PakFile;
            handle->entry = const_cast<PakEntry*>(entry);
            return handle;
        }
    }
    return WrapDiskFile(OpenDiskFile(path, mode));
}

int PakInterface::FClose(PakFile* file)
{
    if (file == nullptr)
        return -1;
    int result = 0;
    // A packed handle has no stream and closes with 0; its entry belongs to the pack and is not
    // freed.
    if (file->file != nullptr)
        result = std::fclose(file->file);
    delete file;
    return result;
}

int PakInterface::FSeek(PakFile* file, long offset, int origin)
{
    if (file->entry == nullptr)
        return std::fseek(file->file, offset, origin);
    const std::int64_t size = file->entry->size;
    std::int64_t p = file->position;
    switch (origin)
    {
    case SEEK_SET:
        p = offset;
        break;
    case SEEK_CUR:
        p += offset;
        break;
    case SEEK_END:
        p = size + offset;
        break;
    default:
        break;
    }
    // A target outside the entry is moved to the nearest end and still counts as success: in 100
    // bytes, SEEK_END with 10 gives 100, and SEEK_CUR with -5 from 3 gives 0. FRead depends on
    // this, since it subtracts the position from the size.
    p = std::clamp<std::int64_t>(p, 0, size);
    file->position = static_cast<std::int32_t>(p);
    return 0;
}

long PakInterface::FTell(PakFile* file)
{
    if (file->entry == nullptr)
        return std::ftell(file->file);
    return file->position;
}

std::size_t PakInterface::FRead(void* buffer, std::size_t elementSize, std::size_t count, PakFile* file)
{
    if (file->entry == nullptr)
        return std::fread(buffer, elementSize, count, file->file);
    if (elementSize == 0)
        return 0;
    const PakEntry& entry = *file->entry;
    const auto available = static_cast<std::size_t>(entry.size - file->position);
    // Dividing avoids an overflow of elementSize * count. If too few whole elements remain, all
    // the bytes left are copied: with 10 left, three elements of 4 copy 10 bytes, move to the end
    // and return 2.
    const std::size_t n = count > available / elementSize ? available : elementSize * count;
    if (n > 0)
        PakFormat::Unscramble(entry.pack->view->Data() + entry.start + file->position, n,
                              static_cast<std::uint8_t*>(buffer));
    file->position += static_cast<std::int32_t>(n);
    return n / elementSize;
}

int PakInterface::FGetC(PakFile* file)
{
    if (file->entry == nullptr)
        return std::fgetc(file->file);
    const PakEntry& entry = *file->entry;
    const std::uint8_t* data = entry.pack->view->Data() + entry.start;
    while (file->position < entry.size)
    {
        const std::uint8_t c = PakFormat::UnscrambleByte(data[file->position++]);
        // Carriage returns in packed data are passed over, so "a\r\n" reads as 'a' and '\n', and
        // one at the very end leads to -1.
        if (c != '\r')
            return c;
    }
    return -1;
}

std::uint16_t PakInterface::FGetWC(PakFile* file)
{
    // Same for packed and disk files: 16-bit units, low byte first, with the
    // byte order taken from a signature at the very start of this file.
    auto readUnit = [&](std::uint16_t& unit)
    {
        std::uint8_t b[2];
        if (FRead(b, 2, 1, file) != 1)
            return false;
        unit = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
        return true;
    };
    // Asked before reading moves the position; a signature counts only at offset 0, so going back
    // to the start detects it again.
    const bool atStart = FTell(file) == 0;
    std::uint16_t unit = 0;
    if (!readUnit(unit))
        return kEndOfData;
    if (atStart && (unit == 0xFEFF || unit == 0xFFFE))
    {
        // Units are read low byte first, so the bytes FE FF arrive as 0xFFFE and mean swapped
        // order. The choice stays in the handle for later calls: 00 41 then arrives as 0x4100 and
        // becomes 0x0041. The signature is consumed and the next unit is returned in its place.
        file->swapUtf16 = unit == 0xFFFE;
        if (!readUnit(unit))
            return kEndOfData;
    }
    auto swapped = [&](std::uint16_t u)
    { return file->swapUtf16 ? static_cast<std::uint16_t>((u >> 8) | (u << 8)) : u; };
    unit = swapped(unit);
    // A high surrogate uses up the following unit as well. If that is absent or not a low
    // surrogate, the result is 0.
    if (unit >= 0xD800 && unit <= 0xDBFF)
    {
        std::uint16_t low = 0;
        if (!readUnit(low))
            return 0;
        low = swapped(low);
        // A pair does not fit a 16-bit result: it reads as the replacement character.
        return (low >= 0xDC00 && low <= 0xDFFF) ? 0xFFFD : 0;
    }
    return unit;
}

int PakInterface::UnGetC(int c, PakFile* file)
{
    if (file->entry == nullptr)
        return std::ungetc(c, file->file);
    // Only steps back, at most to the start. The character is not stored, so the next read returns
    // the pack's own byte whatever c was.
    file->position = std::max(file->position - 1, 0);
    return c;
}

wchar_t* PakInterface::FGetS(wchar_t* buffer, int, PakFile*)
{
    return buffer;
}

char* PakInterface::FGetS(char* buffer, int length, PakFile* file)
{
    if (file->entry == nullptr)
        return std::fgets(buffer, length, file->file);
    if (length <= 0)
        return buffer;
    const PakEntry& entry = *file->entry;
    const std::uint8_t* data = entry.pack->view->Data() + entry.start;
    int stored = 0;
    // One place is reserved for the terminator. From "ab\r\nc" a large enough buffer gets "ab\n",
    // and the next call starts at the c.
    while (stored < length - 1)
    {
        if (file->position >= entry.size)
        {
            // Null means that the end came before anything was stored; a last line without a
            // newline is still returned.
            if (stored == 0)
                return nullptr;
            break;
        }
        const char c = static_cast<char>(PakFormat::UnscrambleByte(data[file->position++]));
        if (c == '\r')
            continue;
        buffer[stored++] = c;
        if (c == '\n')
            break;
    }
    buffer[stored] = '\0';
    return buffer;
}

int PakInterface::FEof(PakFile* file)
{
    if (file->entry == nullptr)
        return std::feof(file->file);
    // Gives 1 as soon as the last byte has been read, and at once for an empty entry, while a C
    // stream reports the end only after a read has run into it.
    return file->position >= file->entry->size ? 1 : 0;
}

bool PakInterface::FindInPak(PakFindState* search, PakFindData* data) const
{
    auto it = mIndex.begin();
    if (!search->lastKey.empty())
    {
        // The search remembers the last key it returned, not an iterator, so it finds its place
        // again here and goes on with the next entry. If the key has gone from the index, the pack
        // part of the search ends.
        it = LowerBound(mIndex, search->lastKey);
        if (it == mIndex.end() || CompareKeys(KeyOf(**it), KeyParts{search->lastKey, {}}) != 0)
            return false;
        ++it;
    }
    // Without a '*' nothing is reported from packs, and the search moves on to the disk.
    const std::size_t star = search->pattern.find('*');
    if (star == std::string::npos)
        return false;
    const std::string head = search->pattern.substr(0, star);
    const std::string tail = search->pattern.substr(star + 1);
    std::string key;
    for (; it != mIndex.end(); ++it)
    {
        KeyString(**it, key);
        if (key.compare(0, head.size(), head) != 0)
            continue;
        // For "DATA\*.TXT" the key must begin with "DATA\" and end with ".TXT". The star also
        // spans backslashes, so "DATA\SUB\B.TXT" matches. A tail of ".*" accepts names without a
        // dot too, and a second star is compared as an ordinary character.
        const bool match =
            tail.empty() || tail == ".*" ||
            (key.size() >= tail.size() && key.compare(key.size() - tail.size(), tail.size(), tail) == 0);
        if (!match)
            continue;
        const PakEntry& entry = **it;
        const std::size_t tailStart = key.size() >= tail.size() ? key.size() - tail.size() : 0;
        data->attributes =
            key.find('\\', tailStart) != std::string::npos && !tail.empty() ? PakFindData::kDirectory : 0;
        // The stored name is used because the key is upper-cased; only its last component is
        // reported.
        const std::string_view name = entry.Name();
        const std::size_t slash = name.rfind('\\');
        data->fileName = std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
        data->fileSizeLow = static_cast<std::uint32_t>(entry.size);
        data->creationTime = data->lastAccessTime = data->lastWriteTime = entry.fileTime;
        search->lastKey = key;
        return true;
    }
    return false;
}

bool PakInterface::FindOnDisk(PakFindState* search, PakFindData* data) const
{
    if (!search->inDisk)
    {
        // The listing is taken once and then handed out piece by piece, so later changes in the
        // folder do not show. The flag also tells FindNext that the packs are done.
        search->inDisk = true;
        // "DATA\*.TXT" is split into the folder "DATA\" and the name "*.TXT"; without a backslash
        // the current folder is listed.
        const std::size_t slash = search->pattern.rfind('\\');
        const std::string folder = slash == std::string::npos ? "." : search->pattern.substr(0, slash + 1);
        const std::string name =
            slash == std::string::npos ? search->pattern : search->pattern.substr(slash + 1);
        std::vector<Platform::DirEntry> entries;
        Platform::ListDirectory(Plox::ResolveDiskPath(folder), name, entries);
        for (const auto& entry : entries)
        {
            PakFindData found;
            found.attributes = entry.isDirectory ? PakFindData::kDirectory : PakFindData::kNormal;
            found.fileName = entry.name;
            found.fileSizeLow = static_cast<std::uint32_t>(entry.size);
            found.creationTime = found.lastAccessTime = found.lastWriteTime = entry.time;
            search->diskMatches.push_back(std::move(found));
        }
    }
    if (search->diskNext >= search->diskMatches.size())
        return false;
    *data = search->diskMatches[search->diskNext++];
    return true;
}

PakFindState* PakInterface::FindFirst(const char* pattern, PakFindData* data)
{
    auto search = std::make_unique<PakFindState>();
    search->pattern = NormalizePakPath(pattern);
    // Packs come first, then the disk, and a name present in both is reported from each. On a
    // match the caller owns the state and frees it with FindClose; otherwise it is freed here and
    // null leaves nothing to close.
    if (FindInPak(search.get(), data) || FindOnDisk(search.get(), data))
        return search.release();
    return nullptr;
}

bool PakInterface::FindNext(PakFindState* search, PakFindData* data)
{
    // Once the disk part has begun the packs are not asked again; otherwise a search without a
    // pack match would scan the index on each call.
    if (!search->inDisk && FindInPak(search, data))
        return true;
    return FindOnDisk(search, data);
}

bool PakInterface::FindClose(PakFindState* search)
{
    delete search;
    return true;
}

PakInterface* GetPakInterface()
{
    // Pairs with the exchange in the constructor: a thread that sees the pointer also sees the
    // members initialised before it was published.
    return sPublished.load(std::memory_order_acquire);
}

namespace
{
// Its constructor publishes it unless another instance came first. While nothing is published, the
// pak_ functions work on disk files alone.
PakInterface sPakInterface;
}

// The address is fixed from the start, even before the object is constructed, whereas
// GetPakInterface gives null until then.
PakInterface* const gPakInterface = &sPakInterface;

PakFile* pak_fopen(const char* path, const char* mode)
{
    if (PakInterface* layer = GetPakInterface())
        return layer->FOpen(path, mode);
    return WrapDiskFile(OpenDiskFile(path, mode));
}

int pak_fclose(PakFile* file)
{
    if (PakInterface* layer = GetPakInterface())
        return layer->FClose(file);
    // Without a layer pak_fopen makes only disk handles, so this branch and those like it below
    // use the stream directly.
    const int result = std::fclose(file->file);
    delete file;
    return result;
}

int pak_fseek(PakFile* file, long offset, int origin)
{
    if (PakInterface* layer = GetPakInterface())
        return layer->FSeek(file, offset, origin);
    return std::fseek(file->file, offset, origin);
}

long pak_ftell(PakFile* file)
{
    if (PakInterface* layer = GetPakInterface())
        return layer->FTell(file);
    return std::ftell(file->file);
}

std::size_t pak_fread(void* buffer, std::size_t elementSize, std::size_t count, PakFile* file)
{
    if (PakInterface* layer = GetPakInterface())
        return layer->FRead(buffer, elementSize, count, file);
    return std::fread(buffer, elementSize, count, file->file);
}

int pak_fgetc(PakFile* file)
{
    if (PakInterface* layer = GetPakInterface())
        return layer->FGetC(file);
    return std::fgetc(file->file);
}

std::uint16_t pak_fgetwc(PakFile* file)
{
    if (PakInterface* layer = GetPakInterface())
        return layer->FGetWC(file);
    // Units are taken as low byte first here, with no treatment of signatures or surrogate pairs.
    std::uint8_t b[2];
    if (std::fread(b, 1, 2, file->file) != 2)
        return PakInterface::kEndOfData;
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

int pak_feof(PakFile* file)
{
    if (PakInterface* layer = GetPakInterface())
        return layer->FEof(file);
    return std::feof(file->file);
}
