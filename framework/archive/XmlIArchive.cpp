/*
 * Instantiates the library's narrow XML reader for this archive class and hands closing-tag work
 * to its checked base.
 */
#include "framework/archive/XmlIArchive.h"

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_xml_iarchive.ipp>
#include <boost/archive/impl/xml_iarchive_impl.ipp>

namespace boost::archive
{
// The library prebuilds these templates for its own archives, so a custom class must instantiate
// them itself.
template class detail::archive_serializer_map<Plox::XmlIArchive>;
template class basic_xml_iarchive<Plox::XmlIArchive>;
template class xml_iarchive_impl<Plox::XmlIArchive>;
} // namespace boost::archive

namespace Plox
{
XmlIArchive::XmlIArchive(std::istream& stream) : Base(stream, 0) {}
void XmlIArchive::ReadEnd()
{
    ReadClosingElement();
}
void XmlIArchive::load_end(const char* name)
{
    ReadEndTag(name);
}
} // namespace Plox
