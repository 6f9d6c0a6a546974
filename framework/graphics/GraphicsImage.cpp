// The image draws of the drawing context: plain, scaled, cel, mirrored,
// stretched, float-position, rotated, matrix, triangle, boxed and transformed.
#include "framework/graphics/DrawnPictureLog.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/PaintCovers.h"
#include "framework/graphics/PixelBlend.h"

#include <algorithm>
#include <cmath>

namespace Plox
{

namespace
{

// Tells a living drawn-picture log (DrawnPictureLog.h) of a picture drawn, `destination` in the
// target's pixels.
void NotePicture(const Image* target, const std::string& name, const Color& tint, const TRect<float>& clip,
                 const TRect<float>& source, const TRect<float>& destination, bool mirrored = false,
                 bool turned = false, const TRect<float>* turnedBounds = nullptr, float turn = 0.0f)
{
    // Checked before anything is built, so callers may report each draw unconditionally: with no
    // log listening, or a tint of alpha 0, the name and rectangles are not even copied.
    if (!DrawnPictureLog::IsActive() || tint.mAlpha == 0)
        return;
    DrawnPicture drawn;
    drawn.name = name;
    drawn.source = source;
    drawn.destination = destination;
    drawn.clip = clip;
    drawn.mirrored = mirrored;
    drawn.turned = turned;
    drawn.turn = turn;
    // The turned box counts only when `turned` is true. A rotation by angle zero or an upright
    // matrix also passes a box, but is recorded with its plain destination as bounds.
    drawn.bounds = turned && turnedBounds != nullptr ? *turnedBounds : destination;
    DrawnPictureLog::Note(target, drawn);
}

} // namespace

// Draws at whole pixels: the offset is added, the result truncated, and then either a plain blit
// or, under zoom, a scaled copy is made. Most of the simpler draws below end here, so a change to
// the rounding moves cels, box tiles and untransformed pictures alike.
void Graphics::DrawImageRegion(Image* image, float x, float y, const TRect<float>& source)
{
    if (image == nullptr)
    {
        return;
    }
    // A source reaching outside the image by any amount drops the whole draw; it is not trimmed to
    // fit. An empty source passes this test, and the unzoomed path then stops at its own size
    // check.
    if (source.mX + source.mWidth > float(image->GetWidth()) ||
        source.mY + source.mHeight > float(image->GetHeight()) || source.mX < 0 || source.mY < 0 ||
        source.mWidth < 0 || source.mHeight < 0)
    {
        return;
    }
    // Truncation goes towards zero and comes after the offset is added: 10.7 becomes 10, while
    // -0.5 becomes 0 and not -1.
    const float ix = std::trunc(x + mfOffsetX);
    const float iy = std::trunc(y + mfOffsetY);
    if (mfZoomX == 1.0f && mfZoomY == 1.0f)
    {
        // The log gets the uncut destination with the clip beside it, and is told once, outside
        // the lambda. Inside, it would be told again for every clip part.
        NotePicture(mpTarget, image->mName, TintColor(), mClipArea, source, TRect<float>(ix, iy, source.mWidth, source.mHeight));
        // The lambda reads mClipArea when it runs, not beforehand, so each run cuts against the
        // clip in force at that moment. Working out the intersection outside would freeze it to
        // one clip for all parts.
        DrawInClipParts(
            [&]
            {
                const TRect<float> clipped =
                    TRect<float>(ix, iy, source.mWidth, source.mHeight).Intersection(mClipArea);
                if (clipped.mWidth > 0 && clipped.mHeight > 0)
                {
                    // Moves the source by as much as the clip took off the left and top. With ix =
                    // 10, a clip starting at 14 and source.mX = 32, the cut starts at 36 and is 4
                    // narrower, so the visible texels stay where they were.
                    const TRect<float> cut(source.mX + clipped.mX - ix, source.mY + clipped.mY - iy,
                                           clipped.mWidth, clipped.mHeight);
                    mpTarget->Blit(image, TruncateToInt(clipped.mX), TruncateToInt(clipped.mY), cut, TintColor(),
                                   miDrawMode);
                }
            });
        return;
    }
    // Zooms about the origin, flooring the position and rounding the size up, so neighbouring
    // tiles leave no gap. With zoom 1.5 and origin 100, a 15 wide tile at 111 lands at floor(16.5)
    // + 100 = 116 with width 23; the next, at 126, lands at 139, just where the first ends. Other
    // positions may overlap by a pixel.
    const TRect<float> destination(std::floor((ix - mfZoomOriginX) * mfZoomX) + mfZoomOriginX,
                                   std::floor((iy - mfZoomOriginY) * mfZoomY) + mfZoomOriginY,
                                   std::ceil(source.mWidth * mfZoomX), std::ceil(source.mHeight * mfZoomY));
    NotePicture(mpTarget, image->mName, TintColor(), mClipArea, source, destination);
    DrawInClipParts(
        [&] { mpTarget->CopyScaled(image, destination, source, mClipArea, TintColor(), miDrawMode, mbQuickStretch); });
}

void Graphics::DrawImageRegion(Image* image, int x, int y, const TRect<int>& source)
{
    DrawImageRegion(
        image, float(x), float(y),
        TRect<float>(float(source.mX), float(source.mY), float(source.mWidth), float(source.mHeight)));
}

// Does for the whole image what DrawImageRegion does for a part. The source starts at (0, 0) and
// cannot leave the image, so the bounds test is not needed.
void Graphics::PaintImage(Image* image, int x, int y)
{
    if (image == nullptr)
    {
        return;
    }
    // The zoomed case passes on x and y as they came: DrawImageRegion adds the offset itself, and
    // adding it here as well would count it twice.
    if (mfZoomX != 1.0f || mfZoomY != 1.0f)
    {
        DrawImageRegion(image, float(x), float(y), WholeImage(image));
        return;
    }
    const float ix = std::trunc(float(x) + mfOffsetX);
    const float iy = std::trunc(float(y) + mfOffsetY);
    NotePicture(mpTarget, image->mName, TintColor(), mClipArea, WholeImage(image),
                     TRect<float>(ix, iy, float(image->GetWidth()), float(image->GetHeight())));
    DrawInClipParts(
        [&]
        {
            const TRect<float> clipped =
                TRect<float>(ix, iy, float(image->GetWidth()), float(image->GetHeight())).Intersection(mClipArea);
            if (clipped.mWidth > 0 && clipped.mHeight > 0)
            {
                const TRect<float> cut(clipped.mX - ix, clipped.mY - iy, clipped.mWidth, clipped.mHeight);
                mpTarget->Blit(image, TruncateToInt(clipped.mX), TruncateToInt(clipped.mY), cut, TintColor(),
                               miDrawMode);
            }
        });
}

// A column or row outside the image's grid draws nothing; it neither wraps nor clamps.
void Graphics::PaintImageCell(Image* image, int x, int y, int column, int row)
{
    if (image == nullptr || column < 0 || row < 0 || row >= image->mNumRows || column >= image->mNumCols)
    {
        return;
    }
    DrawImageRegion(image, float(x), float(y), image->GetCelRect(column, row));
}

// Counts cels along each row, then down: with 4 columns, index 6 is column 2, row 1. A negative
// index gives a negative column or row (-1 gives column -1, -4 gives row -1), which the other
// overload rejects, as it does an index past the last row.
void Graphics::PaintImageCell(Image* image, int x, int y, int index)
{
    // The column count divides below, so zero must be turned away here.
    if (image == nullptr || image->mNumCols <= 0)
    {
        return;
    }
    PaintImageCell(image, x, y, index % image->mNumCols, index / image->mNumCols);
}

// The time is turned into a cel index by the image itself; the index overload then splits it into
// column and row and checks the range.
void Graphics::PaintImageAnimFrame(Image* image, int x, int y, int time)
{
    if (image != nullptr)
    {
        PaintImageCell(image, x, y, image->GetAnimCel(time));
    }
}

void Graphics::DrawImageCelStretched(Image* image, const TRect<float>& destination, int column, int row)
{
    if (image == nullptr || column < 0 || row < 0 || row >= image->mNumRows || column >= image->mNumCols)
    {
        return;
    }
    DrawImageRegionStretched(image, destination, image->GetCelRect(column, row));
}

// Splits the index as PaintImageCell does, and leaves the range check to the column and row
// overload.
void Graphics::DrawImageCelStretched(Image* image, const TRect<float>& destination, int index)
{
    if (image == nullptr || image->mNumCols <= 0)
    {
        return;
    }
    DrawImageCelStretched(image, destination, index % image->mNumCols, index / image->mNumCols);
}

// Without mirroring this is exactly DrawImageRegion. The mirrored branch places the part at
// truncated whole pixels too, so flipping a picture does not shift it.
void Graphics::DrawImageRegionMirror(Image* image, int x, int y, const TRect<float>& source, bool mirror)
{
    if (!mirror)
    {
        DrawImageRegion(image, float(x), float(y), source);
        return;
    }
    if (image == nullptr || source.mX + source.mWidth > float(image->GetWidth()) ||
        source.mY + source.mHeight > float(image->GetHeight()))
    {
        return;
    }
    const TRect<float> destination(std::trunc(float(x) + mfOffsetX), std::trunc(float(y) + mfOffsetY),
                                   source.mWidth, source.mHeight);
    NotePicture(mpTarget, image->mName, TintColor(), mClipArea, source, destination, true);
    DrawInClipParts(
        [&]
        {
            const TRect<float> clipped = destination.Intersection(mClipArea);
            // Mirroring swaps the sides: what the clip hides on the left of the destination comes
            // from the right of the source. For a part 20 wide at source.mX = 0, hiding 5 on the
            // left gives 5 - 5 = 0, so the cut keeps columns 0 to 14; hiding 5 on the right gives
            // 5 - 0 = 5, so it keeps 5 to 19. The vertical cut is the plain one.
            const TRect<float> cut(source.mX + std::trunc(source.mWidth - clipped.mWidth) -
                                       std::trunc(clipped.mX - destination.mX),
                                   source.mY + clipped.mY - destination.mY, clipped.mWidth, clipped.mHeight);
            if (cut.mWidth > 0 && cut.mHeight > 0)
            {
                mpTarget->CopyFlipped(image, TruncateToInt(clipped.mX), TruncateToInt(clipped.mY), cut,
                                      TintColor(), miDrawMode);
            }
        });
}

void Graphics::PaintImageFlipped(Image* image, int x, int y, bool mirror)
{
    if (image != nullptr)
    {
        DrawImageRegionMirror(image, x, y, WholeImage(image), mirror);
    }
}

void Graphics::DrawImageStretched(Image* image, int x, int y, int w, int h)
{
    if (image != nullptr)
    {
        DrawImageRegionStretched(image, TRect<float>(float(x), float(y), float(w), float(h)),
                                 WholeImage(image));
    }
}

// Moves the destination by the offset without rounding, so fractions reach the copy. Source and
// destination are passed uncut, with the clip beside them: trimming one here without the other
// would change the scale between them.
void Graphics::DrawImageRegionStretched(Image* image, const TRect<float>& destination,
                                        const TRect<float>& source)
{
    if (image == nullptr)
    {
        return;
    }
    const TRect<float> moved(destination.mX + mfOffsetX, destination.mY + mfOffsetY, destination.mWidth,
                             destination.mHeight);
    NotePicture(mpTarget, image->mName, TintColor(), mClipArea, source, moved);
    DrawInClipParts(
        [&] { mpTarget->CopyScaled(image, moved, source, mClipArea, TintColor(), miDrawMode, mbQuickStretch); });
}

// The unmirrored case is handed over before the offset is added, since DrawImageRegionStretched
// adds it. The quick stretch setting has a say in that case only; the flipped copy does not take
// it.
void Graphics::DrawImageRegionStretchedMirror(Image* image, const TRect<float>& destination,
                                              const TRect<float>& source, bool mirror)
{
    if (image == nullptr)
    {
        return;
    }
    if (!mirror)
    {
        DrawImageRegionStretched(image, destination, source);
        return;
    }
    const TRect<float> moved(destination.mX + mfOffsetX, destination.mY + mfOffsetY, destination.mWidth,
                             destination.mHeight);
    NotePicture(mpTarget, image->mName, TintColor(), mClipArea, source, moved, true);
    DrawInClipParts([&] { mpTarget->CopyScaledFlipped(image, moved, source, mClipArea, TintColor(), miDrawMode); });
}

void Graphics::PaintImageAtFloat(Image* image, float x, float y)
{
    if (image != nullptr)
    {
        DrawImageRegionF(image, x, y, WholeImage(image));
    }
}

// Unlike DrawImageRegion, this keeps the fraction of the position, so a slowly moving picture need
// not jump from pixel to pixel. The clip is left to the copy.
void Graphics::DrawImageRegionF(Image* image, float x, float y, const TRect<float>& source)
{
    if (image != nullptr)
    {
        NotePicture(mpTarget, image->mName, TintColor(), mClipArea, source, TRect<float>(x + mfOffsetX, y + mfOffsetY, source.mWidth, source.mHeight));
        DrawInClipParts(
            [&]
            {
                mpTarget->CopyAtFloat(image, x + mfOffsetX, y + mfOffsetY, source, mClipArea, TintColor(),
                                      miDrawMode);
            });
    }
}

// The angle is in radians. (x, y) is where the part's top left would lie unturned, and the centre
// is measured from that corner, so the pivot sits at (x + centreX, y + centreY) plus the offset. A
// null source means the whole image.
void Graphics::DrawImageRotatedCenterF(Image* image, float x, float y, double angle, float centreX,
                                       float centreY, const TRect<float>* source)
{
    if (image == nullptr)
    {
        return;
    }
    const TRect<float> part = source != nullptr ? *source : WholeImage(image);
    // The bounds are worked out for the log alone, so the work is skipped when no log is active.
    if (DrawnPictureLog::IsActive())
    {
        TRect<double> turned;
        // A clip this large stands for no clip, so the box comes back whole. The real clip goes
        // into the record separately.
        const float huge = 1.0e7f;
        MemoryImage::GetRotatedBounds(x + mfOffsetX, y + mfOffsetY, part, TRect<float>(-huge, -huge, 2 * huge, 2 * huge),
                                      angle, centreX, centreY, turned);
        const TRect<float> bounds(float(turned.mX), float(turned.mY), float(turned.mWidth), float(turned.mHeight));
        // The copy takes the picture's top towards (-sin, -cos) of the angle: turned clockwise by
        // minus the angle.
        float turn = float(-angle * 180.0 / 3.14159265358979323846);
        // Brings the turn into 0 to 360 degrees: an angle of a quarter circle gives -90, whose
        // floor(-0.25) is -1, so 360 is added to make 270.
        turn -= 360.0f * std::floor(turn / 360.0f);
        // The remainder makes a full circle count as not turned, just like angle 0, and the plain
        // rectangle is then recorded as the bounds.
        NotePicture(mpTarget, image->mName, TintColor(), mClipArea, part,
                    TRect<float>(x + mfOffsetX, y + mfOffsetY, part.mWidth, part.mHeight), false,
                    std::remainder(angle, 2 * 3.14159265358979323846) != 0.0, &bounds, turn);
    }
    DrawInClipParts(
        [&]
        {
            mpTarget->CopyTurned(image, x + mfOffsetX, y + mfOffsetY, part, mClipArea, TintColor(), miDrawMode,
                                 angle, centreX, centreY);
        });
}

void Graphics::DrawImageRotatedCenter(Image* image, int x, int y, double angle, int centreX, int centreY,
                                      const TRect<float>* source)
{
    DrawImageRotatedCenterF(image, float(x), float(y), angle, float(centreX), float(centreY), source);
}

// Turns about the middle of the part, rounded down to a whole pixel: a picture 15 wide turns about
// column 7. Both branches round alike, so passing the whole image as the source gives the same
// pivot as passing null.
void Graphics::PaintImageTurned(Image* image, int x, int y, double angle, const TRect<float>* source)
{
    if (image == nullptr)
    {
        return;
    }
    if (source != nullptr)
    {
        DrawImageRotatedCenter(image, x, y, angle, TruncateToInt(source->mWidth * 0.5f),
                               TruncateToInt(source->mHeight * 0.5f), source);
        return;
    }
    DrawImageRotatedCenter(image, x, y, angle, image->GetWidth() / 2, image->GetHeight() / 2, nullptr);
}

// The float counterpart keeps the exact middle, 7.5 for a picture 15 wide. The original source
// pointer is passed on, so null still means the whole image further down.
void Graphics::PaintImageTurnedAtFloat(Image* image, float x, float y, double angle,
                                       const TRect<float>* source)
{
    if (image == nullptr)
    {
        return;
    }
    const TRect<float> whole = WholeImage(image);
    const TRect<float>& used = source != nullptr ? *source : whole;
    DrawImageRotatedCenterF(image, x, y, angle, used.mWidth * 0.5f, used.mHeight * 0.5f, source);
}

void Graphics::PaintImageWithMatrix(Image* image, const PloxMatrix3& matrix, float x, float y)
{
    if (image != nullptr)
    {
        DrawImageRegionMatrix(image, matrix, WholeImage(image), x, y);
    }
}

// Logs the picture from its mapped corners, then draws it through CopyWithMatrixOutsideCovers for
// each clip part that may be touched. The matrix works about the part's middle, so x and y place
// that middle, not the top left corner.
void Graphics::DrawImageRegionMatrix(Image* image, const PloxMatrix3& matrix, const TRect<float>& source,
                                     float x, float y)
{
    if (image != nullptr)
    {
        if (DrawnPictureLog::IsActive())
        {
            // The part's middle lands where the matrix takes (0, 0); its corners are half its size
            // away. A matrix that keeps the edges upright only moves, scales or mirrors.
            const auto corner = [&](float cx, float cy)
            { return matrix.TransformVector(PloxVector3(cx * source.mWidth / 2, cy * source.mHeight / 2, 1.0f)); };
            // The corners are mapped with a third component of 1, so the matrix's own translation
            // is included; x, y and the offset are added afterwards.
            const PloxVector3 topLeft = corner(-1, -1);
            const PloxVector3 topRight = corner(1, -1);
            const PloxVector3 bottomLeft = corner(-1, 1);
            const bool upright = std::fabs(topRight.y - topLeft.y) < 0.01f &&
                                 std::fabs(bottomLeft.x - topLeft.x) < 0.01f && bottomLeft.y > topLeft.y;
            // Left uses the smaller x because mirroring swaps the two top corners. For an identity
            // matrix, a 32 wide part and x = 100 with no offset, left is -16 + 100 - 0.5 = 83.5.
            // This rectangle describes the picture only when it is upright; otherwise the bounds
            // below do.
            const TRect<float> landed(std::min(topLeft.x, topRight.x) + x + mfOffsetX - 0.5f,
                                      topLeft.y + y + mfOffsetY - 0.5f, std::fabs(topRight.x - topLeft.x),
                                      bottomLeft.y - topLeft.y);
            const PloxVector3 bottomRight = corner(1, 1);
            // Once turned, any of the four corners can be the outermost on a side, so all four are
            // compared.
            const float left = std::min({topLeft.x, topRight.x, bottomLeft.x, bottomRight.x});
            const float top = std::min({topLeft.y, topRight.y, bottomLeft.y, bottomRight.y});
            const float right = std::max({topLeft.x, topRight.x, bottomLeft.x, bottomRight.x});
            const float bottom = std::max({topLeft.y, topRight.y, bottomLeft.y, bottomRight.y});
            const TRect<float> bounds(left + x + mfOffsetX - 0.5f, top + y + mfOffsetY - 0.5f, right - left,
                                      bottom - top);
            // Where the picture's top points: from its lower left corner to its upper left one.
            float turn = float(std::atan2(topLeft.x - bottomLeft.x, bottomLeft.y - topLeft.y) * 180.0 / 3.14159265358979323846);
            // atan2 gives -180 to 180, so a negative turn is wrapped. A top pointing right gives
            // 90; one pointing left gives -90, stored as 270.
            if (turn < 0.0f)
                turn += 360.0f;
            // A picture flipped top to bottom fails the upright test, since its left edge then
            // runs upwards, so it is recorded as turned and not as mirrored. The mirrored flag
            // compares just the two top corners.
            NotePicture(mpTarget, image->mName, TintColor(), mClipArea, source, landed, topRight.x < topLeft.x,
                        !upright, &bounds, turn);
        }
        // Drawn part by part: the parts the copy cannot reach, and those in its clear middle, are
        // left out.
        TRect<int> reach;
        TRect<int> untouched;
        const bool reachKnown =
            mpClipParts != nullptr && MatrixCopyReach(matrix, source, x + mfOffsetX, y + mfOffsetY, reach);
        // The clear middle is asked for only once the reach is known. Otherwise `untouched` must
        // stay empty, which below means that no part is skipped on its account.
        if (reachKnown)
        {
            untouched = MatrixCopyUntouched(image, matrix, source, x + mfOffsetX, y + mfOffsetY, miDrawMode);
        }
        // Null for either box means nothing is known and no part may be skipped for it. Culling
        // parts this way changes the work done, not the pixels.
        DrawInClipParts([&] { CopyWithMatrixOutsideCovers(image, matrix, source, x, y); },
                        reachKnown ? &reach : nullptr, untouched.mWidth > 0 ? &untouched : nullptr);
    }
}

// Makes one matrix copy but leaves out pixels that later covers will overwrite. There are three
// outcomes: no copy when all is covered, one copy per uncovered piece, or one ordinary copy.
// Whenever a condition for culling is in doubt, it takes the ordinary copy, which gives the right
// picture at greater cost.
void Graphics::CopyWithMatrixOutsideCovers(Image* image, const PloxMatrix3& matrix, const TRect<float>& source,
                                           float x, float y)
{
    const float px = x + mfOffsetX;
    const float py = y + mfOffsetY;
    // A matrix with a third row other than (0, 0, 1) is taken otherwise by each target's copy.
    const bool affine = matrix.m[2][0] == 0.0f && matrix.m[2][1] == 0.0f && matrix.m[2][2] == 1.0f;
    // A copy made part by part is culled as the whole would be: the covers still to come are
    // drawn part by part too, each over what it overwrites in the part.
    const TRect<float>& wholeClip = mpClipAroundParts != nullptr ? *mpClipAroundParts : mClipArea;
    if (mpCovers == nullptr || !affine || mbOn3D || IsImage3D(mpTarget) ||
        !mpCovers->Culls(mpTarget, mfOffsetX, mfOffsetY, wholeClip))
    {
        mpTarget->CopyWithMatrix(image, px, py, matrix, mClipArea, TintColor(), miDrawMode, source,
                                 mbSmoothSampling);
        return;
    }
    // The pixels the copy can write: exactly its rectangle when its placement is exact, else a
    // box a pixel wider than its corners all round.
    TRect<int> area;
    // Smooth sampling rules out exact placement, and the test then stops before ExactPlacement
    // runs. `area` is filled by MatrixCopyReach in that case; if that fails too, the pixels
    // written are unknown and nothing can be culled.
    const bool exact = !mbSmoothSampling && ExactPlacement(matrix, source, px, py, area);
    if (!exact && !MatrixCopyReach(matrix, source, px, py, area))
    {
        mpTarget->CopyWithMatrix(image, px, py, matrix, mClipArea, TintColor(), miDrawMode, source,
                                 mbSmoothSampling);
        return;
    }
    // Cut to the clip and the target, so that uncovered pixels the copy could not write anyway do
    // not keep it from being skipped.
    area = area.Intersection(RasterClip(mClipArea))
               .Intersection(TRect<int>(0, 0, mpTarget->GetWidth(), mpTarget->GetHeight()));
    std::vector<TRect<int>> pieces;
    const bool split = mpCovers->Uncovered(area, pieces);
    // A true result with no pieces means fully covered, whereas false means no split was made and
    // the copy must be drawn whole. Testing for emptiness alone would drop visible pictures. As no
    // copy runs on this path, the image is marked as drawn by hand.
    if (split && pieces.empty())
    {
        // Every pixel it could write is overwritten later in this draw.
        image->mDrawn = true;
        return;
    }
    // Only an exactly placed copy is drawn in parts: each part then takes the very texels it
    // takes when drawn whole.
    if (!split || !exact || (pieces.size() == 1 && pieces[0] == area))
    {
        // A single piece equal to the area would save nothing, so it takes the ordinary copy as
        // well.
        mpTarget->CopyWithMatrix(image, px, py, matrix, mClipArea, TintColor(), miDrawMode, source,
                                 mbSmoothSampling);
        return;
    }
    // Matrix, position and source stay the same for each piece and only the clip changes. The
    // pieces come from an area already cut to mClipArea, so they can stand in for it. They must
    // not overlap, or a translucent picture would be blended twice there.
    for (const TRect<int>& piece : pieces)
    {
        const TRect<float> pieceClip(float(piece.mX), float(piece.mY), float(piece.mWidth), float(piece.mHeight));
        mpTarget->CopyWithMatrix(image, px, py, matrix, pieceClip, TintColor(), miDrawMode, source,
                                 mbSmoothSampling);
    }
}

// The array parameter is really a pointer, so the caller must supply three vertices; they are
// copied into one triangle for the batch call.
void Graphics::DrawTriangleTex(Image* image, const TexturedVertex vertices[3])
{
    TexturedTriangle triangle;
    for (int k = 0; k < 3; ++k)
    {
        triangle.mVertices[k] = vertices[k];
    }
    DrawTrianglesTex(image, &triangle, 1);
}

// The offset goes to the copy as arguments, leaving the caller's vertices untouched. Triangle
// draws are not reported to the drawn-picture log.
void Graphics::DrawTrianglesTex(Image* image, const TexturedTriangle* triangles, int count)
{
    if (image != nullptr)
    {
        DrawInClipParts(
            [&]
            {
                mpTarget->CopyTexturedTriangles(image, triangles, count, mClipArea, TintColor(), miDrawMode,
                                                mfOffsetX, mfOffsetY, mbSmoothSampling);
            });
    }
}

// Draws a frame from a source cut three by three: corners keep their size, while edges and centre
// are repeated to fill the destination. A source 32 wide gives corners of 10 and a middle of 12.
// The negated comparisons also turn away a NaN size.
void Graphics::PaintImageBoxed(const TRect<float>& source, const TRect<float>& destination, Image* image)
{
    if (image == nullptr || !(source.mWidth > 0) || !(source.mHeight > 0))
    {
        return;
    }
    const float cw = std::trunc(source.mWidth / 3);
    const float ch = std::trunc(source.mHeight / 3);
    const float sx = std::trunc(source.mX);
    const float sy = std::trunc(source.mY);
    // The middle takes what division by three leaves over, so a width of 32 splits into 10, 12 and
    // 10 with no column lost.
    const float mw = std::trunc(source.mWidth - 2 * cw);
    const float mh = std::trunc(source.mHeight - 2 * ch);
    const float dx = destination.mX;
    const float dy = destination.mY;
    const float dw = destination.mWidth;
    const float dh = destination.mHeight;

    // The corners are drawn under the caller's clip. If the destination is narrower than two
    // corners they overlap, the right one over the left; the span is then negative and the tiling
    // loops do not run.
    DrawImageRegion(image, dx, dy, TRect<float>(sx, sy, cw, ch));
    DrawImageRegion(image, dx + dw - cw, dy, TRect<float>(sx + cw + mw, sy, cw, ch));
    DrawImageRegion(image, dx, dy + dh - ch, TRect<float>(sx, sy + ch + mh, cw, ch));
    DrawImageRegion(image, dx + dw - cw, dy + dh - ch, TRect<float>(sx + cw + mw, sy + ch + mh, cw, ch));

    // Edges and centre are tiled; a middle band narrower than a pixel has no
    // tiles (and would never cover the span).
    const float spanX = dw - 2 * cw;
    const float spanY = dh - 2 * ch;
    if (mw >= 1)
    {
        // The clip is narrowed on a copy of the context, so this one keeps its own for the bands
        // that follow. The narrowed clip also trims the last tile: a destination 100 wide with
        // corners of 10 has a span of 80, tiles of 12 start at 0 to 72, and the seventh shows just
        // 8 pixels.
        Graphics band(*this);
        band.IntersectClipArea(TRect<float>(dx + cw, dy, spanX, dh));
        for (int i = 0; float(i) * mw < spanX; ++i)
        {
            const float tx = dx + cw + float(i) * mw;
            band.DrawImageRegion(image, tx, dy, TRect<float>(sx + cw, sy, mw, ch));
            band.DrawImageRegion(image, tx, dy + dh - ch, TRect<float>(sx + cw, sy + ch + mh, mw, ch));
        }
    }
    if (mh >= 1)
    {
        // The side edges are clipped between the top and bottom corners, so the last row of tiles
        // cannot run over the lower corners.
        Graphics band(*this);
        band.IntersectClipArea(TRect<float>(dx, dy + ch, dw, spanY));
        for (int j = 0; float(j) * mh < spanY; ++j)
        {
            const float ty = dy + ch + float(j) * mh;
            band.DrawImageRegion(image, dx, ty, TRect<float>(sx, sy + ch, cw, mh));
            band.DrawImageRegion(image, dx + dw - cw, ty, TRect<float>(sx + cw + mw, sy + ch, cw, mh));
        }
    }
    // The centre needs tiles in both directions; a step of zero in either would keep its loop from
    // ending.
    if (mw >= 1 && mh >= 1)
    {
        Graphics centre(*this);
        centre.IntersectClipArea(TRect<float>(dx + cw, dy + ch, spanX, spanY));
        for (int j = 0; float(j) * mh < spanY; ++j)
        {
            for (int i = 0; float(i) * mw < spanX; ++i)
            {
                centre.DrawImageRegion(image, dx + cw + float(i) * mw, dy + ch + float(j) * mh,
                                       TRect<float>(sx + cw, sy + ch, mw, mh));
            }
        }
    }
}

void Graphics::PaintImageBoxed(const TRect<float>& destination, Image* image)
{
    if (image != nullptr)
    {
        PaintImageBoxed(WholeImage(image), destination, image);
    }
}

void Graphics::PaintImageWithTransform(Image* image, const DrawTransform& transform, float x, float y)
{
    if (image != nullptr)
    {
        DrawImageTransformHelper(image, transform, WholeImage(image), x, y, false);
    }
}

// No null check is needed here, as the helper makes it; the overloads without a source check first
// because they ask for the whole image's rectangle.
void Graphics::PaintImageWithTransform(Image* image, const DrawTransform& transform,
                                       const TRect<float>& source, float x, float y)
{
    DrawImageTransformHelper(image, transform, source, x, y, false);
}

void Graphics::PaintImageWithTransformAtFloat(Image* image, const DrawTransform& transform, float x, float y)
{
    if (image != nullptr)
    {
        DrawImageTransformHelper(image, transform, WholeImage(image), x, y, true);
    }
}

void Graphics::PaintImageWithTransformAtFloat(Image* image, const DrawTransform& transform,
                                              const TRect<float>& source, float x, float y)
{
    DrawImageTransformHelper(image, transform, source, x, y, true);
}

// Picks the draw by the transform's flags, in order: matrix, turned, scaled, then a plain move.
// The order matters, as the turned branch never reads the scale: a transform that both turns and
// scales keeps its scale only if mbComplex sends it to the matrix.
void Graphics::DrawImageTransformHelper(Image* image, const DrawTransform& transform,
                                        const TRect<float>& source, float x, float y, bool subPixel)
{
    if (image == nullptr)
    {
        return;
    }
    if (transform.mbComplex || (IsImage3D(mpTarget) && subPixel))
    {
        DrawImageRegionMatrix(image, transform.GetMatrix(), source, x, y);
        return;
    }
    const float hw = source.mWidth * 0.5f;
    const float hh = source.mHeight * 0.5f;
    const float ox = transform.mOriginX;
    const float oy = transform.mOriginY;
    const float tx = transform.mTransX;
    const float ty = transform.mTransY;
    if (transform.mbRotated)
    {
        // The origin shifts the picture about a fixed pivot. With a part 20 wide, tx + x = 100 and
        // origin 0, cx is 10 and px 90.5; with origin 4, cx is 6 and px 94.5. Either way px + cx
        // is 100.5.
        const float cx = hw - ox;
        const float cy = hh - oy;
        const float px = (tx + x) - cx + 0.5f;
        const float py = (ty + y) - cy + 0.5f;
        if (subPixel)
        {
            DrawImageRotatedCenterF(image, px, py, transform.mAngle, cx, cy, &source);
        }
        else
        {
            // Position and centre are truncated separately. The 0.5 already in px makes that round
            // to the nearest pixel for positions of zero or more: 90.7 becomes 91.2, then 91.
            DrawImageRotatedCenter(image, TruncateToInt(px), TruncateToInt(py), transform.mAngle, TruncateToInt(cx),
                                   TruncateToInt(cy), &source);
        }
        return;
    }
    if (transform.mbScaled)
    {
        const float sx = transform.mScaleX;
        const float sy = transform.mScaleY;
        // A pure left to right flip at full size needs no scaling, so it goes to the whole-pixel
        // mirror draw. The comparison is exact: a scale of -0.999 does not match.
        if (sx == -1.0f && sy == 1.0f)
        {
            DrawImageRegionMirror(image, TruncateToInt(ox + x + tx - hw + 0.5f), TruncateToInt(oy + y + ty - hh + 0.5f),
                                  source, true);
            return;
        }
        // Centres the scaled part on (tx + x, ty + y): with scale 2, a part 10 wide and a centre
        // of 100, left is 100 - 2 * 5 = 90 and the width 20.
        const TRect<float> destination(tx + x - sx * hw, ty + y - sy * hh, 2 * sx * hw, 2 * sy * hh);
        DrawImageRegionStretchedMirror(image, destination, source, sx == -1.0f);
        return;
    }
    // Steps back by half the size, because the transform places the part's middle while the draws
    // below take its top left corner.
    const float px = ox + x + tx - hw + 0.5f;
    const float py = oy + y + ty - hh + 0.5f;
    if (subPixel)
    {
        DrawImageRegionF(image, px, py, source);
    }
    else
    {
        // Truncated before the context's offset is added; DrawImageRegion then adds the offset,
        // truncates again and applies any zoom.
        DrawImageRegion(image, float(TruncateToInt(px)), float(TruncateToInt(py)), source);
    }
}

} // namespace Plox
