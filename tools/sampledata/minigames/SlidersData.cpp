#include "SlidersData.h"

#include <initializer_list>

namespace
{
struct Block
{
    int row;
    int column;
    int goalRow;
    int goalColumn;
    bool horizontal;
    int length;
    bool key;
};

struct Level
{
    int dimension;
    int exitColumn;
    std::initializer_list<Block> blocks;
};

// Three stages that grow from two moves to three; the key is a vertical block in the exit
// column, and its goal is right above the exit.
const Level kLevels[3] = {
    // The bar in front of the key slides left.
    {5, 3, {{1, 3, 4, 3, false, 2, true}, {3, 2, 3, 1, true, 2, false}}},
    // The post on the right goes up first, then the bar can slide right.
    {5,
     3,
     {{1, 3, 4, 3, false, 2, true},
      {4, 2, 4, 4, true, 2, false},
      {3, 1, 3, 1, false, 3, false},
      {4, 4, 1, 4, false, 2, false}}},
    // The same on a board of six with a post on each side of the bar.
    {6,
     4,
     {{1, 4, 5, 4, false, 2, true},
      {5, 3, 5, 5, true, 2, false},
      {5, 2, 5, 2, false, 2, false},
      {5, 5, 1, 5, false, 2, false},
      {1, 1, 1, 1, true, 2, false}}},
};

const char* const kInstances[] = {"Zero", "First", "Second", "Third", "Fourth", "TEMP"};

std::string LevelXml(const Level& level)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SlidersLevelDefinition dimention=\"" +
                      std::to_string(level.dimension) + "\" exitPosition=\"" +
                      std::to_string(level.exitColumn) + "\">\n";
    for (const Block& block : level.blocks)
        xml += "  <slider row=\"" + std::to_string(block.row) + "\" col=\"" + std::to_string(block.column) +
               "\" goalRow=\"" + std::to_string(block.goalRow) + "\" goalCol=\"" +
               std::to_string(block.goalColumn) + "\" isHorizontal=\"" +
               (block.horizontal ? "true" : "false") + "\" length=\"" + std::to_string(block.length) + "\"" +
               (block.key ? " isKey=\"true\"" : "") + "/>\n";
    return xml + "</SlidersLevelDefinition>\n";
}

// The board's clips sit where the 448-pixel board is centred; the temporary copies of a board
// being replaced sit at the same place.
const char* const kScene =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<scene name=\"SceneSlidersMinigame\">\n"
    "  <root>\n"
    "    <clip name=\"Background\" transx=\"512\" transy=\"384\"><ImageEx name=\"im\" "
    "Path=\"IMAGE_MINIGAME_SLIDERS_BACKGROUND\"/></clip>\n"
    "    <clip name=\"BoardBackground\" transx=\"288\" transy=\"110\"/>\n"
    "    <clip name=\"BoardBackgroundTemp\" transx=\"288\" transy=\"110\"/>\n"
    "    <clip name=\"Board\" transx=\"288\" transy=\"110\"/>\n"
    "    <clip name=\"BoardTemp\" transx=\"288\" transy=\"110\"/>\n"
    "    <clip name=\"StageCounter1\" transx=\"880\" transy=\"200\">"
    "<ImageEx name=\"im\" Path=\"IMAGE_MINIGAME_SLIDERS_STAGE_COUNTER_1\"/></clip>\n"
    "    <clip name=\"StageCounter2\" transx=\"880\" transy=\"300\">"
    "<ImageEx name=\"im\" Path=\"IMAGE_MINIGAME_SLIDERS_STAGE_COUNTER_2\"/></clip>\n"
    "    <clip name=\"StageCounter3\" transx=\"880\" transy=\"400\">"
    "<ImageEx name=\"im\" Path=\"IMAGE_MINIGAME_SLIDERS_STAGE_COUNTER_3\"/></clip>\n"
    // The knocker above the board's middle, where the tutorial's "knocker" step points (512, 75).
    "    <clip name=\"ResetButton\" transx=\"512\" transy=\"60\"><ImageEx name=\"im\" "
    "Path=\"IMAGE_SAMPLE_SLIDERS_RESET\"/></clip>\n"
    // The hint's arrows are drawn by their sparks alone: each emits while the hint runs it (stopped
    // until then, and for a short life of its own at most) and leaves its sparks where they were
    // born, a trail along the move it shows; nothing is left of it once the trail has died away.
    "    <clip name=\"Hint1\" transx=\"-100\" transy=\"-100\">"
    "<particle name=\"par\" Path=\"PARTICLE_SAMPLE_SLIDERS_HINT\" Paused=\"1\" bInfinite=\"1\" bMoveParticles=\"0\"/>"
    "<particle name=\"parTail\" Path=\"PARTICLE_SAMPLE_SLIDERS_HINT\" Paused=\"1\" bInfinite=\"1\" bMoveParticles=\"0\"/></clip>\n"
    "    <clip name=\"Hint2\" transx=\"-100\" transy=\"-100\">"
    "<particle name=\"par\" Path=\"PARTICLE_SAMPLE_SLIDERS_HINT\" Paused=\"1\" bInfinite=\"1\" bMoveParticles=\"0\"/>"
    "<particle name=\"parTail\" Path=\"PARTICLE_SAMPLE_SLIDERS_HINT\" Paused=\"1\" bInfinite=\"1\" bMoveParticles=\"0\"/></clip>\n"
    "    <clip name=\"Hint3\" transx=\"-100\" transy=\"-100\">"
    "<particle name=\"par\" Path=\"PARTICLE_SAMPLE_SLIDERS_HINT\" Paused=\"1\" bInfinite=\"1\" bMoveParticles=\"0\"/>"
    "<particle name=\"parTail\" Path=\"PARTICLE_SAMPLE_SLIDERS_HINT\" Paused=\"1\" bInfinite=\"1\" bMoveParticles=\"0\"/></clip>\n"
    "    <clip name=\"Hint4\" transx=\"-100\" transy=\"-100\">"
    "<particle name=\"par\" Path=\"PARTICLE_SAMPLE_SLIDERS_HINT\" Paused=\"1\" bInfinite=\"1\" bMoveParticles=\"0\"/>"
    "<particle name=\"parTail\" Path=\"PARTICLE_SAMPLE_SLIDERS_HINT\" Paused=\"1\" bInfinite=\"1\" bMoveParticles=\"0\"/></clip>\n"
    "    <clip name=\"Items\"/><clip name=\"Picked\"/><clip name=\"Menu\"/>\n"
    "    <clip name=\"Inventory\" transx=\"152\" transy=\"704\"/>\n"
    "  </root>\n"
    "  <variables>\n"
    "    <var name=\"BoardCellSize\" value=\"90\"/>\n"
    "    <var name=\"BoardSize\" value=\"450\"/>\n"
    "    <var name=\"SlidingSpeed\" value=\"8\"/>\n"
    "    <var name=\"StageCountersFadingTime\" value=\"2\"/>\n"
    "    <var name=\"NoOfDifferentTiles\" value=\"1\"/>\n"
    "    <struct name=\"ResetDef\" Width=\"96\" Height=\"96\" Hint=\"Start the stage again.\"/>\n"
    "  </variables>\n"
    "</scene>\n";

const char* const kStrings =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n"
    "  <String id=\"SLIDERS_TUT_LAUNCH\">Slide the blocks until the key can fall out through the "
    "lock.</String>\n"
    "  <String id=\"SLIDERS_TUT_MOVE_BLOCK\">Point at the end of a block: an arrow shows there. Press it to "
    "slide the block.</String>\n"
    "  <String id=\"SLIDERS_TUT_CANTSTOP\">A block slides until it meets another block or the "
    "wall.</String>\n"
    "  <String id=\"SLIDERS_TUT_CUBBY\">The key leaves through here.</String>\n"
    // The knocker lies at the top of the screen's middle, so the message goes down under it and the
    // arrow comes up through its box from its picture of the mouse, lower left: two short lines
    // right of both.
    "  <String id=\"SLIDERS_TUT_RESET\">Stuck?\\nKnock here.</String>\n"
    "</Properties>\n";
} // namespace

std::vector<std::pair<std::string, std::string>> SlidersPropertyFiles()
{
    std::vector<std::pair<std::string, std::string>> files = {{"SceneSlidersMinigame.xml", kScene},
                                                              {"localized\\Sliders.xml", kStrings}};
    for (const char* instance : kInstances)
        for (int stage = 1; stage <= 3; ++stage)
            files.emplace_back("MinigameInstances\\SlidersMinigameLevels\\SlidersMinigameLevel_" +
                                   std::string(instance) + "_" + std::to_string(stage) + ".xml",
                               LevelXml(kLevels[stage - 1]));
    return files;
}

bool SlidersPictureSize(const std::string& name, int& width, int& height)
{
    const std::string prefix = "IMAGE_MINIGAME_SLIDERS_";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string rest = name.substr(prefix.size());
    // A cell of the board is 90 pixels: five cells fill the board at its own size.
    width = 90;
    height = 90;
    if (rest == "BACKGROUND")
    {
        width = 1024;
        height = 768;
    }
    else if (rest == "BLOCK_2")
        height = 180;
    else if (rest == "BLOCK_3")
        height = 270;
    else if (rest == "KEY")
        width = height = 90;
    else if (rest.compare(0, 14, "STAGE_COUNTER_") == 0)
        width = 160;
    return true;
}

bool SlidersPictureWindow(const std::string& name, int& x, int& y, int& width, int& height)
{
    if (name != "IMAGE_MINIGAME_SLIDERS_BACKGROUND")
        return false;
    // The board's place in the scene, with a cell to spare on each side for the arrows and the
    // key's way out.
    x = 288 - 90;
    y = 110 - 90;
    width = 450 + 180;
    height = 450 + 180;
    return true;
}

std::string SlidersParticleResources(const std::string& particleFile, const std::string& trailFile)
{
    // The reset button's picture, which the resource table does not name.
    std::string xml =
        "    <Image id=\"IMAGE_SAMPLE_SLIDERS_RESET\" path=\"images\\\\sliders\\\\Reset.png\"/>\n";
    // The hint arrows' trail, which the resource table does not name either.
    xml += "    <Particle id=\"PARTICLE_SAMPLE_SLIDERS_HINT\" path=\"" + trailFile + "\"/>\n";
    for (const char* particle : {"PARTICLE_SLIDERS_CREATE_BOARD", "PARTICLE_SLIDERS_KEY_GLOW_1",
                                 "PARTICLE_SLIDERS_KEY_FLYING_1", "PARTICLE_SLIDERS_KNOCKER"})
        xml += "    <Particle id=\"" + std::string(particle) + "\" path=\"" + particleFile + "\"/>\n";
    return xml;
}
