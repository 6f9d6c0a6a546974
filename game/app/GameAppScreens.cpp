// The screen stack of the game application, its deferred operations, the per-frame hook and
// the quit logic.
#include "framework/base/Log.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/app/GameApp.h"
#include "game/core/GamesBase.h"
#include "game/core/Hint.h"
#include "game/core/TWidgetFader.h"
#include "game/screens/TitleScreen.h"

#include <algorithm>

void GameApp::PushScreen(ScreenPtr screen, bool detachPrevious)
{
    if (!screen)
        return;
    Plox::WidgetManager* manager = GetWidgetManager();
    if (!mScreens.empty())
    {
        Plox::Widget* top = mScreens.back().get();
        top->OnCovered(screen.get());
        if (detachPrevious)
        {
            manager->DetachChild(top);
        }
        else
        {
            top->SetShown(false);
            top->SetDisabled(true);
        }
    }
    screen->mSelf = screen;
    mScreens.push_back(screen);
    screen->SetBounds(0, 0, mWidth, mHeight);
    ReactivateTopScreen();
}

void GameApp::ReactivateTopScreen()
{
    if (mScreens.empty())
        return;
    const ScreenPtr top = mScreens.back();
    top->SetDisabled(false);
    top->SetShown(true);
    Plox::WidgetManager* manager = GetWidgetManager();
    if (!manager->ContainsChild(top.get()))
        manager->InsertChild(top.get());
    manager->SetFocus(top.get());
    top->OnActivated();
    // The log's times then say how long the start-up (or a return to the menu) took.
    if (!IsMainMenu(top.get()))
        mShownMenu = nullptr;
    else if (mShownMenu != top.get())
    {
        mShownMenu = top.get();
        WriteLog("Main menu shown");
    }
    if (Plox::ResourceManager* resources = GetResourceManager())
        for (const auto& group : resources->GetGroups())
            resources->TouchGroupImages(group.first);
}

void GameApp::PopScreen()
{
    if (mScreens.empty())
        return;
    // Held until the stack is consistent again: the widget may be destroyed with it.
    const ScreenPtr top = mScreens.back();
    GetWidgetManager()->DetachChild(top.get());
    mScreens.pop_back();
    ReactivateTopScreen();
}

void GameApp::RemoveScreen(Plox::Widget* screen)
{
    if (screen == nullptr)
        return;
    GetWidgetManager()->DetachChild(screen);
    std::vector<ScreenPtr> removed;
    for (auto it = mScreens.end(); it != mScreens.begin();)
    {
        --it;
        if (it->get() == screen)
        {
            removed.push_back(*it);
            it = mScreens.erase(it);
        }
    }
    ReactivateTopScreen();
}

void GameApp::RemoveScreenDeferred(ScreenPtr screen)
{
    mDeferredCalls.insert(mDeferredCalls.begin(), [this, screen] { RemoveScreen(screen.get()); });
}

void GameApp::PopScreenDeferred()
{
    mDeferredCalls.insert(mDeferredCalls.begin(), [this] { PopScreen(); });
}

void GameApp::PushScreenDeferred(ScreenPtr screen, bool detachPrevious)
{
    mDeferredCalls.insert(mDeferredCalls.begin(),
                          [this, screen, detachPrevious] { PushScreen(screen, detachPrevious); });
}

void GameApp::PopToBottomScreen()
{
    for (std::size_t i = 1; i < mScreens.size(); ++i)
        PopScreenDeferred();
}

void GameApp::RunDeferredCalls()
{
    // The queue is taken out before it runs: a call that queues another one (a screen removed
    // whose removal pushes the next screen) adds to the fresh queue, which runs at the next step,
    // instead of shifting the entries under the running loop.
    std::vector<std::function<void()>> calls;
    calls.swap(mDeferredCalls);
    for (const std::function<void()>& call : calls)
        call();
}

void GameApp::AfterUpdateStep()
{
    // After the splash's first frame: it is shown before anything it does not need.
    if (mbCommonPreloadWanted && mDrawCount > 0)
        BeginCommonPreload();
    LaunchDeferredLoadingThread();
    if (mbRemoveTitle && mpTitleScreen)
    {
        const boost::shared_ptr<TitleScreen> title = mpTitleScreen;
        RemoveScreen(title.get());
        mpTitleScreen.reset();
        mbRemoveTitle = false;
    }
    RunDeferredCalls();
    if (mScreens.empty())
        RequestShutdown();
    mCommands.Update(0.1f);
    LogReadyScreen();
}

void GameApp::LogReadyScreen()
{
    const auto* game = dynamic_cast<const GamesBase*>(GetTopScreen());
    if (game == nullptr || !game->IsSceneReady())
    {
        if (game == nullptr)
            mReadyScreen = nullptr;
        return;
    }
    if (mReadyScreen == game)
        return;
    mReadyScreen = game;
    WriteLog("Game screen ready: %s", game->GetClassName());
}

bool GameApp::PictureSettled() const
{
    // A change of screens queued, or the title on its way out.
    if (!mDeferredCalls.empty() || mbRemoveTitle)
        return false;
    const auto* game = dynamic_cast<const GamesBase*>(GetTopScreen());
    if (game == nullptr)
        return true;
    // A game screen on top shows its picture: no fade of its layer going on (the dip to black of a
    // change of screens, the rise from it, or the black a screen keeps while it sets itself up).
    const boost::shared_ptr<Plox::TWidgetFader>& fade = game->GetFadeLayer();
    return !(fade && fade->IsVisible());
}

void GameApp::RequestQuit()
{
    Plox::Widget* top = GetTopScreen();
    if (top == nullptr)
        return;
    if (OfferMenuExit(top))
        return;
    if (auto* game = dynamic_cast<GamesBase*>(top))
    {
        game->CancelHeldItem();
        game->OpenInGameMenu([this] { SaveAndQuit(); });
        return;
    }
    // The splash and title screens cannot be left halfway: ask again 20 updates later. The
    // delay counts down by 0.1 per update in float steps, which lands a hair above 0 after the
    // 20th; half a step less keeps the repeat at exactly 20 updates.
    mCommands.AddCommand([this] { RequestQuit(); }, 0.0f, 1.95f);
}

void GameApp::SaveAndQuit()
{
    if (auto* game = dynamic_cast<GamesBase*>(GetTopScreen()))
        SaveGameScreen(*game);
    Quit();
}

void GameApp::OnEndSession()
{
    // No question: the game screen nearest the top (under any overlay) keeps the player's
    // progress, then the program ends.
    for (auto it = mScreens.rbegin(); it != mScreens.rend(); ++it)
        if (auto* game = dynamic_cast<GamesBase*>(it->get()))
        {
            SaveGameScreen(*game);
            break;
        }
    Quit();
}

void GameApp::SaveGameScreen(GamesBase& game)
{
    game.ClearPaused();
    game.SaveProgress();
    game.RequestProfileSaveOnDestroy();
}

const void* GameApp::ShowCursorHint(Plox::Widget* screen, const std::wstring& text, float seconds)
{
    // A button's hover text is shown on the game screen's cursor hint, the text that follows
    // the mouse; the hint is handed back so that only this showing is hidden again.
    auto* game = dynamic_cast<GamesBase*>(screen);
    const boost::shared_ptr<Hint> hint = game != nullptr ? game->GetCursorObject() : nullptr;
    if (!hint)
        return nullptr;
    hint->SetText(text);
    hint->Show(static_cast<int>(seconds));
    return hint.get();
}

void GameApp::HideCursorHint(Plox::Widget* screen, const void* shownHint)
{
    auto* game = dynamic_cast<GamesBase*>(screen);
    const boost::shared_ptr<Hint> hint = game != nullptr ? game->GetCursorObject() : nullptr;
    if (hint && hint.get() == shownHint)
        hint->Hide(false);
}
