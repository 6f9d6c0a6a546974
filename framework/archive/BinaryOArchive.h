#pragma once

#include <boost/archive/binary_oarchive_impl.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>

#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>

namespace Plox
{
// The output half of the save archive pair: the serialization library's binary archive with fixed
// widths, so that a file written on one machine reads on any other. Strings and collection counts
// carry 32-bit lengths, wide strings are written as 16-bit units (UTF-16), long is written as 64
// bits, everything little-endian. The archive starts with our own header (ArchiveFormat.h).
class BinaryOArchive
    : public boost::archive::binary_oarchive_impl<BinaryOArchive, char, std::char_traits<char>>
{
    using Base = boost::archive::binary_oarchive_impl<BinaryOArchive, char, std::char_traits<char>>;
    friend class boost::archive::save_access;
    friend class boost::archive::detail::interface_oarchive<BinaryOArchive>;
    friend class boost::archive::basic_binary_oarchive<BinaryOArchive>;
    friend class boost::archive::basic_binary_oprimitive<BinaryOArchive, char, std::char_traits<char>>;
    friend class boost::archive::binary_oarchive_impl<BinaryOArchive, char, std::char_traits<char>>;

public:
    explicit BinaryOArchive(std::streambuf& sink);
    explicit BinaryOArchive(std::ostream& stream);

    // Writes raw little-endian integers; used by the header and by record writers that need an
    // exact width regardless of the C++ type at hand.
    void WriteU8(std::uint8_t value);
    void WriteU16(std::uint16_t value);
    void WriteU32(std::uint32_t value);
    void WriteI32(std::int32_t value);

protected:
    using Base::save;
    void save(const bool value);
    void save(const std::string& text);
    void save(const std::wstring& text);
    void save(const char* text);
    void save(const wchar_t* text);
    void save(const wchar_t value);
    void save(const long value);
    void save(const unsigned long value);
    void save(const boost::serialization::collection_size_type& count);

private:
    void WriteHeader();
    void WriteLength(std::size_t length);
    void WriteWide(const wchar_t* text, std::size_t length);
};
} // namespace Plox

BOOST_SERIALIZATION_REGISTER_ARCHIVE(Plox::BinaryOArchive)
