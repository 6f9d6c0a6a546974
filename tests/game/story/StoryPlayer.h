#pragma once

// A player at the real application on the sample data, with what every location's player steps
// need: the screen on top and the message it shows, the location's things by name, the inventory,
// an item carried by the pointer from its cell to a thing, the in-game menu's quit. Every action
// is a mouse or key event through the window (see PlayerFixture); the stage functions of the
// locations (one per location, in story order) take this fixture, so the story test plays them one
// after another and each location's own tests can play its stage alone.
#include "framework/scene/Clip.h"
#include "framework/scene/TRenderableString.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/GamesBase.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/app/PlayerTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Story
{

class StoryPlayer : public GameAppTest::PlayerFixture
{
public:
    // The player's hands, for stage functions outside the fixture.
    using PlayerFixture::ClickGameAt;
    using PlayerFixture::ClickInWindow;
    using PlayerFixture::ClickMenuButton;
    using PlayerFixture::ClickWidget;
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
    using PlayerFixture::Type;

    GameApp& App() const { return *app; }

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
        return PlayUntil([this, text] { return Shown() == text; }, seconds);
    }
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

    // --- what the player does ---
    // A click away from the HUD and the middle of the screen, as a player closes a message.
    void ClickAside()
    {
        ClickGameAt(900, 120);
        Play(0.3f);
    }
    // A click on a thing of the location where its button is.
    void ClickObject(const std::string& name)
    {
        const boost::shared_ptr<ActiveObject> object = Object(name);
        ASSERT_TRUE(object) << name << " is not a thing of the scene shown";
        ClickWidget(*object->GetButton());
        Play(0.3f);
    }
    // An item used as a player uses it: a click on it in the inventory picks it up, a click on
    // the thing drops it there.
    void UseItemOn(const std::string& itemName, const boost::shared_ptr<ActiveObject>& target)
    {
        const boost::shared_ptr<Item> item = InInventory(itemName);
        ASSERT_TRUE(item) << itemName << " is not in the inventory";
        ASSERT_TRUE(target);
        // The click goes to the right edge of the item's picture in its cell: the HUD's hidden
        // help button still takes clicks over the left part of the inventory's first cell.
        const Plox::PloxVector2 at = item->GetTransform()->GetAbsolutePosition();
        ClickGameAt(at.x + float(item->miWidth / 2) - 3.0f, at.y);
        Play(0.3f);
        ASSERT_EQ(Location()->GetHeldItem(), item) << itemName << " is not picked up";
        // The pointer carries the item across in steps, as a real pointer's stream of moves
        // does.
        const Plox::PloxVector2 to = MiddleOf(*target->GetButton());
        for (int step = 4; step >= 0; --step)
        {
            HoverGameAt(to.x + float(step * 8), to.y);
            Play(0.02f);
        }
        ClickGameAt(to.x, to.y);
        Play(0.5f);
    }
    // Escape, then the in-game menu's Exit and the question's Yes, each clicked where it is drawn;
    // the main menu comes back.
    void QuitThroughInGameMenu()
    {
        TMenuWidget* hud = Hud();
        ASSERT_NE(hud, nullptr);
        PressKey(27);
        Play(0.3f);
        ASSERT_TRUE(hud->IsVisible()) << "Escape opens the in-game menu";
        ClickWidget(*hud->GetExitButton());
        Play(0.3f);
        ASSERT_TRUE(hud->GetYesButton()->GetHitWhenHidden()) << "a click on Exit asks whether to leave";
        ClickWidget(*hud->GetYesButton());
        ASSERT_TRUE(PlayUntil([this] { return Menu() != nullptr && Menu()->IsSetUp(); }, 10.0f))
            << "back on the main menu; the stack: " << StackNames();
        Play(0.5f);
    }
};

} // namespace Story
