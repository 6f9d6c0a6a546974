#pragma once

#include <string>

class ActiveObject;
class GamesBase;
class Hint;

// What a scene object needs of the screen that owns it (the take-and-use screen): the screen
// itself for the click button (listener, font, widget manager), sounds, particles and commands,
// and the screen's messages, hover hint and hint notification. The message and hover operations
// use the screen's own by default; they carry their own names so a screen that is both a games
// base and an owner calls either without ambiguity.
class SceneObjectOwner
{
public:
    virtual ~SceneObjectOwner() = default;

    virtual GamesBase& GetObjectScreen() = 0;

    // A message whose time follows its length; a message shown for that many seconds.
    virtual void ShowObjectTimedMessage(const std::wstring& text, float fade);
    virtual void ShowObjectMessage(const std::wstring& text, float seconds, float fade);
    // The object was clicked: hints that wait for it are marked done (the take-and-use screen).
    virtual void NotifyHints(ActiveObject& /*object*/) {}
    // The screen's hover hint (its cursor object), null when it has none.
    virtual Hint* GetObjectCursorHint();
    // Gives the hover hint the text and shows it for that many seconds; returns the hint shown.
    virtual Hint* ShowObjectCursorText(const std::wstring& text, int seconds);
    // Hides the hover hint at once, without a fade.
    virtual void HideObjectCursorHint();
};

// The current games-base screen as an object owner; null when there is none or it owns no objects.
SceneObjectOwner* GetCurrentObjectOwner();
