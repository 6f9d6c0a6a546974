// Location I's class on the sample data: its set-up (the start state and the hint list of the
// text's own table), its registered names, its saved record (its layout byte by byte, read back by
// a new instance), the states it refuses, the raft's refusal of the roots before the stalactites,
// the barrel's three boards and the fallen rock that shows only then, the hall's ambient particles,
// and the ambient chains, which stay single however often the location is shown.
#include "LocationITestSupport.h"

#include "framework/archive/BinaryOArchive.h"
#include "framework/archive/FunctionInfo.h"
#include "framework/scene/Clip.h"
#include "framework/scene/TParticleControler.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/MinigamePointer.h"
#include "game/core/TakeUseHints.h"

#include "tests/game/app/ScreenLayout.h"
#include "tests/game/locations/DrawnItems.h"
#include "tests/game/locations/WordlessPictures.h"

#include <gtest/gtest.h>

#include <boost/serialization/shared_ptr.hpp>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace LocationITest
{

// The hint list as the text gives it: kind, id, sub-scene (0 to 2), item or object, target, count.
using Kind = GameAppTest::HintKind;
using TextHint = GameAppTest::TextHintRow;
const TextHint kTextHints[] = {
    {Kind::Click, 10, 0, "M1", "", 99999, ""},
    {Kind::Click, 20, 0, "BrokenStals", "", 99999, ""},
    {Kind::Click, 30, 0, "I2Door", "", 99999, ""},
    {Kind::Click, 40, 0, "I3Door", "", 99999, ""},
    {Kind::Pick, 50, 2, "Stone", "", 1, ""},
    {Kind::Use, 60, 0, "Stone", "Barrel", 1, "50"},
    {Kind::Pick, 70, 0, "Board", "", 3, "60"},
    {Kind::Use, 80, 1, "Board", "Bridge", 3, "70"},
    {Kind::Pick, 90, 1, "LongPlank", "", 1, "80"},
    {Kind::Use, 100, 1, "Machete", "Roots", 1, ""},
    {Kind::Use, 110, 2, "Machete", "RootTrigg", 1, ""},
    {Kind::Use, 120, 2, "ThickRoot", "I3Island", 1, ""},
    {Kind::Use, 130, 2, "StalsAll", "Island2", 1, "120"},
    {Kind::Use, 140, 2, "LongPlank", "Island2", 1, "120"},
    {Kind::Use, 150, 2, "ThinRoots", "Island2", 1, "120"},
    {Kind::Click, 160, 2, "Island2", "", 1, "130 & 140 & 150"},
    {Kind::Click, 170, 2, "I3Gate", "", 1, "160"},
    {Kind::Location, 0, 0, "I2Door", "", 0, ""},
    {Kind::Location, 0, 0, "I3Door", "", 0, ""},
    {Kind::Location, 0, 1, "Shelf", "", 0, ""},
    {Kind::Location, 0, 2, "I1Trigg", "", 0, ""},
};

TakeUseGamesBase::sSubGame& SubScene(TLocationI& location, int index)
{
    return index == 0 ? location.GetI1() : index == 1 ? location.GetI2() : location.GetI3();
}

TEST_F(LocationIFixture, ANewLocationShowsTheStartStateAndTheHintListOfTheText)
{
    const boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    ASSERT_TRUE(location->GetI1().mScene->IsLoaded()) << LogText();
    EXPECT_EQ(location->GetActiveSubGame(), &location->GetI1());
    EXPECT_TRUE(InInventory(*location, "Machete"));
    ASSERT_TRUE(location->mpI1GamePtrs[0] && location->mpI1GamePtrs[1] && location->mpI1GamePtrs[2]);
    EXPECT_TRUE(location->mpI1GamePtrs[0]->IsEnabled());
    EXPECT_FALSE(location->mpI1GamePtrs[1]->IsEnabled());
    EXPECT_FALSE(location->mpI1GamePtrs[2]->IsEnabled());
    ASSERT_TRUE(location->mpDoorArrows[0] && location->mpDoorArrows[1] && location->mpArrowJ);
    EXPECT_FALSE(location->mpGateGamePtr);
    // Each sub-scene shows its own items: the stone in I3, the long plank in I2.
    EXPECT_EQ(CountLying(location->GetI3(), "Stone"), 1);
    EXPECT_EQ(CountLying(location->GetI1(), "Stone"), 0);
    EXPECT_EQ(CountLying(location->GetI2(), "LongPlank"), 1);
    EXPECT_EQ(CountLying(location->GetI3(), "LongPlank"), 0);
    for (const auto& object : {location->mpBigRockTrigg, location->mpIsland2, location->mpMovedRaft})
    {
        ASSERT_TRUE(object);
        EXPECT_FALSE(object->mbActive) << object->GetName();
    }
    for (const auto& object : {location->mpDoors[0], location->mpDoors[1], location->mpI1Trace, location->mpI3Island,
                               location->mpPlankTrigg, location->mpI1Trigg, location->mpRelief, location->mpStatutes[2]})
    {
        ASSERT_TRUE(object);
        EXPECT_TRUE(object->mbActive) << object->GetName();
    }
    EXPECT_TRUE(location->mHOStalactites.IsReady());
    EXPECT_TRUE(location->mHOIsland.IsReady());

    // The searches' own hints (one per element of the sample's two searches of five) come first,
    // made as their scenes load; the location's list follows in the text's order.
    GameAppTest::ExpectHintList(*location,
                                {SubScene(*location, 0).mScene.get(), SubScene(*location, 1).mScene.get(),
                                 SubScene(*location, 2).mScene.get()},
                                std::begin(kTextHints), std::end(kTextHints), 10);
    if (HasFatalFailure())
        return;
    const auto& all = location->GetHints();
    const std::vector<boost::shared_ptr<TakeUseGamesBase::cHintBase>> hints(all.begin() + 10, all.end());
    EXPECT_EQ(location->mpTrapHint, hints[0]);
    EXPECT_EQ(location->mpStalsHint, hints[1]);
    EXPECT_EQ(location->mpDoorHints[0], hints[2]);
    EXPECT_EQ(location->mpDoorHints[1], hints[3]);
    // The raft's click hint waits for all three of its parts.
    location->SetHintDoneFlag(130, true);
    location->SetHintDoneFlag(140, true);
    EXPECT_FALSE(hints[15]->IsSatisfied());
    location->SetHintDoneFlag(150, true);
    EXPECT_TRUE(hints[15]->IsSatisfied());
}

TEST(LocationIRegistrationTest, EveryHandlerIsRegisteredUnderItsName)
{
    const char* const names[] = {
        "mStalsClick", "mStartTrap", "mGate1Click", "mGate2Click", "mShelfClick", "mGotoI1Click", "mI1Trace",
        "mIslands1Click", "mIslands2Click", "mI3GateClick", "mI3GateClickNextLocation", "mI3ReliefClick",
        "mBarrelTest", "mStalsTest", "mTestStatute", "mIslands1Test", "mIslands2Test", "mRootsTest",
        "mI3RootTest", "mBridgeTest", "mI3BridgeTest", "mI3BigIslandTest", "mI3ReliefTest", "mStalsWin",
        "mSpawnAllStals", "mI1AllowI3", "mWinTrap", "mI3StartHO", "mI3WinHO", "mMakeAnimalSound",
        "mMakeTreesSound", "mOnMinigameExit", "mI3OnGateMinigameFinished", "mShowCutsceneOnEnd",
        "mI1ParticleEff1", "mI1ParticleEff2", "mI1ParticleEff3", "mI1ParticleEff4", "mI1ParticleEff5",
        "mI1ParticleEff6", "mI1ParticleEff7", "mWinSliders", "mFishAnim"};
    EXPECT_EQ(std::size(names), 43u);
    for (const char* name : names)
    {
        const std::string full = std::string("TLocationI::") + name;
        const auto* entry = nsFunctionInfo::FindFunctionInfoByName(full);
        ASSERT_NE(entry, nullptr) << full;
        EXPECT_EQ(entry->GetEntryClass(), "TLocationI") << full;
    }
}

namespace
{
std::string Bytes(const std::function<void(Plox::BinaryOArchive&)>& write)
{
    std::ostringstream out;
    {
        Plox::BinaryOArchive ar(out);
        write(ar);
    }
    return out.str();
}

void WritePointerHead(Plox::BinaryOArchive& ar, TLocationI& i)
{
    ar << i.mpI1GamePtrs[0] << i.mpI1GamePtrs[1] << i.mpI1GamePtrs[2] << i.mpDoorArrows[0] << i.mpDoorArrows[1];
    ar << i.mpArrowI1FromI2 << i.mpArrowI1FromI3 << i.mpArrowJ << i.mpI1Trigg;
}

void WritePointerTail(Plox::BinaryOArchive& ar, TLocationI& i)
{
    ar << i.mpDoors[0] << i.mpDoors[1] << i.mpPlankTrigg << i.mpBigRockTrigg << i.mpBrokenStals << i.mpI3Island
       << i.mpIsland2 << i.mpMovedRaft << i.mpStairs << i.mpStatutes[0] << i.mpStatutes[1] << i.mpStatutes[2]
       << i.mpI3Gate << i.mpRelief << i.mpI1Trace;
    ar << i.mpTrapHint << i.mpStalsHint << i.mpDoorHints[0] << i.mpDoorHints[1] << i.mpGateGamePtr;
}
} // namespace

// The record of a new I: 9 pointers, 21 raw bytes (13 flags of 0 and two ints of 0 at their
// places), then 15 object pointers, 4 hints and the empty gate pointer, then both searches.
TEST_F(LocationIFixture, ANewLocationsRecordIsLaidOutInTheTextsOrder)
{
    const boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    TLocationI& i = *location;
    const std::string record = Bytes([&i](Plox::BinaryOArchive& ar) { i.SaveMembers(ar); });
    const std::string head = Bytes([&i](Plox::BinaryOArchive& ar) { WritePointerHead(ar, i); });
    ASSERT_GT(record.size(), head.size() + 21);
    EXPECT_EQ(record.substr(0, head.size()), head) << "the nine pointers come first";
    // The raw part: flags at 0..7, the boards' int at 8, a flag at 12 and 13, the raft's int at 14,
    // three flags at 18..20.
    const std::string raw = record.substr(head.size(), 21);
    EXPECT_EQ(raw, std::string(21, '\0'));
    i.mbTrapWon = true;
    i.miBoardsPlaced = 2;
    i.meRaftStage = TLocationI::RaftTied;
    i.mbBarrelCrushed = true;
    const std::string changed = Bytes([&i](Plox::BinaryOArchive& ar) { i.SaveMembers(ar); }).substr(head.size(), 21);
    std::string wanted(21, '\0');
    wanted[3] = 1;
    wanted[8] = 2;
    wanted[14] = 2;
    wanted[20] = 1;
    EXPECT_EQ(changed, wanted);
    i.mbTrapWon = false;
    i.miBoardsPlaced = 0;
    i.meRaftStage = TLocationI::RaftNone;
    i.mbBarrelCrushed = false;
    // After the raw part: the twenty pointers in order, then the two searches' records.
    const std::string all = Bytes(
        [&i](Plox::BinaryOArchive& ar)
        {
            WritePointerHead(ar, i);
            for (int b = 0; b < 21; ++b)
                ar.WriteU8(0);
            WritePointerTail(ar, i);
            i.mHOStalactites.Save(ar);
            i.mHOIsland.Save(ar);
        });
    EXPECT_EQ(record, all);
}

// The trap won and the door to I3 opened come back in a new instance, and the restored door,
// pointer, arrow and hint are the very ones of the restored sub-scenes.
TEST_F(LocationIFixture, AResumedLocationHasItsProgressAndItsObjectsBack)
{
    boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    location->mWinTrap();
    location->mWinSliders(1);
    location->mbTraceFound = true;
    location->mbI3Allowed = true;
    location->miBoardsPlaced = 3;
    location->meRaftStage = TLocationI::RaftStalactites;
    location->mbRaftStickSet = true;
    location->SaveProgress();
    app->PopScreen();
    location.reset();
    log.clear();

    const boost::shared_ptr<TLocationI> back = EnterI();
    ASSERT_TRUE(back);
    EXPECT_TRUE(Logged("Wczytano stan gry!")) << LogText();
    EXPECT_TRUE(back->mbTrapWon);
    EXPECT_FALSE(back->mbDoorOpened[0]);
    EXPECT_TRUE(back->mbDoorOpened[1]);
    EXPECT_TRUE(back->mbTraceFound);
    EXPECT_TRUE(back->mbI3Allowed);
    EXPECT_EQ(back->miBoardsPlaced, 3);
    EXPECT_EQ(back->meRaftStage, TLocationI::RaftStalactites);
    EXPECT_TRUE(back->mbRaftStickSet);
    EXPECT_FALSE(back->mbRaftSailed);
    EXPECT_EQ(back->mpDoors[1], Find(back->GetI1(), "I3Door"));
    EXPECT_EQ(back->mpIsland2, Find(back->GetI3(), "Island2"));
    ASSERT_TRUE(back->mpDoorArrows[1]);
    EXPECT_EQ(back->mpDoorArrows[1]->GetTarget(), back->mpDoors[1]);
    EXPECT_FALSE(back->mpI1GamePtrs[2]->IsEnabled());
    EXPECT_TRUE(back->mpI1GamePtrs[0]->mOnClick) << "the trap pointer keeps its click";
    EXPECT_EQ(back->mpDoorHints[1]->GetCount(), 0);
    bool hintListed = false;
    for (const auto& hint : back->GetHints())
        hintListed = hintListed || hint == back->mpDoorHints[0];
    EXPECT_TRUE(hintListed) << "the kept hint is the one the restored hint list holds";
    // A handler after the load changes what the player sees: the other door opens.
    back->mWinSliders(0);
    EXPECT_TRUE(Find(back->GetI1(), "I2Door")->mwsHint.empty());
    EXPECT_FALSE(back->mpI1GamePtrs[1]->IsEnabled());
}

// Every flag of the record saved one way and then the other (the two bytes the record always
// writes as 0 aside), the boards, the raft's stage and the kept hints' counts: each comes back in a
// new location of the same player.
TEST_F(LocationIFixture, EveryMemberOfTheRecordComesBackEitherWay)
{
    const auto flagsOf = [](TLocationI& i)
    {
        return std::vector<bool*>{&i.mbStalsHOWon,   &i.mbDoorOpened[0], &i.mbDoorOpened[1], &i.mbTrapWon,
                                  &i.mbTrapLaunched, &i.mbTraceFound,    &i.mbI3Allowed,     &i.mbIslandHOWon,
                                  &i.mbRaftStickSet, &i.mbRaftSailed,    &i.mbBarrelCrushed};
    };
    const auto hintsOf = [](TLocationI& i)
    {
        return std::vector<TakeUseGamesBase::HintPtr>{i.mpTrapHint, i.mpStalsHint, i.mpDoorHints[0],
                                                      i.mpDoorHints[1]};
    };
    ExpectRecordReadBackBothWays<TLocationI>(
        [this] { return EnterI(); },
        [&](TLocationI& i, bool pass)
        {
            GameAppTest::SetFlags(flagsOf(i), pass);
            i.miBoardsPlaced = pass ? 2 : 3;
            i.meRaftStage = pass ? TLocationI::RaftStalactites : TLocationI::RaftTied;
            int count = pass ? 0 : 5;
            for (const auto& hint : hintsOf(i))
                hint->SetCount(count++);
        },
        [&](TLocationI& back, bool pass)
        {
            GameAppTest::ExpectFlags(flagsOf(back), pass);
            EXPECT_EQ(back.miBoardsPlaced, pass ? 2 : 3);
            EXPECT_EQ(back.meRaftStage, pass ? TLocationI::RaftStalactites : TLocationI::RaftTied);
            int count = pass ? 0 : 5;
            for (const auto& hint : hintsOf(back))
            {
                ASSERT_TRUE(hint);
                EXPECT_EQ(hint->GetCount(), count++) << "hint " << hint->GetId();
            }
            EXPECT_EQ(back.mpDoors[0], Find(back.GetI1(), "I2Door"));
            EXPECT_EQ(back.mpIsland2, Find(back.GetI3(), "Island2"));
            EXPECT_EQ(back.mpI3Gate, Find(back.GetI3(), "I3Gate"));
        });
}

// A state whose counters lie outside what the location can reach is refused; the fresh set-up
// stays.
TEST_F(LocationIFixture, AStateWithCountersOutOfRangeIsRefused)
{
    struct Case
    {
        const char* what;
        void (*forge)(TLocationI&);
    };
    const Case cases[] = {
        {"four boards", [](TLocationI& i) { i.miBoardsPlaced = 4; }},
        {"negative boards", [](TLocationI& i) { i.miBoardsPlaced = -1; }},
        {"a raft stage past the last",
         [](TLocationI& i) { i.meRaftStage = static_cast<TLocationI::RaftStage>(3); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ExpectAForgedStateRefused<TLocationI>([this] { return EnterI(); },
                                              [&c](TLocationI& i)
                                              {
                                                  i.mbTrapWon = true;
                                                  c.forge(i);
                                              },
                                              60,
                                              [this](TLocationI& back)
                                              {
                                                  EXPECT_TRUE(Logged("w zapisanym stanie")) << LogText();
                                                  EXPECT_FALSE(back.mbTrapWon);
                                                  EXPECT_EQ(back.miBoardsPlaced, 0);
                                                  EXPECT_EQ(back.meRaftStage, TLocationI::RaftNone);
                                              });
    }
}

// Showing the location again runs its set-up again; every ambient chain stays single.
TEST_F(LocationIFixture, ThreeReShowsLeaveOneChainOfEachKind)
{
    const boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    for (int kind = 0; kind < TLocationI::kChainCount; ++kind)
        EXPECT_EQ(location->PendingChains(static_cast<TLocationI::Chain>(kind)), 1) << kind;
    for (int show = 0; show < 3; ++show)
    {
        location->Reload();
        Updates(60);
    }
    // A call from outside the chain (as a loaded command would make) starts nothing more.
    location->mI1ParticleEff3();
    location->mMakeTreesSound();
    location->mFishAnim(0.0f);
    ASSERT_TRUE(location->GetI1().mScene->IsLoaded());
    for (int kind = 0; kind < TLocationI::kChainCount; ++kind)
        EXPECT_EQ(location->PendingChains(static_cast<TLocationI::Chain>(kind)), 1) << kind;
}

// A unit test of the raft's use test: the thin roots made in code and applied to Island2 before
// the stalactites lie there are refused (no points, the roots stay in hand), and the hint of the
// roots on the island does not count them.
TEST_F(LocationIFixture, TheThinRootsBeforeTheStalactitesAreRefusedAndStayInHand)
{
    const boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    location->EnterSubGame(&location->GetI3());
    location->mpIsland2->mSetActive(true);
    boost::shared_ptr<Item> roots;
    ASSERT_TRUE(location->CreateItemInInventory("ThinRoots", "Roots", "ThinRootsDef", roots)) << LogText();
    Updates(100);
    location->SetCombo(3);
    const int points = profile->GetPoints();
    ASSERT_TRUE(location->PickUpItem(roots));
    const Plox::PloxVector2 at = location->mpIsland2->GetTransform()->GetAbsolutePosition();
    roots->MoveTo(at.x, at.y);
    EXPECT_TRUE(location->ApplyHeldItem());
    EXPECT_EQ(Message(*location), TextOf(*location, "StalsNeeded"));
    EXPECT_EQ(profile->GetPoints(), points);
    EXPECT_EQ(location->GetCombo(), 0);
    ASSERT_TRUE(location->GetHeldItem());
    EXPECT_EQ(location->GetHeldItem()->msName, "ThinRoots");
    EXPECT_EQ(location->meRaftStage, TLocationI::RaftNone);
    EXPECT_FALSE(location->GetHintDoneFlag(150));
}

// A unit test of the barrel's use test: the stone made in code breaks the barrel into exactly
// three boards; afterwards the barrel answers no item, the machete included.
TEST_F(LocationIFixture, TheStoneOnTheBarrelGivesExactlyThreeBoards)
{
    const boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    const boost::shared_ptr<ActiveObject> barrel = Find(location->GetI1(), "Barrel");
    ASSERT_TRUE(barrel);
    boost::shared_ptr<Item> machete = InInventory(*location, "Machete");
    ASSERT_TRUE(machete);
    EXPECT_EQ(barrel->mUseTest(*barrel, machete), eUseFailure);
    EXPECT_EQ(Message(*location), TextOf(*location, "MacheteBarrelWarning"));
    boost::shared_ptr<Item> stone = location->CreateItem("Stone", "Stone", "StoneDef");
    ASSERT_TRUE(stone) << LogText();
    EXPECT_EQ(barrel->mUseTest(*barrel, stone), eUseSuccess);
    EXPECT_FALSE(stone) << "the stone is used up";
    EXPECT_EQ(CountLying(location->GetI1(), "Board"), 3);
    EXPECT_TRUE(location->mbBarrelCrushed);
    EXPECT_TRUE(location->mpBigRockTrigg->mbActive);
    EXPECT_EQ(barrel->mUseTest(*barrel, machete), eUseIgnored);
}

using ScreenLayout::AnyNameHas;
using ScreenLayout::DrawnPictureNames;

// The fallen rock's trigger waits inactive until the barrel is crushed: until then nothing of it
// shows in the hall; the stone (made in code: a unit test of the barrel's use test) crushes the
// barrel, and the rock shows where the trigger now takes the pointer.
TEST_F(LocationIFixture, TheFallenRockShowsOnlyOnceTheBarrelIsCrushed)
{
    const boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    location->ClearMessageState();
    Updates(50);
    const std::vector<std::string> before = DrawnPictureNames(*app);
    ASSERT_TRUE(AnyNameHas(before, "Barrel")) << "the hall is drawn";
    EXPECT_FALSE(AnyNameHas(before, "BigRock")) << "the inactive trigger shows nothing";
    EXPECT_FALSE(AnyNameHas(before, "BIG_ROCK"));

    const boost::shared_ptr<ActiveObject> barrel = CrushTheBarrel(*location);
    ASSERT_TRUE(barrel);
    location->ClearMessageState();
    Updates(50);
    EXPECT_TRUE(location->mpBigRockTrigg->mbActive);
    EXPECT_TRUE(AnyNameHas(DrawnPictureNames(*app), "BIG_ROCK")) << "the rock shows";
}

// What the stone leaves shows where a player clicks: the crushed barrel in sight over the barrel's
// whole click area (the whole barrel stayed in sight, the crash drawn small above it), and the
// fallen rock over the whole of its trigger's (it was a strip across the trigger's middle).
TEST_F(LocationIFixture, TheCrushedBarrelAndTheFallenRockShowOverTheirClickAreas)
{
    const boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    const boost::shared_ptr<ActiveObject> barrel = CrushTheBarrel(*location);
    ASSERT_TRUE(barrel);
    location->ClearMessageState();
    // A picture of the id that lies over the object's whole click area, in sight at its middle.
    const auto shownOver = [this](const ActiveObject& object, const std::string& id)
    {
        const Plox::ButtonEx& area = *object.GetButton();
        const Plox::TPoint<int> corner = area.GetScreenPos();
        const ScreenLayout::DrawnScreen screen = ScreenLayout::DrawnPicturesAndTexts(*app);
        for (std::size_t index = 0; index < screen.pictures.size(); ++index)
        {
            const Plox::TRect<float>& box = screen.pictures[index].destination;
            const Plox::TPoint<float> middle(float(corner.mX) + float(area.mWidth) / 2.0f,
                                             float(corner.mY) + float(area.mHeight) / 2.0f);
            // Within a pixel: a picture drawn centred on its clip lands half a pixel off.
            if (GameAppTest::PictureIs(screen.pictures[index].name, id) && box.mX <= float(corner.mX) + 1.0f &&
                box.mY <= float(corner.mY) + 1.0f &&
                box.mX + box.mWidth >= float(corner.mX + area.mWidth) - 1.0f &&
                box.mY + box.mHeight >= float(corner.mY + area.mHeight) - 1.0f &&
                !ScreenLayout::CoveredLater(screen, int(index), middle, {"IMAGE_GAME_CURSOR"}))
                return true;
        }
        return false;
    };
    const struct
    {
        ActiveObject* object;
        const char* picture;
    } kShown[] = {{barrel.get(), "IMAGE_MACRO_I_1_BARREL_CRASH"},
                  {location->mpBigRockTrigg.get(), "IMAGE_MACRO_I_3_BIG_ROCK"}};
    for (const auto& shown : kShown)
    {
        SCOPED_TRACE(shown.picture);
        ASSERT_TRUE(shown.object && shown.object->GetButton());
        EXPECT_TRUE(UpdateUntil([&] { return shownOver(*shown.object, shown.picture); }, 300));
    }
}

// The objects a handler switches on or off show nothing of their own while they are inactive (the
// scene's switched pictures show their state): Island2 and MovedRaft before they are active, the
// plank's trigger once the third board is laid, I3Island once its search is won (the boards made
// in code and the search's win called: a unit test of the bridge's use test and the search's end).
TEST_F(LocationIFixture, InactiveObjectsShowNoPictureOfTheirOwn)
{
    const boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    const auto drawnIn = [this, &location](TakeUseGamesBase::sSubGame& subGame)
    {
        location->EnterSubGame(&subGame);
        location->ClearMessageState();
        Updates(20);
        return DrawnPictureNames(*app);
    };

    std::vector<std::string> drawn = drawnIn(location->GetI3());
    ASSERT_TRUE(AnyNameHas(drawn, "ISLANDS1")) << "the lake is drawn";
    EXPECT_FALSE(AnyNameHas(drawn, "I3_Island2")) << "Island2 before the search";
    EXPECT_FALSE(AnyNameHas(drawn, "I3_MovedRaft")) << "the raft before it has crossed";

    location->mI3WinHO();
    EXPECT_FALSE(location->mpI3Island->mbActive);
    drawn = drawnIn(location->GetI3());
    EXPECT_TRUE(AnyNameHas(drawn, "ISLANDS2")) << "the island after its search";
    EXPECT_FALSE(AnyNameHas(drawn, "I3_I3Island")) << "I3Island after its search";

    location->EnterSubGame(&location->GetI2());
    const boost::shared_ptr<ActiveObject> bridge = Find(location->GetI2(), "Bridge");
    ASSERT_TRUE(bridge && bridge->mUseTest);
    for (int board = 1; board <= 3; ++board)
    {
        boost::shared_ptr<Item> item = location->CreateItem("Board" + std::to_string(board), "Board",
                                                            "Board" + std::to_string(board) + "Def");
        ASSERT_TRUE(item) << LogText();
        ASSERT_EQ(bridge->mUseTest(*bridge, item), eUseSuccess) << board;
    }
    EXPECT_FALSE(location->mpPlankTrigg->mbActive);
    drawn = drawnIn(location->GetI2());
    EXPECT_TRUE(AnyNameHas(drawn, "I_2_BOARD_3")) << "the third board is laid";
    EXPECT_FALSE(AnyNameHas(drawn, "I2_PlankTrigg")) << "the plank's trigger after the third board";
}

// The long plank of the cliff cannot be taken before the bridge is mended: a click where it is
// drawn answers with its place's words, which say so, and the plank stays where it lies (its words
// said that it could push a raft, which the rules then refused).
TEST_F(LocationIFixture, TheLongPlankBeforeTheBridgeSaysItCannotBeTakenYet)
{
    const boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    location->EnterSubGame(&location->GetI2());
    location->ClearMessageState();
    Updates(50);
    const std::vector<Plox::PloxVector2> at = GameAppTest::DrawnMiddlesOf(*app, "IMAGE_SAMPLE_I_LONG_PLANK");
    ASSERT_EQ(at.size(), 1u);
    const std::wstring words =
        GameAppTest::WordsOfAClickAt(*app, *location, at.front(), [this] { Updates(1); });
    EXPECT_EQ(words, TextOf(*location, "PlankTriggDef"));
    EXPECT_NE(words.find(L"plank"), std::wstring::npos) << "the words say what it is";
    EXPECT_NE(words.find(L"not"), std::wstring::npos) << "the words say that it cannot be taken yet";
    EXPECT_EQ(words.find(L"raft"), std::wstring::npos) << "the words promise a use the rules refuse";
    Updates(50);
    EXPECT_TRUE(LyingIn(location->GetI2(), "LongPlank")) << "the plank is not taken";
}

// The lake's way back to the hall is shown by its arrow while it is open, and nothing of it shows
// once the raft has sailed and the way has closed (no red picture of the trigger's own stays
// behind). The raft tied and its stick set in code: a unit test of the sailing click's handler.
TEST_F(LocationIFixture, TheLakesWayBackShowsItsArrowOnlyWhileItIsOpen)
{
    const boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    const auto drawnInLake = [this, &location]
    {
        location->EnterSubGame(&location->GetI3());
        location->ClearMessageState();
        Updates(20);
        return DrawnPictureNames(*app);
    };
    std::vector<std::string> drawn = drawnInLake();
    ASSERT_TRUE(AnyNameHas(drawn, "ISLANDS1")) << "the lake is drawn";
    EXPECT_TRUE(location->mpI1Trigg->mbActive);
    EXPECT_TRUE(AnyNameHas(drawn, "I_ARROW")) << "the open way shows its arrow";
    EXPECT_FALSE(AnyNameHas(drawn, "I3_I1Trigg"));

    location->meRaftStage = TLocationI::RaftTied;
    location->mbRaftStickSet = true;
    location->mIslands2Click(*location->mpIsland2);
    ASSERT_TRUE(location->mbRaftSailed);
    EXPECT_FALSE(location->mpI1Trigg->mbActive);
    drawn = drawnInLake();
    EXPECT_FALSE(AnyNameHas(drawn, "I_ARROW")) << "the closed way's arrow is gone";
    EXPECT_FALSE(AnyNameHas(drawn, "I3_I1Trigg")) << "nothing red stays where the way was";
}

// I1's ambient effects put their particles in each of their fourteen places: the effects without
// a delay at once, the glitter of the crystals within four seconds.
TEST_F(LocationIFixture, TheHallsAmbientEffectsPutAParticleInEachOfTheirPlaces)
{
    const boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    Updates(400);
    ASSERT_EQ(location->GetActiveSubGame(), &location->GetI1());
    for (int place = 1; place <= 14; ++place)
    {
        const std::string path = "_root.Particle" + std::to_string(place);
        const boost::shared_ptr<Clip> clip = location->GetI1().mScene->GetClipAs(path);
        ASSERT_TRUE(clip) << path;
        EXPECT_TRUE(boost::dynamic_pointer_cast<Plox::TParticleControler>(clip->GetContent())) << path;
    }
}

TEST_F(LocationIFixture, LocationHsHandOverBuildsLocationIByItsClassName)
{
    const boost::shared_ptr<GamesBase> screen = ConstructLocation("TLocationI", &app->GetScreenHost());
    ASSERT_TRUE(boost::dynamic_pointer_cast<TLocationI>(screen));
    EXPECT_STREQ(screen->GetClassName(), "TLocationI");
}

} // namespace LocationITest
