/*
 * Gives screen tests a known starting state, moves their time forward and puts the shared state
 * back afterwards. SetUp resets the game core and the clock before it installs the log sink and
 * the HUD spawner. TearDown drops the screens first, then the sink, and resets both again.
 */
#include "ScreenTestSupport.h"

#include "support/GameClockUpdates.h"

#include "framework/archive/BinaryIArchive.h"
#include "framework/archive/BinaryOArchive.h"
#include "framework/base/Log.h"
#include "framework/widgets/ButtonEx.h"

#include "framework/archive/ExportKey.h"

#include <boost/serialization/shared_ptr.hpp>

PLOX_EXPORT_CLASS(ScreenTest::RecordingHud, "RecordingHud")

namespace ScreenTest
{
void ScreenFixture::SetUp()
{
    ResetGameCoreState();
    Plox::GameClock::Instance().Reset();
    SetLogSink([this](const char* line) { log.emplace_back(line); });
    const std::vector<std::uint32_t> pixels(16, 0xFF000000u);
    fadeImage.SetBits(pixels.data(), 4, 4, true);
    spawner.reset(new RecordingSpawner);
    SetMenuSpawner(spawner);
}

void ScreenFixture::TearDown()
{
    // A screen the test has already detached has no manager and is skipped; the rest must be off
    // the manager before the list lets go of them.
    for (const auto& screen : screens)
        if (screen->GetManager() != nullptr)
            host.manager.DetachChild(screen.get());
    screens.clear();
    SetLogSink({});
    Plox::GameClock::Instance().Reset();
    ResetGameCoreState();
}

void ScreenFixture::Update(int count)
{
    for (int i = 0; i < count; ++i)
    {
        // The time adds up over calls: Update(5) and then Update(6) end near 0.11 s.
        clock += 0.01f;
        PloxTest::RunUpdateAt(clock);
        host.manager.TickAllWidgets();
        host.manager.TickWidgetsFractional(1.0f);
    }
}

void ExpectButtonsOffTheManager(Plox::WidgetManager& manager,
                                const std::vector<boost::weak_ptr<Plox::ButtonEx>>& buttons, int x, int y)
{
    for (const auto& weak : buttons)
    {
        if (const auto button = weak.lock())
        {
            EXPECT_EQ(button->GetParent(), nullptr) << "a button of a dead screen stays on the manager";
        }
    }
    EXPECT_EQ(manager.GetHoverWidget(), nullptr);
    manager.DispatchMouseMotion(x, y);
    manager.DispatchMouseDown(x, y, 1);
    manager.DispatchMouseUp(x, y, 1);
}
} // namespace ScreenTest
