/*
 * Supplies the behaviour a control has until a subclass overrides it. The setters for visibility,
 * enabled state and bounds return early when nothing changes; otherwise they store the value,
 * invalidate the affected area and inform the manager, if there is one. A mouse press arrives with
 * a signed click count, is decoded into button and clicks, and ends in the click callback. Moves
 * and anchor layouts end in SetBounds, which invalidates the old place as well as the new one.
 */
#include "framework/widgets/Widget.h"

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/ColourCodedText.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/PixelBlend.h"
#include "framework/widgets/WidgetHost.h"
#include "framework/widgets/WidgetManager.h"
#include "platform/VirtualKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Plox
{

namespace
{

// Switches the context's colour escapes on for one text operation and puts the
// context's own setting back afterwards.
class EscapesOn
{
public:
    explicit EscapesOn(Graphics* g) : mGraphics(g), mSaved(g->GetColourEscapes())
    {
        g->SetColourEscapes(true);
    }
    ~EscapesOn() { mGraphics->SetColourEscapes(mSaved); }
    EscapesOn(const EscapesOn&) = delete;
    EscapesOn& operator=(const EscapesOn&) = delete;

private:
    Graphics* mGraphics;
    bool mSaved;
};

} // namespace

Widget::~Widget()
{
    // Detaching comes first because the removal callbacks still get a usable Widget here. The
    // derived part is already destroyed, so virtual calls on this object reach Widget's own
    // versions, not a subclass's overrides.
    DetachFromParent();
    mColors.clear();
    mClickCallback.clear();
    mSelf.reset();
}

void Widget::OnCovered(Widget* /*newTop*/) {}

void Widget::OnActivated() {}

void Widget::OnZOrderChanged() {}

void Widget::SetShown(bool shown)
{
    if (mVisible == shown)
    {
        return;
    }
    mVisible = shown;
    if (shown)
    {
        Invalidate();
    }
    else
    {
        // Hiding uncovers what lies beneath, so the siblings below must be repainted too; showing
        // needs a repaint of the widget and of what overlaps it from above.
        InvalidateFull();
    }
    if (mManager != nullptr)
    {
        mManager->RefreshHover();
    }
}

void Widget::SetColorsFromInts(const int* rgba, int count)
{
    mColors.clear();
    for (int i = 0; i < count; ++i)
    {
        SetColorAt(i, Color(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]));
    }
    Invalidate();
}

void Widget::SetColorTable(const int* rgb, int count)
{
    mColors.clear();
    for (int i = 0; i < count; ++i)
    {
        SetColorAt(i, Color(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]));
    }
    Invalidate();
}

void Widget::SetColorAt(int index, const Color& color)
{
    if (index < 0)
    {
        return;
    }
    if (mColors.size() <= std::size_t(index))
    {
        // Setting index 5 in a table of 2 grows it to 6; entries 2 to 4 become black and then
        // count as set, so GetColorAt returns black for them and no longer its fallback.
        mColors.resize(std::size_t(index) + 1, Color::Black);
    }
    mColors[std::size_t(index)] = color;
    Invalidate();
}

Color Widget::GetColorAt(int index, const Color& fallback) const
{
    if (index < 0 || std::size_t(index) >= mColors.size())
    {
        return fallback;
    }
    return mColors[std::size_t(index)];
}

// Hands out a reference into the table, which is valid only until the table is cleared or grows.
// GetColorAt returns a copy and has no such limit.
const Color& Widget::GetColorOrBlack(int index) const
{
    if (index < 0 || std::size_t(index) >= mColors.size())
    {
        return Color::Black;
    }
    return mColors[std::size_t(index)];
}

void Widget::SetDisabled(bool disabled)
{
    if (mDisabled == disabled)
    {
        return;
    }
    mDisabled = disabled;
    if (disabled && mManager != nullptr)
    {
        mManager->ForgetWidget(this);
    }
    Invalidate();
    // A widget enabled under a resting mouse gets no move event, so the hover is worked out from
    // the last known position.
    if (!disabled && mManager != nullptr)
    {
        const TPoint<int> mouse = mManager->GetLastMousePos();
        if (ContainsPoint(mouse.mX, mouse.mY))
        {
            mManager->UpdateHover(mouse.mX, mouse.mY);
        }
    }
}

void Widget::ShowHandCursor(bool show)
{
    if (mManager != nullptr && mManager->GetHost() != nullptr)
    {
        mManager->GetHost()->SelectCursor(show ? WidgetHost::kCursorHand : WidgetHost::kCursorArrow);
    }
}

void Widget::SetBoundsRect(const TRect<int>& rect)
{
    SetBounds(float(rect.mX), float(rect.mY), rect.mWidth, rect.mHeight);
}

void Widget::SetBounds(float x, float y, int width, int height)
{
    if (x == mX && y == mY && width == mWidth && height == mHeight)
    {
        return;
    }
    // Must run while the old bounds are in place: the siblings to repaint are found by their
    // overlap with them, and after the assignments those at the old place would be missed.
    InvalidateFull();
    mX = x;
    mY = y;
    mWidth = width;
    mHeight = height;
    Invalidate();
    if (mManager != nullptr)
    {
        mManager->RefreshHover();
    }
}

void Widget::MoveTo(float x, float y)
{
    SetBounds(x, y, mWidth, mHeight);
}

bool Widget::AcceptsFocus() const
{
    return mWantsFocus;
}

void Widget::PaintOverlayLayer(Graphics* g, int /*priority*/)
{
    PaintOverlay(g);
}

void Widget::PaintOverlay(Graphics* /*g*/) {}

void Widget::OnFocusGained()
{
    mHasFocus = true;
}

void Widget::OnFocusLost()
{
    mHasFocus = false;
}

void Widget::OnCharTyped(wchar_t /*ch*/) {}

void Widget::OnKeyPressed(int virtualKey)
{
    if (virtualKey != Platform::VirtualKey::Tab || mManager == nullptr)
    {
        return;
    }
    Widget* target = mManager->IsKeyDown(Platform::VirtualKey::Shift) ? mTabPrevious : mTabNext;
    if (target != nullptr)
    {
        mManager->SetFocus(target);
    }
}

void Widget::OnKeyReleased(int /*virtualKey*/) {}

void Widget::OnMouseEnter() {}

void Widget::OnMouseLeave() {}

void Widget::OnMouseMove(int /*x*/, int /*y*/) {}

void Widget::OnMouseDownButton(int /*x*/, int /*y*/, int button, int /*clicks*/)
{
    // The callback is tested because calling an empty boost::function throws.
    if (button == 0 && mClickCallback)
    {
        mClickCallback(*this);
    }
}

int Widget::ButtonOfClickCount(int clickCount)
{
    // Middle is tested before the sign, since 3 would otherwise pass for a left click. A count of
    // -2 gives button 1 here and 2 clicks in ClicksOfClickCount.
    if (clickCount == 3)
    {
        return 2;
    }
    return clickCount < 0 ? 1 : 0;
}

int Widget::ClicksOfClickCount(int clickCount)
{
    if (clickCount == 3)
    {
        return 1;
    }
    return clickCount < 0 ? -clickCount : clickCount;
}

void Widget::OnMouseDown(int x, int y, int clickCount)
{
    OnMouseDownButton(x, y, ButtonOfClickCount(clickCount), ClicksOfClickCount(clickCount));
}

void Widget::OnMouseUpButton(int /*x*/, int /*y*/, int /*button*/, int /*clicks*/) {}

void Widget::OnMouseUp(int x, int y, int clickCount)
{
    OnMouseUpAt(x, y);
    OnMouseUpButton(x, y, ButtonOfClickCount(clickCount), ClicksOfClickCount(clickCount));
}

void Widget::OnMouseUpAt(int /*x*/, int /*y*/) {}

void Widget::OnMouseDrag(int /*x*/, int /*y*/) {}

void Widget::OnMouseWheel(int /*delta*/) {}

bool Widget::IsPointOpaque(int /*x*/, int /*y*/) const
{
    return true;
}

void Widget::SetShowsHandCursor(bool shows)
{
    mShowsHandCursor = shows;
}

bool Widget::ShowsHandCursor() const
{
    return mShowsHandCursor;
}

TRect<int> Widget::DrawCenteredTextShadowed(Graphics* g, int y, const std::wstring& text,
                                            const Color& textColor, const Color& shadowColor,
                                            TPoint<int> offset)
{
    Font* font = g->GetFont();
    const int width = g->StringWidth(text);
    const int x = (mWidth - width) / 2;
    g->SetColor(shadowColor);
    g->DrawString(text, x + offset.mX, y + offset.mY);
    g->SetColor(textColor);
    g->DrawString(text, x, y);
    const int ascent = font != nullptr ? font->GetAscent() : 0;
    const int height = font != nullptr ? font->GetHeight() : 0;
    // The area covers both copies of the text. With x 70, y 20, width 60, ascent 10, height 14 and
    // offset (2, -1) it is (70, 9, 62, 15): a negative offset moves the origin, and its size is
    // added either way.
    return TRect<int>(x + std::min(offset.mX, 0), y + std::min(offset.mY, 0) - ascent,
                      std::abs(offset.mX) + width, height + std::abs(offset.mY));
}

TRect<int> Widget::DrawCenteredText(Graphics* g, int y, const std::wstring& text)
{
    Font* font = g->GetFont();
    const int width = g->StringWidth(text);
    const int x = (mWidth - width) / 2;
    g->DrawString(text, x, y);
    const int ascent = font != nullptr ? font->GetAscent() : 0;
    const int height = font != nullptr ? font->GetHeight() : 0;
    return TRect<int>(x, y - ascent, width, height);
}

int Widget::DrawTextLine(Graphics* g, const std::wstring& text, int x, int y, int width, int justification,
                         bool draw, int first, int count)
{
    EscapesOn escapes(g);
    return PaintColourCodedText(*g, text, x, y, width, justification, draw, first, count, -1);
}

int Widget::DrawTextInRect(Graphics* g, const TRect<int>& rect, const std::wstring& text, int lineSpacing,
                           int justification)
{
    EscapesOn escapes(g);
    const TRect<float> area(float(rect.mX), float(rect.mY), float(rect.mWidth), float(rect.mHeight));
    return PaintColourCodedTextWrapped(*g, area, text, lineSpacing, justification, nullptr, -1, nullptr);
}

int Widget::MeasureWrappedText(Graphics* g, int width, const std::wstring& text, int lineSpacing)
{
    EscapesOn escapes(g);
    // The full qualification is needed: the plain name would find this member function, which
    // hides the free one.
    return ::Plox::MeasureWrappedText(*g, width, text, lineSpacing);
}

int Widget::CountDigits(int n) const
{
    int digits = 1;
    // The power is 64 bits wide because for a ten-digit n it goes on to 10000000000, past the
    // range of int. For 1000 it passes 10, 100 and 1000, giving 4 digits.
    for (std::int64_t power = 10; power <= std::int64_t(n); power *= 10)
    {
        ++digits;
    }
    return digits;
}

void Widget::DrawNumberFromStrip(Graphics* g, int value, int x, int y, Image* strip, int spacing)
{
    if (strip == nullptr)
    {
        return;
    }
    const int cellWidth = strip->GetWidth() / 10;
    const int digits = CountDigits(value);
    std::int64_t divisor = 1;
    for (int i = 1; i < digits; ++i)
    {
        divisor *= 10;
    }
    int offset = 0;
    for (int i = 0; i < digits; ++i, divisor /= 10)
    {
        const int digit = int((std::int64_t(value) / divisor) % 10);
        // Each digit clips its own copy of the context. Clip areas only shrink by intersection, so
        // on a shared context the second digit's cell would leave nothing to draw in.
        Graphics cell(*g);
        cell.IntersectClipArea(x + offset, y, cellWidth, strip->GetHeight());
        // The whole strip is moved left until the wanted digit lies in the clipped cell: digit 3
        // with cells 8 wide is drawn 24 to the left.
        cell.PaintImage(strip, x + offset - cellWidth * digit, y);
        offset += cellWidth + spacing;
    }
}

bool Widget::ContainsPoint(int x, int y) const
{
    const float fx = float(x);
    const float fy = float(y);
    return fx >= mX && fx < mX + float(mWidth) && fy >= mY && fy < mY + float(mHeight);
}

TRect<int> Widget::GetInnerBounds() const
{
    // Left and top insets move the origin, while both insets of an axis reduce the size; insets
    // larger than the widget give a negative size.
    return TRect<int>(TruncateToInt(mX + float(mInsetLeft)), TruncateToInt(mY + float(mInsetTop)),
                      mWidth - mInsetRight - mInsetLeft, mHeight - mInsetBottom - mInsetTop);
}

void Widget::RequestOverlay(int priority)
{
    if (mManager != nullptr)
    {
        mManager->RequestOverlay(this, priority);
    }
}

void Widget::LayoutFromAnchors(int flags, const WidgetContainer* anchor, int x, int y, int w, int h)
{
    int nx = TruncateToInt(mX);
    int ny = TruncateToInt(mY);
    int nw = mWidth;
    int nh = mHeight;
    int ax = 0;
    int ay = 0;
    int aw = 0;
    int ah = 0;
    if (anchor != nullptr)
    {
        const TRect<int> bounds = anchor->GetBounds();
        // A child's coordinates are already relative to its parent, so adding the parent's own
        // position would shift the child twice.
        if (anchor != mParent)
        {
            ax = bounds.mX;
            ay = bounds.mY;
        }
        aw = bounds.mWidth;
        ah = bounds.mHeight;
    }
    // The increasing order lets a later rule build on earlier ones: a size set by a low bit is
    // known when an edge is aligned. With anchor x 100 and width 200, w 50 and x -10, kLayoutWidth
    // with kLayoutAlignRight gives width 50, then x = 100 + 200 - 10 - 50 = 240.
    for (int bit = 1; bit <= kLayoutCentreY; bit <<= 1)
    {
        switch (flags & bit)
        {
        case kLayoutWidthPlusAnchor:
            nw = w + aw;
            break;
        case kLayoutHeightPlusAnchor:
            nh = h + ah;
            break;
        case kLayoutX:
            nx = x;
            break;
        case kLayoutY:
            ny = y;
            break;
        case kLayoutWidth:
            nw = w;
            break;
        case kLayoutHeight:
            nh = h;
            break;
        case kLayoutAbove:
            ny = ay + y - nh;
            break;
        case kLayoutBelow:
            ny = ay + ah + y;
            break;
        case kLayoutRightOf:
            nx = ax + aw + x;
            break;
        case kLayoutLeftOf:
            nx = ax + x - nw;
            break;
        case kLayoutAlignLeft:
            nx = ax + x;
            break;
        case kLayoutAlignRight:
            nx = ax + aw + x - nw;
            break;
        case kLayoutAlignTop:
            ny = ay + y;
            break;
        case kLayoutAlignBottom:
            ny = ay + ah + y - nh;
            break;
        case kLayoutWidthToRight:
            nw = ax + aw + w - nx;
            break;
        case kLayoutWidthToLeft:
            nw = ax + w - nx;
            break;
        case kLayoutHeightToTop:
            nh = ay + h - ny;
            break;
        case kLayoutHeightToBottom:
            nh = ay + ah + h - ny;
            break;
        case kLayoutCentreX:
            nx = ax + x + (aw - nw) / 2;
            break;
        case kLayoutCentreY:
            ny = ay + y + (ah - nh) / 2;
            break;
        default:
            break;
        }
    }
    // Everything was worked out in local copies, so the bounds change once, with no half-finished
    // layout in between.
    SetBounds(float(nx), float(ny), nw, nh);
}

} // namespace Plox
