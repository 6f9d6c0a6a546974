#pragma once

// Location D inside the real game application on the generated sample data: the packs, the
// common resources, D's groups loaded through the resource manager, the real HUD and a player
// profile with a file name of the test's own.

#include "framework/base/Log.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/AppScreenHost.h"
#include "game/core/Hint.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileFiles.h"
#include "game/locations/D/TLocationD.h"
#include "game/screens/LocationFactory.h"

#include "tests/game/app/GameAppTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace LocationDTest
{

class LocationDFixture : public GameAppTest::SampleDataApp
{
protected:
    void SetUp() override
    {
        GameAppTest::SampleDataApp::SetUp();
        if (HasFatalFailure())
            return;
        StartWithCommonResources({"MacroDGame"});
        if (HasFatalFailure())
            return;
        app->RemoveScreen(app->GetTopScreen());
        // The screen below location D: the stack never runs empty.
        app->PushScreen(bottom);
        SetLogSink([this](const char* line) { log.emplace_back(line); });
        profile.reset(new PlayerProfile);
        profile->SetFileName(std::string("LocationD_") +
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
        if (profile)
            std::filesystem::remove(LocationStateFilePath(profile->GetFileName()));
        GameAppTest::SampleDataApp::TearDown();
    }

    // Location D made by the factory, pushed and built as in the game.
    boost::shared_ptr<TLocationD> EnterD()
    {
        const boost::shared_ptr<TLocationD> location =
            boost::dynamic_pointer_cast<TLocationD>(ConstructLocation("TLocationD", &app->GetScreenHost()));
        if (!location)
            return location;
        app->PushScreen(location);
        Plox::WaitForGroupLoader();
        Updates(60);
        return location;
    }

    static boost::shared_ptr<ActiveObject> Find(const TakeUseGamesBase::sSubGame& subGame, const std::string& name)
    {
        for (const boost::shared_ptr<ActiveObject>& object : subGame.mActiveObjects)
            if (object && object->GetName() == name)
                return object;
        return {};
    }

    // The message shown now, "" when none.
    static std::wstring Message(const TLocationD& location)
    {
        return location.IsMessageShowing() ? location.GetMessageHint()->GetText() : std::wstring();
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
    std::vector<std::string> log;
};

} // namespace LocationDTest
