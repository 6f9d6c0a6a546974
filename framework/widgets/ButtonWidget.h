#pragma once

#include "framework/graphics/TRect.h"
#include "framework/widgets/Widget.h"

#include <memory>
#include <string>

namespace Plox
{

class ButtonListener;
class Font;
class Image;

// The push button: a labelled, framed rectangle or a set of state images, with
// hover and press feedback, an optional hover cross-fade and hit testing by
// rectangle and alpha mask. It reports to its listener with its id.
//
// Hit testing: IsPointOpaque accepts points inside the hit rectangle, both
// edges included; with a hit mask switched on, only where the mask's alpha is
// above 150. The default hit rectangle (0, 0, 0, 0) accepts only the local
// point (0, 0): owners set it with Resize or SetImageRect.
class ButtonWidget : public Widget
{
public:
    // Colour table indices.
    enum ColorIndex : int
    {
        kColorLabel = 0,
        kColorLabelHilite = 1, // hovered, or pressed with images
        kColorDarkEdge = 2,
        kColorLightEdge = 3,
        kColorShadow = 4,
        kColorFace = 5,
    };
    // Label justification (any other value is left aligned).
    enum LabelJustify : int
    {
        kLabelCentred = 0,
        kLabelRight = 1,
        kLabelLeft = -1,
    };
    // The mask alpha a point must exceed to be hit.
    static constexpr int kHitMaskAlphaThreshold = 150;

    // Sets the see-through flag and the six default colours.
    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    // Draws the image (the source rectangle's part when it has a width)
    // centred on its middle at (x, y), turned and scaled as the widget's
    // transform is.
    virtual void PaintStateImage(Graphics* g, Image* image, const TRect<int>& source, int x, int y);
    // Keeps a duplicate of the font (null drops it).
    virtual void SetFont(const Font* font);
    // Down and over and not disabled.
    virtual bool IsShownPressed() const;
    // SetBounds, and the hit rectangle becomes (0, 0, w, h).
    virtual void Resize(int x, int y, int w, int h);

    void Tick() override;
    void Paint(Graphics* g) override;
    void SetDisabled(bool disabled) override;
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseDownButton(int x, int y, int button, int clicks) override;
    void OnMouseUpButton(int x, int y, int button, int clicks) override;
    void OnMouseDrag(int x, int y) override;
    bool IsPointOpaque(int x, int y) const override;

    // Sets the hit rectangle.
    void SetImageRect(const TRect<int>& rect) { mHitRect = rect; }
    // Switches the hit mask on or off; switching it on without a mask image
    // takes the normal image as the mask.
    void EnableExtraImage(bool use);
    void SetExtraImage(Image* image) { mHitMaskImage = image; }
    void SetButtonImages(Image* normal, Image* over, Image* down);
    int GetId() const { return mId; }
    Font* GetFont() const { return mFont.get(); }
    ButtonListener* GetListener() const { return mListener; }

    TRect<int> mHitRect;
    bool mUseHitMask = false;
    std::wstring mLabel;
    int mLabelJustify = kLabelCentred;
    Image* mNormalImage = nullptr;
    Image* mOverImage = nullptr;
    Image* mDownImage = nullptr;
    Image* mDisabledImage = nullptr;
    Image* mHitMaskImage = nullptr;
    // A rectangle with a width selects a part of its state's image.
    TRect<int> mNormalRect;
    TRect<int> mOverRect;
    TRect<int> mDownRect;
    TRect<int> mDisabledRect;
    // Swaps the pressed and released looks.
    bool mInverted = false;
    // Paint draws nothing (the button can still be hit).
    bool mDrawsNothing = false;
    // The image-less look draws no face and no frame.
    bool mFrameless = false;
    // Strength of the over image in the cross-fade, 0 to 1.
    double mOverAlpha = 0.0;
    // Taken from the over alpha per update while neither over nor down (0:
    // at once).
    double mFadeOutStep = 0.0;
    // Added per update while over (0: no fade).
    double mFadeInStep = 0.0;

protected:
    static bool HasImage(const Image* image, const TRect<int>& source)
    {
        return image != nullptr || source.mWidth != 0;
    }
    bool HasManagerFocus() const;
    // The hover invalidation rule of enter and leave.
    void InvalidateForHover();
    // Gives the widget its own font when it has none: "Arial Unicode MS" at 10
    // points for the application of its manager.
    void EnsureDefaultFont();

    int mId;
    std::unique_ptr<Font> mFont;
    ButtonListener* mListener;
};

} // namespace Plox
