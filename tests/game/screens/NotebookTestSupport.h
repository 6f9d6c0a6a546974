#pragma once

#include "CutsceneTestSupport.h"
#include "MenuTestSupport.h"

#include "framework/base/Log.h"
#include "game/core/Hint.h"
#include "game/core/NotebookInfo.h"
#include "game/core/PlayerProfile.h"
#include "game/screens/NotebookScreen.h"

#include <filesystem>
#include <string>
#include <vector>

namespace NotebookTest
{
// The profile host with a notebook of three chapters: "1" (A, B), "2" (C, D1), "3" (E1, E2, E3).
class NotebookProfileHost : public MenuTest::RecordingProfileHost
{
public:
    NotebookProfileHost() : info(new Plox::NotebookInfo)
    {
        const char* const chapters[] = {"1", "2", "3"};
        const char* const first[] = {"A", "B"};
        const char* const second[] = {"C", "D1"};
        const char* const third[] = {"E1", "E2", "E3"};
        info->AddChapters(chapters, 3);
        info->AddLocations("1", first, 2);
        info->AddLocations("2", second, 2);
        info->AddLocations("3", third, 3);
    }
    boost::shared_ptr<Plox::NotebookInfo> GetNotebookInfo() override { return info; }

    boost::shared_ptr<Plox::NotebookInfo> info;
};

// The notebook scene for the table above, with the tuning variables given as (name, value) lines.
std::string NotebookScene(const std::vector<std::pair<std::string, std::string>>& variables);
// The seven tuning variables at plain values: slides of 0.5 s, fades of 0.2 s, map fades of 0.5 s.
std::vector<std::pair<std::string, std::string>> PlainTuning();

// Every test runs in a folder of its own holding "properties/SceneNotebook.xml" (once written),
// with the scene services, the hint font and overlays, a current profile and the notebook data.
class NotebookFixture : public MenuTest::MenuFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    void WriteScene(const std::string& xml);
    // A new notebook, shown, past the fade-out and the set-up's page fades.
    NotebookScreen& Open(const Plox::ResourceGroupRef& group = Plox::ResourceGroupRef());
    void Close();
    // A note of the kind at the location, named and written "name text".
    void AddNote(int kind, const std::string& location, const std::string& name);
    // The position of the clip in the open notebook's scene.
    Plox::PloxVector2 PositionOf(const std::string& path);
    bool Logged(const std::string& start) const;
    int PageSounds() const;

    NotebookProfileHost profiles;
    CutsceneTest::TestSceneServices services;
    Plox::MemoryImage blackPixel;
    boost::shared_ptr<PlayerProfile> profile;
    boost::shared_ptr<NotebookScreen> notebook;
    std::vector<std::string> log;
    std::filesystem::path previousFolder;
};
} // namespace NotebookTest
