#pragma once

#include "platform/Device3DTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Platform
{

struct Device3DContext;

// A texture of the 3-D device. Its texels live in memory as well as on the
// renderer, so a lock always sees what was last written and the texels can be
// read back at any time; unlocking after a write sends them to the renderer.
// Textures are made by Device3D::CreateTexture and shared by whoever draws with
// them. When the device closes, its textures lose their renderer copy: they can
// still be locked and read but no longer drawn (IsLive is false).
class Texture3D
{
public:
    enum class LockMode
    {
        ReadWrite, // unlock sends the texels to the renderer
        ReadOnly,  // unlock sends nothing
    };

    struct Lock
    {
        std::uint8_t* bits = nullptr; // first texel of the top row
        int pitch = 0;                // bytes from one row to the next
    };

    ~Texture3D();
    Texture3D(const Texture3D&) = delete;
    Texture3D& operator=(const Texture3D&) = delete;

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    TextureFormat Format() const { return mFormat; }
    int Pitch() const { return mWidth * BytesPerTexel(mFormat); }
    bool IsLive() const;

    // The whole texture; false when it is locked already.
    bool LockTexels(Lock& out, LockMode mode = LockMode::ReadWrite);
    // False when it was not locked or the renderer refused the texels (they
    // stay in memory and go to the renderer at the next unlock).
    bool Unlock();
    // Copies a whole texture's texels in this format (rows `pitch` bytes apart)
    // and sends them to the renderer.
    bool Update(const void* texels, int pitch);

    // How many times the texels were sent to the renderer.
    std::uint32_t Generation() const { return mGeneration; }
    const std::vector<std::uint8_t>& Texels() const { return mTexels; }

private:
    friend class Device3D;
    friend struct Device3DContext;
    Texture3D(std::shared_ptr<Device3DContext> context, int width, int height, TextureFormat format);
    bool Send();
    void DropRendererCopy();

    std::shared_ptr<Device3DContext> mContext;
    int mWidth = 0;
    int mHeight = 0;
    TextureFormat mFormat = TextureFormat::ARGB8888;
    std::vector<std::uint8_t> mTexels;
    bool mLocked = false;
    LockMode mLockMode = LockMode::ReadWrite;
    std::uint32_t mGeneration = 0;
    // The renderer's copy and, made only when drawn with (One, One) on a renderer
    // without custom blending, a copy whose alpha is all opaque.
    void* mRendererTexture = nullptr;
    void* mOpaqueTexture = nullptr;
    std::uint32_t mOpaqueGeneration = 0;
};

} // namespace Platform
