#pragma once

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

    ScrollbuttonWidget(int id, ButtonListener* listener, int arrowType);

    void Paint(Graphics* g) override;

    // Set by the bar.
    bool mHorizontal = false;
    int mArrowType;
};

} // namespace Plox
