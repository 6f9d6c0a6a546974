/*
 * Builds the data of a small pair-finding minigame as text: one screen scene, one string table and
 * a level scene for each entry of a constant table. The two scene builders share the row
 * constants, so elements and slots line up on the same heights. The picture ids written into the
 * scenes begin with the prefix that the size function checks, which ties each id to the pixel size
 * the layout counts on. Nothing here changes shared state, so the public functions can be called
 * in any order.
 */
#include "TwoMatchingData.h"

#include <initializer_list>

namespace
{
// Element pictures are wide enough for their long names; the board lays them out in one column
// on the left, the slots of the found pairs in one column on the right.
constexpr int kElementWidth = 390;
constexpr int kElementHeight = 60;
constexpr int kLevelX = 300;
constexpr int kFirstRowY = 200;
// Four elements stand at 200, 310, 420 and 530. The step is larger than the 100-pixel height of
// the glow pictures, so glows centred on neighbouring rows stay 10 pixels apart.
constexpr int kRowStep = 110;
constexpr int kSlotX = 760;

// One level: the fish of its elements, top down; exactly two of them are equal.
using Level = std::initializer_list<const char*>;

struct Instance
{
    const char* name;
    // An initializer_list does not own its elements. The table below is braced in place at
    // namespace scope, so its arrays live as long as it does; assigning a temporary list here
    // later would leave this dangling.
    std::initializer_list<Level> levels;
};

// The pair is never the first two elements, so the hint's choice shows.
const Instance kInstances[] = {
    {"First",
     {{"BLUE_FISH_1", "GREEN_FISH_2", "BLUE_FISH_1"},
      {"ORANGE_FISH_3", "PINK_FISH_1", "VIOLET_FISH_4", "PINK_FISH_1"}}},
    {"Second",
     {{"SEA_GREEN_FISH_2", "DARK_BLUE_FISH_1", "SEA_GREEN_FISH_2"},
      {"BROWN_GREEN_FISH_3", "VIOLET_FISH_1", "BROWN_GREEN_FISH_3"},
      {"PINK_FISH_2", "DARK_VIOLET_FISH_4", "GREEN_FISH_1", "DARK_VIOLET_FISH_4"}}},
    {"Third",
     {{"GREEN_FISH_3", "ORANGE_FISH_1", "GREEN_FISH_3"},
      {"BLUE_FISH_2", "VERY_DARK_BLUE_FISH_4", "PINK_FISH_3", "VERY_DARK_BLUE_FISH_4"}}},
    {"Fourth",
     {{"VIOLET_FISH_2", "DARK_BLUE_FISH_3", "VIOLET_FISH_2"},
      {"ORANGE_FISH_4", "SEA_GREEN_FISH_1", "BLUE_FISH_3", "SEA_GREEN_FISH_1"}}},
};
// Equals the largest number of levels in one instance ("Second" has three), as each level yields
// one pair. A longer instance needs this raised too.
constexpr int kSlots = 3;

// The leading space lets calls be chained straight after a tag name or another attribute.
std::string Attribute(const char* name, int value)
{
    return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

// Names go into the XML unescaped, so the table must hold no quotes, ampersands or angle brackets.
std::string LevelScene(const Instance& instance)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"" +
                      std::string(instance.name) + "\">\n  <root>\n    <clip name=\"Board\">\n";
    int number = 0;
    for (const Level& level : instance.levels)
    {
        xml += "      <clip name=\"Level" + std::to_string(++number) + "\"" + Attribute("transx", kLevelX) +
               ">\n";
        int row = 0;
        for (const char* fish : level)
        {
            // Twins differ in name but share a Path: in the first level, Element1 and Element3
            // both use BLUE_FISH_1, at heights 200 and 420. The x position comes from the
            // enclosing level clip.
            xml += "        <ImageEx name=\"Element" + std::to_string(row + 1) +
                   "\" Path=\"IMAGE_MINIGAME_TWOMATCHING_" + fish + "\"" +
                   Attribute("transy", kFirstRowY + row * kRowStep) + "/>\n";
            ++row;
        }
        xml += "      </clip>\n";
    }
    return xml + "    </clip>\n  </root>\n</scene>\n";
}

std::string Scene()
{
    std::string slots;
    for (int n = 1; n <= kSlots; ++n)
        slots += "    <clip name=\"Slot" + std::to_string(n) + "\"" + Attribute("transx", kSlotX) +
                 Attribute("transy", kFirstRowY + (n - 1) * kRowStep) + "/>\n";
    // Board stays empty here; the level scenes carry their levels under a clip of the same name.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<scene name=\"SceneTwoMatchingMinigame\">\n"
           "  <root>\n"
           "    <clip name=\"Background\" transx=\"512\" transy=\"384\">"
           "<ImageEx name=\"im\" Path=\"IMAGE_MINIGAME_TWOMATCHING_BACKGROUND\"/></clip>\n"
           "    <clip name=\"Top\" transx=\"500\" transy=\"60\">"
           "<ImageEx name=\"im\" Path=\"IMAGE_MINIGAME_TWOMATCHING_TOP\"/></clip>\n"
           "    <clip name=\"Board\"/>\n" +
           slots +
           "    <clip name=\"Picked\"/><clip name=\"Menu\"/>\n"
           "  </root>\n"
           "</scene>\n";
}

const char* const kStrings =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n"
    "  <String id=\"TWOMATCHING_TUTORIAL_1\">Two of these fish are the same. Find them.</String>\n"
    "  <String id=\"TWOMATCHING_TUTORIAL_2\">Click this fish first.</String>\n"
    "  <String id=\"TWOMATCHING_TUTORIAL_3\">Now click its twin.</String>\n"
    "  <String id=\"TWOMATCHING_TUTORIAL_4\">The pair goes to its slot and the next fish come.</String>\n"
    "</Properties>\n";
} // namespace

std::vector<std::pair<std::string, std::string>> TwoMatchingPropertyFiles()
{
    std::vector<std::pair<std::string, std::string>> files = {{"SceneTwoMatchingMinigame.xml", Scene()},
                                                              {"localized\\TwoMatching.xml", kStrings}};
    // The file name and the scene name inside it both come from the instance's name, so they
    // cannot drift apart.
    for (const Instance& instance : kInstances)
        files.emplace_back("MinigameInstances\\TwoMatchingLevels\\" + std::string(instance.name) + ".xml",
                           LevelScene(instance));
    return files;
}

bool TwoMatchingPictureSize(const std::string& name, int& width, int& height)
{
    const std::string prefix = "IMAGE_MINIGAME_TWOMATCHING_";
    // On a foreign name, width and height are left untouched.
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string rest = name.substr(prefix.size());
    // Element size is the default, so a fish added to the table needs no entry of its own below.
    width = kElementWidth;
    height = kElementHeight;
    if (rest == "BACKGROUND")
    {
        width = 1024;
        height = 768;
    }
    else if (rest == "TOP")
    {
        // Between the background's name in the top left corner and the HUD's buttons in the top right one.
        width = 500;
        height = 100;
    }
    else if (rest == "SUPPORT" || rest == "STAGE_COUNTER_SUPPORT")
    {
        // Gives 400 by 80, a margin of 5 pixels at each side and 10 above and below a centred
        // element.
        width = kElementWidth + 10;
        height = kElementHeight + 20;
    }
    else if (rest == "GLOW1" || rest == "GLOW2")
    {
        width = kElementWidth + 30;
        height = kElementHeight + 40;
    }
    return true;
}

std::string TwoMatchingParticleResources(const std::string& particleFile)
{
    std::string xml;
    for (const char* particle :
         {"PARTICLE_FIND_TWO_MATCH_ONE_TYPED", "PARTICLE_FIND_TWO_MATCH_TWO_MATCHED",
          "PARTICLE_FIND_TWO_MATCH_DUST_ENTER_R", "PARTICLE_FIND_TWO_MATCH_DUST_ENTER_L",
          "PARTICLE_FIND_TWO_MATCH_DUST_COAT", "PARTICLE_FIND_TWO_MATCH_DUST_COAT_SMALL",
          "PARTICLE_FIND_TWO_MATCH_SHINY_STAR"})
        xml += "    <Particle id=\"" + std::string(particle) + "\" path=\"" + particleFile + "\"/>\n";
    return xml;
}
