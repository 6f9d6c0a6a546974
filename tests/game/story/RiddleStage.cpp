#include "tests/game/story/RiddleStage.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TRenderableString.h"
#include "game/minigames/riddle/RiddleChest.h"
#include "game/minigames/riddle/TRiddleGame.h"
#include "tools/sampledata/minigames/RiddleData.h"

#include <gtest/gtest.h>

namespace Story
{
// The steps live in a namespace of their own: the stage files of a test program may share a
// compile batch, and their helpers have the same names.
namespace RiddleSteps
{
TRiddleGame* TopRiddle(StoryPlayer& player)
{
    return dynamic_cast<TRiddleGame*>(player.App().GetTopScreen());
}

// Closes the chest's prompts with a click away from its wheels.
void ClosePrompts(StoryPlayer& player, GamesBase& game)
{
    for (int i = 0; i < 4 && game.IsMessageBoxShowing(); ++i)
    {
        player.ClickGameAt(900, 500);
        player.Play(0.5f);
    }
}

std::wstring DrawnRiddleRow(TRiddleGame& game)
{
    std::wstring row;
    const auto clip = game.GetSubGame().mScene->GetClipAs("_root.Answer.Answer");
    for (int i = 0; clip && i < clip->GetChildCount(); ++i)
        if (const auto letter = boost::dynamic_pointer_cast<Clip>(clip->GetChild(i)))
            if (const auto text = boost::dynamic_pointer_cast<Plox::TRenderableString>(letter->GetContent()))
                row += text->GetText();
    return row;
}
void Play(StoryPlayer& player, const std::string& letter)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return TopRiddle(player) != nullptr; }, 20.0f)) << player.StackNames();
    player.Play(2.0f);
    TRiddleGame& game = *TopRiddle(player);
    ClosePrompts(player, game);
    const int first = game.GetChest().GetFirstSlot();
    if (game.IsTutorialRunning())
    {
        // The tutorial points at the first wheel to turn.
        player.ClickWidget(*game.GetLetterButtons().at(std::size_t(first + 1)));
        player.Play(0.3f);
        ClosePrompts(player, game);
    }
    const std::vector<std::wstring> answers = RiddleSampleAnswers(letter);
    for (std::size_t riddle = 0; riddle < answers.size(); ++riddle)
    {
        const std::wstring& answer = answers[riddle];
        ASSERT_TRUE(player.PlayUntil([&game] { return !game.GetChest().IsBusy(); }, 6.0f)) << riddle;
        ASSERT_EQ(DrawnRiddleRow(game).size(), answer.size());
        // A shorter answer sits on fewer teeth, centred: its first tooth moves.
        const int firstTooth = game.GetChest().GetFirstSlot();
        for (std::size_t p = 1; p < answer.size(); ++p)
            for (int click = 0; click < 8 && DrawnRiddleRow(game).at(p) != answer[p]; ++click)
            {
                player.ClickWidget(*game.GetLetterButtons().at(std::size_t(firstTooth) + p));
                player.Play(0.05f);
                // A tooth still turning takes no click.
                player.PlayUntil([&game] { return !game.GetChest().IsBusy(); }, 2.0f);
            }
        ASSERT_EQ(DrawnRiddleRow(game), answer) << "riddle " << riddle;
        player.Play(0.5f);
    }
}
} // namespace RiddleSteps

void PlayRiddleChest(StoryPlayer& player, const std::string& letter)
{
    RiddleSteps::Play(player, letter);
}

} // namespace Story
