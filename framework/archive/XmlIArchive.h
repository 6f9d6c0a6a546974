#pragma once

#include "framework/archive/CheckedXmlIArchive.h"

#include <boost/archive/detail/register_archive.hpp>
#include <boost/archive/xml_iarchive.hpp>

#include <istream>

namespace Plox
{
// Reads the serialization library's narrow XML archives (written by boost::archive::xml_oarchive)
// with the checks of CheckedXmlIArchive. Damaged or hostile text ends in
// boost::archive::archive_exception. The stream should run over text in memory.
class XmlIArchive : public CheckedXmlIArchive<XmlIArchive, boost::archive::xml_iarchive_impl<XmlIArchive>>
{
    using Base = CheckedXmlIArchive<XmlIArchive, boost::archive::xml_iarchive_impl<XmlIArchive>>;

public:
    explicit XmlIArchive(std::istream& stream);

    // Reads the closing element; call it after the last item of a complete archive.
    void ReadEnd();

    // Called by the library after each item; reads and checks the item's end tag.
    void load_end(const char* name);
};

// Builds every object read through a pointer of this archive and records it with the archive.
template <class T> void load_construct_data(XmlIArchive& archive, T* object, const unsigned int)
{
    boost::serialization::access::construct(object);
    archive.NoteCreated(object);
}
} // namespace Plox

BOOST_SERIALIZATION_REGISTER_ARCHIVE(Plox::XmlIArchive)
