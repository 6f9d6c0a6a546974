#pragma once

// Platform-internal: opens a Device3D on a renderer someone else owns (the
// window's one renderer), for the display modules of this folder. Nothing
// outside platform/ includes this.

struct SDL_Renderer;

namespace Platform
{

class Device3D;

class Device3DNativeAccess
{
public:
    // Like Device3D::Open, but draws with `renderer`, which stays the caller's:
    // the device must be closed before the renderer is destroyed.
    static bool OpenOnRenderer(Device3D& device, SDL_Renderer* renderer, int width, int height);
};

} // namespace Platform
