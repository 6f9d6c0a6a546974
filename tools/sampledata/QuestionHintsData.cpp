#include "QuestionHintsData.h"

#include <initializer_list>

namespace
{
// A picture of a page and what the page says under it.
struct HelpPicture
{
    const char* picture;
    const char* caption;
};

struct HelpPage
{
    const char* file;
    const char* title;
    const char* text;
    std::initializer_list<HelpPicture> pictures;
    // For a help of two pages: the words written on the place of the overlay's page button, which
    // draws nothing of its own, saying that a click there turns to the other page.
    const char* turn = nullptr;
};

// Pages are laid out in window coordinates; the question screen moves them around the middle. Each
// caption is short enough that the captions of a page's pictures stand apart.
const HelpPage kPages[] = {
    {"Wheels",
     "Wheels",
     "Turn each wheel's quarter nearest the centre to its colour.",
     {{"QUESTION_WHEELS", "Wheels"}, {"QUESTION_CENTER", "Centre"}, {"QUESTION_RESET", "Reset"}}},
    {"Matching",
     "Matching",
     "Two fish of each round are the same: click them both.",
     {{"QUESTION_FISH1", "A fish"}, {"QUESTION_FISH2", "Its twin"}, {"QUESTION_SLOT", "Slot"}}},
    // The trap's help has two pages whatever board is played: their titles count pages, not boards.
    {"Trap1",
     "Trap help, page 1 of 2",
     "Step by the arrows to the last column; the lever restarts.",
     {{"QUESTION_TILE", "Tile"}, {"QUESTION_MOVE", "Move"}, {"QUESTION_LEVER", "Lever"}},
     "Next page"},
    {"Trap2",
     "Trap help, page 2 of 2",
     "A mouth burns its whole line up to a rock; crystal beams burn.",
     {{"QUESTION_STAGE", "Stage"}, {"QUESTION_BOLT", "Bolt"}, {"QUESTION_SNAKE", "Snake"}},
     "First page"},
    {"Sliders",
     "Sliding blocks",
     "Click a block's end: it slides that way until it stops.",
     {{"QUESTION_BLOCK", "Block"}, {"QUESTION_KEY", "Key"}, {"QUESTION_ARROW_UP", "Arrow up"}}},
    {"Rotate",
     "Pipes",
     "Turn the pipes to join the container to the base.",
     {{"QUESTION_PIPE", "Pipe"}, {"QUESTION_HINGE", "Hinge"}, {"QUESTION_WHEEL", "Wheel"}}},
    {"Riddle",
     "Riddle",
     "Turn the teeth until they spell the answer.",
     {{"QUESTION_TOOTH", "Tooth"}, {"QUESTION_SYMBOL", "Symbol"}}},
    {"HiddenMatchingEl",
     "Hidden symbols",
     "Click a plate to open it; then open the twin of its symbol.",
     {{"QUESTION_PLATE", "Plate"}, {"QUESTION_SYMBOL1", "Under a plate"}, {"QUESTION_SYMBOL2", "Its twin"}}},
    {"Order",
     "Melody",
     "Strike the stalactites in the order you heard.",
     {{"QUESTION_STALAC1", "Stalactite"},
      {"QUESTION_STALAC2", "The next"},
      {"QUESTION_MACHETTE", "Machete"}}},
    {"Memo",
     "Memo board",
     "Remember the jewels and place the crystals.",
     {{"QUESTION_JEWEL", "Jewel"}, {"QUESTION_CRYSTAL", "Crystal"}, {"QUESTION_RESTART", "Restart"}}},
    {"Labirynth",
     "Labyrinth",
     "Click the floor to lay arrows, then press Start.",
     {{"QUESTION_LMAGICKEY", "Magic key"}, {"QUESTION_LARROW", "Arrow"}, {"QUESTION_LRUN", "Run"}}},
};

std::string Text(const std::string& name, const std::string& text, int x, int y)
{
    return "  <text name=\"" + name + "\" sText=\"" + text + "\" sFont=\"FONT_DEFAULT\" transx=\"" +
           std::to_string(x) + "\" transy=\"" + std::to_string(y) + "\"/>\n";
}

std::string PageScene(const HelpPage& page)
{
    std::string root = "  <clip name=\"Frame\" transx=\"512\" transy=\"384\">"
                       "<Image name=\"picture\" Path=\"IMAGE_GUI_QUESTION_MARK_FRAME\"/></clip>\n";
    root += Text("Title", page.title, 512, 220);
    root += Text("Text", page.text, 512, 260);
    int x = 512 - 180 * (static_cast<int>(page.pictures.size()) - 1) / 2;
    for (const HelpPicture& shown : page.pictures)
    {
        const std::string picture = shown.picture;
        root += "  <clip name=\"" + picture + "\" transx=\"" + std::to_string(x) +
                "\" transy=\"400\"><Image name=\"picture\" Path=\"" + picture + "\"/></clip>\n";
        root += Text(picture + "Label", shown.caption, x, 480);
        x += 180;
    }
    // The middle of the overlay's page button (448, 640, 140 x 40).
    if (page.turn != nullptr)
        root += Text("Turn", page.turn, 518, 660);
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

bool QuestionPictureLabel(const std::string& name, std::string& label)
{
    for (const HelpPage& page : kPages)
        for (const HelpPicture& shown : page.pictures)
            if (name == shown.picture)
            {
                label = shown.caption;
                return true;
            }
    return false;
}
