#include "platform/Display2D.h"

#include "platform/Window.h"
#include "platform/WindowNative.h"

#include <SDL.h>

#include <cstring>

namespace Platform
{

struct Display2D::TextureSlot
{
    SDL_Texture* texture = nullptr;
    std::uint64_t rendererSerial = 0;
    int width = 0;
    int height = 0;
};

namespace
{

// The format a texture can take without conversion: 0x00RRGGBB in 32 bits.
bool IsPlainXrgb(const PixelFormat& f)
{
    return f.bitCount == 32 && f.redMask == 0x00FF0000 && f.greenMask == 0x0000FF00 &&
           f.blueMask == 0x000000FF;
}

} // namespace

Display2D::Display2D() : mTexture(std::make_unique<TextureSlot>()) {}

Display2D::~Display2D()
{
    ReleaseTexture();
}

bool Display2D::Fail(const std::string& what)
{
    mError = what;
    return false;
}

void Display2D::ReleaseTexture()
{
    // A texture whose renderer went away with its window was freed with it.
    if (mTexture->texture != nullptr && WindowNativeAccess::IsRendererAlive(mTexture->rendererSerial))
    {
        SDL_DestroyTexture(mTexture->texture);
    }
    *mTexture = TextureSlot{};
}

bool Display2D::Open(PixelLayout layout, int width, int height, bool withBackBuffer)
{
    Close();
    if (width < 1 || height < 1)
    {
        return Fail("Open display: the size must be at least 1 x 1");
    }
    mLayout = layout;
    mFormat = PixelFormat::ForLayout(layout);
    mPrimary = std::make_shared<Surface>(width, height, mFormat);
    if (withBackBuffer)
    {
        mBackBuffer = std::make_shared<Surface>(width, height, mFormat);
    }
    mError.clear();
    return true;
}

void Display2D::Close()
{
    mPrimary.reset();
    mBackBuffer.reset();
}

std::shared_ptr<Surface> Display2D::CreateSurface(int width, int height) const
{
    if (!IsOpen() || width < 1 || height < 1)
    {
        return nullptr;
    }
    return std::make_shared<Surface>(width, height, mFormat);
}

bool Display2D::Flip()
{
    if (!mPrimary || !mBackBuffer)
    {
        return false;
    }
    return mPrimary->SwapContents(*mBackBuffer);
}

void Display2D::ConvertRegion(const Surface& surface, const Rect& area)
{
    const PixelFormat& f = surface.Format();
    mUpload.resize(static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height));
    std::uint32_t* out = mUpload.data();
    if (f.bitCount == 16)
    {
        // One table lookup per pixel; the table is rebuilt when the format changes.
        if (mWidenTable.size() != 0x10000 || !(mWidenFormat == f))
        {
            mWidenFormat = f;
            mWidenTable.resize(0x10000);
            for (std::uint32_t v = 0; v < 0x10000; ++v)
            {
                mWidenTable[v] = f.ToXrgb8888(v);
            }
        }
        for (int y = 0; y < area.height; ++y)
        {
            const std::uint8_t* in = surface.Row(area.y + y) + static_cast<std::size_t>(area.x) * 2;
            for (int x = 0; x < area.width; ++x)
            {
                std::uint16_t v;
                std::memcpy(&v, in + static_cast<std::size_t>(x) * 2, 2);
                *out++ = mWidenTable[v];
            }
        }
        return;
    }
    for (int y = 0; y < area.height; ++y)
    {
        const std::uint8_t* in = surface.Row(area.y + y) + static_cast<std::size_t>(area.x) * 4;
        for (int x = 0; x < area.width; ++x)
        {
            std::uint32_t v;
            std::memcpy(&v, in + static_cast<std::size_t>(x) * 4, 4);
            *out++ = f.ToXrgb8888(v);
        }
    }
}

bool Display2D::Present(Window& window, const Surface& surface, const Rect& source, const Rect& dest)
{
    if (!window.IsOpen())
    {
        return Fail("Present: the window is not open");
    }
    SDL_Renderer* renderer = WindowNativeAccess::Renderer(window);
    if (renderer == nullptr)
    {
        return Fail(std::string("Present: no renderer: ") + SDL_GetError());
    }
    const Rect area = source.Intersect(surface.Bounds());

    if (!area.IsEmpty())
    {
        const std::uint64_t serial = WindowNativeAccess::RendererSerial(window);
        if (mTexture->texture == nullptr || mTexture->rendererSerial != serial ||
            mTexture->width != area.width || mTexture->height != area.height)
        {
            ReleaseTexture();
            mTexture->texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                  SDL_TEXTUREACCESS_STREAMING, area.width, area.height);
            if (mTexture->texture == nullptr)
            {
                return Fail(std::string("Present: create texture: ") + SDL_GetError());
            }
            mTexture->rendererSerial = serial;
            mTexture->width = area.width;
            mTexture->height = area.height;
        }
        int result = 0;
        if (IsPlainXrgb(surface.Format()))
        {
            result = SDL_UpdateTexture(mTexture->texture, nullptr,
                                       surface.Row(area.y) + static_cast<std::size_t>(area.x) * 4,
                                       surface.Pitch());
        }
        else
        {
            ConvertRegion(surface, area);
            result = SDL_UpdateTexture(mTexture->texture, nullptr, mUpload.data(), area.width * 4);
        }
        if (result != 0)
        {
            return Fail(std::string("Present: upload: ") + SDL_GetError());
        }
        SDL_SetTextureScaleMode(mTexture->texture,
                                mLinearFilter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }

    // The renderer may work in device pixels that differ from client pixels.
    int outputWidth = 0;
    int outputHeight = 0;
    if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0)
    {
        return Fail(std::string("Present: output size: ") + SDL_GetError());
    }
    const int clientWidth = window.ClientWidth();
    const int clientHeight = window.ClientHeight();
    SDL_Rect target{dest.x, dest.y, dest.width, dest.height};
    if (clientWidth > 0 && clientHeight > 0 && (clientWidth != outputWidth || clientHeight != outputHeight))
    {
        target.x = static_cast<int>(static_cast<std::int64_t>(dest.x) * outputWidth / clientWidth);
        target.y = static_cast<int>(static_cast<std::int64_t>(dest.y) * outputHeight / clientHeight);
        target.w = static_cast<int>(static_cast<std::int64_t>(dest.width) * outputWidth / clientWidth);
        target.h = static_cast<int>(static_cast<std::int64_t>(dest.height) * outputHeight / clientHeight);
    }

    // Black bars only where the frame leaves some of the output uncovered: a frame over the
    // whole output replaces every pixel, and clearing first would only write them twice.
    const bool covers = !area.IsEmpty() && target.x <= 0 && target.y <= 0 &&
                        target.x + target.w >= outputWidth && target.y + target.h >= outputHeight;
    if (!covers)
    {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    if (!area.IsEmpty() && !dest.IsEmpty() &&
        SDL_RenderCopy(renderer, mTexture->texture, nullptr, &target) != 0)
    {
        return Fail(std::string("Present: copy: ") + SDL_GetError());
    }
    if (mKeepPresented)
    {
        mPresented.width = outputWidth;
        mPresented.height = outputHeight;
        mPresented.pixels.assign(
            static_cast<std::size_t>(outputWidth) * static_cast<std::size_t>(outputHeight), 0);
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, mPresented.pixels.data(),
                                 outputWidth * 4) != 0)
        {
            return Fail(std::string("Present: read back: ") + SDL_GetError());
        }
        for (std::uint32_t& p : mPresented.pixels)
        {
            p &= 0x00FFFFFF;
        }
    }
    SDL_RenderPresent(renderer);
    ++mPresentCount;
    return true;
}

bool Display2D::PresentPrimary(Window& window, const Rect& dest)
{
    if (!mPrimary)
    {
        return Fail("Present: the display is not open");
    }
    return Present(window, *mPrimary, mPrimary->Bounds(), dest);
}

} // namespace Platform
