#pragma once

#include "framework/archive/CheckedIArchive.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_archive_exception.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/nvp.hpp>

#include <algorithm>
#include <cstddef>
#include <string>

namespace Plox
{
// The checks of CheckedIArchive on the serialization library's XML readers (narrow and wide),
// plus what XML needs besides: every collection count is checked against the text left (each
// entry is at least an empty "<item></item>" element), C strings of unknown room are refused, and
// the archive's closing element is read by ReadEnd while errors can still be reported (the
// library would read it in its destructor, where a damaged file ends the program), and end tags
// are checked without reading past the expected name.
//
// The archive is read from a stream over text in memory, so that the text left is known.
template <class Derived, class Impl> class CheckedXmlIArchive : public CheckedIArchive<Derived, Impl>
{
    using Checked = CheckedIArchive<Derived, Impl>;

public:
    // Reads the archive's opening elements. The library version of the file is not fixed: files
    // of older libraries read, a newer library's files are refused.
    template <class Stream>
    CheckedXmlIArchive(Stream& stream, unsigned flags) : Checked(stream, flags | boost::archive::no_header)
    {
        this->Guarded([&] { this->init(); });
        if (this->get_library_version() > boost::archive::BOOST_ARCHIVE_VERSION())
        {
            this->MarkFailed();
            throw boost::archive::archive_exception(boost::archive::archive_exception::unsupported_version);
        }
    }

    using Checked::load_override;
    // Every item of an XML archive is a named element that the library reads at once, without
    // passing its value through load_override again.
    template <class T> void load_override(const boost::serialization::nvp<T>& item)
    {
        this->template BeforeLoad<T>();
        this->GuardedLoad(item.value(), [&] { Impl::load_override(item); });
    }

    using Impl::load;
    void load(boost::serialization::collection_size_type& count)
    {
        std::size_t value = 0;
        Impl::load(value);
        const auto left = this->get_is().rdbuf()->in_avail();
        if (left < 0 || value > static_cast<std::size_t>(left) / kSmallestItem)
            throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                                    "count beyond the end of the archive");
        count = boost::serialization::collection_size_type(value);
    }
    void load(char*) { RefuseCString(); }
    void load(wchar_t*) { RefuseCString(); }

protected:
    // Reads the end tag of an item and checks that it closes the item of that name. The library's
    // own check reads past the expected name when the tag's name is longer.
    void ReadEndTag(const char* name)
    {
        if (name == nullptr)
            return;
        this->Guarded(
            [&]
            {
                if (!this->gimpl->parse_end_tag(this->get_is()))
                    throw boost::archive::archive_exception(
                        boost::archive::archive_exception::input_stream_error);
                const auto& found = this->gimpl->rv.object_name;
                const std::size_t length = std::char_traits<char>::length(name);
                if (found.size() != length || !std::equal(found.begin(), found.end(), name))
                    throw boost::archive::xml_archive_exception(
                        boost::archive::xml_archive_exception::xml_archive_tag_mismatch, name);
            });
    }

    // Reads the closing element. Instantiated only where the library's grammar is complete (the
    // archive's own source file), through the archive's ReadEnd.
    void ReadClosingElement()
    {
        this->Guarded(
            [&]
            {
                if (!this->gimpl->windup(this->get_is()))
                    throw boost::archive::archive_exception(
                        boost::archive::archive_exception::input_stream_error, "archive does not end");
            });
    }

private:
    static constexpr std::size_t kSmallestItem = sizeof "<item></item>" - 1;

    [[noreturn]] static void RefuseCString()
    {
        // A C string has no room size; reading one could overrun its destination.
        throw boost::archive::archive_exception(boost::archive::archive_exception::other_exception,
                                                "C strings are not read from archives");
    }
};
} // namespace Plox
