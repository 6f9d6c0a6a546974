#pragma once

#include "game/screens/cFadingScreen.h"

#include <cstdint>

// A fading overlay that shows a whole scene tinted with its alpha, closes when clicked anywhere
// and closes by itself a set time after it was shown. Used for the major-hint picture.
class cFadingSceneScreen : public cFadingScreen, public HintSceneScreen
{
public:
    cFadingSceneScreen();

    void SetScene(const boost::shared_ptr<Scene>& scene) override { mScene = scene; }
    // Takes effect at the next Show.
    void SetAutoHideTime(float seconds) override { mfAutoHideTime = seconds; }
    void Show() override;
    void Hide() override;
    // One hidden, full-window button that starts the fade-out when pressed. Called again, it
    // replaces the button instead of adding another; the screen starts hidden and transparent.
    void CreateButtons() override;
    void Draw(Plox::Graphics* g) override;
    void Update(float seconds) override;

    // The cScreen side answers for every operation both bases declare.
    void RaiseButtons() override { cFadingScreen::RaiseButtons(); }
    bool IsVisible() const override { return cFadingScreen::IsVisible(); }

    const boost::shared_ptr<Scene>& GetScene() const { return mScene; }
    float GetAutoHideRemaining() const { return mfAutoHideRemaining; }
    std::uint32_t GetTint() const { return mTint; }

private:
    boost::shared_ptr<Scene> mScene;
    float mfAutoHideTime = 10000.0f;
    float mfAutoHideRemaining = 10000.0f;
    std::uint32_t mTint = 0xFFFFFFFFu;
};
