/*
 * Draws lines and triangles into an off-screen target texture with SDL's renderer and copies that
 * texture to the window in Present. Open makes a window and renderer and passes the renderer to
 * OpenOnRenderer, which also accepts one made elsewhere; the state lives in a Device3DContext that
 * textures refer to as well. The setters only record state there, and each draw turns it into SDL
 * calls after BindTarget has put the target and clip rectangle in place. Draw first tries a
 * four-vertex strip or fan as a rectangle copy and otherwise draws triangles.
 */
#include "platform/Device3D.h"

#include "platform/Device3DContext.h"
#include "platform/Device3DNative.h"
#include "platform/GlRendererInfo.h"
#include "platform/ToolkitSubsystems.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Platform
{

namespace
{

Uint32 SdlFormat(TextureFormat format)
{
    switch (format)
    {
    case TextureFormat::ARGB8888:
        return SDL_PIXELFORMAT_ARGB8888;
    case TextureFormat::ARGB4444:
        return SDL_PIXELFORMAT_ARGB4444;
    case TextureFormat::ARGB1555:
        return SDL_PIXELFORMAT_ARGB1555;
    case TextureFormat::RGB565:
        return SDL_PIXELFORMAT_RGB565;
    }
    return SDL_PIXELFORMAT_ARGB8888;
}

SDL_BlendFactor SdlFactor(BlendFactor factor)
{
    switch (factor)
    {
    case BlendFactor::Zero:
        return SDL_BLENDFACTOR_ZERO;
    case BlendFactor::One:
        return SDL_BLENDFACTOR_ONE;
    case BlendFactor::SrcAlpha:
        return SDL_BLENDFACTOR_SRC_ALPHA;
    case BlendFactor::InvSrcAlpha:
        return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
    }
    return SDL_BLENDFACTOR_ONE;
}

// The SDL blend mode of a factor pair, and whether the source alpha must count
// as opaque to get it: (One, One) on a renderer without custom blend modes is
// drawn as (SrcAlpha, One) with every alpha 255.
struct BlendChoice
{
    SDL_BlendMode mode = SDL_BLENDMODE_NONE;
    bool opaqueAlpha = false;
    // False when the renderer cannot draw the pair. Only SetBlend reads it, so a pair has to be
    // refused there, before it is stored.
    bool supported = true;
};

// Tries SDL's built-in modes first, which need no custom blending, and composes a mode only for
// the remaining pairs. Disabled blending and (One, Zero) both come out as a plain overwrite.
BlendChoice ChooseBlend(BlendFactor source, BlendFactor dest, bool enabled, bool customBlending)
{
    BlendChoice choice;
    if (!enabled || (source == BlendFactor::One && dest == BlendFactor::Zero))
    {
        choice.mode = SDL_BLENDMODE_NONE;
    }
    else if (source == BlendFactor::SrcAlpha && dest == BlendFactor::InvSrcAlpha)
    {
        choice.mode = SDL_BLENDMODE_BLEND;
    }
    else if (source == BlendFactor::SrcAlpha && dest == BlendFactor::One)
    {
        choice.mode = SDL_BLENDMODE_ADD;
    }
    else if (customBlending)
    {
        const SDL_BlendFactor s = SdlFactor(source);
        const SDL_BlendFactor d = SdlFactor(dest);
        // The same factors serve colour and alpha, so the target's alpha is blended by the same
        // rule as its colours.
        choice.mode = SDL_ComposeCustomBlendMode(s, d, SDL_BLENDOPERATION_ADD, s, d, SDL_BLENDOPERATION_ADD);
    }
    else if (source == BlendFactor::One && dest == BlendFactor::One)
    {
        choice.mode = SDL_BLENDMODE_ADD;
        // SDL's add mode multiplies the source by its alpha before adding. With alpha held at 255
        // that factor is one, which leaves the plain sum that (One, One) asks for.
        choice.opaqueAlpha = true;
    }
    else
    {
        choice.supported = false;
    }
    return choice;
}

SDL_Color ToSdlColor(std::uint32_t argb, bool opaqueAlpha)
{
    // The casts keep the low eight bits after each shift: 0x80FF4020 becomes red 0xFF, green 0x40,
    // blue 0x20 and alpha 0x80, or alpha 255 when opaque.
    return SDL_Color{static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8), static_cast<Uint8>(argb),
                     opaqueAlpha ? Uint8{255} : static_cast<Uint8>(argb >> 24)};
}

// An axis-aligned textured quad of one colour whose texture coordinates fall on
// whole texels: drawn as a rectangle copy of `source` into `dest`.
struct QuadCopy
{
    SDL_Rect source{};
    SDL_Rect dest{};
    // Kept as an int because both mirror flags may be combined with a bitwise or; it is cast back
    // for SDL_RenderCopyEx.
    int flip = SDL_FLIP_NONE;
};

bool NearWhole(float value, int& whole)
{
    const float rounded = std::round(value);
    // The tolerance absorbs rounding from scaling a coordinate by the texture size: 31.9995 passes
    // as 32, while 31.99 is refused. `whole` is written only on success.
    if (std::fabs(value - rounded) > 1.0e-3f)
    {
        return false;
    }
    whole = static_cast<int>(rounded);
    return true;
}

// `diagonal` is the vertex opposite vertex 0's partner in the shared edge: for a
// strip vertices 1 and 2 must be opposite corners, for a fan vertices 0 and 2.
bool QuadAsCopy(const Vertex3D* q, bool fan, int textureWidth, int textureHeight, QuadCopy& out)
{
    const float left = std::min({q[0].x, q[1].x, q[2].x, q[3].x});
    const float right = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
    const float top = std::min({q[0].y, q[1].y, q[2].y, q[3].y});
    const float bottom = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
    // Written as negated comparisons so that a NaN bound is refused together with a quad of no
    // width or height.
    if (!(left < right) || !(top < bottom))
    {
        return false;
    }
    float uLeft = 0, uRight = 0, vTop = 0, vBottom = 0;
    int corners = 0;
    for (int i = 0; i < 4; ++i)
    {
        const bool isLeft = q[i].x == left;
        const bool isTop = q[i].y == top;
        // Exact comparison is intended: each vertex must sit on one of the two x values and one of
        // the two y values found above, or the shape is not an axis-aligned rectangle. A copy also
        // has a single tint, hence the equal colours.
        if ((!isLeft && q[i].x != right) || (!isTop && q[i].y != bottom) || q[i].color != q[0].color)
        {
            return false;
        }
        // One bit per corner: top left 1, top right 2, bottom left 4, bottom right 8. Only four
        // different corners add up to 15, so a repeated corner is caught below.
        corners |= 1 << ((isLeft ? 0 : 1) + (isTop ? 0 : 2));
        (isLeft ? uLeft : uRight) = q[i].u;
        (isTop ? vTop : vBottom) = q[i].v;
    }
    if (corners != 15)
    {
        return false;
    }
    // Texture coordinates must depend on x alone and y alone.
    for (int i = 0; i < 4; ++i)
    {
        // The loop above kept just the last coordinate seen on each side. Comparing every vertex
        // with those values refuses a rotated or sheared mapping, where the two vertices of one
        // side disagree.
        if (q[i].u != (q[i].x == left ? uLeft : uRight) || q[i].v != (q[i].y == top ? vTop : vBottom))
        {
            return false;
        }
    }
    // A fan's triangles (0, 1, 2) and (0, 2, 3) share the edge 0-2; a strip's (0, 1, 2) and (1, 2,
    // 3) share 1-2. That edge has to be a diagonal, so its ends must differ in both x and y.
    const Vertex3D& a = fan ? q[0] : q[1];
    const Vertex3D& b = q[2];
    if (a.x == b.x || a.y == b.y)
    {
        return false; // the two triangles do not tile the rectangle
    }
    int s0 = 0, s1 = 0, t0 = 0, t1 = 0;
    if (!NearWhole(uLeft * float(textureWidth), s0) || !NearWhole(uRight * float(textureWidth), s1) ||
        !NearWhole(vTop * float(textureHeight), t0) || !NearWhole(vBottom * float(textureHeight), t1))
    {
        return false;
    }
    // Coordinates that run backwards become a mirror flag and a positive size. With a 64-texel
    // width, u from 1 to 0 gives s0 = 64 and s1 = 0: a horizontal flip of the texels 0 to 63.
    out.flip = (s0 > s1 ? SDL_FLIP_HORIZONTAL : 0) | (t0 > t1 ? SDL_FLIP_VERTICAL : 0);
    const int sx = std::min(s0, s1), sw = std::abs(s1 - s0);
    const int sy = std::min(t0, t1), sh = std::abs(t1 - t0);
    // A copy can only take texels that exist, so coordinates reaching outside the texture are left
    // to the triangle path.
    if (sw == 0 || sh == 0 || sx < 0 || sy < 0 || sx + sw > textureWidth || sy + sh > textureHeight)
    {
        return false;
    }
    out.source = SDL_Rect{sx, sy, sw, sh};
    // A pixel is covered when its centre (a whole number) lies in [left, right).
    const int x0 = static_cast<int>(std::ceil(left)), x1 = static_cast<int>(std::ceil(right));
    const int y0 = static_cast<int>(std::ceil(top)), y1 = static_cast<int>(std::ceil(bottom));
    // Edges 9.5 and 19.5 round up to 10 and 20, covering the pixels 10 to 19. Edges 3.2 and 3.8
    // both round up to 4 and give width 0, which the caller treats as drawn.
    out.dest = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

// The renderer copy of a texture to draw with: with opaque alpha, a copy whose
// alpha is all 255, refreshed when the texels changed.
SDL_Texture* DrawableTexture(SDL_Renderer* renderer, Texture3D& texture, void*& opaque,
                             std::uint32_t& opaqueGeneration, void* normal, bool opaqueAlpha)
{
    if (!opaqueAlpha)
    {
        return static_cast<SDL_Texture*>(normal);
    }
    if (opaque == nullptr)
    {
        opaque = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                   texture.Width(), texture.Height());
        if (opaque == nullptr)
        {
            return nullptr;
        }
        // A value that differs from the current generation forces the fill below to run for the
        // new, still empty copy.
        opaqueGeneration = texture.Generation() - 1;
    }
    if (opaqueGeneration != texture.Generation())
    {
        // The copy is built from the texels the Texture3D keeps in memory, converted to 32 bits
        // first so that one mask can set the alpha whatever the texture's own format is.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(texture.Width()) *
                                          static_cast<std::size_t>(texture.Height()));
        if (SDL_ConvertPixels(texture.Width(), texture.Height(), SdlFormat(texture.Format()),
                              texture.Texels().data(), texture.Pitch(), SDL_PIXELFORMAT_ARGB8888,
                              pixels.data(), texture.Width() * 4) != 0)
        {
            return nullptr;
        }
        for (auto& pixel : pixels)
        {
            pixel |= 0xFF000000u;
        }
        if (SDL_UpdateTexture(static_cast<SDL_Texture*>(opaque), nullptr, pixels.data(),
                              texture.Width() * 4) != 0)
        {
            return nullptr;
        }
        // Recorded only once the upload has worked. After a failure the generations still differ,
        // so the next draw tries again instead of using stale texels.
        opaqueGeneration = texture.Generation();
    }
    return static_cast<SDL_Texture*>(opaque);
}

// Sets a texture's filter. SDL reads the filter when queued draws run, not when
// they are queued, so draws already queued with the old filter run first.
bool SetScaleMode(SDL_Renderer* renderer, SDL_Texture* texture, TextureFilter filter)
{
    const SDL_ScaleMode wanted = filter == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    SDL_ScaleMode current = SDL_ScaleModeNearest;
    // An unchanged filter returns early, which spares the flush and lets SDL go on batching draws.
    if (SDL_GetTextureScaleMode(texture, &current) == 0 && current == wanted)
    {
        return true;
    }
    return SDL_RenderFlush(renderer) == 0 && SDL_SetTextureScaleMode(texture, wanted) == 0;
}

void Identify(const std::string& text, std::uint8_t (&out)[16])
{
    // Two FNV-1a passes with different offsets: stable across runs and builds.
    std::uint64_t hashes[2] = {0xCBF29CE484222325ull, 0x84222325CBF29CE4ull};
    for (auto& hash : hashes)
    {
        for (unsigned char c : text)
        {
            hash = (hash ^ c) * 0x100000001B3ull;
        }
    }
    for (int i = 0; i < 16; ++i)
    {
        // Each hash fills eight bytes, lowest byte first: out[0] is the low byte of the first hash
        // and out[8] that of the second.
        out[i] = static_cast<std::uint8_t>(hashes[i / 8] >> (8 * (i % 8)));
    }
}

} // namespace

// Takes the context apart in reverse order of dependence: textures, then the renderer, its window
// and last the video subsystem. Each handle is cleared as it goes, so a half-built context from a
// failed Open can be released, and so can one released before.
void Device3DContext::Release()
{
    texture.reset();
    // Takes the first entry afresh on each turn and relies on DropRendererCopy to remove that
    // texture from the set; without the removal the loop would not end. Callers may still hold
    // these textures, so they are emptied and not deleted.
    while (!textures.empty())
    {
        (*textures.begin())->DropRendererCopy();
    }
    if (upload)
    {
        SDL_DestroyTexture(upload);
        upload = nullptr;
        uploadWidth = uploadHeight = 0;
    }
    if (target)
    {
        SDL_DestroyTexture(target);
        target = nullptr;
    }
    // A renderer supplied from outside is only forgotten, never destroyed. That is why the
    // textures above are destroyed one by one and not left to go with the renderer.
    if (renderer && ownsRenderer)
    {
        SDL_DestroyRenderer(renderer);
    }
    renderer = nullptr;
    ownsRenderer = false;
    if (ownWindow)
    {
        SDL_DestroyWindow(ownWindow);
        ownWindow = nullptr;
    }
    if (videoStarted)
    {
        StopToolkitSubsystem(SDL_INIT_VIDEO);
        videoStarted = false;
    }
    width = height = 0;
}

Device3D::Device3D() = default;

Device3D::~Device3D()
{
    Close();
}

bool Device3D::Fail(const char* what)
{
    // SDL keeps one error text per thread, so this must run before further SDL calls can replace
    // it. Returning false lets callers fail in a single statement.
    mLastError = std::string(what) + ": " + SDL_GetError();
    return false;
}

bool Device3D::Open(int width, int height, const Options& options)
{
    // Any earlier device goes first, even when the new size turns out to be invalid.
    Close();
    if (width <= 0 || height <= 0)
    {
        mLastError = "Invalid back buffer size";
        return false;
    }
    auto context = std::make_shared<Device3DContext>();
    if (StartToolkitSubsystem(SDL_INIT_VIDEO) != 0)
    {
        return Fail("SDL video");
    }
    // Set only after the start succeeded, so that Release stops the subsystem exactly when this
    // context started it.
    context->videoStarted = true;
    context->ownWindow = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                          SDL_WINDOW_HIDDEN);
    if (context->ownWindow == nullptr)
    {
        // The error is saved before Release, whose own SDL calls could overwrite it.
        Fail("Create window");
        context->Release();
        return false;
    }
    // Without a graphics device an accelerated renderer would be OpenGL on the processor.
    if (!options.software && MachineHasGraphicsDevice())
    {
        context->renderer =
            SDL_CreateRenderer(context->ownWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    // Reached both when no accelerated renderer was wanted and when creating one failed, so
    // software drawing is the fallback for either case.
    if (context->renderer == nullptr)
    {
        context->renderer =
            SDL_CreateRenderer(context->ownWindow, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (context->renderer == nullptr)
    {
        Fail("Create renderer");
        context->Release();
        return false;
    }
    context->ownsRenderer = true;
    mContext = std::move(context);
    // mContext is already in place with this renderer, so OpenOnRenderer keeps it, along with its
    // window and ownership flags. If the rest fails, it closes the device itself.
    return Device3DNativeAccess::OpenOnRenderer(*this, mContext->renderer, width, height);
}

bool Device3DNativeAccess::OpenOnRenderer(Device3D& device, SDL_Renderer* renderer, int width, int height)
{
    // A renderer the device does not already hold replaces whatever was open. Ownership is not
    // claimed here, only in Open, so the supplier of the renderer stays responsible for destroying
    // it.
    if (!device.mContext || device.mContext->renderer != renderer)
    {
        device.Close();
        device.mContext = std::make_shared<Device3DContext>();
        device.mContext->renderer = renderer;
    }
    Device3DContext& context = *device.mContext;
    if (renderer == nullptr || width <= 0 || height <= 0)
    {
        device.mLastError = "No renderer or invalid back buffer size";
        device.Close();
        return false;
    }
    context.width = width;
    context.height = height;
    context.viewport = Rect3D{0, 0, width, height};
    context.target =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (context.target == nullptr)
    {
        device.Fail("Create back buffer");
        device.Close();
        return false;
    }
    // Present copies the target to the window, and without this the alpha left by earlier draws
    // could let the background through.
    SDL_SetTextureBlendMode(context.target, SDL_BLENDMODE_NONE);
    const SDL_BlendMode addOne =
        SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                   SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
    // Used as a probe: SDL refuses a blend mode the renderer cannot do, and the answer is kept for
    // ChooseBlend. A refusal is no failure of the device, so the error text it leaves is cleared
    // next.
    context.customBlending = SDL_SetRenderDrawBlendMode(renderer, addOne) == 0;
    SDL_ClearError();
    device.mLastError.clear();
    // A new target texture has undefined contents, so it starts as opaque black. The viewport set
    // above covers the whole target, and so does this clear.
    return device.Clear(0xFF000000u);
}

void Device3D::Close()
{
    if (mContext)
    {
        // Textures share the context, so dropping the pointer alone could leave the renderer and
        // window alive as long as a caller holds a texture. Releasing first frees them now.
        mContext->Release();
        mContext.reset();
    }
}

bool Device3D::IsOpen() const
{
    return mContext && mContext->renderer != nullptr && mContext->target != nullptr;
}

int Device3D::TargetWidth() const
{
    return IsOpen() ? mContext->width : 0;
}

int Device3D::TargetHeight() const
{
    return IsOpen() ? mContext->height : 0;
}

Device3DCaps Device3D::Caps() const
{
    Device3DCaps caps;
    SDL_RendererInfo info{};
    // A closed device or a failed query gives the default caps, with no error recorded.
    if (!IsOpen() || SDL_GetRendererInfo(mContext->renderer, &info) != 0)
    {
        return caps;
    }
    // The software renderer has no limit of its own; a large one stands in.
    caps.maxTextureWidth = info.max_texture_width > 0 ? info.max_texture_width : 16384;
    caps.maxTextureHeight = info.max_texture_height > 0 ? info.max_texture_height : 16384;
    caps.customBlending = mContext->customBlending;
    return caps;
}

AdapterInfo Device3D::Adapter() const
{
    AdapterInfo adapter;
    SDL_RendererInfo info{};
    if (!IsOpen() || SDL_GetRendererInfo(mContext->renderer, &info) != 0)
    {
        return adapter;
    }
    adapter.rendererName = info.name ? info.name : "";
    adapter.accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    // Stands unless the OpenGL strings can be read; the software renderer, for example, is
    // described as "SDL software renderer".
    adapter.description = "SDL " + adapter.rendererName + " renderer";
    std::string vendor;
    std::string renderer;
    if (ReadGlRendererStrings(mContext->renderer, vendor, renderer))
    {
        adapter.description = vendor + " " + renderer;
        // SDL calls every OpenGL renderer accelerated; Mesa's rasterizers run on the processor
        // all the same.
        if (NamesSoftwareRasterizer(renderer))
        {
            adapter.accelerated = false;
        }
    }
    // Must follow the final choice of description, since the identifier is a hash of it: equal
    // descriptions give equal identifiers.
    Identify(adapter.description, adapter.identifier);
    return adapter;
}

std::shared_ptr<Texture3D> Device3D::CreateTexture(int width, int height, TextureFormat format)
{
    if (!IsOpen() || width <= 0 || height <= 0)
    {
        mLastError = "Create texture: device closed or invalid size";
        return nullptr;
    }
    std::shared_ptr<Texture3D> texture(new Texture3D(mContext, width, height, format));
    texture->mRendererTexture =
        SDL_CreateTexture(mContext->renderer, SdlFormat(format), SDL_TEXTUREACCESS_STATIC, width, height);
    if (texture->mRendererTexture == nullptr)
    {
        Fail("Create texture");
        return nullptr;
    }
    // The set holds a plain pointer and does not keep the texture alive, so an entry has to leave
    // the set before its texture is freed. Release uses the set to find the renderer copies it
    // must drop.
    mContext->textures.insert(texture.get());
    if (!texture->Send())
    {
        Fail("Upload texture");
        return nullptr;
    }
    return texture;
}

bool Device3D::SetBlend(BlendFactor source, BlendFactor target)
{
    const bool custom = mContext && mContext->customBlending;
    // Checked as if blending were on, because it may be enabled later without another check. A
    // refused pair, such as (Zero, SrcAlpha) without custom blending, leaves the earlier pair in
    // force.
    if (!ChooseBlend(source, target, true, custom).supported)
    {
        mLastError = "Blend factors not supported by this renderer";
        return false;
    }
    if (mContext)
    {
        mContext->source = source;
        mContext->dest = target;
    }
    return mContext != nullptr;
}

void Device3D::SetBlendEnabled(bool enabled)
{
    if (mContext)
    {
        mContext->blendEnabled = enabled;
    }
}

void Device3D::SetFilter(TextureFilter filter)
{
    if (mContext)
    {
        mContext->filter = filter;
    }
}

TextureFilter Device3D::Filter() const
{
    return mContext ? mContext->filter : TextureFilter::Point;
}

void Device3D::SetTexture(std::shared_ptr<Texture3D> texture)
{
    if (mContext)
    {
        // The context shares ownership, so a bound texture lives on after the caller lets go.
        // Whether it belongs to this device is checked when drawing, in CurrentTexture.
        mContext->texture = std::move(texture);
    }
}

void Device3D::SetViewport(const Rect3D& viewport)
{
    if (!mContext)
    {
        return;
    }
    const int left = std::max(viewport.x, 0), top = std::max(viewport.y, 0);
    const int right = std::min(viewport.x + viewport.width, mContext->width);
    const int bottom = std::min(viewport.y + viewport.height, mContext->height);
    // Cut to the target: x = -10 with width 100 becomes x = 0 with width 90. A viewport wholly
    // outside ends with a size of 0, which Clear and Draw accept and draw nothing for.
    mContext->viewport = Rect3D{left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

Rect3D Device3D::Viewport() const
{
    return mContext ? mContext->viewport : Rect3D{};
}

// Runs before each clear, draw, read and write, because Present leaves the window as the render
// target and WriteTarget removes the clip rectangle.
bool Device3D::BindTarget()
{
    if (!IsOpen())
    {
        mLastError = "Device not open";
        return false;
    }
    SDL_Renderer* renderer = mContext->renderer;
    if (SDL_GetRenderTarget(renderer) != mContext->target &&
        SDL_SetRenderTarget(renderer, mContext->target) != 0)
    {
        return Fail("Set render target");
    }
    // The viewport clips without moving vertices: SDL's clip rectangle inside a
    // whole-target SDL viewport.
    const Rect3D& v = mContext->viewport;
    const SDL_Rect clip{v.x, v.y, v.width, v.height};
    // The viewport is set before the clip because SDL measures the clip rectangle from the
    // viewport's corner; with a whole-target viewport the two use the same coordinates.
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, &clip);
    return true;
}

bool Device3D::Clear(std::uint32_t argb)
{
    if (!BindTarget())
    {
        return false;
    }
    const Rect3D& v = mContext->viewport;
    if (v.width <= 0 || v.height <= 0)
    {
        return true;
    }
    SDL_Renderer* renderer = mContext->renderer;
    const SDL_Color c = ToSdlColor(argb, false);
    const SDL_Rect rect{v.x, v.y, v.width, v.height};
    // Fills a rectangle because SDL_RenderClear would ignore the clip and wipe the whole target.
    // Blending is off so that the given alpha is stored as it is.
    if (SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE) != 0 ||
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a) != 0 || SDL_RenderFillRect(renderer, &rect) != 0)
    {
        return Fail("Clear");
    }
    return true;
}

bool Device3D::Draw(Primitive primitive, const Vertex3D* vertices, int count)
{
    if (!BindTarget())
    {
        return false;
    }
    if (vertices == nullptr || count < 0)
    {
        mLastError = "Draw: no vertices";
        return false;
    }
    if (mContext->viewport.width <= 0 || mContext->viewport.height <= 0)
    {
        return true;
    }
    std::vector<int> indices;
    switch (primitive)
    {
    case Primitive::LineList:
        // A vertex without a partner is dropped: 7 vertices make 3 lines. Triangle lists are
        // trimmed likewise, 8 vertices making 2 triangles.
        return DrawLines(vertices, count - count % 2, false);
    case Primitive::LineStrip:
        return DrawLines(vertices, count, true);
    case Primitive::TriangleList:
        count -= count % 3;
        if (count < 3)
        {
            return true;
        }
        return DrawTriangles(vertices, count, nullptr, 0);
    case Primitive::TriangleStrip:
    case Primitive::TriangleFan:
        if (count < 3)
        {
            return true;
        }
        if (count == 4)
        {
            bool handled = false;
            const bool ok = TryQuadCopy(vertices, primitive == Primitive::TriangleFan, handled);
            // `handled` tells the two kinds of false apart: a quad that does not suit a copy goes
            // on to the triangles below, while a copy that was tried and failed is reported as it
            // stands.
            if (handled)
            {
                return ok;
            }
        }
        for (int i = 0; i + 2 < count; ++i)
        {
            // Five vertices give (0, 1, 2), (1, 2, 3), (2, 3, 4) as a strip and (0, 1, 2), (0, 2,
            // 3), (0, 3, 4) as a fan. A strip's alternating winding needs no correction, as SDL
            // draws both windings.
            const int first = primitive == Primitive::TriangleFan ? 0 : i;
            indices.insert(indices.end(), {first, i + 1, i + 2});
        }
        return DrawTriangles(vertices, count, indices.data(), static_cast<int>(indices.size()));
    }
    return true;
}

// Needs an open context, which callers ensure through BindTarget. No texture is a valid answer and
// means untextured drawing; a texture from another context is refused because SDL textures work
// only with the renderer that made them.
bool Device3D::CurrentTexture(Texture3D*& texture)
{
    texture = mContext->texture.get();
    if (texture && (texture->mContext != mContext || !texture->IsLive()))
    {
        mLastError = "Draw: the texture belongs to a closed or another device";
        return false;
    }
    return true;
}

bool Device3D::TryQuadCopy(const Vertex3D* quad, bool fan, bool& handled)
{
    handled = false;
    Texture3D* texture = nullptr;
    QuadCopy copy;
    if (!CurrentTexture(texture) || texture == nullptr ||
        !QuadAsCopy(quad, fan, texture->Width(), texture->Height(), copy))
    {
        return false;
    }
    const BlendChoice blend =
        ChooseBlend(mContext->source, mContext->dest, mContext->blendEnabled, mContext->customBlending);
    SDL_Texture* drawn =
        DrawableTexture(mContext->renderer, *texture, texture->mOpaqueTexture, texture->mOpaqueGeneration,
                        texture->mRendererTexture, blend.opaqueAlpha);
    if (drawn == nullptr)
    {
        return false; // the triangle path reports the failure
    }
    // From here on the quad counts as dealt with, so a failure below is returned and not retried
    // as triangles.
    handled = true;
    if (copy.dest.w <= 0 || copy.dest.h <= 0)
    {
        return true;
    }
    // Vertex 0 speaks for all four, since QuadAsCopy accepts only quads of one colour. The colour
    // is applied as the texture's colour and alpha modulation.
    const SDL_Color c = ToSdlColor(quad[0].color, blend.opaqueAlpha);
    if (SDL_SetTextureBlendMode(drawn, blend.mode) != 0 ||
        !SetScaleMode(mContext->renderer, drawn, mContext->filter) ||
        SDL_SetTextureColorMod(drawn, c.r, c.g, c.b) != 0 || SDL_SetTextureAlphaMod(drawn, c.a) != 0 ||
        // The plain copy where nothing is mirrored: the software renderer
        // filters linearly only there.
        (copy.flip == SDL_FLIP_NONE
             ? SDL_RenderCopy(mContext->renderer, drawn, &copy.source, &copy.dest)
             : SDL_RenderCopyEx(mContext->renderer, drawn, &copy.source, &copy.dest, 0.0, nullptr,
                                static_cast<SDL_RendererFlip>(copy.flip))) != 0)
    {
        return Fail("Draw quad");
    }
    return true;
}

bool Device3D::DrawTriangles(const Vertex3D* vertices, int count, const int* indices, int indexCount)
{
    Texture3D* texture = nullptr;
    if (!CurrentTexture(texture))
    {
        return false;
    }
    const BlendChoice blend =
        ChooseBlend(mContext->source, mContext->dest, mContext->blendEnabled, mContext->customBlending);
    SDL_Renderer* renderer = mContext->renderer;
    SDL_Texture* drawn = nullptr;
    // SDL takes the blend mode from the texture when there is one and from the renderer's draw
    // state otherwise, so only one of the two is set. The modulation goes back to 255 because an
    // earlier quad copy may have left its tint on the same texture.
    if (texture)
    {
        drawn = DrawableTexture(renderer, *texture, texture->mOpaqueTexture, texture->mOpaqueGeneration,
                                texture->mRendererTexture, blend.opaqueAlpha);
        if (drawn == nullptr || SDL_SetTextureBlendMode(drawn, blend.mode) != 0 ||
            !SetScaleMode(renderer, drawn, mContext->filter) ||
            SDL_SetTextureColorMod(drawn, 255, 255, 255) != 0 || SDL_SetTextureAlphaMod(drawn, 255) != 0)
        {
            return Fail("Set texture");
        }
    }
    else if (SDL_SetRenderDrawBlendMode(renderer, blend.mode) != 0)
    {
        return Fail("Set blend");
    }
    // SDL puts pixel centres half a pixel in from whole numbers.
    std::vector<SDL_Vertex> converted(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
    {
        const Vertex3D& v = vertices[i];
        // A vertex at (10, 20) goes to (10.5, 20.5), the centre of that pixel for SDL. Texture
        // coordinates pass unchanged, as both sides count from 0 to 1 across the texture.
        converted[static_cast<std::size_t>(i)] = SDL_Vertex{
            SDL_FPoint{v.x + 0.5f, v.y + 0.5f}, ToSdlColor(v.color, blend.opaqueAlpha), SDL_FPoint{v.u, v.v}};
    }
    // Without indices SDL takes the vertices three at a time, which is how triangle lists arrive;
    // strips and fans bring the index list made in Draw.
    if (SDL_RenderGeometry(renderer, drawn, converted.data(), count, indices, indexCount) != 0)
    {
        return Fail("Draw triangles");
    }
    return true;
}

// Draws in plain vertex colours and ignores any bound texture, so the blend mode always goes on
// the renderer.
bool Device3D::DrawLines(const Vertex3D* vertices, int count, bool strip)
{
    const BlendChoice blend =
        ChooseBlend(mContext->source, mContext->dest, mContext->blendEnabled, mContext->customBlending);
    SDL_Renderer* renderer = mContext->renderer;
    if (SDL_SetRenderDrawBlendMode(renderer, blend.mode) != 0)
    {
        return Fail("Set blend");
    }
    // SDL's line coordinates name pixels as the vertices do: no shift. Each line
    // is drawn in its first vertex's colour, end pixel included.
    const int step = strip ? 1 : 2;
    // Four vertices make three joined lines as a strip and two separate ones as a list; a single
    // vertex draws nothing.
    for (int i = 0; i + 1 < count; i += step)
    {
        const Vertex3D& a = vertices[i];
        const Vertex3D& b = vertices[i + 1];
        const SDL_Color c = ToSdlColor(a.color, blend.opaqueAlpha);
        if (SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a) != 0 ||
            SDL_RenderDrawLineF(renderer, a.x, a.y, b.x, b.y) != 0)
        {
            return Fail("Draw lines");
        }
    }
    return true;
}

// Shared by ReadTarget and WriteTarget. It binds first, so that the pixels concerned are the
// target's and not the window's, then checks the rectangle. The pitch is in bytes at four per
// pixel: a row of 100 pixels needs at least 400, and more is allowed for padding.
bool Device3D::BindPixelRect(const Rect3D& rect, const void* pixels, int pitch, const char* what)
{
    if (!BindTarget())
    {
        return false;
    }
    if (pixels == nullptr || rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
        rect.x + rect.width > mContext->width || rect.y + rect.height > mContext->height ||
        pitch < rect.width * 4)
    {
        mLastError = std::string(what) + ": rectangle outside the target or pitch too small";
        return false;
    }
    return true;
}

bool Device3D::ReadTarget(const Rect3D& rect, std::uint32_t* pixels, int pitch)
{
    if (!BindPixelRect(rect, pixels, pitch, "Read target"))
    {
        return false;
    }
    const SDL_Rect area{rect.x, rect.y, rect.width, rect.height};
    // Reading is not limited by the clip rectangle, so pixels outside the current viewport are
    // returned too.
    if (SDL_RenderReadPixels(mContext->renderer, &area, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) != 0)
    {
        return Fail("Read target");
    }
    return true;
}

bool Device3D::WriteTarget(const Rect3D& rect, const std::uint32_t* pixels, int pitch)
{
    if (!BindPixelRect(rect, pixels, pitch, "Write target"))
    {
        return false;
    }
    // Through a texture drawn unblended: a render target cannot take texels
    // directly on every renderer. The texture stays for the next call and is
    // made again only when a larger rectangle comes.
    Device3DContext& context = *mContext;
    if (context.upload == nullptr || rect.width > context.uploadWidth || rect.height > context.uploadHeight)
    {
        if (context.upload != nullptr)
        {
            SDL_DestroyTexture(context.upload);
            context.upload = nullptr;
        }
        // Each side keeps the larger of the old and new size: 100 x 20 followed by 50 x 60 gives
        // 100 x 60. Both shapes then fit, and alternating between them does not make a new texture
        // each time.
        const int width = std::max(rect.width, context.uploadWidth);
        const int height = std::max(rect.height, context.uploadHeight);
        context.upload = SDL_CreateTexture(context.renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, width, height);
        if (context.upload == nullptr)
        {
            // The old texture is already gone, so its size is forgotten too; otherwise the next
            // attempt would again ask for at least that size.
            context.uploadWidth = context.uploadHeight = 0;
            return Fail("Write target");
        }
        context.uploadWidth = width;
        context.uploadHeight = height;
    }
    const SDL_Rect part{0, 0, rect.width, rect.height};
    const SDL_Rect area{rect.x, rect.y, rect.width, rect.height};
    // Only the corner that holds this rectangle is updated and drawn, as the texture may be
    // larger. The clip is lifted so that the write also reaches pixels outside the viewport; the
    // next BindTarget sets it again.
    const bool ok = SDL_UpdateTexture(context.upload, &part, pixels, pitch) == 0 &&
                    SDL_SetTextureBlendMode(context.upload, SDL_BLENDMODE_NONE) == 0 &&
                    SDL_RenderSetClipRect(context.renderer, nullptr) == 0 &&
                    SDL_RenderCopy(context.renderer, context.upload, &part, &area) == 0;
    if (!ok)
    {
        return Fail("Write target");
    }
    return true;
}

bool Device3D::Present(const Rect3D& source, const Rect3D& dest)
{
    if (!IsOpen())
    {
        mLastError = "Device not open";
        return false;
    }
    SDL_Renderer* renderer = mContext->renderer;
    const SDL_Rect from{source.x, source.y, source.width, source.height};
    const SDL_Rect to{dest.x, dest.y, dest.width, dest.height};
    // At equal size the point filter keeps each pixel exact; a stretched or shrunk picture is
    // smoothed.
    const bool scaled = source.width != dest.width || source.height != dest.height;
    // The window must become the render target first, because the target texture cannot be drawn
    // onto itself. Clearing to black then covers whatever part of the window `dest` leaves free.
    // The chain stops at the first call that fails, so nothing is shown after an error.
    const bool ok =
        SDL_SetRenderTarget(renderer, nullptr) == 0 &&
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE) == 0 &&
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255) == 0 && SDL_RenderClear(renderer) == 0 &&
        SetScaleMode(renderer, mContext->target, scaled ? TextureFilter::Linear : TextureFilter::Point) &&
        SDL_RenderCopy(renderer, mContext->target, &from, &to) == 0;
    if (!ok)
    {
        return Fail("Present");
    }
    // The target texture keeps its picture, so the next frame may draw on top of it without
    // clearing.
    SDL_RenderPresent(renderer);
    return true;
}

} // namespace Platform
