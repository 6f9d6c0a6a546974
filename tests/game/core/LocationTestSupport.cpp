/*
 * Builds the location that the hint and location-state tests run on and takes it down again. SetUp
 * points global services at fixture members and writes two small scenes to the temporary folder.
 * Attach then gives a location those scenes, puts it on the widget manager and loads it through
 * Reload. The manager is handed bare pointers while the locations vector holds the shared ones, so
 * Drop and TearDown detach a location before letting its pointer go.
 */
#include "LocationTestSupport.h"

#include "framework/archive/MemberFunctionInfo.h"
#include "framework/base/UserDataDir.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "game/core/ActiveObject.h"
#include "game/core/Hint.h"
#include "game/core/OverlayScreens.h"
#include "game/core/ProfileFiles.h"
#include "game/core/ScreenExport.h"

#include <boost/serialization/shared_ptr.hpp>

#include <algorithm>

// The screen names are the same strings that GetClassName returns for the two classes.
PLOX_EXPORT_SCREEN(LocationTest::Location, "LocationTest")
PLOX_EXPORT_SCREEN(LocationTest::OtherLocation, "OtherLocation")
PLOX_REGISTER_MEMBER(LocationTest::Location, mOpenDoor, "LocationTest::mOpenDoor")
PLOX_REGISTER_MEMBER(LocationTest::Location, mRing, "LocationTest::mRing")
PLOX_REGISTER_MEMBER(LocationTest::Location, mLockedTest, "LocationTest::mLockedTest")

namespace LocationTest
{
namespace
{
// The XML declaration follows the opening bracket directly, since XML allows nothing before it.
// The KeyDesc entries share the "key" stem with the pictures SetUp adds.
const char* const kFirstScene = R"(<?xml version="1.0" encoding="utf-8"?>
<scene><root><clip name="Spot" transx="40" transy="50"/></root>
  <variables>
    <struct name="KeyDesc" Tex="key.tex" Icon="key.icon" Lay="key.lay"/>
  </variables></scene>)";
const char* const kSecondScene = R"(<?xml version="1.0" encoding="utf-8"?>
<scene><root><clip name="Far"/></root></scene>)";
} // namespace

Location::Location(ScreenHost* host) : TakeUseGamesBase(host)
{
    // Two of the five places are used. The pointers are to members, which are already constructed
    // when this body runs.
    SetSubGames(&first, &second, nullptr, nullptr, nullptr);
}

// An empty path leaves that sub-game's scene as it is. The first sub-game becomes active again
// whichever one was active before.
void Location::Reload()
{
    ++reloads;
    if (!firstScenePath.empty())
        first.mScene->LoadScene(firstScenePath);
    if (!secondScenePath.empty())
        second.mScene->LoadScene(secondScenePath);
    SetActiveSubGame(&first);
}

void Location::mOpenDoor(ActiveObject& object)
{
    doorClicks.push_back(object.GetName());
}

Plox::Image* NamedImages::FindImage(const std::string& id)
{
    const auto found = images.find(id);
    return found != images.end() ? found->second : nullptr;
}

void LocationFixture::SetUp()
{
    ScreenTest::ScreenFixture::SetUp();
    SetUserDataDir(dir.Path().string() + "/");
    SetHintFont(&font);
    factory.reset(new HintTest::FakeOverlayFactory);
    SetOverlayFactory(factory);
    SetSceneServices(&services);
    // Filed under each picture's own name, the key that FindImage looks up.
    for (Plox::MemoryImage* image : host.AddItemPictures("key"))
        services.images[image->mName] = image;
    for (const std::string& name : {TakeUseGamesBase::GetHintPickParticleName(),
                                    TakeUseGamesBase::GetHintParticleName(),
                                    TakeUseGamesBase::GetMinigameHintParticleName(),
                                    TakeUseGamesBase::GetInventoryHintParticleName()})
        host.particles[name] = &prototype;
    profile.reset(new PlayerProfile);
    // StatePath uses the same profile name, so the two must change together.
    profile->SetFileName("Profile_01");
    SetCurrentProfile(profile);
    dir.Write("first.xml", kFirstScene);
    dir.Write("second.xml", kSecondScene);
}

void LocationFixture::TearDown()
{
    // A test may have taken a location off the manager itself, in which case its manager is null
    // and there is nothing to detach.
    for (const auto& location : locations)
        if (location->GetManager() != nullptr)
            host.manager.DetachChild(location.get());
    locations.clear();
    ClearCurrentProfile();
    SetSceneServices(nullptr);
    SetUserDataDir("");
    ScreenTest::ScreenFixture::TearDown();
}

void LocationFixture::Attach(const boost::shared_ptr<Location>& location)
{
    location->mSelf = location;
    location->SetSceneImage(&fadeImage);
    // The paths have to be set before Reload below, which skips a scene with an empty path.
    location->firstScenePath = dir.File("first.xml");
    location->secondScenePath = dir.File("second.xml");
    host.manager.InsertChild(location.get());
    location->ClearFade();
    location->PrepareOverlays(true);
    location->Reload();
    locations.push_back(location);
}

void LocationFixture::Drop(boost::shared_ptr<Location>& location)
{
    host.manager.DetachChild(location.get());
    // The location must still be in the list, because erasing the end iterator is undefined.
    locations.erase(std::find(locations.begin(), locations.end(), location));
    location.reset();
}

std::vector<Plox::PloxVector2> LocationFixture::Particles(const TakeUseGamesBase::sSubGame& subGame) const
{
    std::vector<Plox::PloxVector2> points;
    const Scene::ClipPtr root = subGame.mScene->GetClipAs("_root");
    if (!root)
        return points;
    for (int i = 0; i < root->GetChildCount(); ++i)
    {
        // The clips written in the scene files have names, so an unnamed clip counts as a
        // particle. Children that are not clips give a null cast and are passed over.
        const auto child = boost::dynamic_pointer_cast<Clip>(root->GetChild(i));
        if (child && child->GetName().empty())
            points.push_back(child->GetTransform()->GetAbsolutePosition());
    }
    return points;
}

bool LocationFixture::Logged(const std::string& line) const
{
    return std::find(log.begin(), log.end(), line) != log.end();
}

std::string LocationFixture::StatePath() const
{
    return LocationStateFilePath("Profile_01");
}
} // namespace LocationTest
