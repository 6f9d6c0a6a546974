#pragma once

// The camp inside the real game application on the generated sample data: the packs, the
// common resources, the camp's groups loaded through the resource manager, the real HUD and a
// player profile with a file name of the test's own.

#include "framework/base/Log.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scene/Scene.h"
#include "game/core/AppScreenHost.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileFiles.h"
#include "game/locations/A/TLocationA.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/OverlayScreenFactory.h"

#include "tests/game/app/GameAppTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace CampTest
{

// A screen standing in for one the camp opens by class name.
class StandIn : public TakeUseGamesBase
{
public:
    StandIn(ScreenHost* host, std::string name) : TakeUseGamesBase(host), mName(std::move(name)) {}
    const char* GetClassName() const override { return mName.c_str(); }
    void Reload() override {}
    void Exit() override {}

private:
    std::string mName;
};

class CampFixture : public GameAppTest::SampleDataApp
{
protected:
    void SetUp() override
    {
        GameAppTest::SampleDataApp::SetUp();
        if (HasFatalFailure())
            return;
        StartWithCommonResources({"CampGame", "RotateGame"});
        if (HasFatalFailure())
            return;
        app->RemoveScreen(app->GetTopScreen());
        // The screen below every camp (the main menu in the game): the stack never runs empty,
        // which would end the program.
        app->PushScreen(bottom);
        SetLogSink([this](const char* line) { log.emplace_back(line); });
        // The camp's tests put stand-ins for the next location in place: the real one comes back.
        realLocationB = RegisteredLocationClass("TLocationB");
        profile.reset(new PlayerProfile);
        profile->SetFileName(std::string("Camp_") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        SetCurrentProfile(profile);
    }

    void TearDown() override
    {
        UnregisterMinigameClass("TRotateGame");
        if (realLocationB)
            RegisterLocationClass("TLocationB", realLocationB);
        else
            UnregisterLocationClass("TLocationB");
        if (app)
        {
            while (app->GetTopScreen() != nullptr)
                app->PopScreen();
        }
        Plox::ResetGroupLoader();
        SetLogSink({});
        if (profile)
            std::filesystem::remove(LocationStateFilePath(profile->GetFileName()));
        GameAppTest::SampleDataApp::TearDown();
    }

    // The casket's minigame made as a stand-in screen; every request it gets is kept.
    void StandInForRotateGame()
    {
        RegisterMinigameClass("TRotateGame",
                              [this](ScreenHost* h, const MinigameRequest& request)
                              {
                                  requests.push_back(request);
                                  return boost::shared_ptr<GamesBase>(new StandIn(h, "TRotateGame"));
                              });
    }

    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            app->clock.Advance(10);
            app->UpdateOnce();
        }
    }

    // A player who has seen the opening cutscene, with or without the tutorial done.
    void SetReturningPlayer(bool tutorialDone)
    {
        profile->SetVarBool(TLocationA::kCutsceneSeenVar, true);
        if (tutorialDone)
            profile->AddCompletedGame(TLocationA::kClassName);
    }

    // A camp made by the main menu's factory, pushed and built (after its groups have loaded and
    // its fade has ended) as in the game.
    boost::shared_ptr<TLocationA> EnterCamp()
    {
        const boost::shared_ptr<GamesBase> screen = ConstructLocation("TLocationA", &app->GetScreenHost());
        boost::shared_ptr<TLocationA> camp = boost::dynamic_pointer_cast<TLocationA>(screen);
        if (!camp)
            return camp;
        app->PushScreen(camp);
        // Its groups load on the loader thread behind the loading screen, which leaves when
        // they are in.
        Plox::WaitForGroupLoader();
        Updates(60);
        return camp;
    }

    bool Logged(const std::string& text) const
    {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::string LogText() const
    {
        std::string text;
        for (const std::string& line : log)
            text += line + "\n";
        return text;
    }

    boost::shared_ptr<Plox::Widget> bottom{new GameAppTest::RecordingScreen};
    boost::shared_ptr<PlayerProfile> profile;
    LocationConstructor realLocationB;
    std::vector<std::string> log;
    std::vector<MinigameRequest> requests;
};

// The camp played as in the game: the game's overlays installed (the critical moment is a fading
// scene over the camp) and a stand-in for the casket's pipes game; `camp` is the camp entered.
class CampPlayFixture : public CampFixture
{
protected:
    void SetUp() override
    {
        OverlayScreenFactory::Install();
        CampFixture::SetUp();
        if (HasFatalFailure())
            return;
        StandInForRotateGame();
    }
    void TearDown() override
    {
        camp.reset();
        CampFixture::TearDown();
        SetOverlayFactory({});
    }

    boost::shared_ptr<TLocationA> camp;
};

} // namespace CampTest
