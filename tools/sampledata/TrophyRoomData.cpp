#include "TrophyRoomData.h"

#include "PictureKinds.h"
#include "SamplePictures.h"

#include <string_view>

namespace
{
const std::vector<TrophyText> kTrophyTexts = {
    {"TROPHIES_ARCH1", "TROPHIES_ARCH1_INFO", "Junior Archaeologist", "Find 7 observables in a row."},
    {"TROPHIES_ARCH2", "TROPHIES_ARCH2_INFO", "Experienced Archaeologist", "Find 14 observables in a row."},
    {"TROPHIES_ARCH3", "TROPHIES_ARCH3_INFO", "Master Archaeologist", "Find 30 observables in a row."},
    {"TROPHIES_TRAP", "TROPHIES_TRAP_INFO", "Trap Master", "Solve the trap board twice."},
    {"TROPHIES_SLIDERS", "TROPHIES_SLIDERS_INFO", "Sliders Master", "Solve the sliding blocks 3 times."},
    {"TROPHIES_LABIRYNTH", "TROPHIES_LAB_INFO", "Labyrinth Master", "Run the labyrinth twice, fast."},
    {"TROPHIES_TUBE", "TROPHIES_TUBE_INFO", "Pipe Fitter", "Connect the pipes in 3 tries."},
    {"TROPHIES_RIDDLE", "TROPHIES_RIDDLE_INFO", "Riddle Master", "Answer 12 riddles in time."},
    {"TROPHIES_SOUNDS", "TROPHIES_SOUNDS_INFO", "Perfect Pitch", "Play 11 notes without a slip."},
    {"TROPHIES_CRYS", "TROPHIES_CRYS_INFO", "Crystal Connoisseur", "Make 3 right memo moves in a row."},
    {"TROPHIES_FISH", "TROPHIES_FISH_INFO", "Fish Expert", "Win 8 matching stages cleanly."},
    {"TROPHIES_WHEEL", "TROPHIES_WHEEL_INFO", "Wheel Master", "Set the wheels in five minutes."},
    {"TROPHIES_HUNTER1", "TROPHIES_HUNTER1_INFO", "Junior Treasure Hunter",
     "Clear an object list in a minute."},
    {"TROPHIES_HUNTER2", "TROPHIES_HUNTER2_INFO", "Master Treasure Hunter",
     "Clear 3 object lists, 5 min. each."},
    {"TROPHIES_MAYA1", "TROPHIES_MAYA1_INFO", "Junior Explorer", "Use 10 items right in a row."},
    {"TROPHIES_MAYA2", "TROPHIES_MAYA2_INFO", "Master Explorer", "Use 40 items right in a row."},
    {"TROPHIES_EAGLE", "TROPHIES_EAGLE_INFO", "Eagle Eye", "Find 4 traces, leaving none."},
    {"TROPHIES_RUNNER", "TROPHIES_RUNNER_INFO", "Runner", "Finish 2 locations in 2 minutes."},
    {"TROPHIES_SPRINTER", "TROPHIES_SPRINTER_INFO", "Sprinter", "Finish 5 locations in 5 minutes."},
};

// A row of the list: the icon centred 130 below the row's top at x 200, the bar's frame from
// (285, 160) and the bar drawn from (279, 155), the signs at x 650.
constexpr int kIconSize = 96;
constexpr int kBarFrameWidth = 310;
constexpr int kBarFrameHeight = 24;
constexpr int kSignSize = 48;
// The bar is drawn 6 pixels left of its frame and 5 above it: its picture starts with a clear
// margin that much wider, plus the frame's edge, so its fill lies inside the frame and, drawn
// whole at a full count, ends where the frame's edge begins.
constexpr int kBarShiftX = 285 - 279;
constexpr int kBarShiftY = 160 - 155;
constexpr int kFrameEdge = 1;
constexpr int kBarFillWidth = kBarFrameWidth - 2 * kFrameEdge;
constexpr int kBarFillHeight = kBarFrameHeight - 2 * kFrameEdge;
constexpr int kBarLeft = kBarShiftX + kFrameEdge;
constexpr int kBarTop = kBarShiftY + kFrameEdge;
// The glow rims a trophy on the shelf: larger than the trophy and its hover area, and smaller than
// the gaps to the trophies beside, above and below it.
constexpr int kGlowSize = 124;
constexpr const char* kGlowPicture = "IMAGE_TROP_BEHIND";

const TrophyText* TextOf(std::string_view nameId)
{
    for (const TrophyText& text : kTrophyTexts)
        if (nameId == text.nameId)
            return &text;
    return nullptr;
}

// The bar: a progress picture of the frame's inside, behind the clear margin its shift needs.
ImageLib::ImagePtr BarPicture(const std::string& name)
{
    const ImageLib::ImagePtr fill = KindPicture(PictureKind::Progress, name, kBarFillWidth, kBarFillHeight);
    const int width = kBarLeft + kBarFillWidth;
    const int height = kBarTop + kBarFillHeight;
    ImageLib::ImagePtr bar = Solid(width, height, 0x00000000u);
    for (int y = 0; y < kBarFillHeight; ++y)
        for (int x = 0; x < kBarFillWidth; ++x)
            bar->GetBits()[(kBarTop + y) * width + kBarLeft + x] = fill->GetBits()[y * kBarFillWidth + x];
    return bar;
}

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

// The shelf's trophies: their place's name, their picture and their name's id.
struct ShelfTrophy
{
    const char* place;
    const char* picture;
    const char* nameId;
};
constexpr ShelfTrophy kShelf[] = {{"Crys", "IMAGE_TROP_CRYST", "TROPHIES_CRYS"},
                                  {"Eagle", "IMAGE_TROP_EAGLE", "TROPHIES_EAGLE"},
                                  {"Arch2", "IMAGE_TROP_ARCH2", "TROPHIES_ARCH2"},
                                  {"Arch1", "IMAGE_TROP_ARCH1", "TROPHIES_ARCH1"},
                                  {"Arch3", "IMAGE_TROP_ARCH3", "TROPHIES_ARCH3"},
                                  {"Fish", "IMAGE_TROP_FISH", "TROPHIES_FISH"},
                                  {"Hunter1", "IMAGE_TROP_HUNTER1", "TROPHIES_HUNTER1"},
                                  {"Hunter2", "IMAGE_TROP_HUNTER2", "TROPHIES_HUNTER2"},
                                  {"Labirynth", "IMAGE_TROP_LABIRYNTH", "TROPHIES_LABIRYNTH"},
                                  {"Sounds", "IMAGE_TROP_SOUNDS", "TROPHIES_SOUNDS"},
                                  {"Maya1", "IMAGE_TROP_MAYA1", "TROPHIES_MAYA1"},
                                  {"Maya2", "IMAGE_TROP_MAYA2", "TROPHIES_MAYA2"},
                                  {"Riddle", "IMAGE_TROP_RIDDLE", "TROPHIES_RIDDLE"},
                                  {"Runner", "IMAGE_TROP_RUNNER", "TROPHIES_RUNNER"},
                                  {"Sprinter", "IMAGE_TROP_SPRINTER", "TROPHIES_SPRINTER"},
                                  {"Sliders", "IMAGE_TROP_SLIDERS", "TROPHIES_SLIDERS"},
                                  {"Trap", "IMAGE_TROP_TRAP", "TROPHIES_TRAP"},
                                  {"Tube", "IMAGE_TROP_TUBE", "TROPHIES_TUBE"},
                                  {"Wheel", "IMAGE_TROP_WHEEL", "TROPHIES_WHEEL"}};

bool IsTrophyIcon(const std::string& name)
{
    for (const ShelfTrophy& trophy : kShelf)
        if (name == trophy.picture)
            return true;
    return false;
}

// Five to a row, from the top left.
std::string ShelfScene()
{
    std::string root = Background();
    std::string variables;
    int index = 0;
    for (const ShelfTrophy& trophy : kShelf)
    {
        const std::string name = trophy.place;
        const int x = 180 + 165 * (index % 5);
        const int y = 150 + 140 * (index / 5);
        root += Clip(name, x, y, trophy.picture);
        root += Clip(name + "C", x, y, "");
        // Resting the pointer on a won trophy names it.
        const TrophyText* text = TextOf(trophy.nameId);
        variables += "  <struct name=\"" + name + "D\" Width=\"110\" Height=\"110\"" +
                     (text != nullptr ? std::string(" Context=\"") + text->name + "\"" : std::string()) +
                     "/>\n";
        ++index;
    }
    root += Clip("glow", 0, 0, kGlowPicture, false);
    return Scene("Trophies1", root + Buttons(), variables);
}
} // namespace

const std::vector<TrophyText>& TrophyTexts()
{
    return kTrophyTexts;
}

bool TrophyRoomPictureSize(const std::string& name, int& width, int& height)
{
    if (name == "IMAGE_TROP_BAR_BKG")
    {
        width = kBarFrameWidth;
        height = kBarFrameHeight;
    }
    else if (name == "IMAGE_TROP_BAR")
    {
        width = kBarLeft + kBarFillWidth;
        height = kBarTop + kBarFillHeight;
    }
    else if (name == "IMAGE_TROP_OK_SIGN" || name == "IMAGE_TROP_FAIL_SIGN")
        width = height = kSignSize;
    else if (name == kGlowPicture)
        width = height = kGlowSize;
    else if (IsTrophyIcon(name))
        width = height = kIconSize;
    else
        return false;
    return true;
}

ImageLib::ImagePtr TrophyRoomPicture(const std::string& name)
{
    if (name == "IMAGE_TROP_BAR")
        return BarPicture(name);
    if (name == kGlowPicture)
        return KindPicture(PictureKind::Glow, name, kGlowSize, kGlowSize);
    return nullptr;
}

std::vector<std::pair<std::string, std::string>> TrophyRoomPropertyFiles()
{
    return {
        {"SceneTrophies1.xml", ShelfScene()},
        {"SceneTrophies2.xml", Scene("Trophies2", Background() + Buttons(), "")},
    };
}
