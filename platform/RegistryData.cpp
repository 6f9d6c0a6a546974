/*
 * Turns a registry tree into the bytes of the settings file and back, and builds the typed values
 * and key names the store works with. Serialize writes a header and then the root key through
 * PutKey, which calls itself for each subkey. Parse checks the header and hands a Reader to
 * ParseKey, which takes the same fields in the same order, so a change to one side needs the same
 * change on the other. Lengths and counts are checked against the remaining bytes before use, and
 * the first error ends the parse with a message.
 */
#include "platform/RegistryData.h"

#include <cstring>

namespace Platform
{
namespace
{

// Parse compares these four bytes before it looks at the version.
constexpr std::uint8_t kMagic[4] = {'P', 'X', 'R', 'G'};

// Low byte first whatever the machine's own order: 300 becomes 2C 01 00 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// The length goes in front and no terminator follows, so a name of 6 bytes takes 10.
void PutName(std::vector<std::uint8_t>& out, const std::string& name)
{
    PutU32(out, static_cast<std::uint32_t>(name.size()));
    PutBytes(out, name.data(), name.size());
}

// Layout of a key: value count, the values, subkey count, then each subkey's name followed by its
// own key in this same layout. The root has no name, so an empty tree is just two zero counts, 8
// bytes.
void PutKey(std::vector<std::uint8_t>& out, const RegistryKey& key)
{
    PutU32(out, static_cast<std::uint32_t>(key.values.size()));
    for (const auto& [name, value] : key.values)
    {
        PutName(out, name);
        PutU32(out, value.type);
        PutU32(out, static_cast<std::uint32_t>(value.data.size()));
        PutBytes(out, value.data.data(), value.data.size());
    }
    PutU32(out, static_cast<std::uint32_t>(key.subkeys.size()));
    for (const auto& [name, sub] : key.subkeys)
    {
        PutName(out, name);
        PutKey(out, sub);
    }
}

// Bounds-checked reader over the file bytes; every read states what it reads
// so the error names the field.
class Reader
{
public:
    Reader(const std::uint8_t* data, std::size_t size) : mData(data), mSize(size) {}

    std::size_t Remaining() const { return mSize - mPos; }
    std::size_t Position() const { return mPos; }

    bool U32(std::uint32_t& v, const char* what, std::string& error)
    {
        // Nothing is consumed on failure, so mPos stays at or below mSize and Remaining can't wrap
        // around.
        if (Remaining() < 4)
            return Fail(std::string("truncated ") + what, error);
        v = 0;
        // Goes from the highest byte down, so the first byte in the file ends up lowest, matching
        // PutU32.
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | mData[mPos + static_cast<std::size_t>(i)];
        mPos += 4;
        return true;
    }

    // Compares with the bytes left instead of adding to the position, which a huge count could
    // overflow. The pointer given out leads into the caller's buffer and is valid no longer than
    // that.
    bool Bytes(std::size_t count, const std::uint8_t*& out, const char* what, std::string& error)
    {
        if (count > Remaining())
            return Fail(std::string(what) + " runs past the end of the file", error);
        out = mData + mPos;
        mPos += count;
        return true;
    }

    // The length is checked against the name limit before the bytes are taken. On failure `name`
    // is left unchanged.
    bool Name(std::string& name, bool allowEmpty, const char* what, std::string& error)
    {
        std::uint32_t length = 0;
        if (!U32(length, what, error))
            return false;
        if (length > RegistryFormat::kMaxNameLength)
            return Fail(std::string(what) + " is too long", error);
        if (length == 0 && !allowEmpty)
            return Fail(std::string("empty ") + what, error);
        const std::uint8_t* bytes = nullptr;
        if (!Bytes(length, bytes, what, error))
            return false;
        name.assign(reinterpret_cast<const char*>(bytes), length);
        return true;
    }

    // Reports where reading stands, so for a bad length or count the position is just behind that
    // number. The constant false lets callers return the result directly.
    bool Fail(const std::string& message, std::string& error) const
    {
        error = "settings file: " + message + " at byte " + std::to_string(mPos);
        return false;
    }

private:
    const std::uint8_t* mData;
    std::size_t mSize;
    std::size_t mPos = 0;
};

// Smallest encodings: a value has name length, type and data length; a subkey
// has a name length and two counts.
constexpr std::size_t kMinValueBytes = 12;
constexpr std::size_t kMinSubkeyBytes = 12;

bool ParseKey(Reader& in, RegistryKey& key, std::size_t depth, std::string& error)
{
    // Bounds the recursion, so a crafted or broken file can't use up the stack. The root is depth
    // 0, so a key may lie kMaxDepth names deep, the same limit SplitKeyPath sets.
    if (depth > RegistryFormat::kMaxDepth)
        return in.Fail("keys nested too deeply", error);
    std::uint32_t valueCount = 0;
    if (!in.U32(valueCount, "value count", error))
        return false;
    // Refuses an impossible count before the loop starts: with 1200 bytes left, at most 100 values
    // fit. Dividing avoids the overflow a multiplication could bring.
    if (valueCount > in.Remaining() / kMinValueBytes)
        return in.Fail("value count exceeds the data", error);
    for (std::uint32_t i = 0; i < valueCount; ++i)
    {
        std::string name;
        RegistryValue value;
        std::uint32_t length = 0;
        const std::uint8_t* bytes = nullptr;
        // The short circuit keeps the file order, and `bytes` is set only if all four reads
        // succeed. A value name may be empty.
        if (!in.Name(name, true, "value name", error) || !in.U32(value.type, "value type", error) ||
            !in.U32(length, "value length", error) || !in.Bytes(length, bytes, "value data", error))
            return false;
        // Copied because `bytes` merely points into the file buffer.
        value.data.assign(bytes, bytes + length);
        if (!key.values.emplace(std::move(name), std::move(value)).second)
            return in.Fail("duplicate value name", error);
    }
    std::uint32_t subkeyCount = 0;
    if (!in.U32(subkeyCount, "subkey count", error))
        return false;
    if (subkeyCount > in.Remaining() / kMinSubkeyBytes)
        return in.Fail("subkey count exceeds the data", error);
    for (std::uint32_t i = 0; i < subkeyCount; ++i)
    {
        std::string name;
        // An empty key name is refused, as SplitKeyPath accepts no empty part and the key could
        // not be reached by a path.
        if (!in.Name(name, false, "key name", error))
            return false;
        // Such a name would be split in two by SplitKeyPath, so no path could lead to it.
        if (name.find('\\') != std::string::npos)
            return in.Fail("key name holds a backslash", error);
        // Adds the empty subkey first and lets the recursion fill it in place. After an error the
        // tree is left half filled, which Parse keeps from its caller.
        auto [it, inserted] = key.subkeys.try_emplace(std::move(name));
        if (!inserted)
            return in.Fail("duplicate key name", error);
        if (!ParseKey(in, it->second, depth + 1, error))
            return false;
    }
    return true;
}

} // namespace

RegistryValue StringValue(std::string_view text)
{
    RegistryValue value;
    value.type = static_cast<std::uint32_t>(RegistryType::String);
    value.data.assign(text.begin(), text.end());
    return value;
}

// Gives the 4 bytes ReadInt32 insists on, low byte first.
RegistryValue Int32Value(std::uint32_t number)
{
    RegistryValue value;
    value.type = static_cast<std::uint32_t>(RegistryType::Int32);
    value.data = {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                  static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)};
    return value;
}

RegistryValue BinaryValue(const std::vector<std::uint8_t>& bytes)
{
    RegistryValue value;
    value.type = static_cast<std::uint32_t>(RegistryType::Binary);
    value.data = bytes;
    return value;
}

namespace RegistryFormat
{

// Checks no limits itself; SaveLocked compares the size of the result with the maximum before
// writing.
std::vector<std::uint8_t> Serialize(const RegistryKey& root)
{
    std::vector<std::uint8_t> out;
    PutBytes(out, kMagic, sizeof kMagic);
    PutU32(out, kVersion);
    PutKey(out, root);
    return out;
}

bool Parse(const std::uint8_t* data, std::size_t size, RegistryKey& root, std::string& error)
{
    root = RegistryKey{};
    Reader in(data, size);
    const std::uint8_t* magic = nullptr;
    std::uint32_t version = 0;
    if (!in.Bytes(sizeof kMagic, magic, "header", error))
        return false;
    if (std::memcmp(magic, kMagic, sizeof kMagic) != 0)
        return in.Fail("not a settings file (bad magic)", error);
    if (!in.U32(version, "version", error))
        return false;
    if (version != kVersion)
        return in.Fail("unsupported version " + std::to_string(version), error);
    // Built apart and moved into `root` at the very end, so after any failure the caller has an
    // empty tree, not a partial one.
    RegistryKey parsed;
    if (!ParseKey(in, parsed, 0, error))
        return false;
    // Leftover bytes mean the counts don't describe the whole file, so it is refused rather than
    // partly accepted.
    if (in.Remaining() != 0)
        return in.Fail("unexpected bytes after the root key", error);
    root = std::move(parsed);
    return true;
}

} // namespace RegistryFormat

// Splits at backslashes: A\B gives two names, and an empty path gives none, which stands for the
// root. After a false result `names` may hold the parts read so far.
bool SplitKeyPath(std::string_view path, std::vector<std::string>& names)
{
    names.clear();
    if (path.empty())
        return true;
    std::size_t start = 0;
    for (;;)
    {
        const std::size_t end = path.find('\\', start);
        const std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
        // An empty part comes from a leading, trailing or doubled backslash and makes the whole
        // path invalid.
        if (part.empty() || part.size() > RegistryFormat::kMaxNameLength)
            return false;
        names.emplace_back(part);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    // Holds paths to the depth ParseKey accepts, so a key created through one can be read back.
    return names.size() <= RegistryFormat::kMaxDepth;
}

} // namespace Platform
