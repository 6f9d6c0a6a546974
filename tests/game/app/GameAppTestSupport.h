#pragma once

#include "framework/base/PakInterface.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/Widget.h"
#include "game/app/GameApp.h"
#include "game/core/GameCoreState.h"
#include "game/resources/ResourceTables.h"
#include "game/screens/TMenuWidget.h"

#include "tests/framework/app/AppTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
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
    AppTest::ManualClock clock;
    AppTest::RecordingSettingsStore store;
    AppTest::RecordingDialogs dialogs;
};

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
        GetPakInterface()->UnmountAll();
        Res::resetResourceGlobals();
        ResetGameCoreState();
        // The hint compass's recharge is shared by every HUD of the process: a hint used in one
        // test must not leave the next one's compass recharging.
        TMenuWidget::SetHintRechargeTime(0.0f);
        std::filesystem::current_path(mFolder);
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

    // Updates of 10 ms on the application's clock.
    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            app->clock.Advance(10);
            app->UpdateOnce();
        }
    }

    std::filesystem::path mFolder;
    std::unique_ptr<TestGameApp> app;
};

} // namespace GameAppTest
