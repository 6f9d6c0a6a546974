#pragma once

#include "framework/app/AppClock.h"
#include "framework/app/AppDialogs.h"
#include "framework/app/PloxAppBase.h"
#include "framework/app/SettingsStore.h"

#include "platform/AsciiCase.h"
#include "platform/Dialogs.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace AppTest
{

// A clock the test moves: sleeping advances it at once and is recorded.
class ManualClock : public Plox::AppClock
{
public:
    std::uint32_t Now() override { return now; }
    void Sleep(std::uint32_t milliseconds) override
    {
        sleeps.push_back(milliseconds);
        now += milliseconds;
    }
    void Advance(std::uint32_t milliseconds) { now += milliseconds; }

    std::uint32_t now = 1000;
    std::vector<std::uint32_t> sleeps;
};

// Settings kept in memory; every write is recorded and can be made to fail.
class RecordingSettingsStore : public Plox::SettingsStore
{
public:
    using Key = std::tuple<std::string, std::string>;

    static std::string Upper(std::string_view text)
    {
        std::string out(text);
        for (char& c : out)
            c = Platform::AsciiToUpper(c);
        return out;
    }

    bool ReadValue(std::string_view keyPath, std::string_view name, Platform::RegistryValue& out) override
    {
        auto it = values.find(Key(Upper(keyPath), Upper(name)));
        if (it == values.end())
            return false;
        out = it->second;
        return true;
    }
    bool WriteValue(std::string_view keyPath, std::string_view name,
                    const Platform::RegistryValue& value) override
    {
        writes.push_back(std::string(name));
        if (failWrites)
            return false;
        values[Key(Upper(keyPath), Upper(name))] = value;
        return true;
    }
    bool DeleteValue(std::string_view keyPath, std::string_view name) override
    {
        return values.erase(Key(Upper(keyPath), Upper(name))) > 0;
    }
    bool DeleteKey(std::string_view keyPath) override
    {
        const std::string prefix = Upper(keyPath);
        bool any = false;
        for (auto it = values.begin(); it != values.end();)
        {
            const std::string& path = std::get<0>(it->first);
            if (path == prefix || path.rfind(prefix + "\\", 0) == 0)
            {
                it = values.erase(it);
                any = true;
            }
            else
                ++it;
        }
        return any;
    }
    bool KeyExists(std::string_view keyPath) override
    {
        const std::string prefix = Upper(keyPath);
        for (const auto& [key, value] : values)
            if (std::get<0>(key) == prefix || std::get<0>(key).rfind(prefix + "\\", 0) == 0)
                return true;
        return false;
    }
    std::vector<std::string> EnumerateSubkeys(std::string_view /*keyPath*/) override { return {}; }

    void SetInt(const std::string& keyPath, const std::string& name, std::uint32_t number)
    {
        Platform::RegistryValue value;
        value.type = static_cast<std::uint32_t>(Platform::RegistryType::Int32);
        value.data = {std::uint8_t(number), std::uint8_t(number >> 8), std::uint8_t(number >> 16),
                      std::uint8_t(number >> 24)};
        values[Key(Upper(keyPath), Upper(name))] = value;
    }
    void SetString(const std::string& keyPath, const std::string& name, const std::string& text)
    {
        Platform::RegistryValue value;
        value.type = static_cast<std::uint32_t>(Platform::RegistryType::String);
        value.data.assign(text.begin(), text.end());
        values[Key(Upper(keyPath), Upper(name))] = value;
    }
    // The stored 32-bit value, or -12345 when missing or of another type.
    long GetInt(const std::string& keyPath, const std::string& name) const
    {
        auto it = values.find(Key(Upper(keyPath), Upper(name)));
        if (it == values.end() || it->second.data.size() != 4 ||
            it->second.type != static_cast<std::uint32_t>(Platform::RegistryType::Int32))
            return -12345;
        const auto& d = it->second.data;
        return static_cast<std::int32_t>(std::uint32_t(d[0]) | std::uint32_t(d[1]) << 8 |
                                         std::uint32_t(d[2]) << 16 | std::uint32_t(d[3]) << 24);
    }

    std::map<Key, Platform::RegistryValue> values;
    std::vector<std::string> writes;
    bool failWrites = false;
};

// Popups recorded instead of shown.
class RecordingDialogs : public Plox::AppDialogs
{
public:
    struct Box
    {
        std::wstring caption;
        std::wstring text;
        Buttons buttons;
        Icon icon = Icon::None;
    };
    Answer ShowMessageBox(const std::wstring& caption, const std::wstring& text, Buttons buttons,
                          Icon icon) override
    {
        boxes.push_back(Box{caption, text, buttons, icon});
        if (onBox)
            onBox();
        switch (buttons)
        {
        case Buttons::YesNo:
            return yesNoAnswer;
        case Buttons::RetryCancel:
            return retryCancelAnswer;
        default:
            return Answer::Ok;
        }
    }
    void SetClipboardText(const std::string& text) override { clipboard = text; }
    std::wstring GetClipboardText() override { return std::wstring(clipboard.begin(), clipboard.end()); }
    bool OpenWebAddress(const std::string& url) override
    {
        urls.push_back(url);
        return openSucceeds;
    }

    std::vector<Box> boxes;
    Answer yesNoAnswer = Answer::Yes;
    Answer retryCancelAnswer = Answer::Cancel;
    std::string clipboard;
    std::vector<std::string> urls;
    bool openSucceeds = true;
    // Runs while a box is shown (the test looks at the application then).
    std::function<void()> onBox;
};

// The desktop's message boxes recorded instead of shown, while the object lives: the application
// uses its own desktop popups, and they end here.
class RecordingDesktopBoxes : public Platform::MessageBoxPresenter
{
public:
    RecordingDesktopBoxes() { Platform::SetMessageBoxPresenter(this); }
    ~RecordingDesktopBoxes() override { Platform::SetMessageBoxPresenter(nullptr); }
    RecordingDesktopBoxes(const RecordingDesktopBoxes&) = delete;
    RecordingDesktopBoxes& operator=(const RecordingDesktopBoxes&) = delete;

    int Show(const Platform::MessageBoxRequest& request) override
    {
        boxes.push_back(request);
        return answer;
    }

    std::vector<Platform::MessageBoxRequest> boxes;
    int answer = Platform::kMessageBoxOk;
};

// The application base with the test's clock, store and popups, and with its
// timing internals and exits in reach.
class TestApp : public Plox::PloxAppBase
{
public:
    TestApp()
    {
        SetClock(&clock);
        SetSettingsStore(&store);
        SetDialogs(&dialogs);
        // The test program's own arguments are no options of the game.
        mCommandLineParsed = true;
    }
    ~TestApp() override
    {
        // The base's destructor runs after these members are gone: the
        // shutdown (which saves the settings) runs while they are here.
        RequestShutdown();
        SetClock(nullptr);
        SetSettingsStore(nullptr);
        SetDialogs(nullptr);
    }

    void Exit(int code) override
    {
        exitCodes.push_back(code);
        mShutdown.store(true);
        mLeaveLoop = true;
    }
    bool DrawFrame() override
    {
        drawsAtUpdate.push_back(GetUpdateCount());
        return PloxAppBase::DrawFrame();
    }
    void TickWidgetsAndAudio() override
    {
        PloxAppBase::TickWidgetsAndAudio();
        clock.Advance(workPerUpdate);
    }

    // Starts the application in a window of its size under the product name.
    void StartWindowed(const std::string& product)
    {
        mProductName = product;
        mWindowed = true;
        Initialize();
    }

    // How long a second start waits for a running copy to come to the front.
    void SetBringToFrontWait(int milliseconds) { mBringToFrontWaitMs = milliseconds; }
    void MarkLoadingHandled() { mLoadingHandled = true; }
    void SetLoadingThrottle(bool on) { mLoadingThrottle.store(on); }
    void SetLoadingDone() { mLoadingDone.store(true); }
    void RestForLoading(std::uint32_t milliseconds) { RestForLoadingThread(milliseconds); }
    void Period(bool displaySync, double& period, float& factor) const
    {
        TimingPeriod(displaySync, period, factor);
    }

    // Runs StepApp passes until the clock has slept `count` times more.
    void RunUntilSleeps(std::size_t count)
    {
        const std::size_t target = clock.sleeps.size() + count;
        bool updated = false;
        for (int guard = 0; clock.sleeps.size() < target && guard < 100000; ++guard)
            StepApp(updated);
    }
    // Makes the next update due (a period passes) and runs StepApp passes until it has run; the
    // clock's sleeps are those of these passes only.
    void RunOneDueUpdate()
    {
        clock.sleeps.clear();
        clock.Advance(10);
        const int before = GetUpdateCount();
        bool updated = false;
        while (GetUpdateCount() == before)
            StepApp(updated);
    }
    // Runs StepApp passes until the clock reaches `time`.
    void RunUntil(std::uint32_t time)
    {
        bool updated = false;
        for (int guard = 0; static_cast<std::int32_t>(clock.now - time) < 0 && guard < 100000; ++guard)
            StepApp(updated);
    }

    ManualClock clock;
    RecordingSettingsStore store;
    RecordingDialogs dialogs;
    std::vector<int> exitCodes;
    std::vector<int> drawsAtUpdate;
    std::uint32_t workPerUpdate = 0;
};

} // namespace AppTest
