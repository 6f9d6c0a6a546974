#include "HData.h"

#include "../minigames/PipesData.h"
#include "SceneArea.h"
#include "SceneXml.h"

#include <initializer_list>
#include <iterator>
#include <string>

namespace
{
// The stalactite cave: the relief in the middle at the top, the thin stalactites on the left, the corridor with
// its doors and the thick stalactite (the way to H2) on the right, the chest at the bottom left
// and the four pedestals in a row at the bottom; nothing overlaps and all is clear of the HUD.
const SceneArea kH1Areas[] = {
    // The thin stalactites' area holds the three stalactites the melodies break and the four
    // fragments below them, and each pedestal's holds the statue that stands on it: a click on one
    // of them is one on the thing it belongs to, and answers with its words.
    {"ThinStal", "ThinStalDef", 250, 215, 180, 210, false},
    {"ThickStal", "ThickStalDef", 900, 330, 110, 220, true},
    {"Chest", "ChestDef", 95, 500, 120, 70, false},
    // The relief lies left of where the corridor's doors rise to (they slide up 195 pixels).
    {"Relief", "ReliefDef", 450, 170, 180, 60, false},
    {"Corridor", "CorridorDef", 640, 330, 120, 160, true},
    {"Pedestal1", "PedestalDef1", 330, 560, 80, 120, false},
    {"Pedestal2", "PedestalDef2", 440, 560, 80, 120, false},
    {"Pedestal3", "PedestalDef3", 550, 560, 80, 120, false},
    {"Pedestal4", "PedestalDef4", 660, 560, 80, 120, false},
};

// The hall's chest, whose open picture lies on its area.
const SceneArea& H1Chest()
{
    for (const SceneArea& area : kH1Areas)
        if (std::string(area.name) == "Chest")
            return area;
    return kH1Areas[0];
}

// The chest hall: the way back on the left, two chests on the floor, the stairs on the right
// with the third chest at their top.
const SceneArea kH2Areas[] = {
    {"Chest1", "ChestDef1", 250, 450, 130, 80, false},
    {"Chest2", "ChestDef2", 470, 450, 130, 80, false},
    {"Chest3", "ChestDef3", 800, 200, 130, 80, false},
    {"Stairs", "StairsDef", 780, 440, 180, 160, false},
    {"Entrance", "EntranceDef", 60, 300, 80, 160, true},
};

// The gate hall: the gate in the middle with its three keyholes inside it, the way back on the
// left, the two paintings at the top corners and the trace on the right.
const SceneArea kH3Areas[] = {
    {"GateAct", "GateDef", 512, 250, 200, 220, false},
    {"GateKeyAct1", "GateKeyDef", 462, 300, 36, 36, false},
    {"GateKeyAct2", "GateKeyDef", 512, 300, 36, 36, false},
    {"GateKeyAct3", "GateKeyDef", 562, 300, 36, 36, false},
    {"Entrance", "EntranceDef", 60, 300, 80, 160, true},
    {"Painting1", "Painting1Def", 200, 130, 140, 100, false},
    {"Painting2", "Painting2Def", 824, 130, 140, 100, false},
    {"H3Trace", "H3TraceDef", 850, 330, 100, 60, false},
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
    // What it is, in one short line: its words in the scene, in the inventory and in the hand.
    const char* words;
};
const ItemPicture kItems[] = {
    {"MacheteDef", "IMAGE_SAMPLE_H_MACHETE", "Machete", 56, 28, kMacheteWords},
    {"KeyDef", "IMAGE_SAMPLE_H_KEY", "Key", 44, 26, "An old key."},
    {"Stone1Def", "IMAGE_SAMPLE_H_STONE", "Stone", 48, 30, "A flat stone, the size of a step."},
    {"Stone2Def", "IMAGE_SAMPLE_H_STONE", "Stone", 48, 30, "A flat stone, the size of a step."},
    {"Stone3Def", "IMAGE_SAMPLE_H_STONE", "Stone", 48, 30, "A flat stone, the size of a step."},
    {"Stone4Def", "IMAGE_SAMPLE_H_STONE", "Stone", 48, 30, "A flat stone, the size of a step."},
    {"StatuteDef", "IMAGE_SAMPLE_H_STATUTE", "Statue", 50, 40, "A small stone statue."},
    {"SmallKeyDef", "IMAGE_SAMPLE_H_SMALL_KEY", "Small key", 56, 44, "A small key."},
    {"AllGemsDef", "IMAGE_SAMPLE_H_GEMS", "Gems", 50, 34, "Sixteen gems, all of them."},
};

// The sixteen gems: four kinds, each with its picture, lying in three rows on the floor of H3. A
// gem's picture is one line high: the longer kinds read shortened ("Amet.").
// The click text of each area, by its name (H2 and H3 each have an entrance back).
const TextWords kAreaHints[] = {
    {"ThinStal", "Thin stalactites. Struck with a blade, they might ring their tunes."},
    {"ThickStal", "A thick stalactite blocks the way. The thin ones' ringing might shake it."},
    {"Chest", "An old chest."},
    {"Relief", "A relief on the wall."},
    {"Corridor", "A corridor behind a trap."},
    {"Pedestal1", "An empty pedestal. A statue would stand on it."},
    {"Pedestal2", "An empty pedestal. A statue would stand on it."},
    {"Pedestal3", "A statue stands on this pedestal."},
    {"Pedestal4", "An empty pedestal. A statue would stand on it."},
    {"Chest1", "A chest with a puzzle lock."},
    {"Chest2", "Another chest with a puzzle lock."},
    {"Chest3", "A chest high on a ledge. Mended stairs would reach it."},
    {"Stairs", "Broken stairs. Four stones would fill the gaps."},
    {"Entrance", "The way back."},
    {"GateAct", "A gate set with gems."},
    {"GateKeyAct1", "A keyhole."},
    {"GateKeyAct2", "A keyhole."},
    {"GateKeyAct3", "A keyhole."},
    {"Painting1", "An old painting."},
    {"Painting2", "Another old painting."},
    {"H3Trace", "Something on the ground."},
};

const char* const kGemKinds[] = {"Ametyst", "Emerald", "Opal", "Rubin"};
// The gems' labels, in the words of the search's list (a long one shortened).
const char* const kGemLabels[] = {"Amet.", "Emer.", "Opal", "Ruby"};
const char* const kGemWords[] = {"An amethyst.", "An emerald.", "An opal.", "A ruby."};
constexpr int kGemWidth = 50;
constexpr int kGemHeight = 26;

std::string GemPictureId(const std::string& kind)
{
    return "IMAGE_SAMPLE_H_GEM_" + kind;
}

// Where gem n (0 to 15) lies.
void GemPlace(int n, int& x, int& y)
{
    x = 180 + 80 * (n % 8);
    y = 470 + 60 * (n / 8);
}

std::string ObjectPictureId(const std::string& object)
{
    return "IMAGE_SAMPLE_H_" + object;
}

// The three stalactites the melodies break: stalactite n (1 to 3) breaks with tune 4 - n, so the
// tunes run left to right. Under each lies its place once broken, saying that its tune has rung.
constexpr int kStalactiteY = 256;
constexpr int kStalactiteWidth = 64;
constexpr int kStalactiteHeight = 44;
int StalactiteX(int n)
{
    return 390 - 70 * n;
}
int TuneOf(int stalactite)
{
    return 4 - stalactite;
}
std::string StalactitePictureId(int n, bool rung)
{
    return "IMAGE_SAMPLE_H_STAL_" + std::string(rung ? "RUNG_" : "") + std::to_string(n);
}

std::string Num(int value)
{
    return std::to_string(value);
}

// The pool the fragments fall into: its surface lies 60 pixels below them, so each splashes a
// third of the way into its fall and sinks on 60 to 78 pixels, deeper than its own height.
constexpr const char* kWaterPicture = "IMAGE_SAMPLE_H_WATER";
constexpr int kWaterLine = 360;
constexpr int kWaterX = 250;
constexpr int kWaterWidth = 180;
constexpr int kWaterHeight = 104;

// An image node that a handler shows or hides (hidden at first unless said).
std::string Node(const std::string& name, const std::string& id, int x = 0, int y = 0, bool visible = false)
{
    return "<ImageEx name=\"" + name + "\" Path=\"" + id + "\" transx=\"" + Num(x) + "\" transy=\"" + Num(y) +
           "\" visible=\"" + (visible ? "1" : "0") + "\"/>";
}

// An image node under "_root" that a handler shows or hides.
std::string NodeClip(const std::string& name, const std::string& id, int x, int y, bool visible = false)
{
    return "    " + Node(name, id, x, y, visible) + "\n";
}

std::string Library()
{
    std::string library;
    for (int d = 0; d < 4; ++d)
        library += "    <clip name=\"Minigame" + Num(d) + "\">" + ScenePicture("IMAGE_SAMPLE_H_POINTER") +
                   "</clip>\n";
    library += "    <clip name=\"Arrow\">" + ScenePicture("IMAGE_SAMPLE_H_ARROW") + "</clip>\n";
    library += "    <clip name=\"ArrowL\">" + ScenePicture("IMAGE_SAMPLE_H_ARROW") + "</clip>\n";
    return library;
}

// The items a player brings into the location or gets there; each needs a root clip in every scene.
const std::initializer_list<const char*> kCarriedItems = {"Machete", "Stone", "Statute", "Gems", "Key"};

// The clips every scene has: the HUD, the items, the held item, the bat, the inventory.
std::string CommonClips(const std::string& root)
{
    // The item in the hand over everything, the HUD and the inventory too.
    return CarriedItemClips(root, kCarriedItems) +
           "    <clip name=\"Items\"/><clip name=\"Bat\"/><clip name=\"Menu\"/>\n" + SceneClip("Inventory", 152, 704) +
           "    <clip name=\"Picked\"/>\n";
}

// The label an area's picture shows: its name, or for the gate's keyholes, too small for theirs,
// the key each takes ("Key1").
std::string AreaLabel(const std::string& name)
{
    const std::string keyhole = "GateKeyAct";
    return name.rfind(keyhole, 0) == 0 ? "Key" + name.substr(keyhole.size()) : name;
}

// The gate's click area draws no picture of its own: one the size of the gate, drawn over it,
// would hide the gate's state pictures below (the seal the gems take away, the masks that open
// then, the frame with the keys' holes that slides up). The seal ("Gate") lies on the same area.
bool DrawsOwnPicture(const SceneArea& area)
{
    return std::string(area.name) != "GateAct";
}

// The gate's keyholes are slots in the gem frame: their pictures lie in the frame, under the keys'
// holes, so a key put in shows in its slot and the slots rise with the frame and their keys.
bool SlotInTheGateFrame(const SceneArea& area)
{
    return std::string(area.name).rfind("GateKeyAct", 0) == 0;
}

std::string AreaClips(std::span<const SceneArea> areas)
{
    std::string clips;
    for (const SceneArea& area : areas)
        clips += SceneClip(area.name, area.x, area.y,
                           DrawsOwnPicture(area) && !SlotInTheGateFrame(area) ? ScenePicture(ObjectPictureId(area.name))
                                                                             : std::string());
    return clips;
}

std::string ItemRecords()
{
    std::string records;
    for (const ItemPicture& item : kItems)
        records += SceneItemRecord(item.record, item.id, item.words);
    for (int n = 0; n < 16; ++n)
        records += SceneItemRecord(std::string(kGemKinds[n / 4]) + Num(n % 4 + 1) + "Def",
                                   GemPictureId(kGemKinds[n / 4]), kGemWords[n / 4]);
    return records;
}

std::string SceneFile(const std::string& name, const std::string& root, const std::string& variables)
{
    return SceneFileXml(name, Library(), root, variables);
}

std::string SceneH1()
{
    std::string root = SceneClip("Background", 512, 384, ScenePicture("IMAGE_CAVES_1_LAYER01"));
    // The corridor's doors, under the corridor's click area; they slide up when the statues stand.
    root += SceneClip("Doors", 640, 330, ScenePicture("IMAGE_CAVES_1_DOORS"));
    root += AreaClips(kH1Areas);
    // The stalactites by the thin ones' area: the back above it, the three that the melodies
    // break and the four fragments that the machete strikes loose below it. Each stalactite says
    // which tune rings it; the melodies break them in the order of their tunes, left to right
    // (the third stalactite first), and where one has gone its place says that its tune has rung.
    root += SceneClip("Stalback", 250, 100, ScenePicture("IMAGE_CAVES_1_STAL_BACK"));
    for (int i = 1; i <= 3; ++i)
        root += NodeClip("StalRung" + Num(i), StalactitePictureId(i, true), StalactiteX(i), kStalactiteY, true);
    for (int i = 1; i <= 3; ++i)
        root += NodeClip("Stal" + Num(i), StalactitePictureId(i, false), StalactiteX(i), kStalactiteY, true);
    for (int i = 1; i <= 4; ++i)
        root += SceneClip("Fragment" + Num(i), 150 + 40 * i, 300,
                          ScenePicture("IMAGE_CAVES_1_STAL_FRAGMENT_" + Num(i)));
    // The pool below them, drawn over them: its surface is the water line where each fragment
    // splashes, and a fallen fragment lies under the water, out of sight.
    root += SceneClip("Water", kWaterX, kWaterLine + kWaterHeight / 2, ScenePicture(kWaterPicture));
    root += SceneClip("HighlightPos", 250, 170);
    // The chest shown open: the closed chest's area, drawn over it.
    root += NodeClip("ChestOpened", "IMAGE_CAVES_1_CHEST_OPENED", H1Chest().x, H1Chest().y);
    for (int i = 1; i <= 4; ++i)
        root += NodeClip("Pedestal" + Num(i) + "Img", "IMAGE_CAVES_1_STATUE" + Num(i), 220 + 110 * i, 525);
    // The items lie at their clips.
    root += SceneClip("Key", 420, 440) + SceneClip("Stone1", 800, 560) + SceneClip("Stone2", 760, 480);
    // The corridor's pointer, then its arrow, and the thick stalactite's arrow below their things' names.
    root += SceneClip("M1", 640, 378) + SceneClip("ArrowH2", 900, 395) + SceneClip("ArrowH3", 640, 385);
    root += CommonClips(root);

    std::string variables = SceneAreaRecords(kH1Areas, kAreaHints);
    variables += ItemRecords();
    variables += "    <var name=\"StalWaveXSpeed\" value=\"20\"/>\n    <var name=\"StalWaveXScale\" value=\"3\"/>\n";
    variables += "    <var name=\"WaterLevel\" value=\"" + Num(kWaterLine) + "\"/>\n";
    variables += SceneTexts({{"LocationStartHint", "A hall of stalactites, thin ones and a thick one."},
                             kCantUseWords,
                             {"StalHit", "The thin stalactites ring like bells."},
                             {"PlayStalsHint2", "The stalactites are silent now."},
                             {"ThickStalWarning1", "The thick stalactite is too hard for the machete."},
                             {"ThickStalWarning2", "A stone will not break it."},
                             {"ChestOpeWarning", "The chest is open already."},
                             {"ChestCloWarning", "The machete cannot force the chest."},
                             {"WrongKey", "This key does not fit the chest."},
                             {"WrongKey2", "The chest is open: it needs no key."},
                             {"Observation1", "Four statues on four pedestals."},
                             {"ReliefWarning1", "Leave the relief whole."},
                             {"PedestalOk", "A statue stands on the pedestal."},
                             {"PedestalWarning1", "A stone does not belong on the pedestal."},
                             {"PedestalWarning2", "The machete does nothing to the pedestal."},
                             {"CheesWin", "The trap is undone: the corridor is open."}});
    return SceneFile("SceneH1", root, variables);
}

std::string SceneH2()
{
    std::string root = SceneClip("Background", 512, 384, ScenePicture("IMAGE_CAVES_2_LAYER01"));
    root += AreaClips(kH2Areas);
    // The stones laid on the stairs, one image each, inside the stairs' click area (a click on a
    // stone is one on the stairs), and the chests shown open.
    for (int i = 1; i <= 4; ++i)
        root += NodeClip("Stairs" + Num(i), "IMAGE_CAVES_2_ROCKS" + Num(i), 780, 500 - 30 * (i - 1));
    for (int i = 1; i <= 3; ++i)
    {
        const SceneArea& chest = kH2Areas[i - 1];
        root += NodeClip("Chest" + Num(i) + "Img", "IMAGE_CAVES_2_CHEST" + Num(i), chest.x, chest.y - 50);
    }
    root += SceneClip("Key", 330, 570) + SceneClip("Stone3", 140, 560) + SceneClip("Stone4", 580, 580);
    // The chests' pointers just above them, clear of their names.
    root += SceneClip("M1", 250, 384) + SceneClip("M2", 470, 384) + SceneClip("M3", 800, 134) +
            SceneClip("ArrowH1", 60, 350);
    root += CommonClips(root);

    std::string variables = SceneAreaRecords(kH2Areas, kAreaHints);
    variables += ItemRecords();
    variables += SceneTexts({{"LocationStartHint", "Broken stairs and three chests."},
                             kCantUseWords,
                             {"EmptyChest", "The chest is empty."},
                             {"StairsFinished", "The stairs are whole again."},
                             {"ChestsWarning1", "The machete cannot open the chests."},
                             {"GotStatute", "A statue lay in the chest."}});
    return SceneFile("SceneH2", root, variables);
}

std::string SceneH3()
{
    std::string root = SceneClip("Background", 512, 384, ScenePicture("IMAGE_CAVES_3_LAYER01"));
    // The gate under its click areas: the gem frame with the keyholes' slots and the keys' holes,
    // which slides up when the last key is in; over it the seal that the gems take away (so the
    // keyholes appear then, as the words say); the masks that open.
    const SceneArea& gate = kH3Areas[0];
    std::string holes = Node("Frame", "IMAGE_CAVES_3_GATEGEMS", 0, 0, true);
    for (const SceneArea& area : kH3Areas)
        if (SlotInTheGateFrame(area))
            holes += SceneClip(std::string(area.name) + "Slot", area.x - gate.x, area.y - gate.y,
                               ScenePicture(ObjectPictureId(area.name)));
    for (int i = 1; i <= 3; ++i)
        holes += Node("Hole" + Num(i), "IMAGE_CAVES_3_KEY", -100 + 50 * i, 50);
    // The keys' holes over the keyholes' slots, so a key put in shows in its slot.
    root += SceneClip("GateGems", gate.x, gate.y, holes);
    root += NodeClip("Gate", "IMAGE_CAVES_3_GATE", gate.x, gate.y, true);
    root += "    <InfFader name=\"Masks\" Path=\"IMAGE_CAVES_3_MASKS\" transx=\"512\" transy=\"190\" Paused=\"1\" "
            "bFadeInFirst=\"1\" Looping=\"1\" fFadeInTime=\"1\" fFadeOutTime=\"1\"/>\n";
    root += SceneClip("MasksParticles", 470, 160);
    root += AreaClips(kH3Areas);
    for (int n = 0; n < 16; ++n)
    {
        int x = 0;
        int y = 0;
        GemPlace(n, x, y);
        root += SceneClip(std::string(kGemKinds[n / 4]) + Num(n % 4 + 1), x, y);
    }
    root += SceneClip("SmallKey", 930, 500);
    root += SceneClip("Eyes1", 960, 200) + SceneClip("Eyes2", 330, 300) + SceneClip("Eyes3", 700, 420);
    root += SceneClip("ArrowH1", 60, 350) + SceneClip("ArrowI", 512, 250);
    root += SceneClip("List", 157, 700);
    root += CommonClips(root);

    std::string variables = SceneAreaRecords(kH3Areas, kAreaHints);
    variables += ItemRecords();
    variables += SceneTexts({{"LocationStartHint", "A gate with masks and empty gem holes."},
                             kCantUseWords,
                             {"NeedKeys", "The gate needs its three keys now."},
                             {"H3DefaultWarning", "The small key is not for this gate."},
                             {"UselessKey", "The gate has no keyhole yet."},
                             {"GateWarning1", "The machete will not open the gate."},
                             {"KeysGate", "Three keyholes appear in the gate."},
                             {"GateUnlocked", "The gate is unlocked."},
                             {"AllGems", "You have all the gems."},
                             {"Observation2", "The painting shows gems set into a gate."},
                             {"Trace1Hint", "Small footprints by the gate."}});
    // The masks' sparkle: an effect of the group.
    variables += "    <var name=\"MaskParticle\" value=\"PARTICLE_MARCO_H_WATER_SPARKLE\"/>\n";
    return SceneFile("SceneH3", root, variables);
}

// Shown once when the corridor's doors open.
std::string CriticalScene()
{
    return CriticalSceneXml("CryticMomentsH", "Pedestals", "CRIT_MOM_POSTUMENT");
}

std::string Cutscene6()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cutscene name=\"Cutscene6\">\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"CUTSCENE6_BACKGROUND34\"/>\n"
           "    <image name=\"CUTSCENE6_STALAC1\" positionX=\"512\" positionY=\"300\" fadeInTime=\"0.5\" "
           "time=\"2\"/>\n"
           "  </frame>\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"CUTSCENE6_BACKGROUND35\"/>\n"
           "    <image name=\"CUTSCENE6_STALAC2\" positionX=\"512\" positionY=\"200\">\n"
           "      <move speedY=\"80\" time=\"2\"/>\n"
           "    </image>\n"
           "  </frame>\n"
           "</cutscene>\n";
}

// The third chest's pipes: the casket's pipes board under the chest's own name.
std::string RotateScene()
{
    return PipesSceneNamed("SceneH_Rotate1");
}
} // namespace

std::vector<std::pair<std::string, std::string>> LocationHPropertyFiles()
{
    return {{"SceneH1.xml", SceneH1()},
            {"SceneH2.xml", SceneH2()},
            {"SceneH3.xml", SceneH3()},
            {"localized\\H1.xml",
             StringTableXml(
                 {{"H1_GO_TO_H2", "To the stairs"},
                  {"H_NOTE_OBS_1", "The relief in the stalactite hall shows four statues on pedestals."},
                  {"CUTSCENE6_TEXT1", "The gate opens on a hall full of barrels."}})},
            {"localized\\H2.xml", StringTableXml({{"H2_CHESTS", "Three chests, each with a puzzle lock."}})},
            {"localized\\H3.xml",
             StringTableXml(
                 {{"H3_GEM_HINT", "A gem for the gate."},
                  {"H3_GEM_AMETYSTS", "Amethysts"},
                  {"H3_GEM_EMERALDS", "Emeralds"},
                  {"H3_GEM_OPALS", "Opals"},
                  {"H3_GEM_RUBINS", "Rubies"},
                  {"H_NOTE_OBS_2", "The paintings by the gem gate show gems set into it."},
                  {"H_NOTE_TRACE_1", "Small footprints at the gem gate: the children passed through."}})},
            {"CryticMoments\\H.xml", CriticalScene()},
            {"Cutscenes\\Cutscene6.xml", Cutscene6()},
            {"SceneH_Rotate1.xml", RotateScene()}};
}

bool LocationHPictureSize(const std::string& name, int& width, int& height)
{
    if (name == "IMAGE_CAVES_1_LAYER01" || name == "IMAGE_CAVES_2_LAYER01" || name == "IMAGE_CAVES_3_LAYER01" ||
        name == "CUTSCENE6_BACKGROUND34" || name == "CUTSCENE6_BACKGROUND35")
    {
        width = 1024;
        height = 768;
        return true;
    }
    if (name == "IMAGE_CAVES_1_DOORS")
    {
        width = 120;
        height = 160;
        return true;
    }
    // The statues stand on their pedestals, over the top of each pedestal's area, 110 pixels
    // apart: each is as wide as its pedestal, its name on three lines, so the four names lie side
    // by side.
    if (name.rfind("IMAGE_CAVES_1_STATUE", 0) == 0)
    {
        width = 80;
        height = 50;
        return true;
    }
    // The open chest covers the closed one.
    if (name == "IMAGE_CAVES_1_CHEST_OPENED")
    {
        width = H1Chest().width;
        height = H1Chest().height;
        return true;
    }
    if (name.rfind("IMAGE_CAVES_1_STAL_FRAGMENT_", 0) == 0)
    {
        width = 36;
        height = 30;
        return true;
    }
    if (name.rfind("IMAGE_CAVES_1_STAL_", 0) == 0 && name != "IMAGE_CAVES_1_STAL_BACK" &&
        name != "IMAGE_CAVES_1_STAL_TOP")
    {
        width = 44;
        height = 44;
        return true;
    }
    if (name == "IMAGE_CAVES_3_GATE" || name == "IMAGE_CAVES_3_GATEGEMS")
    {
        width = 200;
        height = 220;
        return true;
    }
    if (name == "IMAGE_CAVES_3_MASKS")
    {
        width = 180;
        height = 60;
        return true;
    }
    if (name == "IMAGE_CAVES_3_KEY")
    {
        width = 36;
        height = 36;
        return true;
    }
    return false;
}

namespace
{
// The gate's pictures over its click area, with their words.
const TextWords kGateLooks[] = {{"IMAGE_CAVES_3_GATE", "Gate sealed"}, {"IMAGE_CAVES_3_GATEGEMS", "Gate of keys"}};
} // namespace

bool LocationHPictureKind(const std::string& name, PictureKind& kind)
{
    if (!ListsWordsOf(kGateLooks, name))
        return false;
    kind = PictureKind::Object;
    return true;
}

bool LocationHPictureLabel(const std::string& name, std::string& label)
{
    return FindWordsOf(kGateLooks, name, label);
}

std::vector<LocationObjectPicture> LocationHPictures()
{
    std::vector<LocationObjectPicture> pictures;
    const auto addAreas = [&pictures](const SceneArea* first, const SceneArea* last)
    {
        for (const SceneArea* area = first; area != last; ++area)
        {
            if (!DrawsOwnPicture(*area))
                continue;
            // The way back of H2 and H3 shares one picture.
            const std::string id = ObjectPictureId(area->name);
            bool listed = false;
            for (const LocationObjectPicture& picture : pictures)
                listed = listed || picture.id == id;
            if (!listed)
                pictures.push_back({id, AreaLabel(area->name), area->width, area->height,
                                    area->exit ? LocationObjectPicture::Exit : LocationObjectPicture::Thing});
        }
    };
    addAreas(std::begin(kH1Areas), std::end(kH1Areas));
    addAreas(std::begin(kH2Areas), std::end(kH2Areas));
    addAreas(std::begin(kH3Areas), std::end(kH3Areas));
    for (int n = 1; n <= 3; ++n)
    {
        const std::string tune = "Tune " + std::to_string(TuneOf(n));
        pictures.push_back({StalactitePictureId(n, false), tune + " to ring", kStalactiteWidth, kStalactiteHeight,
                            LocationObjectPicture::Scenery});
        pictures.push_back({StalactitePictureId(n, true), tune + " rang", kStalactiteWidth, kStalactiteHeight,
                            LocationObjectPicture::Scenery});
    }
    pictures.push_back({kWaterPicture, "Water", kWaterWidth, kWaterHeight, LocationObjectPicture::Scenery});
    pictures.push_back({"IMAGE_SAMPLE_H_POINTER", "Play", 48, 48, LocationObjectPicture::Exit});
    pictures.push_back({"IMAGE_SAMPLE_H_ARROW", "Go", 48, 32, LocationObjectPicture::Exit});
    for (const ItemPicture& item : kItems)
    {
        bool listed = false;
        for (const LocationObjectPicture& picture : pictures)
            listed = listed || picture.id == item.id;
        if (!listed)
            pictures.push_back({item.id, item.label, item.width, item.height, LocationObjectPicture::Item});
    }
    for (std::size_t kind = 0; kind < std::size(kGemKinds); ++kind)
        pictures.push_back(
            {GemPictureId(kGemKinds[kind]), kGemLabels[kind], kGemWidth, kGemHeight, LocationObjectPicture::Item});
    return pictures;
}
