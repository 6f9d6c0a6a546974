/*
 * Keeps a texture's texels in memory and pushes them to an SDL texture after each write. Writers
 * go through LockTexels and Unlock, or through Update, and both paths end in Send. Once the
 * renderer copy is dropped, the memory copy still takes writes, but Send reports false.
 */
#include "platform/Texture3D.h"

#include "platform/Device3DContext.h"

#include <SDL.h>

#include <cstring>

namespace Platform
{

int BytesPerTexel(TextureFormat format)
{
    return format == TextureFormat::ARGB8888 ? 4 : 2;
}

Texture3D::Texture3D(std::shared_ptr<Device3DContext> context, int width, int height, TextureFormat format)
    : mContext(std::move(context)), mWidth(width), mHeight(height), mFormat(format),
      mTexels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
              static_cast<std::size_t>(BytesPerTexel(format)))
{
}

Texture3D::~Texture3D()
{
    DropRendererCopy();
}

bool Texture3D::IsLive() const
{
    return mRendererTexture != nullptr && mContext && mContext->renderer != nullptr;
}

void Texture3D::DropRendererCopy()
{
    if (mRendererTexture)
    {
        // The pointers are cleared once destroyed, so a later call, such as the destructor's, does
        // not destroy them again.
        SDL_DestroyTexture(static_cast<SDL_Texture*>(mRendererTexture));
        mRendererTexture = nullptr;
    }
    if (mOpaqueTexture)
    {
        SDL_DestroyTexture(static_cast<SDL_Texture*>(mOpaqueTexture));
        mOpaqueTexture = nullptr;
    }
    if (mContext)
    {
        // The context knows its textures by address, so the entry must go before this object does.
        mContext->textures.erase(this);
    }
}

bool Texture3D::LockTexels(Lock& out, LockMode mode)
{
    if (mLocked)
    {
        return false;
    }
    mLocked = true;
    mLockMode = mode;
    out.bits = mTexels.data();
    out.pitch = Pitch();
    return true;
}

bool Texture3D::Unlock()
{
    if (!mLocked)
    {
        return false;
    }
    // Released before sending, so a false from Send still leaves the texture unlocked.
    mLocked = false;
    return mLockMode == LockMode::ReadOnly || Send();
}

bool Texture3D::Update(const void* texels, int pitch)
{
    if (mLocked || texels == nullptr || pitch < Pitch())
    {
        return false;
    }
    const auto* from = static_cast<const std::uint8_t*>(texels);
    const std::size_t rowBytes = static_cast<std::size_t>(Pitch());
    for (int y = 0; y < mHeight; ++y)
    {
        // Copied row by row because the source pitch may exceed ours: three 2-byte texels fill 6
        // bytes even when the source rows are 8 apart.
        std::memcpy(mTexels.data() + rowBytes * static_cast<std::size_t>(y),
                    from + static_cast<std::size_t>(pitch) * static_cast<std::size_t>(y), rowBytes);
    }
    return Send();
}

bool Texture3D::Send()
{
    // Counted before the liveness check, so a write without a renderer copy advances it too.
    ++mGeneration;
    if (!IsLive())
    {
        return false;
    }
    return SDL_UpdateTexture(static_cast<SDL_Texture*>(mRendererTexture), nullptr, mTexels.data(), Pitch()) ==
           0;
}

} // namespace Platform
