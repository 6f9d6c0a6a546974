/*
 * Places one line of text from the font's metrics and the widget's size, computed anew at each
 * Paint. The setters only store their values and ask for no repaint, so the caller has to see to
 * that.
 */
#include "framework/widgets/LabelWidget.h"

#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"

namespace Plox
{

LabelWidget::LabelWidget(const std::wstring& text) : mText(text) {}

LabelWidget::~LabelWidget() = default;

void LabelWidget::SetFont(const Font* font)
{
    mFont.reset(font != nullptr ? font->Duplicate() : nullptr);
}

void LabelWidget::SetColor(const Color& color)
{
    mColor = color;
}

void LabelWidget::SetJustification(int horizontal, int vertical)
{
    mHorizontalJustify = horizontal;
    mVerticalJustify = vertical;
}

void LabelWidget::Paint(Graphics* g)
{
    if (!mFont)
    {
        return;
    }
    g->SetFont(mFont.get());
    g->SetColor(mColor);
    const int textWidth = mFont->StringWidth(mText);
    int x = 0;
    if (mHorizontalJustify == kAlignRight)
    {
        x = mWidth - textWidth;
    }
    else if (mHorizontalJustify == kAlignCentre)
    {
        x = mWidth / 2 - textWidth / 2;
    }
    // The default for kBaselineCentred and any unlisted value: font height 12 in a widget of 30
    // gives 6 + 15 = 21.
    int y = mFont->GetHeight() / 2 + mHeight / 2;
    if (mVerticalJustify == kBaselineAtFontHeight)
    {
        y = mFont->GetHeight();
    }
    else if (mVerticalJustify == kBaselineAtWidgetHeight)
    {
        y = mHeight;
    }
    DrawTextLine(g, mText, x, y, -1, -1, true, 0, -1);
}

} // namespace Plox
