/*
 * Exercises the resource manager on the calling thread: a manifest defines records by group and
 * id, loading turns records into images, fonts and sounds, and look-ups by id or path return them.
 * Most tests use the fixture's manager and its four-group-free manifest of real files in a
 * temporary directory; the others build a second manager on the same host to control exactly which
 * records exist. Deleting a group frees what was loaded but keeps the records, so it can be loaded
 * again. Errors are read back as text, of which the first is kept until a new load starts.
 */
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourceGroupLoader.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/ImageFont.h"

#include "support/TempDir.h"
#include "tests/framework/resources/ResourceTestHost.h"

#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::StartsWith;

namespace
{

class ResourceManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The image table is shared between tests, so it is emptied before the files are written
        // and loaded.
        ResourceTest::ResetImages();
        std::filesystem::create_directories(mDir.Path() / "img");
        ResourceTest::WriteSolidPng(mDir.File("img/a.png"), 8, 4, 0xFFFF0000);
        ResourceTest::WriteSolidPng(mDir.File("img/b.png"), 8, 4, 0xFF00FF00);
        // The mask has the size of the picture it covers. The cel is 2 x 4, one cell of the
        // 8-pixel-wide grid picture cut into four columns.
        ResourceTest::WriteSolidPng(mDir.File("img/mask.png"), 8, 4, 0xFF000080);
        ResourceTest::WriteSolidPng(mDir.File("img/cel.png"), 2, 4, 0xFF000040);
        mDir.Write("snd/boom.wav", ResourceTest::WavBytes(100));
        std::filesystem::create_directories(mDir.Path() / "fonts");
        ResourceTest::WriteImageFont(mDir, "fonts/big.txt", "fonts/big.png");
        // "Game" holds nine records of mixed kinds. REF comes after SYS because it refers to that
        // font, and a reference to a font that is not there fails its group. "Broken" puts a good
        // image before the missing one, so a test can tell what survives a failure.
        const std::string manifest =
            "<?xml version=\"1.0\"?><ResourceManifest>"
            "<Resources id=\"Game\"><SetDefaults path=\"" +
            mDir.Path().string() +
            "\"/>"
            "<Image path=\"img/a.png\" id=\"A\" alphaimage=\"img/mask.png\"/>"
            "<Image path=\"img/b.png\" id=\"GRID\" cols=\"4\" alphagrid=\"img/cel.png\"/>"
            "<Image path=\"img/a.png\" id=\"ANIM\" variant=\"anim\" cols=\"4\" anim=\"pingpong\"/>"
            "<Image path=\"!program\" id=\"PROG\"/>"
            "<Font path=\"!sys:Sans\" id=\"SYS\" size=\"10\"/>"
            "<Font path=\"fonts/big.txt\" id=\"IMG\" tags=\"outline,main\"/>"
            "<Font path=\"!ref:SYS\" id=\"REF\"/>"
            "<Sound path=\"snd/boom\" id=\"BOOM\" volume=\"0.5\"/>"
            "<Music path=\"music/theme.ogg\" id=\"THEME\"/>"
            "</Resources>"
            "<Resources id=\"Other\"><Image path=\"img/a.png\" id=\"A2\"/></Resources>"
            "<Resources id=\"Broken\"><Image path=\"img/b.png\" id=\"B_OK\"/>"
            "<Image path=\"img/missing.png\" id=\"B_MISSING\"/></Resources>"
            "</ResourceManifest>";
        ASSERT_TRUE(mManager.ReadResourceManifest(mDir.Write("res.xml", manifest)))
            << mManager.GetErrorText();
    }
    void TearDown() override
    {
        // The shared entries go with the table: drop the manager's shares first.
        mManager.DeleteGroup("");
        ResourceTest::ResetImages();
    }

    // Joins with a plain slash, as the manager does with the SetDefaults path and a resource's own
    // path; the tests compare the result literally with error texts and ids.
    std::string Path(const std::string& name) { return mDir.Path().string() + "/" + name; }

    PloxTest::TempDir mDir;
    ResourceTest::TestHost mHost;
    // Takes the address of mHost, so it has to stay declared after it.
    Plox::ResourceManager mManager{&mHost};
};

TEST_F(ResourceManagerTest, LoadsAGroupAndTheGettersReturnIt)
{
    EXPECT_EQ(mManager.CountGroupResources("Game"), 7); // not music nor "!program"
    ASSERT_TRUE(mManager.LoadGroup("Game")) << mManager.GetErrorText();
    EXPECT_TRUE(mManager.IsGroupLoaded("Game"));

    auto* a = dynamic_cast<Plox::DDImage*>(mManager.GetImageOrThrow("A").GetImage());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetBits()[0], 0x80FF0000u); // alpha from the mask's blue
    auto* grid = dynamic_cast<Plox::MemoryImage*>(mManager.GetImageOrThrow("GRID").GetImage());
    ASSERT_NE(grid, nullptr);
    // Pixel 7 ends the first row and lies in the last of the four cells, so the 0x40 from the
    // cel's blue shows that the small alpha picture is repeated across the grid.
    EXPECT_EQ(grid->GetBits()[7] >> 24, 0x40u);
    EXPECT_EQ(grid->mNumCols, 4);
    Plox::Image* anim = mManager.GetImageOrThrow("ANIM").GetImage();
    ASSERT_NE(anim->GetAnimRecord(), nullptr);
    // Ping-pong over four columns plays 0 1 2 3 2 1 and then repeats, which makes six frames.
    EXPECT_EQ(anim->GetAnimRecord()->mFrameCount, 6);
    EXPECT_NE(anim, a); // another variant, another image

    Plox::Font* sys = mManager.GetFontOrThrow("SYS");
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->GetName(), "Sans");
    // A reference yields a font object of its own, not a second pointer to the one it names.
    Plox::Font* ref = mManager.GetFontOrThrow("REF");
    ASSERT_NE(ref, nullptr);
    EXPECT_NE(ref, sys);
    auto* image = dynamic_cast<Plox::ImageFont*>(mManager.GetFontOrThrow("IMG"));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->HasTag("outline"));
    EXPECT_TRUE(image->HasTag("main"));
    EXPECT_TRUE(image->IsPrepared());
    EXPECT_EQ(image->StringWidth(L"AB"), 10);
    // The layer picture is a display image of the image host.
    ASSERT_EQ(image->GetActiveLayers().size(), 1u);
    EXPECT_NE(dynamic_cast<Plox::DDImage*>(image->GetActiveLayers()[0].mBaseFontLayer->mImage.GetImage()),
              nullptr);

    const int sound = mManager.GetSoundIdOrThrow("BOOM");
    EXPECT_GE(sound, 0);
    EXPECT_EQ(mManager.FindSoundId("BOOM"), sound);
    // Music is not loaded with the group; the getter hands back the full path instead.
    EXPECT_EQ(mManager.GetMusicOrThrow("THEME"), Path("music/theme.ogg"));
    // "Sans" is the name in the SYS record's path, not an id, so this look-up goes by font name.
    EXPECT_EQ(mManager.LookupFont("Sans"), sys);

    // "!program" images are never loaded; optional ones give empty handles.
    EXPECT_THROW(mManager.GetImageOrThrow("PROG"), Plox::ResourceManagerException);
    mManager.SetProgramResourcesOptional(true);
    EXPECT_EQ(mManager.GetImageOrThrow("PROG").GetImage(), nullptr);
}

TEST_F(ResourceManagerTest, AMissingImageStopsTheGroupWithItsPath)
{
    EXPECT_FALSE(mManager.LoadGroup("Broken"));
    EXPECT_EQ(mManager.GetErrorText(), "Failed to load image: " + Path("img/missing.png"));
    // Loading stops at the failure without undoing what came before it: B_OK stays available
    // although the group does not count as loaded.
    EXPECT_NE(mManager.FindImage("B_OK").GetImage(), nullptr);
    EXPECT_FALSE(mManager.IsGroupLoaded("Broken"));
    try
    {
        mManager.GetImageOrThrow("B_MISSING");
        FAIL();
    }
    catch (const Plox::ResourceManagerException& e)
    {
        // Only the first error is kept.
        EXPECT_EQ(std::string(e.what()), "Failed to load image: " + Path("img/missing.png"));
    }
    // Starting a group clears the kept error without loading anything yet. BOOM is therefore
    // defined but has no sound, and the getter's own message can take the place of the old one.
    mManager.StartLoadingGroup("Game");
    EXPECT_THROW(mManager.GetSoundIdOrThrow("BOOM"), Plox::ResourceManagerException);
    EXPECT_EQ(mManager.GetErrorText(), "Sound resource not found: BOOM");
}

TEST_F(ResourceManagerTest, GroupsShareImagesAndFreeOnlyTheirShare)
{
    ASSERT_TRUE(mManager.LoadGroup("Game"));
    ASSERT_TRUE(mManager.LoadGroup("Other"));
    Plox::Image* a = mManager.FindImage("A").GetImage();
    // A2 names the same file as A and has no variant either, so it receives the image that "Game"
    // has already loaded, even though its own record names no alpha image.
    EXPECT_EQ(mManager.FindImage("A2").GetImage(), a);
    mManager.DeleteGroup("Game");
    EXPECT_EQ(mManager.FindImage("A").GetImage(), nullptr);
    EXPECT_EQ(mManager.FindFont("SYS"), nullptr);
    EXPECT_EQ(mManager.FindSoundId("BOOM"), -1);
    // Deleting "Game" gave up one share; the image stays at the same address for the record in
    // "Other".
    EXPECT_EQ(mManager.FindImage("A2").GetImage(), a);
    // The records outlive the deletion, so the count is still 7 and the group can be loaded a
    // second time.
    EXPECT_EQ(mManager.CountGroupResources("Game"), 7);
    ASSERT_TRUE(mManager.LoadGroup("Game"));
    EXPECT_NE(mManager.FindImage("A").GetImage(), nullptr);
    // A group no manifest names loads nothing and counts as loaded.
    EXPECT_TRUE(mManager.LoadGroup("Nothing"));
    EXPECT_TRUE(mManager.IsGroupLoaded("Nothing"));
}

TEST_F(ResourceManagerTest, StepsCountOneResourceEach)
{
    mManager.StartLoadingGroup("Game");
    int steps = 0;
    // A step returns true for a loaded resource and false at the end or on a failure, so an early
    // stop would show up as a count below 7. The program image and the music take no step, yet the
    // listing below counts them: 7 + 2 = 9.
    while (mManager.LoadNextResource())
    {
        ++steps;
    }
    EXPECT_EQ(steps, mManager.CountGroupResources("Game"));
    std::string listing;
    mManager.ListCurrentGroup(listing);
    EXPECT_THAT(listing, StartsWith("About to dump 9 elements from current res group name Game\r\nA: "));
}

TEST_F(ResourceManagerTest, OnDemandLookupsAndRefFonts)
{
    // GetFont loads, FindFont does not.
    EXPECT_EQ(mManager.FindFont("SYS"), nullptr);
    EXPECT_NE(mManager.GetFont("SYS"), nullptr);
    // A path lookup defines the image under its path without extension,
    // loads it, and finds the record by path the next time.
    const std::string id = mManager.FindIdByPath(Path("img/b.png"));
    // GRID already names img/b.png, with its extension, and is not the record returned: the
    // look-up defines a new one under the path without extension.
    EXPECT_EQ(id, Path("img/b"));
    ASSERT_NE(mManager.FindImage(id).GetImage(), nullptr);
    const std::size_t images = mManager.GetImageMap().size();
    // No b.tga exists. The extension is dropped before the search, so the record made above
    // answers and the image map does not grow.
    EXPECT_EQ(mManager.FindIdByPath(Path("img/b.tga")), id);
    EXPECT_EQ(mManager.GetImageMap().size(), images);
    // A file that cannot be loaded gives an empty id.
    EXPECT_EQ(mManager.FindIdByPath(Path("img/none.png")), "");
}

// Records that share a path: the look-up by path gives the first id in id order, as a walk over
// the records would; a record redefined under another path is found under the new one only.
TEST_F(ResourceManagerTest, PathLookupFindsTheFirstIdOfAPath)
{
    // A manager of its own keeps the fixture's records, which use the same files, out of the
    // look-ups.
    Plox::ResourceManager manager(&mHost);
    const std::string prefix = mDir.Path().string();
    ASSERT_TRUE(manager.ReadResourceManifest(mDir.Write(
        "shared.xml", "<ResourceManifest><Resources id=\"S\"><SetDefaults path=\"" + prefix +
                          "\"/><Image path=\"img/a\" id=\"Z\"/><Image path=\"img/a\" id=\"M\"/>"
                          "<Image path=\"img/b\" id=\"B\"/></Resources></ResourceManifest>")))
        << manager.GetErrorText();
    // Z is defined before M, yet M is returned: id order decides, not the order in the manifest.
    // The paths are written without an extension here, and a look-up with one still finds them.
    EXPECT_EQ(manager.FindIdByPath(Path("img/a.png")), "M");
    EXPECT_EQ(manager.FindIdByPath(Path("img/b.png")), "B");
    ASSERT_TRUE(manager.ReadResourceManifestRedefining(mDir.Write(
        "moved.xml", "<ResourceManifest><Resources id=\"S\"><SetDefaults path=\"" + prefix +
                         "\"/><Image path=\"img/b\" id=\"M\"/></Resources></ResourceManifest>")))
        << manager.GetErrorText();
    // M has moved away, leaving Z alone on the first path. The second path now holds B and M, and
    // B comes first.
    EXPECT_EQ(manager.FindIdByPath(Path("img/a.png")), "Z");
    EXPECT_EQ(manager.FindIdByPath(Path("img/b.png")), "B");
    // TearDown empties just the fixture's manager, so this one gives up its images itself.
    manager.DeleteGroup("");
}

// Many records of one path, defined out of id order and then moved to another path one by one
// (the first of the path, one in the middle, the last defined): after each move the look-up by
// either path gives the lowest id still there.
TEST_F(ResourceManagerTest, PathLookupFollowsTheLowestIdAsRecordsMoveAway)
{
    Plox::ResourceManager manager(&mHost);
    const std::string prefix = mDir.Path().string();
    const std::string defaults = "<SetDefaults path=\"" + prefix + "\"/>";
    std::string images;
    // A, the lowest id, is defined fourth, so neither the first nor the last definition is the
    // right answer.
    for (const char* id : {"D", "B", "F", "A", "C", "G", "E"})
        images += std::string("<Image path=\"img/a\" id=\"") + id + "\"/>";
    ASSERT_TRUE(manager.ReadResourceManifest(mDir.Write(
        "many.xml", "<ResourceManifest><Resources id=\"S\">" + defaults + images + "</Resources></ResourceManifest>")))
        << manager.GetErrorText();
    EXPECT_EQ(manager.FindIdByPath(Path("img/a.png")), "A");
    // Each row gives the record to move and the id then expected for either path. After A, D, B
    // and E have moved, C, F and G remain on the first path, so C is expected; moving C leaves F,
    // and moving F leaves G. A moves first and so stays the lowest id on the second path
    // throughout. G is not moved, so the first path does not run empty.
    const struct
    {
        const char* moved;
        const char* firstOfA;
        const char* firstOfB;
    } moves[] = {{"A", "B", "A"}, {"D", "B", "A"}, {"B", "C", "A"}, {"E", "C", "A"},
                 {"C", "F", "A"}, {"F", "G", "A"}};
    int step = 0;
    for (const auto& move : moves)
    {
        // The moves build on one another: a manifest redefines a single record and leaves the
        // others where the earlier rows put them. The counter gives each manifest its own file
        // name.
        ASSERT_TRUE(manager.ReadResourceManifestRedefining(
            mDir.Write("move" + std::to_string(step++) + ".xml",
                       "<ResourceManifest><Resources id=\"S\">" + defaults + "<Image path=\"img/b\" id=\"" +
                           move.moved + "\"/></Resources></ResourceManifest>")))
            << manager.GetErrorText();
        EXPECT_EQ(manager.FindIdByPath(Path("img/a.png")), move.firstOfA) << move.moved;
        EXPECT_EQ(manager.FindIdByPath(Path("img/b.png")), move.firstOfB) << move.moved;
    }
    manager.DeleteGroup("");
}

TEST_F(ResourceManagerTest, RefFontOfAnUnloadedFontFails)
{
    mManager.StartLoadingGroup("Other"); // clear
    Plox::ResourceManager manager(&mHost);
    ASSERT_TRUE(manager.ReadResourceManifest(
        mDir.Write("ref.xml", "<ResourceManifest><Resources id=\"R\"><Font path=\"!ref:NONE\" id=\"R1\"/>"
                              "</Resources></ResourceManifest>")));
    // No record is called NONE, so the reference cannot be resolved and the whole group fails.
    EXPECT_FALSE(manager.LoadGroup("R"));
    EXPECT_EQ(manager.GetErrorText(), "Ref font not found: NONE");
}

TEST_F(ResourceManagerTest, ImageFontsFromAStripAndABrokenDescriptor)
{
    ResourceTest::WriteSolidPng(mDir.File("fonts/strip.png"), 8, 6, 0xFFFFFFFF);
    // The strip is 8 x 6: two glyphs 4 wide, A and B, and a height of 6. The leading 3 is the
    // width of a space, as the string width checked below shows.
    mDir.Write("fonts/strip.txt", "3 6 A 4 B 4");
    mDir.Write("fonts/bad.txt", "CreateLayer;\n");
    Plox::ResourceManager manager(&mHost);
    ASSERT_TRUE(manager.ReadResourceManifest(mDir.Write(
        "fonts.xml", "<ResourceManifest><Resources id=\"S\"><Font path=\"" + Path("fonts/strip.txt") +
                         "\" image=\"" + Path("fonts/strip.png") +
                         "\" id=\"STRIP\"/></Resources>"
                         "<Resources id=\"B\"><Font path=\"" +
                         Path("fonts/bad.txt") + "\" id=\"BAD\"/></Resources></ResourceManifest>")))
        << manager.GetErrorText();

    // The strip form: the picture is a display image the record owns.
    ASSERT_TRUE(manager.LoadGroup("S")) << manager.GetErrorText();
    auto* strip = dynamic_cast<Plox::ImageFont*>(manager.GetFontOrThrow("STRIP"));
    ASSERT_NE(strip, nullptr);
    // A, B, space and A add up to 4 + 4 + 3 + 4 = 15.
    EXPECT_EQ(strip->StringWidth(L"AB A"), 15);
    EXPECT_NE(dynamic_cast<Plox::DDImage*>(manager.GetFontMap().at("STRIP")->mImage.get()), nullptr);

    // A descriptor that does not load: its error goes to the application and the
    // font is refused.
    EXPECT_FALSE(manager.LoadGroup("B"));
    EXPECT_EQ(manager.GetErrorText(), "Failed to load font: " + Path("fonts/bad.txt"));
    // Exactly one error reached the host, so loading the strip font reported none. The manager's
    // own text names just the file, while the host's message carries the descriptor error.
    ASSERT_EQ(mHost.mErrors.size(), 1u);
    EXPECT_THAT(mHost.mErrors[0], StartsWith("Font Descriptor Error in " + Path("fonts/bad.txt")));
    EXPECT_EQ(manager.FindFont("BAD"), nullptr);
}

TEST_F(ResourceManagerTest, AssignReplacesAndUndefinedIdsRefuse)
{
    // Allocated on the heap because the record takes it over: OwnsImage confirms it below, and the
    // test must not delete it. PROG is skipped by loading, so assigning is how it gets an image
    // here.
    auto* own = new Plox::MemoryImage();
    EXPECT_TRUE(mManager.AssignImage("PROG", own));
    EXPECT_EQ(mManager.GetImageOrThrow("PROG").GetImage(), own);
    EXPECT_TRUE(mManager.OwnsImage(own));
    Plox::MemoryImage stranger;
    // An unknown id is refused and the image stays with the caller, which matters because this one
    // lives on the stack.
    EXPECT_FALSE(mManager.AssignImage("NOPE", &stranger));
    EXPECT_TRUE(mManager.AssignSound("BOOM", 7));
    EXPECT_EQ(mManager.GetSoundIdOrThrow("BOOM"), 7);
    // -1 is what FindSoundId gives for a sound that is not loaded. Assigning it takes the made-up
    // id 7 out of the record before TearDown deletes the groups.
    EXPECT_TRUE(mManager.AssignSound("BOOM", -1));
}

} // namespace
