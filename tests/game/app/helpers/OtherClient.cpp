// Another program on the game's display, as a player's desktop runs them beside the game: it
// opens windows, maps them, takes the input focus as programs do where no window manager gives
// it, moves them and closes them again. It also speaks for the desktop where the tests need one:
// it asks a window to close (the close button of a window manager) and says which window has the
// keyboard focus.
//
//   plox_other_client sdl <windows> <milliseconds> [stop file]
//                                                    SDL windows, one after the other, each open that long;
//                                                    with a stop file the last one stays until the file
//                                                    exists (a minute at most), so a test on a slow
//                                                    machine sees it before it goes
//   plox_other_client xlib <windows> <milliseconds> [stop file]
//                                                    the same with plain Xlib windows
//   plox_other_client cover <x> <y> <width> <height> <stop file>
//                                                    a plain magenta window over that part of the
//                                                    screen, which takes no focus, until the stop file
//                                                    exists (a minute at most)
//   plox_other_client close <window id>              asks the window to close (WM_DELETE_WINDOW)
//   plox_other_client focus                          prints the id of the window with the focus (0: none)
//   plox_other_client windows                        prints each shown top-level window: id x y width height name
//
// The display is the one DISPLAY names. Exit code 0 on success, 1 on a usage or display error.
#include "support/CloseRequest.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace
{

using Clock = std::chrono::steady_clock;

// Places along which a window is moved while it is open, a few times a second (its events are
// read every 50 ms).
constexpr int kMoves[][2] = {{40, 40}, {200, 120}, {360, 60}, {120, 240}};
constexpr int kPassMs = 50;
constexpr int kPassesPerMove = 5;
// The longest the last window waits for its stop file.
constexpr int kLongestHoldMs = 60000;

// When a window's time is up, and whether it is the last one held for a stop file.
struct WindowTime
{
    Clock::time_point end;
    Clock::time_point latest;
    bool held = false;
    const std::string* stop = nullptr;

    WindowTime(int milliseconds, bool last, const std::string& stopFile)
        : end(Clock::now() + std::chrono::milliseconds(milliseconds)),
          latest(end + std::chrono::milliseconds(kLongestHoldMs)), held(last && !stopFile.empty()), stop(&stopFile)
    {
    }
    bool StaysOpen() const
    {
        const Clock::time_point now = Clock::now();
        return now < end || (held && now < latest && !std::filesystem::exists(*stop));
    }
};

int SdlWindows(int count, int milliseconds, const std::string& stop)
{
    // The environment of a test names the dummy driver: this client is a real one.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    for (int i = 0; i < count; ++i)
    {
        SDL_Window* window = SDL_CreateWindow("Other SDL window", kMoves[0][0], kMoves[0][1], 640, 480, SDL_WINDOW_SHOWN);
        if (window == nullptr)
        {
            std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
            SDL_Quit();
            return 1;
        }
        const WindowTime time(milliseconds, i == count - 1, stop);
        for (int pass = 1; time.StaysOpen(); ++pass)
        {
            SDL_Event event;
            while (SDL_PollEvent(&event) != 0)
            {
            }
            // A plain orange window, so that a screenshot shows where it is.
            if (SDL_Surface* pixels = SDL_GetWindowSurface(window))
            {
                SDL_FillRect(pixels, nullptr, SDL_MapRGB(pixels->format, 230, 140, 20));
                SDL_UpdateWindowSurface(window);
            }
            if (pass % kPassesPerMove == 0)
            {
                const int move = (pass / kPassesPerMove) % 4;
                SDL_SetWindowPosition(window, kMoves[move][0], kMoves[move][1]);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kPassMs));
        }
        SDL_DestroyWindow(window);
    }
    SDL_Quit();
    return 0;
}

// Waits (at most a second) for an event of the kind on the window.
bool WaitForEvent(Display* display, Window window, int type)
{
    const Clock::time_point end = Clock::now() + std::chrono::seconds(1);
    XEvent event;
    while (Clock::now() < end)
    {
        if (XCheckTypedWindowEvent(display, window, type, &event))
        {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

int XlibWindows(Display* display, int count, int milliseconds, const std::string& stop)
{
    const int screen = DefaultScreen(display);
    for (int i = 0; i < count; ++i)
    {
        const Window window =
            XCreateSimpleWindow(display, RootWindow(display, screen), kMoves[0][0], kMoves[0][1], 640, 480, 0,
                                BlackPixel(display, screen), WhitePixel(display, screen));
        XStoreName(display, window, "Other Xlib window");
        XSelectInput(display, window, StructureNotifyMask | FocusChangeMask | KeyPressMask | ButtonPressMask);
        XMapRaised(display, window);
        if (!WaitForEvent(display, window, MapNotify))
        {
            std::fprintf(stderr, "the window was not mapped\n");
            return 1;
        }
        // Where no window manager gives the focus, a program takes it itself.
        XSetInputFocus(display, window, RevertToParent, CurrentTime);
        XFlush(display);
        const WindowTime time(milliseconds, i == count - 1, stop);
        for (int pass = 1; time.StaysOpen(); ++pass)
        {
            while (XPending(display) > 0)
            {
                XEvent event;
                XNextEvent(display, &event);
            }
            if (pass % kPassesPerMove == 0)
            {
                const int move = (pass / kPassesPerMove) % 4;
                XMoveWindow(display, window, kMoves[move][0], kMoves[move][1]);
                XFlush(display);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kPassMs));
        }
        XDestroyWindow(display, window);
        XSync(display, False);
    }
    return 0;
}

// The colour of a covering window: one that no picture of the game's sample data is drawn in.
constexpr unsigned long kCoverColour = 0xFF00FF;

int Cover(Display* display, int x, int y, int width, int height, const std::string& stop)
{
    const int screen = DefaultScreen(display);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), x, y,
                                              static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                              kCoverColour, kCoverColour);
    XStoreName(display, window, "Other covering window");
    // It covers, nothing more: the focus stays where it is.
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = False;
    XSetWMHints(display, window, &hints);
    XSelectInput(display, window, StructureNotifyMask);
    XMapRaised(display, window);
    if (!WaitForEvent(display, window, MapNotify))
    {
        std::fprintf(stderr, "the window was not mapped\n");
        return 1;
    }
    XSync(display, False);
    const WindowTime time(0, true, stop);
    while (time.StaysOpen())
    {
        while (XPending(display) > 0)
        {
            XEvent event;
            XNextEvent(display, &event);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(kPassMs));
    }
    XDestroyWindow(display, window);
    XSync(display, False);
    return 0;
}

int AskToClose(Display* display, unsigned long window)
{
    return PloxTest::SendCloseRequest(display, window) ? 0 : 1;
}

int PrintFocus(Display* display)
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    // None and PointerRoot are no window of a program.
    std::printf("%lu\n", focus == PointerRoot ? 0UL : static_cast<unsigned long>(focus));
    return 0;
}

int PrintWindows(Display* display)
{
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0)
    {
        for (unsigned int i = 0; i < count; ++i)
        {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
            {
                continue;
            }
            // The name as the desktop shows it: the UTF-8 one where the program set it (a toolkit's
            // message box stores no plain one that the name request gives), else the plain one.
            std::string name;
            Atom type = None;
            int format = 0;
            unsigned long items = 0;
            unsigned long left = 0;
            unsigned char* value = nullptr;
            if (XGetWindowProperty(display, children[i], XInternAtom(display, "_NET_WM_NAME", False), 0, 1024, False,
                                   XInternAtom(display, "UTF8_STRING", False), &type, &format, &items, &left,
                                   &value) == Success &&
                value != nullptr && format == 8)
                name.assign(reinterpret_cast<const char*>(value), items);
            if (value != nullptr)
                XFree(value);
            char* plain = nullptr;
            if (name.empty() && XFetchName(display, children[i], &plain) != 0 && plain != nullptr)
                name = plain;
            if (plain != nullptr)
                XFree(plain);
            std::printf("%lu %d %d %d %d %s\n", static_cast<unsigned long>(children[i]), attributes.x, attributes.y,
                        attributes.width, attributes.height, name.c_str());
        }
        if (children != nullptr)
        {
            XFree(children);
        }
    }
    return 0;
}

// Runs `use` on a connection to the display DISPLAY names; 1 when there is none.
int OnTheDisplay(const std::function<int(Display*)>& use)
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
    {
        std::fprintf(stderr, "cannot open the display\n");
        return 1;
    }
    const int result = use(display);
    XCloseDisplay(display);
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    if ((what == "sdl" || what == "xlib") && (argc == 4 || argc == 5))
    {
        const int count = std::atoi(argv[2]);
        const int milliseconds = std::atoi(argv[3]);
        const std::string stop = argc == 5 ? argv[4] : "";
        if (what == "sdl")
        {
            return SdlWindows(count, milliseconds, stop);
        }
        return OnTheDisplay([&](Display* display) { return XlibWindows(display, count, milliseconds, stop); });
    }
    if (what == "cover" && argc == 7)
    {
        const int x = std::atoi(argv[2]);
        const int y = std::atoi(argv[3]);
        const int width = std::atoi(argv[4]);
        const int height = std::atoi(argv[5]);
        const std::string stop = argv[6];
        if (width <= 0 || height <= 0)
        {
            std::fprintf(stderr, "the covering window needs a size\n");
            return 1;
        }
        return OnTheDisplay([&](Display* display) { return Cover(display, x, y, width, height, stop); });
    }
    if (what == "close" && argc == 3)
    {
        const unsigned long window = std::strtoul(argv[2], nullptr, 0);
        return OnTheDisplay([&](Display* display) { return AskToClose(display, window); });
    }
    if (what == "focus" && argc == 2)
    {
        return OnTheDisplay(PrintFocus);
    }
    if (what == "windows" && argc == 2)
    {
        return OnTheDisplay(PrintWindows);
    }
    std::fprintf(stderr,
                 "usage: %s sdl|xlib <windows> <milliseconds> [stop file] | cover <x> <y> <width> <height> <stop file> |"
                 " close <window id> | focus | windows\n",
                 argv[0]);
    return 1;
}
