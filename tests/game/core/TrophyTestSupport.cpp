/*
 * Gives each trophy test a clean start and undoes it afterwards. The announcement queue, row art
 * and game clock are shared by all tests, so they are reset both before and after, while the
 * application is built only when a test asks for it.
 */
#include "TrophyTestSupport.h"

#include "framework/base/Log.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scene/GameClock.h"
#include "game/core/NewTrophyQueue.h"
#include "game/core/TrophyRowArt.h"

#include <fstream>

namespace CoreTest
{
void TrophyFixture::SetUp()
{
    CoreFixture::SetUp();
    ClearNewTrophyQueue();
    GetTrophyRowArt() = TrophyRowArt();
    Plox::GameClock::Instance().Reset();
    mProfile = MakeCurrent("Profile_01");
}

void TrophyFixture::TearDown()
{
    GetTrophyRowArt() = TrophyRowArt();
    ClearNewTrophyQueue();
    mProfile.reset();
    mApp.reset();
    Plox::GameClock::Instance().Reset();
    CoreFixture::TearDown();
}

Plox::PloxAppBase& TrophyFixture::App()
{
    // Later calls return the same application, so its tables and images last for the whole test.
    if (!mApp)
    {
        mApp = std::make_unique<Plox::PloxAppBase>();
        // The application takes the log over; the test keeps reading it.
        SetLogSink([this](const char* line) { mLog.emplace_back(line); });
    }
    return *mApp;
}

Plox::Image* TrophyFixture::ProvideImage(const std::string& id, int width, int height)
{
    Plox::ResourceManager* manager = App().GetResourceManager();
    // The counter is raised here and reused below, giving each call its own file and resource
    // group: manifest1.xml with Test1, then manifest2.xml with Test2.
    const std::string path = (mDir.Path() / ("manifest" + std::to_string(++mManifests) + ".xml")).string();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // manager reads it.
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n<ResourceManifest>\n  <Resources id=\"Test" << mManifests
                        << "\">\n    <Image id=\"" << id
                        << "\" path=\"!program\"/>\n  </Resources>\n</ResourceManifest>\n";
    EXPECT_TRUE(manager->ReadResourceManifest(path));
    auto* image = new Plox::MemoryImage();
    image->Create(width, height);
    EXPECT_TRUE(manager->AssignImage(id, image));
    return image;
}

sLevelInfo TrophyFixture::Level(const char* className)
{
    sLevelInfo level;
    level.msClassName = className;
    return level;
}
} // namespace CoreTest
