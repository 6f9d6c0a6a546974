// Location H's class on the sample data: its set-up (objects, items, the gem list and the hint
// list of the text's own table), its registered names, its saved record read back by a new
// instance, the states it refuses, and the bat's and the eyes' chains, which stay single however
// often the location is shown.
#include "LocationHTestSupport.h"

#include "tests/game/app/ScreenLayout.h"
#include "tests/game/locations/CutNames.h"
#include "tests/game/locations/DrawnItems.h"
#include "tests/game/locations/WordlessPictures.h"

#include "framework/archive/BinaryOArchive.h"
#include "framework/archive/FunctionInfo.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/MinigamePointer.h"
#include "game/core/NotebookInfo.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/ProfileHost.h"
#include "game/core/TakeUseHints.h"

#include <boost/serialization/shared_ptr.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace LocationHTest
{
using GameAppTest::kClick;
using GameAppTest::kHover;

// The hint list as the text gives it: kind, id, sub-scene (0 to 2), item or object, target, count.
using Kind = GameAppTest::HintKind;
using TextHint = GameAppTest::TextHintRow;
const TextHint kTextHints[] = {
    {Kind::Pick, 10, 0, "Stone1", "", 1, ""},
    {Kind::Pick, 15, 0, "Stone2", "", 1, ""},
    {Kind::Pick, 20, 0, "Key", "", 1, ""},
    {Kind::Use, 30, 0, "Machete", "ThinStal", 1, ""},
    {Kind::Click, 40, 0, "ThinStal", "", 99999, "30"},
    {Kind::Pick, 50, 1, "Stone3", "", 1, ""},
    {Kind::Pick, 60, 1, "Stone4", "", 1, ""},
    {Kind::Use, 70, 1, "Stone", "Stairs", 1, ""},
    {Kind::Use, 80, 1, "Stone", "Stairs", 1, ""},
    {Kind::Use, 90, 1, "Stone", "Stairs", 1, ""},
    {Kind::Use, 100, 1, "Stone", "Stairs", 1, ""},
    {Kind::Pick, 110, 1, "Key", "", 1, ""},
    {Kind::Click, 120, 1, "Chest1", "", 99999, ""},
    {Kind::Click, 130, 1, "Chest2", "", 99999, ""},
    {Kind::Click, 140, 1, "Chest3", "", 99999, "70 & 80 & 90 & 100"},
    {Kind::Use, 150, 0, "Statute", "Pedestal1", 1, ""},
    {Kind::Use, 160, 0, "Statute", "Pedestal2", 1, ""},
    {Kind::Use, 170, 0, "Statute", "Pedestal4", 1, ""},
    {Kind::Click, 180, 0, "Corridor", "", 1, "150 & 160 & 170"},
    {Kind::Click, 210, 2, "GateAct", "", 1, ""},
    {Kind::Pick, 220, 2, "Ametyst1", "", 1, "210"},
    {Kind::Pick, 230, 2, "Ametyst2", "", 1, "210"},
    {Kind::Pick, 240, 2, "Ametyst3", "", 1, "210"},
    {Kind::Pick, 250, 2, "Ametyst4", "", 1, "210"},
    {Kind::Pick, 260, 2, "Emerald1", "", 1, "210"},
    {Kind::Pick, 260, 2, "Emerald2", "", 1, "210"},
    {Kind::Pick, 270, 2, "Emerald3", "", 1, "210"},
    {Kind::Pick, 280, 2, "Emerald4", "", 1, "210"},
    {Kind::Pick, 290, 2, "Opal1", "", 1, "210"},
    {Kind::Pick, 300, 2, "Opal2", "", 1, "210"},
    {Kind::Pick, 310, 2, "Opal3", "", 1, "210"},
    {Kind::Pick, 320, 2, "Opal4", "", 1, "210"},
    {Kind::Pick, 330, 2, "Rubin1", "", 1, "210"},
    {Kind::Pick, 340, 2, "Rubin2", "", 1, "210"},
    {Kind::Pick, 350, 2, "Rubin3", "", 1, "210"},
    {Kind::Pick, 360, 2, "Rubin4", "", 1, "210"},
    {Kind::Pick, 190, 2, "SmallKey", "", 1, ""},
    {Kind::Use, 200, 0, "SmallKey", "Chest", 1, ""},
    {Kind::Use, 370, 2, "Gems", "GateAct", 1, ""},
    {Kind::Use, 410, 2, "Key", "GateKeyAct1", 1, "!380"},
    {Kind::Use, 420, 2, "Key", "GateKeyAct2", 1, "!390"},
    {Kind::Use, 430, 2, "Key", "GateKeyAct3", 1, "!400"},
    {Kind::Use, 380, 2, "Key", "GateAct", 1, "!410"},
    {Kind::Use, 390, 2, "Key", "GateAct", 1, "!420"},
    {Kind::Use, 400, 2, "Key", "GateAct", 1, "!430"},
    {Kind::Click, 440, 2, "GateAct", "", 99, "370 & (410 | 380) & (420 | 390) & (430 | 400)"},
    {Kind::Location, 0, 0, "ThickStal", "", 0, ""},
    {Kind::Location, 0, 0, "Corridor", "", 0, ""},
    {Kind::Location, 0, 1, "Entrance", "", 0, ""},
    {Kind::Location, 0, 2, "Entrance", "", 0, ""},
};

TakeUseGamesBase::sSubGame& SubScene(TLocationH& location, int index)
{
    return index == 0 ? location.GetH1() : index == 1 ? location.GetH2() : location.GetH3();
}

// Whether the notebook lists the location as discovered.
bool Discovered(const std::string& name)
{
    ProfileHost* host = GetProfileHost();
    const boost::shared_ptr<Plox::NotebookInfo> notebook = host != nullptr ? host->GetNotebookInfo() : nullptr;
    if (!notebook)
        return false;
    const std::vector<std::string>& entries = notebook->GetEntries();
    return std::find(entries.begin(), entries.end(), name) != entries.end();
}

std::vector<boost::shared_ptr<Item>> ItemsIn(const TakeUseGamesBase::sSubGame& subGame)
{
    std::vector<boost::shared_ptr<Item>> items;
    for (const auto& object : subGame.mObjects->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Item>(object))
            items.push_back(item);
    return items;
}

TEST_F(LocationHFixture, TheSetUpBuildsTheThreeSubScenesAndTheHintListOfTheText)
{
    const boost::shared_ptr<TLocationH> location = EnterH();
    ASSERT_TRUE(location);
    ASSERT_TRUE(location->GetH1().mScene->IsLoaded()) << LogText();
    EXPECT_EQ(location->GetActiveSubGame(), &location->GetH1());
    EXPECT_FALSE(location->mbSubSceneUnvisited[0]);
    EXPECT_TRUE(location->mbSubSceneUnvisited[1]);
    EXPECT_TRUE(location->mbSubSceneUnvisited[2]);
    EXPECT_TRUE(Discovered("H1"));
    EXPECT_FALSE(Discovered("H2"));
    EXPECT_EQ(location->miStalactitesLeft, 4);
    EXPECT_EQ(location->miStatuesPlaced, 1);
    EXPECT_EQ(location->miKeysLeft, 3);

    // The kept objects, the hidden pointers and arrows, the inactive keyholes.
    EXPECT_EQ(location->mpThinStal, Find(location->GetH1(), "ThinStal"));
    EXPECT_EQ(location->mpCorridor, Find(location->GetH1(), "Corridor"));
    EXPECT_EQ(location->mpChests[2], Find(location->GetH2(), "Chest3"));
    EXPECT_EQ(location->mpGate, Find(location->GetH3(), "GateAct"));
    EXPECT_EQ(location->mpH3Trace, Find(location->GetH3(), "H3Trace"));
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(location->mpGateKeyholes[i]);
        EXPECT_FALSE(location->mpGateKeyholes[i]->mbActive);
        ASSERT_TRUE(location->mpChestGamePtrs[i]);
        EXPECT_FALSE(location->mpChestGamePtrs[i]->IsEnabled());
    }
    ASSERT_TRUE(location->mpCorridorGamePtr);
    EXPECT_FALSE(location->mpCorridorGamePtr->IsEnabled());
    ASSERT_TRUE(location->mpArrowH2);
    ASSERT_TRUE(location->mpArrowI);
    EXPECT_FALSE(location->mpArrowH3);
    EXPECT_FALSE(location->mpSpareArrow1);
    EXPECT_EQ(location->mpGate->GetButton()->GetHoverCursor(), 13);
    const auto pedestal3 = location->GetH1().mScene->FindContentAs<Plox::TImageExRenderable>("_root.Pedestal3Img");
    ASSERT_TRUE(pedestal3);
    EXPECT_TRUE(pedestal3->IsVisible());

    // The machete in the inventory; the key and two stones in H1 and in H2; the sixteen gems
    // (half transparent, not to be picked up yet) and the small key in H3.
    EXPECT_TRUE(InInventory(*location, "Machete"));
    for (int scene = 0; scene < 2; ++scene)
    {
        int keys = 0;
        int stones = 0;
        for (const auto& item : ItemsIn(SubScene(*location, scene)))
        {
            keys += item->msName == "Key" ? 1 : 0;
            stones += item->msType == "Stone" ? 1 : 0;
        }
        EXPECT_EQ(keys, 1) << scene;
        EXPECT_EQ(stones, 2) << scene;
    }
    for (int i = 0; i < TLocationH::kGemCount; ++i)
    {
        ASSERT_TRUE(location->mpGems[i]) << i;
        EXPECT_FALSE(location->mpGems[i]->mbPickable);
        EXPECT_EQ(location->mpGems[i]->mColor.mAlpha, 128);
        EXPECT_EQ(location->mpGems[i]->mwsHint, TextOf(*location, "H3_GEM_HINT"));
    }
    EXPECT_EQ(location->mpGems[4]->msName, "Emerald1");
    ASSERT_TRUE(location->mpSmallKey);
    EXPECT_EQ(location->mpSmallKey->msName, "SmallKey");
    ASSERT_TRUE(location->mpGemList);
    EXPECT_EQ(location->mpGemList->GetEntries().size(), 4u);

    GameAppTest::ExpectHintList(*location,
                                {SubScene(*location, 0).mScene.get(), SubScene(*location, 1).mScene.get(),
                                 SubScene(*location, 2).mScene.get()},
                                std::begin(kTextHints), std::end(kTextHints));
    if (HasFatalFailure())
        return;
    const auto& hints = location->GetHints();
    EXPECT_EQ(location->mpThinStalHint, hints[4]);
    EXPECT_EQ(location->mpChestHints[0], hints[12]);
    EXPECT_EQ(location->mpChestHints[1], hints[13]);
    EXPECT_EQ(location->mpChestHints[2], hints[14]);
}

// The conditions as the text nests them: the gate's last hint wants the gems and each keyhole
// filled directly or through the gate; a key on the gate and on its keyhole exclude each other.
TEST_F(LocationHFixture, TheHintConditionsFollowTheText)
{
    const boost::shared_ptr<TLocationH> location = EnterH();
    ASSERT_TRUE(location);
    const auto& hints = location->GetHints();
    ASSERT_EQ(hints.size(), 50u);
    const auto& chest3 = hints[14];
    const auto& gate = hints[45];
    EXPECT_FALSE(chest3->IsSatisfied());
    for (int id : {70, 80, 90, 100})
        location->SetHintDoneFlag(id, true);
    EXPECT_TRUE(chest3->IsSatisfied());

    EXPECT_FALSE(gate->IsSatisfied());
    location->SetHintDoneFlag(370, true);
    location->SetHintDoneFlag(410, true);
    location->SetHintDoneFlag(390, true);
    EXPECT_FALSE(gate->IsSatisfied());
    EXPECT_FALSE(hints[42]->IsSatisfied()) << "hint 380 waits for keyhole 1 unless it is filled";
    location->SetHintDoneFlag(400, true);
    EXPECT_TRUE(gate->IsSatisfied());
}

TEST(LocationHRegistrationTest, EveryHandlerIsRegisteredUnderItsName)
{
    const char* const names[] = {
        "mStalactitesClick", "mStalactitesTest", "mGoToH2", "mThickStalactitesTest", "mH1ChestClick",
        "mChestH1Test", "mH1Observation1", "mRelicsTestFunc", "mReliefTest", "mPedestalTst1", "mPedestalTst2",
        "mPedestalTst3", "mPedestalTst4", "mCheesTrigger", "mCheesWin", "mHReturnFromMinigame",
        "mLaunchOrderMinigame", "mStalProgressFun", "mSetStalWaver", "mGoToH1", "mGoToH3", "mMakeBat",
        "mH2ChestsTest1", "mH2ChestsTest2", "mH2ChestsTest3", "mChest1Minigame", "mChest2Minigame",
        "mChest3Minigame", "mChestCallback1", "mChestCallback2", "mChestCallback3", "mH2SpawnFigure",
        "mStairsTest", "mGateClick", "mGateTest", "mGateKeyTest1", "mGateKeyTest2", "mGateKeyTest3",
        "mOnHiddenCompleted", "mSpawnItemsAfterHO", "mH3Observation2", "mH3Trace", "mMakeEyes", "mFinalAction",
        "mShowCutsceneOnEnd", "mGoNextScene"};
    EXPECT_EQ(std::size(names), 46u);
    for (const char* name : names)
    {
        const std::string full = std::string("TLocationH::") + name;
        const auto* entry = nsFunctionInfo::FindFunctionInfoByName(full);
        ASSERT_NE(entry, nullptr) << full;
        EXPECT_EQ(entry->GetEntryClass(), "TLocationH") << full;
    }
    EXPECT_EQ(nsFunctionInfo::FindFunctionInfoByName("TLocationH::mCheesTrigger")->GetEntrySignature(),
              "void (ActiveObject&)");
}

// The record is 43 pointers, 12 four-byte integers and 17 one-byte flags: a location whose
// pointers are all empty writes exactly that many bytes (the first pointer of each of the
// record's seven pointer types also names its type once).
TEST(LocationHRecordTest, TheRecordHoldsFortyThreePointersTwelveIntegersAndSeventeenFlags)
{
    const auto bytesOf = [](const auto& write)
    {
        std::ostringstream bytes;
        Plox::BinaryOArchive ar(bytes);
        const std::size_t start = std::size_t(bytes.tellp());
        write(ar);
        return std::size_t(bytes.tellp()) - start;
    };
    const boost::shared_ptr<Item> none;
    const std::size_t firstPointer = bytesOf([&none](Plox::BinaryOArchive& ar) { ar << none; });
    const std::size_t pointer = bytesOf([&none](Plox::BinaryOArchive& ar) { ar << none << none; }) - firstPointer;
    ASSERT_GT(pointer, 0u);
    TLocationH location(nullptr);
    const std::size_t record = bytesOf([&location](Plox::BinaryOArchive& ar) { location.SaveMembers(ar); });
    EXPECT_EQ(record, 43 * pointer + 7 * (firstPointer - pointer) + 12 * 4 + 17);
}

// Every progress value, flag and kept object comes back in a new instance; the spare values and
// arrows stay empty.
TEST_F(LocationHFixture, AResumedLocationHasItsProgressAndObjectsBack)
{
    boost::shared_ptr<TLocationH> location = EnterH();
    ASSERT_TRUE(location);
    location->mbTrapGameWon = true;
    location->miStalactitesLeft = 2;
    location->mbH1ChestOpened = true;
    location->mbGemSearchStarted = true;
    location->mbPaintingObserved = true;
    location->mbDoorsOpened = true;
    location->miStatuesPlaced = 3;
    location->miChestGameProgress[0] = -1;
    location->miChestGameProgress[2] = 1;
    location->mbChestOpened[1] = true;
    location->mbSubSceneUnvisited[2] = false;
    location->meGateStage = TLocationH::eGateGemsInserted;
    location->miKeysLeft = 2;
    location->miStonesPlaced = 3;
    location->mbKeyInserted[1] = true;
    location->SaveProgress();
    app->PopScreen();
    location.reset();
    log.clear();

    const boost::shared_ptr<TLocationH> back = EnterH();
    ASSERT_TRUE(back);
    EXPECT_TRUE(Logged("Wczytano stan gry!")) << LogText();
    const bool flags[] = {back->mbTrapGameWon,         back->mbStalactitesDone,      back->mbH1ChestOpened,
                          back->mbGemSearchStarted,    back->mbGemSearchDone,        back->mbPaintingObserved,
                          back->mbTraceFound,          back->mbDoorsOpened,          back->mbChestOpened[0],
                          back->mbChestOpened[1],      back->mbChestOpened[2],       back->mbSubSceneUnvisited[0],
                          back->mbSubSceneUnvisited[1], back->mbSubSceneUnvisited[2], back->mbKeyInserted[0],
                          back->mbKeyInserted[1],      back->mbKeyInserted[2]};
    const bool wanted[] = {true, false, true, true, false, true, false, true, false,
                           true, false, false, true, false, false, true, false};
    for (std::size_t i = 0; i < std::size(flags); ++i)
        EXPECT_EQ(flags[i], wanted[i]) << "flag " << i;
    EXPECT_EQ(back->miStalactitesLeft, 2);
    EXPECT_EQ(back->miStatuesPlaced, 3);
    EXPECT_EQ(back->miChestGameProgress[0], -1);
    EXPECT_EQ(back->miChestGameProgress[1], 0);
    EXPECT_EQ(back->miChestGameProgress[2], 1);
    EXPECT_EQ(back->meGateStage, TLocationH::eGateGemsInserted);
    EXPECT_EQ(back->miKeysLeft, 2);
    EXPECT_EQ(back->miStonesPlaced, 3);
    for (const int spare : back->miSpare)
        EXPECT_EQ(spare, 0);
    EXPECT_FALSE(back->mpSpareArrow1);
    EXPECT_FALSE(back->mpSpareArrow2);
    // The kept pointers are the loaded sub-scenes' own objects.
    EXPECT_EQ(back->mpThinStal, Find(back->GetH1(), "ThinStal"));
    EXPECT_EQ(back->mpChests[1], Find(back->GetH2(), "Chest2"));
    EXPECT_EQ(back->mpGateKeyholes[2], Find(back->GetH3(), "GateKeyAct3"));
    const auto items = ItemsIn(back->GetH3());
    ASSERT_TRUE(back->mpGems[0]);
    EXPECT_NE(std::find(items.begin(), items.end(), back->mpGems[0]), items.end());
    EXPECT_EQ(back->mpThinStalHint, back->GetHints()[4]);
    ASSERT_TRUE(back->mpGemList);
    EXPECT_EQ(back->mpGemList->GetEntries().size(), 4u);
}

// Things of one name in the hall, each with a clip to draw through (no delegate line in the log)
// and drawn where it is. The small key opens the chest, whose key flies into the inventory while
// the hall's own key still lies in the hall: the chest's key taken into the hand is drawn there
// and the hall's key where it lies, again after the location is resumed from its saved state. Two
// stones picked up are both called "Stone"; the one not shown first in its cell, taken into the
// hand, is drawn there.
TEST_F(LocationHFixture, KeysAndStonesOfOneNameAreEachDrawnWhereTheyAre)
{
    boost::shared_ptr<TLocationH> location = EnterH();
    ASSERT_TRUE(location);
    ASSERT_NO_FATAL_FAILURE(OpenTheChestWithTheSmallKey(*location));
    Updates(300);
    const auto expectBothKeys = [&](const char* when)
    {
        const boost::shared_ptr<Item> carried = CarriedBy(*location, "Key");
        ASSERT_TRUE(carried && location->PickUpItem(carried)) << when;
        carried->MoveTo(300.0f, 300.0f);
        const std::vector<Plox::PloxVector2> keys = GameAppTest::DrawnMiddlesOf(*app, "IMAGE_SAMPLE_H_KEY");
        EXPECT_TRUE(GameAppTest::AnyDrawnAt(keys, 420.0f, 440.0f)) << when << ": the hall's key";
        EXPECT_TRUE(GameAppTest::AnyDrawnAt(keys, 300.0f, 300.0f)) << when << ": the chest's key in the hand";
        location->CancelHeldItem();
        Updates(300);
    };
    expectBothKeys("in the hall");

    location->SaveProgress();
    app->PopScreen();
    location.reset();
    log.clear();
    location = EnterH();
    ASSERT_TRUE(location);
    ASSERT_TRUE(Logged("Wczytano stan gry!")) << LogText();
    location->SwitchSubScene(&location->GetH1());
    Updates(10);
    expectBothKeys("after the resume");

    const boost::shared_ptr<Item> first = LyingIn(location->GetH1(), "Stone1");
    const boost::shared_ptr<Item> second = LyingIn(location->GetH1(), "Stone2");
    ASSERT_TRUE(first && second);
    for (const boost::shared_ptr<Item>& stone : {first, second})
    {
        ASSERT_TRUE(location->PickUpItem(stone));
        Updates(100);
        EXPECT_EQ(stone->msName, "Stone");
    }
    ASSERT_TRUE(location->PickUpItem(second));
    ASSERT_EQ(location->GetHeldItem(), second);
    second->MoveTo(300.0f, 300.0f);
    EXPECT_TRUE(GameAppTest::AnyDrawnAt(GameAppTest::DrawnMiddlesOf(*app, "IMAGE_SAMPLE_H_STONE"), 300.0f, 300.0f))
        << "the stone in the hand";
    EXPECT_FALSE(Logged("Nie mogłem dodać delegata")) << LogText();
}

// What the hall draws as things answers a click where it is drawn: the three stalactites that say
// which tune rings them, the four fragments below them and the statue that stands on the third
// pedestal from the start (each was drawn beside the area of what it belongs to, and said nothing).
TEST_F(LocationHFixture, TheHallsStalactitesFragmentsAndStandingStatueAnswerAClick)
{
    const boost::shared_ptr<TLocationH> location = EnterH();
    ASSERT_TRUE(location);
    location->SwitchSubScene(&location->GetH1());
    Updates(100);
    const std::vector<std::string> drawn = {"IMAGE_SAMPLE_H_STAL_1",          "IMAGE_SAMPLE_H_STAL_2",
                                            "IMAGE_SAMPLE_H_STAL_3",          "IMAGE_CAVES_1_STAL_FRAGMENT_1",
                                            "IMAGE_CAVES_1_STAL_FRAGMENT_2",  "IMAGE_CAVES_1_STAL_FRAGMENT_3",
                                            "IMAGE_CAVES_1_STAL_FRAGMENT_4",  "IMAGE_CAVES_1_STATUE3"};
    EXPECT_EQ(GameAppTest::WordlessPictures(*app, *location, drawn, [this] { Updates(1); }),
              std::vector<std::string>());
    // The standing statue is the third pedestal's: a click on it says that a statue stands there.
    const std::vector<Plox::PloxVector2> statue = GameAppTest::DrawnMiddlesOf(*app, "IMAGE_CAVES_1_STATUE3");
    ASSERT_EQ(statue.size(), 1u);
    EXPECT_EQ(GameAppTest::WordsOfAClickAt(*app, *location, statue.front(), [this] { Updates(1); }),
              TextOf(*location, "PedestalDef3"));
}

// Each painting of the gate hall, clicked where it is drawn, answers with words that speak of a
// painting: the first click on either makes the observation, whose words tell what the painting
// shows (they told only of gems in a gate, as if the gate itself had been clicked).
TEST_F(LocationHFixture, TheGateHallsPaintingsAnswerWithWordsOfAPainting)
{
    const boost::shared_ptr<TLocationH> location = EnterH();
    ASSERT_TRUE(location);
    location->SwitchSubScene(&location->GetH3());
    Updates(100);
    for (const char* painting : {"IMAGE_SAMPLE_H_Painting1", "IMAGE_SAMPLE_H_Painting2"})
    {
        SCOPED_TRACE(painting);
        const std::vector<Plox::PloxVector2> at = GameAppTest::DrawnMiddlesOf(*app, painting);
        ASSERT_EQ(at.size(), 1u);
        location->ClearMessageState();
        ASSERT_TRUE(UpdateUntil([&] { return !location->IsMessageShowing(); }, 300));
        const std::wstring words =
            GameAppTest::WordsOfAClickAt(*app, *location, at.front(), [this] { Updates(1); });
        EXPECT_NE(words.find(L"painting"), std::wstring::npos) << std::string(words.begin(), words.end());
    }
    EXPECT_TRUE(location->mbPaintingObserved);
}

// The machete strikes the fragments loose and they fall into the water, under its surface, and
// show no more; the chest opened with the small key shows its open picture whole, over the closed
// one and with nothing lying on it.
TEST_F(LocationHFixture, TheFallenFragmentsLieUnderTheWaterAndTheOpenedChestShowsWhole)
{
    const boost::shared_ptr<TLocationH> location = EnterH();
    ASSERT_TRUE(location);
    ASSERT_NO_FATAL_FAILURE(OpenTheChestWithTheSmallKey(*location));
    Updates(100);
    const boost::shared_ptr<Item> machete = InInventory(*location, "Machete");
    ASSERT_TRUE(machete);
    ASSERT_TRUE(DropOn(*location, machete, Find(location->GetH1(), "ThinStal")));
    ASSERT_EQ(location->miStalactitesLeft, 3);
    // The slowest fragment starts after 0.5 s and falls for 0.6 s; the melodies follow after 3 s.
    Updates(150);
    ASSERT_EQ(app->GetTopScreen(), location.get());
    app->GetWidgetManager()->DispatchMouseMotion(1000, 10);

    const ScreenLayout::DrawnScreen screen = ScreenLayout::DrawnPicturesAndTexts(*app);
    const auto shows = [&screen](int index)
    {
        for (const Plox::TPoint<float>& point :
             ScreenLayout::QuarterMiddles(screen.pictures[std::size_t(index)].bounds))
            if (!ScreenLayout::CoveredLater(screen, index, point, {}))
                return true;
        return false;
    };
    int fragments = 0;
    int opened = -1;
    for (int i = 0; i < int(screen.pictures.size()); ++i)
    {
        const std::string& name = screen.pictures[std::size_t(i)].name;
        if (name.find("IMAGE_CAVES_1_STAL_FRAGMENT_") != std::string::npos)
        {
            ++fragments;
            EXPECT_FALSE(shows(i)) << name << " shows after its fall";
        }
        if (name.find("IMAGE_CAVES_1_CHEST_OPENED") != std::string::npos)
            opened = i;
    }
    EXPECT_EQ(fragments, 4) << "drawn, under the water";
    ASSERT_GE(opened, 0) << "the open chest is drawn";
    for (const Plox::TPoint<float>& point :
         ScreenLayout::QuarterMiddles(screen.pictures[std::size_t(opened)].bounds))
        EXPECT_FALSE(ScreenLayout::CoveredLater(screen, opened, point, {}))
            << "the open chest is covered at " << point.mX << "," << point.mY;
    // It lies on the chest's click area, so the player sees what was clicked open.
    const Plox::TRect<float>& box = screen.pictures[std::size_t(opened)].bounds;
    const boost::shared_ptr<ActiveObject> chestObject = Find(location->GetH1(), "Chest");
    ASSERT_TRUE(chestObject && chestObject->GetTransform());
    const Plox::PloxVector2 chest = chestObject->GetTransform()->GetAbsolutePosition();
    EXPECT_TRUE(box.mX <= chest.x && chest.x < box.mX + box.mWidth && box.mY <= chest.y &&
                chest.y < box.mY + box.mHeight)
        << "the chest's middle " << chest.x << "," << chest.y;
}

// Every flag of the record saved one way and then the other, every number (each inside its
// range) and the hints' counts: each comes back in a new location of the same player.
TEST_F(LocationHFixture, EveryMemberOfTheRecordComesBackEitherWay)
{
    const auto flagsOf = [](TLocationH& h)
    {
        return std::vector<bool*>{
            &h.mbTrapGameWon,          &h.mbStalactitesDone,      &h.mbH1ChestOpened,
            &h.mbGemSearchStarted,     &h.mbGemSearchDone,        &h.mbPaintingObserved,
            &h.mbTraceFound,           &h.mbDoorsOpened,          &h.mbChestOpened[0],
            &h.mbChestOpened[1],       &h.mbChestOpened[2],       &h.mbSubSceneUnvisited[0],
            &h.mbSubSceneUnvisited[1], &h.mbSubSceneUnvisited[2], &h.mbKeyInserted[0],
            &h.mbKeyInserted[1],       &h.mbKeyInserted[2]};
    };
    const auto numbersOf = [](TLocationH& h)
    {
        return std::vector<int*>{&h.miStalactitesLeft,
                                 &h.miStatuesPlaced,
                                 &h.miChestGameProgress[0],
                                 &h.miChestGameProgress[1],
                                 &h.miChestGameProgress[2],
                                 &h.meGateStage,
                                 &h.miKeysLeft,
                                 &h.miStonesPlaced,
                                 &h.miSpare[0],
                                 &h.miSpare[1],
                                 &h.miSpare[2],
                                 &h.miSpare[3]};
    };
    const int numbers[2][12] = {{2, 3, -1, 2, 1, TLocationH::eGateGemsInserted, 1, 3, 5, 6, 7, 8},
                                {1, 4, 1, -1, 2, TLocationH::eGateUnlocked, 2, 2, 9, 10, 11, 12}};
    ExpectRecordReadBackBothWays<TLocationH>(
        [this] { return EnterH(); },
        [&](TLocationH& h, bool pass)
        {
            GameAppTest::SetFlags(flagsOf(h), pass);
            GameAppTest::SetNumbers(numbersOf(h), numbers[pass ? 0 : 1]);
            h.mpThinStalHint->SetCount(pass ? 0 : 5);
            for (int i = 0; i < 3; ++i)
                h.mpChestHints[i]->SetCount(pass ? i : 6 + i);
        },
        [&](TLocationH& back, bool pass)
        {
            GameAppTest::ExpectFlags(flagsOf(back), pass);
            GameAppTest::ExpectNumbers(numbersOf(back), numbers[pass ? 0 : 1]);
            ASSERT_TRUE(back.mpThinStalHint);
            EXPECT_EQ(back.mpThinStalHint->GetCount(), pass ? 0 : 5);
            for (int i = 0; i < 3; ++i)
            {
                ASSERT_TRUE(back.mpChestHints[i]);
                EXPECT_EQ(back.mpChestHints[i]->GetCount(), pass ? i : 6 + i) << "chest hint " << i;
            }
            EXPECT_EQ(back.mpThinStal, Find(back.GetH1(), "ThinStal"));
            EXPECT_EQ(back.mpCorridor, Find(back.GetH1(), "Corridor"));
            EXPECT_EQ(back.mpChests[2], Find(back.GetH2(), "Chest3"));
            EXPECT_EQ(back.mpGate, Find(back.GetH3(), "GateAct"));
        });
}

// A state with a value the location cannot reach is refused with a log line, and the location
// starts fresh.
TEST_F(LocationHFixture, AStateWithValuesOutsideTheirRangesIsRefused)
{
    struct Case
    {
        const char* what;
        void (*forge)(TLocationH&);
    };
    const Case cases[] = {
        {"stalactites", [](TLocationH& h) { h.miStalactitesLeft = 9; }},
        {"statues", [](TLocationH& h) { h.miStatuesPlaced = 0; }},
        {"chest progress", [](TLocationH& h) { h.miChestGameProgress[1] = -7; }},
        {"gate stage", [](TLocationH& h) { h.meGateStage = 3; }},
        {"keys", [](TLocationH& h) { h.miKeysLeft = -1; }},
        {"stones", [](TLocationH& h) { h.miStonesPlaced = 5; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ExpectAForgedStateRefused<TLocationH>([this] { return EnterH(); },
                                              [&c](TLocationH& h)
                                              {
                                                  h.mbDoorsOpened = true;
                                                  c.forge(h);
                                              },
                                              60,
                                              [this](TLocationH& back)
                                              {
                                                  EXPECT_TRUE(Logged("w zapisanym stanie")) << LogText();
                                                  EXPECT_FALSE(back.mbDoorsOpened);
                                                  EXPECT_EQ(back.miStalactitesLeft, 4);
                                                  EXPECT_EQ(back.meGateStage, TLocationH::eGateSealed);
                                              });
    }
}

// Showing the location again runs its set-up again; the bat and the eyes keep one chain each.
TEST_F(LocationHFixture, ThreeReShowsLeaveOneBatChainAndOneEyesChain)
{
    const boost::shared_ptr<TLocationH> location = EnterH();
    ASSERT_TRUE(location);
    EXPECT_EQ(location->PendingBatChains(), 1);
    EXPECT_EQ(location->PendingEyesChains(), 1);
    for (int show = 0; show < 3; ++show)
    {
        location->Reload();
        Updates(60);
    }
    location->mMakeBat(5.0f);
    location->mMakeEyes();
    ASSERT_TRUE(location->GetH1().mScene->IsLoaded());
    EXPECT_EQ(location->PendingBatChains(), 1);
    EXPECT_EQ(location->PendingEyesChains(), 1);
}

TEST_F(LocationHFixture, LocationGsHandOverBuildsLocationHByItsClassName)
{
    const boost::shared_ptr<GamesBase> screen = ConstructLocation("TLocationH", &app->GetScreenHost());
    ASSERT_TRUE(boost::dynamic_pointer_cast<TLocationH>(screen));
    EXPECT_STREQ(screen->GetClassName(), "TLocationH");
}

} // namespace LocationHTest

namespace LocationHTest
{

// Unit tests of single handlers: the items they take are made in code and applied as the click
// road applies a held item.
class LocationHHandlerTest : public LocationHFixture
{
protected:
    boost::shared_ptr<Item> Make(TLocationH& location, const char* name, const char* type, const char* record)
    {
        boost::shared_ptr<Item> item;
        EXPECT_TRUE(location.CreateItemInInventory(name, type, record, item)) << name;
        return item;
    }
    // The item picked up and dropped on the thing; true when the click road took it.
    bool Apply(TLocationH& location, const boost::shared_ptr<Item>& item, const boost::shared_ptr<ActiveObject>& target)
    {
        if (!location.PickUpItem(item))
            return false;
        const Plox::PloxVector2 at = target->GetTransform()->GetAbsolutePosition();
        item->MoveTo(at.x, at.y);
        return location.ApplyHeldItem();
    }
};

// Each item used where it does not belong: the sub-scene, the item, the thing and the message.
struct Refusal
{
    int subScene;
    const char* item;
    const char* type;
    const char* record;
    const char* target;
    const char* message;
};
const Refusal kRefusals[] = {
    {0, "Machete", "Machete", "MacheteDef", "ThickStal", "ThickStalWarning1"},
    {0, "Stone", "Stone", "Stone1Def", "ThickStal", "ThickStalWarning2"},
    {0, "Machete", "Machete", "MacheteDef", "Chest", "ChestCloWarning"},
    {0, "Key", "Key", "KeyDef", "Chest", "WrongKey"},
    {0, "Stone", "Stone", "Stone1Def", "Pedestal1", "PedestalWarning1"},
    {0, "Machete", "Machete", "MacheteDef", "Pedestal4", "PedestalWarning2"},
    {0, "Key", "Key", "KeyDef", "Relief", "DefaultCantUse"},
    {1, "Machete", "Machete", "MacheteDef", "Chest1", "ChestsWarning1"},
    {1, "Key", "Key", "KeyDef", "Chest3", "ChestDef3"},
    {1, "Machete", "Machete", "MacheteDef", "Stairs", "DefaultCantUse"},
    {2, "SmallKey", "SmallKey", "SmallKeyDef", "GateAct", "H3DefaultWarning"},
    {2, "Key", "Key", "KeyDef", "GateAct", "UselessKey"},
    {2, "Machete", "Machete", "MacheteDef", "GateAct", "GateWarning1"},
};

TEST_F(LocationHHandlerTest, WrongItemsAreRefusedWithTheirMessagesAndStayWithThePlayer)
{
    const boost::shared_ptr<TLocationH> location = EnterH();
    ASSERT_TRUE(location);
    Make(*location, "Stone", "Stone", "Stone1Def");
    for (const Refusal& row : kRefusals)
    {
        SCOPED_TRACE(std::string(row.item) + " on " + row.target);
        location->SwitchSubScene(&SubScene(*location, row.subScene));
        boost::shared_ptr<Item> item = InInventory(*location, row.item);
        if (!item)
            item = Make(*location, row.item, row.type, row.record);
        ASSERT_TRUE(item);
        const boost::shared_ptr<ActiveObject> target = Find(SubScene(*location, row.subScene), row.target);
        ASSERT_TRUE(target);
        location->ClearMessageState();
        location->SetCombo(3);
        const int points = profile->GetPoints();
        EXPECT_TRUE(Apply(*location, item, target));
        EXPECT_EQ(Message(*location), TextOf(*location, row.message));
        EXPECT_EQ(profile->GetPoints(), points);
        EXPECT_EQ(location->GetCombo(), std::string(row.message) == "DefaultCantUse" ? 3 : 0);
        ASSERT_TRUE(location->GetHeldItem());
        EXPECT_EQ(location->GetHeldItem()->msName, row.item) << "the item stays in hand";
        location->CancelHeldItem();
        Updates(100);
    }
    EXPECT_EQ(location->miStonesPlaced, 0);
    EXPECT_FALSE(location->mbH1ChestOpened);
}

// A key on a keyhole while the gate waits for no key does nothing and scores nothing (it used to
// count as a success).
TEST_F(LocationHHandlerTest, AKeyholeTakesNoKeyOutsideTheKeysStage)
{
    const boost::shared_ptr<TLocationH> location = EnterH();
    ASSERT_TRUE(location);
    location->SwitchSubScene(&location->GetH3());
    const boost::shared_ptr<Item> key = Make(*location, "Key", "Key", "KeyDef");
    boost::shared_ptr<Item> held = key;
    for (const int stage : {TLocationH::eGateSealed, TLocationH::eGateUnlocked})
    {
        location->meGateStage = stage;
        EXPECT_EQ(location->mGateKeyTest2(*location->mpGateKeyholes[1], held), eUseIgnored) << stage;
        EXPECT_TRUE(held) << "the key is not used up";
        EXPECT_EQ(location->miKeysLeft, 3);
        EXPECT_FALSE(location->mbKeyInserted[1]);
    }
    // In the keys' stage the same key goes in.
    location->meGateStage = TLocationH::eGateGemsInserted;
    EXPECT_EQ(location->mGateKeyTest2(*location->mpGateKeyholes[1], held), eUseSuccess);
    EXPECT_FALSE(held);
    EXPECT_EQ(location->miKeysLeft, 2);
    EXPECT_TRUE(location->mbKeyInserted[1]);
}

// The three keys put in show in their keyholes' slots, and stay there while the unlocked gate's
// frame slides up: the slots rise with the keys in them (the keys rose and left the empty slots
// drawn below).
TEST_F(LocationHHandlerTest, ThePlacedKeysShowInTheirSlotsAsTheGatesFrameRises)
{
    const boost::shared_ptr<TLocationH> location = EnterH();
    ASSERT_TRUE(location);
    location->SwitchSubScene(&location->GetH3());
    location->meGateStage = TLocationH::eGateGemsInserted;
    eUseResult (TLocationH::*const tests[])(ActiveObject&, boost::shared_ptr<Item>&) = {
        &TLocationH::mGateKeyTest1, &TLocationH::mGateKeyTest2, &TLocationH::mGateKeyTest3};
    for (int i = 0; i < 3; ++i)
    {
        boost::shared_ptr<Item> key = Make(*location, "Key", "Key", "KeyDef");
        ASSERT_EQ(((*location).*tests[i])(*location->mpGateKeyholes[i], key), eUseSuccess) << i;
    }
    ASSERT_EQ(location->meGateStage, TLocationH::eGateUnlocked);
    location->ClearMessageState();
    // Each slot drawn holds a key at its middle, at the start of the rise, midway and at its end.
    for (const int updates : {1, 250, 600})
    {
        SCOPED_TRACE(updates);
        Updates(updates);
        const std::vector<Plox::PloxVector2> keys = GameAppTest::DrawnMiddlesOf(*app, "IMAGE_CAVES_3_KEY");
        EXPECT_EQ(keys.size(), 3u);
        for (int n = 1; n <= 3; ++n)
        {
            const std::vector<Plox::PloxVector2> slots =
                GameAppTest::DrawnMiddlesOf(*app, "IMAGE_SAMPLE_H_GateKeyAct" + std::to_string(n));
            ASSERT_EQ(slots.size(), 1u) << n;
            EXPECT_TRUE(GameAppTest::AnyDrawnAt(keys, slots[0].x, slots[0].y)) << "slot " << n << " at " << slots[0].y;
        }
    }
}

// The gate shows its state: sealed, its keyholes are hidden under the seal (a key there answers
// that the gate has no keyhole yet); the gems take the seal away and uncover the gate's frame with
// its three keyholes ("Three keyholes appear in the gate"): the gate stays drawn (the gate's
// picture went with the seal and left the keyholes on the bare wall).
TEST_F(LocationHHandlerTest, TheGemsUncoverTheGatesFrameWithItsKeyholes)
{
    const boost::shared_ptr<TLocationH> location = EnterH();
    ASSERT_TRUE(location);
    location->SwitchSubScene(&location->GetH3());
    Updates(1);
    // Whether a picture of the name is drawn with the middle of its bottom rows in sight (the
    // scene's message box lies over the gate's upper half).
    const auto inSight = [this](const std::string& name)
    {
        const ScreenLayout::DrawnScreen screen = ScreenLayout::DrawnPicturesAndTexts(*app);
        for (std::size_t index = 0; index < screen.pictures.size(); ++index)
        {
            const Plox::DrawnPicture& drawn = screen.pictures[index];
            const Plox::TPoint<float> middle(drawn.destination.mX + drawn.destination.mWidth / 2.0f,
                                             drawn.destination.mY + drawn.destination.mHeight * 0.9f);
            if (GameAppTest::PictureIs(drawn.name, name) &&
                !ScreenLayout::CoveredLater(screen, int(index), middle, {"IMAGE_GAME_CURSOR"}))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(inSight("IMAGE_CAVES_3_GATE"));
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(inSight("IMAGE_SAMPLE_H_GateKeyAct" + std::to_string(n)))
            << "keyhole " << n << " before the gems";
    boost::shared_ptr<Item> gems = location->CreateItem("Gems", "Gems", "AllGemsDef");
    ASSERT_EQ(location->mGateTest(*location->mpGate, gems), eUseSuccess);
    location->ClearMessageState();
    Updates(1);
    EXPECT_FALSE(inSight("IMAGE_CAVES_3_GATE")) << "the seal is gone";
    EXPECT_TRUE(inSight("IMAGE_CAVES_3_GATEGEMS")) << "the gate's frame shows where the gate stood";
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(inSight("IMAGE_SAMPLE_H_GateKeyAct" + std::to_string(n)))
            << "keyhole " << n << " after the gems";
}

// The machete strike points at the stalactites through "_root.HighlightPos"; a scene without that
// clip logs it and the strike goes on.
TEST_F(LocationHHandlerTest, TheMacheteStrikeGoesOnWithoutTheHighlightClip)
{
    const boost::shared_ptr<TLocationH> location = EnterH();
    ASSERT_TRUE(location);
    const auto root = location->GetH1().mScene->GetClipAs("_root");
    const auto spot = location->GetH1().mScene->GetClipAs("_root.HighlightPos");
    ASSERT_TRUE(root && spot);
    root->RemoveChildClip(spot);
    ASSERT_FALSE(location->GetH1().mScene->GetClipAs("_root.HighlightPos"));
    boost::shared_ptr<Item> machete = InInventory(*location, "Machete");
    ASSERT_TRUE(machete);
    EXPECT_EQ(location->mStalactitesTest(*location->mpThinStal, machete), eUseSuccess);
    EXPECT_EQ(location->miStalactitesLeft, 3);
    EXPECT_TRUE(Logged("_root.HighlightPos")) << LogText();
    EXPECT_FALSE(location->IsPointing());
    EXPECT_TRUE(machete) << "the machete stays with the player";
}

// Each object's two texts after each step, as the handlers change them: the small key, a statue,
// the trap's win, the fourth stone, an opened chest, the gems and the keys change click texts;
// only the finished stalactites give the thick stalactite a hover text (the way on), and the third
// chest's minigame pointer lends it the pointer's. A unit test of the handlers: the items are made
// in code and handed to each handler as the held item, and the minigames' wins are called as their
// screens call them.
TEST_F(LocationHHandlerTest, EachStepChangesTheClickTextsAndOneHoverText)
{
    const boost::shared_ptr<TLocationH> location = EnterH();
    ASSERT_TRUE(location);
    TLocationH& h = *location;
    // The words of a text id, or the click text of a description record.
    const auto text = [this, &h](const char* id) { return TextOf(h, id); };
    const auto find = [&h](const std::string& name) -> boost::shared_ptr<BaseObject>
    {
        for (TakeUseGamesBase::sSubGame* scene : {&h.GetH1(), &h.GetH2(), &h.GetH3()})
        {
            if (const boost::shared_ptr<ActiveObject> object = Find(*scene, name))
                return object;
            if (const boost::shared_ptr<Item> item = LyingIn(*scene, name))
                return item;
        }
        return nullptr;
    };
    const auto made = [&h](const char* name, const char* type, const char* record)
    { return h.CreateItem(name, type, record); };
    GameAppTest::ExpectObjectTexts("a new location", find,
                                   {{"ThinStal", kClick, text("ThinStalDef")},
                                    {"ThinStal", kHover, L""},
                                    {"ThickStal", kClick, text("ThickStalDef")},
                                    {"ThickStal", kHover, L""},
                                    {"Chest", kClick, text("ChestDef")},
                                    {"Pedestal1", kClick, text("PedestalDef1")},
                                    {"Corridor", kClick, text("CorridorDef")},
                                    {"Stairs", kClick, text("StairsDef")},
                                    {"Chest2", kClick, text("ChestDef2")},
                                    {"Chest3", kClick, text("ChestDef3")},
                                    {"GateAct", kClick, text("GateDef")},
                                    {"GateAct", kHover, L""},
                                    {"Ametyst1", kClick, text("H3_GEM_HINT")},
                                    {"Rubin4", kClick, text("H3_GEM_HINT")},
                                    {"Ametyst1", kHover, L""}});

    boost::shared_ptr<Item> smallKey = made("SmallKey", "SmallKey", "SmallKeyDef");
    ASSERT_EQ(h.mChestH1Test(*Find(h.GetH1(), "Chest"), smallKey), eUseSuccess);
    boost::shared_ptr<Item> statue = made("Statute1", "Statute", "StatuteDef");
    ASSERT_EQ(h.mPedestalTst1(*Find(h.GetH1(), "Pedestal1"), statue), eUseSuccess);
    h.mCheesWin();
    GameAppTest::ExpectObjectTexts("the small chest opened, a statue placed, the trap won", find,
                                   {{"Chest", kClick, text("EmptyChest")},
                                    {"Chest", kHover, L""},
                                    {"Pedestal1", kClick, text("PedestalOk")},
                                    {"Pedestal1", kHover, L""},
                                    {"Pedestal2", kClick, text("PedestalDef2")},
                                    {"Corridor", kClick, L""},
                                    {"Corridor", kHover, L""}});

    for (int stone = 1; stone <= 4; ++stone)
    {
        boost::shared_ptr<Item> held = made("Stone", "Stone", "Stone1Def");
        ASSERT_EQ(h.mStairsTest(*Find(h.GetH2(), "Stairs"), held), eUseSuccess) << stone;
        if (stone == 3)
            GameAppTest::ExpectObjectTexts(
                "three stones on the stairs", find,
                {{"Stairs", kClick, text("StairsDef")}, {"Chest3", kClick, text("ChestDef3")}});
    }
    h.mChestCallback2();
    GameAppTest::ExpectObjectTexts("the fourth stone, the second chest's game won", find,
                                   {{"Stairs", kClick, L""},
                                    {"Stairs", kHover, L""},
                                    {"Chest3", kClick, L""},
                                    {"Chest3", kHover, L"Play the puzzle"},
                                    {"Chest2", kClick, text("EmptyChest")},
                                    {"Chest2", kHover, L""},
                                    {"Chest1", kClick, text("ChestDef1")}});

    h.SwitchSubScene(&h.GetH3());
    h.mGateClick(*h.mpGate);
    ASSERT_TRUE(h.mbGemSearchStarted);
    GameAppTest::ExpectObjectTexts(
        "the gem search started", find,
        {{"Ametyst1", kClick, L""}, {"Rubin4", kClick, L""}, {"Ametyst1", kHover, L""}});
    boost::shared_ptr<Item> gems = made("Gems", "Gems", "AllGemsDef");
    ASSERT_EQ(h.mGateTest(*h.mpGate, gems), eUseSuccess);
    GameAppTest::ExpectObjectTexts("the gems in the gate", find,
                                   {{"GateAct", kClick, text("NeedKeys")}, {"GateAct", kHover, L""}});
    for (int keyhole = 0; keyhole < 3; ++keyhole)
    {
        boost::shared_ptr<Item> key = made("Key", "Key", "KeyDef");
        ASSERT_EQ(h.mGateTest(*h.mpGate, key), eUseSuccess) << keyhole;
    }
    GameAppTest::ExpectObjectTexts("the third key in", find,
                                   {{"GateAct", kClick, L""}, {"GateAct", kHover, L""}});

    // Last, as no update runs after it: the strike's melody game is posted for later.
    h.SwitchSubScene(&h.GetH1());
    boost::shared_ptr<Item> machete = made("Machete", "Machete", "MacheteDef");
    ASSERT_EQ(h.mStalactitesTest(*Find(h.GetH1(), "ThinStal"), machete), eUseSuccess);
    GameAppTest::ExpectObjectTexts(
        "the machete's strike", find,
        {{"ThinStal", kClick, L""}, {"ThinStal", kHover, L""}, {"ThickStal", kClick, text("ThickStalDef")}});
    for (int remaining = 3; remaining >= 1; --remaining)
        h.mStalProgressFun(remaining);
    ASSERT_TRUE(h.mbStalactitesDone);
    GameAppTest::ExpectObjectTexts("every melody played", find,
                                   {{"ThickStal", kClick, L""},
                                    {"ThickStal", kHover, text("H1_GO_TO_H2")},
                                    {"ThinStal", kClick, text("PlayStalsHint2")},
                                    {"ThinStal", kHover, L""}});
}

// The way back of H2 and H3, whose pointers the location makes and does not keep: each arrow lies
// at rest on its entrance, where a click on it goes back (the slide-in, cut short as the pointer
// went, left the arrow 100 pixels below, off the entrance, where a click did nothing).
TEST_F(LocationHFixture, TheWayBacksArrowsLieAtRestOnTheirEntrances)
{
    const boost::shared_ptr<TLocationH> location = EnterH();
    ASSERT_TRUE(location);
    for (TakeUseGamesBase::sSubGame* subScene : {&location->GetH2(), &location->GetH3()})
    {
        const boost::shared_ptr<ActiveObject> entrance = Find(*subScene, "Entrance");
        ASSERT_TRUE(entrance);
        const auto arrow = subScene->mScene->GetClipAs("_root.ArrowH1.ArrowH1");
        ASSERT_TRUE(arrow);
        const Plox::PloxVector2 at = arrow->GetTransform()->GetAbsolutePosition();
        EXPECT_TRUE(entrance->ContainsPoint(at.x, at.y)) << "the arrow rests at " << at.x << ", " << at.y;
    }
}

// Each way out's arrow and each minigame's pointer, shown where it rests in its sub-scene, leaves
// the names it lies on whole (they lay over the middle of their things' names); so do the
// corridor's doors once risen, which stopped under the relief, and the picture of the pedestals'
// critical moment.
TEST_F(LocationHFixture, EveryMarkTheRisenDoorsAndTheMomentLeaveTheNamesTheyLieOnWhole)
{
    const boost::shared_ptr<TLocationH> location = EnterH();
    ASSERT_TRUE(location);
    TLocationH& h = *location;
    ASSERT_TRUE(h.mpCorridorGamePtr && h.mpArrowH2 && h.mpArrowI);
    h.mpCorridorGamePtr->mMinigamePointerEnable(true);
    h.mpArrowH2->Enable(true);
    h.mpArrowI->Enable(true);
    for (const boost::shared_ptr<MinigamePointer>& pointer : h.mpChestGamePtrs)
    {
        ASSERT_TRUE(pointer);
        pointer->mMinigamePointerEnable(true);
    }
    const std::vector<std::string> marks = {"IMAGE_SAMPLE_H_POINTER", "IMAGE_SAMPLE_H_ARROW"};
    for (int sub = 0; sub < 3; ++sub)
    {
        SCOPED_TRACE("sub-scene " + std::to_string(sub + 1));
        h.SwitchSubScene(&SubScene(h, sub));
        Updates(600);
        EXPECT_EQ(GameAppTest::NamesUnderMarks(*app, marks), std::vector<std::string>());
    }
    // The trap won: the corridor's pointer goes and its arrow comes; the doors rise.
    h.SwitchSubScene(&h.GetH1());
    for (int pedestal : {1, 2, 4})
    {
        boost::shared_ptr<Item> statue = h.CreateItem("Statute", "Statute", "StatuteDef");
        ASSERT_TRUE(statue);
        const boost::shared_ptr<ActiveObject> place = Find(h.GetH1(), "Pedestal" + std::to_string(pedestal));
        ASSERT_TRUE(place);
        ASSERT_EQ(place->UseItem(statue), eUseSuccess) << pedestal;
    }
    ASSERT_TRUE(h.mbDoorsOpened);
    h.mCheesWin();
    ASSERT_TRUE(h.mpArrowH3);
    Updates(600);
    EXPECT_EQ(GameAppTest::NamesUnderMarks(*app, marks), std::vector<std::string>());
    EXPECT_EQ(GameAppTest::CutNames(*app), std::vector<std::string>());
    ASSERT_TRUE(h.mpHintScene);
    EXPECT_EQ(GameAppTest::NamesCutByTheMoment(*app, h, h.mpHintScene, [this] { Updates(1); }),
              std::vector<std::string>());
}

} // namespace LocationHTest
