#include "tests/game/app/ScreenLayout.h"

#include "framework/graphics/MemoryImage.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TRenderableString.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/SceneControlHelper.h"
#include "game/screens/ChooseProfileWidget.h"
#include "game/screens/SettingsDialog.h"
#include "game/screens/TMenuScreen.h"
#include "game/screens/cFadingSceneScreen.h"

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

// The scenes a shown widget draws, then those of its shown children.
void CollectScenes(const Plox::WidgetContainer& container, std::vector<const Scene*>& scenes)
{
    for (const Plox::Widget* widget : container.GetChildren())
    {
        if (widget == nullptr || !widget->mVisible)
            continue;
        const auto add = [&scenes](const Scene* scene)
        {
            if (scene != nullptr && std::find(scenes.begin(), scenes.end(), scene) == scenes.end())
                scenes.push_back(scene);
        };
        if (const auto* helper = dynamic_cast<const SceneControlHelper*>(widget))
            add(helper->GetScene());
        if (const auto* page = dynamic_cast<const cFadingSceneScreen*>(widget))
            add(page->GetScene().get());
        if (const auto* menu = dynamic_cast<const TMenuScreen*>(widget))
            add(menu->GetMenuScene().get());
        if (const auto* chooser = dynamic_cast<const ChooseProfileWidget*>(widget))
            add(chooser->GetScene().get());
        if (const auto* options = dynamic_cast<const SettingsDialog*>(widget);
            options != nullptr && options->IsActive())
            add(options->GetScene().get());
        CollectScenes(*widget, scenes);
    }
}

// The box of the pixels a text's picture inks, in the picture; empty when it inks none.
Plox::TRect<int> InkedBox(Plox::Image& picture)
{
    auto* memory = dynamic_cast<Plox::MemoryImage*>(&picture);
    const std::uint32_t* bits = memory != nullptr ? memory->GetBits() : nullptr;
    if (bits == nullptr)
        return {};
    const int width = picture.GetWidth();
    int left = width, top = picture.GetHeight(), right = -1, bottom = -1;
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < width; ++x)
            if ((bits[std::size_t(y) * std::size_t(width) + std::size_t(x)] >> 24) != 0)
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

// The texts under a visible clip; a clip that is hidden or wholly transparent hides its subtree.
void CollectTexts(const Clip& clip, std::vector<TextBox>& texts)
{
    if (!clip.IsVisible() || clip.GetCombinedColor().GetAlpha() == 0)
        return;
    if (const auto text = boost::dynamic_pointer_cast<Plox::TRenderableString>(clip.GetContent());
        text && !text->GetText().empty() && text->GetImage() && text->GetDrawingColor().GetAlpha() != 0)
    {
        // The text's picture is drawn centred on the clip's place moved by the text's offset.
        const Plox::TRect<int> ink = InkedBox(*text->GetImage());
        if (ink.mWidth > 0)
        {
            const Plox::PloxVector2 at = clip.GetTransform()->GetAbsolutePosition();
            const int left = int(at.x) + text->GetOffsetX() - text->GetImage()->GetWidth() / 2;
            const int top = int(at.y) + text->GetOffsetY() - text->GetImage()->GetHeight() / 2;
            texts.push_back(TextBox{{left + ink.mX, top + ink.mY, ink.mWidth, ink.mHeight}, text->GetText()});
        }
    }
    for (int i = 0; i < clip.GetChildCount(); ++i)
        if (const auto child = boost::dynamic_pointer_cast<Clip>(clip.GetChild(i)))
            CollectTexts(*child, texts);
}

// A text and its shadow: the same words, drawn again a pixel or two off.
bool IsShadow(const TextBox& a, const TextBox& b)
{
    return a.text == b.text && std::abs(a.rect.mX - b.rect.mX) <= 2 && std::abs(a.rect.mY - b.rect.mY) <= 2;
}

} // namespace

std::string TextBox::Describe() const
{
    std::string words;
    for (const wchar_t letter : text)
        words += letter >= 0x20 && letter < 0x7F ? static_cast<char>(letter) : '?';
    return "\"" + words + "\" at (" + std::to_string(rect.mX) + ", " + std::to_string(rect.mY) + ") " +
           std::to_string(rect.mWidth) + " x " + std::to_string(rect.mHeight);
}

std::vector<const Scene*> ShownScenes(const Plox::WidgetManager& manager)
{
    std::vector<const Scene*> scenes;
    CollectScenes(manager, scenes);
    return scenes;
}

std::vector<TextBox> SceneTexts(const std::vector<const Scene*>& scenes)
{
    std::vector<TextBox> texts;
    for (const Scene* scene : scenes)
        if (scene->GetRoot())
            CollectTexts(*scene->GetRoot(), texts);
    return texts;
}

std::vector<std::string> TextFaults(const std::vector<TextBox>& texts)
{
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j)
        {
            const Plox::TRect<int> both = texts[i].rect.Intersection(texts[j].rect);
            if (both.mWidth > 0 && both.mHeight > 0 && !IsShadow(texts[i], texts[j]))
                faults.push_back("overprint: " + texts[i].Describe() + " and " + texts[j].Describe());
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
