#pragma once

// A player at the real application on the sample data, with what every location's player steps
// need: the screen on top and the message it shows, the location's things by name, the inventory,
// an item carried by the pointer from its cell to a thing, the in-game menu's quit. Every action
// is a mouse or key event through the window (see PlayerFixture); the stage functions of the
// locations (one per location, in story order) take this fixture, so the story test plays them one
// after another and each location's own tests can play its stage alone.
#include "framework/base/StringHelpers.h"
#include "framework/graphics/DrawnPictureLog.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/scene/Clip.h"
#include "framework/scene/TFader.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TParticleControler.h"
#include "framework/scene/TRenderableString.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/ActiveObject.h"
#include "game/core/AppScreenHost.h"
#include "game/core/GamesBase.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/NewTrophyQueue.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/OverlayScreens.h"
#include "game/core/PointingHint.h"
#include "game/core/TWidgetFader.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/OverlayScreenFactory.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/app/PlayerTestSupport.h"
#include "tests/game/app/ScreenLayout.h"
#include "tests/game/app/TextsById.h"
#include "tests/game/locations/ClickableThings.h"
#include "tests/game/story/RepaintCheck.h"
#include "tests/game/story/StoryLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace Story
{

class StoryPlayer : public GameAppTest::PlayerFixture
{
public:
    // The player's hands, for stage functions outside the fixture.
    using PlayerFixture::ClickGameAt;
    using PlayerFixture::ClickInWindow;
    using PlayerFixture::ClickMenuButton;
    using PlayerFixture::CreateFirstPlayer;
    using PlayerFixture::DrawnFrame;
    using PlayerFixture::HoverGameAt;
    using PlayerFixture::Menu;
    using PlayerFixture::MiddleOf;
    using PlayerFixture::MoveInWindow;
    using PlayerFixture::Play;
    using PlayerFixture::PlayUntil;
    using PlayerFixture::PressKey;
    using PlayerFixture::StartToMenu;
    using PlayerFixture::TakesClicks;
    using PlayerFixture::Type;
    using PlayerFixture::WhereToClick;

    GameApp& App() const { return *app; }

    void SetUp() override
    {
        PlayerFixture::SetUp();
        // The story checks the game's state and the frames it asks for (DrawnFrame): the loop
        // paints one frame in five it would paint.
        if (app)
        {
            app->framesPerPaint = 5;
            CheckRepaintsAgainstWholeRepaints(*app);
        }
        // The player sees as a player sees: each thing is clicked where its picture is drawn.
        checksDrawnClicks = true;
    }
    // Every story test, a location's or the whole story's, fails on the log lines the whole story
    // fails on (ExpectACleanLog), those its program wrote since the test last read the log; a test
    // that played updates and left no log fails too (its lines went nowhere a check could read).
    // (A test that played nothing has no log of its own: one an earlier test left is not its.)
    void TearDown() override
    {
        // A location the player has left ends its visit; one still on top was not played out.
        if (app && !mVisited.empty() && (Location() == nullptr || Location()->GetClassName() != mVisited))
            EndTheVisit();
        if (app)
            Plox::WaitForGroupLoader();
        if (UpdatesPlayed() > 0)
            ExpectACleanLog();
        GameAppTest::PlayerFixture::TearDown();
    }

    // --- what the player sees ---
    GamesBase* Top() const { return dynamic_cast<GamesBase*>(app->GetTopScreen()); }
    bool TopIs(const char* className) const
    {
        return Top() != nullptr && std::strcmp(Top()->GetClassName(), className) == 0;
    }
    // The location (or any screen with objects and an inventory) on top, null otherwise.
    TakeUseGamesBase* Location() const { return dynamic_cast<TakeUseGamesBase*>(app->GetTopScreen()); }
    TMenuWidget* Hud() const { return Top() != nullptr ? dynamic_cast<TMenuWidget*>(Top()->GetHud().get()) : nullptr; }
    // The text of the message or message box on top, "" when none shows.
    std::wstring Shown() const
    {
        GamesBase* screen = Top();
        if (screen == nullptr)
            return L"";
        if (screen->IsMessageBoxShowing())
            return screen->GetMessageBoxHint()->GetText();
        if (screen->IsMessageShowing())
            return screen->GetMessageHint()->GetText();
        return L"";
    }
    bool WaitForText(const std::wstring& text, float seconds)
    {
        if (!PlayUntil([this, text] { return Shown() == text; }, seconds))
            return false;
        ExpectPointingPicturesClearOfMessage();
        return true;
    }
    // A tutorial's arrow sets its frame and its picture of the mouse beside the message it points
    // for: they and the arrow, wherever it bobs to, must leave every line of the message readable.
    // The arrow and its plate leave the name or the words of the thing it points at readable too.
    // Looked at when the player has waited for a message and before each click, once for each
    // message and place and point of the arrows (again while the arrow is not drawn yet, at the
    // start of its fade), and judged once the named pictures under the points lie still, as a
    // player reads them (a board dropping into place carries its names under the arrow and on).
    void ExpectPointingPicturesClearOfMessage()
    {
        std::wstring message;
        std::vector<ScreenLayout::ArrowAim> aims;
        const std::wstring seen = PointingShown(message, aims);
        if (aims.empty() || mPointingLookedAt.count(seen) > 0)
            return;
        ScreenLayout::DrawnScreen drawn = ScreenLayout::DrawnPicturesAndTexts(*app);
        const bool arrowDrawn = std::any_of(drawn.pictures.begin(), drawn.pictures.end(), [](const Plox::DrawnPicture& picture)
                                            { return picture.name.find("IMAGE_ARROW.png") != std::string::npos; });
        if (!arrowDrawn)
            return;
        static const ScreenLayout::NameList names =
            ScreenLayout::ReadNameList(GameAppTest::SampleDataFolder() + "/PictureNames.txt");
        WaitForPointedPicturesToLieStill(drawn, names, aims);
        // Gone or moved on meanwhile, or the message's lines not drawn yet (they fade in): the next
        // look judges what shows then.
        std::wstring messageNow;
        std::vector<ScreenLayout::ArrowAim> aimsNow;
        if (PointingShown(messageNow, aimsNow) != seen || !ScreenLayout::LinesDrawn(drawn.texts, message))
            return;
        mPointingLookedAt.insert(seen);
        for (const std::string& fault : ScreenLayout::PointingOverMessage(drawn, aims, message))
            ADD_FAILURE() << "the tutorial's message: " << fault;
        for (const std::string& fault : ScreenLayout::ArrowFaults(drawn, names, aims, message))
            ADD_FAILURE() << "the tutorial \"" << Plox::ToNarrow(message) << "\": " << fault;
    }
    // The message on top and the arrows that show with it (where each comes from and aims at), and
    // a key that tells them apart; no arrows when no message shows.
    std::wstring PointingShown(std::wstring& message, std::vector<ScreenLayout::ArrowAim>& aims) const
    {
        GamesBase* top = Top();
        message = Shown();
        aims.clear();
        if (top == nullptr || message.empty())
            return message;
        std::wstring seen = message;
        for (const boost::shared_ptr<PointingHint>& arrow : {top->GetPointerArrow(), top->GetHintArrow()})
            if (arrow && arrow->IsShowing())
            {
                aims.push_back({{arrow->GetAnchorX(), arrow->GetAnchorY()}, {arrow->GetTargetX(), arrow->GetTargetY()}});
                seen += L"|" + std::to_wstring(int(arrow->GetAnchorX())) + L"," + std::to_wstring(int(arrow->GetAnchorY())) +
                        L">" + std::to_wstring(int(arrow->GetTargetX())) + L"," + std::to_wstring(int(arrow->GetTargetY()));
            }
        return seen;
    }
    // Plays on until the named pictures under the points the arrows aim at lie still, in the same
    // places 50 ms on (2 s at most), and the screen as then drawn.
    void WaitForPointedPicturesToLieStill(ScreenLayout::DrawnScreen& drawn, const ScreenLayout::NameList& names,
                                          const std::vector<ScreenLayout::ArrowAim>& aims)
    {
        constexpr int kStillFor = 5;
        std::string places = NamedPicturesUnder(drawn, names, aims);
        for (int update = 0; update < 200 && !app->IsShutdown();)
        {
            for (int i = 0; i < kStillFor; ++i, ++update)
                PlayOneUpdate();
            drawn = ScreenLayout::DrawnPicturesAndTexts(*app);
            std::string now = NamedPicturesUnder(drawn, names, aims);
            if (now == places)
                break;
            places = std::move(now);
        }
    }
    // The named pictures drawn over any of the points the arrows aim at, each with where it lies,
    // in drawing order: what an arrow points at, still or on the move.
    static std::string NamedPicturesUnder(const ScreenLayout::DrawnScreen& drawn, const ScreenLayout::NameList& names,
                                          const std::vector<ScreenLayout::ArrowAim>& aims)
    {
        std::string places;
        for (const Plox::DrawnPicture& picture : drawn.pictures)
        {
            if (picture.name.find("IMAGE_ARROW") != std::string::npos ||
                ScreenLayout::FindName(names, picture.name) == nullptr)
                continue;
            const Plox::TRect<float>& box = picture.bounds;
            for (const ScreenLayout::ArrowAim& aim : aims)
                if (aim.target.mX >= box.mX && aim.target.mY >= box.mY && aim.target.mX < box.mX + box.mWidth &&
                    aim.target.mY < box.mY + box.mHeight)
                {
                    places += picture.name + "@" + std::to_string(std::lround(box.mX)) + "," +
                              std::to_string(std::lround(box.mY)) + ";";
                    break;
                }
        }
        return places;
    }
    // The words the screen on top shows for a text id (its scene texts, else the string tables'):
    // the player reads words, so a step names a text by its id and compares those.
    std::wstring TextOf(const std::string& id) const { return GameAppTest::TextOfId(*app, Top(), id); }
    bool WaitForTextOf(const std::string& id, float seconds) { return WaitForText(TextOf(id), seconds); }
    std::string StackNames() const { return GameAppTest::ScreenStackNames(*app); }
    // The name the HUD's trophy popup shows, "" while no popup shows.
    std::wstring TrophyShown() const
    {
        TMenuWidget* hud = Hud();
        if (hud == nullptr || !hud->IsTemporarilyShown() || hud->GetClipTree() == nullptr)
            return L"";
        const auto name = hud->GetClipTree()->FindContentAs<Plox::TRenderableString>("_root.Trophy.TrophyName");
        return name ? name->GetText() : L"";
    }

    // --- the location's things, by name ---
    // A clickable thing of the sub-scene the location on top shows now.
    boost::shared_ptr<ActiveObject> Object(const std::string& name) const
    {
        TakeUseGamesBase* location = Location();
        if (location == nullptr || location->GetActiveSubGame() == nullptr)
            return {};
        for (const boost::shared_ptr<ActiveObject>& object : location->GetActiveSubGame()->mActiveObjects)
            if (object && object->GetName() == name)
                return object;
        return {};
    }
    boost::shared_ptr<Item> InInventory(const std::string& name) const
    {
        TakeUseGamesBase* location = Location();
        if (location == nullptr || !location->GetInventory())
            return {};
        const Inventory& inventory = *location->GetInventory();
        for (int group = 0; group < Inventory::kGroupCount; ++group)
            for (const boost::shared_ptr<Item>& item : inventory.GetGroup(group).mItems)
                if (item && item->msName == name)
                    return item;
        return {};
    }

    // --- the log ---
    // The game's log holds no line that tells of a fault a player meets (LogFaults): each such line
    // fails the test, named. The lines are read from where the last look left off (a program
    // started again begins its log anew: LogBegunAnew).
    void ExpectACleanLog() { mLogReadTo = ExpectACleanLog(LogPath(), mLogReadTo); }
    // A location a test enters by its name from the main menu (no hand-over, no resume) reads the
    // state file the location played last saved, and its class check refuses that state: the
    // refusal into `location` is the jump's. Every other fault line since the last look fails the
    // test, as ExpectACleanLog's do.
    void ExpectACleanLogAfterAJumpTo(const std::string& location)
    {
        std::ifstream file(LogPath(), std::ios::binary);
        const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::string jumpsRefusal = "' do klasy '" + location + "' !";
        for (const std::string& fault : LogFaults(log, std::size_t(mLogReadTo)))
            if (fault.find("próba załadowania stanu z '") == std::string::npos ||
                fault.find(jumpsRefusal) == std::string::npos)
                ADD_FAILURE() << "the log tells of a fault: " << fault;
        mLogReadTo = log.size();
    }
    // Passes what the log holds now (faults a test planted on purpose and has seen).
    void NoteLogReadToItsEnd()
    {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(LogPath(), error);
        mLogReadTo = error ? 0 : size;
    }
    // The program was started again: its log is a new file, read from its start.
    void LogBegunAnew() { mLogReadTo = 0; }
    // The program's log in the user data folder.
    std::string LogPath() const { return GetUserDataDir() + "LogFile.txt"; }
    // Checks the log at `path` from byte `from` on; where it was read to.
    static std::uintmax_t ExpectACleanLog(const std::string& path, std::uintmax_t from = 0)
    {
        std::ifstream file(path, std::ios::binary);
        EXPECT_TRUE(file) << "no log at " << path;
        if (!file)
            return from;
        const std::string log((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::vector<std::string> faults = LogFaults(log, std::size_t(from));
        for (std::size_t i = 0; i < faults.size() && i < 40; ++i)
            ADD_FAILURE() << "the log tells of a fault: " << faults[i];
        return log.size();
    }

    // --- what is drawn ---
    // Every item the inventory holds shows in its cell: the front item of each cell is drawn, in
    // the frame a player sees, over its cell's middle in the strip at the foot of the screen (the
    // place a player clicks to take it), and lies inside its cell (a picture wider than a cell
    // would cover the next cell's item).
    void ExpectInventoryDrawn(const std::string& where)
    {
        TakeUseGamesBase* location = Location();
        ASSERT_NE(location, nullptr) << where << ": no location on top";
        const boost::shared_ptr<Inventory> inventory = location->GetInventory();
        ASSERT_TRUE(inventory) << where;
        const std::vector<Plox::DrawnPicture> drawn = ScreenLayout::DrawnPictures(*app);
        for (int group = 0; group < Inventory::kGroupCount; ++group)
        {
            const auto& items = inventory->GetGroup(group).mItems;
            if (items.empty() || !items.front() || !items.front()->mpIconImage ||
                items.front()->mpIconImage->GetImage() == nullptr)
                continue;
            const Item& item = *items.front();
            const std::string icon = item.mpIconImage->GetImage()->mName;
            const Plox::PloxVector2 cell = inventory->GetSlotCentre(group);
            EXPECT_GE(cell.y, 640.0f) << where << ": the cell of " << item.msName << " lies at " << cell.x << ","
                                      << cell.y << ", not in the strip at the foot of the screen";
            const auto shown = std::find_if(drawn.begin(), drawn.end(),
                                            [&](const Plox::DrawnPicture& picture)
                                            {
                                                const auto& d = picture.destination;
                                                return picture.name == icon && !picture.turned && d.mX <= cell.x &&
                                                       cell.x <= d.mX + d.mWidth && d.mY <= cell.y &&
                                                       cell.y <= d.mY + d.mHeight;
                                            });
            if (shown == drawn.end())
            {
                ADD_FAILURE() << where << ": " << item.msName << " (" << icon << ") is in cell " << group
                              << " of the inventory but not drawn over it at " << cell.x << "," << cell.y;
                continue;
            }
            constexpr float kSlack = 0.5f;
            const Plox::TRect<float> box = inventory->GetCellBox(group);
            const Plox::TRect<float>& d = shown->destination;
            EXPECT_TRUE(d.mX >= box.mX - kSlack && d.mY >= box.mY - kSlack &&
                        d.mX + d.mWidth <= box.mX + box.mWidth + kSlack &&
                        d.mY + d.mHeight <= box.mY + box.mHeight + kSlack)
                << where << ": " << item.msName << " (" << icon << ") is drawn at " << Describe(d)
                << ", out of its cell " << group << " at " << Describe(box);
        }
    }

    // --- what the player does ---
    // A click away from the HUD and the middle of the screen, as a player closes a message.
    void ClickAside()
    {
        ExpectPointingPicturesClearOfMessage();
        ClickGameAt(900, 120);
        Play(0.3f);
    }
    // The files of the pictures a thing of a scene shows as its own: an item its current picture,
    // any other thing the pictures of its clip and the clips in it (a thing drawn by another clip
    // has none of its own here; the click finds the picture over it).
    static std::vector<std::string> OwnPictures(const BaseObject& thing) { return GameAppTest::OwnPicturesOf(thing); }
    // The pictures of the item the pointer carries (none while the hand is empty).
    std::vector<std::string> HeldPictures() const
    {
        TakeUseGamesBase* location = Location();
        if (location == nullptr || !location->GetHeldItem())
            return {};
        return OwnPictures(*location->GetHeldItem());
    }
    // Where a player clicks the thing: the middle of its picture (WhereToClick), what the pointer
    // carries passed over. The click reaches the thing through its own button, through an icon on
    // it that takes its clicks for it (a minigame's pointer, which runs the thing's own click), and,
    // for an item dropped on it (`dropping`), wherever the thing holds the point: an item dropped on
    // things that lie one on another is offered to each in turn, the item the pointer carries
    // taking the press.
    Plox::PloxVector2 WhereToClickThing(const BaseObject& thing, const std::string& name, bool dropping = false,
                                        bool refused = false)
    {
        LookAtTheClickableThings();
        if (!thing.GetButton())
        {
            ADD_FAILURE() << name << " takes no clicks";
            return thing.GetTransform()->GetAbsolutePosition();
        }
        ClickTarget target;
        target.name = name;
        target.ownPictures = OwnPictures(thing);
        // What the pointer carries is passed over, unless the thing shows the same picture (an
        // item of a name the hand holds too).
        for (const std::string& file : HeldPictures())
            if (std::find(target.ownPictures.begin(), target.ownPictures.end(), file) == target.ownPictures.end())
                target.ignoredPictures.push_back(file);
        // A bat flying across the screen is no mark on the thing it passes: it flies on, and a
        // click where it is reaches what lies under it.
        target.ignoredPictures.push_back("IMAGE_NETOPEREK");
        target.refused = refused;
        const Plox::Widget* button = thing.GetButton().get();
        const std::vector<const Plox::Widget*> standIns = StandInsOf(thing);
        const auto* object = dynamic_cast<const ActiveObject*>(&thing);
        // The item the pointer carries lies under the pointer: a click through it reaches what lies
        // under it there.
        const Plox::Widget* held = HeldButton();
        const Plox::TRect<int> area = ClickAreaOf(*button);
        target.reaches = [button, standIns, object, dropping, held, area](const Plox::Widget* under,
                                                                          const Plox::PloxVector2& at)
        {
            if (IsWithin(under, *button) || std::find(standIns.begin(), standIns.end(), under) != standIns.end())
                return true;
            if (under != nullptr && under == held && Holds(area, int(at.x), int(at.y)))
                return true;
            return dropping && object != nullptr && object->ContainsPoint(at.x, at.y);
        };
        const Plox::PloxVector2 at = WhereToClick(*button, target);
        if (!refused)
        {
            ExpectNoStandingMessageOver(*button, target);
            mThings.Answered(target.ownPictures);
            ExpectDrawnToBeClicked(thing, name, target);
        }
        return at;
    }
    // A thing of a location that a player clicks, or uses an item on, shows as a thing to click
    // where it is clicked (GameAppTest::NotDrawnToBeClicked): looked at once for each thing of each
    // sub-scene, an item in the inventory passed over. Its pictures took a click.
    void ExpectDrawnToBeClicked(const BaseObject& thing, const std::string& name, const ClickTarget& target)
    {
        TakeUseGamesBase* location = Location();
        if (!checksDrawnClicks || location == nullptr || !RegisteredLocationClass(location->GetClassName()) ||
            (dynamic_cast<const Item*>(&thing) != nullptr && !IsLyingHere(thing)))
            return;
        const std::string key = std::string(location->GetClassName()) + "#" +
                                std::to_string(location->GetActiveSubGameIndex()) + "#" + name;
        if (!mClickedThingsLookedAt.insert(key).second)
            return;
        std::string clicked;
        const std::string fault = GameAppTest::NotDrawnToBeClicked(
            ScreenLayout::DrawnPicturesAndTexts(*app), ClickAreaOf(*thing.GetButton()), target.ownPictures,
            target.ignoredPictures, &clicked);
        mThings.Answered({clicked});
        if (!fault.empty())
            ADD_FAILURE() << location->GetClassName() << ": " << name << " must be clicked, and " << fault;
    }
    // Whether the item lies in the sub-scene shown (not in the inventory or the hand).
    bool IsLyingHere(const BaseObject& thing) const
    {
        TakeUseGamesBase* location = Location();
        if (location == nullptr || location->GetActiveSubGame() == nullptr || !location->GetActiveSubGame()->mObjects)
            return false;
        for (const auto& object : location->GetActiveSubGame()->mObjects->GetObjects())
            if (object.get() == &thing)
                return true;
        return false;
    }
    // Before the player clicks a thing of a location, a look at its sub-scene's things
    // (GameAppTest::ClickableThingsLooker), once for each state of the things (the sub-scene, and
    // which things are switched on and take clicks) while no message, popup or fade lies over the
    // whole screen and no tutorial lets only the thing it points at take clicks. A thing that takes
    // a click where nothing is drawn fails the test at once; a picture drawn to be clicked that took
    // no click at any look of the visit fails it once the player has left the location (for the
    // next location, or at the test's end).
    void LookAtTheClickableThings()
    {
        TakeUseGamesBase* location = Location();
        if (location == nullptr || !RegisteredLocationClass(location->GetClassName()))
            return;
        if (location->GetClassName() != mVisited)
            EndTheVisit();
        mVisited = location->GetClassName();
        if (location->GetActiveSubGame() == nullptr || !location->IsSceneReady() || location->IsPaused() ||
            app->GetWidgetManager()->mExclusiveMouse ||
            GameAppTest::CoversTheScreen(*location, app->GetWidgetManager()->WidgetAtPoint(512, 300, nullptr, nullptr)))
            return;
        std::string state = mVisited + "#" + std::to_string(location->GetActiveSubGameIndex());
        for (const boost::shared_ptr<ActiveObject>& object : location->GetActiveSubGame()->mActiveObjects)
            if (object)
                state += "|" + object->GetName() + (object->mbActive ? "+" : "-") +
                         (object->GetButton() && TakesClicks(*object->GetButton()) ? "+" : "-");
        if (!mThingsLookedAt.insert(state).second)
            return;
        const ScreenLayout::DrawnScreen drawn = ScreenLayout::DrawnPicturesAndTexts(*app);
        std::vector<std::string> faults = mThings.Look(*app, *location, drawn, HeldPictures());
        for (const std::string& fault : GameAppTest::ClickedLabelFaults(*app, *location, drawn, SampleNames()))
            faults.push_back(fault);
        for (const std::string& fault : faults)
            if (mThingFaultsTold.insert(fault).second)
                ADD_FAILURE() << mVisited << ": " << fault;
    }
    // Before the player clicks a widget that is no thing of a scene (a minigame's piece, a button, a
    // jewel of the memo board), a look at the labels of the pictures that take a click there
    // (GameAppTest::ClickedLabelFaults); before a thing is clicked they are looked at with the
    // location's things.
    void LookAtTheLabels()
    {
        GamesBase* top = Top();
        if (top == nullptr)
            return;
        for (const std::string& fault :
             GameAppTest::ClickedLabelFaults(*app, *top, ScreenLayout::DrawnPicturesAndTexts(*app), SampleNames()))
            if (mThingFaultsTold.insert(fault).second)
                ADD_FAILURE() << top->GetClassName() << ": " << fault;
    }
    // Where the sample pictures write their names (PictureNames.txt beside the packs).
    static const ScreenLayout::NameList& SampleNames()
    {
        static const ScreenLayout::NameList names =
            ScreenLayout::ReadNameList(GameAppTest::SampleDataFolder() + "/PictureNames.txt");
        return names;
    }
    // The visit of the location looked at last ends: each picture drawn to be clicked that took no
    // click at any look fails the test.
    void EndTheVisit()
    {
        for (const std::string& fault : mThings.NeverAnswered())
            ADD_FAILURE() << mVisited << ": " << fault << ", and at no time while the player was there";
        mThings = GameAppTest::ClickableThingsLooker();
        mVisited.clear();
    }
    // A message that stays up while the player clicks (a tutorial's, which names the piece to click
    // and which no click puts away) must leave that piece in sight: lying over the piece's picture
    // (a thing's own picture as drawn, else its click area), it fails the test, naming both. A
    // message that a click would close (its catcher, or a catcher over the whole screen, takes a
    // click on it) is put away first, as a player does (CloseWhatCovers).
    void ExpectNoStandingMessageOver(const Plox::Widget& widget, const ClickTarget& target)
    {
        GamesBase* top = Top();
        if (!checksDrawnClicks || top == nullptr || !top->IsMessageShowing())
            return;
        const Plox::TRect<float> box = top->GetHintRect();
        const Plox::TRect<int> area = ClickAreaOf(widget);
        Plox::TRect<float> piece(float(area.mX), float(area.mY), float(area.mWidth), float(area.mHeight));
        if (!target.ownPictures.empty())
        {
            const ScreenLayout::ThingPicture picture = ScreenLayout::FindThingPicture(
                ScreenLayout::DrawnPicturesAndTexts(*app), area, target.ownPictures, target.ignoredPictures);
            if (picture.found && picture.own)
                piece = picture.shown;
        }
        const Plox::TRect<float> both = piece.Intersection(box);
        if (both.mWidth <= 0.0f || both.mHeight <= 0.0f)
            return;
        const Plox::PloxVector2 middle = MiddleOf(box);
        const Plox::Widget* under =
            app->GetWidgetManager()->WidgetAtPoint(int(middle.x), int(middle.y), nullptr, nullptr);
        const bool clickCloses =
            under != nullptr && under != top &&
            ((under->mWidth >= 1024 && under->mHeight >= 768) ||
             ClickAreaOf(*under) == Plox::TRect<int>(int(box.mX), int(box.mY), int(box.mWidth), int(box.mHeight)));
        if (!clickCloses)
            ADD_FAILURE() << "the message " << testing::PrintToString(Shown()) << " drawn at " << Describe(box)
                          << " lies over " << (target.name.empty() ? std::string(typeid(widget).name()) : target.name)
                          << " drawn at " << Describe(piece) << ", which is clicked while the message stays up";
    }
    // Whether the point lies in the box.
    static bool Holds(const Plox::TRect<int>& box, int x, int y)
    {
        return x >= box.mX && x < box.mX + box.mWidth && y >= box.mY && y < box.mY + box.mHeight;
    }
    // The button of the item the pointer carries; null while the hand is empty.
    const Plox::Widget* HeldButton() const
    {
        TakeUseGamesBase* location = Location();
        return location != nullptr && location->GetHeldItem() ? location->GetHeldItem()->GetButton().get() : nullptr;
    }
    // The buttons that take a click for the thing: a pointer's icon centred on it that runs its
    // click.
    std::vector<const Plox::Widget*> StandInsOf(const BaseObject& thing) const
    {
        std::vector<const Plox::Widget*> standIns;
        const auto* object = dynamic_cast<const ActiveObject*>(&thing);
        TakeUseGamesBase* location = Location();
        if (object == nullptr || object->mOnClick.empty() || location == nullptr ||
            location->GetActiveSubGame() == nullptr)
            return standIns;
        const Plox::TRect<int> area = ClickAreaOf(*thing.GetButton());
        for (const boost::shared_ptr<ActiveObject>& other : location->GetActiveSubGame()->mActiveObjects)
        {
            if (!other || other.get() == object || !other->GetButton() || other->mOnClick.empty() ||
                other->mOnClick.target_type() != object->mOnClick.target_type())
                continue;
            // The icon lies on the thing, or its middle does (an icon taller or wider than the thing).
            const Plox::TRect<int> icon = ClickAreaOf(*other->GetButton());
            if (icon.Intersection(area) == icon ||
                Holds(area, icon.mX + icon.mWidth / 2, icon.mY + icon.mHeight / 2))
                standIns.push_back(other->GetButton().get());
        }
        return standIns;
    }

    // A click on a thing of the location where its picture is drawn. (The player keeps no hold on
    // the game's things while the game runs: a thing the game lets go of must go then, or the
    // object table gives the next new thing another number than in a run without the test.)
    void ClickObject(const std::string& name)
    {
        Plox::PloxVector2 at;
        {
            const boost::shared_ptr<ActiveObject> object = Object(name);
            ASSERT_TRUE(object) << name << " is not a thing of the scene shown";
            at = WhereToClickThing(*object, name);
        }
        ClickGameAt(at.x, at.y);
        Play(0.3f);
    }
    // A click on an item lying in the scene, or any thing of it, where its picture is drawn.
    void ClickThing(const BaseObject& thing)
    {
        const Plox::PloxVector2 at = WhereToClickThing(thing, thing.msName);
        ClickGameAt(at.x, at.y);
    }
    // The held item carried by the pointer in steps (as a real pointer's stream of moves does) to
    // where the thing's picture is drawn, and dropped there with a click.
    void CarryHeldItemTo(const BaseObject& target, float settle)
    {
        const Plox::PloxVector2 to = WhereToClickThing(target, target.msName, true);
        for (int step = 4; step >= 0; --step)
        {
            HoverGameAt(to.x + float(step * 8), to.y);
            Play(0.02f);
        }
        ClickGameAt(to.x, to.y);
        Play(settle);
    }
    // An item used as a player uses it: a click on it in the inventory picks it up, a click on
    // the thing drops it there.
    void UseItemOn(const std::string& itemName, const boost::shared_ptr<ActiveObject>& target)
    {
        // Only a weak hold on the item: the game may use it up (see ClickObject).
        const boost::weak_ptr<Item> item = InInventory(itemName);
        ASSERT_FALSE(item.expired()) << itemName << " is not in the inventory";
        ASSERT_TRUE(target);
        ExpectInventoryDrawn("before " + itemName + " is used");
        // The click goes to the middle of the item's picture in its cell.
        const Plox::PloxVector2 at = WhereToClickThing(*item.lock(), itemName);
        ClickGameAt(at.x, at.y);
        Play(0.3f);
        ASSERT_TRUE(!item.expired() && Location()->GetHeldItem() == item.lock())
            << itemName << " is not picked up; the click went to " << WidgetUnder(at.x, at.y);
        CarryHeldItemTo(*target, 0.5f);
    }
    // Escape (unless the in-game menu is open already), then the in-game menu's Exit and the
    // question's Yes, each clicked where it is drawn; the main menu comes back. `beforeYes` runs
    // just before the Yes (the save it makes) is clicked.
    void QuitThroughInGameMenu(const std::function<void()>& beforeYes = {})
    {
        TMenuWidget* hud = Hud();
        ASSERT_NE(hud, nullptr);
        if (!hud->IsVisible())
        {
            PressKey(27);
            Play(0.3f);
        }
        ASSERT_TRUE(hud->IsVisible()) << "Escape opens the in-game menu";
        ClickWidget(*hud->GetExitButton());
        Play(0.3f);
        ASSERT_TRUE(hud->GetYesButton()->GetHitWhenHidden()) << "a click on Exit asks whether to leave";
        if (beforeYes)
            beforeYes();
        ClickWidget(*hud->GetYesButton());
        ASSERT_TRUE(PlayUntil([this] { return Menu() != nullptr && Menu()->IsSetUp(); }, 10.0f))
            << "back on the main menu; the stack: " << StackNames();
        Play(0.5f);
    }

    // The thing of a scene that takes clicks through the widget (its button); null for any other
    // widget.
    static const BaseObject* ThingOf(const Plox::Widget* widget)
    {
        const auto* button = dynamic_cast<const Plox::ButtonWidget*>(widget);
        if (button == nullptr || button->GetId() < kObjectButtonIds)
            return nullptr;
        const BaseObject* thing = GetObjectById(unsigned(button->GetId() - kObjectButtonIds));
        return thing != nullptr && thing->GetButton().get() == button ? thing : nullptr;
    }
    // A click on a widget where its picture is drawn; a thing's button is clicked where the thing's
    // own picture is (WhereToClickThing), any other widget at the middle of what is drawn over it.
    void ClickWidget(const Plox::Widget& widget, const std::string& name = {})
    {
        const BaseObject* thing = ThingOf(&widget);
        if (thing == nullptr)
        {
            LookAtTheLabels();
            ClickTarget target;
            target.name = name;
            const Plox::PloxVector2 at = WhereToClick(widget, target);
            ExpectNoStandingMessageOver(widget, target);
            ClickGameAt(at.x, at.y);
            return;
        }
        const Plox::PloxVector2 at = WhereToClickThing(*thing, name.empty() ? thing->msName : name);
        ClickGameAt(at.x, at.y);
    }
    // A click meant to be refused (the widget takes none now: a piece the tutorial does not point
    // at), made where the widget is drawn, wherever the click lands.
    void ClickRefusedWidget(const Plox::Widget& widget, const std::string& name = {})
    {
        Plox::PloxVector2 at;
        if (const BaseObject* thing = ThingOf(&widget))
            at = WhereToClickThing(*thing, name.empty() ? thing->msName : name, false, true);
        else
        {
            ClickTarget target;
            target.name = name;
            target.refused = true;
            at = WhereToClick(widget, target);
        }
        ClickGameAt(at.x, at.y);
    }
    // A catcher over the whole screen lies over the widget's middle while a message or a trophy's
    // popup shows: the popup is put away, or the message closed by a click aside. Each time is
    // written out, naming the thing and the message, so a tutorial whose message covers the very
    // thing it points at shows in the log.
    bool CloseWhatCovers(const Plox::Widget& widget, const std::string& name) override
    {
        const Plox::PloxVector2 middle = MiddleOf(widget);
        const Plox::Widget* under =
            app->GetWidgetManager()->WidgetAtPoint(int(middle.x), int(middle.y), nullptr, nullptr);
        GamesBase* top = Top();
        if (under == nullptr || top == nullptr || under == top || under->mWidth < 1024 || under->mHeight < 768)
            return false;
        if (!TrophyShown().empty())
        {
            std::cout << "[ covered  ] " << name << ": a trophy's popup put away first" << std::endl;
            DismissTrophies();
            return true;
        }
        if (Shown().empty() && !top->IsMessageBoxShowing())
            return false;
        std::cout << "[ covered  ] " << name << ": the message " << testing::PrintToString(Shown())
                  << " closed first" << std::endl;
        ClickAside();
        return true;
    }
    // A widget, and the thing of a scene it takes clicks for, for failure messages.
    std::string DescribeWidget(const Plox::Widget* widget) const override
    {
        std::string described = PlayerFixture::DescribeWidget(widget);
        if (const BaseObject* thing = ThingOf(widget))
            described += " (the button of " + thing->msName + ")";
        else if (const TMenuWidget* hud = Hud(); hud != nullptr && widget != nullptr &&
                                                  widget == hud->GetTrophyCatcher().get())
            described += " (the trophy popup's catcher)";
        else if (hud != nullptr && widget != nullptr && widget == hud->GetInputBlocker().get())
            described += " (the HUD's input blocker)";
        else if (GamesBase* top = Top(); top != nullptr && widget != nullptr && widget->mWidth >= 1024 &&
                                           widget->mHeight >= 768 && widget != top)
            described += " (a catcher over the whole screen; message " + testing::PrintToString(Shown()) +
                         (top->IsMessageBoxShowing() ? ", a message box shown" : "") + ")";
        return described;
    }
    // The ids of the things' buttons begin here.
    static constexpr int kObjectButtonIds = 1000;

private:
    // How far the log has been read, in bytes.
    std::uintmax_t mLogReadTo = 0;
    // The messages, each with the places and points of its arrows, whose arrows have been looked at.
    std::set<std::wstring> mPointingLookedAt;
    // The states of the locations' things looked at, the faults told, the location visited and
    // what its looks found.
    std::set<std::string> mThingsLookedAt;
    std::set<std::string> mThingFaultsTold;
    std::string mVisited;
    GameAppTest::ClickableThingsLooker mThings;
    // The things of the locations' sub-scenes clicked, looked at as things to click.
    std::set<std::string> mClickedThingsLookedAt;

public:

    // What takes a click at a point of the game's picture, for failure messages.
    std::string WidgetUnder(float gameX, float gameY) const
    {
        Plox::Widget* under = app->GetWidgetManager()->WidgetAtPoint(int(gameX), int(gameY), nullptr, nullptr);
        if (under == nullptr)
            return "nothing";
        const Plox::Widget& widget = *under;
        const Plox::TPoint<int> at = widget.GetScreenPos();
        return std::string(typeid(widget).name()) + " at " + std::to_string(at.mX) + "," + std::to_string(at.mY) +
               " size " + std::to_string(widget.mWidth) + " x " + std::to_string(widget.mHeight);
    }

    // --- more of the player's hands ---
    // A right click where the picture shows a point of the game (it puts a held item back).
    void RightClickGameAt(float gameX, float gameY)
    {
        const Platform::Point at = DrawnAt(gameX, gameY);
        MoveInWindow(at.x, at.y);
        Platform::WindowEvent press;
        press.kind = Platform::WindowEventKind::MouseDown;
        press.button = Platform::kMouseButtonRight;
        press.buttons = Platform::kMouseStateRight;
        press.clicks = 1;
        press.x = at.x;
        press.y = at.y;
        Post(press);
        Play(0.03f);
        press.kind = Platform::WindowEventKind::MouseUp;
        press.buttons = 0;
        Post(press);
        Play(0.3f);
    }
    // A new player from the main menu into the camp, its scene ready, then `seconds` of play.
    void EnterTheCampAsANewPlayer(float seconds)
    {
        StartToMenu();
        CreateFirstPlayer("Ann");
        ClickMenuButton("_root.Menu.button1");
        ASSERT_TRUE(PlayUntil([this] { return TopIs("TLocationA") && Top()->IsSceneReady(); }, 60.0f))
            << "the camp did not come: " << StackNames();
        Play(seconds);
    }
    // How often `part` occurs in `text` (a line of the log, say).
    static int CountIn(const std::string& text, const std::string& part)
    {
        int count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++count;
        return count;
    }
    // The location states saved in a folder, by file name.
    static std::map<std::string, std::string> StateFilesIn(const std::filesystem::path& folder)
    {
        std::map<std::string, std::string> states;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".locsave")
            {
                std::ifstream file(entry.path(), std::ios::binary);
                states[entry.path().filename().string()] =
                    std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            }
        return states;
    }
    // Play on the main menu, which continues the saved game: the location comes back, its scene
    // built and ready.
    void ContinueFromMainMenu()
    {
        ASSERT_NE(Menu(), nullptr) << "not on the main menu; the stack: " << StackNames();
        ClickMenuButton("_root.Menu.button1");
        ASSERT_TRUE(PlayUntil(
            [this]
            {
                TakeUseGamesBase* location = Location();
                return location != nullptr && location->IsSceneReady() && location->GetActiveSubGame() != nullptr &&
                       location->GetActiveSubGame()->mScene->IsLoaded();
            },
            30.0f))
            << "the saved location did not come back; the stack: " << StackNames();
        Play(1.0f);
    }

    // --- the hint compass ---
    // Where the hint sparks of the sub-scene shown fly now.
    std::vector<Plox::PloxVector2> HintSparks() const
    {
        std::vector<Plox::PloxVector2> sparks;
        TakeUseGamesBase* location = Location();
        if (location == nullptr || location->GetActiveSubGame() == nullptr || !location->GetActiveSubGame()->mScene)
            return sparks;
        const auto root = location->GetActiveSubGame()->mScene->GetClipAs("_root");
        for (int i = 0; root && i < root->GetChildCount(); ++i)
        {
            const auto child = boost::dynamic_pointer_cast<Clip>(root->GetChild(i));
            if (child && boost::dynamic_pointer_cast<Plox::TParticleControler>(child->GetContent()))
                sparks.push_back(child->GetTransform()->GetAbsolutePosition());
        }
        return sparks;
    }
    // Waits, as a player does, until the compass has recharged, then clicks it; the sparks it
    // sent off, where they fly a moment later.
    std::vector<Plox::PloxVector2> AskTheCompass()
    {
        EXPECT_TRUE(PlayUntil([] { return TMenuWidget::GetHintRechargeTime() <= 0.0f; }, 61.0f))
            << "the compass did not recharge";
        const std::size_t before = HintSparks().size();
        TMenuWidget* hud = Hud();
        EXPECT_NE(hud, nullptr);
        if (hud == nullptr)
            return {};
        ClickWidget(*hud->GetHintButton());
        Play(0.05f);
        std::vector<Plox::PloxVector2> sparks = HintSparks();
        sparks.erase(sparks.begin(), sparks.begin() + std::ptrdiff_t(std::min(before, sparks.size())));
        return sparks;
    }
    // Whether the point lies on the drawn picture: an upright one by its box, a turned one by the
    // circle inside its box (on the picture however it is turned).
    static bool OnPicture(const Plox::DrawnPicture& picture, Plox::PloxVector2 point)
    {
        if (!picture.turned)
        {
            const Plox::TRect<float>& box = picture.destination;
            return point.x >= box.mX && point.x < box.mX + box.mWidth && point.y >= box.mY &&
                   point.y < box.mY + box.mHeight;
        }
        const Plox::TRect<float>& box = picture.bounds;
        const float radius = std::min(picture.source.mWidth, picture.source.mHeight) / 2.0f;
        return std::hypot(point.x - (box.mX + box.mWidth / 2.0f), point.y - (box.mY + box.mHeight / 2.0f)) <=
               radius;
    }
    // The screen's pointing arrow (a tutorial message's) shows the player the compass: the point it
    // aims at and its tip, as this frame draws it, lie on the compass's picture, and nothing drawn
    // after the compass but its own rims and the arrow lies over it (the message, the mouse
    // picture at the arrow's tail).
    void ExpectTheArrowOnTheCompass(const std::string& where)
    {
        GamesBase* screen = Top();
        ASSERT_NE(screen, nullptr) << where;
        const boost::shared_ptr<PointingHint>& pointer = screen->GetPointerArrow();
        ASSERT_TRUE(pointer && pointer->IsShowing()) << where << ": no arrow points";
        // The arrow fades in: the player looks once it is fully there.
        ASSERT_TRUE(PlayUntil(
            [&pointer] { return pointer->IsShowing() && pointer->GetTimer()->GetAlpha() >= 255; }, 2.0f))
            << where << ": the arrow does not come up whole";
        const ScreenLayout::DrawnScreen drawn = ScreenLayout::DrawnPicturesAndTexts(*app);
        const auto find = [&drawn](const std::string& id)
        {
            for (std::size_t i = 0; i < drawn.pictures.size(); ++i)
                if (drawn.pictures[i].name.find("\\" + id + ".png") != std::string::npos)
                    return int(i);
            return -1;
        };
        const int compassIndex = find("IMAGE_GUI_COMPASS");
        const int arrowIndex = find("IMAGE_ARROW");
        ASSERT_GE(compassIndex, 0) << where << ": the compass is not drawn";
        ASSERT_GE(arrowIndex, 0) << where << ": the arrow is not drawn";
        const Plox::DrawnPicture& compass = drawn.pictures[std::size_t(compassIndex)];
        const Plox::DrawnPicture& arrow = drawn.pictures[std::size_t(arrowIndex)];
        const Plox::PloxVector2 target(pointer->GetTargetX(), pointer->GetTargetY());
        const std::string compassAt = "compass at " + Describe(compass.bounds);
        EXPECT_TRUE(OnPicture(compass, target)) << where << ": the arrow points at (" << target.x << ", "
                                                << target.y << "), off the " << compassAt;
        // The arrow is drawn turned along the line from its anchor to the point, its middle on
        // that line, and bobs along it: where the bob brings it nearest, its tip (which stops
        // short of the point, off the name written there) lies on the compass.
        Plox::PloxVector2 axis(target.x - pointer->GetAnchorX(), target.y - pointer->GetAnchorY());
        axis = axis / axis.Length();
        const Plox::PloxVector2 middle(arrow.bounds.mX + arrow.bounds.mWidth / 2.0f,
                                       arrow.bounds.mY + arrow.bounds.mHeight / 2.0f);
        const Plox::PloxVector2 fromPoint = middle - target;
        const float before = -(fromPoint.x * axis.x + fromPoint.y * axis.y);
        const float aside = fromPoint.x * axis.y - fromPoint.y * axis.x;
        EXPECT_TRUE(std::abs(aside) < 2.0f && before > ScreenLayout::kArrowNearest - 2.0f &&
                    before < ScreenLayout::kArrowFarthest + 2.0f)
            << where << ": the arrow's middle is drawn at (" << middle.x << ", " << middle.y
            << "), off its line to the point or out of its bob";
        const Plox::PloxVector2 tip =
            target + axis * (ScreenLayout::ArrowTipAhead(arrow) - ScreenLayout::kArrowNearest);
        EXPECT_TRUE(OnPicture(compass, tip)) << where << ": the arrow's tip comes no nearer than (" << tip.x
                                             << ", " << tip.y << "), off the " << compassAt;
        // The compass's own pictures drawn over it: its glows, the charged hint's rim, the
        // recharge's segments.
        const std::vector<std::string> own = {"\\IMAGE_GUI_HINT_", "\\IMAGE_GUI_COMPASS_LOAD_"};
        for (const Plox::TPoint<float>& point : ScreenLayout::QuarterMiddles(compass.bounds))
            EXPECT_FALSE(ScreenLayout::CoveredLater(drawn, compassIndex, point, own))
                << where << ": the " << compassAt << " is covered at (" << point.mX << ", " << point.mY
                << ")";
        for (const ScreenLayout::TextBox& text : drawn.texts)
        {
            const Plox::TRect<float> box(float(text.box.mX), float(text.box.mY), float(text.box.mWidth),
                                         float(text.box.mHeight));
            const Plox::TRect<float> both = box.Intersection(compass.bounds);
            EXPECT_FALSE(text.text == Shown() && both.mWidth > 0.0f && both.mHeight > 0.0f)
                << where << ": the message " << ScreenLayout::Describe(text) << " lies on the " << compassAt;
        }
    }
    // Whether a spark flies within `distance` of the thing.
    static bool SparkNear(const std::vector<Plox::PloxVector2>& sparks, const BaseObject& thing, float distance)
    {
        const Plox::PloxVector2 at = thing.GetTransform()->GetAbsolutePosition();
        for (const Plox::PloxVector2& spark : sparks)
            if (std::hypot(spark.x - at.x, spark.y - at.y) <= distance)
                return true;
        return false;
    }

    // --- trophies ---
    // A trophy's popup put away by clicks on it (up to three in a row), each after a look at it.
    void PutAwayTrophyPopup()
    {
        for (int i = 0; i < 3 && !TrophyShown().empty(); ++i)
        {
            // The popup holds the screen still: a switch between two bars stands under it as far
            // as it got, and finishes once the popup has gone.
            const TMenuWidget* held = Hud();
            const bool switching = held != nullptr && held->IsSwitching();
            Play(1.0f);
            const Platform::Point at = DrawnAt(512, 300);
            ClickInWindow(at.x, at.y);
            PlayUntil([this] { return TrophyShown().empty(); }, 5.0f);
            if (switching && TrophyShown().empty())
            {
                EXPECT_TRUE(PlayUntil(
                    [this]
                    {
                        const TMenuWidget* hud = Hud();
                        return hud == nullptr || !hud->IsSwitching();
                    },
                    3.0f))
                    << "a switch between bars held by a trophy's popup did not finish after it";
            }
        }
    }
    // A player who sees a trophy's popup puts it away before clicking what lies under it: the press
    // that closes the popup is the popup's own and reaches nothing under it.
    void BeforeClick() override
    {
        ExpectPointingPicturesClearOfMessage();
        PutAwayTrophyPopup();
    }
    // A trophy's popup put away by clicks; a new player's first-trophy message followed to the
    // trophy room (the HUD's hat) and back with Escape, until `back` says the location is on top.
    void PutAwayTrophies(const std::function<bool()>& back)
    {
        PutAwayTrophyPopup();
        if (Shown().rfind(L"You have won your first trophy", 0) != 0 || Hud() == nullptr)
            return;
        ClickWidget(*Hud()->GetResetButton());
        EXPECT_TRUE(PlayUntil([this] { return TopIs("TTrophyRoom"); }, 10.0f)) << StackNames();
        Play(2.0f);
        PressKey(27);
        EXPECT_TRUE(PlayUntil(back, 10.0f)) << StackNames();
        Play(1.0f);
    }

    // The same, back to the screen that was on top before.
    void DismissTrophies()
    {
        GamesBase* before = Top();
        PutAwayTrophies([this, before] { return Top() == before && before->IsSceneReady(); });
    }

    // --- entering a location ---
    // The location of that class built by the location factory (as the previous location's
    // hand-over and a resumed game build it) and pushed; true once its scene is ready.
    bool EnterLocationFromFactory(const std::string& className)
    {
        const boost::shared_ptr<GamesBase> location = ConstructLocation(className, &App().GetScreenHost());
        EXPECT_TRUE(location) << className;
        if (!location)
            return false;
        App().PushScreen(location);
        const bool ready = PlayUntil([this, &location] { return Top() == location.get() && location->IsSceneReady(); },
                                     30.0f);
        EXPECT_TRUE(ready) << StackNames();
        Play(1.0f);
        return ready;
    }
    // Leaves through the in-game menu (the state is saved) and comes back to a new location of
    // that class.
    bool QuitAndEnterAgain(const std::string& className)
    {
        QuitThroughInGameMenu();
        return !::testing::Test::HasFatalFailure() && EnterLocationFromFactory(className);
    }
};

// A location screen without a scene, under the class name of a location not built yet.
class StandInLocation : public TakeUseGamesBase
{
public:
    StandInLocation(Plox::PloxAppBase& app, std::string className) :
        TakeUseGamesBase(app), msClassName(std::move(className))
    {
    }
    const char* GetClassName() const override { return msClassName.c_str(); }
    void Reload() override {}
    void Exit() override {}

private:
    std::string msClassName;
};

// While the factory has no class of the name, a stand-in takes its place; what was registered
// before (nothing, or the real class) is registered again when this goes.
class LocationStandIn
{
public:
    LocationStandIn(Plox::PloxAppBase& app, const std::string& className) :
        msClassName(className), mBefore(RegisteredLocationClass(className))
    {
        if (mBefore)
            return;
        Plox::PloxAppBase* base = &app;
        RegisterLocationClass(className, [base, className](ScreenHost*)
                              { return boost::shared_ptr<GamesBase>(new StandInLocation(*base, className)); });
    }
    ~LocationStandIn()
    {
        if (mBefore)
            RegisterLocationClass(msClassName, mBefore);
        else
            UnregisterLocationClass(msClassName);
    }
    LocationStandIn(const LocationStandIn&) = delete;
    LocationStandIn& operator=(const LocationStandIn&) = delete;

private:
    std::string msClassName;
    LocationConstructor mBefore;
};

} // namespace Story

namespace Story
{

// A held item goes back: a click on the inventory over another item's cell drops it there.
inline void DropHeldItemInInventory(StoryPlayer& player)
{
    TakeUseGamesBase* location = player.Location();
    if (location == nullptr || !location->GetHeldItem())
        return;
    const Item* held = location->GetHeldItem().get();
    const Inventory& inventory = *location->GetInventory();
    Plox::PloxVector2 at(inventory.mPosition.x + float(inventory.miAreaWidth) * 0.9f,
                         inventory.mPosition.y + float(inventory.miAreaHeight) * 0.5f);
    const Item* other = nullptr;
    for (int group = 0; group < Inventory::kGroupCount; ++group)
        if (const auto& items = inventory.GetGroup(group).mItems; !items.empty() && items.front() && items.front().get() != held)
            other = items.front().get();
    if (other != nullptr)
        at = player.WhereToClickThing(*other, other->msName);
    player.HoverGameAt(at.x, at.y);
    player.ClickGameAt(at.x, at.y);
    player.Play(0.5f);
    EXPECT_FALSE(location->GetHeldItem()) << "the held item goes back to the inventory";
    player.PlayUntil([&inventory] { return inventory.GetFloating().empty(); }, 3.0f);
}

// An item of that name used on the thing: a click on the inventory cell that holds such items
// (items of one name share a cell) picks one up, the pointer carries it across in steps and a
// click drops it there.
inline void UseItemFromCell(StoryPlayer& player, const std::string& itemName, const boost::shared_ptr<ActiveObject>& target)
{
    TakeUseGamesBase* location = player.Location();
    ASSERT_NE(location, nullptr);
    ASSERT_TRUE(target) << "no thing to use " << itemName << " on";
    // The player keeps no hold on the items while the game runs (see ClickObject).
    const Item* cell = nullptr;
    const Inventory& inventory = *location->GetInventory();
    for (int group = 0; group < Inventory::kGroupCount && cell == nullptr; ++group)
    {
        const auto& items = inventory.GetGroup(group).mItems;
        for (const boost::shared_ptr<Item>& item : items)
            if (item && item->msName == itemName && items.front())
                cell = items.front().get();
    }
    ASSERT_NE(cell, nullptr) << itemName << " is not in the inventory";
    // Picked up where its picture is drawn in its cell.
    player.ClickThing(*cell);
    player.Play(0.3f);
    const std::string held = location->GetHeldItem() ? location->GetHeldItem()->msName : std::string("nothing");
    ASSERT_EQ(held, itemName) << itemName << " is not picked up; showing: " << testing::PrintToString(player.Shown()) << (location->IsPaused() ? " (paused)" : "");
    player.CarryHeldItemTo(*target, 0.3f);
}

} // namespace Story

namespace Story
{

// The screen on top as that class (a minigame, a cutscene), null while another is on top.
template <class Game> Game* TopScreenAs(StoryPlayer& player)
{
    return dynamic_cast<Game*>(player.App().GetTopScreen());
}

// The items of that name lying in the sub-scene the location on top shows now.
inline std::vector<boost::shared_ptr<Item>> ItemsLyingHere(StoryPlayer& player, const std::string& name)
{
    std::vector<boost::shared_ptr<Item>> items;
    TakeUseGamesBase* location = player.Location();
    if (location == nullptr || location->GetActiveSubGame() == nullptr || !location->GetActiveSubGame()->mObjects)
        return items;
    for (const auto& object : location->GetActiveSubGame()->mObjects->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Item>(object); item && item->msName == name)
            items.push_back(item);
    return items;
}

// The first item of that name lying there, null when none does.
inline boost::shared_ptr<Item> LyingHere(StoryPlayer& player, const std::string& name)
{
    const std::vector<boost::shared_ptr<Item>> items = ItemsLyingHere(player, name);
    return items.empty() ? boost::shared_ptr<Item>() : items.front();
}

// How many items of that name the inventory holds.
inline int CountInInventory(StoryPlayer& player, const std::string& name)
{
    TakeUseGamesBase* location = player.Location();
    if (location == nullptr || !location->GetInventory())
        return 0;
    int count = 0;
    for (int group = 0; group < Inventory::kGroupCount; ++group)
        for (const boost::shared_ptr<Item>& item : location->GetInventory()->GetGroup(group).mItems)
            count += item && item->msName == name ? 1 : 0;
    return count;
}

// Closes a minigame's prompts with a click away from its board; a trophy's popup, which holds the
// game still, is put away first.
inline void CloseGamePrompts(StoryPlayer& player, GamesBase& game)
{
    player.PutAwayTrophyPopup();
    for (int i = 0; i < 4 && (game.IsMessageBoxShowing() || game.IsMessageShowing()); ++i)
    {
        player.ClickGameAt(980, 600);
        player.Play(0.5f);
    }
}

} // namespace Story

// --- the minigames a location launches, played by clicks through their screens ---
// (Shared by the stages of D and K; every function name here is its own, so the stages'
// file-local helpers of the unity batches never meet a second one of the same name.)
#include "game/minigames/wheels/TMinigameWheels2D.h"

namespace Story
{

// The held item carried by the pointer to the thing of the sub-scene shown, dropped there.
inline void DropHeldItemOn(StoryPlayer& player, const std::string& target)
{
    const boost::shared_ptr<ActiveObject> object = player.Object(target);
    ASSERT_TRUE(object) << target;
    player.CarryHeldItemTo(*object, 0.5f);
}

// The wheels game once it is on top: its tutorial's first wheel, then the wheels the hint circles
// clicked until each stage is solved and the game is won.
inline void PlayWheelsByClicks(StoryPlayer& player)
{
    ASSERT_TRUE(player.PlayUntil([&player] { return TopScreenAs<TMinigameWheels2D>(player) != nullptr; }, 20.0f))
        << player.StackNames();
    player.Play(2.0f);
    TMinigameWheels2D& game = *TopScreenAs<TMinigameWheels2D>(player);
    CloseGamePrompts(player, game);
    if (game.GetHintArrow() && game.GetHintArrow()->IsShowing())
    {
        player.ClickWidget(*game.GetWheelButtons().at(0)->GetButton());
        player.Play(0.8f);
        CloseGamePrompts(player, game);
    }
    // The player knows the way to the colour (the solver's moves), as a reader of the hint would;
    // asking the game for its hint here would show arrows and draw sparks that the recorded
    // clicks never asked for, and a playback of the recording would take another course.
    for (int click = 0; click < 200 && !game.IsWon(); ++click)
    {
        const std::vector<int> next = game.NextWheelsToClick();
        if (game.GetRules().IsSolved() || next.empty())
        {
            player.Play(1.0f);
            continue;
        }
        for (const int wheel : next)
        {
            player.ClickWidget(*game.GetWheelButtons().at(std::size_t(wheel))->GetButton());
            player.Play(0.7f);
            if (game.GetRules().IsSolved())
                break;
        }
    }
    ASSERT_TRUE(game.IsWon());
}

} // namespace Story

namespace Story
{

// The player quits through the in-game menu and continues from the main menu (`why` names the
// point for failure messages): the location that was on top comes back, its scene built and ready.
// What it kept is for the caller to check.
inline void QuitAndContinue(StoryPlayer& player, const char* why)
{
    SCOPED_TRACE(why);
    GamesBase* left = player.Top();
    ASSERT_NE(left, nullptr) << "no screen to quit from; the stack: " << player.StackNames();
    const std::string className = left->GetClassName();
    player.QuitThroughInGameMenu();
    if (::testing::Test::HasFatalFailure())
        return;
    player.ContinueFromMainMenu();
    if (::testing::Test::HasFatalFailure())
        return;
    ASSERT_TRUE(player.TopIs(className.c_str())) << "left " << className << "; the stack: " << player.StackNames();
}

// Whether a critical moment's picture shows over the screen on top.
inline bool CriticalMomentShows(StoryPlayer& player)
{
    GamesBase* top = player.Top();
    return top != nullptr && top->GetMajorHintScreen() && top->GetMajorHintScreen()->IsVisible();
}

// A critical moment's picture, while it shows, clicked away as its screen asks (a click anywhere
// hides it); it fades out before the screen takes clicks again.
inline void ClickAwayCriticalMoment(StoryPlayer& player)
{
    for (int i = 0; i < 3 && CriticalMomentShows(player); ++i)
    {
        player.Play(0.5f);
        player.ClickGameAt(900, 120);
        player.PlayUntil([&player] { return !CriticalMomentShows(player); }, 2.0f);
    }
    EXPECT_FALSE(CriticalMomentShows(player)) << "the critical moment's picture stays";
}

// An item of that name used on the thing as a player uses a tool: one already in the hand (a tool
// used with success stays there) is carried on to it; otherwise, the hand empty, one is picked up
// from its inventory cell (waiting a moment for one still flying in) and carried across.
inline void UseToolOn(StoryPlayer& player, const std::string& itemName, const std::string& target)
{
    ASSERT_NE(player.Location(), nullptr);
    const boost::shared_ptr<Item> held = player.Location()->GetHeldItem();
    if (held && held->msName == itemName)
    {
        DropHeldItemOn(player, target);
        return;
    }
    ASSERT_FALSE(held) << "still held: " << held->msName;
    ASSERT_TRUE(player.PlayUntil([&player, &itemName] { return player.InInventory(itemName) != nullptr; }, 3.0f))
        << itemName << " is not in the inventory";
    UseItemFromCell(player, itemName, player.Object(target));
}

// Whether the screen on top is fading in or out: its fade layer shows and takes the clicks under
// it (a location back from a minigame fades in from black for a moment after it is on top).
inline bool Fading(StoryPlayer& player)
{
    GamesBase* top = player.Top();
    return top != nullptr && top->GetFadeLayer() && top->GetFadeLayer()->IsVisible();
}

// Plays on until no won trophy waits to be shown, each popup put away as a player does (a trophy
// shows once the screen is calm, some seconds after a location comes up).
inline void PutAwayWaitingTrophies(StoryPlayer& player)
{
    for (int i = 0; i < 30 && !(NewTrophyQueue().empty() && player.TrophyShown().empty()); ++i)
    {
        player.Play(0.5f);
        player.DismissTrophies();
    }
    EXPECT_TRUE(NewTrophyQueue().empty()) << "a won trophy never shows";
}

// Waits, as a player waits for the picture, until the screen on top has faded in.
inline void WaitForFadeIn(StoryPlayer& player)
{
    EXPECT_TRUE(player.PlayUntil([&player] { return !Fading(player); }, 5.0f)) << "the fade does not end";
}

} // namespace Story

namespace Story
{

bool PutAwayTrophiesOnTop(StoryPlayer& player); // MinigameStage.h

// Whether the location on top shows that sub-scene of its own, ready and not paused.
inline bool SubSceneShowing(StoryPlayer& player, const TakeUseGamesBase::sSubGame& subGame)
{
    TakeUseGamesBase* location = player.Location();
    return location != nullptr && location->GetActiveSubGame() == &subGame && location->IsSceneReady() &&
           !location->IsPaused();
}

// Clicks trophies, the critical moment's picture and the location's messages away until none shows.
inline void CloseLocationMessages(StoryPlayer& player)
{
    PutAwayTrophiesOnTop(player);
    ClickAwayCriticalMoment(player);
    for (int i = 0; i < 8; ++i)
    {
        TakeUseGamesBase* location = player.Location();
        if (location == nullptr ||
            (!location->IsPaused() && player.Shown().empty() && !CriticalMomentShows(player)))
            break;
        player.ClickAside();
    }
}

// An item of that name used on the thing of the sub-scene shown, as a player uses it: messages
// closed, a held item put back, the item taken from its cell and dropped on the thing.
inline void UseItemOnThing(StoryPlayer& player, const std::string& itemName, const std::string& target)
{
    CloseLocationMessages(player);
    DropHeldItemInInventory(player);
    UseItemFromCell(player, itemName, player.Object(target));
    player.Play(0.3f);
}

// Walks to the location's sub-scene through its way out, clicked where it is once the picture has
// faded in.
inline void WalkToSubScene(StoryPlayer& player, const char* way, const TakeUseGamesBase::sSubGame& target)
{
    WaitForFadeIn(player);
    CloseLocationMessages(player);
    DropHeldItemInInventory(player);
    if (!SubSceneShowing(player, target))
    {
        ASSERT_TRUE(player.Object(way)) << way;
        const Plox::PloxVector2 at = StoryPlayer::MiddleOf(*player.Object(way)->GetButton());
        const std::string under = player.WidgetUnder(at.x, at.y);
        player.ClickObject(way);
        // A trophy won before may come up on the way, holding the screen still: put away, as a
        // player does.
        player.PlayUntil([&player, &target] { return SubSceneShowing(player, target) || !player.TrophyShown().empty(); },
                         5.0f);
        player.PutAwayTrophyPopup();
        ASSERT_TRUE(player.PlayUntil([&player, &target] { return SubSceneShowing(player, target); }, 5.0f))
            << way << ": sub-scene " << (player.Location() ? player.Location()->GetActiveSubGameIndex() : -1)
            << "; the click went to " << under;
    }
    player.Play(0.5f);
    CloseLocationMessages(player);
}

// Plays until a screen of that class is on top, then two seconds more (its opening); the screen,
// null when none came.
template <class Game> Game* WaitForScreenOnTop(StoryPlayer& player)
{
    EXPECT_TRUE(player.PlayUntil([&player] { return TopScreenAs<Game>(player) != nullptr; }, 20.0f))
        << player.StackNames();
    player.Play(2.0f);
    return TopScreenAs<Game>(player);
}

// Whether the screen shows a message or a message box.
inline bool Talking(const GamesBase& game)
{
    return game.IsMessageBoxShowing() || game.IsMessageShowing();
}

} // namespace Story
