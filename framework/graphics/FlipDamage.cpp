#include "framework/graphics/FlipDamage.h"

#include <utility>

namespace Plox
{
namespace
{

// A pointer moved many times between two presents leaves many marks: past this many they
// are kept as the one rectangle around them all.
constexpr std::size_t kMaxMarks = 8;

// The parts of `from` outside `cut`, which it overlaps: up to four rectangles (the rows above and
// below the cut, then the columns left and right of it between those rows).
int Outside(const Platform::Rect& from, const Platform::Rect& cut, Platform::Rect out[4])
{
    const Platform::Rect inside = from.Intersect(cut);
    int n = 0;
    const auto add = [&](int x, int y, int width, int height)
    {
        if (width > 0 && height > 0)
        {
            out[n++] = Platform::Rect{x, y, width, height};
        }
    };
    add(from.x, from.y, from.width, inside.y - from.y);
    add(from.x, inside.Bottom(), from.width, from.Bottom() - inside.Bottom());
    add(from.x, inside.y, inside.x - from.x, inside.height);
    add(inside.Right(), inside.y, from.Right() - inside.Right(), inside.height);
    return n;
}

// Adds what of `area` none of parts[first, count) holds, as rectangles apart from those.
void AddOutside(std::vector<Platform::Rect>& parts, const Platform::Rect& area, std::size_t first,
                std::size_t count)
{
    for (std::size_t i = first; i < count; ++i)
    {
        if (!area.Intersect(parts[i]).IsEmpty())
        {
            Platform::Rect pieces[4];
            const int n = Outside(area, parts[i], pieces);
            for (int k = 0; k < n; ++k)
            {
                AddOutside(parts, pieces[k], i + 1, count);
            }
            return;
        }
    }
    parts.push_back(area);
}

// Adds the part of `area` that no rectangle of parts holds yet, so that no pixel is copied twice
// (the change of the last present is mostly the one of this present: a glow, a blinking sign).
void AddUncovered(std::vector<Platform::Rect>& parts, const Platform::Rect& area)
{
    if (!area.IsEmpty())
    {
        AddOutside(parts, area, 0, parts.size());
    }
}

} // namespace

void FlipDamage::Reset()
{
    mFlips = 0;
    mLastChange.reset();
    mChange.reset();
    mPrimaryMarks.clear();
    mBackMarks.clear();
}

void FlipDamage::Note(std::vector<Platform::Rect>& marks, const Platform::Rect& area)
{
    if (area.IsEmpty())
    {
        return;
    }
    if (marks.size() < kMaxMarks)
    {
        marks.push_back(area);
        return;
    }
    Platform::Rect around = area;
    for (const Platform::Rect& mark : marks)
    {
        around = around.Union(mark);
    }
    marks.assign(1, around);
}

bool FlipDamage::PlanBackCopy(const std::optional<Platform::Rect>& change, std::vector<Platform::Rect>& parts) const
{
    parts.clear();
    // The back buffer holds the frame before last only when the last two presents flipped, and
    // the change between it and the new frame is known only when both presents named theirs.
    if (mFlips < 2 || !change || !mLastChange)
    {
        return false;
    }
    AddUncovered(parts, *change);
    AddUncovered(parts, *mLastChange);
    for (const Platform::Rect& mark : mBackMarks)
    {
        AddUncovered(parts, mark);
    }
    return true;
}

void FlipDamage::BackBufferRefreshed(const std::optional<Platform::Rect>& change)
{
    mBackMarks.clear();
    mChange = change;
}

bool FlipDamage::Flipped(std::vector<Platform::Rect>& parts)
{
    std::swap(mPrimaryMarks, mBackMarks);
    // The window shows the old primary: it differs from the new one where the draw buffer
    // changed and where either of them had a cursor cel drawn or taken out.
    const bool windowKnown = mFlips >= 1 && mChange.has_value();
    ++mFlips;
    mLastChange = mChange;
    parts.clear();
    if (!windowKnown)
    {
        return false;
    }
    AddUncovered(parts, *mChange);
    for (const std::vector<Platform::Rect>* marks : {&mPrimaryMarks, &mBackMarks})
    {
        for (const Platform::Rect& mark : *marks)
        {
            AddUncovered(parts, mark);
        }
    }
    return true;
}

} // namespace Plox
