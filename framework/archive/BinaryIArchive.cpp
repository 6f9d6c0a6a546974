/*
 * Decodes save archives from a memory buffer, replacing the serialization library's readers for
 * the types whose width differs between machines. Each constructor first sets up the bytes, then
 * reads the header, which picks the layout and tells the library which version's record rules to
 * follow. The layout then decides how wide a long is. The readers here go through one
 * bounds-checked copy, and lengths are compared with the bytes left before memory is reserved. A
 * violated check throws archive_exception.
 */
#include "framework/archive/BinaryIArchive.h"

#include "framework/archive/ArchiveFormat.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/detail/archive_serializer_map.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_binary_iarchive.ipp>
#include <boost/archive/impl/basic_binary_iprimitive.ipp>

#include <bit>
#include <cstring>
#include <iterator>

// Types without their own load overload, such as int and float, are copied by the library as raw
// memory, so the machine's byte order must match the file's.
static_assert(std::endian::native == std::endian::little, "the archives copy numbers as little-endian bytes");

namespace boost::archive
{
// The library defines these members in the .ipp files included above, so they have to be
// instantiated for this archive type once, here, for other files to link.
template class detail::archive_serializer_map<Plox::BinaryIArchive>;
template class basic_binary_iprimitive<Plox::BinaryIArchive, char, std::char_traits<char>>;
template class basic_binary_iarchive<Plox::BinaryIArchive>;
template class binary_iarchive_impl<Plox::BinaryIArchive, char, std::char_traits<char>>;
} // namespace boost::archive

namespace Plox
{
namespace
{
using boost::archive::archive_exception;

// With no_header the library does not look for its own header while the base is built; ReadHeader
// handles both kinds afterwards.
constexpr unsigned kBaseFlags = boost::archive::no_header | boost::archive::no_codecvt;

[[noreturn]] void Fail(archive_exception::exception_code code, const char* what = nullptr)
{
    throw archive_exception(code, what);
}

std::vector<unsigned char> ReadWholeStream(std::istream& stream)
{
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(stream),
                                      std::istreambuf_iterator<char>());
}
} // namespace

BinaryIArchive::BinaryIArchive(const void* data, std::size_t size)
    : detail::ArchiveSource(data, size), Checked(mBuffer, kBaseFlags)
{
    ReadHeader();
}

BinaryIArchive::BinaryIArchive(std::vector<unsigned char> bytes)
    : detail::ArchiveSource(std::move(bytes)), Checked(mBuffer, kBaseFlags)
{
    ReadHeader();
}

// Takes everything from the stream's current position to its end, so nothing that follows the
// archive can be read from that stream later.
BinaryIArchive::BinaryIArchive(std::istream& stream)
    : detail::ArchiveSource(ReadWholeStream(stream)), Checked(mBuffer, kBaseFlags)
{
    ReadHeader();
}

void BinaryIArchive::ReadHeader()
{
    // Only peeks at the magic bytes without consuming them, so that the legacy branch below can
    // still start at the first byte. The size test comes first because memcmp would otherwise read
    // past a short buffer.
    if (BytesLeft() >= sizeof ArchiveFormat::kMagic &&
        std::memcmp(mBuffer.Current(), ArchiveFormat::kMagic, sizeof ArchiveFormat::kMagic) == 0)
    {
        char magic[sizeof ArchiveFormat::kMagic];
        ReadExact(magic, sizeof magic);
        if (ReadU16() != ArchiveFormat::kFormatVersion)
            Fail(archive_exception::unsupported_version, "archive format version");
        const std::uint16_t library = ReadU16();
        // Versions below 6 would select the layout of old 32-bit archives inside the library.
        if (library < 6 || library > boost::archive::BOOST_ARCHIVE_VERSION())
            Fail(archive_exception::unsupported_version, "archive library version");
        set_library_version(boost::serialization::library_version_type(library));
        mLayout = Layout::Native;
        return;
    }

    constexpr std::size_t signatureLength = sizeof ArchiveFormat::kLegacySignature - 1;
    // A legacy archive starts with its signature as a counted string: a 32-bit length of 22, then
    // 22 characters with no terminating zero. Input that is neither format normally stops here.
    if (ReadU32() != signatureLength)
        Fail(archive_exception::invalid_signature);
    char signature[signatureLength];
    ReadExact(signature, signatureLength);
    if (std::memcmp(signature, ArchiveFormat::kLegacySignature, signatureLength) != 0)
        Fail(archive_exception::invalid_signature);
    if (ReadU8() != ArchiveFormat::kLegacyLibraryVersion)
        Fail(archive_exception::unsupported_version, "archive library version");
    // The || operators run left to right and each call consumes a byte, so the order of these
    // tests is the order of the fields in the file.
    if (ReadU8() != ArchiveFormat::kLegacyIntSize || ReadU8() != ArchiveFormat::kLegacyLongSize ||
        ReadU8() != ArchiveFormat::kLegacyFloatSize || ReadU8() != ArchiveFormat::kLegacyDoubleSize)
        Fail(archive_exception::incompatible_native_format, "size of a native type");
    if (ReadI32() != 1)
        Fail(archive_exception::incompatible_native_format, "endian setting");
    set_library_version(boost::serialization::library_version_type(ArchiveFormat::kLegacyLibraryVersion));
    mLayout = Layout::Legacy32;
}

void BinaryIArchive::ReadExact(void* out, std::size_t count)
{
    // Checked before anything is copied, so a read that is too long consumes nothing.
    if (count > BytesLeft())
        Fail(archive_exception::input_stream_error, "archive ends early");
    if (count != 0)
        load_binary(out, count);
}

void BinaryIArchive::CheckLength(std::uint64_t bytes) const
{
    // The parameter is 64 bits wide so that a caller can pass a product of a 32-bit count without
    // wrapping.
    if (bytes > BytesLeft())
        Fail(archive_exception::input_stream_error, "length beyond the end of the archive");
}

std::uint8_t BinaryIArchive::ReadU8()
{
    unsigned char byte = 0;
    ReadExact(&byte, 1);
    return byte;
}

std::uint16_t BinaryIArchive::ReadU16()
{
    unsigned char b[2] = {};
    ReadExact(b, sizeof b);
    // The low byte comes first: the bytes 34 12 give 0x1234.
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t BinaryIArchive::ReadU32()
{
    unsigned char b[4] = {};
    ReadExact(b, sizeof b);
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

std::int32_t BinaryIArchive::ReadI32()
{
    return static_cast<std::int32_t>(ReadU32());
}

void BinaryIArchive::load(bool& value)
{
    // A byte other than 0 and 1 must not be copied into a bool.
    value = ReadU8() != 0;
}

void BinaryIArchive::load(std::string& text)
{
    const std::uint32_t length = ReadU32();
    // Must precede the resize, which would otherwise allocate up to 4 GB on the word of a damaged
    // length.
    CheckLength(length);
    text.resize(length);
    ReadExact(text.data(), length);
}

void BinaryIArchive::load(std::wstring& text)
{
    const std::uint32_t units = ReadU32();
    // The length counts 16-bit units, not characters. Widening before doubling matters: 0x80000000
    // units would wrap to 0 bytes in 32 bits and pass the check.
    CheckLength(std::uint64_t{units} * 2);
    text.clear();
    text.reserve(units);
    for (std::uint32_t i = 0; i < units; ++i)
    {
        const std::uint16_t unit = ReadU16();
        // A high surrogate is joined with the next unit only if that unit belongs to this string
        // and is a low surrogate. The next unit is peeked at first, so an unpaired surrogate is
        // kept as it is and the unit after it is read normally on the next turn.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units && BytesLeft() >= 2)
        {
            const unsigned char* next = mBuffer.Current();
            const std::uint16_t low = static_cast<std::uint16_t>(next[0] | (next[1] << 8));
            if (low >= 0xDC00 && low < 0xE000)
            {
                ReadU16();
                ++i;
                // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, so the
                // text ends up shorter than the unit count.
                text.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                continue;
            }
        }
        text.push_back(static_cast<wchar_t>(unit));
    }
}

void BinaryIArchive::load(char*)
{
    // A C string has no room size; reading one could overrun its destination.
    Fail(archive_exception::other_exception, "C strings are not read from archives");
}

void BinaryIArchive::load(wchar_t*)
{
    Fail(archive_exception::other_exception, "C strings are not read from archives");
}

void BinaryIArchive::load(wchar_t& value)
{
    value = static_cast<wchar_t>(ReadU16());
}

void BinaryIArchive::load(long& value)
{
    // Legacy archives hold a long in 4 bytes, our own in 8 with the low half first. Reading the
    // wrong width would shift every later field.
    if (mLayout == Layout::Legacy32)
    {
        value = ReadI32();
        return;
    }
    const std::uint64_t low = ReadU32();
    const std::uint64_t high = ReadU32();
    value = static_cast<long>(static_cast<std::int64_t>(low | (high << 32)));
}

void BinaryIArchive::load(unsigned long& value)
{
    if (mLayout == Layout::Legacy32)
    {
        value = ReadU32();
        return;
    }
    const std::uint64_t low = ReadU32();
    const std::uint64_t high = ReadU32();
    value = static_cast<unsigned long>(low | (high << 32));
}

void BinaryIArchive::load(boost::serialization::collection_size_type& count)
{
    const std::uint32_t value = ReadU32();
    // Every element takes at least one byte, so a count above the bytes left is damage.
    CheckLength(value);
    count = boost::serialization::collection_size_type(value);
}

void BinaryIArchive::load_override(boost::serialization::collection_size_type& count)
{
    // For this exact type the non-template overload wins over the checked template, so a count
    // goes straight to the 32-bit reader above.
    load(count);
}
} // namespace Plox
