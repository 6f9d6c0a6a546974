#include "framework/base/PakInterface.h"
#include "framework/base/PakTestData.h"
#include "framework/base/PakWriter.h"
#include "framework/base/PropertiesParser.h"
#include "framework/base/RecordingDescParser.h"
#include "framework/base/RecordingTables.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

// Text data read from a mounted pack through the published file layer.
class PackedDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Plox::PakWriter writer;
        std::string error;
        const std::pair<std::string, std::string> files[] = {
            {"localized\\Common.xml",
             PloxTest::Utf16Bytes(
                 L"<Properties>\r\n<String id=\"TITLE\">Gr\u00fc\u00dfe</String>\r\n</Properties>", true)},
            {"Sheet.XML", "<?xml version=\"1.0\"?>\r\n<Workbook><Worksheet><Table>"
                          "<Row><Cell><Data>S1</Data></Cell><Cell><Data>sheet text</Data></Cell></Row>"
                          "</Table></Worksheet></Workbook>\r\n"},
            {"Broken.xml", "<Properties>\r\n<String id=\"x\">a</String>\r\n</Propertie>\r\n"},
            {"Font.txt", PloxTest::Utf16Bytes(L"Define Height 12;\r\nLayerCreate Main (1 2)", false)},
        };
        for (const auto& [name, bytes] : files)
            ASSERT_TRUE(writer.AddFile(name, bytes, 0, error)) << error;
        ASSERT_TRUE(writer.WriteFile(mDir.File("Properties.pak"), error)) << error;
        ASSERT_TRUE(gPakInterface->AddPakFile(mDir.File("Properties.pak"), "properties\\"));
    }
    // The mount lives in a global, so it would stay visible to later tests in the same process.
    // TearDown runs before mDir is destroyed, so the layer lets go of the pack first.
    void TearDown() override { gPakInterface->UnmountAll(); }

    PloxTest::TempDir mDir;
};

TEST_F(PackedDataTest, PropertiesAndSpreadsheetFillTheTextTable)
{
    PloxTest::RecordingTables tables;
    Plox::PropertiesParser common(&tables);
    EXPECT_TRUE(common.ParseFile("properties\\localized\\common.xml"));
    // A second parser works on the same tables, so its entry must join the first one and not
    // replace it.
    Plox::PropertiesParser sheet(&tables);
    EXPECT_TRUE(sheet.ParseFile("Properties/sheet.xml"));
    EXPECT_EQ(tables.texts,
              (std::map<std::string, std::wstring>{{"TITLE", L"Gr\u00fc\u00dfe"}, {"S1", L"sheet text"}}));

    Plox::PropertiesParser broken(&tables);
    EXPECT_FALSE(broken.ParseFile("properties\\Broken.xml"));
    // Lines are counted from 1, and the mismatched end tag stands on the third.
    EXPECT_EQ(broken.GetErrorText(),
              L"End 'Propertie' Doesn't Match Start 'Properties' on Line 3 in File 'properties\\Broken.xml'");
}

TEST_F(PackedDataTest, SixteenBitDescriptorEndsAtTheEndOfItsData)
{
    PloxTest::RecordingDescParser parser;
    ASSERT_TRUE(parser.LoadDescriptor("properties\\font.TXT"));
    // The last statement has no semicolon: the end of the data has to complete it.
    EXPECT_EQ(parser.statements,
              (std::vector<std::wstring>{L"(Define, Height, 12)", L"(LayerCreate, Main, (1, 2))"}));
}

} // namespace
