#pragma once

#include "framework/graphics/DrawnLog.h"
#include "framework/graphics/TRect.h"

#include <string>
#include <vector>

namespace Plox
{

class Image;

// A text put on an image: its words and the box its letters take there.
struct DrawnText
{
    std::wstring text;
    TRect<int> box;
};

// While a log lives, every text drawn onto its image is written down with its box: text drawn
// straight with a font (the font's line box), and text that comes as a picture made earlier (a
// scene's text element, a message) as its drawer reports it. Logs nest; each keeps what lands
// on its own image.
class DrawnTextLog : public DrawnLog<DrawnText>
{
public:
    using DrawnLog::DrawnLog;

    const std::vector<DrawnText>& GetTexts() const { return Records(); }

    // A text drawn onto `target`, `box` in the drawing context's coordinates: it is moved by the
    // context's translation, cut to its clip (in the target's pixels) and written down by every
    // log of the target. Text of blanks only, or a box with nothing left, is not written down.
    // Drawers report through their context (Graphics::NoteDrawnText).
    static void Note(const Image* target, float offsetX, float offsetY, const TRect<float>& clip,
                     const std::wstring& text, const TRect<int>& box);
    // The box of the pixels a picture of text inks (alpha above zero), in the picture; empty
    // when it inks none or its pixels are not in memory.
    static TRect<int> InkedBox(Image& picture);
};

} // namespace Plox
