/*
 * Forms the base of the pictures drawn from and into, with most primitives left as empty bodies
 * for a subclass to override. DrawRect and FillSpans are built on the virtual FillRect, so a class
 * that overrides that one gets outlines and span lists as well. The cel methods divide the picture
 * by its columns and rows and turn a cel number or an animation time into a source rectangle. Each
 * image, copies included, takes a serial from a shared counter when it is made.
 */
#include "framework/graphics/Image.h"

#include <atomic>

namespace Plox
{

namespace
{
std::uint64_t NextImageSerial()
{
    // Relaxed order is enough, since the counter guards no other data and only the uniqueness of
    // the number matters.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

Image::Image() : mSerial(NextImageSerial()) {}

Image::Image(const Image& other)
    : mWidth(other.mWidth), mHeight(other.mHeight), mNumRows(other.mNumRows), mNumCols(other.mNumCols),
      mAnimRecord(other.mAnimRecord ? std::make_unique<ImageAnimRecord>(*other.mAnimRecord) : nullptr),
      mSerial(NextImageSerial())
{
}

Image::~Image() = default;

bool Image::FillPolygon3D(const TPoint<float>*, int, const TRect<float>&, const Color&, int, int, int, bool)
{
    // False sends the polygon fills on to their scan-converted spans.
    return false;
}

void Image::FillRect(const TRect<float>&, const Color&, int) {}

void Image::DrawRect(const TRect<float>& rect, const Color& color, int drawMode)
{
    const float x = rect.mX;
    const float y = rect.mY;
    const float w = rect.mWidth;
    const float h = rect.mHeight;
    // The outline spans w + 1 by h + 1 pixels. The sides leave out the corner rows so that the
    // corners are not drawn twice: for (0, 0, 4, 3), rows 0 and 3 run from x 0 to 4 and the sides
    // take rows 1 and 2.
    FillRect(TRect<float>(x, y, w + 1, 1), color, drawMode);
    FillRect(TRect<float>(x, y + h, w + 1, 1), color, drawMode);
    FillRect(TRect<float>(x, y + 1, 1, h - 1), color, drawMode);
    FillRect(TRect<float>(x + w, y + 1, 1, h - 1), color, drawMode);
}

void Image::ClearRect(const TRect<float>&) {}

void Image::DrawLine(double, double, double, double, const Color&, int) {}

void Image::DrawSmoothLine(double, double, double, double, const Color&, int) {}

void Image::FillSpans(const ImageSpan* spans, int count, const Color& color, int drawMode)
{
    for (int i = 0; i < count; ++i)
    {
        FillRect(TRect<float>(float(spans[i].mX), float(spans[i].mY), float(spans[i].mWidth), 1.0f), color,
                 drawMode);
    }
}

// Nothing falls back to FillSpans here, so a smooth fill that reaches its spans shows only on a
// target that overrides this.
void Image::FillSpansWithCoverage(const ImageSpan*, int, const Color&, int, const std::uint8_t*, int, int,
                                  int, int)
{
}

void Image::Blit(Image*, int, int, const TRect<float>&, const Color&, int) {}

void Image::CopyAtFloat(Image*, float, float, const TRect<float>&, const TRect<float>&, const Color&, int) {}

void Image::CopyTurned(Image*, float, float, const TRect<float>&, const TRect<float>&, const Color&, int,
                       double, float, float)
{
}

void Image::CopyScaled(Image*, const TRect<float>&, const TRect<float>&, const TRect<float>&, const Color&,
                       int, bool)
{
}

void Image::CopyWithMatrix(Image*, float, float, const PloxMatrix3&, const TRect<float>&, const Color&, int,
                           const TRect<float>&, bool)
{
}

void Image::CopyTexturedTriangles(Image*, const TexturedTriangle*, int, const TRect<float>&, const Color&,
                                  int, float, float, bool)
{
}

void Image::CopyFlipped(Image*, int, int, const TRect<float>&, const Color&, int) {}

void Image::CopyScaledFlipped(Image*, const TRect<float>&, const TRect<float>&, const TRect<float>&,
                              const Color&, int)
{
}

int Image::GetCelWidth() const
{
    return mNumCols != 0 ? mWidth / mNumCols : 0;
}

int Image::GetCelHeight() const
{
    return mNumRows != 0 ? mHeight / mNumRows : 0;
}

int Image::GetAnimCel(int time) const
{
    return mAnimRecord ? mAnimRecord->GetCel(time) : 0;
}

TRect<float> Image::GetCelRect(int cel) const
{
    // A column count of 0 would divide by zero and is read as 1. In a picture 100 wide with 4
    // columns, cel 6 is column 2 of row 1, so x is 50.
    const int columns = mNumCols != 0 ? mNumCols : 1;
    const int w = GetCelWidth();
    const int h = GetCelHeight();
    return TRect<float>(float(w * (cel % columns)), float(h * (cel / columns)), float(w), float(h));
}

TRect<float> Image::GetCelRect(int column, int row) const
{
    const int w = GetCelWidth();
    const int h = GetCelHeight();
    return TRect<float>(float(column * w), float(row * h), float(w), float(h));
}

TRect<float> Image::GetAnimCelRect(int time) const
{
    const int n = GetAnimCel(time);
    if (mNumCols < 2)
    {
        const int h = GetCelHeight();
        return TRect<float>(0.0f, float(n * h), float(mWidth), float(h));
    }
    const int w = GetCelWidth();
    return TRect<float>(float(n * w), 0.0f, float(w), float(mHeight));
}

} // namespace Plox
