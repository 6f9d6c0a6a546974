#pragma once

// Platform-internal: the toolkit objects behind a Window, for the display and
// renderer modules of this folder. Nothing outside platform/ includes this.

#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;

namespace Platform
{

class Window;

class WindowNativeAccess
{
public:
    static SDL_Window* Handle(const Window& window);

    // The window's one renderer, made on first use (accelerated when available,
    // software otherwise); null when none can be made. Destroyed with the window.
    static SDL_Renderer* Renderer(Window& window);

    // Destroys the window's renderer (a new one is made on the next use).
    static void ReleaseRenderer(Window& window);

    // Identifies the renderer now alive; textures made on a renderer whose serial
    // is no longer alive were freed with it and must not be touched.
    static std::uint64_t RendererSerial(const Window& window);
    static bool IsRendererAlive(std::uint64_t serial);
};

} // namespace Platform
