#include "game/screens/TitleScreen.h"

#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "game/resources/ResourceGlobals.h"

TitleScreen::TitleScreen(StartupHost& host) : mApp(host) {}

TitleScreen::~TitleScreen() = default;

void TitleScreen::AddedToManager(Plox::WidgetManager* manager)
{
    Plox::Widget::AddedToManager(manager);
    if (mCutscene.widget)
        return;
    // The finish callback only counts once loading has ended and the cutscene was started.
    mCutscene = mApp.CreateTitleCutscene(kCutsceneFile,
                                         [this]
                                         {
                                             if (mCutsceneStarted)
                                                 OnTitleCutsceneFinished();
                                         });
}

void TitleScreen::Tick()
{
    Plox::Widget::Tick();
    const double progress = mApp.GetLoadingProgress();
    if (progress != mShownProgress)
    {
        mShownProgress = progress;
        Invalidate();
    }
}

void TitleScreen::TickDelta(float fraction)
{
    Plox::Widget::TickDelta(fraction);
    if (mCutsceneStarted && mCutscene.widget)
        mCutscene.widget->TickDelta(fraction);
    Invalidate();
}

void TitleScreen::Paint(Plox::Graphics* g)
{
    if (mCutscene.widget)
        mCutscene.widget->Paint(g);
    if (mCutsceneStarted)
        return;
    Plox::Image* bar = Res::IMAGE_LOAD_SCR_LOAD_BAR;
    Plox::Image* border = Res::IMAGE_LOAD_SCR_LOAD_BAR_BORDER;
    if (bar == nullptr)
        return;
    const int w = bar->GetWidth();
    const int h = bar->GetHeight();
    const int filled = static_cast<int>(mShownProgress * w);
    const int x = mWidth / 2 - w / 2;
    g->DrawImageRegion(border, x, kBarY, Plox::TRect<int>(0, 0, w, h));
    if (filled > 0)
        g->DrawImageRegion(bar, x, kBarY, Plox::TRect<int>(0, 0, filled, h));
}

void TitleScreen::OnLoadingDone()
{
    if (mCutsceneStarted)
        return;
    mMenu = mApp.CreateMainMenu();
    mApp.ResumeMusicAfter(kMusicResumeDelay);
    mCutsceneStarted = true;
    if (mCutscene.start)
        mCutscene.start();
    mApp.PlaySoundId(Res::SOUND_LOAD_SCR_GAME_ENTER);
}

void TitleScreen::OnTitleCutsceneFinished()
{
    if (mHandedOver)
        return;
    mHandedOver = true;
    mApp.RemoveTitleScreen();
    if (mMenu)
        mApp.PushScreen(mMenu);
    mApp.RemoveScreenDeferred(this);
}
