#pragma once

#include <cstdint>
#include <string>

namespace Platform
{

// What happened to the window, as the event pump reports it.
enum class WindowEventKind
{
    Quit,        // the program is asked to end (e.g. the session closes)
    Close,       // the user closed the window
    KeyDown,     // virtualKey, repeat, modifiers
    KeyUp,       // virtualKey, modifiers
    Text,        // text (UTF-8) typed by the user, after keyboard layout and composition
    MouseMove,   // x, y, buttons
    MouseDown,   // button, clicks, x, y, buttons
    MouseUp,     // button, x, y, buttons
    MouseWheel,  // wheelDelta, x, y, buttons
    MouseEnter,  // the pointer entered the client area
    MouseLeave,  // the pointer left the client area
    FocusGained, // the window became the active (keyboard focus) window
    FocusLost,
    Minimized,
    Restored,
    Exposed, // the window must be redrawn
    Moved,   // x, y: new client origin on the desktop
    Resized, // x, y: new client width and height
};

// Mouse button numbers of MouseDown and MouseUp.
enum MouseButton : int
{
    kMouseButtonLeft = 1,
    kMouseButtonRight = 2,
    kMouseButtonMiddle = 3,
};

// Bits of `WindowEvent::buttons`: the buttons and modifier keys held, with the
// values window messages use for their mouse key state.
enum MouseKeyState : unsigned
{
    kMouseStateLeft = 0x0001,
    kMouseStateRight = 0x0002,
    kMouseStateShift = 0x0004,
    kMouseStateControl = 0x0008,
    kMouseStateMiddle = 0x0010,
};

// One raw event of the window as plain data. Positions are in client pixels.
// Key codes are Windows virtual-key codes (see VirtualKeys.h), so code above the
// platform layer never sees the toolkit's key numbers.
struct WindowEvent
{
    WindowEventKind kind = WindowEventKind::Exposed;
    int virtualKey = 0;
    bool repeat = false;
    bool shift = false;
    bool control = false;
    bool alt = false;
    int x = 0;
    int y = 0;
    int button = 0;
    int clicks = 0;
    unsigned buttons = 0;
    int wheelDelta = 0; // 120 per notch, positive away from the user
    std::string text;
};

} // namespace Platform
