#pragma once

#include "framework/graphics/Color.h"
#include "framework/widgets/ButtonWidget.h"

namespace Plox
{

// An underlined text button: the button's label centred in its rectangle, in
// the hover colour while hovered, with an underline below the baseline. It
// shows the hand cursor.
class HyperlinkWidget : public ButtonWidget
{
public:
    HyperlinkWidget(int id, ButtonListener* listener);

    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void Paint(Graphics* g) override;

    Color mTextColor{255, 255, 255};
    Color mHoverColor{255, 255, 255};
    // Lines of one pixel under the text.
    int mUnderlineThickness = 1;
    // Distance of the first line below the baseline.
    int mUnderlineOffset = 3;
};

} // namespace Plox
