#include "platform/AudioDevice.h"
#include "platform/Window.h"

#include "platform/ScopedEnv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Platform::Window;
using Platform::WindowEvent;
using Platform::WindowEventKind;

// A machine whose sound system starts but has no device to open (no sound card, or a device named
// that does not exist): the failed open gives back exactly the hold it took on the sound system.
// A second release took the event queue's hold too, which the window shares, and from then on no
// key, text or window event reached the game (and a shown window kept a surface its renderer
// never heard had changed: a black screen).
TEST(AudioDeviceTest, ADeviceThatCannotBeOpenedLeavesTheWindowsEventsFlowing)
{
    Window window;
    Platform::WindowConfig config;
    config.clientWidth = 320;
    config.clientHeight = 240;
    ASSERT_TRUE(window.Create(config)) << window.LastError();

    {
        const ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
        const ScopedEnv device("AUDIODEV", "plox-no-such-device");
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            const std::shared_ptr<Platform::AudioDevice> opened = Platform::AudioDevice::Acquire();
            if (opened)
                GTEST_SKIP() << "the sound system opened a device it was not asked for";
        }
    }

    std::vector<WindowEvent> delivered;
    window.PumpEvents([&](const WindowEvent& e) { delivered.push_back(e); });
    WindowEvent key;
    key.kind = WindowEventKind::Text;
    key.text = "a";
    ASSERT_TRUE(window.PostEvent(key));
    delivered.clear();
    window.PumpEvents([&](const WindowEvent& e) { delivered.push_back(e); });
    ASSERT_EQ(delivered.size(), 1u) << "the window's events stopped after the failed sound device";
    EXPECT_EQ(delivered[0].text, "a");
}

// Each device's release ends the sound system on a thread of its own (the end waits for the
// toolkit's device watcher): an acquire right after it, of a device that can and of one that
// cannot be opened, starts the sound system afresh once that end is over, never beside it.
TEST(AudioDeviceTest, AcquiresRightAfterAReleaseStartTheSoundSystemAfresh)
{
    struct Step
    {
        const char* driver;
        const char* device;
        bool opens;
    };
    const Step steps[] = {
        {"dummy", "", true}, {"alsa", "plox-no-such-device", false}, {"dummy", "", true},
        {"dummy", "", true}, {"alsa", "plox-no-such-device", false}, {"alsa", "plox-no-such-device", false},
        {"dummy", "", true}};
    {
        const ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
        const ScopedEnv device("AUDIODEV", "plox-no-such-device");
        if (Platform::AudioDevice::Acquire())
            GTEST_SKIP() << "the sound system opened a device it was not asked for";
    }
    // A device of the driver last asked for, opened where another was asked for, is that
    // driver's sound system still running: the new start only took another hold on it.
    for (int round = 0; round < 2; ++round)
    {
        for (const Step& step : steps)
        {
            SCOPED_TRACE(std::string(step.driver) + " in round " + std::to_string(round));
            const ScopedEnv driver("SDL_AUDIODRIVER", step.driver);
            const ScopedEnv device("AUDIODEV", step.device);
            const std::shared_ptr<Platform::AudioDevice> opened = Platform::AudioDevice::Acquire();
            ASSERT_EQ(opened != nullptr, step.opens) << Platform::AudioDevice::LastError();
            if (opened)
            {
                EXPECT_TRUE(opened->Mixer() != nullptr);
                EXPECT_EQ(Platform::AudioDevice::Acquire(), opened) << "the open device is shared";
            }
        }
    }
}

} // namespace
