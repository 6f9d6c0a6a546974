#pragma once

#include "platform/Geometry.h"
#include "platform/WindowEvent.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Platform
{

// A display mode of the desktop: size in pixels, refresh rate in Hz (0 when the
// system does not say) and bits per pixel (32 for 24-bit colour in 32-bit words).
struct DisplayModeInfo
{
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    int bitsPerPixel = 0;
};

// The desktop the window lives on: its current mode, its whole area and the
// usable area (without panels and task bars), in desktop coordinates.
struct DesktopInfo
{
    DisplayModeInfo mode;
    Rect bounds;
    Rect usableBounds;
};

// Reads the desktop of the main display (or of the open window's display).
// Starts the video system for the call when no window is open. False, with the
// reason in `error` when given, when there is no video device.
bool QueryDesktop(DesktopInfo& out, std::string* error = nullptr);

// Headless runs only (SDL's dummy and offscreen video drivers, whose desktop is a fixed
// 1024 x 768): the desktop size to report instead, so that full screen on a desktop of another
// size runs without a display. 0 x 0 (the start) turns it off; a real display ignores it.
void SetHeadlessDesktopSize(int width, int height);

enum class WindowMode
{
    Windowed,          // a framed window of the client size
    FullScreenDesktop, // covers the whole desktop in its own mode; no mode change
};

struct WindowConfig
{
    std::string title; // UTF-8
    int clientWidth = 640;
    int clientHeight = 480;
    WindowMode mode = WindowMode::Windowed;
    // Windowed: where the frame's top-left corner should go; none = centred
    // (see PlaceWindow). Ignored in full screen.
    std::optional<Point> preferredPosition;
    bool startHidden = false;
};

class WindowNativeAccess;

// The program's one window. Create and Destroy, and everything that talks to the
// windowing system, run on the main thread only; LastMousePosition and
// IsMouseInside may be read from any thread.
class Window
{
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window, replacing one this object already has. False, with
    // LastError set (the windowing system's own words), when the windowing system
    // refuses or when another Window object already holds the program's window; a
    // window this object had then stays as it was. A display that refuses the
    // connection is tried again a few times, with short waits, before that.
    bool Create(const WindowConfig& config);
    void Destroy();
    bool IsOpen() const;
    const std::string& LastError() const { return mError; }

    WindowMode Mode() const { return mMode; }
    int ClientWidth() const;
    int ClientHeight() const;
    // The client area's top-left corner on the desktop.
    Point ClientOrigin() const;
    void MoveClientTo(int x, int y);
    // Gives the client area another size, as the desktop may (a tiling desktop, a
    // frame edge dragged); the pump reports it as Resized.
    void ResizeClient(int width, int height);

    void SetTitle(const std::string& utf8);
    std::string Title() const;

    bool IsMinimized() const;
    bool IsActive() const; // holds the keyboard focus
    bool IsVisible() const;
    void Show();
    void Hide();
    void Minimize();
    void Restore();
    // Brings the window to the front and gives it the keyboard focus.
    void RaiseAndFocus();

    // The system pointer over the window; hidden while the game draws its own.
    void ShowSystemCursor(bool show);
    // Keeps reporting the mouse while a button is held outside the window.
    void CaptureMouse(bool capture);
    // Moves the system pointer to a client position (scripted pointer moves).
    void WarpMouse(int clientX, int clientY);
    // Keeps the pointer inside the client rectangle while the window has the
    // focus; null frees it. False when the windowing system refuses.
    bool ConfineMouse(const Rect* clientRect);
    // True while a confinement rectangle is set.
    bool IsMouseConfined() const;

    // The desktop mode of the display the window is on.
    DisplayModeInfo DesktopMode() const;

    // Hands every pending event to `handler` as a plain record; returns how many. A button
    // pressed in the window, or a close request, while it lacks the keyboard focus also gives
    // it the focus (no window manager may be there to do it), unless `mayTakeFocus` is false (a
    // message box over the window keeps it).
    int PumpEvents(const std::function<void(const WindowEvent&)>& handler, bool mayTakeFocus = true);

    // Waits until an event is pending or `milliseconds` have passed, whichever comes
    // first, without taking the event. Drivers that cannot wait for events (the
    // dummy one of headless runs) simply sleep. On X11 an event posted from another
    // thread meanwhile does not end the wait (the window is the main thread's).
    void WaitForEvent(std::uint32_t milliseconds);

    // Shows again what the window showed last (its pixels were lost under another window: an
    // expose), without drawing anything anew. False where the window keeps no picture of its own
    // to send again (a renderer on the graphics device, a window made anew): the caller draws.
    bool ShowPixelsAgain();

    // Queues an event so that a later PumpEvents delivers it as if the user had
    // caused it (demo playback, tests). False when the queue refuses it.
    bool PostEvent(const WindowEvent& event);

    // The last mouse position the pump saw, in client pixels (any thread).
    Point LastMousePosition() const { return Point{mMouseX.load(), mMouseY.load()}; }
    bool IsMouseInside() const { return mMouseInside.load(); }

private:
    friend class WindowNativeAccess;
    struct Native;

    bool Fail(const std::string& what);
    bool Translate(const void* sdlEvent, WindowEvent& out);
    // An event of the window this one replaced, while that window is kept: what of it is handed
    // on as this window's.
    bool TranslateFromRetired(const void* sdlEvent, WindowEvent& out);

    std::unique_ptr<Native> mNative;
    WindowMode mMode = WindowMode::Windowed;
    std::string mError;
    unsigned mButtons = 0;
    std::atomic<int> mMouseX{0};
    std::atomic<int> mMouseY{0};
    std::atomic<bool> mMouseInside{false};
};

} // namespace Platform
