// Location I's handlers, each called as its object, search or minigame calls it, on a location
// built from the sample data. These are unit tests of the handlers: the steps before the one under
// test (a trap won, a door opened, an item made) are set up in code and say so.
#include "LocationITestSupport.h"
#include "tests/game/locations/CutNames.h"
#include "tests/game/locations/DrawnItems.h"

#include "framework/widgets/WidgetManager.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/MinigamePointer.h"
#include "game/core/OverlayScreens.h"
#include "game/core/TakeUseHints.h"
#include "game/minigames/hiddenmatching/HiddenMatchingElements.h"
#include "game/minigames/pipes/TRotateGame.h"
#include "game/minigames/sliders/SlidersMinigame.h"
#include "game/minigames/trap/TrapMiniGame.h"
#include "game/screens/Cutscene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace LocationIHandlers
{
using GameAppTest::kClick;
using GameAppTest::kHover;

using LocationITest::LocationIFixture;

// A location screen without a scene under the name of the location I hands over to.
class NextLocationStandIn : public TakeUseGamesBase
{
public:
    explicit NextLocationStandIn(Plox::PloxAppBase& app) : TakeUseGamesBase(app) {}
    const char* GetClassName() const override { return TLocationI::kNextLocation; }
    void Reload() override {}
    void Exit() override {}
};

class LocationIHandlersTest : public LocationIFixture
{
protected:
    void TearDown() override
    {
        if (mStandInPut)
        {
            if (mBefore)
                RegisterLocationClass(TLocationI::kNextLocation, mBefore);
            else
                UnregisterLocationClass(TLocationI::kNextLocation);
        }
        LocationIFixture::TearDown();
    }

    // Location J as I hands over to it, while the factory has none of its own.
    void PutNextLocationStandIn()
    {
        mBefore = RegisteredLocationClass(TLocationI::kNextLocation);
        Plox::PloxAppBase* base = app.get();
        RegisterLocationClass(TLocationI::kNextLocation, [base](ScreenHost*)
                              { return boost::shared_ptr<GamesBase>(new NextLocationStandIn(*base)); });
        mStandInPut = true;
    }

    // An item of that name made in code (prepared state), in the hand of the player.
    boost::shared_ptr<Item> Made(TLocationI& location, const char* name, const char* type, const char* record)
    {
        boost::shared_ptr<Item> item = location.CreateItem(name, type, record);
        EXPECT_TRUE(item) << name << "\n" << LogText();
        return item;
    }

    // Updates one at a time until the condition holds; false when `limit` updates pass first.
    template <class Condition> bool UpdateUntil(Condition condition, int limit = 1000)
    {
        for (int i = 0; i < limit; ++i)
        {
            if (condition())
                return true;
            Updates(1);
        }
        return condition();
    }

    static bool HintSceneShows(const TLocationI& location)
    {
        return location.GetMajorHintScreen() && location.GetMajorHintScreen()->IsVisible();
    }

    bool mStandInPut = false;
    LocationConstructor mBefore;
};

// The trap won and the door to I3 opened (prepared); the door clicked before the trace is found
// reveals the trace silently (no points), and when its message closes the location enters I3.
TEST_F(LocationIHandlersTest, TheOpenedDoorToI3RevealsTheTraceSilentlyThenLeadsIntoI3)
{
    const boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    location->mWinTrap();
    location->mWinSliders(1);
    Updates(50);
    const int points = profile->GetPoints();
    ASSERT_TRUE(location->mpDoors[1]->mOnClick);
    location->mpDoors[1]->mOnClick(*location->mpDoors[1]);
    EXPECT_TRUE(location->mbTraceFound);
    EXPECT_TRUE(location->mbI3Allowed);
    EXPECT_FALSE(location->mpI1Trace->mOnClick) << "the trace reacts no more";
    EXPECT_EQ(location->GetActiveSubGame(), &location->GetI1()) << "the message shows first";
    Updates(20);
    EXPECT_EQ(profile->GetPoints(), points) << "a silent reveal gives no points";
    location->HideHintBlockers();
    Updates(20);
    EXPECT_EQ(location->GetActiveSubGame(), &location->GetI3());
}

// A unit test of the door on a damaged scene: the trace's message text is taken out of the loaded
// scene in code (the sample data has it). The trap won and the door to I3 opened (prepared). With
// no text to read, the door reveals the trace and leads into I3 at once, and no callback is left
// waiting for a message: the next message closed anywhere in I takes the player nowhere.
TEST_F(LocationIHandlersTest, WithoutTheTracesTextTheDoorToI3LeadsOnAtOnce)
{
    const boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    location->mWinTrap();
    location->mWinSliders(1);
    Updates(50);
    auto& variables = const_cast<std::map<std::string, sVar>&>(location->GetI1().mScene->GetVariables());
    ASSERT_EQ(variables.erase("Trace1Hint2"), 1u);
    location->ClearMessageState();
    location->mpDoors[1]->mOnClick(*location->mpDoors[1]);
    EXPECT_TRUE(location->mbTraceFound);
    EXPECT_FALSE(location->IsMessageShowing()) << "nothing to read";
    EXPECT_EQ(location->GetActiveSubGame(), &location->GetI3()) << "on into I3 at once";

    location->mGotoI1Click(*location->mpDoors[1]);
    Updates(20);
    ASSERT_EQ(location->GetActiveSubGame(), &location->GetI1());
    location->ShowTimedMessage(L"Another message of I.", 0.2f);
    location->HideHintBlockers();
    Updates(20);
    EXPECT_EQ(location->GetActiveSubGame(), &location->GetI1()) << "a closed message moved the player";
}

// Before the trap is won the doors and the stalactites do nothing and the trace only hints.
TEST_F(LocationIHandlersTest, BeforeTheTrapTheDoorsAndStalactitesIgnoreClicksAndTheTraceHints)
{
    const boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    Updates(50);
    location->ClearMessageState();
    location->mGate1Click(*location->mpDoors[0]);
    location->mGate2Click(*location->mpDoors[1]);
    location->mStalsClick(*location->mpBrokenStals);
    Updates(100);
    EXPECT_EQ(app->GetTopScreen(), location.get()) << "no minigame is launched";
    EXPECT_FALSE(location->GetDoorGame(0));
    EXPECT_FALSE(location->mHOStalactites.IsEntered());
    location->mI1Trace(*location->mpI1Trace);
    EXPECT_EQ(Message(*location), TextOf(*location, "Trace1Hint1"));
    EXPECT_FALSE(location->mbTraceFound);
}

// The stalactites' search ends (its callback called as the search calls it): the stalactites
// come into the inventory two seconds later, not before; a second end changes nothing.
TEST_F(LocationIHandlersTest, TheStalactitesArriveTwoSecondsAfterTheirSearchEnds)
{
    const boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    location->mWinTrap();
    location->mStalsWin();
    EXPECT_TRUE(location->mbStalsHOWon);
    EXPECT_EQ(location->mpStalsHint->GetCount(), 0);
    Updates(180);
    EXPECT_FALSE(InInventory(*location, "StalsAll"));
    Updates(200);
    EXPECT_TRUE(InInventory(*location, "StalsAll")) << LogText();
    EXPECT_FALSE(location->GetHeldItem());
    location->mStalsWin();
    Updates(300);
    int count = 0;
    for (int group = 0; group < Inventory::kGroupCount; ++group)
        for (const auto& item : location->GetInventory()->GetGroup(group).mItems)
            count += item && item->msName == "StalsAll" ? 1 : 0;
    EXPECT_EQ(count, 1);
}

// The raft in both orders (the island search won, the parts made in code): the critical-moment
// scene shows when the second of the tied raft and the plank arrives, not at the first.
TEST_F(LocationIHandlersTest, TheRaftInEitherOrderShowsTheHintSceneWhenItIsReady)
{
    for (const bool plankFirst : {true, false})
    {
        SCOPED_TRACE(plankFirst ? "plank first" : "roots first");
        const boost::shared_ptr<TLocationI> location = EnterI();
        ASSERT_TRUE(location);
        location->EnterSubGame(&location->GetI3());
        location->mI3WinHO();
        ASSERT_TRUE(location->mpIsland2->mbActive);
        ActiveObject& island = *location->mpIsland2;
        boost::shared_ptr<Item> stals = Made(*location, "StalsAll", "StalsAll", "StalsAllDef");
        EXPECT_EQ(island.mUseTest(island, stals), eUseSuccess);
        EXPECT_EQ(location->meRaftStage, TLocationI::RaftStalactites);
        boost::shared_ptr<Item> plank = Made(*location, "LongPlank", "Plank", "LongPlankDef");
        boost::shared_ptr<Item> roots = Made(*location, "ThinRoots", "Roots", "ThinRootsDef");
        EXPECT_EQ(island.mUseTest(island, plankFirst ? plank : roots), eUseSuccess);
        Updates(5);
        EXPECT_FALSE(HintSceneShows(*location)) << "one part is not the raft";
        if (!plankFirst)
        {
            EXPECT_EQ(island.mwsHint, TextOf(*location, "RaftStickNeeded"));
        }
        EXPECT_EQ(island.mUseTest(island, plankFirst ? roots : plank), eUseSuccess);
        Updates(5);
        ASSERT_TRUE(location->GetCriticalScene());
        ASSERT_TRUE(location->GetMajorHintScreen());
        EXPECT_TRUE(HintSceneShows(*location));
        EXPECT_TRUE(island.mwsHint.empty());
        EXPECT_EQ(location->meRaftStage, TLocationI::RaftTied);
        EXPECT_TRUE(location->mbRaftStickSet);
        app->PopScreen();
        Updates(5);
        std::filesystem::remove(LocationStateFilePath(profile->GetFileName()));
    }
}

// Sailing the finished raft (prepared): I3 no longer leads back to I1, the raft has crossed and
// the gate carries its minigame pointer; the gate's win and a click end the location with
// cutscene 7 and location J pushed in its place.
TEST_F(LocationIHandlersTest, SailingClosesTheWayBackAndTheGatesWinLeadsThroughCutsceneSevenToJ)
{
    PutNextLocationStandIn();
    const boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    location->EnterSubGame(&location->GetI3());
    location->mGate2Click(*location->mpDoors[1]);
    location->mI3GateClick(*location->mpI3Gate);
    Updates(100);
    EXPECT_FALSE(location->GetGateGame()) << "the gate waits for the raft";
    location->mIslands2Click(*location->mpIsland2);
    EXPECT_FALSE(location->mbRaftSailed) << "no raft yet";

    location->meRaftStage = TLocationI::RaftTied;
    location->mbRaftStickSet = true;
    location->mpIsland2->mSetActive(true);
    location->mIslands2Click(*location->mpIsland2);
    EXPECT_TRUE(location->mbRaftSailed);
    EXPECT_FALSE(location->mpI1Trigg->mbActive);
    EXPECT_FALSE(location->mpIsland2->mbActive);
    EXPECT_TRUE(location->mpMovedRaft->mbActive);
    ASSERT_TRUE(location->mpGateGamePtr);
    EXPECT_TRUE(location->mpGateGamePtr->IsEnabled());
    EXPECT_TRUE(location->mpI3Gate->mwsHint.empty());

    location->mI3OnGateMinigameFinished();
    EXPECT_FALSE(location->mpGateGamePtr->IsEnabled());
    ASSERT_TRUE(location->mpI3Gate->mOnClick);
    location->mpI3Gate->OnClick();
    ASSERT_TRUE(UpdateUntil([this] { return dynamic_cast<Cutscene*>(app->GetTopScreen()) != nullptr; }))
        << LogText();
    EXPECT_TRUE(location->GetCutscene());
    ASSERT_TRUE(UpdateUntil(
        [this]
        {
            auto* top = dynamic_cast<GamesBase*>(app->GetTopScreen());
            return top != nullptr && std::string(top->GetClassName()) == TLocationI::kNextLocation;
        },
        3000))
        << LogText();
    Updates(20);
    EXPECT_NE(app->GetTopScreen(), location.get());
}

// Each minigame of I opens through its real screen on I's sample data after the fade: the trap's
// set "I" from "M1", the sliding blocks "Third" and the pipes of "SceneI_Rotate.xml" from the
// doors once the trap is won (prepared), the hidden matching from the gate once the raft has
// crossed (prepared). A second launch pushes the same screen again.
TEST_F(LocationIHandlersTest, EachMinigameOpensThroughItsRealScreenAndIsKept)
{
    const boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    // The screen the click opens, checked by `shown` while it is on top, then left.
    const auto launched = [this, &location](const char* className, const std::function<void()>& click,
                                            const std::function<void(GamesBase&)>& shown = {}) -> GamesBase*
    {
        SCOPED_TRACE(className);
        click();
        // The push waits for the fade, and the screen for its groups, which the loader thread
        // reads meanwhile.
        const auto onTop = [this, className]() -> GamesBase*
        {
            auto* top = dynamic_cast<GamesBase*>(app->GetTopScreen());
            return top != nullptr && std::string(top->GetClassName()) == className ? top : nullptr;
        };
        for (int step = 0; step < 600 && onTop() == nullptr; ++step)
        {
            Updates(1);
            Plox::WaitForGroupLoader();
        }
        GamesBase* top = onTop();
        EXPECT_NE(top, nullptr) << LogText();
        if (top == nullptr)
            return nullptr;
        // The screen sets up its board once its own fade has ended.
        Updates(300);
        if (shown)
            shown(*top);
        app->PopScreen();
        Updates(60);
        EXPECT_EQ(app->GetTopScreen(), location.get());
        return top;
    };
    GamesBase* trap = launched(TrapMiniGame::kClassName,
                               [&location] { location->mpI1GamePtrs[0]->GetObject()->OnClick(); });
    EXPECT_TRUE(location->mbTrapLaunched);
    EXPECT_EQ(trap, location->GetTrapGame().get());
    ASSERT_TRUE(dynamic_cast<TrapMiniGame*>(trap));
    EXPECT_EQ(dynamic_cast<TrapMiniGame*>(trap)->GetStage(), 1) << "the board of set I is set up";

    location->mWinTrap();
    GamesBase* sliders =
        launched(SlidersMinigame::kClassName, [&location] { location->mGate1Click(*location->mpDoors[0]); });
    ASSERT_TRUE(dynamic_cast<SlidersMinigame*>(sliders));
    EXPECT_TRUE(dynamic_cast<SlidersMinigame*>(sliders)->GetBoard()) << "the copy Third is read";
    GamesBase* pipes = launched(
        TRotateGame::kClassName, [&location] { location->mGate2Click(*location->mpDoors[1]); },
        [](GamesBase& screen)
        {
            const auto* rotate = dynamic_cast<TRotateGame*>(&screen);
            ASSERT_NE(rotate, nullptr);
            EXPECT_FALSE(rotate->GetPipeButtons().empty()) << "the scene of I's pipes is read";
        });
    EXPECT_TRUE(pipes);
    EXPECT_EQ(launched(SlidersMinigame::kClassName, [&location] { location->mGate1Click(*location->mpDoors[0]); }),
              sliders)
        << "a door's minigame left unsolved is pushed again";

    location->EnterSubGame(&location->GetI3());
    location->meRaftStage = TLocationI::RaftTied;
    location->mbRaftStickSet = true;
    location->mpIsland2->mSetActive(true);
    location->mIslands2Click(*location->mpIsland2);
    GamesBase* gate = launched(HiddenMatchingElements::kClassName,
                               [&location] { location->mpI3Gate->mOnClick(*location->mpI3Gate); });
    EXPECT_EQ(gate, location->GetGateGame().get());
    // The door minigames' wins open the doors.
    location->mWinSliders(0);
    location->mWinSliders(1);
    EXPECT_TRUE(location->mbDoorOpened[0]);
    EXPECT_TRUE(location->mbDoorOpened[1]);
    EXPECT_FALSE(location->mpI1GamePtrs[1]->IsEnabled());
    EXPECT_FALSE(location->mpI1GamePtrs[2]->IsEnabled());
}

// Each object's two texts after each step, as the handlers change them: a door's game, the trap's
// win, the crushed barrel, a stone in the hand, the raft's two parts, the sailing and the relief
// change click texts; the hover texts stay but for the minigame pointers' own, which the won trap
// puts on the doors. A unit test of the handlers: the items are made in code and handed to each
// handler as the held item, and the minigames' wins are called as their screens call them.
TEST_F(LocationIHandlersTest, EachStepChangesTheClickTextAndLeavesTheHoverText)
{
    const boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    TLocationI& i = *location;
    // The words of a text id, or the click text of a description record.
    const auto text = [this, &i](const char* id) { return TextOf(i, id); };
    const auto in = [](TakeUseGamesBase::sSubGame& scene)
    {
        return [&scene](const std::string& name) -> boost::shared_ptr<BaseObject>
        {
            if (const boost::shared_ptr<ActiveObject> object = Find(scene, name))
                return object;
            return LyingIn(scene, name);
        };
    };
    GameAppTest::ExpectObjectTexts("a new location, I1", in(i.GetI1()),
                                   {{"Statute1", kClick, text("Statute1Def")},
                                    {"Statute3", kClick, text("Statute3Def")},
                                    {"Statute1", kHover, L""},
                                    {"BrokenStals", kClick, text("BrokenStalsDef")},
                                    {"BrokenStals", kHover, L""},
                                    {"I2Door", kClick, text("I2DoorDef")},
                                    {"I3Door", kClick, text("I3DoorDef")},
                                    {"I2Door", kHover, L""},
                                    {"Barrel", kClick, text("BarrelDef")},
                                    {"Barrel", kHover, L""}});
    GameAppTest::ExpectObjectTexts("a new location, I3", in(i.GetI3()),
                                   {{"Island2", kClick, text("Island2Def")},
                                    {"Island2", kHover, L""},
                                    {"I3Gate", kClick, text("I3GateDef")},
                                    {"I3Gate", kHover, L""},
                                    {"Stairs", kClick, text("StairsDef")},
                                    {"Relief", kClick, text("ReliefDef")},
                                    {"Relief", kHover, L""},
                                    {"Stone", kClick, text("StoneDef")},
                                    {"Stone", kHover, L""}});

    i.mWinSliders(0);
    GameAppTest::ExpectObjectTexts(
        "the first door's game won", in(i.GetI1()),
        {{"I2Door", kClick, L""}, {"I2Door", kHover, L""}, {"I3Door", kClick, text("I3DoorDef")}});
    i.mWinTrap();
    GameAppTest::ExpectObjectTexts("the trap won", in(i.GetI1()),
                                   {{"Statute1", kClick, text("StatuteHint2")},
                                    {"Statute2", kClick, text("StatuteHint2")},
                                    {"Statute3", kClick, text("StatuteHint2")},
                                    {"Statute2", kHover, L""},
                                    {"BrokenStals", kClick, L""},
                                    {"BrokenStals", kHover, L""},
                                    {"I3Door", kClick, L""},
                                    {"I3Door", kHover, L"Play the puzzle"}});

    const boost::shared_ptr<Item> stone = LyingIn(i.GetI3(), "Stone");
    ASSERT_TRUE(stone);
    i.HeldItemSlot() = stone;
    i.OfferHeldItemToLists();
    EXPECT_EQ(stone->mwsHint, L"") << "a stone in the hand: its click text";
    EXPECT_EQ(stone->mwsContext, L"") << "a stone in the hand: its hover text";
    boost::shared_ptr<Item> held = stone;
    ASSERT_EQ(i.mBarrelTest(*Find(i.GetI1(), "Barrel"), held), eUseSuccess);
    i.HeldItemSlot().reset();
    GameAppTest::ExpectObjectTexts("the barrel crushed", in(i.GetI1()),
                                   {{"Barrel", kClick, L""}, {"Barrel", kHover, L""}});

    i.EnterSubGame(&i.GetI3());
    ActiveObject& island = *i.mpIsland2;
    boost::shared_ptr<Item> stals = Made(i, "StalsAll", "StalsAll", "StalsAllDef");
    ASSERT_EQ(i.mIslands2Test(island, stals), eUseSuccess);
    GameAppTest::ExpectObjectTexts("the stalactites on the island", in(i.GetI3()),
                                   {{"Island2", kClick, text("Island2Def")}, {"Island2", kHover, L""}});
    boost::shared_ptr<Item> roots = Made(i, "ThinRoots", "Roots", "ThinRootsDef");
    ASSERT_EQ(i.mIslands2Test(island, roots), eUseSuccess);
    GameAppTest::ExpectObjectTexts("the raft tied, no stick yet", in(i.GetI3()),
                                   {{"Island2", kClick, text("RaftStickNeeded")}, {"Island2", kHover, L""}});
    boost::shared_ptr<Item> plank = Made(i, "LongPlank", "Plank", "LongPlankDef");
    ASSERT_EQ(i.mIslands2Test(island, plank), eUseSuccess);
    GameAppTest::ExpectObjectTexts("the stick fixed", in(i.GetI3()),
                                   {{"Island2", kClick, L""}, {"Island2", kHover, L""}});

    i.mIslands2Click(island);
    ASSERT_TRUE(i.mbRaftSailed);
    GameAppTest::ExpectObjectTexts("the raft sailed", in(i.GetI3()),
                                   {{"I3Gate", kClick, L""},
                                    {"Stairs", kClick, L""},
                                    {"Stairs", kHover, L""},
                                    {"Relief", kClick, text("ReliefDef")}});
    i.mI3ReliefClick(*Find(i.GetI3(), "Relief"));
    GameAppTest::ExpectObjectTexts("the relief observed", in(i.GetI3()),
                                   {{"Relief", kClick, L""}, {"Relief", kHover, L""}});
}

} // namespace LocationIHandlers

namespace LocationIHandlers
{

// The boards laid on I2's bridge through the click road a player uses (the board taken from the
// inventory, the pointer moved over the bridge, pressed and let go through the widget manager):
// the click shows the board's own words, which stand where the laying says nothing and give way to
// the scene's words where it says something; once mended, the bridge keeps its words, in I2 and
// where the lake shows it, and its laid boards show it mended.
TEST_F(LocationIHandlersTest, TheBoardsMendTheBridgeWhichThenAnswersAsMended)
{
    const boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    TLocationI& i = *location;
    i.EnterSubGame(&i.GetI2());
    Updates(100);
    const boost::shared_ptr<ActiveObject> bridge = Find(i.GetI2(), "Bridge");
    ASSERT_TRUE(bridge);
    Plox::WidgetManager* manager = app->GetWidgetManager();
    // The item from the inventory into the hand, let go over the thing with a real click; the
    // message shown after it, "" when none.
    // Each board is let go over a gap's picture, where a player lays it: the gaps lie on the
    // bridge's area (they lay below it and took nothing).
    const std::vector<Plox::PloxVector2> gaps = GameAppTest::DrawnMiddlesOf(*app, "IMAGE_SAMPLE_I2_GAP");
    ASSERT_EQ(gaps.size(), 3u) << "the bridge's gaps drawn";
    std::size_t nextGap = 0;
    const auto useByClick = [&](const boost::shared_ptr<Item>& item, const ActiveObject& thing)
    {
        i.ClearMessageState();
        EXPECT_TRUE(i.PickUpItem(item));
        EXPECT_EQ(i.GetHeldItem(), item);
        const Plox::PloxVector2 at = item->msName == "Board" && nextGap < gaps.size()
                                         ? gaps[nextGap++]
                                         : thing.GetTransform()->GetAbsolutePosition();
        const int x = int(at.x);
        const int y = int(at.y);
        item->MoveTo(float(x), float(y));
        manager->DispatchMouseMotion(x, y);
        manager->DispatchMouseDown(x, y, 1);
        manager->DispatchMouseUp(x, y, 1);
        return Message(i);
    };
    struct Use
    {
        const char* item;
        const char* record;
        const wchar_t* answer;
    };
    const Use uses[] = {
        {"Board", "Board1Def", L"A sturdy board."}, // laid: the board shows in its gap
        {"Board", "Board2Def", L"A sturdy board."},
        {"Board", "Board3Def", L"The boards close the gap in the bridge."},
        {"Machete", "MacheteDef", L"That does not work here."}, // the mended bridge takes nothing more
    };
    for (const Use& use : uses)
    {
        SCOPED_TRACE(std::string(use.item) + " from " + use.record);
        boost::shared_ptr<Item> item = CarriedBy(i, use.item);
        if (!item || std::string(use.item) == "Board")
        {
            ASSERT_TRUE(i.CreateItemInInventory(use.item, use.item, use.record, item));
        }
        Updates(50);
        EXPECT_EQ(useByClick(item, *bridge), use.answer);
        i.ReturnHeldItem();
        Updates(50);
    }
    ASSERT_EQ(i.miBoardsPlaced, 3);
    const auto clicked = [&i](ActiveObject& object)
    {
        i.ClearMessageState();
        object.OnClick();
        return Message(i);
    };
    EXPECT_EQ(clicked(*bridge), TextOf(i, "BridgeDef"));
    const boost::shared_ptr<ActiveObject> lakeBridge = Find(i.GetI3(), "Bridge");
    ASSERT_TRUE(lakeBridge);
    EXPECT_EQ(lakeBridge->mwsHint, TextOf(i, "BridgeDef")) << "the same bridge seen from the lake";
    for (int board = 1; board <= 3; ++board)
        EXPECT_FALSE(GameAppTest::DrawnMiddlesOf(*app, "IMAGE_SAMPLE_I_2_BOARD_" + std::to_string(board)).empty())
            << board;
}

// Each way out's arrow and each minigame's pointer, shown where it rests in its sub-scene, leaves
// the names it lies on whole (they lay over the middle of their things' names), the gate's pointer
// of I3 too once the raft has crossed; so does the picture of the raft's critical moment over the
// lake (its words lay over the raft's).
TEST_F(LocationIHandlersTest, EveryMarkAndTheRaftsMomentLeaveTheNamesTheyLieOnWhole)
{
    const boost::shared_ptr<TLocationI> location = EnterI();
    ASSERT_TRUE(location);
    TLocationI& i = *location;
    for (const boost::shared_ptr<MinigamePointer>& pointer : i.mpI1GamePtrs)
    {
        ASSERT_TRUE(pointer);
        pointer->mMinigamePointerEnable(true);
    }
    for (const boost::shared_ptr<ChangeLocationPtr>& arrow : {i.mpDoorArrows[0], i.mpDoorArrows[1], i.mpArrowJ})
    {
        ASSERT_TRUE(arrow);
        arrow->Enable(true);
    }
    // The raft crosses: the gate's pointer comes.
    i.EnterSubGame(&i.GetI3());
    ActiveObject& island = *i.mpIsland2;
    for (const auto& [name, type, record] : {std::tuple{"StalsAll", "StalsAll", "StalsAllDef"},
                                             std::tuple{"ThinRoots", "Roots", "ThinRootsDef"},
                                             std::tuple{"LongPlank", "Plank", "LongPlankDef"}})
    {
        boost::shared_ptr<Item> item = Made(i, name, type, record);
        ASSERT_EQ(i.mIslands2Test(island, item), eUseSuccess) << name;
    }
    // The raft ready: its critical moment shows over the lake.
    Updates(100);
    ASSERT_TRUE(i.GetMajorHintScreen() && i.GetMajorHintScreen()->IsVisible());
    // (The portrait of the message that the plank brings lies over the HUD's corner on purpose.)
    EXPECT_EQ(GameAppTest::CutNames(*app, {"IMAGE_GUI_TESK_FULL"}), std::vector<std::string>()) << "the raft's moment";
    ASSERT_TRUE(UpdateUntil([&i] { return !i.GetMajorHintScreen()->IsVisible(); }, 1000));
    i.mIslands2Click(island);
    ASSERT_TRUE(i.mpGateGamePtr);
    const std::vector<std::string> marks = {"IMAGE_SAMPLE_I_POINTER", "IMAGE_SAMPLE_I_ARROW"};
    for (TakeUseGamesBase::sSubGame* scene : {&i.GetI1(), &i.GetI2(), &i.GetI3()})
    {
        i.EnterSubGame(scene);
        Updates(600);
        EXPECT_EQ(GameAppTest::NamesUnderMarks(*app, marks), std::vector<std::string>())
            << (scene == &i.GetI1() ? "I1" : scene == &i.GetI2() ? "I2" : "I3");
    }
}

} // namespace LocationIHandlers
