// The game application's views for the start-up screens and the player profiles.
#include "framework/base/MusicInterface.h"
#include "framework/widgets/Widget.h"
#include "game/app/GameApp.h"
#include "game/core/AppScreenHost.h"
#include "game/core/GamesBase.h"

ScreenHost* GameStartupHost::GetScreenHost()
{
    return &mApp.GetScreenHost();
}

Plox::SharedImageHandle GameStartupHost::LoadPicture(const std::string& path)
{
    return mApp.GetSharedImage(path, "");
}

void GameStartupHost::RemoveScreenDeferred(Plox::Widget* screen)
{
    if (screen == nullptr)
        return;
    if (const boost::shared_ptr<Plox::Widget> self = screen->mSelf.lock())
        mApp.RemoveScreenDeferred(self);
}

void GameStartupHost::PushScreen(const boost::shared_ptr<Plox::Widget>& screen)
{
    mApp.PushScreen(screen, false);
}

void GameStartupHost::StartTitle()
{
    mApp.StartTitle();
}

void GameStartupHost::RemoveTitleScreen()
{
    mApp.RemoveTitleScreen();
}

double GameStartupHost::GetLoadingProgress()
{
    return mApp.GetLoadingProgress();
}

void GameStartupHost::ResumeMusicAfter(float seconds)
{
    if (Plox::MusicInterface* music = mApp.GetMusicInterface())
        music->ResumeAllMusicAfter(seconds);
}

void GameStartupHost::PlaySoundId(int id)
{
    if (Plox::SoundInstance* sound = mApp.PlaySoundIdPlain(id, false))
        mApp.ReleaseSoundInstance(sound);
}

StartupHost::HostedCutscene GameStartupHost::CreateTitleCutscene(const std::string& path,
                                                                 std::function<void()> onFinished)
{
    return mApp.CreateTitleCutscene(path, std::move(onFinished));
}

boost::shared_ptr<Plox::Widget> GameStartupHost::CreateMainMenu()
{
    return mApp.CreateMainMenu();
}

float GameProfileHost::GetMusicVolume() const
{
    return static_cast<float>(mApp.GetMusicVolume());
}

float GameProfileHost::GetSfxVolume() const
{
    return static_cast<float>(mApp.GetSfxVolume());
}

bool GameProfileHost::IsWindowed() const
{
    return mApp.mWindowed;
}

bool GameProfileHost::UsesCustomCursors() const
{
    return mApp.UsesCustomCursors();
}

void GameProfileHost::ApplyMusicVolume(float volume)
{
    mApp.ApplyMusicVolume(volume);
}

void GameProfileHost::ApplySoundVolume(float volume)
{
    mApp.ApplySoundVolume(volume);
}

void GameProfileHost::SetCustomCursors(bool on)
{
    mApp.SetCustomCursors(on);
}

void GameProfileHost::SetWindowed(bool windowed)
{
    mApp.SetWindowed(windowed);
}

boost::shared_ptr<Plox::NotebookInfo> GameProfileHost::GetNotebookInfo()
{
    return mApp.GetNotebookInfo();
}

void GameProfileHost::ClearTrophyQueue()
{
    GamesBase::ClearTrophyQueue();
}
