// Location G's class on the sample data: its set-up (objects, items, the search's list and the
// hint list of the text's own table), its registered names, its saved record read back by a new
// instance field by field, the states it refuses, the use tests' refusals and the chains of the
// bat and the fish, which stay single however often the location is shown.
#include "framework/archive/FunctionInfo.h"
#include "game/core/Hint.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TImageExRenderable.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/OverlayScreens.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/G/TLocationG.h"

#include "tests/game/locations/CutNames.h"
#include "tests/game/locations/LocationTestSupport.h"
#include "tests/game/locations/WordlessPictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace LocationGTest
{
using GameAppTest::kClick;
using GameAppTest::kHover;

class LocationGFixture : public GameAppTest::LocationFixture
{
protected:
    LocationGFixture() : LocationFixture({"DungeonGame", "RiddleMinigame"}, "LocationG_") {}

    boost::shared_ptr<TLocationG> EnterG() { return EnterLocation<TLocationG>("TLocationG", 60); }

    // Saves, leaves, and enters a new location G of the same player.
    boost::shared_ptr<TLocationG> SaveAndComeBack(boost::shared_ptr<TLocationG>& location)
    {
        location->SaveProgress();
        app->PopScreen();
        location.reset();
        log.clear();
        return EnterG();
    }

    // A thing by its name, or by "Parent.Name" where two parents hold things of one name.
    static boost::shared_ptr<ActiveObject> Find(const TakeUseGamesBase::sSubGame& subGame, const std::string& name)
    {
        for (const boost::shared_ptr<ActiveObject>& object : subGame.mActiveObjects)
            if (object && (object->GetName() == name || object->GetPath() + "." + object->GetName() == "_root." + name))
                return object;
        return {};
    }

    static boost::shared_ptr<Item> Lying(const TakeUseGamesBase::sSubGame& subGame, const std::string& name)
    {
        return LyingIn(subGame, name);
    }

    static boost::shared_ptr<Item> Carried(const TLocationG& location, const std::string& name)
    {
        return CarriedBy(location, name);
    }
};

// The hint list as the text gives it: kind, id, sub-scene (0 G1, 1 G2), item or object, target,
// count.
using Kind = GameAppTest::HintKind;
using TextHint = GameAppTest::TextHintRow;
const TextHint kTextHints[] = {
    {Kind::Pick, 1000, 1, "Elem1", "", 1, ""},
    {Kind::Pick, 1001, 1, "Elem2", "", 1, ""},
    {Kind::Pick, 1002, 1, "Elem3", "", 1, ""},
    {Kind::Pick, 1003, 1, "Elem4", "", 1, ""},
    {Kind::Pick, 1004, 1, "Elem5", "", 1, ""},
    {Kind::Pick, 1005, 1, "Elem7", "", 1, ""},
    {Kind::Pick, 1006, 1, "Elem8", "", 1, ""},
    {Kind::Pick, 1007, 1, "Elem9", "", 1, ""},
    {Kind::Pick, 1008, 1, "Elem10", "", 1, ""},
    {Kind::Pick, 1009, 1, "Elem6", "", 1, ""},
    {Kind::Click, 20, 0, "Riddle", "", 99999, ""},
    {Kind::Pick, 30, 0, "Crank", "", 1, ""},
    {Kind::Use, 40, 0, "Crank", "Slot", 1, "30"},
    {Kind::Click, 50, 0, "Button", "", 1, "40"},
    {Kind::Use, 60, 0, "FigureTurtle", "TurtleSlot", 1, "50"},
    {Kind::Use, 90, 0, "FigureBird", "BirdSlot", 1, "50"},
    {Kind::Use, 100, 0, "FigureSpider", "SpiderSlot", 1, "50"},
    {Kind::Pick, 101, 0, "FigureTurtle", "", 999, "!60"},
    {Kind::Pick, 102, 0, "FigureBird", "", 999, "!90"},
    {Kind::Pick, 103, 0, "FigureSpider", "", 999, "!100"},
    {Kind::Pick, 110, 0, "Rope", "", 1, ""},
    {Kind::Pick, 120, 1, "Lever", "", 1, ""},
    {Kind::Use, 130, 1, "Lever", "StoneTrigg", 1, "120"},
    {Kind::Click, 140, 1, "LeverOk", "", 1, "130"},
    {Kind::Use, 150, 1, "Rope", "PlanksTrigg", 1, "140"},
    {Kind::Click, 160, 1, "RaftBorder", "", 1, "150"},
    {Kind::Click, 170, 1, "Tunnel", "", 1, "160"},
    {Kind::Location, 0, 0, "Cenote", "", 0, ""},
    {Kind::Location, 0, 1, "DungeonDoor", "", 0, ""},
};

TEST_F(LocationGFixture, TheSetUpBuildsTheObjectsItemsListAndTheHintListOfTheText)
{
    const boost::shared_ptr<TLocationG> location = EnterG();
    ASSERT_TRUE(location);
    ASSERT_TRUE(location->GetG1().mScene->IsLoaded()) << LogText();
    ASSERT_TRUE(location->GetG2().mScene->IsLoaded()) << LogText();
    EXPECT_EQ(location->GetActiveSubGame(), &location->GetG1()) << "a new game starts in the dungeon";
    EXPECT_TRUE(Carried(*location, "Machete"));
    for (const auto& slot : location->mpFigureSlots)
        ASSERT_TRUE(slot);
    EXPECT_EQ(location->mpFigureSlots[0]->GetName(), "BirdSlot");
    EXPECT_EQ(location->mpFigureSlots[2]->GetName(), "TurtleSlot");
    EXPECT_FALSE(location->mpWheelButton->mbActive);
    EXPECT_TRUE(location->mpDoorsRiddle->mbActive);
    EXPECT_FALSE(location->mpLeverOk->mbActive);
    EXPECT_FALSE(location->mpRaftBorder->mbActive);
    EXPECT_FALSE(location->mpRaftWaterButton->mbActive);
    EXPECT_TRUE(location->mpArrowG2);
    EXPECT_TRUE(location->mpArrowG1);
    EXPECT_TRUE(location->mpArrowH1);
    EXPECT_TRUE(location->mpWheelOkImage && location->mpRiddleImage && location->mpFaceTeeth &&
                location->mpWheelClip)
        << "the named clips of the dungeon";
    // The riddle pointer is switched on a moment after the set-up.
    ASSERT_TRUE(location->mpRiddlePointer);
    EXPECT_TRUE(location->mpRiddlePointer->IsEnabled());
    EXPECT_TRUE(location->mbRiddlePointerEnabled);
    // The notebook's G1 is set discovered only on coming back from G2.
    EXPECT_TRUE(location->mbG1Undiscovered);
    EXPECT_TRUE(location->mbG2Undiscovered);

    // The lever lies in the cenote out of reach, with the ten hidden things.
    ASSERT_TRUE(location->mpLever);
    EXPECT_FALSE(location->mpLever->mbPickable);
    EXPECT_EQ(Lying(location->GetG2(), "Lever"), location->mpLever);
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(Lying(location->GetG2(), "Elem" + std::to_string(i))) << i;
    ASSERT_TRUE(location->mpHOList);
    EXPECT_EQ(location->mpHOList->GetName(), "GHO");
    EXPECT_EQ(location->mpHOList->GetEntries().size(), 10u);
    EXPECT_EQ(location->mpHOList->GetColumnSize(), 2);
    EXPECT_FALSE(location->mpHOList->IsActive()) << "the search starts in the cenote";

    GameAppTest::ExpectHintList(*location, {location->GetG1().mScene.get(), location->GetG2().mScene.get()},
                                std::begin(kTextHints), std::end(kTextHints));
    ASSERT_EQ(location->GetHints().size(), std::size(kTextHints));
    const auto& hints = location->GetHints();
    EXPECT_EQ(location->mpRiddleHint, hints[10]);
}

// The conditions: each step's hint waits for the one before it; a figure's pick hint holds only
// until that figure is in its slot.
TEST_F(LocationGFixture, TheHintConditionsFollowTheChainsOfTheText)
{
    const boost::shared_ptr<TLocationG> location = EnterG();
    ASSERT_TRUE(location);
    const auto& hints = location->GetHints();
    EXPECT_FALSE(hints[12]->IsSatisfied()) << "the crank's use waits for its pick";
    location->SetHintDoneFlag(30, true);
    EXPECT_TRUE(hints[12]->IsSatisfied());
    EXPECT_TRUE(hints[17]->IsSatisfied()) << "the turtle's pick hint holds while its slot is empty";
    location->SetHintDoneFlag(60, true);
    EXPECT_FALSE(hints[17]->IsSatisfied());
    EXPECT_FALSE(hints[24]->IsSatisfied()) << "the rope on the planks waits for the stone";
    location->SetHintDoneFlag(140, true);
    EXPECT_TRUE(hints[24]->IsSatisfied());
}

TEST(LocationGRegistrationTest, EveryHandlerIsRegisteredUnderItsName)
{
    const char* const names[] = {
        "mFigureOk",     "mFigureAlign",    "mLockedSlotTest", "mOpenedSlotTest", "mSwitchToCenote",
        "mWhellPressed", "mSwitchToDungeon", "mObservation1",  "mObservation2",   "mRiddle",
        "mMoveStone",    "mUseRaft",        "mUseWaterRaft",   "mTunnelClick",    "mTraceClick",
        "mCrankTest",    "mPlanksTest",     "mColumnTest",     "mLianasTest",     "mStatuteTest",
        "mRockTest",     "mTunnelDef",      "mRiddleResult",   "mSpawnWheel",     "mMakeAnimBat",
        "mHOCompleted",  "mSpawnFoundItems", "mShowCutsceneOnEnd", "mFishAnim"};
    EXPECT_EQ(std::size(names), 29u);
    for (const char* name : names)
    {
        const std::string full = std::string("TLocationG::") + name;
        const auto* entry = nsFunctionInfo::FindFunctionInfoByName(full);
        ASSERT_NE(entry, nullptr) << full;
        EXPECT_EQ(entry->GetEntryClass(), "TLocationG") << full;
    }
}

// Every field of the record comes back: the flags and the counter as set, the handles as the
// objects of the resumed scene (the same objects the sub-scenes hold).
TEST_F(LocationGFixture, TheRecordComesBackFieldByFieldInANewInstance)
{
    boost::shared_ptr<TLocationG> location = EnterG();
    ASSERT_TRUE(location);
    location->miFiguresPlaced = 2;
    location->mbStoneMoved = true;
    location->mbRaftOnWater = false;
    location->mbTraceFound = true;
    location->mbG1ObservationMade = true;
    location->mbHOCompleted = false;
    location->mbG1Undiscovered = false;
    location->mbG2Undiscovered = true;
    location->mbRiddlePointerEnabled = true;
    location->mpLeverOk->mSetActive(true);
    location->mpRiddleHint->SetCount(7);

    const boost::shared_ptr<TLocationG> back = SaveAndComeBack(location);
    ASSERT_TRUE(back);
    EXPECT_TRUE(Logged("Wczytano stan gry!")) << LogText();
    EXPECT_EQ(back->miFiguresPlaced, 2);
    const bool flags[] = {back->mbStoneMoved,     back->mbRaftOnWater,    back->mbTraceFound,
                          back->mbG1ObservationMade, back->mbHOCompleted, back->mbG1Undiscovered,
                          back->mbG2Undiscovered, back->mbRiddlePointerEnabled};
    const bool wanted[] = {true, false, true, true, false, false, true, true};
    for (std::size_t i = 0; i < std::size(flags); ++i)
        EXPECT_EQ(flags[i], wanted[i]) << "flag " << i;
    TakeUseGamesBase::sSubGame& g1 = back->GetG1();
    TakeUseGamesBase::sSubGame& g2 = back->GetG2();
    EXPECT_EQ(back->mpPlanksTrigg, Find(g2, "PlanksTrigg"));
    EXPECT_EQ(back->mpG2Trace, Find(g2, "G2Trace"));
    EXPECT_EQ(back->mpRaftBorder, Find(g2, "RaftBorder"));
    EXPECT_EQ(back->mpDoorsRiddle, Find(g1, "Riddle"));
    EXPECT_EQ(back->mpLeverOk, Find(g2, "LeverOk"));
    EXPECT_TRUE(back->mpLeverOk->mbActive);
    EXPECT_EQ(back->mpRaftWaterButton, Find(g2, "RaftWaterButton"));
    EXPECT_EQ(back->mpStatute, Find(g2, "Statute"));
    EXPECT_EQ(back->mpWater, Find(g2, "Water"));
    EXPECT_EQ(back->mpTunnel, Find(g2, "Tunnel"));
    EXPECT_EQ(back->mpWheelButton, Find(g1, "Button"));
    for (std::size_t i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(back->mpFigureSlots[i]);
        EXPECT_EQ(back->mpFigureSlots[i], boost::dynamic_pointer_cast<ItemSlot>(
                                              Find(g1, back->mpFigureSlots[i]->GetName())));
    }
    EXPECT_TRUE(back->mpArrowG2 && back->mpArrowG1 && back->mpArrowH1);
    EXPECT_TRUE(back->mpRiddlePointer);
    EXPECT_TRUE(back->mpWheelOkImage && back->mpRiddleImage && back->mpFaceTeeth && back->mpWheelClip);
    ASSERT_TRUE(back->mpRiddleHint);
    EXPECT_EQ(back->mpRiddleHint->GetCount(), 7);
    EXPECT_TRUE(back->mpHOList);
    ASSERT_TRUE(back->mpLever);
    EXPECT_EQ(back->mpLever, Lying(g2, "Lever"));
}

// Every flag of the record saved one way and then the other, the figure count and the riddle's
// hint count: each comes back in a new location of the same player.
TEST_F(LocationGFixture, EveryMemberOfTheRecordComesBackEitherWay)
{
    const auto flagsOf = [](TLocationG& g)
    {
        return std::vector<bool*>{&g.mbStoneMoved,        &g.mbRaftOnWater,         &g.mbTraceFound,
                                  &g.mbG1ObservationMade, &g.mbHOCompleted,         &g.mbG1Undiscovered,
                                  &g.mbG2Undiscovered,    &g.mbRiddlePointerEnabled};
    };
    ExpectRecordReadBackBothWays<TLocationG>([this] { return EnterG(); },
                                             [&](TLocationG& g, bool pass)
                                             {
                                                 GameAppTest::SetFlags(flagsOf(g), pass);
                                                 g.miFiguresPlaced = pass ? 2 : 3;
                                                 g.mpRiddleHint->SetCount(pass ? 0 : 5);
                                             },
                                             [&](TLocationG& back, bool pass)
                                             {
                                                 GameAppTest::ExpectFlags(flagsOf(back), pass);
                                                 EXPECT_EQ(back.miFiguresPlaced, pass ? 2 : 3);
                                                 ASSERT_TRUE(back.mpRiddleHint);
                                                 EXPECT_EQ(back.mpRiddleHint->GetCount(), pass ? 0 : 5);
                                                 EXPECT_EQ(back.mpTunnel, Find(back.GetG2(), "Tunnel"));
                                                 EXPECT_EQ(back.mpDoorsRiddle, Find(back.GetG1(), "Riddle"));
                                             });
}

// The figures come when the HUD's switch after the search ends, which no state holds. A state
// saved during that switch (the search done, no figure anywhere) gives them on the resume. This
// unit test of the load's repair sets the search done in code.
TEST_F(LocationGFixture, AStateSavedBeforeTheFiguresCameGivesThemOnTheResume)
{
    boost::shared_ptr<TLocationG> location = EnterG();
    ASSERT_TRUE(location);
    location->mbHOCompleted = true;
    boost::shared_ptr<TLocationG> back = SaveAndComeBack(location);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->mbHOCompleted);
    for (const char* figure : {"FigureBird", "FigureSpider", "FigureTurtle"})
        EXPECT_TRUE(Lying(back->GetG2(), figure)) << figure;
    EXPECT_TRUE(back->GetInventory()->mbActive);

    // A later resume finds them and makes no second set.
    Updates(100);
    const boost::shared_ptr<TLocationG> third = SaveAndComeBack(back);
    ASSERT_TRUE(third);
    int birds = 0;
    for (const auto& object : third->GetG2().mObjects->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Item>(object))
            birds += item->msName == "FigureBird" ? 1 : 0;
    EXPECT_EQ(birds, 1) << LogText();
    EXPECT_TRUE(third->mbHOCompleted);
}

// A state the location never writes (a figure count out of 0 to 3, a flag byte other than 0 or 1)
// is refused with a log line, and the location starts fresh.
TEST_F(LocationGFixture, AStateWithAForgedFigureCountIsRefused)
{
    for (const int forged : {4, -1, 1000000})
    {
        SCOPED_TRACE(forged);
        boost::shared_ptr<TLocationG> location = EnterG();
        ASSERT_TRUE(location);
        location->mbStoneMoved = true;
        location->miFiguresPlaced = forged;
        const boost::shared_ptr<TLocationG> back = SaveAndComeBack(location);
        ASSERT_TRUE(back);
        Updates(60);
        EXPECT_TRUE(Logged("figurek w zapisanym stanie")) << LogText();
        EXPECT_FALSE(back->mbStoneMoved);
        EXPECT_EQ(back->miFiguresPlaced, 0);
        ASSERT_TRUE(back->mpDoorsRiddle);
        app->PopScreen();
        std::filesystem::remove(LocationStateFilePath(profile->GetFileName()));
    }
}

// Showing the location again runs its set-up again; the bat and the fish keep one chain each.
TEST_F(LocationGFixture, ThreeReShowsLeaveOneBatChainAndOneFishChain)
{
    const boost::shared_ptr<TLocationG> location = EnterG();
    ASSERT_TRUE(location);
    EXPECT_EQ(location->PendingBatChains(), 1);
    EXPECT_EQ(location->PendingFishChains(), 1);
    for (int show = 0; show < 3; ++show)
    {
        location->Reload();
        Updates(60);
    }
    location->mMakeAnimBat();
    location->mFishAnim(0.0f);
    ASSERT_TRUE(location->GetG1().mScene->IsLoaded());
    EXPECT_EQ(location->PendingBatChains(), 1);
    EXPECT_EQ(location->PendingFishChains(), 1);
    // In the cenote the bat waits and the fish goes on.
    location->SwitchSubScene(&location->GetG2());
    Updates(2000);
    EXPECT_EQ(location->PendingBatChains(), 1);
    EXPECT_EQ(location->PendingFishChains(), 1);
}

// A cenote without the stone's or the lever's clip: the lever's pull writes one log line per
// missing clip, however often it runs, and the rest of its work is done. This unit test of the
// handler takes the clips out of the loaded scene and calls the handler on the lever's handle.
TEST_F(LocationGFixture, TheLeversPullWithoutTheStoneOrTheLeverClipLogsOnceAndGoesOn)
{
    const boost::shared_ptr<TLocationG> location = EnterG();
    ASSERT_TRUE(location);
    location->SwitchSubScene(&location->GetG2());
    Scene& cenote = *location->GetG2().mScene;
    const auto root = cenote.GetClipAs("_root");
    for (const char* path : {"_root.Stone", "_root.LeverImg"})
    {
        const auto clip = cenote.GetClipAs(path);
        ASSERT_TRUE(clip) << path;
        root->RemoveChildClip(clip);
    }
    log.clear();
    for (int pull = 0; pull < 2; ++pull)
    {
        location->mpLeverOk->mSetActive(true);
        location->mMoveStone(*location->mpLeverOk);
        EXPECT_TRUE(location->mbStoneMoved);
        EXPECT_FALSE(location->mpLeverOk->mbActive);
        EXPECT_EQ(location->mpPlanksTrigg->mwsHint, TextOf(*location, "PlanksHint2"));
    }
    int lines = 0;
    for (const std::string& line : log)
        lines += line.find("brak klipu") != std::string::npos ? 1 : 0;
    EXPECT_EQ(lines, 2) << LogText();
    EXPECT_TRUE(Logged("_root.Stone"));
    EXPECT_TRUE(Logged("_root.LeverImg"));
}

// Each item used where it does not belong: the sub-scene, the item, the thing and the message.
// This unit test of the use tests makes the items it carries in code (a crank, a lever, a rope, a
// figure) and applies them as the click road applies a held item.
struct Refusal
{
    int subScene;
    const char* item;
    const char* type;
    const char* target;
    const char* message;
};
const Refusal kRefusals[] = {
    {0, "Lever", "Lever", "Slot", "LeverCrankSlWarning"},
    {0, "FigureBird", "Figure", "BirdSlot", "FigureSlotWarning"},
    {0, "Crank", "Crank", "SpiderSlot", "CrankSlotWarning"},
    {0, "Lever", "Lever", "TurtleSlot", "LeverSlotWarning"},
    {0, "Machete", "Machete", "Lianas.01", "MacheteLianasHint"},
    {1, "Machete", "Machete", "StoneTrigg", "MacheteRockWarning"},
    {1, "Rope", "Rope", "StoneTrigg", "RopeRockWarning"},
    {1, "FigureBird", "Figure", "StoneTrigg", "FigureRockWarning"},
    {1, "Crank", "Crank", "StoneTrigg", "CrankRockWarning"},
    {1, "Machete", "Machete", "PlanksTrigg", "MachetePlanksWarning"},
    {1, "Rope", "Rope", "PlanksTrigg", "DefaultCantUse"},
    {1, "Machete", "Machete", "Column1", "ColumnHitWarning"},
    {1, "Crank", "Crank", "Statute", "DefaultCantUse"},
};

TEST_F(LocationGFixture, WrongItemsAreRefusedWithTheirMessagesAndStayWithThePlayer)
{
    const boost::shared_ptr<TLocationG> location = EnterG();
    ASSERT_TRUE(location);
    // The set-up's walk into the dungeon switches the HUD back to the inventory, which takes
    // items once the switch is over.
    Updates(250);
    ASSERT_TRUE(location->GetInventory()->mbActive);
    // The cenote's search counts as done, so its list does not take the inventory away there.
    location->mbHOCompleted = true;
    for (const char* name : {"Crank", "Lever", "Rope", "FigureBird"})
    {
        boost::shared_ptr<Item> item;
        ASSERT_TRUE(location->CreateItemInInventory(name, name == std::string("FigureBird") ? "Figure" : name,
                                                    std::string(name) + "Def", item))
            << name << "\n" << LogText();
    }
    for (const Refusal& row : kRefusals)
    {
        SCOPED_TRACE(std::string(row.item) + " on " + row.target);
        TakeUseGamesBase::sSubGame& scene = row.subScene == 0 ? location->GetG1() : location->GetG2();
        location->SwitchSubScene(&scene);
        for (int i = 0; i < 300 && !location->GetInventory()->GetFloating().empty(); ++i)
            Updates(1);
        // The start message of the cenote put away as a click puts it away.
        location->DismissMessage();
        location->ClearMessageState();
        const boost::shared_ptr<Item> item = Carried(*location, row.item);
        ASSERT_TRUE(item);
        const boost::shared_ptr<ActiveObject> target = Find(scene, row.target);
        ASSERT_TRUE(target);
        location->SetCombo(3);
        const int points = profile->GetPoints();
        ASSERT_TRUE(location->PickUpItem(item)) << "inventory " << location->GetInventory()->mbActive << " held "
                                                << (location->GetHeldItem() ? location->GetHeldItem()->msName : "");
        const Plox::PloxVector2 at = target->GetTransform()->GetAbsolutePosition();
        item->MoveTo(at.x, at.y);
        location->ApplyHeldItem();
        EXPECT_EQ(Message(*location), TextOf(*location, row.message));
        EXPECT_EQ(profile->GetPoints(), points);
        ASSERT_TRUE(location->GetHeldItem());
        EXPECT_EQ(location->GetHeldItem()->msName, row.item) << "the item stays in hand";
        location->CancelHeldItem();
        Updates(100);
    }
    EXPECT_EQ(location->miFiguresPlaced, 0);
    EXPECT_FALSE(location->mbStoneMoved);
}

TEST_F(LocationGFixture, TheLabyrinthsWinBuildsLocationGByItsClassName)
{
    const boost::shared_ptr<GamesBase> screen = ConstructLocation("TLocationG", &app->GetScreenHost());
    ASSERT_TRUE(boost::dynamic_pointer_cast<TLocationG>(screen));
    EXPECT_STREQ(screen->GetClassName(), "TLocationG");
}

// Each object's two texts after each step, as the handlers change them: the turned wheel and each
// placed figure change the slots' click texts, the lever the planks', the raft the water's, and
// the raft on the water the tunnel's at once and the statue's when it has floated there; no hover
// text changes. A unit test of the handlers: the items are made in code and handed to each
// handler as the held item.
// The three figures in their slots sink the face's teeth and free the rope: the rope is then drawn
// whole, clear of the sunk teeth (it lay under them), and a click where it is drawn takes it.
TEST_F(LocationGFixture, TheFreedRopeLiesClearOfTheSunkTeethAndIsTakenWhereItIsDrawn)
{
    const boost::shared_ptr<TLocationG> location = EnterG();
    ASSERT_TRUE(location);
    TLocationG& g = *location;
    ASSERT_TRUE(g.mpWheelButton);
    g.mWhellPressed(*g.mpWheelButton);
    const char* const figures[] = {"FigureBird", "FigureSpider", "FigureTurtle"};
    for (int slot = 0; slot < 3; ++slot)
    {
        boost::shared_ptr<Item> figure = g.CreateItem(figures[slot], "Figure", std::string(figures[slot]) + "Def");
        ASSERT_TRUE(figure && g.mpFigureSlots[std::size_t(slot)]);
        g.mFigureOk(*g.mpFigureSlots[std::size_t(slot)], figure, true);
    }
    const boost::shared_ptr<Clip> teeth = g.GetG1().mScene->GetClipAs("_root.Face.Teeth");
    ASSERT_TRUE(teeth);
    const float start = teeth->GetTransform()->GetAbsolutePosition().y;
    // The teeth sink 20 pixels; the face's picture of the moment closes.
    ASSERT_TRUE(UpdateUntil(
        [&]
        {
            return teeth->GetTransform()->GetAbsolutePosition().y >= start + 19.5f &&
                   !(g.GetMajorHintScreen() && g.GetMajorHintScreen()->IsVisible());
        },
        3000));
    g.ClearMessageState();
    Updates(20);
    Plox::TRect<float> rope;
    Plox::TRect<float> sunk;
    int ropes = 0;
    for (const Plox::DrawnPicture& drawn : ScreenLayout::DrawnPictures(*app))
    {
        if (GameAppTest::PictureIs(drawn.name, "IMAGE_SAMPLE_G_ROPE"))
        {
            rope = drawn.destination;
            ++ropes;
        }
        if (GameAppTest::PictureIs(drawn.name, "IMAGE_DUNGEON_HEAD_TEETH"))
            sunk = drawn.destination;
    }
    ASSERT_EQ(ropes, 1) << "the freed rope is drawn";
    EXPECT_TRUE(rope.mY >= sunk.mY + sunk.mHeight || rope.mY + rope.mHeight <= sunk.mY ||
                rope.mX >= sunk.mX + sunk.mWidth || rope.mX + rope.mWidth <= sunk.mX)
        << "the rope lies under the sunk teeth";
    Plox::WidgetManager* manager = app->GetWidgetManager();
    const int x = int(rope.mX + rope.mWidth / 2.0f);
    const int y = int(rope.mY + rope.mHeight / 2.0f);
    manager->DispatchMouseMotion(x, y);
    manager->DispatchMouseDown(x, y, 1);
    manager->DispatchMouseUp(x, y, 1);
    EXPECT_TRUE(UpdateUntil(
        [&] { return (g.GetHeldItem() && g.GetHeldItem()->msName == "Rope") || CarriedBy(g, "Rope"); }, 300))
        << "a click on the rope where it is drawn takes it";
}

TEST_F(LocationGFixture, EachStepChangesTheClickTextAndLeavesTheHoverText)
{
    const boost::shared_ptr<TLocationG> location = EnterG();
    ASSERT_TRUE(location);
    TLocationG& g = *location;
    // The words of a text id, or the click text of a description record.
    const auto text = [this, &g](const char* id) { return TextOf(g, id); };
    const auto find = [&g](const std::string& name)
    {
        const boost::shared_ptr<ActiveObject> inDungeon = Find(g.GetG1(), name);
        return inDungeon ? inDungeon : Find(g.GetG2(), name);
    };
    GameAppTest::ExpectObjectTexts("a new location", find,
                                   {{"BirdSlot", kClick, text("BirdSlotDef")},
                                    {"BirdSlot", kHover, L""},
                                    {"TurtleSlot", kClick, text("TurtleSlotDef")},
                                    {"PlanksTrigg", kClick, text("planks")},
                                    {"PlanksTrigg", kHover, L""},
                                    {"Water", kClick, text("WaterDef")},
                                    {"Water", kHover, L""},
                                    {"Tunnel", kClick, text("TunnelDef")},
                                    {"Tunnel", kHover, L""},
                                    {"Statute", kClick, text("StatuteDef")},
                                    {"Statute", kHover, L""}});

    ASSERT_TRUE(g.mpWheelButton);
    g.mWhellPressed(*g.mpWheelButton);
    GameAppTest::ExpectObjectTexts("the wheel turned", find,
                                   {{"BirdSlot", kClick, text("FigureSlotsHint2")},
                                    {"SpiderSlot", kClick, text("FigureSlotsHint2")},
                                    {"TurtleSlot", kClick, text("FigureSlotsHint2")},
                                    {"BirdSlot", kHover, L""}});

    boost::shared_ptr<Item> bird = g.CreateItem("FigureBird", "Figure", "FigureBirdDef");
    ASSERT_TRUE(bird);
    g.mFigureOk(*g.mpFigureSlots[0], bird, true);
    GameAppTest::ExpectObjectTexts("the bird in its slot", find,
                                   {{"BirdSlot", kClick, text("FigureOkHint")},
                                    {"BirdSlot", kHover, L""},
                                    {"SpiderSlot", kClick, text("FigureSlotsHint2")}});

    // The cenote's texts come from its own scene, where the player is.
    g.SwitchSubScene(&g.GetG2());
    ASSERT_TRUE(g.mpLeverOk);
    g.mpLeverOk->mSetActive(true);
    g.mMoveStone(*g.mpLeverOk);
    ASSERT_TRUE(g.mbStoneMoved);
    GameAppTest::ExpectObjectTexts("the stone moved", find,
                                   {{"PlanksTrigg", kClick, text("PlanksHint2")},
                                    {"PlanksTrigg", kHover, L""},
                                    {"Water", kClick, text("WaterDef")}});

    boost::shared_ptr<Item> rope = g.CreateItem("Rope", "Rope", "RopeDef");
    ASSERT_TRUE(rope);
    ASSERT_EQ(g.mPlanksTest(*g.mpPlanksTrigg, rope), eUseSuccess);
    GameAppTest::ExpectObjectTexts("the raft built", find,
                                   {{"Water", kClick, text("WaterHint2")}, {"Water", kHover, L""}});

    ASSERT_TRUE(g.mpRaftBorder);
    g.mUseRaft(*g.mpRaftBorder);
    ASSERT_TRUE(g.mbRaftOnWater);
    GameAppTest::ExpectObjectTexts(
        "the raft pushed off", find,
        {{"Tunnel", kClick, L""}, {"Tunnel", kHover, L""}, {"Statute", kClick, text("StatuteDef")}});
    // The raft floats for the scene's RaftMoveTime, 2 s.
    Updates(210);
    GameAppTest::ExpectObjectTexts("the raft at the statue", find,
                                   {{"Statute", kClick, L""}, {"Statute", kHover, L""}});
}

} // namespace LocationGTest

namespace LocationGTest
{
// What the dungeon draws as things answers a click where it is drawn, at each step of its puzzle:
// the riddle under its door (the door's) and the three figure slots with their figures in them (the
// riddle lay below its door). The stone face (its eyes, teeth and lit circles) is scenery: no thing
// lies over it at any step. The axle sleeps once the crank is in and the wheel's button once the
// wheel has turned; what is drawn there then is the wheel, as scenery: the axle's and the button's
// own pictures are not in sight.
TEST_F(LocationGFixture, TheDungeonsThingsAnswerAClickAtEachStepAndTheUsedAxleAndButtonSleepUnderTheWheel)
{
    const boost::shared_ptr<TLocationG> location = EnterG();
    ASSERT_TRUE(location);
    TLocationG& g = *location;
    const std::vector<std::string> slots = {"IMAGE_SAMPLE_G_BIRD_SLOT", "IMAGE_SAMPLE_G_SPIDER_SLOT",
                                            "IMAGE_SAMPLE_G_TURTLE_SLOT"};
    const auto join = [](std::vector<std::string> first, const std::vector<std::string>& second)
    {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    };
    const auto expectWords = [&](const char* step, const std::vector<std::string>& pictures)
    {
        SCOPED_TRACE(step);
        // The picture of the moment a step shows closes first.
        ASSERT_TRUE(UpdateUntil(
            [&] { return !(g.GetMajorHintScreen() && g.GetMajorHintScreen()->IsVisible()); }, 3000));
        // A picture that fades in (the wheel as the crank goes in) is waited for.
        UpdateUntil(
            [&]
            {
                for (const std::string& picture : pictures)
                    if (GameAppTest::DrawnMiddlesOf(*app, picture).empty())
                        return false;
                return true;
            },
            300);
        EXPECT_EQ(GameAppTest::WordlessPictures(*app, g, pictures, [this] { Updates(1); }),
                  std::vector<std::string>());
        // The face's pictures drawn now lie under no thing of the dungeon.
        for (const char* face : {"IMAGE_DUNGEON_HEAD_TEETH", "IMAGE_DUNGEON_HEAD_EYES_ON", "IMAGE_SCENE_MG_CIRCLE_BIRD"})
            for (const Plox::PloxVector2& middle : GameAppTest::DrawnMiddlesOf(*app, face))
                for (const boost::shared_ptr<ActiveObject>& object : g.GetG1().mActiveObjects)
                    EXPECT_FALSE(object && object->ContainsPoint(middle.x, middle.y))
                        << object->GetName() << " lies over the face's " << face;
    };
    expectWords("a new dungeon", join(slots, {"IMAGE_SCENE_MG_HOLE_CLOSER", "IMAGE_SAMPLE_G_WHEEL_SLOT"}));
    // The riddle under its door is the door's (a click there opens the riddle as one on the door).
    const std::vector<Plox::PloxVector2> riddle = GameAppTest::DrawnMiddlesOf(*app, "IMAGE_DUNGEON_RIDDLE");
    ASSERT_EQ(riddle.size(), 1u);
    ASSERT_TRUE(g.mpDoorsRiddle);
    EXPECT_TRUE(g.mpDoorsRiddle->ContainsPoint(riddle.front().x, riddle.front().y));
    // ... and it is drawn over the door's picture, in sight.
    int door = -1;
    int drawnRiddle = -1;
    const std::vector<Plox::DrawnPicture> drawn = ScreenLayout::DrawnPictures(*app);
    for (std::size_t i = 0; i < drawn.size(); ++i)
    {
        if (GameAppTest::PictureIs(drawn[i].name, "IMAGE_SAMPLE_G_RIDDLE_DOOR"))
            door = int(i);
        if (GameAppTest::PictureIs(drawn[i].name, "IMAGE_DUNGEON_RIDDLE"))
            drawnRiddle = int(i);
    }
    EXPECT_GT(drawnRiddle, door) << "the riddle lies under its door's picture";
    // The axle's own picture, until the wheel the crank sets there hides it.
    const auto axleInSight = [this] { return GameAppTest::InSight(*app, "IMAGE_SAMPLE_G_WHEEL_SLOT"); };
    EXPECT_TRUE(axleInSight());
    boost::shared_ptr<Item> crank = g.CreateItem("Crank", "Crank", "CrankDef");
    ASSERT_TRUE(crank);
    const boost::shared_ptr<ActiveObject> axle = Find(g.GetG1(), "Wheel.Slot");
    ASSERT_EQ(g.mCrankTest(*axle, crank), eUseSuccess);
    EXPECT_FALSE(axle->mbActive) << "the axle sleeps once the crank is in";
    EXPECT_TRUE(g.mpWheelButton->mbActive);
    // The wheel is drawn on the axle's area, the button's: a click on it turns the wheel.
    ASSERT_TRUE(UpdateUntil([this] { return !GameAppTest::DrawnMiddlesOf(*app, "IMAGE_DUNGEON_WHEEL").empty(); }, 300));
    EXPECT_FALSE(axleInSight()) << "the wheel hides the sleeping axle";
    const std::vector<Plox::PloxVector2> wheel = GameAppTest::DrawnMiddlesOf(*app, "IMAGE_DUNGEON_WHEEL");
    ASSERT_EQ(wheel.size(), 1u);
    EXPECT_TRUE(g.mpWheelButton->ContainsPoint(wheel.front().x, wheel.front().y));
    EXPECT_TRUE(GameAppTest::DrawnMiddlesOf(*app, "IMAGE_SAMPLE_G_WHEEL_BUTTON").empty()) << "the button is the wheel";
    g.mWhellPressed(*g.mpWheelButton);
    EXPECT_FALSE(g.mpWheelButton->mbActive) << "the button sleeps once the wheel has turned";
    Updates(500);
    EXPECT_FALSE(axleInSight());
    expectWords("the wheel turned", slots);
    const char* const figures[] = {"FigureBird", "FigureSpider", "FigureTurtle"};
    for (int slot = 0; slot < 3; ++slot)
    {
        boost::shared_ptr<Item> figure =
            g.CreateItem(figures[slot], "Figure", std::string(figures[slot]) + "Def");
        ASSERT_TRUE(figure && g.mpFigureSlots[std::size_t(slot)]);
        ASSERT_TRUE(g.mpFigureSlots[std::size_t(slot)]->PutItem(figure));
    }
    Updates(600);
    expectWords("the figures in their slots",
                join(slots, {"IMAGE_SAMPLE_G_FIGURE_BIRD", "IMAGE_SAMPLE_G_FIGURE_SPIDER",
                             "IMAGE_SAMPLE_G_FIGURE_TURTLE"}));
}

// Each way out's arrow and the riddle's pointer, shown where it rests in its sub-scene, leaves the
// names it lies on whole (they lay over the middle of their things' names); so does the picture
// of the rope's critical moment over the dungeon.
TEST_F(LocationGFixture, EveryMarkAndTheMomentsPictureLeaveTheNamesTheyLieOnWhole)
{
    const boost::shared_ptr<TLocationG> location = EnterG();
    ASSERT_TRUE(location);
    TLocationG& g = *location;
    ASSERT_TRUE(g.mpRiddlePointer && g.mpArrowH1);
    g.mpRiddlePointer->mMinigamePointerEnable(true);
    g.mpArrowH1->Enable(true);
    for (TakeUseGamesBase::sSubGame* scene : {&g.GetG1(), &g.GetG2()})
    {
        g.SwitchSubScene(scene);
        Updates(600);
        EXPECT_EQ(GameAppTest::NamesUnderMarks(*app, {"IMAGE_SAMPLE_G_POINTER", "IMAGE_SAMPLE_G_ARROW"}),
                  std::vector<std::string>())
            << (scene == &g.GetG1() ? "the dungeon" : "the cenote");
    }
    g.SwitchSubScene(&g.GetG1());
    Updates(100);
    ASSERT_TRUE(g.GetHintScene());
    EXPECT_EQ(GameAppTest::NamesCutByTheMoment(*app, g, g.GetHintScene(), [this] { Updates(1); }),
              std::vector<std::string>());
}
} // namespace LocationGTest
