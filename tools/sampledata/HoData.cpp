/*
 * Generates the sample files of a find-the-things scene: two scene files, a file of tutorial
 * strings, and the list of pictures the scenes refer to. The scene texts are put together from the
 * element table and from small helpers that write picture references. The scenes and the picture
 * list are built separately and meet only in the picture names, so a name changed in one must be
 * changed in the other. Nothing is kept between calls.
 */
#include "HoData.h"

namespace
{
// Ends with a separator because names are appended to it directly.
const char* const kFolder = "images\\ho\\";

// One thing to find. Its x and y place the element's clip, while the three texts become the name,
// type and hint variables of the same number. They go into the XML as they stand, so they must not
// hold quotes, ampersands or angle brackets.
struct Element
{
    const char* text;
    const char* kind;
    int x;
    int y;
    const char* words;
};

// Elements 1 and 2 share their text, so the list shows "Cup 0/2".
// Each with its words, what it is in one short line.
const Element kElements[] = {{"Cup", "Cup", 180, 220, "A clay cup."},
                             {"Cup", "Cup", 760, 300, "A clay cup."},
                             {"Bell", "Bell", 420, 460, "A small bell."},
                             {"Quill", "Quill", 620, 140, "A writing quill."}};

// Gives the form the scenes use, with a leading dot and no extension: "HO_CURSOR" becomes
// ".images\ho\HO_CURSOR", while the picture list has "images\ho\HO_CURSOR.png".
std::string PicturePath(const std::string& name)
{
    return "." + std::string(kFolder) + name;
}

std::string Image(const std::string& name)
{
    return "<Image name=\"picture\" Path=\"" + PicturePath(name) + "\"/>";
}

std::string HoScene()
{
    std::string root = "    <clip name=\"Background\">" + Image("HO_BACKGROUND") +
                       "</clip>\n"
                       "    <clip name=\"Menu\"/>\n    <clip name=\"Items\"/>\n"
                       "    <clip name=\"List\" transx=\"157\" transy=\"700\"/>\n";
    // The count is written out as text and does not follow the table's size.
    std::string variables = "    <var name=\"ElementsCount\" value=\"4\"/>\n"
                            "    <var name=\"ListColSize\" value=\"2\"/>\n"
                            "    <var name=\"UseCustomCursor\" value=\"true\"/>\n"
                            "    <var name=\"CustomCursorImage\" value=\"" +
                            PicturePath("HO_CURSOR") + "\"/>\n";
    // The 4 must agree with the element table, the ElementsCount value above and the loop over the
    // element pictures in HoPictures; another element needs all of them changed.
    for (int i = 0; i < 4; ++i)
    {
        // Numbers start at 1 while the table starts at 0: index 2, the bell, becomes Element3 at
        // 420, 460 with the picture HO_ELEMENT3.
        const std::string number = std::to_string(i + 1);
        const Element& e = kElements[i];
        root += "    <clip name=\"Element" + number + "\" transx=\"" + std::to_string(e.x) + "\" transy=\"" +
                std::to_string(e.y) + "\"/>\n";
        const std::string picture = PicturePath("HO_ELEMENT" + number);
        variables += "    <var name=\"Element" + number + "Name\" value=\"" + e.text + "\"/>\n";
        variables += "    <var name=\"Element" + number + "Type\" value=\"" + e.kind + "\"/>\n";
        // The same picture serves as texture, icon and layer, so each element needs just one.
        variables += "    <struct name=\"Element" + number + "Def\" Tex=\"" + picture + "\" Icon=\"" +
                     picture + "\" Lay=\"" + picture + "\" Hint=\"" + e.words + "\"/>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"SampleHo\">\n  <root>\n" + root +
           "  </root>\n  <variables>\n" + variables + "  </variables>\n</scene>\n";
}

// Pointer clips with and without a direction and an exit arrow; the library holds the four
// minigame icons and the arrow.
std::string PointerScene()
{
    std::string library;
    // Numbered from 0, unlike the elements, to match the icon names in HoPictures.
    for (int d = 0; d < 4; ++d)
        library += "    <clip name=\"Minigame" + std::to_string(d) + "\">" +
                   Image("MINIGAME_ICON_" + std::to_string(d)) + "</clip>\n";
    library += "    <clip name=\"Arrow\">" + Image("LOCATION_ARROW") + "</clip>\n";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"SamplePointers\">\n  <library>\n" +
           library +
           "  </library>\n  <root>\n"
           "    <clip name=\"Mini1\" transx=\"300\" transy=\"400\"><int name=\"Dir\" value=\"1\"/>"
           "<clip name=\"OVER\" visible=\"0\"/><clip name=\"OUT\"/></clip>\n"
           "    <clip name=\"Mini2\" transx=\"700\" transy=\"400\"/>\n"
           "    <clip name=\"ArrowK2\" transx=\"512\" transy=\"650\"/>\n"
           "    <clip name=\"Gate\" transx=\"700\" transy=\"400\"/>\n"
           "  </root>\n</scene>\n";
}
} // namespace

// Pairs of a file's path and its whole text, built anew on each call.
std::vector<std::pair<std::string, std::string>> HoGameFiles()
{
    return {{"scenes\\SampleHo.xml", HoScene()}, {"scenes\\SamplePointers.xml", PointerScene()}};
}

std::vector<SamplePicture> HoPictures()
{
    // The paths follow from the names below.
    std::vector<SamplePicture> pictures = {
        {"", "HO_BACKGROUND", 1024, 768}, {"", "HO_CURSOR", 32, 32}, {"", "LOCATION_ARROW", 64, 48}};
    for (int i = 1; i <= 4; ++i)
        pictures.push_back({"", "HO_ELEMENT" + std::to_string(i), 96, 64});
    // Even icons are upright, 64 by 104, and odd ones lie flat, 104 by 64.
    for (int d = 0; d < 4; ++d)
        pictures.push_back({"", "MINIGAME_ICON_" + std::to_string(d), d % 2 ? 104 : 64, d % 2 ? 64 : 104});
    // Runs once the list is complete, since an entry added after it would not get its path.
    for (SamplePicture& picture : pictures)
        picture.path = kFolder + picture.name + ".png";
    return pictures;
}

// These strings are fixed text and take nothing from the element table, so they stay true only
// while they name no particular element.
std::vector<std::pair<std::string, std::string>> HoPropertyFiles()
{
    return {{"localized\\Tutorial.xml",
             "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n"
             "  <String id=\"HO_TUT_LAUNCH\">Find the things on the list.</String>\n"
             "  <String id=\"HO_TUT_LIST\">The list shows what is still hidden.</String>\n"
             "  <String id=\"HO_TUT_FIND\">Click the thing the arrow points at.</String>\n"
             "  <String id=\"HO_TUT_FOUND\">Found! It flies into the list.</String>\n"
             "</Properties>\n"}};
}
