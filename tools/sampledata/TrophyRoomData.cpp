#include "TrophyRoomData.h"

namespace
{
// A clip at (x, y) with an optional picture.
std::string Clip(const std::string& name, int x, int y, const std::string& image, bool visible = true)
{
    std::string xml = "<clip name=\"" + name + "\" transx=\"" + std::to_string(x) + "\" transy=\"" +
                      std::to_string(y) + "\"" + (visible ? "" : " visible=\"0\"") + ">";
    if (!image.empty())
        xml += "<Image name=\"picture\" Path=\"" + image + "\"/>";
    return xml + "</clip>\n";
}

std::string Scene(const std::string& name, const std::string& root, const std::string& variables)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"" + name + "\">\n<root>\n" + root +
           "</root>\n<variables>\n" + variables + "</variables>\n</scene>\n";
}

// The room's background, then its two buttons (on one shared picture) with what each does.
std::string Background()
{
    return Clip("Background", 512, 384, "IMAGE_TROP_BCK");
}

std::string Buttons()
{
    return Clip("ExitButton", 950, 710, "") + Clip("ShowButton", 830, 710, "") +
           "<clip name=\"texts\"><text name=\"ExitText\" sText=\"Back\" sFont=\"FONT_DEFAULT\" "
           "transx=\"950\" "
           "transy=\"700\"/><text name=\"ShowText\" sText=\"Next view\" sFont=\"FONT_DEFAULT\" "
           "transx=\"830\" transy=\"700\"/></clip>\n";
}

// The shelf's trophies and their pictures.
constexpr std::pair<const char*, const char*> kShelf[] = {
    {"Crys", "IMAGE_TROP_CRYST"},          {"Eagle", "IMAGE_TROP_EAGLE"},
    {"Arch2", "IMAGE_TROP_ARCH2"},         {"Arch1", "IMAGE_TROP_ARCH1"},
    {"Arch3", "IMAGE_TROP_ARCH3"},         {"Fish", "IMAGE_TROP_FISH"},
    {"Hunter1", "IMAGE_TROP_HUNTER1"},     {"Hunter2", "IMAGE_TROP_HUNTER2"},
    {"Labirynth", "IMAGE_TROP_LABIRYNTH"}, {"Sounds", "IMAGE_TROP_SOUNDS"},
    {"Maya1", "IMAGE_TROP_MAYA1"},         {"Maya2", "IMAGE_TROP_MAYA2"},
    {"Riddle", "IMAGE_TROP_RIDDLE"},       {"Runner", "IMAGE_TROP_RUNNER"},
    {"Sprinter", "IMAGE_TROP_SPRINTER"},   {"Sliders", "IMAGE_TROP_SLIDERS"},
    {"Trap", "IMAGE_TROP_TRAP"},           {"Tube", "IMAGE_TROP_TUBE"},
    {"Wheel", "IMAGE_TROP_WHEEL"}};

// Five to a row, from the top left.
std::string ShelfScene()
{
    std::string root = Background();
    std::string variables;
    int index = 0;
    for (const auto& [name, image] : kShelf)
    {
        const int x = 180 + 165 * (index % 5);
        const int y = 150 + 140 * (index / 5);
        root += Clip(name, x, y, image);
        root += Clip(std::string(name) + "C", x, y, "");
        variables += "  <struct name=\"" + std::string(name) + "D\" Width=\"110\" Height=\"110\"/>\n";
        ++index;
    }
    root += Clip("glow", 0, 0, "IMAGE_HINT_FRAME", false);
    return Scene("Trophies1", root + Buttons(), variables);
}
} // namespace

std::vector<std::pair<std::string, std::string>> TrophyRoomPropertyFiles()
{
    return {
        {"SceneTrophies1.xml", ShelfScene()},
        {"SceneTrophies2.xml", Scene("Trophies2", Background() + Buttons(), "")},
    };
}
