#pragma once

#include "framework/graphics/DrawnLog.h"
#include "framework/graphics/TRect.h"

#include <string>
#include <vector>

namespace Plox
{

// A picture put on an image: the picture's name (the file it came from), the part of it drawn and
// where that part landed, all in pixels.
struct DrawnPicture
{
    std::string name;
    // The part of the picture drawn.
    TRect<float> source;
    // Where the whole part lands on the target, before the clip; meaningless when `turned`.
    TRect<float> destination;
    // The clip the draw kept to, in the target's pixels.
    TRect<float> clip;
    // Drawn mirrored left to right: the part's left edge lands on the destination's right edge.
    bool mirrored = false;
    // Drawn turned or sheared (a matrix, an angle other than none): where it lands is not kept.
    bool turned = false;
    // How far the picture's top edge is turned clockwise on the target, in degrees from 0 (upright)
    // to 360: 90 when its top faces right, 180 when it stands on its head.
    float turn = 0.0f;
    // The box round the corners of the part where it lands, before the clip: the destination of an
    // upright picture, the box round the turned corners of a turned one.
    TRect<float> bounds;
};

// While a log lives, every picture drawn onto its image is written down (drawn by the drawing
// context, axis-aligned or turned; a triangle mesh is not a picture). Logs nest; each keeps what
// lands on its own image.
class DrawnPictureLog : public DrawnLog<DrawnPicture>
{
public:
    using DrawnLog::DrawnLog;

    const std::vector<DrawnPicture>& GetPictures() const { return Records(); }

    // A picture drawn onto `target`, written down by every log of the target; a picture without a
    // name is not.
    static void Note(const Image* target, const DrawnPicture& drawn);
};

} // namespace Plox
