#pragma once

// What a player takes for a thing to click, and what takes a click, both ways. The sample pictures
// show by their kind whether they are drawn to be clicked (a thing green, a way out red, an item
// gold, a button blue) or as scenery, and the sample data lists the kind of every picture beside
// the packs (PictureKinds.txt): a thing drawn to be clicked takes an answering click where it is
// drawn (ClickableThingsLooker), a thing that takes a click where nothing is drawn says something,
// and a thing a player must click is drawn to be clicked (NotDrawnToBeClicked). The labels of the
// pictures that take a click read as words, upright (ClickedLabelFaults).

#include "framework/graphics/DrawnPictureLog.h"
#include "framework/scene/Clip.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TImageRenderable.h"
#include "framework/widgets/ButtonEx.h"
#include "framework/widgets/ButtonWidget.h"
#include "framework/widgets/WidgetManager.h"
#include "game/core/ActiveObject.h"
#include "game/core/GamesBase.h"
#include "game/core/Item.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/TakeUseGamesBase.h"

#include "tests/game/app/GameAppTestSupport.h"
#include "tests/game/app/ScreenLayout.h"

#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace GameAppTest
{

// The file's name without its folders and its ending, in lower case: the picture's resource id.
inline std::string PictureStem(const std::string& file)
{
    const std::size_t slash = file.find_last_of("/\\");
    std::string stem = slash == std::string::npos ? file : file.substr(slash + 1);
    stem = stem.substr(0, stem.rfind('.'));
    for (char& c : stem)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return stem;
}

// The kind each sample picture is drawn as ("thing", "scenery", "way out", ...), by its stem.
inline const std::map<std::string, std::string>& SamplePictureKinds()
{
    static const std::map<std::string, std::string> kinds = []
    {
        std::map<std::string, std::string> read;
        std::ifstream in(SampleDataFolder() + "/PictureKinds.txt", std::ios::binary);
        for (std::string row; std::getline(in, row);)
            if (const std::size_t bar = row.rfind('|'); bar != std::string::npos)
                read[PictureStem(row.substr(0, bar))] = row.substr(bar + 1);
        return read;
    }();
    return kinds;
}

// The kind a drawn picture is drawn as; "" for a picture the list does not know.
inline std::string KindOfDrawn(const std::string& file)
{
    const auto found = SamplePictureKinds().find(PictureStem(file));
    return found == SamplePictureKinds().end() ? std::string() : found->second;
}

// Whether a picture of the kind shows a player a thing to click: a white frame round its colour.
inline bool DrawnToBeClicked(const std::string& kind)
{
    return kind == "thing" || kind == "way out" || kind == "item" || kind == "button" || kind == "button face" ||
           kind == "board arrow";
}

// Whether words read as a programmer's name rather than words: an underscore, a number between
// letters ("F1G", "D1GotoD2"), a capital after a small letter inside a word ("GotoD", "wallRuins"),
// a word of letters that runs into its number ("Balloon1", "BLU1"; a scene's letter keeps its
// number: "D2") or a word of capitals ("RUBIN", "IT"; but "OK").
inline bool ReadsAsAnId(const std::string& words)
{
    static const std::regex kId(R"(_|[A-Za-z][0-9]+[A-Za-z]|[a-z][A-Z]|[A-Za-z]{2}[0-9]|\b[A-Z]{2,}\b)");
    // "OK", the yes of a question, is a word of capitals.
    return std::regex_search(std::regex_replace(words, std::regex(R"(\bOK\b)"), "Ok"), kId);
}

// The files of the pictures a thing of a scene shows as its own: an item its current picture, any
// other thing the pictures of its clip and the clips in it (a thing drawn by another clip has none
// of its own).
inline void AddClipPictures(const boost::shared_ptr<Clip>& clip, std::vector<std::string>& files)
{
    if (!clip)
        return;
    const Plox::Image* image = nullptr;
    if (const auto picture = boost::dynamic_pointer_cast<Plox::TImageExRenderable>(clip->GetContent()))
        image = picture->GetImage();
    else if (const auto plain = boost::dynamic_pointer_cast<Plox::TImageRenderable>(clip->GetContent()))
        image = plain->GetImage();
    else if (const auto faded = boost::dynamic_pointer_cast<Plox::TFader>(clip->GetContent()))
        image = faded->GetImage();
    if (image != nullptr && !image->mName.empty())
        files.push_back(image->mName);
    for (int i = 0; i < clip->GetChildCount(); ++i)
        AddClipPictures(boost::dynamic_pointer_cast<Clip>(clip->GetChild(i)), files);
}
inline std::vector<std::string> OwnPicturesOf(const BaseObject& thing)
{
    std::vector<std::string> files;
    if (const auto* item = dynamic_cast<const Item*>(&thing))
    {
        if (item->GetCurrentImage() && item->GetCurrentImage()->GetImage() != nullptr)
            files.push_back(item->GetCurrentImage()->GetImage()->mName);
        return files;
    }
    AddClipPictures(thing.GetClip(), files);
    return files;
}

// Where a player looks at and clicks things: the screen, less nothing.
inline Plox::TRect<float> ScreenBox()
{
    return Plox::TRect<float>(0.0f, 0.0f, float(ScreenLayout::kScreenWidth), float(ScreenLayout::kScreenHeight));
}

// The part of a drawn picture that shows on the screen (by the box round it, within its clip).
inline Plox::TRect<float> ShownPart(const Plox::DrawnPicture& picture)
{
    return picture.bounds.Intersection(picture.clip).Intersection(ScreenBox());
}

// The points a player clicks a picture at: its middle, then the middles of its quarters; those a
// picture drawn after it covers are left out (`ignored` pictures cover nothing).
inline std::vector<Plox::PloxVector2> PointsInSight(const ScreenLayout::DrawnScreen& screen, int index,
                                                    const Plox::TRect<float>& box,
                                                    const std::vector<std::string>& ignored = {})
{
    std::vector<Plox::TPoint<float>> points = {
        Plox::TPoint<float>(box.mX + box.mWidth / 2.0f, box.mY + box.mHeight / 2.0f)};
    for (const Plox::TPoint<float>& quarter : ScreenLayout::QuarterMiddles(box))
        points.push_back(quarter);
    std::vector<Plox::PloxVector2> seen;
    for (const Plox::TPoint<float>& point : points)
        if (!ScreenLayout::CoveredLater(screen, index, point, ignored))
            seen.emplace_back(point.mX, point.mY);
    return seen;
}

// What a click on the location's screen reaches: the thing of the sub-scene shown (an object or an
// item lying there) whose button the click lands on, else null.
inline const BaseObject* ThingWithButton(const TakeUseGamesBase& location, const Plox::Widget* widget)
{
    const TakeUseGamesBase::sSubGame* subGame = location.GetActiveSubGame();
    if (subGame == nullptr || widget == nullptr)
        return nullptr;
    for (const boost::shared_ptr<ActiveObject>& object : subGame->mActiveObjects)
        if (object && object->GetButton().get() == widget)
            return object.get();
    if (subGame->mObjects)
        for (const auto& object : subGame->mObjects->GetObjects())
            if (object && object->GetButton().get() == widget)
                return object.get();
    return nullptr;
}

// Whether a widget lies over the whole screen without being the screen: a message's or a popup's
// catcher, a fade, which a player puts away or waits out before clicking what lies under it.
inline bool CoversTheScreen(const GamesBase& screen, const Plox::Widget* widget)
{
    return widget != nullptr && widget != &screen && widget->mWidth >= ScreenLayout::kScreenWidth &&
           widget->mHeight >= ScreenLayout::kScreenHeight;
}

// A box on the screen, for faults.
inline std::string DescribeBox(const Plox::TRect<float>& box)
{
    return "(" + std::to_string(int(std::lround(box.mX))) + ", " + std::to_string(int(std::lround(box.mY))) + ") " +
           std::to_string(int(std::lround(box.mWidth))) + " x " + std::to_string(int(std::lround(box.mHeight)));
}

// What a click on a widget does, for faults: "" when it answers (a button, a thing that says
// something or does something, an item to pick up), else what it does instead.
inline std::string AnswerOf(const TakeUseGamesBase& location, const Plox::Widget* widget)
{
    if (widget == nullptr || widget == &location)
        return "takes no click";
    const BaseObject* thing = ThingWithButton(location, widget);
    if (const auto* object = dynamic_cast<const ActiveObject*>(thing))
    {
        if (!object->mbActive)
            return "reaches " + object->GetName() + ", switched off";
        if (object->mwsHint.empty() && !object->mOnClick)
            return "reaches " + object->GetName() + ", which says nothing";
        return {};
    }
    if (thing != nullptr || dynamic_cast<const Plox::ButtonWidget*>(widget) != nullptr)
        return widget->mDisabled ? "reaches a button switched off" : "";
    return "takes no click";
}

// What a player makes of the clickable things of one location over a visit, look by look. A
// picture drawn as a thing to click (green, or a way out) is clicked where a player clicks it: the
// middle of what shows of it (a quarter's middle where something covers the middle). It must take
// an answering click (reach a button, or a thing that says or does something) at some look of the
// visit: a thing may sleep until a step wakes it, and a thing used up may sleep for good after,
// as the game changes no picture then; one that takes no click at any look is a green thing a
// player clicks in vain. A thing of the sub-scene that takes a click (switched on, its button
// reached at its area's middle or a quarter's) and says nothing must show something there: a
// click area where nothing is drawn swallows the clicks on what lies under it (a thing that says
// nothing where scenery is drawn, as a hole of a board, is scenery to a player). What lies under a
// message, a popup or a fade over the whole screen is not looked at; `ignored` pictures (what the
// pointer carries) are passed over.
class ClickableThingsLooker
{
public:
    // One look at the frame drawn; the things found taking a click where nothing is drawn, one
    // line each.
    std::vector<std::string> Look(Plox::PloxAppBase& app, const TakeUseGamesBase& location,
                                  const ScreenLayout::DrawnScreen& drawn, const std::vector<std::string>& ignored = {})
    {
        Plox::WidgetManager& widgets = *app.GetWidgetManager();
        const auto under = [&widgets](const Plox::PloxVector2& point)
        { return widgets.WidgetAtPoint(int(point.x), int(point.y), nullptr, nullptr); };
        for (std::size_t i = 0; i < drawn.pictures.size(); ++i)
        {
            const Plox::DrawnPicture& picture = drawn.pictures[i];
            const std::string kind = KindOfDrawn(picture.name);
            if (kind != "thing" && kind != "way out")
                continue;
            const Plox::TRect<float> shown = ShownPart(picture);
            if (shown.mWidth < 2.0f || shown.mHeight < 2.0f)
                continue;
            const std::vector<Plox::PloxVector2> points = PointsInSight(drawn, int(i), shown, ignored);
            if (points.empty())
                continue;
            const Plox::Widget* there = under(points.front());
            if (CoversTheScreen(location, there))
                continue;
            const std::string fault = AnswerOf(location, there);
            if (fault.empty())
                mAnswered.insert(picture.name);
            else
                mUnanswered.emplace(picture.name, picture.name + " is drawn as a " + kind + " to click at " +
                                                      DescribeBox(shown) + ", and a click on it " + fault);
        }
        std::vector<std::string> hidden;
        const TakeUseGamesBase::sSubGame* subGame = location.GetActiveSubGame();
        if (subGame == nullptr)
            return hidden;
        for (const boost::shared_ptr<ActiveObject>& object : subGame->mActiveObjects)
        {
            if (!object || !object->mbActive || !object->mwsHint.empty() || object->mOnClick || !object->GetButton() ||
                object->GetButton()->mDisabled ||
                !(object->GetButton()->mVisible || object->GetButton()->GetHitWhenHidden()))
                continue;
            const Plox::Widget& button = *object->GetButton();
            const Plox::TPoint<int> at = button.GetScreenPos();
            const Plox::TRect<float> area =
                Plox::TRect<float>(float(at.mX), float(at.mY), float(button.mWidth), float(button.mHeight))
                    .Intersection(ScreenBox());
            if (area.mWidth < 1.0f || area.mHeight < 1.0f)
                continue;
            bool reached = false;
            bool covered = false;
            std::vector<Plox::TPoint<float>> points = ScreenLayout::QuarterMiddles(area);
            points.emplace_back(area.mX + area.mWidth / 2.0f, area.mY + area.mHeight / 2.0f);
            for (const Plox::TPoint<float>& point : points)
            {
                const Plox::Widget* there = under(Plox::PloxVector2(point.mX, point.mY));
                covered = covered || CoversTheScreen(location, there);
                reached = reached || there == &button;
            }
            if (covered || !reached)
                continue;
            const Plox::TRect<int> clickArea(int(area.mX), int(area.mY), int(area.mWidth), int(area.mHeight));
            if (!ScreenLayout::FindThingPicture(drawn, clickArea, OwnPicturesOf(*object), ignored).found)
                hidden.push_back(object->GetName() + " takes a click at " + DescribeBox(area) +
                                 " where nothing is drawn, and says nothing");
        }
        return hidden;
    }
    // The player clicked a thing drawn with these pictures, and it answered.
    void Answered(const std::vector<std::string>& pictures) { mAnswered.insert(pictures.begin(), pictures.end()); }
    // The pictures drawn to be clicked that took no answering click at any look, one line each
    // (what a click on one did when it was first looked at).
    std::vector<std::string> NeverAnswered() const
    {
        std::vector<std::string> faults;
        for (const auto& [picture, fault] : mUnanswered)
            if (mAnswered.count(picture) == 0)
                faults.push_back(fault);
        return faults;
    }

private:
    std::set<std::string> mAnswered;
    std::map<std::string, std::string> mUnanswered;
};

// A look as a location's tests take one, at the sub-scene the location shows now: the things that
// take a click where nothing is drawn (ClickableThingsLooker::Look); the pictures that took no
// click are the looker's to tell once the test has looked at every state it steps through.
inline std::vector<std::string> LookAtTheThings(Plox::PloxAppBase& app, const TakeUseGamesBase& location,
                                                ClickableThingsLooker& looker)
{
    return looker.Look(app, location, ScreenLayout::DrawnPicturesAndTexts(app));
}

// The labels of the pictures that take a click as the screen draws them, one line each: a label
// that reads as an id (ReadsAsAnId), and one the screen draws turned or mirrored, which a player
// cannot read so (a name written to turn with its picture, as a pointer's, is read however it
// turns). A picture takes a click when a click at the middle of what shows of it (a quarter's
// where something covers the middle) reaches a widget that takes clicks (not the screen itself,
// nor one over the whole screen) and lies over half of it or more: a thing's own picture, a
// button's face, what a thing shows over its click area; a backdrop with a button on it does not.
inline std::vector<std::string> ClickedLabelFaults(Plox::PloxAppBase& app, const GamesBase& screen,
                                                   const ScreenLayout::DrawnScreen& drawn,
                                                   const ScreenLayout::NameList& names)
{
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < drawn.pictures.size(); ++i)
    {
        const Plox::DrawnPicture& picture = drawn.pictures[i];
        const ScreenLayout::PictureName* name = ScreenLayout::FindName(names, picture.name);
        // (The arrow a tutorial or a hint points with lies on what it points at.)
        if (name == nullptr || name->words.empty() || KindOfDrawn(picture.name) == "pointer")
            continue;
        const Plox::TRect<float> shown = ShownPart(picture);
        const std::vector<Plox::PloxVector2> points = PointsInSight(drawn, int(i), shown);
        if (shown.mWidth < 2.0f || shown.mHeight < 2.0f || points.empty())
            continue;
        const Plox::Widget* there =
            app.GetWidgetManager()->WidgetAtPoint(int(points.front().x), int(points.front().y), nullptr, nullptr);
        if (there == nullptr || there == &screen || CoversTheScreen(screen, there) || there->mDisabled ||
            !(there->mVisible || there->GetHitWhenHidden()))
            continue;
        const Plox::TPoint<int> at = there->GetScreenPos();
        const Plox::TRect<float> area(float(at.mX), float(at.mY), float(there->mWidth), float(there->mHeight));
        const Plox::TRect<float> both = area.Intersection(shown);
        if (both.mWidth <= 0.0f || both.mHeight <= 0.0f ||
            both.mWidth * both.mHeight * 2.0f < shown.mWidth * shown.mHeight)
            continue;
        const std::string where = picture.name + " at " + DescribeBox(shown) + " takes a click, its label \"" +
                                  name->words + "\" ";
        if (ReadsAsAnId(name->words))
            faults.push_back(where + "reads as an id");
        if (!name->turns && picture.turned)
            faults.push_back(where + "is drawn turned");
        else if (!name->turns && picture.mirrored)
            faults.push_back(where + "is drawn mirrored");
    }
    return faults;
}

// What keeps the thing a player is about to click from showing as a thing to click, "" when
// nothing does: the picture a player takes for it (ScreenLayout::FindThingPicture over its click
// area `area`, by its `own` pictures; its file goes to `clicked`) is drawn as scenery, or of no
// kind the sample data lists, and no way out's pointer or arrow lies on it.
inline std::string NotDrawnToBeClicked(const ScreenLayout::DrawnScreen& drawn, const Plox::TRect<int>& area,
                                       const std::vector<std::string>& own, std::vector<std::string> ignored,
                                       std::string* clicked = nullptr)
{
    // The arrow of a tutorial or a hint points at the thing; it is no picture of the thing.
    ignored.push_back("\\IMAGE_ARROW.");
    const ScreenLayout::ThingPicture found = ScreenLayout::FindThingPicture(drawn, area, own, ignored);
    if (!found.found)
        return {};
    if (clicked != nullptr)
        *clicked = found.file;
    const std::string kind = KindOfDrawn(found.file);
    if (DrawnToBeClicked(kind))
        return {};
    // A way out's pointer or arrow laid on it marks it as a thing to click.
    for (const int mark : ScreenLayout::MarksOn(drawn, area, found.index, own, ignored))
        if (KindOfDrawn(drawn.pictures[std::size_t(mark)].name) == "way out")
            return {};
    return "it is clicked where " + found.file + " is drawn as " + (kind.empty() ? std::string("a picture of no kind") : kind) +
           ", not as a thing to click";
}

} // namespace GameAppTest
