/*
 * Tests the application's named texts and values, its global integer variables and its file
 * helpers. The constructor stores built-in dialog texts, and LoadTextProperties adds entries from
 * XML files on top, each kind of value with its own lookup. Lookups of unknown names give a
 * default or the caller's fallback and do not fail. The fixture writes the files to a temporary
 * folder, and app.dialogs records the message boxes a failed load shows.
 */
#include "AppTestSupport.h"

#include "framework/base/Buffer.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

using AppTest::TestApp;

class StringTableTest : public ::testing::Test
{
protected:
    PloxTest::TempDir dir;
    TestApp app;
};

TEST_F(StringTableTest, TheConstructorStoresTheDialogTexts)
{
    // No file has been loaded at this point, so these texts come from the constructor.
    EXPECT_EQ(app.LookupText("DIALOG_BUTTON_OK"), L"OK");
    EXPECT_EQ(app.LookupText("DIALOG_BUTTON_CANCEL"), L"CANCEL");
    EXPECT_EQ(
        app.LookupText("NEW_VERSION_BODY"),
        L"There is an update available for this product.  Would you like to visit the web site to download "
        L"it?");
    EXPECT_EQ(app.LookupText("NO_SUCH_TEXT"), L"");
    // The fallback is used because the name is unknown; for a known name, as two lines below, it
    // is ignored.
    EXPECT_EQ(app.LookupTextOr("INVALID_COMMANDLINE_PARAM", L"Invalid command line parameter: "),
              L"Invalid command line parameter: ");
    EXPECT_EQ(app.LookupTextOr("DIALOG_BUTTON_OK", L"x"), L"OK");
}

TEST_F(StringTableTest, PropertiesFilesFillEveryMapAndLaterEntriesWin)
{
    // One element of each kind, so that each of the typed lookups below has something to find.
    // Write returns the path of the new file.
    const std::string first = dir.Write("first.xml", R"(<?xml version="1.0"?>
<Properties>
  <String id="TITLE_OF_THE_GAME">First</String>
  <Boolean id="Flag">true</Boolean>
  <Integer id="Count">12</Integer>
  <Double id="Ratio">0.5</Double>
  <StringArray id="List"><String>a</String><String>b</String></StringArray>
</Properties>)");
    const std::string second = dir.Write("second.xml", R"(<Properties>
  <String id="TITLE_OF_THE_GAME">Second</String>
  <Integer id="Count">13</Integer>
</Properties>)");
    ASSERT_TRUE(app.LoadTextProperties(first, true));
    // The second file replaces the entries it names, so Count goes from 12 to 13, and leaves Flag,
    // Ratio and List from the first in place.
    ASSERT_TRUE(app.LoadTextProperties(second, true));
    EXPECT_EQ(app.LookupText("TITLE_OF_THE_GAME"), L"Second");
    EXPECT_TRUE(app.GetBool("Flag"));
    EXPECT_EQ(app.GetInt("Count"), 13);
    EXPECT_DOUBLE_EQ(app.GetDouble("Ratio"), 0.5);
    EXPECT_EQ(app.GetTextList("List"), (std::vector<std::string>{"a", "b"}));
    // Unknown names give the defaults.
    EXPECT_FALSE(app.GetBool("Other"));
    EXPECT_TRUE(app.GetBoolOr("Other", true));
    EXPECT_EQ(app.GetIntOr("Other", -4), -4);
    EXPECT_DOUBLE_EQ(app.GetDoubleOr("Other", 2.5), 2.5);
    EXPECT_TRUE(app.GetTextList("Other").empty());
    EXPECT_TRUE(app.dialogs.boxes.empty());
}

TEST_F(StringTableTest, AMissingOrBrokenFileIsFatalOnlyWhenRequired)
{
    // The XML is well formed, but Bogus is no element the reader takes. It stands after a good
    // entry so that the test can see what a load broken off halfway leaves behind.
    const std::string broken =
        dir.Write("broken.xml", "<Properties><String id=\"A\">x</String><Bogus/></Properties>");
    // With false as the second argument a failure is passed over: the call returns true and shows
    // no box, for a missing file as for a broken one.
    EXPECT_TRUE(app.LoadTextProperties((dir.Path() / "missing.xml").string(), false));
    EXPECT_TRUE(app.LoadTextProperties(broken, false));
    EXPECT_TRUE(app.dialogs.boxes.empty());
    EXPECT_FALSE(app.LoadTextProperties(broken, true));
    // Exactly one box, from the required load; a second would mean that an optional load had
    // complained as well.
    ASSERT_EQ(app.dialogs.boxes.size(), 1u);
    EXPECT_EQ(app.dialogs.boxes[0].caption, L"FATAL ERROR");
    EXPECT_FALSE(app.dialogs.boxes[0].text.empty());
    // Entries read before the error stay.
    EXPECT_EQ(app.LookupText("A"), L"x");
}

TEST_F(StringTableTest, GlobalIntVarsBeforeAndAfterThePointsAreKnown)
{
    // Points has the value 1 before any variables are set, whereas an unknown name gives -66 even
    // after that.
    EXPECT_EQ(app.GetGlobalIntVar("Points"), 1);
    app.SetGlobalIntVars({{"Points", 40}});
    EXPECT_EQ(app.GetGlobalIntVar("Points"), 40);
    EXPECT_EQ(app.GetGlobalIntVar("Unknown"), -66);
}

TEST_F(StringTableTest, FileOperationsReadWholeFiles)
{
    // The length of 3 is given so that the file gets exactly these bytes, which ByteCount must
    // return.
    const std::string path = dir.Write("data.bin", std::string("\x01\x02\x03", 3));
    Plox::Buffer buffer;
    ASSERT_TRUE(app.LoadFileIntoBuffer(path, buffer));
    EXPECT_EQ(buffer.ByteCount(), 3);
    EXPECT_TRUE(app.FileExists(path));
    EXPECT_FALSE(app.FileExists(path + ".none"));
    // A missing file makes the load return false; it does not throw.
    EXPECT_FALSE(app.LoadFileIntoBuffer(path + ".none", buffer));
    EXPECT_TRUE(app.RemoveFile(path));
    EXPECT_FALSE(app.FileExists(path));
}

} // namespace
