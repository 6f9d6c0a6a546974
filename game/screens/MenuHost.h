#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

class GamesBase;

namespace Plox
{
class Font;
}

// What the main menu and its dialogs need of the application beyond a screen's host: the
// settings store, the screen stack, string tables, music, fonts, cursors and the window mode
// checks. The game application implements it; tests hand the menu a recording double. Volumes,
// the custom-cursor switch and the window mode themselves go through the profile host.
class MenuHost
{
public:
    virtual ~MenuHost();

    // A text value of the application's settings; false when absent or not text.
    virtual bool ReadSettingText(const std::string& name, std::string& out) = 0;
    virtual void WriteSettingText(const std::string& name, const std::string& text) = 0;

    // Pushes the screen after the current update; the screen below stays in the widget manager,
    // hidden and disabled.
    virtual void PushScreenDeferred(const boost::shared_ptr<GamesBase>& screen) = 0;
    // Pushes the screen after the current update and takes the screen below out of the widget
    // manager: when it is on top again it is added again and sets itself up anew (the main
    // menu's hand-over, whose blocker would otherwise keep catching every click).
    virtual void PushScreenDetachingDeferred(const boost::shared_ptr<GamesBase>& screen)
    {
        PushScreenDeferred(screen);
    }
    // Removes the top screen after the current update.
    virtual void PopScreenDeferred() = 0;
    // Clears the top screen's pause, saves its progress and profile and asks for shutdown.
    virtual void SaveAndQuit() = 0;

    // Adds the localized texts of the file to the string table.
    virtual void LoadStringTable(const std::string& path) = 0;
    // The localized text of the id; empty when unknown.
    virtual std::wstring LookupText(const std::string& id) = 0;
    // A notice the player has to see (a message box in the program).
    virtual void ShowNotice(const std::wstring& text) = 0;

    // Selects the music set of that name (no change when it is the current one).
    virtual void SelectMusicSet(const std::string& name) = 0;
    // Plays the track of the id in the current set (a random one when none has it).
    virtual void PlayMusicTrack(int id) = 0;

    // The loaded font of that resource id; null when unknown.
    virtual Plox::Font* FindFont(const std::string& id) = 0;

    // The program's own output gain, 0 to 1 (the machine's mixer is never touched); it changes
    // neither the music nor the sound-effect volume.
    virtual void SetMasterVolume(double volume) = 0;
    virtual double GetMasterVolume() { return 1.0; }
    // Whether the game fits in a window on this desktop and the windowed mode works.
    virtual bool IsWindowedPossible() = 0;

    virtual int GetCursorNumber() const = 0;
    virtual void SelectCursor(int number) = 0;
};
