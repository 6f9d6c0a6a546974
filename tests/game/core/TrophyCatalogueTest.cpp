/*
 * Checks the nineteen trophies of a profile from their creation, through the reset at the end of a
 * game, to a round trip through the profile files. A table of expected rows, indexed by trophy id,
 * drives the test of the defaults. Other tests read thresholds through one flattening helper and
 * compare whole profiles as lists of snapshots built on it. Trophies are driven either by direct
 * listener calls or through the profile's statistics collector. The points table and the
 * announcement queue live outside the profile, so tests set or empty them before the step that
 * depends on them.
 */
#include "TrophyTestSupport.h"

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"
#include "framework/base/StringHelpers.h"
#include "game/core/GameStatsCollector.h"
#include "game/core/NewTrophyQueue.h"
#include "game/core/ProfileFiles.h"
#include "game/core/ProgressTrophies.h"
#include "game/core/TimeTrophies.h"
#include "game/core/TrophyCatalogue.h"

#include "support/TempDir.h"

#include <boost/serialization/list.hpp>

#include <fstream>
#include <limits>
#include <sstream>
#include <typeinfo>

using namespace CoreTest;

namespace
{
// One catalogue row as a new profile gets it with the default thresholds.
struct Row
{
    // Compared with the typeid of the created object, so a class merely derived from the expected
    // one does not match. Holding a reference is fine because type_info objects last until the
    // program ends.
    const std::type_info& type;
    const char* name;
    const char* desc;
    const char* icon;
    // The key of the points table, which is separate from the trophy's name: TROPHIES_ARCH1 takes
    // its points from JUNIOR_ARCH_TROPHY.
    const char* pointsKey;
    int required;
    float time; // 0 for the counting kinds
    int occurs; // -1 for the classes without chances
    // Empty where ThresholdsOf is expected to report no minigame name, as for the sliders row.
    const char* minigame;
};

// The position of a row is the trophy's id, and the tests below use these positions as bare
// numbers (6 is the tube row, 12 the first hunter row). Inserting a row anywhere but at the end
// shifts them, and the count of nineteen is repeated in the tests.
const Row kRows[] = {
    {typeid(ArchTrophy), "TROPHIES_ARCH1", "TROPHIES_ARCH1_INFO", "IMAGE_TROP_ARCH1", "JUNIOR_ARCH_TROPHY", 7,
     0, -1, ""},
    {typeid(ArchTrophy), "TROPHIES_ARCH2", "TROPHIES_ARCH2_INFO", "IMAGE_TROP_ARCH2",
     "EXPERIENCED_ARCH_TROPHY", 14, 0, -1, ""},
    {typeid(ArchTrophy), "TROPHIES_ARCH3", "TROPHIES_ARCH3_INFO", "IMAGE_TROP_ARCH3", "MASTER_ARCH_TROPHY",
     30, 0, -1, ""},
    {typeid(AAFATrophy), "TROPHIES_TRAP", "TROPHIES_TRAP_INFO", "IMAGE_TROP_TRAP", "TRAP_MASTER_TROPHY", 2, 0,
     -1, "TrapMiniGame"},
    {typeid(SlidersTrophy), "TROPHIES_SLIDERS", "TROPHIES_SLIDERS_INFO", "IMAGE_TROP_SLIDERS",
     "SLIDERS_MASTER_TROPHY", 3, 0, -1, ""},
    {typeid(EMUTTrophy), "TROPHIES_LABIRYNTH", "TROPHIES_LAB_INFO", "IMAGE_TROP_LABIRYNTH",
     "LABIRYNTH_MASTER_TROPHY", 2, 120.0f, 2, "TLabirynth"},
    {typeid(EMUTTrophy), "TROPHIES_TUBE", "TROPHIES_TUBE_INFO", "IMAGE_TROP_TUBE",
     "TUBE_DRAFTING_MASTER_TROPHY", 1, std::numeric_limits<float>::max(), 3, "TRotateGame"},
    {typeid(ELUTTrophy), "TROPHIES_RIDDLE", "TROPHIES_RIDDLE_INFO", "IMAGE_TROP_RIDDLE",
     "RIDDLE_MASTER_TROPHY", 12, 80.0f, 12, "TRiddleGame"},
    {typeid(NoMistakeTrophy), "TROPHIES_SOUNDS", "TROPHIES_SOUNDS_INFO", "IMAGE_TROP_SOUNDS",
     "SOUNDS_MASTER_TROPHY", 11, 0, -1, "TH1OrderGame"},
    {typeid(NoMistakeTrophy), "TROPHIES_CRYS", "TROPHIES_CRYS_INFO", "IMAGE_TROP_CRYST",
     "CRYSTAL_CANNOISSEUR_TROPHY", 3, 0, -1, "TMemoBoard"},
    {typeid(FishTrophy), "TROPHIES_FISH", "TROPHIES_FISH_INFO", "IMAGE_TROP_FISH", "FISH_EXPERT_TROPHY", 8, 0,
     16, ""},
    {typeid(AMUTTrophy), "TROPHIES_WHEEL", "TROPHIES_WHEEL_INFO", "IMAGE_TROP_WHEEL", "WHEEL_MASTER_TROPHY",
     1, 300.0f, -1, "TMinigameWheels2D"},
    {typeid(HoUnderTimeTrophy), "TROPHIES_HUNTER1", "TROPHIES_HUNTER1_INFO", "IMAGE_TROP_HUNTER1",
     "JUNIOR_TREASURE_HUNTER_TROPHY", 1, 60.0f, -1, ""},
    {typeid(AllHoUnderTimeTrophy), "TROPHIES_HUNTER2", "TROPHIES_HUNTER2_INFO", "IMAGE_TROP_HUNTER2",
     "MASTER_TREASURE_HUNTER_TROPHY", 3, 300.0f, -1, ""},
    {typeid(MayaTrophy), "TROPHIES_MAYA1", "TROPHIES_MAYA1_INFO", "IMAGE_TROP_MAYA1", "MAYA_JUNIOR_TROPHY",
     10, 0, -1, ""},
    {typeid(MayaTrophy), "TROPHIES_MAYA2", "TROPHIES_MAYA2_INFO", "IMAGE_TROP_MAYA2", "MAYA_MASTER_TROPHY",
     40, 0, -1, ""},
    {typeid(TracesTrophy), "TROPHIES_EAGLE", "TROPHIES_EAGLE_INFO", "IMAGE_TROP_EAGLE", "EAGLE_EYE_TROPHY", 4,
     0, -1, ""},
    {typeid(SpeedTrophy), "TROPHIES_RUNNER", "TROPHIES_RUNNER_INFO", "IMAGE_TROP_RUNNER", "RUNNER_TROPHY", 2,
     120.0f, -1, ""},
    {typeid(SpeedTrophy), "TROPHIES_SPRINTER", "TROPHIES_SPRINTER_INFO", "IMAGE_TROP_SPRINTER",
     "SPRINTER_TROPHY", 5, 300.0f, -1, ""},
};

// The thresholds of any trophy, read through its kind and class.
struct Thresholds
{
    // Stays -1 when a trophy matches none of the three kinds, which no row of the table expects,
    // so such a trophy fails the comparison.
    int required = -1;
    float time = 0;
    int occurs = -1;
    std::string minigame;
    int total = 0;
    // Filled for the summed kind alone; a kind that judges each game separately has no running
    // time and leaves it at 0.
    float totalTime = 0;
    bool stageFailed = false;

    // The floats are compared exactly. For the file round trip this means that even the tube
    // trophy's time, the largest float, has to come back from the text unchanged.
    bool operator==(const Thresholds&) const = default;
};

// The casts are independent tests rather than an else chain because a trophy matches more than one
// of them: a fish trophy takes its required count from its kind, then its chances and stage flag
// from its own class.
Thresholds ThresholdsOf(Trophy& trophy)
{
    Thresholds t;
    if (auto* p = dynamic_cast<ProgressTrophy*>(&trophy))
    {
        t.required = p->GetRequired();
        t.total = p->GetTotal();
    }
    if (auto* s = dynamic_cast<TimeSumTrophy*>(&trophy))
    {
        t.required = s->GetRequired();
        t.time = s->GetRequiredTime();
        t.total = s->GetTotal();
        t.totalTime = s->GetTotalTime();
    }
    if (auto* e = dynamic_cast<TimeEachTrophy*>(&trophy))
    {
        t.required = e->GetRequired();
        t.time = e->GetRequiredTime();
        t.total = e->GetTotal();
    }
    if (auto* f = dynamic_cast<FishTrophy*>(&trophy))
    {
        t.occurs = f->GetOccurs();
        t.stageFailed = f->IsStageFailed();
    }
    if (auto* e = dynamic_cast<EMUTTrophy*>(&trophy))
    {
        t.occurs = e->GetOccurs();
        t.minigame = e->GetMinigame();
    }
    if (auto* l = dynamic_cast<ELUTTrophy*>(&trophy))
    {
        t.occurs = l->GetOccurs();
        t.minigame = l->GetMinigame();
    }
    if (auto* n = dynamic_cast<NoMistakeTrophy*>(&trophy))
        t.minigame = n->GetMinigame();
    if (auto* a = dynamic_cast<AAFATrophy*>(&trophy))
        t.minigame = a->GetMinigame();
    if (auto* w = dynamic_cast<AMUTTrophy*>(&trophy))
        t.minigame = w->GetMinigame();
    return t;
}

// The index is a place in the list, which equals the id only in a freshly filled profile. Both
// at() and the reference cast throw on a bad index or type, so a wrong list ends the test with an
// error instead of reading a bad object.
TrophyBase& At(const boost::shared_ptr<PlayerProfile>& profile, std::size_t index)
{
    return dynamic_cast<TrophyBase&>(*profile->GetTrophies().at(index));
}

// Keeps the order of the list, so comparing the result checks where trophies stand as well as
// which ones are present.
std::vector<int> Ids(const boost::shared_ptr<PlayerProfile>& profile)
{
    std::vector<int> ids;
    for (const auto& trophy : profile->GetTrophies())
        ids.push_back(trophy->GetID());
    return ids;
}

class TrophyCatalogueTest : public TrophyFixture
{
protected:
    // A path where no test here writes a file; passing it asks CreateTrophies for the built-in
    // thresholds.
    std::string Missing() const { return (mDir.Path() / "properties" / "Trophies.xml").string(); }

    // Puts the given var elements inside a complete scene document, so that a test states just the
    // thresholds it changes.
    std::string WriteDefinitions(const std::string& variables)
    {
        const std::string path = (mDir.Path() / "Trophies.xml").string();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the path is handed to a reader.
        std::ofstream(path)
            << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"Trophies\">\n<root/>\n"
               "<variables>\n"
            << variables << "</variables>\n</scene>\n";
        return path;
    }
};

TEST_F(TrophyCatalogueTest, WithoutDefinitionsANewProfileGetsTheNineteenDefaults)
{
    // Set before the trophies are created, since they take their points at creation. Three of the
    // nineteen keys get a value, one of them an explicit 0, to tell a stored zero from a key that
    // is absent.
    App().SetGlobalIntVars(
        {{"JUNIOR_ARCH_TROPHY", 1000}, {"SPRINTER_TROPHY", 5000}, {"FISH_EXPERT_TROPHY", 0}});
    CreateTrophies(mProfile, Missing());
    ASSERT_EQ(mProfile->GetTrophies().size(), 19u);
    for (int id = 0; id < 19; ++id)
    {
        const Row& row = kRows[id];
        SCOPED_TRACE(row.name);
        TrophyBase& trophy = At(mProfile, std::size_t(id));
        // Applied to a reference of a polymorphic type, typeid gives the class of the actual
        // object, not TrophyBase.
        EXPECT_EQ(typeid(trophy), row.type);
        EXPECT_EQ(trophy.GetID(), id);
        EXPECT_EQ(trophy.GetNameId(), row.name);
        EXPECT_EQ(trophy.GetDescriptionId(), row.desc);
        EXPECT_EQ(trophy.GetIconId(), row.icon);
        EXPECT_EQ(trophy.GetIcon(), nullptr); // found only once the profile is written or read
        EXPECT_FALSE(trophy.IsFinished() || trophy.IsFailed());
        const Thresholds t = ThresholdsOf(trophy);
        EXPECT_EQ(t.required, row.required);
        EXPECT_EQ(t.time, row.time);
        EXPECT_EQ(t.occurs, row.occurs);
        EXPECT_EQ(t.minigame, row.minigame);
        EXPECT_EQ(t.total, 0);
        const std::string key = row.pointsKey;
        // A std::string makes the == below compare characters; two const char pointers would
        // compare addresses. The sixteen keys missing from the table are expected to give -66.
        const int points = key == "JUNIOR_ARCH_TROPHY"   ? 1000
                           : key == "SPRINTER_TROPHY"    ? 5000
                           : key == "FISH_EXPERT_TROPHY" ? 0
                                                         : -66;
        EXPECT_EQ(trophy.GetPoints(), points);
    }
}

// Having no table at all differs from having one that lacks the key: here each trophy is worth 1
// point, while a missing key in an existing table gives -66.
TEST_F(TrophyCatalogueTest, PointsAreOneWithoutAPointsTable)
{
    CreateTrophies(mProfile, Missing());
    ASSERT_EQ(mProfile->GetTrophies().size(), 19u);
    for (std::size_t i = 0; i < 19; ++i)
        EXPECT_EQ(At(mProfile, i).GetPoints(), 1);
}

TEST_F(TrophyCatalogueTest, DefinitionsOverrideTheThresholdsTheyName)
{
    // What a bare name sets depends on the trophy: the count for TROPHIES_ARCH2, but the time
    // limit for TROPHIES_HUNTER1. The suffixes _TIME, _OCCURS and _COUNT address one threshold
    // each, so SPRINTER_COUNT moves the count to 7 and leaves the limit at 300.
    const std::string path = WriteDefinitions("<var name=\"TROPHIES_ARCH2\" value=\"5\"/>\n"
                                              "<var name=\"TROPHIES_TUBE_TIME\" value=\"42.5\"/>\n"
                                              "<var name=\"TROPHIES_TUBE_OCCURS\" value=\"9\"/>\n"
                                              "<var name=\"TROPHIES_HUNTER1\" value=\"33.25\"/>\n"
                                              "<var name=\"TROPHIES_FISH_OCCURS\" value=\"20\"/>\n"
                                              "<var name=\"TROPHIES_SPRINTER_COUNT\" value=\"7\"/>\n");
    CreateTrophies(mProfile, path);
    ASSERT_EQ(mProfile->GetTrophies().size(), 19u);
    EXPECT_EQ(ThresholdsOf(At(mProfile, 1)).required, 5);
    // A neighbour not named in the file keeps its default, as do the other thresholds of a trophy
    // that is named in part.
    EXPECT_EQ(ThresholdsOf(At(mProfile, 0)).required, 7);
    EXPECT_EQ(ThresholdsOf(At(mProfile, 6)).time, 42.5f);
    EXPECT_EQ(ThresholdsOf(At(mProfile, 6)).occurs, 9);
    EXPECT_EQ(ThresholdsOf(At(mProfile, 6)).required, 1);
    EXPECT_EQ(ThresholdsOf(At(mProfile, 12)).time, 33.25f);
    EXPECT_EQ(ThresholdsOf(At(mProfile, 12)).required, 1);
    EXPECT_EQ(At(mProfile, 12).GetNameId(), "TROPHIES_HUNTER1");
    EXPECT_EQ(ThresholdsOf(At(mProfile, 10)).occurs, 20);
    EXPECT_EQ(ThresholdsOf(At(mProfile, 10)).required, 8);
    EXPECT_EQ(ThresholdsOf(At(mProfile, 18)).required, 7);
    EXPECT_EQ(ThresholdsOf(At(mProfile, 18)).time, 300.0f);
}

TEST_F(TrophyCatalogueTest, ABrokenDefinitionsFileLeavesTheDefaults)
{
    // The clip element is still open when root closes, and the document ends early. It does
    // contain a readable value of 2 for the first trophy, yet the default of 7 must hold, so
    // nothing from a malformed file may be applied.
    const std::string path = (mDir.Path() / "Broken.xml").string();
    std::ofstream(path)
        << "<scene><root><clip name=\"a\"></root><variables><var name=\"TROPHIES_ARCH1\" value=\"2\"/>";
    CreateTrophies(mProfile, path);
    ASSERT_EQ(mProfile->GetTrophies().size(), 19u);
    EXPECT_EQ(ThresholdsOf(At(mProfile, 0)).required, 7);
}

TEST_F(TrophyCatalogueTest, CreatingTwiceAddsNothingAndKeepsState)
{
    CreateTrophies(mProfile, Missing());
    auto& arch = dynamic_cast<ArchTrophy&>(At(mProfile, 0));
    sLevelInfo level = Level("TLocationA");
    arch.ObservableFound(level);
    // Copies the shared pointers, so the later comparison is one of object identity: equal lists
    // mean the same trophies, not equal replacements. The copy also keeps the trophies alive when
    // some are removed further down.
    const auto first = mProfile->GetTrophies();
    CreateTrophies(mProfile, Missing());
    EXPECT_EQ(mProfile->GetTrophies(), first);
    EXPECT_EQ(arch.GetTotal(), 1);

    // A profile lacking some ids (written before they were in the catalogue) gets only those.
    mProfile->RemoveTrophiesIf([](const Trophy& t) { return const_cast<Trophy&>(t).GetID() % 5 == 0; });
    // Ids 0, 5, 10 and 15 are the multiples of five below nineteen, and 19 - 4 = 15.
    EXPECT_EQ(mProfile->GetTrophies().size(), 15u);
    CreateTrophies(mProfile, Missing());
    // The missing ids are appended in rising order behind the ones that stayed, so from here on a
    // trophy's place no longer equals its id.
    EXPECT_EQ(Ids(mProfile),
              (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14, 16, 17, 18, 0, 5, 10, 15}));
}

TEST_F(TrophyCatalogueTest, EndOfGameResetKeepsFinishedTrophiesFirstAndRenewsTheRest)
{
    App().SetGlobalIntVars({{"TRAP_MASTER_TROPHY", 10}});
    CreateTrophies(mProfile, Missing());
    // Finished in the order 5, 2 on purpose: the reset is expected to list them as 2, 5, which is
    // their list order and not the order of finishing.
    At(mProfile, 5).Finish();
    At(mProfile, 2).Finish();
    At(mProfile, 3).Fail();
    auto& maya = dynamic_cast<MayaTrophy&>(At(mProfile, 14));
    sLevelInfo level = Level("TLocationA");
    maya.CorrectItemAction(level);
    // Owning copies keep the old objects alive past the reset. Without them the new trophy could
    // be given the freed address, and the identity check below would prove nothing.
    const boost::shared_ptr<Trophy> oldMaya = mProfile->GetTrophies()[14];
    const boost::shared_ptr<Trophy> oldLab = mProfile->GetTrophies()[5];

    // The points table changed since: only the renewed trophies take the new points.
    App().SetGlobalIntVars({{"TRAP_MASTER_TROPHY", 20}});
    ResetUnfinishedTrophies(mProfile, WriteDefinitions("<var name=\"TROPHIES_MAYA1\" value=\"2\"/>\n"));
    // The two finished trophies come first, then the others by id. Id 3 therefore sits at place 4,
    // while id 14 is back at place 14 because both finished ids are below it.
    EXPECT_EQ(Ids(mProfile),
              (std::vector<int>{2, 5, 0, 1, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(mProfile->GetTrophies()[1], oldLab);
    EXPECT_TRUE(At(mProfile, 0).IsFinished());
    EXPECT_TRUE(At(mProfile, 1).IsFinished());
    TrophyBase& trap = At(mProfile, 4);
    EXPECT_EQ(trap.GetID(), 3);
    EXPECT_FALSE(trap.IsFailed()); // a failed trophy comes back fresh
    EXPECT_EQ(trap.GetPoints(), 20);
    auto& freshMaya = dynamic_cast<MayaTrophy&>(At(mProfile, 14));
    EXPECT_NE(&freshMaya, oldMaya.get());
    EXPECT_EQ(freshMaya.GetTotal(), 0);
    // The reset reads the definitions again, so the renewed trophy needs 2 where the default was
    // 10.
    EXPECT_EQ(freshMaya.GetRequired(), 2);

    // Only the trophies on the list hear the statistics now.
    FakeScreen screen("TLocationA", 1);
    GameStatsCollector& stats = *mProfile->GetStats();
    stats.LevelStart(screen);
    stats.ItemAction(true);
    EXPECT_EQ(freshMaya.GetTotal(), 1);
    // The old trophy got its 1 from the direct call before the reset. Had it still been listening
    // to the collector, it would now read 2.
    EXPECT_EQ(dynamic_cast<MayaTrophy&>(*oldMaya).GetTotal(), 1);
}

// Everything a trophy holds, for comparing a profile before writing and after reading.
struct Snapshot
{
    // The typeid name, whose spelling depends on the compiler. It is compared only within one run,
    // so that does not matter.
    std::string type;
    int id;
    bool finished;
    bool failed;
    int points;
    std::string name;
    std::string desc;
    // The id of the icon, not the image pointer: the pointer is null until the profile is written
    // or read, so including it would make the two snapshots differ.
    std::string icon;
    Thresholds thresholds;

    bool operator==(const Snapshot&) const = default;
};

std::vector<Snapshot> SnapshotOf(const boost::shared_ptr<PlayerProfile>& profile)
{
    std::vector<Snapshot> out;
    for (const auto& trophy : profile->GetTrophies())
    {
        auto& base = dynamic_cast<TrophyBase&>(*trophy);
        out.push_back({typeid(base).name(), base.GetID(), base.IsFinished(), base.IsFailed(),
                       base.GetPoints(), base.GetNameId(), base.GetDescriptionId(), base.GetIconId(),
                       ThresholdsOf(base)});
    }
    return out;
}

TEST_F(TrophyCatalogueTest, ProfileFilesKeepStatesCountersAndThresholds)
{
    // Only the fish icon exists as an image. The crystal trophy at place 9 shows that an icon that
    // cannot be found leaves a null pointer, while its id is still written.
    Plox::Image* fishIcon = ProvideImage("IMAGE_TROP_FISH", 64, 48);
    App().SetGlobalIntVars({{"FISH_EXPERT_TROPHY", 750}});
    CreateTrophies(mProfile, WriteDefinitions("<var name=\"TROPHIES_RIDDLE_TIME\" value=\"55.5\"/>\n"));
    // Calls a listener method on one trophy directly, bypassing the collector, so that no other
    // trophy reacts to the event. Each call gets its own level record because the listener takes
    // it by non-const reference.
    auto event =
        [](Trophy& trophy, void (StatsListener::*what)(sLevelInfo&), const char* name, float time = 0)
    {
        sLevelInfo level = Level(name);
        level.mfTime = time;
        (trophy.*what)(level);
    };
    const auto& list = mProfile->GetTrophies();
    event(*list[0], &StatsListener::ObservableFound, "TLocationA");
    event(*list[0], &StatsListener::ObservableFound, "TLocationA");
    event(*list[3], &StatsListener::MinigameWon, "TrapMiniGame");
    event(*list[3], &StatsListener::Reset, "TrapMiniGame");                     // failed, count kept
    event(*list[5], &StatsListener::MinigameWon, "TLabirynth", 30.0f);          // one of two, a chance used
    // The 60 seconds fail because the definitions above lowered the limit to 55.5; under the
    // default of 80 this level would have counted.
    event(*list[7], &StatsListener::MinigameLevelWon, "TRiddleGame", 60.0f);    // too slow: failed
    event(*list[10], &StatsListener::MinigameLevelWon, "TwoMatchingMinigame");  // one stage
    event(*list[10], &StatsListener::IncorrectMove, "TwoMatchingMinigame");     // stage failed, count 0
    event(*list[11], &StatsListener::MinigameWon, "TMinigameWheels2D", 100.0f); // finished
    event(*list[17], &StatsListener::LevelEnd, "TLocationB", 50.0f);            // sum 50 of 120
    // Taken after the last event and before saving, so it holds exactly the state that the files
    // have to preserve.
    const std::vector<Snapshot> before = SnapshotOf(mProfile);
    EXPECT_TRUE(before[11].finished);
    EXPECT_TRUE(before[3].failed);
    EXPECT_TRUE(before[7].failed);
    EXPECT_TRUE(before[10].thresholds.stageFailed);
    EXPECT_EQ(before[17].thresholds.totalTime, 50.0f);

    ASSERT_TRUE(SaveProfileFiles("Profile_01"));
    // Writing looks the icons up.
    EXPECT_EQ(At(mProfile, 10).GetIcon(), fishIcon);
    EXPECT_EQ(At(mProfile, 9).GetIcon(), nullptr);
    // The finished wheel trophy queued this. Without an entry here, the check for an empty queue
    // after loading would pass for no reason.
    ASSERT_FALSE(NewTrophyQueue().empty());

    ClearCurrentProfile();
    ASSERT_TRUE(LoadProfileFiles("Profile_01"));
    const auto loaded = GetCurrentProfile();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(SnapshotOf(loaded), before);
    EXPECT_EQ(At(loaded, 10).GetIcon(), fishIcon);
    EXPECT_TRUE(NewTrophyQueue().empty()); // announcements of the replaced profile are dropped

    // Looks at the written bytes because a round trip alone would still succeed if an element were
    // renamed in both writer and reader, leaving existing profiles unreadable. The 15 is the
    // default of 16 fish chances less the one used above.
    const std::string xml = PloxTest::ReadFileBytes(ProfileFilePath("Profile_01"));
    for (const char* part :
         {"class_name=\"FishTrophy\"", "class_name=\"AllHoUnderTimeTrophy\"", "<ProgressTrophy",
          "<TimeSumTrophy", "<TimeEachTrophy", "<m_occurs>15</m_occurs>", "<m_stageFailed>1</m_stageFailed>",
          "<sMinigame>TRiddleGame</sMinigame>", "<sIcoName>IMAGE_TROP_CRYST</sIcoName>",
          "<iPoints>750</iPoints>"})
        EXPECT_NE(xml.find(part), std::string::npos) << part;
    // The fish trophy's own fields follow its kind element, chances first.
    EXPECT_LT(xml.find("</ProgressTrophy>", xml.find("class_name=\"FishTrophy\"")),
              xml.find("<m_occurs>15</m_occurs>"));

    // The loaded trophies listen to the loaded profile's statistics.
    FakeScreen screen("TLocationA", 1);
    loaded->GetStats()->LevelStart(screen);
    loaded->GetStats()->ObservableFound();
    // Two observables were counted before saving, and this event adds the third.
    EXPECT_EQ(ThresholdsOf(At(loaded, 0)).total, 3);
    // A loaded sliders trophy, whose record names no minigame, still watches its own.
    FakeScreen sliders("SlidersMinigame", 2);
    loaded->GetStats()->LevelStart(sliders);
    // MinigameEnd takes no name; the screen passed to LevelStart just before it says which
    // minigame was won.
    loaded->GetStats()->MinigameEnd(true);
    EXPECT_EQ(ThresholdsOf(At(loaded, 4)).total, 1);
}

TEST_F(TrophyCatalogueTest, TheAnnouncementQueueTravelsInTheLocationState)
{
    AnnounceTrophy(L"Pierwszy", 1);
    // The last character lies outside the Latin ranges, so storing one byte per character would
    // lose it.
    AnnounceTrophy(L"Drugi \u4e16", 2);
    // Moved away from the starting value of 1 so that loading has to restore the timer; the second
    // entry keeps its 1.
    NewTrophyQueue().front()->fTimer = 0.0f;
    std::stringstream stream;
    {
        // Scoped so that the archive is destroyed, and has nothing left to write, before the
        // stream's contents are taken.
        Plox::BinaryOArchive ar(stream);
        ar << boost::serialization::make_nvp("queue", NewTrophyQueue());
    }
    // Emptied so that the two entries found later can come only from the archive.
    ClearNewTrophyQueue();
    // A named copy, because the reading archive is given just a pointer and a size and the buffer
    // has to outlive it.
    const std::string bytes = stream.str();
    Plox::BinaryIArchive in(bytes.data(), bytes.size());
    in >> boost::serialization::make_nvp("queue", NewTrophyQueue());
    ASSERT_EQ(NewTrophyQueue().size(), 2u);
    EXPECT_EQ(NewTrophyQueue().front()->sText, L"Pierwszy");
    EXPECT_EQ(NewTrophyQueue().front()->fTimer, 0.0f);
    EXPECT_EQ(NewTrophyQueue().back()->sText, L"Drugi \u4e16");
    EXPECT_EQ(NewTrophyQueue().back()->fTimer, 1.0f);
}
} // namespace
