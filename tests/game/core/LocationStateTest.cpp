// The location state file: a generated location saved and read back into a fresh instance, the
// class check, and damaged files that must leave a playable screen.

#include "LocationTestSupport.h"

#include "framework/archive/FunctionInfo.h"
#include "framework/base/BackgroundWrites.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/pfxParticleSystem.h"
#include "framework/scene/TTransformTree.h"
#include "game/core/ClicableMap.h"
#include "game/core/GameStatsCollector.h"
#include "game/core/HintConditions.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/NewTrophyQueue.h"
#include "game/core/ProfileFiles.h"
#include "game/core/TakeUseHints.h"
#include "platform/AtomicFile.h"

#include <boost/bind/bind.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <limits>
#include <thread>
#include <vector>

namespace
{
using LocationTest::Location;
using LocationTest::OtherLocation;

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Le32(std::uint32_t value)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

int UsedTableEntries()
{
    int used = 0;
    for (BaseObject* object : ClicableMap)
        used += object != nullptr ? 1 : 0;
    return used;
}

// What a comparison of two screens looks at.
struct Snapshot
{
    struct HintState
    {
        int id;
        int count;
        int kind;
        bool done;
        bool operator==(const HintState& o) const
        {
            return id == o.id && count == o.count && kind == o.kind && done == o.done;
        }
    };
    std::vector<HintState> hints;
    std::vector<std::pair<std::string, std::size_t>> groups;
    std::string held;
    std::vector<std::pair<std::string, float>> timers;
    std::size_t screenCommands = 0;
    int activeIndex = -1;
    int combo = 0;
    std::vector<std::string> firstObjects;
    std::vector<std::string> secondObjects;
    std::array<std::uint8_t, TakeUseGamesBase::kHintFlagCount> flags = {};

    bool operator==(const Snapshot& o) const
    {
        return hints == o.hints && groups == o.groups && held == o.held && timers == o.timers &&
               screenCommands == o.screenCommands && activeIndex == o.activeIndex && combo == o.combo &&
               firstObjects == o.firstObjects && secondObjects == o.secondObjects && flags == o.flags;
    }
};

std::vector<std::string> ObjectNames(const TakeUseGamesBase::sSubGame& subGame)
{
    std::vector<std::string> names;
    for (const auto& object : subGame.mActiveObjects)
        names.push_back(object ? object->GetName() : "<null>");
    return names;
}

Snapshot Snap(Location& location)
{
    Snapshot s;
    for (const auto& hint : location.GetHints())
        s.hints.push_back({hint->GetId(), hint->GetCount(), hint->GetKind(), hint->IsDone()});
    for (int i = 0; i < Inventory::kGroupCount; ++i)
    {
        const Inventory::sGroup& group = location.GetInventory()->GetGroup(i);
        if (!group.msName.empty())
            s.groups.emplace_back(group.msName, group.mItems.size());
    }
    s.held = location.GetHeldItem() ? location.GetHeldItem()->GetName() : "";
    for (const auto& timer : location.GetTimers())
        s.timers.emplace_back(timer.msName, timer.mfTime);
    s.screenCommands = location.GetScreenCommands().size();
    s.activeIndex = location.GetActiveSubGameIndex();
    s.combo = location.GetCombo();
    s.firstObjects = ObjectNames(location.first);
    s.secondObjects = ObjectNames(location.second);
    s.flags = location.GetHintDoneFlags();
    return s;
}

class LocationStateTest : public LocationTest::LocationFixture
{
protected:
    // Builds the generated location: objects in both sub-games, two inventory items, a held
    // item, chained hints partly done, a timer and a pending screen command.
    boost::shared_ptr<Location> Generated()
    {
        boost::shared_ptr<Location> location = Make();
        Location* self = location.get();
        const auto door = location->CreateSizedActiveObjectAt(
            "_root", "Door", 200, 200, 40, 40, L"", boost::bind(&Location::mOpenDoor, self, boost::placeholders::_1));
        door->mUseTest = boost::bind(&Location::mLockedTest, self, boost::placeholders::_1, boost::placeholders::_2);
        boost::shared_ptr<Item> item;
        EXPECT_TRUE(location->CreateItemInInventory("Key", "KeyType", "KeyDesc", item));
        EXPECT_TRUE(location->CreateItemInInventory("Rope", "RopeType", "KeyDesc", item));
        EXPECT_TRUE(location->CreateItemInInventory("Rope", "RopeType", "KeyDesc", item));
        boost::shared_ptr<Item> lamp = location->CreateItem("Lamp", "LampType", "KeyDesc");
        EXPECT_TRUE(location->PlaceItem(lamp, 300.0f, 300.0f, false));
        location->GetInventory()->mSetActive(false);
        EXPECT_TRUE(location->PickUpItem(lamp));
        location->GetInventory()->mSetActive(true);

        const auto shared = MakeRequiredHint(1);
        location->MakePickHint(1, location->first.mScene, "Lamp", 1, {});
        location->MakeUseHint(2, location->first.mScene, "Key", "Door", 2, shared);
        location->MakeClickHint(4001, location->second.mScene, "Lever", 1, MakeHintAnd(shared, shared));
        location->MakeLocationHint(location->first.mScene, "Door", location->second.mScene,
                                   MakeHintNeg(MakeRequiredHint(4001)));
        location->NotifyItemPicked(*lamp);
        location->NotifyItemUsed("Key", *location->first.mActiveObjects[0]);

        location->SetActiveSubGame(&location->second);
        location->CreateSizedActiveObjectAt("_root", "Lever", 50, 60, 10, 10, L"", {});
        location->StartTimer("Clock");
        location->SetTimerTime("Clock", 2.5f);
        location->AddScreenCommand(boost::bind(&Location::mRing, self), 0.0f, 5.0f);
        location->SetCombo(3);
        location->msItemListName = "ListOfThings";
        return location;
    }
};

// A state saved while a trophy's popup showed (its timer run out, the screen paused by it): the
// popup is not saved, so the load brings the trophy back to be shown anew and ends the pause the
// popup held (a paused screen would never finish its fade-in, which the trophy waits for). A pause
// of another kind, with a trophy still waiting its turn, is loaded as it was saved.
TEST_F(LocationStateTest, AStateSavedUnderATrophyPopupLoadsUnpausedWithTheTrophyToShowAgain)
{
    for (const float timer : {0.0f, 0.5f})
    {
        SCOPED_TRACE(timer);
        boost::shared_ptr<Location> saved = Generated();
        // The state as the screen's update leaves it when the popup shows (a unit test of the
        // load: the queue and the pause are set here).
        ClearNewTrophyQueue();
        NewTrophyQueue().push_back(boost::shared_ptr<sNewTrophyInfo>(new sNewTrophyInfo{L"Cup", timer}));
        saved->SetPaused(true);
        saved->Save();
        ASSERT_TRUE(Logged("Zapisano stan gry!")) << ::testing::PrintToString(log);
        Drop(saved);
        ClearNewTrophyQueue();

        boost::shared_ptr<Location> loaded = Make();
        loaded->Load();
        ASSERT_TRUE(Logged("Wczytano stan gry!"));
        EXPECT_EQ(loaded->IsPaused(), timer > 0.0f);
        ASSERT_EQ(NewTrophyQueue().size(), 1u);
        EXPECT_GT(NewTrophyQueue().front()->fTimer, 0.0f) << "the trophy is not shown again";
        Drop(loaded);
        ClearNewTrophyQueue();
        log.clear();
    }
}

TEST_F(LocationStateTest, AGeneratedLocationComesBackEqualAndItsCallbacksCallTheLiveScreen)
{
    NewTrophyQueue().push_back(boost::shared_ptr<sNewTrophyInfo>(new sNewTrophyInfo{L"Cup", 0.5f}));
    boost::shared_ptr<Location> saved = Generated();
    saved->Save();
    ASSERT_TRUE(Logged("Zapisano stan gry!")) << ::testing::PrintToString(log);
    const Snapshot expected = Snap(*saved);
    ASSERT_EQ(expected.hints.size(), 4u);
    EXPECT_TRUE(expected.hints[0].done);
    EXPECT_EQ(expected.hints[1].count, 1) << "the use hint is half done";
    Drop(saved);
    ClearNewTrophyQueue();
    EXPECT_EQ(UsedTableEntries(), 0);

    boost::shared_ptr<Location> loaded = Make();
    loaded->Load();
    ASSERT_TRUE(Logged("Wczytano stan gry!"));
    EXPECT_TRUE(Snap(*loaded) == expected);
    EXPECT_EQ(loaded->loadedStates, 1);
    ASSERT_EQ(NewTrophyQueue().size(), 1u);
    EXPECT_EQ(NewTrophyQueue().front()->sText, L"Cup");

    // Hints and their conditions: the screen is the live one, and shared nodes stay shared.
    const auto& hints = loaded->GetHints();
    for (const auto& hint : hints)
        EXPECT_EQ(hint->GetScreen().get(), loaded.get());
    const auto both = boost::dynamic_pointer_cast<And>(hints[2]->GetCondition());
    ASSERT_TRUE(both);
    EXPECT_EQ(both->mFirst, both->mSecond);
    EXPECT_EQ(both->mFirst, hints[1]->GetCondition());
    EXPECT_EQ(hints[1]->GetScene(), loaded->first.mScene.get());
    EXPECT_EQ(hints[2]->GetScene(), loaded->second.mScene.get());

    // The door's click was saved by name and now calls the live screen.
    ActiveObject& door = *loaded->first.mActiveObjects[0];
    ASSERT_TRUE(door.mOnClick);
    door.mOnClick(door);
    EXPECT_EQ(loaded->doorClicks, std::vector<std::string>{"Door"});
    // Its use test takes the item as const and is kept by name too.
    ASSERT_TRUE(door.mUseTest);
    boost::shared_ptr<Item> held = loaded->GetHeldItem();
    EXPECT_EQ(door.mUseTest(door, held), eUseFailure);
    EXPECT_EQ(loaded->lockedTests, std::vector<std::string>{"Lamp"});
    // So does the pending command, when its time comes.
    Update(600);
    EXPECT_EQ(loaded->rings, 1);
    // And the hints go on counting: the second use finishes the use hint.
    loaded->SetActiveSubGame(&loaded->first);
    loaded->NotifyItemUsed("Key", door);
    EXPECT_TRUE(hints[1]->IsDone());
    EXPECT_EQ(loaded->GetHintDoneFlag(2), 1);
}

TEST_F(LocationStateTest, LoadingTwiceGivesTheSameStateAndTheBaseBlockIsWrittenTwice)
{
    boost::shared_ptr<Location> saved = Generated();
    saved->Save();
    Drop(saved);
    boost::shared_ptr<Location> loaded = Make();
    loaded->Load();
    const Snapshot once = Snap(*loaded);
    loaded->Load();
    EXPECT_TRUE(Snap(*loaded) == once);
    EXPECT_EQ(loaded->loadedStates, 2);
    EXPECT_EQ(loaded->msItemListName, "ListOfThings");
    // The class does not override the members block: the base block is there twice, so the
    // item list name is found twice.
    const std::string bytes = ReadFile(StatePath());
    const std::size_t at = bytes.find("ListOfThings");
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(bytes.find("ListOfThings", at + 1), std::string::npos);
}

TEST_F(LocationStateTest, AStateOfAnotherClassIsRefusedAndTheScreenKeepsItsOwn)
{
    boost::shared_ptr<Location> saved = Generated();
    saved->Save();
    const std::string bytes = ReadFile(StatePath());
    Drop(saved);

    boost::shared_ptr<OtherLocation> other = Make<OtherLocation>();
    other->MakeClickHint(7, other->first.mScene, "Gate", 1, {});
    log.clear();
    other->Load();
    // The class check refuses the state and says so; the load is logged all the same.
    EXPECT_TRUE(Logged("ERROR : próba załadowania stanu z 'LocationTest' do klasy 'OtherLocation' !"));
    EXPECT_TRUE(Logged("Wczytano stan gry!"));
    ASSERT_EQ(other->GetHints().size(), 1u);
    EXPECT_EQ(other->GetHints()[0]->GetId(), 7);
    EXPECT_EQ(ReadFile(StatePath()), bytes) << "the file stays untouched";
}

TEST_F(LocationStateTest, WithoutProfileOrFileNothingHappensButALogLine)
{
    boost::shared_ptr<Location> location = Make();
    location->MakeClickHint(7, location->first.mScene, "Gate", 1, {});
    location->Load();
    EXPECT_TRUE(Logged("Nie mogę wczytać : Nie moglem otworzyć pliku '" + StatePath() + "'"));
    ClearCurrentProfile();
    location->Load();
    location->Save();
    EXPECT_TRUE(Logged("Nie mogę wczytać : brak aktywnego profilu !"));
    EXPECT_TRUE(Logged("Nie mogę zapisać : brak aktywnego profilu !"));
    EXPECT_EQ(location->GetHints().size(), 1u);
    EXPECT_EQ(location->reloads, 1);
    EXPECT_FALSE(std::filesystem::exists(StatePath()));
}

// A class that the archives do not know: its saves fail.
class Unexported : public Location
{
public:
    explicit Unexported(ScreenHost* host) : Location(host) {}
};

TEST_F(LocationStateTest, AFailedSaveKeepsThePreviousFile)
{
    boost::shared_ptr<Location> saved = Generated();
    saved->Save();
    const std::string bytes = ReadFile(StatePath());
    Drop(saved);
    boost::shared_ptr<Unexported> failing = Make<Unexported>();
    log.clear();
    failing->Save();
    EXPECT_FALSE(Logged("Zapisano stan gry!"));
    EXPECT_TRUE(Logged("Nie mogę zapisać : Nie moglem otworzyć pliku '" + StatePath() + "'"));
    EXPECT_EQ(ReadFile(StatePath()), bytes);
    // Nor can it read the file: its callbacks could not be redirected to it.
    failing->Load();
    EXPECT_FALSE(Logged("Wczytano stan gry!"));
    EXPECT_EQ(failing->reloads, 2);
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "first.xml" || name == "second.xml" || name.rfind("Profile_01", 0) == 0)
            << "no temporary file is left: " << name;
    }
}

TEST_F(LocationStateTest, AHintIdAboveTheTableIsClampedOnLoad)
{
    boost::shared_ptr<Location> saved = Generated();
    saved->Save();
    Drop(saved);
    std::string bytes = ReadFile(StatePath());
    const std::size_t at = bytes.find(Le32(4001));
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 4, Le32(70000));
    WriteFile(StatePath(), bytes);

    boost::shared_ptr<Location> loaded = Make();
    loaded->Load();
    ASSERT_TRUE(Logged("Wczytano stan gry!"));
    ASSERT_EQ(loaded->GetHints().size(), 4u);
    EXPECT_EQ(loaded->GetHints()[2]->GetId(), 4095);
}

TEST_F(LocationStateTest, DamagedFilesAreLoggedAndTheScreenStartsFresh)
{
    boost::shared_ptr<Location> saved = Generated();
    saved->Save();
    Drop(saved);
    const std::string good = ReadFile(StatePath());

    std::vector<std::pair<std::string, std::string>> damaged;
    for (std::size_t size = 0; size < good.size(); size += 97)
        damaged.emplace_back("cut at " + std::to_string(size), good.substr(0, size));
    {
        std::string forged = good;
        const std::size_t at = forged.find(Le32(0x12345678u));
        forged.replace(at, 4, Le32(0x12345679u));
        damaged.emplace_back("forged section guard", forged);
    }
    {
        // The class name's length, the first string of the file.
        std::string forged = good;
        const std::size_t at = forged.find("LocationTest") - 4;
        forged.replace(at, 4, Le32(0x7FFFFFF0u));
        damaged.emplace_back("forged length", forged);
    }
    {
        std::string forged = good;
        const std::size_t at = forged.find("Door") - 4;
        forged.replace(at, 4, Le32(0xFFFFFFFFu));
        damaged.emplace_back("forged name length", forged);
    }

    for (const auto& [what, bytes] : damaged)
    {
        SCOPED_TRACE(what);
        WriteFile(StatePath(), bytes);
        boost::shared_ptr<Location> location = Make();
        log.clear();
        location->RequestLoadState();
        location->Tick();
        EXPECT_FALSE(Logged("Wczytano stan gry!"));
        EXPECT_EQ(location->reloads, 2) << "a fresh scene set-up";
        EXPECT_FALSE(location->IsLoadRequested());
        EXPECT_TRUE(location->GetHints().empty());
        EXPECT_FALSE(location->GetHeldItem());
        EXPECT_EQ(location->GetActiveSubGameIndex(), 0);
        EXPECT_EQ(UsedTableEntries(), 0) << "nothing half read keeps a table entry";
        // A set-up that asks for the same file again does not start over.
        location->RequestLoadState();
        location->Tick();
        EXPECT_EQ(location->reloads, 2);
        // The screen is playable: new objects and items work.
        EXPECT_TRUE(location->AddNewItemToInventory("Key", "KeyType", "KeyDesc"));
        Drop(location);
        EXPECT_EQ(UsedTableEntries(), 0);
    }
}

// Steps the screen helpers leave pending that only show something, or that a loaded state
// rebuilds itself, are left out of a save: none is dropped with a log line, and the state loads.
// (Each step is made in code on the generated location: a unit test of the helpers.)
TEST_F(LocationStateTest, PendingStepsOfTheScreenHelpersAreNotDroppedBySaves)
{
    const std::vector<std::pair<const char*, std::function<void(Location&)>>> steps = {
        {"a delayed sound", [](Location& l) { l.PlaySoundDelayed(2.0f, 1, 0, 1.0, false, -1.0f, false); }},
        {"a delayed effect", [](Location& l) { l.AddDelayedEffectCommand(2.0f, "Spark", "_root", nullptr); }},
        {"a message's end", [](Location& l) { l.ShowMessage(L"Hello", 10, 0.0f); }},
        {"a fade of its own",
         [](Location& l)
         {
             const boost::shared_ptr<Plox::TTransformTree> tree(new Plox::TTransformTree());
             l.AddFaderController(nullptr, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, tree, nullptr, false);
         }},
        {"an unsaved plain command", [](Location& l) { l.AddCommand([] {}, 2.0f, false); }},
    };
    for (const auto& [what, make] : steps)
    {
        SCOPED_TRACE(what);
        boost::shared_ptr<Location> saved = Make();
        make(*saved);
        const std::size_t dropped = nsFunctionInfo::DroppedCallbackCount();
        log.clear();
        saved->Save();
        EXPECT_TRUE(Logged("Zapisano stan gry!"));
        EXPECT_EQ(nsFunctionInfo::DroppedCallbackCount(), dropped) << ::testing::PrintToString(log);
        Drop(saved);
        boost::shared_ptr<Location> loaded = Make();
        loaded->Load();
        EXPECT_TRUE(Logged("Wczytano stan gry!"));
        Update(300);
        Drop(loaded);
    }
}

// The delayed steps of the screen helpers go into saves by registered names: a state saved while
// each waits, loaded into a fresh location, still does what was scheduled once its time comes, and
// the save drops nothing. (Each step is posted in code on the generated location: a unit test of
// the helpers.)
TEST_F(LocationStateTest, DelayedStepsOfTheScreenHelpersStillHappenAfterALoad)
{
    host.particles["Spark"] = &prototype;
    const auto spotParticles = [](Location& l) -> PFX::pfxParticleSystem*
    {
        const boost::shared_ptr<Clip> spot = l.first.mScene->GetClipAs("_root.Spot");
        auto* controller = spot ? dynamic_cast<Plox::TParticleControler*>(spot->GetContent().get()) : nullptr;
        return controller != nullptr ? controller->GetSystem().get() : nullptr;
    };
    const auto soundsOf = [this](int id)
    {
        return std::count_if(host.sounds.begin(), host.sounds.end(),
                             [id](const auto& sound) { return sound->mId == id; });
    };
    struct Step
    {
        const char* what;
        std::function<void(Location&)> post;
        std::function<bool(Location&)> happened;
        // What the loaded location's scene files would have given it again.
        std::function<void(Location&)> rebuilt = [](Location&) {};
    };
    const auto spark = [](Location& l) { l.AddParticleToClip("Spark", "_root.Spot", nullptr); };
    const std::vector<Step> steps = {
        {"a delayed sound", [](Location& l) { l.PlaySoundDelayed(2.0f, 7, 0, 1.0, false, -1.0f, false); },
         [&](Location&) { return soundsOf(7) == 1; }},
        {"a delayed effect", [](Location& l) { l.AddDelayedEffectCommand(2.0f, "Spark", "_root.Spot", nullptr); },
         [&](Location& l) { return spotParticles(l) != nullptr; }},
        {"a particle stopped later",
         [&](Location& l)
         {
             spark(l);
             l.SetParticleStoppedDelayed("_root.Spot", 2.0f, true);
         },
         [&](Location& l) { return spotParticles(l) != nullptr && spotParticles(l)->IsPaused(); },
         spark},
        {"a clip switched off later",
         [&](Location& l)
         {
             spark(l);
             l.SetClipEnabledDelayed("_root.Spot", 2.0f, false);
         },
         [&](Location& l) { return spotParticles(l) != nullptr && spotParticles(l)->IsPaused(); },
         spark},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        host.sounds.clear();
        boost::shared_ptr<Location> saved = Make();
        step.post(*saved);
        Update(1);
        ASSERT_FALSE(step.happened(*saved)) << "the step ran before its time";
        const std::size_t dropped = nsFunctionInfo::DroppedCallbackCount();
        log.clear();
        saved->Save();
        ASSERT_TRUE(Logged("Zapisano stan gry!"));
        EXPECT_EQ(nsFunctionInfo::DroppedCallbackCount(), dropped) << ::testing::PrintToString(log);
        EXPECT_FALSE(Logged("Saving boost::function failed"));
        Drop(saved);
        host.sounds.clear();
        boost::shared_ptr<Location> loaded = Make();
        loaded->Load();
        ASSERT_TRUE(Logged("Wczytano stan gry!"));
        step.rebuilt(*loaded);
        EXPECT_FALSE(step.happened(*loaded)) << "the step ran before its time";
        Update(300);
        EXPECT_TRUE(step.happened(*loaded));
        Drop(loaded);
    }
}

// The time spent in a location goes with its state, so a resumed location is not timed as a new
// one: a fresh instance that loads it counts on from there, loading the same state again adds
// nothing twice, a state saved before the time was kept loads with the time from zero, and a
// damaged time refuses the file as any damage does.
TEST_F(LocationStateTest, TheTimeSpentInTheLocationComesBackWithItsState)
{
    const boost::shared_ptr<GameStatsCollector> stats = profile->GetStats();
    ASSERT_TRUE(stats);
    boost::shared_ptr<Location> saved = Make();
    stats->AddLevelTime(42.5f);
    saved->Save();
    Drop(saved);
    const std::string good = ReadFile(StatePath());

    boost::shared_ptr<Location> loaded = Make();
    const boost::shared_ptr<sLevelInfo> level = stats->FindLevelInfo(*loaded);
    ASSERT_TRUE(level);
    stats->AddLevelTime(1.5f); // this visit, before its load
    loaded->Load();
    EXPECT_FLOAT_EQ(level->mfTime, 44.0f);
    loaded->Load();
    EXPECT_FLOAT_EQ(level->mfTime, 44.0f) << "the same state loaded again";
    Drop(loaded);

    const std::string older = good.substr(0, good.size() - 4);
    WriteFile(StatePath(), older);
    boost::shared_ptr<Location> resumed = Make();
    log.clear();
    resumed->Load();
    EXPECT_TRUE(Logged("Wczytano stan gry!")) << "a state without the time loads as before";
    EXPECT_FLOAT_EQ(stats->FindLevelInfo(*resumed)->mfTime, 0.0f);
    Drop(resumed);

    const auto withTime = [&good](float seconds)
    {
        std::string bytes = good;
        std::memcpy(&bytes[bytes.size() - 4], &seconds, 4);
        return bytes;
    };
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"not a number", withTime(std::numeric_limits<float>::quiet_NaN())},
        {"infinite", withTime(std::numeric_limits<float>::infinity())},
        {"negative", withTime(-3.0f)},
        {"one byte of it", good.substr(0, good.size() - 3)},
        {"three bytes of it", good.substr(0, good.size() - 1)},
    };
    for (const auto& [what, bytes] : damaged)
    {
        SCOPED_TRACE(what);
        WriteFile(StatePath(), bytes);
        boost::shared_ptr<Location> location = Make();
        log.clear();
        location->Load();
        EXPECT_FALSE(Logged("Wczytano stan gry!"));
        EXPECT_FLOAT_EQ(stats->FindLevelInfo(*location)->mfTime, 0.0f);
        Drop(location);
    }
}

// A location that loads the state it saved itself (its set-up behind an opening cutscene, its
// return from a minigame) holds that time in its record already: the time of earlier visits is
// counted once per screen, not on every load.
TEST_F(LocationStateTest, AScreenThatReloadsItsOwnStateCountsItsTimeOnce)
{
    const boost::shared_ptr<GameStatsCollector> stats = profile->GetStats();
    ASSERT_TRUE(stats);
    boost::shared_ptr<Location> first = Make();
    const boost::shared_ptr<sLevelInfo> firstVisit = stats->FindLevelInfo(*first);
    ASSERT_TRUE(firstVisit);
    stats->AddLevelTime(30.0f);
    first->Save();
    first->Load();
    EXPECT_FLOAT_EQ(firstVisit->mfTime, 30.0f) << "its own state loaded back";
    stats->AddLevelTime(5.0f);
    first->Save();
    first->Load();
    first->Load();
    EXPECT_FLOAT_EQ(firstVisit->mfTime, 35.0f) << "saved and loaded again";
    Drop(first);

    // The next visit takes the 35 seconds once, then saves and reloads its own state.
    boost::shared_ptr<Location> resumed = Make();
    const boost::shared_ptr<sLevelInfo> nextVisit = stats->FindLevelInfo(*resumed);
    ASSERT_TRUE(nextVisit);
    ASSERT_NE(nextVisit, firstVisit);
    stats->AddLevelTime(2.0f);
    resumed->Load();
    EXPECT_FLOAT_EQ(nextVisit->mfTime, 37.0f);
    stats->AddLevelTime(10.0f);
    resumed->Save();
    resumed->Load();
    EXPECT_FLOAT_EQ(nextVisit->mfTime, 47.0f) << "the resumed screen reloads its own state";
    Drop(resumed);
}

// Stands for the process being killed where a fault is injected.
struct Killed
{
};

// Faults of the file layer for one save.
struct ScopedFaults
{
    explicit ScopedFaults(const Platform::ReplaceFaults& faults) { Platform::SetReplaceFaultsForTests(faults); }
    ~ScopedFaults() { Platform::SetReplaceFaultsForTests({}); }
};

// The profile and the location state are saved as one: a save whose state does not fit on the disk
// leaves the profile and the state of the save before, and a save killed between its renames
// loads the profile and the state of the new save. Either way a start (the profile loaded from its
// files, then the location's state) finds the points and the combo of one save.
TEST_F(LocationStateTest, AStartLoadsTheProfileAndTheStateOfOneSave)
{
    const auto save = [this](int mark)
    {
        boost::shared_ptr<Location> location = Make();
        // Each of the three files changes with every save.
        profile->SetPoints(mark);
        profile->SetPlayerName(L"P" + std::to_wstring(mark));
        location->SetCombo(mark);
        log.clear();
        location->Save();
        Drop(location);
    };
    // What a start finds: the profile's points and the state's combo.
    const auto start = [this]
    {
        ClearCurrentProfile();
        EXPECT_TRUE(LoadProfileFiles("Profile_01"));
        profile = GetCurrentProfile();
        boost::shared_ptr<Location> location = Make();
        location->Load();
        EXPECT_TRUE(Logged("Wczytano stan gry!")) << ::testing::PrintToString(log);
        const std::pair<int, int> found{profile ? profile->GetPoints() : -1, location->GetCombo()};
        Drop(location);
        return found;
    };
    boost::shared_ptr<Location> unsaved = Make();
    const int freshCombo = unsaved->GetCombo();
    Drop(unsaved);
    save(1);
    ASSERT_TRUE(Logged("Zapisano stan gry!"));
    EXPECT_EQ(start(), std::make_pair(1, 1));

    {
        Platform::ReplaceFaults faults;
        faults.diskFullFor = [this](const std::string& path) { return path == StatePath(); };
        ScopedFaults scoped(faults);
        save(2);
    }
    EXPECT_FALSE(Logged("Zapisano stan gry!"));
    EXPECT_TRUE(Logged("Nie mogę zapisać : Nie moglem otworzyć pliku '" + StatePath() + "'"))
        << ::testing::PrintToString(log);
    EXPECT_EQ(start(), std::make_pair(1, 1)) << "the save before, whole";

    for (std::size_t killedAfter = 0; killedAfter < 3; ++killedAfter)
    {
        SCOPED_TRACE("killed after rename " + std::to_string(killedAfter));
        const int mark = 10 + static_cast<int>(killedAfter);
        {
            Platform::ReplaceFaults faults;
            faults.afterRename = [killedAfter](std::size_t renamed)
            {
                if (renamed == killedAfter)
                    throw Killed();
            };
            ScopedFaults scoped(faults);
            EXPECT_THROW(save(mark), Killed);
        }
        EXPECT_EQ(start(), std::make_pair(mark, mark)) << "the new save, whole";
        // A profile saved alone after it (a location starting) finishes the state of the save cut
        // short, which stays the one a start finds.
        ASSERT_TRUE(SaveProfileIfActive());
        EXPECT_FALSE(std::filesystem::exists(dir.File("Profile_01.pair")));
        EXPECT_EQ(start(), std::make_pair(mark, mark));
    }

    // A save of the profile alone while a save cut short holds the state: the player starts over
    // (the story's end), and the state that was cut short goes with the state file.
    {
        Platform::ReplaceFaults faults;
        faults.afterRename = [](std::size_t) { throw Killed(); };
        ScopedFaults scoped(faults);
        EXPECT_THROW(save(20), Killed);
    }
    profile->ResetProgress();
    EXPECT_FALSE(std::filesystem::exists(StatePath()));
    boost::shared_ptr<Location> fresh = Make();
    log.clear();
    fresh->Load();
    EXPECT_FALSE(Logged("Wczytano stan gry!")) << ::testing::PrintToString(log);
    EXPECT_EQ(fresh->GetCombo(), freshCombo);
    Drop(fresh);
}
} // namespace

// Screens save at every entry. A state equal to the one this process saved last is neither
// written nor synced again; a changed state is written; and a file that no longer holds the saved
// state (replaced or removed behind the program's back) is written again whatever was saved before.
// Every save that goes to the disk first clears a writer's leftover older than a minute, so a
// planted leftover shows whether the save touched the disk at all.
TEST_F(LocationStateTest, AnEntrySaveWritesOnlyAChangedStateOrAFileThatLostIt)
{
    boost::shared_ptr<Location> location = Generated();
    location->Save();
    const std::string first = ReadFile(StatePath());
    ASSERT_FALSE(first.empty());
    const std::string leftover = StatePath() + ".tmp-Abc123";
    const auto plantLeftover = [&]
    {
        WriteFile(leftover, "x");
        std::filesystem::last_write_time(leftover,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    };

    plantLeftover();
    log.clear();
    location->Save();
    EXPECT_TRUE(Logged("Zapisano stan gry!"));
    EXPECT_TRUE(std::filesystem::exists(leftover)) << "the unchanged state went to the disk again";
    EXPECT_EQ(ReadFile(StatePath()), first);

    location->SetCombo(7);
    location->Save();
    EXPECT_FALSE(std::filesystem::exists(leftover)) << "the changed state was not saved";
    const std::string second = ReadFile(StatePath());
    EXPECT_NE(second, first);

    WriteFile(StatePath(), first);
    location->Save();
    EXPECT_EQ(ReadFile(StatePath()), second) << "a file replaced behind the program kept the old state";

    std::filesystem::remove(StatePath());
    location->Save();
    EXPECT_EQ(ReadFile(StatePath()), second) << "a removed file was not written again";
    Drop(location);
    const boost::shared_ptr<Location> resumed = Make();
    resumed->Load();
    EXPECT_EQ(resumed->GetCombo(), 7);
}

// The save an update runs for a request (a location's set-up asks for one at every entry) does not
// hold the update while the disk syncs: it is written on the writer thread, after the writes queued
// before it, with its log line; the state written is the screen's and loads back. Here the writer
// is held by a write queued first, released once the update is over.
TEST_F(LocationStateTest, ARequestedSaveIsWrittenOnTheWriterThreadWhileTheUpdateGoesOn)
{
    boost::shared_ptr<Location> location = Generated();
    // Asked for first: the path waits for the queued writes.
    const std::string statePath = StatePath();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Bounded so that a tree whose update waits for the writer fails instead of hanging.
    QueueBackgroundWrite([released](std::vector<std::string>&) { released.wait_for(std::chrono::seconds(20)); });
    log.clear();
    location->RequestSaveState();
    Update(1);
    EXPECT_FALSE(location->IsSaveRequested());
    EXPECT_FALSE(std::filesystem::exists(statePath)) << "the update waited for the disk";
    release.set_value();
    FlushBackgroundWrites();
    EXPECT_TRUE(Logged("Zapisano stan gry!")) << "no log line of the written save";
    ASSERT_TRUE(std::filesystem::exists(statePath));
    Drop(location);
    const boost::shared_ptr<Location> resumed = Make();
    resumed->Load();
    EXPECT_EQ(resumed->GetCombo(), 3);
    EXPECT_EQ(resumed->msItemListName, "ListOfThings");
}


// A requested save still waiting in the queue is waited for by whatever comes next to its files:
// a fresh screen's load reads it, a removal of the profile's files leaves none behind, and the
// save made as the session ends (synchronous, with a newer state) lands after it. The writer is
// held by a write queued first that goes on only once the test's thread waits for the queue, so
// an operation that does not wait finds the requested save not yet written.
TEST_F(LocationStateTest, AQueuedSaveIsWaitedForByALoadARemovalAndTheSessionsEnd)
{
    const auto loadsCombo = [this](int combo)
    {
        const boost::shared_ptr<Location> resumed = Make();
        resumed->Load();
        EXPECT_EQ(resumed->GetCombo(), combo);
    };
    struct Case
    {
        const char* what;
        std::function<void(boost::shared_ptr<Location>&)> act;
        std::function<void()> check;
    };
    const std::vector<Case> cases{
        {"a fresh screen's load",
         [this, loadsCombo](boost::shared_ptr<Location>& location)
         {
             Drop(location);
             loadsCombo(3);
         },
         {}},
        {"the removal of the profile's files", [](boost::shared_ptr<Location>&)
         { EXPECT_TRUE(DeleteProfileFiles("Profile_01")); },
         [this]
         {
             FlushBackgroundWrites();
             EXPECT_FALSE(ProfileFilesPresent("Profile_01"));
             EXPECT_FALSE(std::filesystem::exists(StatePath()));
         }},
        {"the session's end saving a newer state",
         [](boost::shared_ptr<Location>& location)
         {
             location->SetCombo(7);
             location->Save();
         },
         [loadsCombo]
         {
             FlushBackgroundWrites();
             loadsCombo(7);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(DeleteProfileFiles("Profile_01"));
        boost::shared_ptr<Location> location = Generated();
        // Bounded so that an operation that does not wait fails instead of hanging.
        QueueBackgroundWrite(
            [](std::vector<std::string>&)
            {
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (BackgroundWriteWaiters() == 0 && std::chrono::steady_clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        location->RequestSaveState();
        Update(1);
        c.act(location);
        if (location)
            Drop(location);
        if (c.check)
            c.check();
    }
}
