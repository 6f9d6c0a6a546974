#include "platform/SharedMemoryPresent.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>


namespace Platform
{

namespace
{

// Set by the error handler that stands in while the server is asked to attach the segment: a
// server on another machine cannot reach the memory and answers with an error.
bool gAttachFailed = false;

int NoteAttachError(Display* /*display*/, XErrorEvent* /*error*/)
{
    gAttachFailed = true;
    return 0;
}

} // namespace

struct SharedMemoryPresent::Native
{
    // The connection and window the image was made for, at width x height (the toolkit may
    // make a new window, or a new connection, at an old one's address: the pair tells them apart).
    Display* display = nullptr;
    ::Window target = 0;
    int width = 0;
    int height = 0;
    // The last setup for this window and size failed: no new attempt until either changes.
    bool unusable = false;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;
    // Tells this image from earlier ones (0: none).
    std::uint64_t serial = 0;

    // The shared image and its segment for the window at width x height; false when the window
    // cannot be shown this way.
    bool SetUp(int width, int height);
};

SharedMemoryPresent::SharedMemoryPresent() : mNative(std::make_unique<Native>()) {}

SharedMemoryPresent::~SharedMemoryPresent()
{
    Release();
}

void SharedMemoryPresent::Release()
{
    Native& n = *mNative;
    // The connection is the toolkit's: once its video part has shut down it is closed, and
    // only the process's own memory is left to undo (the server let go with the connection).
    const bool connected = n.display != nullptr && SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (connected && n.attached)
    {
        XShmDetach(n.display, &n.segment);
        XFlush(n.display);
    }
    if (n.image != nullptr)
    {
        // Frees the image's description alone: the pixels are the segment's.
        n.image->data = nullptr;
        XDestroyImage(n.image);
    }
    if (n.segment.shmaddr != nullptr)
    {
        shmdt(n.segment.shmaddr);
    }
    *mNative = Native{};
}

bool SharedMemoryPresent::Prepare(SDL_Window* window, int width, int height)
{
    Native& n = *mNative;
    if (window == nullptr || width < 1 || height < 1)
    {
        Release();
        return false;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        info.info.x11.display == nullptr)
    {
        Release();
        return false;
    }
    if (n.display != info.info.x11.display || n.target != info.info.x11.window || n.width != width ||
        n.height != height)
    {
        Release();
        n.display = info.info.x11.display;
        n.target = info.info.x11.window;
        if (n.SetUp(width, height))
        {
            n.serial = ++mLastSerial;
        }
        else
        {
            // What was made before the failure goes; the window and size stay noted.
            Display* const display = n.display;
            const ::Window target = n.target;
            Release();
            n.display = display;
            n.target = target;
            n.unusable = true;
        }
        n.width = width;
        n.height = height;
    }
    return !n.unusable;
}

std::uint8_t* SharedMemoryPresent::Pixels() const
{
    const Native& n = *mNative;
    return n.image != nullptr && !n.unusable ? reinterpret_cast<std::uint8_t*>(n.image->data) : nullptr;
}

int SharedMemoryPresent::Pitch() const
{
    const Native& n = *mNative;
    return n.image != nullptr ? n.image->bytes_per_line : 0;
}

std::uint64_t SharedMemoryPresent::Serial() const
{
    return mNative->serial;
}

void SharedMemoryPresent::Send(const Rect* rects, std::size_t count)
{
    Native& n = *mNative;
    if (n.image == nullptr || n.unusable)
    {
        return;
    }
    const Rect whole{0, 0, n.width, n.height};
    for (std::size_t i = 0; i < count; ++i)
    {
        const Rect part = rects[i].Intersect(whole);
        if (!part.IsEmpty())
        {
            XShmPutImage(n.display, n.target, DefaultGC(n.display, DefaultScreen(n.display)), n.image, part.x,
                         part.y, part.x, part.y, static_cast<unsigned>(part.width),
                         static_cast<unsigned>(part.height), False);
        }
    }
    // Sent on at once; the answer is not awaited.
    XFlush(n.display);
}

bool SharedMemoryPresent::Native::SetUp(int width, int height)
{
    Native& n = *this;
    if (XShmQueryExtension(n.display) != True)
    {
        return false;
    }
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(n.display, n.target, &attributes) == 0 || attributes.visual == nullptr ||
        attributes.depth != 24 || attributes.visual->red_mask != 0xFF0000 ||
        attributes.visual->green_mask != 0x00FF00 || attributes.visual->blue_mask != 0x0000FF)
    {
        return false;
    }
    n.image =
        XShmCreateImage(n.display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                        nullptr, &n.segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (n.image == nullptr || n.image->bits_per_pixel != 32 || n.image->byte_order != LSBFirst)
    {
        return false;
    }
    n.segment.shmid = shmget(
        IPC_PRIVATE, static_cast<std::size_t>(n.image->bytes_per_line) * static_cast<std::size_t>(height),
        IPC_CREAT | 0600);
    if (n.segment.shmid < 0)
    {
        return false;
    }
    n.segment.shmaddr = static_cast<char*>(shmat(n.segment.shmid, nullptr, 0));
    // Marked for removal at once: it goes when both the process and the server let go of it.
    shmctl(n.segment.shmid, IPC_RMID, nullptr);
    if (n.segment.shmaddr == reinterpret_cast<char*>(-1))
    {
        n.segment.shmaddr = nullptr;
        return false;
    }
    n.image->data = n.segment.shmaddr;
    n.segment.readOnly = False;
    XSync(n.display, False);
    gAttachFailed = false;
    const auto previous = XSetErrorHandler(NoteAttachError);
    const Status attached = XShmAttach(n.display, &n.segment);
    XSync(n.display, False);
    XSetErrorHandler(previous);
    if (attached == 0 || gAttachFailed)
    {
        return false;
    }
    n.attached = true;
    return true;
}

} // namespace Platform
