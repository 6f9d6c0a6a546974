/*
 * Records which texts were drawn on an image and where, and measures the inked part of a text
 * picture. Note moves a box to target pixels, cuts it to the clip and hands what is left to the
 * logs of that target; it returns early when no log is active.
 */
#include "framework/graphics/DrawnTextLog.h"

#include "framework/graphics/MemoryImage.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace Plox
{
namespace
{

bool HasLetters(const std::wstring& text)
{
    // Blanks and control characters up to the space do not count as letters.
    return std::any_of(text.begin(), text.end(), [](wchar_t letter) { return letter > L' '; });
}

} // namespace

void DrawnTextLog::Note(const Image* target, float offsetX, float offsetY, const TRect<float>& clip,
                        const std::wstring& text, const TRect<int>& box)
{
    if (!IsActive() || !HasLetters(text) || box.mWidth <= 0 || box.mHeight <= 0)
        return;
    // The clip is rounded inwards to whole pixels: x 0.5 with width 10 gives 1 to 10.
    const int clipLeft = int(std::ceil(clip.mX));
    const int clipTop = int(std::ceil(clip.mY));
    const int clipRight = int(std::floor(clip.mX + clip.mWidth));
    const int clipBottom = int(std::floor(clip.mY + clip.mHeight));
    const int left = std::max(box.mX + int(std::lround(offsetX)), clipLeft);
    const int top = std::max(box.mY + int(std::lround(offsetY)), clipTop);
    const int right = std::min(box.mX + int(std::lround(offsetX)) + box.mWidth, clipRight);
    const int bottom = std::min(box.mY + int(std::lround(offsetY)) + box.mHeight, clipBottom);
    if (right <= left || bottom <= top)
        return;
    NoteInLogsOf(target, DrawnText{text, TRect<int>(left, top, right - left, bottom - top)});
}

TRect<int> DrawnTextLog::InkedBox(Image& picture)
{
    auto* memory = dynamic_cast<MemoryImage*>(&picture);
    const std::uint32_t* bits = memory != nullptr ? memory->GetBits() : nullptr;
    if (bits == nullptr)
        return {};
    const int width = picture.GetWidth();
    // Starts inside out, so the first inked pixel sets all four sides and right stays -1 without
    // one.
    int left = width, top = picture.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < width; ++x)
            if ((bits[std::size_t(y) * std::size_t(width) + std::size_t(x)] >> 24) != 0)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    // Both edges are inclusive: columns 3 to 5 are 3 wide.
    return {left, top, right - left + 1, bottom - top + 1};
}

} // namespace Plox
