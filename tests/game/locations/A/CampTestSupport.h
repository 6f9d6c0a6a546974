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
#include "game/minigames/pipes/TRotateGame.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/OverlayScreenFactory.h"

#include "tests/game/locations/LocationTestSupport.h"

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

class CampFixture : public GameAppTest::LocationFixture
{
protected:
    CampFixture() : LocationFixture({"CampGame", "RotateGame"}, "Camp_") {}

    void SetUp() override
    {
        LocationFixture::SetUp();
        // The camp's tests put stand-ins for the next location in place: the real one comes back.
        realLocationB = RegisteredLocationClass("TLocationB");
    }

    void TearDown() override
    {
        // The stand-in for the pipes goes: the real screen is registered again for the tests after.
        RegisterRotateGame();
        if (realLocationB)
            RegisterLocationClass("TLocationB", realLocationB);
        else
            UnregisterLocationClass("TLocationB");
        LocationFixture::TearDown();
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

    // A player who has seen the opening cutscene, with or without the tutorial done.
    void SetReturningPlayer(bool tutorialDone)
    {
        profile->SetVarBool(TLocationA::kCutsceneSeenVar, true);
        if (tutorialDone)
            profile->AddCompletedGame(TLocationA::kClassName);
    }

    // A camp made by the main menu's factory, pushed and built as in the game.
    boost::shared_ptr<TLocationA> EnterCamp() { return EnterLocation<TLocationA>("TLocationA", 60); }

    LocationConstructor realLocationB;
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
