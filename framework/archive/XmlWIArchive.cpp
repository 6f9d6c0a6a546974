/*
 * Reads wide XML and narrows strings that were stored one character per byte. Wide strings go
 * straight through the library's own overload.
 */
#include "framework/archive/XmlWIArchive.h"

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_xml_iarchive.ipp>
#include <boost/archive/impl/xml_wiarchive_impl.ipp>

namespace boost::archive
{
template class detail::archive_serializer_map<Plox::XmlWIArchive>;
template class basic_xml_iarchive<Plox::XmlWIArchive>;
template class xml_wiarchive_impl<Plox::XmlWIArchive>;
} // namespace boost::archive

namespace Plox
{
// no_codecvt leaves the stream's conversion alone, since its text is already decoded.
XmlWIArchive::XmlWIArchive(std::wistream& stream) : Base(stream, boost::archive::no_codecvt) {}

void XmlWIArchive::load(std::string& text)
{
    std::wstring wide;
    Base::load(wide);
    text.clear();
    text.reserve(wide.size());
    for (const wchar_t c : wide)
    {
        // wchar_t is signed on some platforms, hence the lower bound. For example, 0xE9 becomes
        // one byte, while 0x20AC throws instead of being truncated.
        if (c < 0 || c > 0xFF)
            throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                                    "narrow string holds a wide character");
        text.push_back(static_cast<char>(c));
    }
}
void XmlWIArchive::ReadEnd()
{
    ReadClosingElement();
}
void XmlWIArchive::load_end(const char* name)
{
    ReadEndTag(name);
}
} // namespace Plox
