// Location K's class on the sample data: its set-up (objects, items, the hint list of the text's
// own table), its registered names, its saved record written field by field and read back by a
// new instance, the states it refuses, the first hall's figures, pylons, gate, doors, paintings
// and essence sources, with a table of forged object names.
#include "LocationKTestSupport.h"

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"
#include "framework/archive/FunctionInfo.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ProfileFiles.h"
#include "game/core/TakeUseHints.h"

#include <boost/serialization/shared_ptr.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <vector>

namespace LocationKTest
{
using GameAppTest::HintKind;
using GameAppTest::TextHintRow;

// The hint list as the text gives it: kind, id, hall (0 K1, 1 K2, 2 K3), item or object, use
// target, count; then the four location hints.
const TextHintRow kTextHints[] = {
    {HintKind::Pick, 10, 0, "HO_Fire", "", 1, ""},
    {HintKind::Pick, 20, 0, "HO_Fish", "", 1, ""},
    {HintKind::Pick, 30, 0, "HO_Bird", "", 1, ""},
    {HintKind::Pick, 40, 0, "HO_Human", "", 1, ""},
    {HintKind::Use, 50, 0, "HO_Fire", "K1Postument1", 1, "10"},
    {HintKind::Use, 51, 0, "HO_Fire", "K1Postument2", 1, "10"},
    {HintKind::Use, 52, 0, "HO_Fire", "K1Postument3", 1, "10"},
    {HintKind::Use, 53, 0, "HO_Fire", "K1Postument4", 1, "10"},
    {HintKind::Pick, 55, 0, "HO_Fire", "", 999, "!50 & (51 | 52 | 53)"},
    {HintKind::Use, 60, 0, "HO_Fish", "K1Postument2", 1, "20"},
    {HintKind::Use, 61, 0, "HO_Fish", "K1Postument1", 1, "20"},
    {HintKind::Use, 62, 0, "HO_Fish", "K1Postument3", 1, "20"},
    {HintKind::Use, 63, 0, "HO_Fish", "K1Postument4", 1, "20"},
    {HintKind::Pick, 65, 0, "HO_Fish", "", 999, "!60 & (61 | 62 | 63)"},
    {HintKind::Use, 70, 0, "HO_Bird", "K1Postument3", 1, "30"},
    {HintKind::Use, 71, 0, "HO_Bird", "K1Postument1", 1, "30"},
    {HintKind::Use, 72, 0, "HO_Bird", "K1Postument2", 1, "30"},
    {HintKind::Use, 73, 0, "HO_Bird", "K1Postument4", 1, "30"},
    {HintKind::Pick, 75, 0, "HO_Bird", "", 999, "!70 & (71 | 72 | 73)"},
    {HintKind::Use, 80, 0, "HO_Human", "K1Postument4", 1, "40"},
    {HintKind::Use, 81, 0, "HO_Human", "K1Postument1", 1, "40"},
    {HintKind::Use, 82, 0, "HO_Human", "K1Postument2", 1, "40"},
    {HintKind::Use, 83, 0, "HO_Human", "K1Postument3", 1, "40"},
    {HintKind::Pick, 85, 0, "HO_Human", "", 999, "!80 & (81 | 82 | 83)"},
    {HintKind::Click, 90, 0, "K1Gate", "", 1, "50 & 60 & 70 & 80"},
    {HintKind::Click, 100, 0, "K1SecretDoor1", "", 9999, "90"},
    {HintKind::Click, 110, 0, "K1SecretDoor2", "", 9999, "90"},
    {HintKind::Click, 200, 2, "K3Altar", "", 9999, "110"},
    {HintKind::Use, 215, 1, "WaterEssence", "K2Altar", 9999, "100 & 200"},
    {HintKind::Use, 216, 1, "EarthEssence", "K2Altar", 9999, "100 & 200"},
    {HintKind::Use, 217, 1, "AirEssence", "K2Altar", 9999, "100 & 200"},
    {HintKind::Click, 210, 0, "K1EssenceB1", "", 1, "200"},
    {HintKind::Use, 220, 1, "FireEssence", "K2Altar", 1, "210 & 100 & 200"},
    {HintKind::Location, 0, 0, "K1SecretDoor2", "", 0, ""},
    {HintKind::Location, 0, 0, "K1SecretDoor1", "", 0, ""},
    {HintKind::Location, 0, 1, "K2GotoK1", "", 0, ""},
    {HintKind::Location, 0, 2, "K3GotoK1", "", 0, ""},
};

// The order must stay K1, K2, K3, because the hall numbers 0, 1 and 2 in kTextHints stand for
// these places. The pointers are borrowed from the location's halls, so the vector is of use only
// while the location holds its scenes.
std::vector<const Scene*> Halls(TLocationK& location)
{
    return {location.GetK1().mScene.get(), location.GetK2().mScene.get(), location.GetK3().mScene.get()};
}

// Finds a hint by walking the whole list. Location hints are passed over, since the four of them
// share the id 0 in the table and an id cannot tell them apart. An unknown id gives an empty
// pointer, so callers test the result before using it.
const TakeUseGamesBase::HintPtr& HintOf(TLocationK& location, int id)
{
    // Static because the function returns a reference, and a plain local would be gone by the time
    // the caller looks at it.
    static const TakeUseGamesBase::HintPtr none;
    for (const auto& hint : location.GetHints())
        if (hint->GetId() == id && !dynamic_cast<const TakeUseGamesBase::cLocationHint*>(hint.get()))
            return hint;
    return none;
}

// Checks a location straight after it is entered, with no handler called yet. The handles are
// compared with the objects found by name in the halls as pointers, so an equal-looking second
// object would fail. The hint list is compared with the table first, and then the kept hint
// handles with their ids.
TEST_F(LocationKFixture, ANewLocationHasItsThreeHallsTheMacheteTheFiguresAndTheHintListOfTheText)
{
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    // A hall that failed to load would make the checks below fail for a reason they cannot show,
    // so the test stops here and prints the log instead.
    ASSERT_TRUE(location->GetK1().mScene->IsLoaded()) << LogText();
    ASSERT_TRUE(location->GetK2().mScene->IsLoaded()) << LogText();
    ASSERT_TRUE(location->GetK3().mScene->IsLoaded()) << LogText();
    // The other tests lean on K1 being the current hall: UseOn looks for its target in the active
    // hall, so figures can be dropped on the postuments without moving first.
    EXPECT_EQ(location->GetActiveSubGame(), &location->GetK1());
    EXPECT_TRUE(Carried(*location, "Machete"));
    for (const char* figure : {"HO_Fire", "HO_Fish", "HO_Bird", "HO_Human"})
        EXPECT_TRUE(Lying(location->GetK1(), figure)) << figure;

    // The handles are the objects of their halls, in the state the set-up leaves them.
    for (int n = 0; n < 4; ++n)
    {
        // The arrays count from 0 and the object names from 1, so n = 0 is K1Postument1 and n = 3
        // is K1Postument4. The pylons and doors below follow the same rule.
        EXPECT_EQ(location->mpK1Postuments[n], Find(location->GetK1(), "K1Postument" + std::to_string(n + 1)));
        // Asserted before the next line, which reads through the pointer.
        ASSERT_TRUE(location->mpK1Essences[n]);
        EXPECT_FALSE(location->mpK1Essences[n]->mbActive);
    }
    EXPECT_EQ(location->mpK1Gate, Find(location->GetK1(), "K1Gate"));
    for (int door = 0; door < 2; ++door)
    {
        ASSERT_TRUE(location->mpK1SecretDoors[door]);
        EXPECT_FALSE(location->mpK1SecretDoors[door]->mbActive);
        ASSERT_TRUE(location->mpK1DoorArrows[door]);
        EXPECT_EQ(location->mpK1Pylons[door], Find(location->GetK1(), "K1Pylon" + std::to_string(door + 1)));
    }
    // The pointers to the minigames must exist from the start but stay disabled.
    for (const auto& pointer : location->mpK1GamePtrs)
    {
        ASSERT_TRUE(pointer);
        EXPECT_FALSE(pointer->IsEnabled());
    }
    EXPECT_EQ(location->mpK2Altar, Find(location->GetK2(), "K2Altar"));
    EXPECT_EQ(location->mpK3Altar, Find(location->GetK3(), "K3Altar"));
    EXPECT_EQ(location->mpTargets[0], Find(location->GetK2(), "K2Target"));
    EXPECT_EQ(location->mpTargets[1], Find(location->GetK3(), "K3Target"));
    EXPECT_EQ(location->mpK2GotoK1, Find(location->GetK2(), "K2GotoK1"));
    ASSERT_TRUE(location->mpK3AltarGamePtr);
    ASSERT_TRUE(location->mpK2ArrowK1);
    EXPECT_TRUE(location->mbCutscenePending);
    EXPECT_EQ(location->miK1FiguresPlaced, 0);
    ASSERT_TRUE(location->GetHintScene());
    EXPECT_TRUE(location->GetHintScene()->IsLoaded());
    // Exactly one: a hum started twice would count 2, and one never started 0.
    EXPECT_EQ(location->LoopingCount(TLocationK::kHumSound), 1);
    EXPECT_EQ(location->GetMusicSet(), "TLocationK");

    GameAppTest::ExpectHintList(*location, Halls(*location), std::begin(kTextHints), std::end(kTextHints));
    // The handle must be the very hint that stands in the list, so that a count changed through
    // the handle shows in the list as well.
    EXPECT_EQ(location->mpGateHint, HintOf(*location, 90));
    EXPECT_EQ(location->mpDoorHints[0], HintOf(*location, 100));
    EXPECT_EQ(location->mpDoorHints[1], HintOf(*location, 110));
    EXPECT_EQ(location->mpK3AltarHint, HintOf(*location, 200));
    EXPECT_EQ(location->mpEssenceHint[0], HintOf(*location, 210));
}

// The figure's pick-up-again hint applies once it stands on a wrong postument, until it stands on
// its own; the gate's waits for all four own postuments.
TEST_F(LocationKFixture, TheHintConditionsFollowTheFiguresPlacements)
{
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    // Hint 55 has the condition "!50 & (51 | 52 | 53)". With no flag set the first part holds but
    // the bracket does not, so the hint does not apply yet.
    const auto& again = HintOf(*location, 55);
    const auto& gate = HintOf(*location, 90);
    ASSERT_TRUE(again && gate);
    EXPECT_FALSE(again->IsSatisfied());
    // Flag 52 is HO_Fire used on K1Postument3, a wrong place. The bracket now holds while 50 is
    // still unset, so the figure may be picked up again.
    location->SetHintDoneFlag(52, true);
    EXPECT_TRUE(again->IsSatisfied());
    // Flag 50 is HO_Fire on its own postument. Flag 52 stays set, so it is the "!50" alone that
    // switches the hint off here.
    location->SetHintDoneFlag(50, true);
    EXPECT_FALSE(again->IsSatisfied());
    for (const int id : {60, 70})
        location->SetHintDoneFlag(id, true);
    // The gate needs "50 & 60 & 70 & 80". Flag 50 was set above and 60 and 70 just now, so only 80
    // is lacking.
    EXPECT_FALSE(gate->IsSatisfied());
    location->SetHintDoneFlag(80, true);
    EXPECT_TRUE(gate->IsSatisfied());
}

// Walks the whole function register, which may hold other classes' names too, and counts those
// that begin with the class name.
TEST(LocationKNames, EveryRegisteredNameIsTheClasssOwn)
{
    int registered = 0;
    for (std::size_t i = 0; i < nsFunctionInfo::FunctionInfoCount(); ++i)
        registered += nsFunctionInfo::FunctionInfoAt(i)->GetName().rfind("TLocationK::", 0) == 0 ? 1 : 0;
    // An exact count, so a handler added to or dropped from the register has to change this number
    // as well.
    EXPECT_EQ(registered, 55);
    // A sample of names looked up as spelled here. Odd spellings such as "mK2K3CutscenFinished"
    // belong to the registered name, and correcting one on one side only would break the lookup.
    for (const char* name : {"TLocationK::mmK2AltarClick", "TLocationK::mK2K3CutscenFinished",
                             "TLocationK::mK1DestroyPylons", "TLocationK::mK2Altar", "TLocationK::mShowBaloonK2",
                             "TLocationK::mK1DisableLightning", "TLocationK::mK23HeadDecoUse"})
        EXPECT_NE(nsFunctionInfo::FindFunctionInfoByName(name), nullptr) << name;
}

// Object names carry the number the handlers use; anything else gives no number.
TEST(LocationKNames, NumbersAreReadFromObjectNamesOnlyInRange)
{
    struct Case
    {
        const char* name;
        const char* prefix;
        int count;
        // From 1 to count when the name is good, or -1 when it gives no number.
        int number;
    };
    // With a count of 4 the rows try both ends (1 and 4) and the values just outside (0 and 5).
    // Then come a missing number, a trailing letter, a minus sign and a foreign prefix.
    // 99999999999 is too large for a 32-bit int and must give -1 rather than a wrapped value.
    const Case cases[] = {
        {"K1Postument1", "K1Postument", 4, 1}, {"K1Postument4", "K1Postument", 4, 4},
        {"K1Postument0", "K1Postument", 4, -1}, {"K1Postument5", "K1Postument", 4, -1},
        {"K1Postument", "K1Postument", 4, -1}, {"K1Postument1x", "K1Postument", 4, -1},
        {"K1Postument-1", "K1Postument", 4, -1}, {"X1Postument1", "K1Postument", 4, -1},
        {"K1Painting3", "K1Painting", 4, 3}, {"K1Painting99999999999", "K1Painting", 4, -1},
        {"K1EssenceB2", "K1EssenceB", 4, 2}, {"K1EssenceB7", "K1EssenceB", 4, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TLocationK::NumberAfter(c.name, c.prefix, c.count), c.number) << c.name;
}

// The record: 30 archived pointers, the counter in 4 bytes and the 16 flags one byte each.
TEST_F(LocationKFixture, TheRecordIsThirtyPointersAFourByteCounterAndSixteenFlagBytes)
{
    const boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    // Unloaded before saving because the expected record is built from empty pointers only; a
    // handle still set would write something else.
    location->Unload();
    // The values are set at scattered places of the record, with zeros between them, so that a
    // member written out of order shifts a byte and shows in the comparison.
    location->miK1FiguresPlaced = 3;
    location->mbK1PylonsDestroyed = true;
    location->mbK1DoorsOpened[1] = true;
    location->mbK1PaintingsSeen[2] = true;
    location->mbEssenceTaken = true;
    location->mbCutsceneSeen = true;

    std::ostringstream written;
    {
        Plox::BinaryOArchive ar(written);
        location->SaveMembers(ar);
    }
    std::ostringstream expected;
    {
        Plox::BinaryOArchive ar(expected);
        // Each empty pointer has the type of the member it stands for, and the chain below follows
        // the record's order. A member added to, removed from or moved in the record needs the
        // same change here.
        const boost::shared_ptr<MinigamePointer> noPointer;
        const boost::shared_ptr<ChangeLocationPtr> noArrow;
        const boost::shared_ptr<ActiveObject> noObject;
        const boost::shared_ptr<ItemSlot> noSlot;
        const boost::shared_ptr<TakeUseGamesBase::cHintBase> noHint;
        ar << noPointer << noPointer << noPointer << noArrow << noArrow << noObject << noObject << noObject
           << noObject << noObject << noSlot << noSlot << noSlot << noSlot << noObject << noObject << noObject
           << noObject << noObject << noObject << noObject << noArrow << noPointer << noHint << noHint << noHint
           << noHint << noHint << noObject << noObject;
        // The length with only the pointers written, so the counter and flags can be measured
        // apart from them.
        const std::size_t before = expected.str().size();
        ar.WriteI32(3);
        // The ones at places 1, 5, 8, 11 and 15, counted from 0, are the five flags set above. A
        // sixth flag left set at the time of saving would fail the comparison.
        for (const std::uint8_t flag : {0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1})
            ar.WriteU8(flag);
        // 4 bytes for the counter and 16 for the flags make 20.
        EXPECT_EQ(expected.str().size() - before, 20u);
    }
    // Compared byte for byte, which covers the order and the values; the size check above sees
    // only the length of the tail.
    EXPECT_EQ(written.str(), expected.str());
}

// Progress made through the handlers comes back in a new instance, and the restored handles are
// the objects of the restored halls.
TEST_F(LocationKFixture, AResumedLocationHasItsCounterFlagsAndObjectsBack)
{
    boost::shared_ptr<TLocationK> location = EnterK();
    ASSERT_TRUE(location);
    // HO_Fire and HO_Bird each go to their own postument, which is what brings the counter to 2.
    ASSERT_TRUE(UseOn(*location, Take(*location, "HO_Fire"), "K1Postument1"));
    ASSERT_TRUE(UseOn(*location, Take(*location, "HO_Bird"), "K1Postument3"));
    // Painting 2 sets the flag at index 1, as the names count from 1.
    location->mK1PaintingClick(*Find(location->GetK1(), "K1Painting2"));
    // Saved while the location is still on the screen stack and whole; it is taken down only
    // afterwards.
    location->SaveProgress();
    app->PopScreen();
    // The test's own pointer is let go too, so what the next entry shows has to come from the
    // saved state and not from this instance.
    location.reset();
    // Emptied so that the loading line looked for below can only come from the second entry.
    log.clear();

    const boost::shared_ptr<TLocationK> back = EnterK();
    ASSERT_TRUE(back);
    EXPECT_TRUE(Logged("Wczytano stan gry!")) << LogText();
    EXPECT_EQ(back->miK1FiguresPlaced, 2);
    EXPECT_FALSE(back->mbK1FiguresDone);
    EXPECT_TRUE(back->mbK1PaintingsSeen[1]);
    EXPECT_FALSE(back->mbK1PaintingsSeen[0]);
    EXPECT_TRUE(back->mbCutscenePending) << "K2 and K3 were never entered";
    // The handle is read from the record and the gate belongs to the hall, yet both must be one
    // object. If loading made a second copy, the handlers would change a gate that the hall does
    // not show.
    EXPECT_EQ(back->mpK1Gate, Find(back->GetK1(), "K1Gate"));
    EXPECT_EQ(back->mpK1Postuments[0], Find(back->GetK1(), "K1Postument1"));
    EXPECT_EQ(back->mpK2Altar, Find(back->GetK2(), "K2Altar"));
    EXPECT_EQ(back->mpGateHint, HintOf(*back, 90));
    ASSERT_TRUE(back->mpK1Postuments[0]->GetItem());
    EXPECT_EQ(back->mpK1Postuments[0]->GetItem()->msName, "HO_Fire");
    EXPECT_TRUE(back->mpK1Postuments[0]->mbLocked);
    // The two figures left still count on their postuments.
    ASSERT_TRUE(UseOn(*back, Take(*back, "HO_Fish"), "K1Postument2"));
    // Goes on from the restored 2, which shows that the handler works on the restored postuments
    // and counter and not just that the values can be read.
    EXPECT_EQ(back->miK1FiguresPlaced, 3);
}

// Every flag of the record saved one way and then the other, the figure count and the kept
// hints' counts: each comes back in a new location of the same player. An essence is carried
// while its flag is set (a flag with no essence anywhere is cleared on loading).
TEST_F(LocationKFixture, EveryMemberOfTheRecordComesBackEitherWay)
{
    // Gives the addresses of the flags, so one list serves both for setting them before the save
    // and for checking them afterwards. A flag added to the record belongs here too, or its way
    // back goes unchecked.
    const auto flagsOf = [](TLocationK& k)
    {
        std::vector<bool*> flags = {&k.mbK1FiguresDone, &k.mbK1PylonsDestroyed, &k.mbK1GateOpened,
                                    &k.mbHeadsRotated,  &k.mbK1DoorsOpened[0],  &k.mbK1DoorsOpened[1]};
        for (bool& seen : k.mbK1PaintingsSeen)
            flags.push_back(&seen);
        for (bool* flag : {&k.mbK2HeadObserved, &k.mbEssenceTaken, &k.mbCutscenePending, &k.mbK2GateObserved,
                           &k.mbWheelsGameWon, &k.mbCutsceneSeen})
            flags.push_back(flag);
        return flags;
    };
    // The order is what ties the counts together: the same running number is given out when
    // filling and expected when checking.
    const auto hintsOf = [](TLocationK& k)
    {
        return std::vector<TakeUseGamesBase::HintPtr>{k.mpDoorHints[0], k.mpDoorHints[1], k.mpK3AltarHint,
                                                      k.mpGateHint, k.mpEssenceHint[0]};
    };
    // The first function enters the location, the second fills it before it is saved, and the
    // third checks the instance that was read back. The pass value tells the last two which set of
    // values is in use.
    ExpectRecordReadBackBothWays<TLocationK>(
        [this] { return EnterK(); },
        [&](TLocationK& k, bool pass)
        {
            GameAppTest::SetFlags(flagsOf(k), pass);
            // The two passes use different counts, so a value left over from the other pass or a
            // fresh 0 cannot be taken for the saved one.
            k.miK1FiguresPlaced = pass ? 3 : 1;
            // Standing targets: with both down and the heads turned, a resume hands over to L.
            for (const auto& target : k.mpTargets)
                target->mSetActive(true);
            // The five hints get 0 to 4 on one pass and 5 to 9 on the other. No two are alike
            // within a pass, so hints that changed places in the record are noticed.
            int count = pass ? 0 : 5;
            for (const auto& hint : hintsOf(k))
                hint->SetCount(count++);
            boost::shared_ptr<Item> essence;
            if (pass)
            {
                // A failed assertion leaves only this function, not the whole test.
                ASSERT_TRUE(k.CreateItemInInventory("WaterEssence", "Essence", "WaterEssenceDef", essence));
            }
        },
        [&](TLocationK& back, bool pass)
        {
            GameAppTest::ExpectFlags(flagsOf(back), pass);
            EXPECT_EQ(back.miK1FiguresPlaced, pass ? 3 : 1);
            // Must start from the same number as in the filling function above, or the counts no
            // longer match their hints.
            int count = pass ? 0 : 5;
            for (const auto& hint : hintsOf(back))
            {
                ASSERT_TRUE(hint);
                EXPECT_EQ(hint->GetCount(), count++) << "hint " << hint->GetId();
            }
            EXPECT_EQ(back.mpK1Gate, Find(back.GetK1(), "K1Gate"));
            // Index 1 is K1Pylon2; taking the second of the pair also catches an array restored in
            // the wrong order.
            EXPECT_EQ(back.mpK1Pylons[1], Find(back.GetK1(), "K1Pylon2"));
            EXPECT_EQ(back.mpK3Altar, Find(back.GetK3(), "K3Altar"));
        });
}

// A counter no play can reach is refused with a log line; the location starts fresh.
TEST_F(LocationKFixture, AStateWithAnImpossibleFigureCountIsRefused)
{
    // 5 is one more than the four figures and -1 is below none. 0x01000000 is 16777216, whose
    // lowest byte is 0, so a check of that byte alone would let it through.
    for (const int count : {5, -1, 0x01000000})
    {
        // Names the count in the failure message, as all three run through the same lines.
        SCOPED_TRACE(count);
        ExpectAForgedStateRefused<TLocationK>([this] { return EnterK(); },
                                              [count](TLocationK& k)
                                              {
                                                  // A flag that is valid by itself, set as a marker:
                                                  // it must be gone afterwards, which shows that the
                                                  // whole record is dropped and not only the bad
                                                  // counter.
                                                  k.mbK1PaintingsSeen[0] = true;
                                                  k.miK1FiguresPlaced = count;
                                              },
                                              30,
                                              [](TLocationK& back)
                                              {
                                                  // Both values are those of a new location, so
                                                  // nothing of the refused record has been kept.
                                                  EXPECT_FALSE(back.mbK1PaintingsSeen[0]);
                                                  EXPECT_EQ(back.miK1FiguresPlaced, 0);
                                              });
    }
}

} // namespace LocationKTest
