#pragma once

#include <cstddef>
#include <string>

namespace Plox
{

// How much one text of a scene or cutscene file may hold. A 1024 x 768 screen shows some
// thousand characters in about a hundred lines of its smallest font; the room above that is for
// texts that scroll or are drawn scaled down. Beyond these a file is hostile or broken, and its
// text would only cost memory and time.
constexpr int kMaxTextWrapWidth = 4096;
constexpr std::size_t kMaxTextLength = 16384;
constexpr std::size_t kMaxTextLines = 128;
// A text picture larger than this (either side, or in pixels) is not made.
constexpr int kMaxTextPictureSide = 8192;
constexpr long long kMaxTextPicturePixels = 4096LL * 2048LL;

// The pixels all the text pictures of one file may take together. Each text is rendered into a
// picture of its own when the file is read, so a file of thousands of texts, each within the
// limits of one, would hold gigabytes; twice the largest single text picture is some twenty
// screens of text, and a file asking for more is refused.
constexpr long long kMaxFileTextPixels = 2 * kMaxTextPicturePixels;

// Whether a text picture of this size is within those limits.
constexpr bool TextPictureFits(int width, int height)
{
    return width <= kMaxTextPictureSide && height <= kMaxTextPictureSide &&
           static_cast<long long>(width) * height <= kMaxTextPicturePixels;
}

// Empty when a text of this length, these lines (line breaks and "\n" escapes) and this wrap
// width fits the limits; else the reason it does not.
std::string CheckTextLimits(const std::wstring& text, int wrapWidth);

} // namespace Plox
