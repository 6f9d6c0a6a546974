#pragma once

#include "framework/base/Crc32.h"
#include "framework/base/ImageLib.h"
#include "framework/base/PakInterface.h"
#include "framework/base/ProcessValues.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DDInterface.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/resources/ResourceManager.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/PfxRandom.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/core/GameCoreState.h"
#include "game/resources/ResourceTables.h"
#include "game/screens/TMenuWidget.h"
#include "platform/Device3D.h"

#include "tests/framework/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace GameAppTest
{

// The generated sample data in the build tree (the sample_data target).
inline std::string SampleDataFolder()
{
    const char* binary = std::getenv("PLOX_BINARY_DIR");
    return binary == nullptr ? std::string() : (std::filesystem::path(binary) / "sampledata").string();
}

// The game application on a manual clock, in-memory settings and recorded message boxes.
class TestGameApp : public GameApp
{
public:
    TestGameApp()
    {
        SetClock(&clock);
        SetSettingsStore(&store);
        SetDialogs(&dialogs);
    }
    ~TestGameApp() override
    {
        RequestShutdown();
        JoinLoadingThread();
        SetClock(nullptr);
        SetSettingsStore(nullptr);
        SetDialogs(nullptr);
    }

    // The loop (while `inLoop`) paints one frame in `framesPerPaint` (1: every frame it draws). A
    // test that checks the game's state and not its pictures leaves the others out, as a loop
    // that falls behind skips frames: every update still runs. A frame a test asks for itself
    // (outside the loop) is always painted.
    bool DrawFrame() override
    {
        if (!inLoop)
            paintsAsked.push_back(GetUpdateCount());
        if (inLoop && framesPerPaint > 1 && ++framesLeftOut < framesPerPaint)
        {
            mUpdatedSinceDraw = false;
            return true;
        }
        return PaintFrame();
    }
    bool PaintFrame()
    {
        framesLeftOut = 0;
        ++framesPainted;
        return GameApp::DrawFrame();
    }

    bool inLoop = false;
    int framesPerPaint = 1;
    int framesLeftOut = 0;
    int framesPainted = 0;
    // The update counts at which a frame was asked for outside the loop, in order.
    std::vector<int> paintsAsked;
    AppTest::ManualClock clock;
    AppTest::RecordingSettingsStore store;
    AppTest::RecordingDialogs dialogs;
};

// The checksum of the frame as the display holds it: read back from the 3-D device on that path,
// else read under a lock of the screen image (so that no copy of the pixels is left behind in the
// image); 0 without a picture.
inline std::uint32_t FrameCrc(GameApp& app)
{
    Plox::DDInterface* display = app.GetDDInterface();
    Plox::DDImage* screen = display != nullptr ? display->GetScreenImage() : nullptr;
    if (screen == nullptr)
        return 0;
    const int width = screen->GetWidth();
    const int height = screen->GetHeight();
    if (display->mb3DActive && display->GetRenderer() != nullptr)
    {
        std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height));
        if (!display->GetDevice3D().ReadTarget(Platform::Rect3D{0, 0, width, height}, pixels.data(),
                                               width * 4))
            return 0;
        return UpdateCRC32(pixels.size() * 4, 0, reinterpret_cast<const std::uint8_t*>(pixels.data()));
    }
    if (!screen->LockPixels())
        return 0;
    const auto& locked = screen->GetLockDescription();
    const std::size_t rowBytes = std::size_t(locked.width) * std::size_t(locked.format.bitCount / 8);
    // Seeded with the frame's size: a black frame on the 2-D path (all bytes 0) must not give
    // the 0 that stands for no picture.
    const std::uint32_t size[2] = {std::uint32_t(locked.width), std::uint32_t(locked.height)};
    std::uint32_t crc = UpdateCRC32(sizeof size, 0, reinterpret_cast<const std::uint8_t*>(size));
    for (int y = 0; y < locked.height && locked.pixels != nullptr; ++y)
        crc = UpdateCRC32(rowBytes, crc, locked.pixels + std::size_t(y) * std::size_t(locked.pitch));
    screen->UnlockPixels();
    return crc;
}

// A screen that records what the stack tells it.
class RecordingScreen : public Plox::Widget
{
public:
    explicit RecordingScreen(std::vector<std::string>* log = nullptr, std::string name = "") :
        mLog(log), mName(std::move(name))
    {
    }
    void OnCovered(Plox::Widget* /*newTop*/) override { Note("covered"); }
    void OnActivated() override { Note("activated"); }

private:
    void Note(const std::string& what)
    {
        if (mLog != nullptr)
            mLog->push_back(mName + " " + what);
    }
    std::vector<std::string>* mLog;
    std::string mName;
};

// Puts back what a run of the game leaves in the process: the mounted packs, the resource globals,
// the game's state (the active profile among it), the particles' random source, the hint
// compass's recharge (shared by every HUD of the process: a hint used in one run must not leave
// the next one's compass recharging), the values kept for a run of the program, the game clock
// (a new application reads it before its first update writes it: a HUD that blocks input until a
// time of the last run's clock would block the next run's first seconds) and the working folder.
inline void ResetProcessState(const std::filesystem::path& folder)
{
    Plox::ResetProcessValues();
    GetPakInterface()->UnmountAll();
    Res::resetResourceGlobals();
    ResetGameCoreState();
    PFX::ResetRandomSeeded();
    Plox::GameClock::Instance().Reset();
    TMenuWidget::SetHintRechargeTime(0.0f);
    std::filesystem::current_path(folder);
}

// Before an update of a test that steps the program's loop itself: waits for what the program's own
// loop waits for, and for nothing else. The loading thread while the title shows; the group loader
// while the loading screen (the title, put over the screens while groups load) shows, and after an
// update in which a screen's set-up found its groups still loading (the set-up polls until they are
// in). Whatever else the loader does goes at its own pace, so a screen that used its pictures before
// they were in fails as it would for a player; and a test's course does not depend on how fast the
// loader runs.
inline void WaitForWhatTheProgramWaitsFor(const GameApp& app)
{
    while (app.IsLoadingThrottled() && !app.IsLoadingDone())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (Plox::TakeGroupWaitNote() || (app.GetTitleScreen() && app.IsLoadingDone()))
        Plox::WaitForGroupLoader();
}

// A game application set to start on the sample data (StartUp is the test's to call); the end
// puts the packs, the resource globals, the game core's process-wide state and the working
// folder back.
class SampleDataApp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mFolder = std::filesystem::current_path();
        ASSERT_TRUE(std::filesystem::exists(SampleDataFolder() + "/Properties.pak"))
            << "build the sample_data target first";
        app = std::make_unique<TestGameApp>();
        app->SetCommandLineTail("-changedir=" + SampleDataFolder());
    }
    void TearDown() override
    {
        app.reset();
        ResetProcessState(mFolder);
    }

    // Starts the application, then does here on this thread what the loading thread and a
    // location's group loader do: the common resources handed to the core, then the groups.
    void StartWithCommonResources(const std::vector<std::string>& groups)
    {
        app->StartUp();
        ASSERT_FALSE(app->IsShutdown());
        app->LoadCommonResources();
        app->HandCommonAssetsToCore();
        for (const std::string& group : groups)
            ASSERT_TRUE(app->GetResourceManager()->LoadGroup(group))
                << group << ": " << app->GetResourceManager()->GetErrorText();
    }

    // The frame the screen draws now (0xAARRGGBB rows), as a player sees it, read back through a
    // screenshot (the file goes); null without one.
    ImageLib::ImagePtr DrawnFrame()
    {
        app->DrawFrame();
        const std::string shot = app->TakeScreenshot();
        if (shot.empty())
            return nullptr;
        ImageLib::ImagePtr frame = ImageLib::ReadPNGImage(shot);
        std::filesystem::remove(shot);
        return frame;
    }

    // A left click at a window point through the widget manager.
    void ClickAt(int x, int y)
    {
        Plox::WidgetManager* manager = app->GetWidgetManager();
        manager->DispatchMouseMotion(x, y);
        manager->DispatchMouseDown(x, y, 1);
        manager->DispatchMouseUp(x, y, 1);
    }

    // Updates of 10 ms on the application's clock.
    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            WaitForWhatTheProgramWaitsFor(*app);
            app->clock.Advance(10);
            app->UpdateOnce();
        }
    }

    static std::uint32_t PixelAt(const ImageLib::Image& frame, int x, int y)
    {
        return frame.GetBits()[std::size_t(y) * std::size_t(frame.GetWidth()) + std::size_t(x)];
    }
    // The share (0 to 1) of the pixels of a rectangle of the frame that have exactly the colour.
    static float ShareOfColour(const ImageLib::Image& frame, int left, int top, int width, int height,
                               std::uint32_t colour)
    {
        int same = 0;
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                same += PixelAt(frame, x, y) == colour ? 1 : 0;
        return width * height > 0 ? float(same) / float(width * height) : 0.0f;
    }

    std::filesystem::path mFolder;
    std::unique_ptr<TestGameApp> app;
};

} // namespace GameAppTest
