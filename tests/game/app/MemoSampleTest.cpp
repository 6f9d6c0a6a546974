// The memo board, location C, on the sample data, headless, as the story reaches it: the screen
// factory builds it by its class name and it is pushed like location B's exit pushes it. From a
// stored minigame at its second stage the gate is lifted with the accept button, falls and opens,
// and the jewels are picked up, carried and dropped into their homes by mouse presses, moves and
// releases through the widget manager, stage after stage, until the gate rises for good and the
// exit leads on to location D.
#include "framework/base/Log.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "framework/scene/TSimplePhysic.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/ButtonWidget.h"
#include "game/minigames/memo/TMemoBoard.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/app/MinigameSampleFixture.h"
#include "tests/game/minigames/common/MinigameTestSupport.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace MemoSampleTest
{
class MemoSampleTest : public GameAppTest::MinigameSampleFixture
{
protected:
    // The board's tutorial-seen flag is its group's name.
    MemoSampleTest() : MinigameSampleFixture(TMemoBoard::kGroup) {}
    void SetUp() override
    {
        MinigameSampleFixture::SetUp();
        if (HasFatalFailure())
            return;
        // A stand-in for location D only while the factory builds none of its own.
        mStandInD = std::make_unique<Story::LocationStandIn>(*app, TMemoBoard::kNextLocation);
    }
    void TearDown() override
    {
        SetLogSink({});
        MinigameSampleFixture::TearDown();
        mStandInD.reset();
    }

    // A prepared profile state (not reached by play here): a game saved on the board in the
    // middle of its minigame, with the crystal set and the 3-jewel stage to play.
    void PrepareSavedMinigame(int jewels)
    {
        profile->SetVarBool("MEMO_SAVED", true);
        profile->SetVarInt("MEMO_ITEMS_COUNT", jewels);
        profile->SetVarBool("MEMO_HIDDEN_CRYSTAL_FOUND", true);
    }
    // The board as location B's exit shows it, once its group is loaded and its fade has ended.
    boost::shared_ptr<TMemoBoard> Open()
    {
        const auto board =
            boost::dynamic_pointer_cast<TMemoBoard>(ConstructLocation(TMemoBoard::kClassName, location->GetHost()));
        if (!board)
            return board;
        app->PushScreen(board);
        Updates(60);
        Plox::WaitForGroupLoader();
        Updates(120);
        return board;
    }
    // Updates until the condition holds; false when it does not within the limit.
    template <class Condition> bool UpdateUntil(Condition condition, int limit)
    {
        for (int i = 0; i < limit && !condition(); ++i)
            Updates(1);
        return condition();
    }
    bool AcceptClickable(const TMemoBoard& board) const
    {
        const auto& accept = board.GetAcceptButton();
        return accept && accept->mbActive;
    }
    void ClickObject(const ActiveObject& object) { ClickButton(*object.GetButton()); }
    // The gate lifted with the accept button, left to fall, and the jewels left to come to rest.
    void DropGate(TMemoBoard& board)
    {
        ASSERT_TRUE(UpdateUntil([&] { return AcceptClickable(board); }, 800));
        ClickObject(*board.GetAcceptButton());
        ASSERT_TRUE(UpdateUntil([&] { return board.IsGateOpen(); }, 400));
        Updates(400);
    }
    // Jewel i picked up by a click, carried to (x, y) and put down there by a second click.
    void Carry(TMemoBoard& board, int i, int x, int y)
    {
        ClickButton(*board.GetJewelButton(i));
        Updates(2);
        app->GetWidgetManager()->DispatchMouseMotion(x, y);
        Updates(2);
        ClickAt(x, y);
        Updates(2);
    }
    void PutEveryJewelHome(TMemoBoard& board)
    {
        for (int i = 0; i < board.GetJewelCount(); ++i)
        {
            const MemoRules::Point home = board.HomePoint(i);
            Carry(board, i, home.x, home.y);
        }
    }

    static boost::shared_ptr<ActiveObject> ObjectNamed(const TMemoBoard& board, const std::string& name)
    {
        for (const auto& object : board.GetActiveSubGame()->mActiveObjects)
            if (object && object->GetName() == name)
                return object;
        return {};
    }
    static boost::shared_ptr<Item> InInventory(const TMemoBoard& board, const std::string& name)
    {
        const Inventory& inventory = *board.GetInventory();
        for (int group = 0; group < Inventory::kGroupCount; ++group)
            for (const boost::shared_ptr<Item>& item : inventory.GetGroup(group).mItems)
                if (item && item->msName == name)
                    return item;
        return {};
    }
    // A click on the item in the inventory picks it up; the pointer carries it to the thing in
    // steps and a click there drops it.
    void UseItemOn(TMemoBoard& board, const std::string& itemName, const ActiveObject& target)
    {
        const boost::shared_ptr<Item> item = InInventory(board, itemName);
        ASSERT_TRUE(item) << itemName << " is not in the inventory";
        const Plox::PloxVector2 at = item->GetTransform()->GetAbsolutePosition();
        ClickAt(int(at.x) + item->miWidth / 2 - 3, int(at.y));
        Updates(30);
        ASSERT_EQ(board.GetHeldItem(), item) << itemName << " is not picked up";
        const Plox::Widget& button = *target.GetButton();
        const int x = int(button.mX) + button.mWidth / 2;
        const int y = int(button.mY) + button.mHeight / 2;
        for (int step = 4; step >= 0; --step)
        {
            app->GetWidgetManager()->DispatchMouseMotion(x + step * 8, y);
            Updates(2);
        }
        ClickAt(x, y);
        Updates(50);
    }
    static bool JewelsVisible(const TMemoBoard& board)
    {
        for (int i = 0; i < board.GetJewelCount(); ++i)
            if (!board.IsJewelShown(i))
                return false;
        return true;
    }

    std::unique_ptr<Story::LocationStandIn> mStandInD;
    // The statistics' minigame events, for the tests that listen to them.
    MinigameTest::RecordingStats stats;
};

TEST_F(MemoSampleTest, AStoredSecondStageOpensInTheMinigame)
{
    PrepareSavedMinigame(3);
    const auto board = Open();
    ASSERT_TRUE(board);
    ASSERT_EQ(app->GetTopScreen(), board.get());
    EXPECT_TRUE(board->IsInMinigame());
    EXPECT_EQ(board->GetJewelCount(), 3);
    EXPECT_FALSE(board->IsEnded());
    const auto* hud = dynamic_cast<TMenuWidget*>(board->GetHud().get());
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->GetHudMode(), 2);
    ASSERT_TRUE(board->GetExitObject());
    EXPECT_FALSE(board->GetExitObject()->mbActive);
    // The world of the bodies is the board's own.
    EXPECT_EQ(Plox::TSimplePhysic::GetFloorY(), 565.0f);
    EXPECT_EQ(Plox::TSimplePhysic::sLeftWallX, 357.0f);
    EXPECT_EQ(Plox::TSimplePhysic::sRightWallX, 667.0f);
}

TEST_F(MemoSampleTest, TheGateRisesHaltsFallsAndOpensAtItsFirstFloorContact)
{
    PrepareSavedMinigame(3);
    const auto board = Open();
    ASSERT_TRUE(board);
    ASSERT_TRUE(UpdateUntil([&] { return AcceptClickable(*board); }, 800));
    const auto& gate = *board->GetBoardBody();
    const float start = gate.GetPosition().y;
    EXPECT_FLOAT_EQ(start, 285.0f);
    ClickObject(*board->GetAcceptButton());

    float highest = start;
    bool openedOnTheFloor = false;
    for (int i = 0; i < 400 && !board->IsGateOpen(); ++i)
    {
        Updates(1);
        highest = std::min(highest, gate.GetPosition().y);
        openedOnTheFloor = board->IsGateOpen() && gate.IsResting() &&
                           gate.GetPosition().y + gate.GetHalfHeight() == Plox::TSimplePhysic::GetFloorY();
    }
    // 6 units a second for 0.4 s, then slowed by gravity 8 to a halt: 4.65 units of 38.4 pixels.
    EXPECT_NEAR(start - highest, 178.6f, 6.0f);
    EXPECT_TRUE(openedOnTheFloor) << "the gate opens at the moment it lands";
    // It does not bounce.
    const float landed = gate.GetPosition().y;
    Updates(100);
    EXPECT_EQ(gate.GetPosition().y, landed);
    EXPECT_TRUE(AcceptClickable(*board));
    EXPECT_TRUE(board->GetResetButton() && board->GetResetButton()->mbActive);
}

TEST_F(MemoSampleTest, JewelsCarriedHomeWinTheStagesAndTheExitLeadsToLocationD)
{
    PrepareSavedMinigame(3);
    const auto board = Open();
    ASSERT_TRUE(board);
    for (const int jewels : {3, 4})
    {
        SCOPED_TRACE(jewels);
        ASSERT_EQ(board->GetJewelCount(), jewels);
        DropGate(*board);
        ASSERT_FALSE(HasFatalFailure());
        PutEveryJewelHome(*board);
        // The last jewel snapped home wins the stage without the accept button.
        EXPECT_FALSE(board->IsGateOpen());
        EXPECT_TRUE(board->IsWonByPlay());
        if (jewels == 3)
        {
            EXPECT_EQ(board->GetJewelCount(), 4);
            // The next board is set up 5 s later.
            Updates(520);
        }
    }
    EXPECT_EQ(board->GetJewelCount(), 4) << "the last stage adds no jewel";
    ASSERT_TRUE(UpdateUntil([&] { return board->IsEnded(); }, 400));
    EXPECT_FALSE(board->IsInMinigame());
    ASSERT_TRUE(board->GetExitObject());
    EXPECT_TRUE(board->GetExitObject()->mbActive);

    ClickObject(*board->GetExitObject());
    Updates(200);
    // Location D is pushed (the real one shows its title above it first).
    const auto& stack = app->GetScreens();
    EXPECT_TRUE(std::any_of(stack.begin(), stack.end(),
                            [](const auto& screen)
                            {
                                const auto* shown = dynamic_cast<const GamesBase*>(screen.get());
                                return shown != nullptr && std::string(shown->GetClassName()) == "TLocationD";
                            }));
    const auto& screens = app->GetScreens();
    EXPECT_TRUE(std::none_of(screens.begin(), screens.end(),
                             [&](const auto& screen) { return screen.get() == board.get(); }))
        << "the board is removed";
    // Its removal stored the end.
    EXPECT_TRUE(profile->GetVarBool("MEMO_MINIGAME_ENDED", false));
    EXPECT_FALSE(profile->GetVarBool("MEMO_IN_MINIGAME", true));
    EXPECT_EQ(profile->GetVarInt("MEMO_ITEMS_COUNT", 0), 4);
}

TEST_F(MemoSampleTest, ADragOutsideTheBoardIsHeldInsideIt)
{
    PrepareSavedMinigame(3);
    const auto board = Open();
    ASSERT_TRUE(board);
    DropGate(*board);
    ASSERT_FALSE(HasFatalFailure());
    ClickButton(*board->GetJewelButton(0));
    Updates(2);
    ASSERT_TRUE(board->GetDraggedJewel());
    const struct
    {
        int x, y, heldX, heldY;
    } cases[] = {{100, 300, 357, 300}, {900, 300, 667, 300}, {500, 40, 500, 95}, {500, 700, 500, 565},
                 {10, 10, 357, 95}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        app->GetWidgetManager()->DispatchMouseMotion(c.x, c.y);
        Updates(2);
        const Plox::PloxVector2 at = board->GetDraggedJewel()->GetPosition();
        EXPECT_EQ(at.x, float(c.heldX));
        EXPECT_EQ(at.y, float(c.heldY));
    }
}

TEST_F(MemoSampleTest, ANewPlayerFindsTheCrystalSetsItAndEntersTheMinigame)
{
    const auto board = Open();
    ASSERT_TRUE(board);
    // The start hint closes by itself.
    Updates(800);
    EXPECT_FALSE(board->IsInMinigame());
    EXPECT_EQ(board->GetJewelCount(), 2);
    EXPECT_TRUE(JewelsVisible(*board)) << "a fresh 2-jewel board shows its jewels without the sparkles";
    EXPECT_FALSE(ObjectNamed(*board, "M2")) << "no launcher before the crystal is set";

    const auto chink = ObjectNamed(*board, "Chink");
    ASSERT_TRUE(chink);
    ClickObject(*chink);
    Updates(300);
    ASSERT_TRUE(InInventory(*board, "HiddenCrystal")) << "the crystal from the chink flies into the inventory";

    const auto slot = ObjectNamed(*board, "HiddenCrystalSlot");
    ASSERT_TRUE(slot);
    UseItemOn(*board, "HiddenCrystal", *slot);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(InInventory(*board, "HiddenCrystal")) << "the crystal is used up";
    EXPECT_FALSE(board->GetHeldItem());
    const auto launcher = ObjectNamed(*board, "M2");
    ASSERT_TRUE(launcher) << "the crystal brings out the launcher";

    ClickObject(*launcher);
    Updates(100);
    EXPECT_TRUE(board->IsInMinigame());
    EXPECT_TRUE(board->IsCrystalPlaced());
    EXPECT_FALSE(launcher->mbActive);
    EXPECT_TRUE(AcceptClickable(*board));
    EXPECT_FALSE(board->GetInventory()->mbActive);
    // The first attempt of the 2-jewel stage.
    ClickObject(*board->GetAcceptButton());
    ASSERT_TRUE(UpdateUntil([&] { return board->IsGateOpen(); }, 400));
}

TEST_F(MemoSampleTest, TheResetButtonKeepsTheHolesAndShowsTheJewelsAgain)
{
    PrepareSavedMinigame(2);
    profile->SetVarBool("MEMO_IN_MINIGAME", true);
    const auto board = Open();
    ASSERT_TRUE(board);
    ASSERT_TRUE(board->IsInMinigame());
    EXPECT_TRUE(JewelsVisible(*board));
    DropGate(*board);
    ASSERT_FALSE(HasFatalFailure());
    const std::vector<MemoRules::Point> holes = board->GetHoleList();
    ClickObject(*board->GetResetButton());
    Updates(110);
    // The same holes; the jewels come back in them behind their sparkles, even with two jewels.
    EXPECT_FALSE(board->IsGateOpen());
    const std::vector<MemoRules::Point> after = board->GetHoleList();
    ASSERT_EQ(after.size(), holes.size());
    for (std::size_t i = 0; i < holes.size(); ++i)
        EXPECT_TRUE(after[i].x == holes[i].x && after[i].y == holes[i].y) << i;
    EXPECT_FALSE(JewelsVisible(*board)) << "hidden until the sparkles reach them";
    for (int i = 0; i < board->GetJewelCount(); ++i)
        EXPECT_TRUE(board->IsJewelHome(i)) << i;
    ASSERT_TRUE(UpdateUntil([&] { return JewelsVisible(*board); }, 600));
}

TEST_F(MemoSampleTest, ASkipWithTheGateOpenFliesTheJewelsHomeAndFinishes)
{
    PrepareSavedMinigame(3);
    const auto board = Open();
    ASSERT_TRUE(board);
    DropGate(*board);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(board->IsJewelHome(0));
    board->ResetGame();
    EXPECT_FALSE(board->IsInMinigame());
    Updates(60);
    for (int i = 0; i < board->GetJewelCount(); ++i)
        EXPECT_TRUE(board->IsJewelHome(i)) << i << " flies home in 0.5 s";
    EXPECT_FALSE(board->IsEnded());
    ASSERT_TRUE(UpdateUntil([&] { return board->IsEnded(); }, 400));
    EXPECT_FALSE(board->IsWonByPlay());
    EXPECT_TRUE(board->GetExitObject()->mbActive);
}

// The last stage won: the gate rises for 2 s and the board ends a second later with the win. The
// end button during the rise or as the board ends changes nothing of it (the gate rises once, the
// win is reported once); the exit control leaves once, with the minigame not won.
TEST_F(MemoSampleTest, AfterTheLastStageASkipOrAnExitEndsTheBoardOnce)
{
    using MinigameTest::EndPress;
    struct Case
    {
        const char* name;
        EndPress press;
        int updatesAfterTheWin;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"nothing pressed", EndPress::Nothing, 0, {"level won", "won"}},
        {"the end button while the gate rises", EndPress::Skip, 50, {"level won", "won"}},
        {"the end button as the board ends", EndPress::Skip, 290, {"level won", "won"}},
        {"the exit control while the gate rises", EndPress::ExitControl, 50, {"level failed", "failed"}},
    };
    RecordStats(stats);
    float risen = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        stats.events.clear();
        PrepareSavedMinigame(4);
        // The board of the case before was stored as it ended.
        profile->SetVarBool("MEMO_IN_MINIGAME", false);
        profile->SetVarBool("MEMO_MINIGAME_ENDED", false);
        const auto board = Open();
        ASSERT_TRUE(board);
        DropGate(*board);
        ASSERT_FALSE(HasFatalFailure());
        PutEveryJewelHome(*board);
        ASSERT_TRUE(board->IsWonByPlay());
        Updates(c.updatesAfterTheWin);
        MinigameTest::PressAtTheEnd(*board, c.press);
        Updates(500);
        EXPECT_EQ(stats.events, c.reports);
        if (c.press == EndPress::ExitControl)
        {
            EXPECT_EQ(app->GetTopScreen(), location.get()) << "back to the screen below";
            continue;
        }
        EXPECT_TRUE(board->IsEnded());
        const float gateY = board->GetBoardBody()->GetPosition().y;
        if (c.press == EndPress::Nothing)
            risen = gateY;
        EXPECT_EQ(gateY, risen) << "the gate rose once";
        app->RemoveScreen(board.get());
        Updates(1);
    }
}

TEST_F(MemoSampleTest, MissingClipsAreLoggedOnceAndTheirEffectsSkipped)
{
    std::vector<std::string> lines;
    SetLogSink([&lines](const char* line) { lines.emplace_back(line); });
    PrepareSavedMinigame(3);
    const auto board = Open();
    ASSERT_TRUE(board);
    const auto root = board->GetScene()->GetClipAs("_root");
    ASSERT_TRUE(root);
    for (const char* name : {"shake1", "AcceptButton"})
        root->RemoveChildClip(board->GetScene()->GetClipAs(std::string("_root.") + name));
    DropGate(*board);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(board->IsGateOpen());
    for (const char* name : {"_root.shake1", "_root.AcceptButton"})
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [name](const std::string& line) { return line.find(name) != std::string::npos; }),
                  1)
            << name;
}

TEST_F(MemoSampleTest, WriteProfileStateWritesTheSevenKeys)
{
    const auto board = Open();
    ASSERT_TRUE(board);
    board->WriteProfileState();
    const std::vector<std::string> expected = {"MEMO_SAVED",
                                               "MEMO_IN_MINIGAME",
                                               "MEMO_ITEMS_COUNT",
                                               "MEMO_MINIGAME_ENDED",
                                               "MEMO_HIDDEN_CRYSTAL_FOUND",
                                               "MEMO_TUTORIAL_VERIF_DISP",
                                               "MEMO_TUTORIAL_PICKUP_DISP"};
    EXPECT_EQ(TMemoBoard::ProfileKeys(), expected);
    EXPECT_TRUE(profile->GetVarBool("MEMO_SAVED", false));
    EXPECT_EQ(profile->GetVarInt("MEMO_ITEMS_COUNT", -1), 2) << "a new game starts with two jewels";
    for (const char* flag : {"MEMO_IN_MINIGAME", "MEMO_MINIGAME_ENDED", "MEMO_HIDDEN_CRYSTAL_FOUND"})
        EXPECT_FALSE(profile->GetVarBool(flag, true)) << flag;
    // The fixture's profile has seen the board's tutorial.
    for (const char* flag : {"MEMO_TUTORIAL_VERIF_DISP", "MEMO_TUTORIAL_PICKUP_DISP"})
        EXPECT_TRUE(profile->GetVarBool(flag, false)) << flag;
}
} // namespace MemoSampleTest
