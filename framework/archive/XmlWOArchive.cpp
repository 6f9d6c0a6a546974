/*
 * Writes the wide XML archive, from opening header to closing element. Narrow strings are widened
 * byte by byte, then join wide ones on the single path that escapes and writes text.
 */
#include "framework/archive/XmlWOArchive.h"

#include "framework/archive/XmlEscape.h"

#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/impl/basic_xml_oarchive.ipp>
#include <boost/archive/impl/xml_woarchive_impl.ipp>

#include <exception>

namespace boost::archive
{
template class detail::archive_serializer_map<Plox::XmlWOArchive>;
template class basic_xml_oarchive<Plox::XmlWOArchive>;
template class xml_woarchive_impl<Plox::XmlWOArchive>;
} // namespace boost::archive

namespace Plox
{
XmlWOArchive::XmlWOArchive(std::wostream& stream)
    : Base(stream, boost::archive::no_codecvt | boost::archive::no_header)
{
    // no_header stops the library writing the header itself, so it is written here.
    init();
}

XmlWOArchive::~XmlWOArchive()
{
    // Written here rather than by the library's destructor, which would reach this class after
    // it is gone.
    if (std::uncaught_exceptions() == 0)
        windup();
}

void XmlWOArchive::save(const std::string& text)
{
    std::wstring wide;
    wide.reserve(text.size());
    // Going through unsigned char prevents sign extension: byte 0xE9 becomes 0xE9, not a negative
    // or huge value.
    for (const char c : text)
        wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    save(wide);
}

void XmlWOArchive::save(const std::wstring& text)
{
    const std::wstring escaped = EscapeXmlText(text);
    // Uses the escaped length: "a<b" grows from 3 to 6 characters.
    os.write(escaped.data(), static_cast<std::streamsize>(escaped.size()));
}
void XmlWOArchive::save(const char* text)
{
    save(std::string(text));
}
} // namespace Plox
