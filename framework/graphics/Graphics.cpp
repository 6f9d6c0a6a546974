/*
 * Turns rectangles, lines, text and pixel blocks given in local coordinates into operations on the
 * destination image. Rectangles and lines are shifted by the translation and clipped against
 * mClipArea inside a lambda handed to DrawInClipParts, which may run it several times with a
 * different clip each time. Text goes to the font together with the clip, and pixel blocks become
 * images for DrawImageRegion. The settings all sit in the GraphicsState base, so saving and
 * restoring copies them as one value.
 */
#include "framework/graphics/Graphics.h"

#include "framework/base/KindByType.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DrawRecorder.h"
#include "framework/graphics/DrawnTextLog.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PixelBlend.h"

#include <cmath>

namespace Plox
{


Image gPlaceholderImage;

bool IsImage3D(const Image* image)
{
    // Only the display's draw surface on the 3-D path answers true; memory
    // images and other surface images are drawn in software.
    // Asked at every draw: whether the image is a surface image is worked out once per type.
    const DDImage* surfaceImage = CastByType<DDImage>(image);
    return surfaceImage != nullptr && surfaceImage->IsD3DTarget();
}

Graphics::Graphics(Image* destination)
{
    mpTarget = destination != nullptr ? destination : &gPlaceholderImage;
    mbOn3D = destination != nullptr && IsImage3D(destination);
    // Reads the target's size, so mpTarget has to be set before this call.
    ResetClipArea();
}

// Clip parts travel with the copied state; the paint covers and the pointer to the clip around the
// parts start null again.
Graphics::Graphics(const Graphics& other) : GraphicsState(other), TextDrawTarget() {}

void Graphics::Translate(int dx, int dy)
{
    mfOffsetX += float(dx);
    mfOffsetY += float(dy);
}

void Graphics::OffsetByFloat(float dx, float dy)
{
    mfOffsetX += dx;
    mfOffsetY += dy;
}

void Graphics::SetScale(float sx, float sy, float ox, float oy)
{
    mfZoomX = sx;
    mfZoomY = sy;
    // The origin is fixed in destination pixels at this moment: with a translation of 10, an ox of
    // 5 is stored as 15, and a later Translate does not move it.
    mfZoomOriginX = ox + mfOffsetX;
    mfZoomOriginY = oy + mfOffsetY;
}

void Graphics::ResetClipArea()
{
    mClipArea = TRect<float>(0.0f, 0.0f, float(mpTarget->GetWidth()), float(mpTarget->GetHeight()));
}

void Graphics::SetClipArea(int x, int y, int w, int h)
{
    // Replaces the old clip instead of narrowing it. With a translation of 10 on a target 100
    // wide, x -20 and width 50 span -10 to 40, which the intersection cuts to 0 to 40.
    mClipArea = TRect<float>(float(x) + mfOffsetX, float(y) + mfOffsetY, float(w), float(h))
                    .Intersection(
                        TRect<float>(0.0f, 0.0f, float(mpTarget->GetWidth()), float(mpTarget->GetHeight())));
}

void Graphics::SetClipArea(const TRect<float>& rect)
{
    // Fractions are dropped toward zero before the translation is added, position and size
    // separately: x 1.6 with width 2.8 becomes x 1 with width 2.
    SetClipArea(TruncateToInt(rect.mX), TruncateToInt(rect.mY), TruncateToInt(rect.mWidth), TruncateToInt(rect.mHeight));
}

void Graphics::IntersectClipArea(int x, int y, int w, int h)
{
    mClipArea =
        mClipArea.Intersection(TRect<float>(float(x) + mfOffsetX, float(y) + mfOffsetY, float(w), float(h)));
}

void Graphics::IntersectClipArea(const TRect<float>& rect)
{
    IntersectClipArea(TruncateToInt(rect.mX), TruncateToInt(rect.mY), TruncateToInt(rect.mWidth), TruncateToInt(rect.mHeight));
}

void Graphics::SaveState()
{
    // The cast keeps only the state part. The target, font and clip parts are stored as bare
    // pointers, so they must still exist when the state is restored and used.
    mSavedStates.push_back(static_cast<const GraphicsState&>(*this));
}

void Graphics::RestoreState()
{
    if (mSavedStates.empty())
    {
        return;
    }
    // Copied before the pop, which destroys the element that back() refers to.
    static_cast<GraphicsState&>(*this) = mSavedStates.back();
    mSavedStates.pop_back();
}

void Graphics::FillRect(int x, int y, int w, int h)
{
    if (mPenColor.mAlpha == 0)
    {
        return;
    }
    const TRect<float> rect(float(x) + mfOffsetX, float(y) + mfOffsetY, float(w), float(h));
    // The intersection belongs inside the lambda: mClipArea is narrowed for each part, and a
    // result worked out beforehand would ignore that.
    DrawInClipParts([&] { mpTarget->FillRect(rect.Intersection(mClipArea), mPenColor, miDrawMode); });
}

void Graphics::FillRect(const TRect<float>& rect)
{
    FillRect(TruncateToInt(rect.mX), TruncateToInt(rect.mY), TruncateToInt(rect.mWidth), TruncateToInt(rect.mHeight));
}

void Graphics::DrawRect(int x, int y, int w, int h)
{
    if (mPenColor.mAlpha == 0)
    {
        return;
    }
    const TRect<float> outline(float(x) + mfOffsetX, float(y) + mfOffsetY, float(w + 1), float(h + 1));
    DrawInClipParts(
        [&]
        {
            // The target's outline call is given no clip, so it is used only when the whole
            // outline lies inside; otherwise four one-pixel fills are made, each clipped by
            // FillRect.
            if (outline.Intersection(mClipArea) == outline)
            {
                mpTarget->DrawRect(TRect<float>(outline.mX, outline.mY, float(w), float(h)), mPenColor,
                                   miDrawMode);
                return;
            }
            // The rows take the corners and the columns leave them out, so a translucent pen does
            // not blend a corner twice. For w 4 and h 3 the rows are 5 wide at y and y + 3, and
            // the columns are 2 high from y + 1.
            FillRect(x, y, w + 1, 1);
            FillRect(x, y + h, w + 1, 1);
            FillRect(x, y + 1, 1, h - 1);
            FillRect(x + w, y + 1, 1, h - 1);
        });
}

void Graphics::DrawRect(const TRect<float>& rect)
{
    DrawRect(TruncateToInt(rect.mX), TruncateToInt(rect.mY), TruncateToInt(rect.mWidth), TruncateToInt(rect.mHeight));
}

void Graphics::ClearRect(int x, int y, int w, int h)
{
    const TRect<float> rect(float(x) + mfOffsetX, float(y) + mfOffsetY, float(w), float(h));
    DrawInClipParts([&] { mpTarget->ClearRect(rect.Intersection(mClipArea)); });
}

void Graphics::ClearRect(const TRect<float>& rect)
{
    ClearRect(TruncateToInt(rect.mX), TruncateToInt(rect.mY), TruncateToInt(rect.mWidth), TruncateToInt(rect.mHeight));
}

// Clips against left and right first, then top and bottom, ordering the ends along the axis in
// hand each time. A division is reached only when the ends lie on different sides of an edge, so
// its divisor is not zero, even for vertical or horizontal lines.
bool Graphics::ClipLine(double& x1, double& y1, double& x2, double& y2) const
{
    if (x1 > x2)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const double left = mClipArea.mX;
    const double right = double(mClipArea.mX) + double(mClipArea.mWidth);
    if (x1 < left)
    {
        if (x2 < left)
        {
            return false;
        }
        // Slides the end along the line: with left 0, a line from (-10, 0) to (10, 20) has slope
        // 1, so its start becomes (0, 10).
        y1 += (y2 - y1) / (x2 - x1) * (left - x1);
        x1 = left;
    }
    if (x2 >= right)
    {
        if (x1 >= right)
        {
            return false;
        }
        // The right edge is exclusive, so the last column is right - 1: with right 100, a line
        // from (89, 0) to (109, 20) ends at (99, 10).
        y2 += (y2 - y1) / (x2 - x1) * (right - 1 - x2);
        x2 = right - 1;
    }
    if (y1 > y2)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    const double top = mClipArea.mY;
    const double bottom = double(mClipArea.mY) + double(mClipArea.mHeight);
    if (y1 < top)
    {
        if (y2 < top)
        {
            return false;
        }
        x1 += (x2 - x1) / (y2 - y1) * (top - y1);
        y1 = top;
    }
    if (y2 >= bottom)
    {
        if (y1 >= bottom)
        {
            return false;
        }
        x2 += (x2 - x1) / (y2 - y1) * (bottom - 1 - y2);
        y2 = bottom - 1;
    }
    return true;
}

bool Graphics::PlaceLine(int x1, int y1, int x2, int y2, LineEnds& ends) const
{
    // The translation goes in before clipping because the clip rectangle is in destination pixels.
    ends = {double(x1) + mfOffsetX, double(y1) + mfOffsetY, double(x2) + mfOffsetX, double(y2) + mfOffsetY};
    return ClipLine(ends.ax, ends.ay, ends.bx, ends.by);
}

void Graphics::DrawLine(int x1, int y1, int x2, int y2)
{
    DrawInClipParts(
        [&]
        {
            // Placed afresh on each run, since clipping overwrites the ends and the next part has
            // another clip.
            LineEnds ends;
            if (PlaceLine(x1, y1, x2, y2, ends))
            {
                mpTarget->DrawLine(ends.ax, ends.ay, ends.bx, ends.by, mPenColor, miDrawMode);
            }
        });
}

bool Graphics::DrawSmoothLine(int x1, int y1, int x2, int y2)
{
    // Becomes true once a run leaves some of the line to draw, and stays true if later parts miss
    // it.
    bool drawn = false;
    DrawInClipParts(
        [&]
        {
            LineEnds ends;
            if (PlaceLine(x1, y1, x2, y2, ends))
            {
                mpTarget->DrawSmoothLine(ends.ax, ends.ay, ends.bx, ends.by, mPenColor, miDrawMode);
                drawn = true;
            }
        });
    return drawn;
}

void Graphics::DrawString(const std::wstring& text, int x, int y)
{
    if (mpFont == nullptr)
    {
        return;
    }
    const TRect<int> clip(TruncateToInt(mClipArea.mX), TruncateToInt(mClipArea.mY), TruncateToInt(mClipArea.mWidth),
                          TruncateToInt(mClipArea.mHeight));
    // x and y go in untranslated while the clip is in destination pixels; the font gets the
    // context itself, from which it can read the translation.
    mpFont->DrawString(*this, x, y, text, mPenColor, clip);
    // y is the baseline, so the noted box starts one ascent higher: y 50 with an ascent of 12
    // gives a top of 38. Testing the log first spares measuring the text when nobody listens.
    if (DrawnTextLog::IsActive() && mPenColor.mAlpha != 0)
        NoteDrawnText(text, TRect<int>(x, y - mpFont->GetAscent(), mpFont->StringWidth(text), mpFont->GetHeight()));
}

void Graphics::NoteDrawnText(const std::wstring& text, const TRect<int>& box) const
{
    DrawnTextLog::Note(mpTarget, mfOffsetX, mfOffsetY, mClipArea, text, box);
}

bool Graphics::DrawsOnSurface()
{
    if (const DrawRecorder* recorder = AsDrawRecorder(mpTarget))
    {
        return recorder->StandsForSurface();
    }
    auto* image = dynamic_cast<DDImage*>(mpTarget);
    return image != nullptr && image->GetSurface() != nullptr;
}

int Graphics::StringWidth(const std::wstring& text) const
{
    return mpFont != nullptr ? mpFont->StringWidth(text) : 0;
}

void Graphics::PaintArgbBitmap(const std::uint32_t* pixels, int width, int height, int x, int y)
{
    if (pixels == nullptr || width <= 0 || height <= 0)
    {
        return;
    }
    // On the 3-D path the renderer keeps the block as an image with its
    // textures, so text drawn again in later frames is not uploaded again.
    const auto* surfaceImage = dynamic_cast<const DDImage*>(mpTarget);
    // A null result, which a target that is no surface image also gives, falls through to the
    // recorder and then to a block made for this call alone.
    if (MemoryImage* kept =
            surfaceImage != nullptr ? surfaceImage->KeptBitmapImage(pixels, width, height) : nullptr)
    {
        DrawImageRegion(kept, float(x), float(y), WholeImage(kept));
        return;
    }
    // A paint written down keeps the block as long as the draws it wrote down.
    if (DrawRecorder* recorder = AsDrawRecorder(mpTarget))
    {
        MemoryImage* block = recorder->KeepPixels(pixels, width, height);
        DrawImageRegion(block, float(x), float(y), WholeImage(block));
        return;
    }
    MemoryImage block;
    block.SetBits(pixels, width, height, true);
    DrawImageRegion(&block, float(x), float(y), WholeImage(&block));
}

TRect<float> Graphics::WholeImage(const Image* image)
{
    return TRect<float>(0.0f, 0.0f, float(image->GetWidth()), float(image->GetHeight()));
}

} // namespace Plox
