#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

namespace PFX
{
class pfxParticleSystem;
}

namespace Plox
{
class Image;
class ResourceGroupRef;
class SoundInstance;
class Widget;
class WidgetManager;
} // namespace Plox

// What a game screen needs of the application: the widget manager and window size, the mouse,
// sounds, resources by name, the global integer variables and the screen stack. The game
// application hands its screens an AppScreenHost over itself; tests hand them a recording
// double. A screen made without a host asks nothing of the application.
class ScreenHost
{
public:
    virtual ~ScreenHost();

    // Makes the main loop deliver TickDelta (1.0 per update) to the widget tree.
    virtual void EnableElapsedUpdates() = 0;
    virtual Plox::WidgetManager* GetWidgetManager() = 0;
    // The game's size in pixels (1024 x 768).
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    // The mouse position in game coordinates.
    virtual void GetMousePosition(int& x, int& y) const = 0;

    // The points constants: 1 without a table, -66 for an unknown name.
    virtual int GetGlobalIntVar(const std::string& name) = 0;
    // The localized text of the id; empty when the id is unknown.
    virtual std::wstring LookupText(const std::string& /*id*/) { return {}; }
    // Whether the string tables hold the text, without telling of a missing one.
    virtual bool HasText(const std::string& id) { return !LookupText(id).empty(); }
    // True in the developer modes ("/cutscene", "/HO"): screens get no pointer arrows.
    virtual bool IsDeveloperMode() const { return false; }

    // A new instance playing the sound, or null (no sound manager, unknown id).
    virtual Plox::SoundInstance* PlaySoundId(int id, int pan, double volume, bool looped) = 0;
    virtual void ReleaseSoundInstance(Plox::SoundInstance* instance) = 0;
    // The sound id of a sound resource; -1 when unknown.
    virtual int FindSoundId(const std::string& name) = 0;
    // The loaded image of an image resource; null when unknown.
    virtual Plox::Image* FindImage(const std::string& id) = 0;
    // The loaded particle description of that name; null when unknown.
    virtual PFX::pfxParticleSystem* FindParticle(const std::string& name) = 0;
    // Restores the images of every resource group that were released while away.
    virtual void TouchAllImages() {}

    // While set, mouse input moves the mouse position but reaches no widget.
    virtual void SetMouseIgnored(bool ignored) = 0;
    // Moves the pointer to a game position; with confine it is held on that point.
    virtual void WarpMouse(int x, int y, bool confine) = 0;
    // Frees the pointer from a confinement.
    virtual void ReleaseMouseConfinement() = 0;

    // Removes every screen of the stack but the bottom one.
    virtual void PopToBottomScreen() = 0;
    // Removes the screen after the current update.
    virtual void RemoveScreenDeferred(Plox::Widget* screen) = 0;
    // Removes the top screen after the current update.
    virtual void PopScreenDeferred() {}
    // Pushes the screen on the stack at once: the screen below stays, the new one is added to the
    // widget manager on top of it.
    virtual void PushScreen(const boost::shared_ptr<Plox::Widget>& /*screen*/) {}
    // A handle on the named resource group of the application's registry; empty when it has no
    // such group.
    virtual Plox::ResourceGroupRef GetResourceGroup(const std::string& name);
    // Shows a message box with one OK button and waits for it.
    virtual void ShowMessageBox(const std::wstring& /*text*/, const std::wstring& /*caption*/) {}
    // Plays the music set of that name when the set list has one.
    virtual void SelectMusicSet(const std::string& /*name*/) {}

    // Loads a localized string table into the texts; false when it cannot be read.
    virtual bool LoadTextProperties(const std::string& /*path*/, bool /*required*/) { return false; }
    // The image of a numbered cursor (null clears it), the image it has, and the cursor shown.
    virtual void SetCursorImage(int /*number*/, Plox::Image* /*image*/) {}
    virtual Plox::Image* GetCursorImage(int /*number*/) const { return nullptr; }
    virtual void SelectCursor(int /*number*/) {}
    // The player's setting for the game's own cursor pictures.
    virtual bool UsesCustomCursors() const { return false; }
};
