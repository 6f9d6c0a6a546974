#pragma once

// Platform-internal: the state a Device3D shares with its textures. Nothing
// outside platform/ includes this.

#include "platform/Device3DTypes.h"

#include <memory>
#include <set>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace Platform
{

class Texture3D;

struct Device3DContext
{
    // Null while the device is closed; textures check it before touching SDL.
    SDL_Renderer* renderer = nullptr;
    SDL_Window* ownWindow = nullptr; // the hidden window the device made, if any
    bool ownsRenderer = false;
    bool videoStarted = false;
    SDL_Texture* target = nullptr;
    // The texture WriteTarget sends pixels through, kept from call to call
    // (the cursor's background goes back every frame) and grown as needed.
    SDL_Texture* upload = nullptr;
    int uploadWidth = 0;
    int uploadHeight = 0;
    int width = 0;
    int height = 0;
    bool customBlending = false;

    // Textures with a renderer copy, so that Close can free them first.
    std::set<Texture3D*> textures;

    BlendFactor source = BlendFactor::SrcAlpha;
    BlendFactor dest = BlendFactor::InvSrcAlpha;
    bool blendEnabled = true;
    TextureFilter filter = TextureFilter::Point;
    std::shared_ptr<Texture3D> texture;
    Rect3D viewport;

    // Frees every texture's renderer copy, the target and what the device made.
    void Release();
};

} // namespace Platform
