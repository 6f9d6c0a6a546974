#include "LabyrinthData.h"

#include "../SamplePictures.h"
#include "../locations/SceneXml.h"

#include <cstdint>

namespace
{
// Level 1 (6 x 5 cells): the start runs right over a key into a dead end; an arrow there sends
// it down over the second key, and one at the bottom sends it left to the exit.
const std::vector<std::string> kLevel1 = {
    "############", //
    "############", //
    "##S..K..####", //
    "#######.####", //
    "#######.####", //
    "#######K####", //
    "#######.####", //
    "##E.....####", //
    "############", //
    "############", //
};

// Level 2 (7 x 5 cells): the same shape, longer, with a third key on the way back left.
const std::vector<std::string> kLevel2 = {
    "##############", //
    "##############", //
    "##S...K...####", //
    "#########.####", //
    "#########.####", //
    "#########K####", //
    "#########.####", //
    "##E..K....####", //
    "##############", //
    "##############", //
};

constexpr const char* kExitId = "IMAGE_LAB_EXIT";

// The field's middle on the screen and the pixels of a cell.
constexpr int kFieldX = 512;
constexpr int kFieldY = 340;
constexpr int kCell = 80;
constexpr int kTileCount = 16;
// The wall overlay covers the larger level.
constexpr int kRockWidth = 7 * kCell;
constexpr int kRockHeight = 5 * kCell;

void WriteInt32(std::string& out, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((bits >> shift) & 0xFFu));
}

// The level file: width, height, start and exit (little-endian int32), the wall bytes, then
// the content bytes, each grid row by row.
std::string LevelFile(const std::vector<std::string>& rows)
{
    const int width = int(rows[0].size()) / 2;
    const int height = int(rows.size()) / 2;
    int start[2] = {0, 0};
    int exit[2] = {0, 0};
    std::string walls;
    std::string content;
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
        {
            const char c = rows[y][x];
            walls.push_back(c == '#' ? char(1) : char(0));
            content.push_back(c == 'K' ? char(1) : char(0));
            if (c == 'S')
                start[0] = int(x), start[1] = int(y);
            if (c == 'E')
                exit[0] = int(x), exit[1] = int(y);
        }
    std::string file;
    for (const int value : {width, height, start[0], start[1], exit[0], exit[1]})
        WriteInt32(file, value);
    return file + walls + content;
}

std::string Picture(const std::string& id)
{
    return "<ImageEx name=\"im\" Path=\"" + id + "\"/>";
}

std::string Clip(const std::string& name, int x, int y, const std::string& content = "")
{
    return "<clip name=\"" + name + "\" transx=\"" + std::to_string(x) + "\" transy=\"" + std::to_string(y) +
           "\">" + content + "</clip>";
}

// A text whose top edge's middle is at (x, y).
std::string Words(const std::string& name, const std::string& words, int x, int y)
{
    return "<text name=\"" + name + "\" sText=\"" + words + "\" sFont=\"FONT_DEFAULT\" transx=\"" +
           std::to_string(x) + "\" transy=\"" + std::to_string(y) + "\"/>";
}

// The field in the middle; the start button below it; the key and the arrow the field draws, and
// the exit's sign the rock over the field shows, once more at the left as a legend, each with the
// words that say what a player does with it; the tutorial's point on the first dead end of level 1.
std::string Scene()
{
    const int tutorialX = kFieldX - 3 * kCell + 7 * (kCell / 2) + kCell / 4;
    const int tutorialY = kFieldY - 5 * kCell / 2 + 2 * (kCell / 2) + kCell / 4;
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<scene name=\"SceneLabirynth\">\n"
           "  <root>\n"
           "    " +
           Clip("Background", 512, 384, Picture("IMAGE_LAB_BACKGROUND")) + "\n    " +
           Clip("Lab", kFieldX, kFieldY) + "\n    " +
           Clip("FancyKey", 110, 250, Picture("IMAGE_LAB_KEY") + Clip("Sparkle", 0, 0)) + "\n    " +
           Clip("FancyArrow", 110, 320, Picture("IMAGE_LAB_ARROW")) + "\n    " +
           Clip("ExitLegend", 110, 400, Picture(kExitId)) + "\n    " +
           Words("KeyWords", "Pick up every key", 110, 266) + "\n    " +
           Words("ArrowWords", "Click floor: arrow", 110, 338) + "\n    " +
           Words("TurnWords", "Click arrow: turn it", 110, 358) + "\n    " +
           Words("ExitWords", "Then reach the exit", 110, 426) + "\n    " + Clip("PlayerShift", 12, 12) +
           "\n    " + Clip("ArrowTutorialPoint", tutorialX, tutorialY) + "\n    " +
           Clip("StartButton", 512, 600) +
           "\n    <clip name=\"Menu\"/>\n"
           "  </root>\n"
           "  <variables>\n"
           "    <struct name=\"StartBtnDef\" Image=\"IMAGE_LAB_START_BTN\" "
           "OverImage=\"IMAGE_LAB_START_BTN_OVER\" "
           "OnImage=\"IMAGE_LAB_START_BTN_ON\" ID=\"17440\" Context=\"Send the explorer off.\"/>\n"
           "  </variables>\n"
           "</scene>\n";
}

// The labyrinth's tutorial, a step at a time, and its refusal at a door.
std::string Strings()
{
    return StringTableXml(
        {{"LABIRYNTH_HINT_1", "Guide the explorer through the labyrinth. Keys open its doors."},
         {"LABIRYNTH_HINT_2", "Here is a key. The explorer must pick it up."},
         {"LABIRYNTH_HINT_3", "Lay arrows on the floor to show the explorer the way."},
         {"LABIRYNTH_HINT_4", "When the arrows are laid, press start to send the explorer off."},
         {"LABIRYNTH_NOT_ENOUGH_KEYS", "Not enough keys for this door."}});
}

// Copies a picture into a strip at (left, top).
void Blit(ImageLib::Image& strip, const ImageLib::Image& cel, int left, int top = 0)
{
    for (int y = 0; y < cel.GetHeight() && top + y < strip.GetHeight(); ++y)
        for (int x = 0; x < cel.GetWidth() && left + x < strip.GetWidth(); ++x)
            strip.GetBits()[(top + y) * strip.GetWidth() + left + x] = cel.GetBits()[y * cel.GetWidth() + x];
}

// The quarters of each tile that are wall (top-left, top-right, bottom-left, bottom-right), as
// the level tells its tiles apart by them.
constexpr bool kTileWalls[kTileCount][4] = {
    {true, true, false, false},  {false, false, true, true}, {true, false, true, false},
    {false, true, false, true},  {true, false, false, false}, {false, true, false, false},
    {false, false, true, false}, {false, false, false, true}, {true, true, false, true},
    {true, true, true, false},   {true, false, true, true},  {false, true, true, true},
    {true, true, true, true},    {false, true, true, false}, {true, false, false, true},
    {false, false, false, false},
};

// A floor tile drawn as what it is: its wall quarters dark stone, its open quarters plain floor
// (no number: the rock over the field covers the walls, and the open floor shows the corridor).
ImageLib::ImagePtr Tile(int tile)
{
    constexpr std::uint32_t kFloor = 0xFF30406Cu;
    constexpr std::uint32_t kStone = 0xFF202020u;
    ImageLib::ImagePtr picture = Solid(kCell, kCell, kFloor);
    const int half = kCell / 2;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
            if (kTileWalls[tile][(y < half ? 0 : 2) + (x < half ? 0 : 1)])
                picture->GetBits()[y * kCell + x] = kStone;
    return picture;
}
// The exit's sign: red stone with the word, two half-cells wide.
constexpr std::uint32_t kExitRed = 0xFFC02820u;
ImageLib::ImagePtr ExitSign()
{
    return NamedSolid("EXIT", kCell, kCell / 2, kExitRed);
}

// The half-cell of a level's exit.
std::pair<int, int> ExitOf(const std::vector<std::string>& rows)
{
    for (std::size_t y = 0; y < rows.size(); ++y)
        if (const std::size_t x = rows[y].find('E'); x != std::string::npos)
            return {int(x), int(y)};
    return {0, 0};
}

// The rock over the field: dark stone, which the screen shows only on the walls. Both levels have
// their exit on the same half-cell, the second from the left, so the walls round it carry its
// mark: the two half-cells on its left the exit's sign, the ones above and below it red stone.
ImageLib::ImagePtr Rock()
{
    constexpr std::uint32_t kRock = 0xFF404040u;
    ImageLib::ImagePtr rock = Solid(kRockWidth, kRockHeight, kRock);
    const int half = kCell / 2;
    for (const auto& rows : {kLevel1, kLevel2})
    {
        const auto [x, y] = ExitOf(rows);
        const ImageLib::ImagePtr sign = ExitSign();
        Blit(*rock, *sign, (x - 2) * half, y * half);
        ForgetWrittenName(*sign);
        const ImageLib::ImagePtr red = Solid(half, half, kExitRed);
        Blit(*rock, *red, x * half, (y - 1) * half);
        Blit(*rock, *red, x * half, (y + 1) * half);
    }
    return rock;
}
} // namespace

std::vector<std::pair<std::string, std::string>> LabyrinthPropertyFiles()
{
    return {{"SceneLabirynth.xml", Scene()},
            {"localized\\Labirynth.xml", Strings()},
            {"MinigameInstances\\Labirynth\\1.bin", LevelFile(kLevel1)},
            {"MinigameInstances\\Labirynth\\2.bin", LevelFile(kLevel2)}};
}

const std::vector<std::string>& LabyrinthLevelRows(int level)
{
    return level == 2 ? kLevel2 : kLevel1;
}

bool LabyrinthPicture(const std::string& name, ImageLib::ImagePtr& picture, std::string& attributes)
{
    if (name == "IMAGE_LAB_TILESET")
    {
        // One numbered floor tile per cel: the field shows which tile each cell got.
        picture.reset(new ImageLib::Image(kTileCount * kCell, kCell));
        for (int tile = 0; tile < kTileCount; ++tile)
            Blit(*picture, *Tile(tile), tile * kCell);
        attributes = " cols=\"" + std::to_string(kTileCount) + "\"";
        return true;
    }
    // The start button's three faces are buttons, boxed in blue like every clickable thing.
    if (name.rfind("IMAGE_LAB_START_BTN", 0) == 0)
    {
        picture = KindPicture(PictureKind::Button, "Start", 200, 60);
        attributes.clear();
        return true;
    }
    // The arrow a player lays: an arrow shape whose tip points the way it sends the explorer (the
    // field turns it), its name at the tail end turning with it.
    if (name == "IMAGE_LAB_ARROW")
    {
        const int width = WidthToShowName("Arrow", 30);
        picture = KindPicture(PictureKind::Pointer, "Arrow", width, width * 2 / 3 + 18);
        attributes.clear();
        return true;
    }
    if (name == "IMAGE_LAB_ROCK")
    {
        picture = Rock();
        attributes.clear();
        return true;
    }
    // Small enough for a corridor: labelled with a short name.
    const struct
    {
        const char* id;
        PictureKind kind;
        const char* label;
        int height;
    } kSmall[] = {{"IMAGE_LAB_CHAR", PictureKind::Moving, "Hero", 24},
                  {"IMAGE_LAB_KEY", PictureKind::Item, "Key", 24}};
    for (const auto& small : kSmall)
        if (name == small.id)
        {
            picture = KindPicture(small.kind, small.label, WidthToShowName(small.label, 38), small.height);
            attributes.clear();
            return true;
        }
    return false;
}

bool LabyrinthPictureSize(const std::string& name, int& width, int& height)
{
    if (name == "IMAGE_LAB_BACKGROUND")
        width = 1024, height = 768;
    else if (name == "IMAGE_LAB_ROCK")
        width = kRockWidth, height = kRockHeight;
    else
        return false;
    return true;
}

ImageLib::ImagePtr LabyrinthExitPicture()
{
    return ExitSign();
}

std::string LabyrinthParticleResources(const std::string& particleFile)
{
    std::string xml = "    <Image id=\"" + std::string(kExitId) + "\" path=\"" + kLabyrinthExitPath + "\"/>\n";
    for (const char* particle : {"PARTICLE_LAB_ARROW", "PARTICLE_LAB_ARROW_DISAPPEAR",
                                 "PARTICLE_LAB_KEY_COLLECT", "PARTICLE_LAB_KEY_SPAWN"})
        xml += "    <Particle id=\"" + std::string(particle) + "\" path=\"" + particleFile + "\"/>\n";
    return xml;
}
