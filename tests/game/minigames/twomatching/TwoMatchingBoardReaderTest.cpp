// The two-matching level scenes: which clips of "_root.Board" become levels and elements, where the
// elements lie and how they are turned and mirrored, and what a malformed level scene gives.
#include "game/minigames/twomatching/TwoMatchingBoardReader.h"
#include "framework/base/Log.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/scene/SceneServices.h"
#include "tests/game/screens/CutsceneTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
class TwoMatchingBoardReaderTest : public ::testing::Test
{
protected:
    // Both hooks are global, so they are set before a test reads a scene. The name put on each
    // image is what the namer in Read hands back, which lets the tests compare pictures as
    // strings.
    void SetUp() override
    {
        for (const char* id : {"FISH_A", "FISH_B", "FISH_C"})
            services.AddPicture(id, 40, 20, 0xFF406080u).mName = id;
        SetSceneServices(&services);
        SetLogSink([this](const char* line) { log.emplace_back(line); });
    }
    void TearDown() override
    {
        // The sink captures this fixture and the services are its member, so both hooks are
        // cleared before the members are destroyed.
        SetLogSink({});
        SetSceneServices(nullptr);
    }
    std::vector<TwoMatchingGame::Level> Read(const std::string& xml)
    {
        // The reader takes a path, so the text goes through a real file in the temporary folder.
        // The namer answers a null image with an empty name.
        return ReadTwoMatchingLevelScene(folder.Write("Level.xml", xml), [](Plox::Image* image)
                                         { return image != nullptr ? image->mName : ""; });
    }
    static std::string Scene(const std::string& root)
    {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"Level\"><root>" + root +
               "</root></scene>\n";
    }

    CutsceneTest::TestSceneServices services;
    PloxTest::TempDir folder;
    std::vector<std::string> log;
};

TEST_F(TwoMatchingBoardReaderTest, LevelsAreTheBoardsChildrenAndElementsTheirImageChildren)
{
    const auto levels = Read(
        Scene("<clip name=\"Board\">"
              "  <clip name=\"Any\" transx=\"100\" transy=\"50\" rotate=\"45\" scale=\"2\">"
              "    <ImageEx name=\"a\" Path=\"FISH_A\" transx=\"20\" transy=\"30\"/>"
              "    <text name=\"t\" sText=\"words\" sFont=\"FONT_DEFAULT\"/>"
              "    <clip name=\"plain\"><ImageEx name=\"deep\" Path=\"FISH_C\"/></clip>"
              "    <Image name=\"flat\" Path=\"FISH_C\"/>"
              "    <ImageEx name=\"b\" Path=\"FISH_B\" transx=\"-10\" rotate=\"30\"/>"
              "    <ImageEx name=\"c\" Path=\"FISH_A\" bFlipH=\"1\" scale=\"0.5\"/>"
              "  </clip>"
              "  <clip name=\"OnlyWords\"><text name=\"t\" sText=\"words\" sFont=\"FONT_DEFAULT\"/></clip>"
              "  <clip name=\"Last\" transx=\"7\"><ImageEx name=\"d\" Path=\"FISH_C\" transy=\"3\"/></clip>"
              "</clip>"));
    // Asserted, not expected, because the lines below index into the levels.
    ASSERT_EQ(levels.size(), 3u);
    const auto& first = levels[0].elems;
    // Text, plain clips with images inside and plain images are not elements and take no index.
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0].picture, "FISH_A");
    EXPECT_EQ(first[1].picture, "FISH_B");
    EXPECT_EQ(first[2].picture, "FISH_A");
    // The level's position is added; its rotation and scale are not applied.
    EXPECT_FLOAT_EQ(first[0].x, 120.0f);
    EXPECT_FLOAT_EQ(first[0].y, 80.0f);
    // Element b has transx -10 and no transy, so it lies at 100 - 10 = 90 and 50 + 0 = 50.
    EXPECT_FLOAT_EQ(first[1].x, 90.0f);
    EXPECT_FLOAT_EQ(first[1].y, 50.0f);
    EXPECT_FLOAT_EQ(first[0].scale, 1.0f);
    // The element keeps its own 30 degrees; with the level's 45 added it would be 75.
    EXPECT_NEAR(first[1].rotation, 30.0f, 0.01f);
    EXPECT_NEAR(first[0].rotation, 0.0f, 0.01f);
    // One number carries both size and mirroring: bFlipH makes the sign negative, so 0.5 becomes
    // -0.5.
    EXPECT_FLOAT_EQ(first[2].scale, -0.5f) << "mirrored, at half size";
    EXPECT_TRUE(levels[1].elems.empty()) << "a level without images is kept, empty";
    ASSERT_EQ(levels[2].elems.size(), 1u);
    EXPECT_FLOAT_EQ(levels[2].elems[0].x, 7.0f);
    EXPECT_FLOAT_EQ(levels[2].elems[0].y, 3.0f);
}

TEST_F(TwoMatchingBoardReaderTest, AMalformedLevelSceneGivesNoLevelAndALogLine)
{
    const struct
    {
        // Names the case in the failure messages. The first case is a well-formed scene that
        // differs from a good one only in the clip's name, the others fail before a board could be
        // looked for.
        const char* what;
        std::string file;
    } cases[] = {
        {"no board clip",
         Scene("<clip name=\"Table\"><clip><ImageEx name=\"a\" Path=\"FISH_A\"/></clip></clip>")},
        {"not a scene", "<?xml version=\"1.0\"?><Properties/>"},
        {"not XML", "\x01\x02 no markup at all"},
        {"empty file", ""},
    };
    for (const auto& c : cases)
    {
        // Emptied for each case, so that a line found afterwards was logged by this read and not
        // by the one before.
        log.clear();
        const auto levels = Read(c.file);
        EXPECT_TRUE(levels.empty()) << c.what;
        EXPECT_FALSE(log.empty()) << c.what;
    }
    log.clear();
    // The file was never written, so there is no element to name and an empty namer is enough.
    EXPECT_TRUE(ReadTwoMatchingLevelScene(folder.File("Missing.xml"), PictureNamer()).empty());
    EXPECT_FALSE(log.empty()) << "a missing file";
}
} // namespace
