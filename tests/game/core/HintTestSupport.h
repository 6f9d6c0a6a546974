#pragma once

#include "framework/graphics/Font.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/TextDrawTarget.h"
#include "game/core/OverlayScreens.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace HintTest
{
// A font of fixed 7 x 9 glyphs, 8 pixels apart and 12 high, whose pixels follow the character
// code: the same text gives the same pixels on every machine.
class GlyphFont : public Plox::Font
{
public:
    GlyphFont();
    int StringWidth(const std::wstring& text) override;
    int CharWidth(wchar_t ch) override;
    void DrawString(Plox::TextDrawTarget& target, int x, int y, const std::wstring& text,
                    const Plox::Color& color, const Plox::TRect<int>& clip) override;
    Plox::Font* Duplicate() const override { return new GlyphFont(); }
};

// A memory image of one colour.
void FillImage(Plox::MemoryImage& image, int width, int height, std::uint32_t argb);
std::uint32_t PixelOf(Plox::MemoryImage& image, int x, int y);
std::uint32_t ChecksumOf(Plox::MemoryImage& image);

// An overlay that records what the screen asks of it.
class FakeHintScene : public HintSceneScreen
{
public:
    void RaiseButtons() override { ++raises; }
    void Show() override
    {
        visible = true;
        ++shows;
    }
    void Hide() override { visible = false; }
    void CreateButtons() override { ++buttonBuilds; }
    void Draw(Plox::Graphics*) override { ++draws; }
    void Update(float) override {}
    bool IsVisible() const override { return visible; }
    void SetScene(const boost::shared_ptr<Scene>& s) override { scene = s; }
    void SetAutoHideTime(float seconds) override { autoHide = seconds; }

    bool visible = false;
    int shows = 0;
    int raises = 0;
    int buttonBuilds = 0;
    int draws = 0;
    float autoHide = 10000.0f;
    boost::shared_ptr<Scene> scene;
};

// Keeps overlays by name as the menus layer's manager does: a taken name returns the first one.
class FakeOverlayManager : public OverlayScreensManager
{
public:
    boost::shared_ptr<OverlayScreen> Add(const std::string& name,
                                         const boost::shared_ptr<OverlayScreen>& screen) override;
    void Update() override { ++updates; }
    void Draw(Plox::Graphics*) override { ++draws; }
    void RaiseButtons() override { ++raises; }

    std::vector<std::pair<std::string, boost::shared_ptr<OverlayScreen>>> screens;
    int updates = 0;
    int draws = 0;
    int raises = 0;
};

class FakeOverlayFactory : public OverlayFactory
{
public:
    boost::shared_ptr<OverlayScreensManager> CreateManager(GamesBase&) override
    {
        managers.emplace_back(new FakeOverlayManager);
        return managers.back();
    }
    boost::shared_ptr<HintSceneScreen> CreateHintSceneScreen() override
    {
        scenes.emplace_back(new FakeHintScene);
        return scenes.back();
    }

    std::vector<boost::shared_ptr<FakeOverlayManager>> managers;
    std::vector<boost::shared_ptr<FakeHintScene>> scenes;
};
} // namespace HintTest
