#include "game/screens/cFadingSceneScreen.h"

#include "framework/base/SaturatingCast.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"

namespace
{
constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;
} // namespace

cFadingSceneScreen::cFadingSceneScreen()
{
    mfFadeSpeed = 2.0f;
}

void cFadingSceneScreen::Show()
{
    mfAutoHideRemaining = mfAutoHideTime;
    cFadingScreen::Show();
}

void cFadingSceneScreen::Hide()
{
    cFadingScreen::Hide();
}

void cFadingSceneScreen::CreateButtons()
{
    // The screen makes its buttons each time it is registered or its game screen rebuilds its
    // overlays: the old catcher goes, so one full-window button remains.
    RemoveButtons();
    if (const ButtonPtr button = CreateButton(std::string(), std::string(), std::string()))
    {
        button->Resize(0, 0, kWindowWidth, kWindowHeight);
        button->SetImageRect(Plox::TRect<int>(0, 0, kWindowWidth, kWindowHeight));
        button->SetShown(false);
        button->SetHitWhenHidden(true);
        button->SetLeftDownCallback([this] { Hide(); });
        button->SetDisabled(!mbVisible);
        button->mExclusiveAllowed = true;
    }
    SetVisible(false);
    mfAlpha = 0.0f;
}

void cFadingSceneScreen::Draw(Plox::Graphics* g)
{
    if (mbVisible && mScene)
        mScene->Draw(g);
}

void cFadingSceneScreen::Update(float seconds)
{
    RunFadeStep(seconds);
    if (mfAutoHideRemaining >= 0.0f)
    {
        mfAutoHideRemaining -= seconds;
        if (mfAutoHideRemaining <= 0.0f)
            Hide();
    }
    const auto alphaByte = static_cast<std::uint32_t>(Plox::TruncateToInt(mfAlpha * 255.0f)) & 0xFFu;
    mTint = (alphaByte << 24) + 0xFFFFFFu;
    if (mScene)
    {
        if (const auto& root = mScene->GetRoot())
            root->SetOwnColorPacked(mTint);
        mScene->Update(seconds);
    }
}
