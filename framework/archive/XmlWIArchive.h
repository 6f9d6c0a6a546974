#pragma once

#include "framework/archive/CheckedXmlIArchive.h"

#include <boost/archive/detail/register_archive.hpp>
#include <boost/archive/xml_wiarchive.hpp>

#include <istream>
#include <string>

namespace Plox
{
// Reads the wide XML archives written by XmlWOArchive, with the checks of CheckedXmlIArchive. The
// caller decodes the file (UTF-8) into the wide stream; the archive converts nothing itself. A
// narrow string is stored one character per byte, so a character above 0xFF in one is damage.
class XmlWIArchive : public CheckedXmlIArchive<XmlWIArchive, boost::archive::xml_wiarchive_impl<XmlWIArchive>>
{
    using Base = CheckedXmlIArchive<XmlWIArchive, boost::archive::xml_wiarchive_impl<XmlWIArchive>>;

public:
    explicit XmlWIArchive(std::wistream& stream);

    // Reads the closing element; call it after the last item of a complete archive.
    void ReadEnd();

    // Called by the library after each item; reads and checks the item's end tag.
    void load_end(const char* name);

    using Base::load;
    void load(std::string& text);
};

// Builds every object read through a pointer of this archive and records it with the archive.
template <class T> void load_construct_data(XmlWIArchive& archive, T* object, const unsigned int)
{
    boost::serialization::access::construct(object);
    archive.NoteCreated(object);
}
} // namespace Plox

BOOST_SERIALIZATION_REGISTER_ARCHIVE(Plox::XmlWIArchive)
