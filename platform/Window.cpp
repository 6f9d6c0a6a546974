#include "platform/Window.h"

#include "platform/EventReadSchedule.h"
#include "platform/GlRendererInfo.h"
#include "platform/OwnedWindows.h"
#include "platform/VideoSystem.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowHandOver.h"
#include "platform/WindowManagerPresence.h"
#include "platform/WindowNative.h"
#include "platform/WindowPlacement.h"
#include "platform/WindowSystemConnection.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace Platform
{

struct Window::Native
{
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::uint64_t rendererSerial = 0;
    // SDL's software renderer, which draws straight into the window's pixels.
    bool softwareRenderer = false;
    // The window this one replaced, while a press made on it is not released, and the keys held
    // through the replacement.
    WindowHandOver handOver;
    // The window system's connection, where the pump and the wait look at it themselves, and
    // when the pump lets the toolkit read it in full.
    WindowSystemConnection connection;
    EventReadSchedule readSchedule;
};

namespace
{

// The program has one window; this is it (main thread only).
const Window* gOpenWindow = nullptr;
int gHeadlessDesktopWidth = 0;
int gHeadlessDesktopHeight = 0;

// True when a headless desktop size is set and the video driver has no display of its own.
bool HeadlessDesktopInForce()
{
    if (gHeadlessDesktopWidth <= 0 || gHeadlessDesktopHeight <= 0)
    {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr &&
           (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}
// Whether a full-screen window's state is applied by someone. On X it is asked of the window
// manager, and the toolkit then waits a tenth of a second for the window to change: where no
// window manager runs, nobody answers and the whole wait was paid at every start, though the
// window covers the desktop by its size alone. There the window is only made borderless.
bool FullScreenStateIsApplied()
{
    if (HeadlessDesktopInForce())
    {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver == nullptr || std::strcmp(driver, "x11") != 0 || WindowManagerRuns();
}

// Serial of the renderer now alive (0: none) and the last serial handed out.
std::uint64_t gLiveRendererSerial = 0;
std::uint64_t gNextRendererSerial = 0;

constexpr int kWheelDelta = 120;

// Keeps the video system started for as long as it lives.
class VideoUse
{
public:
    VideoUse() : mOk(StartVideoSystem(mError)) {}
    ~VideoUse()
    {
        if (mOk)
        {
            StopVideoSystem();
        }
    }
    VideoUse(const VideoUse&) = delete;
    VideoUse& operator=(const VideoUse&) = delete;
    bool Ok() const { return mOk; }
    const std::string& Error() const { return mError; }

private:
    std::string mError;
    bool mOk;
};

DisplayModeInfo ModeInfo(const SDL_DisplayMode& mode)
{
    DisplayModeInfo info;
    info.width = mode.w;
    info.height = mode.h;
    info.refreshRate = mode.refresh_rate;
    const int bytes = SDL_BYTESPERPIXEL(mode.format);
    info.bitsPerPixel = bytes >= 2 ? bytes * 8 : static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    return info;
}

bool ReadDesktop(int displayIndex, DesktopInfo& out, std::string* error)
{
    SDL_DisplayMode mode{};
    SDL_Rect bounds{};
    SDL_Rect usable{};
    if (SDL_GetDesktopDisplayMode(displayIndex, &mode) != 0 ||
        SDL_GetDisplayBounds(displayIndex, &bounds) != 0)
    {
        if (error)
        {
            *error = SDL_GetError();
        }
        return false;
    }
    if (SDL_GetDisplayUsableBounds(displayIndex, &usable) != 0)
    {
        usable = bounds;
    }
    out.mode = ModeInfo(mode);
    out.bounds = Rect{bounds.x, bounds.y, bounds.w, bounds.h};
    out.usableBounds = Rect{usable.x, usable.y, usable.w, usable.h};
    if (HeadlessDesktopInForce())
    {
        out.mode.width = gHeadlessDesktopWidth;
        out.mode.height = gHeadlessDesktopHeight;
        out.bounds = Rect{0, 0, gHeadlessDesktopWidth, gHeadlessDesktopHeight};
        out.usableBounds = out.bounds;
    }
    return true;
}

unsigned ModifierBits(unsigned mods)
{
    unsigned bits = 0;
    if (mods & KMOD_SHIFT)
    {
        bits |= kMouseStateShift;
    }
    if (mods & KMOD_CTRL)
    {
        bits |= kMouseStateControl;
    }
    return bits;
}

unsigned ButtonBitsFromSdlState(Uint32 state)
{
    unsigned bits = 0;
    if (state & SDL_BUTTON_LMASK)
    {
        bits |= kMouseStateLeft;
    }
    if (state & SDL_BUTTON_RMASK)
    {
        bits |= kMouseStateRight;
    }
    if (state & SDL_BUTTON_MMASK)
    {
        bits |= kMouseStateMiddle;
    }
    return bits;
}

Uint32 SdlStateFromButtonBits(unsigned bits)
{
    Uint32 state = 0;
    if (bits & kMouseStateLeft)
    {
        state |= SDL_BUTTON_LMASK;
    }
    if (bits & kMouseStateRight)
    {
        state |= SDL_BUTTON_RMASK;
    }
    if (bits & kMouseStateMiddle)
    {
        state |= SDL_BUTTON_MMASK;
    }
    return state;
}

int ButtonFromSdl(Uint8 button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT:
        return kMouseButtonLeft;
    case SDL_BUTTON_RIGHT:
        return kMouseButtonRight;
    case SDL_BUTTON_MIDDLE:
        return kMouseButtonMiddle;
    default:
        return 0;
    }
}

Uint8 SdlFromButton(int button)
{
    switch (button)
    {
    case kMouseButtonRight:
        return SDL_BUTTON_RIGHT;
    case kMouseButtonMiddle:
        return SDL_BUTTON_MIDDLE;
    default:
        return SDL_BUTTON_LEFT;
    }
}

unsigned ButtonStateBit(int button)
{
    switch (button)
    {
    case kMouseButtonLeft:
        return kMouseStateLeft;
    case kMouseButtonRight:
        return kMouseStateRight;
    case kMouseButtonMiddle:
        return kMouseStateMiddle;
    default:
        return 0;
    }
}

// The window an input or window event belongs to; 0 for events of no window.
Uint32 EventWindowId(const SDL_Event& e)
{
    switch (e.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return e.key.windowID;
    case SDL_TEXTINPUT:
        return e.text.windowID;
    case SDL_MOUSEMOTION:
        return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return e.button.windowID;
    case SDL_MOUSEWHEEL:
        return e.wheel.windowID;
    case SDL_WINDOWEVENT:
        return e.window.windowID;
    default:
        return 0;
    }
}

// The window's pixels carry the window's mark while they are the ones its software renderer
// was made on; pixels the toolkit makes anew carry none.
bool Mark(SDL_Surface* windowPixels, void* mark)
{
    if (windowPixels == nullptr)
    {
        return false;
    }
    windowPixels->userdata = mark;
    return true;
}

bool IsMarked(const SDL_Surface* windowPixels, const void* mark)
{
    return windowPixels != nullptr && windowPixels->userdata == mark;
}

// Copies UTF-8 text into a fixed buffer without cutting a character in half.
void CopyUtf8(char* dest, std::size_t capacity, const std::string& text)
{
    std::size_t n = std::min(text.size(), capacity - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
    {
        --n;
    }
    std::memcpy(dest, text.data(), n);
    dest[n] = '\0';
}

} // namespace

bool QueryDesktop(DesktopInfo& out, std::string* error)
{
    if (gOpenWindow != nullptr && gOpenWindow->IsOpen())
    {
        SDL_Window* handle = WindowNativeAccess::Handle(*gOpenWindow);
        const int index = SDL_GetWindowDisplayIndex(handle);
        return ReadDesktop(index < 0 ? 0 : index, out, error);
    }
    VideoUse video;
    if (!video.Ok())
    {
        if (error)
        {
            *error = video.Error();
        }
        return false;
    }
    return ReadDesktop(0, out, error);
}

void SetHeadlessDesktopSize(int width, int height)
{
    gHeadlessDesktopWidth = std::max(width, 0);
    gHeadlessDesktopHeight = std::max(height, 0);
}

Window::Window() : mNative(std::make_unique<Native>()) {}

Window::~Window()
{
    Destroy();
}


bool Window::Fail(const std::string& what)
{
    mError = what + ": " + SDL_GetError();
    return false;
}

bool Window::Create(const WindowConfig& config)
{
    mError.clear();
    if (gOpenWindow != nullptr && gOpenWindow != this)
    {
        mError = "Create window: the program's window is already open";
        return false;
    }
    if (config.clientWidth < 1 || config.clientHeight < 1)
    {
        mError = "Create window: the client size must be at least 1 x 1";
        return false;
    }
    // The new window's hold on the video system comes before the old window gives its own
    // back: the connection to the display stays open from the one window to the next.
    std::string error;
    if (!StartVideoSystem(error))
    {
        mError = error;
        return false;
    }
    // A press is handed on whether or not it comes with a gain of the focus, as the desktop
    // hands on the click that activates a window. The toolkit's X11 driver drops a press it
    // reads within 10 ms of reading a gain of the focus, timed by when it reads them: a program
    // that reads its events late (on a busy machine) reads the focus and a click made well after
    // it together, and lost that click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");

    Uint32 flags = SDL_WINDOW_HIDDEN;
    DesktopInfo desktop;
    std::string ignored;
    const bool haveDesktop = ReadDesktop(0, desktop, &ignored);
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    int width = config.clientWidth;
    int height = config.clientHeight;
    if (config.mode == WindowMode::FullScreenDesktop)
    {
        // The window is made as large as the desktop: where nothing applies the full-screen
        // state (an X server without a window manager) it still covers the screen, and its
        // size is the one the picture is scaled to.
        flags |= FullScreenStateIsApplied() ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_BORDERLESS;
        x = haveDesktop ? desktop.bounds.x : 0;
        y = haveDesktop ? desktop.bounds.y : 0;
        if (haveDesktop && desktop.bounds.width > 0 && desktop.bounds.height > 0)
        {
            width = desktop.bounds.width;
            height = desktop.bounds.height;
        }
    }
    else if (haveDesktop)
    {
        x = desktop.usableBounds.x;
        y = desktop.usableBounds.y;
    }

    SDL_Window* window = SDL_CreateWindow(config.title.c_str(), x, y, width, height, flags);
    if (window == nullptr)
    {
        // A window that cannot be made leaves the one this object has as it was.
        Fail("Create window");
        StopVideoSystem();
        return false;
    }
    if (mNative->window != nullptr)
    {
        // The old window stays, out of use, until what was pressed on it is released there.
        WindowNativeAccess::ReleaseRenderer(*this);
        mNative->handOver.Retire(mNative->window);
        mNative->window = nullptr;
        mButtons = 0;
        mMouseInside = false;
    }
    mNative->window = window;
    mNative->connection.Attach(window);
    mMode = config.mode;
    gOpenWindow = this;

    if (config.mode == WindowMode::Windowed && haveDesktop)
    {
        // The frame is known only once the window exists; place the outer frame
        // in the usable area and put the client area inside it.
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
        if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        {
            top = left = bottom = right = 0;
        }
        const Point outer = PlaceWindow(desktop.usableBounds, config.clientWidth + left + right,
                                        config.clientHeight + top + bottom, config.preferredPosition);
        SDL_SetWindowPosition(window, outer.x + left, outer.y + top);
    }
    if (!config.startHidden)
    {
        SDL_ShowWindow(window);
    }
    return true;
}

void Window::Destroy()
{
    mNative->handOver.DestroyRetired();
    mNative->handOver.Forget();
    if (mNative->window == nullptr)
    {
        return;
    }
    WindowNativeAccess::ReleaseRenderer(*this);
    mNative->connection.Detach();
    mNative->readSchedule = EventReadSchedule{};
    SDL_DestroyWindow(mNative->window);
    mNative->window = nullptr;
    if (gOpenWindow == this)
    {
        gOpenWindow = nullptr;
    }
    mButtons = 0;
    mMouseInside = false;
    StopVideoSystem();
}

bool Window::IsOpen() const
{
    return mNative->window != nullptr;
}

int Window::ClientWidth() const
{
    int w = 0;
    if (IsOpen())
    {
        SDL_GetWindowSize(mNative->window, &w, nullptr);
    }
    return w;
}

int Window::ClientHeight() const
{
    int h = 0;
    if (IsOpen())
    {
        SDL_GetWindowSize(mNative->window, nullptr, &h);
    }
    return h;
}

Point Window::ClientOrigin() const
{
    Point p;
    if (IsOpen())
    {
        SDL_GetWindowPosition(mNative->window, &p.x, &p.y);
    }
    return p;
}

void Window::MoveClientTo(int x, int y)
{
    if (IsOpen())
    {
        SDL_SetWindowPosition(mNative->window, x, y);
    }
}

void Window::ResizeClient(int width, int height)
{
    if (IsOpen() && width > 0 && height > 0)
    {
        SDL_SetWindowSize(mNative->window, width, height);
    }
}

void Window::SetTitle(const std::string& utf8)
{
    if (IsOpen())
    {
        SDL_SetWindowTitle(mNative->window, utf8.c_str());
    }
}

std::string Window::Title() const
{
    return IsOpen() ? std::string(SDL_GetWindowTitle(mNative->window)) : std::string();
}

bool Window::IsMinimized() const
{
    return IsOpen() && (SDL_GetWindowFlags(mNative->window) & SDL_WINDOW_MINIMIZED) != 0;
}

bool Window::IsActive() const
{
    return IsOpen() && (SDL_GetWindowFlags(mNative->window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool Window::IsVisible() const
{
    return IsOpen() && (SDL_GetWindowFlags(mNative->window) & SDL_WINDOW_SHOWN) != 0;
}

void Window::Show()
{
    if (IsOpen())
    {
        SDL_ShowWindow(mNative->window);
    }
}

void Window::Hide()
{
    if (IsOpen())
    {
        SDL_HideWindow(mNative->window);
    }
}

void Window::Minimize()
{
    if (IsOpen())
    {
        SDL_MinimizeWindow(mNative->window);
    }
}

void Window::Restore()
{
    if (IsOpen())
    {
        SDL_RestoreWindow(mNative->window);
    }
}

void Window::RaiseAndFocus()
{
    if (IsOpen())
    {
        SDL_RaiseWindow(mNative->window);
        // A window manager gives the focus to the window raised; where none runs (a bare X
        // server) the raise does not, and the window takes the focus itself.
        if ((SDL_GetWindowFlags(mNative->window) & SDL_WINDOW_SHOWN) != 0)
        {
            SDL_SetWindowInputFocus(mNative->window);
        }
        // A box shown over the window comes along above it, and the player answers it first.
        RaiseWindowsOwnedBy(mNative->window);
    }
}

void Window::ShowSystemCursor(bool show)
{
    if (IsOpen())
    {
        SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }
}

void Window::CaptureMouse(bool capture)
{
    if (IsOpen())
    {
        SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
    }
}

void Window::WarpMouse(int clientX, int clientY)
{
    if (IsOpen())
    {
        SDL_WarpMouseInWindow(mNative->window, clientX, clientY);
    }
}

bool Window::ConfineMouse(const Rect* clientRect)
{
    if (!IsOpen())
    {
        return clientRect == nullptr;
    }
    if (clientRect == nullptr)
    {
        return SDL_SetWindowMouseRect(mNative->window, nullptr) == 0;
    }
    const SDL_Rect rect{clientRect->x, clientRect->y, clientRect->width, clientRect->height};
    return SDL_SetWindowMouseRect(mNative->window, &rect) == 0;
}

bool Window::IsMouseConfined() const
{
    return IsOpen() && SDL_GetWindowMouseRect(mNative->window) != nullptr;
}

DisplayModeInfo Window::DesktopMode() const
{
    DesktopInfo desktop;
    if (!QueryDesktop(desktop))
    {
        return DisplayModeInfo{};
    }
    return desktop.mode;
}

bool Window::Translate(const void* sdlEvent, WindowEvent& out)
{
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    out = WindowEvent{};
    // The toolkit's releases of the held keys as a window loses the focus come right before its
    // report of the loss: anything else between a release and the loss parts them.
    if (e.type != SDL_KEYUP && !(e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
    {
        mNative->handOver.OtherEvent();
    }
    // Events a window this object replaced left in the queue are not this window's (a focus
    // lost or a pointer position of the old window would mislead).
    const Uint32 windowId = EventWindowId(e);
    if (windowId != 0 && windowId != SDL_GetWindowID(mNative->window))
    {
        if (!mNative->handOver.IsRetired(windowId))
        {
            return false;
        }
        // The window this one replaced: its key releases and its loss of the focus tell which
        // keys are still held. Nothing of it is handed on but a button's release.
        if (e.type == SDL_KEYUP)
        {
            mNative->handOver.KeyReleased(e.key.keysym.scancode, e.key.timestamp);
        }
        else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        {
            mNative->handOver.RetiredLostFocus(e.window.timestamp);
        }
        return TranslateFromRetired(&e, out);
    }
    switch (e.type)
    {
    case SDL_QUIT:
        out.kind = WindowEventKind::Quit;
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        out.kind = e.type == SDL_KEYDOWN ? WindowEventKind::KeyDown : WindowEventKind::KeyUp;
        out.virtualKey = VirtualKeyFromToolkitKey(e.key.keysym.sym);
        out.repeat = e.key.repeat != 0;
        if (e.type == SDL_KEYDOWN)
        {
            mNative->handOver.KeyPressed(e.key.keysym.scancode, e.key.timestamp, out.repeat);
        }
        else
        {
            mNative->handOver.KeyReleased(e.key.keysym.scancode, e.key.timestamp);
        }
        out.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        out.control = (e.key.keysym.mod & KMOD_CTRL) != 0;
        out.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        return true;
    case SDL_TEXTINPUT:
        out.kind = WindowEventKind::Text;
        out.text = e.text.text;
        return true;
    case SDL_MOUSEMOTION:
        out.kind = WindowEventKind::MouseMove;
        out.x = e.motion.x;
        out.y = e.motion.y;
        mButtons = ButtonBitsFromSdlState(e.motion.state);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? WindowEventKind::MouseDown : WindowEventKind::MouseUp;
        out.button = ButtonFromSdl(e.button.button);
        if (out.button == 0)
        {
            return false; // extra buttons have no message
        }
        out.clicks = e.button.clicks;
        out.x = e.button.x;
        out.y = e.button.y;
        if (e.type == SDL_MOUSEBUTTONDOWN)
        {
            mButtons |= ButtonStateBit(out.button);
        }
        else
        {
            mButtons &= ~ButtonStateBit(out.button);
        }
        break;
    case SDL_MOUSEWHEEL:
        out.kind = WindowEventKind::MouseWheel;
        out.wheelDelta = e.wheel.y * kWheelDelta * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1);
        out.x = e.wheel.mouseX;
        out.y = e.wheel.mouseY;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event)
        {
        case SDL_WINDOWEVENT_CLOSE:
            out.kind = WindowEventKind::Close;
            return true;
        case SDL_WINDOWEVENT_ENTER:
            out.kind = WindowEventKind::MouseEnter;
            mMouseInside = true;
            return true;
        case SDL_WINDOWEVENT_LEAVE:
            out.kind = WindowEventKind::MouseLeave;
            mMouseInside = false;
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            out.kind = WindowEventKind::FocusGained;
            mNative->handOver.FocusGained(e.window.timestamp);
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            out.kind = WindowEventKind::FocusLost;
            mNative->handOver.FocusLost(e.window.timestamp);
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            out.kind = WindowEventKind::Minimized;
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            out.kind = WindowEventKind::Restored;
            return true;
        case SDL_WINDOWEVENT_EXPOSED:
            out.kind = WindowEventKind::Exposed;
            return true;
        case SDL_WINDOWEVENT_MOVED:
            out.kind = WindowEventKind::Moved;
            out.x = e.window.data1;
            out.y = e.window.data2;
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.kind = WindowEventKind::Resized;
            out.x = e.window.data1;
            out.y = e.window.data2;
            return true;
        default:
            return false;
        }
    default:
        return false;
    }
    // Mouse events: position, held buttons and modifier keys.
    out.buttons = mButtons | ModifierBits(SDL_GetModState());
    mMouseX = out.x;
    mMouseY = out.y;
    return true;
}

bool Window::TranslateFromRetired(const void* sdlEvent, WindowEvent& out)
{
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    // A button released over the old window ends a press made there (the press went to the
    // program): it is handed on as this window's, at the same place, wherever that is. The old
    // window also holds the pointer until the program has read that release (a press captures
    // it): what the pointer does over this window meanwhile comes to the old one, and is handed
    // on where it lies in this window (a click made at once on a switched window, while the
    // program still set up the new one, was lost).
    SDL_Event handed = e;
    Sint32* x = nullptr;
    Sint32* y = nullptr;
    const Uint32 id = SDL_GetWindowID(mNative->window);
    switch (e.type)
    {
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEBUTTONDOWN:
        handed.button.windowID = id;
        x = &handed.button.x;
        y = &handed.button.y;
        break;
    case SDL_MOUSEMOTION:
        handed.motion.windowID = id;
        x = &handed.motion.x;
        y = &handed.motion.y;
        break;
    case SDL_MOUSEWHEEL:
        handed.wheel.windowID = id;
        x = &handed.wheel.mouseX;
        y = &handed.wheel.mouseY;
        break;
    default:
        return false;
    }
    int atX = *x;
    int atY = *y;
    mNative->handOver.ToCurrent(mNative->window, atX, atY);
    *x = atX;
    *y = atY;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(mNative->window, &width, &height);
    const bool inside = atX >= 0 && atY >= 0 && atX < width && atY < height;
    if (e.type != SDL_MOUSEBUTTONUP && !inside)
    {
        return false;
    }
    return Translate(&handed, out);
}

int Window::PumpEvents(const std::function<void(const WindowEvent&)>& handler, bool mayTakeFocus)
{
    if (!IsOpen())
    {
        return 0;
    }
    int delivered = 0;
    SDL_Event e;
    WindowEvent record;
    // One read of everything the window system sent, then the queue: the hand-over learns when
    // the toolkit last read every pending event. Where the connection is watched, one look at it
    // that finds nothing is that read; the toolkit reads in full when something waits, and when
    // its own timed work is due.
    WindowSystemConnection& connection = mNative->connection;
    const bool watched = connection.IsAttached();
    const bool waiting = !watched || connection.EventsWaiting();
    const Uint32 now = SDL_GetTicks();
    if (!watched || mNative->readSchedule.FullReadDue(now, waiting))
    {
        SDL_PumpEvents();
        mNative->readSchedule.FullReadDone(now, waiting);
    }
    mNative->handOver.EventsRead(SDL_GetTicks());
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
    {
        if (Translate(&e, record))
        {
            if (mayTakeFocus &&
                ((record.kind == WindowEventKind::MouseDown && !IsActive()) || record.kind == WindowEventKind::Close))
            {
                // A press in a window without the focus asks for it, as a window manager's
                // click would give it: where no window manager runs, nothing else would ever
                // give it back once another program's window took it. A close request asks for
                // it too, whatever the toolkit thinks of the focus (it learns of a loss a moment
                // late): the program answers it (a question, its last frames) in the window.
                // The event itself is handed on.
                RaiseAndFocus();
            }
            ++delivered;
            if (handler)
            {
                handler(record);
            }
        }
    }
    mNative->handOver.ReleaseRetiredWhenDone();
    return delivered;
}

void Window::WaitForEvent(std::uint32_t milliseconds)
{
    if (milliseconds == 0)
    {
        return;
    }
    // SDL waits on the window system's connection where the driver can; elsewhere its wait
    // would poll the queue every millisecond, which a plain sleep does without waking.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool canWait = IsOpen() && driver != nullptr && std::strcmp(driver, "dummy") != 0 &&
                         std::strcmp(driver, "offscreen") != 0;
    if (!canWait)
    {
        SDL_Delay(milliseconds);
        return;
    }
    if (mNative->connection.IsAttached())
    {
        // The connection itself, after the toolkit's queue: the toolkit's own wait would read
        // the connection in full twice before it sleeps. Events posted meanwhile from another
        // thread do not end this wait (the window is the main thread's: nothing posts from
        // elsewhere); they are read when it ends.
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE)
        {
            return;
        }
        mNative->connection.Wait(milliseconds);
        return;
    }
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<std::uint32_t>(milliseconds, 0x7FFFFFFF)));
}

bool Window::ShowPixelsAgain()
{
    Native& native = *mNative;
    if (native.window == nullptr || native.renderer == nullptr || !native.softwareRenderer)
    {
        return false;
    }
    // The software renderer draws into the window's own pixels, which keep the picture last
    // shown; pixels the toolkit made anew (a resize) hold none.
    if (!IsMarked(SDL_GetWindowSurface(native.window), &native))
    {
        return false;
    }
    return SDL_UpdateWindowSurface(native.window) == 0;
}

bool Window::PostEvent(const WindowEvent& event)
{
    if (!IsOpen())
    {
        return false;
    }
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    const Uint32 id = SDL_GetWindowID(mNative->window);
    auto windowEvent = [&](Uint8 which, int data1 = 0, int data2 = 0)
    {
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = id;
        e.window.event = which;
        e.window.data1 = data1;
        e.window.data2 = data2;
    };
    switch (event.kind)
    {
    case WindowEventKind::Quit:
        e.type = SDL_QUIT;
        break;
    case WindowEventKind::KeyDown:
    case WindowEventKind::KeyUp:
        e.type = event.kind == WindowEventKind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = id;
        e.key.state = event.kind == WindowEventKind::KeyDown ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = event.repeat ? 1 : 0;
        e.key.keysym.sym = ToolkitKeyFromVirtualKey(event.virtualKey);
        e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
        e.key.keysym.mod = static_cast<Uint16>(
            (event.shift ? KMOD_LSHIFT : 0) | (event.control ? KMOD_LCTRL : 0) | (event.alt ? KMOD_LALT : 0));
        break;
    case WindowEventKind::Text:
        e.type = SDL_TEXTINPUT;
        e.text.windowID = id;
        CopyUtf8(e.text.text, sizeof e.text.text, event.text);
        break;
    case WindowEventKind::MouseMove:
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id;
        e.motion.x = event.x;
        e.motion.y = event.y;
        e.motion.state = SdlStateFromButtonBits(event.buttons);
        break;
    case WindowEventKind::MouseDown:
    case WindowEventKind::MouseUp:
        e.type = event.kind == WindowEventKind::MouseDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = id;
        e.button.button = SdlFromButton(event.button);
        e.button.state = event.kind == WindowEventKind::MouseDown ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = static_cast<Uint8>(std::clamp(event.clicks, 1, 255));
        e.button.x = event.x;
        e.button.y = event.y;
        break;
    case WindowEventKind::MouseWheel:
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = id;
        e.wheel.y = event.wheelDelta / kWheelDelta;
        e.wheel.preciseY = static_cast<float>(e.wheel.y);
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = event.x;
        e.wheel.mouseY = event.y;
        break;
    case WindowEventKind::Close:
        windowEvent(SDL_WINDOWEVENT_CLOSE);
        break;
    case WindowEventKind::MouseEnter:
        windowEvent(SDL_WINDOWEVENT_ENTER);
        break;
    case WindowEventKind::MouseLeave:
        windowEvent(SDL_WINDOWEVENT_LEAVE);
        break;
    case WindowEventKind::FocusGained:
        windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        break;
    case WindowEventKind::FocusLost:
        windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        break;
    case WindowEventKind::Minimized:
        windowEvent(SDL_WINDOWEVENT_MINIMIZED);
        break;
    case WindowEventKind::Restored:
        windowEvent(SDL_WINDOWEVENT_RESTORED);
        break;
    case WindowEventKind::Exposed:
        windowEvent(SDL_WINDOWEVENT_EXPOSED);
        break;
    case WindowEventKind::Moved:
        windowEvent(SDL_WINDOWEVENT_MOVED, event.x, event.y);
        break;
    case WindowEventKind::Resized:
        windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, event.x, event.y);
        break;
    }
    return SDL_PushEvent(&e) == 1;
}

SDL_Window* WindowNativeAccess::Handle(const Window& window)
{
    return window.mNative->window;
}

SDL_Renderer* WindowNativeAccess::Renderer(Window& window)
{
    Window::Native& native = *window.mNative;
    if (native.window == nullptr)
    {
        return nullptr;
    }
    if (native.renderer != nullptr && native.softwareRenderer &&
        !IsMarked(SDL_GetWindowSurface(native.window), &native))
    {
        // The window's pixels were made anew (shown full screen, resized) without the renderer
        // hearing of it: it would draw into the freed ones while the window shows the new, black
        // ones. A fresh renderer draws where the window shows.
        ReleaseRenderer(window);
    }
    if (native.renderer == nullptr)
    {
        if (MachineHasGraphicsDevice())
        {
            native.renderer = SDL_CreateRenderer(native.window, -1, SDL_RENDERER_ACCELERATED);
        }
        else
        {
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        // An OpenGL rasterizer that runs on the processor costs many times what SDL's own
        // software renderer does to show a finished frame: the 2-D display takes the latter.
        std::string vendor;
        std::string rendererName;
        if (native.renderer != nullptr && ReadGlRendererStrings(native.renderer, vendor, rendererName) &&
            NamesSoftwareRasterizer(rendererName))
        {
            SDL_DestroyRenderer(native.renderer);
            native.renderer = nullptr;
            // SDL would otherwise keep the window's pixels in an OpenGL texture on that same
            // rasterizer: the window system's own shared-memory image is the cheaper one.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        }
        native.softwareRenderer = false;
        if (native.renderer == nullptr)
        {
            native.renderer = SDL_CreateRenderer(native.window, -1, SDL_RENDERER_SOFTWARE);
            native.softwareRenderer = native.renderer != nullptr && Mark(SDL_GetWindowSurface(native.window), &native);
        }
        if (native.renderer == nullptr)
        {
            return nullptr;
        }
        native.rendererSerial = ++gNextRendererSerial;
        gLiveRendererSerial = native.rendererSerial;
    }
    return native.renderer;
}

void WindowNativeAccess::ReleaseRenderer(Window& window)
{
    Window::Native& native = *window.mNative;
    if (native.renderer == nullptr)
    {
        return;
    }
    SDL_DestroyRenderer(native.renderer);
    native.renderer = nullptr;
    native.softwareRenderer = false;
    if (gLiveRendererSerial == native.rendererSerial)
    {
        gLiveRendererSerial = 0;
    }
    native.rendererSerial = 0;
}

std::uint64_t WindowNativeAccess::RendererSerial(const Window& window)
{
    return window.mNative->rendererSerial;
}

bool WindowNativeAccess::IsRendererAlive(std::uint64_t serial)
{
    return serial != 0 && serial == gLiveRendererSerial;
}

} // namespace Platform
