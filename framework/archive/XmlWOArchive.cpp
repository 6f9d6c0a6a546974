#include "framework/archive/XmlWOArchive.h"

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_xml_oarchive.ipp>
#include <boost/archive/impl/xml_woarchive_impl.ipp>

namespace boost::archive
{
template class detail::archive_serializer_map<Plox::XmlWOArchive>;
template class basic_xml_oarchive<Plox::XmlWOArchive>;
template class xml_woarchive_impl<Plox::XmlWOArchive>;
} // namespace boost::archive

namespace Plox
{
XmlWOArchive::XmlWOArchive(std::wostream& stream) : Base(stream, boost::archive::no_codecvt)
{
    init();
}

void XmlWOArchive::save(const std::string& text)
{
    std::wstring wide;
    wide.reserve(text.size());
    for (const char c : text)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    Base::save(wide);
}
} // namespace Plox
