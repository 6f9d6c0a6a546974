/*
 * Writes small XML manifests to a temporary folder, has a resource manager read them, and checks
 * the records, groups and error texts that come out. Reads through the fixture's manager add up
 * within a test, so default prefixes and taken ids from one document still count in the next.
 * Where such leftovers would disturb a case, the test builds a manager of its own. Records are
 * then looked up by id in the manager's maps.
 */
#include "framework/resources/ResourceManager.h"

#include "support/TempDir.h"
#include "tests/framework/resources/ResourceTestHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace
{

class ResourceManifestTest : public ::testing::Test
{
protected:
    // The image host and its shared table are global to the process, so they are reset on both
    // sides of a test: before, in case earlier code left images there, and after, so that this
    // test leaves none.
    void SetUp() override { ResourceTest::ResetImages(); }
    void TearDown() override { ResourceTest::ResetImages(); }

    // Bodies carry no XML declaration of their own, so it is put in front here. The result is the
    // path to hand to the reader.
    std::string Write(const std::string& name, const std::string& body)
    {
        return mDir.Write(name, "<?xml version=\"1.0\"?>\n" + body);
    }
    // Each call takes a new file name, m0.xml, m1.xml and so on, but the same manager.
    bool Read(const std::string& body)
    {
        return mManager.ReadResourceManifest(Write("m" + std::to_string(mCount++) + ".xml", body));
    }
    // Gives null for an unknown id, so a test can check absence as well as presence. The record
    // still belongs to the manager.
    const Plox::ResourceManager::ImageRes* Image(const std::string& id)
    {
        auto& map = mManager.GetImageMap();
        auto it = map.find(id);
        return it == map.end() ? nullptr : it->second.get();
    }

    // The host is declared before the manager that is given its address, so it is built first and
    // destroyed last.
    PloxTest::TempDir mDir;
    ResourceTest::TestHost mHost;
    Plox::ResourceManager mManager{&mHost};
    int mCount = 0;
};

TEST_F(ResourceManifestTest, PrefixesHoldAcrossGroupsAndManifests)
{
    // The defaults are set in group A alone, yet V in group B gets them too. The trailing
    // backslash of the path comes out as a slash, and an image without an id takes its file name
    // without the extension: hero.png becomes IMAGE_hero.
    ASSERT_TRUE(Read("<ResourceManifest><Resources id=\"A\">"
                     "<SetDefaults path=\"images\\\" idprefix=\"IMAGE_\"/>"
                     "<Image path=\"hero.png\"/></Resources>"
                     "<Resources id=\"B\"><Image path=\"sub/villain.jpg\" id=\"V\"/></Resources>"
                     "</ResourceManifest>"))
        << mManager.GetErrorText();
    // A second document without SetDefaults still gets the prefixes of the first. Its path has no
    // extension, and none is added.
    ASSERT_TRUE(
        Read("<ResourceManifest><Resources id=\"a\"><Image path=\"tree\"/></Resources></ResourceManifest>"));
    ASSERT_NE(Image("IMAGE_hero"), nullptr);
    EXPECT_EQ(Image("IMAGE_hero")->mPath, "images/hero.png");
    EXPECT_EQ(Image("IMAGE_hero")->mGroupName, "A");
    EXPECT_EQ(Image("IMAGE_V")->mPath, "images/sub/villain.jpg");
    EXPECT_EQ(Image("IMAGE_tree")->mPath, "images/tree");
    // "a" and "A" name one group; records keep document order.
    const auto& group = mManager.GetGroups().at("a");
    // The two are hero from the first document and tree from the second; V is in group B.
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group.back()->mId, "IMAGE_tree");
}

TEST_F(ResourceManifestTest, ReadsImageSoundFontMusicAndProgramRecords)
{
    ASSERT_TRUE(
        Read("<!-- top --><ResourceManifest><Resources id=\"G\">"
             "<Image path=\"!program\" id=\"P\" nopal=\"\" variant=\"v\"/>"
             "<Image path=\"strip.png\" id=\"S\" rows=\"1\" cols=\"4\" anim=\"PingPong\" framedelay=\"10\" "
             "pongdelay=\"50\" alphacolor=\"ff00\" nobits2d=\"1\" a8r8g8b8=\"1\"/>"
             "<Sound path=\"snd/boom.wav\" volume=\"0.5\" pan=\"-300\"/>"
             "<Font path=\"!sys:Sans\" id=\"F\" size=\"12\" bold=\"0\"/>"
             "<Font path=\"fonts/big.txt\" id=\"I\" tags=\"a, b\tc\"/>"
             "<Music path=\"music/theme.ogg\" id=\"M\"/>"
             "<Particle path=\"fx/fire.ps\" id=\"FX\"/>"
             "</Resources></ResourceManifest>"))
        << mManager.GetErrorText();
    const auto* program = Image("P");
    // A path starting with an exclamation mark is kept as it stands and marks the picture as
    // supplied by the program.
    EXPECT_EQ(program->mPath, "!program");
    EXPECT_TRUE(program->mSuppliedByProgram);
    // An empty nopal still turns the palette conversion off: being there is enough.
    EXPECT_FALSE(program->mConvertToPalette);
    EXPECT_EQ(program->mVariantName, "v");
    // Every attribute as written, empty values too, by name.
    EXPECT_EQ(mManager.GetImageAttributeMap("P"),
              (std::map<std::wstring, std::wstring>{{L"path", L"!program"}, {L"id", L"P"}, {L"nopal", L""},
                                                    {L"variant", L"v"}}));
    EXPECT_EQ(mManager.GetImageAttributeMap("S").at(L"pongdelay"), L"50");
    EXPECT_EQ(mManager.GetImageAttributeMap("S").size(), 10u);

    const auto* strip = Image("S");
    EXPECT_EQ(strip->mAnimRecord.mType, Plox::ImageAnimRecord::kPingPong);
    // Four cells played forward and then back without repeating either end: 0 1 2 3, then 2 1,
    // which makes six frames.
    EXPECT_EQ(strip->mAnimRecord.mFrameMap, (std::vector<int>{0, 1, 2, 3, 2, 1}));
    EXPECT_EQ(strip->mAnimRecord.mFrameCount, 6);
    // The pong delay of 50 falls on frame 3, where the direction turns; the other five frames keep
    // 10, so the total is 5 * 10 + 50 = 100.
    EXPECT_EQ(strip->mAnimRecord.mPerFrameDelays, (std::vector<int>{10, 10, 10, 50, 10, 10}));
    EXPECT_EQ(strip->mAnimRecord.mTotalTime, 100);
    // Colours are read as hexadecimal, with or without a 0x in front.
    EXPECT_EQ(strip->mAlphaOnlyColor, 0xFF00);
    EXPECT_TRUE(strip->mNoBits);
    EXPECT_TRUE(strip->mFormatA8R8G8B8);

    // The sound has no id attribute, so it is found under its file name, boom.
    const auto& sound = *mManager.GetSoundMap().at("boom");
    EXPECT_EQ(sound.mType, Plox::ResourceManager::kSound);
    EXPECT_DOUBLE_EQ(sound.mVolume, 0.5);
    EXPECT_EQ(sound.mPan, -300);
    const auto& sysFont = *mManager.GetFontMap().at("F");
    EXPECT_TRUE(sysFont.mIsSystemFont);
    // The system font marker is cut off and only the font's name stays in the path.
    EXPECT_EQ(sysFont.mPath, "Sans");
    EXPECT_EQ(sysFont.mSize, 12);
    EXPECT_TRUE(sysFont.mBold); // flags count by presence
    // The tag list is stored as written, with its space and tab; nothing is split or trimmed at
    // this stage.
    EXPECT_EQ(mManager.GetFontMap().at("I")->mTagList, "a, b\tc");
    EXPECT_EQ(mManager.GetMusicMap().at("M")->mType, Plox::ResourceManager::kMusic);
    EXPECT_EQ(mManager.GetParticleMap().at("FX")->mType, Plox::ResourceManager::kParticle);
    EXPECT_EQ(mManager.GetGroups().at("G").size(), 7u);
}

TEST_F(ResourceManifestTest, NonAsciiPathsAndIdsKeepTheirUtf8Bytes)
{
    // A manifest without a signature; a name decoded byte by byte would come
    // back encoded twice and name no file.
    ASSERT_TRUE(Read("<ResourceManifest><Resources id=\"Gr\xC3\xBCn\">"
                     "<SetDefaults path=\"B\xC3\xBC"
                     "cher\"/>"
                     "<Image path=\"Stra\xC3\x9F"
                     "e.png\" id=\"\xF0\x9F\x98\x80\"/></Resources></ResourceManifest>"))
        << mManager.GetErrorText();
    // This id is one character of four UTF-8 bytes, outside the range that a single 16-bit unit
    // can hold.
    const auto* image = Image("\xF0\x9F\x98\x80");
    ASSERT_NE(image, nullptr);
    // The literals are broken up because the next letter, c or e, is a hexadecimal digit and would
    // be taken into the escape before it.
    EXPECT_EQ(image->mPath, "B\xC3\xBC"
                            "cher/Stra\xC3\x9F"
                            "e.png");
    EXPECT_EQ(image->mGroupName, "Gr\xC3\xBCn");
}

TEST_F(ResourceManifestTest, ListsOfIntegersFollowTheCommas)
{
    ASSERT_TRUE(Read("<ResourceManifest><Resources id=\"G\">"
                     "<Image path=\"a.png\" cols=\"3\" anim=\"loop\" framemap=\"2,,1\" perframedelay=\"\" "
                     "begindelay=\"7\"/></Resources></ResourceManifest>"));
    const auto& anim = Image("a")->mAnimRecord;
    // The empty item between the two commas counts as a 0 instead of being skipped, so the map
    // still has three frames.
    EXPECT_EQ(anim.mFrameMap, (std::vector<int>{2, 0, 1}));
    // The begin delay replaces the first frame's delay. The empty list leaves the others at 1,
    // hence 7 + 1 + 1 = 9 in total.
    EXPECT_EQ(anim.mPerFrameDelays, (std::vector<int>{7, 1, 1}));
    EXPECT_EQ(anim.mTotalTime, 9);
}

TEST_F(ResourceManifestTest, NumbersOutsideTheirRangeKeepTheDefault)
{
    // Each row tests a decimal pan and a hexadecimal colour together; the two columns have nothing
    // to do with each other.
    struct Case
    {
        const char* pan;
        const char* color;
        int expectedPan;
        int expectedColor;
    };
    // Leading spaces and trailing text are tolerated. A pan must fit a signed int, so 2147483647
    // is kept while 2147483648 falls back to 0. A colour may use all 32 bits, so ffffffff is
    // stored as -1, but a ninth digit or a minus sign falls back to 0xFFFFFF.
    const Case cases[] = {
        {" -300x", "0xff00", -300, 0xFF00},
        {"2147483647", "ffffffff", 2147483647, -1},
        {"-2147483648", " 12", INT_MIN, 0x12},
        {"2147483648", "100000000", 0, 0xFFFFFF},
        {"99999999999", "fffffffffffffffffff", 0, 0xFFFFFF},
        {"-99999999999999999999", "-1", 0, 0xFFFFFF},
        {"loud", "red", 0, 0xFFFFFF},
    };
    // All rows are read into one manager, where a repeated id would be refused, so the index gives
    // each row its own names: s0 and i0, s1 and i1.
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pan);
        const std::string n = std::to_string(index++);
        ASSERT_TRUE(Read("<ResourceManifest><Resources id=\"G\"><Sound path=\"s" + n + ".wav\" pan=\"" +
                         c.pan + "\"/><Image path=\"i" + n + ".png\" alphacolor=\"" + c.color +
                         "\"/></Resources></ResourceManifest>"))
            << mManager.GetErrorText();
        EXPECT_EQ(mManager.GetSoundMap().at("s" + n)->mPan, c.expectedPan);
        EXPECT_EQ(Image("i" + n)->mAlphaOnlyColor, c.expectedColor);
    }
}

// The error is just the start of the expected text, since the reader adds the place after it.
struct BadManifest
{
    const char* body;
    const char* error;
};

TEST_F(ResourceManifestTest, ErrorsStopTheReadWithTheirText)
{
    // The last document fails although its two paths differ: the ids come from the bare file
    // names, so both are a. The documents with size 0 and rows 0 show that a zero is refused as
    // well as a missing value.
    const BadManifest cases[] = {
        {"<Resources id=\"G\"></Resources>", "Expecting ResourceManifest tag"},
        {"<!-- nothing -->", "Expecting ResourceManifest tag"},
        {"<ResourceManifest><Group/></ResourceManifest>", "Invalid Section 'Group'"},
        {"<ResourceManifest><Resources><Image path=\"a\"/></Resources></ResourceManifest>",
         "No id specified."},
        {"<ResourceManifest><Resources id=\"G\"><Picture path=\"a\"/></Resources></ResourceManifest>",
         "Invalid Section 'Picture'"},
        {"<ResourceManifest><Resources id=\"G\"><Image id=\"x\"/></Resources></ResourceManifest>",
         "No path specified."},
        {"<ResourceManifest><Resources id=\"G\"><Image path=\"a\"><Image path=\"b\"/></Image></Resources>"
         "</ResourceManifest>",
         "Unexpected element found."},
        {"<ResourceManifest><Resources id=\"G\"><Image path=\"a\" "
         "anim=\"bounce\"/></Resources></ResourceManifest>",
         "Invalid animation type."},
        {"<ResourceManifest><Resources id=\"G\"><Font path=\"!sys:Sans\" size=\"0\"/></Resources>"
         "</ResourceManifest>",
         "SysFont needs point size"},
        {"<ResourceManifest><Resources id=\"G\"><Image path=\"a\" "
         "rows=\"0\"/></Resources></ResourceManifest>",
         "Invalid cel layout."},
        {"<ResourceManifest><Resources id=\"G\"><Image path=\"a\"/><Image path=\"x/a.png\"/></Resources>"
         "</ResourceManifest>",
         "Resource already defined."},
    };
    for (const BadManifest& bad : cases)
    {
        // A new manager for each document keeps the records and error text of one case out of the
        // next.
        Plox::ResourceManager manager(&mHost);
        EXPECT_FALSE(manager.ReadResourceManifest(Write("bad.xml", bad.body))) << bad.body;
        EXPECT_THAT(manager.GetErrorText(), StartsWith(bad.error)) << bad.body;
        EXPECT_THAT(manager.GetErrorText(), HasSubstr(" in File '")) << bad.body;
    }
}

TEST_F(ResourceManifestTest, FailedRecordsAreInNoMapAndEarlierOnesStay)
{
    // The reader stops at b because of its unknown animation type, so c is never reached even
    // though it is well formed.
    EXPECT_FALSE(Read("<ResourceManifest><Resources id=\"G\"><Image path=\"a\"/>"
                      "<Image path=\"b\" anim=\"x\"/><Image path=\"c\"/></Resources></ResourceManifest>"));
    EXPECT_NE(Image("a"), nullptr);
    EXPECT_EQ(Image("b"), nullptr);
    EXPECT_EQ(Image("c"), nullptr);
    // The group's list agrees with the map: b was not added to it before it failed.
    EXPECT_EQ(mManager.GetGroups().at("G").size(), 1u);
}

TEST_F(ResourceManifestTest, MissingFileAndUnclosedGroup)
{
    EXPECT_FALSE(mManager.ReadResourceManifest(mDir.File("none.xml")));
    EXPECT_THAT(mManager.GetErrorText(), StartsWith("Resource file not found: "));

    // A document that ends before its closing tags is accepted, and the image read up to that
    // point is kept.
    Plox::ResourceManager manager(&mHost);
    EXPECT_TRUE(manager.ReadResourceManifest(
        Write("open.xml", "<ResourceManifest><Resources id=\"G\"><Image path=\"a\"/>")))
        << manager.GetErrorText();
    EXPECT_EQ(manager.GetImageMap().size(), 1u);
}

TEST_F(ResourceManifestTest, RedefiningTakesTheNewPathAndOptions)
{
    // The id A appears twice. In a plain read that is an error; in a redefining read the second
    // entry wins.
    const std::string body = "<ResourceManifest><Resources id=\"G\"><Image path=\"a.png\" id=\"A\"/>"
                             "<Image path=\"b.png\" id=\"A\" rows=\"2\"/><Image path=\"c.png\"/>"
                             "</Resources></ResourceManifest>";
    EXPECT_TRUE(mManager.ReadResourceManifestRedefining(Write("r.xml", body))) << mManager.GetErrorText();
    EXPECT_EQ(Image("A")->mPath, "b.png");
    EXPECT_EQ(Image("A")->mRows, 2);
    EXPECT_NE(Image("c"), nullptr);
    // A is listed once, not once per definition, beside c.
    EXPECT_EQ(mManager.GetGroups().at("G").size(), 2u);
    // The flag holds only for that call.
    EXPECT_FALSE(Read("<ResourceManifest><Resources id=\"G\"><Image path=\"d.png\" id=\"A\"/></Resources>"
                      "</ResourceManifest>"));
}

} // namespace
