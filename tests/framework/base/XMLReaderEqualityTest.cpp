// The XML reader against the reference copy of the reader it replaced: the
// same items (type, section, value, instruction, attributes and their order),
// the same errors and the same line numbers after every call, over generated
// documents in every encoding and over damaged bytes.
#include "XMLReferenceReader.h"
#include "framework/base/LcgRandom.h"
#include "framework/base/PakTestData.h"
#include "framework/base/XMLParser.h"
#include "tests/support/SimdFormsReport.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{

using Plox::XMLItem;
using Plox::XMLParser;
using PloxTest::ReferenceXmlItem;
using PloxTest::ReferenceXmlReader;

// The reader's vector forms: four characters a step (baseline x86-64, also what plain runs), eight
// (AVX2), and the sixteen-byte decoding of two-byte characters (AVX-512).
constexpr Plox::SimdForm kReaderForms[] = {Plox::SimdForm::kSse2, Plox::SimdForm::kAvx2, Plox::SimdForm::kAvx512};

// Runs body once under each of the reader's forms this processor runs: each is held to the
// reference reader, which reads one character at a time.
template <typename Body> void ForEveryForm(Body body)
{
    const Plox::SimdForm saved = Plox::XmlReaderSimdForm();
    for (const Plox::SimdForm form : kReaderForms)
    {
        if (form > Plox::ProcessorSimdForm())
            continue;
        Plox::SetXmlReaderSimdForm(form);
        SCOPED_TRACE(std::string("form ") + Plox::SimdFormName(form));
        body();
        if (::testing::Test::HasFatalFailure())
            break;
    }
    Plox::SetXmlReaderSimdForm(saved);
}

// Everything a caller can see after one call.
struct Snapshot
{
    bool returned = false;
    int type = 0;
    std::wstring section;
    std::wstring value;
    std::wstring instruction;
    std::map<std::wstring, std::wstring> attributes;
    std::vector<std::wstring> order;
    bool failed = false;
    std::wstring error;
    int line = 0;

    bool operator==(const Snapshot&) const = default;
};

std::wstring SectionOf(const Plox::XMLOpenElement* e)
{
    // Joined by '/', an element without a name ("<>") included.
    std::wstring section;
    for (bool innermost = true; e != nullptr; e = e->parent.get(), innermost = false)
        section = innermost ? e->name : e->name + L"/" + section;
    return section;
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (const wchar_t c : text)
        out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    return out;
}

std::string Describe(const Snapshot& s)
{
    std::string out = (s.returned ? "true" : "false") + std::string(" type ") + std::to_string(s.type) +
                      " [" + Narrow(s.section) + "] '" + Narrow(s.value) + "' '" + Narrow(s.instruction) +
                      "'";
    for (const auto& [name, value] : s.attributes)
        out += " " + Narrow(name) + "=" + Narrow(value);
    out += " order:";
    for (const auto& name : s.order)
        out += " " + Narrow(name);
    out +=
        " failed " + std::to_string(s.failed) + " '" + Narrow(s.error) + "' line " + std::to_string(s.line);
    return out;
}

Snapshot Take(XMLParser& parser, XMLItem& item, bool returned)
{
    Snapshot s;
    s.returned = returned;
    s.type = item.mType;
    s.section = item.GetSection();
    EXPECT_EQ(s.section, SectionOf(item.mOpenElement.get()));
    s.value = item.mValue;
    s.instruction = item.mInstruction;
    for (const auto& [name, value] : item.mAttributes)
        EXPECT_TRUE(s.attributes.emplace(name, value).second) << "a name held twice";
    for (const std::size_t index : item.mAttributeOrder)
        s.order.push_back((item.mAttributes.begin() + static_cast<std::ptrdiff_t>(index))->first);
    s.failed = parser.Failed();
    s.error = parser.GetErrorText();
    s.line = parser.GetLineNumber();
    return s;
}

Snapshot Take(ReferenceXmlReader& parser, ReferenceXmlItem& item, bool returned)
{
    Snapshot s;
    s.returned = returned;
    s.type = item.mType;
    s.section = SectionOf(item.mOpenElement.get());
    s.value = item.mValue;
    s.instruction = item.mInstruction;
    s.attributes = item.mAttributes;
    s.order = item.mAttributeOrder;
    s.failed = parser.Failed();
    s.error = parser.GetErrorText();
    s.line = parser.GetLineNumber();
    return s;
}

// Reads both to the end (and a few calls past the first false, since a caller
// may go on reading after an error) and compares after every call.
void ExpectSameReading(XMLParser& ours, ReferenceXmlReader& reference, const std::string& what)
{
    XMLItem item;
    ReferenceXmlItem expectedItem;
    int falses = 0;
    for (int call = 0; falses < 3; ++call)
    {
        const bool got = ours.ReadNextElement(&item);
        const bool expected = reference.ReadNextElement(&expectedItem);
        const Snapshot a = Take(ours, item, got);
        const Snapshot b = Take(reference, expectedItem, expected);
        ASSERT_EQ(a, b) << what << " call " << call << "\n ours:     " << Describe(a)
                        << "\n expected: " << Describe(b);
        if (!got)
            ++falses;
    }
}

// Documents made of the pieces the reader treats differently: nested
// elements, attributes in every spelling, text with runs of spaces and
// entities, quotes, comments, instructions, characters past ASCII and, now
// and then, a fault.
class DocumentMaker
{
public:
    explicit DocumentMaker(std::uint32_t seed) : mRandom(seed) {}

    std::wstring Make(bool withFaults)
    {
        mFaults = withFaults;
        std::wstring doc;
        if (Chance(3))
            doc += L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
        const int roots = 1 + Below(2);
        for (int i = 0; i < roots; ++i)
            Element(doc, 0);
        if (Chance(4))
            doc += L"\n";
        return doc;
    }

private:
    int Below(int n) { return mRandom.Next() % n; }
    bool Chance(int oneIn) { return Below(oneIn) == 0; }

    std::wstring Pick(std::initializer_list<const wchar_t*> options)
    {
        return *(options.begin() + Below(static_cast<int>(options.size())));
    }

    std::wstring Name()
    {
        std::wstring name = Pick({L"a", L"Image", L"Resources", L"b:c", L"x-y", L"String", L"Font", L"n1"});
        if (Chance(12))
            name += Pick({L"&amp;", L"\u00e9", L"/", L"&lt;", L"\u4e2d"});
        if (mFaults && Chance(30))
            name += Pick({L"\x01", L"<", L"?", L"\"q\""});
        return name;
    }

    std::wstring Text()
    {
        std::wstring text;
        const int pieces = Below(6);
        for (int i = 0; i < pieces; ++i)
            text += Pick({L"plain",
                          L" ",
                          L"   ",
                          L"\n",
                          L"\t\n  ",
                          L"&amp;",
                          L"&lt;&gt;",
                          L"&quot;x&apos;",
                          L"&nbsp;",
                          L"&cr;",
                          L"&#65;",
                          L"&unknown;",
                          L"& alone",
                          L"a&b",
                          L"\"quoted <b> text\"",
                          L"z\u00f3\u0142w",
                          L"\u20ac",
                          L"\U0001F600",
                          L"=",
                          L"/",
                          L"?",
                          L"a=b",
                          L"x/y",
                          L"\r\n",
                          L"\u00a0"});
        if (mFaults && Chance(20))
            text += Pick({L">", L"\x02", L"\"open"});
        return text;
    }

    std::wstring AttributeValue()
    {
        return Pick({L"1", L"path\\\\to\\\\file.png", L"a b", L"dir/", L"x=y", L"", L"&amp;&lt;",
                     L"\u00e9t\u00e9", L"  spaced  ", L"a\nb", L"q&quot;q", L"/", L"=="});
    }

    void Attributes(std::wstring& tag)
    {
        const int count = Below(5);
        for (int i = 0; i < count; ++i)
        {
            tag += Pick({L" ", L"  ", L"\n", L"\t"});
            const std::wstring name = Pick({L"id", L"path", L"ID", L"Rows", L"a", L"x&amp;y", L"/", L"="});
            switch (Below(7))
            {
            case 0:
                tag += name; // no value
                break;
            case 1:
                tag += name + L"=" + AttributeValue(); // unquoted
                break;
            case 2:
                tag += name + Pick({L" = ", L"= ", L" ="}) + L"\"" + AttributeValue() + L"\"";
                break;
            default:
                tag += name + L"=\"" + AttributeValue() + L"\"";
                break;
            }
        }
    }

    void Element(std::wstring& doc, int depth)
    {
        const std::wstring name = Name();
        std::wstring tag = L"<" + name;
        Attributes(tag);
        if (Chance(4) || depth > 5)
        {
            doc += tag + Pick({L"/>", L" />", L"/ >", L"\n/>"});
            return;
        }
        doc += tag + Pick({L">", L" >", L"\n>"});
        const int children = Below(5);
        for (int i = 0; i < children; ++i)
        {
            switch (Below(6))
            {
            case 0:
            case 1:
                Element(doc, depth + 1);
                break;
            case 2:
                doc += L"<!-- " + Text() + Pick({L" -->", L"-->", L" - -- >-->"});
                break;
            case 3:
                doc += L"<?" + Pick({L"pi", L"target"}) + Pick({L"", L" ", L" data=\"1\" ", L"\n"}) + Text() +
                       L"?>";
                break;
            default:
                doc += Text();
                break;
            }
        }
        std::wstring end = name;
        if (mFaults && Chance(25))
            end = Pick({L"other", L"", L" "});
        doc += L"</" + end + Pick({L">", L" >", L"\n>"});
    }

    Plox::LcgRandom mRandom;
    bool mFaults = false;
};

std::string Utf8(const std::wstring& text)
{
    std::string out;
    for (const wchar_t wc : text)
    {
        const auto c = static_cast<std::uint32_t>(wc);
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800)
        {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else if (c < 0x10000)
        {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::wstring Utf16Units(const std::wstring& text)
{
    std::wstring out;
    for (const wchar_t wc : text)
    {
        const auto c = static_cast<std::uint32_t>(wc);
        if (c < 0x10000)
            out += wc;
        else
        {
            out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return out;
}

// A literal's bytes, zeros included.
template <std::size_t N> std::string Bytes(const char (&literal)[N])
{
    return std::string(literal, N - 1);
}

// Pieces drawn at random until the text is at least so many bytes long.
template <std::size_t N>
std::string RandomText(Plox::LcgRandom& random, const std::string (&pieces)[N], std::size_t atLeast)
{
    std::string text;
    while (text.size() < atLeast)
        text += pieces[random.Next() % N];
    return text;
}

// Hands read each piece after every number of bytes below offsets (pieces
// drawn at random from filler), and the text after it, with a description.
template <std::size_t P, std::size_t F, typename Read>
void ForPiecesAtEveryOffset(const std::string (&pieces)[P], const std::string (&filler)[F], std::uint32_t seed,
                            int offsets, std::size_t afterLength, Read read)
{
    Plox::LcgRandom random(seed);
    for (std::size_t n = 0; n < P; ++n)
    {
        for (int offset = 0; offset < offsets; ++offset)
        {
            const std::string before = RandomText(random, filler, static_cast<std::size_t>(offset));
            const std::string after = RandomText(random, filler, afterLength);
            read(before, pieces[n], after, "piece " + std::to_string(n) + " offset " + std::to_string(offset));
            if (testing::Test::HasFatalFailure())
                return;
        }
    }
}

void ExpectSameFromString(const std::wstring& text, const std::string& what)
{
    XMLParser ours;
    ReferenceXmlReader reference;
    ours.SetStringSource(text);
    reference.SetStringSource(text);
    ExpectSameReading(ours, reference, what);
}

void ExpectSameFromFile(const std::string& path, bool lowerCase, const std::string& what)
{
    XMLParser ours;
    ReferenceXmlReader reference;
    const bool opened = ours.OpenFile(path, lowerCase);
    ASSERT_EQ(opened, reference.OpenFile(path, lowerCase)) << what;
    ExpectSameReading(ours, reference, what);
}

// Each document in every form the reader takes: a string, UTF-8 with and
// without a signature (without one each byte is a character), UTF-16 in both
// byte orders, names kept and lowered.
TEST(XMLReaderEquality, EveryFormTheProcessorRunsIsCompared)
{
    PloxTest::ReportFormsCompared("XML reader", {Plox::SimdForm::kSse2, Plox::SimdForm::kAvx2, Plox::SimdForm::kAvx512});
    // A form set is a form that runs: no form the processor runs is left out of the loops below.
    for (const Plox::SimdForm form : kReaderForms)
    {
        const Plox::SimdForm saved = Plox::XmlReaderSimdForm();
        Plox::SetXmlReaderSimdForm(form);
        EXPECT_EQ(Plox::XmlReaderSimdForm(), std::min(form, Plox::ProcessorSimdForm()));
        Plox::SetXmlReaderSimdForm(saved);
    }
}

TEST(XMLReaderEquality, GeneratedDocumentsInEveryEncoding)
{
    ForEveryForm([&] {
        PloxTest::TempDir dir;
        for (std::uint32_t seed = 1; seed <= 300; ++seed)
        {
            DocumentMaker maker(seed);
            const std::wstring doc = maker.Make(seed % 3 == 0);
            const std::string what = "seed " + std::to_string(seed);
            ExpectSameFromString(doc, what + " string");
            const std::string utf8 = Utf8(doc);
            ExpectSameFromFile(dir.Write("s.xml", "\xEF\xBB\xBF" + utf8), seed % 2 == 0, what + " utf-8");
            ExpectSameFromFile(dir.Write("n.xml", utf8), seed % 2 == 1, what + " bytes");
            ExpectSameFromFile(dir.Write("le.xml", PloxTest::Utf16Bytes(Utf16Units(doc), false)), false,
                               what + " utf-16le");
            ExpectSameFromFile(dir.Write("be.xml", PloxTest::Utf16Bytes(Utf16Units(doc), true)), true,
                               what + " utf-16be");
            if (HasFatalFailure())
                return;
        }
    });
}

// Documents longer than the reader's read-ahead, so that runs, characters
// of several bytes and pushed-back text meet its chunk boundaries.
TEST(XMLReaderEquality, LongDocumentsAcrossReadBoundaries)
{
    ForEveryForm([&] {
        PloxTest::TempDir dir;
        for (std::uint32_t seed = 1000; seed < 1006; ++seed)
        {
            DocumentMaker maker(seed);
            std::wstring doc = L"<root>";
            while (doc.size() < 300000)
                doc += maker.Make(false);
            doc += L"</root>";
            const std::string what = "seed " + std::to_string(seed);
            ExpectSameFromString(doc, what + " string");
            const std::string utf8 = Utf8(doc);
            ExpectSameFromFile(dir.Write("s.xml", "\xEF\xBB\xBF" + utf8), false, what + " utf-8");
            ExpectSameFromFile(dir.Write("le.xml", PloxTest::Utf16Bytes(Utf16Units(doc), false)), false,
                               what + " utf-16le");
            if (HasFatalFailure())
                return;
        }
    });
}

// Damaged bytes: malformed and overlong UTF-8, stray signatures, broken
// surrogate pairs, odd byte counts, control characters; the reading must
// fail (or go on after the failure) exactly as before.
TEST(XMLReaderEquality, DamagedBytes)
{
    ForEveryForm([&] {
        PloxTest::TempDir dir;
        const std::string valid = "<r a=\"v\">text</r>";
        const std::string utf8Cases[] = {
            "\xEF\xBB\xBF<r>a\xC0\x80</r>",
            "\xEF\xBB\xBF<r>\xE2\x82</r>",
            "\xEF\xBB\xBF<r>\x80</r><s/>",
            "\xEF\xBB\xBF<r a=\"\xFF\">x</r>",
            "\xEF\xBB\xBF<r>\xED\xA0\x80</r>",
            "\xEF\xBB\xBF<r>\xEF\xBF\xBE</r>",
            "\xEF\xBB\xBF<r>\xEF\xBB\xBFx\xEF\xBB\xBF</r>",
            "\xEF\xBB\xBF\xEF\xBB\xBF<r/>",
            "\xEF\xBB\xBF<r>\xF8\x88\x80\x80\x80</r>",
            "\xEF\xBB\xBF<r>\xF4\x90\x80\x80</r>",
            "\xEF\xBB\xBF<r>\xC3",
            "\xEF\xBB\xBF\xC3\xA9<r/>\xC3",
        };
        int n = 0;
        for (const auto& bytes : utf8Cases)
            ExpectSameFromFile(dir.Write("d.xml", bytes), false, "utf-8 case " + std::to_string(n++));

        const std::string utf16Cases[] = {
            Bytes("\xFF\xFE<\0r\0>\0\x00\xD8x\0<\0/\0r\0>\0"),
            Bytes("\xFF\xFE<\0r\0>\0\x00\xDCx\0<\0/\0r\0>\0"),
            Bytes("\xFF\xFE<\0r\0/\0>\0x"),
            Bytes("\xFE\xFF\0<\0r\0>\xD8\x3D\xDE\x00\0<\0/\0r\0>"),
            Bytes("\xFF\xFE\xFF\xFE<\0r\0/\0>\0"),
        };
        n = 0;
        for (const auto& bytes : utf16Cases)
            ExpectSameFromFile(dir.Write("d.xml", bytes), false, "utf-16 case " + std::to_string(n++));

        // Random damage to generated UTF-8 documents.
        Plox::LcgRandom random(77);
        for (int i = 0; i < 300; ++i)
        {
            DocumentMaker maker(static_cast<std::uint32_t>(5000 + i));
            std::string bytes = "\xEF\xBB\xBF" + Utf8(maker.Make(false));
            const int hits = 1 + random.Next() % 3;
            for (int h = 0; h < hits; ++h)
                bytes[3 + static_cast<std::size_t>(random.Next()) % (bytes.size() - 3)] =
                    static_cast<char>(random.Next() & 0xFF);
            ExpectSameFromFile(dir.Write("d.xml", bytes), i % 2 == 0, "damaged " + std::to_string(i));
            ExpectSameFromFile(dir.Write("d.xml", bytes.substr(3)), false, "damaged bytes " + std::to_string(i));
            if (HasFatalFailure())
                return;
        }
    });
}

// Runs of every length up to several vector widths, ended by each character
// the run scanners stop at, in every place the reader reads in runs (text,
// quoted and bare attribute values, names, comments, end tags); the runs are
// ASCII with one wider character before the end, or a mix of characters of
// one to four UTF-8 bytes. Each document is read as signed UTF-8, and
// again with a faulty sequence put where the run ends.
TEST(XMLReaderEquality, RunsEndedAtEveryOffset)
{
    PloxTest::TempDir dir;
    Plox::LcgRandom random(4242);
    const std::wstring wide[] = {L"\u00e9", L"\u20ac", L"\U0001F600"};
    const std::wstring mixed[] = {L"a", L"\u00e9", L"\u20ac", L"\U0001F600"};
    const std::wstring stops[] = {L" ",  L"  ", L" x", L"\t", L"\n",    L"\"", L"<",  L">",
                                  L"=",  L"&amp;", L"/", L"?", L"\x01", L"--", L"\u00a0", L""};
    const std::string faults[] = {"\x80", "\xFF", "\xC3", "\xE2\x82", "\xF0\x9F\x98", "\xED\xA0\x80", "\xEF\xBB\xBF"};
    struct Place
    {
        const wchar_t* before;
        const wchar_t* after;
    };
    const Place places[] = {
        {L"<r>", L"</r>"},                 {L"<r a=\"", L"\" b=\"1\"/>"}, {L"<r a=", L" b=\"1\"/>"},
        {L"<r x", L"=\"1\"></r>"},         {L"<r><!-- ", L" --></r>"},      {L"<r>t</r", L">"},
        {L"<r a=\"1\" b", L"/>"},          {L"<r>x", L"\n y</r>"},
    };
    // Every length past two widths of the four-character and sixteen-byte scanners.
    std::vector<int> lengths;
    for (int length = 0; length <= 20; ++length)
        lengths.push_back(length);
    lengths.insert(lengths.end(), {31, 32, 33, 47, 48, 49});
    for (const int length : lengths)
    {
        for (const std::wstring& stop : stops)
        {
            for (const Place& place : places)
            {
                std::wstring run;
                if (random.Next() % 2 == 0)
                {
                    for (int i = 0; i < length; ++i)
                        run += static_cast<wchar_t>(L'a' + random.Next() % 26);
                    run += wide[random.Next() % 3];
                }
                else
                {
                    for (int i = 0; i < length; ++i)
                        run += mixed[random.Next() % 4];
                }
                const std::wstring doc = place.before + run + stop + place.after;
                const std::string what = "length " + std::to_string(length) + " place '" +
                                         Narrow(place.before) + "' stop '" + Narrow(stop) + "'";
                ExpectSameFromFile(dir.Write("r.xml", "\xEF\xBB\xBF" + Utf8(doc)), false, what + " utf-8");
                const std::string damaged = "\xEF\xBB\xBF" + Utf8(place.before + run) +
                                            faults[random.Next() % 7] + Utf8(stop + place.after);
                std::string hex;
                for (const char b : damaged)
                    hex += "0123456789ABCDEF"[(b >> 4) & 15] + std::string(1, "0123456789ABCDEF"[b & 15]) + " ";
                ExpectSameFromFile(dir.Write("r.xml", damaged), false, what + " damaged " + hex);
                if (HasFatalFailure())
                    return;
            }
        }
    }
}

// Text and values in UTF-8 files that mix characters of one, two and three
// bytes, with one odd sequence (four bytes, U+FEFF and above, a surrogate, an
// overlong form, a lone lead or continuation byte, a cut sequence) put at
// every byte offset over several sixteen-byte blocks.
TEST(XMLReaderEquality, OddSequencesAtEveryByteOffset)
{
    ForEveryForm([&] {
        PloxTest::TempDir dir;
        const std::string odd[] = {"\xF0\x9F\x98\x80", "\xEF\xBB\xBF", "\xEF\xBF\xBD", "\xEF\xBF\xBE",
                                   "\xED\xA0\x80",     "\xE0\x9F\xBF", "\xC1\xBF",     "\xC3",
                                   "\x80",               "\xE2\x82",      "\xDF\xBF",     "\xE0\xA0\x80"};
        const std::string mixed[] = {"a", " ", "\xC3\xA9", "\xCE\xBA", "\xE2\x82\xAC", "\xE4\xB8\xAD", "z"};
        ForPiecesAtEveryOffset(odd, mixed, 1234, 56, 48,
                               [&](const std::string& run, const std::string& piece, const std::string& after,
                                   const std::string& what)
                               {
                                   const std::string text = run + piece + after;
                                   ExpectSameFromFile(dir.Write("o.xml", "\xEF\xBB\xBF<r a=\"" + text + "\">" + text +
                                                                             "</r><s>" + after + "</s>"),
                                                      false, what);
                               });
    });
}

// Two-byte UTF-8 text, decoded sixteen bytes a step where the processor can:
// each piece (two-byte forms at the ends of their range, overlong and lone
// leads, a lead before a lead or before ASCII, lone continuations, a form cut
// by the end of the file, longer forms, entities against two-byte characters)
// at every byte offset over several steps, in text and in a quoted value.
TEST(XMLReaderEquality, TwoByteTextWithPiecesAtEveryOffset)
{
    ForEveryForm([&] {
        PloxTest::TempDir dir;
        const std::string pieces[] = {
            "\xC2\x80",         "\xDF\xBF",     "\xC0\x80",     "\xC1\xBF",         "\xC3",
            "\xC3\xC3\xA9",     "\xC3" "a",     "\x80",         "\xBF\xBF",         "\xC3\xA9\x80",
            "\xE2\x82\xAC",     "\xF0\x9F\x98\x80", "\xEF\xBB\xBF", "\xF8\x88\x80\x80\x80", "\xFE",
            "\xC3\xA9&amp;\xC3\xA9", "&lt;\xCE\xBA&gt;", "\xC3\xA9&\xC3\xA9;", "&quot;\xC3\xA9",
            "\xC3\xA9 \n \xC3\xA9", "\xC3\xA9<b/>\xC3\xA9", "\xC3\xA9\"\xC3\xA9\"",
        };
        // Mostly two-byte characters, so that few sixteen-byte steps are ASCII alone.
        const std::string filler[] = {"\xC3\xA9", "\xCE\xBA", "\xC5\xBC", "a", "\xC3\x9F", " "};
        ForPiecesAtEveryOffset(pieces, filler, 2718, 50, 40,
                               [&](const std::string& before, const std::string& piece, const std::string& after,
                                   const std::string& what)
                               {
                                   const std::string text = before + piece + after;
                                   ExpectSameFromFile(
                                       dir.Write("w.xml", "\xEF\xBB\xBF<r a=\"" + text + "\">" + text + "</r>"), false, what);
                                   // The piece at the very end of the file, cut sequences included.
                                   ExpectSameFromFile(dir.Write("w.xml", "\xEF\xBB\xBF<r>" + before + piece), false,
                                                      what + " at the end");
                               });
    });
}

// Entity references after runs of every length up to several vector widths,
// in text and in attribute values: known and unknown names, an '&' with its
// ';' far away or missing, '&' after '&', and an '&' that a decoded entity
// leaves, which is not decoded again.
TEST(XMLReaderEquality, EntitiesAtEveryOffset)
{
    ForEveryForm([&] {
        const std::wstring pieces[] = {
            L"&amp;",       L"&lt;&gt;x",   L"&&amp;",       L"&amp;lt;",         L"&unknown;",     L"&;",
            L"& a b c d e f g h;", L"&nbsp;&cr;", L"a&b",    L"&quot;&apos;&amp", L"&&&",           L"&lt",
        };
        Plox::LcgRandom random(99);
        for (int length = 0; length <= 40; ++length)
        {
            for (const std::wstring& piece : pieces)
            {
                std::wstring run;
                for (int i = 0; i < length; ++i)
                    run += (random.Next() % 5 == 0) ? L'\u00e9' : static_cast<wchar_t>(L'a' + random.Next() % 26);
                const std::wstring tail = (random.Next() % 2 == 0) ? L"" : L" tail;";
                const std::wstring text = run + piece + run + tail;
                const std::string what = "length " + std::to_string(length) + " piece '" + Narrow(piece) + "'";
                ExpectSameFromString(L"<r a=\"" + text + L"\">" + text + L"</r>", what);
                ExpectSameFromString(L"<r>" + piece + run + piece + L"</r>", what + " twice");
                if (HasFatalFailure())
                    return;
            }
        }
    });
}

// Inputs the reader takes in one piece where it can (whole name="value"
// attributes, words with single spaces between them, element names) and
// their near misses, each read from a string, and from UTF-8 files with the
// input placed across the reader's read-ahead boundary at every offset near
// it, so that every piece is cut at every place.
TEST(XMLReaderEquality, TrickyInputsAcrossReadBoundaries)
{
    const std::wstring cases[] = {
        L"<a x=\"1\" y=\"two words\" z=\"\"/>",
        L"<a x=\"1\"y=\"2\">t</a>",
        L"<a x=\"\" y=\"1\" z=\"\"></a><b x= \"\" y=\"\" z></b>",
        L"<a x= \"1\" y =\"2\" z=\"3\"></a>",
        L"<a x=\"1\" =\"2\" /=\"3\" w></a>",
        L"<a x=\"a&amp;b&lt;&unknown;c\" y=\"&quot;\">&amp;&nbsp;&cr;</a>",
        L"<a x=\"line\nbreak\n\" y=\"\u00e9\u20ac\U0001F600\"></a>",
        L"<a x=\"1\" x=\"2\" x=\"3\"/>",
        L"<a x=\"dir/\"/><b x=\"1\"/ ><c x=1/>",
        L"<a x=\"a=b\" y=\"<>\"></a>",
        L"<a x=\"open>text</a>",
        L"<a x=\"1\" y=\"2",
        L"<a b=\"\x01\"/>",
        L"<r>one two  three\tfour \u00e9t\u00e9 \u20acx \"q q\" a<b</r>",
        L"<r>w \n w &amp; x y</r>",
        L"<r>word </r><r> word</r><r>a b c d e f g h i j k l m n o p q r</r>",
        L"<![CDATA[x]]><r/>",
        L"<?pi a=\"1\"?><?pi?><r/>",
        L"<!-- a=\"1\" --><r/>",
        L"<a?b c=\"1\"/><a/b/>",
        L"<\u00e9l\u00e9ment attribut=\"valeur\"></\u00e9l\u00e9ment>",
        L"<a&amp;b>x</a&amp;b><c&lt;></c<><d></d&#x41;>",
        L"<e></e ><f></ f><g></g\n><></><h></H>",
        L"<i><j></i></j>",
        L"<k>\u00e9</k></k>",
    };
    PloxTest::TempDir dir;
    const std::size_t boundary = 16 * 1024; // the characters decoded ahead at a time
    int n = 0;
    for (const std::wstring& text : cases)
    {
        const std::string what = "case " + std::to_string(n++);
        ExpectSameFromString(L"<root>" + text + L"</root>", what + " string");
        for (std::size_t offset = 0; offset <= text.size() + 2; ++offset)
        {
            // "<root>" and words of filler put the case offset characters before the boundary.
            std::wstring doc = L"<root>";
            while (doc.size() < boundary - offset)
                doc += (doc.size() % 8 == 0 && doc.size() + 1 < boundary - offset) ? L' ' : L'w';
            doc += text + L"</root>";
            ExpectSameFromFile(dir.Write("t.xml", "\xEF\xBB\xBF" + Utf8(doc)), offset % 2 == 0,
                               what + " offset " + std::to_string(offset));
            if (HasFatalFailure())
                return;
        }
    }
}

// The encoding is fixed by the first file a reader opens; a reader used for
// several sources keeps going as before.
TEST(XMLReaderEquality, ReusedReaders)
{
    PloxTest::TempDir dir;
    const std::string first = dir.Write("a.xml", "\xEF\xBB\xBF<a x=\"\xC3\xA9\">\xE2\x82\xAC</a>");
    const std::string second = dir.Write("b.xml", "<b y=\"\xC3\xA9\">\xE9</b>");
    XMLParser ours;
    ReferenceXmlReader reference;
    for (const auto& path : {first, second, first})
    {
        ASSERT_TRUE(ours.OpenFile(path, false));
        ASSERT_TRUE(reference.OpenFile(path, false));
        ExpectSameReading(ours, reference, path);
    }
    ours.SetStringSource(L"<c>\u00e9</c>");
    reference.SetStringSource(L"<c>\u00e9</c>");
    ExpectSameReading(ours, reference, "string after files");
    ASSERT_TRUE(ours.OpenFile(second, true));
    ASSERT_TRUE(reference.OpenFile(second, true));
    ExpectSameReading(ours, reference, "file after string");
}

} // namespace
