#pragma once

#include "framework/base/ImageLib.h"
#include "framework/graphics/TRect.h"
#include "framework/resources/ResourceGroupLoader.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/GameStatsCollector.h"
#include "game/core/PlayerProfile.h"
#include "game/core/StatsListener.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/screens/OverlayScreenFactory.h"
#include "game/screens/TMenuWidget.h"
#include "game/screens/TMenuWidgetSpawner.h"

#include "tests/game/app/GameAppTestSupport.h"
#include "tests/game/app/ScreenLayout.h"
#include "tests/game/app/TextsById.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace GameAppTest
{
// The location that launches a minigame in the sample-data tests: a screen without a scene.
class StandInCamp : public TakeUseGamesBase
{
public:
    explicit StandInCamp(Plox::PloxAppBase& app) : TakeUseGamesBase(app) {}
    const char* GetClassName() const override { return "Camp"; }
    void Reload() override {}
    void Exit() override {}
};

// The running application on the sample data with its common resources, the HUD, an active
// profile whose tutorial-seen flag of the minigame class is set, and the stand-in location on top.
class MinigameSampleFixture : public SampleDataApp
{
protected:
    explicit MinigameSampleFixture(const char* minigameClass) : msMinigameClass(minigameClass) {}

    void SetUp() override
    {
        SampleDataApp::SetUp();
        if (HasFatalFailure())
            return;
        StartWithCommonResources({});
        if (HasFatalFailure())
            return;
        app->RemoveScreen(app->GetTopScreen());
        OverlayScreenFactory::Install();
        TMenuWidgetSpawner::Install(&app->GetMenuHost());
        profile.reset(new PlayerProfile);
        SetCurrentProfile(profile);
        MarkGameCompleted(msMinigameClass);
        location.reset(new StandInCamp(*app));
        app->PushScreen(location);
        Updates(10);
    }
    void TearDown() override
    {
        if (profile && profile->GetStats())
            profile->GetStats()->SetMainListener(nullptr);
        Plox::WaitForGroupLoader();
        if (app)
            while (app->GetTopScreen() != nullptr)
                app->RemoveScreen(app->GetTopScreen());
        location.reset();
        SetCurrentProfile({});
        SampleDataApp::TearDown();
    }
    // The words the screen shows for a text id (see TextOfId).
    std::wstring TextOf(const GamesBase& screen, const std::string& id) const
    {
        return TextOfId(*app, &screen, id);
    }
    // Pushes a screen that has left again, as its launcher does, and lets it run for 4 s: a second
    // leave begun before it went (its fade waiting in the screen's commands) would take it off the
    // stack again at once. True when it stays on top; it is then taken off.
    bool StaysWhenShownAgain(const boost::shared_ptr<GamesBase>& game)
    {
        LaunchMinigame(*location, game);
        Updates(60);
        Plox::WaitForGroupLoader();
        Updates(400);
        if (app->GetTopScreen() != game.get())
            return false;
        app->RemoveScreen(game.get());
        Updates(1);
        return true;
    }
    // The test's recorder hears the profile's statistics until TearDown.
    void RecordStats(StatsListener& recorder) { profile->GetStats()->SetMainListener(&recorder); }
    // Clicks the middle of a widget through the widget manager.
    void ClickButton(const Plox::Widget& button)
    {
        ClickAt(int(button.mX) + button.mWidth / 2, int(button.mY) + button.mHeight / 2);
    }

    // The mean brightness (0 to 255) of the pixels of a rectangle of the frame; 0 for none.
    static float Brightness(const ImageLib::Image& frame, const Plox::TRect<float>& rect)
    {
        float sum = 0.0f;
        int count = 0;
        for (int y = std::max(int(rect.mY), 0); y < std::min(int(rect.mY + rect.mHeight), frame.GetHeight()); ++y)
            for (int x = std::max(int(rect.mX), 0); x < std::min(int(rect.mX + rect.mWidth), frame.GetWidth()); ++x)
            {
                const std::uint32_t pixel = frame.GetBits()[std::size_t(y) * std::size_t(frame.GetWidth()) + std::size_t(x)];
                sum += 0.299f * float((pixel >> 16) & 0xFF) + 0.587f * float((pixel >> 8) & 0xFF) +
                       0.114f * float(pixel & 0xFF);
                ++count;
            }
        return count > 0 ? sum / float(count) : 0.0f;
    }

    // Opens the help page of the screen's HUD with a click on its question button, as a player
    // does; true once the page shows (within 3 s).
    bool OpenHelp(GamesBase& game)
    {
        auto* hud = dynamic_cast<TMenuWidget*>(game.GetHud().get());
        const auto question =
            hud != nullptr && hud->GetHudScene() ? hud->GetHudScene()->GetClipAs("_root.Question") : nullptr;
        if (!question)
            return false;
        const Plox::PloxVector2 at = question->GetAbsolutePosition();
        ClickAt(int(at.x), int(at.y));
        for (int update = 0; update < 300 && !hud->IsQuestionScreenShown(); update += 10)
            Updates(10);
        return hud->IsQuestionScreenShown();
    }
    // The words the screen shows, text by text, each followed by a blank.
    std::wstring ShownWords()
    {
        std::wstring words;
        for (const ScreenLayout::TextBox& text : ScreenLayout::DrawnTexts(*app))
            words += text.text + L" ";
        return words;
    }

    boost::shared_ptr<PlayerProfile> profile;
    boost::shared_ptr<StandInCamp> location;

private:
    std::string msMinigameClass;
};
} // namespace GameAppTest
