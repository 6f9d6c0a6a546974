// The generated menu data: every clip the menu, the chooser, the options dialog and the trophy
// room look up by name is in its scene. (Faders and texts need their images and fonts loaded, which this test
// does not do; the clips that hold them are checked.)
#include "MenuTestSupport.h"

#include "framework/base/PakInterface.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TTransformTree.h"
#include "framework/widgets/TWidgetControler.h"
#include "game/core/ActiveObject.h"
#include "game/screens/ChooseProfileWidget.h"
#include "game/screens/SettingsDialog.h"
#include "game/screens/TMenuScreen.h"
#include "game/screens/TTrophyRoom.h"

namespace
{
using MenuTest::MenuFixture;

class MenuSampleDataTest : public MenuFixture
{
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        ASSERT_TRUE(MenuTest::MountSampleProperties());
    }
    void TearDown() override
    {
        if (menu && menu->GetManager() != nullptr)
            host.manager.DetachChild(menu.get());
        menu.reset();
        if (room && room->GetManager() != nullptr)
            host.manager.DetachChild(room.get());
        room.reset();
        GetPakInterface()->UnmountAll();
        MenuFixture::TearDown();
    }

    boost::shared_ptr<TMenuScreen> menu;
    boost::shared_ptr<TTrophyRoom> room;
};

TEST_F(MenuSampleDataTest, ScenesHoldEveryClipTheMenuNames)
{
    menu.reset(new TMenuScreen(&host, &menuHost));
    menu->mSelf = menu;
    host.manager.InsertChild(menu.get());
    Scene& scene = *menu->GetMenuScene();
    ASSERT_TRUE(scene.IsLoaded());
    for (const char* path : {"_root.Menu.button1", "_root.Menu.button2", "_root.Menu.button3",
                             "_root.Bar.button4", "_root.Bar.button5", "_root.YESNO.YES_CLIP.YesBtn",
                             "_root.YESNO.NO_CLIP.NoBtn", "_root.PlayerNameFrame.Button"})
        EXPECT_NE(scene.FindContentAs<Plox::TWidgetControler>(path), nullptr) << path;
    for (const char* path : {"_root.Menu.NewGameImg", "_root.Frame1", "_root.Frame2", "_root.Frame3",
                             "_root.OKButtH", "_root.FailButtH", "_root.Square", "_root.Profile",
                             "_root.OKButt", "_root.FailButt", "_root.OK_DISABLED", "_root.FAIL_DISABLED"})
        EXPECT_NE(scene.GetClip(path), nullptr) << path;

    Scene& profiles = *menu->GetChooser()->GetScene();
    ASSERT_TRUE(profiles.IsLoaded());
    for (const char* path : {"_root.ProfileButtons.Button_0", "_root.ProfileButtons.Button_9",
                             "_root.BUTTONS.New", "_root.BUTTONS.Delete", "_root.Ok", "_root.Exit"})
        EXPECT_NE(profiles.FindContentAs<Plox::TWidgetControler>(path), nullptr) << path;
    EXPECT_NE(profiles.GetClip("_root.YESNO"), nullptr);

    Scene& options = *menu->GetSettingsDialog()->GetScene();
    ASSERT_TRUE(options.IsLoaded());
    EXPECT_NE(options.FindContentAs<Plox::TWidgetControler>("_root.exit"), nullptr);
    for (const char* path :
         {"_root.musicVolumeSlider", "_root.soundVolumeSlider", "_root.cursorCheckbox",
          "_root.fullscreenCheckbox", "_root.FullscreenDisable", "_root.FullscreenWarning"})
        EXPECT_NE(options.GetClip(path), nullptr) << path;
}

// The name entry's panel and its signs are off as the menu sets itself up from the scene file, and
// the entry shows and hides them with itself.
TEST_F(MenuSampleDataTest, TheNameEntrysPanelShowsOnlyWithTheEntry)
{
    menu.reset(new TMenuScreen(&host, &menuHost));
    menu->mSelf = menu;
    host.manager.InsertChild(menu.get());
    Scene& scene = *menu->GetMenuScene();
    ASSERT_TRUE(scene.IsLoaded());
    const char* const panel[] = {"_root.Square",   "_root.Profile",     "_root.OKButt",
                                 "_root.FailButt", "_root.OK_DISABLED", "_root.FAIL_DISABLED"};
    const auto expectPanel = [&](bool shown, const char* when)
    {
        SCOPED_TRACE(when);
        for (const char* path : panel)
        {
            const auto clip = scene.GetClipAs(path);
            ASSERT_NE(clip, nullptr) << path;
            EXPECT_EQ(clip->IsVisible(), shown) << path;
        }
    };
    expectPanel(false, "after the set-up");
    menu->ShowNameEntry(true);
    expectPanel(true, "with the entry open");
    menu->ShowNameEntry(false);
    expectPanel(false, "with the entry closed");
}

// The trophy room: every shelf trophy has its place and a hover area of its own size at that place,
// and the glow and both button places exist in the scenes that name them.
TEST_F(MenuSampleDataTest, EveryShelfTrophyHasItsPlaceAndHoverArea)
{
    room.reset(new TTrophyRoom(&host, &menuHost));
    room->mSelf = room;
    host.manager.InsertChild(room.get());
    Update(45);
    Scene& shelf = *room->GetShelfScene();
    ASSERT_TRUE(shelf.IsLoaded());
    ASSERT_TRUE(room->GetListScene()->IsLoaded());
    EXPECT_TRUE(shelf.GetClip("_root.glow"));
    for (Scene* scene : {room->GetShelfScene(), room->GetListScene()})
        for (const char* path : {"_root.ExitButton", "_root.ShowButton"})
            EXPECT_NE(scene->FindContentAs<Plox::TWidgetControler>(path), nullptr) << path;

    int areas = 0;
    for (int id = 0; id < TTrophyRoom::kAreaSlots; ++id)
    {
        const std::string name = TTrophyRoom::TrophyNameOfId(id);
        if (name.empty())
            continue;
        ++areas;
        const auto trophy = shelf.GetClipAs("_root." + name);
        const boost::shared_ptr<ActiveObject> area = room->GetHoverArea(id);
        ASSERT_TRUE(trophy && area) << name;
        EXPECT_EQ(area->GetTransform()->GetAbsolutePosition(), trophy->GetTransform()->GetAbsolutePosition())
            << name;
        EXPECT_EQ(area->GetWidth(), 110) << name;
    }
    EXPECT_EQ(areas, 19);
}
} // namespace
