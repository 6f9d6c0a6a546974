#include "HoSceneData.h"

bool HoElementPictureLabel(const std::vector<HoSceneElement>& elements, const std::string& picture,
                           std::string& label)
{
    for (const HoSceneElement& element : elements)
        if (picture == element.picture)
        {
            label = element.text;
            return true;
        }
    return false;
}

bool IsHoElementPicture(const std::vector<HoSceneElement>& elements, const std::string& picture)
{
    std::string label;
    return HoElementPictureLabel(elements, picture, label);
}

namespace
{
// A thing's words, from the text its list shows: "A bone.", "An eye.".
std::string ElementWords(const std::string& text)
{
    std::string thing;
    for (const char c : text)
        thing += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const bool vowel = !thing.empty() && std::string("aeiou").find(thing.front()) != std::string::npos;
    return (vowel ? "An " : "A ") + thing + ".";
}
} // namespace

std::string HoSceneXml(const std::string& sceneName, const std::string& background,
                       const std::vector<HoSceneElement>& elements, const std::vector<std::string>& layers)
{
    std::string root = "    <clip name=\"Background\" transx=\"512\" transy=\"384\"><Image name=\"picture\" Path=\"" +
                       background + "\"/></clip>\n";
    for (const std::string& layer : layers)
        root += "    <clip name=\"" + layer + "\"/>\n";
    // The list's one row lies in the lower half of the hidden-object bar's window (from y 700 to
    // 764), below the tip of the search tutorial's arrow, which points at the bar's middle from
    // above (512, 750) and stops short of it.
    root += "    <clip name=\"Menu\"/>\n    <clip name=\"Items\"/>\n"
            "    <clip name=\"List\" transx=\"157\" transy=\"720\"/>\n";
    std::string variables = "    <var name=\"ElementsCount\" value=\"" + std::to_string(elements.size()) +
                            "\"/>\n    <var name=\"ListColSize\" value=\"1\"/>\n";
    for (std::size_t i = 0; i < elements.size(); ++i)
    {
        const HoSceneElement& e = elements[i];
        const std::string number = std::to_string(i + 1);
        root += "    <clip name=\"Element" + number + "\" transx=\"" + std::to_string(e.x) + "\" transy=\"" +
                std::to_string(e.y) + "\"></clip>\n";
        variables += "    <var name=\"Element" + number + "Name\" value=\"" + e.text + "\"/>\n";
        variables += "    <var name=\"Element" + number + "Type\" value=\"" + e.kind + "\"/>\n";
        variables += "    <struct name=\"Element" + number + "Def\" Tex=\"" + e.picture + "\" Icon=\"" +
                     e.picture + "\" Lay=\"" + e.picture + "\" Hint=\"" + ElementWords(e.text) + "\"/>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"" + sceneName + "\">\n  <root>\n" + root +
           "  </root>\n  <variables>\n" + variables + "  </variables>\n</scene>\n";
}
