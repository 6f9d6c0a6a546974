#pragma once

#include "support/GameClockUpdates.h"
#include "framework/base/Log.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/GameStatsCollector.h"
#include "game/core/PlayerProfile.h"
#include "game/core/StatsListener.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "tests/game/screens/HudTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace MinigameTest
{
// What the player does at a chosen moment of a minigame's end: nothing, the HUD's end button (its
// skip) or the HUD's exit control, each reaching the screen as the HUD's buttons do.
enum class EndPress
{
    Nothing,
    Skip,
    ExitControl,
};
inline void PressAtTheEnd(GamesBase& screen, EndPress press)
{
    if (press == EndPress::Skip)
        screen.ResetGame();
    else if (press == EndPress::ExitControl)
        screen.ExitToMenu();
}

// The statistics events of minigames, in order: "level won", "level failed", "won", "failed".
class RecordingStats : public StatsListener
{
public:
    void MinigameLevelWon(sLevelInfo&) override { events.push_back("level won"); }
    void MinigameLevelFailed(sLevelInfo&) override { events.push_back("level failed"); }
    void MinigameWon(sLevelInfo&) override { events.push_back("won"); }
    void MinigameFailed(sLevelInfo&) override { events.push_back("failed"); }
    std::vector<std::string> events;
};

// The application's screen stack as a screen sees it: pushes go on top at once (the screen below
// is hidden and disabled, as the game does), removals wait for RunDeferred.
class StackHost : public ScreenTest::RecordingScreenHost
{
public:
    void PushScreen(const boost::shared_ptr<Plox::Widget>& screen) override
    {
        if (!stack.empty())
        {
            stack.back()->SetShown(false);
            stack.back()->SetDisabled(true);
        }
        screen->mSelf = screen;
        stack.push_back(screen);
        screen->SetBounds(0, 0, 1024, 768);
        manager.InsertChild(screen.get());
        ++pushes;
    }
    void RemoveScreenDeferred(Plox::Widget* screen) override
    {
        RecordingScreenHost::RemoveScreenDeferred(screen);
        pending.push_back(screen);
    }
    Plox::ResourceGroupRef GetResourceGroup(const std::string& name) override
    {
        groupsAsked.push_back(name);
        return groups.Find(name);
    }
    // The removals queued during the updates; the screen below is shown again.
    void RunDeferred()
    {
        for (Plox::Widget* screen : pending)
        {
            const auto found = std::find_if(stack.begin(), stack.end(),
                                            [screen](const auto& held) { return held.get() == screen; });
            if (found == stack.end())
                continue;
            const boost::shared_ptr<Plox::Widget> keep = *found;
            stack.erase(found);
            manager.DetachChild(screen);
        }
        pending.clear();
        if (!stack.empty())
        {
            stack.back()->SetShown(true);
            stack.back()->SetDisabled(false);
        }
    }
    // Takes every screen off the manager.
    void Clear()
    {
        for (const auto& screen : stack)
            if (screen->GetManager() != nullptr)
                manager.DetachChild(screen.get());
        stack.clear();
    }

    std::vector<boost::shared_ptr<Plox::Widget>> stack;
    std::vector<Plox::Widget*> pending;
    std::vector<std::string> groupsAsked;
    // The application's groups; none unless a test registers one.
    Plox::ResourceGroupRegistry groups;
    int pushes = 0;
};

// The location that launches minigames in the tests: a take-and-use screen without a scene.
class StandInLocation : public TakeUseGamesBase
{
public:
    explicit StandInLocation(ScreenHost* host) : TakeUseGamesBase(host) {}
    const char* GetClassName() const override { return "StandInLocation"; }
    void Reload() override {}
    void Exit() override {}
    // A location's save of its state, counted.
    void SaveProgress() override { ++saves; }
    int saves = 0;
};

// A real HUD (its layout written into the data folder), the recording stack host with the stand-in
// location at the bottom, and an active profile.
class MinigameFixture : public HudTest::HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        SetLogSink([this](const char* line) { log.emplace_back(line); });
        stack.soundIds = host.soundIds;
        profile.reset(new PlayerProfile);
        SetCurrentProfile(profile);
        const std::vector<std::uint32_t> black(16, 0xFF000000u);
        fadeImage.SetBits(black.data(), 4, 4, true);
        location.reset(new StandInLocation(&stack));
        location->SetSceneImage(&fadeImage);
        stack.PushScreen(location);
        // Shown, as after a location's scene set-up.
        location->FadeIn();
        Updates(50);
    }
    void TearDown() override
    {
        stack.Clear();
        location.reset();
        Plox::ResetGroupLoader();
        if (profile && profile->GetStats())
            profile->GetStats()->SetMainListener(nullptr);
        SetCurrentProfile({});
        SetLogSink({});
        HudFixture::TearDown();
    }
    // Updates of 0.01 s each; the deferred removals run after each.
    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            clock += 0.01f;
            PloxTest::RunUpdateAt(clock);
            stack.manager.TickAllWidgets();
            stack.manager.TickWidgetsFractional(1.0f);
            stack.RunDeferred();
        }
    }
    // A minigame of the location with an on-win callback that counts, launched and shown.
    template <class Minigame> boost::shared_ptr<Minigame> LaunchNew(const std::string& instance)
    {
        boost::shared_ptr<Minigame> game(new Minigame(&stack, instance));
        game->SetSceneImage(&fadeImage);
        game->SetOnWin([this] { ++wins; });
        LaunchMinigame(*location, game);
        Updates(120);
        return game;
    }
    // A recorder of the profile's statistics events, as the trophies' main listener hears them.
    boost::shared_ptr<RecordingStats> ListenToStats()
    {
        const boost::shared_ptr<RecordingStats> stats(new RecordingStats);
        profile->GetStats()->SetMainListener(stats.get());
        mStats = stats;
        return stats;
    }
    // Pushes a screen that has left again, as its launcher does, and lets it run for 4 s: a second
    // leave begun before it went (its fade waiting in the screen's commands) would take it off the
    // stack again at once. True when it stays; it is then taken off.
    bool StaysWhenShownAgain(const boost::shared_ptr<GamesBase>& game)
    {
        LaunchMinigame(*location, game);
        Updates(400);
        if (!OnStack(game.get()))
            return false;
        stack.pending.push_back(game.get());
        stack.RunDeferred();
        return true;
    }
    bool OnStack(const Plox::Widget* screen) const
    {
        return std::any_of(stack.stack.begin(), stack.stack.end(),
                           [screen](const auto& held) { return held.get() == screen; });
    }
    static TMenuWidget& HudOf(GamesBase& screen) { return dynamic_cast<TMenuWidget&>(*screen.GetHud()); }

    StackHost stack;
    Plox::MemoryImage fadeImage;
    std::vector<std::string> log;
    int wins = 0;
    boost::shared_ptr<PlayerProfile> profile;
    boost::shared_ptr<StandInLocation> location;

private:
    // The listener the collector holds by plain pointer lives as long as the fixture.
    boost::shared_ptr<RecordingStats> mStats;
};
} // namespace MinigameTest
