#pragma once

#include "ScreenTestSupport.h"

#include "framework/graphics/MemoryImage.h"
#include "game/core/SceneObjectOwner.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Hint;

namespace ObjectTest
{
// A game screen that owns scene objects and records what they ask of it.
class OwnerScreen : public ScreenTest::TestScreen, public SceneObjectOwner
{
public:
    explicit OwnerScreen(ScreenHost* host) : ScreenTest::TestScreen(host) {}

    GamesBase& GetObjectScreen() override { return *this; }
    void ShowObjectTimedMessage(const std::wstring& text, float fade) override
    {
        messages.push_back({text, -1.0f, fade});
    }
    void ShowObjectMessage(const std::wstring& text, float seconds, float fade) override
    {
        messages.push_back({text, seconds, fade});
    }
    void NotifyHints(ActiveObject&) override { ++notifications; }
    Hint* GetObjectCursorHint() override { return cursorShown ? cursorHint : nullptr; }
    Hint* ShowObjectCursorText(const std::wstring& text, int seconds) override
    {
        cursorText = text;
        cursorSeconds = seconds;
        cursorShown = true;
        return cursorHint;
    }
    void HideObjectCursorHint() override
    {
        cursorShown = false;
        ++cursorHides;
    }
    bool PlaySoundNamed(const std::string& name, int, double, bool, float, bool) override
    {
        sounds.push_back(name);
        return true;
    }

    struct Message
    {
        std::wstring text;
        float seconds;
        float fade;
    };
    std::vector<Message> messages;
    std::vector<std::string> sounds;
    int notifications = 0;
    // Any non-null address stands for the screen's hover hint.
    Hint* cursorHint = reinterpret_cast<Hint*>(&cursorSeconds);
    std::wstring cursorText;
    int cursorSeconds = 0;
    bool cursorShown = false;
    int cursorHides = 0;
};

// A screen that owns objects, on the widget manager, from the game core's start state.
class ObjectFixture : public ScreenTest::ScreenFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A w x h image whose pixels all have the ARGB value.
    Plox::MemoryImage* MakeImage(int width, int height, std::uint32_t argb = 0xFFFFFFFFu);

    boost::shared_ptr<OwnerScreen> owner;
    std::vector<std::unique_ptr<Plox::MemoryImage>> images;
};
} // namespace ObjectTest
