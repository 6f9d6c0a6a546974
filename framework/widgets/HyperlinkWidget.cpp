/*
 * Draws a button as plain text, choosing the colour from mIsOver at paint time. Entering and
 * leaving therefore both ask for a full repaint after the base class has handled the event.
 */
#include "framework/widgets/HyperlinkWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

namespace Plox
{

HyperlinkWidget::HyperlinkWidget(int id, ButtonListener* listener) : ButtonWidget(id, listener)
{
    mShowsHandCursor = true;
}

void HyperlinkWidget::OnMouseEnter()
{
    ButtonWidget::OnMouseEnter();
    InvalidateFull();
}

void HyperlinkWidget::OnMouseLeave()
{
    ButtonWidget::OnMouseLeave();
    InvalidateFull();
}

void HyperlinkWidget::Paint(Graphics* g)
{
    EnsureDefaultFont();
    const int textWidth = mFont->StringWidth(mLabel);
    const int x = (mWidth - textWidth) / 2;
    // A baseline: ascent 12 in a height of 30 gives 20, with the first underline at 23 by default.
    const int y = (mFont->GetAscent() + mHeight) / 2 - 1;
    g->SetFont(mFont.get());
    g->SetColor(mIsOver ? mHoverColor : mTextColor);
    g->DrawString(mLabel, x, y);
    for (int i = 0; i < mUnderlineThickness; ++i)
    {
        g->FillRect(x, y + mUnderlineOffset + i, textWidth, 1);
    }
}

} // namespace Plox
