#pragma once

#include <boost/archive/detail/register_archive.hpp>
#include <boost/archive/xml_woarchive.hpp>

#include <ostream>
#include <string>

namespace Plox
{
// Writes the serialization library's wide XML archive into a wide stream; the caller encodes the
// text (UTF-8) when it writes the file, the archive converts nothing itself. A narrow string is
// stored one character per byte (XmlWIArchive reads it back the same way), so any byte survives;
// the library's own conversion would depend on the process locale. Strings are escaped by our own
// code (the library's escaping steps a null pointer).
class XmlWOArchive : public boost::archive::xml_woarchive_impl<XmlWOArchive>
{
    using Base = boost::archive::xml_woarchive_impl<XmlWOArchive>;
    friend class boost::archive::detail::interface_oarchive<XmlWOArchive>;
    friend class boost::archive::basic_xml_oarchive<XmlWOArchive>;
    friend class boost::archive::save_access;

public:
    explicit XmlWOArchive(std::wostream& stream);
    // Writes the closing element (unless an exception is on its way).
    ~XmlWOArchive();

protected:
    using Base::save;
    void save(const std::string& text);
    void save(const char* text);
    void save(const std::wstring& text);
};
} // namespace Plox

BOOST_SERIALIZATION_REGISTER_ARCHIVE(Plox::XmlWOArchive)
