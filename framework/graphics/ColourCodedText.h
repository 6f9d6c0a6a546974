#pragma once

#include "framework/graphics/TRect.h"

#include <string>

namespace Plox
{

class Font;
class TextDrawTarget;

// Text with inline colour changes, justification, word wrapping and a character limit,
// drawn through a context's font. While the context's colour escapes are on:
//   "^^" is one literal caret;
//   "^RRGGBB?" (eight characters, the last one skipped whatever it is) sets the pen to
//     that colour with the pen's current alpha; a hex digit that is not one counts as 0;
//   "^oldclr?" restores the old colour handed to the call; any other six-character field
//     starting with 'o' gives black;
//   a caret with fewer than eight characters left in the range ends the text there.
// Justification: -1 left, 0 centred in the width, 1 right; any other value is left.
// An old colour is a packed 0xAARRGGBB value (only r, g, b are used); -1 means the pen
// colour when the call starts. A line spacing of -1 means the font's line spacing.

// Draws (or, with draw false, only measures) characters [start, start + length) as one
// line with its baseline at y; returns the width. A negative length, or one running past
// the end, means to the end. The pen colour set by escapes stays set.
int PaintColourCodedText(TextDrawTarget& g, const std::wstring& text, int x, int y, int width,
                         int justification, bool draw, int start, int length, int oldColour);

// The whole text, left, drawing.
int DrawColourCodedString(TextDrawTarget& g, const std::wstring& text, int x, int y, int oldColour);

// PaintColourCodedText with the range cut at limit characters; -1, drawing nothing, when
// nothing of the range lies below the limit.
int PaintColourCodedTextLimited(TextDrawTarget& g, int start, int length, const std::wstring& text, int x,
                                int y, int width, int justification, bool draw, int oldColour, int limit);

// Word-wrapped drawing into the rectangle (its height is not used): the first baseline is
// at rect y + ascent - top padding; lines break at blanks and line feeds, or inside a word
// too wide for a line. At most charLimit characters are shown (negative: all). When
// lastLineWidth is given the first line starts indented by it (continuing a line drawn
// before) and it receives the width of the last line drawn. maxWidth, when given,
// receives the widest line. Returns the height used; the pen colour is restored.
int PaintColourCodedTextWrapped(TextDrawTarget& g, const TRect<float>& rect, const std::wstring& text,
                                int lineSpacing, int justification, int* maxWidth = nullptr,
                                int charLimit = -1, int* lastLineWidth = nullptr);

// Wrapped text whose first baseline is y.
int PaintTextWrapped(TextDrawTarget& g, const std::wstring& text, int x, int y, int width, int lineSpacing,
                     int justification, int* maxWidth = nullptr);

// The height the wrapped text takes in the context's font (nothing is drawn).
int MeasureWrappedText(TextDrawTarget& g, int width, const std::wstring& text, int lineSpacing,
                       int* maxWidth = nullptr);

// The height the wrapped text takes in the font; 0 for a null font.
int MeasureWrappedTextHeight(Font* font, int width, const std::wstring& text, int lineSpacing,
                             int* maxWidth = nullptr);

} // namespace Plox
