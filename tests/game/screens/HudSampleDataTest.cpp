// The generated HUD data: the layout holds every clip the HUD names, the decorations scene its
// fish places, and frames of the HUD drawn from it stay as they were.
#include "CutsceneTestSupport.h"
#include "HudTestSupport.h"

#include "framework/base/Crc32.h"
#include "framework/base/PakInterface.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/scene/SceneServices.h"
#include "framework/scene/TRenderableString.h"

#include <cstdlib>

namespace
{
using HudTest::HudFixture;
using ScreenTest::TestScreen;

// Every picture the layout and the HUD's buttons name.
constexpr const char* kPictures[] = {"IMAGE_GUI_STUFFS",
                                     "IMAGE_GUI_BACKGROUND1",
                                     "IMAGE_GUI_BACKGROUND2",
                                     "IMAGE_GUI_BACKGROUND3",
                                     "IMAGE_GUI_CIRCLE_TOP",
                                     "IMAGE_GUI_CIRCLE_BKG",
                                     "IMAGE_TIME_PROGRESSBAR_FG",
                                     "IMAGE_GUI_NOTE",
                                     "IMAGE_GUI_NOTE_H",
                                     "IMAGE_GUI_NOTE_OPEN",
                                     "IMAGE_GUI_HAT",
                                     "IMAGE_GUI_HAT_H",
                                     "IMAGE_GUI_COMPASS",
                                     "IMAGE_GUI_HINT_GLOW",
                                     "IMAGE_GUI_QUESTION",
                                     "IMAGE_GUI_QUESTION_H",
                                     "IMAGE_GUI_MENU_B",
                                     "IMAGE_GUI_MENU_B_ON",
                                     "IMAGE_GUI_MENU_B_PRESS",
                                     "IMAGE_GUI_MINIGAME_END_B",
                                     "IMAGE_GUI_MINIGAME_END_BO",
                                     "IMAGE_GUI_MINIGAME_END_BP",
                                     "IMAGE_GUI_IGM_BACKGROUND",
                                     "IMAGE_GUI_IGM_SQUARE",
                                     "IMAGE_GUI_IGM_CONTINUE",
                                     "IMAGE_GUI_IGM_CONTINUE_O",
                                     "IMAGE_GUI_IGM_CONTINUE_P",
                                     "IMAGE_GUI_IGM_EXIT",
                                     "IMAGE_GUI_IGM_EXIT_O",
                                     "IMAGE_GUI_IGM_EXIT_P",
                                     "IMAGE_GUI_IGM_SETTINGS",
                                     "IMAGE_GUI_IGM_SETTINGS_O",
                                     "IMAGE_GUI_IGM_SETTINGS_P",
                                     "IMAGE_MM_OK_SIGN",
                                     "IMAGE_MM_OK_SIGN_H",
                                     "IMAGE_MM_OK_SIGN_O",
                                     "IMAGE_MM_FAIL_SIGN",
                                     "IMAGE_MM_FAIL_SIGN_H",
                                     "IMAGE_MM_FAIL_SIGN_O",
                                     "IMAGE_NETOPEREK"};

class HudSampleDataTest : public HudFixture
{
protected:
    void SetUp() override
    {
        HudFixture::SetUp();
        // The packed layout, not the fixture's own.
        std::filesystem::remove(folder.Path() / "properties" / "Menu.xml");
        const char* binary = std::getenv("PLOX_BINARY_DIR");
        ASSERT_NE(binary, nullptr);
        const std::filesystem::path data = std::filesystem::path(binary) / "sampledata";
        ASSERT_TRUE(GetPakInterface()->AddPakFile((data / "Properties.pak").string(), "properties\\"))
            << "build the sample_data target first";
        // Each picture 48 x 24 in a colour of its own.
        for (const char* id : kPictures)
        {
            std::uint32_t colour = 2166136261u;
            for (const char* c = id; *c != '\0'; ++c)
                colour = (colour ^ std::uint8_t(*c)) * 16777619u;
            host.images[id] = &services.AddPicture(id, 48, 24, 0xFF000000u | (colour & 0xFFFFFFu));
        }
        SetSceneServices(&services);
    }
    void TearDown() override
    {
        HudFixture::TearDown();
        SetSceneServices(nullptr);
        GetPakInterface()->UnmountAll();
    }
    std::uint32_t FrameCrc(const std::function<void(Plox::Graphics&)>& draw)
    {
        Plox::MemoryImage frame;
        frame.Create(1024, 768);
        Plox::Graphics g(&frame);
        g.SetColor(Plox::Color(96, 96, 96, 255));
        g.FillRect(0, 0, 1024, 768);
        draw(g);
        return UpdateCRC32(std::size_t(1024) * 768 * 4, 0,
                           reinterpret_cast<const std::uint8_t*>(frame.GetBits()));
    }

    CutsceneTest::TestSceneServices services;
};

TEST_F(HudSampleDataTest, LayoutHoldsEveryClipTheHudNames)
{
    TestScreen& screen = Push();
    TMenuWidget& hud = HudOf(screen);
    ASSERT_TRUE(hud.GetHudScene()->IsLoaded());
    for (const char* path : {"_root.I",
                             "_root.E",
                             "_root.S",
                             "_root.C",
                             "_root.RC",
                             "_root.Progress",
                             "_root.EE",
                             "_root.ES",
                             "_root.SE",
                             "_root.SS",
                             "_root.SI",
                             "_root.EI",
                             "_root.II",
                             "_root.IS",
                             "_root.IE",
                             "_root.Note",
                             "_root.NoteFader",
                             "_root.Reset",
                             "_root.Hint",
                             "_root.Compass",
                             "_root.Compass.Glow",
                             "_root.Question",
                             "_root.Menu",
                             "_root.ExMin",
                             "_root.ExMin.Button",
                             "_root.MinigameEndButt.ButtonClip.Button",
                             "_root.MinigameEndButt.ButtonClip.FinishText",
                             "_root.MinigameEndButt.ButtonClip.SkipText",
                             "_root.Trophy",
                             "_root.Trophy.Frame1",
                             "_root.Trophy.TrophyName",
                             "_root.ControlFader",
                             "_root.continue",
                             "_root.settings",
                             "_root.exit",
                             "_root.MenuSquare",
                             "_root.MenuImg",
                             "_root.continueIm",
                             "_root.settingsIm",
                             "_root.exitIm",
                             "_root.YESNO",
                             "_root.YESNO.YES_CLIP.YesBtn",
                             "_root.YESNO.NO_CLIP.NoBtn",
                             "_root.Wheel1_1",
                             "_root.Wheel1_2",
                             "_root.Wheel3_1",
                             "_root.Wheel3_2"})
        EXPECT_TRUE(hud.GetHudScene()->GetClip(path)) << path;
    // The compass waves; the trophy popup follows its fader.
    EXPECT_TRUE(hud.GetHudScene()->GetClipAs("_root.Compass")->GetModifier());
    EXPECT_TRUE(hud.GetHudScene()->GetClipAs("_root.Trophy")->GetFader());
    // In the inventory bar, the other bars, the transitions and the menu wait hidden.
    hud.SetHudMode(0);
    for (const char* path :
         {"_root.E", "_root.S", "_root.IE", "_root.Progress", "_root.YESNO", "_root.MenuSquare"})
        EXPECT_FALSE(Shown(hud, path)) << path;
    EXPECT_TRUE(Shown(hud, "_root.I"));
}

TEST_F(HudSampleDataTest, DecorationsSceneDescribesThreeFishPlaces)
{
    const boost::shared_ptr<Scene> scene = Scene::Create();
    ASSERT_TRUE(scene->LoadScene("properties\\HudDecorations.xml"));
    int count = 0;
    EXPECT_TRUE(scene->GetIntVar("FishJumpCount", count, 0));
    EXPECT_EQ(count, 3);
    for (int k = 1; k <= count; ++k)
    {
        Plox::PloxVector2 position;
        EXPECT_TRUE(scene->GetVectorVar("FishJumpPos_" + std::to_string(k), position, Plox::PloxVector2()));
    }
    for (const char* path : {"_root.Fish", "_root.Fish.imClip", "_root.Fish.imClip.im", "_root.Fish.jumpOut",
                             "_root.Fish.jumpIn"})
        EXPECT_TRUE(scene->GetClip(path)) << path;
}

// The inventory bar, the middle of a switch to the hidden-object bar, and the open menu drawn on
// top (the HUD's pass over the screen: the whole scene again, the bar it switched to with it, and
// the menu, its exit's picture saying what it does): each frame as it was when the layout was made (the bar
// as it rose above the cells to keep its name clear of the first item). The updates here move
// the update count as the main loop does, so the glows, frame clocks and the compass's wave show
// where those updates took them.
TEST_F(HudSampleDataTest, HudFramesMatchTheirStoredChecksums)
{
    TestScreen& screen = Push();
    TMenuWidget& hud = HudOf(screen);
    const Plox::PloxMatrix3 identity;
    // As every location's set-up leaves it.
    hud.SetHudMode(0);
    const std::uint32_t bar = FrameCrc([&](Plox::Graphics& g) { hud.Draw(&g, identity); });
    hud.SwitchHudMode(1, {});
    Update(100);
    const std::uint32_t switching = FrameCrc([&](Plox::Graphics& g) { hud.Draw(&g, identity); });
    Update(150);
    screen.OnKeyPressed(27);
    const std::uint32_t menu = FrameCrc([&](Plox::Graphics& g) { hud.PaintHud(&g); });
    EXPECT_NE(bar, switching);
    EXPECT_NE(switching, menu);
    EXPECT_EQ(bar, 0x7B37A83Bu) << std::hex << bar;
    EXPECT_EQ(switching, 0x18EF7B0Fu) << std::hex << switching;
    EXPECT_EQ(menu, 0x03804157u) << std::hex << menu;
}

// The in-game menu's question says what its YES does: Exit's leaves for the main menu, the one the
// window's close request opens the menu at saves and quits (the main menu's own quit asks
// otherwise). Each question follows another, so a text left over from the one before would show.
TEST_F(HudSampleDataTest, TheMenusQuestionSaysWhatItsYesDoes)
{
    TestScreen& screen = Push();
    TMenuWidget& hud = HudOf(screen);
    const auto question = hud.GetHudScene()->FindContentAs<Plox::TRenderableString>("_root.YESNO.question");
    ASSERT_TRUE(question);
    const auto byExit = [&]
    {
        Click(hud.GetMenuButton());
        Click(hud.GetExitButton());
    };
    const auto byCloseRequest = [&] { screen.OpenInGameMenu([] {}); };
    const struct
    {
        const char* name;
        std::function<void()> ask;
        const wchar_t* question;
    } steps[] = {{"exit", byExit, L"Leave for the main menu?"},
                 {"close request", byCloseRequest, L"Save your game and quit?"},
                 {"exit after a close request", byExit, L"Leave for the main menu?"},
                 {"close request again", byCloseRequest, L"Save your game and quit?"}};
    for (const auto& step : steps)
    {
        step.ask();
        EXPECT_TRUE(Shown(hud, "_root.YESNO")) << step.name;
        EXPECT_EQ(question->GetText(), step.question) << step.name;
        Click(hud.GetNoButton());
        EXPECT_FALSE(hud.IsVisible()) << step.name;
    }
}

} // namespace
