// Loads arbitrary bytes as the ".locsave" location state of a generated location: two sub-games
// with scenes, an inventory, items, objects with callbacks saved by name, chained hints and a
// pending command. Whatever the bytes, the load must leave a screen that works; a state that was
// read must save and read back. At start-up a valid state is written into the first corpus
// folder given, so the search starts from real files.

#include "framework/archive/MemberFunctionInfo.h"
#include "framework/base/Log.h"
#include "framework/base/UserDataDir.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneServices.h"
#include "game/core/ActiveObject.h"
#include "game/core/ClicableMap.h"
#include "game/core/GameCoreState.h"
#include "game/core/HintConditions.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileFiles.h"
#include "game/core/ScreenExport.h"
#include "game/core/TakeUseHints.h"

#include <boost/bind/bind.hpp>
#include <boost/serialization/base_object.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

namespace LocationFuzz
{
class Location : public TakeUseGamesBase
{
public:
    Location() : TakeUseGamesBase(nullptr) { SetSubGames(&first, &second, nullptr, nullptr, nullptr); }
    const char* GetClassName() const override { return "LocationFuzz"; }
    void Reload() override { SetActiveSubGame(&first); }
    void Exit() override {}
    void mClick(ActiveObject&) { ++clicks; }
    void mRing() { ++rings; }
    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }
    using TakeUseGamesBase::LoadLocationState;
    using TakeUseGamesBase::SaveLocationState;
    sSubGame first;
    sSubGame second;
    int clicks = 0;
    int rings = 0;
};

// The one image of the generated items, found again by its name.
class KeyImage : public SceneServices
{
public:
    KeyImage()
    {
        const std::uint32_t pixels[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
        image.SetBits(pixels, 2, 2, true);
        image.mName = "IMAGE_KEY";
    }
    Plox::Image* FindImage(const std::string& id) override { return id == image.mName ? &image : nullptr; }
    Plox::Font* FindFont(const std::string&) override { return nullptr; }
    bool LookupText(const std::string&, std::wstring&) override { return false; }
    Plox::MemoryImage image;
};
} // namespace LocationFuzz

PLOX_EXPORT_SCREEN(LocationFuzz::Location, "LocationFuzz")
PLOX_REGISTER_MEMBER(LocationFuzz::Location, mClick, "LocationFuzz::mClick")
PLOX_REGISTER_MEMBER(LocationFuzz::Location, mRing, "LocationFuzz::mRing")

namespace
{
using LocationFuzz::Location;

LocationFuzz::KeyImage* gKey = nullptr;
std::string gStatePath;

boost::shared_ptr<Location> NewLocation()
{
    boost::shared_ptr<Location> location(new Location);
    location->mSelf = location;
    location->Reload();
    return location;
}

// The generated location that gives the seed.
void Populate(Location& location)
{
    Location* self = &location;
    location.CreateSizedActiveObjectAt("_root", "Door", 10, 20, 30, 30, L"",
                                       boost::bind(&Location::mClick, self, boost::placeholders::_1));
    boost::shared_ptr<Item> item = Item::Create("Key", nullptr, {}, &gKey->image, &gKey->image, &gKey->image, "", "");
    location.AddItemToInventory(item);
    const auto condition = MakeRequiredHint(1);
    location.MakePickHint(1, location.first.mScene, "Key", 1, {});
    location.MakeUseHint(2, location.first.mScene, "Key", "Door", 2, MakeHintAnd(condition, condition));
    location.MakeLocationHint(location.first.mScene, "Door", location.second.mScene,
                              MakeHintNeg(MakeHintOrRequired(condition, 2)));
    location.SetActiveSubGame(&location.second);
    location.CreateSizedActiveObjectAt("_root", "Lever", 5, 5, 10, 10, L"", {});
    location.StartTimer("Clock");
    location.AddScreenCommand(boost::bind(&Location::mRing, self), 0.0f, 2.0f);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteSeed(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
    {
        if (argv[i][0] == '-' || !std::filesystem::is_directory(argv[i]))
            continue;
        boost::shared_ptr<Location> location = NewLocation();
        Populate(*location);
        location->SaveLocationState();
        const std::string bytes = ReadAll(gStatePath);
        std::ofstream(std::filesystem::path(argv[i]) / "generated.locsave", std::ios::binary) << bytes;
        return;
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    ::SetLogSink([](const char*) {});
    const std::string folder = (std::filesystem::temp_directory_path() /
                                ("plox_fuzz_locsave_" + std::to_string(std::random_device{}())))
                                   .string();
    std::filesystem::create_directories(folder);
    SetUserDataDir(folder + "/");
    gKey = new LocationFuzz::KeyImage;
    SetSceneServices(gKey);
    boost::shared_ptr<PlayerProfile> profile(new PlayerProfile);
    profile->SetFileName("Fuzz");
    SetCurrentProfile(profile);
    gStatePath = LocationStateFilePath("Fuzz");
    WriteSeed(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::ofstream(gStatePath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        boost::shared_ptr<Location> location = NewLocation();
        location->LoadLocationState();
        // The screen works whatever was read: hints, clicks and a save.
        location->IsHintAvailable();
        for (const auto& object : location->first.mActiveObjects)
        {
            if (object && object->mOnClick)
                object->mOnClick(*object);
        }
        location->SaveLocationState();
        location->LoadLocationState();
    }
    // Nothing of the location keeps an entry of the object table.
    for (BaseObject* object : ClicableMap)
    {
        if (object != nullptr)
            __builtin_trap();
    }
    return 0;
}
