#pragma once
// What the two buffers of a full-screen flip hold, so that a present copies only what changed.
//
// Full screen draws each frame into the draw buffer, copies it into the back buffer, draws the
// cursor there and flips, so the back buffer always holds the frame before last. When the last
// two presents both flipped, the back buffer differs from the new frame only where the draw
// buffer changed over those two presents and where a cursor cel was drawn into it or taken out
// of it; the window, which shows the last primary, differs from the new one only where the draw
// buffer changed since the last present and where either buffer had a cursor cel drawn or taken
// out. Anything else that writes into the buffers (a popup's copy, a new display, the 3-D path)
// resets the record, and the next two presents copy everything.
//
// All areas are in the buffers' pixels. Not locked: the display's lock covers it.
#include "platform/Geometry.h"

#include <optional>
#include <vector>

namespace Plox
{

class FlipDamage
{
public:
    // Where the draw buffer changed at a present: the rectangles of a list (none: nothing
    // changed), or not known (anywhere).
    using Change = std::optional<std::vector<Platform::Rect>>;

    // Nothing is known of the buffers: the next present copies the whole frame.
    void Reset();

    // A cursor cel was drawn into, or taken out of, the shown buffer (primary) or the other one.
    void NoteOnPrimary(const Platform::Rect& area) { Note(mPrimaryMarks, area); }
    void NoteOnBack(const Platform::Rect& area) { Note(mBackMarks, area); }

    // The parts of the back buffer to copy from the draw buffer so that it holds the new frame,
    // given where the draw buffer changed since the last present (nothing: anywhere), as
    // rectangles apart from each other. False when the whole frame must be copied.
    bool PlanBackCopy(const Change& change, std::vector<Platform::Rect>& parts) const;

    // The back buffer now holds the new frame (copied as planned or whole), without a cursor.
    void BackBufferRefreshed(const Change& change);

    // The buffers were flipped. The parts the window must be sent again to show the new primary
    // in `parts`, apart from each other; false when it must be sent whole.
    bool Flipped(std::vector<Platform::Rect>& parts);

private:
    static void Note(std::vector<Platform::Rect>& marks, const Platform::Rect& area);

    // Flips since the last reset (two make the back buffer's content known).
    int mFlips = 0;
    // Where the draw buffer changed at the last present, and at the present under way.
    Change mLastChange;
    Change mChange;
    // Cursor cels drawn into or taken out of each buffer since it last held a clean frame.
    std::vector<Platform::Rect> mPrimaryMarks;
    std::vector<Platform::Rect> mBackMarks;
};

} // namespace Plox
