#pragma once

#include "framework/graphics/Color.h"
#include "framework/graphics/TRect.h"
#include "framework/widgets/Widget.h"

namespace Plox
{

class CheckboxListener;
class Image;

// A two-state box. It draws one of two images, or one of two parts of the
// empty-box image, or (with no image at all) a filled square with a cross.
// Any mouse button toggles it and tells the listener.
class Checkbox : public Widget
{
public:
    // Shows the hand cursor. Either image may be null.
    Checkbox(Image* emptyImage, Image* tickedImage, int id, CheckboxListener* listener);

    // Stores the state; with notify the listener hears of it (changed or not).
    virtual void SetChecked(bool ticked, bool notify);
    virtual bool IsChecked() const;

    void Paint(Graphics* g) override;
    void OnMouseDownButton(int x, int y, int button, int clicks) override;

    int GetId() const { return mId; }

    // Parts of the empty-box image showing the ticked and the empty box; used
    // when the ticked part has a width.
    TRect<int> mTickedRect;
    TRect<int> mEmptyRect;
    Color mOutlineColor{255, 255, 255};
    Color mFillColor{80, 80, 80};
    Color mTickColor{255, 255, 0};

private:
    CheckboxListener* mListener;
    int mId;
    bool mTicked = false;
    Image* mEmptyImage;
    Image* mTickedImage;
};

} // namespace Plox
