#pragma once

#include <array>

namespace Platform
{

// The pointer shapes the program shows over its window.
enum class CursorShape
{
    Arrow,
    Hand,
    Drag,
    IBeam,
    No,
    SizeAll,
    SizeNeSw,
    SizeNs,
    SizeNwSe,
    SizeWe,
    Wait,
    Count,
};

// The program's pointers: the system's shapes, any of which a picture of the
// program's own may replace. Made and used on the main thread while a window
// is open; a shape the system cannot make leaves the pointer as it was.
class CursorSet
{
public:
    static constexpr int kSize = 32;

    CursorSet() = default;
    ~CursorSet();
    CursorSet(const CursorSet&) = delete;
    CursorSet& operator=(const CursorSet&) = delete;

    // A 32 x 32 black-and-white picture: 32 rows of 32 characters, 'X' black,
    // '.' white, anything else clear; the hot spot is the pixel that points.
    // False when a row is short or the system refuses the picture.
    bool SetCustom(CursorShape shape, const char* const rows[kSize], int hotX, int hotY);
    // Makes the shape the window's pointer.
    void Show(CursorShape shape);
    CursorShape Current() const { return mCurrent; }

private:
    std::array<void*, static_cast<int>(CursorShape::Count)> mCursors{};
    CursorShape mCurrent = CursorShape::Arrow;
};

} // namespace Platform
