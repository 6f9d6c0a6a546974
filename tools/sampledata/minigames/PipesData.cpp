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

std::string Var(const std::string& name, const std::string& value)
{
    return "    <var name=\"" + name + "\" value=\"" + value + "\"/>\n";
}

// The hinges above the board and the final tubes under them, one per level.
std::string Mechanism()
{
    std::string hinges;
    std::string tubes;
    for (int n = 1; n <= 3; ++n)
    {
        const std::string number = std::to_string(n);
        hinges += Clip("Hinge" + number, 0, 0, Picture("IMAGE_ROTATE_HINGE" + number), false) +
                  Clip("RustHinge" + number, 0, 0, Picture("IMAGE_ROTATE_RUST_HINGE" + number)) +
                  Clip("GlowHinge" + number, 0, 0, Picture("IMAGE_ROTATE_GLOW_HINGE" + number));
        tubes += Clip("Base" + number, 0, 0, Picture("IMAGE_ROTATE_BASE_FINAL")) +
                 Clip("Tube" + number, 0, 40, Picture("IMAGE_ROTATE_TUBE_FINAL"));
    }
    return "      " + Clip("Hinges", 0, -300, hinges) + "\n      " + Clip("FinalTubes", 0, -250, tubes) +
           "\n";
}

// Level 0: 3 x 3, the oil from above the middle column to below it down a column of straight
// pipes. Level 1 (the casket's): 4 x 3, from the left of the middle row to its right along a row
// of straight pipes; bends everywhere else. Each path is given as the hint.
std::string Levels()
{
    std::string vars = Var("Levels", "2");
    vars += "    <struct name=\"Level0\" Width=\"3\" Height=\"3\"/>\n";
    for (int row = 1; row <= 3; ++row)
    {
        vars += Var("L0_Y" + std::to_string(row), "x D x");
        vars += Var("L0_Y" + std::to_string(row) + "_HINT", "0 " + std::to_string(row) + " 0");
    }
    vars +=
        "    <struct name=\"L0_Start\" x=\"2\" y=\"0\"/>\n    <struct name=\"L0_End\" x=\"2\" y=\"4\"/>\n";
    vars += "    <struct name=\"Level1\" Width=\"4\" Height=\"3\"/>\n";
    vars += Var("L1_Y1", "x x x x") + Var("L1_Y2", "D D D D") + Var("L1_Y3", "x x x x");
    vars += Var("L1_Y2_HINT", "1 2 3 4");
    vars +=
        "    <struct name=\"L1_Start\" x=\"0\" y=\"2\"/>\n    <struct name=\"L1_End\" x=\"5\" y=\"2\"/>\n";
    for (int level = 0; level <= 1; ++level)
        for (int hinge = 1; hinge <= 3; ++hinge)
            vars += Var("L" + std::to_string(level) + "_Hinge" + std::to_string(hinge) + "Pos",
                        std::to_string(hinge - 2));
    return vars;
}

std::string Scene(const std::string& name = "SceneA_Rotate")
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<scene name=\"" + name + "\">\n"
           "  <root>\n"
           "    " +
           Clip("Background", 512, 384, Picture("IMAGE_ROTATE_LAYER01")) +
           "\n    <clip name=\"Rotate\" transx=\"512\" transy=\"420\">\n" + Mechanism() + "      " +
           Clip("Pipes", 0, 0) + "\n      " +
           Clip("Out", 0, -200,
                Clip("OilAnim", 0, 0, Picture("IMAGE_ROTATE_OIL_ANIM2"), false) +
                    Clip("Oil", 0, 0, Picture("IMAGE_ROTATE_OIL"), false)) +
           "\n      " + Clip("Spout", 0, -340, Picture("IMAGE_ROTATE_SPOUT")) + "\n      " +
           Clip("OilAnim", 0, -320, Picture("IMAGE_ROTATE_OIL_ANIM"), false) + "\n      " +
           Clip("Oil", 0, -320, Picture("IMAGE_ROTATE_OIL"), false) +
           "\n    </clip>\n"
           "    " +
           Clip("ResetArea", 110, 560, Picture("IMAGE_ROTATE_TOP")) +
           "\n    <clip name=\"Menu\"/>\n"
           "  </root>\n"
           "  <variables>\n"
           "    <struct name=\"ResetAreaDef\" Width=\"96\" Height=\"96\" Hint=\"Lay the pipes anew.\"/>\n" +
           Levels() +
           "  </variables>\n"
           "</scene>\n";
}

const char* const kStrings =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n"
    "  <String id=\"ROTATE_HINT_1\">Pipes tutorial 1: join the pipes from the source to the end.</String>\n"
    "  <String id=\"ROTATE_HINT_2\">Pipes tutorial 2: click the pointed pipe to turn it.</String>\n"
    "  <String id=\"ROTATE_HINT_3\">Pipes tutorial 3: the reset button lays the pipes anew.</String>\n"
    "  <String id=\"ROTATE_HINT_4\">Pipes tutorial 4: the hinges glow where the pipes must meet.</String>\n"
    "  <String id=\"ROTATE_HINT_6\">Pipes tutorial 6: the question button helps you.</String>\n"
    "  <String id=\"ROTATE_HINT_7\">Pipes tutorial 7: your items wait in the strip below.</String>\n"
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
    // The reset area's picture, its size.
    if (name == "IMAGE_ROTATE_TOP")
    {
        width = 96;
        height = 96;
        return true;
    }
    if (name.rfind("IMAGE_ROTATE_HINGE", 0) == 0 || name.rfind("IMAGE_ROTATE_RUST_HINGE", 0) == 0)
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
    constexpr int kCell = 140;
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

std::string PipesSceneNamed(const std::string& sceneName)
{
    return Scene(sceneName);
}
