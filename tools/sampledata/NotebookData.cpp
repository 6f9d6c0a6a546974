#include "NotebookData.h"

#include <tuple>

namespace
{
struct Chapter
{
    const char* key;
    const char* title;
    std::vector<const char*> locations;
};

// The story's chapters and their locations, in the order the notebook lists them; a chapter's
// title heads the notes of each of its locations, so it names them all.
const Chapter kChapters[] = {
    {"1", "Camp and Temple Entrance", {"A", "B"}},
    {"2", "The Memory Stones", {"C", "D1", "D2", "D3"}},
    {"3", "The Forest Gate", {"E1", "E2", "E3", "E4", "E5"}},
    {"4", "The Masks and the Cenote", {"F", "G1", "G2"}},
    {"5", "The Ruins", {"H1", "H2", "H3"}},
    {"6", "The Caves", {"I1", "I2", "I3"}},
    {"7", "The Temple", {"J", "K1", "K2", "K3"}},
    {"8", "The Return", {"L"}},
};

std::string At(int x, int y)
{
    return " transx=\"" + std::to_string(x) + "\" transy=\"" + std::to_string(y) + "\"";
}

std::string Picture(const char* element, const std::string& name, const std::string& image, bool visible,
                    const std::string& extra = "")
{
    return "<" + std::string(element) + " name=\"" + name + "\" Path=\"" + image + "\" visible=\"" +
           (visible ? "true" : "false") + "\"" + extra + "/>";
}

std::string Group(const std::string& name, int x, int y, const std::string& inner)
{
    return "<clip name=\"" + name + "\"" + At(x, y) + ">" + inner + "</clip>\n";
}

// The map's location icons: each large enough to show its picture's whole name in letters of
// the least height, two to a row inside their chapter's region, the rows 2 pixels apart. An
// icon's glow is an extended image, hidden until the pointer is over the icon (a plain image
// is always drawn), and lies over the icon: its lit rim rings the icon's edge, where under the
// icon it would be covered whole.
constexpr int kIconWidth = 96;
constexpr int kIconHeight = 42;
constexpr int kIconColumnStep = kIconWidth + 4;
constexpr int kIconRowStep = kIconHeight + 2;
// A chapter's region is 200 x 170: its name takes the top 30 pixels, its icons' rows (three at
// most, 130 pixels) the rest, their middle this far below the region's.
constexpr int kIconsBelowName = 10;

// The left page holds the map: the chapters' regions in a grid of two columns, each with its
// looping glow, its name along its top and the icons of the chapter's locations below the name
// (up to six, in rows of two; a last icon alone in its row is centred). Regions and icons stay
// clear of the map bookmark and the close area at the top left, so every location a player finds
// has an icon apart from every other and from every name.
std::string Map()
{
    std::string xml = "<Image name=\"Background\" Path=\"IMAGE_NOTE_BACKGROUND\"" + At(512, 384) + "/>\n";
    for (int i = 0; i < 8; ++i)
    {
        const Chapter& chapter = kChapters[i];
        const std::string key = chapter.key;
        const int x = 205 + (i % 2) * 215;
        const int y = 120 + (i / 2) * 180;
        xml += Picture("Fader", "MAP_" + key, "IMAGE_NOTE_MAP_" + key, false, At(x, y)) + "\n";
        xml += Picture("InfFader", "MAP_" + key + "_GLOW", "IMAGE_NOTE_MAP_" + key + "_GLOW", false,
                       At(x, y) +
                           " fFadeInTime=\"0.8\" fFadeOutTime=\"0.8\" Looping=\"true\" bAdditive=\"true\"") +
               "\n";
        const int count = static_cast<int>(chapter.locations.size());
        const int rows = (count + 1) / 2;
        for (int l = 0; l < count; ++l)
        {
            const std::string location = chapter.locations[static_cast<std::size_t>(l)];
            const bool alone = l == count - 1 && count % 2 == 1;
            const int ix = alone ? x : x + (l % 2 == 0 ? -1 : 1) * kIconColumnStep / 2;
            const int iy = y + kIconsBelowName + (2 * (l / 2) - (rows - 1)) * kIconRowStep / 2;
            xml += Group("ICON_" + location, ix, iy,
                         Picture("Fader", "icon", "IMAGE_NOTE_ICON_" + location, false) +
                             Picture("ImageEx", "glow", "IMAGE_NOTE_ICON_GLOW", false));
        }
    }
    return xml;
}

// The right page: the text, the chapter title, the page counter, the sketch, the arrows, the
// bookmarks of the two tabs and the map, and the two close areas.
std::string Book()
{
    // The two arrows share their pictures; neither is mirrored, so their names read. An arrow's
    // glow, like an icon's, is hidden until the pointer is over the arrow and then rims it from
    // above.
    const auto arrow = []
    {
        return Group("ArrowClip", 0, 0,
                     Picture("Fader", "image", "IMAGE_NOTE_ARROW", false) +
                         Picture("ImageEx", "glow", "IMAGE_NOTE_ARROW_GLOW", false));
    };
    const auto bookmark = [](const std::string& name, int x, int y, const std::string& image)
    { return Group(name, x, y, Picture("Image", "picture", image, true) + "<clip name=\"text\"/>"); };
    // The letters and notes bookmarks lie side by side under the chapter's title, the letters'
    // where the tutorial points at them; the page's text begins below the tutorial's mouse
    // picture, which stands 120 pixels left of and below the point (to y 362), and the sketch
    // below the text (five lines of it, to y 540), above the page arrows. The map's bookmark lies
    // wholly on the screen.
    return Group("Text", 560, 372, "") + Group("ChapterNameText", 750, 110, "") +
           Group("PageNrText", 750, 700, "") + Group("Sketch", 750, 600, "") +
           Group("ArrowLeft", 600, 688, arrow()) + Group("ArrowRight", 900, 688, arrow()) +
           bookmark("BookmarkLetters", 700, 220, "IMAGE_NOTE_BOOKMARK_1") +
           bookmark("BookmarkNotes", 810, 220, "IMAGE_NOTE_BOOKMARK_2") +
           bookmark("BookmarkMap", 50, 220, "IMAGE_NOTE_BOOKMARK_3") +
           Group("Exit2", 970, 40, Picture("Image", "picture", "IMAGE_NOTE_TOP1", true)) +
           // The second close area lies under the page arrows, where the tutorial's last step
           // points ("Close the notebook here").
           Group("Exit3", 601, 741, Picture("Image", "picture", "IMAGE_NOTE_TOP2", true)) +
           Group("Picked", 0, 0, "");
}

std::string Variables()
{
    const char* const values[][2] = {{"ButtonsFadeTime", "0.3"},   {"WaverScale", "4"},
                                     {"WaverSpeed", "8"},          {"WaverDamping", "0.01"},
                                     {"BookmarkSlideTime", "0.2"}, {"TextFadingTime", "0.3"},
                                     {"MapFadeTime", "1.0"}};
    std::string xml;
    for (const auto& [name, value] : values)
        xml += "<var name=\"" + std::string(name) + "\" value=\"" + value + "\"/>\n";
    const std::tuple<const char*, int, int> areas[] = {{"Exit2Def", 100, 52},
                                                       {"Exit3Def", 100, 52},
                                                       {"MapButtonDef", kIconWidth, kIconHeight},
                                                       {"ArrowButtonDef", 100, 52},
                                                       {"BookmarkButtonDef", 90, 60}};
    for (const auto& [name, width, height] : areas)
        xml += "<struct name=\"" + std::string(name) + "\" Width=\"" + std::to_string(width) +
               "\" Height=\"" + std::to_string(height) + "\"/>\n";
    return xml;
}

std::string StringTable()
{
    std::vector<std::pair<std::string, std::string>> texts = {
        {"NOTE_EMPTY_PAGE", "Nothing written here yet."},
        {"NOTE_LETTERS", "Letters"},
        {"NOTE_NOTES", "Notes"},
        {"NOTE_MAP_CONTEXT", "Map"},
        {"TUT_HINT_1", "This is your notebook: everything you find is written down here."},
        {"TUT_HINT_2", "The map shows the places you have found. Click one to read its chapter."},
        {"TUT_HINT_3", "The bookmarks switch between letters and your own notes."},
        {"TUT_HINT_4", "Close the notebook here to go back."}};
    for (const Chapter& chapter : kChapters)
    {
        texts.push_back({"NOTE_CHAPTER_NAME_" + std::string(chapter.key), chapter.title});
        for (const char* location : chapter.locations)
            texts.push_back(
                {"NOTE_LOCATION_NAME_" + std::string(location), "Location " + std::string(location)});
    }
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n";
    for (const auto& [id, text] : texts)
        xml += "  <String id=\"" + id + "\">" + text + "</String>\n";
    return xml + "</Properties>\n";
}

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}
} // namespace

std::vector<std::pair<std::string, std::string>> NotebookPropertyFiles()
{
    const std::string scene =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"Notebook\">\n<root>\n" + Map() + Book() +
        "</root>\n<variables>\n" + Variables() + "</variables>\n</scene>\n";
    return {{"SceneNotebook.xml", scene}, {"localized\\Notebook.xml", StringTable()}};
}

bool NotebookPictureSize(const std::string& name, int& width, int& height)
{
    const std::pair<const char*, std::pair<int, int>> sizes[] = {
        {"IMAGE_NOTE_BACKGROUND", {1024, 768}}, {"IMAGE_NOTE_ICON_GLOW", {kIconWidth, kIconHeight}},
        {"IMAGE_NOTE_ARROW", {100, 52}},        {"IMAGE_NOTE_BOOKMARK_", {90, 60}},
        {"IMAGE_NOTE_TOP", {100, 52}},          {"IMAGE_NOTE_ICON_", {kIconWidth, kIconHeight}},
        {"IMAGE_NOTE_SKETCH_", {240, 120}},     {"IMAGE_NOTE_MAP_", {200, 170}}};
    for (const auto& [prefix, size] : sizes)
    {
        if (StartsWith(name, prefix))
        {
            width = size.first;
            height = size.second;
            // A chapter's glow rims its region.
            if (StartsWith(name, "IMAGE_NOTE_MAP_") && name.find("_GLOW") != std::string::npos)
            {
                width += 10;
                height += 10;
            }
            return true;
        }
    }
    return false;
}

bool NotebookPictureLabel(const std::string& name, std::string& label)
{
    if (name != "IMAGE_NOTE_TOP1" && name != "IMAGE_NOTE_TOP2")
        return false;
    label = "Close";
    return true;
}
