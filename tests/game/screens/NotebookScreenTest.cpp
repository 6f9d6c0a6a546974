/*
 * Checks what the notebook shows and how it is left, using small scenes written to disk for the
 * tests. Scene, profile and notes must be ready before Open, because the screen picks its chapter,
 * tab and page while opening. Many tests call the click and hover handlers directly, run updates
 * until the fades or slides are over, and then read scene clips, page texts and the menu host's
 * records. One fixture marks the tutorial as completed so that its messages stay out of the way,
 * and the other leaves it to run. Tests that open the notebook from an owner screen insert and
 * detach it by hand, since the menu host only records the push.
 */
#include "NotebookTestSupport.h"

#include "framework/graphics/Graphics.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TTransModifer.h"
#include "game/core/PointingHint.h"
#include "game/screens/NotebookLauncher.h"

#include <cmath>

namespace
{
using NotebookTest::NotebookFixture;
using NotebookTest::NotebookScene;
using NotebookTest::PlainTuning;

class NotebookScreenTest : public NotebookFixture
{
protected:
    // The scene file has to exist before Open. A test that needs other tuning writes the file
    // again and opens anew.
    void SetUp() override
    {
        NotebookFixture::SetUp();
        WriteScene(NotebookScene(PlainTuning()));
        // The tutorial is covered by its own test.
        MarkGameCompleted(NotebookScreen::kCompletedName);
    }

    // Fails the test when the clip is missing or holds no fader, and answers -1 so that the
    // caller's comparison with a real alpha fails as well instead of a null pointer being
    // followed.
    float AlphaAt(const std::string& path)
    {
        const Scene::ClipPtr clip = notebook->GetScene()->GetClipAs(path);
        const auto fader = clip ? boost::dynamic_pointer_cast<Plox::TFader>(clip->GetContent())
                                : boost::shared_ptr<Plox::TFader>();
        EXPECT_TRUE(fader) << path;
        return fader ? fader->GetAlpha() : -1.0f;
    }
    // Draws one frame of the notebook.
    void PaintOnce()
    {
        // Paints into memory, so no window is needed. The picture is not examined; the point is
        // that painting gets through in the state the test has set up.
        Plox::MemoryImage frame;
        frame.Create(1024, 768);
        Plox::Graphics g(&frame);
        notebook->Paint(&g);
    }
    // A glow counts as on only when its fader is enabled and its lower alpha is 0.5, the value for
    // the chapter on show. A glow that does not exist counts as off.
    bool GlowOn(const std::string& chapter)
    {
        const auto glow =
            notebook->GetScene()->FindContentAs<Plox::TFaderInf>("_root.MAP_" + chapter + "_GLOW");
        return glow && glow->IsEnabled() && glow->GetMinAlpha() == 0.5f;
    }
    void ExpectAt(const std::string& path, float x, float y)
    {
        // Positions are reached by sliding in float steps, so they are compared with a small
        // tolerance.
        const Plox::PloxVector2 at = PositionOf(path);
        EXPECT_NEAR(at.x, x, 0.05f) << path;
        EXPECT_NEAR(at.y, y, 0.05f) << path;
    }
};

// The note added last decides everything: its location gives the chapter, its kind gives the tab,
// and its page is the last one there.
TEST_F(NotebookScreenTest, OpensOnTheNewestNotesChapterAndTabOnItsLastPage)
{
    struct Note
    {
        int kind;
        const char* location;
        const char* name;
    };
    // In the first row the newest note is TraceE3, so chapter 3 opens on the notes tab with ObsE1
    // and TraceE3 as its 2 pages; TraceA belongs to chapter 1 and is not counted. In the second
    // row the newest is a letter, and LetterB is the only one in chapter 1.
    const struct
    {
        std::vector<Note> notes;
        const char* chapter;
        bool letters;
        int pages;
    } cases[] = {
        // Kinds 2 and 4 share the notes tab; chapter 3's notes only.
        {{{2, "A", "TraceA"}, {1, "B", "LetterB"}, {4, "E1", "ObsE1"}, {2, "E3", "TraceE3"}}, "3", false, 2},
        {{{2, "A", "TraceA"}, {4, "E1", "ObsE1"}, {1, "B", "LetterB"}}, "1", true, 1},
        {{{1, "B", "LetterB"}, {4, "E1", "ObsE1"}, {2, "A", "TraceA"}, {4, "B", "ObsB"}}, "1", false, 2},
    };
    for (const auto& c : cases)
    {
        // A fresh profile is made current and then read, in that order, so notes of the previous
        // row do not add pages to this one.
        profile.reset(new PlayerProfile);
        SetCurrentProfile(profile);
        profiles.info->LoadFromProfile();
        for (const Note& note : c.notes)
            AddNote(note.kind, note.location, note.name);
        Open();
        SCOPED_TRACE(c.notes.back().name);
        EXPECT_EQ(notebook->GetChapter(), c.chapter);
        EXPECT_EQ(notebook->IsLettersTab(), c.letters);
        EXPECT_EQ(notebook->GetPageCount(), c.pages);
        // Pages are counted from 0 but shown from 1: with 2 pages the last has index 1 and is
        // labelled "2/2".
        EXPECT_EQ(notebook->GetPage(), c.pages - 1);
        const std::wstring last = std::to_wstring(c.pages);
        EXPECT_EQ(notebook->GetPageNumberText(), last + L"/" + last);
        const std::string newest = c.notes.back().name;
        EXPECT_EQ(notebook->GetPageText(), std::wstring(newest.begin(), newest.end()) + L" text");
        EXPECT_FALSE(notebook->GetRightArrow()->mbActive);
        EXPECT_EQ(notebook->GetLeftArrow()->mbActive, c.pages > 1);
        EXPECT_TRUE(GlowOn(c.chapter));
    }
}

// With no note to decide, the screen falls back to chapter 1 and the notes tab. No location is
// discovered either, so no region of the map is faded in.
TEST_F(NotebookScreenTest, AnEmptyNotebookOpensChapterOneOnTheNotesTab)
{
    Open();
    EXPECT_EQ(notebook->GetChapter(), "1");
    EXPECT_FALSE(notebook->IsLettersTab());
    EXPECT_EQ(notebook->GetPage(), 0);
    EXPECT_EQ(notebook->GetPageText(), L"Nothing yet");
    EXPECT_EQ(notebook->GetPageNumberText(), L" ");
    EXPECT_EQ(notebook->GetChapterTitle(), L"Camp");
    EXPECT_FALSE(notebook->GetLeftArrow()->mbActive);
    EXPECT_FALSE(notebook->GetRightArrow()->mbActive);
    EXPECT_TRUE(notebook->GetMapIcons().empty());
    for (const char* chapter : {"1", "2", "3"})
        EXPECT_EQ(AlphaAt(std::string("_root.MAP_") + chapter), 0.0f) << chapter;
    PaintOnce();

    // Without the empty-page text the page still shows something.
    host.texts.erase("NOTE_EMPTY_PAGE");
    Open();
    EXPECT_EQ(notebook->GetPageText(), L" ");
}

TEST_F(NotebookScreenTest, PagesTurnWithinTheTabAndStopAtBothEnds)
{
    for (const char* name : {"T1", "T2", "T3", "T4", "T5"})
        AddNote(2, "E2", name);
    Open();
    ASSERT_EQ(notebook->GetPage(), 4);
    // This arrow is passed to both handlers: which way the page turns depends on the handler
    // called, not on the object handed in.
    ActiveObject& arrow = *notebook->GetRightArrow();

    notebook->OnNextPage(arrow);
    // A turn past the last page is refused as a whole: the page stays and no page sound is played.
    EXPECT_EQ(notebook->GetPage(), 4);
    EXPECT_EQ(PageSounds(), 0);

    notebook->OnPreviousPage(arrow);
    notebook->OnPreviousPage(arrow);
    // Two turns back from index 4 give index 2, shown as "3/5".
    EXPECT_EQ(notebook->GetPage(), 2);
    EXPECT_EQ(notebook->GetPageNumberText(), L"3/5");
    EXPECT_EQ(notebook->GetPageText(), L"T3 text");
    EXPECT_EQ(PageSounds(), 2);
    EXPECT_TRUE(notebook->GetLeftArrow()->mbActive);
    EXPECT_TRUE(notebook->GetRightArrow()->mbActive);
    // The old page fades out, then the new one in.
    Update(50);
    EXPECT_EQ(AlphaAt("_root.ArrowLeft.ArrowClip.image"), 1.0f);

    notebook->OnPreviousPage(arrow);
    notebook->OnPreviousPage(arrow);
    notebook->OnPreviousPage(arrow);
    EXPECT_EQ(notebook->GetPage(), 0);
    // Three calls from index 2 make only two turns, to 1 and to 0; the third finds no page. With
    // the two earlier turns that is 4 sounds.
    EXPECT_EQ(PageSounds(), 4);
    EXPECT_FALSE(notebook->GetLeftArrow()->mbActive);
    Update(50);
    EXPECT_EQ(AlphaAt("_root.ArrowLeft.ArrowClip.image"), 0.0f) << "an inactive arrow stays faded out";
    EXPECT_EQ(AlphaAt("_root.ArrowRight.ArrowClip.image"), 1.0f);
}

// In this scene the letters bookmark rests at (900, 200). Being selected moves it by (-1, -10) to
// (899, 190), and being hovered by (-3, -25) to (897, 175). The notes bookmark rests at (900, 300)
// and is selected at (899, 290).
TEST_F(NotebookScreenTest, BookmarksSwitchTabsToTheFirstPageAndSlide)
{
    AddNote(1, "A", "L1");
    AddNote(1, "B", "L2");
    AddNote(4, "A", "O1");
    Open();
    ASSERT_FALSE(notebook->IsLettersTab());
    // The selected tab's bookmark is raised at set-up.
    ExpectAt("_root.BookmarkNotes", 899.0f, 290.0f);
    ExpectAt("_root.BookmarkLetters", 900.0f, 200.0f);

    // Hovering the selected bookmark does nothing; the other rises once however often it is entered.
    notebook->OnBookmarkEnter("_root.BookmarkNotes");
    notebook->OnBookmarkEnter("_root.BookmarkLetters");
    // A repeated enter must not add the offset a second time; that would carry the bookmark to y =
    // 150 instead of 175. The repeated leave below guards the way back in the same manner.
    notebook->OnBookmarkEnter("_root.BookmarkLetters");
    Update(60);
    ExpectAt("_root.BookmarkNotes", 899.0f, 290.0f);
    ExpectAt("_root.BookmarkLetters", 897.0f, 175.0f);
    notebook->OnBookmarkLeave("_root.BookmarkLetters");
    notebook->OnBookmarkLeave("_root.BookmarkLetters");
    Update(60);
    ExpectAt("_root.BookmarkLetters", 900.0f, 200.0f);

    // Switching tabs moves both bookmarks, one up and one back to rest, and makes the selected one
    // inactive so that it takes no click.
    notebook->OnLettersBookmarkClicked(*notebook->GetLettersBookmark());
    Update(60);
    EXPECT_TRUE(notebook->IsLettersTab());
    EXPECT_EQ(notebook->GetPage(), 0);
    EXPECT_EQ(notebook->GetPageCount(), 2);
    EXPECT_EQ(notebook->GetPageText(), L"L1 text");
    ExpectAt("_root.BookmarkLetters", 899.0f, 190.0f);
    ExpectAt("_root.BookmarkNotes", 900.0f, 300.0f);
    EXPECT_FALSE(notebook->GetLettersBookmark()->mbActive);
    EXPECT_TRUE(notebook->GetNotesBookmark()->mbActive);

    notebook->OnNotesBookmarkClicked(*notebook->GetNotesBookmark());
    Update(60);
    EXPECT_FALSE(notebook->IsLettersTab());
    EXPECT_EQ(notebook->GetPageText(), L"O1 text");
    ExpectAt("_root.BookmarkLetters", 900.0f, 200.0f);
    ExpectAt("_root.BookmarkNotes", 899.0f, 290.0f);
}

// TE1 is the newest note, so the notebook opens on chapter 3 although chapter 1 has more notes.
// Discovery and notes are separate: E2 has its icon without having a note.
TEST_F(NotebookScreenTest, MapIconsSwitchTheChapterToItsLastPageKeepingTheTab)
{
    for (const char* location : {"A", "E1", "E2"})
        profiles.info->MarkLocationDiscovered(location);
    AddNote(2, "A", "TA1");
    AddNote(2, "A", "TA2");
    AddNote(1, "A", "LA");
    AddNote(2, "E1", "TE1");
    Open();
    ASSERT_EQ(notebook->GetChapter(), "3");
    ASSERT_EQ(notebook->GetMapIcons().size(), 3u);
    EXPECT_EQ(notebook->GetMapIcons()[0]->GetName(), "ICON_A");
    EXPECT_EQ(notebook->GetMapIcons()[0]->mwsHint, L"The camp");
    // The discovered chapters' regions and icons fade in; the others stay as the scene has them.
    EXPECT_EQ(AlphaAt("_root.MAP_1"), 1.0f);
    EXPECT_EQ(AlphaAt("_root.MAP_3"), 1.0f);
    EXPECT_EQ(AlphaAt("_root.MAP_2"), 0.0f);
    EXPECT_EQ(AlphaAt("_root.ICON_E2.icon"), 1.0f);
    EXPECT_EQ(AlphaAt("_root.ICON_B.icon"), 0.0f);

    // An icon of the chapter on show changes nothing.
    notebook->OnMapIconClicked(*notebook->GetMapIcons()[2]);
    EXPECT_EQ(notebook->GetChapter(), "3");
    EXPECT_EQ(notebook->GetPageText(), L"TE1 text");

    notebook->OnMapIconClicked(*notebook->GetMapIcons()[0]);
    EXPECT_EQ(notebook->GetChapter(), "1");
    EXPECT_FALSE(notebook->IsLettersTab());
    // Chapter 1 has the notes TA1 and TA2 and the letter LA. The notes tab is kept, so there are 2
    // pages and the last has index 1; the letter is not counted.
    EXPECT_EQ(notebook->GetPage(), 1);
    EXPECT_EQ(notebook->GetPageText(), L"TA2 text");
    EXPECT_TRUE(GlowOn("1"));
    EXPECT_FALSE(GlowOn("3"));

    // Hovering an icon lights its glow.
    notebook->OnIconEnter("_root.ICON_A");
    EXPECT_TRUE(notebook->GetScene()->GetClipAs("_root.ICON_A.glow")->IsVisible());
    notebook->OnIconLeave("_root.ICON_A");
    EXPECT_FALSE(notebook->GetScene()->GetClipAs("_root.ICON_A.glow")->IsVisible());
}

TEST_F(NotebookScreenTest, APageShowsItsSketchOnlyWhenThereIsOne)
{
    Plox::MemoryImage sketch;
    const std::vector<std::uint32_t> pixels(16, 0xFFFFFFFFu);
    // The 16 white pixels fill the 4 by 4 picture.
    sketch.SetBits(pixels.data(), 4, 4, true);
    // The sketch is found by the note's name behind a fixed prefix, so "Drawn" has one and "Plain"
    // has none.
    host.images["IMAGE_NOTE_SKETCH_Drawn"] = &sketch;
    AddNote(2, "E1", "Drawn");
    AddNote(2, "E1", "Plain");
    Open();
    // The newest note, Plain, is shown first, so no picture has been put into the sketch clip yet.
    EXPECT_EQ(notebook->GetScene()->GetClipAs("_root.Sketch")->GetChildCount(), 0);

    notebook->OnPreviousPage(*notebook->GetLeftArrow());
    Update(50);
    const auto picture = notebook->GetScene()->FindContentAs<Plox::TFader>("_root.Sketch.image");
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetImage(), &sketch);
    EXPECT_EQ(picture->GetAlpha(), 1.0f);

    // The next page has no sketch: the old one fades out and stays.
    notebook->OnNextPage(*notebook->GetRightArrow());
    Update(50);
    EXPECT_EQ(notebook->GetScene()->GetClipAs("_root.Sketch")->GetChildCount(), 1);
    EXPECT_EQ(picture->GetAlpha(), 0.0f);
    // The scene's fader holds the address of the local sketch, so the notebook is closed before
    // that picture goes out of scope.
    Close();
}

// An arrow is drawn when it takes a click (a page to turn to) and never otherwise; its glow only
// under the mouse. Walked from the last page of three back to the first, and on an empty page.
TEST_F(NotebookScreenTest, ArrowsAreDrawnExactlyWhereTheyTakeAClickAndGlowOnlyUnderTheMouse)
{
    const char* const arrows[] = {"_root.ArrowLeft.ArrowClip", "_root.ArrowRight.ArrowClip"};
    // Drawn: the clip and every clip above it shown, and its picture not faded out.
    const auto drawn = [this](const std::string& path)
    {
        const Scene::ClipPtr clip = notebook->GetScene()->GetClipAs(path);
        if (!clip)
            return false;
        // A clip under a hidden parent is not seen even when its own flag says visible, so every
        // ancestor is checked. The cast gives null above the topmost clip and ends the walk.
        for (Scene::ClipPtr node = clip; node; node = boost::dynamic_pointer_cast<Clip>(node->GetParent()))
            if (!node->IsVisible())
                return false;
        const auto fader = boost::dynamic_pointer_cast<Plox::TFader>(clip->GetContent());
        // A clip whose content is not a fader has no alpha to look at here, so being shown is
        // enough for it.
        return !fader || fader->GetAlpha() > 0.0f;
    };
    const auto expectArrows = [&](const char* where, bool left, bool right)
    {
        SCOPED_TRACE(where);
        const bool expected[] = {left, right};
        const boost::shared_ptr<ActiveObject> objects[] = {notebook->GetLeftArrow(),
                                                           notebook->GetRightArrow()};
        for (int i = 0; i < 2; ++i)
        {
            const std::string arrow = arrows[i];
            EXPECT_EQ(objects[i]->mbActive, expected[i]) << arrow;
            EXPECT_EQ(drawn(arrow + ".image"), expected[i]) << arrow;
            EXPECT_FALSE(drawn(arrow + ".glow")) << arrow << " glows away from the mouse";
        }
    };

    Open();
    expectArrows("the empty page", false, false);

    for (const char* name : {"T1", "T2", "T3"})
        AddNote(2, "E2", name);
    // The notes were added after the first opening, so the notebook is opened again to start on
    // the last of the three pages.
    Open();
    expectArrows("the last page on opening", true, false);

    const struct
    {
        const char* where;
        bool left;
        bool right;
    } turns[] = {{"the middle page", true, true}, {"the first page", false, true}};
    for (const auto& turn : turns)
    {
        notebook->OnPreviousPage(*notebook->GetLeftArrow());
        // The old page fades out, then the new one in.
        Update(50);
        expectArrows(turn.where, turn.left, turn.right);
    }

    // The glow follows the mouse, and goes with the arrow when a turn leaves none to turn to.
    notebook->GetRightArrow()->OnMouseEnter();
    EXPECT_TRUE(drawn(std::string(arrows[1]) + ".glow"));
    // Turns from index 0 to index 1. One page still follows, so the arrow stays active and its
    // glow stays on under the mouse.
    notebook->OnNextPage(*notebook->GetRightArrow());
    Update(50);
    EXPECT_TRUE(drawn(std::string(arrows[1]) + ".glow")) << "the arrow still under the mouse still glows";
    // Turns to index 2, the last page. The arrow goes away, and its glow must go too although no
    // mouse leave was reported.
    notebook->OnNextPage(*notebook->GetRightArrow());
    Update(50);
    expectArrows("the last page turned to", true, false);
}

TEST_F(NotebookScreenTest, ArrowsWaveAndGlowWhileHovered)
{
    Open();
    const Scene::ClipPtr clip = notebook->GetScene()->GetClipAs("_root.ArrowRight.ArrowClip");
    // The cast gives null when the clip has no modifier or one of another type, and the assertion
    // stops the test before it is used.
    auto* waver = dynamic_cast<TWaver*>(clip->GetModifier().get());
    ASSERT_NE(waver, nullptr);
    EXPECT_FALSE(waver->bEnabled);
    EXPECT_EQ(waver->fWaveScaleX, 4.0f);
    EXPECT_EQ(waver->fWaveSpeedX, 6.0f);
    EXPECT_EQ(waver->fXDampingScaleFact, 0.5f);

    notebook->OnArrowEnter("_root.ArrowRight.ArrowClip");
    EXPECT_TRUE(waver->bEnabled);
    EXPECT_TRUE(notebook->GetScene()->GetClipAs("_root.ArrowRight.ArrowClip.glow")->IsVisible());
    notebook->OnArrowLeave("_root.ArrowRight.ArrowClip");
    EXPECT_FALSE(waver->bEnabled);
    EXPECT_FALSE(notebook->GetScene()->GetClipAs("_root.ArrowRight.ArrowClip.glow")->IsVisible());
}

TEST_F(NotebookScreenTest, SceneVariablesThatAreMissingOrNoNumbersTakeTheirDefaultsAndAreLogged)
{
    const NotebookScreen::sTuning defaults;
    const struct
    {
        const char* value; // null: left out of the scene
        float expected;
        bool logged;
    } cases[] = {
        {"0.75", 0.75f, false},
        {nullptr, defaults.mfBookmarkSlideTime, true},
        {"fast", defaults.mfBookmarkSlideTime, true},
        {"0.5s", defaults.mfBookmarkSlideTime, true},
        {"", defaults.mfBookmarkSlideTime, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(missing)");
        std::vector<std::pair<std::string, std::string>> tuning = PlainTuning();
        // The case's value is put in by name, so the order of the tuning list does not matter
        // here. A null value becomes an empty string for the moment, since a string cannot be made
        // from null, and the entry is then erased altogether.
        for (auto& [name, value] : tuning)
            if (name == "BookmarkSlideTime")
                value = c.value != nullptr ? c.value : "";
        if (c.value == nullptr)
            std::erase_if(tuning, [](const auto& entry) { return entry.first == "BookmarkSlideTime"; });
        WriteScene(NotebookScene(tuning));
        // Cleared for each row; a message left from the previous row would make a good value look
        // as if it had been logged.
        log.clear();
        Open();
        EXPECT_FLOAT_EQ(notebook->GetTuning().mfBookmarkSlideTime, c.expected);
        // The neighbouring variable keeps its own value, so one bad entry does not throw the rest
        // of the tuning back to defaults.
        EXPECT_EQ(notebook->GetTuning().mfTextFadingTime, 0.2f);
        EXPECT_EQ(Logged("Brak zmiennej 'BookmarkSlideTime'") ||
                      Logged("Zła wartość zmiennej 'BookmarkSlideTime'"),
                  c.logged);
        // The set-up went on to the end.
        EXPECT_TRUE(notebook->GetNotesBookmark());
    }

    // The damping is held to 0..1.
    std::vector<std::pair<std::string, std::string>> tuning = PlainTuning();
    // Entry 3 of the plain tuning is the waver damping. A value of 7 is readable but out of range,
    // so it is cut to 1 and not replaced by the default.
    tuning[3].second = "7";
    WriteScene(NotebookScene(tuning));
    Open();
    EXPECT_EQ(notebook->GetTuning().mfWaverDamping, 1.0f);
}

// Opening saves the cursor in use, 3, and selects 0. The saved one comes back when the screen
// really leaves, not at the click.
TEST_F(NotebookScreenTest, ExitLeavesAfterTheFadeOnceAndGivesTheCursorBack)
{
    menuHost.cursor = 3;
    Open();
    EXPECT_EQ(menuHost.cursor, 0);
    EXPECT_EQ(notebook->GetSavedCursor(), 3);
    // Escape in a working notebook changes nothing.
    notebook->OnKeyPressed(27);
    Update(60);
    EXPECT_EQ(menuHost.pops, 0);

    notebook->OnExitClicked(*notebook->GetExitArea(0));
    // The second exit click falls into the running fade and must not ask for another pop, which
    // would take away the screen below as well.
    notebook->OnExitClicked(*notebook->GetExitArea(1));
    EXPECT_EQ(menuHost.cursor, 0);
    Update(60);
    EXPECT_EQ(menuHost.pops, 1);
    EXPECT_EQ(menuHost.cursor, 3);
}

TEST_F(NotebookScreenTest, AClickOnACloseAreaLeaves)
{
    Open();
    ASSERT_TRUE(notebook->GetExitArea(1));
    const Plox::PloxVector2 at = PositionOf("_root.Exit3");
    // The click goes through the manager at the clip's position, so this covers the placing of the
    // close area and its link to the handler, which a direct call would skip. Press and release at
    // the same point make the click.
    host.manager.DispatchMouseDown(int(at.x), int(at.y), 1);
    host.manager.DispatchMouseUp(int(at.x), int(at.y), 1);
    Update(60);
    EXPECT_EQ(menuHost.pops, 1);
}

TEST_F(NotebookScreenTest, ABrokenSceneStillLetsThePlayerOut)
{
    const struct
    {
        const char* name;
        const char* file; // null: no scene file at all
        bool escape;
    } cases[] = {{"missing, escape", nullptr, true},
                 {"missing, click", nullptr, false},
                 {"not a scene, click", "<clip name=\"Exit2\"/>", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // SetUp and the previous row leave a scene file behind, so it is removed first; otherwise
        // the "missing" rows would load it.
        std::filesystem::remove(folder.Path() / "properties" / "SceneNotebook.xml");
        if (c.file != nullptr)
            WriteScene(c.file);
        log.clear();
        menuHost.pops = 0;
        menuHost.cursor = 2;
        // Opening must succeed without a scene. No close area exists then, so any click or Escape
        // has to lead out.
        Open();
        EXPECT_TRUE(notebook->IsSceneMissing());
        EXPECT_TRUE(Logged("Nie mogę wczytać sceny notatnika"));
        EXPECT_EQ(notebook->GetExitArea(0), nullptr);
        PaintOnce();
        if (c.escape)
            notebook->OnKeyPressed(27);
        else
            notebook->OnMouseDown(500, 400, 1);
        // A further click while the screen is already leaving must not pop a second time.
        notebook->OnMouseDown(10, 10, 1);
        Update(60);
        EXPECT_EQ(menuHost.pops, 1);
        EXPECT_EQ(menuHost.cursor, 2) << "the cursor was never changed";
    }
}

// A HUD that counts the pauses of its timer.
class TimerHud : public ScreenTest::RecordingHud
{
public:
    int PauseTimer() override { return ++pauses; }
    // Answers the pauses still held: after one pause and one resume, 1 - 1 = 0.
    int ResumeTimer() override
    {
        ++resumes;
        return pauses - resumes;
    }
    int pauses = 0;
    int resumes = 0;
};

TEST_F(NotebookScreenTest, TheOwnersHudTimerPausesWhileTheNotebookIsUp)
{
    boost::shared_ptr<ScreenTest::TestScreen> owner(new ScreenTest::TestScreen(&host));
    owner->mSelf = owner;
    boost::shared_ptr<TimerHud> hud(new TimerHud);
    owner->SetHud(hud);
    host.manager.InsertChild(owner.get());
    // Without callbacks of its own the call pauses the timer of the owner's HUD, and does so at
    // once, before the notebook is pushed.
    const boost::shared_ptr<NotebookScreen> opened =
        OpenNotebookFrom(*owner, &menuHost, Plox::ResourceGroupRef());
    EXPECT_EQ(hud->pauses, 1);
    Update(5);
    ASSERT_EQ(menuHost.pushed.size(), 1u);
    host.manager.InsertChild(opened.get());
    Update(60);
    EXPECT_EQ(hud->resumes, 0);
    host.manager.DetachChild(opened.get());
    EXPECT_EQ(hud->resumes, 1);

    // A notebook that outlives the screen that opened it resumes nothing.
    const boost::shared_ptr<NotebookScreen> orphan =
        OpenNotebookFrom(*owner, &menuHost, Plox::ResourceGroupRef());
    host.manager.DetachChild(owner.get());
    owner->SetHud({});
    menuHost.pushed.clear();
    // Gives up the test's own reference to the HUD. Detaching the notebook afterwards has to cope
    // with a HUD that is no longer there; getting to the end is what this part checks.
    hud.reset();
    host.manager.InsertChild(orphan.get());
    host.manager.DetachChild(orphan.get());
}

TEST_F(NotebookScreenTest, ItsPictureGroupLoadsWhenShownAndIsHeldWhileItLives)
{
    Plox::ResourceGroupRegistry groups;
    // The loader reports success without loading anything, so the test is about when the group is
    // loaded and who holds it.
    ASSERT_TRUE(groups.Register("Notebook", [](Plox::ResourceManager*) { return true; }));
    Plox::ResourceGroup& group = *groups.FindByName("Notebook");
    Open(groups.Find("Notebook"));
    // The group may still be loading when Open returns, so the test waits before asking whether it
    // is loaded.
    Plox::WaitForGroupLoader();
    EXPECT_TRUE(group.IsLoaded());
    // The temporary reference passed to Open is gone by now, so the one that is left is the
    // notebook's.
    EXPECT_EQ(group.GetRefCount(), 1);
    Close();
    EXPECT_EQ(group.GetRefCount(), 0);
    // The registry is a local of this test, so the group loader is reset while the registry still
    // exists.
    Plox::ResetGroupLoader();
}

// Leaves the completion mark unset, so the tutorial starts when the notebook opens.
class NotebookTutorialTest : public NotebookFixture
{
protected:
    void SetUp() override
    {
        NotebookFixture::SetUp();
        WriteScene(NotebookScene(PlainTuning()));
    }
    // An empty text means that no message is up, which lets one comparison check both the text and
    // its absence.
    std::wstring Message()
    {
        return notebook->IsMessageShowing() ? notebook->GetMessageHint()->GetText() : L"";
    }
    // Closes the message as a player would and runs 0.4 s of updates, in which the next one has
    // time to appear.
    void Next()
    {
        notebook->HideHints();
        Update(40);
    }
};

TEST_F(NotebookTutorialTest, RunsOncePerProfileInFiveSteps)
{
    // One discovered place gives one map icon, so the second step has an icon to point at; the
    // test without an icon covers the other choice.
    profiles.info->MarkLocationDiscovered("B");
    Open();
    ASSERT_EQ(notebook->GetMapIcons().size(), 1u);
    EXPECT_EQ(Message(), L"one");
    Next();
    EXPECT_EQ(Message(), L"two");
    EXPECT_TRUE(notebook->GetHintArrow()->IsShowing()) << "the first icon is pointed at";
    Next();
    EXPECT_EQ(Message(), L"three");
    EXPECT_FLOAT_EQ(notebook->GetPointerArrow()->GetTargetX(), 700.0f);
    Next();
    EXPECT_EQ(Message(), L"four");
    EXPECT_FLOAT_EQ(notebook->GetPointerArrow()->GetTargetY(), 734.0f);
    // Still unmarked while the fourth message is up. The mark is set only once that message is
    // closed.
    EXPECT_FALSE(IsGameCompleted(NotebookScreen::kCompletedName));
    Next();
    EXPECT_TRUE(IsGameCompleted(NotebookScreen::kCompletedName));
    EXPECT_EQ(Message(), L"");

    Open();
    EXPECT_EQ(Message(), L"") << "a second opening shows no tutorial";

    // Another profile sees it again.
    profile.reset(new PlayerProfile);
    // The mark belongs to the profile, so a new current profile has not completed the tutorial and
    // gets the first message again.
    SetCurrentProfile(profile);
    Open();
    EXPECT_EQ(Message(), L"one");
}

TEST_F(NotebookTutorialTest, WithoutAnIconTheSecondStepPointsAtTheMap)
{
    Open();
    Next();
    EXPECT_EQ(Message(), L"two");
    // With no icon to point at, the step falls back to a fixed point on the map.
    EXPECT_FLOAT_EQ(notebook->GetPointerArrow()->GetTargetX(), 333.0f);
    EXPECT_FLOAT_EQ(notebook->GetPointerArrow()->GetTargetY(), 240.0f);
}

TEST_F(NotebookScreenTest, TheHudButtonPausesItsTimerUntilTheNotebookIsRemoved)
{
    boost::shared_ptr<ScreenTest::TestScreen> owner(new ScreenTest::TestScreen(&host));
    owner->mSelf = owner;
    int pauses = 0;
    int resumes = 0;
    host.manager.InsertChild(owner.get());
    // The two callbacks take the place of the HUD's own pause and resume here: the first is called
    // at once, the second when the notebook is removed from the manager.
    const boost::shared_ptr<NotebookScreen> opened = OpenNotebookFrom(
        *owner, &menuHost, Plox::ResourceGroupRef(), [&] { ++pauses; }, [&] { ++resumes; });
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(menuHost.pushed.empty()) << "pushed only after the owner's fade-out";
    Update(60);
    ASSERT_EQ(menuHost.pushed.size(), 1u);
    EXPECT_EQ(menuHost.pushed[0], opened);
    EXPECT_EQ(resumes, 0);

    host.manager.InsertChild(opened.get());
    host.manager.DetachChild(opened.get());
    EXPECT_EQ(resumes, 1);
    EXPECT_EQ(pauses, 1);
    // The callbacks refer to this test's local counters, so the recorded reference is dropped here
    // and the notebook does not outlive them.
    menuHost.pushed.clear();
    host.manager.DetachChild(owner.get());
}
} // namespace
