#pragma once

#include "framework/archive/ArchiveBuffer.h"
#include "framework/archive/CheckedIArchive.h"

#include <boost/archive/binary_iarchive_impl.hpp>
#include <boost/archive/detail/register_archive.hpp>
#include <boost/serialization/access.hpp>
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/level.hpp>
#include <boost/serialization/tracking.hpp>
#include <boost/serialization/type_info_implementation.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <istream>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace boost::archive::detail
{
class basic_iserializer;
}

namespace Plox
{
// The input half of the save archive pair (see BinaryOArchive). It reads from bytes in memory and
// checks every string length and collection count against the bytes that are left, so a damaged
// or hostile file ends in boost::archive::archive_exception, never in a huge allocation or a read
// past the end.
//
// Besides our own format it reads the archives of 32-bit builds of the serialization library at
// library version 5 (particle description files): their header, 32-bit string lengths and counts,
// one-byte class versions, 16-bit class ids and 32-bit longs.
//
// Class ids, object ids and versions are checked as CheckedIArchive describes.
class BinaryIArchive
    : private detail::ArchiveSource,
      public CheckedIArchive<
          BinaryIArchive, boost::archive::binary_iarchive_impl<BinaryIArchive, char, std::char_traits<char>>>
{
    using Base = boost::archive::binary_iarchive_impl<BinaryIArchive, char, std::char_traits<char>>;
    using Checked = CheckedIArchive<BinaryIArchive, Base>;
    friend class boost::archive::load_access;
    friend class boost::archive::detail::interface_iarchive<BinaryIArchive>;
    friend class boost::archive::basic_binary_iarchive<BinaryIArchive>;
    friend class boost::archive::basic_binary_iprimitive<BinaryIArchive, char, std::char_traits<char>>;
    friend class boost::archive::binary_iarchive_impl<BinaryIArchive, char, std::char_traits<char>>;

public:
    enum class Layout
    {
        Native,   // our own header and layout
        Legacy32, // 32-bit serialization library archive, library version 5
    };

    // Reads from bytes that must outlive the archive.
    BinaryIArchive(const void* data, std::size_t size);
    // Reads from bytes the archive keeps.
    explicit BinaryIArchive(std::vector<unsigned char> bytes);
    // Reads the rest of the stream into memory first.
    explicit BinaryIArchive(std::istream& stream);

    Layout GetLayout() const { return mLayout; }
    std::size_t BytesLeft() const { return mBuffer.Remaining(); }

    // Raw little-endian integers of an exact width.
    std::uint8_t ReadU8();
    std::uint16_t ReadU16();
    std::uint32_t ReadU32();
    std::int32_t ReadI32();

protected:
    using Base::load;
    void load(bool& value);
    void load(std::string& text);
    void load(std::wstring& text);
    void load(char* text);
    void load(wchar_t* text);
    void load(wchar_t& value);
    void load(long& value);
    void load(unsigned long& value);
    void load(boost::serialization::collection_size_type& count);

    using Checked::load_override;
    void load_override(boost::serialization::collection_size_type& count);

private:
    void ReadHeader();
    void ReadExact(void* out, std::size_t count);
    void CheckLength(std::uint64_t bytes) const;
    Layout mLayout = Layout::Native;
};

// Builds every object read through a pointer of this archive (the library's default: the default
// constructor) and records it with the archive. A class that needs its own load_construct_data
// for this archive must take this one's place.
template <class T> void load_construct_data(BinaryIArchive& archive, T* object, const unsigned int)
{
    boost::serialization::access::construct(object);
    archive.NoteCreated(object);
}
} // namespace Plox

BOOST_SERIALIZATION_REGISTER_ARCHIVE(Plox::BinaryIArchive)
