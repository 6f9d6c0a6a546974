/*
 * Lets a Device3D draw with the renderer a window already has; where there is none, the device is
 * closed and the call fails.
 */
#include "platform/Device3D.h"
#include "platform/Device3DNative.h"
#include "platform/WindowNative.h"

namespace Platform
{

bool Device3D::OpenOnWindow(Window& window, int width, int height)
{
    SDL_Renderer* renderer = WindowNativeAccess::Renderer(window);
    if (renderer == nullptr)
    {
        Close();
        mLastError = "The window has no renderer";
        return false;
    }
    return Device3DNativeAccess::OpenOnRenderer(*this, renderer, width, height);
}

} // namespace Platform
