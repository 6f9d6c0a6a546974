#pragma once

#include <boost/archive/detail/register_archive.hpp>
#include <boost/archive/xml_oarchive.hpp>

#include <ostream>
#include <string>

namespace Plox
{
// Writes the serialization library's narrow XML archive; XmlIArchive reads it. Strings are
// escaped by our own code (the library's escaping steps a null pointer).
class XmlOArchive : public boost::archive::xml_oarchive_impl<XmlOArchive>
{
    using Base = boost::archive::xml_oarchive_impl<XmlOArchive>;
    friend class boost::archive::detail::interface_oarchive<XmlOArchive>;
    friend class boost::archive::basic_xml_oarchive<XmlOArchive>;
    friend class boost::archive::save_access;

public:
    explicit XmlOArchive(std::ostream& stream);
    // Writes the closing element (unless an exception is on its way).
    ~XmlOArchive();

protected:
    using Base::save;
    void save(const std::string& text);
    void save(const char* text);
};
} // namespace Plox

BOOST_SERIALIZATION_REGISTER_ARCHIVE(Plox::XmlOArchive)
