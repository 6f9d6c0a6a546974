#pragma once

#include "framework/base/PloxMatrix3.h"
#include "framework/graphics/TRect.h"

#include <cstddef>
#include <vector>

namespace Plox
{

class Image;

// The pixels a matrix copy of the source rectangle writes when the matrix only moves it (no
// turn, scale or mirror) and its edges keep clear of the pixels' sample points: exactly the
// returned rectangle, in target pixels, before clipping, each pixel sampling the same texel
// whatever clip the copy is cut to. A move by whole pixels is the plainest such. `x`, `y` is
// the copy's position with the context's offset added. False for every other matrix.
bool ExactPlacement(const PloxMatrix3& matrix, const TRect<float>& source, float x, float y, TRect<int>& out);

// The pixels a matrix copy of `source` placed at (px, py) can write, smooth sampling included:
// a box a pixel wider than its corners all round. False for a matrix that is not affine (the
// targets take those otherwise) or a box beyond the range of 16.16 coordinates.
bool MatrixCopyReach(const PloxMatrix3& matrix, const TRect<float>& source, float px, float py, TRect<int>& out);

// The pixels a copy of the whole of `image` that the matrix only moves, placed at (px, py) (the
// context's offset added), leaves as they are: a pixel whose every sample, smooth or not, reads
// texels of the picture's clear box (a glow's empty middle) keeps its colour in a blended draw.
// A texel is kept to spare on each side for the rasterizer's rounding. Empty where that is not
// known (another matrix or draw mode, a part of the picture, no clear box).
TRect<int> MatrixCopyUntouched(const Image* image, const PloxMatrix3& matrix, const TRect<float>& source,
                               float px, float py, int drawMode);

// The clip rectangle as the rasterizer takes it (each field cut to a whole number).
TRect<int> RasterClip(const TRect<float>& clip);

// The opaque pictures a scene's draw is certain to put down later, in draw order, each with
// the target pixels it overwrites (within the clip in force), and where the draw has got to in
// that list. A picture copy asks it which of its pixels no cover still to come overwrites, and
// copies only those. It holds for one draw into one target with one offset and clip: a copy
// made with any other is not culled.
class PaintCovers
{
public:
    PaintCovers(const Image* target, float offsetX, float offsetY, const TRect<float>& clip);

    // A cover, after every one added before; `owner` is the node that draws it.
    void Add(const void* owner, const TRect<int>& pixels);
    std::size_t GetCount() const { return mCovers.size(); }

    // Around the draw of each node's content: a node whose draw is a plain picture may be
    // culled; the draw of the next cover's node moves past that cover when it ends.
    void BeginContent(const void* owner, bool cullable);
    void EndContent();

    // True when a copy made now by a plain picture, into this target with this offset and clip,
    // may be culled: covers are still to come.
    bool Culls(const Image* target, float offsetX, float offsetY, const TRect<float>& clip) const;
    // The parts of `area` that no cover still to come overwrites, in `pieces` (empty when all
    // is covered); false when that takes more pieces than is worth it (copy the area whole).
    bool Uncovered(const TRect<int>& area, std::vector<TRect<int>>& pieces) const;

private:
    struct Cover
    {
        const void* owner;
        TRect<int> pixels;
    };

    const Image* mTarget;
    float mOffsetX;
    float mOffsetY;
    TRect<float> mClip;
    std::vector<Cover> mCovers;
    // The first cover not yet drawn; while a cover's own node draws, the one after it.
    std::size_t mNext = 0;
    bool mDrawingCover = false;
    bool mCullable = false;
};

} // namespace Plox
