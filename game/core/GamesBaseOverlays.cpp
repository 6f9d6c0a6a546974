// The click catchers of a game screen, pointing prompts, highlights and full-window hint scenes.
#include "game/core/GamesBase.h"

#include "framework/base/SaturatingCast.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/BaseObject.h"
#include "game/core/Highlighting.h"
#include "game/core/OverlayScreens.h"
#include "game/core/PointingHint.h"
#include "game/core/TMenuIntereface.h"

// Builds and raises the hidden full-window and message-sized buttons that catch clicks over a game
// screen, then runs pointing prompts, highlights and hint scenes on top of them. Catchers are
// hidden here, so they take clicks only once SetHitWhenHidden is switched on for them. Pointing at
// an object ends through that button's own click, while a highlight ends through a timed command
// or a click on mPointingBlocker, both of which reach CancelPointing. The flag mbPointing and the
// handle mPointerCommand tie the highlight methods together, and mHighlighting must exist before a
// highlight is started.
void GamesBase::CreateOverlays(bool force)
{
    Plox::WidgetManager* manager = FindManager();
    ButtonPtr* catchers[] = {&mRevealBlocker, &mMessageCatcher, &mTutorialCatcher, &mPointingBlocker,
                             &mMessageBoxCatcher};
    for (ButtonPtr* slot : catchers)
    {
        ButtonPtr& catcher = *slot;
        if (!catcher || force)
            catcher = AddImageButton(std::string(), std::string(), std::string(), 0);
        if (slot == &mMessageCatcher)
            catcher->Resize(Plox::TruncateToInt(mHintRect.mX), Plox::TruncateToInt(mHintRect.mY),
                            Plox::TruncateToInt(mHintRect.mWidth), Plox::TruncateToInt(mHintRect.mHeight));
        else
            catcher->Resize(0, 0, WindowWidth(), WindowHeight());
        catcher->SetShown(false);
        catcher->mExclusiveAllowed = true;
        // Raised one by one in array order, so a later catcher lands above an earlier one; the
        // hint screen, screens manager and HUD get their turn after the loop to stay reachable
        // above the catchers.
        if (manager != nullptr && catcher->GetParent() == manager)
            manager->RaiseToTop(catcher.get());
        if (slot == &mPointingBlocker)
            catcher->mClickCallback = [this](Plox::Widget&) { CancelPointing(); };
    }
    // Made once and kept even when force is true. Without a factory or a screens manager, or if
    // the factory returns another screen type, the pointer stays null and the next call tries
    // again.
    if (!mMajorHintScreen)
        if (const auto factory = GetOverlayFactory())
            mMajorHintScreen = boost::dynamic_pointer_cast<HintSceneScreen>(
                LoadFadingScene("MajorHint", factory->CreateHintSceneScreen()));
    if (mMajorHintScreen)
        mMajorHintScreen->CreateButtons();
    if (mScreensManager)
        mScreensManager->RaiseButtons();
    if (mHud)
        mHud->RaiseButtons();
}

void GamesBase::RefreshOverlays()
{
    CreateOverlays(false);
}

void GamesBase::PrepareOverlays(bool resetHud)
{
    if (resetHud && mHud)
        mHud->SetHudMode(0);
    // Forcing replaces the button in each catcher slot, so a hit-when-hidden setting made on an
    // old catcher is not carried over.
    CreateOverlays(true);
    mbSceneReady = true;
}

void GamesBase::PointAtObjectNamed(const std::string& name, const Callback& onDone, int mousePicture)
{
    if (BaseObject* object = BaseObject::FindByName(name).Get())
        PointAtObject(object->GetButton(), onDone, mousePicture);
}

void GamesBase::PointAtObject(const ButtonPtr& button, const Callback& onDone, int mousePicture, float aimAbove)
{
    // A null button changes nothing, and onDone is neither stored nor called.
    if (!button)
        return;
    SetHudButtonsHidden(true);
    button->mExclusiveAllowed = true;
    // The callback is stored inside the button itself, so capturing a shared pointer would make
    // the button own itself and never be freed.
    const boost::weak_ptr<Plox::ButtonEx> weak = button;
    button->mClickCallback = [this, weak](Plox::Widget&) { EndPointing(weak.lock()); };
    if (Plox::WidgetManager* manager = FindManager())
        manager->mExclusiveMouse = true;
    const Plox::TPoint<int> pos = button->GetScreenPos();
    const int cx = pos.mX + button->mWidth / 2;
    const int cy = pos.mY + button->mHeight / 2;
    // The arrow comes from the side nearer the window centre.
    const int anchorX = cx >= 512 ? cx - 120 : cx + 120;
    // A button centred at (700, 200) gives the anchor (580, 320): left of it and below it.
    const int anchorY = cy >= 384 ? cy - 120 : cy + 120;
    if (mHintArrow)
    {
        mHintArrow->SetMousePicture(mousePicture);
        // Only the tip is lifted by aimAbove; the anchor is still worked out from the button's
        // centre.
        mHintArrow->Show(float(anchorX), float(anchorY), float(cx), float(cy) - aimAbove, 86400.0f, true);
    }
    mOnPointingDone = onDone;
}

void GamesBase::PointAtPosition(float x, float y)
{
    if (!mHintArrow)
        return;
    // Same sides as PointAtObject, with 512 and 384 counted to the far half: (100, 384) gives the
    // anchor (220, 264). No button is armed here and mOnPointingDone is left as it was.
    const float anchorX = x < 512.0f ? x + 120.0f : x - 120.0f;
    const float anchorY = y < 384.0f ? y + 120.0f : y - 120.0f;
    mHintArrow->SetMousePicture(PointingHint::kNoMousePicture);
    mHintArrow->Show(anchorX, anchorY, x, y, 86400.0f, true);
}

void GamesBase::EndPointing(const ButtonPtr& button)
{
    if (button)
    {
        if (Plox::WidgetManager* manager = FindManager())
            manager->mExclusiveMouse = false;
        button->mExclusiveAllowed = false;
        button->mClickCallback.clear();
    }
    if (mHintArrow)
    {
        mHintArrow->SetFadeTime(0.2f);
        mHintArrow->Hide();
    }
    if (mOnPointingDone)
    {
        Callback callback;
        // The member is emptied before the call, so a callback that starts another pointing can
        // store its own follow-up without it being wiped or run twice.
        callback.swap(mOnPointingDone);
        callback();
    }
    SetHudButtonsHidden(false);
}

void GamesBase::CancelPointing()
{
    // HUD buttons are brought back only if a highlight was running, so this test has to come
    // before mbPointing is cleared at the end.
    if (mHud && mbPointing)
        SetHudButtonsHidden(false);
    // After a click on the blocker the timed command is still pending; cancelling it stops it from
    // ending a later highlight.
    if (mPointerCommand)
    {
        CancelScreenCommand(mPointerCommand);
        mPointerCommand.reset();
    }
    if (mHighlighting)
        mHighlighting->BeginFadeOut();
    if (mPointingBlocker)
        mPointingBlocker->SetHitWhenHidden(false);
    if (mHud)
        mHud->ShowHoleParticles(0.0f, 0.0f, false);
    mbPointing = false;
}

void GamesBase::HighlightPointFor(float seconds, std::uint8_t alpha, float fadeIn)
{
    mHighlighting->Start(3600.0f, alpha, fadeIn);
    // An older timer would cut the new highlight short: with 5 seconds started at 0 and again at
    // 3, the end would come at 5 instead of 8.
    if (mPointerCommand)
        CancelScreenCommand(mPointerCommand);
    // Not saved: loading a state ends any pointing (LoadState).
    mPointerCommand = AddScreenCommand([this] { CancelPointing(); }, 0.0f, seconds, false);
    mbPointing = true;
}

void GamesBase::ShowMessageAtPosition(float x, float y, float seconds, std::uint8_t alpha, int size,
                                      float fadeIn)
{
    // Must be tested before HighlightPointFor sets mbPointing. A second call during a highlight
    // leaves the HUD buttons as they are, and CancelPointing restores them.
    if (mHud && !mbPointing)
        SetHudButtonsHidden(true);
    HighlightPointFor(seconds, alpha, fadeIn);
    mHighlighting->AddSpot(Plox::TruncateToInt(x), Plox::TruncateToInt(y), size);
}

int GamesBase::ShowHighlightingAt(int x, int y, int size)
{
    return mHighlighting->AddSpot(x, y, size);
}

void GamesBase::SetBlockerHitWhenHidden(bool on)
{
    // While on, a click on the hidden blocker runs CancelPointing, which switches this off again.
    if (mPointingBlocker)
        mPointingBlocker->SetHitWhenHidden(on);
}

void GamesBase::ShowHintScene(const boost::shared_ptr<Scene>& scene)
{
    if (!scene || !mMajorHintScreen)
        return;
    // A scene without its own DisplayTime gets 300.
    float time = 300.0f;
    scene->GetFloatVar("DisplayTime", time, 300.0f);
    mMajorHintScreen->SetAutoHideTime(time);
    mMajorHintScreen->SetScene(scene);
    // Only a show: a load shows no overlay, so the step is left out of saves.
    AddCommand([this] { ShowMajorHintScreen(); }, 0.0f, false);
}

void GamesBase::ShowMajorHintScreen()
{
    // Runs later from the queued command, so the screen is tested again here.
    if (mMajorHintScreen)
        mMajorHintScreen->Show();
}

boost::shared_ptr<OverlayScreen> GamesBase::LoadFadingScene(const std::string& name,
                                                            const boost::shared_ptr<OverlayScreen>& screen)
{
    if (!mScreensManager)
        return {};
    return mScreensManager->Add(name, screen);
}
