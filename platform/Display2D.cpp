/*
 * Shows surfaces held in memory in a window, by one of two routes. Present first tries to copy
 * rows straight into the window's pixels or a shared image, and otherwise uploads to a streaming
 * texture that the SDL renderer scales. Both routes note in mLastShown which surface went where,
 * and a list of changed rectangles is trusted only while that note matches the present call;
 * otherwise the whole picture is copied. So whatever replaces a surface or texture, or fails half
 * way, has to reset the note.
 */
#include "platform/Display2D.h"

#include "platform/Window.h"
#include "platform/WindowNative.h"

#include <SDL.h>

#include <cstring>

namespace Platform
{

// The renderer route's texture with the size and renderer it was made for; Present replaces it as
// soon as one of these differs.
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
    // The alpha bits are not compared: the targets are RGB888, where the top byte carries nothing.
    return f.bitCount == 32 && f.redMask == 0x00FF0000 && f.greenMask == 0x0000FF00 &&
           f.blueMask == 0x000000FF;
}

} // namespace

Display2D::Display2D() : mTexture(std::make_unique<TextureSlot>()) {}

Display2D::~Display2D()
{
    // Destroying a std::thread that is still joinable ends the program, so the worker is waited
    // for first.
    JoinPrefault();
    // The unique_ptr frees only the slot, not the SDL texture in it.
    ReleaseTexture();
}

void Display2D::PrefaultInBackground(std::vector<std::shared_ptr<Surface>> surfaces)
{
    // Assigning over a joinable std::thread would end the program, so an earlier run is waited for
    // here, and the call can block that long.
    JoinPrefault();
    mPrefault = std::thread(
        [kept = std::move(surfaces)]
        {
            // The thread holds its own shared pointers, so the surfaces outlive a Close that
            // happens while it runs.
            for (const std::shared_ptr<Surface>& surface : kept)
            {
                if (surface)
                {
                    surface->PrefaultPages();
                }
            }
        });
}

void Display2D::JoinPrefault()
{
    // False when no thread was started or it was joined already, so repeated calls do nothing.
    if (mPrefault.joinable())
    {
        mPrefault.join();
    }
}

// Returns false in every case, so that a caller can store the message and leave in one statement.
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
    // The note may name the freed texture, and a new one at the same address would pass for one
    // that already holds the picture.
    mLastShown = LastShown{};
}

bool Display2D::Open(PixelLayout layout, int width, int height, bool withBackBuffer)
{
    // Closing comes before the size check, so a refused size also leaves the display closed.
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
    // The streaming texture is kept: Present reuses it if it still fits, and the destructor frees
    // it.
    mSharedPresent.Release();
    // Surfaces made later may take the same addresses: nothing shown before counts.
    mLastShown = LastShown{};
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
    // The contents change places while both Surface objects stay, so mLastShown still matches
    // after a flip. Changed rectangles given to the next present must therefore cover what the
    // swap altered.
    return mPrimary->SwapContents(*mBackBuffer);
}

// Leaves the area in mUpload as 0x00RRGGBB pixels without gaps between rows, so its pitch is
// area.width * 4. The area must lie within the surface, as no bounds are checked here.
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
            // One entry for each 16-bit value, so no pixel can index outside the table.
            mWidenTable.resize(0x10000);
            for (std::uint32_t v = 0; v < 0x10000; ++v)
            {
                mWidenTable[v] = f.ToXrgb8888(v);
            }
        }
        for (int y = 0; y < area.height; ++y)
        {
            // Two bytes per pixel: an area starting at x = 10 begins 20 bytes into the row.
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
    // Any format that is not 16-bit is read as four bytes per pixel.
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

// Keeps a copy of the shown picture in mPresented. Rows are copied one by one because the source
// pitch may be larger than width * 4.
bool Display2D::ReadBack(const void* pixels, int width, int height, int pitch)
{
    mPresented.width = width;
    mPresented.height = height;
    mPresented.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
    {
        std::memcpy(mPresented.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    static_cast<const std::uint8_t*>(pixels) + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch),
                    static_cast<std::size_t>(width) * 4);
    }
    for (std::uint32_t& p : mPresented.pixels)
    {
        // Clears the unused top byte, which can differ between routes: 0xFF102030 is kept as
        // 0x00102030.
        p &= 0x00FFFFFF;
    }
    return true;
}

// The parts of `whole` to copy: all of it, or where it meets each changed rectangle.
void Display2D::PartsToCopy(const Rect& whole, const Rect* changed, std::size_t changedCount, bool onlyChanged)
{
    mParts.clear();
    mLastPresentWhole = !onlyChanged;
    if (!onlyChanged)
    {
        if (!whole.IsEmpty())
        {
            mParts.push_back(whole);
        }
        return;
    }
    // The rectangles are in surface coordinates, like `whole`. With no rectangles, or none that
    // meet it, mParts stays empty and nothing is copied. Overlapping ones are copied once each,
    // which costs time but gives the same picture.
    for (std::size_t i = 0; i < changedCount; ++i)
    {
        const Rect part = whole.Intersect(changed[i]);
        if (!part.IsEmpty())
        {
            mParts.push_back(part);
        }
    }
}

// The direct route. NotPossible is returned before a pixel is written, so Present can still use
// the renderer; Failed comes with mError set and ends the present.
Display2D::DirectResult Display2D::PresentToWindowPixels(Window& window, const Surface& surface, const Rect& area,
                                                         const Rect& dest, const Rect* changed,
                                                         std::size_t changedCount)
{
    // Only SDL's software renderer shows the window's own pixels (so writing them bypasses
    // nothing), and only an unscaled 32-bit picture is a plain row copy.
    SDL_Renderer* renderer = WindowNativeAccess::Renderer(window);
    SDL_RendererInfo info{};
    // `area` is already clipped to the surface, so a source reaching past its edge no longer has
    // the size of `dest` and is left to the renderer.
    if (area.IsEmpty() || area.width != dest.width || area.height != dest.height ||
        !IsPlainXrgb(surface.Format()) || SDL_GetRendererInfo(renderer, &info) != 0 ||
        (info.flags & SDL_RENDERER_SOFTWARE) == 0)
    {
        return DirectResult::NotPossible;
    }
    SDL_Window* handle = WindowNativeAccess::Handle(window);
    SDL_Surface* pixels = SDL_GetWindowSurface(handle);
    int outputWidth = 0;
    int outputHeight = 0;
    // The window's pixels, the renderer's output and the client area must agree in size, or a
    // client coordinate in `dest` would not be the same pixel in the target.
    if (pixels == nullptr || pixels->format->format != SDL_PIXELFORMAT_RGB888 ||
        SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0 || outputWidth != pixels->w ||
        outputHeight != pixels->h || window.ClientWidth() != pixels->w || window.ClientHeight() != pixels->h)
    {
        return DirectResult::NotPossible;
    }
    // The picture goes straight into the shared image where there is one, and the X server reads
    // it from there; the window's own pixels are then left as they are (stale until the
    // toolkit's way is taken again, which then copies the whole picture). Elsewhere it goes into
    // the window's pixels and the toolkit sends them.
    const bool shared = mUseSharedMemory && mSharedPresent.Prepare(handle, pixels->w, pixels->h);
    const WindowTarget target = shared ? WindowTarget{mSharedPresent.Pixels(), mSharedPresent.Pitch()}
                                       : WindowTarget{static_cast<std::uint8_t*>(pixels->pixels), pixels->pitch};
    const Rect windowArea{0, 0, pixels->w, pixels->h};
    // For example, an area {0, 0, 640, 480} with dest {-20, 10, 640, 480} in a 640 x 480 window
    // gives shownDest {0, 10, 620, 470}, and `copy` below becomes {20, 0, 620, 470}.
    const Rect shownDest = dest.Intersect(windowArea);
    // The shared image is told apart by its serial, the window's surface by the address of its
    // pixel memory, so that new memory behind either one forces a whole copy.
    const LastShown now = shared ? LastShown{&surface, &mSharedPresent, mSharedPresent.Serial(), area, dest,
                                             pixels->w, pixels->h}
                                 : LastShown{&surface, pixels, reinterpret_cast<std::uintptr_t>(pixels->pixels),
                                             area, dest, pixels->w, pixels->h};
    // What lies outside the window is not shown; the rest of the picture is copied.
    const Rect copy = area.Intersect(Rect{area.x + shownDest.x - dest.x, area.y + shownDest.y - dest.y,
                                          shownDest.width, shownDest.height});
    // A null `changed` means the caller does not know what changed, so everything is copied.
    const bool onlyChanged = changed != nullptr && now == mLastShown;
    PartsToCopy(copy, changed, changedCount, onlyChanged);
    const bool lock = !shared && SDL_MUSTLOCK(pixels);
    // Nothing has been written at this point, so the note of the last present is left standing.
    if (lock && SDL_LockSurface(pixels) != 0)
    {
        Fail(std::string("Present: lock the window's pixels: ") + SDL_GetError());
        return DirectResult::Failed;
    }
    if (!onlyChanged)
    {
        // Black where the picture does not cover the window.
        const Rect bands[4] = {{0, 0, pixels->w, shownDest.y},
                               {0, shownDest.Bottom(), pixels->w, pixels->h - shownDest.Bottom()},
                               {0, shownDest.y, shownDest.x, shownDest.height},
                               {shownDest.Right(), shownDest.y, pixels->w - shownDest.Right(), shownDest.height}};
        for (const Rect& band : bands)
        {
            for (int y = band.y; !band.IsEmpty() && y < band.Bottom(); ++y)
            {
                std::memset(target.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.pitch) +
                                static_cast<std::size_t>(band.x) * 4,
                            0, static_cast<std::size_t>(band.width) * 4);
            }
        }
    }
    mSentParts.clear();
    for (const Rect& part : mParts)
    {
        // Moves the part from surface to window coordinates. In the example above, part.x = 20
        // with dest.x = -20 gives left = 0; the clipping of `copy` keeps left and top from going
        // negative.
        const int left = dest.x + part.x - area.x;
        const int top = dest.y + part.y - area.y;
        for (int y = 0; y < part.height; ++y)
        {
            std::memcpy(target.pixels + static_cast<std::size_t>(top + y) * static_cast<std::size_t>(target.pitch) +
                            static_cast<std::size_t>(left) * 4,
                        surface.Row(part.y + y) + static_cast<std::size_t>(part.x) * 4,
                        static_cast<std::size_t>(part.width) * 4);
        }
        mPresentedPixels += std::uint64_t(part.width) * std::uint64_t(part.height);
        mSentParts.push_back(Rect{left, top, part.width, part.height});
    }
    if (!onlyChanged)
    {
        // The black bands were written too, so the whole window has to be sent and not just the
        // picture's parts.
        mSentParts.assign(1, windowArea);
    }
    if (mKeepPresented)
    {
        // Has to come before the unlock, while the pixels may still be read.
        ReadBack(target.pixels, pixels->w, pixels->h, target.pitch);
    }
    if (lock)
    {
        SDL_UnlockSurface(pixels);
    }
    int result = 0;
    if (shared)
    {
        mSharedPresent.Send(mSentParts.data(), mSentParts.size());
    }
    else if (!onlyChanged)
    {
        // If only changes were asked for and there were none, neither call below runs, and the
        // present still counts as shown.
        result = SDL_UpdateWindowSurface(handle);
    }
    else if (!mSentParts.empty())
    {
        std::vector<SDL_Rect> sent;
        for (const Rect& part : mSentParts)
        {
            sent.push_back(SDL_Rect{part.x, part.y, part.width, part.height});
        }
        result = SDL_UpdateWindowSurfaceRects(handle, sent.data(), static_cast<int>(sent.size()));
    }
    mLastPresentShared = shared;
    // The window's own pixels hold the picture only when the toolkit's way took it there.
    mWindowPixelsStale = shared;
    if (result != 0)
    {
        // What the window shows is unknown after a failed update, so the next present has to copy
        // everything.
        mLastShown = LastShown{};
        Fail(std::string("Present: show the window's pixels: ") + SDL_GetError());
        return DirectResult::Failed;
    }
    mLastShown = now;
    ++mPresentCount;
    return DirectResult::Shown;
}

// Sends the last picture again from where it already lies, without needing its surface. False
// means that it is no longer there and the caller has to present anew.
bool Display2D::ShowAgain(Window& window)
{
    if (!window.IsOpen())
    {
        return false;
    }
    if (mLastShown.target == &mSharedPresent)
    {
        // The shared image holds the last picture as long as it is the one made for this window
        // at its present size.
        SDL_Surface* pixels = SDL_GetWindowSurface(WindowNativeAccess::Handle(window));
        // Prepare may replace the image. A different serial means the image is not the one the
        // last picture was written to.
        if (pixels == nullptr ||
            !mSharedPresent.Prepare(WindowNativeAccess::Handle(window), pixels->w, pixels->h) ||
            mSharedPresent.Serial() != mLastShown.targetSerial)
        {
            return false;
        }
        const Rect whole{0, 0, pixels->w, pixels->h};
        mSharedPresent.Send(&whole, 1);
        return true;
    }
    // After a shared present the window's own pixels hold an older picture, which must not be
    // shown.
    return !mWindowPixelsStale && window.ShowPixelsAgain();
}

// Tries the direct route, then the renderer. `source` and `changed` are in surface pixels, `dest`
// in client pixels of the window.
bool Display2D::Present(Window& window, const Surface& surface, const Rect& source, const Rect& dest,
                        const Rect* changed, std::size_t changedCount)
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
    // Only the source is clipped, `dest` stays: a source 200 wide at x = 540 of a 640-wide surface
    // keeps 100 columns, which the renderer stretches over the full dest.
    const Rect area = source.Intersect(surface.Bounds());
    // Holds for an empty area, for which PartsToCopy may never run to set it.
    mLastPresentWhole = true;

    switch (PresentToWindowPixels(window, surface, area, dest, changed, changedCount))
    {
    case DirectResult::Shown:
        return true;
    case DirectResult::Failed:
        return false;
    case DirectResult::NotPossible:
        break;
    }

    if (!area.IsEmpty())
    {
        const std::uint64_t serial = WindowNativeAccess::RendererSerial(window);
        // A texture belongs to the renderer that made it, so a new renderer needs a new texture
        // even at the same size.
        if (mTexture->texture == nullptr || mTexture->rendererSerial != serial ||
            mTexture->width != area.width || mTexture->height != area.height)
        {
            ReleaseTexture();
            mTexture->texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                                  SDL_TEXTUREACCESS_STREAMING, area.width, area.height);
            if (mTexture->texture == nullptr)
            {
                mLastShown = LastShown{};
                return Fail(std::string("Present: create texture: ") + SDL_GetError());
            }
            // Set only once the texture exists; after a failed creation the slot stays empty and
            // the next present tries again.
            mTexture->rendererSerial = serial;
            mTexture->width = area.width;
            mTexture->height = area.height;
        }
        // The texture keeps what the last present put in it: only the changed part is uploaded.
        const LastShown now{&surface, mTexture->texture, 0, area, dest, area.width, area.height};
        // The comparison needs no serial here, because ReleaseTexture resets the note whenever the
        // texture is replaced. It has to be made before the next line clears the note.
        PartsToCopy(area, changed, changedCount, changed != nullptr && now == mLastShown);
        // Cleared during the upload, so that a failure between two parts leaves no note claiming
        // that the texture is complete.
        mLastShown = LastShown{};
        int result = 0;
        for (const Rect& upload : mParts)
        {
            // The texture's origin is the area's corner: with area.x = 100, a part at x = 130 goes
            // to texel column 30.
            const SDL_Rect into{upload.x - area.x, upload.y - area.y, upload.width, upload.height};
            if (IsPlainXrgb(surface.Format()))
            {
                result = SDL_UpdateTexture(mTexture->texture, &into,
                                           surface.Row(upload.y) + static_cast<std::size_t>(upload.x) * 4,
                                           surface.Pitch());
            }
            else
            {
                ConvertRegion(surface, upload);
                result = SDL_UpdateTexture(mTexture->texture, &into, mUpload.data(), upload.width * 4);
            }
            if (result != 0)
            {
                break;
            }
            mPresentedPixels += std::uint64_t(upload.width) * std::uint64_t(upload.height);
        }
        if (result != 0)
        {
            return Fail(std::string("Present: upload: ") + SDL_GetError());
        }
        mLastShown = now;
        // Set at each present, as the filter can change while the texture is kept.
        SDL_SetTextureScaleMode(mTexture->texture,
                                mLinearFilter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    else
    {
        // Only black is shown, so a later present must not count on an earlier picture.
        mLastShown = LastShown{};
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
        // Scales client to output pixels: a dest.width of 640 in an 800-wide client area with 1600
        // output pixels becomes 1280. The product is formed in 64 bits so that it cannot overflow
        // an int.
        target.x = static_cast<int>(static_cast<std::int64_t>(dest.x) * outputWidth / clientWidth);
        target.y = static_cast<int>(static_cast<std::int64_t>(dest.y) * outputHeight / clientHeight);
        target.w = static_cast<int>(static_cast<std::int64_t>(dest.width) * outputWidth / clientWidth);
        target.h = static_cast<int>(static_cast<std::int64_t>(dest.height) * outputHeight / clientHeight);
    }

    // Black bars only where the frame leaves some of the output uncovered: a frame over the
    // whole output replaces every pixel, and clearing first would only write them twice.
    const bool covers = !area.IsEmpty() && target.x <= 0 && target.y <= 0 &&
                        target.x + target.w >= outputWidth && target.y + target.h >= outputHeight;
    // SDL does not keep the back buffer's contents from one present to the next, so uncovered
    // parts need clearing in every frame.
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
        std::vector<std::uint32_t> read(static_cast<std::size_t>(outputWidth) * static_cast<std::size_t>(outputHeight));
        // Has to happen before SDL_RenderPresent, after which the back buffer's contents are
        // undefined. The kept picture has the output's size, which may differ from the client
        // size.
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, read.data(), outputWidth * 4) != 0)
        {
            return Fail(std::string("Present: read back: ") + SDL_GetError());
        }
        ReadBack(read.data(), outputWidth, outputHeight, outputWidth * 4);
    }
    SDL_RenderPresent(renderer);
    mLastPresentShared = false;
    // The window now shows the renderer's frame, so ShowAgain may use the window's own way again.
    mWindowPixelsStale = false;
    ++mPresentCount;
    return true;
}

// Shows the whole primary surface scaled into `dest`; what was drawn to the back buffer appears
// only after a Flip.
bool Display2D::PresentPrimary(Window& window, const Rect& dest, const Rect* changed, std::size_t changedCount)
{
    if (!mPrimary)
    {
        return Fail("Present: the display is not open");
    }
    return Present(window, *mPrimary, mPrimary->Bounds(), dest, changed, changedCount);
}

} // namespace Platform
