#pragma once
// A stand-in target that writes down the draws a paint makes instead of making them, so that a
// frame painted whole is compared, draw by draw, with the one before it: only where the two
// differ is the frame drawn again, by the same draws cut to those parts.
//
// Each draw is written down with everything it takes (its pictures by address, serial and count
// of pixel changes) and the box of target pixels it can write. Two frames whose draws match in
// order, one for one, came out the same wherever no unmatched draw reaches: a pixel there is
// written by the same draws in the same order in both. The parts are the boxes of the unmatched
// draws of both frames; drawing the new frame's draws cut to them gives, pixel for pixel, what a
// whole paint gives.
#include "framework/graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Plox
{

class MemoryImage;

// One draw as the recorder received it.
struct RecordedDraw
{
    enum class Kind : std::uint8_t
    {
        FillRect,
        DrawRect,
        ClearRect,
        Line,
        SmoothLine,
        Spans,
        CoveredSpans,
        Blit,
        CopyAtFloat,
        CopyTurned,
        CopyScaled,
        CopyWithMatrix,
        Triangles,
        CopyFlipped,
        CopyScaledFlipped,
        Polygon3D,
    };

    Kind kind = Kind::FillRect;
    // The picture drawn from, its serial and its count of pixel changes when drawn; a picture
    // the recorder keeps (a block of text pixels) is compared by its pixels instead.
    Image* source = nullptr;
    std::uint64_t sourceSerial = 0;
    int sourceChanges = 0;
    bool sourceSteady = false;
    std::shared_ptr<MemoryImage> kept;
    // Positions, rectangles and settings, as the draw took them (unused ones stay zero).
    TRect<float> rect;
    TRect<float> sourceRect;
    TRect<float> clip;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    double angle = 0.0;
    float centerX = 0.0f;
    float centerY = 0.0f;
    Color color;
    int drawMode = 0;
    bool flag = false;
    PloxMatrix3 matrix;
    std::vector<ImageSpan> spans;
    std::vector<TexturedTriangle> triangles;
    std::vector<std::uint8_t> coverage;
    int coverageX = 0;
    int coverageY = 0;
    int coverageRowLength = 0;
    int coverageHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
    std::vector<TPoint<float>> points;
    // The target pixels the draw can write (within the target).
    TRect<int> reach;
    // True when the draw cut to a rectangle writes, within it, exactly the pixels the uncut draw
    // writes there (fills, spans, whole-pixel copies, matrix copies). Any other (lines, outlines,
    // turned, scaled and sub-pixel copies, whose pixels depend on where they are cut) is made
    // only uncut, inside the parts drawn again.
    bool cuttable = true;
};

// The draws of one paint, in order.
using RecordedDraws = std::vector<RecordedDraw>;

// True when the two draws put the same pixels down.
bool SameDraw(const RecordedDraw& a, const RecordedDraw& b);

// Where two frames' draws differ: nothing, parts of the target, or everywhere.
struct DrawsChange
{
    bool whole = false;
    std::vector<TRect<int>> parts;
};

// Matches the draws of `after` with those of `before` in order and gives the boxes of the
// draws of either that have no match (merged when there are many), apart from each other, grown
// to hold whole every draw of `after` that cannot be cut and reaches them; `whole` when that
// does not settle.
DrawsChange CompareDraws(const RecordedDraws& before, const RecordedDraws& after);

// Makes the draws on `target` in order where they reach `parts` (rectangles apart from each
// other, as CompareDraws gives them): each draw that can be cut cut to every part it reaches,
// any other whole.
void ReplayDraws(const RecordedDraws& draws, Image& target, const std::vector<TRect<int>>& parts);
// Makes the draws on `target` as they were made.
void ReplayDraws(const RecordedDraws& draws, Image& target);

class DrawRecorder : public Image
{
public:
    DrawRecorder() = default;

    ~DrawRecorder() override;

    // Starts a new list of the draws that stand for draws onto `target` (its size; what is drawn
    // is logged as drawn on it). `onSurface`: the target is a display surface (text is placed for
    // it as for the surface).
    void Begin(const Image& target, bool onSurface);
    // Ends the list written down since Begin and hands it over.
    RecordedDraws TakeDraws();
    bool StandsForSurface() const { return mbOnSurface; }

    // A picture of the pixels (0xAARRGGBB) that lives as long as the draws written down: for a
    // block of pixels a paint makes only for the draw.
    MemoryImage* KeepPixels(const std::uint32_t* pixels, int width, int height);

    bool FillPolygon3D(const TPoint<float>* points, int count, const TRect<float>& clip, const Color& color,
                       int drawMode, int offsetX, int offsetY, bool flag) override;
    void FillRect(const TRect<float>& rect, const Color& color, int drawMode) override;
    void DrawRect(const TRect<float>& rect, const Color& color, int drawMode) override;
    void ClearRect(const TRect<float>& rect) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode) override;
    void FillSpans(const ImageSpan* spans, int count, const Color& color, int drawMode) override;
    void FillSpansWithCoverage(const ImageSpan* spans, int count, const Color& color, int drawMode,
                               const std::uint8_t* coverage, int coverageX, int coverageY, int coverageRowLength,
                               int coverageHeight) override;
    void Blit(Image* source, int x, int y, const TRect<float>& sourceRect, const Color& color,
              int drawMode) override;
    void CopyAtFloat(Image* source, float x, float y, const TRect<float>& sourceRect, const TRect<float>& clip,
                     const Color& color, int drawMode) override;
    void CopyTurned(Image* source, float x, float y, const TRect<float>& sourceRect, const TRect<float>& clip,
                    const Color& color, int drawMode, double angle, float centerX, float centerY) override;
    void CopyScaled(Image* source, const TRect<float>& destRect, const TRect<float>& sourceRect,
                    const TRect<float>& clip, const Color& color, int drawMode, bool fast) override;
    void CopyWithMatrix(Image* source, float x, float y, const PloxMatrix3& matrix, const TRect<float>& clip,
                        const Color& color, int drawMode, const TRect<float>& sourceRect, bool bilinear) override;
    void CopyTexturedTriangles(Image* source, const TexturedTriangle* triangles, int count,
                               const TRect<float>& clip, const Color& color, int drawMode, float offsetX,
                               float offsetY, bool bilinear) override;
    void CopyFlipped(Image* source, int x, int y, const TRect<float>& sourceRect, const Color& color,
                     int drawMode) override;
    void CopyScaledFlipped(Image* source, const TRect<float>& destRect, const TRect<float>& sourceRect,
                           const TRect<float>& clip, const Color& color, int drawMode) override;

private:
    RecordedDraw& Add(RecordedDraw::Kind kind, Image* source, const Color& color, int drawMode);
    RecordedDraw& AddCopy(RecordedDraw::Kind kind, Image* source, double x, double y, const TRect<float>& sourceRect,
                          const TRect<float>& clip, const Color& color, int drawMode);
    RecordedDraw& AddLine(RecordedDraw::Kind kind, double x1, double y1, double x2, double y2, const Color& color,
                          int drawMode);
    // The pixels of the float box, one to spare all round, within the clip and the target.
    TRect<int> Reach(const TRect<float>& box, const TRect<float>& clip) const;
    TRect<int> Reach(const TRect<float>& box) const;

    RecordedDraws mDraws;
    bool mbOnSurface = false;
    // Blocks kept for the draws written down, by their pixels: reused while a block of the same
    // pixels is asked again in the next paint, so unchanged text matches draw for draw.
    std::vector<std::shared_ptr<MemoryImage>> mKept;
    std::vector<std::shared_ptr<MemoryImage>> mKeptBefore;
};

// The recorder `image` is, or null.
DrawRecorder* AsDrawRecorder(Image* image);
const DrawRecorder* AsDrawRecorder(const Image* image);

} // namespace Plox
