#pragma once

#include <string>

struct SDL_Renderer;

namespace Platform
{

// The graphics library's vendor and renderer strings of an SDL renderer that
// draws through OpenGL; false for any other renderer or when they cannot be read.
bool ReadGlRendererStrings(SDL_Renderer* renderer, std::string& vendor, std::string& name);

// True for OpenGL renderer names of the rasterizers that draw on the
// processor (llvmpipe and its kin): SDL calls them accelerated all the same.
bool NamesSoftwareRasterizer(const std::string& renderer);

// True when the machine has a graphics device the kernel drives (a direct-rendering node, or the
// device of a driver that brings its own). Without one, OpenGL can only rasterize on the processor,
// so asking for it only loads that rasterizer (tens of megabytes of code and a thread per core)
// for the renderer to be put aside.
bool MachineHasGraphicsDevice();

} // namespace Platform
