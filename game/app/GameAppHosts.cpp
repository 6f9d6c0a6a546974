// The game application's views for the start-up screens, the player profiles and the main menu.
#include "framework/base/MusicInterface.h"
#include "framework/base/SoundManager.h"
#include "framework/resources/ResourceManager.h"
#include "framework/widgets/Widget.h"
#include "game/app/GameApp.h"
#include "game/core/AppScreenHost.h"
#include "game/core/GamesBase.h"

ScreenHost* GameStartupHost::GetScreenHost()
{
    // The object stays owned by the application, so callers must not delete the pointer.
    // GameApp::GetScreenHost dereferences its unique_ptr without a check, so the screen host must
    // exist before a start-up screen asks for it.
    return &mApp.GetScreenHost();
}

Plox::SharedImageHandle GameStartupHost::LoadPicture(const std::string& path)
{
    return mApp.GetSharedImage(path, "");
}

void GameStartupHost::RemoveScreenDeferred(Plox::Widget* screen)
{
    // A null screen is ignored, so callers need not check first.
    if (screen == nullptr)
        return;
    // The application's call takes a shared pointer, but the caller has only a raw one. Locking
    // the widget's own weak reference joins the existing ownership; a new shared_ptr made from the
    // raw pointer would delete the screen a second time. A widget that no shared_ptr owns fails
    // the lock, and nothing is queued.
    if (const boost::shared_ptr<Plox::Widget> self = screen->mSelf.lock())
        mApp.RemoveScreenDeferred(self);
}

void GameStartupHost::PushScreen(const boost::shared_ptr<Plox::Widget>& screen)
{
    // Pushes at once, unlike the menu host's deferred pushes. The false leaves the screen below in
    // the widget manager.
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
    // Without a music interface the request is dropped, not kept for later.
    if (Plox::MusicInterface* music = mApp.GetMusicInterface())
        music->ResumeAllMusicAfter(seconds);
}

void GameStartupHost::PlaySoundId(int id)
{
    // The instance is released right after the start because the caller gets no handle to stop or
    // adjust it. A null result means there is nothing to release.
    if (Plox::SoundInstance* sound = mApp.PlaySoundIdPlain(id, false))
        mApp.ReleaseSoundInstance(sound);
}

StartupHost::HostedCutscene GameStartupHost::CreateTitleCutscene(const std::string& path,
                                                                 std::function<void()> onFinished)
{
    // The callback came by value, so it is moved on to spare a second copy; onFinished must not be
    // used after this line.
    return mApp.CreateTitleCutscene(path, std::move(onFinished));
}

boost::shared_ptr<Plox::Widget> GameStartupHost::CreateMainMenu()
{
    // The menu is only created here; the caller has to push it.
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

unsigned GameProfileHost::GetScreenModeSwitches() const
{
    return mApp.GetScreenModeSwitches();
}

boost::shared_ptr<Plox::NotebookInfo> GameProfileHost::GetNotebookInfo()
{
    // Returns a shared pointer by value, so the data lives as long as the caller holds it. It can
    // be empty, so check before use.
    return mApp.GetNotebookInfo();
}

void GameProfileHost::ClearTrophyQueue()
{
    // A static call that does not go through mApp: the queue belongs to no single game screen.
    GamesBase::ClearTrophyQueue();
}

bool GameMenuHost::ReadSettingText(const std::string& name, std::string& out)
{
    return mApp.ReadRegistryString(name, out);
}

void GameMenuHost::WriteSettingText(const std::string& name, const std::string& text)
{
    mApp.WriteRegistryString(name, text);
}

void GameMenuHost::PushScreenDeferred(const boost::shared_ptr<GamesBase>& screen)
{
    // The queued call needs the screen later, so ownership is shared with the application. With
    // the default second argument the screen below is hidden and disabled but stays in the widget
    // manager.
    mApp.PushScreenDeferred(screen);
}

void GameMenuHost::PushScreenDetachingDeferred(const boost::shared_ptr<GamesBase>& screen)
{
    // Passing true takes the screen below out of the widget manager; it is added again once it is
    // back on top.
    mApp.PushScreenDeferred(screen, true);
}

void GameMenuHost::PopScreenDeferred()
{
    // The pop waits for the deferred calls that run after an update, so a menu can ask for it from
    // its own handler and still finish that handler.
    mApp.PopScreenDeferred();
}

void GameMenuHost::SaveAndQuit()
{
    mApp.SaveAndQuit();
}

void GameMenuHost::LoadStringTable(const std::string& path)
{
    mApp.LoadTextProperties(path, false);
}

std::wstring GameMenuHost::LookupText(const std::string& id)
{
    return mApp.GetScreenHost().LookupText(id);
}

void GameMenuHost::ShowNotice(const std::wstring& text)
{
    mApp.GetScreenHost().ShowMessageBox(text, L"");
}

void GameMenuHost::SelectMusicSet(const std::string& name)
{
    mApp.GetScreenHost().SelectMusicSet(name);
}

void GameMenuHost::PlayMusicTrack(int id)
{
    // The id is played from the current music set, so SelectMusicSet has to come first when
    // another set is wanted.
    if (Plox::MusicInterface* music = mApp.GetMusicInterface())
        music->PlayCurrentSet(id);
}

Plox::Font* GameMenuHost::FindFont(const std::string& id)
{
    Plox::ResourceManager* resources = mApp.GetResourceManager();
    // Gives null when there is no resource manager, so callers must check the result before
    // drawing with it.
    return resources != nullptr ? resources->GetFont(id) : nullptr;
}

void GameMenuHost::SetMasterVolume(double volume)
{
    // Only the output gain: the application's own SetMasterVolume would also store the level as
    // the sound-effect volume, which the next unmute and the settings file would then take up.
    if (Plox::SoundManager* sounds = mApp.GetSoundManager())
        sounds->SetMasterVolume(volume);
}

double GameMenuHost::GetMasterVolume()
{
    return mApp.GetMasterVolume();
}

bool GameMenuHost::IsWindowedPossible()
{
    // The window mode is locked when the game does not fit in a window on this desktop.
    return !mApp.mWindowedLocked;
}

int GameMenuHost::GetCursorNumber() const
{
    return mApp.GetCursorNumber();
}

void GameMenuHost::SelectCursor(int number)
{
    mApp.SelectCursor(number);
}
