#pragma once

#include "framework/graphics/Color.h"
#include "framework/widgets/WidgetContainer.h"

#include <boost/function.hpp>
#include <boost/weak_ptr.hpp>

#include <string>
#include <vector>

namespace Plox
{

class Image;

// The base of every visible control and of every game screen: visibility, the
// enabled state, focus and tab order, a colour table, mouse and keyboard
// handlers with default behaviour, a click callback and text drawing helpers.
//
// Event handlers are named On plus the event; mouse coordinates given to a
// widget are local to it. Click counts are 1 left, 2 left double, -1 right,
// -2 right double and 3 middle; button numbers are 0 left, 1 right, 2 middle.
// The down and over flags are set only by the manager.
class Widget : public WidgetContainer
{
public:
    using ClickCallback = boost::function<void(Widget&)>;

    // Bits of LayoutFromAnchors, applied in increasing order.
    enum LayoutFlag : int
    {
        kLayoutWidthPlusAnchor = 0x1,    // width = w + anchor width
        kLayoutHeightPlusAnchor = 0x2,   // height = h + anchor height
        kLayoutX = 0x10,                 // x = x
        kLayoutY = 0x20,                 // y = y
        kLayoutWidth = 0x40,             // width = w
        kLayoutHeight = 0x80,            // height = h
        kLayoutAbove = 0x100,            // y = anchor y + y - height
        kLayoutBelow = 0x200,            // y = anchor y + anchor height + y
        kLayoutRightOf = 0x400,          // x = anchor x + anchor width + x
        kLayoutLeftOf = 0x800,           // x = anchor x + x - width
        kLayoutAlignLeft = 0x1000,       // x = anchor x + x
        kLayoutAlignRight = 0x2000,      // x = anchor x + anchor width + x - width
        kLayoutAlignTop = 0x4000,        // y = anchor y + y
        kLayoutAlignBottom = 0x8000,     // y = anchor y + anchor height + y - height
        kLayoutWidthToRight = 0x10000,   // width = anchor x + anchor width + w - x
        kLayoutWidthToLeft = 0x20000,    // width = anchor x + w - x
        kLayoutHeightToTop = 0x40000,    // height = anchor y + h - y
        kLayoutHeightToBottom = 0x80000, // height = anchor y + anchor height + h - y
        kLayoutCentreX = 0x100000,       // x = anchor x + x + (anchor width - width) / 2
        kLayoutCentreY = 0x200000,       // y = anchor y + y + (anchor height - height) / 2
    };

    Widget() = default;
    // Detaches the widget (the manager forgets it) and clears the colour
    // table, the click callback and the self reference.
    ~Widget() override;

    // Called on the current top screen before another screen is pushed over it.
    virtual void OnCovered(Widget* newTop);
    // Called when the widget becomes the top screen.
    virtual void OnActivated();
    // Called after RaiseToTop, LowerToBottom, PlaceBehind or PlaceInFrontOf
    // moved the widget.
    virtual void OnZOrderChanged();
    virtual void SetShown(bool shown);
    // Colours from r, g, b, a quadruples.
    virtual void SetColorsFromInts(const int* rgba, int count);
    // Opaque colours from r, g, b triples.
    virtual void SetColorTable(const int* rgb, int count);
    // Grows the table with opaque black when it is shorter.
    virtual void SetColorAt(int index, const Color& color);
    virtual Color GetColorAt(int index, const Color& fallback) const;
    virtual const Color& GetColorOrBlack(int index) const;
    virtual void SetDisabled(bool disabled);
    // Selects the hand (true) or arrow (false) cursor while attached.
    virtual void ShowHandCursor(bool show);
    virtual void SetBoundsRect(const TRect<int>& rect);
    virtual void SetBounds(float x, float y, int width, int height);
    virtual void MoveTo(float x, float y);
    virtual bool AcceptsFocus() const;
    virtual void PaintOverlayLayer(Graphics* g, int priority);
    virtual void PaintOverlay(Graphics* g);
    virtual void OnFocusGained();
    virtual void OnFocusLost();
    virtual void OnCharTyped(wchar_t ch);
    // Tab moves the focus to the next widget, Shift+Tab to the previous one.
    virtual void OnKeyPressed(int virtualKey);
    virtual void OnKeyReleased(int virtualKey);
    virtual void OnMouseEnter();
    virtual void OnMouseLeave();
    virtual void OnMouseMove(int x, int y);
    // Runs the click callback for the left button.
    virtual void OnMouseDownButton(int x, int y, int button, int clicks);
    // Decodes the click count into a button and calls OnMouseDownButton.
    virtual void OnMouseDown(int x, int y, int clickCount);
    virtual void OnMouseUpButton(int x, int y, int button, int clicks);
    // OnMouseUpAt, then OnMouseUpButton with the decoded button.
    virtual void OnMouseUp(int x, int y, int clickCount);
    virtual void OnMouseUpAt(int x, int y);
    virtual void OnMouseDrag(int x, int y);
    virtual void OnMouseWheel(int delta);
    // Local coordinates; false lets the mouse through to what lies below.
    virtual bool IsPointOpaque(int x, int y) const;
    virtual void SetShowsHandCursor(bool shows);
    virtual bool ShowsHandCursor() const;
    // Draws the text centred in the widget's width at baseline y in the shadow
    // colour moved by offset, then in the text colour; returns the area drawn.
    virtual TRect<int> DrawCenteredTextShadowed(Graphics* g, int y, const std::wstring& text,
                                                const Color& textColor, const Color& shadowColor,
                                                TPoint<int> offset);
    // Draws the text centred in the widget's width at baseline y; returns the
    // area drawn.
    virtual TRect<int> DrawCenteredText(Graphics* g, int y, const std::wstring& text);
    // One line of colour-coded text (count -1: to the end); justification -1
    // left, 0 centred in width, 1 right; draw false only measures. Returns the
    // width.
    virtual int DrawTextLine(Graphics* g, const std::wstring& text, int x, int y, int width,
                             int justification, bool draw, int first, int count);
    // Word-wrapped colour-coded text in the rectangle; returns the height used.
    virtual int DrawTextInRect(Graphics* g, const TRect<int>& rect, const std::wstring& text, int lineSpacing,
                               int justification);
    // The height the text takes wrapped into the width in the context's font.
    virtual int MeasureWrappedText(Graphics* g, int width, const std::wstring& text, int lineSpacing);
    // 1 plus the number of powers of ten not above n (1 for every n below 10).
    virtual int CountDigits(int n) const;
    // Draws a non-negative number from a strip of the ten digits side by side.
    virtual void DrawNumberFromStrip(Graphics* g, int value, int x, int y, Image* strip, int spacing);
    // (x, y) in the parent's coordinates; right and bottom edges are outside.
    virtual bool ContainsPoint(int x, int y) const;
    // The bounds shrunk by the insets.
    virtual TRect<int> GetInnerBounds() const;

    void SetHitWhenHidden(bool hit) { mHitWhenHidden = hit; }
    bool GetHitWhenHidden() const { return mHitWhenHidden; }
    // Hit while blocked: the widget still takes the mouse while its container
    // blocks input for a prompt (exclusive-mouse mode).
    void SetHitWhileBlocked(bool hit) { mExclusiveAllowed = hit; }
    bool GetHitWhileBlocked() const { return mExclusiveAllowed; }
    // Asks the manager to paint PaintOverlayLayer later in the current paint.
    void RequestOverlay(int priority);
    // Places the widget relative to an anchor (see LayoutFlag); the anchor's
    // position counts as (0, 0) when it is this widget's parent.
    void LayoutFromAnchors(int flags, const WidgetContainer* anchor, int x, int y, int w, int h);
    // The decoded button of a click count: 2 for 3, 1 for negative, else 0.
    static int ButtonOfClickCount(int clickCount);
    // The number of clicks of a click count: 1 for 3 (middle), else its size.
    static int ClicksOfClickCount(int clickCount);

    bool IsVisible() const { return mVisible; }
    bool IsDisabled() const { return mDisabled; }
    bool HasFocus() const { return mHasFocus; }
    bool IsDown() const { return mIsDown; }
    bool IsOver() const { return mIsOver; }
    void SetClickCallback(const ClickCallback& callback) { mClickCallback = callback; }
    const ClickCallback& GetClickCallback() const { return mClickCallback; }
    const std::vector<Color>& GetColorTable() const { return mColors; }

    bool mShowsHandCursor = false;
    // Filled by an owner that holds the widget in a shared pointer.
    boost::weak_ptr<Widget> mSelf;
    bool mVisible = true;
    // The widget itself can be hit; its children are searched either way.
    bool mMouseVisible = true;
    bool mDisabled = false;
    // May be hit while its container is in exclusive-mouse mode.
    bool mExclusiveAllowed = false;
    bool mHasFocus = false;
    // A mouse button went down on it and is still held (set by the manager).
    bool mIsDown = false;
    // The mouse is over it (set by the manager).
    bool mIsOver = false;
    // The widget does not cover its whole rectangle.
    bool mHasTransparencies = false;
    std::vector<Color> mColors;
    // Shrink the hit rectangle: left, top, right, bottom.
    int mInsetLeft = 0;
    int mInsetTop = 0;
    int mInsetRight = 0;
    int mInsetBottom = 0;
    bool mWantsFocus = false;
    ClickCallback mClickCallback;
    Widget* mTabPrevious = nullptr;
    Widget* mTabNext = nullptr;
    bool mHitWhenHidden = false;
    // A press that makes this widget stop taking the mouse (a popup's full-window catcher that
    // closes the popup) goes on to the widget it uncovered, so that click is not lost.
    bool mPassesPressOn = false;
};

} // namespace Plox
