/*
 * Feeds XML to the properties parser as wide text, as a byte buffer and as a file, and looks at
 * what arrives in a recording set of tables. The accepted layouts are typed entries under
 * Properties, exported rows under Dataroot and spreadsheet rows under Workbook. Failing input is
 * checked through the return value and the error text, which carries the line and, for files, the
 * path.
 */
#include "framework/base/PropertiesParser.h"
#include "framework/base/Buffer.h"
#include "framework/base/RecordingTables.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

TEST(PropertiesParserTest, PropertiesFormFillsEveryTable)
{
    PloxTest::RecordingTables tables;
    Plox::PropertiesParser parser(&tables);
    ASSERT_TRUE(parser.ParseText(LR"(<?xml version="1.0"?>
<Properties>
  <String id="Hello">Hello  world</String>
  <String id="Hello">Second</String>
  <StringArray id="List"><String>a</String><String>b c</String></StringArray>
  <StringArray id="List"><String>ignored</String></StringArray>
  <Boolean id="b1">yes</Boolean><Boolean id="b2">TrUe</Boolean><Boolean id="b3">off</Boolean>
  <Integer id="i1">-12</Integer><Integer id="i2">0x1F</Integer>
  <Double id="d1">3.</Double><Double id="d2">-0.25</Double>
  <String>no id</String>
</Properties>)"));
    // Both Hello entries use one id, and StoreText in the recording tables assigns, so the later
    // text is the one left.
    EXPECT_EQ(tables.texts["Hello"], L"Second");
    // An entry without an id is not an error; its text is stored under the empty id.
    EXPECT_EQ(tables.texts[""], L"no id");
    // For a repeated array id the first list stays, because the recording tables insert without
    // replacing.
    EXPECT_EQ(tables.arrays["List"], (std::vector<std::string>{"a", "b c"}));
    EXPECT_EQ(tables.bools, (std::map<std::string, bool>{{"b1", true}, {"b2", true}, {"b3", false}}));
    // Integers may be signed decimal or hexadecimal: 0x1F is 1 * 16 + 15 = 31.
    EXPECT_EQ(tables.ints, (std::map<std::string, int>{{"i1", -12}, {"i2", 31}}));
    // A double may end in its decimal point, but an exponent such as 1e5 is refused, as the error
    // cases below show.
    EXPECT_EQ(tables.doubles, (std::map<std::string, double>{{"d1", 3.0}, {"d2", -0.25}}));
}

TEST(PropertiesParserTest, BufferOfUtf8Bytes)
{
    PloxTest::RecordingTables tables;
    Plox::PropertiesParser parser(&tables);
    Plox::Buffer buffer;
    // The first three bytes are the UTF-8 byte order mark, which must not count as text before the
    // root element. C3 A9 encodes U+00E9.
    const std::string bytes = "\xEF\xBB\xBF<Properties><String id=\"k\">\xC3\xA9</String></Properties>";
    buffer.SetData(bytes.data(), bytes.size());
    ASSERT_TRUE(parser.ParseBuffer(buffer));
    EXPECT_EQ(tables.texts["k"], L"\u00e9");
}

TEST(PropertiesParserTest, StringArraysAndIdsKeepPolishTextAsUtf8)
{
    PloxTest::RecordingTables tables;
    Plox::PropertiesParser parser(&tables);
    ASSERT_TRUE(parser.ParseText(LR"(<Properties>
  <StringArray id="Miesiące"><String>Styczeń</String><String>Żółw</String></StringArray>
  <String id="Zagłówek">x</String>
</Properties>)"));
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the c and e after \x85 would become part of the escape.
    EXPECT_EQ(tables.arrays["Miesi\xC4\x85"
                            "ce"],
              (std::vector<std::string>{"Stycze\xC5\x84", "\xC5\xBB\xC3\xB3\xC5\x82w"}));
    EXPECT_EQ(tables.texts.count("Zag\xC5\x82\xC3\xB3wek"), 1u);
}

TEST(PropertiesParserTest, StringTableFileWithoutSignatureIsUtf8)
{
    PloxTest::TempDir dir;
    const std::string path =
        dir.Write("texts.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>"
                               "<String id=\"Stra\xC3\x9F"
                               "e\">\xC3\x9Cn\xC3\xAF\xF0\x9F\x98\x80</String>"
                               "<StringArray id=\"A\"><String>\xC5\xBB</String></StringArray>"
                               "</Properties>");
    PloxTest::RecordingTables tables;
    Plox::PropertiesParser parser(&tables);
    ASSERT_TRUE(parser.ParseFile(path));
    // The four bytes F0 9F 98 80 decode to the single code point U+1F600, so this comparison needs
    // a wchar_t wide enough to hold it, as on Linux.
    EXPECT_EQ(tables.texts["Stra\xC3\x9F"
                           "e"],
              std::wstring(L"\u00dcn\u00ef") + static_cast<wchar_t>(0x1F600));
    EXPECT_EQ(tables.arrays["A"], (std::vector<std::string>{"\xC5\xBB"}));
}

TEST(PropertiesParserTest, TableExportAndSpreadsheetRows)
{
    PloxTest::RecordingTables tables;
    Plox::PropertiesParser parser(&tables);
    // Two root elements follow each other in one text, and a single ParseText call reads both.
    ASSERT_TRUE(parser.ParseText(LR"(<Dataroot>
  <Row><Id>A</Id><String>alpha</String></Row>
  <Row><String>no id</String></Row>
</Dataroot>
<Workbook><Styles><Style/></Styles><Worksheet><Table><Column/>
  <Row><Cell><Data>B</Data></Cell><Cell><Data>beta</Data></Cell><Cell><Data>x</Data></Cell></Row>
  <Row><Cell/><Cell><Data>skipped</Data></Cell></Row>
  <Row><Cell><Data>C</Data></Cell></Row>
</Table></Worksheet></Workbook>)"));
    // The cell row with an empty first cell stores nothing; had it been stored under the empty id,
    // it would have replaced "no id". A row with only an id gives empty text, and a third cell is
    // ignored.
    EXPECT_EQ(tables.texts, (std::map<std::string, std::wstring>{
                                {"A", L"alpha"}, {"", L"no id"}, {"B", L"beta"}, {"C", L""}}));
}

TEST(PropertiesParserTest, FirstErrorIsReportedWithLineAndFile)
{
    PloxTest::TempDir dir;
    const struct
    {
        // Most bodies leave the root open: parsing stops at the first error, so the missing end
        // tag is never what gets reported.
        std::string body;
        std::wstring error;
    } cases[] = {
        {"<Properties>\n<Boolean id=\"b\">2</Boolean>", L"Invalid Boolean Value: '2' on Line 2"},
        {"<Properties>\n\n<Integer>1.5</Integer>", L"Invalid Integer Value: '1.5' on Line 3"},
        {"<Properties><Double>1e5</Double>", L"Invalid Double Value: '1e5' on Line 1"},
        {"<Properties><String>a<b/></String>", L"Unexpected Section: 'b' on Line 1"},
        {"<Props/>", L"Invalid Section 'Props' on Line 1"},
        {"<Properties>text</Properties>", L"Element Not Expected 'text' on Line 1"},
        {"<Dataroot><Row>stray</Row>", L"Unexpected Element: 'stray' on Line 1"},
        {"<Properties>\n<String>x</Strin>", L"End 'Strin' Doesn't Match Start 'String' on Line 2"},
    };
    for (const auto& c : cases)
    {
        const std::string path = dir.Write("p.xml", c.body);
        PloxTest::RecordingTables tables;
        Plox::PropertiesParser parser(&tables);
        EXPECT_FALSE(parser.ParseFile(path));
        // The path is widened byte by byte, which is a faithful conversion for ASCII paths.
        EXPECT_EQ(parser.GetErrorText(),
                  c.error + L" in File '" + std::wstring(path.begin(), path.end()) + L"'");
    }
    PloxTest::RecordingTables tables;
    Plox::PropertiesParser parser(&tables);
    // A file that cannot be opened has its own message, with neither a line number nor the file
    // suffix.
    EXPECT_FALSE(parser.ParseFile("missing.xml"));
    EXPECT_EQ(parser.GetErrorText(), L"Unable to open file missing.xml");
}

} // namespace
