#pragma once

#include "game/screens/cFadingScreen.h"

#include <boost/shared_ptr.hpp>

#include <array>
#include <cstdint>
#include <string>

class Scene;
class TMenuWidget;

// The help pages of a minigame, opened by the HUD's question button. A page is a scene whose
// origin is the middle of the window; it grows out of the question button while the overlay
// fades in and shrinks back while it fades out. A click anywhere closes the overlay; a second
// button flips between the two pages when both exist.
class cQuestionScreen : public cFadingScreen
{
public:
    static constexpr float kMinScale = 0.01f;
    static constexpr float kScaleRate = 2.0f;
    static constexpr float kShowTime = 10000.0f;

    cQuestionScreen();
    ~cQuestionScreen() override;

    void Show() override;
    void Hide() override;
    // A hidden full-window catcher that closes the overlay and the page button; called again, it
    // replaces both. The overlay starts hidden and transparent.
    void CreateButtons() override;
    void Draw(Plox::Graphics* g) override;
    void Update(float seconds) override;

    // Gives the page of the index (clamped to 0..1); the page's content is moved by (-512, -384)
    // so that its own origin is the middle of the window. The page button answers only while
    // page 1 exists.
    void SetPage(int index, const boost::shared_ptr<Scene>& page);
    // A scene of the help file; empty when the file does not load.
    static boost::shared_ptr<Scene> LoadPage(const std::string& path);
    // The page button's action: the other page.
    void FlipPage() { miPageIndex = (miPageIndex + 1) % 2; }

    void SetHud(TMenuWidget* hud) { mHud = hud; }
    TMenuWidget* GetHud() const { return mHud; }
    const boost::shared_ptr<Scene>& GetPage(int index) const { return mPages[index == 0 ? 0 : 1]; }
    int GetPageIndex() const { return miPageIndex; }
    float GetScale() const { return mfScale; }
    float GetScaleRate() const { return mfScaleRate; }
    float GetShowTime() const { return mfShowTime; }
    std::uint32_t GetLastColor() const { return mLastColor; }
    const ButtonPtr& GetCatcher() const { return mCatcher; }
    const ButtonPtr& GetPageButton() const { return mPageButton; }

private:
    std::wstring msTitle;
    TMenuWidget* mHud = nullptr;
    std::array<boost::shared_ptr<Scene>, 2> mPages;
    ButtonPtr mCatcher;
    ButtonPtr mPageButton;
    float mfScale = 1.0f;
    float mfScaleRate = 0.0f;
    float mfShowTime = kShowTime;
    float mfShowTimeDefault = kShowTime;
    std::uint32_t mLastColor = 0xFFFFFFFFu;
    int miPageIndex = 0;
};
