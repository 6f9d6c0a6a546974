// Location D's class on the sample data: its set-up (objects, items, the hint list of the text's
// own table), its registered names, its saved record read back by a new instance, the states it
// refuses, and the creatures' chains, which stay single however often the location is shown.
#include "LocationDTestSupport.h"

#include "tests/game/locations/CutNames.h"
#include "tests/game/locations/DrawnItems.h"
#include "tests/game/locations/ClickableThings.h"

#include "framework/archive/FunctionInfo.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/TakeUseHints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace LocationDTest
{

// The hint list as the text gives it: kind, id, sub-scene (0 to 2), item or object, target, count.
using Kind = GameAppTest::HintKind;
using TextHint = GameAppTest::TextHintRow;
const TextHint kTextHints[] = {
    {Kind::Pick, 10, 0, "Ruby", "", 3, ""},
    {Kind::Use, 22, 0, "Ruby", "Fire2", 1, "10"},
    {Kind::Use, 23, 0, "Ruby", "Fire3", 1, "10"},
    {Kind::Use, 26, 0, "Ruby", "Fire6", 1, "10"},
    {Kind::Use, 21, 0, "Ruby", "Fire1", 1, "10"},
    {Kind::Use, 24, 0, "Ruby", "Fire4", 1, "10"},
    {Kind::Use, 25, 0, "Ruby", "Fire5", 1, "10"},
    {Kind::Use, 27, 0, "Ruby", "Fire7", 1, "10"},
    {Kind::Use, 28, 0, "Ruby", "Fire8", 1, "10"},
    {Kind::Use, 31, 0, "Machete", "Fire1", 1, "21"},
    {Kind::Use, 32, 0, "Machete", "Fire2", 1, "22"},
    {Kind::Use, 33, 0, "Machete", "Fire3", 1, "23"},
    {Kind::Use, 34, 0, "Machete", "Fire4", 1, "24"},
    {Kind::Use, 35, 0, "Machete", "Fire5", 1, "25"},
    {Kind::Use, 36, 0, "Machete", "Fire6", 1, "26"},
    {Kind::Use, 37, 0, "Machete", "Fire7", 1, "27"},
    {Kind::Use, 38, 0, "Machete", "Fire8", 1, "28"},
    {Kind::Use, 40, 1, "BlackRuby", "Face4", 1, ""},
    {Kind::Use, 50, 1, "BlackRuby", "Face2", 2, ""},
    {Kind::Click, 60, 1, "Cuby1", "", 99, "40 & 50"},
    {Kind::Click, 70, 1, "Cuby2", "", 99, "40 & 50"},
    {Kind::Use, 90, 0, "Wheel", "Axis2", 1, ""},
    {Kind::Use, 100, 0, "Wheel", "Axis3", 1, ""},
    {Kind::Use, 110, 0, "Wheel", "Axis4", 1, ""},
    {Kind::Click, 120, 2, "Cubby", "", 1, ""},
    {Kind::Click, 130, 2, "Button1", "", 1, "120"},
    {Kind::Click, 140, 2, "Button2", "", 1, "120"},
    {Kind::Click, 150, 2, "Button3", "", 1, "120"},
    {Kind::Click, 160, 2, "Button4", "", 1, "120"},
    {Kind::Click, 170, 2, "Button5", "", 1, "120"},
    {Kind::Click, 180, 2, "Button6", "", 1, "120"},
    {Kind::Click, 190, 2, "Button7", "", 1, "120"},
    {Kind::Click, 200, 2, "Button8", "", 1, "120"},
    {Kind::Click, 210, 2, "Button9", "", 1, "120"},
    {Kind::Click, 220, 2, "Button10", "", 1, "120"},
    {Kind::Pick, 230, 2, "Wheel", "", 1, "130 & 140 & 150 & 160 & 170 & 180 & 190 & 200 & 210 & 220"},
    {Kind::Click, 240, 0, "M1", "", 99, "90 & 100 & 110 & !250 & !260"},
    {Kind::Click, 250, 0, "Table", "", 99, "90 & 100 & 110 & !240 & !260"},
    {Kind::Click, 260, 0, "CentralCircle", "", 99, "90 & 100 & 110 & !240 & !250"},
    {Kind::Click, 270, 0, "Exit", "", 1, "240 | 250 | 260"},
    {Kind::Location, 0, 0, "D1GotoD2", "", 0, ""},
    {Kind::Location, 0, 0, "D1GotoD3", "", 0, ""},
    {Kind::Location, 0, 1, "D2GotoD1", "", 0, ""},
    {Kind::Location, 0, 2, "D3GotoD1", "", 0, ""},
};

TakeUseGamesBase::sSubGame& SubScene(TLocationD& location, int index)
{
    return index == 0 ? location.GetD1() : index == 1 ? location.GetD2() : location.GetD3();
}

TEST_F(LocationDFixture, TheSetUpBuildsTheObjectsItemsAndTheHintListOfTheText)
{
    const boost::shared_ptr<TLocationD> location = EnterD();
    ASSERT_TRUE(location);
    ASSERT_TRUE(location->GetD1().mScene->IsLoaded()) << LogText();
    EXPECT_EQ(location->GetActiveSubGame(), &location->GetD1());
    EXPECT_EQ(location->mFireSlots.size(), 8u);
    EXPECT_EQ(location->mCircles.size(), 3u);
    EXPECT_EQ(location->mPaintings.size(), 4u);
    EXPECT_EQ(location->mGlowWormPath.size(), 20u);
    for (const auto& circle : location->mCircles)
        EXPECT_FALSE(circle->mbActive);
    EXPECT_FALSE(location->mCuby1->mbActive);
    EXPECT_TRUE(location->mbWheelInAxis[0]);
    EXPECT_FALSE(location->mbSceneUnvisited[0]);
    EXPECT_TRUE(location->mbSceneUnvisited[1]);
    // The three rubies lie in D1, the machete is in the inventory, the D3 cubby opens something.
    int rubies = 0;
    for (const auto& object : location->GetD1().mObjects->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Item>(object))
            rubies += item->msName == "Ruby" ? 1 : 0;
    EXPECT_EQ(rubies, 3);
    bool machete = false;
    for (int group = 0; group < Inventory::kGroupCount; ++group)
        for (const auto& item : location->GetInventory()->GetGroup(group).mItems)
            machete = machete || (item && item->msName == "Machete");
    EXPECT_TRUE(machete);
    EXPECT_EQ(Find(location->GetD3(), "Cubby")->GetButton()->GetHoverCursor(), 13);

    GameAppTest::ExpectHintList(*location,
                                {SubScene(*location, 0).mScene.get(), SubScene(*location, 1).mScene.get(),
                                 SubScene(*location, 2).mScene.get()},
                                std::begin(kTextHints), std::end(kTextHints));
    if (HasFatalFailure())
        return;
    const auto& hints = location->GetHints();
    EXPECT_EQ(location->mCuby1Hint, hints[19]);
    EXPECT_EQ(location->mCuby2Hint, hints[20]);
    EXPECT_EQ(location->mWheelsHint, hints[36]);
}

// Hints 240, 250 and 260 exclude each other; any one of them done opens the exit's hint.
TEST_F(LocationDFixture, TheWheelsHintsExcludeEachOtherAndOpenTheExitsHint)
{
    const boost::shared_ptr<TLocationD> location = EnterD();
    ASSERT_TRUE(location);
    const auto& hints = location->GetHints();
    for (int id : {90, 100, 110})
        location->SetHintDoneFlag(id, true);
    EXPECT_TRUE(hints[36]->IsSatisfied());
    EXPECT_TRUE(hints[37]->IsSatisfied());
    EXPECT_FALSE(hints[39]->IsSatisfied());
    location->SetHintDoneFlag(250, true);
    EXPECT_FALSE(hints[36]->IsSatisfied());
    EXPECT_FALSE(hints[38]->IsSatisfied());
    EXPECT_TRUE(hints[39]->IsSatisfied());
}

TEST(LocationDRegistrationTest, EveryHandlerIsRegisteredUnderItsName)
{
    const char* const names[] = {
        "mShowObservableTutorial", "mReset", "mMakeBat", "mMakeGlowWorm", "mMakeMovingShadow", "mMakeEyes",
        "mGotoD1", "mGotoD2", "mGotoD3", "mD1AxisClick", "mD1LaunchWheelsClick", "mD1TableClick", "mD1ExitClick",
        "mD1CentralCircleClick", "mD1FireUse", "mD1CentralCircleUse", "mD1ScratchUse", "mD1AxisUse",
        "mD1CircleUse", "mD1ScratchClick", "mD1BlackRubyFromFire", "mD1ChangeFireHint", "mD1WheelsGameExit",
        "mD1WheelsGameWon", "mD1CheckExitTrace", "mD2PlaySpider", "mD2CheckRubys", "mD2OpenDoors",
        "mD2EnableCubbys", "mD2Face2Click", "mD2Face1Click", "mD2Cubby1Click", "mD2Cubby2Click",
        "mD2SkeletonClick", "mD2ReliefsClick", "mD2Face2Use", "mD1Face2Use", "mD2CubbyUse", "mD2StonyPlateUse",
        "mD2SkeletonUse", "mD2ReliefsUse", "mD2ReturnRuby", "mD2Game1Win", "mD2Game2Win", "mD2CubbyOpen",
        "mD3CubbyClick", "mD3ButtonClick", "mD3PaintingsUse", "mD3CubbyUse", "mShowCutsceneOnEnd",
        "mGoNextScene",
        // The fire slots' click, registered so that a resumed game keeps it.
        "OnFireSlotClick"};
    EXPECT_EQ(std::size(names), 52u);
    for (const char* name : names)
    {
        const std::string full = std::string("TLocationD::") + name;
        const auto* entry = nsFunctionInfo::FindFunctionInfoByName(full);
        ASSERT_NE(entry, nullptr) << full;
        EXPECT_EQ(entry->GetEntryClass(), "TLocationD") << full;
    }
}

// The thirteen flags and four counters come back exactly; the fire slots answer clicks after
// the resume (their handler is registered).
TEST_F(LocationDFixture, AResumedLocationHasItsFlagsCountersAndFireClicksBack)
{
    boost::shared_ptr<TLocationD> location = EnterD();
    ASSERT_TRUE(location);
    location->mbScratchTraceFound = true;
    location->mbReliefsObserved = true;
    location->mbGateOpened = true;
    location->mbWheelInAxis[2] = true;
    location->miBlackRubiesTaken = 2;
    location->miWheelsInserted = 1;
    location->miButtonsPressed = 7;
    location->miWheelsPicked = 3;
    location->SaveProgress();
    app->PopScreen();
    location.reset();
    log.clear();

    const boost::shared_ptr<TLocationD> back = EnterD();
    ASSERT_TRUE(back);
    EXPECT_TRUE(Logged("Wczytano stan gry!")) << LogText();
    const bool flags[] = {back->mbWheelsGameAvailable, back->mbScratchTraceFound, back->mbSkeletonObserved,
                          back->mbReliefsObserved,     back->mbGateOpened,        back->mbLeaving,
                          back->mbSceneUnvisited[0],   back->mbSceneUnvisited[1], back->mbSceneUnvisited[2],
                          back->mbWheelInAxis[0],      back->mbWheelInAxis[1],    back->mbWheelInAxis[2],
                          back->mbWheelInAxis[3]};
    const bool wanted[] = {false, true, false, true, true, false, false, true, true, true, false, true, false};
    for (std::size_t i = 0; i < std::size(flags); ++i)
        EXPECT_EQ(flags[i], wanted[i]) << "flag " << i;
    EXPECT_EQ(back->miBlackRubiesTaken, 2);
    EXPECT_EQ(back->miWheelsInserted, 1);
    EXPECT_EQ(back->miButtonsPressed, 7);
    EXPECT_EQ(back->miWheelsPicked, 3);
    EXPECT_FALSE(back->mShadowCommand) << "no shadow behind an open gate";
    ASSERT_EQ(back->mFireSlots.size(), 8u);
    EXPECT_EQ(back->mFireSlots[0], Find(back->GetD1(), "Fire1"));

    // A black ruby lies in the fire: a click on the slot says it cannot be taken by hand.
    const auto black = back->GetD1().mScene->FindContentAs<Plox::TImageExRenderable>("_root.Fire3.black");
    ASSERT_TRUE(black);
    black->mSetVisible(true);
    black->GetFader()->SetAlpha(1.0f);
    ASSERT_TRUE(back->mFireSlots[2]->mOnClick) << "the fire slot's click was lost in the state";
    back->mFireSlots[2]->OnClick();
    EXPECT_EQ(Message(*back), TextOf(*back, "D1_FIRE_CANT_GET_RUBY"));
}

// Every flag of the record saved one way and then the other, the four counters and the three
// hints' counts: each comes back in a new location of the same player.
TEST_F(LocationDFixture, EveryMemberOfTheRecordComesBackEitherWay)
{
    const auto flagsOf = [](TLocationD& d)
    {
        return std::vector<bool*>{&d.mbWheelsGameAvailable, &d.mbScratchTraceFound, &d.mbSkeletonObserved,
                                  &d.mbReliefsObserved,     &d.mbGateOpened,        &d.mbLeaving,
                                  &d.mbSceneUnvisited[0],   &d.mbSceneUnvisited[1], &d.mbSceneUnvisited[2],
                                  &d.mbWheelInAxis[0],      &d.mbWheelInAxis[1],    &d.mbWheelInAxis[2],
                                  &d.mbWheelInAxis[3],      &d.mbTutorialAllowed,   &d.mbTutorialShown};
    };
    const auto countersOf = [](TLocationD& d)
    {
        return std::vector<int*>{&d.miBlackRubiesTaken, &d.miWheelsInserted, &d.miButtonsPressed,
                                 &d.miWheelsPicked};
    };
    const int counters[2][4] = {{3, 1, 7, 2}, {1, 2, 10, 3}};
    ExpectRecordReadBackBothWays<TLocationD>(
        [this] { return EnterD(); },
        [&](TLocationD& d, bool pass)
        {
            GameAppTest::SetFlags(flagsOf(d), pass);
            GameAppTest::SetNumbers(countersOf(d), counters[pass ? 0 : 1]);
            // The second pass starts from the first pass's state: a hint that did not come back
            // there fails here rather than crash.
            ASSERT_TRUE(d.mCuby1Hint && d.mCuby2Hint && d.mWheelsHint);
            d.mCuby1Hint->SetCount(pass ? 0 : 5);
            d.mCuby2Hint->SetCount(pass ? 6 : 0);
            d.mWheelsHint->SetCount(pass ? 0 : 7);
        },
        [&](TLocationD& back, bool pass)
        {
            GameAppTest::ExpectFlags(flagsOf(back), pass);
            GameAppTest::ExpectNumbers(countersOf(back), counters[pass ? 0 : 1]);
            ASSERT_TRUE(back.mCuby1Hint && back.mCuby2Hint && back.mWheelsHint);
            EXPECT_EQ(back.mCuby1Hint->GetCount(), pass ? 0 : 5);
            EXPECT_EQ(back.mCuby2Hint->GetCount(), pass ? 6 : 0);
            EXPECT_EQ(back.mWheelsHint->GetCount(), pass ? 0 : 7);
            EXPECT_EQ(back.mExit, Find(back.GetD1(), "Exit"));
            EXPECT_EQ(back.mTable, Find(back.GetD1(), "Table"));
            EXPECT_EQ(back.mSkeleton, Find(back.GetD2(), "Skeleton"));
            EXPECT_EQ(back.mCuby2, Find(back.GetD2(), "Cuby2"));
        });
}

// A state whose lists are longer than the location's is refused with a log line, and the location
// starts fresh.
TEST_F(LocationDFixture, AStateWithListsLongerThanTheLocationsIsRefused)
{
    struct Case
    {
        const char* what;
        void (*grow)(TLocationD&);
    };
    const Case cases[] = {
        {"fire slots", [](TLocationD& d) { d.mFireSlots.push_back(d.mFireSlots.front()); }},
        {"circles", [](TLocationD& d) { d.mCircles.push_back(d.mCircles.front()); }},
        {"paintings", [](TLocationD& d) { d.mPaintings.push_back(d.mPaintings.front()); }},
        {"glow-worm path", [](TLocationD& d) { d.mGlowWormPath.push_back(d.mGlowWormPath.front()); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ExpectAForgedStateRefused<TLocationD>([this] { return EnterD(); },
                                              [&c](TLocationD& d)
                                              {
                                                  d.mbGateOpened = true;
                                                  c.grow(d);
                                              },
                                              60,
                                              [this](TLocationD& back)
                                              {
                                                  EXPECT_TRUE(Logged("w zapisanym stanie")) << LogText();
                                                  EXPECT_FALSE(back.mbGateOpened);
                                                  EXPECT_EQ(back.mFireSlots.size(), 8u);
                                                  EXPECT_EQ(back.mGlowWormPath.size(), 20u);
                                              });
    }
}

// Showing the location again runs its set-up again; the bat and the glow worm keep one chain.
TEST_F(LocationDFixture, ThreeReShowsLeaveOneBatChainAndOneGlowWormChain)
{
    const boost::shared_ptr<TLocationD> location = EnterD();
    ASSERT_TRUE(location);
    EXPECT_EQ(location->PendingBatChains(), 1);
    EXPECT_EQ(location->PendingGlowWormChains(), 1);
    for (int show = 0; show < 3; ++show)
    {
        location->Reload();
        Updates(60);
    }
    location->mMakeBat();
    location->mMakeGlowWorm();
    ASSERT_TRUE(location->GetD1().mScene->IsLoaded());
    EXPECT_EQ(location->PendingBatChains(), 1);
    EXPECT_EQ(location->PendingGlowWormChains(), 1);
}

TEST_F(LocationDFixture, TheMemoBoardsExitBuildsLocationDByItsClassName)
{
    const boost::shared_ptr<GamesBase> screen = ConstructLocation("TLocationD", &app->GetScreenHost());
    ASSERT_TRUE(boost::dynamic_pointer_cast<TLocationD>(screen));
    EXPECT_STREQ(screen->GetClassName(), "TLocationD");
}

} // namespace LocationDTest

namespace LocationDTest
{

// Each item used where it does not belong: the sub-scene, the item, the thing and the message.
// This unit test of the use tests makes the items it carries in code (a wheel, a ruby, a black
// ruby) and applies them as the click road applies a held item.
struct Refusal
{
    int subScene;
    const char* item;
    const char* target;
    const char* message;
};
const Refusal kRefusals[] = {
    {0, "Machete", "Fire1", "UseMacheteFire"},
    {0, "Machete", "Circle", "UseMacheteCircle"},
    {0, "Machete", "CentralCircle", "UseMacheteCentralCircle"},
    {0, "Machete", "Scratch", "UseMacheteScratch1"},
    {0, "Machete", "Axis2", "UseMacheteAxis"},
    {0, "Ruby", "Axis3", "UseRubyAxis"},
    {0, "BlackRuby", "Axis4", "UseRubyAxis"},
    {0, "Wheel", "Axis1", "D1_WHEEL_ALREADY_INSERTED"},
    {1, "Machete", "Skeleton", "UseMacheteSkeleton"},
    {1, "Machete", "Reliefs", "UseMacheteReliefs"},
    {1, "Machete", "StonyPlate1", "UseMacheteStonyPlate"},
    {1, "Ruby", "Reliefs", "DefaultCantUse"},
    {2, "Machete", "Paintings1", "UseMachetePaintings"},
    {2, "Machete", "Cubby", "UseMacheteCubby"},
};

TEST_F(LocationDFixture, WrongItemsAreRefusedWithTheirMessagesAndStayWithThePlayer)
{
    const boost::shared_ptr<TLocationD> location = EnterD();
    ASSERT_TRUE(location);
    for (const char* name : {"Ruby", "BlackRuby", "Wheel"})
    {
        boost::shared_ptr<Item> item;
        ASSERT_TRUE(location->CreateItemInInventory(name, name, std::string(name) + "Def", item)) << name;
    }
    for (const Refusal& row : kRefusals)
    {
        SCOPED_TRACE(std::string(row.item) + " on " + row.target);
        location->GoToSubScene(&SubScene(*location, row.subScene));
        boost::shared_ptr<Item> item;
        for (int group = 0; group < Inventory::kGroupCount && !item; ++group)
            for (const auto& candidate : location->GetInventory()->GetGroup(group).mItems)
                if (candidate && candidate->msName == row.item)
                    item = candidate;
        ASSERT_TRUE(item);
        const boost::shared_ptr<ActiveObject> target = Find(SubScene(*location, row.subScene), row.target);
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
        EXPECT_EQ(location->GetCombo(), std::string(row.message) == "DefaultCantUse" ? 3 : 0);
        ASSERT_TRUE(location->GetHeldItem());
        EXPECT_EQ(location->GetHeldItem()->msName, row.item) << "the item stays in hand";
        location->CancelHeldItem();
        Updates(100);
    }
    EXPECT_EQ(location->miWheelsInserted, 0);
    EXPECT_FALSE(location->mbWheelInAxis[1]);
}

} // namespace LocationDTest

namespace LocationDTest
{

// Each object's two texts after each step, as the handlers change them: the fire slots, the
// masks, the wheel board and the exit change their click text (shown when they are clicked); their
// hover texts stay. A unit test of the handlers: the rubies and wheels are made in code and handed
// to the use tests as the click road hands a held item.
TEST_F(LocationDFixture, EachStepChangesTheClickTextNotTheHoverText)
{
    using GameAppTest::ObjectText;
    constexpr ObjectText kClick = ObjectText::Click;
    constexpr ObjectText kHover = ObjectText::Hover;
    const boost::shared_ptr<TLocationD> location = EnterD();
    ASSERT_TRUE(location);
    const auto find = [&location](const std::string& name)
    {
        for (int sub = 0; sub < 3; ++sub)
            if (const boost::shared_ptr<ActiveObject> object = Find(SubScene(*location, sub), name))
                return object;
        return boost::shared_ptr<ActiveObject>();
    };
    const auto make = [&location](const char* name)
    {
        boost::shared_ptr<Item> item;
        EXPECT_TRUE(location->CreateItemInInventory(name, name, std::string(name) + "Def", item)) << name;
        return item;
    };
    GameAppTest::ExpectObjectTexts("a new location", find,
                                   {{"Fire1", kClick, TextOf(*location, "FireSlotDef")},
                                    {"Fire1", kHover, L""},
                                    {"Fire8", kClick, TextOf(*location, "FireSlotDef")},
                                    {"Table", kClick, TextOf(*location, "TableDef")},
                                    {"Table", kHover, TextOf(*location, "TableDef", "Context")},
                                    {"Exit", kClick, TextOf(*location, "ExitDef")},
                                    {"Exit", kHover, L""},
                                    {"Face4", kClick, TextOf(*location, "Face1Def")},
                                    {"Face4", kHover, L""},
                                    {"Face2", kClick, TextOf(*location, "Face2Def")},
                                    {"Face2", kHover, L""}});

    // An axis shows the board's click text.
    location->ClearMessageState();
    location->mD1AxisClick(*find("Axis2"));
    EXPECT_EQ(Message(*location), TextOf(*location, "TableDef"));

    // A red ruby turned away by the one-eyed mask: the mask and the fire slots say more.
    location->GoToSubScene(&location->GetD2());
    boost::shared_ptr<Item> ruby = make("Ruby");
    EXPECT_EQ(location->mD1Face2Use(*find("Face4"), ruby), eUseFailure);
    GameAppTest::ExpectObjectTexts("a red ruby in the one-eyed mask", find,
                                   {{"Face4", kClick, TextOf(*location, "D2_FACE1_HINT2")},
                                    {"Face4", kHover, L""},
                                    {"Fire1", kClick, TextOf(*location, "D1_FIRE_HINT2")},
                                    {"Fire5", kClick, TextOf(*location, "D1_FIRE_HINT2")},
                                    {"Fire1", kHover, L""}});
    Updates(400);

    boost::shared_ptr<Item> black = make("BlackRuby");
    EXPECT_EQ(location->mD1Face2Use(*find("Face4"), black), eUseSuccess);
    GameAppTest::ExpectObjectTexts(
        "a black ruby in the one-eyed mask", find,
        {{"Face4", kClick, TextOf(*location, "D2_FACE_WORK")}, {"Face4", kHover, L""}});

    // The two-eyed mask keeps a first red ruby silently, its words as they were (the ruby shows in
    // its eye), and turns both away at the second.
    ruby = make("Ruby");
    location->ClearMessageState();
    ASSERT_TRUE(UpdateUntil([&location] { return !location->IsMessageShowing(); }, 300));
    EXPECT_EQ(location->mD2Face2Use(*find("Face2"), ruby), eUseFailure);
    EXPECT_FALSE(ruby) << "the ruby sits in the mask";
    Updates(5);
    EXPECT_EQ(Message(*location), L"");
    EXPECT_TRUE(location->GetD2().mScene->FindContentAs<Plox::TImageExRenderable>("_root.Face2.red1")->IsVisible());
    GameAppTest::ExpectObjectTexts(
        "a first red ruby in the two-eyed mask", find,
        {{"Face2", kClick, TextOf(*location, "Face2Def")}, {"Face2", kHover, L""}});
    ruby = make("Ruby");
    EXPECT_EQ(location->mD2Face2Use(*find("Face2"), ruby), eUseFailure);
    GameAppTest::ExpectObjectTexts(
        "a second red ruby in the two-eyed mask", find,
        {{"Face2", kClick, TextOf(*location, "D2_FACE2_HINT2")}, {"Face2", kHover, L""}});
    Updates(400);
    black = make("BlackRuby");
    EXPECT_EQ(location->mD2Face2Use(*find("Face2"), black), eUseSuccess);
    GameAppTest::ExpectObjectTexts(
        "a first black ruby in the two-eyed mask", find,
        {{"Face2", kClick, TextOf(*location, "D2_FACE2_HINT2")}, {"Face2", kHover, L""}});
    black = make("BlackRuby");
    EXPECT_EQ(location->mD2Face2Use(*find("Face2"), black), eUseSuccess);
    GameAppTest::ExpectObjectTexts(
        "a second black ruby in the two-eyed mask", find,
        {{"Face2", kClick, TextOf(*location, "D2_FACE_WORK")}, {"Face2", kHover, L""}});

    // The third black ruby out of the fire silences the slots.
    location->mD1ChangeFireHint(3);
    GameAppTest::ExpectObjectTexts("the third black ruby taken out of the fire", find,
                                   {{"Fire1", kClick, L""}, {"Fire8", kClick, L""}, {"Fire1", kHover, L""}});
    EXPECT_FALSE(find("Fire1")->mbGlimmering);

    // Three wheels on the board: its click text goes, its hover text stays.
    location->GoToSubScene(&location->GetD1());
    for (const char* axis : {"Axis2", "Axis3", "Axis4"})
    {
        boost::shared_ptr<Item> wheel = make("Wheel");
        EXPECT_EQ(location->mD1AxisUse(*find(axis), wheel), eUseSuccess) << axis;
    }
    ASSERT_TRUE(location->mbWheelsGameAvailable);
    GameAppTest::ExpectObjectTexts(
        "the third wheel on the board", find,
        {{"Table", kClick, L""}, {"Table", kHover, TextOf(*location, "TableDef", "Context")}});

    location->mD1WheelsGameWon();
    GameAppTest::ExpectObjectTexts("the wheels game won", find,
                                   {{"Table", kClick, L""},
                                    {"Table", kHover, TextOf(*location, "TableDef", "Context")},
                                    {"Exit", kClick, L""},
                                    {"Exit", kHover, L""}});
}

// Both cubbies opened: their two wheels, items of one name, fly into the inventory's wheel cell.
// Each finds a clip to draw through (no delegate line in the log), and the one not shown first in
// the cell, taken into the hand, is drawn there, again after the location is resumed from its
// saved state.
TEST_F(LocationDFixture, TheSecondWheelIsDrawnInTheHand)
{
    boost::shared_ptr<TLocationD> location = EnterD();
    ASSERT_TRUE(location);
    location->GoToSubScene(&location->GetD2());
    location->mD2CubbyOpen(1);
    location->mD2CubbyOpen(2);
    Updates(300);
    const auto expectSecondDrawnInHand = [&](const char* when)
    {
        const Inventory& inventory = *location->GetInventory();
        std::vector<boost::shared_ptr<Item>> wheels;
        for (int cell = 0; cell < Inventory::kGroupCount; ++cell)
            if (inventory.GetGroup(cell).msName == "Wheel")
                wheels = inventory.GetGroup(cell).mItems;
        ASSERT_EQ(wheels.size(), 2u) << when;
        ASSERT_TRUE(location->PickUpItem(wheels[1])) << when;
        ASSERT_EQ(location->GetHeldItem(), wheels[1]) << when;
        wheels[1]->MoveTo(300.0f, 300.0f);
        EXPECT_TRUE(
            GameAppTest::AnyDrawnAt(GameAppTest::DrawnMiddlesOf(*app, "IMAGE_SAMPLE_D_WHEEL"), 300.0f, 300.0f))
            << when;
        location->CancelHeldItem();
        Updates(300);
    };
    expectSecondDrawnInHand("picked in the caves");
    EXPECT_FALSE(Logged("Nie mogłem dodać delegata")) << LogText();

    location->SaveProgress();
    app->PopScreen();
    location.reset();
    log.clear();
    location = EnterD();
    ASSERT_TRUE(location);
    ASSERT_TRUE(Logged("Wczytano stan gry!")) << LogText();
    expectSecondDrawnInHand("after the resume");
    EXPECT_FALSE(Logged("Nie mogłem dodać delegata")) << LogText();
}

// Every green thing of the three rooms answers a click with words at least, the panel's buttons
// once the cubby has opened it (D1's rings behind the empty axles, asleep, are drawn as scenery;
// D2's closed cubbies lie behind their doors). The cubby's panel opens once: the cubby and the four
// paintings then sleep for good, their words kept. Each mask with eye holes shows them, and the
// small axle says it carries its wheel.
TEST_F(LocationDFixture, EveryGreenThingAnswersAClickAndTheOpenPanelPutsTheCubbyAndPaintingsToSleep)
{
    const boost::shared_ptr<TLocationD> location = EnterD();
    ASSERT_TRUE(location);
    GameAppTest::ClickableThingsLooker looker;
    for (int sub = 0; sub < 3; ++sub)
    {
        SCOPED_TRACE("sub-scene " + std::to_string(sub + 1));
        location->GoToSubScene(&SubScene(*location, sub));
        Updates(100);
        EXPECT_EQ(GameAppTest::LookAtTheThings(*app, *location, looker), std::vector<std::string>());
        if (sub == 1)
        {
            EXPECT_EQ(GameAppTest::DrawnMiddlesOf(*app, "IMAGE_SAMPLE_D_EYE_HOLE").size(), 3u)
                << "two holes in Face2, one in Face4";
        }
    }
    EXPECT_EQ(TextOf(*location, "SmallAxisDef"), Find(location->GetD1(), "Axis1")->mwsHint);
    const boost::shared_ptr<ActiveObject> cubby = Find(location->GetD3(), "Cubby");
    ASSERT_TRUE(cubby);
    cubby->OnClick();
    looker.Answered(GameAppTest::OwnPicturesOf(*cubby));
    Updates(100);
    ASSERT_TRUE(location->mLastButton) << "the panel is open";
    EXPECT_EQ(GameAppTest::LookAtTheThings(*app, *location, looker), std::vector<std::string>());
    EXPECT_EQ(looker.NeverAnswered(), std::vector<std::string>());
    EXPECT_FALSE(cubby->mbActive) << "the cubby opens once";
    EXPECT_EQ(cubby->mwsHint, TextOf(*location, "CubbyDef"));
    for (const char* name : {"Paintings1", "Paintings2", "Paintings3", "Paintings4"})
    {
        const boost::shared_ptr<ActiveObject> painting = Find(location->GetD3(), name);
        ASSERT_TRUE(painting) << name;
        EXPECT_FALSE(painting->mbActive) << name;
        EXPECT_EQ(painting->mwsHint, TextOf(*location, "PaintingsDef")) << name;
    }
}

} // namespace LocationDTest

namespace LocationDTest
{

// What a thing says once its state changed through the handlers, as a click shows it: a fire slot
// whose black ruby was taken out says nothing of a ruby lying in it (the words of the fire's
// second stage hold for every slot, with or without a ruby); the D3 cubby, asleep once opened,
// keeps its words.
TEST_F(LocationDFixture, AThingAnswersAClickAsItIsNowAfterItsStateChanged)
{
    const boost::shared_ptr<TLocationD> location = EnterD();
    ASSERT_TRUE(location);
    const auto clicked = [&](const boost::shared_ptr<ActiveObject>& object)
    {
        location->ClearMessageState();
        object->OnClick();
        return Message(*location);
    };

    // A red ruby into the fire of slot 2, black after its fade, taken out with the machete.
    const boost::shared_ptr<ActiveObject> fire2 = Find(location->GetD1(), "Fire2");
    ASSERT_TRUE(fire2);
    boost::shared_ptr<Item> ruby;
    ASSERT_TRUE(location->CreateItemInInventory("Ruby", "Ruby", "RubyDef", ruby));
    EXPECT_EQ(location->mD1FireUse(*fire2, ruby), eUseSuccess);
    Updates(400);
    boost::shared_ptr<Item> machete = CarriedBy(*location, "Machete");
    ASSERT_TRUE(machete);
    EXPECT_EQ(location->mD1FireUse(*fire2, machete), eUseSuccess);
    EXPECT_TRUE(UpdateUntil([&] { return location->miBlackRubiesTaken == 1; }, 200));
    const auto black = location->GetD1().mScene->FindContentAs<Plox::TImageExRenderable>("_root.Fire2.black");
    ASSERT_TRUE(black);
    EXPECT_FALSE(black->IsVisible()) << "the slot is empty again";
    struct Step
    {
        const char* slot;
        const wchar_t* words;
    };
    const Step steps[] = {
        {"Fire2", L"In these flames a red ruby turns black."}, // its ruby taken out
        {"Fire1", L"In these flames a red ruby turns black."}, // never held one
        {"Fire8", L"In these flames a red ruby turns black."},
    };
    for (const Step& step : steps)
    {
        const boost::shared_ptr<ActiveObject> slot = Find(location->GetD1(), step.slot);
        ASSERT_TRUE(slot) << step.slot;
        EXPECT_EQ(clicked(slot), step.words) << step.slot;
    }

    // The D3 panel: the cubby sleeps once opened and keeps its words, also once the ten buttons
    // are pressed.
    location->GoToSubScene(&location->GetD3());
    Updates(100);
    const boost::shared_ptr<ActiveObject> cubby = Find(location->GetD3(), "Cubby");
    ASSERT_TRUE(cubby);
    cubby->OnClick();
    Updates(100);
    EXPECT_FALSE(cubby->mbActive);
    for (int i = 1; i <= 10; ++i)
    {
        const boost::shared_ptr<ActiveObject> button = Find(location->GetD3(), "Button" + std::to_string(i));
        ASSERT_TRUE(button) << i;
        button->OnClick();
        Updates(5);
    }
    ASSERT_EQ(location->miButtonsPressed, 10);
    Updates(300);
    EXPECT_FALSE(cubby->mbActive);
    EXPECT_EQ(cubby->mwsHint, TextOf(*location, "CubbyDef"));
}

// Each way out's arrow and each minigame's pointer, shown where it rests in its room, leaves the
// names it lies on whole (they lay over the middle of their things' names); so does the picture of
// the wheels' critical moment over the hall.
TEST_F(LocationDFixture, EveryMarkAndTheMomentLeaveTheNamesTheyLieOnWhole)
{
    const boost::shared_ptr<TLocationD> location = EnterD();
    ASSERT_TRUE(location);
    TLocationD& d = *location;
    const std::vector<std::string> marks = {"IMAGE_SAMPLE_D_POINTER", "IMAGE_SAMPLE_D_ARROW"};
    // The wheels' pointer on the board, the cubbies' pointers once the masks' doors have opened.
    ASSERT_TRUE(d.mWheelsPointer && d.mCuby1Pointer && d.mCuby2Pointer);
    d.mWheelsPointer->mMinigamePointerEnable(true);
    d.GoToSubScene(&d.GetD2());
    d.mD2OpenDoors();
    Updates(500);
    ASSERT_TRUE(d.mCuby1Pointer->IsEnabled() && d.mCuby2Pointer->IsEnabled());
    for (int sub = 0; sub < 3; ++sub)
    {
        SCOPED_TRACE("D" + std::to_string(sub + 1));
        d.GoToSubScene(&SubScene(d, sub));
        Updates(600);
        EXPECT_EQ(GameAppTest::NamesUnderMarks(*app, marks), std::vector<std::string>());
    }
    // The wheels' game won: the gate rises and the way out shows on it.
    d.GoToSubScene(&d.GetD1());
    d.mD1WheelsGameWon();
    Updates(600);
    ASSERT_TRUE(d.mExitPointer);
    EXPECT_EQ(GameAppTest::NamesUnderMarks(*app, marks), std::vector<std::string>()) << "the gate risen";
    d.GoToSubScene(&d.GetD1());
    Updates(100);
    ASSERT_TRUE(d.GetCriticalScene());
    EXPECT_EQ(GameAppTest::NamesCutByTheMoment(*app, d, d.GetCriticalScene(), [this] { Updates(1); }),
              std::vector<std::string>());
}

} // namespace LocationDTest
