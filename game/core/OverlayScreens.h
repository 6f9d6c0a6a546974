#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

class GamesBase;
class Scene;

namespace Plox
{
class Graphics;
}

// The overlay screens of a game screen as the game core sees them: layers drawn above the scene
// inside the screen's own widget (the major-hint picture scene, the HUD's help pages), each with
// full-window buttons of its own. The menus layer implements them; the core holds them through
// these interfaces and makes them through the process-wide factory below.
class OverlayScreen
{
public:
    virtual ~OverlayScreen();
    // Raises the overlay's buttons above every other widget of the screen.
    virtual void RaiseButtons() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void CreateButtons() = 0;
    virtual void Draw(Plox::Graphics* g) = 0;
    virtual void Update(float seconds) = 0;
    virtual bool IsVisible() const = 0;
};

// An overlay that fades a whole scene in over the game and hides itself after a time or on a
// click anywhere.
class HintSceneScreen : public OverlayScreen
{
public:
    virtual void SetScene(const boost::shared_ptr<Scene>& scene) = 0;
    // Seconds until it hides by itself, counted from the next Show.
    virtual void SetAutoHideTime(float seconds) = 0;
};

// The overlays of one game screen, by name.
class OverlayScreensManager
{
public:
    virtual ~OverlayScreensManager();
    // Registers the screen under the name and returns it; when the name is taken, the registered
    // screen makes its buttons again and is returned instead.
    virtual boost::shared_ptr<OverlayScreen> Add(const std::string& name,
                                                 const boost::shared_ptr<OverlayScreen>& screen) = 0;
    // Every overlay advances by the game clock's time since the last update.
    virtual void Update() = 0;
    virtual void Draw(Plox::Graphics* g) = 0;
    virtual void RaiseButtons() = 0;
};

// Makes the overlay objects; the menus layer installs one at start-up. Without a factory a
// screen has no overlays and shows no hint scenes.
class OverlayFactory
{
public:
    virtual ~OverlayFactory();
    virtual boost::shared_ptr<OverlayScreensManager> CreateManager(GamesBase& screen) = 0;
    virtual boost::shared_ptr<HintSceneScreen> CreateHintSceneScreen() = 0;
};

boost::shared_ptr<OverlayFactory> GetOverlayFactory();
void SetOverlayFactory(const boost::shared_ptr<OverlayFactory>& factory);
