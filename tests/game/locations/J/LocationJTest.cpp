// Location J's class on the sample data: its set-up (objects, items, the hint list of the text's
// own table), its registered names, its saved record written field by field and read back by a
// new instance, the states it refuses, the statue and piece handlers with a table of wrong items
// and forged statue names, the gate's three states and the observations.
#include "LocationJTestSupport.h"

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"
#include "framework/archive/FunctionInfo.h"
#include "framework/scene/TFaderInf.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/HOSubgame.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ProfileFiles.h"
#include "game/core/TakeUseHints.h"

#include "tests/game/locations/CutNames.h"

#include <boost/serialization/shared_ptr.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <vector>

namespace LocationJTest
{
using GameAppTest::kClick;
using GameAppTest::kHover;

// The hint list as the text gives it: id, kind, item or object, target, count, condition.
enum class Kind
{
    Pick,
    Use,
    Click,
};
struct TextHint
{
    int id;
    Kind kind;
    const char* name;
    const char* target;
    int count;
    const char* condition;
};
const TextHint kTextHints[] = {
    {10, Kind::Pick, "Piece1", "", 1, ""},
    {20, Kind::Use, "Piece1", "J1Statute1", 1, ""},
    {30, Kind::Pick, "Piece2", "", 1, ""},
    {40, Kind::Use, "Piece2", "J1Statute3", 1, ""},
    {50, Kind::Pick, "Piece3", "", 1, ""},
    {60, Kind::Use, "Piece3", "J1Statute2", 1, ""},
    {70, Kind::Pick, "Piece4", "", 1, ""},
    {80, Kind::Use, "Piece4", "J1Statute3", 1, ""},
    {90, Kind::Pick, "Piece5", "", 1, ""},
    {100, Kind::Use, "Piece5", "J1Statute4", 1, ""},
    {110, Kind::Pick, "Piece6", "", 1, ""},
    {120, Kind::Use, "Piece6", "J1Statute5", 1, ""},
    {130, Kind::Pick, "Piece7", "", 1, ""},
    {140, Kind::Use, "Piece7", "J1Statute6", 1, ""},
    {150, Kind::Pick, "Piece8", "", 1, ""},
    {160, Kind::Use, "Piece8", "J1Statute2", 1, ""},
    {170, Kind::Pick, "Piece9", "", 1, ""},
    {180, Kind::Use, "Piece9", "J1Statute7", 1, ""},
    {190, Kind::Pick, "Piece10", "", 1, ""},
    {200, Kind::Use, "Piece10", "J1Statute1", 1, ""},
    {300, Kind::Click, "J1Gate", "", 9999, "20 & 40 & 60 & 80 & 100 & 120 & 140 & 160 & 180 & 200"},
    {310, Kind::Click, "J1Gate", "", 1, "300"},
};

// Which statue (number) takes each piece, pieces 1 to 10.
const int kStatueOfPiece[] = {1, 3, 2, 3, 4, 5, 6, 2, 7, 1};

// The hints of J1, in their order.
std::vector<TakeUseGamesBase::HintPtr> HallHints(TLocationJ& location)
{
    std::vector<TakeUseGamesBase::HintPtr> hints;
    for (const auto& hint : location.GetHints())
        if (hint->GetScene() == location.GetJ1().mScene.get())
            hints.push_back(hint);
    return hints;
}

TEST_F(LocationJFixture, ANewLocationHasTheMacheteTenPiecesTheStatueCountsAndTheHintListOfTheText)
{
    const boost::shared_ptr<TLocationJ> location = EnterJ();
    ASSERT_TRUE(location);
    ASSERT_TRUE(location->GetJ1().mScene->IsLoaded()) << LogText();
    EXPECT_EQ(location->GetActiveSubGame(), &location->GetJ1());
    EXPECT_TRUE(Carried(*location, "Machete"));
    for (int piece = 1; piece <= 10; ++piece)
        EXPECT_TRUE(Lying(*location, "Piece" + std::to_string(piece))) << piece;
    const int counts[] = {2, 2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0};
    for (int statue = 0; statue < 12; ++statue)
        EXPECT_EQ(location->miStatuePiecesLeft[statue], counts[statue]) << statue;
    for (const bool made : location->mbObservationMade)
        EXPECT_FALSE(made);
    EXPECT_FALSE(location->mbHoCompleted || location->mbTraceFound || location->mbReliefsObserved);
    EXPECT_EQ(location->miPiecesPlaced, 0);
    EXPECT_EQ(location->mpJ1Gate, Find(location->GetJ1(), "J1Gate"));
    EXPECT_EQ(location->mpJ1Trace, Find(location->GetJ1(), "J1Trace"));
    EXPECT_FALSE(location->mpJ1GateGamePtr);
    EXPECT_EQ(location->GetJ1().mActiveObjects.size(), 17u);
    EXPECT_TRUE(location->GetHoGame().IsReady()) << LogText();
    ASSERT_TRUE(location->GetHintScene());
    EXPECT_TRUE(location->GetHintScene()->IsLoaded());

    // The search's own hints come first; J1's follow in the text's order.
    const auto hints = HallHints(*location);
    ASSERT_EQ(hints.size(), std::size(kTextHints));
    for (std::size_t i = 0; i < hints.size(); ++i)
    {
        const TextHint& row = kTextHints[i];
        const auto& hint = hints[i];
        SCOPED_TRACE("hint " + std::to_string(row.id));
        EXPECT_EQ(hint->GetId(), row.id);
        EXPECT_EQ(hint->GetCount(), row.count);
        EXPECT_EQ(hint->GetScene(), location->GetJ1().mScene.get());
        EXPECT_EQ(GameAppTest::ConditionText(hint->GetCondition()),
                  GameAppTest::ConditionText(row.condition));
        switch (row.kind)
        {
        case Kind::Pick:
        {
            const auto* pick = dynamic_cast<const TakeUseGamesBase::cPickHint*>(hint.get());
            ASSERT_NE(pick, nullptr);
            EXPECT_EQ(pick->msName, row.name);
            break;
        }
        case Kind::Use:
        {
            const auto* use = dynamic_cast<const TakeUseGamesBase::cUseHint*>(hint.get());
            ASSERT_NE(use, nullptr);
            EXPECT_EQ(use->msItem, row.name);
            EXPECT_EQ(use->msTarget, row.target);
            break;
        }
        case Kind::Click:
        {
            const auto* click = dynamic_cast<const TakeUseGamesBase::cClickHint*>(hint.get());
            ASSERT_NE(click, nullptr);
            EXPECT_EQ(click->msName, row.name);
            break;
        }
        }
    }
    EXPECT_EQ(location->mpGateHint, hints[20]);
}

// Hint 300 waits for all ten use hints, hint 310 for hint 300.
TEST_F(LocationJFixture, TheGateHintWaitsForEveryPieceAndTheLeaveHintForTheGate)
{
    const boost::shared_ptr<TLocationJ> location = EnterJ();
    ASSERT_TRUE(location);
    const auto hints = HallHints(*location);
    ASSERT_EQ(hints.size(), 22u);
    for (int id = 20; id <= 180; id += 20)
        location->SetHintDoneFlag(id, true);
    EXPECT_FALSE(hints[20]->IsSatisfied()) << "piece 10 is not fitted yet";
    location->SetHintDoneFlag(200, true);
    EXPECT_TRUE(hints[20]->IsSatisfied());
    EXPECT_FALSE(hints[21]->IsSatisfied());
    location->SetHintDoneFlag(300, true);
    EXPECT_TRUE(hints[21]->IsSatisfied());
}

TEST(LocationJRegistrationTest, EveryHandlerIsRegisteredUnderItsName)
{
    const char* const names[] = {"mJ1Observation",      "mJ1StatUse",      "mJ1PieceFun",    "mJ1GateClick",
                                 "mJ1TraceClick",       "mJ1ShowTrace",    "mJ1GateUse",     "mJ1OnHoCompletedDel",
                                 "mJ1OnHoCompleted",    "mJ1NextLevelTry", "mJ1NextLevel",   "mJ1ReliefClick",
                                 "mJ1StartButtonFader"};
    for (const char* name : names)
    {
        const std::string full = std::string("TLocationJ::") + name;
        const auto* entry = nsFunctionInfo::FindFunctionInfoByName(full);
        ASSERT_NE(entry, nullptr) << full;
        EXPECT_EQ(entry->GetEntryClass(), "TLocationJ") << full;
    }
    EXPECT_EQ(nsFunctionInfo::FindFunctionInfoByName("TLocationJ::StatueIndex"), nullptr);
    EXPECT_EQ(nsFunctionInfo::FindFunctionInfoByName("TLocationJ::ResetProgress"), nullptr);
}

// Only the twelve statue names give an index; anything else is no statue.
TEST(LocationJStatueIndexTest, OnlyTheTwelveStatueNamesGiveAnIndex)
{
    EXPECT_EQ(TLocationJ::StatueIndex("J1Statute1"), 0);
    EXPECT_EQ(TLocationJ::StatueIndex("J1Statute7"), 6);
    EXPECT_EQ(TLocationJ::StatueIndex("J1Statute12"), 11);
    for (const char* forged : {"J1Statute0", "J1Statute13", "J1Statute-1", "J1Statute", "J1Statute1x",
                               "J1Statute 1", "J1Statue1", "j1statute1", "J1Statute99999999999", "", "J1Gate"})
        EXPECT_EQ(TLocationJ::StatueIndex(forged), -1) << forged;
}

// A unit test of the statue handlers: objects made in code under forged statue names (as a
// tampered state could bring them back) get a held piece and a click; none reacts.
TEST_F(LocationJFixture, ForgedStatueNamesGiveNoReaction)
{
    const boost::shared_ptr<TLocationJ> location = EnterJ();
    ASSERT_TRUE(location);
    for (const char* forged : {"J1Statute0", "J1Statute13", "J1Statute-2", "J1Statute4294967297", "J1Statute1b"})
    {
        SCOPED_TRACE(forged);
        const boost::shared_ptr<ActiveObject> object =
            location->CreateActiveObjectAt("_root", forged, 20, 20, L"", ActiveObject::ObjectCallback());
        ASSERT_TRUE(object);
        boost::shared_ptr<Item> piece = Lying(*location, "Piece1");
        ASSERT_TRUE(piece);
        location->ClearMessageState();
        EXPECT_EQ(location->mJ1StatUse(*object, piece), eUseIgnored);
        EXPECT_TRUE(piece) << "the piece stays in hand";
        location->mJ1Observation(*object);
        EXPECT_EQ(Message(*location), L"");
        EXPECT_FALSE(location->mJ1PieceFun(piece, 1, 12));
        EXPECT_FALSE(location->mJ1PieceFun(piece, 11, 0));
        EXPECT_FALSE(location->mJ1PieceFun(piece, 0, -1));
        EXPECT_TRUE(piece);
    }
    for (const bool made : location->mbObservationMade)
        EXPECT_FALSE(made);
    EXPECT_EQ(location->miPiecesPlaced, 0);
    EXPECT_EQ(location->miStatuePiecesLeft[0], 2);
}

// Each item used where it does not belong: its message (none for a piece: the scene's default),
// no points, and it stays in hand.
struct Refusal
{
    const char* item;
    const char* target;
    const char* message;
};
const Refusal kRefusals[] = {
    {"Machete", "J1Statute1", "MacheteStatuteWarning"}, {"Machete", "J1Statute9", "MacheteStatuteWarning"},
    {"Machete", "J1Gate", "MacheteGateWarning"},        {"Piece4", "J1Statute2", "DefaultCantUse"},
    {"Piece1", "J1Statute8", "DefaultCantUse"},         {"Piece5", "J1Gate", "DefaultCantUse"},
    {"Piece2", "J1Relief1", "DefaultCantUse"},
};

TEST_F(LocationJFixture, WrongItemsAreRefusedWithTheirMessagesAndStayWithThePlayer)
{
    const boost::shared_ptr<TLocationJ> location = EnterJ();
    ASSERT_TRUE(location);
    for (const Refusal& row : kRefusals)
        ASSERT_TRUE(Take(*location, row.item)) << row.item;
    for (const Refusal& row : kRefusals)
    {
        SCOPED_TRACE(std::string(row.item) + " on " + row.target);
        const boost::shared_ptr<Item> item = Carried(*location, row.item);
        ASSERT_TRUE(item);
        location->ClearMessageState();
        location->SetCombo(3);
        const int points = profile->GetPoints();
        EXPECT_TRUE(UseOn(*location, item, row.target));
        EXPECT_EQ(Message(*location), TextOf(*location, row.message));
        EXPECT_EQ(profile->GetPoints(), points);
        EXPECT_EQ(location->GetCombo(), std::string(row.message) == "DefaultCantUse" ? 3 : 0);
        ASSERT_TRUE(location->GetHeldItem());
        EXPECT_EQ(location->GetHeldItem()->msName, row.item);
        location->CancelHeldItem();
        Updates(100);
    }
    EXPECT_EQ(location->miPiecesPlaced, 0);
}

// A unit test of the piece handler through the click road, the pieces carried in code: the tenth
// piece wakes the gate once; the gate sleeps until then. The first completed statue empties the
// gate's click text; its hover text stays.
TEST_F(LocationJFixture, TenPiecesWakeTheGateOnceAndEachCompletedStatueGlows)
{
    const boost::shared_ptr<TLocationJ> location = EnterJ();
    ASSERT_TRUE(location);
    const auto find = [&location](const std::string& name) { return Find(location->GetJ1(), name); };
    GameAppTest::ExpectObjectTexts(
        "a new location", find,
        {{"J1Gate", kClick, TextOf(*location, "J1GateDef")}, {"J1Gate", kHover, L""}});
    Scene& scene = *location->GetJ1().mScene;
    // Piece 10 first: the two pieces of a statue fit in any order.
    const int order[] = {10, 2, 3, 4, 5, 6, 7, 8, 9, 1};
    for (int i = 0; i < 10; ++i)
    {
        const int piece = order[i];
        SCOPED_TRACE("piece " + std::to_string(piece));
        if (i == 9)
        {
            // Nine pieces in: the gate takes no click.
            location->mJ1GateClick(*location->mpJ1Gate);
            Updates(100);
            EXPECT_EQ(location->GetActiveSubGame(), &location->GetJ1());
        }
        const auto fitted = scene.FindContentAs<Plox::TFaderInf>("_root.PieceEnd" + std::to_string(piece));
        ASSERT_TRUE(fitted);
        EXPECT_FALSE(fitted->IsRunning());
        const boost::shared_ptr<Item> carried = Take(*location, "Piece" + std::to_string(piece));
        const int points = profile->GetPoints();
        EXPECT_TRUE(UseOn(*location, carried, "J1Statute" + std::to_string(kStatueOfPiece[piece - 1])));
        EXPECT_FALSE(location->GetHeldItem()) << "the piece is used up";
        EXPECT_GT(profile->GetPoints(), points);
        EXPECT_EQ(location->miPiecesPlaced, i + 1);
        EXPECT_TRUE(fitted->IsRunning()) << "the piece shows on its statue";
        EXPECT_EQ(scene.FindContentAs<Plox::TFaderInf>("_root.Gate1")->IsRunning(), i == 9);
        // Pieces 10, 2 and 3 each fill half a statue; piece 4 completes the first, statue 3.
        if (i == 2)
            GameAppTest::ExpectObjectTexts(
                "three halves of statues", find,
                {{"J1Gate", kClick, TextOf(*location, "J1GateDef")}, {"J1Gate", kHover, L""}});
        if (i == 3)
            GameAppTest::ExpectObjectTexts("the first statue completed", find,
                                           {{"J1Gate", kClick, L""}, {"J1Gate", kHover, L""}});
        Updates(50);
    }
    for (int statue = 0; statue < 12; ++statue)
        EXPECT_EQ(location->miStatuePiecesLeft[statue], 0) << statue;
    for (int index = 0; index < 7; ++index)
    {
        const auto glow = scene.FindContentAs<Plox::TFaderInf>("_root.Color" + std::to_string(index));
        ASSERT_TRUE(glow);
        EXPECT_TRUE(glow->IsRunning()) << "statue " << index + 1 << " glows";
    }
    GameAppTest::ExpectObjectTexts("every statue completed", find,
                                   {{"J1Gate", kClick, L""}, {"J1Gate", kHover, L""}});
    EXPECT_EQ(location->mpJ1Gate->GetButton()->GetHoverCursor(), 13);
    // The fitted pieces and the glows leave the statues' names clear.
    Updates(100);
    EXPECT_EQ(GameAppTest::CutNames(*app), std::vector<std::string>());

    // Ten pieces: the gate's click opens the search after the fade.
    location->ClearMessageState();
    location->mJ1GateClick(*location->mpJ1Gate);
    EXPECT_EQ(location->GetActiveSubGame(), &location->GetJ1()) << "not before the fade";
    Updates(100);
    EXPECT_EQ(location->GetActiveSubGame(), &location->GetHoGame().GetSubGame());
    EXPECT_TRUE(location->GetHoGame().IsEntered());
}

// A unit test of the end of the search, called as the search's list calls it: the gate opens,
// the hints move on, and the next gate click reveals the missed trace without points and leaves
// only when its message closes.
TEST_F(LocationJFixture, TheSearchsEndOpensTheGateAndLeavingRevealsTheMissedTraceSilently)
{
    const boost::shared_ptr<TLocationJ> location = EnterJ();
    ASSERT_TRUE(location);
    Scene& scene = *location->GetJ1().mScene;
    const auto gate = scene.GetClipAs("_root.Gate1");
    ASSERT_TRUE(gate);
    const float gateY = gate->GetPosition().y;
    location->miPiecesPlaced = 10;
    location->mJ1OnHoCompletedDel();
    EXPECT_TRUE(location->mbHoCompleted);
    EXPECT_EQ(location->mpGateHint->GetCount(), 0);
    ASSERT_TRUE(location->mpJ1GateGamePtr);
    Updates(250);
    EXPECT_NEAR(gate->GetPosition().y, gateY - 100.0f, 2.0f) << "the gate slid up";
    EXPECT_TRUE(location->GetInventory()->IsActive()) << "once the HUD's inventory bar is back";

    const int points = profile->GetPoints();
    location->ClearMessageState();
    location->mJ1GateClick(*location->mpJ1Gate);
    EXPECT_TRUE(location->mbTraceFound);
    EXPECT_EQ(Message(*location), TextOf(*location, "Trace1Hint"));
    EXPECT_EQ(profile->GetPoints(), points) << "a trace found for the player scores nothing";
    EXPECT_FALSE(location->mpJ1Trace->mbActive);
    Updates(100);
    EXPECT_EQ(app->GetTopScreen(), location.get()) << "J stays while the trace's message shows";
}

// A search list read back from a state whose columns stood closer (as an earlier version laid
// them out) shows every name whole, as a fresh list does.
TEST_F(LocationJFixture, TheSearchListOfAResumedLocationShowsEveryNameWhole)
{
    boost::shared_ptr<TLocationJ> location = EnterJ();
    ASSERT_TRUE(location);
    location->GetHoGame().GetList()->SetColumnSpacing(5);
    location->SaveProgress();
    app->PopScreen();
    location.reset();

    const boost::shared_ptr<TLocationJ> back = EnterJ();
    ASSERT_TRUE(back);
    back->miPiecesPlaced = 10;
    back->mJ1GateClick(*back->mpJ1Gate);
    Updates(400);
    ASSERT_TRUE(back->GetHoGame().IsEntered());
    std::vector<std::wstring> shown;
    for (const ScreenLayout::TextBox& text : ScreenLayout::DrawnTexts(*app))
        shown.push_back(text.text);
    for (const HiddenObjectsList::sHiddenType& entry : back->GetHoGame().GetList()->GetEntries())
        EXPECT_NE(std::find(shown.begin(), shown.end(), entry.mText), shown.end())
            << "not drawn whole: " << testing::PrintToString(entry.mText) << " among "
            << testing::PrintToString(shown);
}

// The record as the text gives it: four pointers, 48 + 6 + 1 + 1 + 1 + 4 raw bytes, then the
// search's own record. Written here with empty pointers (after Unload) next to the same fields
// written by hand.
TEST_F(LocationJFixture, TheRecordIsFourPointersSixtyOneRawBytesAndTheSearchsRecord)
{
    const boost::shared_ptr<TLocationJ> location = EnterJ();
    ASSERT_TRUE(location);
    location->Unload();
    for (int statue = 0; statue < 12; ++statue)
        location->miStatuePiecesLeft[statue] = statue % 3;
    location->mbObservationMade[1] = true;
    location->mbObservationMade[5] = true;
    location->mbTraceFound = true;
    location->miPiecesPlaced = 0x01020304;

    std::ostringstream written;
    {
        Plox::BinaryOArchive ar(written);
        location->SaveMembers(ar);
    }
    std::ostringstream expected;
    {
        Plox::BinaryOArchive ar(expected);
        const boost::shared_ptr<ActiveObject> noObject;
        const boost::shared_ptr<MinigamePointer> noPointer;
        const boost::shared_ptr<TakeUseGamesBase::cHintBase> noHint;
        ar << noObject << noObject << noPointer << noHint;
        const std::size_t before = expected.str().size();
        for (int statue = 0; statue < 12; ++statue)
            ar.WriteI32(statue % 3);
        for (const std::uint8_t made : {0, 1, 0, 0, 0, 1})
            ar.WriteU8(made);
        ar.WriteU8(0);
        ar.WriteU8(1);
        ar.WriteU8(0);
        ar.WriteI32(0x01020304);
        EXPECT_EQ(expected.str().size() - before, 61u);
        location->GetHoGame().Save(ar);
    }
    EXPECT_EQ(written.str(), expected.str());
}

// Pieces fitted, notes made and the search done come back byte for byte in a new instance, and
// the restored gate, trace, pointer and hint are the objects of the restored scene.
TEST_F(LocationJFixture, AResumedLocationHasItsCountersFlagsAndObjectsBack)
{
    boost::shared_ptr<TLocationJ> location = EnterJ();
    ASSERT_TRUE(location);
    for (const int piece : {1, 3, 10})
        ASSERT_TRUE(UseOn(*location, Take(*location, "Piece" + std::to_string(piece)),
                          "J1Statute" + std::to_string(kStatueOfPiece[piece - 1])));
    location->mJ1Observation(*Find(location->GetJ1(), "J1Statute4"));
    location->mJ1ReliefClick(*Find(location->GetJ1(), "J1Relief2"));
    location->SaveProgress();
    app->PopScreen();
    location.reset();
    log.clear();

    const boost::shared_ptr<TLocationJ> back = EnterJ();
    ASSERT_TRUE(back);
    EXPECT_TRUE(Logged("Wczytano stan gry!")) << LogText();
    const int counts[] = {0, 1, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0};
    for (int statue = 0; statue < 12; ++statue)
        EXPECT_EQ(back->miStatuePiecesLeft[statue], counts[statue]) << statue;
    EXPECT_EQ(back->miPiecesPlaced, 3);
    const bool notes[] = {false, true, false, false, false, false};
    for (int note = 0; note < 6; ++note)
        EXPECT_EQ(back->mbObservationMade[note], notes[note]) << note;
    EXPECT_TRUE(back->mbReliefsObserved);
    EXPECT_FALSE(back->mbHoCompleted || back->mbTraceFound);
    EXPECT_EQ(back->mpJ1Gate, Find(back->GetJ1(), "J1Gate"));
    EXPECT_EQ(back->mpJ1Trace, Find(back->GetJ1(), "J1Trace"));
    ASSERT_FALSE(back->GetHints().empty());
    EXPECT_EQ(back->mpGateHint, HallHints(*back).at(20));
    EXPECT_FALSE(Lying(*back, "Piece1"));
    EXPECT_TRUE(Lying(*back, "Piece2"));
    // The restored trace is the one the player sees: revealing it through the pointer changes it.
    back->ClearMessageState();
    back->mJ1TraceClick(*back->mpJ1Trace);
    EXPECT_FALSE(Find(back->GetJ1(), "J1Trace")->mbActive);
    // Statue 3 still takes its second piece.
    EXPECT_TRUE(UseOn(*back, Take(*back, "Piece4"), "J1Statute3"));
    EXPECT_EQ(back->miPiecesPlaced, 4);
}

// Counters no play can reach are refused with a log line; the location starts fresh.
// Every flag of the record saved one way and then the other, the statues' counts (each as a
// play could leave it) and the gate's hint count: each comes back in a new location of the same
// player.
TEST_F(LocationJFixture, EveryMemberOfTheRecordComesBackEitherWay)
{
    const auto flagsOf = [](TLocationJ& j)
    {
        std::vector<bool*> flags;
        for (bool& made : j.mbObservationMade)
            flags.push_back(&made);
        for (bool* flag : {&j.mbHoCompleted, &j.mbTraceFound, &j.mbReliefsObserved})
            flags.push_back(flag);
        return flags;
    };
    // The pieces each statue still waits for, and so the pieces placed.
    const int left[2][12] = {{1, 2, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0}, {0, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0}};
    const int placed[2] = {3, 6};
    ExpectRecordReadBackBothWays<TLocationJ>(
        [this] { return EnterJ(); },
        [&](TLocationJ& j, bool pass)
        {
            GameAppTest::SetFlags(flagsOf(j), pass);
            for (int statue = 0; statue < 12; ++statue)
                j.miStatuePiecesLeft[statue] = left[pass ? 0 : 1][statue];
            j.miPiecesPlaced = placed[pass ? 0 : 1];
            j.mpGateHint->SetCount(pass ? 0 : 5);
        },
        [&](TLocationJ& back, bool pass)
        {
            GameAppTest::ExpectFlags(flagsOf(back), pass);
            for (int statue = 0; statue < 12; ++statue)
                EXPECT_EQ(back.miStatuePiecesLeft[statue], left[pass ? 0 : 1][statue])
                    << "statue " << statue + 1;
            EXPECT_EQ(back.miPiecesPlaced, placed[pass ? 0 : 1]);
            ASSERT_TRUE(back.mpGateHint);
            EXPECT_EQ(back.mpGateHint->GetCount(), pass ? 0 : 5);
            EXPECT_EQ(back.mpJ1Gate, Find(back.GetJ1(), "J1Gate"));
            EXPECT_EQ(back.mpJ1Trace, Find(back.GetJ1(), "J1Trace"));
        });
}

TEST_F(LocationJFixture, AStateWithImpossibleCountersIsRefused)
{
    struct Case
    {
        const char* what;
        void (*forge)(TLocationJ&);
    };
    const Case cases[] = {
        {"statue 1 waits for three", [](TLocationJ& j) { j.miStatuePiecesLeft[0] = 3; }},
        {"statue 9 waits for one", [](TLocationJ& j) { j.miStatuePiecesLeft[8] = 1; }},
        {"a negative count", [](TLocationJ& j) { j.miStatuePiecesLeft[3] = -1; }},
        {"eleven pieces placed", [](TLocationJ& j) { j.miPiecesPlaced = 11; }},
        {"pieces placed that no statue lost", [](TLocationJ& j) { j.miPiecesPlaced = 5; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ExpectAForgedStateRefused<TLocationJ>([this] { return EnterJ(); },
                                              [&c](TLocationJ& j)
                                              {
                                                  j.mbReliefsObserved = true;
                                                  c.forge(j);
                                              },
                                              30,
                                              [this](TLocationJ& back)
                                              {
                                                  EXPECT_TRUE(Logged("w zapisanym stanie")) << LogText();
                                                  EXPECT_FALSE(back.mbReliefsObserved);
                                                  EXPECT_EQ(back.miPiecesPlaced, 0);
                                                  EXPECT_EQ(back.miStatuePiecesLeft[0], 2);
                                              });
    }
}

// Statues 1 and 2 share a note: the second click shows statue 2's own text, no second note.
TEST_F(LocationJFixture, StatuePairsShareANoteAndTheReliefsGiveOne)
{
    const boost::shared_ptr<TLocationJ> location = EnterJ();
    ASSERT_TRUE(location);
    location->mJ1Observation(*Find(location->GetJ1(), "J1Statute1"));
    EXPECT_EQ(Message(*location), TextOf(*location, "Observation1"));
    EXPECT_TRUE(location->mbObservationMade[0]);
    const int points = profile->GetPoints();
    location->ClearMessageState();
    location->mJ1Observation(*Find(location->GetJ1(), "J1Statute2"));
    EXPECT_EQ(Message(*location), TextOf(*location, "Observation2"));
    EXPECT_EQ(profile->GetPoints(), points) << "no second note";
    location->ClearMessageState();
    location->mJ1Observation(*Find(location->GetJ1(), "J1Statute12"));
    EXPECT_TRUE(location->mbObservationMade[5]);
    EXPECT_EQ(Message(*location), TextOf(*location, "Observation12"));

    location->ClearMessageState();
    location->mJ1ReliefClick(*Find(location->GetJ1(), "J1Relief3"));
    EXPECT_TRUE(location->mbReliefsObserved);
    EXPECT_EQ(Message(*location), TextOf(*location, "J1_RELIEFS_HINT1"));
    Updates(100);
    const int afterNote = profile->GetPoints();
    location->mJ1ReliefClick(*Find(location->GetJ1(), "J1Relief1"));
    Updates(100);
    EXPECT_EQ(profile->GetPoints(), afterNote) << "every later click does nothing";
}

// Showing the location again (after a minigame, the notebook or the trophy room) runs its set-up
// again: one set of objects, pieces and hints, no second of anything.
TEST_F(LocationJFixture, ThreeReShowsBuildTheHallOnce)
{
    const boost::shared_ptr<TLocationJ> location = EnterJ();
    ASSERT_TRUE(location);
    const std::size_t hints = location->GetHints().size();
    for (int show = 0; show < 3; ++show)
    {
        location->Reload();
        Updates(60);
    }
    ASSERT_TRUE(location->GetJ1().mScene->IsLoaded());
    EXPECT_EQ(location->GetHints().size(), hints);
    EXPECT_EQ(HallHints(*location).size(), 22u);
    EXPECT_EQ(location->GetJ1().mActiveObjects.size(), 17u);
    int pieces = 0;
    for (const auto& object : location->GetJ1().mObjects->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Item>(object); item && item->msType == "Piece")
            ++pieces;
    EXPECT_EQ(pieces, 10);
    EXPECT_EQ(location->GetHoGame().GetElements().size(), 6u);
}

TEST_F(LocationJFixture, LocationIsHandOverBuildsLocationJByItsClassName)
{
    const boost::shared_ptr<GamesBase> screen = ConstructLocation("TLocationJ", &app->GetScreenHost());
    ASSERT_TRUE(boost::dynamic_pointer_cast<TLocationJ>(screen));
    EXPECT_STREQ(screen->GetClassName(), "TLocationJ");
}

} // namespace LocationJTest
