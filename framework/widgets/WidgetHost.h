#pragma once

#include <string>

namespace Plox
{

class FontHost;
class Widget;

// Everything the widget toolkit needs of the application, in one place. The
// application base implements it (its operations of the same names are the
// overrides; the cursor-hint pair is the game application's) and hands itself
// to the widget manager; tests fill it with a recording double. Widgets reach
// it through their manager (`WidgetManager::GetHost`), so a widget that is not
// attached to a manager asks nothing of the application.
class WidgetHost
{
public:
    // Cursor numbers the toolkit selects.
    static constexpr int kCursorArrow = 0;
    static constexpr int kCursorHand = 1;
    static constexpr int kCursorDrag = 2;
    static constexpr int kCursorIBeam = 3;

    virtual ~WidgetHost() = default;

    // Makes the numbered cursor the current one.
    virtual void SelectCursor(int number) = 0;
    // The number of the current cursor.
    virtual int GetCursorNumber() const = 0;
    // True when the application shows its own image cursors; buttons with a
    // hover cursor then give up the hand cursor.
    virtual bool UsesCustomCursors() const = 0;
    // True while the display draws through the 3-D path; painting then samples
    // smoothly instead of stretching quickly.
    virtual bool Is3DActive() const = 0;

    // Shows the text in the cursor hint of a game screen (the floating text
    // that follows the mouse) for the given time in seconds. Returns an
    // identity of the hint that took the text, or null when the screen has no
    // cursor hint (or is no game screen). The widgets never dereference it.
    virtual const void* ShowCursorHint(Widget* screen, const std::wstring& text, float seconds) = 0;
    // Hides the screen's cursor hint at once, without fading, when it is still
    // the hint identified by `shownHint`; nothing otherwise.
    virtual void HideCursorHint(Widget* screen, const void* shownHint) = 0;

    // Puts narrow text on the clipboard.
    virtual void CopyToClipboard(const std::string& text) = 0;
    // The clipboard's text; empty when there is none.
    virtual std::wstring GetClipboardText() = 0;

    // What the application offers fonts (the screen's resolution among it); null
    // for the default font host.
    virtual FontHost* GetFontHost() { return nullptr; }

    // Runs one step of the application's main loop (messages, updates,
    // drawing) for widgets that wait for an answer; `updated` tells whether an
    // update ran. False when the loop is to end.
    virtual bool StepApp(bool& updated) = 0;
};

} // namespace Plox
