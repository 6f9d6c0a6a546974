#pragma once

#include "framework/base/Log.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/scene/GameClock.h"
#include "support/GameClockUpdates.h"
#include "framework/scene/SceneServices.h"
#include "game/core/GameCoreState.h"
#include "game/core/PlayerProfile.h"
#include "support/BlockFont.h"
#include "support/TempDir.h"
#include "tests/game/core/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CutsceneTest
{
// Fonts, pictures and string-table texts for the cutscene reader.
class TestSceneServices : public SceneServices
{
public:
    Plox::Image* FindImage(const std::string& id) override
    {
        const auto found = images.find(id);
        return found != images.end() ? found->second.get() : nullptr;
    }
    Plox::Font* FindFont(const std::string& id) override
    {
        return id == "FONT_DEFAULT" || id == "FONT_SMALL" ? &font : nullptr;
    }
    bool LookupText(const std::string& id, std::wstring& text) override
    {
        const auto found = texts.find(id);
        if (found == texts.end())
            return false;
        text = found->second;
        return true;
    }

    // A width x height picture in one colour with a white diagonal.
    Plox::MemoryImage& AddPicture(const std::string& id, int width, int height, std::uint32_t argb)
    {
        auto image = std::make_unique<Plox::MemoryImage>();
        std::vector<std::uint32_t> pixels(std::size_t(width * height), argb);
        for (int x = 0; x < width && x < height; ++x)
            pixels[std::size_t(x * width + x)] = 0xFFFFFFFFu;
        image->SetBits(pixels.data(), width, height, true);
        Plox::MemoryImage& made = *image;
        images[id] = std::move(image);
        return made;
    }

    PloxTest::BlockFont font;
    std::map<std::string, std::unique_ptr<Plox::MemoryImage>> images;
    std::map<std::string, std::wstring> texts;
};

// The screen host, also recording pops, message boxes and music sets.
class CutsceneHost : public ScreenTest::RecordingScreenHost
{
public:
    void PopScreenDeferred() override { ++pops; }
    void ShowMessageBox(const std::wstring& text, const std::wstring& caption) override
    {
        boxes.push_back({text, caption});
    }
    void SelectMusicSet(const std::string& name) override { musicSets.push_back(name); }

    int pops = 0;
    std::vector<std::pair<std::wstring, std::wstring>> boxes;
    std::vector<std::string> musicSets;
};

// Every test starts from the game core's start state with the scene services installed, the log
// captured and a temporary folder for the files it writes.
class CutsceneFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetGameCoreState();
        Plox::GameClock::Instance().Reset();
        SetLogSink([this](const char* line) { log.emplace_back(line); });
        SetSceneServices(&services);
        // Screen timers run while a player is playing.
        SetCurrentProfile(boost::shared_ptr<PlayerProfile>(new PlayerProfile));
        // The fade cover's picture.
        const std::vector<std::uint32_t> black(16, 0xFF000000u);
        blackPixel.SetBits(black.data(), 4, 4, true);
        host.images["IMAGE_BLACK_PIXEL"] = &blackPixel;
    }

    void TearDown() override
    {
        for (const boost::shared_ptr<Plox::Widget>& screen : attached)
            if (screen->GetManager() != nullptr)
                host.manager.DetachChild(screen.get());
        attached.clear();
        SetSceneServices(nullptr);
        SetLogSink({});
        Plox::GameClock::Instance().Reset();
        ResetGameCoreState();
    }

    // dt 1.0 per update: 0.01 s of screen time; the application clock moves with it.
    void Update(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            clock += 0.01f;
            PloxTest::RunUpdateAt(clock);
            host.manager.TickAllWidgets();
            host.manager.TickWidgetsFractional(1.0f);
        }
    }

    // Wraps the body in a cutscene root and writes it.
    std::string WriteCutscene(const std::string& name, const std::string& body)
    {
        return dir.Write(name, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cutscene name=\"Test\">\n" +
                                   body + "</cutscene>\n");
    }

    // The screen's own pointer keeps it until the test ends.
    void Attach(Plox::Widget& screen)
    {
        attached.push_back(screen.mSelf.lock());
        host.manager.InsertChild(&screen);
    }

    bool Logged(const std::string& line) const
    {
        for (const std::string& entry : log)
            if (entry == line)
                return true;
        return false;
    }

    CutsceneHost host;
    TestSceneServices services;
    Plox::MemoryImage blackPixel;
    PloxTest::TempDir dir;
    std::vector<std::string> log;
    std::vector<boost::shared_ptr<Plox::Widget>> attached;
    float clock = 0.0f;
};
} // namespace CutsceneTest
