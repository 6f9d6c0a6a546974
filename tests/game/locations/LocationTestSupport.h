#pragma once

// A location inside the real game application on the generated sample data: the packs, the
// common resources, the location's groups loaded through the resource manager, the real HUD, a
// screen below the location (the main menu in the game: the stack never runs empty, which would
// end the program), the log kept, and a player profile with a file name of the test's own whose
// location state goes with the test.

#include "framework/archive/ArchiveFile.h"
#include "framework/archive/FunctionInfo.h"
#include "framework/base/Log.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/resources/ResourceManager.h"
#include "game/core/ActiveObject.h"
#include "game/core/AppScreenHost.h"
#include "game/core/GamesBase.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ProfileFiles.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/core/TakeUseHints.h"
#include "game/locations/frame/TLocationBase.h"
#include "game/screens/LocationFactory.h"

#include "tests/game/app/GameAppTestSupport.h"
#include "tests/game/app/TextsById.h"
#include "tests/game/locations/HintConditionText.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace GameAppTest
{

class LocationFixture : public SampleDataApp
{
protected:
    // The location's resource groups, and the start of its profiles' file names.
    LocationFixture(std::vector<std::string> groups, std::string profilePrefix) :
        mGroups(std::move(groups)), msProfilePrefix(std::move(profilePrefix))
    {
    }

    void SetUp() override
    {
        SampleDataApp::SetUp();
        if (HasFatalFailure())
            return;
        StartWithCommonResources(mGroups);
        if (HasFatalFailure())
            return;
        app->RemoveScreen(app->GetTopScreen());
        app->PushScreen(bottom);
        SetLogSink([this](const char* line) { log.emplace_back(line); });
        profile.reset(new PlayerProfile);
        profile->SetFileName(msProfilePrefix + ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
        SampleDataApp::TearDown();
    }

    // Updates of 10 ms on the application's clock. After each, whenever the commands of the
    // location on top changed, a save of it is taken in memory: a waiting step that save would drop
    // (a callable no registered name calls, in a command the state keeps) fails the test that
    // reached it, naming what the callable was.
    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            SampleDataApp::Updates(1);
            ExpectASaveNowKeepsEveryStep();
        }
    }

    // The check above, for the location on top now.
    void ExpectASaveNowKeepsEveryStep()
    {
        // Only locations are saved; the minigames they launch are not.
        auto* location = dynamic_cast<TLocationBase*>(app->GetTopScreen());
        if (location == nullptr)
            return;
        std::vector<std::pair<const TCommand*, std::size_t>> commands;
        for (const TakeUseGamesBase::CommandPtr& command : location->GetCommands().GetCommands())
            commands.emplace_back(command.get(), command->GetFinishCount());
        if (location == mLastChecked && commands == mLastCheckedCommands)
            return;
        mLastChecked = location;
        mLastCheckedCommands = std::move(commands);
        const std::size_t dropped = nsFunctionInfo::DroppedCallbackCount();
        std::string bytes;
        std::string error;
        // A screen that cannot be saved at all is not what this checks.
        if (!Plox::BuildArchiveBytes([location](Plox::BinaryOArchive& ar) { location->SaveState(ar); }, bytes,
                                     &error))
            return;
        EXPECT_EQ(nsFunctionInfo::DroppedCallbackCount(), dropped)
            << location->GetClassName() << ": a save taken now drops a waiting step holding "
            << nsFunctionInfo::LastDroppedCallback();
    }

    // Updates until `done` holds, `limit` at the most; whether it holds.
    bool UpdateUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit && !done(); ++i)
            Updates(1);
        return done();
    }

    // The location's state saved while something waits in it (the save must drop no callback),
    // the location left, and a fresh one of its class entered until it has read the state back.
    template <class Location> boost::shared_ptr<Location> SaveLeaveAndResume(boost::shared_ptr<Location>& location)
    {
        const std::string className = location->GetClassName();
        const std::size_t dropped = nsFunctionInfo::DroppedCallbackCount();
        log.clear();
        location->SaveProgress();
        EXPECT_TRUE(Logged("Zapisano stan gry!")) << LogText();
        EXPECT_EQ(nsFunctionInfo::DroppedCallbackCount(), dropped)
            << "the save drops a step holding " << nsFunctionInfo::LastDroppedCallback();
        app->PopScreen();
        location.reset();
        log.clear();
        const boost::shared_ptr<Location> back = EnterLocation<Location>(className.c_str(), 0);
        if (back)
        {
            EXPECT_TRUE(UpdateUntil([this] { return Logged("Wczytano stan gry!"); }, 300)) << LogText();
        }
        return back;
    }


    // A location made by the main menu's factory, pushed and built (after its groups have loaded
    // and its fade has ended) as in the game.
    template <class Location> boost::shared_ptr<Location> EnterLocation(const char* className, int updates)
    {
        const boost::shared_ptr<Location> location =
            boost::dynamic_pointer_cast<Location>(ConstructLocation(className, &app->GetScreenHost()));
        if (!location)
            return location;
        app->PushScreen(location);
        // Its groups load on the loader thread behind the loading screen, which leaves when they
        // are in.
        Plox::WaitForGroupLoader();
        Updates(updates);
        return location;
    }

    // The active object of that name in the sub-scene, empty when none.
    static boost::shared_ptr<ActiveObject> ObjectIn(const TakeUseGamesBase::sSubGame& subGame,
                                                    const std::string& name)
    {
        for (const boost::shared_ptr<ActiveObject>& object : subGame.mActiveObjects)
            if (object && object->GetName() == name)
                return object;
        return {};
    }

    // The item of that name lying in the sub-scene, empty when none.
    static boost::shared_ptr<Item> LyingIn(const TakeUseGamesBase::sSubGame& subGame, const std::string& name)
    {
        for (const auto& object : subGame.mObjects->GetObjects())
            if (const auto item = boost::dynamic_pointer_cast<Item>(object); item && item->msName == name)
                return item;
        return {};
    }

    // The item of that name in the location's inventory, empty when none.
    static boost::shared_ptr<Item> CarriedBy(const TakeUseGamesBase& location, const std::string& name)
    {
        for (int group = 0; group < Inventory::kGroupCount; ++group)
            for (const auto& item : location.GetInventory()->GetGroup(group).mItems)
                if (item && item->msName == name)
                    return item;
        return {};
    }

    // The item of that name in the inventory, picked up first when it lies in the sub-scene.
    boost::shared_ptr<Item> TakeFrom(TakeUseGamesBase& location, const TakeUseGamesBase::sSubGame& subGame,
                                     const std::string& name)
    {
        if (const boost::shared_ptr<Item> lying = LyingIn(subGame, name))
        {
            location.PickUpItem(lying);
            Updates(100);
        }
        return CarriedBy(location, name);
    }

    // The item taken from the inventory into the hand and dropped on the object, as the click
    // road applies a held item; true when the object or the scene took it.
    static bool DropOn(TakeUseGamesBase& location, const boost::shared_ptr<Item>& item,
                       const boost::shared_ptr<ActiveObject>& object)
    {
        if (!item || !object || !location.PickUpItem(item) || location.GetHeldItem() != item)
            return false;
        const Plox::PloxVector2 at = object->GetTransform()->GetAbsolutePosition();
        item->MoveTo(at.x, at.y);
        return location.ApplyHeldItem();
    }

    // The message the location shows now, "" when none.
    // The words the location shows for a text id (see TextOfId): a test names a shown text by its
    // id and compares words.
    std::wstring TextOf(const GamesBase& location, const std::string& id,
                        const char* recordField = "Hint") const
    {
        return TextOfId(*app, &location, id, recordField);
    }

    // The words of a scene text of that sub-scene, where a handler reads another sub-scene's.
    static std::wstring TextIn(const TakeUseGamesBase::sSubGame& subGame, const std::string& id)
    {
        std::wstring text;
        EXPECT_TRUE(SceneTextOfId(subGame.mScene.get(), id, text)) << "no scene text " << id;
        return text;
    }

    static std::wstring Message(const GamesBase& location)
    {
        return location.IsMessageShowing() ? location.GetMessageHint()->GetText() : std::wstring();
    }

    // The location's state saved, the location left and let go, the log emptied for what comes next.
    template <class Location> void SaveAndLeave(boost::shared_ptr<Location>& location)
    {
        location->SaveProgress();
        app->PopScreen();
        location.reset();
        log.clear();
    }

    // The location's saved record read back both ways: `set` gives every member of the record a
    // value (pass true: one way, pass false: every flag the other way and other numbers), the
    // state is saved, and a new location of the same player reads it; `check` expects each value
    // back. A member that the save or the load leaves out keeps the value its set-up gave it,
    // which differs from what was saved in one pass or the other.
    template <class Location, class Enter, class Set, class Check>
    void ExpectRecordReadBackBothWays(const Enter& enter, const Set& set, const Check& check)
    {
        for (const bool pass : {true, false})
        {
            SCOPED_TRACE(pass ? "first pass" : "second pass, every flag inverted");
            boost::shared_ptr<Location> location = enter();
            ASSERT_TRUE(location);
            set(*location, pass);
            SaveAndLeave(location);
            const boost::shared_ptr<Location> back = enter();
            ASSERT_TRUE(back);
            EXPECT_TRUE(Logged("Wczytano stan gry!")) << LogText();
            check(*back, pass);
            app->PopScreen();
        }
    }

    // A state the location never writes is refused: `forge` spoils a freshly entered location
    // (and sets something a fresh start would not have), the state is saved, and a new location of
    // the same player, entered and updated, logs the damaged file and starts fresh, which `check`
    // sees. The state file is removed after.
    template <class Location, class Enter, class Forge, class Check>
    void ExpectAForgedStateRefused(const Enter& enter, const Forge& forge, int updates, const Check& check)
    {
        boost::shared_ptr<Location> location = enter();
        ASSERT_TRUE(location);
        forge(*location);
        SaveAndLeave(location);
        const boost::shared_ptr<Location> back = enter();
        ASSERT_TRUE(back);
        Updates(updates);
        EXPECT_TRUE(Logged("uszkodzony plik")) << LogText();
        check(*back);
        app->PopScreen();
        std::filesystem::remove(LocationStateFilePath(profile->GetFileName()));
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

    boost::shared_ptr<Plox::Widget> bottom{new RecordingScreen};
    boost::shared_ptr<PlayerProfile> profile;
    std::vector<std::string> log;

private:
    const TakeUseGamesBase* mLastChecked = nullptr;
    std::vector<std::pair<const TCommand*, std::size_t>> mLastCheckedCommands;
    std::vector<std::string> mGroups;
    std::string msProfilePrefix;
};

// One row of a location's hint list as its text gives it: the kind, id, sub-scene (an index into
// the location's scenes), item or object, use target, count (a location hint has no id or count)
// and condition (as ConditionText reads it; "" for none).
enum class HintKind
{
    Pick,
    Use,
    Click,
    Location,
};
struct TextHintRow
{
    HintKind kind;
    int id;
    int subScene;
    const char* name;
    const char* target;
    int count;
    const char* condition;
};

// The location's hints from the one at `from` on (those before it are made elsewhere), in order,
// against the text's rows.
inline void ExpectHintList(const TakeUseGamesBase& location, const std::vector<const Scene*>& scenes,
                           const TextHintRow* first, const TextHintRow* last, std::size_t from = 0)
{
    const auto& hints = location.GetHints();
    ASSERT_EQ(hints.size(), from + std::size_t(last - first));
    for (std::size_t i = 0; i < std::size_t(last - first); ++i)
    {
        const TextHintRow& row = first[i];
        const auto& hint = hints[from + i];
        SCOPED_TRACE("row " + std::to_string(i + 1));
        EXPECT_EQ(hint->GetScene(), scenes.at(std::size_t(row.subScene)));
        switch (row.kind)
        {
        case HintKind::Pick:
        {
            const auto* pick = dynamic_cast<const TakeUseGamesBase::cPickHint*>(hint.get());
            ASSERT_NE(pick, nullptr);
            EXPECT_EQ(pick->msName, row.name);
            break;
        }
        case HintKind::Use:
        {
            const auto* use = dynamic_cast<const TakeUseGamesBase::cUseHint*>(hint.get());
            ASSERT_NE(use, nullptr);
            EXPECT_EQ(use->msItem, row.name);
            EXPECT_EQ(use->msTarget, row.target);
            break;
        }
        case HintKind::Click:
        {
            const auto* click = dynamic_cast<const TakeUseGamesBase::cClickHint*>(hint.get());
            ASSERT_NE(click, nullptr);
            EXPECT_EQ(click->msName, row.name);
            break;
        }
        case HintKind::Location:
        {
            const auto* way = dynamic_cast<const TakeUseGamesBase::cLocationHint*>(hint.get());
            ASSERT_NE(way, nullptr);
            EXPECT_EQ(way->msExit, row.name);
            break;
        }
        }
        if (row.kind != HintKind::Location)
        {
            EXPECT_EQ(hint->GetId(), row.id);
            EXPECT_EQ(hint->GetCount(), row.count);
        }
        EXPECT_EQ(ConditionText(hint->GetCondition()), ConditionText(row.condition));
    }
}

// A record's flags all set to the value, and expected back all with it.
inline void SetFlags(const std::vector<bool*>& flags, bool value)
{
    for (bool* flag : flags)
        *flag = value;
}
inline void ExpectFlags(const std::vector<bool*>& flags, bool value)
{
    for (std::size_t i = 0; i < flags.size(); ++i)
        EXPECT_EQ(*flags[i], value) << "flag " << i;
}

// A record's numbers set to the values (one each, in order), and expected back.
inline void SetNumbers(const std::vector<int*>& numbers, const int* values)
{
    for (std::size_t i = 0; i < numbers.size(); ++i)
        *numbers[i] = values[i];
}
inline void ExpectNumbers(const std::vector<int*>& numbers, const int* values)
{
    for (std::size_t i = 0; i < numbers.size(); ++i)
        EXPECT_EQ(*numbers[i], values[i]) << "number " << i;
}

// An object's two texts: its click text (shown as a message when it is clicked, "Hint" in its
// record) and its hover text (shown beside the pointer while it is over the object, "Context").
enum class ObjectText
{
    Click,
    Hover,
};
// The two fields as a table's rows name them.
inline constexpr ObjectText kClick = ObjectText::Click;
inline constexpr ObjectText kHover = ObjectText::Hover;

// One object's text after a step of a location's script: the words (TextOf looks them up by
// their id), or empty.
struct ObjectTextRow
{
    const char* object;
    ObjectText field;
    std::wstring text;
};

// Each row's object (found by `find`) shows the row's text in the row's field after `step`.
template <class Find>
void ExpectObjectTexts(const std::string& step, const Find& find, std::initializer_list<ObjectTextRow> rows)
{
    for (const ObjectTextRow& row : rows)
    {
        const std::string field = row.field == ObjectText::Click ? "click text" : "hover text";
        const auto object = find(std::string(row.object));
        if (!object)
        {
            ADD_FAILURE() << step << ": no object " << row.object;
            continue;
        }
        EXPECT_EQ(row.field == ObjectText::Click ? object->mwsHint : object->mwsContext, row.text)
            << step << ": the " << field << " of " << row.object;
    }
}

} // namespace GameAppTest
