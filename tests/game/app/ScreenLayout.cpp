#include "tests/game/app/ScreenLayout.h"

#include "framework/app/PloxAppBase.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <typeinfo>

namespace ScreenLayout
{
namespace
{

bool TakesClicks(const Plox::Widget& widget)
{
    return (widget.mVisible || widget.GetHitWhenHidden()) && !widget.mDisabled;
}

bool CoversScreen(const Plox::TRect<int>& rect)
{
    return rect.mX <= 0 && rect.mY <= 0 && rect.mX + rect.mWidth >= kScreenWidth &&
           rect.mY + rect.mHeight >= kScreenHeight;
}

// Walks the children top first, as the hit test does. Returns true once a widget covering the
// screen has been met: nothing after it can be clicked.
bool Collect(const Plox::WidgetContainer& container, int originX, int originY,
             std::vector<const Plox::Widget*>& holders, std::vector<ClickArea>& areas)
{
    const auto& children = container.GetChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        const Plox::Widget& widget = **it;
        if (!TakesClicks(widget))
            continue;
        const Plox::TRect<int> inner = widget.GetInnerBounds();
        const Plox::TRect<int> rect(originX + inner.mX, originY + inner.mY, inner.mWidth, inner.mHeight);
        const bool area = widget.mMouseVisible && !CoversScreen(rect);
        if (area)
            holders.push_back(&widget);
        const bool covered =
            Collect(widget, originX + int(widget.mX), originY + int(widget.mY), holders, areas);
        if (area)
            holders.pop_back();
        if (covered)
            return true;
        if (!widget.mMouseVisible)
            continue;
        if (!area)
            return true;
        const Plox::TRect<int> shown = rect.Intersection(Plox::TRect<int>(0, 0, kScreenWidth, kScreenHeight));
        if (shown.mWidth > 0 && shown.mHeight > 0)
            areas.push_back(ClickArea{shown, &widget, holders});
    }
    return false;
}

bool Holds(const ClickArea& area, const Plox::Widget* other)
{
    return std::find(area.holders.begin(), area.holders.end(), other) != area.holders.end();
}

// An area without a picture shows what lies behind it; the sample backgrounds are one flat
// colour away from their name, so such an area is one colour throughout.
bool ShowsPicture(const ClickArea& area, const ImageLib::Image& frame)
{
    const std::uint32_t* bits = frame.GetBits();
    const int width = frame.GetWidth();
    const Plox::TRect<int> r = area.rect;
    if (bits == nullptr || r.mX + r.mWidth > width || r.mY + r.mHeight > frame.GetHeight())
        return false;
    const std::uint32_t first = bits[std::size_t(r.mY) * std::size_t(width) + std::size_t(r.mX)] & 0xFFFFFFu;
    for (int y = r.mY; y < r.mY + r.mHeight; ++y)
        for (int x = r.mX; x < r.mX + r.mWidth; ++x)
            if ((bits[std::size_t(y) * std::size_t(width) + std::size_t(x)] & 0xFFFFFFu) != first)
                return true;
    return false;
}

// A text and its shadow: the same words, drawn again a pixel or two off.
bool IsShadow(const TextBox& a, const TextBox& b)
{
    return a.text == b.text && std::abs(a.box.mX - b.box.mX) <= 2 && std::abs(a.box.mY - b.box.mY) <= 2;
}

} // namespace

std::string Describe(const TextBox& text)
{
    std::string words;
    for (const wchar_t letter : text.text)
        words += letter >= 0x20 && letter < 0x7F ? static_cast<char>(letter) : '?';
    return "\"" + words + "\" at (" + std::to_string(text.box.mX) + ", " + std::to_string(text.box.mY) + ") " +
           std::to_string(text.box.mWidth) + " x " + std::to_string(text.box.mHeight);
}

std::vector<TextBox> DrawnTexts(Plox::PloxAppBase& app)
{
    Plox::WidgetManager& manager = *app.GetWidgetManager();
    // Only dirty widgets are painted: every one is, this once.
    for (Plox::Widget* widget : manager.GetChildren())
        if (widget != nullptr)
            widget->SetDirty(true);
    const Plox::DrawnTextLog log(manager.GetTargetImage());
    app.DrawFrame();
    return log.GetTexts();
}

std::vector<std::string> TextFaults(const std::vector<TextBox>& texts)
{
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
        {
            const Plox::TRect<int> both = texts[i].box.Intersection(texts[j].box);
            if (both.mWidth > 0 && both.mHeight > 0 && !IsShadow(texts[i], texts[j]))
                faults.push_back("overprint: " + Describe(texts[i]) + " and " + Describe(texts[j]));
        }
    return faults;
}

std::string ClickArea::Describe() const
{
    return std::string(widget != nullptr ? typeid(*widget).name() : "?") + " at (" + std::to_string(rect.mX) +
           ", " + std::to_string(rect.mY) + ") " + std::to_string(rect.mWidth) + " x " +
           std::to_string(rect.mHeight);
}

std::vector<ClickArea> ClickableAreas(const Plox::WidgetManager& manager)
{
    std::vector<ClickArea> areas;
    std::vector<const Plox::Widget*> holders;
    Collect(manager, 0, 0, holders, areas);
    return areas;
}

std::vector<std::string> LayoutFaults(const std::vector<ClickArea>& areas, const ImageLib::Image& frame)
{
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < areas.size(); ++i)
    {
        for (std::size_t j = i + 1; j < areas.size(); ++j)
        {
            if (Holds(areas[i], areas[j].widget) || Holds(areas[j], areas[i].widget))
                continue;
            const Plox::TRect<int> both = areas[i].rect.Intersection(areas[j].rect);
            if (both.mWidth > 0 && both.mHeight > 0)
                faults.push_back("overlap: " + areas[i].Describe() + " and " + areas[j].Describe());
        }
        if (!ShowsPicture(areas[i], frame))
            faults.push_back("no picture: " + areas[i].Describe());
    }
    return faults;
}

} // namespace ScreenLayout
