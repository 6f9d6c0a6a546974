#include "tests/game/app/ScreenLayout.h"

#include "framework/app/PloxAppBase.h"
#include "framework/widgets/Widget.h"
#include "framework/widgets/WidgetManager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <limits>
#include <set>
#include <sstream>
#include <typeinfo>
#include <utility>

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

// A path as the name list keys it: '/' between folders, lower case.
std::string ListKey(const std::string& path)
{
    std::string key;
    for (const char letter : path)
        key += letter == '\\' ? '/' : char(std::tolower(static_cast<unsigned char>(letter)));
    return key;
}

} // namespace

const PictureName* FindName(const NameList& names, const std::string& file)
{
    const std::string key = ListKey(file);
    for (std::size_t start = 0; start < key.size(); start = key.find('/', start) + 1)
    {
        const auto found = names.find(key.substr(start));
        if (found != names.end())
            return &found->second;
        if (key.find('/', start) == std::string::npos)
            break;
    }
    return nullptr;
}

namespace
{

bool Inside(const Plox::TRect<float>& inner, const Plox::TRect<float>& outer)
{
    constexpr float kSlack = 0.5f;
    return inner.mX >= outer.mX - kSlack && inner.mY >= outer.mY - kSlack &&
           inner.mX + inner.mWidth <= outer.mX + outer.mWidth + kSlack &&
           inner.mY + inner.mHeight <= outer.mY + outer.mHeight + kSlack;
}

// Where a box of an upright picture's pixels lands on the target.
Plox::TRect<float> WhereLineLands(const Plox::DrawnPicture& drawn, const Plox::TRect<float>& box)
{
    const float scaleX = drawn.destination.mWidth / drawn.source.mWidth;
    const float scaleY = drawn.destination.mHeight / drawn.source.mHeight;
    const float fromLeft = drawn.mirrored ? drawn.source.mX + drawn.source.mWidth - (box.mX + box.mWidth)
                                          : box.mX - drawn.source.mX;
    return Plox::TRect<float>(drawn.destination.mX + fromLeft * scaleX,
                              drawn.destination.mY + (box.mY - drawn.source.mY) * scaleY, box.mWidth * scaleX,
                              box.mHeight * scaleY);
}

// Whether a picture shows a name of its own: a labelled thing, drawn opaque where it lies.
bool ShowsAName(const NameList& names, const Plox::DrawnPicture& drawn)
{
    const PictureName* name = FindName(names, drawn.name);
    return name != nullptr && !name->lines.empty();
}

// The sample pictures write names in letters at least 12 pixels high wherever the picture has
// room: the least such letters are 15 pixels high, on a band 2 pixels higher above and below, and
// a picture has room for that band within 2 pixels of its edges from 23 pixels high on.
constexpr int kLeastLetterHeight = 12;
constexpr int kBandMargins = 4;
constexpr int kRoomForLeastLetters = 15 + kBandMargins + 4;

// What keeps a line of a name from showing whole where the picture was drawn, or from reading in
// letters of the least height on a picture with room for them; empty when it shows.
std::string LineFault(const Plox::DrawnPicture& drawn, const Plox::TRect<int>& line)
{
    const Plox::TRect<float> box(float(line.mX), float(line.mY), float(line.mWidth), float(line.mHeight));
    const Plox::TRect<float> inPart = box.Intersection(drawn.source);
    if (inPart.mWidth <= 0 || inPart.mHeight <= 0)
        return {};
    // Where a turned picture lands is not known: its name is unreadable wherever it is.
    if (drawn.turned)
        return "turned";
    if (!Inside(box, drawn.source))
        return "cut by the part of the picture drawn";
    if (drawn.source.mWidth <= 0 || drawn.source.mHeight <= 0)
        return {};
    const Plox::TRect<float> shown = WhereLineLands(drawn, box);
    // A name wholly off the screen or outside the clip (a thing parked out of sight, a row of a
    // list scrolled away) is not shown at all; one partly on the screen is cut.
    const Plox::TRect<float> screen(0, 0, float(kScreenWidth), float(kScreenHeight));
    const Plox::TRect<float> onScreen = shown.Intersection(screen).Intersection(drawn.clip);
    if (onScreen.mWidth <= 0 || onScreen.mHeight <= 0)
        return {};
    if (!Inside(shown, screen))
        return "runs off the screen";
    if (line.mHeight < kLeastLetterHeight + kBandMargins && drawn.source.mHeight >= kRoomForLeastLetters)
        return "written smaller than " + std::to_string(kLeastLetterHeight) + " pixels";
    return {};
}

// Whether a line of the name reads upright on a picture turned `turn` degrees clockwise: one
// written for that turn, within a few degrees.
bool ReadsUprightAt(const PictureName& name, float turn)
{
    for (std::size_t i = 0; i < name.lines.size() && i < name.lineTurns.size(); ++i)
    {
        const float off = std::fabs(std::remainder(turn - float(name.lineTurns[i]), 360.0f));
        if (off < 5.0f)
            return true;
    }
    return false;
}

} // namespace

NameList ReadNameList(const std::string& file)
{
    NameList names;
    std::ifstream in(file, std::ios::binary);
    for (std::string row; std::getline(in, row);)
    {
        const std::size_t bar = row.find('|');
        if (bar == std::string::npos || bar + 2 >= row.size() || row[bar + 2] != '|')
            continue;
        PictureName& name = names[ListKey(row.substr(0, bar))];
        name.whole = row[bar + 1] != '0';
        name.turns = row[bar + 1] == 't';
        const std::size_t wordsBar = row.find('|', bar + 3);
        if (wordsBar != std::string::npos)
            name.words = row.substr(wordsBar + 1);
        std::stringstream boxes(row.substr(bar + 3, wordsBar == std::string::npos ? std::string::npos : wordsBar - bar - 3));
        for (std::string box; std::getline(boxes, box, ';');)
        {
            int x = 0, y = 0, width = 0, height = 0, turn = 0;
            char comma = 0;
            std::stringstream numbers(box);
            if (numbers >> x >> comma >> y >> comma >> width >> comma >> height)
            {
                name.lines.emplace_back(x, y, width, height);
                if (numbers >> comma && comma == '@')
                    numbers >> turn;
                name.lineTurns.push_back(turn);
            }
        }
    }
    return names;
}

std::vector<Plox::DrawnPicture> DrawnPictures(Plox::PloxAppBase& app)
{
    return DrawnPicturesAndTexts(app).pictures;
}

std::vector<std::string> DrawnPictureNames(Plox::PloxAppBase& app)
{
    std::vector<std::string> names;
    for (const Plox::DrawnPicture& drawn : DrawnPictures(app))
        names.push_back(drawn.name);
    return names;
}

bool AnyNameHas(const std::vector<std::string>& names, const std::string& part)
{
    return std::any_of(names.begin(), names.end(),
                       [&part](const std::string& name) { return name.find(part) != std::string::npos; });
}

std::vector<std::string> NameFaults(const std::vector<Plox::DrawnPicture>& pictures, const NameList& names)
{
    std::vector<std::string> faults;
    std::set<std::string> told;
    for (const Plox::DrawnPicture& drawn : pictures)
    {
        const PictureName* name = FindName(names, drawn.name);
        // A pointer's name turns with it on purpose; where a turned picture lands is not known.
        if (name == nullptr || ((drawn.turned || drawn.mirrored) && name->turns))
            continue;
        std::string fault = name->whole ? std::string() : "cut by its picture's edge";
        bool lineDrawn = false;
        for (const Plox::TRect<int>& line : name->lines)
        {
            const Plox::TRect<float> inPart = Plox::TRect<float>(float(line.mX), float(line.mY), float(line.mWidth),
                                                                 float(line.mHeight))
                                                  .Intersection(drawn.source);
            lineDrawn = lineDrawn || (inPart.mWidth > 0 && inPart.mHeight > 0);
        }
        if (fault.empty() && drawn.turned && lineDrawn)
            fault = ReadsUprightAt(*name, drawn.turn) ? std::string() : "turned";
        else if (fault.empty() && drawn.mirrored && lineDrawn)
            fault = "drawn mirrored";
        for (const Plox::TRect<int>& line : name->lines)
            if (fault.empty() && !drawn.turned)
                fault = LineFault(drawn, line);
        if (!fault.empty() && told.insert(drawn.name + fault).second)
            faults.push_back("name " + fault + ": " + drawn.name + " at (" +
                             std::to_string(int(std::lround(drawn.destination.mX))) + ", " +
                             std::to_string(int(std::lround(drawn.destination.mY))) + ")");
    }
    return faults;
}

namespace
{

// Whether two pictures are drawn from one point.
bool SamePlace(const Plox::DrawnPicture& a, const Plox::DrawnPicture& b)
{
    return a.destination.mX == b.destination.mX && a.destination.mY == b.destination.mY;
}

// What an upright picture covers on the target.
Plox::TRect<float> Covers(const Plox::DrawnPicture& drawn)
{
    return drawn.destination.Intersection(drawn.clip);
}

// Whether the file is one of the pictures named by the ids (a part of the path each).
bool IsOneOf(const std::string& file, const std::vector<std::string>& ids)
{
    const std::string key = ListKey(file);
    return std::any_of(ids.begin(), ids.end(),
                       [&key](const std::string& id) { return key.find(ListKey(id)) != std::string::npos; });
}

// A named picture drawn over a line of another picture's name.
struct Covering
{
    const std::vector<Plox::DrawnPicture>& pictures;
    std::size_t below;
    std::size_t above;
    // Where the line shows on the screen, and the part of it the picture above lies over.
    Plox::TRect<float> line;
    Plox::TRect<float> covered;
};

// The names of pictures that a picture drawn later, one that shows a name of its own, lies over,
// one line each; `counts(covering)` says whether the covering is one the check looks at.
template <class Counts>
std::vector<std::string> NamesCovered(const std::vector<Plox::DrawnPicture>& pictures, const NameList& names,
                                      const Counts& counts)
{
    std::vector<std::string> faults;
    std::set<std::string> told;
    const Plox::TRect<float> screen(0, 0, float(kScreenWidth), float(kScreenHeight));
    for (std::size_t below = 0; below < pictures.size(); ++below)
    {
        const Plox::DrawnPicture& drawn = pictures[below];
        const PictureName* name = FindName(names, drawn.name);
        if (name == nullptr || drawn.turned || drawn.source.mWidth <= 0 || drawn.source.mHeight <= 0)
            continue;
        for (const Plox::TRect<int>& line : name->lines)
        {
            const Plox::TRect<float> box(float(line.mX), float(line.mY), float(line.mWidth), float(line.mHeight));
            if (!Inside(box, drawn.source))
                continue;
            const Plox::TRect<float> shown =
                WhereLineLands(drawn, box).Intersection(drawn.clip).Intersection(screen);
            if (shown.mWidth <= 0 || shown.mHeight <= 0)
                continue;
            for (std::size_t above = below + 1; above < pictures.size(); ++above)
            {
                const Plox::DrawnPicture& over = pictures[above];
                // Where a turned picture lands is not known; the name check tells of its own name.
                if (over.turned || !ShowsAName(names, over))
                    continue;
                // The same picture drawn again in its place (a state of a button) is the same name.
                if (over.name == drawn.name && SamePlace(over, drawn))
                    continue;
                const Plox::TRect<float> covered = Covers(over).Intersection(shown);
                if (covered.mWidth < 1.0f || covered.mHeight < 1.0f ||
                    !counts(Covering{pictures, below, above, shown, covered}))
                    continue;
                const std::string fault = "name covered by " + over.name + ": " + drawn.name + " at (" +
                                          std::to_string(int(std::lround(drawn.destination.mX))) + ", " +
                                          std::to_string(int(std::lround(drawn.destination.mY))) + ")";
                if (told.insert(fault).second)
                    faults.push_back(fault);
            }
        }
    }
    return faults;
}

// Whether the boxes together hide every pixel of the box.
bool HiddenByBoxes(const Plox::TRect<float>& box, const std::vector<Plox::TRect<float>>& boxes)
{
    const int left = int(std::floor(box.mX));
    const int top = int(std::floor(box.mY));
    const int width = int(std::ceil(box.mX + box.mWidth)) - left;
    const int height = int(std::ceil(box.mY + box.mHeight)) - top;
    std::vector<bool> hidden(std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0)), false);
    for (const Plox::TRect<float>& each : boxes)
    {
        const Plox::TRect<float> over = each.Intersection(box);
        if (over.mWidth <= 0 || over.mHeight <= 0)
            continue;
        for (int y = int(std::floor(over.mY)); y < int(std::ceil(over.mY + over.mHeight)); ++y)
            for (int x = int(std::floor(over.mX)); x < int(std::ceil(over.mX + over.mWidth)); ++x)
                hidden[std::size_t(y - top) * std::size_t(width) + std::size_t(x - left)] = true;
    }
    return std::all_of(hidden.begin(), hidden.end(), [](bool pixel) { return pixel; });
}

// Whether the pictures drawn after `below` hide the whole line together: no part of the name shows
// (a thing behind others, a screen under a dialog), so none reads cut.
bool HiddenWhole(const Covering& covering)
{
    std::vector<Plox::TRect<float>> later;
    for (std::size_t index = covering.below + 1; index < covering.pictures.size(); ++index)
        if (!covering.pictures[index].turned)
            later.push_back(Covers(covering.pictures[index]));
    return HiddenByBoxes(covering.line, later);
}

// Whether the picture above lies, where it covers the line, on a picture drawn between the two that
// already hid that part (a page's pictures on the page, a button on a dialog, a key on its block).
bool OnALayerBetween(const Covering& covering)
{
    for (std::size_t between = covering.below + 1; between < covering.above; ++between)
        if (!covering.pictures[between].turned && Inside(covering.covered, Covers(covering.pictures[between])))
            return true;
    return false;
}

} // namespace

namespace
{

float AreaOf(const Plox::TRect<float>& rect)
{
    return rect.mWidth > 0 && rect.mHeight > 0 ? rect.mWidth * rect.mHeight : 0.0f;
}

// A picture taken for a thing it is not its own must match the thing's area at least so well: a
// picture a quarter of the area's size lying on it, or the area a quarter of a picture it lies in;
// or lie mostly on the area, upright, and cover at least a tenth of it (an arrow marking a way out;
// a spark of a particle effect is less).
constexpr float kLeastMatch = 0.2f;
constexpr float kMostlyOn = 0.5f;
constexpr float kFairShare = 0.1f;

// A candidate for the thing's mark: a picture's name, where it shows, whether it is upright, its
// place in the drawing order.
struct Mark
{
    std::string name;
    Plox::TRect<float> shown;
    bool upright = true;
    int index = -1;
};

} // namespace

ThingPicture FindThingPicture(const DrawnScreen& drawn, const Plox::TRect<int>& area,
                              const std::vector<std::string>& own, const std::vector<std::string>& ignored)
{
    const Plox::TRect<float> screen(0, 0, float(kScreenWidth), float(kScreenHeight));
    const Plox::TRect<float> clicks(float(area.mX), float(area.mY), float(area.mWidth), float(area.mHeight));
    std::vector<Mark> marks;
    for (std::size_t index = 0; index < drawn.pictures.size(); ++index)
    {
        const Plox::DrawnPicture& picture = drawn.pictures[index];
        if (!IsOneOf(picture.name, ignored))
            // A turned picture (a wheel, a pointer) by the box round its turned corners.
            marks.push_back({picture.name, picture.bounds.Intersection(picture.clip).Intersection(screen),
                             !picture.turned, int(index)});
    }
    ThingPicture best;
    // One of the thing's own pictures drawn away from its area (another thing of the same
    // pictures may lie there): reported only when nothing over the area marks the thing.
    ThingPicture apart;
    float bestMatch = -1.0f;
    for (const bool ownOnly : {true, false})
    {
        if (ownOnly && own.empty())
            continue;
        // A thing with pictures of its own is marked by one of them, never by what else lies there.
        if (!ownOnly && !own.empty())
            break;
        for (const Mark& mark : marks)
        {
            if (ownOnly && !IsOneOf(mark.name, own))
                continue;
            const float size = AreaOf(mark.shown);
            // A whole-screen picture is what everything lies on, not a thing's.
            if (size <= 0.0f || size >= AreaOf(screen))
                continue;
            const float both = AreaOf(mark.shown.Intersection(clicks));
            const float onArea = both / size;
            const float ofArea = both / AreaOf(clicks);
            const float match = onArea * ofArea;
            if (ownOnly && both <= 0.0f && !apart.found)
                apart = {true, true, mark.name, mark.shown, mark.index, mark.upright};
            const bool counts =
                ownOnly || match >= kLeastMatch || (mark.upright && onArea >= kMostlyOn && ofArea >= kFairShare);
            if (both <= 0.0f || !counts || match < bestMatch)
                continue;
            best.found = true;
            best.own = ownOnly;
            best.file = mark.name;
            best.shown = mark.shown;
            best.index = mark.index;
            best.upright = mark.upright;
            bestMatch = match;
        }
        if (best.found)
            break;
    }
    return best.found ? best : apart;
}

namespace
{

// A spark of a particle effect flies over whatever lies there; it marks nothing.
bool IsSpark(const Plox::DrawnPicture& picture)
{
    return ListKey(picture.name).find("particles/") != std::string::npos;
}

bool Holds(const Plox::TRect<float>& box, Plox::TPoint<float> point)
{
    return point.mX >= box.mX && point.mX < box.mX + box.mWidth && point.mY >= box.mY &&
           point.mY < box.mY + box.mHeight;
}

} // namespace

std::vector<Plox::TPoint<float>> QuarterMiddles(const Plox::TRect<float>& box)
{
    std::vector<Plox::TPoint<float>> middles;
    for (const float down : {0.25f, 0.75f})
        for (const float across : {0.25f, 0.75f})
            middles.emplace_back(box.mX + box.mWidth * across, box.mY + box.mHeight * down);
    return middles;
}

bool CoveredLater(const DrawnScreen& screen, int index, Plox::TPoint<float> point,
                  const std::vector<std::string>& ignored)
{
    for (std::size_t later = std::size_t(std::max(index, -1) + 1); later < screen.pictures.size(); ++later)
    {
        const Plox::DrawnPicture& picture = screen.pictures[later];
        if (!picture.turned && !IsSpark(picture) && !IsOneOf(picture.name, ignored) &&
            Holds(picture.destination.Intersection(picture.clip), point))
            return true;
    }
    return false;
}

std::vector<int> MarksOn(const DrawnScreen& screen, const Plox::TRect<int>& area, int index,
                         const std::vector<std::string>& own, const std::vector<std::string>& ignored)
{
    const Plox::TRect<float> clicks(float(area.mX), float(area.mY), float(area.mWidth), float(area.mHeight));
    const Plox::TRect<float> onScreen(0, 0, float(kScreenWidth), float(kScreenHeight));
    std::vector<int> marks;
    if (index < 0)
        return marks;
    for (std::size_t later = std::size_t(index) + 1; later < screen.pictures.size(); ++later)
    {
        const Plox::DrawnPicture& picture = screen.pictures[later];
        if (picture.turned || IsSpark(picture) || IsOneOf(picture.name, ignored) || IsOneOf(picture.name, own))
            continue;
        const Plox::TRect<float> shown = picture.destination.Intersection(picture.clip).Intersection(onScreen);
        const float size = AreaOf(shown);
        constexpr float kLeastOnThing = 0.25f;
        // A mark is small beside the thing it lies on: a light or a glow wider or taller than the
        // thing, or another look of the thing as large as it (a gate slid open), is none.
        constexpr float kMostOfThing = 0.5f;
        if (size <= 0.0f || shown.mWidth > clicks.mWidth || shown.mHeight > clicks.mHeight ||
            size > kMostOfThing * AreaOf(clicks) || AreaOf(shown.Intersection(clicks)) < kLeastOnThing * size)
            continue;
        marks.push_back(int(later));
    }
    return marks;
}

DrawnScreen DrawnPicturesAndTexts(Plox::PloxAppBase& app)
{
    Plox::WidgetManager& manager = *app.GetWidgetManager();
    for (Plox::Widget* widget : manager.GetChildren())
        if (widget != nullptr)
            widget->SetDirty(true);
    const Plox::DrawnPictureLog pictures(manager.GetTargetImage());
    const Plox::DrawnTextLog texts(manager.GetTargetImage());
    app.DrawFrame();
    return {pictures.GetPictures(), texts.GetTexts()};
}

std::vector<std::string> CoveredNameFaults(const std::vector<Plox::DrawnPicture>& pictures, const NameList& names,
                                           const std::vector<std::string>& under)
{
    return NamesCovered(pictures, names, [&under](const Covering& covering)
                        { return IsOneOf(covering.pictures[covering.below].name, under); });
}

std::vector<std::string> OverlappingNameFaults(const std::vector<Plox::DrawnPicture>& pictures,
                                               const NameList& names, const std::vector<std::string>& layers)
{
    return NamesCovered(pictures, names,
                        [&layers](const Covering& covering)
                        {
                            return !IsOneOf(covering.pictures[covering.above].name, layers) &&
                                   !OnALayerBetween(covering) && !HiddenWhole(covering);
                        });
}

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

namespace
{

// The letters of a text: blanks, line breaks and the line ends a text stores as zeros left out.
std::wstring LettersOf(const std::wstring& text)
{
    std::wstring letters;
    for (const wchar_t letter : text)
        if (letter > L' ')
            letters += letter;
    return letters;
}

} // namespace

std::vector<TextBox> LinesOf(const std::vector<TextBox>& texts, const std::wstring& words)
{
    const std::wstring wanted = LettersOf(words);
    if (wanted.empty())
        return {};
    for (std::size_t first = 0; first < texts.size(); ++first)
    {
        std::wstring joined;
        for (std::size_t line = first; line < texts.size() && wanted.compare(0, joined.size(), joined) == 0; ++line)
        {
            joined += LettersOf(texts[line].text);
            if (joined == wanted)
                return std::vector<TextBox>(texts.begin() + std::ptrdiff_t(first), texts.begin() + std::ptrdiff_t(line) + 1);
            if (joined.size() >= wanted.size())
                break;
        }
    }
    return {};
}

bool LinesDrawn(const std::vector<TextBox>& texts, const std::wstring& words)
{
    return !LinesOf(texts, words).empty();
}

namespace
{

using Point = Plox::TPoint<float>;
// The corners of a convex shape in order round it.
using Outline = std::vector<Point>;

Outline Corners(const Plox::TRect<float>& box)
{
    return {Point(box.mX, box.mY), Point(box.mX + box.mWidth, box.mY),
            Point(box.mX + box.mWidth, box.mY + box.mHeight), Point(box.mX, box.mY + box.mHeight)};
}

// Whether two convex shapes share more than an edge: no line across an edge of either parts them.
bool Overlap(const Outline& a, const Outline& b)
{
    const auto reach = [](const Outline& shape, Point normal)
    {
        float low = std::numeric_limits<float>::max();
        float high = std::numeric_limits<float>::lowest();
        for (const Point& corner : shape)
        {
            const float along = corner.mX * normal.mX + corner.mY * normal.mY;
            low = std::min(low, along);
            high = std::max(high, along);
        }
        return std::pair<float, float>(low, high);
    };
    for (const Outline* shape : {&a, &b})
        for (std::size_t i = 0; i < shape->size(); ++i)
        {
            const Point from = (*shape)[i];
            const Point to = (*shape)[(i + 1) % shape->size()];
            const Point normal(from.mY - to.mY, to.mX - from.mX);
            if (normal.mX == 0.0f && normal.mY == 0.0f)
                continue;
            const auto [aLow, aHigh] = reach(a, normal);
            const auto [bLow, bHigh] = reach(b, normal);
            if (aHigh <= bLow || bHigh <= aLow)
                return false;
        }
    return true;
}

// The smallest convex shape round the points, its corners in order round it.
Outline Hull(std::vector<Point> points)
{
    std::sort(points.begin(), points.end(),
              [](Point a, Point b) { return a.mX < b.mX || (a.mX == b.mX && a.mY < b.mY); });
    points.erase(std::unique(points.begin(), points.end()), points.end());
    if (points.size() < 3)
        return points;
    const auto turn = [](Point o, Point a, Point b)
    { return (a.mX - o.mX) * (b.mY - o.mY) - (a.mY - o.mY) * (b.mX - o.mX); };
    Outline hull(2 * points.size());
    std::size_t k = 0;
    for (const Point& point : points)
    {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], point) <= 0.0f)
            --k;
        hull[k++] = point;
    }
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;)
    {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0.0f)
            --k;
        hull[k++] = points[i];
    }
    hull.resize(k - 1);
    return hull;
}

// The shape round what shows of a picture file, in the picture's pixels: round every pixel at
// least half opaque, read from the file as the game read it (once per file). The whole picture
// when the file cannot be read.
const Outline& ShownOutline(const Plox::DrawnPicture& drawn)
{
    static std::map<std::string, Outline> outlines;
    if (const auto found = outlines.find(drawn.name); found != outlines.end())
        return found->second;
    Outline& outline = outlines[drawn.name];
    const ImageLib::ImagePtr picture = ImageLib::ReadPNGImage(drawn.name);
    if (picture == nullptr || picture->GetBits() == nullptr)
    {
        outline = Corners(Plox::TRect<float>(0, 0, drawn.source.mWidth, drawn.source.mHeight));
        return outline;
    }
    std::vector<Point> ends;
    const int width = picture->GetWidth();
    for (int y = 0; y < picture->GetHeight(); ++y)
    {
        int left = width;
        int right = -1;
        for (int x = 0; x < width; ++x)
            if ((picture->GetBits()[std::size_t(y) * std::size_t(width) + std::size_t(x)] >> 24) >= 0x80u)
            {
                left = std::min(left, x);
                right = x;
            }
        if (right < 0)
            continue;
        for (const float edge : {float(y), float(y + 1)})
        {
            ends.emplace_back(float(left), edge);
            ends.emplace_back(float(right + 1), edge);
        }
    }
    outline = Hull(ends);
    return outline;
}

// The line an arrow lies along: towards its point, and across it (the picture's left to right).
struct ArrowAxes
{
    Point along;
    Point across;
};
ArrowAxes AxesOf(const ArrowAim& aim)
{
    float dx = aim.target.mX - aim.anchor.mX;
    float dy = aim.target.mY - aim.anchor.mY;
    float distance = std::hypot(dx, dy);
    // An arrow onto its own anchor points as if its point lay to the right.
    if (distance == 0.0f)
    {
        dx = 1.0f;
        dy = 0.0f;
        distance = 1.0f;
    }
    const Point along(dx / distance, dy / distance);
    return {along, Point(-along.mY, along.mX)};
}

// Where the arrow comes as it bobs: round what shows of its picture with the picture's middle at the
// near end of its bob and at the far end, the picture's top turned towards the point.
Outline ArrowReach(const ArrowAim& aim, const Plox::DrawnPicture& arrow)
{
    const ArrowAxes axes = AxesOf(aim);
    std::vector<Point> corners;
    for (const float before : {kArrowNearest, kArrowFarthest})
        for (const Point& corner : ShownOutline(arrow))
        {
            const float side = corner.mX - arrow.source.mWidth / 2.0f;
            const float ahead = arrow.source.mHeight / 2.0f - corner.mY - before;
            corners.emplace_back(aim.target.mX + axes.along.mX * ahead + axes.across.mX * side,
                                 aim.target.mY + axes.along.mY * ahead + axes.across.mY * side);
        }
    return Hull(corners);
}

// Whether the picture covers the whole screen (within a pixel): what everything lies on.
bool CoversTheScreen(const Plox::TRect<float>& box)
{
    return box.mX <= 1.0f && box.mY <= 1.0f && box.mX + box.mWidth >= float(kScreenWidth - 1) &&
           box.mY + box.mHeight >= float(kScreenHeight - 1);
}

// What a picture drawn later hides of the screen: an upright picture where it lands, one turned by
// a quarter, a half or three quarters the box round it (which is then the picture itself); one
// turned by another angle nothing known.
Plox::TRect<float> HidesOf(const Plox::DrawnPicture& picture)
{
    if (!picture.turned)
        return Covers(picture);
    const auto near = [](float a, float b) { return std::abs(a - b) <= 1.0f; };
    const Plox::TRect<float>& box = picture.bounds;
    const Plox::TRect<float>& source = picture.source;
    if ((near(box.mWidth, source.mWidth) && near(box.mHeight, source.mHeight)) ||
        (near(box.mWidth, source.mHeight) && near(box.mHeight, source.mWidth)))
        return box.Intersection(picture.clip);
    return {};
}

// Whether the pictures drawn after the one at `index`, but those of `passed`, hide the whole box.
bool HiddenLater(const std::vector<Plox::DrawnPicture>& pictures, std::size_t index, const Plox::TRect<float>& box,
                 const std::vector<std::string>& passed)
{
    if (box.mWidth <= 0 || box.mHeight <= 0)
        return false;
    std::vector<Plox::TRect<float>> hides;
    for (std::size_t later = index + 1; later < pictures.size(); ++later)
        if (!IsSpark(pictures[later]) && !IsOneOf(pictures[later].name, passed))
            hides.push_back(HidesOf(pictures[later]));
    return HiddenByBoxes(box, hides);
}

std::string PointDescribed(Point point)
{
    return "(" + std::to_string(int(std::lround(point.mX))) + ", " + std::to_string(int(std::lround(point.mY))) + ")";
}

// What an arrow lays over the screen, each with what a fault calls it: the arrow wherever it bobs
// to, and every plate drawn (the frame and the mouse picture at its anchor, which stand still).
std::vector<std::pair<std::string, Outline>> PointingShapes(const DrawnScreen& screen, const ArrowAim& aim)
{
    std::vector<std::pair<std::string, Outline>> shapes;
    const auto arrow = std::find_if(screen.pictures.begin(), screen.pictures.end(), [](const Plox::DrawnPicture& picture)
                                    { return IsOneOf(picture.name, {"IMAGE_ARROW.png"}); });
    if (arrow != screen.pictures.end())
        shapes.emplace_back("the arrow (as it bobs)", ArrowReach(aim, *arrow));
    for (const Plox::DrawnPicture& picture : screen.pictures)
        if (!picture.turned && IsOneOf(picture.name, {"IMAGE_GUI_POINTING_FRAME", "IMAGE_GUI_MOUSE"}))
            shapes.emplace_back("the arrow's plate " + picture.name, Corners(Covers(picture)));
    return shapes;
}

Plox::TRect<float> BoxOf(const TextBox& text)
{
    return Plox::TRect<float>(float(text.box.mX), float(text.box.mY), float(text.box.mWidth), float(text.box.mHeight));
}

// The box round the lines of the message as drawn; empty when they are not drawn.
Plox::TRect<float> MessageBox(const DrawnScreen& screen, const std::wstring& message)
{
    const std::vector<TextBox> lines = LinesOf(screen.texts, message);
    if (lines.empty())
        return {};
    Plox::TRect<float> box = BoxOf(lines.front());
    for (const TextBox& line : lines)
    {
        const Plox::TRect<float> next = BoxOf(line);
        const float right = std::max(box.mX + box.mWidth, next.mX + next.mWidth);
        const float bottom = std::max(box.mY + box.mHeight, next.mY + next.mHeight);
        box.mX = std::min(box.mX, next.mX);
        box.mY = std::min(box.mY, next.mY);
        box.mWidth = right - box.mX;
        box.mHeight = bottom - box.mY;
    }
    return box;
}

} // namespace

float ArrowTipAhead(const Plox::DrawnPicture& arrow)
{
    float top = arrow.source.mHeight;
    for (const Point& corner : ShownOutline(arrow))
        top = std::min(top, corner.mY);
    return arrow.source.mHeight / 2.0f - top;
}

std::vector<std::string> ArrowFaults(const DrawnScreen& screen, const NameList& names,
                                     const std::vector<ArrowAim>& arrows, const std::wstring& message)
{
    const std::vector<std::string> pointing = {"IMAGE_ARROW.png", "IMAGE_GUI_POINTING_FRAME", "IMAGE_GUI_MOUSE"};
    const Plox::TRect<float> onScreen(0, 0, float(kScreenWidth), float(kScreenHeight));
    const Plox::TRect<float> messageBox = MessageBox(screen, message);

    std::vector<std::string> faults;
    std::set<std::string> told;
    const auto tell = [&faults, &told](const std::string& fault)
    {
        if (told.insert(fault).second)
            faults.push_back(fault);
    };
    for (const ArrowAim& aim : arrows)
    {
        const std::vector<std::pair<std::string, Outline>> over = PointingShapes(screen, aim);
        const std::string aimed = "the arrow from " + PointDescribed(aim.anchor) + " aimed at " + PointDescribed(aim.target);
        const auto check = [&](const Plox::TRect<float>& words, const std::string& what)
        {
            if (words.mWidth <= 0.0f || words.mHeight <= 0.0f)
                return;
            for (const auto& [name, outline] : over)
                if (Overlap(outline, Corners(words)))
                    tell(aimed + ": " + name + " lies over " + what);
        };
        for (std::size_t index = 0; index < screen.pictures.size(); ++index)
        {
            const Plox::DrawnPicture& picture = screen.pictures[index];
            if (picture.turned || IsSpark(picture) || IsOneOf(picture.name, pointing))
                continue;
            const Plox::TRect<float> shown = Covers(picture).Intersection(onScreen);
            if (AreaOf(shown) <= 0.0f || CoversTheScreen(shown) || !Holds(shown, aim.target))
                continue;
            if (const PictureName* name = FindName(names, picture.name);
                name != nullptr && picture.source.mWidth > 0 && picture.source.mHeight > 0)
                for (const Plox::TRect<int>& line : name->lines)
                {
                    const Plox::TRect<float> box(float(line.mX), float(line.mY), float(line.mWidth),
                                                 float(line.mHeight));
                    if (!Inside(box, picture.source))
                        continue;
                    // A name the pictures drawn over it hide whole (a cell's base under its pipe)
                    // shows nothing to cover.
                    const Plox::TRect<float> shownLine =
                        WhereLineLands(picture, box).Intersection(picture.clip).Intersection(onScreen);
                    if (!HiddenLater(screen.pictures, index, shownLine, pointing))
                        check(shownLine, "the name \"" + name->words + "\" of " + picture.name);
                }
            for (const TextBox& text : screen.texts)
            {
                const Plox::TRect<float> box = BoxOf(text);
                if (LettersOf(text.text).empty() || Inside(box, messageBox) ||
                    !Holds(shown, Point(box.mX + box.mWidth / 2.0f, box.mY + box.mHeight / 2.0f)))
                    continue;
                check(box, "the words " + Describe(text) + " on " + picture.name);
            }
        }
    }
    return faults;
}

std::vector<std::string> PointingOverMessage(const DrawnScreen& screen, const std::vector<ArrowAim>& arrows,
                                             const std::wstring& message)
{
    std::vector<std::string> faults;
    std::set<std::string> told;
    const std::vector<TextBox> lines = LinesOf(screen.texts, message);
    for (const ArrowAim& aim : arrows)
        for (const auto& [name, outline] : PointingShapes(screen, aim))
            for (const TextBox& line : lines)
            {
                const Plox::TRect<float> box = BoxOf(line);
                if (box.mWidth <= 0.0f || box.mHeight <= 0.0f || !Overlap(outline, Corners(box)))
                    continue;
                const std::string fault = "the arrow from " + PointDescribed(aim.anchor) + " aimed at " +
                                          PointDescribed(aim.target) + ": " + name + " lies over the line " +
                                          Describe(line);
                if (told.insert(fault).second)
                    faults.push_back(fault);
            }
    return faults;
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

bool CompassOnTheBackdropsName(const std::string& fault, const std::vector<Plox::DrawnPicture>& pictures)
{
    const std::string lead = "name covered by ";
    const std::string compass = "\\IMAGE_GUI_COMPASS.png: ";
    const std::size_t covered = fault.find(compass);
    if (fault.rfind(lead, 0) != 0 || covered == std::string::npos)
        return false;
    const std::string rest = fault.substr(covered + compass.size());
    const std::string name = rest.substr(0, rest.rfind(" at ("));
    return std::any_of(pictures.begin(), pictures.end(),
                       [&name](const Plox::DrawnPicture& picture)
                       {
                           // Within a pixel: a picture lands half a pixel up and left of its place.
                           const Plox::TRect<float>& box = picture.destination;
                           return picture.name == name && !picture.turned && box.mX <= 0.0f &&
                                  box.mY <= 0.0f && box.mX + box.mWidth >= float(kScreenWidth - 1) &&
                                  box.mY + box.mHeight >= float(kScreenHeight - 1);
                       });
}

} // namespace ScreenLayout
