/*
 * Points, notes, sounds and messages that follow from revealing something on a message screen are
 * checked here. A reveal call goes in through the screen, and its effects are read back from the
 * recording HUD, the current profile, the notebook in the profile host and the sounds the fake
 * host played. The profile and the profile host are global settings, so the fixture installs them
 * before it makes the screen. The value a reveal returns follows its message: 3 for ten
 * characters, 11 for a hundred and 0 for an empty one.
 */
#include "CoreTestSupport.h"
#include "MessageTestSupport.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/GameStatsCollector.h"
#include "game/core/LevelInfo.h"
#include "game/core/MessageLayout.h"
#include "game/core/ProfileHost.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{
// Gives each test a fresh profile, an empty notebook and a screen whose overlays are ready. The
// scores are fixed at 25 for an observable and 40 for a trace, which is where the expected points
// come from.
class RevealFixture : public HintTest::MessageFixture
{
protected:
    void SetUp() override
    {
        MessageFixture::SetUp();
        host.intVars["OBSERVABLE_REVEALED"] = 25;
        host.intVars["CHILD_TRACE_REVEALED"] = 40;
        host.soundIds = {{"SND_COMMON_HMMM_01", 1}, {"SND_COMMON_HMMM_02", 2}, {"SND_COMMON_HINT", 3}};
        profile.reset(new PlayerProfile);
        SetCurrentProfile(profile);
        profileHost.notebook.reset(new Plox::NotebookInfo);
        SetProfileHost(&profileHost);
        screen = &PushMessageScreen();
        screen->PrepareOverlays(true);
        // The HUD is taken from the spawner's last entry, so this has to follow PrepareOverlays.
        hud = spawner->last;
    }
    void TearDown() override
    {
        // The global pointer refers to a member of this fixture and would dangle once the fixture
        // is destroyed.
        SetProfileHost(nullptr);
        MessageFixture::TearDown();
    }
    // Dereferences the profile, its stats and the current level unchecked, so all three must
    // exist. It reads the fixture's own profile, whichever one is current.
    const sLevelInfo& Level() const { return *profile->GetStats()->GetCurrent(); }
    std::vector<int> SoundsPlayed() const
    {
        std::vector<int> ids;
        for (const auto& played : host.played)
            ids.push_back(played.id);
        return ids;
    }

    boost::shared_ptr<PlayerProfile> profile;
    CoreTest::FakeHost profileHost;
    boost::shared_ptr<ScreenTest::RecordingHud> hud;
    PloxTest::TempDir dir;
};

TEST_F(RevealFixture, PointsGoToTheHudAndTheProfile)
{
    screen->AddPoints(30);
    screen->AddPoints(-5);
    EXPECT_EQ(hud->points, 25);
    EXPECT_EQ(profile->GetPoints(), 25);
    // SetPoints replaces the total where AddPoints changes it: 30 - 5 gives 25, and then 0 stands
    // alone.
    screen->SetPoints(0);
    EXPECT_EQ(hud->points, 0);
    EXPECT_EQ(profile->GetPoints(), 0);
}

// Two reveals with the same name give 2 * 25 = 50 points, two fades and two flights, while the
// notebook and the scene root each gain a single entry.
TEST_F(RevealFixture, ObservableRevealedTwiceScoresTwiceButFilesOneNote)
{
    const boost::shared_ptr<Scene> scene = Scene::Create();
    ASSERT_TRUE(scene->LoadScene(dir.Write("scene.xml", "<scene><root/></scene>")));
    screen->SetScene(scene.get());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(screen->RevealObservable(300.0f, 400.0f, "B", "B_OBS", L"A note", L"0123456789", 0.2f),
                  3.0f);
    EXPECT_EQ(profile->GetPoints(), 50);
    EXPECT_EQ(hud->points, 50);
    EXPECT_EQ(Level().miObservablesFound, 2);
    EXPECT_EQ(hud->noteFades, 2);
    EXPECT_EQ(hud->flights, 2);
    ASSERT_EQ(profileHost.notebook->GetNotes().size(), 1u);
    EXPECT_EQ(profileHost.notebook->GetNotes()[0].kind, std::uint32_t(Plox::NotebookInfo::kNoteObservation));
    EXPECT_EQ(profileHost.notebook->GetNotes()[0].text, L"A note");
    // Before the common resources the second sound has no name.
    EXPECT_EQ(SoundsPlayed(), (std::vector<int>{2, 2}));
    const auto root = scene->GetRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetChildCount(), 1);
    EXPECT_EQ(root->FindChildIndex("__ObsParticleClipB_OBS"), 0);
    // The screen was given a raw pointer, and the scene dies with this test body while the screen
    // lives on until teardown.
    screen->SetScene(nullptr);
}

TEST_F(RevealFixture, ObservableWithBothSoundsAndNoMessage)
{
    RevealNames().msObservableSound2 = "SND_COMMON_HINT";
    screen->RevealObservable(10.0f, 10.0f, "B", "OBS1", L"n", L"seen", 0.2f);
    EXPECT_EQ(SoundsPlayed(), (std::vector<int>{2, 3}));
    // Forget the first reveal's sounds, so that the empty list below speaks for the second reveal
    // alone.
    host.played.clear();
    // An empty message silences the sounds and returns 0, yet the note is still filed, which makes
    // two.
    EXPECT_EQ(screen->RevealObservable(10.0f, 10.0f, "B", "OBS2", L"n", L"", 0.2f), 0.0f);
    EXPECT_TRUE(SoundsPlayed().empty());
    EXPECT_EQ(profileHost.notebook->GetNotes().size(), 2u);
}

TEST_F(RevealFixture, TraceScoresHighlightsAndFilesItsNote)
{
    EXPECT_EQ(screen->RevealTrace(200.0f, 300.0f, "B", "B_TRACE", L"Footprints", std::wstring(100, L'x'),
                                  0.2f, false),
              11.0f);
    EXPECT_EQ(profile->GetPoints(), 40);
    EXPECT_EQ(Level().miTracesFound, 1);
    EXPECT_TRUE(screen->IsPointing());
    // While the message shows, the hidden blocker takes the clicks.
    EXPECT_TRUE(screen->mRevealBlocker->GetHitWhenHidden());
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{1});
    ASSERT_EQ(profileHost.notebook->GetNotes().size(), 1u);
    EXPECT_EQ(profileHost.notebook->GetNotes()[0].kind, std::uint32_t(Plox::NotebookInfo::kNoteTrace));
    // The message's end ends the highlight and frees the clicks.
    Update(1105);
    EXPECT_FALSE(screen->IsPointing());
    EXPECT_FALSE(screen->mRevealBlocker->GetHitWhenHidden());
}

// The last argument, true, leaves out the points and the count of traces found; the message,
// highlight, flight and note stay.
TEST_F(RevealFixture, TraceWithoutScoreStillShowsAndFiles)
{
    screen->RevealTrace(200.0f, 300.0f, "B", "B_TRACE", L"Footprints", L"Hmm, footprints", 0.2f, true);
    EXPECT_EQ(profile->GetPoints(), 0);
    EXPECT_EQ(Level().miTracesFound, 0);
    EXPECT_TRUE(screen->IsMessageShowing());
    EXPECT_TRUE(screen->IsPointing());
    EXPECT_EQ(hud->flights, 1);
    EXPECT_EQ(profileHost.notebook->GetNotes().size(), 1u);
}

// With no message there is no message end to release the blocker, so it must not be switched on at
// all.
TEST_F(RevealFixture, TraceWithAnEmptyMessageLeavesClicksFree)
{
    EXPECT_EQ(screen->RevealTrace(200.0f, 300.0f, "B", "T", L"n", L"", 0.2f, false), 0.0f);
    EXPECT_FALSE(screen->mRevealBlocker->GetHitWhenHidden());
    EXPECT_TRUE(SoundsPlayed().empty());
}

TEST_F(RevealFixture, TraceUnderTheMessageMovesTheNextMessageDown)
{
    struct Case
    {
        float x, y;
        float offsetY;
    };
    // Both coordinates matter: (500, 50) moves the offset by 100, from -580 to -480, while
    // changing x to 200 or y to 100 leaves it at -580.
    const Case cases[] = {{500.0f, 50.0f, -480.0f}, {200.0f, 50.0f, -580.0f}, {500.0f, 100.0f, -580.0f}};
    for (const Case& c : cases)
    {
        screen->RevealTrace(c.x, c.y, "B", "T", L"n", L"found it", 0.2f, true);
        EXPECT_EQ(MessageLayout().mfOffsetY, c.offsetY) << c.x << "," << c.y;
        // Even a message with empty text puts the offset back, so each case starts from -580.
        screen->ShowMessage(L"", 1, 0.2f);
        EXPECT_EQ(MessageLayout().mfOffsetY, -580.0f);
    }
}

TEST_F(RevealFixture, NoteFromNumberedTexts)
{
    // Numbering starts at 1 and stops at the first gap: LETTER4 is absent, so LETTER5 is not
    // reached. Each text used ends in a line break, the last one too, and a name with no texts
    // files no note.
    host.texts = {{"LETTER1", L"Dear"}, {"LETTER2", L"friend,"}, {"LETTER3", L"bye"}, {"LETTER5", L"lost"}};
    screen->AddNotebookNoteFromTexts("LETTER", "C");
    screen->AddNotebookNoteFromTexts("NOTHING", "C");
    ASSERT_EQ(profileHost.notebook->GetNotes().size(), 1u);
    const auto& note = profileHost.notebook->GetNotes()[0];
    EXPECT_EQ(note.name, "LETTER");
    EXPECT_EQ(note.kind, std::uint32_t(Plox::NotebookInfo::kNoteOfTexts));
    EXPECT_EQ(note.text, L"Dear\nfriend,\nbye\n");
}

TEST_F(RevealFixture, WithoutAProfileOnlyTheHudCounts)
{
    ClearCurrentProfile();
    screen->RevealObservable(10.0f, 10.0f, "B", "OBS", L"n", L"seen", 0.2f);
    EXPECT_EQ(hud->points, 25);
    // The fixture still holds the profile it removed, so it can show that no points reached it.
    EXPECT_EQ(profile->GetPoints(), 0);
}
} // namespace
