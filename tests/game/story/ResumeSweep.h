#pragma once

// A story player that leaves and continues the game between steps of the story: before each chosen
// step, after a pause of the player's (in which what the last step set going goes on: a hand-over
// to the next location, a cutscene, a minigame's win, a fade, a trophy's popup), the game is left
// through the in-game menu, the program is started again (a fresh application on the same user
// folder, as a new process starts) and the game continued through the main menu's Play; then the
// story goes on to the credits. A save that drops anything the rest of the story needs shows as a
// step that fails after the resume.
#include "tests/game/story/StoryPlayer.h"
#include "tests/game/story/StorySteps.h"

#include "framework/archive/FunctionInfo.h"
#include "framework/base/UserDataDir.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "game/app/GameStart.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Story
{

// The player's pauses before leaving: none, a moment, a fade's length, a hand-over's delay, a
// cutscene's stretch.
inline constexpr int kPausesMs[] = {0, 250, 700, 1500, 3000};

// Where the sweep leaves the game: before step `step` of the story, after `pauseMs`.
struct ResumePoint
{
    std::size_t step = 0;
    int pauseMs = 0;
};

// The first step of every location but the first one's, whose first steps make the player and lead
// it through the tutorial: there the first resume of the story itself: one point in each, the
// pauses taken in turn.
inline std::vector<ResumePoint> OnePointPerLocation(const std::vector<StoryStep>& steps)
{
    std::vector<ResumePoint> points;
    std::string location;
    for (std::size_t index = 1; index < steps.size(); ++index)
    {
        if (steps[index].location == location)
            continue;
        if (steps[index].location == std::string(steps[0].location) &&
            std::string(steps[index].name).rfind("resumed", 0) != 0)
            continue;
        location = steps[index].location;
        points.push_back(ResumePoint{index, kPausesMs[points.size() % std::size(kPausesMs)]});
    }
    return points;
}

class ResumingPlayer : public StoryPlayer
{
protected:
    void TearDown() override
    {
        if (mReport)
            mReport << (HasFailure() ? "story failed" : "credits reached") << '\n';
        StoryPlayer::TearDown();
    }

    // Plays the story, leaving and continuing the game at the points.
    void PlayWithResumes(const std::vector<ResumePoint>& points)
    {
        const std::vector<StoryStep>& steps = TheStorySteps();
        std::size_t next = 0;
        PlaySteps(*this, steps,
                  [&](std::size_t index)
                  {
                      for (; next < points.size() && points[next].step <= index; ++next)
                          if (points[next].step == index)
                              ResumeBefore(steps[index], index, points[next].pauseMs);
                  });
        if (HasFatalFailure())
            return;
        ExpectACleanLog();
        EXPECT_EQ(mDroppedCallbacks + nsFunctionInfo::DroppedCallbackCount(), 0u)
            << "saves dropped callbacks (see the log)";
    }

    std::ofstream mReport;

private:
    // What goes on in the game as the player leaves it, for the report.
    std::string InFlight() const
    {
        GamesBase* top = Top();
        if (top == nullptr)
            return "no game screen on top";
        std::string what = top->GetClassName();
        if (top->GetFadeLayer() && top->GetFadeLayer()->IsVisible())
            what += ", fading";
        if (top->IsPaused())
            what += ", paused";
        if (!Shown().empty())
            what += ", a message";
        if (!TrophyShown().empty())
            what += ", a trophy's popup";
        if (top->GetMajorHintScreen() && top->GetMajorHintScreen()->IsVisible())
            what += ", a critical moment";
        if (!top->IsSceneReady())
            what += ", its scene setting up";
        return what;
    }

    void ResumeBefore(const StoryStep& step, std::size_t index, int pauseMs)
    {
        const std::string label = std::string(step.location) + " before '" + step.name + "' (step " +
                                  std::to_string(index) + ") after " + std::to_string(pauseMs) + " ms";
        SCOPED_TRACE("the resume at " + label);
        Play(float(pauseMs) / 1000.0f);
        const std::string flight = InFlight();
        const std::string left = Top() != nullptr ? Top()->GetClassName() : "";
        LeaveThroughTheInGameMenu();
        if (HasFatalFailure())
            return Note(label, flight, "the game could not be left");
        ExpectACleanLog();
        mDroppedCallbacks += nsFunctionInfo::DroppedCallbackCount();
        StartTheProgramAgain();
        if (HasFatalFailure())
            return Note(label, flight, "the program did not start again");
        ContinueFromMainMenu();
        if (HasFatalFailure())
            return Note(label, flight, "Play on the main menu did not bring the game back; the log:\n" + LogTail());
        const std::string back = Top() != nullptr ? Top()->GetClassName() : "";
        Note(label, flight, "back in " + back + (back == left ? "" : " (left " + left + ")"));
    }

    // Escape (again while the screen does not take it yet: a fade, a popup), then Exit and Yes
    // where they are drawn; the main menu comes back. Where no in-game menu can open (a
    // cutscene on top) the player waits until one can.
    void LeaveThroughTheInGameMenu()
    {
        ASSERT_TRUE(PlayUntil([this] { return Hud() != nullptr && Top()->IsSceneReady(); }, 60.0f))
            << "no screen with an in-game menu came; the stack: " << StackNames();
        for (int press = 0; press < 20 && !Hud()->IsVisible(); ++press)
        {
            PressKey(27);
            PlayUntil([this] { return Hud() != nullptr && Hud()->IsVisible(); }, 0.5f);
            if (Hud() == nullptr)
                PlayUntil([this] { return Hud() != nullptr; }, 10.0f);
            ASSERT_NE(Hud(), nullptr) << "the screen went without an in-game menu; the stack: " << StackNames();
        }
        ASSERT_TRUE(Hud()->IsVisible()) << "Escape does not open the in-game menu on " << InFlight();
        Play(0.3f);
        QuitThroughInGameMenu();
    }

    // The program ends as a player closes it and starts again as a new process would: a fresh
    // application on the same user folder (the process-wide state put back as a first start has
    // it), up to the main menu.
    void StartTheProgramAgain()
    {
        // The program's end (as its loop ends) writes the settings; they stay for the next start,
        // as the settings of the machine stay between two runs of the program.
        Plox::WaitForGroupLoader();
        app->RequestShutdown();
        app->SaveSettings();
        const auto settings = app->store.values;
        app.reset();
        GameAppTest::ResetProcessState(mFolder);
        app = std::make_unique<GameAppTest::TestGameApp>();
        app->store.values = settings;
        app->SetCommandLineTail("-changedir=" + GameAppTest::SampleDataFolder());
        app->framesPerPaint = 5;
        CheckRepaintsAgainstWholeRepaints(*app);
        LogBegunAnew();
        ASSERT_TRUE(StartGame(*app, app->GetCommandLineTail())) << "the start-up failed";
        ASSERT_TRUE(PlayUntil([this] { return Menu() != nullptr && Menu()->IsSetUp(); }, 120.0f))
            << "the main menu did not come";
        // The menu's opening (its buttons come in) before the player's click.
        Play(3.0f);
    }

    std::string LogTail() const
    {
        std::ifstream in(GetUserDataDir() + "LogFile.txt");
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    }

    void Note(const std::string& label, const std::string& flight, const std::string& outcome)
    {
        std::cout << "[ resume   ] " << label << " during " << flight << ": " << outcome << '\n';
        if (mReport)
            mReport << label << "\t" << flight << "\t" << outcome << std::endl;
    }

    std::size_t mDroppedCallbacks = 0;
};

} // namespace Story
