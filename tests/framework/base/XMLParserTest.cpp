/*
 * Checks the XML reader by feeding it short documents, from strings or from files in a temporary
 * directory, and comparing what comes out with literal expectations. A source is set first, then
 * one item object is passed to repeated reads until a read returns false. That false means either
 * a normal end or a failure, so tests that care ask the parser afterwards for its failure flag,
 * error text or line. Two helpers flatten items into short strings, which lets a whole document be
 * compared as one list. The last test covers the free encode and decode functions alone.
 */
#include "framework/base/XMLParser.h"
#include "framework/base/PakTestData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

using Plox::XMLItem;
using Plox::XMLParser;

// Items of a document in a compact form: "S:name a=v", "E:name", "T:text", "P:target|instruction".
std::vector<std::wstring> Items(XMLParser& parser)
{
    std::vector<std::wstring> out;
    XMLItem item;
    while (parser.ReadNextElement(&item))
    {
        std::wstring line;
        switch (item.mType)
        {
        case XMLItem::kStart:
            line = L"S:" + item.mValue;
            for (const std::size_t index : item.mAttributeOrder)
            {
                // The order list holds positions in the attribute container, one for each time a
                // name was read. A repeated name therefore shows up twice, both times with its
                // last value: y z=3 y=4 gives y=4 z=3 y=4.
                const auto& attribute = *(item.mAttributes.begin() + static_cast<std::ptrdiff_t>(index));
                line += L" " + attribute.first + L"=" + attribute.second;
            }
            break;
        case XMLItem::kEnd:
            line = L"E:" + item.mValue;
            break;
        case XMLItem::kText:
            line = L"T:" + item.mValue;
            break;
        default:
            line = L"P:" + item.mValue + L"|" + item.mInstruction;
        }
        out.push_back(line);
    }
    return out;
}

std::vector<std::wstring> ItemsOf(const std::wstring& text)
{
    XMLParser parser;
    parser.SetStringSource(text);
    auto items = Items(parser);
    const std::wstring error = parser.GetErrorText();
    // This has to be an EXPECT: the ASSERT macros return without a value, which does not compile
    // in a function that returns a list. The parser is asked only after Items has read to the end,
    // since a failure may come at any item.
    EXPECT_FALSE(parser.Failed()) << std::string(error.begin(), error.end());
    return items;
}

using V = std::vector<std::wstring>;

TEST(XMLParserTest, ItemsOfWellFormedDocuments)
{
    // Runs of whitespace in text shrink to one space and are dropped at both ends, but quoted text
    // keeps its spaces, brackets and quotes. Whitespace from &nbsp; and &cr; survives, and both
    // &#65; and &unknown; become a plain &. A slash inside quotes does not close the element. In
    // the last case the start item is never closed, yet reaching the end there is no failure.
    const std::pair<std::wstring, V> cases[] = {
        {L"<a/>", {L"S:a", L"E:a"}},
        {L"<a />", {L"S:a", L"E:a"}},
        {L"<a x=1/>", {L"S:a x=1", L"E:a"}},
        {L"<a x=\"1\" />", {L"S:a x=1", L"E:a"}},
        {L"<a x=\"dir/\"></a>", {L"S:a x=dir/", L"E:a"}},
        {L"<a x = \"1 2\" y z=3 y=4></a>", {L"S:a x=1 2 y=4 z=3 y=4", L"E:a"}},
        {L"<a>  one   two  </a>", {L"S:a", L"T:one two", L"E:a"}},
        {L"<a>\"keep  <these>\"</a>", {L"S:a", L"T:\"keep  <these>\"", L"E:a"}},
        {L"<a>x &lt;&amp;&gt;&quot;&apos;&nbsp;&cr;&#65; &unknown; y</a>",
         {L"S:a", L"T:x <&>\"' \n& & y", L"E:a"}},
        {L"<?xml version=\"1.0\"?><a/>", {L"P:xml| version=\"1.0\"", L"S:a", L"E:a"}},
        {L"<a><!-- skipped <b> --><c/></a>", {L"S:a", L"S:c", L"E:c", L"E:a"}},
        {L"<!--x-->", {L"S:!--x--"}}, // a comment needs whitespace after its opening dashes
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ItemsOf(text), expected) << std::string(text.begin(), text.end());
}

TEST(XMLParserTest, SectionsTrackOpenElements)
{
    XMLParser parser;
    parser.SetStringSource(L"<a><b>t</b></a>");
    XMLItem item;
    std::vector<std::wstring> sections;
    while (parser.ReadNextElement(&item))
        sections.push_back(item.GetSection());
    // A start item carries the path of the elements around it, without itself, while an end item
    // still includes the element it closes. So the start of b gives "a", but its text and its end
    // give "a/b".
    EXPECT_EQ(sections, (V{L"", L"a", L"a/b", L"a/b", L"a"}));
}

// Items kept by the caller keep the elements they were read in, however many
// elements open and close after them.
TEST(XMLParserTest, KeptItemsKeepTheirSections)
{
    XMLParser parser;
    parser.SetStringSource(L"<a><b/><c><d/></c><e>t</e></a><f/>");
    std::vector<XMLItem> kept;
    XMLItem item;
    // The copy is taken while the same item object goes on to be overwritten by later reads.
    // Sections are asked for only after the whole document is read, when all of these elements
    // have closed.
    while (parser.ReadNextElement(&item))
        kept.push_back(item);
    ASSERT_FALSE(parser.Failed());
    V sections;
    for (const XMLItem& k : kept)
        sections.push_back(k.GetSection());
    EXPECT_EQ(sections, (V{L"", L"a", L"a/b", L"a", L"a/c", L"a/c/d", L"a/c", L"a", L"a/e", L"a/e", L"a", L"",
                           L"f"}));
}

TEST(XMLParserTest, DeepNestingIsReadInOnePass)
{
    // Each item used to copy the whole path of open elements, so the time grew
    // with the square of the depth: ten billion characters at this depth.
    constexpr int kDepth = 100000;
    std::wstring opened;
    opened.reserve(3 * kDepth);
    for (int i = 0; i < kDepth; ++i)
        opened += L"<a>";

    XMLParser parser;
    parser.SetStringSource(opened + L"</b>");
    XMLItem item;
    int starts = 0;
    // Only start items are counted, because the closing b does not match the innermost a and that
    // last read returns false.
    while (parser.ReadNextElement(&item))
        ++starts;
    EXPECT_EQ(starts, kDepth);
    EXPECT_EQ(parser.GetErrorText(), L"End 'b' Doesn't Match Start 'a'");
    // The failed read leaves the item inside all the open elements: 100000 names of one letter and
    // 99999 slashes between them make 199999 characters.
    EXPECT_EQ(item.GetSection().size(), std::size_t(2 * kDepth - 1));
}

TEST(XMLParserTest, ErrorsCarryTheirTextAndLine)
{
    const struct
    {
        std::wstring text;
        std::wstring error;
        int line;
    } cases[] = {
        {L"<a>\n\n x > y</a>", L"Unexpected '>'", 3},
        {L"<a>\n</b>", L"End 'b' Doesn't Match Start 'a'", 2},
        {L"</a>", L"Unexpected End", 1},
        {L"<a <b>", L"Unexpected '<'", 1},
        {L"<a>text", L"Unexpected End of File", 1},
        {L"<a\x01>", L"Illegal Character", 1},
    };
    for (const auto& c : cases)
    {
        XMLParser parser;
        parser.SetStringSource(c.text);
        XMLItem item;
        // Items before the fault are read and dropped; only the state after the first false
        // matters here.
        while (parser.ReadNextElement(&item))
        {
        }
        EXPECT_TRUE(parser.Failed());
        EXPECT_EQ(parser.GetErrorText(), c.error);
        EXPECT_EQ(parser.GetLineNumber(), c.line) << std::string(c.error.begin(), c.error.end());
    }
}

TEST(XMLParserTest, EncodingsGiveTheSameItems)
{
    PloxTest::TempDir dir;
    // The same document twice, as characters and as UTF-8 bytes: U+00E9 is C3 A9, U+20AC is E2 82
    // AC and U+00FC is C3 BC. The wide form is the source of both UTF-16 files.
    const std::wstring doc = L"<r a=\"\u00e9\u20ac\">\u00fc</r>";
    const std::string utf8 = "<r a=\"\xC3\xA9\xE2\x82\xAC\">\xC3\xBC</r>";
    const std::string files[] = {
        dir.Write("bom8.xml", "\xEF\xBB\xBF" + utf8),
        dir.Write("le.xml", PloxTest::Utf16Bytes(doc, false)),
        dir.Write("be.xml", PloxTest::Utf16Bytes(doc, true)),
    };
    for (const auto& file : files)
    {
        XMLParser parser;
        ASSERT_TRUE(parser.OpenFile(file, false));
        EXPECT_EQ(Items(parser), (V{L"S:r a=\u00e9\u20ac", L"T:\u00fc", L"E:r"})) << file;
        EXPECT_FALSE(parser.Failed()) << file;
    }
    // Without a signature every byte is one character.
    XMLParser latin;
    ASSERT_TRUE(latin.OpenFile(dir.Write("latin.xml", "<r>\xE9</r>"), false));
    EXPECT_EQ(Items(latin), (V{L"S:r", L"T:\u00e9", L"E:r"}));
    // A supplementary character keeps its code point.
    XMLParser pair;
    ASSERT_TRUE(pair.OpenFile(dir.Write("pair.xml", "\xEF\xBB\xBF<r>\xF0\x9F\x98\x80</r>"), false));
    // The expectation needs a wchar_t wide enough for 0x1F600; with 16 bits the cast would cut it
    // to 0xF600.
    EXPECT_EQ(Items(pair), (V{L"S:r", std::wstring(L"T:") + static_cast<wchar_t>(0x1F600), L"E:r"}));

    XMLParser bad;
    // C0 80 would spell U+0000 in two bytes, which UTF-8 forbids. The reader reports it as the
    // input ending, and because the text "a" is still unfinished, that end is an error.
    ASSERT_TRUE(bad.OpenFile(dir.Write("bad.xml", "\xEF\xBB\xBF<r>a\xC0\x80</r>"), false));
    Items(bad);
    EXPECT_EQ(bad.GetErrorText(), L"Unexpected End of File") << "an overlong form inside an item";

    // A surrogate encoded in UTF-8 is no character; its neighbours are.
    for (const char* surrogate : {"\xED\xA0\x80", "\xED\xB0\x80", "\xED\xBF\xBF"})
    {
        // The three sequences would decode to U+D800, U+DC00 and U+DFFF: the first high surrogate,
        // the first low one and the last low one.
        XMLParser parser;
        ASSERT_TRUE(parser.OpenFile(
            dir.Write("surrogate.xml", std::string("\xEF\xBB\xBF<r>a") + surrogate + "</r>"), false));
        Items(parser);
        // The byte goes through unsigned char because a signed char would become a negative int
        // and print in hex with leading F digits.
        EXPECT_TRUE(parser.Failed()) << "surrogate second byte " << std::hex
                                     << int(static_cast<unsigned char>(surrogate[1]));
    }
    XMLParser edges;
    // ED 9F BF is U+D7FF and EE 80 80 is U+E000, the characters just below and just above the
    // surrogates, so a range check that is off by one fails here.
    ASSERT_TRUE(edges.OpenFile(dir.Write("edges.xml", "\xEF\xBB\xBF<r>\xED\x9F\xBF\xEE\x80\x80</r>"), false));
    EXPECT_EQ(Items(edges), (V{L"S:r", L"T:\uD7FF\uE000", L"E:r"}));
    EXPECT_FALSE(edges.Failed());

    XMLParser missing;
    EXPECT_FALSE(missing.OpenFile(dir.File("none.xml"), false));
    // The failed open itself sets the error text, path included, before any read.
    EXPECT_EQ(missing.GetErrorText(), L"Unable to open file " + dir.Path().wstring() + L"/none.xml");
}

// Readers of the game's own files ask for UTF-8 in files without a signature:
// names, values and text are decoded, a byte that starts no character keeps its
// value, and signed files and strings read as before.
TEST(XMLParserTest, UnsignedFilesReadAsUtf8OnRequest)
{
    PloxTest::TempDir dir;
    // The literal is split before each "e" because a hex escape takes every hex digit that
    // follows: \x9Fe would be read as one escape, 0x9FE, instead of a byte and a letter.
    const std::string plain = dir.Write("plain.xml", "<r Gr\xC3\xB6\xC3\x9F"
                                                     "e=\"Stra\xC3\x9F"
                                                     "e\">"
                                                     "\xF0\x9F\x98\x80 caf\xE9</r>");
    const std::wstring emoji(1, static_cast<wchar_t>(0x1F600));
    XMLParser bytes;
    ASSERT_TRUE(bytes.OpenFile(plain, false));
    EXPECT_EQ(Items(bytes), (V{L"S:r Gr\u00c3\u00b6\u00c3\u009fe=Stra\u00c3\u009fe",
                               L"T:\u00f0\u009f\u0098\u0080 caf\u00e9", L"E:r"}))
        << "without the request every byte stays one character";

    XMLParser utf8;
    utf8.SetUnsignedFilesUtf8(true);
    ASSERT_TRUE(utf8.OpenFile(plain, false));
    // E9 announces a three-byte character, but '<' follows, so it stays U+00E9 and the reading
    // goes on without failing.
    EXPECT_EQ(Items(utf8), (V{L"S:r Gr\u00f6\u00dfe=Stra\u00dfe", L"T:" + emoji + L" caf\u00e9", L"E:r"}));
    EXPECT_FALSE(utf8.Failed());

    XMLParser signedFile;
    signedFile.SetUnsignedFilesUtf8(true);
    // These bytes decode to U+00C3 U+00A9, whose values are themselves the UTF-8 form of U+00E9. A
    // second decoding would therefore show up as a single character.
    ASSERT_TRUE(signedFile.OpenFile(dir.Write("signed.xml", "\xEF\xBB\xBF<r>\xC3\x83\xC2\xA9</r>"), false));
    EXPECT_EQ(Items(signedFile), (V{L"S:r", L"T:\u00c3\u00a9", L"E:r"})) << "decoded once, not twice";

    XMLParser text;
    text.SetUnsignedFilesUtf8(true);
    // A string source already holds characters, so the request leaves this pair as two.
    text.SetStringSource(L"<r>\u00c3\u00a9</r>");
    EXPECT_EQ(Items(text), (V{L"S:r", L"T:\u00c3\u00a9", L"E:r"}));
}

TEST(XMLParserTest, SkipElementStopsAtTheFirstEndOfThatName)
{
    XMLParser parser;
    parser.SetStringSource(L"<a><b><c/><b/></b><d/></a>");
    XMLItem item;
    ASSERT_TRUE(parser.ReadNextElement(&item));
    ASSERT_TRUE(parser.ReadNextElement(&item));
    // Two reads have just entered the outer b. The skip passes c and stops at the end of the inner
    // b, without counting nesting, so the outer end and then d are still to come. A caller
    // skipping an element that can contain its own name must expect these.
    ASSERT_TRUE(parser.SkipElement(&item));
    ASSERT_TRUE(parser.ReadNextElement(&item));
    EXPECT_EQ(item.mType, XMLItem::kEnd) << "the inner b ended the skip early";
    EXPECT_EQ(item.mValue, L"b");
}

TEST(XMLParserTest, EncodeIsTheInverseOfDecode)
{
    const std::wstring text = L"a  \"b\" & 'c' <d>\nend";
    // In a run of two spaces the first stays and the second becomes &nbsp;, and the newline
    // becomes &cr;, since plain whitespace would be collapsed when read back as text.
    EXPECT_EQ(Plox::XMLEncodeString(text), L"a &nbsp;&quot;b&quot; &amp; &apos;c&apos; &lt;d&gt;&cr;end");
    EXPECT_EQ(Plox::XMLDecodeString(Plox::XMLEncodeString(text)), text);
}

} // namespace
