#pragma once

#include "framework/graphics/ActiveFontLayer.h"
#include "framework/graphics/Font.h"

#include <string>
#include <vector>

namespace Plox
{

class FontData;
struct FontLayer;
class FontHost;
class Image;

// A font drawn from the glyph images of a shared descriptor. Each font adds a point size,
// a scale and a set of tags, which pick the descriptor layers it uses (its active layers)
// and the size they are drawn at. A string is drawn layer by layer and character by
// character through the glyph render pool, every glyph sorted by its order across the
// whole string, so glyphs of a lower order lie under those of a higher one.
class ImageFont : public Font
{
public:
    // Loads the descriptor script at path. Errors are shown through the host; without one
    // the default host serves the images and nothing is shown.
    // GetFontData()->IsInitialized() tells whether it loaded.
    ImageFont(FontHost* host, const std::string& path);
    // A font of one glyph strip (not owned; it must outlive the font) and its metrics file.
    ImageFont(Image* strip, const std::string& metricsPath);
    // Shares the descriptor; copies size, scale, tags and, when prepared, the active layers.
    ImageFont(const ImageFont& other);
    ~ImageFont() override;

    int StringWidth(const std::wstring& text) override;
    // The advance of the character with nothing before it.
    int CharWidth(wchar_t ch) override;
    void DrawString(TextDrawTarget& target, int x, int y, const std::wstring& text, const Color& color,
                    const TRect<int>& clip) override;
    Font* Duplicate() const override;

    // Picks the layers for the point size and tags, makes scaled glyph images where the
    // size differs from a layer's own, and computes the font metrics.
    virtual void BuildActiveLayers();
    // Draws with the baseline at y. When given, rects receives each glyph draw's
    // destination rectangle and width the pen's advance. The context's clip applies.
    virtual void DrawStringLayered(TextDrawTarget& target, int x, int y, const std::wstring& text,
                                   const Color& color, const TRect<int>& clip, std::vector<TRect<int>>* rects,
                                   int* width);
    // The largest advance over the active layers of ch after previous (0: none), kerning
    // and spacing included; never negative.
    virtual int CharAdvanceKerned(wchar_t ch, wchar_t previous);
    virtual void SetPointSize(int pointSize);
    virtual int GetPointSize() const { return mPointSize; }
    virtual void SetScale(double scale);
    virtual int GetBasePointSize() const;
    // Tags compare without regard to case. False when the tag is there already.
    virtual bool AddTag(const std::string& tag);
    // False when the tag is not there.
    virtual bool RemoveTag(const std::string& tag);
    virtual bool HasTag(const std::string& tag) const;
    // The text of the descriptor's define of that name; "" when there is none.
    virtual std::wstring GetDefine(const std::wstring& name);
    // Builds the active layers when size, scale or tags changed since they were built.
    virtual void Prepare();

    FontData* GetFontData() const { return mFontData; }
    double GetScale() const { return mScale; }
    const std::vector<ActiveFontLayer>& GetActiveLayers() const { return mActiveLayers; }
    bool IsPrepared() const { return mLayersPrepared; }

    // The scale a descriptor layer is drawn at by this font: the font's scale, times the
    // point size over the layer's own when the layer has one.
    double LayerRatio(const FontLayer& layer) const;

private:
    // After a load: the descriptor's default point size, and the layers built for it.
    void TakeLoadedDescriptor();
    bool IsLayerUsed(const FontLayer& layer) const;
    // Fills the active layer's glyph rectangles and scaled image at the given ratio.
    void MakeScaledImage(const FontLayer& layer, ActiveFontLayer& active, double ratio) const;

    double mScale = 1.0;
    FontData* mFontData = nullptr;
    int mPointSize = 0;
    std::vector<std::string> mTags;
    bool mLayersPrepared = false;
    std::vector<ActiveFontLayer> mActiveLayers;
};

} // namespace Plox
