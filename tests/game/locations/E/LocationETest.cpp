// Location E's class on the sample data: its set-up (objects, items, the hint list of the text's
// own table), its registered names, its saved record read back by a new instance, the states it
// refuses, the ambient chains, which stay single however often the location is shown, and the
// refusals of items used where they do not belong.
#include "LocationETestSupport.h"

#include "framework/archive/FunctionInfo.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/core/TakeUseHints.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace LocationETest
{

// The hint list as the text gives it: kind, id, sub-scene (0 to 4), item or object, target, count.
using Kind = GameAppTest::HintKind;
using TextHint = GameAppTest::TextHintRow;
// The seventh column is the condition, written over the ids of other hints: "!6" holds while hint
// 6 is not done, "30 & 40" once both are done, "(6 | 5) & 65" once 65 and one of the two cuts are
// done. Row order matters as much as content, because IndexOfHint turns a row's position into an
// index into the location's own hint list. Ids are not sorted, 35 stands before 31, and the
// Location rows at the end share id 0.
const TextHint kTextHints[] = {
    {Kind::Use, 5, 0, "Machete", "E1Table", 1, "!6"},
    {Kind::Use, 6, 0, "Machete", "E1Button", 1, "!5"},
    {Kind::Pick, 10, 0, "Statute", "", 1, ""},
    {Kind::Pick, 20, 0, "Scale", "", 1, ""},
    {Kind::Click, 30, 0, "E1Stones", "", 1, ""},
    {Kind::Pick, 35, 0, "Rock", "", 99999, ""},
    {Kind::Pick, 31, 1, "Hammer", "", 1, ""},
    {Kind::Use, 40, 1, "Scale", "E2Balance", 1, "20"},
    {Kind::Use, 50, 1, "Rock", "E2Balance", 1, "30 & 40"},
    {Kind::Use, 60, 1, "Hammer", "E2Balance", 5, "31 & 50"},
    {Kind::Pick, 65, 1, "BetterRock", "", 1, ""},
    {Kind::Use, 70, 0, "BetterRock", "E1Button", 1, "(6 | 5) & 65"},
    {Kind::Use, 80, 1, "Machete", "E2Root", 1, ""},
    {Kind::Use, 90, 0, "RootStick", "E1Branch", 1, "80"},
    {Kind::Pick, 91, 4, "G1", "", 1, ""},
    {Kind::Pick, 92, 4, "G2", "", 1, ""},
    {Kind::Pick, 93, 4, "G3", "", 1, ""},
    {Kind::Pick, 94, 4, "G4", "", 1, ""},
    {Kind::Pick, 95, 4, "Y1", "", 1, ""},
    {Kind::Pick, 96, 4, "Y2", "", 1, ""},
    {Kind::Pick, 97, 4, "Y3", "", 1, ""},
    {Kind::Pick, 98, 4, "Y4", "", 1, ""},
    {Kind::Click, 100, 0, "E1Lianas", "", 1, "90"},
    {Kind::Pick, 101, 4, "R1", "", 1, ""},
    {Kind::Pick, 102, 4, "R2", "", 1, ""},
    {Kind::Pick, 103, 4, "R3", "", 1, ""},
    {Kind::Pick, 104, 4, "R4", "", 1, ""},
    {Kind::Pick, 105, 4, "RR1", "", 1, ""},
    {Kind::Pick, 106, 4, "RR2", "", 1, ""},
    {Kind::Pick, 107, 4, "RR3", "", 1, ""},
    {Kind::Pick, 108, 4, "RR4", "", 1, ""},
    {Kind::Pick, 110, 1, "Hat", "", 1, ""},
    {Kind::Click, 120, 0, "E1Gate1", "", 1, "70"},
    {Kind::Pick, 130, 2, "Bowl", "", 1, ""},
    {Kind::Use, 140, 2, "Statute", "E3Statute1", 1, ""},
    {Kind::Use, 150, 2, "Hat", "E3Statute2", 1, ""},
    {Kind::Use, 160, 2, "Fruits", "E3Statute2", 1, ""},
    {Kind::Use, 170, 1, "Bowl", "E2Stream", 1, "130"},
    {Kind::Use, 180, 2, "BowlWater", "E3Statute1", 1, ""},
    {Kind::Pick, 190, 2, "Figure", "", 1, "180 & 160 & 150 & 140"},
    {Kind::Click, 200, 0, "E1Gate3", "", 1, "190"},
    {Kind::Use, 205, 3, "Figure", "E4StoneShelf1", 1, "!210 & 190"},
    {Kind::Use, 210, 3, "Figure", "E4StoneShelf2", 1, "!205 & 190"},
    {Kind::Pick, 211, 3, "Bat1", "", 1, "205 | 210"},
    {Kind::Pick, 212, 3, "Bat2", "", 1, "205 | 210"},
    {Kind::Pick, 213, 3, "Bat3", "", 1, "205 | 210"},
    {Kind::Pick, 214, 3, "Bird1", "", 1, "205 | 210"},
    {Kind::Pick, 215, 3, "Bird2", "", 1, "205 | 210"},
    {Kind::Pick, 216, 3, "Bird3", "", 1, "205 | 210"},
    {Kind::Pick, 217, 3, "Spider1", "", 1, "205 | 210"},
    {Kind::Pick, 218, 3, "Spider2", "", 1, "205 | 210"},
    {Kind::Pick, 219, 3, "Spider3", "", 1, "205 | 210"},
    {Kind::Pick, 220, 3, "Axe", "", 1, ""},
    {Kind::Pick, 221, 3, "Snake1", "", 1, "205 | 210"},
    {Kind::Pick, 222, 3, "Snake2", "", 1, "205 | 210"},
    {Kind::Pick, 223, 3, "Snake3", "", 1, "205 | 210"},
    {Kind::Use, 230, 0, "Axe", "E1Root", 3, "220"},
    {Kind::Click, 240, 0, "E1Gate2", "", 99, "230"},
    {Kind::Location, 0, 0, "E1GotoE2", "", 0, ""},
    {Kind::Location, 0, 0, "E1Gate1", "", 0, ""},
    {Kind::Location, 0, 0, "E1Gate3", "", 0, ""},
    {Kind::Location, 0, 0, "E1Lianas", "", 0, ""},
    {Kind::Location, 0, 1, "E2GotoE1", "", 0, ""},
    {Kind::Location, 0, 2, "E3GotoE1", "", 0, ""},
    {Kind::Location, 0, 3, "E4GotoE1", "", 0, ""},
    {Kind::Location, 0, 4, "E5GotoE1", "", 0, ""},
};

// Maps the sub-scene numbers of the two tables, 0 to 4, to the location's own E1 to E5. The index
// is not checked, so callers must stay in that range. The result refers into the location and is
// valid only while the location lives.
TakeUseGamesBase::sSubGame& SubScene(TLocationE& location, int index)
{
    // The order of this array is what gives the numbers their meaning; swapping two entries would
    // send table rows to the wrong scene.
    TakeUseGamesBase::sSubGame* const all[] = {&location.GetE1(), &location.GetE2(), &location.GetE3(),
                                               &location.GetE4(), &location.GetE5()};
    return *all[index];
}

// Finds the row by a linear search, since ids have gaps and are out of order: id 40 gives 7, as
// seven rows stand before it. An unknown id gives the row count, one past the last row, so a
// caller that indexes with the result must pass an id that is in the table.
std::size_t IndexOfHint(int id)
{
    for (std::size_t i = 0; i < std::size(kTextHints); ++i)
        if (kTextHints[i].id == id)
            return i;
    return std::size(kTextHints);
}

// Checks the state right after entering, before anything is played. The test goes from the scenes
// to the starting values, the items, the arrows and pointers, the search lists and at last the
// whole hint list, so an early failure points at the lowest layer that broke.
TEST_F(LocationEFixture, TheSetUpBuildsTheObjectsItemsAndTheHintListOfTheText)
{
    const boost::shared_ptr<TLocationE> location = EnterE();
    ASSERT_TRUE(location);
    // A fatal check, because what follows looks up objects inside these scenes. The log text is
    // added to the message to show why a scene did not load.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(SubScene(*location, i).mScene->IsLoaded()) << "E" << i + 1 << " " << LogText();
    EXPECT_EQ(location->GetActiveSubGame(), &location->GetE1());
    EXPECT_TRUE(location->mbLianasOnTable);
    EXPECT_EQ(location->miHammerHitsLeft, 5);
    // Entering already counts as a visit to E1, so its mark is gone while the other four still
    // stand.
    EXPECT_FALSE(location->mbSceneUnvisited[0]);
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(location->mbSceneUnvisited[i]) << i;
    EXPECT_TRUE(Carried(*location, "Machete"));
    // Only the first entry spells out std::pair. The element type is deduced from it as a pair of
    // int and const char*, and the bare braces after it are converted to that type.
    for (const auto& [sub, item] : {std::pair{0, "Statute"}, {0, "Scale"}, {1, "Hammer"}, {1, "Hat"}, {2, "Bowl"},
                                    {2, "Figure"}, {3, "Bat1"}, {3, "Snake3"}, {4, "R1"}, {4, "Y4"}})
        EXPECT_TRUE(Lying(SubScene(*location, sub), item)) << item;
    // The E4 search's twelve items wait, not pickable, until the figure stands on a shelf.
    ASSERT_EQ(location->mE4HiddenItems.size(), 12u);
    // The size check above keeps this loop from passing on an empty list. Twelve matches the hint
    // rows 211 to 223 without 220, the Axe, which has no condition and is not one of the searched
    // items.
    for (const auto& item : location->mE4HiddenItems)
        EXPECT_FALSE(item->mbPickable) << item->msName;
    // The Figure lies in E3 from the start but must not be pickable yet; its hint, 190, waits for
    // the four uses 140, 150, 160 and 180.
    EXPECT_FALSE(Lying(location->GetE3(), "Figure")->mbPickable);
    // Checked for itself first, since two empty pointers would also pass the comparison on the
    // next line.
    EXPECT_TRUE(location->mButtonSlot);
    EXPECT_EQ(location->mButtonSlot, Find(location->GetE1(), "E1Button"));
    for (const auto* arrow : location->SavedArrows())
    {
        // The spare arrow is recognised by its address, not by being empty, so another arrow that
        // was left unset still fails the check below.
        if (arrow != &location->mSpareArrow)
        {
            EXPECT_TRUE(*arrow);
        }
    }
    EXPECT_FALSE(location->mSpareArrow);
    for (const auto& pointer : {location->mGatePointer1, location->mGatePointer2, location->mGatePointer3})
    {
        // The gate pointers must exist from the start but be switched off; the fatal check guards
        // the call on the next line.
        ASSERT_TRUE(pointer);
        EXPECT_FALSE(pointer->IsEnabled());
    }
    // Both lists are used through their pointers below, so a missing one has to end the test here.
    ASSERT_TRUE(location->mListE4 && location->mListE5);
    EXPECT_EQ(location->mListE4->GetEntries().size(), 4u);
    EXPECT_EQ(location->mListE5->GetEntries().size(), 4u);
    // An entry stands for a group of numbered items: RR1 to RR4 in the hint table match one entry
    // "RR" with a total of 4, and Snake1 to Snake3 match "Snake" with 3. The fixed indices also
    // pin the order of the entries.
    EXPECT_EQ(location->mListE5->GetEntries()[1].mObjectName, "RR");
    EXPECT_EQ(location->mListE5->GetEntries()[1].miTotal, 4);
    EXPECT_EQ(location->mListE4->GetEntries()[3].mObjectName, "Snake");
    EXPECT_EQ(location->mListE4->GetEntries()[3].miTotal, 3);

    // The scenes are passed in the order of the table's sub-scene column, so the scene at position
    // 3 must be E4. The table goes in as a begin and end pair, so new rows are taken in without a
    // change here.
    GameAppTest::ExpectHintList(*location,
                                {SubScene(*location, 0).mScene.get(), SubScene(*location, 1).mScene.get(),
                                 SubScene(*location, 2).mScene.get(), SubScene(*location, 3).mScene.get(),
                                 SubScene(*location, 4).mScene.get()},
                                std::begin(kTextHints), std::end(kTextHints));
}

// The conditions: the two ways of cutting the lianas exclude each other and either opens hint 70;
// the balance's steps come in order; the E4 search waits for the figure on either shelf.
TEST_F(LocationEFixture, TheHintConditionsFollowTheSolutionOrder)
{
    const boost::shared_ptr<TLocationE> location = EnterE();
    ASSERT_TRUE(location);
    // Done flags are set straight on the location in this test, with no items used, so only the
    // conditions are exercised and not the handlers.
    const auto& hints = location->GetHints();
    // Looks a hint up by its row in kTextHints, which is right only while the location builds its
    // hints in the same order as the table. The condition is asked for again on each call, so it
    // reflects the flags set just before.
    const auto satisfied = [&hints](int id) { return hints[IndexOfHint(id)]->IsSatisfied(); };
    // With nothing done, "!6" and "!5" both hold, so either way of cutting is open.
    EXPECT_TRUE(satisfied(5));
    EXPECT_TRUE(satisfied(6));
    // Hint 40 still lacks 20, and hint 211 lacks both 205 and 210.
    EXPECT_FALSE(satisfied(40));
    EXPECT_FALSE(satisfied(211));
    EXPECT_TRUE(satisfied(220)) << "the axe's hint has no condition";
    EXPECT_TRUE(satisfied(91)) << "the E5 search's hints have none either";

    location->SetHintDoneFlag(5, true);
    EXPECT_FALSE(satisfied(6)) << "the lianas cut through the table: no cut through the button";
    location->SetHintDoneFlag(65, true);
    EXPECT_TRUE(satisfied(70));
    // Takes back the cut while 65 stays done: "(6 | 5) & 65" must turn false again, which shows
    // that 65 alone is not enough. Setting 6 next meets the same condition through its other
    // branch.
    location->SetHintDoneFlag(5, false);
    EXPECT_FALSE(satisfied(70));
    location->SetHintDoneFlag(6, true);
    EXPECT_FALSE(satisfied(5));
    EXPECT_TRUE(satisfied(70)) << "either cut opens the way for the BetterRock";

    // Hint 40 needs only 20. Setting 30 at the same time leaves 40 as the one missing part of "30
    // & 40", so the next checks on hint 50 turn on that part alone.
    for (int id : {20, 30})
        location->SetHintDoneFlag(id, true);
    EXPECT_TRUE(satisfied(40));
    EXPECT_FALSE(satisfied(50));
    location->SetHintDoneFlag(40, true);
    EXPECT_TRUE(satisfied(50));

    // Three of the four parts of hint 190 are done here; it must stay closed until 180, the last
    // one, is added.
    for (int id : {140, 150, 160})
        location->SetHintDoneFlag(id, true);
    EXPECT_FALSE(satisfied(190));
    location->SetHintDoneFlag(180, true);
    EXPECT_TRUE(satisfied(190));
    location->SetHintDoneFlag(190, true);
    EXPECT_TRUE(satisfied(205));
    EXPECT_TRUE(satisfied(210));
    // Once the figure stands on the second shelf, "!210 & 190" closes the first. The same flag
    // opens the search through the second half of "205 | 210"; 211 and 223 are the first and last
    // rows with that condition.
    location->SetHintDoneFlag(210, true);
    EXPECT_FALSE(satisfied(205));
    EXPECT_TRUE(satisfied(211));
    EXPECT_TRUE(satisfied(223));
}

// Uses a plain TEST without the fixture: it builds no location itself and only asks the registry,
// so the names must be registered independently of any location made here.
TEST(LocationERegistrationTest, EveryHandlerIsRegisteredUnderItsName)
{
    // The names are kept by hand. A handler that is renamed or no longer registered fails the
    // lookup, but a new one goes unnoticed until it is added here and the count below is raised.
    const char* const names[] = {
        "mGotoE1",          "mGotoE2",         "mGotoE3",           "mGotoE4",          "mGotoE5",
        "mE1StonesClick",   "mE1ButtonClick",  "mE1EndGateClick",   "mE1FootprintsClick", "mE1ClickGate1",
        "mE1ClickGate3",    "mE1WinSliders",   "mE1TableUse",       "mE1ButtonUse",     "mE1StonesUse",
        "mE1TreeUse",       "mE1LianasUse",    "mE1GatesTest",      "mE1BranchUse",     "mE1RootUse",
        "mE1ButSlotFun",    "mE1DepressButton", "mE1FadeTableSigns", "mSetButtonPressed", "mE1FadeWallSigns",
        "mE1AxeFinal",      "mE2RockHit",      "mE2RockHitLast",    "mE2RimClick",      "mE3CabinetClick",
        "mE2RootUse",       "mE2StreamUse",    "mE2Balance1Use",    "mE2TreeUse",       "mE3CabinetUse",
        "mE3Statute1Use",   "mE3Statute2Use",  "mE3PedestalUse",    "mE3EnableFigure",  "mE4Shelf1Use",
        "mE4Shelf2Use",     "mE4OpenPostument", "mE4SpawnAxe",      "mE5Win"};
    EXPECT_EQ(std::size(names), 44u);
    for (const char* name : names)
    {
        // The registry key is the class name, two colons and the method name, for example
        // "TLocationE::mGotoE1".
        const std::string full = std::string("TLocationE::") + name;
        const auto* entry = nsFunctionInfo::FindFunctionInfoByName(full);
        // Fatal, because the entry is read on the next line.
        ASSERT_NE(entry, nullptr) << full;
        EXPECT_EQ(entry->GetEntryClass(), "TLocationE") << full;
    }
}

// The 22 flags and three counters come back in their order; the ten arrows and the three gate
// pointers are the new scene's, the tenth arrow slot empty.
TEST_F(LocationEFixture, AResumedLocationHasItsFlagsCountersArrowsAndPointersBack)
{
    boost::shared_ptr<TLocationE> location = EnterE();
    ASSERT_TRUE(location);
    // These are pointers into this location, so they must not be used after it is released below;
    // the expected values are kept apart in a vector of plain values.
    const std::vector<bool*> flags = location->SavedFlags();
    ASSERT_EQ(flags.size(), 22u);
    // A pattern that tells every flag from its neighbours.
    std::vector<bool> wanted;
    // True at 0, 3, 6, 7, 9 and so on up to 21. The plain period of three would hide a record
    // shifted by three places; the extra true at 7 breaks it, since places 4 and 10 are false.
    for (std::size_t i = 0; i < flags.size(); ++i)
        wanted.push_back(i % 3 == 0 || i == 7);
    for (std::size_t i = 0; i < flags.size(); ++i)
        *flags[i] = wanted[i];
    // The hammer count differs from its fresh value of 5, so a location that ignored the record
    // could not pass the check on it.
    location->miStatuePairsDone = 1;
    location->miHammerHitsLeft = 2;
    location->miRootAxeHits = 1;
    location->mbAxeHintShown = true;
    // The order matters: the state is written while the location is still whole, then the screen
    // is popped and the test's own reference dropped. Clearing the log last means that the message
    // looked for below can only come from the second entry.
    location->SaveProgress();
    app->PopScreen();
    location.reset();
    log.clear();

    const boost::shared_ptr<TLocationE> back = EnterE();
    ASSERT_TRUE(back);
    // The Polish line says that the game state was loaded. It separates a real resume from a fresh
    // start that happens to hold some of the same values.
    EXPECT_TRUE(Logged("Wczytano stan gry!")) << LogText();
    // The flags are asked for again, as the earlier pointers belong to the released location.
    const std::vector<bool*> read = back->SavedFlags();
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(*read[i], wanted[i]) << "flag " << i;
    EXPECT_EQ(back->miStatuePairsDone, 1);
    EXPECT_EQ(back->miHammerHitsLeft, 2);
    EXPECT_EQ(back->miRootAxeHits, 1);
    EXPECT_TRUE(back->mbAxeHintShown);
    const auto arrows = back->SavedArrows();
    ASSERT_EQ(arrows.size(), 10u);
    // Stops one short of the end, so it covers places 0 to 8; the tenth place is checked on its
    // own below.
    for (std::size_t i = 0; i + 1 < arrows.size(); ++i)
        EXPECT_TRUE(*arrows[i]) << "arrow " << i;
    EXPECT_FALSE(*arrows[9]) << "the tenth arrow slot stays empty";
    // Compares object identity: the arrow must point at the object of the scene just loaded, which
    // a target left from the old scene would not match.
    EXPECT_EQ(back->mArrowBackE4->GetTarget(), Find(back->GetE4(), "E4GotoE1"));
    for (const auto& pointer : {back->mGatePointer1, back->mGatePointer2, back->mGatePointer3})
        EXPECT_TRUE(pointer);
    EXPECT_EQ(back->mGatePointer2->GetTarget(), back->mGate2);
    EXPECT_EQ(back->mButtonSlot, Find(back->GetE1(), "E1Button"));
    EXPECT_EQ(back->mE4HiddenItems.size(), 12u);
}

// Every flag of the record, named here in its saved order, saved one way and then the other, and
// the three counters: each comes back in a new location of the same player.
TEST_F(LocationEFixture, EveryMemberOfTheRecordComesBackEitherWay)
{
    // Spells the members out instead of calling SavedFlags, so the check does not rest on the
    // location's own listing. A flag added to the record must be added here by hand, at its place
    // in the saved order.
    const auto flagsOf = [](TLocationE& e)
    {
        return std::vector<bool*>{
            &e.mbAxeHintShown,      &e.mbLianasOnTable,     &e.mbButtonPressed,     &e.mbTableSignsShown,
            &e.mbScaleOnBalance,    &e.mbRockOnBalance,     &e.mbE2RootCut,         &e.mbStatue1Hand,
            &e.mbStatue2Hat,        &e.mbStatue2Fruits,     &e.mbStatue1Bowl,       &e.mbE5SearchDone,
            &e.mbE4SearchRunning,   &e.mbFootprintsFound,   &e.mbMinigameStarted,   &e.mbGateOpened[0],
            &e.mbGateOpened[1],     &e.mbGateOpened[2],     &e.mbSceneUnvisited[0], &e.mbSceneUnvisited[1],
            &e.mbSceneUnvisited[2], &e.mbSceneUnvisited[3], &e.mbSceneUnvisited[4]};
    };
    const auto countersOf = [](TLocationE& e) {
        return std::vector<int*>{&e.miStatuePairsDone, &e.miHammerHitsLeft, &e.miRootAxeHits};
    };
    // One row for each pass. Every counter differs between the rows, so a value left over from the
    // other pass would show, and neither hammer count, 2 or 4, is the fresh 5.
    const int counters[2][3] = {{1, 2, 1}, {2, 4, 2}};
    ExpectRecordReadBackBothWays<TLocationE>(
        [this] { return EnterE(); },
        [&](TLocationE& e, bool pass)
        {
            // The writing and the checking step both choose their values by the same pass flag, so
            // the two must keep using the same row: 0 when it is true, 1 when it is false.
            GameAppTest::SetFlags(flagsOf(e), pass);
            GameAppTest::SetNumbers(countersOf(e), counters[pass ? 0 : 1]);
        },
        [&](TLocationE& back, bool pass)
        {
            GameAppTest::ExpectFlags(flagsOf(back), pass);
            GameAppTest::ExpectNumbers(countersOf(back), counters[pass ? 0 : 1]);
            // Object pointers are tested against the new scene's own objects, found there by name.
            EXPECT_EQ(back.mTable, Find(back.GetE1(), "E1Table"));
            EXPECT_EQ(back.mGate2, Find(back.GetE1(), "E1Gate2"));
            EXPECT_EQ(back.mPedestal, Find(back.GetE3(), "E3Pedestal"));
        });
}

// A state holding more than the location has (E4's hidden items, a search's entries) or a
// counter out of its range is refused with a log line, and the location starts fresh.
TEST_F(LocationEFixture, AStateWithListsLongerThanTheLocationsIsRefused)
{
    struct Case
    {
        const char* what;
        // A plain function pointer, so the lambdas in the table below cannot capture anything and
        // must work on the location they are given. Despite its name it also stands for setting a
        // counter.
        void (*grow)(TLocationE&);
    };
    // The first three cases make a list one longer than the location builds: 13 hidden items
    // instead of 12, or 5 entries instead of 4. The added hidden item is a repeat of a real one,
    // so only the length is wrong. The last two put a counter above and below its range.
    const Case cases[] = {
        {"E4 hidden items", [](TLocationE& e) { e.mE4HiddenItems.push_back(e.mE4HiddenItems.front()); }},
        {"E4 search entries", [](TLocationE& e) { e.mListE4->AddEntry(L"More", "More", 1); }},
        {"E5 search entries", [](TLocationE& e) { e.mListE5->AddEntry(L"More", "More", 1); }},
        {"hammer blows", [](TLocationE& e) { e.miHammerHitsLeft = 1000; }},
        {"statue pairs", [](TLocationE& e) { e.miStatuePairsDone = -3; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ExpectAForgedStateRefused<TLocationE>([this] { return EnterE(); },
                                              [&c](TLocationE& e)
                                              {
                                                  // A valid change made beside the bad one. If it is
                                                  // gone afterwards, the whole record was refused and
                                                  // not just the field that was out of bounds.
                                                  e.mbGateOpened[1] = true;
                                                  c.grow(e);
                                              },
                                              60,
                                              [this](TLocationE& back)
                                              {
                                                  // Polish for "in the saved state", a part of the
                                                  // refusal's log line.
                                                  EXPECT_TRUE(Logged("w zapisanym stanie")) << LogText();
                                                  EXPECT_FALSE(back.mbGateOpened[1]);
                                                  // These are the values of a fresh set-up, the same
                                                  // as in the first test, so nothing from the longer
                                                  // lists or the changed counter came through.
                                                  EXPECT_EQ(back.mE4HiddenItems.size(), 12u);
                                                  EXPECT_EQ(back.miHammerHitsLeft, 5);
                                                  EXPECT_EQ(back.mListE4->GetEntries().size(), 4u);
                                              });
    }
}

// Showing the location again runs its set-up again; each ambient loop keeps one chain.
TEST_F(LocationEFixture, ThreeReShowsLeaveOneChainOfEachAmbientLoop)
{
    const boost::shared_ptr<TLocationE> location = EnterE();
    ASSERT_TRUE(location);
    // The starting point is one pending chain of each kind; without it, the later checks could not
    // tell a kept chain from one that began late.
    EXPECT_EQ(location->PendingTreeSoundChains(), 1);
    EXPECT_EQ(location->PendingAnimalSoundChains(), 1);
    EXPECT_EQ(location->PendingAnimalHeadChains(), 1);
    for (int show = 0; show < 3; ++show)
    {
        // If a set-up started a chain without replacing the pending one, three repeats would leave
        // four.
        location->Reload();
        Updates(60);
    }
    ASSERT_TRUE(location->GetE1().mScene->IsLoaded());
    // A minute of play: each chain rescheduled itself many times.
    Updates(6000);
    // One is the only right answer after long play: none would mean that a chain failed to
    // schedule its next step, and more would mean that it had multiplied.
    EXPECT_EQ(location->PendingTreeSoundChains(), 1);
    EXPECT_EQ(location->PendingAnimalSoundChains(), 1);
    EXPECT_EQ(location->PendingAnimalHeadChains(), 1);
}

// The axe's sparkle is asked for by the name the data gives it, which no particle has: the axe
// comes all the same and the absence is told once.
TEST_F(LocationEFixture, TheAxeComesWithoutItsMissingSparkle)
{
    const boost::shared_ptr<TLocationE> location = EnterE();
    ASSERT_TRUE(location);
    // The axe belongs to E4, so that sub-scene is made active first; the last check confirms that
    // spawning did not move the player elsewhere.
    location->GoToSubScene(&location->GetE4());
    log.clear();
    // Called twice on purpose, straight and not through the game's events, so that a message
    // repeated on each call would be caught.
    location->mE4SpawnAxe();
    location->mE4SpawnAxe();
    EXPECT_TRUE(Lying(location->GetE4(), "Axe"));
    int told = 0;
    // A line counts only if it holds both the particle's name and the class name; the true or
    // false result is added as 1 or 0.
    for (const std::string& line : log)
        told += line.find("COMMON_SIGN_SPARKLE") != std::string::npos && line.find("TLocationE") != std::string::npos;
    // An upper bound: the two calls together may write one such line, not two.
    EXPECT_LE(told, 1) << LogText();
    EXPECT_EQ(location->GetActiveSubGame(), &location->GetE4());
}

} // namespace LocationETest

namespace LocationETest
{

// Each item used where it does not belong: the sub-scene, the item, the thing and the message.
// This unit test of the use tests makes the items it carries in code and applies them as the
// click road applies a held item.
struct Refusal
{
    // Numbered from 0 for E1, as SubScene takes it.
    int subScene;
    const char* item;
    const char* target;
    // The key of the message, not its wording; TextOf turns it into the text that is compared.
    const char* message;
};
// The rows run in order on one location, so a pair that is accepted must not be put here: it could
// use up an item or change a state that later rows depend on. An item must be the Machete, which
// the player has from the start, or one of those the test creates.
const Refusal kRefusals[] = {
    {0, "Hammer", "E1Tree1", "HammerTreeWarning"},
    {0, "Axe", "E1Tree2", "AxeTreeWarning"},
    {0, "Machete", "E1Tree3", "MacheteTreeWarning"},
    {0, "Hammer", "E1Stones", "HammerStonesWarning"},
    {0, "Machete", "E1Lianas", "MacheteLianasWarning"},
    {0, "Machete", "E1Gate1", "MacheteGatesWarning"},
    {0, "Hammer", "E1Gate3", "HammerGatesWarning"},
    {0, "Rock", "E1Button", "ButtonWarning1"},
    {0, "Statute", "E1Button", "StatuteButtonWarning"},
    {0, "Hat", "E1Button", "StatuteButtonWarning"},
    {0, "Scale", "E1Button", "ScaleButtonWarning"},
    {0, "Hammer", "E1Branch", "HammerBranchWarning"},
    {0, "Bowl", "E1Branch", "BowlBranchWarning"},
    {0, "Machete", "E1Root", "MacheteBigRootWarning"},
    {0, "Hammer", "E1Root", "HammerBigRootWarning"},
    {0, "Bowl", "E1Fruits", "DefaultCantUse"},
    {1, "Machete", "E2Tree", "MacheteTreeWarning"},
    {1, "Rock", "E2Balance", "NoScaleHint"},
    {1, "Hammer", "E2Balance", "BalanceHammerWarning1"},
    {1, "Machete", "E2Balance", "MacheteBalanceWarning"},
    {1, "Hammer", "E2Root", "HammerRootWarning"},
    {1, "Scale", "E2Stream", "ScaleStreamWarning"},
    {1, "Statute", "E2Stream", "StatuteStreamWarning"},
    {2, "Hammer", "E3Cabinet", "HammerCabinetWarning"},
    {2, "Axe", "E3Cabinet", "AxeCabinetWarning"},
    {2, "Machete", "E3Pedestal", "MachetePedestalWarning"},
    {2, "Bowl", "E3Statute1", "EmptyBowlWarning"},
    {2, "Hat", "E3Statute1", "WrongMatchWarning"},
    {2, "Statute", "E3Statute2", "WrongMatchWarning"},
    {2, "Bowl", "E3Statute2", "WaterStatuteBWarning"},
    {3, "Machete", "E4StoneShelf1", "MacheteShelf1Warning"},
};

TEST_F(LocationEFixture, WrongItemsAreRefusedWithTheirMessagesAndStayWithThePlayer)
{
    const boost::shared_ptr<TLocationE> location = EnterE();
    ASSERT_TRUE(location);
    // The Machete is left out because the location already gives it. The third argument is built
    // from the name, so "Rock" asks for "RockDef".
    for (const char* name : {"Hammer", "Axe", "Rock", "Statute", "Hat", "Scale", "Bowl"})
    {
        boost::shared_ptr<Item> item;
        ASSERT_TRUE(location->CreateItemInInventory(name, name, std::string(name) + "Def", item)) << name;
    }
    for (const Refusal& row : kRefusals)
    {
        SCOPED_TRACE(std::string(row.item) + " on " + row.target);
        // The target is looked up in this sub-scene, so the player has to be there before the item
        // is applied.
        location->GoToSubScene(&SubScene(*location, row.subScene));
        // Fetched again for each row, which also proves that the cancel at the end of the previous
        // row gave the item back.
        const boost::shared_ptr<Item> item = Carried(*location, row.item);
        ASSERT_TRUE(item);
        const boost::shared_ptr<ActiveObject> target = Find(SubScene(*location, row.subScene), row.target);
        ASSERT_TRUE(target);
        // Neighbouring rows can expect the same text, as Statute and Hat on E1Button do. Without
        // this, the message of the earlier row could satisfy the later one.
        location->ClearMessageState();
        location->SetCombo(3);
        // Taken just before the use, so the comparison below shows that a refusal neither gives
        // nor costs points.
        const int points = profile->GetPoints();
        ASSERT_TRUE(location->PickUpItem(item));
        // ApplyHeldItem takes no target, so the held item is first placed at the target's absolute
        // position.
        const Plox::PloxVector2 at = target->GetTransform()->GetAbsolutePosition();
        item->MoveTo(at.x, at.y);
        // True here does not mean that the item was accepted: these uses are refused and still
        // return true. The message and the item left in hand tell the refusal.
        EXPECT_TRUE(location->ApplyHeldItem());
        EXPECT_EQ(Message(*location), TextOf(*location, row.message));
        EXPECT_EQ(profile->GetPoints(), points);
        ASSERT_TRUE(location->GetHeldItem());
        EXPECT_EQ(location->GetHeldItem()->msName, row.item) << "the item stays in hand";
        // Empties the hand, so the next row can pick up its own item.
        location->CancelHeldItem();
        Updates(100);
    }
    // After the last row nothing may have taken effect: the balance holds neither scale nor rock,
    // the button's slot is empty although four items were tried on it, and the root has no axe
    // hits.
    EXPECT_FALSE(location->mbScaleOnBalance);
    EXPECT_FALSE(location->mbRockOnBalance);
    EXPECT_FALSE(location->mButtonSlot->GetItem());
    EXPECT_EQ(location->miRootAxeHits, 0);
}

} // namespace LocationETest
