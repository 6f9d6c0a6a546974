// Reads back what the virtual display's X server shows, through a client connection of its own.
#include "support/VirtualDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace PloxTest
{
namespace
{

// The colour a pixel value of a true- or direct-colour image stands for, as 0x00RRGGBB.
std::uint32_t ToXrgb(unsigned long value, const XImage& image)
{
    const auto channel = [value](unsigned long mask) -> std::uint32_t {
        if (mask == 0)
        {
            return 0;
        }
        int shift = 0;
        while (((mask >> shift) & 1UL) == 0)
        {
            ++shift;
        }
        const unsigned long max = mask >> shift;
        return static_cast<std::uint32_t>(((value & mask) >> shift) * 255UL / max);
    };
    return (channel(image.red_mask) << 16) | (channel(image.green_mask) << 8) | channel(image.blue_mask);
}

} // namespace

VirtualDisplay::Screen VirtualDisplay::ReadScreen() const
{
    Screen screen;
    if (!IsRunning())
    {
        return screen;
    }
    ::Display* connection = XOpenDisplay(mName.c_str());
    if (connection == nullptr)
    {
        return screen;
    }
    const ::Window root = DefaultRootWindow(connection);
    XWindowAttributes attributes{};
    XImage* image = nullptr;
    if (XGetWindowAttributes(connection, root, &attributes) != 0)
    {
        // The root window's image holds what its mapped children show.
        image = XGetImage(connection, root, 0, 0, static_cast<unsigned>(attributes.width),
                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    }
    if (image != nullptr)
    {
        screen.width = image->width;
        screen.height = image->height;
        screen.pixels.reserve(static_cast<std::size_t>(screen.width) * static_cast<std::size_t>(screen.height));
        for (int y = 0; y < screen.height; ++y)
        {
            for (int x = 0; x < screen.width; ++x)
            {
                screen.pixels.push_back(ToXrgb(XGetPixel(image, x, y), *image));
            }
        }
        XDestroyImage(image);
    }
    XCloseDisplay(connection);
    return screen;
}

} // namespace PloxTest
