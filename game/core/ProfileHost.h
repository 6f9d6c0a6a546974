#pragma once

#include <boost/shared_ptr.hpp>

namespace Plox
{
class NotebookInfo;
}

// What the player profile and its files need of the application: the settings a profile stores
// and applies, the notebook data rebuilt from the current profile, and the queue of trophy
// announcements that loading a profile empties. The game application installs itself; tests
// install a double. Without a host the profile files neither copy nor apply settings.
class ProfileHost
{
public:
    virtual ~ProfileHost();

    virtual float GetMusicVolume() const = 0;
    virtual float GetSfxVolume() const = 0;
    virtual bool IsWindowed() const = 0;
    virtual bool UsesCustomCursors() const = 0;

    virtual void ApplyMusicVolume(float volume) = 0;
    virtual void ApplySoundVolume(float volume) = 0;
    virtual void SetCustomCursors(bool on) = 0;
    // Re-creates the window and the display in the requested mode.
    virtual void SetWindowed(bool windowed) = 0;
    // How often the screen mode changed since the program started, by whatever means (Alt+Enter,
    // the options, a profile, a mode the display refused). A host that does not count says 0.
    virtual unsigned GetScreenModeSwitches() const { return 0; }

    // The application's notebook data; empty before start-up made it.
    virtual boost::shared_ptr<Plox::NotebookInfo> GetNotebookInfo() = 0;
    // Empties the queue of trophy announcements still waiting to be shown.
    virtual void ClearTrophyQueue() = 0;
};

// The installed host (not owned); null when none.
ProfileHost* GetProfileHost();
void SetProfileHost(ProfileHost* host);
