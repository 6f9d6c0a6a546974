/*
 * Keeps the pointer to the drawn image in step with the owned image when a layer is copied or
 * given a new one, and looks up glyph rectangles.
 */
#include "framework/graphics/ActiveFontLayer.h"

#include "framework/graphics/FontData.h"
#include "framework/graphics/FontHost.h"
#include "framework/graphics/MemoryImage.h"

namespace Plox
{

ActiveFontLayer::ActiveFontLayer(FontLayer* layer) : mBaseFontLayer(layer) {}

ActiveFontLayer::ActiveFontLayer(const ActiveFontLayer& other)
    : mBaseFontLayer(other.mBaseFontLayer), mImage(other.mImage), mCharRects(other.mCharRects)
{
    // mImage still points at the image other owns; SetOwnedImage redirects it to the copy, so it
    // cannot outlive other's image.
    if (other.mOwnedImage)
    {
        FontHost* host = mBaseFontLayer->mOwner->GetHost();
        SetOwnedImage((host != nullptr ? *host : GetDefaultFontHost()).CopyImage(*other.mOwnedImage));
    }
}

ActiveFontLayer::ActiveFontLayer(ActiveFontLayer&& other) noexcept = default;

// Defined here because unique_ptr needs the complete MemoryImage to delete it.
ActiveFontLayer::~ActiveFontLayer() = default;

void ActiveFontLayer::SetOwnedImage(std::unique_ptr<MemoryImage> image)
{
    mOwnedImage = std::move(image);
    mImage = mOwnedImage.get();
}

TRect<int> ActiveFontLayer::GetCharRect(wchar_t ch) const
{
    auto it = mCharRects.find(ch);
    return it == mCharRects.end() ? TRect<int>() : it->second;
}

} // namespace Plox
