#include "tests/game/story/LocationJStage.h"
#include "tests/game/story/MinigameStage.h"

#include "framework/scene/Scene.h"
#include "framework/scene/TFaderInf.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ObjectsContainer.h"
#include "game/locations/J/TLocationJ.h"
#include "game/minigames/labyrinth/TLabirynth.h"
#include "game/minigames/labyrinth/cLabArrow.h"
#include "game/minigames/labyrinth/cLabLevel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Story
{
namespace
{
// Which statue (number) takes each piece, pieces 1 to 10.
const int kStatueOfHallPiece[] = {1, 3, 2, 3, 4, 5, 6, 2, 7, 1};

bool HallShown(StoryPlayer& player)
{
    TLocationJ* j = LocationJ(player);
    return j != nullptr && j->GetActiveSubGame() == &j->GetJ1() && j->IsSceneReady() && !j->IsPaused();
}

// Clicks trophy popups, a critical moment's picture and messages away until none shows.
void CloseHallMessages(StoryPlayer& player)
{
    player.DismissTrophies();
    ClickAwayCriticalMoment(player);
    for (int i = 0; i < 6 && !player.Shown().empty(); ++i)
        player.ClickAside();
}

boost::shared_ptr<Item> LyingInHall(StoryPlayer& player, const std::string& name)
{
    TLocationJ* j = LocationJ(player);
    if (j == nullptr)
        return {};
    for (const auto& object : j->GetJ1().mObjects->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Item>(object); item && item->msName == name)
            return item;
    return {};
}

// A piece picked up from the floor, carried to its statue and dropped there.
void FitPiece(StoryPlayer& player, int piece)
{
    const std::string name = "Piece" + std::to_string(piece);
    const boost::shared_ptr<Item> lying = LyingInHall(player, name);
    if (!lying)
        return;
    CloseHallMessages(player);
    player.ClickWidget(*lying->GetButton());
    ASSERT_TRUE(player.PlayUntil(
        [&player, &name]
        { return player.InInventory(name) && player.Location()->GetInventory()->GetFloating().empty(); }, 5.0f))
        << name << " is not picked up";
    player.Play(0.3f);
    const int placed = LocationJ(player)->miPiecesPlaced;
    player.UseItemOn(name, player.Object("J1Statute" + std::to_string(kStatueOfHallPiece[piece - 1])));
    EXPECT_EQ(LocationJ(player)->miPiecesPlaced, placed + 1) << name;
    EXPECT_FALSE(player.InInventory(name)) << name << " is used up";
}

// The search behind the gate: its six things, each clicked where it is drawn (the one the
// tutorial points at first).
void PlayHallSearch(StoryPlayer& player, TLocationJ& j)
{
    ASSERT_TRUE(player.PlayUntil([&j] { return j.GetHoGame().IsEntered(); }, 5.0f)) << "the search opens";
    int things = 0;
    for (const auto& object : j.GetHoGame().GetSubGame().mObjects->GetObjects())
        things += boost::dynamic_pointer_cast<Item>(object) ? 1 : 0;
    ASSERT_EQ(things, 6);
    PlayHiddenObjectSearch(player, j.GetHoGame(), [&j] { return j.mbHoCompleted; });
}

// The labyrinth's second level: its tutorial's prompts closed, an arrow down at the corridor's
// end and one to the left at the foot of the shaft, then the start button; the character runs
// over the three keys to the exit.
void PlayLabyrinthLevel2(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil(
        [&player]
        {
            auto* game = dynamic_cast<TLabirynth*>(player.Top());
            return game != nullptr && game->GetLevel() != nullptr && game->GetStartButton() && game->IsSceneReady();
        },
        20.0f))
        << player.StackNames();
    auto& game = *dynamic_cast<TLabirynth*>(player.Top());
    EXPECT_EQ(game.GetLevelFile(), TLocationJ::kLabyrinthLevel);
    ASSERT_TRUE(game.GetNextLocation());
    EXPECT_STREQ(game.GetNextLocation()->GetClassName(), TLocationJ::kNextLocation);
    player.Play(1.0f);
    cLabLevel& level = *game.GetLevel();
    ASSERT_EQ(level.GetWidth(), 7) << "level 2 of the sample data";
    // A new player is shown the key, the arrow and the start; each prompt goes with a click.
    for (int i = 0; i < 6 && (game.IsInputBlocked() || !player.Shown().empty()); ++i)
    {
        player.ClickGameAt(900, 120);
        player.Play(0.5f);
    }
    ASSERT_FALSE(game.IsInputBlocked());
    const auto clickHalfCell = [&player, &level](int x, int y)
    {
        player.ClickGameAt(level.GetOriginX() + 40.0f * float(x) + 20.0f, level.GetOriginY() + 40.0f * float(y) + 20.0f);
        player.Play(0.1f);
    };
    const auto arrowsOffTheRoute = [&level]
    {
        for (int y = 0; y < 2 * level.GetHeight(); ++y)
            for (int x = 0; x < 2 * level.GetWidth(); ++x)
                if (level.GetArrow(x, y) != nullptr && !(x == 9 && (y == 2 || y == 7)))
                    return true;
        return false;
    };
    if (arrowsOffTheRoute())
    {
        // The tutorial's arrow leads astray: a run that stops walks back and takes every arrow.
        player.ClickWidget(*game.GetStartButton());
        ASSERT_TRUE(player.PlayUntil([&game] { return game.IsStartClickable(); }, 30.0f));
    }
    const std::pair<int, int> turns[] = {{9, 2}, {9, 7}};
    const std::uint8_t directions[] = {kLabDown, kLabLeft};
    for (int t = 0; t < 2; ++t)
    {
        const auto [x, y] = turns[t];
        for (int click = 0; click < 5 && (level.GetArrow(x, y) == nullptr ||
                                          level.GetArrow(x, y)->mDirection != directions[t]);
             ++click)
            clickHalfCell(x, y);
        ASSERT_NE(level.GetArrow(x, y), nullptr) << x << "," << y;
        ASSERT_EQ(level.GetArrow(x, y)->mDirection, directions[t]) << x << "," << y;
    }
    player.ClickWidget(*game.GetStartButton());
    ASSERT_TRUE(player.PlayUntil([&player] { return player.TopIs(TLocationJ::kNextLocation); }, 40.0f))
        << player.StackNames() << " keys left " << level.GetKeysLeft();
}
} // namespace

TLocationJ* LocationJ(StoryPlayer& player)
{
    return dynamic_cast<TLocationJ*>(player.App().GetTopScreen());
}

void PlayLocationJPieces(StoryPlayer& player, int first, int last)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return HallShown(player); }, 30.0f)) << player.StackNames();
    player.Play(1.0f);
    TLocationJ& j = *LocationJ(player);
    CloseHallMessages(player);

    // The reliefs' note, once; a statue's note.
    if (!j.mbReliefsObserved)
    {
        player.ClickObject("J1Relief1");
        EXPECT_EQ(player.Shown(), player.TextOf("J1_RELIEFS_HINT1"));
        CloseHallMessages(player);
        EXPECT_TRUE(j.mbReliefsObserved);
    }
    // The note is made once; every relief still answers a click with what it shows.
    for (const std::string relief : {"J1Relief1", "J1Relief2", "J1Relief3"})
    {
        player.ClickObject(relief);
        EXPECT_EQ(player.Shown(), player.TextOf(relief + "Def")) << relief;
        EXPECT_FALSE(player.Shown().empty()) << relief << " says nothing when clicked";
        CloseHallMessages(player);
    }
    if (!j.mbObservationMade[0])
    {
        player.ClickObject("J1Statute2");
        EXPECT_EQ(player.Shown(), player.TextOf("Observation2"));
        CloseHallMessages(player);
        EXPECT_TRUE(j.mbObservationMade[0]);
    }
    // The gate sleeps until the last piece.
    player.ClickObject("J1Gate");
    player.Play(1.0f);
    EXPECT_EQ(j.GetActiveSubGame(), &j.GetJ1());
    CloseHallMessages(player);

    for (int piece = first; piece <= last; ++piece)
    {
        FitPiece(player, piece);
        if (testing::Test::HasFatalFailure())
            return;
    }
}

void PlayLocationJSearch(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return LocationJ(player) && LocationJ(player)->IsSceneReady(); }, 30.0f))
        << player.StackNames();
    TLocationJ& j = *LocationJ(player);
    ASSERT_EQ(j.miPiecesPlaced, TLocationJ::kPieceCount);
    // The tenth piece brings the critical moment's picture (a click puts it away), and ten right
    // uses in a row a trophy.
    for (int i = 0; i < 8 && !(HallShown(player) && player.Shown().empty() && player.TrophyShown().empty()); ++i)
    {
        player.Play(1.0f);
        player.DismissTrophies();
        player.ClickAside();
    }
    ASSERT_TRUE(player.PlayUntil([&player] { return HallShown(player); }, 10.0f))
        << player.StackNames() << " paused " << j.IsPaused() << " message " << testing::PrintToString(player.Shown())
        << " trophy " << testing::PrintToString(player.TrophyShown());
    // The trophy of ten right uses waits while the critical moment shows (and, after a resume, comes
    // later still): it is put away in the hall before the search opens.
    PutAwayWaitingTrophies(player);
    CloseHallMessages(player);
    EXPECT_EQ(j.mpJ1Gate->GetButton()->GetHoverCursor(), 13);

    player.ClickObject("J1Gate");
    PlayHallSearch(player, j);
    if (testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(player.PlayUntil([&player] { return HallShown(player); }, 10.0f))
        << player.StackNames() << " sub-scene " << j.GetActiveSubGameIndex() << " paused " << j.IsPaused()
        << " menu " << (player.Hud() != nullptr && player.Hud()->IsVisible()) << " message "
        << testing::PrintToString(player.Shown()) << " trophy " << testing::PrintToString(player.TrophyShown());
    player.Play(2.0f);
    CloseHallMessages(player);
    EXPECT_TRUE(j.mpJ1GateGamePtr);
}

void PlayLocationJLeave(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return HallShown(player); }, 30.0f)) << player.StackNames();
    TLocationJ& j = *LocationJ(player);
    ASSERT_TRUE(j.mbHoCompleted);
    CloseHallMessages(player);
    ASSERT_TRUE(player.PlayUntil([&player] { return player.Location()->GetInventory()->IsActive(); }, 5.0f));
    // The trace was not found: the way out reveals it, and J is left when its text has gone.
    ASSERT_FALSE(j.mbTraceFound);
    player.ClickObject("J1Gate");
    EXPECT_EQ(player.Shown(), player.TextOf("Trace1Hint"));
    EXPECT_TRUE(j.mbTraceFound);
    player.Play(1.0f);
    EXPECT_TRUE(player.TopIs(TLocationJ::kClassName)) << "J stays while the trace's text shows";
    player.ClickAside();
    PlayLabyrinthLevel2(player);
    EXPECT_EQ(player.StackNames().find(TLocationJ::kClassName), std::string::npos) << player.StackNames();
}

void PlayLocationJ(StoryPlayer& player)
{
    PlayLocationJPieces(player, 1, TLocationJ::kPieceCount);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationJSearch(player);
    if (testing::Test::HasFatalFailure())
        return;
    PlayLocationJLeave(player);
}

} // namespace Story
