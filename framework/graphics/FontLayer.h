#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/SharedImageHandle.h"
#include "framework/graphics/TRect.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Plox
{

class FontData;

// One character of an image-font layer: where its glyph lies in the layer image, how far
// it is moved when drawn, its advance, its kerning against following characters and its
// drawing order. A character a layer never mentions has all of these 0 or empty.
struct CharData
{
    TRect<int> mImageRect;
    int mOffsetX = 0;
    int mOffsetY = 0;
    // Kerning of this character followed by the key, kept as a signed 8-bit value.
    std::map<wchar_t, std::int8_t> mKerning;
    int mWidth = 0;
    // Added to the layer's base order.
    int mOrder = 0;

    // The kerning against the following character; 0 when there is none.
    int KerningBefore(wchar_t next) const
    {
        auto it = mKerning.find(next);
        return it == mKerning.end() ? 0 : it->second;
    }
};

// One layer of an image-font descriptor: a glyph image with its characters and the
// settings every glyph of the layer is drawn with.
struct FontLayer
{
    explicit FontLayer(FontData* owner) : mOwner(owner) {}
    // Takes every setting of the other layer but none of its characters.
    FontLayer(const FontLayer& other)
        : mOwner(other.mOwner), mRequiredTags(other.mRequiredTags), mExcludedTags(other.mExcludedTags),
          mColorMult(other.mColorMult), mColorAdd(other.mColorAdd), mImage(other.mImage),
          mDrawMode(other.mDrawMode), mOffsetX(other.mOffsetX), mOffsetY(other.mOffsetY),
          mSpacing(other.mSpacing), mMinPointSize(other.mMinPointSize), mMaxPointSize(other.mMaxPointSize),
          mPointSize(other.mPointSize), mAscent(other.mAscent), mAscentPadding(other.mAscentPadding),
          mHeight(other.mHeight), mDefaultHeight(other.mDefaultHeight),
          mLineSpacingOffset(other.mLineSpacingOffset), mBaseOrder(other.mBaseOrder)
    {
    }
    FontLayer& operator=(const FontLayer&) = delete;

    // The character's data, or an all-empty record when the layer does not define it.
    const CharData& GetCharData(wchar_t ch) const
    {
        static const CharData kEmpty;
        auto it = mCharData.find(ch);
        return it == mCharData.end() ? kEmpty : it->second;
    }

    FontData* mOwner;
    // Upper-cased tags a font must have, and must not have, to use the layer.
    std::vector<std::string> mRequiredTags;
    std::vector<std::string> mExcludedTags;
    std::map<wchar_t, CharData> mCharData;
    Color mColorMult{255, 255, 255, 255};
    Color mColorAdd{0, 0, 0, 0};
    SharedImageHandle mImage;
    // -1 keeps the drawing context's mode; 0 normal, 1 additive.
    int mDrawMode = -1;
    int mOffsetX = 0;
    int mOffsetY = 0;
    int mSpacing = 0;
    int mMinPointSize = -1;
    // -1: no maximum.
    int mMaxPointSize = -1;
    // The size the glyphs were drawn at; 0 when the layer is not tied to a size.
    int mPointSize = 0;
    int mAscent = 0;
    int mAscentPadding = 0;
    // 0: use the default height, which the image map computes.
    int mHeight = 0;
    int mDefaultHeight = 0;
    int mLineSpacingOffset = 0;
    int mBaseOrder = 0;
};

} // namespace Plox
