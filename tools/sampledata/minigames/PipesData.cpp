#include "PipesData.h"

#include "../SamplePictures.h"

namespace
{
std::string Picture(const std::string& id)
{
    return "<ImageEx name=\"im\" Path=\"" + id + "\"/>";
}

std::string Clip(const std::string& name, int x, int y, const std::string& content = "", bool visible = true)
{
    return "<clip name=\"" + name + "\" transx=\"" + std::to_string(x) + "\" transy=\"" + std::to_string(y) +
           "\"" + (visible ? "" : " visible=\"0\"") + ">" + content + "</clip>";
}

// Every level's board is four cells of 140 pixels wide, centred on the middle of "_root.Rotate".
// The oil comes in from the spout left of its middle row and goes out at the end right of it: the
// two pictures lie in the cells of the start and end pipes, against the board's edges.
constexpr int kColumns = 4;
constexpr int kCell = 140;
constexpr int kMarkWidth = 140;
constexpr int kMarkHeight = 40;
constexpr int kSpoutX = -(kColumns * kCell / 2) - kMarkWidth / 2;
constexpr int kEndX = kColumns * kCell / 2 + kMarkWidth / 2;
constexpr const char* kEndPicture = "IMAGE_SAMPLE_ROTATE_END";
// The reset area, left of the board below the spout: wide enough that the point its tutorial
// message aims at, 100 pixels right of the area's left edge on its top edge, lies on it.
constexpr int kResetWidth = 120;
constexpr int kResetHeight = 96;

std::string Var(const std::string& name, const std::string& value)
{
    return "    <var name=\"" + name + "\" value=\"" + value + "\"/>\n";
}

// The rust over a hinge, a fader of its own at the hinge's place: shown until the oil reaches the
// hinge, then the game runs it, and it fades the rust away over the oiled hinge.
std::string Rust(const std::string& name, const std::string& id)
{
    return "<InfFader name=\"" + name + "\" Path=\"" + id +
           "\" transx=\"0\" transy=\"0\" visible=\"1\" Paused=\"1\" bFadeInFirst=\"0\" Cycles=\"0\" "
           "fWaitTimeLow=\"0\" Looping=\"0\" fFadeInTime=\"0.5\" fFadeOutTime=\"0.5\" fMinFade=\"0\" "
           "fMaxFade=\"1\"/>";
}

// The mechanism above the board: the hinges at the top, one for each level the board's run oils,
// and under each its final tube, which fills with oil when the level that oils that hinge is done:
// the tube, and under it its base (the game enables the pair of the current level and moves each
// pair under its hinge). The outlet pours into the hinge between the hinge and the tube (the game
// moves the outlet under the next hinge, to the height of the board's middle: its oil lies that far
// above it).
std::string Mechanism(int hingeCount)
{
    std::string hinges;
    std::string tubes;
    for (int n = 1; n <= hingeCount; ++n)
    {
        const std::string number = std::to_string(n);
        hinges += Clip("Hinge" + number, 0, 0, Picture("IMAGE_ROTATE_HINGE" + number), false) +
                  Rust("RustHinge" + number, "IMAGE_ROTATE_RUST_HINGE" + number) +
                  Clip("GlowHinge" + number, 0, 0, Picture("IMAGE_ROTATE_GLOW_HINGE" + number));
        tubes += Clip("Base" + number, 0, 0, Clip("Socket", 0, 20, Picture("IMAGE_ROTATE_BASE_FINAL"))) +
                 Clip("Tube" + number, 0, 0, Clip("Pipe", 0, -25, Picture("IMAGE_ROTATE_TUBE_FINAL")));
    }
    return "      " + Clip("Hinges", 0, -360, hinges) + "\n      " + Clip("FinalTubes", 0, -255, tubes) +
           "\n      " +
           Clip("Out", 0, 0,
                Clip("OilAnim", 0, -315, Picture("IMAGE_ROTATE_OIL_ANIM2"), false) +
                    Clip("Oil", 0, -315, Picture("IMAGE_ROTATE_OIL"), false)) +
           "\n";
}

// Two levels of 4 x 3 pipes, each from the spout left of the middle row to the end right of it
// along a row of straight pipes (bends everywhere else); the path is given as the hint. Level 1 is
// the casket's.
std::string Levels(int hingeCount)
{
    const char* const others[2][2] = {{"D x x D", "x D D x"}, {"x x x x", "x x x x"}};
    std::string vars = Var("Levels", "2");
    for (int level = 0; level <= 1; ++level)
    {
        const std::string n = std::to_string(level);
        vars +=
            "    <struct name=\"Level" + n + "\" Width=\"" + std::to_string(kColumns) + "\" Height=\"3\"/>\n";
        vars += Var("L" + n + "_Y1", others[level][0]) + Var("L" + n + "_Y2", "D D D D") +
                Var("L" + n + "_Y3", others[level][1]) + Var("L" + n + "_Y2_HINT", "1 2 3 4");
        vars += "    <struct name=\"L" + n + "_Start\" x=\"0\" y=\"2\"/>\n    <struct name=\"L" + n +
                "_End\" x=\"" + std::to_string(kColumns + 1) + "\" y=\"2\"/>\n";
        for (int hinge = 1; hinge <= hingeCount; ++hinge)
            vars += Var("L" + n + "_Hinge" + std::to_string(hinge) + "Pos", std::to_string(hinge - 2));
    }
    return vars;
}

// The casket's scene, played as the camp's short run (level 1, with hinges 1 and 3 oiled at the
// start and hinge 2 by the board), has three hinges; a chest that plays the scene's whole run, one
// for each of its two levels.
constexpr int kCasketHinges = 3;
constexpr int kChestHinges = 2;

std::string Scene(const std::string& name = "SceneA_Rotate", int hingeCount = kCasketHinges)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<scene name=\"" +
           name +
           "\">\n"
           "  <root>\n"
           "    " +
           Clip("Background", 512, 384, Picture("IMAGE_ROTATE_LAYER01")) +
           "\n    <clip name=\"Rotate\" transx=\"512\" transy=\"420\">\n" + Mechanism(hingeCount) + "      " +
           Clip("Pipes", 0, 0) + "\n      " +
           // The source: the spout left of the board's middle row; the oil it pours shows under it.
           // The end right of that row.
           Clip("Spout", kSpoutX, 0, Picture("IMAGE_ROTATE_SPOUT")) + "\n      " +
           Clip("OilAnim", kSpoutX, 36, Picture("IMAGE_ROTATE_OIL_ANIM"), false) + "\n      " +
           Clip("Oil", kSpoutX, 36, Picture("IMAGE_ROTATE_OIL"), false) + "\n      " +
           Clip("End", kEndX, 0, Picture(kEndPicture)) +
           "\n    </clip>\n"
           "    " +
           Clip("ResetArea", 110, 560, Picture("IMAGE_ROTATE_TOP")) +
           "\n    <clip name=\"Menu\"/>\n"
           "  </root>\n"
           "  <variables>\n"
           "    <struct name=\"ResetAreaDef\" Width=\"" + std::to_string(kResetWidth) + "\" Height=\"" +
           std::to_string(kResetHeight) + "\" Hint=\"Lay the pipes anew.\"/>\n" +
           Levels(hingeCount) +
           "  </variables>\n"
           "</scene>\n";
}

// The tutorial's six messages, numbered as the player meets them (the chain of eight steps shows
// "ROTATE_HINT_1" to "ROTATE_HINT_4", "ROTATE_HINT_6" and "ROTATE_HINT_7"; it has no fifth text),
// each saying what its arrow points at.
const char* const kStrings =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n"
    "  <String id=\"ROTATE_HINT_1\">Pipes tutorial 1 of 6: turn the pipes so that the oil runs from the "
    "spout to the end.</String>\n"
    "  <String id=\"ROTATE_HINT_2\">Pipes tutorial 2 of 6: click the pipe the arrow points at to turn "
    "it.</String>\n"
    "  <String id=\"ROTATE_HINT_3\">Pipes tutorial 3 of 6: this button lays the pipes anew.</String>\n"
    // The hinge lies at the top of the screen's middle, so the message goes down under it and the
    // arrow comes up through its box from its picture of the mouse, lower left: the first line, as
    // high as the arrow's tail comes, is a short one right of it, and the lines below leave the
    // mouse picture aside.
    "  <String id=\"ROTATE_HINT_4\">4 of 6:\\nthis board oils\\nthe glowing hinge.</String>\n"
    "  <String id=\"ROTATE_HINT_6\">Pipes tutorial 5 of 6: the question button shows how the game "
    "works.</String>\n"
    "  <String id=\"ROTATE_HINT_7\">Pipes tutorial 6 of 6: the bar below counts down your minute, from "
    "now on.</String>\n"
    "</Properties>\n";
} // namespace

std::vector<std::pair<std::string, std::string>> PipesPropertyFiles()
{
    return {{"SceneA_Rotate.xml", Scene()}, {"localized\\Rotate.xml", kStrings}};
}

bool PipesPictureSize(const std::string& name, int& width, int& height)
{
    // A cell is 140 pixels: three rows fill the 420 pixels of the board at their own size. The
    // game takes the cell's size from the base, which lies under each pipe.
    if (name == "IMAGE_ROTATE_BASE")
    {
        width = 140;
        height = 140;
        return true;
    }
    for (const char* cell : {"IMAGE_ROTATE_PIPE1", "IMAGE_ROTATE_PIPE2"})
        if (name == cell)
        {
            width = 140;
            height = 140;
            return true;
        }
    if (name == "IMAGE_ROTATE_LAYER01")
    {
        width = 1024;
        height = 768;
        return true;
    }
    if (name == "IMAGE_ROTATE_SPOUT")
    {
        width = kMarkWidth;
        height = kMarkHeight;
        return true;
    }
    // The spout's oil, as wide as the spout it shows under.
    if (name == "IMAGE_ROTATE_OIL" || name == "IMAGE_ROTATE_OIL_ANIM")
    {
        width = kMarkWidth;
        height = 24;
        return true;
    }
    // The reset area's picture, its size.
    if (name == "IMAGE_ROTATE_TOP")
    {
        width = kResetWidth;
        height = kResetHeight;
        return true;
    }
    // The hinges, and the glow that lights the next one's rim: as wide as the hinge, so it stays
    // off its neighbours.
    if (name.rfind("IMAGE_ROTATE_HINGE", 0) == 0 || name.rfind("IMAGE_ROTATE_RUST_HINGE", 0) == 0 ||
        name.rfind("IMAGE_ROTATE_GLOW_HINGE", 0) == 0)
    {
        width = 120;
        height = 52;
        return true;
    }
    if (name == "IMAGE_ROTATE_WHEEL")
    {
        width = 40;
        height = 40;
        return true;
    }
    return false;
}

ImageLib::ImagePtr PipesPicture(const std::string& name)
{
    const bool bend = name == "IMAGE_ROTATE_PIPE1";
    if (!bend && name != "IMAGE_ROTATE_PIPE2")
        return nullptr;
    constexpr int kHalfPipe = 16;
    constexpr int kMiddle = kCell / 2;
    constexpr std::uint32_t kCellColour = 0xFF2E8B4Au;
    constexpr std::uint32_t kPipeColour = 0xFF9AD8AEu;
    ImageLib::ImagePtr picture = Solid(kCell, kCell, kCellColour);
    std::uint32_t* bits = picture->GetBits();
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x)
        {
            const bool frame = x < 2 || y < 2 || x >= kCell - 2 || y >= kCell - 2;
            const bool across = y >= kMiddle - kHalfPipe && y < kMiddle + kHalfPipe;
            const bool along = x >= kMiddle - kHalfPipe && x < kMiddle + kHalfPipe;
            // Unturned, the straight pipe opens up and down, the bend left and up.
            const bool pipe = bend ? (along && y < kMiddle + kHalfPipe) || (across && x < kMiddle + kHalfPipe)
                                   : along;
            if (frame)
                bits[y * kCell + x] = 0xFFFFFFFFu;
            else if (pipe)
                bits[y * kCell + x] = kPipeColour;
        }
    // No name: the cells turn, and a name would turn with them; the board's background names the
    // game.
    return picture;
}

std::vector<LocationObjectPicture> PipesMarkPictures()
{
    return {{kEndPicture, "End", kMarkWidth, kMarkHeight, LocationObjectPicture::Exit}};
}

std::string PipesSceneNamed(const std::string& sceneName)
{
    return Scene(sceneName, kChestHinges);
}
