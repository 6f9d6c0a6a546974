// The generated menu data: every clip the menu, the chooser and the options dialog look up by
// name is in its scene. (Faders and texts need their images and fonts loaded, which this test
// does not do; the clips that hold them are checked.)
#include "MenuTestSupport.h"

#include "framework/base/PakInterface.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/TWidgetControler.h"
#include "game/screens/ChooseProfileWidget.h"
#include "game/screens/SettingsDialog.h"
#include "game/screens/TMenuScreen.h"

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
        GetPakInterface()->UnmountAll();
        MenuFixture::TearDown();
    }

    boost::shared_ptr<TMenuScreen> menu;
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
} // namespace
