/*
 * Helps tell hardware OpenGL from drawing on the processor. One function reads the driver's
 * strings from a live renderer, another looks for known software rasterizers in such a name, and
 * the last examines device files without needing a renderer at all.
 */
#include "platform/GlRendererInfo.h"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

namespace Platform
{

bool ReadGlRendererStrings(SDL_Renderer* renderer, std::string& vendor, std::string& name)
{
    SDL_RendererInfo info{};
    // Tests for a prefix, so SDL's "opengles2" is accepted along with "opengl".
    if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 || info.name == nullptr ||
        std::string(info.name).rfind("opengl", 0) != 0)
    {
        return false;
    }
    // The renderer's context is current after it has drawn.
    SDL_RenderFlush(renderer);
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (getString == nullptr || SDL_GL_GetCurrentContext() == nullptr)
    {
        return false;
    }
    const unsigned char* vendorText = getString(0x1F00);   // GL_VENDOR
    const unsigned char* rendererText = getString(0x1F01); // GL_RENDERER
    if (vendorText == nullptr || rendererText == nullptr)
    {
        return false;
    }
    // Both strings are checked before either output is written, so a false result leaves the
    // caller's values unchanged.
    vendor = reinterpret_cast<const char*>(vendorText);
    name = reinterpret_cast<const char*>(rendererText);
    return true;
}

bool NamesSoftwareRasterizer(const std::string& renderer)
{
    std::string lower = renderer;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
    {
        if (lower.find(word) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

bool MachineHasGraphicsDevice()
{
    std::error_code code;
    for (const char* device : {"/dev/nvidiactl", "/dev/nvidia0"})
        if (std::filesystem::exists(device, code))
            return true;
    std::filesystem::directory_iterator nodes("/dev/dri", code);
    // A missing /dev/dri sets code, which skips the loop and gives false.
    for (; !code && nodes != std::filesystem::directory_iterator(); nodes.increment(code))
    {
        const std::string name = nodes->path().filename().string();
        // Accepts names such as "card0" and "renderD128" but not the "by-path" folder.
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0)
            return true;
    }
    return false;
}

} // namespace Platform
