#pragma once

// A generated location for the hint and location-state tests: a take-and-use screen class of
// its own (exported, with registered members), two sub-games with small scenes, key images that
// are found again by name, the hint particles, a current profile and a private user data folder.

#include "HintTestSupport.h"
#include "ScreenTestSupport.h"
#include "support/TempDir.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/scene/SceneServices.h"
#include "framework/scene/pfxParticleSystem.h"
#include "game/core/Item.h"
#include "game/core/PlayerProfile.h"
#include "game/core/TakeUseGamesBase.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/base_object.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace LocationTest
{
class Location : public TakeUseGamesBase
{
public:
    explicit Location(ScreenHost* host);
    const char* GetClassName() const override { return "LocationTest"; }
    void Reload() override;
    void Exit() override {}
    void OnStateLoaded() override { ++loadedStates; }

    // Registered by name: the door's click and a pending screen command.
    void mOpenDoor(ActiveObject& object);
    void mRing() { ++rings; }
    // A use test whose item is taken as const, held in an object's use-test callback.
    eUseResult mLockedTest(ActiveObject&, const boost::shared_ptr<Item>& item)
    {
        lockedTests.push_back(item ? item->GetName() : "");
        return eUseFailure;
    }

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // The deferred file operations, for the tests.
    void Save() { SaveLocationState(); }
    void Load() { LoadLocationState(); }

    sSubGame first;
    sSubGame second;
    std::string firstScenePath;
    std::string secondScenePath;
    int reloads = 0;
    int rings = 0;
    int loadedStates = 0;
    std::vector<std::string> lockedTests;
    std::vector<std::string> doorClicks;

    using TakeUseGamesBase::msItemListName;

protected:
    friend class boost::serialization::access;
    Location() : Location(nullptr) {}
};

// A class of its own: its files are refused by Location and the other way round.
class OtherLocation : public Location
{
public:
    explicit OtherLocation(ScreenHost* host) : Location(host) {}
    const char* GetClassName() const override { return "OtherLocation"; }
    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::base_object<Location>(*this);
    }

private:
    friend class boost::serialization::access;
    OtherLocation() : OtherLocation(nullptr) {}
};

// Images found again by name when objects are read.
class NamedImages : public SceneServices
{
public:
    Plox::Image* FindImage(const std::string& id) override;
    Plox::Font* FindFont(const std::string&) override { return nullptr; }
    bool LookupText(const std::string&, std::wstring&) override { return false; }
    std::map<std::string, Plox::Image*> images;
};

class LocationFixture : public ScreenTest::ScreenFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A new location on the manager, held by a shared pointer, its scene set up.
    template <class L = Location> boost::shared_ptr<L> Make()
    {
        boost::shared_ptr<L> location(new L(&host));
        Attach(location);
        return location;
    }
    void Attach(const boost::shared_ptr<Location>& location);
    // Takes the location off the manager and frees its objects, as leaving it does.
    void Drop(boost::shared_ptr<Location>& location);
    // The number of particles spawned in the sub-game's scene so far, and their start points.
    std::vector<Plox::PloxVector2> Particles(const TakeUseGamesBase::sSubGame& subGame) const;
    bool Logged(const std::string& line) const;
    std::string StatePath() const;

    PloxTest::TempDir dir;
    HintTest::GlyphFont font;
    boost::shared_ptr<HintTest::FakeOverlayFactory> factory;
    NamedImages services;
    PFX::pfxParticleSystem prototype{true};
    boost::shared_ptr<PlayerProfile> profile;
    std::vector<boost::shared_ptr<Location>> locations;
};
} // namespace LocationTest
