#include "framework/archive/XmlOArchive.h"

#include "framework/archive/XmlEscape.h"

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_xml_oarchive.ipp>
#include <boost/archive/impl/xml_oarchive_impl.ipp>

#include <exception>

namespace boost::archive
{
template class detail::archive_serializer_map<Plox::XmlOArchive>;
template class basic_xml_oarchive<Plox::XmlOArchive>;
template class xml_oarchive_impl<Plox::XmlOArchive>;
} // namespace boost::archive

namespace Plox
{
XmlOArchive::XmlOArchive(std::ostream& stream) : Base(stream, boost::archive::no_header)
{
    init();
}

XmlOArchive::~XmlOArchive()
{
    // Written here rather than by the library's destructor, which would reach this class after
    // it is gone.
    if (std::uncaught_exceptions() == 0)
        windup();
}

void XmlOArchive::save(const std::string& text)
{
    const std::string escaped = EscapeXmlText(text);
    os.write(escaped.data(), static_cast<std::streamsize>(escaped.size()));
}
void XmlOArchive::save(const char* text)
{
    save(std::string(text));
}
} // namespace Plox
