/*
 * Measures and draws text with glyph pictures taken from the layers of a font descriptor. The
 * descriptor is reference-counted and shared by copies of a font; each font picks from it the
 * layers that suit its point size and tags, and scales their pictures where needed. Changes of
 * size, scale or tags just clear a flag, and Prepare rebuilds the chosen layers before the next
 * measuring or drawing. Drawing puts one command per glyph and layer into a queue shared by the
 * fonts, under its lock, and flushes it to the target at the end.
 */
#include "framework/graphics/ImageFont.h"

#include "framework/base/ImageLib.h"
#include "framework/base/StringHelpers.h"
#include "framework/graphics/FontData.h"
#include "framework/graphics/FontHost.h"
#include "framework/base/SaturatingCast.h"
#include "framework/graphics/FontRenderCommand.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/TextDrawTarget.h"

#include <algorithm>

namespace Plox
{

namespace
{

// One channel of a glyph's colour: the draw colour times the layer's multiply colour,
// plus its add colour, at most 255.
int LayerChannel(int color, int multiply, int add)
{
    // The product is formed in 64 bits so that large colour values cannot overflow. 200 times 128
    // gives 25600 / 255 = 100, and an add colour of 10 makes it 110.
    const std::int64_t value = std::int64_t(color) * multiply / 255 + add;
    return value >= 255 ? 255 : SaturateToInt(value);
}

bool Contains(const std::vector<std::string>& tags, const std::string& tag)
{
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

} // namespace

ImageFont::ImageFont(FontHost* host, const std::string& path) : mFontData(new FontData)
{
    mFontData->AddRef();
    mFontData->Load(host, path);
    TakeLoadedDescriptor();
}

ImageFont::ImageFont(Image* strip, const std::string& metricsPath) : mFontData(new FontData)
{
    mFontData->AddRef();
    mFontData->LoadStrip(strip, metricsPath);
    TakeLoadedDescriptor();
}

void ImageFont::TakeLoadedDescriptor()
{
    // The size has to be set first, because the choice of layers compares against it.
    mPointSize = mFontData->GetDefaultPointSize();
    BuildActiveLayers();
    mLayersPrepared = true;
}

ImageFont::ImageFont(const ImageFont& other)
    : Font(other), mScale(other.mScale), mFontData(other.mFontData), mPointSize(other.mPointSize),
      mTags(other.mTags), mLayersPrepared(other.mLayersPrepared)
{
    // The copy shares the descriptor and takes a reference of its own, given back in the
    // destructor.
    mFontData->AddRef();
    if (mLayersPrepared)
    {
        mActiveLayers.reserve(other.mActiveLayers.size());
        for (const ActiveFontLayer& active : other.mActiveLayers)
        {
            mActiveLayers.emplace_back(active);
        }
    }
}

ImageFont::~ImageFont()
{
    // The active layers point into the descriptor's layers: they go first.
    mActiveLayers.clear();
    mFontData->Release();
}

Font* ImageFont::Duplicate() const
{
    return new ImageFont(*this);
}

double ImageFont::LayerRatio(const FontLayer& layer) const
{
    // A layer of point size 0 has no size to relate to and follows the scale alone; otherwise a 12
    // point layer in a 24 point font at scale 1 gives 2.
    if (layer.mPointSize == 0)
    {
        return mScale;
    }
    return mPointSize * mScale / layer.mPointSize;
}

bool ImageFont::IsLayerUsed(const FontLayer& layer) const
{
    // Both limits are inclusive, and -1 as the maximum means no upper limit.
    if (layer.mMinPointSize > mPointSize || (layer.mMaxPointSize != -1 && layer.mMaxPointSize < mPointSize))
    {
        return false;
    }
    // The font must carry each required tag, while one excluded tag is enough to rule the layer
    // out.
    for (const std::string& tag : layer.mRequiredTags)
    {
        if (!Contains(mTags, tag))
        {
            return false;
        }
    }
    for (const std::string& tag : mTags)
    {
        if (Contains(layer.mExcludedTags, tag))
        {
            return false;
        }
    }
    return true;
}

void ImageFont::MakeScaledImage(const FontLayer& layer, ActiveFontLayer& active, double ratio) const
{
    // The glyphs stand side by side in the new image, in character order.
    std::int64_t width = 0;
    int height = 0;
    for (const auto& [ch, data] : layer.mCharData)
    {
        // Sizes are cut to whole pixels, so a 7 by 10 glyph at ratio 1.5 takes 10 by 15, and a
        // negative size counts as 0.
        const int w = std::max(0, TruncateToInt(data.mImageRect.mWidth * ratio));
        const int h = std::max(0, TruncateToInt(data.mImageRect.mHeight * ratio));
        active.mCharRects[ch] = TRect<int>(SaturateToInt(width), 0, w, h);
        width += w;
        height = std::max(height, h);
    }
    // A size no picture may have (a hostile point size or scale) leaves the layer without
    // an image: its glyphs are measured and advance but draw nothing.
    if (width > 0 && height > 0 &&
        !ImageLib::IsAcceptableImageSize(std::uint64_t(width), std::uint64_t(height)))
    {
        return;
    }
    FontHost* host = mFontData->GetHost();
    std::unique_ptr<MemoryImage> image = (host != nullptr ? *host : GetDefaultFontHost()).CreateImage();
    image->Create(static_cast<int>(width), height);
    // Every glyph rectangle lies inside the strip as it was made (an empty one
    // when all widths scaled to nothing), so nothing is ever drawn from outside it.
    const TRect<int> strip(0, 0, image->GetWidth(), image->GetHeight());
    for (auto& [ch, rect] : active.mCharRects)
    {
        rect = rect.Intersection(strip);
    }
    if (Image* source = layer.mImage.GetImage())
    {
        const TRect<int> bounds(0, 0, source->GetWidth(), source->GetHeight());
        const TRect<float> clip(0.0f, 0.0f, float(width), float(height));
        for (const auto& [ch, data] : layer.mCharData)
        {
            const TRect<int> from = data.mImageRect.Intersection(bounds);
            const TRect<int>& to = active.mCharRects[ch];
            image->CopyScaled(
                source, TRect<float>(float(to.mX), float(to.mY), float(to.mWidth), float(to.mHeight)),
                TRect<float>(float(from.mX), float(from.mY), float(from.mWidth), float(from.mHeight)), clip,
                Color::White, kDrawModeNormal, false);
        }
    }
    image->ConvertToPalette();
    // The active layer owns the scaled picture from here on, unlike the layer's own picture that
    // BuildActiveLayers points to when no scaling is needed.
    active.SetOwnedImage(std::move(image));
}

void ImageFont::BuildActiveLayers()
{
    // Without a loaded descriptor the layers and heights stay as they were.
    if (!mFontData->IsInitialized())
    {
        return;
    }
    mActiveLayers.clear();
    mAscent = 0;
    mAscentPadding = 0;
    mHeight = 0;
    mLineSpacingOffset = 0;
    bool first = true;
    for (FontLayer& layer : mFontData->GetLayers())
    {
        if (!IsLayerUsed(layer))
        {
            continue;
        }
        // The reference holds only until the next emplace_back, which may move the elements, so it
        // must not outlive this pass.
        ActiveFontLayer& active = mActiveLayers.emplace_back(&layer);
        const double ratio = LayerRatio(layer);
        if (mScale != 1.0 || (layer.mPointSize != 0 && layer.mPointSize != mPointSize))
        {
            MakeScaledImage(layer, active, ratio);
        }
        else
        {
            active.mImage = layer.mImage.GetImage();
            // A rectangle is never drawn from outside the picture, even when a later
            // image command gave the layer a smaller one than its map was checked against.
            const TRect<int> bounds = active.mImage != nullptr ? TRect<int>(0, 0, active.mImage->GetWidth(),
                                                                            active.mImage->GetHeight())
                                                               : TRect<int>();
            for (const auto& [ch, data] : layer.mCharData)
            {
                active.mCharRects[ch] = data.mImageRect.Intersection(bounds);
            }
        }
        const int layerHeight = layer.mHeight != 0 ? layer.mHeight : layer.mDefaultHeight;
        const int padding = TruncateToInt(ratio * layer.mAscentPadding);
        const int lineGap = TruncateToInt(ratio * layer.mLineSpacingOffset);
        mAscent = std::max(mAscent, TruncateToInt(layer.mAscent * ratio));
        mHeight = std::max(mHeight, TruncateToInt(ratio * layerHeight));
        // The first layer sets these two outright: starting from 0 would win the minimum over
        // positive paddings and hide negative line gaps in the maximum.
        mAscentPadding = first ? padding : std::min(mAscentPadding, padding);
        mLineSpacingOffset = first ? lineGap : std::max(mLineSpacingOffset, lineGap);
        first = false;
    }
}

void ImageFont::Prepare()
{
    if (!mLayersPrepared)
    {
        BuildActiveLayers();
        mLayersPrepared = true;
    }
}

int ImageFont::CharAdvanceKerned(wchar_t ch, wchar_t previous)
{
    Prepare();
    // The widest layer sets the advance, and starting from 0 keeps a strongly negative kerning
    // from giving a negative one.
    std::int64_t best = 0;
    for (const ActiveFontLayer& active : mActiveLayers)
    {
        const FontLayer& layer = *active.mBaseFontLayer;
        const double ratio = LayerRatio(layer);
        const int width = TruncateToInt(layer.GetCharData(ch).mWidth * ratio);
        int kerning = 0;
        if (previous != 0)
        {
            const std::int64_t pair =
                std::int64_t(layer.GetCharData(previous).KerningBefore(ch)) + layer.mSpacing;
            // Width and kerning are cut to whole pixels separately: width 11 with kerning -1 and
            // spacing 2 at ratio 1.5 gives 16 + 1 = 17.
            kerning = TruncateToInt(double(pair) * ratio);
        }
        best = std::max(best, std::int64_t(width) + kerning);
    }
    return SaturateToInt(best);
}

int ImageFont::CharWidth(wchar_t ch)
{
    return CharAdvanceKerned(ch, 0);
}

int ImageFont::StringWidth(const std::wstring& text)
{
    // The sum is kept in 64 bits and held to the int range only at the end, so a very long text
    // cannot wrap.
    std::int64_t width = 0;
    wchar_t previous = 0;
    for (wchar_t ch : text)
    {
        width += CharAdvanceKerned(ch, previous);
        previous = ch;
    }
    return SaturateToInt(width);
}

void ImageFont::DrawString(TextDrawTarget& target, int x, int y, const std::wstring& text, const Color& color,
                           const TRect<int>& clip)
{
    DrawStringLayered(target, x, y, text, color, clip, nullptr, nullptr);
}

void ImageFont::DrawStringLayered(TextDrawTarget& target, int x, int y, const std::wstring& text,
                                  const Color& color, const TRect<int>& /*clip*/,
                                  std::vector<TRect<int>>* rects, int* width)
{
    // The queue is one shared instance, so the lock is held from Begin through Flush; otherwise
    // two texts could mix their glyphs.
    Platform::AutoCrit lock(FontRenderQueue::Lock());
    FontRenderQueue& queue = FontRenderQueue::Instance();
    queue.Begin();
    if (rects != nullptr)
    {
        rects->clear();
    }
    // Without a loaded descriptor callers still get defined results: no rectangles and a width of
    // 0.
    if (!mFontData->IsInitialized())
    {
        if (width != nullptr)
        {
            *width = 0;
        }
        return;
    }
    Prepare();
    // Tinting has to stay on until after Flush, where the queued glyphs are drawn, and the
    // target's former setting is then put back.
    const bool savedTint = target.GetTintImages();
    target.SetTintImages(true);

    std::int64_t pen = x;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t ch = text[i];
        // The last character has no next one and gets neither kerning nor spacing.
        const wchar_t next = i + 1 < text.size() ? text[i + 1] : 0;
        // The layers of a character are drawn from the same pen position; the largest advance
        // moves the pen, and never backwards.
        std::int64_t nextPen = pen;
        for (const ActiveFontLayer& active : mActiveLayers)
        {
            if (queue.Count() >= FontRenderQueue::kPoolSize)
            {
                // The pool is spent: neither this glyph nor any later one is drawn or advanced.
                break;
            }
            const FontLayer& layer = *active.mBaseFontLayer;
            const CharData& data = layer.GetCharData(ch);
            const double ratio = LayerRatio(layer);
            const std::int64_t offsetX = std::int64_t(data.mOffsetX) + layer.mOffsetX;
            const std::int64_t pairKerning =
                next == 0 ? 0 : std::int64_t(data.KerningBefore(next)) + layer.mSpacing;
            std::int64_t glyphX = 0;
            std::int64_t glyphY = 0;
            std::int64_t advance = 0;
            std::int64_t kerning = 0;
            if (ratio == 1.0)
            {
                glyphX = pen + offsetX;
                glyphY = std::int64_t(y) + layer.mOffsetY + data.mOffsetY - layer.mAscent;
                advance = data.mWidth;
                kerning = pairKerning;
            }
            else
            {
                // y is the baseline, and rise is how far the glyph's top stands above it. With
                // ascent 20 and offsets 2 and 3, rise is 15; at ratio 1.5 it becomes 22, so y 100
                // gives 78.
                const std::int64_t rise = std::int64_t(layer.mAscent) - layer.mOffsetY - data.mOffsetY;
                glyphX = pen + TruncateToInt(double(offsetX) * ratio);
                glyphY = std::int64_t(y) - TruncateToInt(double(rise) * ratio);
                advance = TruncateToInt(data.mWidth * ratio);
                kerning = TruncateToInt(double(pairKerning) * ratio);
            }

            FontRenderCommand command;
            command.mImage = active.mImage;
            command.mX = SaturateToInt(glyphX);
            command.mY = SaturateToInt(glyphY);
            command.mSource = active.GetCharRect(ch);
            command.mDrawMode = layer.mDrawMode;
            command.mColor =
                Color(LayerChannel(color.mRed, layer.mColorMult.mRed, layer.mColorAdd.mRed),
                      LayerChannel(color.mGreen, layer.mColorMult.mGreen, layer.mColorAdd.mGreen),
                      LayerChannel(color.mBlue, layer.mColorMult.mBlue, layer.mColorAdd.mBlue),
                      LayerChannel(color.mAlpha, layer.mColorMult.mAlpha, layer.mColorAdd.mAlpha));
            queue.Add(command, SaturateToInt(std::int64_t(data.mOrder) + layer.mBaseOrder));
            // One rectangle is added per glyph and layer, so a character drawn by two layers has
            // two.
            if (rects != nullptr)
            {
                rects->emplace_back(command.mX, command.mY, command.mSource.mWidth, command.mSource.mHeight);
            }
            nextPen = std::max(nextPen, pen + advance + kerning);
        }
        pen = nextPen;
    }
    if (width != nullptr)
    {
        *width = SaturateToInt(pen - x);
    }
    queue.Flush(target);
    target.SetTintImages(savedTint);
}

void ImageFont::SetPointSize(int pointSize)
{
    mPointSize = pointSize;
    // The layers and heights are recomputed by the next Prepare, so several changes in a row cost
    // one rebuild.
    mLayersPrepared = false;
}

void ImageFont::SetScale(double scale)
{
    mScale = scale;
    mLayersPrepared = false;
}

int ImageFont::GetBasePointSize() const
{
    return mFontData->GetDefaultPointSize();
}

bool ImageFont::HasTag(const std::string& tag) const
{
    // Tags are kept in upper case, so lookups here ignore case; the match against a layer's tags
    // is exact.
    return Contains(mTags, StringToUpper(tag));
}

bool ImageFont::AddTag(const std::string& tag)
{
    // A tag already present changes nothing, so the built layers stay valid.
    if (HasTag(tag))
    {
        return false;
    }
    mTags.push_back(StringToUpper(tag));
    mLayersPrepared = false;
    return true;
}

bool ImageFont::RemoveTag(const std::string& tag)
{
    auto it = std::find(mTags.begin(), mTags.end(), StringToUpper(tag));
    if (it == mTags.end())
    {
        return false;
    }
    mTags.erase(it);
    mLayersPrepared = false;
    return true;
}

std::wstring ImageFont::GetDefine(const std::wstring& name)
{
    const DataElement* define = mFontData->FindDefine(name);
    // An unknown name gives an empty string instead of an error.
    return define != nullptr ? DescParser::GetDefineText(define) : std::wstring();
}

} // namespace Plox
