/*
 * Paints the text afresh in each draw, either as a whole or, with a positive pitch, character by
 * character, and then restores the context's font and colour.
 */
#include "framework/scene/TStringRenderable.h"

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/ColourCodedText.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

namespace Plox
{

void TStringRenderable::SetTextColor(int r, int g, int b, int a)
{
    mColor.reset(new Color(r, g, b, a));
}

void TStringRenderable::DrawText(Graphics* g, const std::wstring& text, int x, int y) const
{
    // With width, spacing and justification all at their defaults there is nothing to lay out, so
    // the text is drawn directly.
    if (mWidth == INT_MAX && mLineSpacing < 0 && mJustification < 0)
        g->DrawString(text, x, y);
    else
        PaintTextWrapped(*g, text, x, y, mWidth, mLineSpacing, mJustification);
}

void TStringRenderable::Draw(Graphics* g, const PloxMatrix3& matrix)
{
    const int x = TruncateToInt(matrix.m[0][2]);
    const int y = TruncateToInt(matrix.m[1][2]);
    Font* const savedFont = g->GetFont();
    const Color savedColor = g->GetColor();
    g->SetFont(mFont);
    if (mColor)
        g->SetColor(*mColor);
    if (mPitch <= 0)
    {
        DrawText(g, mText, x, y);
    }
    else if (mFont != nullptr)
    {
        for (size_t i = 0; i < mText.size(); ++i)
        {
            const int w = mFont->CharWidth(mText[i]);
            // Centres each character on its pitch position: x 100, pitch 20, index 2 and width 8
            // give 136.
            DrawText(g, std::wstring(1, mText[i]), x + mPitch * int(i) - w / 2, y);
        }
    }
    g->SetColor(savedColor);
    g->SetFont(savedFont);
}

} // namespace Plox
