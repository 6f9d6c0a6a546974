#include "PointedPictureNames.h"

#include "locations/ThingWords.h"

namespace
{

// The part of a fish's picture its name is written in: its left 170 pixels, which end well before
// the middle of the widest fish where the arrows stop.
constexpr int kFishNameWidth = 170;

} // namespace

bool PointedPictureName(const std::string& id, std::string& label, NamePlace& place, int& width)
{
    // The HUD's help button: the trap's last tutorial step points at its lower left part from
    // above on the right. One line of its name's end, along its bottom edge.
    if (id == "IMAGE_GUI_QUESTION" || id == "IMAGE_GUI_QUESTION_H")
    {
        label = "Question";
        place = NamePlace::Bottom;
        return true;
    }
    // The HUD's trophy button: a new player's first trophy points at its middle from above on the
    // left. One line of its name's end, along its bottom edge.
    if (id == "IMAGE_GUI_HAT" || id == "IMAGE_GUI_HAT_H")
    {
        label = "Hat";
        place = NamePlace::Bottom;
        return true;
    }
    // The pipes' reset area: its tutorial step points at its top edge 100 pixels from the left, the
    // arrow coming up from below on the right, and the next step's arrow crosses its lower part
    // on its way down to the help button below it. Its words in its upper left part, a word to a
    // line.
    if (id == "IMAGE_ROTATE_TOP")
    {
        place = NamePlace::TopLeft;
        width = 70;
        return true;
    }
    // The notebook's page arrows: the left one lies just above the close area the tutorial's last
    // step points at from above on the left, the arrow crossing the page arrow's left part. Its
    // words in its right part, a word to a line.
    if (id == "IMAGE_NOTE_ARROW")
    {
        place = NamePlace::TopRight;
        width = 44;
        return true;
    }
    // The notebook map's places: its tutorial points at the middle of the first from below on the
    // right. One line: the place whose chapter the icon opens.
    const std::string iconPrefix = "IMAGE_NOTE_ICON_";
    if (id.rfind(iconPrefix, 0) == 0 && id != "IMAGE_NOTE_ICON_GLOW")
    {
        label = "Place " + id.substr(iconPrefix.size());
        return true;
    }
    // The bar a switch of the HUD's bars shows for a moment: the search's tutorial points at the
    // middle of the bar from above on the left as the switch ends.
    if (id == "IMAGE_GUI_CIRCLE_BKG")
    {
        place = NamePlace::BottomRight;
        return true;
    }
    // The stalactites of the melody: the tutorial points at the middle of the first, on the left,
    // from below on the right. Their names stand in their upper parts.
    if (id.rfind("IMAGE_ORDER_MG_STAL", 0) == 0)
    {
        place = NamePlace::Top;
        return true;
    }
    // The fish of the two-matching cubbies, each pointed at by its middle from above or below on
    // the right (one picture may be pointed at from both sides, as first fish and as twin): the
    // name's end (its kind and number) in the left part, short of the middle, in lines.
    const std::string fishPrefix = "IMAGE_MINIGAME_TWOMATCHING_";
    if (id.rfind(fishPrefix, 0) == 0 && id.find("_FISH_") != std::string::npos)
    {
        label = ThingWords(id.substr(fishPrefix.size()));
        place = NamePlace::TopLeft;
        width = kFishNameWidth;
        return true;
    }
    return false;
}
