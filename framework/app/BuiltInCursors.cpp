/*
 * Holds the pixels of the two hand pointers as text, one string per row and one character per
 * pixel, so a shape can be edited by eye. Each row must stay 32 characters wide and each table 32
 * rows long, blanks included, because the header declares that size and gives hot spots as column
 * and row in the same grid. The include matters too: its extern declarations give these const
 * arrays external linkage, without which other sources could not link to them.
 */
#include "framework/app/BuiltInCursors.h"

namespace Plox
{

// 'X' black, '.' white, blank clear.
// clang-format off
const char* const kHandCursorRows[32] = {
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "          .XX.                  ",
    "          .XX.                  ",
    "          .XX.                  ",
    "          .XX.                  ",
    "          .XX.XX.               ",
    "          .XX.XX.XX.            ",
    "          .XX.XX.XX.XX.         ",
    "       .. .XX.XX.XX.XX.         ",
    "      .XX..XXXXXXXXXXX.         ",
    "      .XXX.XXXXXXXXXXX.         ",
    "       .XXXXXXXXXXXXXX.         ",
    "        .XXXXXXXXXXXXX.         ",
    "         .XXXXXXXXXXXX.         ",
    "          .XXXXXXXXXX.          ",
    "           .XXXXXXXX.           ",
    "           .XXXXXXXX.           ",
    "           ..........           ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
};

// The hot spot (15, 10) falls on a black pixel inside the fist: row 10 has its white edge in
// columns 8 and 23 and black between them. Moving the drawing within the grid means moving the hot
// spot by the same amount, or the pointer would appear to jump when it changes.
const char* const kDragCursorRows[32] = {
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "           .XX.XX.XX.           ",
    "          .XXXXXXXXXX.          ",
    "         .XXXXXXXXXXXX.         ",
    "        .XXXXXXXXXXXXXX.        ",
    "        .XXXXXXXXXXXXXX.        ",
    "        .XXXXXXXXXXXXXX.        ",
    "         .XXXXXXXXXXXXX.        ",
    "          .XXXXXXXXXXX.         ",
    "           .XXXXXXXXXX.         ",
    "           .XXXXXXXXXX.         ",
    "           ............         ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
};
// clang-format on

} // namespace Plox
