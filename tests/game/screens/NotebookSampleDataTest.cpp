// The generated notebook data: the scene holds every clip and variable the notebook looks up, for
// all 25 locations and 8 chapters, and the string table has the notebook's texts.
#include "NotebookTestSupport.h"

#include "framework/base/PakInterface.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace
{
// Every picture id finds the same small picture, so faders of the scene are built.
class AnyPictureServices : public CutsceneTest::TestSceneServices
{
public:
    // One opaque grey picture of 4 by 4 pixels is enough, because these tests look at the scene's
    // structure and not at what is drawn.
    AnyPictureServices() { AddPicture("any", 4, 4, 0xFF404040u); }
    Plox::Image* FindImage(const std::string&) override { return images["any"].get(); }
};

// Loads the real generated scene in place of a small hand-written one. The picture services and
// the mounted pak both have to be in place before a test calls LoadScene.
class NotebookSampleDataTest : public MenuTest::MenuFixture
{
protected:
    // A failed ASSERT here skips the test body, while TearDown still runs, so the services and any
    // mounted pak are taken back on that path too.
    void SetUp() override
    {
        MenuFixture::SetUp();
        SetSceneServices(&services);
        const char* binary = std::getenv("PLOX_BINARY_DIR");
        ASSERT_NE(binary, nullptr);
        const std::filesystem::path data = std::filesystem::path(binary) / "sampledata";
        ASSERT_TRUE(GetPakInterface()->AddPakFile((data / "Properties.pak").string(), "properties\\"))
            << "build the sample_data target first";
    }
    // The services are a member of this fixture, so they are withdrawn before it is destroyed; the
    // base clean-up comes last, in the reverse order of SetUp.
    void TearDown() override
    {
        GetPakInterface()->UnmountAll();
        SetSceneServices(nullptr);
        MenuFixture::TearDown();
    }

    AnyPictureServices services;
};

// A file that cannot be opened gives an empty string, which callers then see as a text that is not
// found.
std::string ReadPacked(const char* path)
{
    std::string bytes;
    PakFile* file = pak_fopen(path, "rb");
    if (file == nullptr)
        return bytes;
    char buffer[4096];
    // Reads blocks until one comes back empty. A file of 10000 bytes arrives as 4096, 4096 and
    // 1808 bytes, and the fourth read ends the loop; only the bytes actually read are appended.
    for (std::size_t got; (got = pak_fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, got);
    pak_fclose(file);
    return bytes;
}

// The screen looks its clips and variables up by name, so a renamed or dropped one would break the
// notebook without any compile error. This test asks the generated data for those names and checks
// that the tutorial's fixed hint points still fall on the things they speak of.
TEST_F(NotebookSampleDataTest, SceneHoldsTheMapTheBookAndTheTuning)
{
    const boost::shared_ptr<Scene> scene = Scene::Create();
    ASSERT_TRUE(scene->LoadScene(NotebookScreen::kSceneFile));

    int icons = 0;
    int regions = 0;
    const Scene::ClipPtr& root = scene->GetRoot();
    for (int i = 0; i < root->GetChildCount(); ++i)
    {
        const auto clip = boost::dynamic_pointer_cast<Clip>(root->GetChild(i));
        ASSERT_TRUE(clip);
        const std::string& name = clip->GetName();
        // rfind with start position 0 can match only at the beginning, so this is a prefix test.
        if (name.rfind("ICON_", 0) == 0)
        {
            ++icons;
            EXPECT_TRUE(scene->FindContentAs<Plox::TFader>("_root." + name + ".icon")) << name;
            EXPECT_TRUE(scene->GetClip("_root." + name + ".glow")) << name;
        }
        else if (name.rfind("MAP_", 0) == 0 && name.find("_GLOW") == std::string::npos)
        {
            // The glow clips share the MAP_ prefix and are kept out by the condition above: MAP_1
            // counts as a region and MAP_1_GLOW does not. Counting both would give 16 where 8 are
            // expected. The glow is looked up by name from its region instead.
            ++regions;
            EXPECT_TRUE(boost::dynamic_pointer_cast<Plox::TFader>(clip->GetContent())) << name;
            EXPECT_TRUE(scene->FindContentAs<Plox::TFaderInf>("_root." + name + "_GLOW")) << name;
        }
    }
    EXPECT_EQ(icons, 25);
    EXPECT_EQ(regions, 8);

    for (const char* path :
         {"_root.Exit2", "_root.Exit3", "_root.ArrowLeft.ArrowClip.image", "_root.ArrowLeft.ArrowClip.glow",
          "_root.ArrowRight.ArrowClip.image", "_root.ArrowRight.ArrowClip.glow", "_root.BookmarkLetters.text",
          "_root.BookmarkNotes.text", "_root.BookmarkMap.text", "_root.Text", "_root.ChapterNameText",
          "_root.PageNrText", "_root.Sketch", "_root.Picked"})
        EXPECT_TRUE(scene->GetClip(path)) << path;
    for (const char* name : {"ButtonsFadeTime", "WaverScale", "WaverSpeed", "WaverDamping",
                             "BookmarkSlideTime", "TextFadingTime", "MapFadeTime"})
    {
        // Both the starting value and the default passed in are -1, so a variable that is not read
        // fails the range check below as well as the lookup.
        float value = -1.0f;
        EXPECT_TRUE(scene->GetFloatVar(name, value, -1.0f)) << name;
        EXPECT_GE(value, 0.0f) << name;
    }
    for (const char* desc : {"Exit2Def", "Exit3Def", "MapButtonDef", "ArrowButtonDef", "BookmarkButtonDef"})
    {
        HintAreaDesc area;
        EXPECT_TRUE(scene->GetHintAreaVar(desc, area, HintAreaDesc())) << desc;
        EXPECT_GT(area.width, 0) << desc;
    }

    // The tutorial's last step ("Close the notebook here") points into a close area, clear of
    // the page arrows.
    const auto areaAround = [&](const char* clip, const char* desc)
    {
        HintAreaDesc area;
        EXPECT_TRUE(scene->GetHintAreaVar(desc, area, HintAreaDesc())) << desc;
        // A hint area is centred on its clip, so half its size is taken off the position to get
        // the top left corner. A clip at x = 900 with an area 60 wide covers 870 to 930.
        const Plox::PloxVector2 at = scene->GetClip(clip)->GetAbsolutePosition();
        return Plox::TRect<float>(at.x - float(area.width) / 2, at.y - float(area.height) / 2, float(area.width),
                                  float(area.height));
    };
    const auto holdsHint = [](const Plox::TRect<float>& box)
    {
        // The left and top edges belong to the box, the right and bottom ones do not: a box from
        // 870 that is 60 wide holds 870 and 929 but not 930.
        return NotebookScreen::kCloseHintX >= box.mX && NotebookScreen::kCloseHintX < box.mX + box.mWidth &&
               NotebookScreen::kCloseHintY >= box.mY && NotebookScreen::kCloseHintY < box.mY + box.mHeight;
    };
    const Plox::TRect<float> closeAreas[] = {areaAround("_root.Exit2", "Exit2Def"),
                                             areaAround("_root.Exit3", "Exit3Def")};
    // One hint serves two close areas, so it is enough that either of them holds the point.
    EXPECT_TRUE(std::any_of(std::begin(closeAreas), std::end(closeAreas), holdsHint))
        << "the close hint points at a close area";
    for (const char* arrow : {"_root.ArrowLeft.ArrowClip", "_root.ArrowRight.ArrowClip"})
        for (const Plox::TRect<float>& box : closeAreas)
        {
            // Two boxes that do not overlap give an intersection without width or without height;
            // one of the two is enough. Boxes that only touch along an edge pass too.
            const Plox::TRect<float> both = box.Intersection(areaAround(arrow, "ArrowButtonDef"));
            EXPECT_TRUE(both.mWidth <= 0.0f || both.mHeight <= 0.0f) << arrow;
        }

    // The tutorial's bookmark step points into the letters or the notes bookmark.
    const auto holdsBookmarksHint = [](const Plox::TRect<float>& box)
    {
        return NotebookScreen::kBookmarksHintX >= box.mX &&
               NotebookScreen::kBookmarksHintX < box.mX + box.mWidth &&
               NotebookScreen::kBookmarksHintY >= box.mY &&
               NotebookScreen::kBookmarksHintY < box.mY + box.mHeight;
    };
    EXPECT_TRUE(holdsBookmarksHint(areaAround("_root.BookmarkLetters", "BookmarkButtonDef")) ||
                holdsBookmarksHint(areaAround("_root.BookmarkNotes", "BookmarkButtonDef")))
        << "the bookmarks hint points at a bookmark";

    // The ids are searched with their quotation marks, so a longer id that merely begins the same
    // way does not count as a match.
    const std::string strings = ReadPacked(NotebookScreen::kStringTable);
    for (const char* id :
         {"\"NOTE_EMPTY_PAGE\"", "\"NOTE_LETTERS\"", "\"NOTE_NOTES\"", "\"NOTE_MAP_CONTEXT\"",
          "\"NOTE_CHAPTER_NAME_8\"", "\"NOTE_LOCATION_NAME_K3\"", "\"TUT_HINT_4\""})
        EXPECT_NE(strings.find(id), std::string::npos) << id;
}

// A hover glow (the page arrows', the map icons') is hidden when the scene loads, which a plain
// image is not, and lies above the picture it lights: below a picture of its size it would be
// covered whole, and the hover would change nothing a player sees.
TEST_F(NotebookSampleDataTest, HoverGlowsStartHiddenAndLieAboveTheirPictures)
{
    const boost::shared_ptr<Scene> scene = Scene::Create();
    ASSERT_TRUE(scene->LoadScene(NotebookScreen::kSceneFile));
    // Each entry pairs a clip's path with the name of the picture its glow lights: "image" in the
    // arrows, "icon" in the map icons. The 2 arrows and the 25 icons make the 27 asserted below.
    std::vector<std::pair<std::string, std::string>> lit = {{"_root.ArrowLeft.ArrowClip", "image"},
                                                            {"_root.ArrowRight.ArrowClip", "image"}};
    const Scene::ClipPtr& root = scene->GetRoot();
    for (int i = 0; i < root->GetChildCount(); ++i)
        if (const auto clip = boost::dynamic_pointer_cast<Clip>(root->GetChild(i));
            clip && clip->GetName().rfind("ICON_", 0) == 0)
            lit.emplace_back("_root." + clip->GetName(), "icon");
    ASSERT_EQ(lit.size(), 27u);
    for (const auto& [path, picture] : lit)
    {
        SCOPED_TRACE(path);
        const Scene::ClipPtr clip = scene->GetClipAs(path);
        ASSERT_TRUE(clip);
        // -1 marks a child that was not found. Both are asserted before they are compared, since a
        // missing picture at -1 would otherwise lie below any glow and pass.
        int glowAt = -1;
        int pictureAt = -1;
        for (int i = 0; i < clip->GetChildCount(); ++i)
        {
            const auto child = boost::dynamic_pointer_cast<Clip>(clip->GetChild(i));
            if (child && child->GetName() == "glow")
                glowAt = i;
            else if (child && child->GetName() == picture)
                pictureAt = i;
        }
        ASSERT_GE(glowAt, 0);
        ASSERT_GE(pictureAt, 0);
        // A clip's children are drawn in their order, so the higher index lies on top.
        EXPECT_GT(glowAt, pictureAt) << "the glow is drawn under its picture";
        const auto glow = scene->FindContentAs<Plox::TImageExRenderable>(path + ".glow");
        ASSERT_TRUE(glow) << "only an extended image is hidden by the scene";
        EXPECT_FALSE(glow->IsVisible());
    }
}

// The value of the first `<String id="id">` or `<var name="id" value="...">` in a packed file.
std::string PackedText(const char* path, const std::string& id)
{
    // The element form is tried first and the variable form only when it is absent. An id found in
    // neither form gives an empty string, the same as a file that cannot be read.
    const std::string bytes = ReadPacked(path);
    const std::string asString = "<String id=\"" + id + "\">";
    if (const std::size_t at = bytes.find(asString); at != std::string::npos)
    {
        // The text starts right after the opening tag and ends before the next angle bracket: with
        // id "A", <String id="A">Camp</String> gives Camp. Entities in the text are not decoded.
        const std::size_t from = at + asString.size();
        return bytes.substr(from, bytes.find('<', from) - from);
    }
    const std::string asVariable = "<var name=\"" + id + "\" value=\"";
    if (const std::size_t at = bytes.find(asVariable); at != std::string::npos)
    {
        const std::size_t from = at + asVariable.size();
        return bytes.substr(from, bytes.find('"', from) - from);
    }
    return {};
}

std::string Lower(std::string text)
{
    // The cast matters: tolower is undefined for a negative char, which the bytes of a non-ASCII
    // letter are where char is signed.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A chapter's title heads every notes page of its places, so it names what those places are: each
// place's own opening words share a word with the title.
TEST_F(NotebookSampleDataTest, AChaptersTitleNamesItsPlaces)
{
    struct Place
    {
        const char* chapter;
        const char* scene;
    };
    const Place places[] = {{"4", "properties\\SceneF1.xml"}, {"4", "properties\\SceneG2.xml"}};
    for (const Place& place : places)
    {
        SCOPED_TRACE(place.scene);
        const std::string title =
            Lower(PackedText("properties\\localized\\Notebook.xml", "NOTE_CHAPTER_NAME_" + std::string(place.chapter)));
        const std::string opening = Lower(PackedText(place.scene, "LocationStartHint"));
        // An empty text would also end in "not shared" below; asserting it here tells missing data
        // from a title that does not fit.
        ASSERT_FALSE(title.empty());
        ASSERT_FALSE(opening.empty());
        bool shared = false;
        std::string word;
        // The added space ends the last word, which would otherwise be collected but not compared.
        for (const char c : title + " ")
        {
            if (std::isalpha(static_cast<unsigned char>(c)))
            {
                word += c;
                continue;
            }
            // Words of up to three letters are passed over, so "the" alone cannot make a match.
            // For the title "the old camp" only "camp" is looked up. It is searched as a
            // substring, so an opening that says "camping" matches too.
            shared = shared || (word.size() > 3 && opening.find(word) != std::string::npos);
            word.clear();
        }
        EXPECT_TRUE(shared) << "the chapter's title \"" << title << "\" names nothing of \"" << opening << "\"";
    }
}
} // namespace
