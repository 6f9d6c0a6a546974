#include "QuestionHintsData.h"

#include <initializer_list>

namespace
{
struct HelpPage
{
    const char* file;
    const char* title;
    const char* text;
    std::initializer_list<const char*> pictures;
};

// Pages are laid out in window coordinates; the question screen moves them around the middle.
const HelpPage kPages[] = {
    {"Wheels",
     "Wheels",
     "Turn the wheels until every colour meets its match.",
     {"QUESTION_WHEELS", "QUESTION_CENTER", "QUESTION_RESET"}},
    {"Matching",
     "Matching",
     "Open two plates at a time and find the pairs.",
     {"QUESTION_FISH1", "QUESTION_FISH2", "QUESTION_SLOT"}},
    {"Trap1",
     "Trap board (1/2)",
     "Move over the tiles and pull the levers.",
     {"QUESTION_TILE", "QUESTION_MOVE", "QUESTION_LEVER"}},
    {"Trap2",
     "Trap board (2/2)",
     "Each stage adds bolts and snakes: keep away from them.",
     {"QUESTION_STAGE", "QUESTION_BOLT", "QUESTION_SNAKE"}},
    {"Sliders",
     "Sliding blocks",
     "Slide the blocks until the key can leave.",
     {"QUESTION_BLOCK", "QUESTION_KEY", "QUESTION_ARROW_UP"}},
    {"Rotate",
     "Pipes",
     "Turn the pipes to join the container to the base.",
     {"QUESTION_PIPE", "QUESTION_HINGE", "QUESTION_WHEEL"}},
    {"Riddle",
     "Riddle",
     "Turn the teeth until they spell the answer.",
     {"QUESTION_TOOTH", "QUESTION_SYMBOL"}},
    {"HiddenMatchingEl",
     "Hidden symbols",
     "Find the symbols that match the plate.",
     {"QUESTION_PLATE", "QUESTION_SYMBOL1", "QUESTION_SYMBOL2"}},
    {"Order",
     "Melody",
     "Strike the stalactites in the order you heard.",
     {"QUESTION_STALAC1", "QUESTION_STALAC2", "QUESTION_MACHETTE"}},
    {"Memo",
     "Memo board",
     "Remember the jewels and place the crystals.",
     {"QUESTION_JEWEL", "QUESTION_CRYSTAL", "QUESTION_RESTART"}},
    {"Labirynth",
     "Labyrinth",
     "Lead the runner to the magic key and out.",
     {"QUESTION_LMAGICKEY", "QUESTION_LARROW", "QUESTION_LRUN"}},
};

std::string Text(const std::string& name, const std::string& text, int x, int y)
{
    return "  <text name=\"" + name + "\" sText=\"" + text + "\" sFont=\"FONT_DEFAULT\" transx=\"" +
           std::to_string(x) + "\" transy=\"" + std::to_string(y) + "\"/>\n";
}

// What a picture of a page shows, said under it: its name without the "QUESTION_" every one of
// them starts with, in words ("QUESTION_ARROW_UP" says "Arrow up"), short enough that the labels of
// a page's pictures stand apart.
std::string Caption(const std::string& picture)
{
    const std::string prefix = "QUESTION_";
    std::string words = picture.rfind(prefix, 0) == 0 ? picture.substr(prefix.size()) : picture;
    for (std::size_t i = 0; i < words.size(); ++i)
    {
        const bool first = i == 0;
        if (words[i] == '_')
            words[i] = ' ';
        else if (!first && words[i] >= 'A' && words[i] <= 'Z')
            words[i] = static_cast<char>(words[i] - 'A' + 'a');
    }
    return words;
}

std::string PageScene(const HelpPage& page)
{
    std::string root = "  <clip name=\"Frame\" transx=\"512\" transy=\"384\">"
                       "<Image name=\"picture\" Path=\"IMAGE_GUI_QUESTION_MARK_FRAME\"/></clip>\n";
    root += Text("Title", page.title, 512, 220);
    root += Text("Text", page.text, 512, 260);
    int x = 512 - 180 * (static_cast<int>(page.pictures.size()) - 1) / 2;
    for (const char* picture : page.pictures)
    {
        root += "  <clip name=\"" + std::string(picture) + "\" transx=\"" + std::to_string(x) +
                "\" transy=\"400\"><Image name=\"picture\" Path=\"" + picture + "\"/></clip>\n";
        root += Text(std::string(picture) + "Label", Caption(picture), x, 480);
        x += 180;
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"QuestionHint" + std::string(page.file) +
           "\">\n<root>\n" + root + "</root>\n</scene>\n";
}
} // namespace

std::vector<std::pair<std::string, std::string>> QuestionHintFiles()
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const HelpPage& page : kPages)
        files.emplace_back("QuestionHints\\" + std::string(page.file) + ".xml", PageScene(page));
    return files;
}
