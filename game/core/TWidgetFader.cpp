/*
 * Forwards alpha and size to the fader, then mirrors them onto the widget.
 */
#include "game/core/TWidgetFader.h"

namespace Plox
{

void TWidgetFader::SetAlpha(float alpha)
{
    TFader::SetAlpha(alpha);
    // Reads back the clamped alpha: -0.5 must hide the widget too.
    const bool shown = GetAlpha() != 0.0f;
    mVisible = shown;
    mDisabled = !shown;
}

void TWidgetFader::SetSize(int width, int height)
{
    TFader::SetSize(width, height);
    Widget::SetBounds(0.0f, 0.0f, width, height);
}

void TWidgetFader::Paint(Graphics* g)
{
    DrawAt(g, TFader::mWidth / 2, TFader::mHeight / 2, 0.0, 1.0f);
}

} // namespace Plox
