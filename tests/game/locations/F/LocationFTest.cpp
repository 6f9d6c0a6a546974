// Location F's class on the sample data: its set-up (objects, items, the hint list of the text's
// own table), its registered names, the masks' patterns and the stairs, its saved record read
// back by a new instance, the states it refuses, the wrong items it refuses, and the ambient
// chains, which stay single however often the location is shown. These are unit tests of the
// handlers: they call them and prepare states in code; the player's path is the story test's.
#include "framework/archive/FunctionInfo.h"
#include "framework/base/Log.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PatternHint.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileFiles.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/F/TLocationF.h"
#include "game/screens/LocationFactory.h"

#include "tests/game/locations/LocationTestSupport.h"
#include "tests/game/locations/ClickableThings.h"
#include "tests/game/locations/DrawnItems.h"
#include "tests/game/locations/WordlessPictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace LocationFTest
{
using GameAppTest::kClick;
using GameAppTest::kHover;

class LocationFFixture : public GameAppTest::LocationFixture
{
protected:
    LocationFFixture() : LocationFixture({"MacroFGame"}, "LocationF_") {}

    // Location F made by the factory, pushed and built as in the game.
    boost::shared_ptr<TLocationF> EnterF() { return EnterLocation<TLocationF>("TLocationF", 60); }

    static boost::shared_ptr<ActiveObject> Find(TLocationF& location, const std::string& name)
    {
        return ObjectIn(location.GetF1(), name);
    }
    static boost::shared_ptr<Item> Lying(TLocationF& location, const std::string& name)
    {
        return LyingIn(location.GetF1(), name);
    }
    static boost::shared_ptr<Item> Carried(TLocationF& location, const std::string& name)
    {
        return CarriedBy(location, name);
    }
    // A click on the mask, then the turn's time.
    void TurnMask(TLocationF& location, int mask)
    {
        const boost::shared_ptr<ActiveObject> hook = Find(location, "F1MaskHook" + std::to_string(mask));
        ASSERT_TRUE(hook);
        hook->OnClick();
        Updates(220);
    }
};

// The hint list as the text gives it: id, kind, item or object, target, count, wanted pattern,
// condition.
enum class Kind
{
    Pick,
    Use,
    Click,
    Pattern,
};
struct TextHint
{
    int id;
    Kind kind;
    const char* name;
    const char* target;
    int count;
    int pattern;
    const char* condition;
};
// The last four pattern hints: the gold all picked up, none of the four done.
const char* const kAfterGold = "!158 & !157 & !156 & !155 & 100 & 110 & 120 & 130 & 140 & 150";
const TextHint kTextHints[] = {
    {1, Kind::Use, "Machete", "F1Web", 1, 0, ""},        {5, Kind::Pattern, "", "", 1, 4, "1 & !30"},
    {10, Kind::Click, "F1Locker2", "", 99999, 0, "1"},   {30, Kind::Use, "Oil", "F1MaskHook3", 1, 0, "10"},
    {50, Kind::Pattern, "", "", 1, 1, "1 & !70"},        {60, Kind::Click, "F1Locker1", "", 99999, 0, "30"},
    {70, Kind::Pick, "SilverKey", "", 1, 0, "60"},       {80, Kind::Pattern, "", "", 1, 2, "1 & !90"},
    {90, Kind::Use, "SilverKey", "F1Chest", 1, 0, "70"}, {95, Kind::Pick, "Bowl", "", 1, 0, ""},
    {100, Kind::Pick, "Gold1", "", 1, 0, "90 & 95"},     {110, Kind::Pick, "Gold2", "", 1, 0, "90 & 95"},
    {120, Kind::Pick, "Gold3", "", 1, 0, "90 & 95"},     {130, Kind::Pick, "Gold4", "", 1, 0, "90 & 95"},
    {140, Kind::Pick, "Gold5", "", 1, 0, "90 & 95"},     {150, Kind::Pick, "Gold6", "", 1, 0, "90 & 95"},
    {155, Kind::Pattern, "", "", 1, 4, kAfterGold},      {156, Kind::Pattern, "", "", 1, 2, kAfterGold},
    {157, Kind::Pattern, "", "", 1, 3, kAfterGold},      {158, Kind::Pattern, "", "", 1, 1, kAfterGold},
    {160, Kind::Use, "GoldKeyB", "F1Gate", 1, 0, ""},    {170, Kind::Click, "F1Gate", "", 999, 0, "160"},
};

TEST_F(LocationFFixture, AFreshLocationHasItsObjectsItemsAndTheHintListOfTheText)
{
    const boost::shared_ptr<TLocationF> location = EnterF();
    ASSERT_TRUE(location);
    ASSERT_TRUE(location->GetF1().mScene->IsLoaded()) << LogText();
    EXPECT_EQ(location->GetF1().mActiveObjects.size() >= 15u, true);
    EXPECT_EQ(location->miPattern, 0);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(location->mbStairsOut[i]);
        ASSERT_TRUE(location->mpStairs[i]);
        EXPECT_FALSE(location->mpStairs[i]->mbActive);
    }
    ASSERT_TRUE(location->mpChest);
    EXPECT_FALSE(location->mpChest->mbActive);
    for (const auto& pointer : location->mpLockerPointers)
    {
        ASSERT_TRUE(pointer);
        EXPECT_FALSE(pointer->IsEnabled());
    }
    for (int i = 0; i < TLocationF::kGoldCount; ++i)
    {
        ASSERT_TRUE(location->mpGold[i]) << i;
        EXPECT_FALSE(location->mpGold[i]->mbPickable);
        EXPECT_EQ(location->mpGold[i]->mColor.mAlpha, 96);
    }
    EXPECT_TRUE(Lying(*location, "Bowl"));
    EXPECT_TRUE(Carried(*location, "Machete"));
    EXPECT_NE(location->mpBowlCursor, nullptr);
    EXPECT_EQ(location->mMaskHookPos[1].x, 512.0f);

    const auto& hints = location->GetHints();
    ASSERT_EQ(hints.size(), std::size(kTextHints));
    int patterns = 0;
    for (std::size_t i = 0; i < hints.size(); ++i)
    {
        const TextHint& row = kTextHints[i];
        const auto& hint = hints[i];
        SCOPED_TRACE("hint " + std::to_string(row.id));
        EXPECT_EQ(hint->GetId(), row.id);
        EXPECT_EQ(hint->GetScene(), location->GetF1().mScene.get());
        EXPECT_EQ(hint->GetCount(), row.count);
        EXPECT_EQ(GameAppTest::ConditionText(hint->GetCondition()),
                  GameAppTest::ConditionText(row.condition));
        switch (row.kind)
        {
        case Kind::Pick:
            ASSERT_NE(dynamic_cast<const TakeUseGamesBase::cPickHint*>(hint.get()), nullptr);
            EXPECT_EQ(dynamic_cast<const TakeUseGamesBase::cPickHint&>(*hint).msName, row.name);
            break;
        case Kind::Click:
            ASSERT_NE(dynamic_cast<const TakeUseGamesBase::cClickHint*>(hint.get()), nullptr);
            EXPECT_EQ(dynamic_cast<const TakeUseGamesBase::cClickHint&>(*hint).msName, row.name);
            break;
        case Kind::Use:
        {
            const auto* use = dynamic_cast<const TakeUseGamesBase::cUseHint*>(hint.get());
            ASSERT_NE(use, nullptr);
            EXPECT_EQ(use->msItem, row.name);
            EXPECT_EQ(use->msTarget, row.target);
            break;
        }
        case Kind::Pattern:
        {
            const auto* pattern = dynamic_cast<const PatternHint*>(hint.get());
            ASSERT_NE(pattern, nullptr);
            EXPECT_EQ(pattern->GetTargetPattern(), row.pattern);
            EXPECT_EQ(pattern->GetKind(), 4);
            EXPECT_EQ(location->mpPatternHints[patterns++].get(), pattern);
            break;
        }
        }
    }
    EXPECT_EQ(patterns, 7);
    EXPECT_EQ(location->mpLocker2Hint, hints[2]);
    EXPECT_EQ(location->mpLocker1Hint, hints[5]);
}

// The four last pattern hints open together when the six coins are found; the first completed
// closes the other three.
TEST_F(LocationFFixture, TheLastPatternHintsOpenTogetherAndTheFirstDoneClosesTheOthers)
{
    const boost::shared_ptr<TLocationF> location = EnterF();
    ASSERT_TRUE(location);
    PatternHint* last[4] = {};
    for (int i = 0; i < 4; ++i)
        last[i] = location->mpPatternHints[3 + i].get();
    for (PatternHint* hint : last)
        EXPECT_FALSE(hint->IsSatisfied());
    for (const int id : {100, 110, 120, 130, 140, 150})
        location->SetHintDoneFlag(id, true);
    for (PatternHint* hint : last)
        EXPECT_TRUE(hint->IsSatisfied());
    // Mask 2 alone gives pattern 2: hint 156 is done, and the others no longer apply.
    TurnMask(*location, 2);
    EXPECT_EQ(location->miPattern, 2);
    EXPECT_TRUE(last[1]->IsDone());
    EXPECT_FALSE(last[0]->IsSatisfied());
    EXPECT_FALSE(last[2]->IsSatisfied());
    EXPECT_FALSE(last[3]->IsSatisfied());
}

// Every pattern the masks can make, with the stairs it brings out; the chest slides out only
// the first time pattern 2 or 7 comes.
// What each stairs reach: the left niche, the gate, the right niche.
const char* const kStairsReach[] = {"IMAGE_SAMPLE_F_F1Locker1", "IMAGE_SAMPLE_F_F1Gate", "IMAGE_SAMPLE_F_F1Locker2"};

TEST_F(LocationFFixture, EachPatternSlidesItsStairsAndTheChestSlidesOnce)
{
    const boost::shared_ptr<TLocationF> location = EnterF();
    ASSERT_TRUE(location);
    location->mbMaskOiled = true;
    struct Step
    {
        int mask;
        int pattern;
        bool stairs[3];
    };
    // From 0: mask 3 (1), mask 2 (3), mask 1 (7), mask 3 (6), mask 2 (4), mask 3 (5), mask 1 (1),
    // mask 3 (0), mask 2 (2).
    const Step steps[] = {
        {3, 1, {true, true, false}},   {2, 3, {false, true, false}}, {1, 7, {false, false, false}},
        {3, 6, {false, false, true}},  {2, 4, {false, true, true}},  {3, 5, {false, false, false}},
        {1, 1, {true, true, false}},   {3, 0, {false, false, false}}, {2, 2, {false, true, false}},
    };
    const Plox::PloxVector2 chestStart = location->GetF1().mScene->GetClipAs("_root.Chest1")->GetPosition();
    for (const Step& step : steps)
    {
        SCOPED_TRACE("pattern " + std::to_string(step.pattern));
        TurnMask(*location, step.mask);
        EXPECT_EQ(location->miPattern, step.pattern);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(location->mbStairsOut[i], step.stairs[i]) << "stairs " << i + 1;
            EXPECT_EQ(location->mpStairs[i]->mbActive, step.stairs[i]) << "stairs " << i + 1;
        }
        // What the screen shows: each flight stands under what it reaches while it is out, and
        // clearly aside of it while it is in.
        for (int i = 0; i < 3; ++i)
        {
            const std::vector<Plox::PloxVector2> flight =
                GameAppTest::DrawnMiddlesOf(*app, "IMAGE_MF_STAIRS" + std::to_string(i + 1));
            const std::vector<Plox::PloxVector2> target = GameAppTest::DrawnMiddlesOf(*app, kStairsReach[i]);
            ASSERT_EQ(flight.size(), 1u) << "stairs " << i + 1;
            ASSERT_EQ(target.size(), 1u) << kStairsReach[i];
            if (step.stairs[i])
                EXPECT_NEAR(flight.front().x, target.front().x, 1.5f) << "stairs " << i + 1 << " out, under it";
            else
                EXPECT_GT(std::fabs(flight.front().x - target.front().x), 30.0f) << "stairs " << i + 1 << " in";
        }
        if (step.pattern == 7)
        {
            EXPECT_TRUE(location->mbChestSlid);
            EXPECT_TRUE(location->mpChest->mbActive);
        }
    }
    // Slid once, at pattern 7: 80 pixels to the left, not again at pattern 2.
    const Plox::PloxVector2 chestEnd = location->GetF1().mScene->GetClipAs("_root.Chest1")->GetPosition();
    EXPECT_NEAR(chestEnd.x - chestStart.x, -80.0f, 1.0f);
    // M2 shows while stairs 1 are out (before its game is won), M3 while stairs 3 are.
    EXPECT_FALSE(location->mpLockerPointers[0]->IsEnabled());
    EXPECT_FALSE(location->mpLockerPointers[1]->IsEnabled());
}

// Every green thing of the chamber answers a click, and so do the coins seen through the dust
// before the chest is open (drawn, not yet to be taken); the three masks show three faces, each on
// its hook; the web's picture goes with the machete's cut, and the web takes no more clicks.
TEST_F(LocationFFixture, EveryGreenThingAnswersTheMasksDifferAndTheCutWebGoes)
{
    const boost::shared_ptr<TLocationF> location = EnterF();
    ASSERT_TRUE(location);
    const auto ownPicture = [](const std::string& name) { return "IMAGE_SAMPLE_F_" + name; };
    GameAppTest::ClickableThingsLooker looker;
    EXPECT_EQ(GameAppTest::LookAtTheThings(*app, *location, looker), std::vector<std::string>());
    std::vector<std::string> coins;
    for (int coin = 1; coin <= 6; ++coin)
        coins.push_back(ownPicture("Gold" + std::to_string(coin)));
    EXPECT_EQ(GameAppTest::WordlessPictures(*app, *location, coins, [this] { Updates(1); }),
              std::vector<std::string>());
    for (int mask = 1; mask <= 3; ++mask)
    {
        const std::vector<Plox::PloxVector2> face =
            GameAppTest::DrawnMiddlesOf(*app, "IMAGE_SAMPLE_F_MASK" + std::to_string(mask));
        ASSERT_EQ(face.size(), 1u) << "mask " << mask << " shows a face of its own";
        const Plox::PloxVector2 hook =
            Find(*location, "F1MaskHook" + std::to_string(mask))->GetTransform()->GetAbsolutePosition();
        EXPECT_NEAR(face.front().x, hook.x, 1.5f) << "mask " << mask;
        EXPECT_NEAR(face.front().y, hook.y, 1.5f) << "mask " << mask;
    }
    ASSERT_TRUE(GameAppTest::Drawn(*app, "IMAGE_MF_WEB"));
    const boost::shared_ptr<ActiveObject> web = Find(*location, "F1Web");
    ASSERT_TRUE(DropOn(*location, Carried(*location, "Machete"), web));
    EXPECT_EQ(Message(*location), TextOf(*location, "WebCutHint"));
    location->CancelHeldItem();
    Updates(200);
    EXPECT_FALSE(GameAppTest::Drawn(*app, "IMAGE_MF_WEB")) << "the web is still drawn after the cut";
    EXPECT_FALSE(web->mbActive);
    EXPECT_EQ(GameAppTest::LookAtTheThings(*app, *location, looker), std::vector<std::string>());
    EXPECT_EQ(looker.NeverAnswered(), std::vector<std::string>());
}

// The chest shows in the wall at first, shut where it takes clicks once it has slid out, and open
// (the shut picture gone for good) once the silver key has opened it.
TEST_F(LocationFFixture, TheChestShowsWhereItStandsShutAndThenOpen)
{
    const boost::shared_ptr<TLocationF> location = EnterF();
    ASSERT_TRUE(location);
    EXPECT_TRUE(GameAppTest::Drawn(*app, "IMAGE_MF_CHEST1"));
    EXPECT_FALSE(GameAppTest::Drawn(*app, "IMAGE_MF_CHEST2"));
    TurnMask(*location, 2);
    Updates(150);
    ASSERT_TRUE(location->mpChest->mbActive);
    EXPECT_FALSE(GameAppTest::Drawn(*app, "IMAGE_MF_CHEST1")) << "the chest in the wall has gone";
    const std::vector<Plox::PloxVector2> shut = GameAppTest::DrawnMiddlesOf(*app, "IMAGE_MF_CHEST2");
    ASSERT_EQ(shut.size(), 1u);
    const Plox::PloxVector2 chest = location->mpChest->GetTransform()->GetAbsolutePosition();
    EXPECT_NEAR(shut.front().x, chest.x, 1.5f);
    EXPECT_NEAR(shut.front().y, chest.y, 1.5f);
    boost::shared_ptr<Item> key;
    ASSERT_TRUE(location->CreateItemInInventory("SilverKey", "SilverKey", "SilverKeyDef", key));
    ASSERT_TRUE(DropOn(*location, key, location->mpChest));
    EXPECT_TRUE(location->mbChestOpened);
    Updates(300);
    EXPECT_FALSE(GameAppTest::Drawn(*app, "IMAGE_MF_CHEST2")) << "the shut chest still shows";
    EXPECT_TRUE(GameAppTest::Drawn(*app, "IMAGE_MF_CHEST3"));
}

TEST_F(LocationFFixture, AMaskTurningIgnoresClicksAndTheRustyMaskTurnsOnlyOiled)
{
    const boost::shared_ptr<TLocationF> location = EnterF();
    ASSERT_TRUE(location);
    const boost::shared_ptr<ActiveObject> hook1 = Find(*location, "F1MaskHook1");
    hook1->OnClick();
    Updates(50);
    hook1->OnClick();
    EXPECT_EQ(location->miMaskState[0], 1) << "the second click came during the turn";
    EXPECT_TRUE(location->mbMaskTurning[0]);
    Updates(200);
    EXPECT_FALSE(location->mbMaskTurning[0]);
    TurnMask(*location, 1);
    EXPECT_EQ(location->miPattern, 0) << "turned twice, the mask is back";
    TurnMask(*location, 3);
    EXPECT_EQ(location->miMaskState[2], 0) << "the rusty mask does not turn";
    location->mbMaskOiled = true;
    TurnMask(*location, 3);
    EXPECT_EQ(location->miMaskState[2], 1);
}

// The locker's win makes the silver key, which can be taken only while stairs 1 are out; M2
// stays off once the game is won, even when stairs 1 come out again.
TEST_F(LocationFFixture, TheSilverKeyIsMadeOnceAndTakenOnlyFromTheStairs)
{
    const boost::shared_ptr<TLocationF> location = EnterF();
    ASSERT_TRUE(location);
    location->mF1MatchingWin(0);
    Updates(50);
    ASSERT_TRUE(location->mpSilverKey);
    EXPECT_FALSE(location->mpSilverKey->mbPickable);
    EXPECT_TRUE(location->mbMinigameWon[0]);
    EXPECT_EQ(location->mpLocker1Hint->GetCount(), 0);
    const boost::shared_ptr<Item> key = location->mpSilverKey;
    // A second win changes nothing, and a late reward step makes a new key without moving the
    // first one back.
    location->mF1MatchingWin(0);
    Updates(50);
    EXPECT_EQ(location->mpSilverKey, key);
    location->mbMaskOiled = true;
    TurnMask(*location, 3); // pattern 1: stairs 1 out
    EXPECT_TRUE(location->mbStairsOut[0]);
    EXPECT_TRUE(key->mbPickable);
    EXPECT_FALSE(location->mpLockerPointers[0]->IsEnabled());
}

TEST(LocationFRegistrationTest, EveryHandlerIsRegisteredUnderItsName)
{
    const char* const names[] = {
        "mF1MaskClick1", "mF1MaskClick2", "mF1MaskClick3", "mF1Locker1Click", "mF1Locker2Click", "mF1GateClick",
        "mF1ChestClick", "mF1ChestUse", "mF1WebUse", "mF1GateUse", "mF1StatueUse", "mF1StairsUse", "mF1MaskUse1",
        "mF1MaskUse2", "mF1MaskUse3", "mF1LaunchMatching", "mF1MatchingWin", "mF1MatchingWinFin",
        "mF1MinigameExit", "mF1SetProperChest", "mF1StartHo", "mF1HOWin", "mF1OpenGate", "mF1FlashAnim",
        "mF1FishAnim", "mF1SetMaskRotating",
        // The figure's click, registered so that a resumed game keeps it.
        "RevealFigureObservation"};
    EXPECT_EQ(std::size(names), 27u);
    for (const char* name : names)
    {
        const std::string full = std::string("TLocationF::") + name;
        const auto* entry = nsFunctionInfo::FindFunctionInfoByName(full);
        ASSERT_NE(entry, nullptr) << full;
        EXPECT_EQ(entry->GetEntryClass(), "TLocationF") << full;
    }
}

// Every flag of the record saved one way and then the other, the masks with their pattern, the
// hooks' positions and the lockers' hints: each comes back in a new location of the same player.
TEST_F(LocationFFixture, EveryMemberOfTheRecordComesBackEitherWay)
{
    const auto flagsOf = [](TLocationF& f)
    {
        return std::vector<bool*>{&f.mbStairsOut[0],    &f.mbStairsOut[1],   &f.mbStairsOut[2],
                                  &f.mbMaskTurning[0],  &f.mbMaskTurning[1], &f.mbMaskTurning[2],
                                  &f.mbMinigameWon[0],  &f.mbMinigameWon[1], &f.mbChestSlid,
                                  &f.mbBowlTaken,       &f.mbChestOpened,    &f.mbMaskOiled,
                                  &f.mbGateKeyInserted, &f.mbGateKeyTurned,  &f.mbGoldSearch};
    };
    // The masks turned as 1, 0, 1 (pattern 5) and then as 0, 1, 1 (pattern 3).
    const int masks[2][3] = {{1, 0, 1}, {0, 1, 1}};
    ExpectRecordReadBackBothWays<TLocationF>(
        [this] { return EnterF(); },
        [&](TLocationF& f, bool pass)
        {
            GameAppTest::SetFlags(flagsOf(f), pass);
            const int* turned = masks[pass ? 0 : 1];
            for (int i = 0; i < 3; ++i)
                f.miMaskState[i] = turned[i];
            f.miPattern = turned[0] * 4 + turned[1] * 2 + turned[2];
            for (int i = 0; i < 3; ++i)
                f.mMaskHookPos[i] = Plox::PloxVector2(10.5f + i, pass ? 20.25f : 30.75f);
            f.mpLocker1Hint->SetCount(pass ? 0 : 5);
            f.mpLocker2Hint->SetCount(pass ? 6 : 0);
        },
        [&](TLocationF& back, bool pass)
        {
            GameAppTest::ExpectFlags(flagsOf(back), pass);
            const int* turned = masks[pass ? 0 : 1];
            for (int i = 0; i < 3; ++i)
            {
                EXPECT_EQ(back.miMaskState[i], turned[i]) << "mask " << i;
                EXPECT_EQ(back.mMaskHookPos[i].x, 10.5f + i) << "hook " << i;
                EXPECT_EQ(back.mMaskHookPos[i].y, pass ? 20.25f : 30.75f) << "hook " << i;
            }
            EXPECT_EQ(back.miPattern, pass ? 5 : 3);
            ASSERT_TRUE(back.mpLocker1Hint && back.mpLocker2Hint);
            EXPECT_EQ(back.mpLocker1Hint->GetCount(), pass ? 0 : 5);
            EXPECT_EQ(back.mpLocker2Hint->GetCount(), pass ? 6 : 0);
            EXPECT_EQ(back.mpChest, Find(back, "F1Chest"));
            EXPECT_EQ(back.mpGate, Find(back, "F1Gate"));
            EXPECT_EQ(back.mpStairs[2], Find(back, "F1Stairs3B"));
        });
}

// Every value of the record comes back in a new instance, with the objects, items, pointers,
// the list and the hints it names; the figure still gives its observation.
TEST_F(LocationFFixture, AResumedLocationHasItsWholeRecordBack)
{
    boost::shared_ptr<TLocationF> location = EnterF();
    ASSERT_TRUE(location);
    location->mbMaskOiled = true;
    TurnMask(*location, 3);
    TurnMask(*location, 2); // pattern 3
    location->mF1MatchingWin(0);
    Updates(50);
    location->mbBowlTaken = true;
    location->mbGateKeyInserted = true;
    location->mMaskHookPos[2] = Plox::PloxVector2(11.5f, 22.25f);
    location->SaveProgress();
    app->PopScreen();
    location.reset();
    log.clear();

    const boost::shared_ptr<TLocationF> back = EnterF();
    ASSERT_TRUE(back);
    EXPECT_TRUE(Logged("Wczytano stan gry!")) << LogText();
    EXPECT_EQ(back->miMaskState[0], 0);
    EXPECT_EQ(back->miMaskState[1], 1);
    EXPECT_EQ(back->miMaskState[2], 1);
    EXPECT_EQ(back->miPattern, 3);
    const bool flags[] = {back->mbStairsOut[0],   back->mbStairsOut[1],   back->mbStairsOut[2],
                          back->mbMaskTurning[0], back->mbMaskTurning[1], back->mbMaskTurning[2],
                          back->mbMinigameWon[0], back->mbMinigameWon[1], back->mbChestSlid,
                          back->mbBowlTaken,      back->mbChestOpened,    back->mbMaskOiled,
                          back->mbGateKeyInserted, back->mbGateKeyTurned, back->mbGoldSearch};
    const bool wanted[] = {false, true,  false, false, false, false, true, false,
                           false, true,  false, true,  true,  false, false};
    for (std::size_t i = 0; i < std::size(flags); ++i)
        EXPECT_EQ(flags[i], wanted[i]) << "flag " << i;
    EXPECT_EQ(back->mMaskHookPos[2].x, 11.5f);
    EXPECT_EQ(back->mMaskHookPos[2].y, 22.25f);
    EXPECT_EQ(back->mpStairs[1], Find(*back, "F1Stairs2B"));
    EXPECT_TRUE(back->mpStairs[1]->mbActive);
    EXPECT_EQ(back->mpLockers[0], Find(*back, "F1Locker1"));
    EXPECT_EQ(back->mpChest, Find(*back, "F1Chest"));
    EXPECT_EQ(back->mpGate, Find(*back, "F1Gate"));
    EXPECT_TRUE(back->mpLockerPointers[0] && back->mpLockerPointers[1]);
    EXPECT_TRUE(back->mpSilverKey);
    for (const auto& gold : back->mpGold)
        EXPECT_TRUE(gold);
    EXPECT_TRUE(back->mpHOList);
    EXPECT_EQ(back->mpLocker1Hint->GetCount(), 0);
    EXPECT_EQ(back->mpLocker1Hint, back->GetHints()[5]);
    for (int i = 0; i < TLocationF::kPatternHintCount; ++i)
        EXPECT_TRUE(back->mpPatternHints[i]) << i;
    EXPECT_EQ(back->mpPatternHints[0].get(), back->GetHints()[1].get());

    // The figure answers its click after the resume, once.
    const boost::shared_ptr<ActiveObject> figure = Find(*back, "F1Figure");
    ASSERT_TRUE(figure);
    ASSERT_TRUE(figure->mOnClick) << "the figure's click was lost in the state";
    figure->OnClick();
    EXPECT_EQ(Message(*back), TextOf(*back, "Observation1"));
    EXPECT_FALSE(figure->mOnClick);
}

// A state whose masks and pattern do not agree is refused with a log line and a fresh start.
TEST_F(LocationFFixture, AStateWithAPatternOtherThanItsMasksIsRefused)
{
    struct Case
    {
        const char* what;
        void (*forge)(TLocationF&);
    };
    const Case cases[] = {
        {"pattern", [](TLocationF& f) { f.miPattern = 6; }},
        {"mask state", [](TLocationF& f) { f.miMaskState[1] = 2; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ExpectAForgedStateRefused<TLocationF>([this] { return EnterF(); },
                                              [&c](TLocationF& f)
                                              {
                                                  f.mbChestOpened = true;
                                                  c.forge(f);
                                              },
                                              60,
                                              [](TLocationF& back)
                                              {
                                                  EXPECT_FALSE(back.mbChestOpened);
                                                  EXPECT_EQ(back.miPattern, 0);
                                              });
    }
}

// Showing the location again runs its set-up again; the fish and the flashes keep one chain.
// The fish's chain also waits a moment when the scene's next time comes out at 0 or less.
TEST_F(LocationFFixture, ReShowsLeaveOneFishChainAndOneFlashChain)
{
    const boost::shared_ptr<TLocationF> location = EnterF();
    ASSERT_TRUE(location);
    EXPECT_EQ(location->PendingFishChains(), 1);
    EXPECT_EQ(location->PendingFlashChains(), 1);
    for (int show = 0; show < 3; ++show)
    {
        location->Reload();
        Updates(60);
    }
    location->mF1FishAnim(0.0f);
    location->mF1FlashAnim(0.0f);
    ASSERT_TRUE(location->GetF1().mScene->IsLoaded());
    EXPECT_EQ(location->PendingFishChains(), 1);
    EXPECT_EQ(location->PendingFlashChains(), 1);
    // A chamber whose fish comes back at once (its next time far below zero): the chain goes on,
    // one jump per step and a second between them, instead of jumping for ever in one update.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("LocationF_fish_" + profile->GetFileName() + ".xml");
    std::ofstream(file) << "<scene><root><clip name=\"Fish\"><clip name=\"imClip\"><clip name=\"im\"/></clip>"
                           "<clip name=\"jumpOut\"/><clip name=\"jumpIn\"/></clip></root><variables>"
                           "<var name=\"FishJumpCount\" value=\"1\"/>"
                           "<var name=\"FishJumpNextTime\" value=\"-100\"/></variables></scene>";
    ASSERT_TRUE(location->GetF1().mScene->LoadScene(file.string()));
    std::filesystem::remove(file);
    Updates(500);
    EXPECT_EQ(location->PendingFishChains(), 1);
}

// Each item used where it does not belong: the item, the thing and the message. This unit test
// makes the items it carries in code and applies them as the click road applies a held item.
struct Refusal
{
    const char* item;
    const char* target;
    const char* message;
};
const Refusal kRefusals[] = {
    {"Oil", "F1MaskHook1", "OilMaskWarning"},
    {"Oil", "F1MaskHook2", "OilMaskWarning"},
    {"GoldKeyA", "F1MaskHook1", "GoldKeyAMaskWarning"},
    {"GoldKeyB", "F1MaskHook2", "GoldKeyBMaskWarning"},
    {"Machete", "F1MaskHook3", "MacheteMaskWarning"},
    {"Machete", "F1Figure", "MacheteStatuteWarning"},
    {"Oil", "F1Figure", "OilStatuteWarning"},
    {"Machete", "F1Stairs1A", "MacheteStairsWarning"},
    {"Machete", "F1Chest", "MacheteChestWarning"},
    {"Oil", "F1Chest", "OilChestWarning"},
    {"Bowl", "F1Chest", "BowlChestWarning"},
    {"GoldKeyA", "F1Gate", "GateGoldKeyAWarning"},
    {"SilverKey", "F1Gate", "GateSilverKeyWarning"},
    {"Bowl", "F1Gate", "BowlGateWarning"},
    {"Machete", "F1Gate", "MacheteGateWarning"},
    {"Bowl", "F1Web", "DefaultCantUse"},
};

TEST_F(LocationFFixture, WrongItemsAreRefusedWithTheirMessagesAndStayWithThePlayer)
{
    const boost::shared_ptr<TLocationF> location = EnterF();
    ASSERT_TRUE(location);
    for (const char* name : {"Oil", "GoldKeyA", "GoldKeyB", "SilverKey", "Bowl"})
    {
        boost::shared_ptr<Item> item;
        ASSERT_TRUE(location->CreateItemInInventory(name, name, std::string(name) + "Def", item)) << name;
    }
    // The chest and the gate are reachable: pattern 2 slides the chest out and brings stairs 2.
    TurnMask(*location, 2);
    Updates(100);
    for (const Refusal& row : kRefusals)
    {
        SCOPED_TRACE(std::string(row.item) + " on " + row.target);
        const boost::shared_ptr<Item> item = Carried(*location, row.item);
        ASSERT_TRUE(item);
        const boost::shared_ptr<ActiveObject> target = Find(*location, row.target);
        ASSERT_TRUE(target);
        location->ClearMessageState();
        location->SetCombo(3);
        const int points = profile->GetPoints();
        ASSERT_TRUE(location->PickUpItem(item));
        const Plox::PloxVector2 at = target->GetTransform()->GetAbsolutePosition();
        item->MoveTo(at.x, at.y);
        EXPECT_TRUE(location->ApplyHeldItem());
        EXPECT_EQ(Message(*location), TextOf(*location, row.message));
        EXPECT_EQ(profile->GetPoints(), points);
        ASSERT_TRUE(location->GetHeldItem());
        EXPECT_EQ(location->GetHeldItem()->msName, row.item) << "the item stays in hand";
        location->CancelHeldItem();
        Updates(100);
    }
    EXPECT_FALSE(location->mbMaskOiled);
    EXPECT_FALSE(location->mbGateKeyInserted);
    EXPECT_FALSE(location->mbChestOpened);
}

TEST_F(LocationFFixture, LocationEsHandOverBuildsLocationFByItsClassName)
{
    const boost::shared_ptr<GamesBase> screen = ConstructLocation("TLocationF", &app->GetScreenHost());
    ASSERT_TRUE(boost::dynamic_pointer_cast<TLocationF>(screen));
    EXPECT_STREQ(screen->GetClassName(), "TLocationF");
}

// Each object's two texts after each step, as the handlers change them: the oiled mask hook, the
// gold coins once the chest is open and once their search starts, and the gate with its key
// change their click texts; no hover text changes. A unit test of the handlers: the items are
// made in code and handed to each handler as the held item.
TEST_F(LocationFFixture, EachStepChangesTheClickTextAndLeavesTheHoverText)
{
    const boost::shared_ptr<TLocationF> location = EnterF();
    ASSERT_TRUE(location);
    TLocationF& f = *location;
    const auto find = [&f](const std::string& name) -> boost::shared_ptr<BaseObject>
    {
        if (const boost::shared_ptr<ActiveObject> object = Find(f, name))
            return object;
        return Lying(f, name);
    };
    const auto made = [&f](const char* name) { return f.CreateItem(name, name, std::string(name) + "Def"); };
    GameAppTest::ExpectObjectTexts("a new location", find,
                                   {{"F1MaskHook3", kClick, TextOf(*location, "F1MaskHook3Def")},
                                    {"F1MaskHook3", kHover, L""},
                                    {"F1Gate", kClick, TextOf(*location, "F1GateDef")},
                                    {"F1Gate", kHover, L""},
                                    {"Gold1", kClick, TextOf(*location, "Gold1Def")},
                                    {"Gold6", kClick, TextOf(*location, "Gold6Def")},
                                    {"Gold1", kHover, L""}});
    EXPECT_NE(TextOf(*location, "Gold1Def"), L"") << "a coin in sight answers a click before the chest";

    boost::shared_ptr<Item> oil = made("Oil");
    ASSERT_EQ(f.mF1MaskUse3(*Find(f, "F1MaskHook3"), oil), eUseSuccess);
    GameAppTest::ExpectObjectTexts("the mask oiled", find,
                                   {{"F1MaskHook3", kClick, L""}, {"F1MaskHook3", kHover, L""}});

    boost::shared_ptr<Item> key = made("SilverKey");
    ASSERT_EQ(f.mF1ChestUse(*Find(f, "F1Chest"), key), eUseSuccess);
    ASSERT_TRUE(f.mbChestOpened);
    GameAppTest::ExpectObjectTexts("the chest opened", find,
                                   {{"Gold1", kClick, TextOf(*location, "GoldHint2")},
                                    {"Gold3", kClick, TextOf(*location, "GoldHint2")},
                                    {"Gold6", kClick, TextOf(*location, "GoldHint2")},
                                    {"Gold1", kHover, L""},
                                    {"Gold6", kHover, L""}});

    f.mF1StartHo();
    ASSERT_TRUE(f.mbGoldSearch);
    GameAppTest::ExpectObjectTexts("the search started", find,
                                   {{"Gold1", kClick, L""}, {"Gold6", kClick, L""}, {"Gold1", kHover, L""}});

    f.mbStairsOut[1] = true;
    boost::shared_ptr<Item> goldKey = made("GoldKeyB");
    ASSERT_EQ(f.mF1GateUse(*Find(f, "F1Gate"), goldKey), eUseSuccess);
    ASSERT_TRUE(f.mbGateKeyInserted);
    GameAppTest::ExpectObjectTexts("the gate's key in", find,
                                   {{"F1Gate", kClick, L""}, {"F1Gate", kHover, L""}});
}

} // namespace LocationFTest

namespace LocationFTest
{

// A niche's minigame won: back in the chamber, no message of the click that opened it says the
// niche is locked any more (it would wait under the minigame and show on after it).
TEST_F(LocationFFixture, AWonNicheNoLongerSaysItIsLocked)
{
    const boost::shared_ptr<TLocationF> location = EnterF();
    ASSERT_TRUE(location);
    TLocationF& f = *location;
    TurnMask(f, 1); // pattern 4: stairs 2 and 3 out, the right niche in reach
    ASSERT_TRUE(f.mbStairsOut[2]);
    const boost::shared_ptr<ActiveObject> niche = Find(f, "F1Locker2");
    ASSERT_TRUE(niche);
    f.ClearMessageState();
    niche->OnClick();
    const std::wstring locked = TextOf(f, "F1Locker2Def");
    EXPECT_EQ(Message(f), locked) << "the click that opens the riddle";
    ASSERT_TRUE(UpdateUntil([&] { return app->GetTopScreen() != location.get(); }, 300)) << "the riddle is shown";
    // The riddle won, as its screen reports it, and left.
    f.mF1MatchingWin(1);
    app->PopScreen();
    ASSERT_EQ(app->GetTopScreen(), location.get());
    for (int step = 0; step < 40; ++step)
    {
        Updates(10);
        ASSERT_NE(Message(f), locked) << "back from the won riddle, after " << step * 10 << " updates";
    }
    EXPECT_FALSE(niche->mbActive) << "the open niche takes no clicks";
}

} // namespace LocationFTest
