// The temple entrance's set-up, tables and saved state on the sample data: a new entrance, the hint
// list against the twenty rows of the location's description, the registered names, the refusals,
// a state written and read back by a fresh entrance, and the ambient chains shown again and again.
// The handlers are driven one by one (items put in hand in code): the player's path through the
// real widgets is the story program's play-through.
#include "framework/app/InputRecord.h"
#include "framework/archive/FunctionInfo.h"
#include "framework/scene/TCommand.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/Hint.h"
#include "game/core/HintConditions.h"
#include "game/core/MinigamePointer.h"
#include "game/core/OverlayScreens.h"
#include "game/core/TakeUseHints.h"

#include "tests/game/locations/CutNames.h"
#include "tests/game/locations/ClickableThings.h"
#include "tests/game/locations/DrawnItems.h"
#include "tests/game/locations/WordlessPictures.h"
#include "tests/game/locations/B/EntranceTestSupport.h"

#include <boost/bind/bind.hpp>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace EntranceTest
{
class EntranceLocationTest : public EntranceFixture
{
protected:
    void SetUp() override
    {
        EntranceFixture::SetUp();
        if (HasFatalFailure())
            return;
        entrance = Enter();
        ASSERT_TRUE(entrance);
        ASSERT_EQ(app->GetTopScreen(), entrance.get());
        ASSERT_TRUE(entrance->GetEntranceScene().mScene->IsLoaded());
    }

    // The steps of the screen still waiting to run (not the moves and fades running meanwhile).
    int PendingSteps() const
    {
        int pending = 0;
        for (const auto& command : entrance->GetCommands().GetCommands())
            pending += command && command->HasAction() && !command->HasPerTick() && command->GetDelay() > 0.0f ? 1 : 0;
        return pending;
    }

    // Prepared in code: the statue, the stones on both snakes and the trunk's crystal; the blue
    // crystal put in its own socket, the orange one in the white socket.
    void OpenSnakesAndPutInTwoCrystals()
    {
        entrance->statuteuse(*Object("UseStatue_ShowTooth"));
        Hold("StoneK");
        UseHeldOn(Object("Tooth_Place"));
        Hold("StoneL");
        UseHeldOn(Object("Scale"));
        entrance->ClearMessageState();
        entrance->trunkuse(*Object("UseTrunk_ShowOrCrystal"));
        ASSERT_TRUE(entrance->mEyeBlue && entrance->mEyeOrange && entrance->mEyeWhite);
        Hold("BlCrys");
        UseHeldOn(entrance->mEyeBlue);
        Hold("OrCrys");
        UseHeldOn(entrance->mEyeWhite);
        entrance->ClearMessageState();
        Updates(10);
    }

    // The state written, and read back by a fresh entrance as a resumed game reads it.
    void SaveAndEnterAgain()
    {
        entrance->SaveProgress();
        app->PopScreen();
        entrance.reset();
        Updates(10);
        entrance = Enter();
        ASSERT_TRUE(entrance);
        Updates(20);
    }

    // Shown again as the application shows a screen it had taken off the manager.
    void ShowAgain()
    {
        Plox::WidgetManager* manager = app->GetWidgetManager();
        manager->DetachChild(entrance.get());
        manager->InsertChild(entrance.get());
        Plox::WaitForGroupLoader();
        Updates(100);
    }
};

TEST_F(EntranceLocationTest, ANewEntranceHoldsTheGreenCrystalLockedAndSetsOutTheFirstItems)
{
    ASSERT_TRUE(entrance->mEyeGreen);
    ASSERT_TRUE(entrance->mEyeGreen->GetItem());
    EXPECT_EQ(entrance->mEyeGreen->GetItem()->msName, "GreenCrys");
    EXPECT_TRUE(entrance->mEyeGreen->mbLocked);
    EXPECT_TRUE(entrance->mEyeGreen->mbSwap);
    EXPECT_EQ(entrance->miStonesInserted, 1);
    EXPECT_EQ(entrance->miCrystalsInSockets, 1);
    EXPECT_TRUE(Logged("Wsadzonych kamieni: 1"));
    for (const char* name : {"BlCrys", "StoneL", "Rock", "Stick"})
        EXPECT_TRUE(Lying(name)) << name;
    EXPECT_FALSE(entrance->mEyeBlue);
    EXPECT_TRUE(entrance->mGate && entrance->mSnake1 && entrance->mSnake2 && entrance->mChildrenTrace);
    EXPECT_TRUE(entrance->GetCriticalScene());
    EXPECT_TRUE(entrance->GetHoGame().IsReady());
}

// The hint list as the location's description gives it: id, what to do, how often, after which.
TEST_F(EntranceLocationTest, TheHintListFollowsTheTwentyRowsAndOpensWithTheirConditions)
{
    struct Row
    {
        int id;
        char kind; // 'p' pick, 'c' click, 'u' use
        const char* item;
        const char* object;
        int count;
        int after;
    };
    const Row rows[] = {{2, 'p', "BlCrys", "", 1, 0},
                        {3, 'p', "OrCrys", "", 1, 0},
                        {4, 'p', "WhCrys", "", 1, 0},
                        {10, 'p', "BlCrys", "", 1, 0},
                        {20, 'p', "StoneL", "", 1, 0},
                        {30, 'p', "Rock", "", 1, 0},
                        {40, 'p', "Stick", "", 1, 0},
                        {50, 'c', "", "UseStatue_ShowTooth", 1, 0},
                        {60, 'p', "StoneK", "", 1, 50},
                        {70, 'u', "StoneK", "Tooth_Place", 1, 60},
                        {80, 'u', "BlCrys", "Eye_Blue", 1, 70},
                        {90, 'u', "StoneL", "Scale", 1, 20},
                        {100, 'c', "", "UseTrunk_ShowOrCrystal", 1, 0},
                        {110, 'p', "OrCrys", "", 1, 0},
                        {120, 'u', "OrCrys", "Eye_Orange", 1, 110},
                        {130, 'u', "Rock", "StoneLocker", 1, 30},
                        {140, 'u', "Stick", "StoneLocker", 1, 130},
                        {150, 'p', "WhCrys", "", 1, 140},
                        {160, 'u', "WhCrys", "Eye_White", 1, 150},
                        {170, 'c', "", "GateButt", 999, 160}};
    // The hints of scene B (the hidden-object search adds its own for its sub-scene).
    std::vector<TakeUseGamesBase::HintPtr> hints;
    for (const auto& hint : entrance->GetHints())
        if (hint && hint->GetScene() == entrance->GetEntranceScene().mScene.get())
            hints.push_back(hint);
    ASSERT_EQ(hints.size(), std::size(rows));
    std::set<int> open;
    for (std::size_t i = 0; i < hints.size(); ++i)
    {
        const Row& row = rows[i];
        const auto& hint = hints[i];
        SCOPED_TRACE(row.id);
        ASSERT_TRUE(hint);
        EXPECT_EQ(hint->GetId(), row.id);
        if (row.kind == 'p')
        {
            const auto* pick = dynamic_cast<const TakeUseGamesBase::cPickHint*>(hint.get());
            ASSERT_NE(pick, nullptr);
            EXPECT_EQ(pick->msName, row.item);
        }
        else if (row.kind == 'c')
        {
            const auto* click = dynamic_cast<const TakeUseGamesBase::cClickHint*>(hint.get());
            ASSERT_NE(click, nullptr);
            EXPECT_EQ(click->msName, row.object);
        }
        else
        {
            const auto* use = dynamic_cast<const TakeUseGamesBase::cUseHint*>(hint.get());
            ASSERT_NE(use, nullptr);
            EXPECT_EQ(use->msItem, row.item);
            EXPECT_EQ(use->msTarget, row.object);
        }
        // The three crystal hints are done at once: they come alive only for a crystal in a wrong
        // socket.
        EXPECT_EQ(hint->GetCount(), row.id <= 4 ? 0 : row.count);
        EXPECT_EQ(GameAppTest::ConditionText(hint->GetCondition()),
                  row.after != 0 ? std::to_string(row.after) : "");
        if (!hint->IsDone() && hint->IsSatisfied())
            open.insert(row.id);
    }
    EXPECT_EQ(open, (std::set<int>{10, 20, 30, 40, 50, 100, 110}));
    EXPECT_EQ(entrance->mCrystalHintBlue, hints[0]);
    EXPECT_EQ(entrance->mCrystalHintOrange, hints[1]);
    EXPECT_EQ(entrance->mCrystalHintWhite, hints[2]);
}

TEST(EntranceRegistrationsTest, EveryNameTheSavedCallbacksMayCarryIsRegisteredUnderTheEntrance)
{
    const std::pair<const char*, const char*> names[] = {
        {"TLocationB::trunkuse", "void (ActiveObject&)"},
        {"TLocationB::statuteuse", "void (ActiveObject&)"},
        {"TLocationB::leftsnakeclick", "void (ActiveObject&)"},
        {"TLocationB::rightsnakeclick", "void (ActiveObject&)"},
        {"TLocationB::gateclick", "void (ActiveObject&)"},
        {"TLocationB::childrentrace", "void (ActiveObject&)"},
        {"TLocationB::blueeye", "void (ItemSlot&, shared_ptr<Item>&, bool)"},
        {"TLocationB::orangeEye", "void (ItemSlot&, shared_ptr<Item>&, bool)"},
        {"TLocationB::greenEye", "void (ItemSlot&, shared_ptr<Item>&, bool)"},
        {"TLocationB::whiteEye", "void (ItemSlot&, shared_ptr<Item>&, bool)"},
        {"TLocationB::eyeInOut", "void (ItemSlot&, shared_ptr<Item>&, bool)"},
        {"TLocationB::leftsnakeint", "eUseResult (ActiveObject&, shared_ptr<Item>&)"},
        {"TLocationB::rightsnakeinit", "eUseResult (ActiveObject&, shared_ptr<Item>&)"},
        {"TLocationB::wallholeuse", "eUseResult (ActiveObject&, shared_ptr<Item>&)"},
        {"TLocationB::showtrace", "void (ActiveObject&, bool)"},
        {"TLocationB::makeanimalsound", "void ()"},
        {"TLocationB::makeanimbat", "void ()"},
        {"TLocationB::mOnHoCompleted", "void ()"},
        {"TLocationB::mActivateSlidersGate", "void ()"},
        // The notebook tutorial's last step, kept in the saved state.
        {"TLocationB::LeaveThroughGate", "void ()"}};
    for (const auto& [name, signature] : names)
    {
        const nsFunctionInfo::cFunctionInfoBase* entry = nsFunctionInfo::FindFunctionInfoByName(name);
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->GetEntryClass(), "TLocationB") << name;
        EXPECT_EQ(entry->GetEntrySignature(), signature) << name;
    }
}

// Every thing a new entrance draws to be clicked answers a click with words at least, and nothing
// takes a click where nothing is drawn.
TEST_F(EntranceLocationTest, EveryGreenThingAnswersAClick)
{
    Updates(10);
    GameAppTest::ClickableThingsLooker looker;
    EXPECT_EQ(GameAppTest::LookAtTheThings(*app, *entrance, looker), std::vector<std::string>());
    EXPECT_EQ(looker.NeverAnswered(), std::vector<std::string>());
}

// What a new entrance draws above its snakes and its gate answers a click where it is drawn: each
// eye socket shut until its snake is mended answers with its snake's words, and the gate's stone
// with the gate's (they lay above the areas of what they belong to, and said nothing).
TEST_F(EntranceLocationTest, TheShutEyeSocketsAndTheGatesStoneAnswerWithTheirThingsWords)
{
    Updates(10);
    const struct
    {
        const char* picture;
        const char* object;
    } cases[] = {{"IMAGE_SAMPLE_B_Eye_Blue", "Snake_1"},
                 {"IMAGE_SAMPLE_B_Eye_Orange", "Snake_2"},
                 {"IMAGE_SAMPLE_B_Eye_White", "Snake_2"},
                 {"IMAGE_SCENE_ENTERANCE_GATE", "GateButt"}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.picture);
        const boost::shared_ptr<ActiveObject> object = Object(row.object);
        ASSERT_TRUE(object);
        EXPECT_FALSE(object->mwsHint.empty());
        const std::vector<Plox::PloxVector2> at = GameAppTest::DrawnMiddlesOf(*app, row.picture);
        ASSERT_EQ(at.size(), 1u);
        entrance->ClearMessageState();
        ASSERT_TRUE(UpdateUntil([this] { return !entrance->IsMessageShowing(); }, 300));
        EXPECT_EQ(GameAppTest::WordsOfAClickAt(*app, *entrance, at.front(), [this] { Updates(1); }),
                  object->mwsHint);
    }
}

// Each item used where it does not belong: the snakes refuse it as a failure (the combo goes),
// without a word; the wall and the sockets' neighbours leave it to the scene, which shows its
// common refusal, "DefaultCantUse", and keeps the combo. Nothing scores and the item stays in hand.
TEST_F(EntranceLocationTest, AnItemUsedWhereItDoesNotBelongScoresNothingAndStaysHeld)
{
    struct Refusal
    {
        const char* item;
        const char* object;
        // A failed use (a snake's); otherwise one left to the scene.
        bool failure;
    };
    const Refusal refusals[] = {{"Rock", "Tooth_Place", true},    {"BlCrys", "Scale", true},
                                {"StoneL", "Tooth_Place", true},  {"Stick", "StoneLocker", false},
                                {"Machete", "StoneLocker", false}, {"BlCrys", "StoneLocker", false},
                                {"Rock", "GateButt", false}};
    for (const Refusal& refusal : refusals)
    {
        SCOPED_TRACE(std::string(refusal.item) + " on " + refusal.object);
        Hold(refusal.item);
        if (HasFatalFailure())
            return;
        const int points = profile->GetPoints();
        entrance->ClearMessageState();
        entrance->SetCombo(3);
        UseHeldOn(Object(refusal.object));
        ASSERT_TRUE(entrance->GetHeldItem());
        EXPECT_EQ(entrance->GetHeldItem()->msName, refusal.item);
        EXPECT_EQ(profile->GetPoints(), points);
        Updates(5);
        EXPECT_EQ(Message(*entrance), refusal.failure ? L"" : TextOf(*entrance, "DefaultCantUse"));
        EXPECT_EQ(entrance->GetCombo(), refusal.failure ? 0 : 3);
        entrance->CancelHeldItem();
        Updates(20);
    }
    EXPECT_FALSE(entrance->mbHoleOpened);
    EXPECT_FALSE(entrance->mEyeBlue);
}

// A wrong crystal stays in its socket and brings its pick-up hint back; the state written then is
// read back by a fresh entrance with the sockets, the counters, the flags and the hints it had.
TEST_F(EntranceLocationTest, AStateRoundTripKeepsTheSocketsCountersAndCrystalHints)
{
    OpenSnakesAndPutInTwoCrystals();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(entrance->miStonesInserted, 2);
    EXPECT_EQ(entrance->miCrystalsInSockets, 3);
    EXPECT_TRUE(entrance->mEyeBlue->mbLocked);
    EXPECT_FALSE(entrance->mEyeWhite->mbLocked) << "a wrong crystal can be taken out again";
    EXPECT_EQ(entrance->mCrystalHintOrange->GetCount(), 9999);
    EXPECT_EQ(entrance->mCrystalHintBlue->GetCount(), 0);
    EXPECT_FALSE(entrance->mbBlueEyeFirst);

    SaveAndEnterAgain();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(entrance->miStonesInserted, 2);
    EXPECT_EQ(entrance->miCrystalsInSockets, 3);
    EXPECT_FALSE(entrance->mbBlueEyeFirst);
    ASSERT_TRUE(entrance->mEyeBlue && entrance->mEyeOrange && entrance->mEyeWhite);
    ASSERT_TRUE(entrance->mEyeWhite->GetItem());
    EXPECT_EQ(entrance->mEyeWhite->GetItem()->msName, "OrCrys");
    ASSERT_TRUE(entrance->mEyeBlue->GetItem());
    EXPECT_EQ(entrance->mEyeBlue->GetItem()->msName, "BlCrys");
    EXPECT_TRUE(entrance->mEyeBlue->mbLocked);
    ASSERT_TRUE(entrance->mCrystalHintOrange);
    EXPECT_EQ(entrance->mCrystalHintOrange->GetCount(), 9999);
    EXPECT_EQ(entrance->mCrystalHintBlue->GetCount(), 0);

    // The resumed entrance plays on: the crystal taken out of the wrong socket, its hint done.
    ASSERT_TRUE(entrance->PickUpItem(entrance->mEyeWhite->GetItem()));
    EXPECT_EQ(entrance->miCrystalsInSockets, 2);
    EXPECT_EQ(entrance->mCrystalHintOrange->GetCount(), 0);
}

// The bat and the eyes post their own next step in the screen's command queue, which Unload leaves
// alone: showing the entrance again must not start a second chain of either.
TEST_F(EntranceLocationTest, ShowingTheEntranceTenTimesLeavesOneBatChainAndOneEyesChain)
{
    Hold("StoneL");
    UseHeldOn(Object("Scale"));
    entrance->ClearMessageState();
    ASSERT_TRUE(entrance->GetEyesChain(1));
    ASSERT_TRUE(entrance->GetBatChain());
    // Each show builds the scene anew and reads the saved state back: the opened snake is in it.
    entrance->SaveProgress();
    ShowAgain();
    const int pending = PendingSteps();
    for (int show = 1; show < 10; ++show)
        ShowAgain();
    EXPECT_EQ(PendingSteps(), pending);
    ASSERT_TRUE(entrance->GetBatChain());
    EXPECT_FALSE(entrance->GetBatChain()->IsFinished());
    ASSERT_TRUE(entrance->GetEyesChain(1)) << "the opened snake's eyes blink on after the state is read back";
    EXPECT_FALSE(entrance->GetEyesChain(0)) << "the left snake is closed";
    const boost::shared_ptr<TCommand> bat = entrance->GetBatChain();

    // Run by a saved step or a show while the chain waits, the bat posts no second chain either.
    entrance->makeanimbat();
    EXPECT_EQ(entrance->GetBatChain(), bat);
    EXPECT_EQ(PendingSteps(), pending);
}

// A unit test of the state reader's repair (the search's end prepared by its handler, the lock's
// win by its flag): the gate's stone and the lock rise by moves the state does not keep, so an
// entrance read back from a state saved while the gate rose, and before the lock rose, shows both
// where their moves end; showing it again or playing on does not move them a second time.
TEST_F(EntranceLocationTest, TheRisenGateAndTheOpenLockShowRisenAfterTheStateIsReadBack)
{
    const auto positionOf = [this](const char* path)
    {
        const auto clip = entrance->GetEntranceScene().mScene->GetClip(path);
        return clip ? clip->GetPosition() : Plox::PloxVector2(-1000.0f, -1000.0f);
    };
    const Plox::PloxVector2 gateClosed = positionOf("_root.Gate");
    const Plox::PloxVector2 lockClosed = positionOf("_root.sliders");
    ASSERT_GT(gateClosed.y, -1000.0f);
    ASSERT_GT(lockClosed.y, -1000.0f);
    // Both rise 40 pixels a second for 4 seconds.
    constexpr float kRise = 160.0f;

    entrance->mOnHoCompleted();
    Updates(100);
    ASSERT_LT(positionOf("_root.Gate").y, gateClosed.y - 10.0f) << "the gate rises after the search";
    ASSERT_GT(positionOf("_root.Gate").y, gateClosed.y - kRise + 10.0f) << "saved while it rises";
    entrance->mbSlidersWon = true;
    SaveAndEnterAgain();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(entrance->mbHoDone && entrance->mbSlidersWon);
    for (int show = 0; show < 3; ++show)
    {
        SCOPED_TRACE(show);
        EXPECT_NEAR(positionOf("_root.Gate").y, gateClosed.y - kRise, 0.5f);
        EXPECT_NEAR(positionOf("_root.Gate").x, gateClosed.x, 0.01f);
        EXPECT_NEAR(positionOf("_root.sliders").y, lockClosed.y - kRise, 0.5f);
        EXPECT_NEAR(positionOf("_root.sliders").x, lockClosed.x, 0.01f);
        ShowAgain();
        Updates(500);
    }
}
// A socket lies under the crystal it holds: a click where the crystal is drawn, through the main
// window as a player's click comes, reaches the crystal, whichever way the socket and crystal came
// to be there (put in right or wrong by the player, set out at the start and read back from a
// saved state, back from the search). A crystal in its own socket stays, locked; a wrong one comes out
// into the hand. (Set-up prepared in code; the story's play-through takes a wrong crystal out too.)
TEST_F(EntranceLocationTest, AClickOnACrystalInItsSocketReachesTheCrystal)
{
    const auto click = [this](int x, int y)
    {
        for (const std::uint32_t message : {Plox::InputMessage::MouseMove, Plox::InputMessage::LButtonDown,
                                            Plox::InputMessage::LButtonUp})
            app->MainWindowProc(Plox::kMainWindow, message, message == Plox::InputMessage::LButtonDown ? 1u : 0u,
                                Plox::PackPoint(x, y));
        Updates(5);
    };
    const auto clickCrystalIn = [&](const char* when, const boost::shared_ptr<ItemSlot>& socket, bool comesOut)
    {
        SCOPED_TRACE(when);
        ASSERT_TRUE(socket && socket->GetItem());
        const boost::shared_ptr<Item> crystal = socket->GetItem();
        const Plox::PloxVector2 at = crystal->GetTransform()->GetAbsolutePosition();
        int localX = 0, localY = 0;
        const Plox::Widget* hit = app->GetWidgetManager()->WidgetAtPoint(int(at.x), int(at.y), &localX, &localY);
        EXPECT_EQ(hit, crystal->GetButton().get())
            << (hit == socket->GetButton().get() ? "the socket" : "another widget") << " at ("
            << (hit != nullptr ? int(hit->mX) : -1) << ", " << (hit != nullptr ? int(hit->mY) : -1) << ") "
            << (hit != nullptr ? hit->mWidth : -1) << " x " << (hit != nullptr ? hit->mHeight : -1);
        EXPECT_EQ(socket->mbLocked, !comesOut);
        click(int(at.x), int(at.y));
        EXPECT_EQ(entrance->GetHeldItem() == crystal, comesOut);
        EXPECT_EQ(socket->GetItem() == crystal, !comesOut);
        if (entrance->GetHeldItem())
            UseHeldOn(socket);
        entrance->ClearMessageState();
        Updates(5);
    };

    OpenSnakesAndPutInTwoCrystals();
    ASSERT_FALSE(HasFatalFailure());
    clickCrystalIn("put in its own socket", entrance->mEyeBlue, false);
    clickCrystalIn("put in a wrong socket", entrance->mEyeWhite, true);

    SaveAndEnterAgain();
    ASSERT_FALSE(HasFatalFailure());
    entrance->ClearMessageState();
    Updates(5);
    clickCrystalIn("read back, in its own socket", entrance->mEyeBlue, false);
    clickCrystalIn("read back, set out at the start", entrance->mEyeGreen, false);
    clickCrystalIn("read back, in a wrong socket", entrance->mEyeWhite, true);


    entrance->mOnHoCompleted();
    Updates(10);
    clickCrystalIn("back from the search", entrance->mEyeBlue, false);

    // All four crystals in their own sockets (the white one from the wall's hiding place, the
    // orange one moved from the white socket to its own): every socket is locked and a click on
    // each crystal still reaches the crystal, which stays.
    Hold("Rock");
    UseHeldOn(Object("StoneLocker"));
    Hold("Stick");
    UseHeldOn(Object("StoneLocker"));
    entrance->ClearMessageState();
    Updates(10);
    {
        const boost::shared_ptr<Item> orange = entrance->mEyeWhite->GetItem();
        ASSERT_TRUE(orange && orange->msName == "OrCrys");
        const Plox::PloxVector2 at = orange->GetTransform()->GetAbsolutePosition();
        click(int(at.x), int(at.y));
        ASSERT_EQ(entrance->GetHeldItem(), orange);
        // The pointer carries it over to its own socket.
        const Plox::PloxVector2 to = entrance->mEyeOrange->GetTransform()->GetAbsolutePosition();
        app->MainWindowProc(Plox::kMainWindow, Plox::InputMessage::MouseMove, 0u,
                            Plox::PackPoint(int(to.x), int(to.y)));
        Updates(5);
        UseHeldOn(entrance->mEyeOrange);
        ASSERT_EQ(entrance->mEyeOrange->GetItem(), orange);
    }
    Hold("WhCrys");
    UseHeldOn(entrance->mEyeWhite);
    entrance->ClearMessageState();
    Updates(10);
    // The picture of the moment the fourth crystal brings closes first: a click meanwhile is one
    // on it.
    ASSERT_TRUE(UpdateUntil(
        [this] { return !(entrance->GetMajorHintScreen() && entrance->GetMajorHintScreen()->IsVisible()); }, 3000));
    const auto inSocket = [](const boost::shared_ptr<ItemSlot>& socket)
    { return socket && socket->GetItem() ? socket->GetItem()->msName : std::string("-"); };
    ASSERT_EQ(entrance->miStonesInserted, 4)
        << inSocket(entrance->mEyeGreen) << " " << inSocket(entrance->mEyeBlue) << " "
        << inSocket(entrance->mEyeOrange) << " " << inSocket(entrance->mEyeWhite) << " held "
        << (entrance->GetHeldItem() ? entrance->GetHeldItem()->msName : "-");
    const std::pair<const char*, boost::shared_ptr<ItemSlot>> allIn[] = {{"all four in: green", entrance->mEyeGreen},
                                                                         {"all four in: blue", entrance->mEyeBlue},
                                                                         {"all four in: orange", entrance->mEyeOrange},
                                                                         {"all four in: white", entrance->mEyeWhite}};
    for (const auto& [when, socket] : allIn)
        clickCrystalIn(when, socket, false);
}

// Each object's two texts after each step of the puzzle, as its handlers change them: a click
// message shows when the object is clicked, a hover text beside the pointer. Handlers driven one by
// one (items put in hand in code); the lock's win is read back from a saved state here, and played
// through its screen in the story's play-through.
TEST_F(EntranceLocationTest, EachStepChangesTheClickOrTheHoverTextItsDescriptionNames)
{
    using GameAppTest::ObjectText;
    constexpr ObjectText kClick = ObjectText::Click;
    constexpr ObjectText kHover = ObjectText::Hover;
    const auto find = [this](const std::string& name) { return Object(name); };
    GameAppTest::ExpectObjectTexts("a new entrance", find,
                                   {{"Snake_1", kClick, L"A stone snake. Its eye socket is shut."},
                                    {"Snake_1", kHover, L"A stone snake."},
                                    {"Snake_2", kClick, L"A stone snake. Its eye sockets are shut."},
                                    {"StoneLocker", kClick, L"A loose stone in the wall."},
                                    {"StoneLocker", kHover, L""},
                                    {"GateButt", kClick, L"The temple gate."},
                                    {"GateButt", kHover, L""}});

    entrance->statuteuse(*Object("UseStatue_ShowTooth"));
    Hold("StoneK");
    UseHeldOn(Object("Tooth_Place"));
    ASSERT_TRUE(entrance->mEyeBlue);
    // The open snake no longer reacts: no words, no handler; it stays active, and its hover text
    // still says what it is.
    GameAppTest::ExpectObjectTexts("the left snake opened", find,
                                   {{"Snake_1", kClick, L""},
                                    {"Snake_1", kHover, L"A stone snake."},
                                    {"Snake_2", kClick, L"A stone snake. Its eye sockets are shut."}});
    EXPECT_TRUE(Object("Snake_1")->mbActive);
    EXPECT_FALSE(Object("Snake_1")->mOnClick);
    entrance->ClearMessageState();
    Object("Snake_1")->OnClick();
    EXPECT_EQ(Message(*entrance), L"") << "an open snake says nothing when clicked";

    Hold("StoneL");
    UseHeldOn(Object("Scale"));
    ASSERT_TRUE(entrance->mEyeOrange && entrance->mEyeWhite);
    GameAppTest::ExpectObjectTexts("the right snake opened", find,
                                   {{"Snake_2", kClick, L""}, {"Snake_2", kHover, L"A stone snake."}});
    EXPECT_TRUE(Object("Snake_2")->mbActive);
    EXPECT_FALSE(Object("Snake_2")->mOnClick);
    entrance->ClearMessageState();

    Hold("Rock");
    UseHeldOn(Object("StoneLocker"));
    ASSERT_TRUE(entrance->mbHoleOpened);
    GameAppTest::ExpectObjectTexts(
        "the hiding place blown open", find,
        {{"StoneLocker", kClick, TextOf(*entrance, "Holehint2")}, {"StoneLocker", kHover, L""}});

    Hold("Stick");
    UseHeldOn(Object("StoneLocker"));
    entrance->trunkuse(*Object("UseTrunk_ShowOrCrystal"));
    Hold("BlCrys");
    UseHeldOn(entrance->mEyeBlue);
    Hold("OrCrys");
    UseHeldOn(entrance->mEyeOrange);
    Hold("WhCrys");
    UseHeldOn(entrance->mEyeWhite);
    ASSERT_EQ(entrance->miStonesInserted, 4);
    GameAppTest::ExpectObjectTexts("the fourth crystal in its socket", find,
                                   {{"GateButt", kClick, L""}, {"GateButt", kHover, L""}});

    entrance->mOnHoCompleted();
    Updates(500);
    entrance->mbSlidersWon = true;
    SaveAndEnterAgain();
    ASSERT_FALSE(HasFatalFailure());
    GameAppTest::ExpectObjectTexts(
        "the lock won, read back", find,
        {{"GateButt", kClick, L""}, {"GateButt", kHover, TextOf(*entrance, "B_ENTER")}});
}

// Every flag of the record saved one way and then the other, the two counters, the crystal
// hints' counts, the step after the trace and the handles: each comes back in a new entrance of
// the same player.
TEST_F(EntranceFixture, EveryMemberOfTheRecordComesBackEitherWay)
{
    const auto flagsOf = [](TLocationB& b)
    {
        return std::vector<bool*>{&b.mbBlueEyeFirst,  &b.mbGreenEyeFirst, &b.mbOrangeEyeFirst,
                                  &b.mbWhiteEyeFirst, &b.mbTraceFound,    &b.mbHelpHintShown,
                                  &b.mbHoleOpened,    &b.mbHoDone,        &b.mbSlidersWon};
    };
    ExpectRecordReadBackBothWays<TLocationB>(
        [this] { return Enter(); },
        [&flagsOf](TLocationB& b, bool pass)
        {
            GameAppTest::SetFlags(flagsOf(b), pass);
            b.miStonesInserted = pass ? 3 : 0;
            b.miCrystalsInSockets = pass ? 4 : 2;
            b.mCrystalHintBlue->SetCount(pass ? 9999 : 5);
            b.mCrystalHintOrange->SetCount(pass ? 6 : 9999);
            b.mCrystalHintWhite->SetCount(pass ? 9999 : 7);
            b.mAfterTraceStep = boost::function<void()>();
            if (pass)
                b.mAfterTraceStep = boost::bind(&TLocationB::mActivateSlidersGate, &b);
        },
        [&flagsOf](TLocationB& back, bool pass)
        {
            GameAppTest::ExpectFlags(flagsOf(back), pass);
            EXPECT_EQ(back.miStonesInserted, pass ? 3 : 0);
            EXPECT_EQ(back.miCrystalsInSockets, pass ? 4 : 2);
            ASSERT_TRUE(back.mCrystalHintBlue && back.mCrystalHintOrange && back.mCrystalHintWhite);
            EXPECT_EQ(back.mCrystalHintBlue->GetCount(), pass ? 9999 : 5);
            EXPECT_EQ(back.mCrystalHintOrange->GetCount(), pass ? 6 : 9999);
            EXPECT_EQ(back.mCrystalHintWhite->GetCount(), pass ? 9999 : 7);
            EXPECT_EQ(back.mAfterTraceStep.empty(), !pass);
            const TakeUseGamesBase::sSubGame& scene = back.GetEntranceScene();
            EXPECT_EQ(back.mSnake1, GameAppTest::LocationFixture::ObjectIn(scene, "Snake_1"));
            EXPECT_EQ(back.mSnake2, GameAppTest::LocationFixture::ObjectIn(scene, "Snake_2"));
            EXPECT_EQ(back.mGate, GameAppTest::LocationFixture::ObjectIn(scene, "GateButt"));
            EXPECT_EQ(back.mChildrenTrace, GameAppTest::LocationFixture::ObjectIn(scene, "ChildrenTrace"));
            EXPECT_TRUE(back.mEyeGreen && back.mLocationPointer && back.mGatePointer);
        });
}

// The gate's way out and its lock's pointer, shown where they rest, leave the names they lie on
// whole (they lay over the middle of the gate's name); so does the picture of the gate's critical
// moment.
TEST_F(EntranceLocationTest, TheGatesMarksAndMomentLeaveTheNamesTheyLieOnWhole)
{
    // The moment comes with the fourth crystal, before the gate's marks.
    ASSERT_TRUE(entrance->GetCriticalScene());
    EXPECT_EQ(GameAppTest::NamesCutByTheMoment(*app, *entrance, entrance->GetCriticalScene(),
                                               [this] { Updates(1); }),
              std::vector<std::string>());
    ASSERT_TRUE(UpdateUntil([this] { return !entrance->GetMajorHintScreen()->IsVisible(); }, 1000));
    ASSERT_TRUE(entrance->mLocationPointer && entrance->mGatePointer);
    entrance->mLocationPointer->Enable(true);
    entrance->mGatePointer->mMinigamePointerEnable(true);
    Updates(600);
    EXPECT_EQ(GameAppTest::NamesUnderMarks(*app, {"IMAGE_SCENE_ENTERANCE_SLIDERS", "IMAGE_SCENE_ENTERANCE_TUNNEL"}),
              std::vector<std::string>());
}

} // namespace EntranceTest
