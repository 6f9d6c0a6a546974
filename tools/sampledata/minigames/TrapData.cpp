#include "TrapData.h"

#include "../PictureKinds.h"
#include "../SamplePictures.h"
#include "../locations/SceneXml.h"

#include <cstdint>

namespace
{
// Three 5 x 5 stages (rows and columns from 1, as the files count them); the character starts
// in the first column and wins in the last.
const char* const kStages[3] = {
    // A fire figure shoots down column 3; the rock pushed into the fire shields the way below.
    "  <Character row=\"3\" col=\"1\"/>\n"
     "  <FigureFire row=\"1\" col=\"3\" dir=\"d\"/>\n"
     "  <FigureWithRock row=\"2\" col=\"2\"/>\n"
     "  <Hint number=\"1\" sx=\"2\" sy=\"2\" dx=\"3\" dy=\"2\"/>\n",
    // A crystal barrier closes column 4; a figure pushed into the fire along row 1 makes the
    // fire burst and burn the barrier down. The figure is the only one: pushed into the barrier
    // it is lost and the stage with it, which the board then says. It stands on the cell the
    // stage's tutorial points at when it speaks of figures (the second of the second row).
    "  <Character row=\"3\" col=\"1\"/>\n"
     "  <FigureFire row=\"1\" col=\"1\" dir=\"p\"/>\n"
     "  <FigureSmall row=\"2\" col=\"2\" destroyed=\"1\"/>\n"
     "  <Crystals row=\"1\" col=\"4\" distance=\"4\" vertical=\"true\"/>\n"
     "  <Crystals row=\"5\" col=\"4\" distance=\"-4\" vertical=\"true\"/>\n"
     "  <Hint number=\"1\" sx=\"2\" sy=\"2\" dx=\"2\" dy=\"1\"/>\n",
    // The exit column is under fire; round the obstacles and push the rock into the fire.
    "  <Character row=\"5\" col=\"1\"/>\n"
     "  <FigureFire row=\"1\" col=\"5\" dir=\"d\"/>\n"
     "  <FigureWithRock row=\"3\" col=\"4\"/>\n"
     "  <FigureSmall row=\"1\" col=\"3\"/>\n"
     "  <Obstacle row=\"4\" col=\"2\"/>\n"
     "  <Obstacle row=\"5\" col=\"2\"/>\n"
     "  <Hint number=\"1\" sx=\"4\" sy=\"3\" dx=\"5\" dy=\"3\"/>\n",
};

const char* const kLevelSets[] = {"H", "I", "L"};

std::string LevelXml(int stage)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<TrapLevelDefinition dimention=\"5\" stages_left=\"" +
           std::to_string(4 - stage) + "\">\n" + kStages[stage - 1] + "</TrapLevelDefinition>\n";
}

std::string Picture(const std::string& id)
{
    return "<ImageEx name=\"im\" Path=\"" + id + "\"/>";
}

// A clip at (x, y) in its parent, turned by `turn` degrees when not 0.
std::string Clip(const std::string& name, int x, int y, const std::string& content = "", int turn = 0)
{
    const std::string rotate = turn != 0 ? " rotate=\"" + std::to_string(turn) + "\"" : "";
    return "<clip name=\"" + name + "\" transx=\"" + std::to_string(x) + "\" transy=\"" + std::to_string(y) +
           "\"" + rotate + ">" + content + "</clip>";
}

// The board's messages and its tutorial, a step at a time.
const TextWords kTexts[] = {
    {"BadMove", "Not there: that cell burns, by fire or a crystal barrier."},
    {"Restart", "This way leads nowhere. Pull the lever to start again."},
    {"TUTORIAL_1", "Lead the explorer to the last column, away from fire and crystals."},
    {"TUTORIAL_2", "Press an arrow to take a step."},
    {"TUTORIAL_3", "This arrow steps to the right."},
    {"TUTORIAL_4", "Reach the last column before the time runs out."},
    {"TUTORIAL_5", "Figures stand in the way in this trap."},
    {"TUTORIAL_6", "Walk into a figure to push it on. A rock stops fire; a figure in fire makes it burst."},
    {"TUTORIAL_7", "A figure pushed into crystals is lost."},
    {"TUTORIAL_8", "The lever starts the stage again."},
    {"TUTORIAL_9", "Stuck? The question button shows the next step."},
};

// The board (480 pixels, its centre at (400, 360)) with the stage posts on its right, a pair
// for each stage on the line of the board's middle row, the lever below the posts (clear of the
// board's arrows and of the HUD's help button at the lower left) and the arrow places one cell
// around the character.
std::string Scene()
{
    std::string posts;
    const int postX[3] = {700, 780, 900};
    for (int stage = 1; stage <= 3; ++stage)
    {
        const std::string name = "stage_" + std::to_string(stage);
        const std::string counter = "IMAGE_MINIGAME_TRAP_STAGE_COUNTER_" + std::to_string(stage);
        posts += "      " + Clip(name + "a", postX[stage - 1], 300, Picture(counter + "a")) + "\n";
        posts += "      " + Clip(name + "b", postX[stage - 1], 420, Picture(counter + "b")) + "\n";
    }
    // Up, down, left, right: each arrow turned the way its move goes, as the board turns its button.
    std::string arrows;
    const int offsets[4][2] = {{0, -96}, {0, 96}, {-96, 0}, {96, 0}};
    const int turns[4] = {0, 180, 90, -90};
    for (int k = 0; k < 4; ++k)
        arrows += Clip(std::to_string(k + 1), offsets[k][0], offsets[k][1],
                       Picture("IMAGE_MINIGAME_TRAP_ARROW"), turns[k]);
    const std::string texts = "    <var name=\"BoardSize\" value=\"480\"/>\n" + SceneTexts(kTexts);
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<scene name=\"SceneTrap\">\n"
           "  <root>\n"
           "    " +
           Clip("Background", 512, 384, Picture("IMAGE_MINIGAME_TRAP_BACKGROUND")) +
           "\n"
           "    <clip name=\"tremble\" transx=\"0\" transy=\"0\">\n"
           "      " +
           Clip("BoardBlocks", 400, 360) + "\n      " + Clip("BoardEffects", 400, 360) + "\n      " +
           Clip("Character", 0, 0) + "\n      " + Clip("Lever", 790, 560) + "\n      " +
           Clip("StageLightnings", 0, 0) + "\n      " + Clip("LightningsOnStage", 0, 0) + "\n" + posts +
           "    </clip>\n"
           "    " +
           Clip("Arrows", 0, 0, arrows) +
           "\n"
           "    <clip name=\"Menu\"/>\n"
           "  </root>\n"
           "  <variables>\n" +
           texts +
           "    <struct name=\"LeverBtnDef\" Image=\"IMAGE_MINIGAME_TRAP_LEVER_START\" "
           "OverImage=\"IMAGE_MINIGAME_TRAP_LEVER_END\" OnImage=\"IMAGE_MINIGAME_TRAP_LEVER_END\" ID=\"2004\" "
           "Context=\"Start the stage again.\"/>\n"
           "  </variables>\n"
           "</scene>\n";
}

std::string Strings()
{
    return StringTableXml({{"TRAP_LAST_MOVE_HINT", "One last step and you are out."}});
}
} // namespace

std::vector<std::pair<std::string, std::string>> TrapPropertyFiles()
{
    std::vector<std::pair<std::string, std::string>> files = {{"SceneTrap.xml", Scene()},
                                                              {"localized\\Trap.xml", Strings()}};
    for (const char* set : kLevelSets)
        for (int stage = 1; stage <= 3; ++stage)
            files.emplace_back("MinigameInstances\\Trap\\TrapMinigameLevel_" + std::string(set) + "_Stage_" +
                                   std::to_string(stage) + ".xml",
                               LevelXml(stage));
    return files;
}

bool TrapPictureSize(const std::string& name, int& width, int& height)
{
    const std::string prefix = "IMAGE_MINIGAME_TRAP_";
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string rest = name.substr(prefix.size());
    width = 96;
    height = 96;
    if (rest == "BACKGROUND")
    {
        width = 1024;
        height = 768;
    }
    else if (rest == "ARROW" || rest == "ARROW_GLOW")
    {
        width = 60;
        height = 64;
    }
    else if (rest.compare(0, 5, "LEVER") == 0)
    {
        width = 120;
        height = 160;
    }
    else if (rest.compare(0, 14, "STAGE_COUNTER_") == 0)
    {
        width = 48;
        height = 48;
    }
    else if (rest.compare(0, 4, "BOLT") == 0)
    {
        width = 120;
        height = 24;
    }
    return true;
}

namespace
{
constexpr int kCell = 96;
// The floor left in sight above and below a piece on its cell.
constexpr int kPieceMargin = 16;
constexpr std::uint32_t kFloorDark = 0xFF8C6A50u;
constexpr std::uint32_t kFloorLight = 0xFFB4A48Cu;
constexpr std::uint32_t kExitDark = 0xFFB02C28u;
constexpr std::uint32_t kExitLight = 0xFFD0504Cu;
constexpr std::uint32_t kFire = 0xFFF07818u;

// The fire figure, unturned facing left (the board turns it the way it shoots): a dark body and
// a flame-coloured mouth in its middle whose tip points left, its word along each edge, so that
// one reads upright whichever way the board turns it.
ImageLib::ImagePtr FireFigure()
{
    ImageLib::ImagePtr figure = FourWayPicture(PictureKind::Scenery, "Fire", kCell);
    std::uint32_t* bits = figure->GetBits();
    constexpr int kMouth = kCell / 2 - kFourWayBand;
    for (int y = kFourWayBand; y < kCell - kFourWayBand; ++y)
        for (int x = kFourWayBand; x < kCell - kFourWayBand; ++x)
        {
            const int fromMiddle = y < kCell / 2 ? kCell / 2 - y : y - kCell / 2;
            bits[y * kCell + x] = x - kFourWayBand < kMouth && fromMiddle < x - kFourWayBand ? kFire : 0xFF4A1810u;
        }
    return figure;
}

// What each picture of a cell says, by its resource id.
struct CellWord
{
    const char* id;
    const char* word;
};
constexpr CellWord kCellWords[] = {
    {"IMAGE_MINIGAME_TRAP_STATUE_1", "Figure"}, {"IMAGE_MINIGAME_TRAP_STATUE_2", "Rock"},
    {"IMAGE_MINIGAME_TRAP_STATUE_3", "Wall"},   {"IMAGE_MINIGAME_TRAP_STATUE_5", "Crystal"},
    {"IMAGE_MINIGAME_TRAP_HAND", "Stuck"},
};
// The explorer's looks, which the board turns the way it walks: its word along each edge.
constexpr const char* kExplorerPictures[] = {"IMAGE_MINIGAME_TRAP_STEP_ANIM", "IMAGE_MINIGAME_TRAP_STEP_BACK_ANIM",
                                             "IMAGE_MINIGAME_TRAP_PUSH_ANIM"};
} // namespace

ImageLib::ImagePtr TrapPicture(const std::string& name)
{
    const std::string prefix = "IMAGE_MINIGAME_TRAP_";
    if (name == prefix + "BLOCK_RED")
        return NamedSolid("Floor", kCell, kCell, kFloorDark);
    if (name == prefix + "BLOCK_WHITE")
        return NamedSolid("Floor", kCell, kCell, kFloorLight);
    if (name == prefix + "END_RED")
        return NamedSolid("Exit", kCell, kCell, kExitDark);
    if (name == prefix + "END_WHITE")
        return NamedSolid("Exit", kCell, kCell, kExitLight);
    for (const char* explorer : kExplorerPictures)
        if (name == explorer)
            return FourWayPicture(KindOfPicture(name, kCell, kCell), "Hero", kCell);
    if (name == prefix + "STATUE_4")
        return FireFigure();
    // A crystal barrier's beam and the stage posts' lightnings: a thin bright line along the
    // middle, clear round it, so the words of the cells it crosses stay legible.
    if (name == "IMAGE_LIGHTNING")
    {
        ImageLib::ImagePtr beam = Solid(120, 24, 0x00000000u);
        for (int y = 10; y < 14; ++y)
            for (int x = 0; x < 120; ++x)
                beam->GetBits()[y * 120 + x] = 0xFFE8FFFFu;
        return beam;
    }
    // The lever a player clicks to start the stage again: a thing in the scene to click. Its name
    // stands along its foot, clear of the tutorial's arrow, which points at its middle from above
    // on the left.
    if (name == prefix + "LEVER_START" || name == prefix + "LEVER_END")
    {
        int width = 0;
        int height = 0;
        TrapPictureSize(name, width, height);
        return KindPicture(PictureKind::Object, "Restart lever", width, height, NamePlace::Bottom);
    }
    for (const CellWord& cell : kCellWords)
        if (name == cell.id)
        {
            ImageLib::ImagePtr picture = KindPicture(KindOfPicture(name, kCell, kCell), cell.word, kCell, kCell);
            // A piece stands on its cell and leaves the floor in sight above and below it.
            if (name.compare(0, prefix.size() + 7, prefix + "STATUE_") == 0)
            {
                ClearWindow(*picture, 0, 0, kCell, kPieceMargin);
                ClearWindow(*picture, 0, kCell - kPieceMargin, kCell, kPieceMargin);
            }
            return picture;
        }
    return nullptr;
}

std::string TrapParticleResources(const std::string& particleFile)
{
    std::string xml;
    for (const char* particle : {"PARTICLE_TRAP_NEW_LEVEL", "PARTICLE_TRAP_NEW_BOARD", "PARTICLE_TRAP_FIRE_ON_FIGURE",
                                 "PARTICLE_TRAP_FIRE_FIGURE", "PARTICLE_TRAP_TESK_ON_LINE",
                                 "PARTICLE_TRAP_STATUE_DESTROY", "PARTICLE_TRAP_CRYSTAL_FLARE", "PARTICLE_TRAP_HINT"})
        xml += "    <Particle id=\"" + std::string(particle) + "\" path=\"" + particleFile + "\"/>\n";
    return xml;
}
