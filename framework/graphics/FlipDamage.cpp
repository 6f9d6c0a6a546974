#include "framework/graphics/FlipDamage.h"

#include <utility>

namespace Plox
{
namespace
{

// A pointer moved many times between two presents leaves many marks: past this many they
// are kept as the one rectangle around them all.
constexpr std::size_t kMaxMarks = 8;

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

bool FlipDamage::PlanBackCopy(const Change& change, std::vector<Platform::Rect>& parts) const
{
    parts.clear();
    // The back buffer holds the frame before last only when the last two presents flipped, and
    // the change between it and the new frame is known only when both presents named theirs.
    if (mFlips < 2 || !change || !mLastChange)
    {
        return false;
    }
    for (const std::vector<Platform::Rect>* areas : {&*change, &*mLastChange, &mBackMarks})
    {
        for (const Platform::Rect& area : *areas)
        {
            Platform::AddUncovered(parts, area);
        }
    }
    return true;
}

void FlipDamage::BackBufferRefreshed(const Change& change)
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
    for (const std::vector<Platform::Rect>* areas : {&*mChange, &mPrimaryMarks, &mBackMarks})
    {
        for (const Platform::Rect& area : *areas)
        {
            Platform::AddUncovered(parts, area);
        }
    }
    return true;
}

} // namespace Plox
