// The camp as a new player meets it, on the generated sample data through the real application:
// an empty user data folder, the name typed into the first start's name entry, Play, the opening
// cutscene to its end, the start message clicked away, the tutorial's chest and excavation, the
// excavation's search by clicks; then the player quits through the in-game menu (its Exit and the
// question's Yes clicked where they are drawn) and comes back
// with Play (which continues the saved game) in a fresh application started anew, and the camp
// is there with its pictures from the first frame on and its next hint. Every step is a mouse or key
// message through the application's window procedure.
#include "framework/app/InputRecord.h"
#include "framework/base/Log.h"
#include "framework/base/PakInterface.h"
#include "framework/base/UserDataDir.h"
#include "framework/scene/Clip.h"
#include "framework/scene/PfxRandom.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/ActiveObject.h"
#include "game/core/GameCoreState.h"
#include "game/core/Hint.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/PointingHint.h"
#include "game/locations/A/TLocationA.h"
#include "game/resources/ResourceTables.h"
#include "game/screens/TMenuScreen.h"
#include "game/screens/TMenuWidget.h"

#include "tests/game/app/GameAppTestSupport.h"
#include "tests/game/app/PlayerTestSupport.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

namespace
{

class CampPlayerPathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = std::filesystem::current_path();
        ASSERT_TRUE(std::filesystem::exists(GameAppTest::SampleDataFolder() + "/Properties.pak"))
            << "build the sample_data target first";
        ResetProcessState();
        SetLogSink([this](const char* line) { log.emplace_back(line); });
    }
    void TearDown() override
    {
        app.reset();
        SetLogSink({});
        ResetProcessState();
        // The next test of the program meets a first start again.
        if (!mUserFolder.empty())
            for (const auto& entry : std::filesystem::directory_iterator(mUserFolder))
                std::filesystem::remove_all(entry.path());
    }

    void ResetProcessState()
    {
        std::filesystem::current_path(mFolder);
        GetPakInterface()->UnmountAll();
        Res::resetResourceGlobals();
        ResetGameCoreState();
        PFX::ResetRandomSeeded();
    }

    // A fresh application on the sample data, started.
    void Start()
    {
        app.reset();
        ResetProcessState();
        app = std::make_unique<GameAppTest::TestGameApp>();
        app->SetCommandLineTail("-changedir=" + GameAppTest::SampleDataFolder());
        app->StartUp();
        ASSERT_FALSE(app->IsShutdown());
    }

    // A first start: the application once started to learn its user data folder, which is then
    // emptied before the real start.
    void StartWithEmptyUserFolder()
    {
        Start();
        mUserFolder = GetUserDataDir();
        app.reset();
        ASSERT_FALSE(mUserFolder.empty());
        for (const auto& entry : std::filesystem::directory_iterator(mUserFolder))
            std::filesystem::remove_all(entry.path());
        Start();
    }

    // One update of 10 ms, after waiting for what the program waits for.
    void Update()
    {
        GameAppTest::WaitForWhatTheProgramWaitsFor(*app);
        app->clock.Advance(10);
        app->UpdateOnce();
    }
    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
            Update();
    }
    // Updates until the condition holds; false when it did not within the count.
    bool RunUntil(const std::function<bool()>& condition, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            if (condition())
                return true;
            Update();
        }
        return condition();
    }

    void Post(std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam)
    {
        app->MainWindowProc(Plox::kMainWindow, message, wParam, lParam);
    }
    void ClickAt(int x, int y)
    {
        Post(Plox::InputMessage::MouseMove, 0, Plox::PackPoint(x, y));
        Updates(2);
        Post(Plox::InputMessage::LButtonDown, 1, Plox::PackPoint(x, y));
        Post(Plox::InputMessage::LButtonUp, 0, Plox::PackPoint(x, y));
        Updates(2);
    }
    void Click(const boost::shared_ptr<Plox::ButtonEx>& button)
    {
        ASSERT_TRUE(button);
        const Plox::TPoint<int> at = button->GetScreenPos();
        ClickAt(at.mX + button->mWidth / 2, at.mY + button->mHeight / 2);
    }
    void Key(std::uint32_t key, char ch)
    {
        Post(Plox::InputMessage::KeyDown, key, 0);
        if (ch != 0)
            Post(Plox::InputMessage::Char, std::uint32_t(ch), 0);
        Post(Plox::InputMessage::KeyUp, key, 0);
        Updates(2);
    }

    TMenuScreen* Menu() const { return dynamic_cast<TMenuScreen*>(app->GetTopScreen()); }
    TLocationA* Camp() const { return dynamic_cast<TLocationA*>(app->GetTopScreen()); }
    bool CampShown() const
    {
        TLocationA* camp = Camp();
        return camp != nullptr && camp->GetCampScene().mScene->IsLoaded() && camp->IsSceneReady();
    }
    std::wstring BoxText() const
    {
        TLocationA* camp = Camp();
        return camp != nullptr && camp->IsMessageBoxShowing() ? camp->GetMessageBoxHint()->GetText()
                                                              : std::wstring();
    }
    std::string StackNames() const { return GameAppTest::ScreenStackNames(*app); }
    bool Logged(const std::string& text) const
    {
        for (const std::string& line : log)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    // The first start's name entry: "Ann" and Enter; the menu then offers Play.
    void CreateProfile()
    {
        ASSERT_TRUE(RunUntil([this] { return Menu() != nullptr && Menu()->IsNameEntryOpen(); }, 5000))
            << "the name entry of a first start";
        Post(Plox::InputMessage::MouseMove, 0, Plox::PackPoint(512, 400));
        for (const char ch : {'A', 'n', 'n'})
            Key(std::uint32_t(ch >= 'a' ? ch - 'a' + 'A' : ch), ch);
        Key(13, 13);
        ASSERT_TRUE(RunUntil([] { return GetCurrentProfile() != nullptr; }, 500));
        EXPECT_EQ(GetCurrentProfile()->GetPlayerName(), L"Ann");
        Updates(200);
    }

    // Play on the menu; true when the camp is then shown, built and ready.
    void PressPlay()
    {
        ASSERT_TRUE(RunUntil([this] { return Menu() != nullptr; }, 2000));
        Updates(100);
        Click(Menu()->GetPlayButton());
    }

    // Quits through the in-game menu: Escape, Exit, Yes; back on the main menu.
    void QuitThroughInGameMenu()
    {
        auto* hud = dynamic_cast<TMenuWidget*>(Camp()->GetHud().get());
        ASSERT_NE(hud, nullptr);
        Key(27, 0);
        Updates(30);
        ASSERT_TRUE(hud->IsVisible()) << "Escape opens the in-game menu";
        // Exit and Yes are clicked where they are drawn. The first trophy's tutorial still points
        // at the hat here, so the menu opens over a pointing prompt, during which only its own
        // buttons may take clicks besides the pointed-at one.
        Click(hud->GetExitButton());
        Updates(30);
        ASSERT_TRUE(hud->GetYesButton()->GetHitWhenHidden()) << "the question whether to leave";
        Click(hud->GetYesButton());
        ASSERT_TRUE(RunUntil([this] { return Menu() != nullptr; }, 500))
            << "back on the main menu; the stack: " << StackNames();
    }

    // The camp comes back through Play with its pictures from its first frame on.
    void ContinueIntoCamp()
    {
        log.clear();
        PressPlay();
        ASSERT_TRUE(RunUntil([this] { return CampShown(); }, 3000)) << StackNames();
        EXPECT_FALSE(Logged("Can't load image")) << "the scene was built before its pictures were in";
    }

    std::filesystem::path mFolder;
    std::string mUserFolder;
    std::unique_ptr<GameAppTest::TestGameApp> app;
    std::vector<std::string> log;
};

TEST_F(CampPlayerPathTest, ANewPlayerPlaysTheTutorialAndTheSearchAndResumesAfterQuitting)
{
    StartWithEmptyUserFolder();
    CreateProfile();
    PressPlay();

    // The opening cutscene plays to its end; the camp is built behind it.
    ASSERT_TRUE(RunUntil([this] { return app->GetTopScreen() != nullptr && Camp() == nullptr; }, 200));
    ASSERT_TRUE(RunUntil([this] { return CampShown(); }, 3000)) << "the cutscene ends by itself";

    // The start message, then the tutorial: the chest, then the excavation.
    ASSERT_TRUE(RunUntil([this] { return !BoxText().empty(); }, 500));
    EXPECT_EQ(BoxText(), L"The camp. Something happened here.");
    Updates(100);
    ClickAt(512, 300);
    ASSERT_TRUE(RunUntil([this] { return BoxText() == L"Open the small chest."; }, 200))
        << "started " << Camp()->mbTutorialStarted << " box " << Camp()->IsMessageBoxShowing() << " box text "
        << testing::PrintToString(BoxText()) << " message " << Camp()->IsMessageShowing();
    Click(Camp()->mChest->GetButton());
    ASSERT_TRUE(RunUntil([this] { return BoxText() == L"Search the excavation."; }, 400));
    Click(Camp()->mExcavations->GetButton());
    EXPECT_TRUE(GetCurrentProfile()->HasCompletedGame("TLocationA"));

    // The search: every element clicked; the chest key comes into the inventory.
    TLocationA* camp = Camp();
    ASSERT_TRUE(RunUntil([camp] { return camp->GetHoGame().IsEntered(); }, 300));
    Updates(150);
    {
        std::vector<boost::shared_ptr<Item>> elements;
        for (const auto& object : camp->GetHoGame().GetSubGame().mObjects->GetObjects())
            if (const auto item = boost::dynamic_pointer_cast<Item>(object))
                elements.push_back(item);
        ASSERT_EQ(elements.size(), 6u);
        // The search's own tutorial: its messages are clicked away until its arrow points at the
        // first element, which is clicked first.
        for (const boost::shared_ptr<Item>& element : elements)
        {
            for (int i = 0; i < 4 && (camp->IsMessageShowing() || camp->IsMessageBoxShowing()) &&
                            !camp->GetHintArrow()->IsShowing();
                 ++i)
            {
                ClickAt(512, 300);
                Updates(60);
            }
            Click(element->GetButton());
            Updates(150);
        }
    }
    ASSERT_TRUE(RunUntil([camp] { return camp->mbHoCompleted; }, 1000));
    Updates(300);
    EXPECT_EQ(camp->GetActiveSubGame(), &camp->GetCampScene());

    // Quit, and come back in a fresh application, as after a restart: Play continues the saved
    // game, whose scene is built once its pictures are loaded.
    Updates(100);
    QuitThroughInGameMenu();
    Updates(50);
    Start();
    PressPlay();
    ContinueIntoCamp();
    ASSERT_TRUE(Camp());
    EXPECT_TRUE(Camp()->mbHoCompleted);
    EXPECT_TRUE(Camp()->mbTutorialDone);
    EXPECT_TRUE(Camp()->HasHint());

    // The casket's minigame pointer is on after the resume, with the minigame cursor and text
    // (it comes on by a command that is not saved, which the trophy's tutorial held back until
    // the quit).
    ASSERT_TRUE(Camp()->mCasketPointer);
    ASSERT_TRUE(RunUntil([this] { return Camp()->mCasketPointer->IsEnabled(); }, 300));
    const boost::shared_ptr<ActiveObject>& pointer = Camp()->mCasketPointer->GetObject();
    ASSERT_TRUE(pointer && pointer->GetButton());
    EXPECT_EQ(pointer->GetButton()->GetHoverCursor(), 13);
    EXPECT_EQ(pointer->mwsContext, L"Play the puzzle");
    EXPECT_EQ(Camp()->mCasket->GetButton()->GetHoverCursor(), 13);
}

} // namespace
