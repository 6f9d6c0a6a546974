#pragma once

#include "framework/graphics/Color.h"
#include "framework/widgets/ButtonWidget.h"

namespace Plox
{

// The arrow button of a scroll bar: a grey raised (or, while pressed, sunken)
// square with a small arrow of four strokes.
class ScrollbuttonWidget : public ButtonWidget
{
public:
    // How the arrow's direction is chosen.
    enum ArrowType : int
    {
        kArrowFollowsBar = 0,   // the bar's orientation; id 0 points back, others forward
        kArrowUp = 1,           // vertical, always up
        kArrowVerticalById = 2, // vertical; id 0 up, others down
        kArrowLeft = 3,         // horizontal, always left
        kArrowHorizontalById = 4,
    };

    // The grey palette the scroll bar and its buttons are drawn in.
    static constexpr Color kFaceColor{212, 212, 212};
    static constexpr Color kShadowColor{132, 132, 132};

    ScrollbuttonWidget(int id, ButtonListener* listener, int arrowType);

    void Paint(Graphics* g) override;

    // The raised bevel of released buttons and of the scroll bar's thumb.
    static void PaintBevel(Graphics* g, int x, int y, int w, int h);

    // Set by the bar.
    bool mHorizontal = false;
    int mArrowType;
};

} // namespace Plox
