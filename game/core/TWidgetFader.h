#pragma once

#include "framework/scene/TFader.h"
#include "framework/widgets/Widget.h"

namespace Plox
{

// The full-window fade layer of a game screen: a fader that is also a widget. While its alpha
// is above 0 the widget is shown and enabled, so a fading layer swallows the clicks under it;
// at alpha 0 it is hidden and disabled.
class TWidgetFader : public TFader, public Widget
{
public:
    explicit TWidgetFader(Image* image) : TFader(image) {}

    // The clamped alpha; shows and enables the widget unless it is exactly 0 (without
    // invalidating it).
    void SetAlpha(float alpha) override;
    // The fader's size and the widget's bounds (0, 0, width, height).
    void SetSize(int width, int height) override;
    // Draws the fader centred in the widget, unrotated and unscaled.
    void Paint(Graphics* g) override;

    // The colour of the fader part (the widget part keeps its colour table).
    using TFader::SetColor;
};

} // namespace Plox
