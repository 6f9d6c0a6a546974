/*
 * Encodes values for the save archive with widths and byte order that do not depend on the C++
 * type's size. The constructors write the header before any value can be saved. The save overloads
 * then reduce strings, counts, longs and wide text to a few little-endian writers, which pass
 * their bytes to the library's save_binary. Each encoding has its counterpart in BinaryIArchive,
 * so the two must change together.
 */
#include "framework/archive/BinaryOArchive.h"

#include "framework/archive/ArchiveFormat.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/detail/archive_serializer_map.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_binary_oarchive.ipp>
#include <boost/archive/impl/basic_binary_oprimitive.ipp>

#include <cstring>
#include <limits>

namespace boost::archive
{
template class detail::archive_serializer_map<Plox::BinaryOArchive>;
template class basic_binary_oprimitive<Plox::BinaryOArchive, char, std::char_traits<char>>;
template class basic_binary_oarchive<Plox::BinaryOArchive>;
template class binary_oarchive_impl<Plox::BinaryOArchive, char, std::char_traits<char>>;
} // namespace boost::archive

namespace Plox
{
namespace
{
// The base writes no header and installs no conversion facet; the header is ours.
constexpr unsigned kBaseFlags = boost::archive::no_header | boost::archive::no_codecvt;
} // namespace

BinaryOArchive::BinaryOArchive(std::streambuf& sink) : Base(sink, kBaseFlags)
{
    WriteHeader();
}

// Writes straight to the stream's buffer, so the stream must have one, and its formatting settings
// play no part.
BinaryOArchive::BinaryOArchive(std::ostream& stream) : Base(*stream.rdbuf(), kBaseFlags)
{
    WriteHeader();
}

void BinaryOArchive::WriteHeader()
{
    // Eight bytes in the order ReadHeader expects. The library version is that of the writing
    // build, and a reader built with an older library version refuses the archive.
    save_binary(ArchiveFormat::kMagic, sizeof ArchiveFormat::kMagic);
    WriteU16(ArchiveFormat::kFormatVersion);
    WriteU16(static_cast<std::uint16_t>(boost::archive::BOOST_ARCHIVE_VERSION()));
}

void BinaryOArchive::WriteU8(std::uint8_t value)
{
    save_binary(&value, 1);
}

void BinaryOArchive::WriteU16(std::uint16_t value)
{
    // Split by shifting instead of copying memory, so the result is the same on any byte order:
    // 0x1234 becomes 34 12.
    const unsigned char bytes[2] = {static_cast<unsigned char>(value),
                                    static_cast<unsigned char>(value >> 8)};
    save_binary(bytes, sizeof bytes);
}

void BinaryOArchive::WriteU32(std::uint32_t value)
{
    const unsigned char bytes[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                    static_cast<unsigned char>(value >> 16),
                                    static_cast<unsigned char>(value >> 24)};
    save_binary(bytes, sizeof bytes);
}

void BinaryOArchive::WriteI32(std::int32_t value)
{
    WriteU32(static_cast<std::uint32_t>(value));
}

void BinaryOArchive::WriteLength(std::size_t length)
{
    // Refused before any of it is written, since a cut-off length would make the reader take the
    // remaining text for other records.
    if (length > std::numeric_limits<std::uint32_t>::max())
        throw boost::archive::archive_exception(boost::archive::archive_exception::output_stream_error,
                                                "length does not fit in 32 bits");
    WriteU32(static_cast<std::uint32_t>(length));
}

void BinaryOArchive::save(const bool value)
{
    WriteU8(value ? 1 : 0);
}

void BinaryOArchive::save(const std::string& text)
{
    WriteLength(text.size());
    save_binary(text.data(), text.size());
}

void BinaryOArchive::save(const char* text)
{
    // Same record as a std::string, without the terminating zero, so it is read back into a
    // std::string; the reader refuses C string targets. The text must not be null.
    const std::size_t length = std::strlen(text);
    WriteLength(length);
    save_binary(text, length);
}

void BinaryOArchive::WriteWide(const wchar_t* text, std::size_t length)
{
    // Characters outside the basic plane become surrogate pairs, so the length counts units.
    std::u16string units;
    units.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
    {
        const auto code = static_cast<std::uint32_t>(text[i]);
        // Where wchar_t is 32 bits wide, values above 0x10FFFF are not characters and become
        // U+FFFD, while lone surrogates pass through unchanged.
        if (code > 0xFFFF && code <= 0x10FFFF)
        {
            // The remaining 20 bits are split into two halves of ten: 0x1F600 leaves 0xF600, which
            // gives D83D and DE00.
            const std::uint32_t v = code - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        }
        else
            units.push_back(static_cast<char16_t>(code > 0x10FFFF ? 0xFFFD : code));
    }
    WriteLength(units.size());
    for (const char16_t unit : units)
        WriteU16(unit);
}

void BinaryOArchive::save(const std::wstring& text)
{
    WriteWide(text.data(), text.size());
}

void BinaryOArchive::save(const wchar_t* text)
{
    WriteWide(text, std::wcslen(text));
}

void BinaryOArchive::save(const wchar_t value)
{
    WriteU16(static_cast<std::uint16_t>(value));
}

void BinaryOArchive::save(const long value)
{
    // Going through int64_t first extends the sign, so -2 is stored as FE followed by seven FF
    // bytes even where long has 32 bits.
    const auto v = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
    WriteU32(static_cast<std::uint32_t>(v));
    WriteU32(static_cast<std::uint32_t>(v >> 32));
}

void BinaryOArchive::save(const unsigned long value)
{
    const auto v = static_cast<std::uint64_t>(value);
    WriteU32(static_cast<std::uint32_t>(v));
    WriteU32(static_cast<std::uint32_t>(v >> 32));
}

void BinaryOArchive::save(const boost::serialization::collection_size_type& count)
{
    WriteLength(count);
}
} // namespace Plox
