#pragma once

// What a player can click on a screen, read from the widget manager the way its hit test reads
// it, and the rules every screen of the sample data keeps: no two clickable areas overlap (a
// button on a panel it belongs to is nested on purpose and may), and each area shows a picture
// in the frame (not one flat colour, which is what an area without a picture shows). Likewise
// the texts the screen shows: no two of them overprint.

#include "framework/base/ImageLib.h"
#include "framework/graphics/DrawnPictureLog.h"
#include "framework/graphics/DrawnTextLog.h"
#include "framework/graphics/TPoint.h"
#include "framework/graphics/TRect.h"

#include <map>
#include <string>
#include <vector>

namespace Plox
{
class PloxAppBase;
class Widget;
class WidgetContainer;
class WidgetManager;
} // namespace Plox

namespace ScreenLayout
{

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

struct ClickArea
{
    // On the screen, clipped to it.
    Plox::TRect<int> rect;
    const Plox::Widget* widget = nullptr;
    // The clickable widgets this one lies in (a button on a clickable panel).
    std::vector<const Plox::Widget*> holders;
    std::string Describe() const;
};

// The areas a click can reach, top first: every widget the hit test considers (shown or hit
// while hidden, enabled, taking the mouse) that lies at least partly on the screen. A widget
// covering the whole screen (a screen, a click blocker) is not an area; what lies below it
// cannot be reached and is left out.
std::vector<ClickArea> ClickableAreas(const Plox::WidgetManager& manager);

// The faults of one screen, one line each: overlapping areas, areas that show no picture in
// the frame (0xAARRGGBB rows of kScreenWidth x kScreenHeight).
std::vector<std::string> LayoutFaults(const std::vector<ClickArea>& areas, const ImageLib::Image& frame);

// A text on the screen: the box its letters take.
using TextBox = Plox::DrawnText;
std::string Describe(const TextBox& text);

// The texts the screen shows: every shown widget is painted again into the frame while a
// drawn-text log listens, so each widget reports the texts it draws itself (straight with a font:
// labels, slider values, profile rows, name entry, lists; as text pictures: scene texts, help
// pages, messages) with their boxes.
std::vector<TextBox> DrawnTexts(Plox::PloxAppBase& app);

// Whether the texts hold the lines of `words` one after another in drawing order: a run of them
// whose letters, joined, are the letters of the words (blanks and line breaks left aside, as
// wrapping moves them). A text that only begins the words, or the words' lines drawn apart, are
// not them.
bool LinesDrawn(const std::vector<TextBox>& texts, const std::wstring& words);
// That run of texts, the first in drawing order; none when the texts do not hold the words' lines.
std::vector<TextBox> LinesOf(const std::vector<TextBox>& texts, const std::wstring& words);

// Two texts whose boxes meet, one line each; a text and its shadow (the same words one or two
// pixels off) are one text.
std::vector<std::string> TextFaults(const std::vector<TextBox>& texts);

// The names the sample pictures show inside them, as the sample data's generator lists them
// ("PictureNames.txt" beside the packs): by the picture's path in the pack, folders separated by
// '/', in lower case.
struct PictureName
{
    // False when the picture is too small for its name.
    bool whole = true;
    // Written to turn with its picture (a pointer): read along the picture however it is turned.
    bool turns = false;
    // A box per line of the name, in the picture's pixels.
    std::vector<Plox::TRect<int>> lines;
    // For each line, how far the picture must be turned clockwise (degrees) for it to read upright:
    // 0 for a line written upright, another for a copy of the name written along another edge.
    std::vector<int> lineTurns;
    // The words written, the lines joined by blanks.
    std::string words;
};
using NameList = std::map<std::string, PictureName>;
NameList ReadNameList(const std::string& file);
// The entry of a picture drawn from `file` (as the resource manager names it, with whatever
// folders lie before the pack's path); null when the list has none.
const PictureName* FindName(const NameList& names, const std::string& file);

// The pictures the screen shows: every shown widget is painted again into the frame while a
// drawn-picture log listens.
std::vector<Plox::DrawnPicture> DrawnPictures(Plox::PloxAppBase& app);
// The files of those pictures, and whether any of them has `part` in its file's name.
std::vector<std::string> DrawnPictureNames(Plox::PloxAppBase& app);
bool AnyNameHas(const std::vector<std::string>& names, const std::string& part);

// The pictures and the texts of one whole paint of the screen, in drawing order each.
struct DrawnScreen
{
    std::vector<Plox::DrawnPicture> pictures;
    std::vector<TextBox> texts;
};
DrawnScreen DrawnPicturesAndTexts(Plox::PloxAppBase& app);

// A pointing arrow of a tutorial or a hint as the screen shows it: the point it comes from (its
// plate, a frame with a picture of the mouse, stands there when the arrow shows one) and the point
// it aims at.
struct ArrowAim
{
    Plox::TPoint<float> anchor;
    Plox::TPoint<float> target;
};
// The arrow's middle bobs to and fro along its line between these distances before its point.
constexpr float kArrowNearest = 32.0f;
constexpr float kArrowFarthest = 64.0f;

// What the arrows leave unreadable of the things they point at, one line each: a line of the name
// written in a picture drawn under the point an arrow aims at, or words the screen writes over such
// a picture (a bookmark's word, a search list's entries on its bar), that the arrow lies over
// anywhere along its bob, or that its plate (the frame and the mouse picture drawn at its anchor)
// lies over. The arrow is the turned picture drawn from "IMAGE_ARROW", what shows of it as its
// file shows it, its top turned towards the point. `message`: the words of the message the
// arrow points for; the texts inside the box round its lines as drawn (LinesOf) are its own, no
// words of the thing (the same words written elsewhere are).
std::vector<std::string> ArrowFaults(const DrawnScreen& screen, const NameList& names,
                                     const std::vector<ArrowAim>& arrows, const std::wstring& message);
// The lines of the message (its words' lines as drawn, LinesOf) that an arrow anywhere along its bob
// or its plate lies over, one fault each, naming both: the arrow and its mouse picture stand beside
// the message they point for, never on a word of it.
std::vector<std::string> PointingOverMessage(const DrawnScreen& screen, const std::vector<ArrowAim>& arrows,
                                             const std::wstring& message);
// How far ahead of the middle of a pointing arrow's picture, towards the point it aims at, its
// tip is drawn: the picture's top row that shows (the file read as the game read it; half the
// picture's height when the file cannot be read).
float ArrowTipAhead(const Plox::DrawnPicture& arrow);

// What a player takes for a thing that takes clicks in `area` (screen pixels), and where it shows:
// its box within its clip and the screen. Of the thing's `own` pictures (files, by a part of the
// path each; none known: any picture) drawn, the one that matches the area best: the larger the
// share of the picture that lies on the area and the share of the area it covers, the better, the
// later drawn on a tie (a turned picture by the box round its turned corners). A thing with
// pictures of its own is marked by one of them only: where none is drawn over its area, one drawn
// away from it (found, but apart), else nothing. A thing without (one the scene shows with a
// picture of another clip) is marked by what is drawn over the area: a picture that matches it
// well enough (a background or board the thing lies on is none), or an upright one lying on it
// that covers a fair share of it (an arrow on a way out); the best match of those. A text is no
// picture of a thing: words written over an area that shows nothing else mark nothing a player
// takes for a thing. `ignored` pictures (what the pointer carries) are passed over. Not found when
// no picture is drawn for the thing.
struct ThingPicture
{
    bool found = false;
    // Whether the picture is one of the thing's own.
    bool own = false;
    // The picture's file.
    std::string file;
    Plox::TRect<float> shown;
    // The picture's place in the screen's drawing order.
    int index = -1;
    // Drawn upright: `shown` is the picture itself, not the box round its turned corners.
    bool upright = true;
};
ThingPicture FindThingPicture(const DrawnScreen& screen, const Plox::TRect<int>& area,
                              const std::vector<std::string>& own, const std::vector<std::string>& ignored);

// The middles of the four quarters of a box: upper left, upper right, lower left, lower right.
std::vector<Plox::TPoint<float>> QuarterMiddles(const Plox::TRect<float>& box);
// Whether a picture drawn after the one at `index` of the drawing order lies over the point (so
// that picture does not show there): an upright one, not `ignored` (what the pointer carries) and
// not a spark of a particle effect.
bool CoveredLater(const DrawnScreen& screen, int index, Plox::TPoint<float> point,
                  const std::vector<std::string>& ignored);
// The marks laid on a thing over its picture at `index` of the drawing order (a way out's
// pointer, a sign): the pictures drawn after it, upright, no wider and no taller than its click
// area and at most half as large, not
// `own` or `ignored` and no spark, a quarter or more of each lying on the area. Their places in
// the drawing order.
std::vector<int> MarksOn(const DrawnScreen& screen, const Plox::TRect<int>& area, int index,
                         const std::vector<std::string>& own, const std::vector<std::string>& ignored);

// The names inside the drawn pictures that a player cannot read whole, one line each: a name cut
// by its picture's edge or by the part of the picture drawn, one partly off the screen, and one
// drawn turned with no line written to read upright at that turn, or drawn mirrored (but for a
// name written to turn with its picture).
std::vector<std::string> NameFaults(const std::vector<Plox::DrawnPicture>& pictures, const NameList& names);

// The names of the `under` pictures (by the picture's id) that a picture drawn later, one that
// shows a name of its own, lies over: one line each (what lies on a name hides it, and its own
// name would overprint it).
std::vector<std::string> CoveredNameFaults(const std::vector<Plox::DrawnPicture>& pictures, const NameList& names,
                                           const std::vector<std::string>& under);

// Likewise for any two pictures that show names of their own: the names of pictures that a named
// picture drawn later cuts, one line each. Not a cut: a name the pictures drawn later hide whole
// (nothing of it shows), a picture lying on one drawn between the two that already hides that part
// of the name (a help page's pictures on the page, a button on a dialog), and what a picture of
// `layers` (by the picture's id) lies over: a dialog or a message laid over the screen on purpose.
std::vector<std::string> OverlappingNameFaults(const std::vector<Plox::DrawnPicture>& pictures,
                                               const NameList& names, const std::vector<std::string>& layers);

// Whether an OverlappingNameFaults fault is the HUD's compass lying over the name a screen's backdrop
// (a picture drawn from the corner over the whole screen) writes in its top left corner: the
// compass stands there, where the help hint's arrow points, and leaves a part of that name in sight.
bool CompassOnTheBackdropsName(const std::string& fault, const std::vector<Plox::DrawnPicture>& pictures);

} // namespace ScreenLayout
