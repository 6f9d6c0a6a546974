/*
 * Keeps one SDL cursor per shape in mCursors, filling a slot when it is first needed and freeing
 * the slots in the destructor. SetCustom fills a slot from a text picture and Show from the
 * system's shapes, so a picture set first is what Show finds and uses. mCurrent remembers the last
 * shape asked for, which lets SetCustom refresh the pointer on screen.
 */
#include "platform/Cursors.h"

#include <SDL.h>

#include <cstring>

namespace Platform
{
namespace
{

SDL_SystemCursor SystemShape(CursorShape shape)
{
    switch (shape)
    {
    case CursorShape::Hand:
    case CursorShape::Drag:
        return SDL_SYSTEM_CURSOR_HAND;
    case CursorShape::IBeam:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case CursorShape::No:
        return SDL_SYSTEM_CURSOR_NO;
    case CursorShape::SizeAll:
        return SDL_SYSTEM_CURSOR_SIZEALL;
    case CursorShape::SizeNeSw:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case CursorShape::SizeNs:
        return SDL_SYSTEM_CURSOR_SIZENS;
    case CursorShape::SizeNwSe:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case CursorShape::SizeWe:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case CursorShape::Wait:
        return SDL_SYSTEM_CURSOR_WAIT;
    default:
        return SDL_SYSTEM_CURSOR_ARROW;
    }
}

} // namespace

CursorSet::~CursorSet()
{
    for (void*& cursor : mCursors)
    {
        if (cursor != nullptr)
        {
            SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor));
            cursor = nullptr;
        }
    }
}

bool CursorSet::SetCustom(CursorShape shape, const char* const rows[kSize], int hotX, int hotY)
{
    // Count is one past the last slot, and the hot spot must lie within 0 to 31; a refusal leaves
    // the old cursor in place.
    if (shape == CursorShape::Count || hotX < 0 || hotX >= kSize || hotY < 0 || hotY >= kSize)
    {
        return false;
    }
    Uint8 data[kSize * kSize / 8] = {};
    Uint8 mask[kSize * kSize / 8] = {};
    for (int y = 0; y < kSize; ++y)
    {
        if (rows[y] == nullptr || std::strlen(rows[y]) < std::size_t(kSize))
        {
            return false;
        }
        for (int x = 0; x < kSize; ++x)
        {
            const int byte = (y * kSize + x) / 8;
            // Each byte holds eight pixels with the leftmost in the top bit: x = 10, y = 1 gives
            // byte 5 and bit 0x20.
            const Uint8 bit = Uint8(0x80 >> (x % 8));
            if (rows[y][x] == 'X')
            {
                data[byte] |= bit;
                mask[byte] |= bit;
            }
            else if (rows[y][x] == '.')
            {
                mask[byte] |= bit;
            }
        }
    }
    SDL_Cursor* cursor = SDL_CreateCursor(data, mask, kSize, kSize, hotX, hotY);
    if (cursor == nullptr)
    {
        return false;
    }
    void*& slot = mCursors[std::size_t(shape)];
    if (slot != nullptr)
    {
        SDL_FreeCursor(static_cast<SDL_Cursor*>(slot));
    }
    slot = cursor;
    // Freeing the cursor in use makes SDL fall back to its default, so a new picture for the
    // current shape is set at once.
    if (mCurrent == shape)
    {
        SDL_SetCursor(cursor);
    }
    return true;
}

void CursorSet::Show(CursorShape shape)
{
    if (shape == CursorShape::Count)
    {
        shape = CursorShape::Arrow;
    }
    void*& slot = mCursors[std::size_t(shape)];
    if (slot == nullptr)
    {
        slot = SDL_CreateSystemCursor(SystemShape(shape));
    }
    mCurrent = shape;
    if (slot != nullptr)
    {
        SDL_SetCursor(static_cast<SDL_Cursor*>(slot));
    }
}

} // namespace Platform
