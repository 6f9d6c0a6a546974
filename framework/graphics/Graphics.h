#pragma once

#include "framework/base/DrawTransform.h"
#include "framework/base/PloxMatrix3.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/TPoint.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/TextDrawTarget.h"

#include <string>
#include <vector>

namespace Plox
{

class Font;
class PaintCovers;

// The destination of a context made without an image: 0 x 0, draws nothing.
// Measuring contexts use it.
extern Image gPlaceholderImage;

// True when the image is drawn through the 3-D renderer (a surface image that
// is the display's draw surface while the 3-D path runs). Memory images never
// are.
bool IsImage3D(const Image* image);

// The drawing state a context holds, copied as a whole.
class GraphicsState
{
public:
    Image* mpTarget = &gPlaceholderImage; // not owned
    float mfOffsetX = 0.0f;
    float mfOffsetY = 0.0f;
    float mfZoomX = 1.0f;
    float mfZoomY = 1.0f;
    float mfZoomOriginX = 0.0f; // in destination pixels
    float mfZoomOriginY = 0.0f;
    TRect<float> mClipArea; // in destination pixels, translation applied
    Color mPenColor{0, 0, 0, 255};
    Font* mpFont = nullptr; // not owned
    int miDrawMode = kDrawModeNormal;
    bool mbTintImages = false;
    bool mbQuickStretch = false;
    bool mbColourEscapes = true;
    bool mbSmoothSampling = false;
    bool mbOn3D = false;
    // The rectangles (destination pixels) draws are further held to, or null; not owned.
    const std::vector<TRect<int>>* mpClipParts = nullptr;
};

// The drawing context everything is drawn through. Each draw adds the
// translation, applies the scale where it supports it, clips against the clip
// rectangle (itself or by handing it on) and calls one operation of the
// destination image; the context never touches pixels.
class Graphics : public GraphicsState, public TextDrawTarget
{
public:
    // A null image draws into the placeholder; the clip is the whole image.
    explicit Graphics(Image* destination = nullptr);
    // Copies the state; the saved-state stack starts empty.
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics&) = delete;
    ~Graphics() override = default;

    // A heap copy owned by the caller.
    Graphics* Create() const { return new Graphics(*this); }

    Image* GetDestination() const { return mpTarget; }
    void SetFont(Font* font) { mpFont = font; }
    Font* GetFont() const override { return mpFont; }
    void SetColor(const Color& color) override { mPenColor = color; }
    const Color& GetColor() const override { return mPenColor; }
    void SetDrawMode(int mode) override { miDrawMode = mode; }
    int GetDrawMode() const override { return miDrawMode; }
    void SetTintImages(bool tint) override { mbTintImages = tint; }
    bool GetTintImages() const override { return mbTintImages; }
    void SetQuickStretch(bool quick) { mbQuickStretch = quick; }
    bool GetQuickStretch() const { return mbQuickStretch; }
    void SetSmoothSampling(bool smooth) { mbSmoothSampling = smooth; }
    bool GetSmoothSampling() const { return mbSmoothSampling; }
    void SetColourEscapes(bool escapes) { mbColourEscapes = escapes; }
    bool GetColourEscapes() const override { return mbColourEscapes; }
    float GetOffsetX() const override { return mfOffsetX; }
    float GetOffsetY() const override { return mfOffsetY; }
    TRect<float> GetClipArea() const override { return mClipArea; }
    bool HasDestination() const override { return mpTarget != &gPlaceholderImage; }
    // A display image whose surface exists or can be made.
    bool DrawsOnSurface() override;

    void Translate(int dx, int dy);
    void OffsetByFloat(float dx, float dy);
    // Scale about (ox, oy) plus the translation of the moment.
    void SetScale(float sx, float sy, float ox, float oy);
    void ResetClipArea();
    // (x, y) is translated; the result stays within the destination.
    void SetClipArea(int x, int y, int w, int h);
    void SetClipArea(const TRect<float>& rect);
    // The clip only ever shrinks this way.
    void IntersectClipArea(int x, int y, int w, int h);
    void IntersectClipArea(const TRect<float>& rect);
    void SaveState();
    // Nothing with an empty stack.
    void RestoreState();

    // Primitives; rectangles, lines and text ignore the scale.
    void FillRect(int x, int y, int w, int h);
    void FillRect(const TRect<float>& rect);
    // The outline covers (w + 1) x (h + 1) pixels.
    void DrawRect(int x, int y, int w, int h);
    void DrawRect(const TRect<float>& rect);
    void ClearRect(int x, int y, int w, int h);
    void ClearRect(const TRect<float>& rect);
    void DrawLine(int x1, int y1, int x2, int y2);
    bool DrawSmoothLine(int x1, int y1, int x2, int y2);
    // Clips the segment to the clip rectangle in place; false when nothing
    // remains. The ends may come back swapped.
    bool ClipLine(double& x1, double& y1, double& x2, double& y2) const;
    void DrawString(const std::wstring& text, int x, int y) override;
    // Tells a living drawn-text log (DrawnTextLog.h) of a text put on the destination as a
    // picture, `box` in this context's coordinates.
    void NoteDrawnText(const std::wstring& text, const TRect<int>& box) const;
    // 0 without a font.
    int StringWidth(const std::wstring& text) const;
    // Scan-converted polygon fills of integer points (closed), sampled at pixel
    // centres; the smooth form adds anti-aliased edges.
    void FillPolygon(const TPoint<int>* points, int count, bool allowImageFill = true);
    void FillPolygonSmooth(const TPoint<int>* points, int count, bool allowImageFill = true);

    // Image draws; each does nothing for a null image. The tint colour is the
    // pen colour when tinting is on, else opaque white.
    void DrawImageRegion(Image* image, float x, float y, const TRect<float>& source);
    void DrawImageRegion(Image* image, int x, int y, const TRect<int>& source) override;
    void PaintImage(Image* image, int x, int y);
    void PaintImageCell(Image* image, int x, int y, int column, int row);
    void PaintImageCell(Image* image, int x, int y, int index);
    void PaintImageAnimFrame(Image* image, int x, int y, int time);
    void DrawImageCelStretched(Image* image, const TRect<float>& destination, int column, int row);
    void DrawImageCelStretched(Image* image, const TRect<float>& destination, int index);
    void DrawImageRegionMirror(Image* image, int x, int y, const TRect<float>& source, bool mirror);
    void PaintImageFlipped(Image* image, int x, int y, bool mirror);
    void DrawImageStretched(Image* image, int x, int y, int w, int h);
    void DrawImageRegionStretched(Image* image, const TRect<float>& destination, const TRect<float>& source);
    void DrawImageRegionStretchedMirror(Image* image, const TRect<float>& destination,
                                        const TRect<float>& source, bool mirror);
    void PaintImageAtFloat(Image* image, float x, float y);
    void DrawImageRegionF(Image* image, float x, float y, const TRect<float>& source);
    // Turned by angle (radians) about (centreX, centreY) of the source
    // rectangle (the whole image when null).
    void DrawImageRotatedCenterF(Image* image, float x, float y, double angle, float centreX, float centreY,
                                 const TRect<float>* source = nullptr);
    void DrawImageRotatedCenter(Image* image, int x, int y, double angle, int centreX, int centreY,
                                const TRect<float>* source = nullptr);
    void PaintImageTurned(Image* image, int x, int y, double angle, const TRect<float>* source = nullptr);
    void PaintImageTurnedAtFloat(Image* image, float x, float y, double angle,
                                 const TRect<float>* source = nullptr);
    void PaintImageWithMatrix(Image* image, const PloxMatrix3& matrix, float x, float y);
    void DrawImageRegionMatrix(Image* image, const PloxMatrix3& matrix, const TRect<float>& source, float x,
                               float y);
    void DrawTriangleTex(Image* image, const TexturedVertex vertices[3]);
    void DrawTrianglesTex(Image* image, const TexturedTriangle* triangles, int count);
    // A box from a nine-part source: corners as they are, edges and centre
    // tiled; the caller's context is unchanged.
    void PaintImageBoxed(const TRect<float>& source, const TRect<float>& destination, Image* image);
    void PaintImageBoxed(const TRect<float>& destination, Image* image);
    void PaintImageWithTransform(Image* image, const DrawTransform& transform, float x, float y);
    void PaintImageWithTransform(Image* image, const DrawTransform& transform, const TRect<float>& source,
                                 float x, float y);
    void PaintImageWithTransformAtFloat(Image* image, const DrawTransform& transform, float x, float y);
    void PaintImageWithTransformAtFloat(Image* image, const DrawTransform& transform,
                                        const TRect<float>& source, float x, float y);
    void DrawImageTransformHelper(Image* image, const DrawTransform& transform, const TRect<float>& source,
                                  float x, float y, bool subPixel);

    // Draws a block of non-premultiplied ARGB pixels as an image.
    void PaintArgbBitmap(const std::uint32_t* pixels, int width, int height, int x, int y) override;

    std::size_t GetSavedStateCount() const { return mSavedStates.size(); }

    // Holds every later draw of this context and of its copies to these rectangles as well as
    // to the clip rectangle: each draw is made once per rectangle, clipped to it. The list is in
    // destination pixels (translation applied), is not owned and must outlive the contexts that
    // use it; null lifts it. Setting or intersecting the clip rectangle leaves it in force.
    // Blits, fills, text, polygon fills and copies through the rasterizer put in each rectangle
    // exactly the pixels a draw with the clip rectangle alone puts there; stretched copies and
    // lines start afresh at each rectangle's edge and may round one pixel otherwise there.
    void SetClipParts(const std::vector<TRect<int>>* parts) { mpClipParts = parts; }
    const std::vector<TRect<int>>* GetClipParts() const { return mpClipParts; }

    // The covers of the scene draw in progress (PaintCovers.h), or null: matrix copies leave out
    // what they will overwrite. Not owned, and not passed on to copies of this context.
    void SetPaintCovers(PaintCovers* covers) { mpCovers = covers; }
    PaintCovers* GetPaintCovers() const { return mpCovers; }

private:
    Color TintColor() const { return mbTintImages ? mPenColor : Color::White; }
    static TRect<float> WholeImage(const Image* image);
    // The destination's clip bounds in whole pixels (both ends inclusive).
    struct PixelBounds
    {
        int left;
        int top;
        int right;
        int bottom;
    };
    PixelBounds ClipPixelBounds() const;
    // A line's ends with the translation added, clipped (ClipLine); false when nothing remains.
    struct LineEnds
    {
        double ax;
        double ay;
        double bx;
        double by;
    };
    bool PlaceLine(int x1, int y1, int x2, int y2, LineEnds& ends) const;
    // Runs `draw` once with the clip as it is, or, under clip parts, once per part with the clip
    // narrowed to it (and the parts lifted meanwhile, so draws made inside draw once).
    // With `reach` (the pixels the draw can write, in destination pixels), the parts it does not
    // meet are left out; with `untouched` (pixels it leaves as they are), the parts inside it.
    template <class Draw>
    void DrawInClipParts(const Draw& draw, const TRect<int>* reach = nullptr, const TRect<int>* untouched = nullptr);
    bool TryImageFill(const TPoint<int>* points, int count, bool smooth);
    // The polygon fills under the clip rectangle alone.
    void FillPolygonInClip(const TPoint<int>* points, int count, bool allowImageFill);
    void FillPolygonSmoothInClip(const TPoint<int>* points, int count, bool allowImageFill);
    // The target's matrix copy, without the parts the covers still to come overwrite.
    void CopyWithMatrixOutsideCovers(Image* image, const PloxMatrix3& matrix, const TRect<float>& source,
                                     float x, float y);

    std::vector<GraphicsState> mSavedStates;
    PaintCovers* mpCovers = nullptr;
    // While a draw is made part by part: the clip rectangle before it was narrowed to the part.
    const TRect<float>* mpClipAroundParts = nullptr;
};

template <class Draw>
void Graphics::DrawInClipParts(const Draw& draw, const TRect<int>* reach, const TRect<int>* untouched)
{
    if (mpClipParts == nullptr)
    {
        draw();
        return;
    }
    struct Restore
    {
        Graphics& g;
        const std::vector<TRect<int>>* parts;
        TRect<float> clip;
        ~Restore()
        {
            g.mpClipParts = parts;
            g.mClipArea = clip;
            g.mpClipAroundParts = nullptr;
        }
    } restore{*this, mpClipParts, mClipArea};
    mpClipParts = nullptr;
    mpClipAroundParts = &restore.clip;
    for (const TRect<int>& part : *restore.parts)
    {
        if (reach != nullptr)
        {
            const TRect<int> met = part.Intersection(*reach);
            if (met.mWidth <= 0 || met.mHeight <= 0)
            {
                continue;
            }
        }
        if (untouched != nullptr && part.Intersection(*untouched) == part)
        {
            continue;
        }
        mClipArea = restore.clip.Intersection(
            TRect<float>(float(part.mX), float(part.mY), float(part.mWidth), float(part.mHeight)));
        if (mClipArea.mWidth > 0 && mClipArea.mHeight > 0)
        {
            draw();
        }
    }
}

} // namespace Plox
