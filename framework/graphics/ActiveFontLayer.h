#pragma once

#include "framework/graphics/TRect.h"

#include <map>
#include <memory>

namespace Plox
{

struct FontLayer;
class Image;
class MemoryImage;

// A descriptor layer as one image font uses it: the glyph image it draws from (the
// layer's own picture, or a copy scaled to the font's size that it owns) and where each
// character's glyph lies in that image.
class ActiveFontLayer
{
public:
    explicit ActiveFontLayer(FontLayer* layer);
    // Copies the rectangles and the layer; an owned image is copied through the host of
    // the layer's descriptor, a borrowed one is shared.
    ActiveFontLayer(const ActiveFontLayer& other);
    ActiveFontLayer(ActiveFontLayer&& other) noexcept;
    ActiveFontLayer& operator=(const ActiveFontLayer&) = delete;
    virtual ~ActiveFontLayer();

    // The rectangle of the character's glyph; empty when the layer has none.
    TRect<int> GetCharRect(wchar_t ch) const;
    bool OwnsImage() const { return mOwnedImage != nullptr; }
    // Takes the image over; it becomes the one drawn from.
    void SetOwnedImage(std::unique_ptr<MemoryImage> image);

    FontLayer* mBaseFontLayer;
    // The image drawn from; may be null (the glyphs then draw nothing).
    Image* mImage = nullptr;
    std::map<wchar_t, TRect<int>> mCharRects;

private:
    std::unique_ptr<MemoryImage> mOwnedImage;
};

} // namespace Plox
