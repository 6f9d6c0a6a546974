/*
 * Builds the world in which the notebook screen is tested: scene XML put together from strings,
 * and a fixture that installs the process-wide hooks the screen relies on. A test writes a scene
 * from NotebookScene, usually fed with PlainTuning, then adds notes and calls Open, which attaches
 * a new screen to the host's manager and runs it past its opening fades. Afterwards the test reads
 * clip positions, log lines and played sounds. The scene must be written before Open, and TearDown
 * undoes the hooks once the screen is closed.
 */
#include "NotebookTestSupport.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"

#include <fstream>

namespace NotebookTest
{
namespace
{
// A clip that the screen only looks up by path.
std::string Clip(const std::string& name, const std::string& inner = "", int x = 0, int y = 0)
{
    // Both strings go in unescaped: inner is finished markup that becomes the clip's children, and
    // name must hold no XML special characters.
    return "<clip name=\"" + name + "\" transx=\"" + std::to_string(x) + "\" transy=\"" + std::to_string(y) +
           "\">" + inner + "</clip>\n";
}

std::string Fader(const std::string& name, bool visible)
{
    // IMAGE_PART is the picture that SetUp registers with the scene services.
    return "<Fader name=\"" + name + "\" Path=\"IMAGE_PART\" visible=\"" + (visible ? "true" : "false") +
           "\"/>";
}
} // namespace

std::vector<std::pair<std::string, std::string>> PlainTuning()
{
    return {{"ButtonsFadeTime", "0.2"}, {"WaverScale", "4"},          {"WaverSpeed", "6"},
            {"WaverDamping", "0.5"},    {"BookmarkSlideTime", "0.5"}, {"TextFadingTime", "0.2"},
            {"MapFadeTime", "0.5"}};
}

std::string NotebookScene(const std::vector<std::pair<std::string, std::string>>& variables)
{
    std::string root = Clip("Exit2", "", 20, 20) + Clip("Exit3", "", 1000, 20);
    // These seven names must match the locations that NotebookProfileHost adds to its chapters.
    for (const char* location : {"A", "B", "C", "D1", "E1", "E2", "E3"})
        root += Clip(std::string("ICON_") + location, Fader("icon", false) + Clip("glow"), 100, 100);
    for (const char* chapter : {"1", "2", "3"})
    {
        root += Fader(std::string("MAP_") + chapter, false);
        root += "<InfFader name=\"MAP_" + std::string(chapter) +
                "_GLOW\" Path=\"IMAGE_PART\" fFadeInTime=\"0.5\" fFadeOutTime=\"0.5\" Looping=\"true\" "
                "visible=\"false\"/>\n";
    }
    // Both arrows share this subtree, so the left one's picture sits at ArrowLeft, ArrowClip,
    // image.
    const std::string arrow = Clip("ArrowClip", Fader("image", false) + Clip("glow"));
    root += Clip("ArrowLeft", arrow, 300, 600) + Clip("ArrowRight", arrow, 700, 600);
    root += Clip("BookmarkLetters", Clip("text"), 900, 200) + Clip("BookmarkNotes", Clip("text"), 900, 300);
    root += Clip("BookmarkMap", Clip("text"), 900, 400);
    for (const char* name : {"Text", "ChapterNameText", "PageNrText", "Sketch", "Picked"})
        root += Clip(name);

    std::string vars;
    for (const auto& [name, value] : variables)
        vars += "<var name=\"" + name + "\" value=\"" + value + "\"/>\n";
    for (const char* desc : {"Exit2Def", "Exit3Def", "MapButtonDef", "ArrowButtonDef", "BookmarkButtonDef"})
        vars += "<struct name=\"" + std::string(desc) + "\" Width=\"40\" Height=\"40\"/>\n";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"Notebook\"><root>\n" + root +
           "</root><variables>\n" + vars + "</variables></scene>\n";
}

void NotebookFixture::SetUp()
{
    MenuFixture::SetUp();
    // Saved before the switch, because the working directory belongs to the whole process and
    // TearDown has to restore it.
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    // The sink captures this fixture, so it must be removed before the fixture dies.
    SetLogSink([this](const char* line) { log.emplace_back(line); });
    SetSceneServices(&services);
    services.AddPicture("IMAGE_PART", 8, 8, 0xFF806040u);
    // Sixteen pixels fill the 4 by 4 image.
    const std::vector<std::uint32_t> black(16, 0xFF000000u);
    blackPixel.SetBits(black.data(), 4, 4, true);
    SetHintFont(&services.font);
    SetProfileHost(&profiles);
    profile.reset(new PlayerProfile);
    SetCurrentProfile(profile);
    // PageSounds counts this same id, 7, so change both together.
    host.soundIds[NotebookScreen::kPageSound] = 7;
    host.texts = {{"NOTE_EMPTY_PAGE", L"Nothing yet"},
                  {"NOTE_CHAPTER_NAME_1", L"Camp"},
                  {"NOTE_CHAPTER_NAME_3", L"Forest"},
                  {"TUT_HINT_1", L"one"},
                  {"TUT_HINT_2", L"two"},
                  {"TUT_HINT_3", L"three"},
                  {"TUT_HINT_4", L"four"},
                  {"NOTE_LOCATION_NAME_A", L"The camp"}};
}

void NotebookFixture::TearDown()
{
    // The screen goes first, while the hosts and services it was opened with are still installed.
    Close();
    SetProfileHost(nullptr);
    SetHintFont(nullptr);
    SetSceneServices(nullptr);
    SetLogSink({});
    std::filesystem::current_path(previousFolder);
    MenuFixture::TearDown();
}

void NotebookFixture::WriteScene(const std::string& xml)
{
    std::filesystem::create_directories(folder.Path() / "properties");
    // The temporary stream closes at the end of the statement, so the file is complete before
    // Open; a second call replaces it.
    std::ofstream(folder.Path() / "properties" / "SceneNotebook.xml") << xml;
}

NotebookScreen& NotebookFixture::Open(const Plox::ResourceGroupRef& group)
{
    Close();
    notebook.reset(new NotebookScreen(&host, &menuHost, group));
    notebook->mSelf = notebook;
    notebook->SetSceneImage(&blackPixel);
    // The manager gets a raw pointer while the fixture keeps ownership, which is why Close
    // detaches before it resets.
    host.manager.InsertChild(notebook.get());
    // The fade-out before the set-up, then the page fades.
    Update(100);
    return *notebook;
}

void NotebookFixture::Close()
{
    // The manager check covers a screen that has already been detached; with no notebook, Close
    // does nothing.
    if (notebook && notebook->GetManager() != nullptr)
        host.manager.DetachChild(notebook.get());
    notebook.reset();
}

void NotebookFixture::AddNote(int kind, const std::string& location, const std::string& name)
{
    // Each char is widened on its own, which suits ASCII names: "n1" gives the text "n1 text".
    profiles.info->AddNote(kind, location, name, std::wstring(name.begin(), name.end()) + L" text");
}

Plox::PloxVector2 NotebookFixture::PositionOf(const std::string& path)
{
    const Scene::ClipPtr clip = notebook->GetScene()->GetClipAs(path);
    // EXPECT, not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value; a missing clip yields (-1, -1).
    EXPECT_TRUE(clip) << path;
    return clip ? clip->GetPosition() : Plox::PloxVector2(-1.0f, -1.0f);
}

bool NotebookFixture::Logged(const std::string& start) const
{
    for (const std::string& line : log)
        if (line.rfind(start, 0) == 0)
            return true;
    return false;
}

int NotebookFixture::PageSounds() const
{
    int count = 0;
    for (const auto& played : host.played)
        count += played.id == 7 ? 1 : 0;
    return count;
}
} // namespace NotebookTest
