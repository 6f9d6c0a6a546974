#pragma once

#include "framework/graphics/TPoint.h"
#include "framework/widgets/ButtonWidget.h"

namespace Plox
{

// A dialog's button: a box image (a nine-part image, drawn stretched to the
// button) chosen by state, with a label that moves by the press offset while
// pressed. Without a box image it paints as a plain button.
class DialogButton : public ButtonWidget
{
public:
    // Shows the hand cursor.
    DialogButton(Image* componentImage, int id, ButtonListener* listener);

    void Paint(Graphics* g) override;

    Image* mComponentImage;
    TPoint<int> mPressOffset{1, 1};
    TPoint<int> mLabelOffset{0, 0};

private:
    void PaintBox(Graphics* g);
};

} // namespace Plox
