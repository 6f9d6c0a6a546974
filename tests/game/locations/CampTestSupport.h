#pragma once

// The camp inside the real game application on the generated sample data: the packs, the
// common resources, the camp's groups loaded through the resource manager, the real HUD, a
// player profile with a file name of the test's own, and a location host that pushes onto the
// application's screen stack.

#include "framework/base/Log.h"
#include "framework/resources/ResourceManager.h"
#include "game/core/AppScreenHost.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileFiles.h"
#include "game/locations/LocationHost.h"
#include "game/locations/TLocationA.h"
#include "game/screens/LocationFactory.h"

#include "tests/game/app/GameAppTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace CampTest
{

// Pushes onto the test application's stack and hands out its registered groups.
class AppLocationHost : public LocationHost
{
public:
    explicit AppLocationHost(GameApp& app) : mApp(app) {}
    void PushScreen(const boost::shared_ptr<GamesBase>& screen) override
    {
        pushed.push_back(screen);
        mApp.PushScreen(screen);
    }
    Plox::ResourceGroupRef GetResourceGroup(const std::string& name) override
    {
        return mApp.GetResourceGroup(name.c_str());
    }
    std::vector<boost::shared_ptr<GamesBase>> pushed;

private:
    GameApp& mApp;
};

class CampFixture : public GameAppTest::SampleDataApp
{
protected:
    void SetUp() override
    {
        GameAppTest::SampleDataApp::SetUp();
        if (HasFatalFailure())
            return;
        app->StartUp();
        ASSERT_FALSE(app->IsShutdown());
        app->LoadCommonResources();
        app->HandCommonAssetsToCore();
        for (const char* group : {"CampGame", "RotateGame"})
            ASSERT_TRUE(app->GetResourceManager()->LoadGroup(group)) << app->GetResourceManager()->GetErrorText();
        app->RemoveScreen(app->GetTopScreen());
        host.reset(new AppLocationHost(*app));
        SetLocationHost(host.get());
        SetLogSink([this](const char* line) { log.emplace_back(line); });
        profile.reset(new PlayerProfile);
        profile->SetFileName(std::string("Camp_") +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        SetCurrentProfile(profile);
    }

    void TearDown() override
    {
        if (app)
        {
            while (app->GetTopScreen() != nullptr)
                app->PopScreen();
        }
        Plox::ResetGroupLoader();
        SetLogSink({});
        SetLocationHost(nullptr);
        if (profile)
            std::filesystem::remove(LocationStateFilePath(profile->GetFileName()));
        GameAppTest::SampleDataApp::TearDown();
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

    // A camp made by the main menu's factory, pushed and built (after its fade) as in the game.
    boost::shared_ptr<TLocationA> EnterCamp()
    {
        const boost::shared_ptr<GamesBase> screen = ConstructLocation("TLocationA", &app->GetScreenHost());
        boost::shared_ptr<TLocationA> camp = boost::dynamic_pointer_cast<TLocationA>(screen);
        if (!camp)
            return camp;
        app->PushScreen(camp);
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

    std::unique_ptr<AppLocationHost> host;
    boost::shared_ptr<PlayerProfile> profile;
    std::vector<std::string> log;
};

} // namespace CampTest
