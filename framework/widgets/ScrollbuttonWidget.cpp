/*
 * Paints the button in layers, face first, then bevel or pressed frame, then the arrow over both,
 * and picks the arrow's axis and direction from mArrowType, mHorizontal and the id.
 */
#include "framework/widgets/ScrollbuttonWidget.h"

#include "framework/graphics/Graphics.h"

namespace Plox
{

ScrollbuttonWidget::ScrollbuttonWidget(int id, ButtonListener* listener, int arrowType)
    : ButtonWidget(id, listener), mArrowType(arrowType)
{
}

void ScrollbuttonWidget::PaintBevel(Graphics* g, int x, int y, int w, int h)
{
    g->SetColor(kFaceColor);
    g->FillRect(x, y, w, h);
    g->SetColor(Color::White);
    g->FillRect(x + 1, y + 1, w - 2, 1);
    g->FillRect(x + 1, y + 1, 1, h - 2);
    g->SetColor(Color::Black);
    g->FillRect(x, y + h - 1, w, 1);
    g->FillRect(x + w - 1, y, 1, h);
    // The shadow goes on last because its two strokes share corner pixels with the white ones, and
    // there the shadow has to win.
    g->SetColor(kShadowColor);
    g->FillRect(x + 1, y + h - 2, w - 2, 1);
    g->FillRect(x + w - 2, y + 1, 1, h - 2);
}

void ScrollbuttonWidget::Paint(Graphics* g)
{
    const int w = mWidth;
    const int h = mHeight;
    g->SetColor(kFaceColor);
    g->FillRect(0, 0, w, h);
    int p = 0;
    if (IsShownPressed())
    {
        g->SetColor(kShadowColor);
        g->DrawRect(0, 0, w - 1, h - 1);
        p = 1;
    }
    else
    {
        PaintBevel(g, 0, 0, w, h);
    }
    g->SetColor(mDisabled ? kShadowColor : Color::Black);
    const bool vertical = !mHorizontal && mArrowType != kArrowLeft && mArrowType != kArrowHorizontalById;
    for (int k = 0; k < 4; ++k)
    {
        const int length = 2 * k + 1;
        if (vertical)
        {
            const bool down = mId != 0 && mArrowType != kArrowUp;
            // Stroke k is 2k + 1 pixels long, so k = 0 is the tip. With h = 16 an up arrow fills
            // rows 6 to 9 from the tip down, a down arrow rows 9 to 6; p shifts both by one while
            // pressed.
            const int y = down ? (h - 4) / 2 - k + 3 + p : (h - 4) / 2 + k + p;
            g->FillRect(w / 2 - k - 1 + p, y, length, 1);
        }
        else
        {
            const bool right = mId != 0 && mArrowType != kArrowLeft;
            const int x = right ? (w - 4) / 2 - k + 3 + p : (w - 4) / 2 + k + p;
            g->FillRect(x, h / 2 - k - 1 + p, 1, length);
        }
    }
}

} // namespace Plox
