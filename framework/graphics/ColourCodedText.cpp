/*
 * Draws and measures text whose colour changes at escapes starting with a caret.
 * PaintColourCodedText cuts a range into pieces of one colour, draws each with the pen as it
 * stands and sets the pen at the next escape. The wrapped painter finds the line breaks from
 * character advances and hands it one line at a time; the pen is left as the last escape set it,
 * so a colour runs on into the next line until the wrapped painter restores it at the end.
 * Measuring runs the same code on a target that paints nothing.
 */
#include "framework/graphics/ColourCodedText.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/TextDrawTarget.h"

#include <algorithm>

namespace Plox
{

namespace
{

// A context without a destination, as a measuring context is: pen black, escapes on,
// an empty clip; its font draws nothing.
class MeasuringTarget final : public TextDrawTarget
{
public:
    // The font is borrowed and must outlive this object.
    explicit MeasuringTarget(Font* font) : mFont(font) {}

    float GetOffsetX() const override { return 0.0f; }
    float GetOffsetY() const override { return 0.0f; }
    TRect<float> GetClipArea() const override { return TRect<float>(); }
    bool HasDestination() const override { return false; }
    const Color& GetColor() const override { return mColor; }
    void SetColor(const Color& color) override { mColor = color; }
    int GetDrawMode() const override { return mDrawMode; }
    void SetDrawMode(int mode) override { mDrawMode = mode; }
    bool GetTintImages() const override { return mTint; }
    void SetTintImages(bool tint) override { mTint = tint; }
    bool GetColourEscapes() const override { return true; }
    Font* GetFont() const override { return mFont; }
    // The wrapped painter passes its last line with drawing on, so this empty body is what keeps a
    // measurement from painting.
    void DrawString(const std::wstring&, int, int) override {}
    void PaintArgbBitmap(const std::uint32_t*, int, int, int, int) override {}
    void DrawImageRegion(Image*, int, int, const TRect<int>&) override {}

private:
    Font* mFont;
    Color mColor;
    int mDrawMode = 0;
    bool mTint = false;
};

int HexDigit(wchar_t ch)
{
    if (ch >= L'0' && ch <= L'9')
    {
        return ch - L'0';
    }
    if (ch >= L'A' && ch <= L'F')
    {
        return ch - L'A' + 10;
    }
    if (ch >= L'a' && ch <= L'f')
    {
        return ch - L'a' + 10;
    }
    // A character that is no hex digit counts as 0 and does not reject the escape.
    return 0;
}

// The r, g, b (as 0xRRGGBB) a six-character escape field names.
int EscapeColour(const std::wstring& text, std::size_t field, int oldColour)
{
    // Six characters must exist from field on; PaintColourCodedText checks this before it calls.
    if (text.compare(field, 6, L"oldclr") == 0)
    {
        return oldColour & 0xFFFFFF;
    }
    if (text[field] == L'o')
    {
        return 0;
    }
    int rgb = 0;
    for (std::size_t i = 0; i < 6; ++i)
    {
        rgb = rgb << 4 | HexDigit(text[field + i]);
    }
    return rgb;
}

int PieceWidth(TextDrawTarget& g, const std::wstring& piece)
{
    Font* font = g.GetFont();
    return font != nullptr && !piece.empty() ? font->StringWidth(piece) : 0;
}

// Length of the text as an int index bound (texts beyond 2^31 characters are cut).
int TextLength(const std::wstring& text)
{
    return static_cast<int>(std::min<std::size_t>(text.size(), 0x7FFFFFFF));
}

} // namespace

int PaintColourCodedText(TextDrawTarget& g, const std::wstring& text, int x, int y, int width,
                         int justification, bool draw, int start, int length, int oldColour)
{
    // Resolved once, before any escape changes the pen, so that oldclr goes back to the colour the
    // call began with.
    if (oldColour == -1)
    {
        oldColour = g.GetColor().ToInt();
    }
    // A first pass without drawing gives the width: for 40 in a width of 100, centring (0) moves x
    // by 30 and right alignment (1) by 60. That pass gets justification -1 and draw off, so it
    // neither recurses again nor touches the pen.
    if (draw && (justification == 0 || justification == 1))
    {
        const int measured = PaintColourCodedText(g, text, x, y, width, -1, false, start, length, oldColour);
        x += justification == 0 ? (width - measured) / 2 : width - measured;
    }
    const int size = TextLength(text);
    const int first = std::clamp(start, 0, size);
    // A negative length means up to the end of the text. The sum is taken in 64 bits so that a
    // large length cannot overflow int.
    const int end = length < 0 || static_cast<long long>(first) + length > size ? size : first + length;

    const bool escapes = g.GetColourEscapes();
    std::wstring piece;
    int offset = 0;
    for (int i = first; i < end;)
    {
        const wchar_t ch = text[static_cast<std::size_t>(i)];
        if (!escapes || ch != L'^')
        {
            piece += ch;
            ++i;
            continue;
        }
        // A doubled caret adds one literal caret and stays in the current piece.
        if (i + 1 < end && text[static_cast<std::size_t>(i) + 1] == L'^')
        {
            piece += L'^';
            i += 2;
            continue;
        }
        // An escape takes eight characters: the caret, six for the colour and a closing one that
        // is not checked. With fewer left in the range the rest is dropped, but the piece gathered
        // so far is still drawn and counted.
        if (end - i < 8)
        {
            break;
        }
        if (draw)
        {
            // The piece must be drawn before the pen changes, as it belongs to the old colour. The
            // new colour keeps the pen's alpha.
            if (!piece.empty())
            {
                g.DrawString(piece, x + offset, y);
            }
            const Color pen = g.GetColor();
            g.SetColor(Color(EscapeColour(text, static_cast<std::size_t>(i) + 1, oldColour), pen.mAlpha));
        }
        // Widths add up in both modes, so a measuring pass returns the same width as a drawing
        // one.
        offset += PieceWidth(g, piece);
        piece.clear();
        i += 8;
    }
    if (draw && !piece.empty())
    {
        g.DrawString(piece, x + offset, y);
    }
    return offset + PieceWidth(g, piece);
}

int DrawColourCodedString(TextDrawTarget& g, const std::wstring& text, int x, int y, int oldColour)
{
    return PaintColourCodedText(g, text, x, y, 0, -1, true, 0, -1, oldColour);
}

int PaintColourCodedTextLimited(TextDrawTarget& g, int start, int length, const std::wstring& text, int x,
                                int y, int width, int justification, bool draw, int oldColour, int limit)
{
    // Cuts the range at limit: start 10 with length 8 and limit 12 leaves 2 characters. When
    // nothing is left the result is -1, which callers can tell from a line of width 0.
    if (static_cast<long long>(start) + length > limit)
    {
        length = limit - start;
        if (length <= 0)
        {
            return -1;
        }
    }
    return PaintColourCodedText(g, text, x, y, width, justification, draw, start, length, oldColour);
}

int PaintColourCodedTextWrapped(TextDrawTarget& g, const TRect<float>& rect, const std::wstring& text,
                                int lineSpacing, int justification, int* maxWidth, int charLimit,
                                int* lastLineWidth)
{
    Font* font = g.GetFont();
    if (font == nullptr)
    {
        return 0;
    }
    const Color savedPen = g.GetColor();
    int oldColour = savedPen.ToInt();
    // Opaque white packs to -1, which PaintColourCodedText would take as a request for the current
    // pen, by then perhaps changed by an escape on an earlier line. Without its alpha byte it is
    // 0x00FFFFFF, and oldclr uses only the low 24 bits anyway.
    if (savedPen.mAlpha == 255)
    {
        oldColour &= 0x00FFFFFF;
    }
    if (lineSpacing == -1)
    {
        lineSpacing = font->GetLineSpacing();
    }
    const int size = TextLength(text);
    const int limit = charLimit < 0 ? size : charLimit;
    const bool escapes = g.GetColourEscapes();
    const int rectWidth = static_cast<int>(rect.mWidth);
    // Just over the rectangle's width (101 for 100), so that a newline fails the fit test below
    // and ends the line.
    const int forcedWidth = static_cast<int>(rect.mWidth + 1.0f);
    const TRect<float> clip = g.GetClipArea();

    int baseline = font->GetAscent() - font->GetTopPadding();
    int lineWidth = 0;
    int indent = 0;
    wchar_t previous = 0;
    int lastBreak = -1;
    int widest = 0;
    if (lastLineWidth != nullptr)
    {
        // The first line continues where an earlier text ended: its width so far counts towards
        // the fit and shifts the drawing.
        indent = lineWidth = *lastLineWidth;
    }
    const auto lineX = [&] { return static_cast<int>(static_cast<float>(indent) + rect.mX); };
    const auto lineY = [&] { return static_cast<int>(rect.mY + static_cast<float>(baseline)); };

    int lineStart = 0;
    int i = 0;
    while (i < size)
    {
        wchar_t ch = text[static_cast<std::size_t>(i)];
        if (escapes && ch == L'^' && i + 1 < size)
        {
            if (text[static_cast<std::size_t>(i) + 1] != L'^')
            {
                // Escapes take no width. The step may pass the end of the text, which simply ends
                // the loop.
                i += 8;
                continue;
            }
            ++i;
        }
        if (ch == L'\n')
        {
            lastBreak = i;
            lineWidth = forcedWidth;
        }
        else
        {
            if (ch == L' ')
            {
                lastBreak = i;
            }
            lineWidth += font->CharAdvanceWithPair(ch, previous);
        }
        if (lineWidth <= rect.mWidth)
        {
            previous = ch;
            ++i;
            continue;
        }
        if (lastBreak < 0)
        {
            // No break in this line, so it is cut before the character that overflowed: a start of
            // 0 and an overflow at 5 draw characters 0 to 4. At least one is taken, or a very
            // narrow rectangle would loop forever.
            const int length = i > lineStart ? i - lineStart : 1;
            const int drawn = PaintColourCodedTextLimited(g, lineStart, length, text, lineX(), lineY(),
                                                          rectWidth, justification, true, oldColour, limit);
            if (drawn == -1)
            {
                break;
            }
            widest = std::max(widest, drawn);
            if (lastLineWidth != nullptr)
            {
                *lastLineWidth = drawn;
            }
            i = lineStart + length;
        }
        else
        {
            // Lines scrolled out of the clip are only measured, so the widest line is
            // still the width of a drawn line rather than the overflowing one.
            const int translated = static_cast<int>(rect.mY + static_cast<float>(baseline) + g.GetOffsetY());
            // The clip is compared with the baseline after the target's offset. The extra line
            // spacing at the bottom admits a line whose baseline is below the clip while its upper
            // part may still show.
            const bool visible = translated >= clip.mY && translated < clip.mY + clip.mHeight + lineSpacing;
            const int drawn =
                PaintColourCodedTextLimited(g, lineStart, lastBreak - lineStart, text, lineX(), lineY(),
                                            rectWidth, justification, visible, oldColour, limit);
            if (drawn != -1)
            {
                widest = std::max(widest, drawn);
            }
            i = lastBreak + 1;
            // The break character itself is not drawn. After a space the whole run of spaces is
            // swallowed; after a newline, leading spaces stay.
            if (text[static_cast<std::size_t>(lastBreak)] == L' ')
            {
                while (i < size && text[static_cast<std::size_t>(i)] == L' ')
                {
                    ++i;
                }
            }
        }
        // The indent holds for the first line only, and clearing previous keeps a pair from
        // spanning two lines.
        baseline += lineSpacing;
        lineWidth = 0;
        previous = 0;
        indent = 0;
        lastBreak = -1;
        lineStart = i;
    }

    if (lineStart < size)
    {
        const int drawn = PaintColourCodedTextLimited(g, lineStart, size - lineStart, text, lineX(), lineY(),
                                                      rectWidth, justification, true, oldColour, limit);
        if (drawn != -1)
        {
            widest = std::max(widest, drawn);
            if (lastLineWidth != nullptr)
            {
                *lastLineWidth = drawn;
            }
            baseline += lineSpacing;
        }
    }
    else if (size > 0 && text.back() == L'\n')
    {
        // A closing newline opens one more empty line, so "a\n" measures one line spacing taller
        // than "a".
        baseline += lineSpacing;
        if (lastLineWidth != nullptr)
        {
            *lastLineWidth = 0;
        }
    }
    g.SetColor(savedPen);
    if (maxWidth != nullptr)
    {
        *maxWidth = widest;
    }
    // The baseline already stands one line past the last, so one spacing is taken back: ascent 10,
    // descent 3, no padding and spacing 14 give 3 + 38 - 14 = 27 for two lines.
    return font->GetDescent() + baseline - lineSpacing;
}

int PaintTextWrapped(TextDrawTarget& g, const std::wstring& text, int x, int y, int width, int lineSpacing,
                     int justification, int* maxWidth)
{
    Font* font = g.GetFont();
    if (font == nullptr)
    {
        return 0;
    }
    // Here y is the first baseline, so the top is set back by what the wrapped painter adds again.
    // The height of 0 has no effect, as that painter does not read it.
    const TRect<float> rect(static_cast<float>(x),
                            static_cast<float>(y - font->GetAscent() + font->GetTopPadding()),
                            static_cast<float>(width), 0.0f);
    return PaintColourCodedTextWrapped(g, rect, text, lineSpacing, justification, maxWidth, -1, nullptr);
}

int MeasureWrappedText(TextDrawTarget& g, int width, const std::wstring& text, int lineSpacing, int* maxWidth)
{
    // Only the font of g is used; its pen and destination are not touched.
    return MeasureWrappedTextHeight(g.GetFont(), width, text, lineSpacing, maxWidth);
}

int MeasureWrappedTextHeight(Font* font, int width, const std::wstring& text, int lineSpacing, int* maxWidth)
{
    if (font == nullptr)
    {
        return 0;
    }
    // Running the real painter keeps measured breaks in step with drawn ones, provided the drawing
    // target has escapes on too.
    MeasuringTarget measuring(font);
    return PaintColourCodedTextWrapped(measuring, TRect<float>(0.0f, 0.0f, static_cast<float>(width), 0.0f),
                                       text, lineSpacing, -1, maxWidth, -1, nullptr);
}

} // namespace Plox
