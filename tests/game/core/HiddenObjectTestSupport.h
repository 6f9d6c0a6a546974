#pragma once

#include "HintTestSupport.h"
#include "ScreenTestSupport.h"
#include "support/RecordingGraphics.h"
#include "support/TempDir.h"

#include "framework/graphics/MemoryImage.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Item.h"
#include "game/core/TakeUseGamesBase.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace HoTest
{
// A take-and-use screen that records the sounds it plays.
class HoScreen : public TakeUseGamesBase
{
public:
    explicit HoScreen(ScreenHost* host) : TakeUseGamesBase(host) {}
    const char* GetClassName() const override { return "HoScreen"; }
    void Reload() override {}
    void Exit() override {}
    bool PlaySoundNamed(const std::string& name, int, double, bool, float, bool) override
    {
        sounds.push_back(name);
        return true;
    }
    int Played(const std::string& name) const { return int(std::count(sounds.begin(), sounds.end(), name)); }

    std::vector<std::string> sounds;
};

// A take-and-use screen on the manager with two sub-games (the first active), 20 x 20 item
// pictures, the list font (10 px per character, 20 high, ascent 15) and the application clock at 1 s.
class HoFixture : public ScreenTest::ScreenFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Updates until the clock has moved on by the seconds.
    void Run(float seconds) { Update(static_cast<int>(seconds * 100.0f + 0.5f)); }
    // An item of the kind lying in the active sub-game at (x, y).
    boost::shared_ptr<Item> PlacedItem(const std::string& name, const std::string& kind, float x, float y);
    // The item of the kind held by the screen.
    boost::shared_ptr<Item> HeldItem(const std::string& name, const std::string& kind);
    // A list of the screen with the entries (text, kind, count), laid out and started.
    boost::shared_ptr<HiddenObjectsList>
    StartedList(const std::vector<std::tuple<std::wstring, std::string, int>>& entries);
    // Every release of the mouse the screen sees.
    void Release() { screen->OnMouseUpAt(100, 100); }

    PloxTest::TempDir dir;
    PloxTest::DrawLog drawLog;
    PloxTest::RecordingFont font{nullptr, 15, 20, 10};
    HintTest::GlyphFont hintFont;
    boost::shared_ptr<HintTest::FakeOverlayFactory> overlays;
    boost::shared_ptr<HoScreen> screen;
    std::unique_ptr<TakeUseGamesBase::sSubGame> sub;
    std::unique_ptr<TakeUseGamesBase::sSubGame> other;
};
} // namespace HoTest
