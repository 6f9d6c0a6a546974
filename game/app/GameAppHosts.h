/*
 * Two thin adapters give the start-up screens and the player profiles their own interfaces to the
 * application, so neither has to know the GameApp class. GameAppHosts builds both from one GameApp
 * reference, so they act on the same application. Beyond that reference the adapters keep no state
 * of their own.
 */
#pragma once

#include "game/core/ProfileHost.h"
#include "game/screens/StartupHost.h"

class GameApp;

// The start-up screens' view of the game application.
class GameStartupHost : public StartupHost
{
public:
    explicit GameStartupHost(GameApp& app) : mApp(app) {}

    ScreenHost* GetScreenHost() override;
    Plox::SharedImageHandle LoadPicture(const std::string& path) override;
    void RemoveScreenDeferred(Plox::Widget* screen) override;
    void PushScreen(const boost::shared_ptr<Plox::Widget>& screen) override;
    void StartTitle() override;
    void RemoveTitleScreen() override;
    double GetLoadingProgress() override;
    void ResumeMusicAfter(float seconds) override;
    void PlaySoundId(int id) override;
    HostedCutscene CreateTitleCutscene(const std::string& path, std::function<void()> onFinished) override;
    boost::shared_ptr<Plox::Widget> CreateMainMenu() override;

private:
    // Not owned: the application must outlive this view, and a reference member cannot be pointed
    // at another application later.
    GameApp& mApp;
};

// The player profiles' view of the game application.
class GameProfileHost : public ProfileHost
{
public:
    explicit GameProfileHost(GameApp& app) : mApp(app) {}

    float GetMusicVolume() const override;
    float GetSfxVolume() const override;
    bool IsWindowed() const override;
    bool UsesCustomCursors() const override;
    void ApplyMusicVolume(float volume) override;
    void ApplySoundVolume(float volume) override;
    void SetCustomCursors(bool on) override;
    void SetWindowed(bool windowed) override;
    boost::shared_ptr<Plox::NotebookInfo> GetNotebookInfo() override;
    void ClearTrophyQueue() override;

private:
    GameApp& mApp;
};

// Both views, owned by the application.
class GameAppHosts
{
public:
    // Both constructors just bind the reference and call nothing on it, so the application may
    // still be under construction here.
    explicit GameAppHosts(GameApp& app) : mStartup(app), mProfile(app) {}
    GameStartupHost& Startup() { return mStartup; }
    GameProfileHost& Profile() { return mProfile; }

private:
    GameStartupHost mStartup;
    GameProfileHost mProfile;
};
