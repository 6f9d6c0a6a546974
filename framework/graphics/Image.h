#pragma once

#include "framework/base/PloxMatrix3.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/ImageAnimRecord.h"
#include "framework/graphics/TPoint.h"
#include "framework/graphics/TRect.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Plox
{

// One pixel-high run filled by FillSpans: row y, from x, width pixels.
struct ImageSpan
{
    int mY = 0;
    int mX = 0;
    int mWidth = 0;
};

// A vertex of a textured triangle: position, texture coordinates in 0..1 of
// the source image and a packed 0xAARRGGBB colour.
struct TexturedVertex
{
    float mX = 0;
    float mY = 0;
    float mU = 0;
    float mV = 0;
    std::uint32_t mColor = 0;
};

struct TexturedTriangle
{
    TexturedVertex mVertices[3];
};

// Draw modes of every primitive.
enum DrawMode
{
    kDrawModeNormal = 0,
    kDrawModeAdditive = 1,
};

// The base of every picture the framework draws from or into: a name, a size,
// a grid of cels and an optional animation. The drawing primitives take this
// image as the destination; the base draws nothing except the outline and the
// span list, which it builds from FillRect.
class Image
{
public:
    Image();
    // Copies the size, the cel grid and the animation (deeply); the name stays
    // empty and the drawn flag clear. The copy is a picture of its own (a serial of its own).
    Image(const Image& other);
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    virtual bool FillPolygon3D(const TPoint<float>* points, int count, const TRect<float>& clip,
                               const Color& color, int drawMode, int offsetX, int offsetY, bool flag);
    virtual void FillRect(const TRect<float>& rect, const Color& color, int drawMode);
    virtual void DrawRect(const TRect<float>& rect, const Color& color, int drawMode);
    virtual void ClearRect(const TRect<float>& rect);
    virtual void DrawLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    virtual void DrawSmoothLine(double x1, double y1, double x2, double y2, const Color& color, int drawMode);
    virtual void FillSpans(const ImageSpan* spans, int count, const Color& color, int drawMode);
    virtual void FillSpansWithCoverage(const ImageSpan* spans, int count, const Color& color, int drawMode,
                                       const std::uint8_t* coverage, int coverageX, int coverageY,
                                       int coverageRowLength, int coverageHeight);
    virtual void Blit(Image* source, int x, int y, const TRect<float>& sourceRect, const Color& color,
                      int drawMode);
    virtual void CopyAtFloat(Image* source, float x, float y, const TRect<float>& sourceRect,
                             const TRect<float>& clip, const Color& color, int drawMode);
    virtual void CopyTurned(Image* source, float x, float y, const TRect<float>& sourceRect,
                            const TRect<float>& clip, const Color& color, int drawMode, double angle,
                            float centerX, float centerY);
    virtual void CopyScaled(Image* source, const TRect<float>& destRect, const TRect<float>& sourceRect,
                            const TRect<float>& clip, const Color& color, int drawMode, bool fast);
    virtual void CopyWithMatrix(Image* source, float x, float y, const PloxMatrix3& matrix,
                                const TRect<float>& clip, const Color& color, int drawMode,
                                const TRect<float>& sourceRect, bool bilinear);
    virtual void CopyTexturedTriangles(Image* source, const TexturedTriangle* triangles, int count,
                                       const TRect<float>& clip, const Color& color, int drawMode,
                                       float offsetX, float offsetY, bool bilinear);
    virtual void CopyFlipped(Image* source, int x, int y, const TRect<float>& sourceRect, const Color& color,
                             int drawMode);
    virtual void CopyScaledFlipped(Image* source, const TRect<float>& destRect,
                                   const TRect<float>& sourceRect, const TRect<float>& clip,
                                   const Color& color, int drawMode);

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetCelWidth() const;
    int GetCelHeight() const;
    // The cel for a time through the animation record; 0 without one.
    int GetAnimCel(int time) const;
    TRect<float> GetCelRect(int cel) const;
    TRect<float> GetCelRect(int column, int row) const;
    // The cel for the time in a vertical strip (fewer than 2 columns) or else
    // a horizontal one.
    TRect<float> GetAnimCelRect(int time) const;

    // A number no other image of the process has had: an image made where a freed one stood
    // has another, so a draw recorded from the old one is not taken for a draw from the new.
    std::uint64_t GetSerial() const { return mSerial; }

    const ImageAnimRecord* GetAnimRecord() const { return mAnimRecord.get(); }
    // Takes over the record (null removes it).
    void SetAnimRecord(std::unique_ptr<ImageAnimRecord> record) { mAnimRecord = std::move(record); }

    bool mDrawn = false;
    std::string mName;
    int mWidth = 0;
    int mHeight = 0;
    int mNumRows = 1;
    int mNumCols = 1;

protected:
    std::unique_ptr<ImageAnimRecord> mAnimRecord;

private:
    std::uint64_t mSerial;
};

} // namespace Plox
