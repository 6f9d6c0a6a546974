// A recorded walk replays to the same pictures: the game runs headless on the generated sample
// data from the start to the main menu, where a first player types a name and turns the music
// down in the options, while a demo is recorded; a second run plays the demo back on an equally empty user
// data folder. Both runs take a checksum of the frame at the same update counts, and the two lists must be
// equal.
#include "framework/app/InputRecord.h"
#include "framework/base/UserDataDir.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TTransformTree.h"
#include "framework/widgets/Slider.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/GameCoreState.h"
#include "game/core/PlayerProfile.h"
#include "game/screens/SettingsDialog.h"
#include "game/screens/TMenuScreen.h"
#include "platform/Window.h"

#include "tests/game/app/GameAppTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include <gtest/gtest.h>

namespace
{

constexpr int kShotEvery = 50;
constexpr const char* kDemoName = "walk.dmo";

std::string SampleData()
{
    const char* binary = std::getenv("PLOX_BINARY_DIR");
    return binary == nullptr ? std::string() : (std::filesystem::path(binary) / "sampledata").string();
}

// The checksum of one frame, taken at an update count.
struct Shot
{
    int update = 0;
    std::uint32_t crc = 0;
    bool operator==(const Shot&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shot& shot)
{
    return out << shot.update << ":" << std::hex << shot.crc << std::dec;
}

// What the player does in the recorded run, keyed to what the screen shows.
class Player
{
public:
    explicit Player(GameApp& app) : mApp(app) {}

    // Acts on the current state; the update count at which the walk ends once it is known.
    void Act(int& endUpdate)
    {
        auto* menu = dynamic_cast<TMenuScreen*>(mApp.GetTopScreen());
        const int now = mApp.GetUpdateCount();
        switch (mStep)
        {
        case 0: // the name entry of a first start
            if (menu != nullptr && menu->IsNameEntryOpen())
            {
                Move(300, 300);
                Move(512, 400);
                for (const char ch : {'A', 'n', 'n'})
                    Type(ch);
                mStep = 1;
                mAt = now;
            }
            break;
        case 1:
            if (now >= mAt + 30)
            {
                Key(13);
                mStep = 2;
                mAt = now;
            }
            break;
        case 2: // the name frame slides in; the mouse wanders over the menu and opens the options
            if (now >= mAt + 150 && menu != nullptr)
            {
                Move(200, 200);
                Move(700, 600);
                const auto options = menu->GetMenuScene()->GetClipAs("_root.Menu.button2");
                if (!options)
                    return;
                const Plox::PloxVector2 at = options->GetTransform()->GetAbsolutePosition();
                Click(int(at.x), int(at.y));
                mStep = 3;
                mAt = now;
            }
            break;
        case 3: // the music slider's thumb is dragged 60 pixels to the left
            if (now >= mAt + 80 && menu != nullptr && menu->GetSettingsDialog()->IsActive())
            {
                const Plox::Slider& slider = *menu->GetSettingsDialog()->GetMusicSlider();
                const int x = int(slider.mX + slider.GetTrackOffset()) + slider.GetThumbPosition() + 1;
                const int y = int(slider.mY) + slider.mHeight / 2;
                Post(Plox::InputMessage::LButtonDown, 1, InWindow(x, y));
                for (int dx = 10; dx <= 60; dx += 10)
                    Post(Plox::InputMessage::MouseMove, 1, InWindow(x - dx, y));
                Post(Plox::InputMessage::LButtonUp, 0, InWindow(x - 60, y));
                mStep = 4;
                endUpdate = now + 120;
            }
            break;
        default:
            break;
        }
    }

private:
    void Post(std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam)
    {
        mApp.MainWindowProc(Plox::kMainWindow, message, wParam, lParam);
    }
    // A point of the game's picture where the window shows it (the picture may be scaled into a
    // larger window), packed as a mouse message carries it.
    std::uint32_t InWindow(int x, int y) const
    {
        mApp.GetWidgetManager()->ScaleToWindow(x, y);
        return Plox::PackPoint(x, y);
    }
    void Move(int x, int y) { Post(Plox::InputMessage::MouseMove, 0, InWindow(x, y)); }
    void Click(int x, int y)
    {
        Move(x, y);
        Post(Plox::InputMessage::LButtonDown, 1, InWindow(x, y));
        Post(Plox::InputMessage::LButtonUp, 0, InWindow(x, y));
    }
    void Key(std::uint32_t key)
    {
        Post(Plox::InputMessage::KeyDown, key, 0);
        Post(Plox::InputMessage::Char, key, 0);
        Post(Plox::InputMessage::KeyUp, key, 0);
    }
    void Type(char ch)
    {
        const std::uint32_t key = std::uint32_t(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
        Post(Plox::InputMessage::KeyDown, key, 0);
        Post(Plox::InputMessage::Char, std::uint32_t(ch), 0);
        Post(Plox::InputMessage::KeyUp, key, 0);
    }

    GameApp& mApp;
    int mStep = 0;
    int mAt = 0;
};

class DemoWalkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = std::filesystem::current_path();
        ResetProcessState();
    }
    void TearDown() override
    {
        ClearUserFolder();
        ResetProcessState();
    }

    void ResetProcessState() { GameAppTest::ResetProcessState(mFolder); }
    // Every file a run left in the user data folder but the log: the next run is a first start.
    static void ClearUserFolder()
    {
        const std::string folder = GetUserDataDir();
        if (folder.empty() || !std::filesystem::exists(folder))
            return;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() != ".txt")
                std::filesystem::remove_all(entry.path());
    }

    // Runs the game until `endUpdate` (the player sets it while recording); a shot every
    // kShotEvery updates. The loading thread is waited for as soon as it runs, so that the title
    // screen never draws a half-filled bar.
    std::vector<Shot> Walk(GameAppTest::TestGameApp& app, Player* player, int& endUpdate)
    {
        std::vector<Shot> shots;
        int lastShot = -1;
        for (int step = 0; step < 100000 && !app.IsShutdown(); ++step)
        {
            const int count = app.GetUpdateCount();
            if (count >= endUpdate)
                break;
            app.clock.Advance(10);
            app.UpdateOnce();
            while (app.IsLoadingThrottled() && !app.IsLoadingDone())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const int now = app.GetUpdateCount();
            if (now != lastShot && now % kShotEvery == 0)
            {
                shots.push_back(Shot{now, GameAppTest::FrameCrc(app)});
                lastShot = now;
            }
            if (player != nullptr)
                player->Act(endUpdate);
        }
        return shots;
    }

    std::filesystem::path mFolder;
};

// What a run of the walk came to: its frames at every shot, the picture after its last update,
// the player's name and the music volume.
struct WalkEnd
{
    std::vector<Shot> shots;
    std::uint32_t lastFrame = 0;
    std::wstring player;
    double musicVolume = 0.0;
};

class RecordedWalkTest : public DemoWalkTest
{
protected:
    std::string Tail() const { return "-changedir=" + SampleData() + " -demofile=" + kDemoName; }

    // The recorded run: a first start, "Ann" typed into the name entry and Enter, the music slider
    // dragged down in the options.
    void Record()
    {
        ASSERT_TRUE(std::filesystem::exists(SampleData() + "/Properties.pak"))
            << "build the sample_data target first";
        ClearUserFolder();
        auto app = std::make_unique<GameAppTest::TestGameApp>();
        app->SetCommandLineTail(Tail() + " -record");
        app->StartUp();
        ASSERT_FALSE(app->IsShutdown());
        ASSERT_TRUE(app->IsRecordingDemo());
        Player player(*app);
        mRecorded.shots = Walk(*app, &player, mEndUpdate);
        ASSERT_LT(mEndUpdate, 1 << 30) << "the walk did not reach the name entry";
        ASSERT_EQ(app->GetUpdateCount(), mEndUpdate);
        // A last move, so that the demo's records reach the end of the walk; the demo ends after
        // its update.
        app->MainWindowProc(Plox::kMainWindow, Plox::InputMessage::MouseMove, 0, Plox::PackPoint(10, 10));
        app->clock.Advance(10);
        app->UpdateOnce();
        mRecorded.lastFrame = LastFrame(*app);
        mRecorded.player = PlayerName();
        mRecorded.musicVolume = app->GetMusicVolume();
        mUserFolder = GetUserDataDir();
        app.reset();
        ASSERT_TRUE(std::filesystem::exists(mUserFolder + kDemoName));
        EXPECT_TRUE(std::filesystem::exists(mUserFolder + "Profile_01.xml"));
    }

    // A second run from the same empty user data folder and process state plays the demo back;
    // `jump` is a playback key pressed before its first update ('0' runs ahead to the end).
    WalkEnd PlayBack(int jump)
    {
        for (const auto& entry : std::filesystem::directory_iterator(mUserFolder))
            if (entry.path().filename() != kDemoName)
                std::filesystem::remove_all(entry.path());
        ResetProcessState();
        WalkEnd end;
        auto app = std::make_unique<GameAppTest::TestGameApp>();
        app->SetCommandLineTail(Tail() + " -play");
        app->StartUp();
        EXPECT_FALSE(app->IsShutdown()) << (app->dialogs.boxes.empty() ? "" : "a message box was shown");
        EXPECT_TRUE(app->IsPlayingDemo());
        if (app->IsShutdown() || !app->IsPlayingDemo())
            return end;
        if (jump != 0)
        {
            EXPECT_TRUE(app->HandleDemoPlaybackKey(jump));
        }
        end.shots = Walk(*app, nullptr, mEndUpdate);
        int demoEnd = mEndUpdate + 1;
        Walk(*app, nullptr, demoEnd);
        EXPECT_EQ(app->GetUpdateCount(), demoEnd);
        end.lastFrame = LastFrame(*app);
        end.player = PlayerName();
        end.musicVolume = app->GetMusicVolume();
        app.reset();
        EXPECT_TRUE(std::filesystem::exists(mUserFolder + "Profile_01.xml"));
        return end;
    }

    // The whole picture after the last update, painted now.
    static std::uint32_t LastFrame(GameAppTest::TestGameApp& app)
    {
        app.GetWidgetManager()->InvalidateTree();
        app.PaintFrame();
        return GameAppTest::FrameCrc(app);
    }
    static std::wstring PlayerName()
    {
        const auto profile = GetCurrentProfile();
        return profile ? profile->GetPlayerName() : L"";
    }

    int mEndUpdate = 1 << 30;
    std::string mUserFolder;
    WalkEnd mRecorded;
};

TEST_F(RecordedWalkTest, ARecordedMenuWalkReplaysToTheSameFrames)
{
    Record();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(mRecorded.player, L"Ann");
    EXPECT_LT(mRecorded.musicVolume, 0.8) << "the slider was dragged down from 0.85";
    // The shots hold pictures, and the walk changes them (splash, title, menu, name entry, frame).
    ASSERT_GT(mRecorded.shots.size(), 20u);
    std::set<std::uint32_t> pictures;
    for (const Shot& shot : mRecorded.shots)
        pictures.insert(shot.crc);
    EXPECT_EQ(pictures.count(0u), 0u);
    EXPECT_GE(pictures.size(), 5u);

    const WalkEnd played = PlayBack(0);
    EXPECT_EQ(played.player, L"Ann");
    EXPECT_DOUBLE_EQ(played.musicVolume, mRecorded.musicVolume);
    EXPECT_EQ(played.shots, mRecorded.shots);
    EXPECT_EQ(played.lastFrame, mRecorded.lastFrame);
}

// A jump ahead to the end runs the updates back to back, without their frames: it must take the
// recorded course all the same.
TEST_F(RecordedWalkTest, AJumpAheadReachesTheSameEnd)
{
    Record();
    ASSERT_FALSE(HasFatalFailure());
    const WalkEnd jumped = PlayBack('0');
    EXPECT_LT(jumped.shots.size(), mRecorded.shots.size() / 2) << "the jump ran ahead without the shots";
    EXPECT_EQ(jumped.player, L"Ann");
    EXPECT_DOUBLE_EQ(jumped.musicVolume, mRecorded.musicVolume);
    EXPECT_EQ(jumped.lastFrame, mRecorded.lastFrame);
}

// Mouse positions are kept in the game's own coordinates: a walk recorded full screen on a desktop
// larger than the game (the picture scaled up into it) plays back in a window of the game's size
// (where a demo always plays) to the same end.
TEST_F(RecordedWalkTest, AWalkRecordedScaledUpReplaysInAWindow)
{
    Platform::SetHeadlessDesktopSize(1280, 1024);
    Record();
    Platform::SetHeadlessDesktopSize(0, 0);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_LT(mRecorded.musicVolume, 0.8) << "the slider was dragged down from 0.85";
    // (The frames are not compared: the scaled run draws into a picture of the desktop's size.)
    const WalkEnd played = PlayBack(0);
    EXPECT_EQ(played.player, L"Ann");
    EXPECT_DOUBLE_EQ(played.musicVolume, mRecorded.musicVolume) << "the drag reached the slider";
}

} // namespace
