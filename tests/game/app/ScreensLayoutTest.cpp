// Every screen of the sample data as a player meets it, headless: the game starts on an empty
// user folder, shows the splash and the title, the main menu asks for a name, and the player
// types one, looks at the profiles, the options and the trophy room, starts the game, sees the
// opening cutscene and the camp with its HUD, opens the HUD's menu and the notebook; the pipes
// (the camp's game) and the sliding blocks are shown as a location launches them, each with the
// help page its HUD's question button opens, and so are the wheels, the stone board, the riddle
// chest, the stalactite melody, the hidden-matching board and the labyrinth; then the locations in
// story order: the temple entrance, the memo board and location D's hall. Each screen is saved as a
// PNG file under <build>/screens (scripts/screens runs this test) and checked: no two clickable
// areas overlap, each one shows a picture, and no two texts on it overprint (those its scenes
// write and those its widgets draw with a font alike).
#include "framework/app/InputRecord.h"
#include "framework/base/ImageLib.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/UserDataDir.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TRenderableString.h"
#include "framework/scene/TTransformTree.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/LabelWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/ActiveObject.h"
#include "game/core/AppScreenHost.h"
#include "game/core/GameCoreState.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PointingHint.h"
#include "game/locations/A/TLocationA.h"
#include "game/locations/B/TLocationB.h"
#include "game/locations/D/TLocationD.h"
#include "game/locations/E/TLocationE.h"
#include "game/locations/F/TLocationF.h"
#include "game/locations/G/TLocationG.h"
#include "game/locations/H/TLocationH.h"
#include "game/locations/I/TLocationI.h"
#include "game/locations/J/TLocationJ.h"
#include "game/locations/K/TLocationK.h"
#include "game/locations/L/TLocationL.h"
#include "game/core/ItemSlot.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/hiddenmatching/HiddenMatchingElements.h"
#include "game/minigames/labyrinth/TLabirynth.h"
#include "game/minigames/memo/TMemoBoard.h"
#include "game/minigames/melody/TH1OrderGame.h"
#include "game/minigames/pipes/TRotateGame.h"
#include "game/minigames/riddle/TRiddleGame.h"
#include "game/minigames/sliders/SlidersMinigame.h"
#include "game/minigames/twomatching/TwoMatchingMinigame.h"
#include "game/minigames/stones/TWheelsBoard.h"
#include "game/minigames/trap/TrapMiniGame.h"
#include "game/minigames/wheels/TMinigameWheels2D.h"
#include "game/screens/ChooseProfileWidget.h"
#include "game/screens/Cutscene.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/NotebookScreen.h"
#include "game/screens/SettingsDialog.h"
#include "game/screens/TMenuScreen.h"
#include "game/screens/TMenuWidget.h"
#include "game/screens/TSplashScreen.h"
#include "game/screens/TTrophyRoom.h"
#include "game/screens/TitleScreen.h"
#include "game/screens/cQuestionScreen.h"

#include "tests/game/app/MinigameSampleFixture.h"
#include "tests/game/app/ScreenLayout.h"
#include "tests/game/app/TextsById.h"
#include "tests/game/story/CampStage.h"
#include "tests/game/story/StoryPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

namespace ScreensLayoutTest
{

// Where the pictures of the screens go: <build>/screens.
std::filesystem::path ScreensFolder()
{
    const char* binary = std::getenv("PLOX_BINARY_DIR");
    return std::filesystem::path(binary != nullptr ? binary : ".") / "screens";
}

// The HUD's bars, which hold the inventory's items and the minigames' buttons.
const std::vector<std::string> kHudBars = {"IMAGE_GUI_STUFFS", "IMAGE_GUI_BACKGROUND2", "IMAGE_GUI_BACKGROUND3"};

// What is laid over a screen on purpose and may cover the names on it: the options dialog over
// the main menu, the in-game menu over a scene, the portrait a message shows over the HUD's left
// corner.
const std::vector<std::string> kLayers = {"IMAGE_MM_OPTIONS_BACKGROUND", "IMAGE_GUI_IGM_BACKGROUND",
                                          "IMAGE_GUI_TESK_FULL"};

// What crosses the screen's edge on purpose, its name cut there while it does, and passes over
// other pictures for a moment: the camp's flocks fly up out of the sky, at a random moment, and
// location L's rat runs across the yard from its edge, so where they are when a screen is taken
// depends on time.
const std::vector<std::string> kCrossingTheEdge = {"IMAGE_CAMP_MEW2", "IMAGE_ML_RAT_ANIMATION"};

bool NamesACrosser(const std::string& text)
{
    return std::any_of(kCrossingTheEdge.begin(), kCrossingTheEdge.end(),
                       [&text](const std::string& name) { return text.find(name) != std::string::npos; });
}

bool CrossesTheEdge(const std::string& fault)
{
    return fault.find("runs off the screen") != std::string::npos && NamesACrosser(fault);
}

// "name covered by <coverer>: <covered> at (x, y)": a crosser passing over a name.
bool PassesOver(const std::string& fault)
{
    const std::string lead = "name covered by ";
    return fault.rfind(lead, 0) == 0 && NamesACrosser(fault.substr(0, fault.find(": ")));
}

// The notebook's page arrows as drawn now: one on each side that has a page to turn to, none on
// a side without (nor on the empty page); a glow only on an arrow that is drawn, and none at all
// while the mouse is away from the arrows.
void CheckNotebookArrows(GameApp& app, const NotebookScreen& notebook, const std::string& where,
                         bool mouseAway = false)
{
    SCOPED_TRACE(where);
    // The book's middle: the left arrow lies left of it, the right one right.
    constexpr float kBookMiddle = 750.0f;
    int arrows[2] = {0, 0};
    int glows[2] = {0, 0};
    for (const Plox::DrawnPicture& picture : ScreenLayout::DrawnPictures(app))
    {
        if (picture.name.find("IMAGE_NOTE_ARROW") == std::string::npos)
            continue;
        const int side = picture.destination.mX + picture.destination.mWidth / 2 < kBookMiddle ? 0 : 1;
        ++(picture.name.find("GLOW") == std::string::npos ? arrows : glows)[side];
    }
    const int count = notebook.GetPageCount();
    const int page = notebook.GetPage();
    const int expected[] = {count > 0 && page > 0 ? 1 : 0, count > 0 && page < count - 1 ? 1 : 0};
    for (int side = 0; side < 2; ++side)
    {
        const std::string arrow = std::string(side == 0 ? "left" : "right") + " arrow on page " +
                                  std::to_string(page + 1) + " of " + std::to_string(count);
        EXPECT_EQ(arrows[side], expected[side]) << arrow;
        EXPECT_LE(glows[side], mouseAway ? 0 : expected[side]) << arrow << ": a glow";
    }
}

// Draws the frame, saves it under the screen's name and checks the screen's clickable areas. An
// overlap that names one of `heldBy` (an area's description) is a thing held in that area, as a
// crystal in its socket or an eye socket in its snake's head, and is not a fault.
void CheckScreen(GameApp& app, const std::string& name, bool clickable, const std::vector<std::string>& heldBy)
{
    SCOPED_TRACE(name);
    const auto texts = ScreenLayout::DrawnTexts(app);
    const std::string shot = app.TakeScreenshot();
    ASSERT_FALSE(shot.empty()) << "no screenshot";
    std::filesystem::create_directories(ScreensFolder());
    const std::filesystem::path file = ScreensFolder() / (name + ".png");
    std::filesystem::copy_file(shot, file, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(shot);
    const ImageLib::ImagePtr frame = ImageLib::ReadPNGImage(file.string());
    ASSERT_NE(frame, nullptr);
    const auto areas = ScreenLayout::ClickableAreas(*app.GetWidgetManager());
    EXPECT_EQ(!areas.empty(), clickable) << "clickable areas: " << areas.size();
    for (const std::string& fault : ScreenLayout::LayoutFaults(areas, *frame))
        if (fault.rfind("overlap:", 0) != 0 ||
            std::none_of(heldBy.begin(), heldBy.end(),
                         [&fault](const std::string& holder) { return fault.find(holder) != std::string::npos; }))
            ADD_FAILURE() << fault;
    for (const std::string& fault : ScreenLayout::TextFaults(texts))
        ADD_FAILURE() << fault;
    static const ScreenLayout::NameList names =
        ScreenLayout::ReadNameList(GameAppTest::SampleDataFolder() + "/PictureNames.txt");
    const std::vector<Plox::DrawnPicture> pictures = ScreenLayout::DrawnPictures(app);
    for (const std::string& fault : ScreenLayout::NameFaults(pictures, names))
        if (!CrossesTheEdge(fault))
            ADD_FAILURE() << fault;
    // The HUD's bars lie under the things put in them: their names must stay clear of those.
    for (const std::string& fault : ScreenLayout::CoveredNameFaults(pictures, names, kHudBars))
        ADD_FAILURE() << fault;
    // Named things side by side or one on another: none cuts another's name.
    for (const std::string& fault : ScreenLayout::OverlappingNameFaults(pictures, names, kLayers))
        if (!PassesOver(fault) && !ScreenLayout::CompassOnTheBackdropsName(fault, pictures))
            ADD_FAILURE() << fault;
}

void CheckScreen(GameApp& app, const std::string& name, bool clickable = true, const std::string& heldBy = "")
{
    CheckScreen(app, name, clickable, heldBy.empty() ? std::vector<std::string>() : std::vector<std::string>{heldBy});
}

// A player at the mouse and keyboard: messages go through the main window as the system sends
// them.
class Player
{
public:
    explicit Player(GameApp& app) : mApp(app) {}

    void Move(int x, int y) { Post(Plox::InputMessage::MouseMove, 0, Plox::PackPoint(x, y)); }
    void Click(int x, int y)
    {
        Move(x, y);
        Post(Plox::InputMessage::LButtonDown, 1, Plox::PackPoint(x, y));
        Post(Plox::InputMessage::LButtonUp, 0, Plox::PackPoint(x, y));
    }
    void Click(const Plox::Widget& widget)
    {
        int x = int(widget.mX) + widget.mWidth / 2;
        int y = int(widget.mY) + widget.mHeight / 2;
        for (const Plox::WidgetContainer* parent = widget.GetParent(); parent != nullptr;
             parent = parent->GetParent())
        {
            const auto* holder = dynamic_cast<const Plox::Widget*>(parent);
            if (holder == nullptr)
                break;
            x += int(holder->mX);
            y += int(holder->mY);
        }
        Click(x, y);
    }
    // Clicks the middle of a clip of a scene (where the screen places the button of that clip).
    bool ClickClip(Scene* scene, const std::string& path)
    {
        const auto clip = scene != nullptr ? scene->GetClipAs(path) : nullptr;
        if (!clip)
            return false;
        const Plox::PloxVector2 at = clip->GetTransform()->GetAbsolutePosition();
        Click(int(at.x), int(at.y));
        return true;
    }
    void Type(const std::string& text)
    {
        for (const char ch : text)
        {
            const std::uint32_t key = std::uint32_t(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
            Post(Plox::InputMessage::KeyDown, key, 0);
            Post(Plox::InputMessage::Char, std::uint32_t(ch), 0);
            Post(Plox::InputMessage::KeyUp, key, 0);
        }
    }

    void Key(std::uint32_t key)
    {
        Post(Plox::InputMessage::KeyDown, key, 0);
        Post(Plox::InputMessage::KeyUp, key, 0);
    }

private:
    void Post(std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam)
    {
        mApp.MainWindowProc(Plox::kMainWindow, message, wParam, lParam);
    }
    GameApp& mApp;
};

class ScreensLayoutTest : public GameAppTest::SampleDataApp
{
protected:
    void TearDown() override
    {
        Plox::WaitForGroupLoader();
        if (app)
            while (app->GetTopScreen() != nullptr)
                app->RemoveScreen(app->GetTopScreen());
        SetCurrentProfile({});
        // The profiles the player made go with the test: the next test that starts the game in
        // this process starts, as this one did, on an empty user folder.
        const std::string folder = GetUserDataDir();
        GameAppTest::SampleDataApp::TearDown();
        std::error_code error;
        if (!folder.empty())
            for (const auto& entry : std::filesystem::directory_iterator(folder, error))
                if (entry.path().filename().string().rfind("Profile_", 0) == 0)
                    std::filesystem::remove_all(entry.path(), error);
    }

    // Updates until the condition holds: at most 30 s of game time while nothing loads, and as
    // long as the loading threads take (up to five minutes on a busy machine) while they run.
    bool UpdateUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        for (int step = 0; step < 3000 && std::chrono::steady_clock::now() < deadline;)
        {
            if (done())
                return true;
            app->clock.Advance(10);
            app->UpdateOnce();
            if (!app->IsLoadingDone() || Plox::IsGroupLoaderBusy())
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            else
                ++step;
        }
        if (!done())
        {
            Plox::Widget* top = app->GetTopScreen();
            ADD_FAILURE() << "still on " << (top != nullptr ? typeid(*top).name() : "no screen");
            return false;
        }
        return true;
    }

    template <class T> T* Top() const { return dynamic_cast<T*>(app->GetTopScreen()); }

    // Once loading has ended the title animation plays over the title screen: two seconds in,
    // every picture of its frame is drawn (each must be loaded by then, before any group past the
    // common one).
    void ExpectTheTitleAnimationShows()
    {
        TitleScreen* title = Top<TitleScreen>();
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(UpdateUntil([title] { return title->IsCutsceneStarted(); }));
        Updates(200);
        const auto* cutscene = dynamic_cast<const Cutscene*>(title->GetCutscene().get());
        ASSERT_NE(cutscene, nullptr);
        ASSERT_FALSE(cutscene->GetParts().empty());
        const std::vector<std::string> drawn = ScreenLayout::DrawnPictureNames(*app);
        int pictures = 0;
        for (const auto& entry : cutscene->GetParts().front().mFrames)
            if (const auto* picture = dynamic_cast<const Cutscene::FrameImage*>(entry.get()))
            {
                ++pictures;
                const std::string name = Plox::WideToNarrow(picture->msName);
                EXPECT_TRUE(ScreenLayout::AnyNameHas(drawn, name)) << name << " is not drawn; drawn: " << testing::PrintToString(drawn);
            }
        EXPECT_GT(pictures, 0);
    }

    // Starts the game on the sample data and goes to the main menu, past the name entry of a
    // first start (where a player types a name and confirms it with Enter); with `shoot` the
    // screens on the way are checked.
    TMenuScreen* StartToMainMenu(Player& player, bool shoot)
    {
        app->StartUp();
        EXPECT_FALSE(app->IsShutdown());
        if (!UpdateUntil([this] { return Top<TSplashScreen>() != nullptr; }))
            return nullptr;
        Updates(80);
        if (shoot)
            CheckScreen(*app, "01-splash", false);
        if (!UpdateUntil([this] { return Top<TitleScreen>() != nullptr; }))
            return nullptr;
        Updates(30);
        if (shoot)
        {
            CheckScreen(*app, "02-title", false);
            ExpectTheTitleAnimationShows();
        }
        if (!UpdateUntil([this] { return Top<TMenuScreen>() != nullptr; }))
            return nullptr;
        Updates(150);
        TMenuScreen* menu = Top<TMenuScreen>();
        if (menu->IsNameEntryOpen())
        {
            if (shoot)
                CheckScreen(*app, "03-main-menu-name-entry");
            player.Type("Ann");
            Updates(10);
            player.Key(13);
            Updates(150);
        }
        EXPECT_FALSE(menu->IsNameEntryOpen());
        return menu;
    }
};

TEST_F(ScreensLayoutTest, TheMenuScreensTheCutsceneTheCampAndItsHud)
{
    Player player(*app);
    TMenuScreen* menu = StartToMainMenu(player, true);
    ASSERT_NE(menu, nullptr);
    CheckScreen(*app, "04-main-menu");

    player.Click(*menu->GetChangeProfileButton());
    Updates(100);
    CheckScreen(*app, "05-profiles");
    ASSERT_TRUE(player.ClickClip(menu->GetChooser()->GetScene().get(), "_root.Exit"));
    Updates(100);

    ASSERT_TRUE(player.ClickClip(menu->GetMenuScene().get(), "_root.Menu.button2"));
    Updates(100);
    ASSERT_TRUE(menu->GetSettingsDialog()->IsActive());
    CheckScreen(*app, "06-options");
    player.Click(*menu->GetSettingsDialog()->GetExitButton());
    Updates(100);

    // A new player's first game opens with the cutscene, then the camp.
    ASSERT_TRUE(player.ClickClip(menu->GetMenuScene().get(), "_root.Menu.button1"));
    ASSERT_TRUE(UpdateUntil([this] { return Top<Cutscene>() != nullptr; }));
    Updates(150);
    CheckScreen(*app, "08-cutscene");
    ASSERT_TRUE(UpdateUntil([this] { return Top<TLocationA>() != nullptr; }));
    Updates(300);
    TLocationA* camp = Top<TLocationA>();
    // The camp greets with its start hint, which a click puts away.
    CheckScreen(*app, "09-camp-start-hint", false);
    player.Click(512, 100);
    Updates(200);
    CheckScreen(*app, "09-camp");

    // A new player's camp keeps the HUD's other buttons off until its tutorial is played: the
    // chest, then the excavation, whose search opens with a tutorial of its own that waits for
    // its first element.
    const auto boxText = [camp] {
        return camp->IsMessageBoxShowing() ? camp->GetMessageBoxHint()->GetText() : std::wstring();
    };
    ASSERT_TRUE(UpdateUntil([&boxText] { return boxText() == L"Open the small chest."; }));
    player.Click(*camp->mChest->GetButton());
    ASSERT_TRUE(UpdateUntil([&boxText] { return boxText() == L"Search the excavation."; }));
    player.Click(*camp->mExcavations->GetButton());
    ASSERT_TRUE(UpdateUntil([camp] { return camp->GetHoGame().IsEntered(); }));
    Updates(150);
    for (int i = 0; i < 4 && (camp->IsMessageShowing() || camp->IsMessageBoxShowing()) &&
                    !camp->GetHintArrow()->IsShowing();
         ++i)
    {
        player.Click(512, 300);
        Updates(60);
    }
    for (const auto& object : camp->GetHoGame().GetSubGame().mObjects->GetObjects())
        if (const auto item = boost::dynamic_pointer_cast<Item>(object))
        {
            player.Click(*item->GetButton());
            break;
        }
    Updates(200);

    auto* hud = dynamic_cast<TMenuWidget*>(camp->GetHud().get());
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(player.ClickClip(hud->GetHudScene().get(), "_root.Menu"));
    Updates(100);
    CheckScreen(*app, "10-hud-menu");
    ASSERT_TRUE(player.ClickClip(hud->GetHudScene().get(), "_root.continue"));
    Updates(100);

    ASSERT_TRUE(player.ClickClip(hud->GetHudScene().get(), "_root.Note"));
    ASSERT_TRUE(UpdateUntil([this] { return Top<NotebookScreen>() != nullptr; }));
    Updates(100);
    // The notebook's first opening shows its tutorial texts one by one; a click puts each away.
    for (int text = 0; text < 8 && ScreenLayout::ClickableAreas(*app->GetWidgetManager()).empty(); ++text)
    {
        player.Click(512, 60);
        Updates(100);
    }
    CheckScreen(*app, "12-notebook");
    NotebookScreen* notebook = Top<NotebookScreen>();
    ASSERT_NE(notebook, nullptr);
    ASSERT_GT(notebook->GetPageCount(), 1) << "the camp's notes fill more than one page";
    CheckNotebookArrows(*app, *notebook, "on opening", true);
    // Back to the first page and forward to the last, each turn past its fades.
    Scene* book = notebook->GetActiveSubGame()->mScene.get();
    const std::pair<const char*, int> turns[] = {{"_root.ArrowLeft.ArrowClip", -1},
                                                 {"_root.ArrowRight.ArrowClip", 1}};
    for (const auto& [arrow, step] : turns)
        for (int page = notebook->GetPage() + step; page >= 0 && page < notebook->GetPageCount();
             page += step)
        {
            ASSERT_TRUE(player.ClickClip(book, arrow));
            ASSERT_TRUE(UpdateUntil([&] { return notebook->GetPage() == page; }));
            Updates(100);
            CheckNotebookArrows(*app, *notebook, arrow);
        }

    // Under the mouse the left arrow glows (the last page has it), and away from it it does not.
    ASSERT_GT(notebook->GetPage(), 0);
    const Plox::PloxVector2 left =
        book->GetClipAs("_root.ArrowLeft.ArrowClip")->GetTransform()->GetAbsolutePosition();
    player.Move(int(left.x), int(left.y));
    Updates(10);
    const auto leftGlows = [this]
    {
        const std::vector<std::string> names = ScreenLayout::DrawnPictureNames(*app);
        return std::count_if(names.begin(), names.end(),
                             [](const std::string& name)
                             { return name.find("IMAGE_NOTE_ARROW_GLOW") != std::string::npos; });
    };
    EXPECT_EQ(leftGlows(), 1) << "the arrow under the mouse glows";
    CheckScreen(*app, "12b-notebook-hover");
    player.Move(512, 400);
    Updates(10);
    EXPECT_EQ(leftGlows(), 0) << "the glow goes with the mouse";

    // Escape in the notebook changes nothing: its bookmarks still turn to their tabs (the HUD's
    // in-game menu, opened by Escape under the notebook, paused it: nothing took a click).
    player.Key(27);
    Updates(100);
    EXPECT_FALSE(notebook->IsPaused());
    ASSERT_TRUE(player.ClickClip(notebook->GetActiveSubGame()->mScene.get(), "_root.BookmarkLetters"));
    Updates(100);
    EXPECT_TRUE(notebook->IsLettersTab()) << "the notebook took no click after Escape";
    CheckNotebookArrows(*app, *notebook, "on the letters tab");
}

// Location D's hall as a player meets it: a new player on the main menu, location D built by the
// location factory (as the memo board's exit and a resumed game build it) and pushed; the hall's
// start hint put away by a click.
TEST_F(ScreensLayoutTest, LocationDsHall)
{
    Player player(*app);
    TMenuScreen* menu = StartToMainMenu(player, false);
    ASSERT_NE(menu, nullptr);
    const boost::shared_ptr<GamesBase> location = ConstructLocation("TLocationD", &app->GetScreenHost());
    ASSERT_TRUE(location);
    app->PushScreen(location);
    ASSERT_TRUE(UpdateUntil(
        [this]
        {
            TLocationD* d = Top<TLocationD>();
            return d != nullptr && d->GetD1().mScene->IsLoaded() && d->IsSceneReady();
        }));
    Updates(300);
    player.Click(512, 100);
    Updates(200);
    CheckScreen(*app, "23-location-d1");
}

TEST_F(ScreensLayoutTest, TheTrophyRoom)
{
    Player player(*app);
    TMenuScreen* menu = StartToMainMenu(player, false);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(player.ClickClip(menu->GetMenuScene().get(), "_root.Bar.button4"));
    ASSERT_TRUE(UpdateUntil([this] { return Top<TTrophyRoom>() != nullptr; }));
    Updates(150);
    CheckScreen(*app, "07-trophy-room");
}

// The temple entrance as a new player meets it when the main menu's factory builds it.
TEST_F(ScreensLayoutTest, TheTempleEntrance)
{
    Player player(*app);
    TMenuScreen* menu = StartToMainMenu(player, false);
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(CreateLocationByName(TLocationB::kClassName, *menu));
    ASSERT_TRUE(UpdateUntil(
        [this]
        {
            TLocationB* b = Top<TLocationB>();
            return b != nullptr && b->GetEntranceScene().mScene->IsLoaded() && b->IsSceneReady();
        }));
    Updates(300);
    // Its start hint goes with a click.
    player.Click(512, 60);
    Updates(200);
    // The green crystal sits in its socket from the start.
    TLocationB* b = Top<TLocationB>();
    ASSERT_TRUE(b->mEyeGreen && b->mEyeGreen->GetButton());
    const Plox::TPoint<int> at = b->mEyeGreen->GetButton()->GetScreenPos();
    CheckScreen(*app, "21-temple-entrance", true,
                "at (" + std::to_string(at.mX) + ", " + std::to_string(at.mY) + ") " +
                    std::to_string(b->mEyeGreen->GetButton()->mWidth) + " x " +
                    std::to_string(b->mEyeGreen->GetButton()->mHeight));
}

// Location E's clearing as location D's hand-over builds it: made by its class name through the
// location factory and pushed; the start hint put away by a click.
TEST_F(ScreensLayoutTest, LocationEsClearing)
{
    Player player(*app);
    TMenuScreen* menu = StartToMainMenu(player, false);
    ASSERT_NE(menu, nullptr);
    const boost::shared_ptr<GamesBase> location = ConstructLocation("TLocationE", &app->GetScreenHost());
    ASSERT_TRUE(location);
    app->PushScreen(location);
    ASSERT_TRUE(UpdateUntil(
        [this]
        {
            TLocationE* e = Top<TLocationE>();
            return e != nullptr && e->GetE1().mScene->IsLoaded() && e->IsSceneReady();
        }));
    Updates(300);
    player.Click(512, 100);
    Updates(200);
    CheckScreen(*app, "24-location-e1");
}

// Location F's chamber as a player meets it: a new player on the main menu, location F built by
// the location factory (as location E's hand-over and a resumed game build it) and pushed; its
// start hint put away by a click.
TEST_F(ScreensLayoutTest, LocationFsChamber)
{
    Player player(*app);
    TMenuScreen* menu = StartToMainMenu(player, false);
    ASSERT_NE(menu, nullptr);
    const boost::shared_ptr<GamesBase> location = ConstructLocation("TLocationF", &app->GetScreenHost());
    ASSERT_TRUE(location);
    app->PushScreen(location);
    ASSERT_TRUE(UpdateUntil(
        [this]
        {
            TLocationF* f = Top<TLocationF>();
            return f != nullptr && f->GetF1().mScene->IsLoaded() && f->IsSceneReady();
        }));
    Updates(300);
    player.Click(512, 100);
    Updates(200);
    CheckScreen(*app, "25-location-f1");
}

// Location G's dungeon as a player meets it: a new player on the main menu, location G built by
// the location factory (as the first labyrinth's win and a resumed game build it) and pushed; the
// dungeon's start hint put away by a click.
TEST_F(ScreensLayoutTest, LocationGsDungeon)
{
    Player player(*app);
    TMenuScreen* menu = StartToMainMenu(player, false);
    ASSERT_NE(menu, nullptr);
    const boost::shared_ptr<GamesBase> location = ConstructLocation("TLocationG", &app->GetScreenHost());
    ASSERT_TRUE(location);
    app->PushScreen(location);
    ASSERT_TRUE(UpdateUntil(
        [this]
        {
            TLocationG* g = Top<TLocationG>();
            return g != nullptr && g->GetG1().mScene->IsLoaded() && g->IsSceneReady();
        }));
    Updates(300);
    player.Click(512, 100);
    Updates(200);
    CheckScreen(*app, "26-location-g1");
}

// Location H's stalactite cave as a player meets it: a new player on the main menu, location H
// built by the location factory (as location G's hand-over and a resumed game build it) and
// pushed; the cave's start hint put away by a click.
TEST_F(ScreensLayoutTest, LocationHsCave)
{
    Player player(*app);
    TMenuScreen* menu = StartToMainMenu(player, false);
    ASSERT_NE(menu, nullptr);
    const boost::shared_ptr<GamesBase> location = ConstructLocation("TLocationH", &app->GetScreenHost());
    ASSERT_TRUE(location);
    app->PushScreen(location);
    ASSERT_TRUE(UpdateUntil(
        [this]
        {
            TLocationH* h = Top<TLocationH>();
            return h != nullptr && h->GetH1().mScene->IsLoaded() && h->IsSceneReady();
        }));
    Updates(300);
    player.Click(512, 100);
    Updates(200);
    CheckScreen(*app, "27-location-h1");
}

// Location I's hall as a player meets it: a new player on the main menu, location I built by the
// location factory (as location H's hand-over and a resumed game build it) and pushed; the hall's
// start hint put away by a click.
TEST_F(ScreensLayoutTest, LocationIsHall)
{
    Player player(*app);
    TMenuScreen* menu = StartToMainMenu(player, false);
    ASSERT_NE(menu, nullptr);
    const boost::shared_ptr<GamesBase> location = ConstructLocation("TLocationI", &app->GetScreenHost());
    ASSERT_TRUE(location);
    app->PushScreen(location);
    ASSERT_TRUE(UpdateUntil(
        [this]
        {
            TLocationI* i = Top<TLocationI>();
            return i != nullptr && i->GetI1().mScene->IsLoaded() && i->IsSceneReady();
        }));
    Updates(300);
    player.Click(512, 100);
    Updates(200);
    CheckScreen(*app, "28-location-i1");
}

// Location J's hall as a player meets it: a new player on the main menu, location J built by the
// location factory (as location I's hand-over and a resumed game build it) and pushed; the hall's
// messages put away by a click.
TEST_F(ScreensLayoutTest, LocationJsHall)
{
    Player player(*app);
    TMenuScreen* menu = StartToMainMenu(player, false);
    ASSERT_NE(menu, nullptr);
    const boost::shared_ptr<GamesBase> location = ConstructLocation(TLocationJ::kClassName, &app->GetScreenHost());
    ASSERT_TRUE(location);
    app->PushScreen(location);
    ASSERT_TRUE(UpdateUntil(
        [this]
        {
            TLocationJ* j = Top<TLocationJ>();
            return j != nullptr && j->GetJ1().mScene->IsLoaded() && j->IsSceneReady();
        }));
    Updates(300);
    player.Click(900, 120);
    Updates(200);
    CheckScreen(*app, "29-location-j1");
}

// Location K's first hall as a player meets it: a new player on the main menu, location K built by
// the location factory (as the labyrinth after location J and a resumed game build it) and pushed;
// the hall's messages put away by a click.
TEST_F(ScreensLayoutTest, LocationKsFirstHall)
{
    Player player(*app);
    TMenuScreen* menu = StartToMainMenu(player, false);
    ASSERT_NE(menu, nullptr);
    const boost::shared_ptr<GamesBase> location = ConstructLocation(TLocationK::kClassName, &app->GetScreenHost());
    ASSERT_TRUE(location);
    app->PushScreen(location);
    ASSERT_TRUE(UpdateUntil(
        [this]
        {
            TLocationK* k = Top<TLocationK>();
            return k != nullptr && k->GetK1().mScene->IsLoaded() && k->IsSceneReady();
        }));
    Updates(300);
    player.Click(900, 120);
    Updates(200);
    CheckScreen(*app, "30-location-k1");
}

// Location L's yard as a player meets it: a new player on the main menu, location L built by the
// location factory (as location K's hand-over and a resumed game build it) and pushed; its opening
// cutscene watched to the end and the yard's start hint put away by a click.
TEST_F(ScreensLayoutTest, LocationLsYard)
{
    Player player(*app);
    TMenuScreen* menu = StartToMainMenu(player, false);
    ASSERT_NE(menu, nullptr);
    const boost::shared_ptr<GamesBase> location = ConstructLocation(TLocationL::kClassName, &app->GetScreenHost());
    ASSERT_TRUE(location);
    app->PushScreen(location);
    ASSERT_TRUE(UpdateUntil(
        [this]
        {
            TLocationL* l = Top<TLocationL>();
            return l != nullptr && l->GetL1().mScene->IsLoaded() && l->IsSceneReady();
        }));
    Updates(300);
    player.Click(900, 120);
    Updates(200);
    CheckScreen(*app, "31-location-l1");
}

// Screens a player reaches only by playing, played as the camp's stage of the story plays them
// (every step a click or a key through the window): the camp just after its pipes game with the
// trophy's popup over it, the camp once the popup is put away with the shed key and the machete in
// the inventory, and the main menu come back to through the in-game menu.
class PlayedScreensTest : public Story::StoryPlayer
{
};

TEST_F(PlayedScreensTest, TheCampAfterThePipesAndTheMainMenuComeBackTo)
{
    PlayTheCampToTheHelpHint(*this);
    ASSERT_FALSE(HasFatalFailure());
    CampStage::OpenTheChest(*this);
    ASSERT_FALSE(HasFatalFailure());
    CampStage::PlayTheCasketToItsTrophy(*this);
    ASSERT_FALSE(HasFatalFailure());
    Play(1.0f);
    ASSERT_FALSE(TrophyShown().empty());
    // The popup's catcher takes the whole window: no area of the camp can be clicked past it.
    CheckScreen(*app, "32-camp-after-pipes", false);
    // The first trophy's name is written on the popup's panel, not loose over the camp.
    {
        const std::wstring name = TrophyShown();
        bool named = false;
        for (const ScreenLayout::TextBox& text : ScreenLayout::DrawnTexts(*app))
        {
            if (text.text != name)
                continue;
            named = true;
            bool onPanel = false;
            for (const Plox::DrawnPicture& picture : ScreenLayout::DrawnPictures(*app))
            {
                const Plox::TRect<float>& panel = picture.destination;
                onPanel = onPanel || (picture.name.find("IMAGE_GUI_MAJOR_HINT_FRAME") != std::string::npos &&
                                      float(text.box.mX) >= panel.mX && float(text.box.mY) >= panel.mY &&
                                      float(text.box.mX + text.box.mWidth) <= panel.mX + panel.mWidth &&
                                      float(text.box.mY + text.box.mHeight) <= panel.mY + panel.mHeight);
            }
            EXPECT_TRUE(onPanel) << ScreenLayout::Describe(text) << " lies on no panel of the popup";
        }
        EXPECT_TRUE(named) << "the trophy's name is not drawn";
    }

    Play(2.0f);
    ClickGameAt(512, 300);
    ASSERT_TRUE(PlayUntil([this] { return TrophyShown().empty() && InInventory("ShedKey") != nullptr; }, 5.0f));
    Play(2.0f);
    CheckScreen(*app, "33-camp-inventory-key-machete");

    QuitThroughInGameMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(PlayUntil([this] { return Menu() != nullptr && Menu()->IsSetUp(); }, 10.0f));
    Play(3.0f);
    CheckScreen(*app, "34-main-menu-after-return");
}

// The temple entrance with both snakes opened: the three eye sockets they open stand empty beside
// the green crystal's. Played by clicks on a new player's entrance, as the factory builds it.
TEST_F(PlayedScreensTest, TheTempleEntranceWithItsEyeSockets)
{
    StartToMenu();
    ASSERT_FALSE(HasFatalFailure());
    CreateFirstPlayer("Ann");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(EnterLocationFromFactory(TLocationB::kClassName));
    Play(2.0f);
    const auto closeMessages = [this]
    {
        for (int i = 0; i < 5 && !Shown().empty(); ++i)
            ClickAside();
    };
    closeMessages();
    const auto pickUp = [this](const std::string& name)
    {
        ASSERT_TRUE(PlayUntil([this, &name] { return Story::LyingHere(*this, name) != nullptr; }, 3.0f)) << name;
        Play(0.5f);
        ClickThing(*Story::LyingHere(*this, name));
        ASSERT_TRUE(PlayUntil([this, &name] { return InInventory(name) != nullptr; }, 5.0f)) << name;
        Play(0.5f);
    };
    pickUp("StoneL");
    ClickObject("UseStatue_ShowTooth");
    Play(2.0f);
    pickUp("StoneK");
    ASSERT_FALSE(HasFatalFailure());
    UseItemOn("StoneK", Object("Tooth_Place"));
    UseItemOn("StoneL", Object("Scale"));
    Play(1.0f);
    closeMessages();
    auto* b = dynamic_cast<TLocationB*>(Top());
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->mEyeBlue && b->mEyeOrange && b->mEyeWhite) << "both snakes open their eye sockets";
    ASSERT_TRUE(b->mEyeGreen && b->mEyeGreen->GetButton());
    // Each empty socket is clicked where it is drawn (the click check fails one drawn elsewhere).
    for (const char* socket : {"Eye_Blue", "Eye_Orange", "Eye_White"})
    {
        ASSERT_TRUE(Object(socket)) << socket;
        WhereToClickThing(*Object(socket), socket);
    }
    // The green crystal lies in its socket, and each opened socket in its snake's head (an open
    // snake takes clicks, and says nothing).
    const auto where = [](const Plox::ButtonEx& button)
    {
        const Plox::TPoint<int> at = button.GetScreenPos();
        return "at (" + std::to_string(at.mX) + ", " + std::to_string(at.mY) + ") " + std::to_string(button.mWidth) +
               " x " + std::to_string(button.mHeight);
    };
    ASSERT_TRUE(b->mSnake1 && b->mSnake1->GetButton() && b->mSnake2 && b->mSnake2->GetButton());
    CheckScreen(*app, "39-temple-entrance-eye-sockets", true,
                {where(*b->mEyeGreen->GetButton()), where(*b->mSnake1->GetButton()), where(*b->mSnake2->GetButton())});
}

// A minigame screen as a location launches it, once its group has loaded and its fade has ended.
class MinigameScreenTest : public GameAppTest::MinigameSampleFixture
{
protected:
    explicit MinigameScreenTest(const char* minigameClass) : MinigameSampleFixture(minigameClass) {}

    // Launched as a location launches it; on top once its group has loaded and its fade ended.
    void Launch(const boost::shared_ptr<GamesBase>& game)
    {
        ASSERT_TRUE(game);
        LaunchMinigame(*location, game);
        Updates(60);
        Plox::WaitForGroupLoader();
        Updates(200);
        ASSERT_EQ(app->GetTopScreen(), game.get());
    }

    void LaunchAndCheck(const boost::shared_ptr<GamesBase>& game, const std::string& name)
    {
        Launch(game);
        ASSERT_FALSE(HasFatalFailure());
        CheckScreen(*app, name);
    }

    // The help page the game's HUD opens when the player clicks its question button.
    void OpenHelpAndCheck(GamesBase& game, const std::string& name)
    {
        auto* hud = dynamic_cast<TMenuWidget*>(game.GetHud().get());
        ASSERT_NE(hud, nullptr);
        Player player(*app);
        ASSERT_TRUE(player.ClickClip(hud->GetHudScene().get(), "_root.Question"));
        Updates(150);
        ASSERT_TRUE(hud->IsQuestionScreenShown());
        CheckScreen(*app, name);
    }
};

class SlidersScreenTest : public MinigameScreenTest
{
protected:
    SlidersScreenTest() : MinigameScreenTest(SlidersMinigame::kClassName) {}
};

TEST_F(SlidersScreenTest, TheSlidingBlocksAndTheirHelpPage)
{
    const boost::shared_ptr<GamesBase> game(new SlidersMinigame(location->GetHost(), "Zero"));
    LaunchAndCheck(game, "13-sliding-blocks");
    OpenHelpAndCheck(*game, "13-sliding-blocks-help");
}

// The sliding blocks for a player who has not seen their tutorial.
class SlidersTutorialScreenTest : public MinigameScreenTest
{
protected:
    SlidersTutorialScreenTest() : MinigameScreenTest("NoMinigameSeen") {}

    // The text of the message or message box the game shows, "" when none shows.
    static std::wstring Shown(const GamesBase& game)
    {
        if (game.IsMessageBoxShowing())
            return game.GetMessageBoxHint()->GetText();
        if (game.IsMessageShowing())
            return game.GetMessageHint()->GetText();
        return L"";
    }
};

// The sliding blocks once a player has gone through their tutorial, each message put away by a
// click and the arrow it points at pressed: the board as it is left to play, with no message, no
// pointing arrow and no part of either left on the screen.
TEST_F(SlidersTutorialScreenTest, TheSlidingBlocksAfterTheirTutorial)
{
    // Every frame the window is given is also held against a whole repaint of it.
    Story::CheckRepaintsAgainstWholeRepaints(*app);
    const boost::shared_ptr<SlidersMinigame> game(new SlidersMinigame(location->GetHost(), "Zero"));
    Launch(game);
    ASSERT_FALSE(HasFatalFailure());
    const auto text = [this, &game](const char* id) { return GameAppTest::TextOfId(*app, game.get(), id); };
    ASSERT_EQ(Shown(*game), text("SLIDERS_TUT_LAUNCH"));
    ClickAt(900, 120);
    Updates(100);
    const std::wstring moveBlock = text("SLIDERS_TUT_MOVE_BLOCK");
    ASSERT_EQ(Shown(*game), moveBlock);
    // The arrow the tutorial points at takes the press and leads on.
    for (std::size_t i = 0; i < game->GetBlockViews().size() && Shown(*game) == moveBlock; ++i)
        for (const auto* arrow : {&game->GetBlockViews()[i].back, &game->GetBlockViews()[i].forward})
            if (*arrow && Shown(*game) == moveBlock)
            {
                ClickButton(**arrow);
                Updates(100);
            }
    for (const char* id : {"SLIDERS_TUT_CANTSTOP", "SLIDERS_TUT_CUBBY", "SLIDERS_TUT_RESET"})
    {
        ASSERT_EQ(Shown(*game), text(id)) << id;
        ClickAt(900, 120);
        Updates(100);
    }
    Updates(200);
    EXPECT_EQ(Shown(*game), L"");
    EXPECT_TRUE(IsGameCompleted(SlidersMinigame::kClassName));
    CheckScreen(*app, "13-sliding-blocks-after-tutorial");
}

// The pipes as the camp's casket makes them: two levels of its scene.
boost::shared_ptr<GamesBase> CampPipes(GameAppTest::StandInCamp& camp)
{
    if (!RegisterRotateGame())
        return {};
    MinigameRequest request;
    request.instance = "properties/SceneA_Rotate.xml";
    request.levels = 2;
    return ConstructMinigame("TRotateGame", camp.GetHost(), request);
}

class PipesScreenTest : public MinigameScreenTest
{
protected:
    PipesScreenTest() : MinigameScreenTest(TRotateGame::kClassName) {}
};

// The pipes as the camp launches them (its casket's game), and the help page a player opens there
// with the HUD's question button.
TEST_F(PipesScreenTest, ThePipesAndTheirHelpPage)
{
    const boost::shared_ptr<GamesBase> game = CampPipes(*location);
    ASSERT_TRUE(game);
    LaunchAndCheck(game, "14-pipes");
    OpenHelpAndCheck(*game, "11-help-page");
}

// The pipes for a player who has not seen their tutorial: its first text comes in the message
// box, and every line of it is written inside the box's frame, none below it.
class PipesTutorialScreenTest : public MinigameScreenTest
{
protected:
    PipesTutorialScreenTest() : MinigameScreenTest("NoMinigameSeen") {}
};

TEST_F(PipesTutorialScreenTest, TheFirstTutorialTextFitsItsBox)
{
    const boost::shared_ptr<GamesBase> game = CampPipes(*location);
    ASSERT_TRUE(game);
    Launch(game);
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 0; i < 500 && !game->IsMessageBoxShowing(); ++i)
        Updates(1);
    ASSERT_TRUE(game->IsMessageBoxShowing());
    Updates(100);
    const std::wstring shown = game->GetMessageBoxHint()->GetText();
    ASSERT_FALSE(shown.empty());
    Plox::TRect<float> frame;
    bool framed = false;
    for (const Plox::DrawnPicture& picture : ScreenLayout::DrawnPictures(*app))
        if (picture.name.find("IMAGE_GUI_MAJOR_HINT_FRAME") != std::string::npos)
        {
            frame = picture.destination;
            framed = true;
        }
    ASSERT_TRUE(framed) << "the message box's frame is not drawn";
    int lines = 0;
    for (const ScreenLayout::TextBox& text : ScreenLayout::DrawnTexts(*app))
    {
        if (text.text.empty() || shown.find(text.text) == std::wstring::npos)
            continue;
        ++lines;
        EXPECT_TRUE(float(text.box.mX) >= frame.mX && float(text.box.mY) >= frame.mY &&
                    float(text.box.mX + text.box.mWidth) <= frame.mX + frame.mWidth &&
                    float(text.box.mY + text.box.mHeight) <= frame.mY + frame.mHeight)
            << ScreenLayout::Describe(text) << " runs out of the message box";
    }
    EXPECT_GT(lines, 1) << "the box's text is not drawn as wrapped lines";
}

class WheelsScreenTest : public MinigameScreenTest
{
protected:
    WheelsScreenTest() : MinigameScreenTest(TMinigameWheels2D::kClassName) {}
};

TEST_F(WheelsScreenTest, TheWheelsOfKAndTheStoneBoard)
{
    ASSERT_TRUE(RegisterWheelsMinigame());
    MinigameRequest request;
    request.instance = "K";
    const auto wheels = ConstructMinigame(TMinigameWheels2D::kClassName, location->GetHost(), request);
    LaunchAndCheck(wheels, "15-wheels");
    // Once the time is up, the end button comes up beside the exit: each says what it does.
    auto* hud = dynamic_cast<TMenuWidget*>(wheels->GetHud().get());
    ASSERT_NE(hud, nullptr);
    for (int second = 0; second < 90 && !hud->IsEndButtonShown(); ++second)
        Updates(100);
    ASSERT_TRUE(hud->IsEndButtonShown()) << "the time is up";
    Updates(100);
    CheckScreen(*app, "15-wheels-time-up");
    // The first stage solved by the hint's wheels, then the stage change played out with frames
    // drawn as a window draws them: the second stage stands still, one colour in the middle.
    auto& game = dynamic_cast<TMinigameWheels2D&>(*wheels);
    for (int clicks = 0; clicks < 60 && !game.GetRules().IsSolved() && game.HasHint();)
        for (const int wheel : std::vector<int>(game.GetHintedWheels()))
        {
            ClickButton(*game.GetWheelButtons().at(std::size_t(wheel))->GetButton());
            ++clicks;
            if (game.GetRules().IsSolved())
                break;
            Updates(60);
        }
    ASSERT_TRUE(game.GetRules().IsSolved());
    // The turn, 4 s to the new wheel, the arms' second, and a second more.
    for (int drawn = 0; drawn < 130; ++drawn)
    {
        Updates(5);
        app->DrawFrame();
    }
    ASSERT_EQ(game.GetWheelCount(), 5);
    CheckScreen(*app, "15-wheels-stage-2");
    app->RemoveScreen(app->GetTopScreen());
    Updates(10);
    ASSERT_TRUE(RegisterWheelsBoard());
    LaunchAndCheck(ConstructMinigame(TWheelsBoard::kClassName, location->GetHost(), MinigameRequest()),
                   "16-stone-board");
}

class RiddleScreenTest : public MinigameScreenTest
{
protected:
    RiddleScreenTest() : MinigameScreenTest(TRiddleGame::kTutorialFlag) {}
};

TEST_F(RiddleScreenTest, TheRiddleChest)
{
    ASSERT_TRUE(RegisterRiddleGame());
    MinigameRequest request;
    request.instance = "Riddle_F";
    const auto launched = ConstructMinigame(TRiddleGame::kClassName, location->GetHost(), request);
    LaunchAndCheck(launched, "17-riddle-chest");
    // The first riddle spelled by clicking the letters: a second later the chest shows it solved.
    auto& game = dynamic_cast<TRiddleGame&>(*launched);
    const RiddleWheels& wheels = game.GetChest().GetWheels();
    const std::wstring answer = wheels.GetAnswer();
    for (int p = 1; p < wheels.GetLength(); ++p)
        for (int click = 0; click < 4 && wheels.GetShown(p) != answer[std::size_t(p)]; ++click)
        {
            ClickButton(*game.GetLetterButtons().at(std::size_t(game.GetChest().GetFirstSlot() + p)));
            Updates(2);
        }
    ASSERT_TRUE(game.GetChest().IsBusy()) << "solved";
    Updates(100);
    CheckScreen(*app, "17-riddle-chest-solved");
}

class MelodyScreenTest : public MinigameScreenTest
{
protected:
    MelodyScreenTest() : MinigameScreenTest(TH1OrderGame::kClassName) {}
};

TEST_F(MelodyScreenTest, TheStalactiteMelody)
{
    ASSERT_TRUE(RegisterOrderGame());
    const auto launched = ConstructMinigame(TH1OrderGame::kClassName, location->GetHost(), MinigameRequest());
    LaunchAndCheck(launched, "18-stalactite-melody");
    // The first melody played back, then repeated by clicks: its basin's cover has sunk.
    auto& game = dynamic_cast<TH1OrderGame&>(*launched);
    for (int i = 0; i < 2000 && game.GetGame().IsPlaying(); ++i)
        Updates(1);
    ASSERT_FALSE(game.GetGame().IsPlaying());
    for (const MelodyNote& note : std::vector<MelodyNote>(game.GetGame().GetExpected()))
    {
        ClickButton(*game.GetStalactites().at(std::size_t(note.stalactite))->GetButton());
        Updates(2);
    }
    Updates(120);
    CheckScreen(*app, "18-stalactite-melody-first-repeated");
}

class TwoMatchingScreenTest : public MinigameScreenTest
{
protected:
    TwoMatchingScreenTest() : MinigameScreenTest(TwoMatchingMinigame::kClassName) {}
};

TEST_F(TwoMatchingScreenTest, TheFishPlatesAndTheirHelpPage)
{
    ASSERT_TRUE(RegisterTwoMatchingGame());
    MinigameRequest request;
    request.instance = "Third";
    const auto game = ConstructMinigame(TwoMatchingMinigame::kClassName, location->GetHost(), request);
    LaunchAndCheck(game, "20-two-matching");
    OpenHelpAndCheck(*game, "20-two-matching-help");
}

class HiddenMatchingScreenTest : public MinigameScreenTest
{
protected:
    HiddenMatchingScreenTest() : MinigameScreenTest(HiddenMatchingElements::kClassName) {}
};

TEST_F(HiddenMatchingScreenTest, TheHiddenMatchingBoard)
{
    ASSERT_TRUE(RegisterHiddenMatchingElements());
    const auto game = ConstructMinigame(HiddenMatchingElements::kClassName, location->GetHost(), MinigameRequest());
    ASSERT_TRUE(game);
    LaunchMinigame(*location, game);
    Updates(60);
    Plox::WaitForGroupLoader();
    // The pieces have fallen onto their cells.
    Updates(400);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    CheckScreen(*app, "19-hidden-matching");
    // The first board's pairs opened by clicks: the second board, the first stage's counter lit.
    auto& board = dynamic_cast<HiddenMatchingElements&>(*game);
    for (int kind = 0; kind < 100 && board.GetStage() == 0; ++kind)
    {
        std::vector<const HiddenMatchingElements::Element*> pair;
        for (const auto& element : board.GetElements())
            if (element->miKind == kind && !element->mbMatched)
                pair.push_back(element.get());
        if (pair.size() < 2)
            continue;
        ClickButton(*pair[0]->mButton);
        Updates(20);
        ClickButton(*pair[1]->mButton);
        Updates(160);
    }
    // The first board thrown away, the second fallen into place.
    Updates(900);
    ASSERT_EQ(board.GetStage(), 1);
    CheckScreen(*app, "19-hidden-matching-stage-2");
}

class LabyrinthScreenTest : public MinigameScreenTest
{
protected:
    LabyrinthScreenTest() : MinigameScreenTest(TLabirynth::kClassName) {}
};

TEST_F(LabyrinthScreenTest, TheLabyrinth)
{
    ASSERT_TRUE(RegisterLabirynth());
    MinigameRequest request;
    request.instance = "1.bin";
    LaunchAndCheck(ConstructMinigame(TLabirynth::kClassName, location->GetHost(), request), "20-labyrinth");
}

// The labyrinth's second level, as location J opens it.
TEST_F(LabyrinthScreenTest, TheLabyrinthsSecondLevel)
{
    ASSERT_TRUE(RegisterLabirynth());
    MinigameRequest request;
    request.instance = "2.bin";
    LaunchAndCheck(ConstructMinigame(TLabirynth::kClassName, location->GetHost(), request), "20-labyrinth-2");
}

class TrapScreenTest : public MinigameScreenTest
{
protected:
    // A profile that never played the trap: the board teaches its first stage.
    TrapScreenTest() : MinigameScreenTest("NoTrapPlayedYet") {}

    static Plox::TRect<int> AreaOf(const Plox::Widget& widget)
    {
        return Plox::TRect<int>(int(widget.mX), int(widget.mY), widget.mWidth, widget.mHeight);
    }
    static bool Meet(const Plox::TRect<int>& a, const Plox::TRect<int>& b)
    {
        return a.mX < b.mX + b.mWidth && b.mX < a.mX + a.mWidth && a.mY < b.mY + b.mHeight &&
               b.mY < a.mY + a.mHeight;
    }
};

// The trap board as location H launches it for a player who never played it, its tutorial's
// first prompt put away by a click: the board's lever lies apart from the HUD's buttons, and the
// tutorial's message at the top lies clear of them as well.
TEST_F(TrapScreenTest, TheTrapBoardAndItsTutorial)
{
    RegisterTrapMiniGame();
    const boost::shared_ptr<TrapMiniGame> game(new TrapMiniGame(location->GetHost(), "H"));
    LaunchMinigame(*location, game);
    Updates(60);
    Plox::WaitForGroupLoader();
    Updates(200);
    ASSERT_EQ(app->GetTopScreen(), game.get());
    ASSERT_TRUE(game->IsMessageBoxShowing()) << "the tutorial's first prompt";
    Player player(*app);
    player.Click(900, 600);
    Updates(100);
    ASSERT_TRUE(game->IsMessageShowing()) << "the tutorial's message at the top";
    CheckScreen(*app, "38-trap");

    auto* hud = dynamic_cast<TMenuWidget*>(game->GetHud().get());
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(game->GetLever());
    const Plox::TRect<float> hint = game->GetHintRect();
    const Plox::TRect<int> message(int(hint.mX), int(hint.mY), int(hint.mWidth), int(hint.mHeight));
    for (const auto& button : {hud->GetQuestionButton(), hud->GetNotebookButton(), hud->GetExitMinigameButton(),
                               hud->GetEndButton(), hud->GetMenuButton(), hud->GetResetButton(),
                               hud->GetHintButton()})
    {
        ASSERT_TRUE(button);
        EXPECT_FALSE(Meet(AreaOf(*game->GetLever()), AreaOf(*button)))
            << "the lever lies on the HUD's button at " << button->mX << "," << button->mY;
        EXPECT_FALSE(Meet(message, AreaOf(*button)))
            << "the tutorial's message lies on the HUD's button at " << button->mX << "," << button->mY;
    }
}

// The trap board's second stage of set L: the fire figure's line along the top row, the crystal
// barrier down the fourth column and the lever; a click where the lever is drawn starts the stage
// again.
TEST_F(TrapScreenTest, TheTrapBoardsFireBarrierAndLever)
{
    RegisterTrapMiniGame();
    ASSERT_TRUE(GetCurrentProfile());
    GetCurrentProfile()->SetVarInt("LTrapMiniGame", 2);
    const boost::shared_ptr<TrapMiniGame> game(new TrapMiniGame(location->GetHost(), "L"));
    Launch(game);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(game->GetStage(), 2);
    CheckScreen(*app, "38-trap-barrier");

    Plox::TRect<float> lever;
    for (const Plox::DrawnPicture& drawn : ScreenLayout::DrawnPictures(*app))
        if (drawn.name.find("TRAP_LEVER_START") != std::string::npos)
            lever = drawn.bounds;
    ASSERT_GT(lever.mWidth, 0.0f) << "the lever is drawn";
    const int setups = game->GetSetupCount();
    Player player(*app);
    player.Click(int(lever.mX + lever.mWidth / 2.0f), int(lever.mY + lever.mHeight / 2.0f));
    Updates(200);
    EXPECT_EQ(game->GetSetupCount(), setups + 1) << "the stage starts again";
    EXPECT_FALSE(game->IsCleanStage());
    // Its help, whose first page carries the words that turn to the second.
    OpenHelpAndCheck(*game, "38-trap-help");
}

class MemoScreenTest : public MinigameScreenTest
{
protected:
    MemoScreenTest() : MinigameScreenTest(TMemoBoard::kGroup) {}
};

// The memo board as location B's exit shows it to a new player: the gate with its jewels, the
// chink with the crystal and the closed way on.
TEST_F(MemoScreenTest, TheMemoBoard)
{
    const boost::shared_ptr<GamesBase> board = ConstructLocation(TMemoBoard::kClassName, location->GetHost());
    ASSERT_TRUE(board);
    app->PushScreen(board);
    Updates(60);
    Plox::WaitForGroupLoader();
    // The start hint has gone again.
    Updates(800);
    ASSERT_EQ(app->GetTopScreen(), board.get());
    CheckScreen(*app, "22-memo-board");
}

// The memo board once the crystal from the chink is set into its slot: the launcher it brings out
// shows beside the slot, waiting for its click.
TEST_F(MemoScreenTest, TheMemoBoardWithItsSlotAndLauncher)
{
    const boost::shared_ptr<TMemoBoard> board =
        boost::dynamic_pointer_cast<TMemoBoard>(ConstructLocation(TMemoBoard::kClassName, location->GetHost()));
    ASSERT_TRUE(board);
    app->PushScreen(board);
    Updates(60);
    Plox::WaitForGroupLoader();
    Updates(800);
    const auto named = [&board](const std::string& name)
    {
        for (const auto& object : board->GetActiveSubGame()->mActiveObjects)
            if (object && object->GetName() == name)
                return object;
        return boost::shared_ptr<ActiveObject>();
    };
    ASSERT_TRUE(named("Chink"));
    ClickButton(*named("Chink")->GetButton());
    Updates(300);
    // The crystal picked up from its cell, carried to the slot and dropped there.
    boost::shared_ptr<Item> crystal;
    const Inventory& inventory = *board->GetInventory();
    for (int group = 0; group < Inventory::kGroupCount; ++group)
        for (const boost::shared_ptr<Item>& item : inventory.GetGroup(group).mItems)
            if (item && item->msName == "HiddenCrystal")
                crystal = item;
    ASSERT_TRUE(crystal) << "the crystal flies into the inventory";
    ClickButton(*crystal->GetButton());
    Updates(30);
    ASSERT_EQ(board->GetHeldItem(), crystal);
    crystal.reset();
    ASSERT_TRUE(named("HiddenCrystalSlot"));
    const Plox::Widget& slot = *named("HiddenCrystalSlot")->GetButton();
    app->GetWidgetManager()->DispatchMouseMotion(int(slot.mX) + slot.mWidth / 2, int(slot.mY) + slot.mHeight / 2);
    Updates(2);
    ClickButton(slot);
    Updates(100);
    ASSERT_TRUE(named("M2")) << "the crystal brings out the launcher";
    // The pointer rests away from the launcher and the slot.
    app->GetWidgetManager()->DispatchMouseMotion(980, 120);
    Updates(100);
    CheckScreen(*app, "40-memo-board-slot-launcher");
}

// The check finds what it is there to find: a button planted over the Play button, and one
// planted on the bare background, on the real main menu.
TEST_F(ScreensLayoutTest, APlantedOverlapAndAButtonWithoutAPictureAreFound)
{
    Player player(*app);
    TMenuScreen* menu = StartToMainMenu(player, false);
    ASSERT_NE(menu, nullptr);
    Plox::WidgetManager& manager = *app->GetWidgetManager();
    app->DrawFrame();
    const std::string shot = app->TakeScreenshot();
    ASSERT_FALSE(shot.empty());
    const ImageLib::ImagePtr frame = ImageLib::ReadPNGImage(shot);
    std::filesystem::remove(shot);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(ScreenLayout::LayoutFaults(ScreenLayout::ClickableAreas(manager), *frame).empty());

    const Plox::ButtonEx& play = *menu->GetPlayButton();
    Plox::ButtonWidget overPlay(1, nullptr);
    overPlay.Resize(int(play.mX) + play.mWidth / 2, int(play.mY) + play.mHeight / 2, 40, 20);
    Plox::ButtonWidget onNothing(2, nullptr);
    onNothing.Resize(500, 560, 40, 20);
    for (Plox::ButtonWidget* planted : {&overPlay, &onNothing})
    {
        planted->SetShown(false);
        planted->SetHitWhenHidden(true);
        manager.AdoptWidget(planted, &manager);
    }
    const std::vector<std::string> faults =
        ScreenLayout::LayoutFaults(ScreenLayout::ClickableAreas(manager), *frame);
    manager.DetachChild(&overPlay);
    manager.DetachChild(&onNothing);
    ASSERT_EQ(faults.size(), 2u) << ::testing::PrintToString(faults);
    EXPECT_EQ(faults[0].rfind("no picture:", 0), 0u) << faults[0];
    EXPECT_NE(faults[0].find("(500, 560)"), std::string::npos) << faults[0];
    EXPECT_EQ(faults[1].rfind("overlap:", 0), 0u) << faults[1];
    EXPECT_NE(faults[1].find(" 40 x 20 and "), std::string::npos) << faults[1];
}

// The text check finds what it is there to find, whether a scene writes the text or a widget draws
// it straight with a font: on the real main menu a text planted half over the player's name
// overprints it; moved clear of every other text, it overprints nothing. The profiles' rows,
// which their widget draws with a font, are among the texts the check sees.
TEST_F(ScreensLayoutTest, APlantedOverprintIsFound)
{
    Player player(*app);
    TMenuScreen* menu = StartToMainMenu(player, false);
    ASSERT_NE(menu, nullptr);
    const std::vector<ScreenLayout::TextBox> before = ScreenLayout::DrawnTexts(*app);
    ASSERT_TRUE(ScreenLayout::TextFaults(before).empty())
        << ::testing::PrintToString(ScreenLayout::TextFaults(before));
    const auto nameText =
        menu->GetMenuScene()->FindContentAs<Plox::TRenderableString>("_root.PlayerNameFrame.name");
    ASSERT_TRUE(nameText);
    const auto found = std::find_if(before.begin(), before.end(), [](const ScreenLayout::TextBox& box)
                                    { return box.text == L"Ann"; });
    ASSERT_NE(found, before.end()) << "the player's name is one of the texts";
    const Plox::TRect<int> name = found->box;

    // A text element starts at its clip's place and hangs below it; a label draws its line at the
    // top of its rectangle. Planted at the middle of the name's top edge, each covers the name's
    // right half.
    const boost::shared_ptr<Plox::TRenderableString> sceneText(
        new Plox::TRenderableString(L"Planted", nameText->GetFont(), true));
    const auto clip = menu->GetMenuScene()->GetRoot()->CreateChild(sceneText, "planted");
    ASSERT_TRUE(clip);
    clip->SetVisible(false);
    Plox::LabelWidget label(L"Planted");
    label.SetFont(nameText->GetFont());
    label.SetJustification(Plox::LabelWidget::kAlignLeft, Plox::LabelWidget::kBaselineAtFontHeight);
    label.SetShown(false);
    app->GetWidgetManager()->AdoptWidget(&label, app->GetWidgetManager());
    const std::vector<std::pair<const char*, std::function<void(int, int)>>> plants = {
        {"a scene's text",
         [&](int x, int y)
         {
             clip->SetVisible(true);
             clip->SetPosition(float(x), float(y));
         }},
        {"a widget's text",
         [&](int x, int y)
         {
             label.SetShown(true);
             label.mX = float(x);
             label.mY = float(y);
             label.mWidth = 300;
             label.mHeight = 40;
         }},
    };
    for (const auto& [what, plantAt] : plants)
    {
        SCOPED_TRACE(what);
        const auto faultsAt = [&, &plant = plantAt](int x, int y)
        {
            plant(x, y);
            Updates(1);
            return ScreenLayout::TextFaults(ScreenLayout::DrawnTexts(*app));
        };
        const std::vector<std::string> over = faultsAt(name.mX + name.mWidth / 2, name.mY);
        const std::vector<std::string> apart = faultsAt(512, 300);
        clip->SetVisible(false);
        label.SetShown(false);
        ASSERT_EQ(over.size(), 1u) << ::testing::PrintToString(over);
        EXPECT_EQ(over[0].rfind("overprint:", 0), 0u) << over[0];
        EXPECT_NE(over[0].find("\"Planted\""), std::string::npos) << over[0];
        EXPECT_NE(over[0].find("\"Ann\""), std::string::npos) << over[0];
        EXPECT_TRUE(apart.empty()) << ::testing::PrintToString(apart);
    }
    app->GetWidgetManager()->DetachChild(&label);
    menu->GetMenuScene()->GetRoot()->RemoveChildClip(clip);

    player.Click(*menu->GetChangeProfileButton());
    Updates(100);
    const std::vector<ScreenLayout::TextBox> profiles = ScreenLayout::DrawnTexts(*app);
    const Plox::Widget& chooser = *menu->GetChooser().get();
    EXPECT_TRUE(std::any_of(profiles.begin(), profiles.end(),
                            [&chooser](const ScreenLayout::TextBox& box)
                            {
                                return box.text == L"Ann" && box.box.mX >= int(chooser.mX) &&
                                       box.box.mX < int(chooser.mX) + chooser.mWidth;
                            }))
        << ::testing::PrintToString(profiles.size());
}

// The name check finds what it is there to find, on the real main menu: the menu's panel moved
// half off the right edge cuts the names on it, the panel turned turns them, and a
// picture the name list marks as too small for its name is cut wherever it is drawn.
TEST_F(ScreensLayoutTest, APlantedCutNameIsFound)
{
    Player player(*app);
    TMenuScreen* menu = StartToMainMenu(player, false);
    ASSERT_NE(menu, nullptr);
    const ScreenLayout::NameList names =
        ScreenLayout::ReadNameList(GameAppTest::SampleDataFolder() + "/PictureNames.txt");
    ASSERT_FALSE(names.empty());
    const std::vector<Plox::DrawnPicture> before = ScreenLayout::DrawnPictures(*app);
    ASSERT_TRUE(ScreenLayout::NameFaults(before, names).empty())
        << ::testing::PrintToString(ScreenLayout::NameFaults(before, names));

    const auto panel = menu->GetMenuScene()->GetClipAs("_root.Menu");
    ASSERT_TRUE(panel);
    const Plox::PloxVector2 at = panel->GetPosition();
    const auto faultsWith = [&](const char* kind)
    {
        Updates(1);
        const std::vector<std::string> faults = ScreenLayout::NameFaults(ScreenLayout::DrawnPictures(*app), names);
        EXPECT_FALSE(faults.empty()) << kind;
        for (const std::string& fault : faults)
            EXPECT_NE(fault.find(kind), std::string::npos) << fault;
    };
    // The panel's middle near the right edge: the names across the middles of its pictures straddle it.
    panel->SetPosition(at.x + (float(ScreenLayout::kScreenWidth) - 12.0f - panel->GetAbsolutePosition().x), at.y);
    faultsWith("runs off the screen");
    panel->SetPosition(at.x, at.y);
    panel->RotateDegrees(30.0f);
    faultsWith("turned");
    panel->RotateDegrees(-30.0f);
    Updates(1);

    // A picture drawn upright and whole on the screen, its entry marked too small for its name.
    ScreenLayout::NameList small = names;
    std::size_t cut = 0;
    for (auto& [path, name] : small)
        for (const Plox::DrawnPicture& drawn : before)
            if (name.whole && drawn.name.size() >= path.size() &&
                std::equal(path.rbegin(), path.rend(), drawn.name.rbegin(),
                           [](char a, char b) { return a == std::tolower(b == '\\' ? '/' : b); }))
            {
                name.whole = false;
                ++cut;
            }
    ASSERT_GT(cut, 0u);
    const std::vector<std::string> smallFaults = ScreenLayout::NameFaults(ScreenLayout::DrawnPictures(*app), small);
    EXPECT_FALSE(smallFaults.empty());
    for (const std::string& fault : smallFaults)
        EXPECT_NE(fault.find("cut by its picture's edge"), std::string::npos) << fault;
}

// The name check finds a name written in letters under 12 pixels (a line 14 pixels high with its
// band) on a picture with room for a line of larger ones, and leaves it alone on a picture too
// low for them; the least letters (a line of 19) pass.
TEST(NameSizeTest, ANameInLettersTooSmallIsFoundWhereThePictureHasRoom)
{
    struct Case
    {
        const char* what;
        int lineHeight;
        float pictureHeight;
        bool found;
    };
    const Case cases[] = {
        {"small letters on an item of 30 pixels", 14, 30, true},
        {"small letters on an item of 23 pixels", 14, 23, true},
        {"small letters on a strip of 20 pixels", 14, 20, false},
        {"the least letters on an item of 30 pixels", 19, 30, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScreenLayout::NameList names;
        names["ids/image_item.png"].lines = {Plox::TRect<int>(2, 2, 40, c.lineHeight)};
        Plox::DrawnPicture item;
        item.name = "images\\ids\\IMAGE_ITEM.png";
        item.source = Plox::TRect<float>(0, 0, 48, c.pictureHeight);
        item.destination = Plox::TRect<float>(300, 300, 48, c.pictureHeight);
        item.clip = Plox::TRect<float>(0, 0, 1024, 768);
        const std::vector<std::string> faults = ScreenLayout::NameFaults({item}, names);
        EXPECT_EQ(!faults.empty(), c.found) << ::testing::PrintToString(faults);
        for (const std::string& fault : faults)
            EXPECT_NE(fault.find("smaller than 12 pixels"), std::string::npos) << fault;
    }
}

// The covered-name check on pictures as a drawing context writes them down: a bar with its name
// in its top left corner, and what is drawn after it. A named thing drawn over the name is found
// (also when the bar is drawn scaled), one beside the name or a nameless glow over it is not, and
// a bar the check does not watch is left alone.
TEST(CoveredNameTest, ANamedPictureDrawnOverABarsNameIsFound)
{
    ScreenLayout::NameList names;
    names["ids/image_gui_stuffs.png"].lines = {Plox::TRect<int>(4, 4, 120, 16)};
    names["ids/image_item.png"].lines = {Plox::TRect<int>(2, 10, 50, 16)};
    names["ids/image_glow.png"];
    const auto drawn = [](const char* name, float x, float y, float width, float height, float scale = 1.0f)
    {
        Plox::DrawnPicture picture;
        picture.name = std::string("images\\ids\\") + name + ".png";
        picture.source = Plox::TRect<float>(0, 0, width, height);
        picture.destination = Plox::TRect<float>(x, y, width * scale, height * scale);
        picture.clip = Plox::TRect<float>(0, 0, 1024, 768);
        return picture;
    };
    const Plox::DrawnPicture bar = drawn("IMAGE_GUI_STUFFS", 152, 684, 720, 84);
    struct Case
    {
        const char* what;
        Plox::DrawnPicture over;
        bool found;
    };
    const Case cases[] = {
        {"an item over the name", drawn("IMAGE_ITEM", 160, 690, 56, 40), true},
        {"an item in the bar below the name", drawn("IMAGE_ITEM", 160, 710, 56, 40), false},
        {"an item to the right of the name", drawn("IMAGE_ITEM", 300, 684, 56, 40), false},
        {"a glow without a name over it", drawn("IMAGE_GLOW", 152, 684, 200, 60), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto faults = ScreenLayout::CoveredNameFaults({bar, c.over}, names, {"IMAGE_GUI_STUFFS"});
        EXPECT_EQ(!faults.empty(), c.found) << ::testing::PrintToString(faults);
        EXPECT_TRUE(ScreenLayout::CoveredNameFaults({c.over, bar}, names, {"IMAGE_GUI_STUFFS"}).empty())
            << "drawn before the bar, the item lies under it";
        EXPECT_TRUE(ScreenLayout::CoveredNameFaults({bar, c.over}, names, {"IMAGE_GUI_BACKGROUND2"}).empty());
    }
    // Drawn at twice its size, the bar's name reaches down to where the item lies.
    const Plox::DrawnPicture big = drawn("IMAGE_GUI_STUFFS", 152, 684, 720, 84, 2.0f);
    EXPECT_FALSE(
        ScreenLayout::CoveredNameFaults({big, drawn("IMAGE_ITEM", 160, 716, 56, 40)}, names, {"IMAGE_GUI_STUFFS"}).empty());
}

// The same check over any two named pictures: a mask with its name across its middle and what is
// drawn after it. A named picture that cuts the name is found, whether it lies beside the mask or
// in it; a name hidden whole, by one picture or by several, is not cut, nor is one under a page
// that the picture over it lies on, nor one under a layer laid over the screen on purpose.
TEST(CoveredNameTest, ANamedPictureCuttingAnotherNamedPicturesNameIsFound)
{
    ScreenLayout::NameList names;
    names["ids/image_mask.png"].lines = {Plox::TRect<int>(10, 12, 100, 16)};
    names["ids/image_flash.png"].lines = {Plox::TRect<int>(4, 4, 60, 16)};
    names["ids/image_dialog.png"].lines = {Plox::TRect<int>(4, 4, 120, 16)};
    names["ids/image_page.png"];
    const auto drawn = [](const char* name, float x, float y, float width, float height)
    {
        Plox::DrawnPicture picture;
        picture.name = std::string("images\\ids\\") + name + ".png";
        picture.source = Plox::TRect<float>(0, 0, width, height);
        picture.destination = Plox::TRect<float>(x, y, width, height);
        picture.clip = Plox::TRect<float>(0, 0, 1024, 768);
        return picture;
    };
    // The mask's name lies from (110, 212) to (210, 228).
    const Plox::DrawnPicture mask = drawn("IMAGE_MASK", 100, 200, 120, 40);
    struct Case
    {
        const char* what;
        std::vector<Plox::DrawnPicture> after;
        bool found;
    };
    const Case cases[] = {
        {"a flash beside the mask over half its name", {drawn("IMAGE_FLASH", 160, 190, 120, 40)}, true},
        {"a flash lying in the mask over its name", {drawn("IMAGE_FLASH", 104, 206, 60, 28)}, true},
        {"a flash beside the mask clear of its name", {drawn("IMAGE_FLASH", 215, 190, 120, 40)}, false},
        {"a flash hiding the whole mask", {drawn("IMAGE_FLASH", 90, 190, 140, 60)}, false},
        {"two flashes hiding the name together",
         {drawn("IMAGE_FLASH", 100, 200, 60, 40), drawn("IMAGE_FLASH", 160, 200, 60, 40)},
         false},
        {"a page over the mask, a flash on the page",
         {drawn("IMAGE_PAGE", 150, 150, 300, 200), drawn("IMAGE_FLASH", 160, 190, 120, 40)},
         false},
        {"a dialog laid over the screen", {drawn("IMAGE_DIALOG", 160, 100, 300, 300)}, false},
        {"a button on the dialog",
         {drawn("IMAGE_DIALOG", 160, 100, 300, 300), drawn("IMAGE_FLASH", 180, 210, 60, 20)},
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<Plox::DrawnPicture> pictures = {mask};
        pictures.insert(pictures.end(), c.after.begin(), c.after.end());
        const auto faults = ScreenLayout::OverlappingNameFaults(pictures, names, {"IMAGE_DIALOG"});
        EXPECT_EQ(!faults.empty(), c.found) << ::testing::PrintToString(faults);
        for (const std::string& fault : faults)
            EXPECT_NE(fault.find("covered by images\\ids\\IMAGE_FLASH.png: images\\ids\\IMAGE_MASK.png"),
                      std::string::npos)
                << fault;
    }
}

} // namespace ScreensLayoutTest
