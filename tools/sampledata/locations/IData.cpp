#include "IData.h"

#include "../minigames/PipesData.h"
#include "HoSceneData.h"
#include "SceneArea.h"
#include "SceneXml.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace
{
// The hall: the two doors at the sides, the three statues between them under the broken
// stalactites, the barrel and the fallen rock below, the trace at the left; the trap's pointer
// in the middle. Nothing overlaps and all is clear of the HUD.
const SceneArea kI1Areas[] = {
    {"I2Door", "I2DoorDef", 250, 260, 140, 200, true},
    {"I3Door", "I3DoorDef", 774, 260, 140, 200, true},
    {"BrokenStals", "BrokenStalsDef", 512, 150, 160, 60, false},
    {"Barrel", "BarrelDef", 400, 480, 100, 90, false},
    {"I1Trace", "I1TraceDefDef", 120, 560, 90, 40, false},
    {"BigRockTrigg", "BigRockTriggDef", 640, 480, 90, 60, false},
    {"Statute1", "Statute1Def", 420, 300, 70, 110, false},
    {"Statute2", "Statute2Def", 512, 300, 70, 110, false},
    {"Statute3", "Statute3Def", 604, 300, 70, 110, false},
};

// The cliff: the shelf back to I1 at the lower left, the roots, the broken bridge in the middle
// under the island, the stairs and the gate on the right, the relief, and the long plank's place.
const SceneArea kI2Areas[] = {
    {"Cliff", "CliffDef", 150, 300, 160, 200, false},
    // Wide enough for the way back's arrow right of its name.
    {"Shelf", "ShelfDef", 100, 580, 180, 60, true},
    {"Roots", "RootsDef", 330, 520, 110, 70, false},
    {"Island", "IslandDef", 520, 200, 140, 70, false},
    // The bridge's area holds its three gaps along its foot (kBoardY), so a board let go over a
    // gap is laid.
    {"Bridge", "BridgeDef", 520, 428, 220, 116, false},
    {"Stairs", "StairsDef", 850, 200, 100, 100, false},
    {"Gate", "GateDef", 850, 400, 120, 110, false},
    {"Relief", "ReliefDef", 700, 200, 100, 80, false},
    {"PlankTrigg", "PlankTriggDef", 700, 580, 120, 60, false},
};

// The lake: the way back at the left, the islands in the middle, the raft's crossing to the gate
// on the right, the relief at the top, the bridge and the root at the bottom.
const SceneArea kI3Areas[] = {
    {"I1Trigg", "I1TriggDef", 80, 350, 80, 160, true},
    {"Cliff", "CliffDef", 230, 150, 140, 100, false},
    {"I3Island", "I3IslandDef", 420, 400, 180, 80, false},
    {"Island2", "Island2Def", 420, 400, 180, 80, false},
    {"BigIsland", "BigIslandDef", 690, 260, 160, 90, false},
    {"MovedRaft", "MovedRaftDef", 700, 470, 120, 60, false},
    {"Bridge", "BridgeDef", 260, 620, 140, 50, false},
    {"I3Gate", "I3GateDef", 910, 220, 120, 160, true},
    {"Stairs", "StairsDef", 910, 420, 100, 80, false},
    {"RootTrigg", "RootTriggDef", 560, 620, 100, 50, false},
    {"Relief", "ReliefDef", 560, 110, 120, 70, false},
};

// The items: each picture serves as the item's texture, icon and lying picture; none is wider
// than an inventory cell (60 pixels).
struct ItemPicture
{
    const char* record;
    const char* id;
    const char* label;
    int width;
    int height;
};
const ItemPicture kItems[] = {
    {"MacheteDef", "IMAGE_SAMPLE_I_MACHETE", "Machete", 56, 28},
    {"Board1Def", "IMAGE_SAMPLE_I_BOARD", "Board", 56, 24},
    {"Board2Def", "IMAGE_SAMPLE_I_BOARD", "Board", 56, 24},
    {"Board3Def", "IMAGE_SAMPLE_I_BOARD", "Board", 56, 24},
    {"StalsAllDef", "IMAGE_SAMPLE_I_STALS", "Stalactites", 56, 44},
    {"ThinRootsDef", "IMAGE_SAMPLE_I_THIN_ROOTS", "Thin roots", 56, 46},
    {"LongPlankDef", "IMAGE_SAMPLE_I_LONG_PLANK", "Plank", 56, 24},
    {"StoneDef", "IMAGE_SAMPLE_I_STONE", "Stone", 52, 32},
    {"ThickRootDef", "IMAGE_SAMPLE_I_THICK_ROOT", "Thick root", 56, 46},
};

// The particles of I1's ambient effects (the crystals' glitter, the eyes in the dark, the smoke).
// The click text of each area, by its name (I2 and I3 share some).
const TextWords kAreaHints[] = {
    {"I2Door", "A door to the lake."},
    {"I3Door", "A door to the islands."},
    {"BrokenStals", "Broken stalactites."},
    {"Barrel", "A big barrel. A heavy stone could break it."},
    {"I1Trace", "Something on the ground."},
    {"BigRockTrigg", "A big rock."},
    {"Statute1", "A statue."},
    {"Statute2", "A statue."},
    {"Statute3", "A statue."},
    {"Cliff", "A steep cliff."},
    {"Shelf", "The way back to the hall."},
    {"Roots", "Thin roots on the cliff. A blade could cut them."},
    {"Island", "A small island."},
    {"Bridge", "A plank bridge. Boards fill its gaps; the ones laid show on it."},
    {"Stairs", "Stone stairs by the gate, across the water."},
    {"Gate", "A gate on the far shore."},
    {"Relief", "A relief far away."},
    {"PlankTrigg", "A long plank, wedged fast. It will not come loose yet."},
    {"I1Trigg", "Back to the hall."},
    {"I3Island", "An island. A thick root could reach it."},
    {"Island2", "An island's shore. Stalactites bound with roots, pushed with a plank, would make a raft here."},
    {"BigIsland", "A big island."},
    {"MovedRaft", "The raft."},
    {"I3Gate", "A gate."},
    {"RootTrigg", "A thick root. A blade could cut it loose."},
};

const char* const kParticles[] = {"PAR_MI_GREEN_CRYS_1", "PAR_MI_GREEN_CRYS_2", "PAR_MI_GREEN_CRYS_3",
                                  "PAR_MI_GREEN_CRYS_4", "PAR_MI_GREEN_CRYS_5", "PAR_MI_EYE_BLINK",
                                  "PAR_MI_EYE_SMALL_BLINK", "PAR_MI_SMOKE_1", "PAR_MI_SMOKE_2",
                                  "PAR_MI_SMOKE_3"};

std::string Num(int value)
{
    return std::to_string(value);
}

std::string ObjectPictureId(int scene, const std::string& object)
{
    return "IMAGE_SAMPLE_I" + Num(scene) + "_" + object;
}

// The raft on the island, stage by stage (1: the island out of reach, 2: the island found, 3: the
// stalactites laid, 4: bound with the roots): the island's picture says how far the raft is and
// what it takes next, in the order the raft takes them, in whole words (each short enough for one
// line of the picture, which would cut a longer one in two).
const char* const kRaftStageWords[] = {"Island out of reach", "Stalactites missing", "Laid, roots missing",
                                       "Raft tied with roots"};
std::string RaftStagePictureId(int stage)
{
    return "IMAGE_SAMPLE_I3_ISLANDS" + Num(stage);
}
// The pole's place beside the raft: the words that it is missing, then the plank fixed there.
constexpr int kPoleX = 566;
constexpr int kPoleY = 470;
constexpr int kPoleWidth = 100;
constexpr int kPoleHeight = 24;

// The bridge's boards of I2, laid left to right over its three gaps.
constexpr int kBoardWidth = 60;
constexpr int kBoardHeight = 40;
constexpr int kBoardY = 464;
int BoardX(int board)
{
    return 450 + 70 * (board - 1);
}
std::string LaidBoardPictureId(int board)
{
    return "IMAGE_SAMPLE_I_2_BOARD_" + Num(board);
}

// A picture a handler switches on or off, shown at first or not.
std::string Switched(const std::string& name, const std::string& id, int x, int y, bool shown)
{
    return "    <ImageEx name=\"" + name + "\" Path=\"" + id + "\" transx=\"" + Num(x) + "\" transy=\"" + Num(y) +
           "\" visible=\"" + (shown ? "1" : "0") + "\"/>\n";
}

// A fader a handler restarts: it fades in and stays (`looping` keeps it pulsing once restarted).
std::string Fader(const std::string& name, const std::string& id, int x, int y, bool looping)
{
    return "    <InfFader name=\"" + name + "\" Path=\"" + id + "\" transx=\"" + Num(x) + "\" transy=\"" + Num(y) +
           "\" Paused=\"1\" bFadeInFirst=\"1\" Looping=\"" + (looping ? "1" : "0") +
           "\" Cycles=\"0\" fFadeInTime=\"0.5\" fFadeOutTime=\"0.5\"/>\n";
}

// A picture a handler switches on, which then shows until a handler restarts it and fades out.
std::string Leaving(const std::string& name, const std::string& id, int x, int y)
{
    return "    <InfFader name=\"" + name + "\" Path=\"" + id + "\" transx=\"" + Num(x) + "\" transy=\"" + Num(y) +
           "\" visible=\"0\" Paused=\"1\" bFadeInFirst=\"0\" Looping=\"0\" Cycles=\"0\" fWaitTimeLow=\"0\" "
           "fFadeInTime=\"0.5\" fFadeOutTime=\"0.5\" fMinFade=\"0\" fMaxFade=\"1\"/>\n";
}

std::string Library()
{
    std::string library;
    for (int d = 0; d < 4; ++d)
        library += "    <clip name=\"Minigame" + Num(d) + "\">" + ScenePicture("IMAGE_SAMPLE_I_POINTER") +
                   "</clip>\n";
    library += "    <clip name=\"Arrow\">" + ScenePicture("IMAGE_SAMPLE_I_ARROW") + "</clip>\n";
    library += "    <clip name=\"ArrowL\">" + ScenePicture("IMAGE_SAMPLE_I_ARROW") + "</clip>\n";
    return library;
}

// The items a player brings into the location or gets there; each needs a root clip in every scene.
const std::initializer_list<const char*> kCarriedItems = {"Machete", "StalsAll", "ThickRoot", "ThinRoots"};

// The clips every scene has: the items, the held item, the HUD, the inventory.
std::string CommonClips(const std::string& root)
{
    // The item in the hand over everything, the HUD and the inventory too.
    return CarriedItemClips(root, kCarriedItems) +
           "    <clip name=\"Items\"/><clip name=\"Menu\"/>\n" + SceneClip("Inventory", 152, 704) +
           "    <clip name=\"Picked\"/>\n";
}

// Areas whose object a handler switches on or off draw no picture of their own: what the player
// sees there is the scene's switched picture that follows the object's state, drawn over the area
// (a picture of the area's own would show while the object is inactive). The fallen rock's trigger shows the rock
// ("BigRock"), switched on together with it; the plank's trigger, which keeps the long plank until
// the third board is laid, leaves the plank itself in sight; the island before and after its
// search shows "Islands1".."Islands4"; the raft that has crossed shows the "Raft" fader; the roots
// show "RootsImg" and "RootImg" until they are cut; the lake's way back to the hall, which closes
// once the raft has sailed, shows the arrow "ArrowI1" while it is open.
bool DrawsOwnPicture(const SceneArea& area)
{
    static const char* const kSwitchedAreas[] = {"BigRockTrigg", "PlankTrigg", "I3Island",  "Island2",
                                                 "MovedRaft",    "Roots",      "RootTrigg", "I1Trigg"};
    for (const char* name : kSwitchedAreas)
        if (std::string(area.name) == name)
            return false;
    return true;
}

// The area a picture shows (drawn over it, its size), null for any other picture: a switched area,
// or the barrel, which the crushed barrel's picture covers once the stone has crushed it.
const SceneArea* AreaShownBy(const std::string& picture)
{
    const auto named = [](const SceneArea* first, const SceneArea* last, const std::string& name)
    {
        for (const SceneArea* area = first; area != last; ++area)
            if (area->name == name)
                return area;
        return static_cast<const SceneArea*>(nullptr);
    };
    if (picture == "IMAGE_MACRO_I_1_BARREL_CRASH")
        return named(std::begin(kI1Areas), std::end(kI1Areas), "Barrel");
    if (picture == "IMAGE_MACRO_I_3_BIG_ROCK")
        return named(std::begin(kI1Areas), std::end(kI1Areas), "BigRockTrigg");
    if (picture == "IMAGE_MACRO_I_2_ROOTS")
        return named(std::begin(kI2Areas), std::end(kI2Areas), "Roots");
    if (picture == "IMAGE_MACRO_I_3_BIG_ROOT")
        return named(std::begin(kI3Areas), std::end(kI3Areas), "RootTrigg");
    if (picture.rfind("IMAGE_MACRO_I_3_ISLANDS", 0) == 0 && picture != "IMAGE_MACRO_I_3_ISLANDS_MOVED")
        return named(std::begin(kI3Areas), std::end(kI3Areas), "I3Island");
    return nullptr;
}

// A switched picture over the area it shows.
std::string SwitchedOverArea(const std::string& name, const std::string& id, bool shown)
{
    const SceneArea& area = *AreaShownBy(id);
    return Switched(name, id, area.x, area.y, shown);
}

std::string AreaClips(int scene, const SceneArea* first, const SceneArea* last)
{
    std::string clips;
    for (const SceneArea* area = first; area != last; ++area)
        clips += SceneClip(area->name, area->x, area->y,
                           DrawsOwnPicture(*area) ? ScenePicture(ObjectPictureId(scene, area->name)) : std::string());
    return clips;
}

// The click text of each item, by its record.
const TextWords kItemHints[] = {
    {"MacheteDef", kMacheteWords},
    {"Board1Def", "A sturdy board."},
    {"Board2Def", "A sturdy board."},
    {"Board3Def", "A sturdy board."},
    {"StalsAllDef", "A bundle of stalactites."},
    {"ThinRootsDef", "Thin, tough roots."},
    {"LongPlankDef", "A long plank."},
    {"StoneDef", "A heavy stone."},
    {"ThickRootDef", "A thick root."},
};

std::string ItemRecords()
{
    std::string records;
    for (const ItemPicture& item : kItems)
        records += "    <struct name=\"" + std::string(item.record) + "\" Tex=\"" + item.id + "\" Icon=\"" +
                   item.id + "\" Lay=\"" + item.id + "\" Hint=\"" + WordsOf(kItemHints, item.record) +
                   "\"/>\n";
    return records;
}

std::string SceneFile(const std::string& name, const std::string& root, const std::string& variables)
{
    return SceneFileXml(name, Library(), root, variables);
}

// A fish that jumps in the water of I2 and I3 from three places.
std::string FishClip()
{
    return SceneClip(
        "Fish", -100, -100,
        "<clip name=\"imClip\"><ImageEx name=\"im\" Path=\"IMAGE_NETOPEREK\" visible=\"0\"/></clip>"
        "<clip name=\"jumpOut\"/><clip name=\"jumpIn\"/>");
}

std::string FishVariables(int y)
{
    return "    <var name=\"FishJumpCount\" value=\"3\"/>\n"
           "    <struct name=\"FishJumpPos_1\" x=\"300\" y=\"" +
           Num(y) +
           "\"/>\n"
           "    <struct name=\"FishJumpPos_2\" x=\"560\" y=\"" +
           Num(y + 20) +
           "\"/>\n"
           "    <struct name=\"FishJumpPos_3\" x=\"760\" y=\"" +
           Num(y) +
           "\"/>\n"
           "    <var name=\"FishJumpLeft_2\" value=\"true\"/>\n"
           "    <var name=\"FishJumpDist_1\" value=\"80\"/>\n"
           "    <var name=\"FishJumpDist_2\" value=\"100\"/>\n"
           "    <var name=\"FishJumpDist_3\" value=\"70\"/>\n"
           "    <var name=\"FishJumpNextTime\" value=\"6\"/>\n";
}

std::string SceneI1()
{
    std::string root = SceneClip("Background", 512, 384, ScenePicture("IMAGE_MACRO_I_1_BACKGROUND"));
    root += AreaClips(1, std::begin(kI1Areas), std::end(kI1Areas));
    // The grilles over the doors: gone when a door's minigame is won.
    root += Switched("Gate1", "IMAGE_MACRO_I_1_GATE1", 250, 200, true);
    root += Switched("Gate2", "IMAGE_MACRO_I_1_GATE2", 774, 200, true);
    // The crushed barrel comes over the whole barrel; the fallen rock shows over its trigger.
    root += Fader("BarrelImg", "IMAGE_MACRO_I_1_BARREL_CRASH", 400, 480, false);
    root += SwitchedOverArea("BigRock", "IMAGE_MACRO_I_3_BIG_ROCK", false);
    // The boards lie at their places (an item's clip is named after the item, under its place),
    // in a row below the fallen rock, clear of the HUD's buttons at the right.
    for (int board = 1; board <= 3; ++board)
        root += SceneClip("Board" + Num(board), 520 + 80 * board, 600, "<clip name=\"Board\"/>");
    const int particleX[] = {330, 380, 640, 690, 360, 420, 660, 300, 720, 470, 540, 600, 170, 860};
    for (int particle = 1; particle <= 14; ++particle)
        root += SceneClip("Particle" + Num(particle), particleX[particle - 1], particle % 2 == 0 ? 90 : 60);
    root += SceneClip("M1", 512, 420) + SceneClip("M2", 250, 310) + SceneClip("M3", 774, 310);
    // The doors' arrows lie on the doors' lower part, whole (a click on any of them opens the door).
    root += SceneClip("ArrowI2", 250, 336) + SceneClip("ArrowI3", 774, 336);
    root += CommonClips(root);

    std::string variables = SceneAreaRecords(kI1Areas, kAreaHints);
    variables += ItemRecords();
    variables += SceneTexts({{"LocationStartHint", "A hall of barrels, with three statues."},
                             kCantUseWords,
                             {"Trace1Hint1", "Something lies there, but the trap is in the way."},
                             {"Trace1Hint2", "Small footprints in the dust."},
                             {"StatuteHint2", "The statue's hands are empty."},
                             {"MacheteBarrelWarning", "The barrel is too thick for the machete."},
                             {"MacheteStatuteWarning", "The machete does nothing to the statue."},
                             {"MacheteStalsWarning", "The broken stalactites are too hard to cut."}});
    return SceneFile("SceneI1", root, variables);
}

std::string SceneI2()
{
    std::string root = SceneClip("Background", 512, 384, ScenePicture("IMAGE_MACRO_I_2_BACKGROUND"));
    root += AreaClips(2, std::begin(kI2Areas), std::end(kI2Areas));
    root += SwitchedOverArea("RootsImg", "IMAGE_MACRO_I_2_ROOTS", true);
    // The bridge's three gaps along its foot, below its name, each covered by its board once laid.
    for (int board = 1; board <= 3; ++board)
        root += Switched("Gap" + Num(board), "IMAGE_SAMPLE_I2_GAP", BoardX(board), kBoardY, true);
    for (int board = 1; board <= 3; ++board)
        root += Switched("Board" + Num(board), LaidBoardPictureId(board), BoardX(board), kBoardY, false);
    root += SceneClip("LongPlank", 700, 580, "<clip name=\"LongPlank\"/>");
    root += SceneClip("ArrowI1", 166, 580);
    root += FishClip();
    root += CommonClips(root);

    std::string variables = SceneAreaRecords(kI2Areas, kAreaHints);
    variables += ItemRecords();
    variables += SceneTexts({{"LocationStartHint", "A lake with an island and a broken bridge."},
                             kCantUseWords,
                             {"RootsPickup", "The machete cuts thin roots from the cliff."},
                             {"AllBoardOK", "The boards close the gap in the bridge."},
                             {"MacheteBridgeWarning", "The machete does nothing to the bridge."}});
    variables += FishVariables(470);
    return SceneFile("SceneI2", root, variables);
}

std::string SceneI3()
{
    std::string root = SceneClip("Background", 512, 384, ScenePicture("IMAGE_MACRO_I_3_BACKGROUND"));
    root += AreaClips(3, std::begin(kI3Areas), std::end(kI3Areas));
    root += SwitchedOverArea("RootImg", "IMAGE_MACRO_I_3_BIG_ROOT", true);
    // The island's pictures as the raft grows, one shown at a time over the island's area, each
    // saying how far the raft is and what it takes next, and the plank beside them once fixed as
    // its pole. The finished raft and its pole fade away when it sails; the raft shows across.
    const SceneArea& island = *AreaShownBy("IMAGE_MACRO_I_3_ISLANDS1");
    for (int stage = 1; stage <= 3; ++stage)
        root += Switched("Islands" + Num(stage), RaftStagePictureId(stage), island.x, island.y, stage == 1);
    root += Leaving("Islands4", RaftStagePictureId(4), island.x, island.y);
    root += Leaving("IslandsStick", "IMAGE_SAMPLE_I3_POLE", kPoleX, kPoleY);
    root += Fader("Raft", "IMAGE_SAMPLE_I3_RAFT_ACROSS", 700, 470, true);
    root += SceneClip("Stone", 150, 560, "<clip name=\"Stone\"/>");
    // The gate's pointer rests above the gate's name and low enough that its click box (104 high,
    // centred on it) leaves the empty sky over the gate free, where a click only closes a message.
    root += SceneClip("ArrowI1", 80, 400) + SceneClip("ArrowJ", 910, 270) +
            SceneClip("GateMinigamepointer", 910, 176);
    root += FishClip();
    root += CommonClips(root);

    std::string variables = SceneAreaRecords(kI3Areas, kAreaHints);
    variables += ItemRecords();
    variables += SceneTexts({{"LocationStartHint", "Islands in the lake, and a gate beyond them."},
                             kCantUseWords,
                             {"RootPickup", "The machete cuts a thick root loose."},
                             {"HOWin", "You found everything on the island."},
                             {"StalsNeeded", "Nothing to tie yet: the raft's stalactites are missing."},
                             {"RaftFinished", "The roots bind the stalactites into a raft."},
                             {"RaftStickNeeded", "The raft needs a pole to push it."},
                             {"RaftStick", "The long plank will do as a pole."},
                             {"Reliefhint2", "A raft crossing the lake."},
                             {"MacheteBridgeWarning", "The machete does nothing to the bridge."},
                             {"PlankIslands1Warning", "The plank is no use on this island."},
                             {"MacheteIslands1Warning", "The machete does nothing to the island."},
                             {"MacheteIslands2Warning", "The machete would do the raft no good."},
                             {"BoardIslands2Warning", "A short board is no use for the raft."},
                             {"MacheteReliefWarning1", "Leave the relief whole."},
                             {"MacheteBigIslandWarning", "The island is solid rock."}});
    variables += FishVariables(560);
    return SceneFile("SceneI3", root, variables);
}

// The search of the broken stalactites: five stalactites to find.
const std::vector<HoSceneElement> kStalactites = {{"Stalactite", "Stal", "IMAGE_I3_HO2_STAL_1", 180, 220},
                                                  {"Stalactite", "Stal", "IMAGE_I3_HO2_STAL_2", 420, 320},
                                                  {"Stalactite", "Stal", "IMAGE_I3_HO2_STAL_3", 640, 180},
                                                  {"Stalactite", "Stal", "IMAGE_I3_HO2_STAL_4", 820, 420},
                                                  {"Stalactite", "Stal", "IMAGE_I3_HO2_STAL_5", 300, 520}};

// The search of the island: five pieces of the island's shore.
const std::vector<HoSceneElement> kIsland = {{"Log", "Log", "IMAGE_I3_HO_ISLAND_1", 200, 200},
                                             {"Reed", "Reed", "IMAGE_I3_HO_ISLAND_2", 460, 300},
                                             {"Shell", "Shell", "IMAGE_I3_HO_ISLAND_3", 700, 220},
                                             {"Vine", "Vine", "IMAGE_I3_HO_ISLAND_4", 820, 480},
                                             {"Pebble", "Pebble", "IMAGE_I3_HO_ISLAND_5", 320, 540}};

// Shown when the raft is built and its plank fixed: over the raft, as large as it.
std::string CriticalScene()
{
    const SceneArea& island = *AreaShownBy("IMAGE_MACRO_I_3_ISLANDS1");
    return CriticalSceneXml("CryticMomentsI", "Raft", "CRIT_MOM_RAFT", island.x, island.y);
}

std::string Cutscene7()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cutscene name=\"Cutscene7\">\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"CUTSCENE7_BACKGROUND34\"/>\n"
           "    <image name=\"CUTSCENE7_GATE\" positionX=\"512\" positionY=\"300\" fadeInTime=\"0.5\" "
           "time=\"2\"/>\n"
           "  </frame>\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"CUTSCENE7_BACKGROUND38\"/>\n"
           "    <image name=\"CUTSCENE7_ISLAND\" positionX=\"700\" positionY=\"360\" fadeInTime=\"0.5\" "
           "time=\"2\"/>\n"
           "    <image name=\"CUTSCENE7_TESK\" positionX=\"250\" positionY=\"500\">\n"
           "      <move speedX=\"100\" time=\"2\"/>\n"
           "    </image>\n"
           "  </frame>\n"
           "</cutscene>\n";
}

// The pipes of the door to I3: the camp's casket board under I's own scene name.
std::string RotateScene()
{
    return PipesSceneNamed("SceneI_Rotate");
}
} // namespace

std::vector<std::pair<std::string, std::string>> LocationIPropertyFiles()
{
    return {{"SceneI1.xml", SceneI1()},
            {"SceneI2.xml", SceneI2()},
            {"SceneI3.xml", SceneI3()},
            {"SceneI3_HO2.xml", HoSceneXml("SceneI3_HO2", "IMAGE_I3_HO2_BACKGROUND", kStalactites)},
            {"SceneI3_HO.xml", HoSceneXml("SceneI3_HO", "IMAGE_I3_HO_BACKGROUND", kIsland)},
            {"localized\\I1.xml",
             StringTableXml(
                 {{"I_NOTE_TRACE_1", "Small footprints in the barrel hall: the children came through."},
                  {"CUTSCENE7_TEXT1", "The raft drifts across the lake toward the gate."}})},
            {"localized\\I2.xml", StringTableXml({{"I2_SAMPLE", "The lake is calm and deep."}})},
            {"localized\\I3.xml",
             StringTableXml({{"I3_NOTE_OBS_1", "The relief across the lake shows a raft of stalactites."}})},
            {"CryticMoments\\I.xml", CriticalScene()},
            {"Cutscenes\\Cutscene7.xml", Cutscene7()},
            {"SceneI_Rotate.xml", RotateScene()}};
}

// The roots' pictures over the areas a blade cuts, with their words.
const TextWords kRootLooks[] = {{"IMAGE_MACRO_I_2_ROOTS", "Thin roots"}, {"IMAGE_MACRO_I_3_BIG_ROOT", "Thick root"}};

bool LocationIPictureLabel(const std::string& name, std::string& label)
{
    return FindWordsOf(kRootLooks, name, label) || HoElementPictureLabel(kStalactites, name, label) || HoElementPictureLabel(kIsland, name, label);
}

bool LocationIPictureKind(const std::string& name, PictureKind& kind)
{
    if (!ListsWordsOf(kRootLooks, name) && !IsHoElementPicture(kStalactites, name) &&
        !IsHoElementPicture(kIsland, name))
        return false;
    kind = PictureKind::Object;
    return true;
}

bool LocationIPictureSize(const std::string& name, int& width, int& height)
{
    // The raft's critical moment lies over the raft whole.
    if (name == "CRIT_MOM_RAFT")
    {
        const SceneArea& island = *AreaShownBy("IMAGE_MACRO_I_3_ISLANDS1");
        width = island.width;
        height = island.height;
        return true;
    }
    if (name == "IMAGE_MACRO_I_1_BACKGROUND" || name == "IMAGE_MACRO_I_2_BACKGROUND" ||
        name == "IMAGE_MACRO_I_3_BACKGROUND" || name == "IMAGE_I3_HO_BACKGROUND" ||
        name == "IMAGE_I3_HO2_BACKGROUND" || name == "CUTSCENE7_BACKGROUND34" || name == "CUTSCENE7_BACKGROUND38")
    {
        width = 1024;
        height = 768;
        return true;
    }
    if (name == "IMAGE_MACRO_I_1_GATE1" || name == "IMAGE_MACRO_I_1_GATE2")
    {
        width = 140;
        height = 80;
        return true;
    }
    if (const SceneArea* area = AreaShownBy(name))
    {
        width = area->width;
        height = area->height;
        return true;
    }
    if (name.rfind("IMAGE_MACRO_I_3_ISLANDS", 0) == 0 || name == "IMAGE_MACRO_I_3_BOARD")
    {
        width = 100;
        height = 24;
        return true;
    }
    if (name.rfind("IMAGE_MACRO_I_2_BOARD_", 0) == 0)
    {
        width = 60;
        height = 40;
        return true;
    }
    return false;
}

std::vector<LocationObjectPicture> LocationIPictures()
{
    std::vector<LocationObjectPicture> pictures;
    const auto add = [&pictures](int scene, const SceneArea* first, const SceneArea* last)
    {
        for (const SceneArea* area = first; area != last; ++area)
            if (DrawsOwnPicture(*area))
                pictures.push_back(SceneAreaPicture(*area, ObjectPictureId(scene, area->name)));
    };
    add(1, std::begin(kI1Areas), std::end(kI1Areas));
    add(2, std::begin(kI2Areas), std::end(kI2Areas));
    add(3, std::begin(kI3Areas), std::end(kI3Areas));
    // The raft tied whole takes nothing more: scenery.
    for (int stage = 1; stage <= 4; ++stage)
    {
        const SceneArea& island = *AreaShownBy("IMAGE_MACRO_I_3_ISLANDS1");
        pictures.push_back({RaftStagePictureId(stage), kRaftStageWords[stage - 1], island.width, island.height,
                            stage < 4 ? LocationObjectPicture::Thing : LocationObjectPicture::Scenery});
    }
    const SceneArea& raft = *std::find_if(std::begin(kI3Areas), std::end(kI3Areas),
                                          [](const SceneArea& area) { return std::string(area.name) == "MovedRaft"; });
    pictures.push_back({"IMAGE_SAMPLE_I3_RAFT_ACROSS", "Raft across", raft.width, raft.height,
                        LocationObjectPicture::Thing});
    pictures.push_back({"IMAGE_SAMPLE_I3_POLE", "Plank fixed", kPoleWidth, kPoleHeight, LocationObjectPicture::Scenery});
    pictures.push_back({"IMAGE_SAMPLE_I2_GAP", "Gap", kBoardWidth, kBoardHeight, LocationObjectPicture::Scenery});
    for (int board = 1; board <= 3; ++board)
        pictures.push_back(
            {LaidBoardPictureId(board), "Mended", kBoardWidth, kBoardHeight, LocationObjectPicture::Scenery});
    pictures.push_back({"IMAGE_SAMPLE_I_POINTER", "Play", 48, 48, LocationObjectPicture::Exit});
    pictures.push_back({"IMAGE_SAMPLE_I_ARROW", "Go", 48, 32, LocationObjectPicture::Exit});
    for (const ItemPicture& item : kItems)
    {
        const std::string record = item.record;
        if (record != "Board2Def" && record != "Board3Def")
            pictures.push_back({item.id, item.label, item.width, item.height, LocationObjectPicture::Item});
    }
    return pictures;
}

std::string LocationIParticleResources(const std::string& particleFile)
{
    std::string xml;
    for (const char* id : kParticles)
        xml += "    <Particle id=\"" + std::string(id) + "\" path=\"" + particleFile + "\"/>\n";
    return xml;
}
