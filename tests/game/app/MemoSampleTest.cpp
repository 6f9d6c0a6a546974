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
#include "game/minigames/memo/MemoRules.h"
#include "game/minigames/memo/TMemoBoard.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/app/MinigameSampleFixture.h"
#include "tests/game/app/ScreenLayout.h"
#include "tests/game/core/ShownMessage.h"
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
    // Where the picture whose file has `part` in its name is drawn now (a whole paint, its
    // pictures logged); not found: a box of no size.
    Plox::TRect<float> DrawnBox(const std::string& part)
    {
        for (const Plox::DrawnPicture& drawn : ScreenLayout::DrawnPictures(*app))
            if (!drawn.turned && drawn.name.find(part) != std::string::npos)
                return drawn.destination.Intersection(drawn.clip);
        return {};
    }
    // The widget a click at the middle of the box reaches.
    const Plox::Widget* UnderMiddleOf(const Plox::TRect<float>& box) const
    {
        return app->GetWidgetManager()->WidgetAtPoint(int(box.mX + box.mWidth / 2), int(box.mY + box.mHeight / 2),
                                                      nullptr, nullptr);
    }
    // Whether two boxes are the same but for the half pixel by which a picture drawn about its
    // middle may land off the whole pixels.
    static bool SameBox(const Plox::TRect<float>& a, const Plox::TRect<float>& b)
    {
        return std::fabs(a.mX - b.mX) <= 0.5f && std::fabs(a.mY - b.mY) <= 0.5f &&
               std::fabs(a.mWidth - b.mWidth) <= 1.0f && std::fabs(a.mHeight - b.mHeight) <= 1.0f;
    }
    static bool Contains(const Plox::TRect<float>& box, float x, float y)
    {
        return x >= box.mX && y >= box.mY && x < box.mX + box.mWidth && y < box.mY + box.mHeight;
    }
    static bool Overlap(const Plox::TRect<float>& a, const Plox::TRect<float>& b)
    {
        const Plox::TRect<float> both = a.Intersection(b);
        return both.mWidth > 0.0f && both.mHeight > 0.0f;
    }
    static Plox::TRect<float> ClickArea(const ActiveObject& object)
    {
        const Plox::Widget& button = *object.GetButton();
        const Plox::TPoint<int> at = button.GetScreenPos();
        return Plox::TRect<float>(float(at.mX), float(at.mY), float(button.mWidth), float(button.mHeight));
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

// After each drop the jewels come to rest apart, none drawn over another, and the gate's holes
// are drawn where the rules put them (each hole's offset from the gate's middle), wherever the
// gate lies: before it lifts and once it has fallen.
TEST_F(MemoSampleTest, TheDroppedJewelsLieApartAndTheGatesHolesShow)
{
    PrepareSavedMinigame(4);
    const auto board = Open();
    ASSERT_TRUE(board);
    const auto jewelBoxes = [this]
    {
        std::vector<Plox::TRect<float>> boxes;
        for (const Plox::DrawnPicture& drawn : ScreenLayout::DrawnPictures(*app))
            if (drawn.name.find("IMAGE_ITEM") != std::string::npos)
                boxes.push_back(drawn.destination.Intersection(drawn.clip));
        return boxes;
    };
    // Each hole point that no jewel covers shows the dark of a hole.
    const auto expectHoles = [&](const char* when)
    {
        SCOPED_TRACE(when);
        const std::vector<Plox::TRect<float>> jewels = jewelBoxes();
        const ImageLib::ImagePtr frame = DrawnFrame();
        ASSERT_NE(frame, nullptr);
        const Plox::PloxVector2 gate = board->GetBoardBody()->GetPosition();
        int seen = 0;
        for (const MemoRules::Point& offset : MemoRules::kHoleOffsets)
        {
            const int x = int(gate.x) + offset.x;
            const int y = int(gate.y) + offset.y;
            if (std::any_of(jewels.begin(), jewels.end(), [&](const Plox::TRect<float>& box)
                            { return Contains(box, float(x), float(y)); }))
                continue;
            ++seen;
            const std::uint32_t pixel = frame->GetBits()[y * frame->GetWidth() + x] & 0xFFFFFFu;
            EXPECT_LT((pixel >> 16) + ((pixel >> 8) & 0xFFu) + (pixel & 0xFFu), 0xC0u)
                << "no hole drawn at " << x << "," << y << ": " << std::hex << pixel;
        }
        EXPECT_GE(seen, MemoRules::kHoleCount - board->GetJewelCount());
    };
    ASSERT_TRUE(UpdateUntil([&] { return AcceptClickable(*board); }, 800));
    expectHoles("before the drop");
    for (int drop = 1; drop <= 3; ++drop)
    {
        SCOPED_TRACE("drop " + std::to_string(drop));
        DropGate(*board);
        ASSERT_FALSE(HasFatalFailure());
        Updates(300);
        const std::vector<Plox::TRect<float>> boxes = jewelBoxes();
        ASSERT_EQ(int(boxes.size()), board->GetJewelCount());
        for (std::size_t a = 0; a < boxes.size(); ++a)
            for (std::size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE(Overlap(boxes[a], boxes[b]))
                    << "jewels drawn over each other at " << boxes[a].mX << "," << boxes[a].mY << " and "
                    << boxes[b].mX << "," << boxes[b].mY;
        // Still, a while later: they stay where they came to rest.
        Updates(100);
        EXPECT_EQ(jewelBoxes(), boxes);
        expectHoles("after the drop");
        // The reset button: the same holes, the jewels shown again, the next drop.
        ClickObject(*board->GetResetButton());
        Updates(100);
    }
}

// The first launch teaches the drop: the pointer rests on the button that starts it, and the words
// put that button where it is drawn (on the gate, not above it).
TEST_F(MemoSampleTest, TheLaunchTutorialPointsAtTheButtonItsWordsName)
{
    profile->GetStats()->SetMainListener(nullptr);
    profile.reset(new PlayerProfile);
    SetCurrentProfile(profile);
    const auto board = Open();
    ASSERT_TRUE(board);
    Updates(800);
    ClickObject(*ObjectNamed(*board, "Chink"));
    Updates(300);
    const auto slot = ObjectNamed(*board, "HiddenCrystalSlot");
    ASSERT_TRUE(slot);
    UseItemOn(*board, "HiddenCrystal", *slot);
    ASSERT_FALSE(HasFatalFailure());
    const auto launcher = ObjectNamed(*board, "M2");
    ASSERT_TRUE(launcher);
    ClickObject(*launcher);
    Updates(100);

    const std::wstring words = ShownMessageText(*board);
    ASSERT_EQ(words, TextOf(*board, "MEMO_TUT_LAUNCH"));
    ASSERT_TRUE(board->GetHintArrow());
    const float x = board->GetHintArrow()->GetTargetX();
    const float y = board->GetHintArrow()->GetTargetY();
    const Plox::TRect<float> accept = DrawnBox("IMAGE_BUTTON_ACCEPT_NORMAL");
    ASSERT_GT(accept.mWidth, 0.0f);
    EXPECT_TRUE(Contains(accept, x, y)) << "the pointer rests on the accept button: " << x << "," << y << " box "
                                        << accept.mX << "," << accept.mY << " " << accept.mWidth << "x" << accept.mHeight;
    const Plox::TRect<float> gate = DrawnBox("IMAGE_BOARD_ITEM");
    ASSERT_GT(gate.mWidth, 0.0f);
    const bool onTheGate = Contains(gate, x, y);
    const bool saysAbove = words.find(L"above") != std::wstring::npos;
    EXPECT_FALSE(onTheGate && saysAbove) << "the words put the button above the board, where another one is";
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

// The pointer jumps to a jewel's home and clicks there in one go, as the program takes a move, a
// press and a release that come together: all of them before the next update. The jewel held goes
// into the hole clicked; it was put down where the last update had carried it, a move behind (on
// the floor, where it was picked up), and fell.
TEST_F(MemoSampleTest, AJewelPutDownByAMoveAndAClickInOneGoLiesInTheHoleClicked)
{
    PrepareSavedMinigame(3);
    const auto board = Open();
    ASSERT_TRUE(board);
    DropGate(*board);
    ASSERT_FALSE(HasFatalFailure());
    // (The last one home wins the stage, which adds the next stage's jewel.)
    const int jewels = board->GetJewelCount();
    for (int i = 0; i < jewels; ++i)
    {
        SCOPED_TRACE("jewel " + std::to_string(i));
        ClickButton(*board->GetJewelButton(i));
        Updates(2);
        ASSERT_EQ(board->GetDraggedJewel(), board->GetJewelBody(i)) << "the jewel was not picked up";
        const MemoRules::Point home = board->HomePoint(i);
        ClickAt(home.x, home.y);
        EXPECT_NE(board->GetDraggedJewel(), board->GetJewelBody(i)) << "the jewel is still held";
        EXPECT_TRUE(board->IsJewelHome(i)) << "not in the hole clicked at " << home.x << "," << home.y;
        Updates(2);
    }
    EXPECT_TRUE(board->IsWonByPlay());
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

// The accept button rides on the gate: where its picture is drawn, before the gate lifts and
// after it has fallen, a click reaches the button.
TEST_F(MemoSampleTest, TheAcceptButtonTakesClicksWhereItIsDrawnBeforeAndAfterTheGateFalls)
{
    PrepareSavedMinigame(3);
    const auto board = Open();
    ASSERT_TRUE(board);
    ASSERT_TRUE(UpdateUntil([&] { return AcceptClickable(*board); }, 800));
    const Plox::Widget* accept = board->GetAcceptButton()->GetButton().get();
    const Plox::TRect<float> before = DrawnBox("IMAGE_BUTTON_ACCEPT_NORMAL");
    ASSERT_GT(before.mWidth, 0.0f) << "the accept button is drawn";
    EXPECT_EQ(UnderMiddleOf(before), accept) << "before the gate lifts";
    ClickAt(int(before.mX + before.mWidth / 2), int(before.mY + before.mHeight / 2));
    ASSERT_TRUE(UpdateUntil([&] { return board->IsGateOpen(); }, 400)) << "the click on its picture lifts the gate";
    Updates(400);

    const Plox::TRect<float> after = DrawnBox("IMAGE_BUTTON_ACCEPT_NORMAL");
    EXPECT_GT(after.mY - before.mY, 40.0f) << "the button came down with the gate";
    EXPECT_EQ(UnderMiddleOf(after), accept) << "after the gate fell";
    const Plox::TRect<float> area = ClickArea(*board->GetAcceptButton());
    EXPECT_NEAR(area.mX + area.mWidth / 2, after.mX + after.mWidth / 2, 1.0f);
    EXPECT_NEAR(area.mY + area.mHeight / 2, after.mY + after.mHeight / 2, 1.0f);
}

// A wrong verdict flashes the "bad" picture over the accept button once, each time; it fades out
// and stays hidden through the rest of the board, the next stage included.
TEST_F(MemoSampleTest, AWrongVerdictFlashesOnceAndEndsHidden)
{
    PrepareSavedMinigame(3);
    const auto board = Open();
    ASSERT_TRUE(board);
    DropGate(*board);
    ASSERT_FALSE(HasFatalFailure());
    bool allHome = true;
    for (int i = 0; i < board->GetJewelCount(); ++i)
        allHome = allHome && board->IsJewelHome(i);
    ASSERT_FALSE(allHome) << "the scattered jewels are not all home";

    ClickObject(*board->GetAcceptButton());
    Updates(15);
    EXPECT_GT(DrawnBox("HEIGHLIGHT_WRONG").mWidth, 0.0f) << "the flash shows";
    Updates(100);
    EXPECT_EQ(DrawnBox("HEIGHLIGHT_WRONG").mWidth, 0.0f) << "the flash ended";
    // A second wrong verdict flashes again, once.
    ClickObject(*board->GetAcceptButton());
    Updates(5);
    EXPECT_GT(DrawnBox("HEIGHLIGHT_WRONG").mWidth, 0.0f) << "the second flash shows";
    Updates(100);
    EXPECT_EQ(DrawnBox("HEIGHLIGHT_WRONG").mWidth, 0.0f) << "the second flash ended";

    // Still hidden while the next stage is played.
    PutEveryJewelHome(*board);
    ASSERT_TRUE(UpdateUntil([&] { return board->GetJewelCount() == 4 && AcceptClickable(*board); }, 1500));
    for (int i = 0; i < 4; ++i)
    {
        Updates(50);
        EXPECT_EQ(DrawnBox("HEIGHLIGHT").mWidth, 0.0f) << "no flash over the next stage's button";
    }
}

// The crystal's slot shows a picture over its click area, the crystal lies in the chink until it
// is found, and the crystal, wider than a cell of the inventory, is drawn inside its cell. The
// launcher beside the slot is drawn all the time; its minigame pointer shows once the crystal has
// brought the launcher out, which then takes clicks over its whole picture.
TEST_F(MemoSampleTest, TheSlotAndTheLauncherShowWhereTheyTakeClicks)
{
    const auto board = Open();
    ASSERT_TRUE(board);
    Updates(800);
    EXPECT_GT(DrawnBox("IMAGE_SAMPLE_MEMO_M2").mWidth, 0.0f) << "the launcher is drawn";
    EXPECT_FALSE(ObjectNamed(*board, "M2")) << "it takes no click before the crystal is set";
    EXPECT_EQ(DrawnBox("IMAGE_SAMPLE_MEMO_POINTER").mWidth, 0.0f) << "no pointer on it before the crystal is set";
    const auto chink = ObjectNamed(*board, "Chink");
    ASSERT_TRUE(chink);
    const Plox::TRect<float> crystalInChink = DrawnBox("IMAGE_MEMO_BIG_CRYSTAL_IN_HOLE");
    EXPECT_GT(crystalInChink.mWidth, 0.0f) << "the crystal is drawn";
    EXPECT_TRUE(SameBox(crystalInChink.Intersection(ClickArea(*chink)), crystalInChink))
        << "the crystal lies in the chink";
    const auto slot = ObjectNamed(*board, "HiddenCrystalSlot");
    ASSERT_TRUE(slot);
    const Plox::TRect<float> slotShown = DrawnBox("IMAGE_SAMPLE_MEMO_HiddenCrystalSlot");
    EXPECT_TRUE(SameBox(slotShown, ClickArea(*slot))) << "the slot is drawn over its click area";

    ClickObject(*chink);
    Updates(300);
    const boost::shared_ptr<Item> crystal = InInventory(*board, "HiddenCrystal");
    ASSERT_TRUE(crystal);
    const Inventory& inventory = *board->GetInventory();
    int cell = -1;
    for (int group = 0; group < Inventory::kGroupCount; ++group)
        if (!inventory.GetGroup(group).mItems.empty() && inventory.GetGroup(group).mItems.front() == crystal)
            cell = group;
    ASSERT_GE(cell, 0);
    const Plox::TRect<float> box = inventory.GetCellBox(cell);
    const Plox::TRect<float> shown = DrawnBox("IMAGE_MEMO_BIG_CRYSTAL_IN_HOLE");
    EXPECT_GT(shown.mWidth, 0.0f);
    EXPECT_TRUE(SameBox(shown.Intersection(box), shown)) << "the crystal lies inside its cell";

    UseItemOn(*board, "HiddenCrystal", *slot);
    ASSERT_FALSE(HasFatalFailure());
    const auto launcher = ObjectNamed(*board, "M2");
    ASSERT_TRUE(launcher);
    Updates(2);
    const Plox::TRect<float> launcherShown = DrawnBox("IMAGE_SAMPLE_MEMO_M2");
    EXPECT_TRUE(SameBox(launcherShown, ClickArea(*launcher))) << "the launcher takes clicks over its whole picture";
    EXPECT_TRUE(UpdateUntil([&] { return DrawnBox("IMAGE_SAMPLE_MEMO_POINTER").mWidth > 0.0f; }, 200))
        << "its pointer shows";
    // A click near its picture's corner launches the minigame.
    ClickAt(int(launcherShown.mX) + 4, int(launcherShown.mY) + 4);
    Updates(100);
    EXPECT_TRUE(board->IsInMinigame());
}

// Once the crystal is placed the chink offers no crystal: a board opened again shows none there
// (the scene keeps it hidden; only a board whose crystal is not placed shows it).
TEST_F(MemoSampleTest, APlacedCrystalNoLongerLiesInTheChink)
{
    PrepareSavedMinigame(2);
    const auto board = Open();
    ASSERT_TRUE(board);
    Updates(800);
    ASSERT_TRUE(board->IsCrystalPlaced());
    EXPECT_FALSE(ObjectNamed(*board, "Chink"));
    EXPECT_EQ(DrawnBox("IMAGE_MEMO_BIG_CRYSTAL_IN_HOLE").mWidth, 0.0f) << "no crystal in the chink";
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
    // A player finds the button by its picture: drawn over its click area, pressed at its middle.
    const Plox::TRect<float> shown = DrawnBox("IMAGE_SAMPLE_MEMO_ResetButton");
    ASSERT_GT(shown.mWidth, 0.0f) << "the reset button shows a picture";
    EXPECT_TRUE(SameBox(shown, ClickArea(*board->GetResetButton()))) << "drawn where it takes clicks";
    ClickAt(int(shown.mX + shown.mWidth / 2), int(shown.mY + shown.mHeight / 2));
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
