#pragma once

#include "CoreTestSupport.h"

#include "framework/app/PloxAppBase.h"
#include "game/core/LevelInfo.h"

#include <memory>
#include <string>

namespace CoreTest
{
// A current profile, an application object for the string table, the points table and the
// resource manager, and an empty announcement queue and row art; all put back afterwards.
class TrophyFixture : public CoreFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An application without a points table or texts until the test gives them.
    Plox::PloxAppBase& App();
    // Declares the image ids in the resource manager as program-supplied and gives each a blank
    // image of the size; returns the image of the first.
    Plox::Image* ProvideImage(const std::string& id, int width, int height);

    // A record of the screen class; the literal must outlive the record.
    static sLevelInfo Level(const char* className);

    boost::shared_ptr<PlayerProfile> mProfile;

private:
    std::unique_ptr<Plox::PloxAppBase> mApp;
    int mManifests = 0;
};
} // namespace CoreTest
