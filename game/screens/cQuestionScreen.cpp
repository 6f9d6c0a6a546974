#include "game/screens/cQuestionScreen.h"

#include "framework/base/SaturatingCast.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"

#include <algorithm>

namespace
{
constexpr int kWindowWidth = 1024;
constexpr int kWindowHeight = 768;
constexpr int kPageButtonX = 448;
constexpr int kPageButtonY = 640;
constexpr int kPageButtonWidth = 140;
constexpr int kPageButtonHeight = 40;
// A page's content is laid out around the middle of the window.
constexpr float kPageOriginX = 512.0f;
constexpr float kPageOriginY = 384.0f;
// Where a page is drawn: the question button at scale 0, the middle of the window at scale 1.
constexpr float kDrawX0 = 160.0f;
constexpr float kDrawXPerScale = 352.0f;
constexpr float kDrawY0 = 730.0f;
constexpr float kDrawYPerScale = -346.0f;

// A full hidden button of the overlay: not drawn, clickable while the screen blocks input.
void MakeHidden(const cScreen::ButtonPtr& button, int x, int y, int width, int height)
{
    button->Resize(x, y, width, height);
    button->SetImageRect(Plox::TRect<int>(0, 0, width, height));
    button->SetShown(false);
    button->SetHitWhileBlocked(true);
}
} // namespace

cQuestionScreen::cQuestionScreen()
{
    mfFadeSpeed = 2.0f;
}

cQuestionScreen::~cQuestionScreen() = default;

void cQuestionScreen::Show()
{
    if (!mbVisible)
    {
        mfScale = kMinScale;
        mfScaleRate = kScaleRate;
    }
    mfShowTime = mfShowTimeDefault;
    cFadingScreen::Show();
}

void cQuestionScreen::Hide()
{
    if (mbVisible)
    {
        mfScale = 1.0f;
        mfScaleRate = -kScaleRate;
    }
    cFadingScreen::Hide();
}

void cQuestionScreen::CreateButtons()
{
    // Made again whenever the game screen rebuilds its overlays: the old pair goes.
    RemoveButtons();
    mCatcher = CreateButton(std::string(), std::string(), std::string());
    if (mCatcher)
    {
        MakeHidden(mCatcher, 0, 0, kWindowWidth, kWindowHeight);
        mCatcher->SetHitWhenHidden(true);
        mCatcher->SetLeftDownCallback([this] { Hide(); });
    }
    mPageButton = CreateButton(std::string(), std::string(), std::string());
    if (mPageButton)
    {
        MakeHidden(mPageButton, kPageButtonX, kPageButtonY, kPageButtonWidth, kPageButtonHeight);
        mPageButton->SetHitWhenHidden(mPages[1] != nullptr);
        mPageButton->SetClickCallback([this] { FlipPage(); });
    }
    // Hidden and transparent; the buttons answer only while the overlay is visible.
    for (const ButtonPtr& button : mButtons)
        button->SetDisabled(!mbVisible);
    SetVisible(false);
    mfAlpha = 0.0f;
}

void cQuestionScreen::SetPage(int index, const boost::shared_ptr<Scene>& page)
{
    const int slot = std::clamp(index, 0, 1);
    mPages[slot] = page;
    if (page && page->GetRoot())
    {
        const Scene::ClipPtr& root = page->GetRoot();
        for (int i = 0; i < root->GetChildCount(); ++i)
            if (const Scene::ClipBasePtr child = root->GetChild(i))
                child->Translate(-kPageOriginX, -kPageOriginY);
    }
    if (mPageButton)
        mPageButton->SetHitWhenHidden(mPages[1] != nullptr);
}

boost::shared_ptr<Scene> cQuestionScreen::LoadPage(const std::string& path)
{
    boost::shared_ptr<Scene> page = Scene::Create();
    if (!page->LoadScene(path))
        return {};
    return page;
}

void cQuestionScreen::Update(float seconds)
{
    RunFadeStep(seconds);
    mfShowTime -= seconds;
    if (mfShowTime <= 0.0f)
        Hide();
    if (mfScaleRate != 0.0f)
    {
        mfScale += mfScaleRate * seconds;
        if (mfScale <= kMinScale || mfScale >= 1.0f)
        {
            mfScale = std::clamp(mfScale, kMinScale, 1.0f);
            mfScaleRate = 0.0f;
        }
    }
    const auto alphaByte = static_cast<std::uint32_t>(Plox::TruncateToInt(mfAlpha * 255.0f)) & 0xFFu;
    mLastColor = (alphaByte << 24) | 0xFFFFFFu;
    if (const boost::shared_ptr<Scene>& page = mPages[miPageIndex])
        if (const Scene::ClipPtr& root = page->GetRoot())
            root->SetOwnColorPacked(mLastColor);
}

void cQuestionScreen::Draw(Plox::Graphics* g)
{
    const boost::shared_ptr<Scene>& page = mPages[miPageIndex];
    if (!mbVisible || !page || !page->GetRoot())
        return;
    page->GetRoot()->SetScale(mfScale);
    page->DrawAt(g, kDrawXPerScale * mfScale + kDrawX0, kDrawYPerScale * mfScale + kDrawY0);
}
