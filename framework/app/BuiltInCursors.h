#pragma once

namespace Plox
{

// The two pointers the application draws itself, 32 x 32 black and white
// (see Platform::CursorSet::SetCustom): an open hand pointing up with its
// hot spot on the finger tip, and a closed hand that drags.
extern const char* const kHandCursorRows[32];
constexpr int kHandCursorHotX = 11;
constexpr int kHandCursorHotY = 4;
extern const char* const kDragCursorRows[32];
constexpr int kDragCursorHotX = 15;
constexpr int kDragCursorHotY = 10;

} // namespace Plox
