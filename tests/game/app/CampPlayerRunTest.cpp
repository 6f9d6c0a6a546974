// The camp as a new player meets it, on the generated sample data through the real application,
// every step a mouse or key event through the window and nothing prepared in code: an empty user
// data folder, the name typed into the first start's name entry, Play, the opening cutscene to its
// end, the tutorial, the excavation's search with its own tutorial (while its arrow points, a
// click on another thing takes nothing) and its list of things to find, the first trophy's
// tutorial pointing at the hat, which opens the trophy room on its list, the way back into a camp
// that runs again (not frozen under the popup), the help hint after half a minute without input,
// and the quit through the in-game menu with Exit and Yes clicked where they are drawn.
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/ActiveObject.h"
#include "game/core/GamesBase.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/PointingHint.h"
#include "game/core/TrophyRowArt.h"
#include "game/locations/A/TLocationA.h"
#include "game/screens/TMenuWidget.h"
#include "game/screens/TTrophyRoom.h"

#include "tests/game/app/PlayerTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace CampPlayerRun
{

class CampPlayerRunTest : public GameAppTest::PlayerFixture
{
protected:
    // --- what the player sees ---
    GamesBase* Top() const { return dynamic_cast<GamesBase*>(app->GetTopScreen()); }
    bool TopIs(const char* className) const
    {
        return Top() != nullptr && std::strcmp(Top()->GetClassName(), className) == 0;
    }
    TLocationA* Camp() const { return dynamic_cast<TLocationA*>(app->GetTopScreen()); }
    bool CampShown() const
    {
        TLocationA* camp = Camp();
        return camp != nullptr && camp->GetCampScene().mScene->IsLoaded() && camp->IsSceneReady();
    }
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

    // --- the camp's things, by name ---
    boost::shared_ptr<ActiveObject> Object(const std::string& name) const
    {
        for (const boost::shared_ptr<ActiveObject>& object : Camp()->GetCampScene().mActiveObjects)
            if (object && object->GetName() == name)
                return object;
        return {};
    }
    boost::shared_ptr<Item> InInventory(const std::string& name) const
    {
        const Inventory& inventory = *Camp()->GetInventory();
        for (int group = 0; group < Inventory::kGroupCount; ++group)
            for (const boost::shared_ptr<Item>& item : inventory.GetGroup(group).mItems)
                if (item && item->msName == name)
                    return item;
        return {};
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

TEST_F(CampPlayerRunTest, ANewPlayerPlaysTheSearchMeetsTheTrophyRoomAndTheHelpHintAndQuitsByClicks)
{
    // --- a first start: the name, Play, the opening cutscene to its end ---
    StartToMenu();
    CreateFirstPlayer("Ann");
    ClickMenuButton("_root.Menu.button1");
    ASSERT_TRUE(PlayUntil([this] { return app->GetTopScreen() != nullptr && Camp() == nullptr; }, 2.0f));
    ASSERT_TRUE(PlayUntil([this] { return CampShown(); }, 30.0f)) << "the cutscene ends by itself";

    // --- the start message, then the tutorial: the chest, then the excavation ---
    ASSERT_TRUE(WaitForText(L"The camp. Something happened here.", 5.0f));
    Play(1.0f);
    ClickGameAt(512, 300);
    ASSERT_TRUE(WaitForText(L"Open the small chest.", 2.0f)) << testing::PrintToString(Shown());
    ClickWidget(*Camp()->mChest->GetButton());
    ASSERT_TRUE(WaitForText(L"Search the excavation.", 4.0f));
    ClickWidget(*Camp()->mExcavations->GetButton());
    EXPECT_TRUE(GetCurrentProfile()->HasCompletedGame("TLocationA"));

    // --- the excavation's search: its tutorial, its list, every element clicked ---
    TLocationA* camp = Camp();
    ASSERT_TRUE(PlayUntil([camp] { return camp->GetHoGame().IsEntered(); }, 3.0f));
    ASSERT_TRUE(WaitForText(L"Find the things on the list.", 2.0f));
    std::vector<boost::shared_ptr<Item>> elements;
    struct Forget
    {
        std::vector<boost::shared_ptr<Item>>& held;
        ~Forget() { held.clear(); }
    } forget{elements};
    for (const auto& object : camp->GetHoGame().GetSubGame().mObjects->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Item>(object))
            elements.push_back(item);
    ASSERT_EQ(elements.size(), 6u);
    Play(0.5f);
    ClickGameAt(512, 300);
    ASSERT_TRUE(WaitForText(L"The list shows what is still hidden.", 2.0f));
    // The list is drawn once the HUD has switched to its search bar: the things to find.
    {
        const boost::shared_ptr<HiddenObjectsList>& list = camp->GetHoGame().GetList();
        ASSERT_TRUE(list);
        ASSERT_TRUE(PlayUntil([&list] { return list->IsShown() && list->IsActive(); }, 3.0f));
        ASSERT_EQ(list->GetEntries().size(), 5u);
        EXPECT_EQ(list->GetEntries()[1].mText, L"Bone");
        EXPECT_EQ(list->GetEntries()[1].miTotal, 2);
        EXPECT_NE(HiddenObjectsList::GetFont(), nullptr) << "the list has no font to write with";
        EXPECT_GT(list->GetMaxTextWidth(), 0);
    }
    ClickGameAt(512, 300);
    ASSERT_TRUE(WaitForText(L"Click the thing the arrow points at.", 2.0f));
    ASSERT_TRUE(camp->GetHintArrow()->IsShowing());
    // While the arrow points at the first element, a click on another one takes nothing.
    ClickWidget(*elements[3]->GetButton());
    EXPECT_EQ(camp->GetHoGame().GetSubGame().mObjects->GetObjects().size(), 6u);
    for (const boost::shared_ptr<Item>& element : elements)
    {
        ClickWidget(*element->GetButton());
        Play(0.3f);
        if (element == elements.front())
        {
            EXPECT_TRUE(WaitForText(L"Found! It flies into the list.", 1.0f));
            ClickGameAt(512, 300);
        }
    }
    elements.clear();
    ASSERT_TRUE(PlayUntil([camp] { return camp->mbHoCompleted; }, 10.0f));
    ASSERT_TRUE(PlayUntil([this] { return InInventory("ChestKey") != nullptr; }, 5.0f)) << "the chest key";
    EXPECT_EQ(camp->GetActiveSubGame(), &camp->GetCampScene());

    // --- the search earned the first trophy: the tutorial points at the hat, which opens the
    // trophy room on its list ---
    ASSERT_TRUE(WaitForText(L"You have won your first trophy! Click the hat to see all of them.", 20.0f))
        << testing::PrintToString(Shown());
    ClickWidget(*Hud()->GetResetButton());
    ASSERT_TRUE(PlayUntil([this] { return TopIs("TTrophyRoom"); }, 10.0f)) << StackNames();
    Play(2.0f);
    {
        auto* room = dynamic_cast<TTrophyRoom*>(Top());
        ASSERT_TRUE(room->IsListView());
        const TrophyRowArt& art = GetTrophyRowArt();
        EXPECT_NE(art.mBar, nullptr);
        EXPECT_NE(art.mBarBackground, nullptr);
        EXPECT_NE(art.mOkSign, nullptr);
        EXPECT_NE(art.mFailSign, nullptr);
    }
    PressKey(27);
    ASSERT_TRUE(PlayUntil([this] { return CampShown(); }, 10.0f)) << StackNames();
    Play(1.0f);
    // The popup's name is gone and the camp runs again.
    EXPECT_FALSE(Hud()->IsTemporarilyShown()) << "the trophy popup stayed";
    EXPECT_FALSE(Camp()->IsPaused()) << "the camp stayed frozen";

    // --- idle for half a minute: the help hint about the compass ---
    ASSERT_TRUE(WaitForText(L"Stuck? The compass shows a hint.", 32.0f))
        << "shown " << testing::PrintToString(Shown()) << " idle " << Camp()->GetIdleTime() << " paused "
        << Hud()->IsTimerPaused() << " pauses " << Hud()->GetPauseCount() << " popup " << Hud()->IsTemporarilyShown()
        << " done " << Camp()->mbTutorialDone << " given " << Camp()->mbHelpHintShown;
    ClickGameAt(512, 300);
    Play(0.5f);
    EXPECT_EQ(Shown(), L"");

    // --- quit: Escape, then Exit and Yes clicked where they are drawn ---
    QuitThroughInGameMenu();
}

} // namespace CampPlayerRun
