/*
 * Checks how the notebook keeps chapters, locations and notes, with the current player profile as
 * its store. The fixture registers the chapters first, then the locations of each, and makes a
 * profile current. Marks and notes made through the notebook are checked both in its own lists and
 * as NOTEBOOK_ variables of the profile. Other tests write those variables by hand and call
 * LoadFromProfile to see how gaps and bad values are read.
 */
#include "CoreTestSupport.h"

using namespace CoreTest;

namespace
{
class NotebookInfoTest : public CoreFixture
{
protected:
    void SetUp() override
    {
        CoreFixture::SetUp();
        // The application's start-up content.
        const char* chapters[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
        // The chapters are registered before their locations: a location added under an unknown
        // chapter belongs to none, as the last test shows.
        mNotebook.AddChapters(chapters, 8);
        const char* c1[] = {"A", "B"};
        const char* c2[] = {"C", "D1", "D2", "D3"};
        const char* c3[] = {"E1", "E2", "E3", "E4", "E5"};
        const char* c4[] = {"F", "G1", "G2"};
        const char* c5[] = {"H1", "H2", "H3"};
        const char* c6[] = {"I1", "I2", "I3"};
        const char* c7[] = {"J", "K1", "K2", "K3"};
        const char* c8[] = {"L"};
        // Locations are numbered on from chapter to chapter in the order of these calls: A is 0, B
        // 1, C 2, D1 3 and E1 6. Notes are stored with these numbers, so a name inserted here
        // shifts the expected values below. The counts are passed by hand and must match the
        // arrays.
        mNotebook.AddLocations("1", c1, 2);
        mNotebook.AddLocations("2", c2, 4);
        mNotebook.AddLocations("3", c3, 5);
        mNotebook.AddLocations("4", c4, 3);
        mNotebook.AddLocations("5", c5, 3);
        mNotebook.AddLocations("6", c6, 3);
        mNotebook.AddLocations("7", c7, 4);
        mNotebook.AddLocations("8", c8, 1);
        mProfile = MakeCurrent("");
    }

    Plox::NotebookInfo mNotebook;
    boost::shared_ptr<PlayerProfile> mProfile;
};

TEST_F(NotebookInfoTest, StartUpContentAnswersItsQueries)
{
    EXPECT_EQ(mNotebook.LocationsOfChapter("3"), (std::vector<int>{6, 7, 8, 9, 10}));
    // A chapter that was never registered gives an empty list.
    EXPECT_TRUE(mNotebook.LocationsOfChapter("9").empty());
    // The answer is the chapter that holds the location; the name must match in case, so "k2"
    // finds nothing.
    EXPECT_EQ(mNotebook.FindEntry("K2"), "7");
    EXPECT_EQ(mNotebook.FindEntry("k2"), "");
    EXPECT_TRUE(mNotebook.GetDiscoveredChapters().empty());
}

TEST_F(NotebookInfoTest, DiscoveredLocationsListTheirChaptersOnce)
{
    mNotebook.MarkLocationDiscovered("D1");
    // The mark reaches the profile at once, without a separate save call.
    EXPECT_EQ(mProfile->GetVar("NOTEBOOK_LOC_DISCOV_D1", ""), "1");
    EXPECT_EQ(mNotebook.GetEntries(), (std::vector<std::string>{"D1"}));
    EXPECT_EQ(mNotebook.GetDiscoveredChapters(), (std::vector<std::string>{"2"}));
    // D3 shares chapter 2 with D1, so that chapter must not appear twice. F adds chapter 4, and
    // the unknown name adds nothing.
    mNotebook.MarkLocationDiscovered("D3");
    mNotebook.MarkLocationDiscovered("F");
    mNotebook.MarkLocationDiscovered("Nowhere");
    EXPECT_EQ(mNotebook.GetDiscoveredChapters(), (std::vector<std::string>{"2", "4"}));
    mNotebook.MarkLocationCompleted("F");
    EXPECT_EQ(mProfile->GetVar("NOTEBOOK_LOC_COMPL_F", ""), "1");
    mNotebook.MarkLocationDiscovered("F");
    EXPECT_FALSE(mNotebook.GetLocations()[14].completed);
    EXPECT_EQ(mProfile->GetVar("NOTEBOOK_LOC_COMPL_F", ""), "1");
}

TEST_F(NotebookInfoTest, NotesAreKeptOnceByNameAndCollectedByKind)
{
    mNotebook.AddNote(2, "B", "trace1", L"ślad");
    mNotebook.AddNote(4, "A", "obs1", L"obserwacja");
    // The name alone decides what is a duplicate: another location and text do not make this a new
    // note, so the first text stays and "letter" becomes the third note.
    mNotebook.AddNote(2, "A", "trace1", L"again");
    mNotebook.AddNote(1, "B", "letter", L"list\n");
    ASSERT_EQ(mNotebook.GetNotes().size(), 3u);
    EXPECT_EQ(mProfile->GetVar("NOTEBOOK_NOTE_0_NAME", ""), "trace1");
    EXPECT_EQ(mProfile->GetVar("NOTEBOOK_NOTE_1_NAME", ""), "obs1");
    // The location is stored as its number, and B is 1.
    EXPECT_EQ(mProfile->GetVar("NOTEBOOK_NOTE_0_LOC", ""), "1");
    EXPECT_EQ(mProfile->GetVar("NOTEBOOK_NOTE_1_TYPE", ""), "4");
    EXPECT_EQ(mProfile->GetWideString("NOTEBOOK_NOTE_0_CONTENT", L""), L"ślad");

    std::vector<std::string> names;
    // The kinds are bits of a mask: 6 is 2 + 4 and takes the trace and the observation but not the
    // letter of kind 1. Both A and B belong to chapter 1, and the notes come in the order they
    // were added.
    EXPECT_EQ(mNotebook.CollectNotes("1", 6, names), (std::vector<std::wstring>{L"ślad", L"obserwacja"}));
    EXPECT_EQ(names, (std::vector<std::string>{"trace1", "obs1"}));
    EXPECT_EQ(mNotebook.CollectNotes("1", 1, names), (std::vector<std::wstring>{L"list\n"}));
    EXPECT_TRUE(mNotebook.CollectNotes("2", 7, names).empty());

    std::string location, name;
    int kind = 0;
    ASSERT_TRUE(mNotebook.GetLastNote(location, name, kind));
    EXPECT_EQ(location, "B");
    EXPECT_EQ(name, "letter");
    EXPECT_EQ(kind, 1);
}

TEST_F(NotebookInfoTest, LoadingFromTheProfileStopsAtTheFirstGap)
{
    // Only note 1 exists, so reading finds nothing at 0 and stops there.
    mProfile->SetVar("NOTEBOOK_NOTE_1_NAME", "second");
    mNotebook.LoadFromProfile();
    EXPECT_TRUE(mNotebook.GetNotes().empty());
    std::string location, name;
    int kind = 7;
    EXPECT_FALSE(mNotebook.GetLastNote(location, name, kind));
    // With no notes the call returns false and leaves the caller's value as it was.
    EXPECT_EQ(kind, 7);

    mProfile->SetVar("NOTEBOOK_NOTE_0_NAME", "first");
    mProfile->SetVarBool("NOTEBOOK_LOC_DISCOV_E2", true);
    mNotebook.LoadFromProfile();
    ASSERT_EQ(mNotebook.GetNotes().size(), 2u);
    // No content was stored for note 0, so its text is the default, "empty".
    EXPECT_EQ(mNotebook.GetNotes()[0].text, L"empty");
    EXPECT_EQ(mNotebook.GetEntries(), (std::vector<std::string>{"E2"}));

    // A note named "empty" is stored but ends the list when read back.
    mNotebook.AddNote(2, "A", "empty", L"x");
    mNotebook.AddNote(2, "A", "after", L"y");
    mNotebook.LoadFromProfile();
    // The two new notes are stored as 2 and 3. Reading stops at 2, so "after" is lost as well.
    EXPECT_EQ(mNotebook.GetNotes().size(), 2u);
}

// Locations that match nothing, in the notebook or in a hand-edited profile, count as no location.
TEST_F(NotebookInfoTest, LocationIndexesOutOfRangeCountAsNoLocation)
{
    // A note for an unknown location is still kept; only its location comes back as an empty name.
    mNotebook.AddNote(2, "Nowhere", "lost", L"?");
    std::string location = "x", name;
    int kind = 0;
    ASSERT_TRUE(mNotebook.GetLastNote(location, name, kind));
    EXPECT_EQ(location, "");
    // Far beyond the last location number. The note loads, but the loop below must not find its
    // text "?" under any chapter, even with mask 7 for kinds 1, 2 and 4.
    mProfile->SetVarInt("NOTEBOOK_NOTE_0_LOC", 5000);
    mProfile->SetVar("NOTEBOOK_NOTE_1_NAME", "bad");
    mProfile->SetVar("NOTEBOOK_NOTE_1_LOC", "not a number");
    mNotebook.LoadFromProfile();
    ASSERT_EQ(mNotebook.GetNotes().size(), 2u);
    ASSERT_TRUE(mNotebook.GetLastNote(location, name, kind));
    EXPECT_EQ(location, "A"); // the default index 0
    std::vector<std::string> names;
    for (const char* chapter : {"1", "2", "3", "4", "5", "6", "7", "8"})
        for (const std::wstring& text : mNotebook.CollectNotes(chapter, 7, names))
            EXPECT_NE(text, L"?");

    // Chapter "99" was never registered, so Z has no chapter to report, even after it is marked as
    // discovered.
    const char* stray[] = {"Z"};
    mNotebook.AddLocations("99", stray, 1);
    mNotebook.MarkLocationDiscovered("Z");
    EXPECT_EQ(mNotebook.FindEntry("Z"), "");
    EXPECT_TRUE(mNotebook.GetDiscoveredChapters().empty());
}
} // namespace
