#include "GData.h"

#include "SceneXml.h"

#include <initializer_list>

namespace
{
// One clickable area of a scene: its parent clip and name, the picture's id and label, where it is
// (in the parent's frame; the parents sit at (0, 0)), its description record and whether it is a
// way out (drawn red).
struct Area
{
    const char* parent;
    const char* name;
    const char* picture;
    const char* label;
    int x;
    int y;
    int width;
    int height;
    const char* record;
    bool exit;
};

// The dungeon: the way to the cenote on the left, the riddle door on the right, the stone face in
// the middle with its three figure slots under it, two paintings at the top, the lianas at the
// bottom left, the stone wheel's axle at the bottom right. The wheel's button is the wheel itself:
// its area is the axle's, awake only once the crank is in (the axle's then asleep), and what shows
// there is the wheel the crank brings; once turned, both sleep under the wheel, which is drawn as
// scenery, not as a thing to click.
const Area kG1Areas[] = {
    {"Doors", "Cenote", "IMAGE_SAMPLE_G_CENOTE_DOOR", "Cenote", 90, 330, 100, 180, "DoorsCenoteDef", true},
    // The riddle door's area holds the riddle's picture below the door: a click on it is one on
    // the door.
    {"Doors", "Riddle", "IMAGE_SAMPLE_G_RIDDLE_DOOR", "Riddle", 930, 352, 110, 225, "DoorsRiddleDef", false},
    {"Slots", "BirdSlot", "IMAGE_SAMPLE_G_BIRD_SLOT", "BirdSlot", 400, 420, 90, 60, "BirdSlotDef", false},
    {"Slots", "SpiderSlot", "IMAGE_SAMPLE_G_SPIDER_SLOT", "SpiderSlot", 512, 420, 90, 60, "SpiderSlotDef", false},
    {"Slots", "TurtleSlot", "IMAGE_SAMPLE_G_TURTLE_SLOT", "TurtleSlot", 624, 420, 90, 60, "TurtleSlotDef", false},
    {"Wheel", "Slot", "IMAGE_SAMPLE_G_WHEEL_SLOT", "Axis", 700, 590, 80, 70, "WheelSlotDef", false},
    {"Wheel", "Button", "IMAGE_SAMPLE_G_WHEEL_BUTTON", "Button", 700, 590, 80, 70, "WheelButtonDef", false},
    {"Paintings", "01", "IMAGE_SAMPLE_G_PAINTING1", "Painting1", 300, 150, 130, 80, "PaintingDef1", false},
    {"Paintings", "02", "IMAGE_SAMPLE_G_PAINTING2", "Painting2", 724, 150, 130, 80, "PaintingDef2", false},
    {"Lianas", "01", "IMAGE_SAMPLE_G_LIANA1", "Liana1", 200, 480, 56, 70, "LianaDef1", false},
    {"Lianas", "02", "IMAGE_SAMPLE_G_LIANA2", "Liana2", 270, 480, 56, 70, "LianaDef2", false},
    {"Lianas", "03", "IMAGE_SAMPLE_G_LIANA3", "Liana3", 200, 580, 56, 70, "LianaDef3", false},
    {"Lianas", "04", "IMAGE_SAMPLE_G_LIANA4", "Liana4", 270, 580, 56, 70, "LianaDef4", false},
};

// The cenote: the way back on the left, the tunnel on the right, the rock with the lever's place at
// its right side, the statue and the trace at the top, the columns, the water in the middle with
// the raft's place below it (the planks, later the raft on the same spot).
const Area kG2Areas[] = {
    {"", "DungeonDoor", "IMAGE_SAMPLE_G_DUNGEON_DOOR", "Dungeon", 90, 330, 100, 180, "DungeonDoorDef", true},
    {"", "Tunnel", "IMAGE_SAMPLE_G_TUNNEL", "Tunnel", 930, 250, 110, 140, "TunnelDef", true},
    {"", "StoneTrigg", "IMAGE_SAMPLE_G_STONE_TRIGG", "Stone", 300, 330, 100, 70, "StoneTrigDef", false},
    {"", "LeverOk", "IMAGE_SAMPLE_G_LEVER_OK", "LeverInRock", 405, 330, 70, 70, "LeverOkDef", false},
    {"", "Water", "IMAGE_SAMPLE_G_WATER", "Water", 650, 470, 300, 80, "WaterDef", false},
    {"", "RaftWaterButton", "IMAGE_SAMPLE_G_RAFT_WATER", "RaftOnWater", 650, 470, 130, 50, "RaftWaterDef", false},
    {"", "PlanksTrigg", "IMAGE_SAMPLE_G_PLANKS", "Planks", 520, 610, 160, 50, "planks", false},
    {"", "RaftBorder", "IMAGE_SAMPLE_G_RAFT", "Raft", 520, 610, 160, 50, "RaftBorderDef", false},
    {"", "Column1", "IMAGE_SAMPLE_G_COLUMN1", "Column1", 260, 150, 60, 120, "ColumnDef1", false},
    {"", "Column2", "IMAGE_SAMPLE_G_COLUMN2", "Column2", 790, 150, 60, 120, "ColumnDef2", false},
    {"", "Statute", "IMAGE_SAMPLE_G_STATUE", "Statue", 650, 200, 90, 140, "StatuteDef", false},
    {"", "G2Trace", "IMAGE_SAMPLE_G_TRACE", "Trace", 450, 190, 70, 40, "G2TraceDef", false},
};

// Where the search's things, the lever and the figures lie in the cenote.
struct Spot
{
    const char* name;
    int x;
    int y;
};
const Spot kG2Spots[] = {
    {"Elem1", 160, 500},  {"Elem2", 240, 470}, {"Elem3", 320, 530}, {"Elem4", 860, 410}, {"Elem5", 950, 470},
    {"Elem6", 860, 560},  {"Elem7", 960, 540}, {"Elem8", 390, 620}, {"Elem9", 700, 620}, {"Elem10", 540, 390},
    {"Lever", 170, 565},  {"FigureBird", 380, 100}, {"FigureSpider", 460, 100}, {"FigureTurtle", 540, 100},
};

// The click text of each area, by the label its picture shows.
const TextWords kAreaHints[] = {
    {"Cenote", "The way to the cenote."},
    {"Riddle", "A door with a riddle lock."},
    // The stone face above the slots is scenery: its words are the slots'.
    {"BirdSlot", "A slot shaped like a bird, below the great stone face."},
    {"SpiderSlot", "A slot shaped like a spider, below the great stone face."},
    {"TurtleSlot", "A slot shaped like a turtle, below the great stone face."},
    {"Axis", "An axle without a crank."},
    {"Button", "The stone wheel on its axle."},
    {"Painting1", "An old painting."},
    {"Painting2", "Another old painting."},
    {"Liana1", "Lianas on the wall."},
    {"Liana2", "Lianas on the wall."},
    {"Liana3", "Lianas on the wall."},
    {"Liana4", "Lianas on the wall."},
    {"Dungeon", "Back to the dungeon."},
    {"Tunnel", "A dark tunnel over the water."},
    {"Stone", "A heavy rock. A lever could pry it aside."},
    {"LeverInRock", "The lever pushes the rock aside."},
    {"Water", "Deep, dark water."},
    {"RaftOnWater", "The raft on the water."},
    {"Planks", "Loose planks."},
    {"Raft", "A raft of bound planks."},
    {"Column1", "A stone column."},
    {"Column2", "Another stone column."},
    {"Statue", "A statue by the water."},
    {"Trace", "Something on the ground."},
};

// The items: each picture serves as the item's texture, icon and lying picture; none is wider
// than an inventory cell (60 pixels). The search's things show the names its list gives them.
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
    {"MacheteDef", "IMAGE_SAMPLE_G_MACHETE", "Machete", 56, 28, kMacheteWords},
    {"CrankDef", "IMAGE_SAMPLE_G_CRANK", "Crank", 52, 40, "An iron crank."},
    {"RopeDef", "IMAGE_SAMPLE_G_ROPE", "Rope", 52, 40, "A strong rope."},
    {"LeverDef", "IMAGE_SAMPLE_G_LEVER", "Lever", 52, 40, "A long iron lever, half buried."},
    {"FigureBirdDef", "IMAGE_SAMPLE_G_FIGURE_BIRD", "Bird", 50, 48, "A stone figure of a bird."},
    {"FigureSpiderDef", "IMAGE_SAMPLE_G_FIGURE_SPIDER", "Spider", 50, 48, "A stone figure of a spider."},
    {"FigureTurtleDef", "IMAGE_SAMPLE_G_FIGURE_TURTLE", "Turtle", 50, 48, "A stone figure of a turtle."},
    {"Elem1Def", "IMAGE_SAMPLE_G_ELEM1", "Skull", 50, 30, "An old skull."},
    {"Elem2Def", "IMAGE_SAMPLE_G_ELEM2", "Bone", 50, 30, "A bone."},
    {"Elem3Def", "IMAGE_SAMPLE_G_ELEM3", "Torch", 50, 30, "A burnt-out torch."},
    {"Elem4Def", "IMAGE_SAMPLE_G_ELEM4", "Cup", 50, 30, "A clay cup."},
    {"Elem5Def", "IMAGE_SAMPLE_G_ELEM5", "Coin", 50, 30, "An old coin."},
    {"Elem6Def", "IMAGE_SAMPLE_G_ELEM6", "Ring", 50, 30, "A ring."},
    {"Elem7Def", "IMAGE_SAMPLE_G_ELEM7", "Knife", 50, 30, "A knife."},
    {"Elem8Def", "IMAGE_SAMPLE_G_ELEM8", "Jug", 50, 30, "A jug."},
    {"Elem9Def", "IMAGE_SAMPLE_G_ELEM9", "Shell", 50, 30, "A shell."},
    {"Elem10Def", "IMAGE_SAMPLE_G_ELEM10", "Pipe", 50, 30, "A clay pipe."},
};

// The particle effects the scenes name.
const char* const kParticles[] = {"RIDDLE_PARTICLE_FIRE_LAMP", "PARTICLE_G_SLOT_OPEN", "PARTICLE_G_ROPE",
                                  "PARTICLE_G_RAFT_DUST"};

std::string Num(int value)
{
    return std::to_string(value);
}

std::string Picture(const std::string& id)
{
    return ScenePicture(id);
}

std::string Clip(const std::string& name, int x, int y, const std::string& content = "")
{
    return SceneClip(name, x, y, content);
}

// An image node a handler shows or hides.
std::string Node(const std::string& name, const std::string& id, int x, int y, bool visible)
{
    return "<ImageEx name=\"" + name + "\" Path=\"" + id + "\" transx=\"" + Num(x) + "\" transy=\"" + Num(y) +
           "\" visible=\"" + (visible ? "1" : "0") + "\"/>";
}

// A fader a handler restarts: hidden until then, one fade in.
std::string Fader(const std::string& name, const std::string& id, int x, int y)
{
    return "<InfFader name=\"" + name + "\" Path=\"" + id + "\" transx=\"" + Num(x) + "\" transy=\"" + Num(y) +
           "\" Paused=\"1\" bFadeInFirst=\"1\" Looping=\"0\" Cycles=\"0\" fFadeInTime=\"0.5\" fFadeOutTime=\"0.5\"/>";
}

std::string Particle(const std::string& name, const std::string& id, int x, int y)
{
    return "<particle name=\"" + name + "\" Path=\"" + id + "\" transx=\"" + Num(x) + "\" transy=\"" + Num(y) +
           "\"/>";
}

std::string Library()
{
    return "    <clip name=\"Minigame0\">" + Picture("IMAGE_SAMPLE_G_POINTER") + "</clip>\n" +
           "    <clip name=\"Arrow\">" + Picture("IMAGE_SAMPLE_G_ARROW") + "</clip>\n" + "    <clip name=\"ArrowL\">" +
           Picture("IMAGE_SAMPLE_G_ARROW") + "</clip>\n";
}

// The items a player brings into the location or gets there; each needs a root clip in every scene.
const std::initializer_list<const char*> kCarriedItems = {"Machete", "Crank"};

// The clips every scene has: the HUD, the items, the held item, the inventory.
std::string CommonClips(const std::string& root)
{
    // The item in the hand over everything, the HUD and the inventory too.
    return CarriedItemClips(root, kCarriedItems) +
           "    <clip name=\"Items\"/><clip name=\"Menu\"/>\n" + Clip("Inventory", 152, 704) +
           "    <clip name=\"Picked\"/>\n";
}

// The areas' clips under their parents, each showing its picture; `extra` goes into the parent
// named `extraParent` after its areas.
// Areas whose object a handler switches on or off draw no picture of their own: what the player
// sees there is the scene's switched picture that follows the object's state (a picture of the
// area's own would stay in sight once the object is off). The wheel's button shows the wheel. The planks' trigger shows the planks
// ("Planks"), hidden once the raft is bound; the bound raft shows "Raft.A" on the same spot, and
// the raft on the water "Raft.B" over the raft's button there. The rock's trigger shows the rock
// ("Stone"), which slides aside once the lever is pushed; the lever's place shows nothing until the
// lever is set there ("LeverImg.Img"), and the lever is then pushed where it is drawn.
bool DrawsOwnPicture(const Area& area)
{
    for (const char* name : {"PlanksTrigg", "RaftBorder", "RaftWaterButton", "StoneTrigg", "LeverOk", "Button"})
        if (std::string(area.name) == name)
            return false;
    return true;
}

std::string AreaClips(const Area* first, const Area* last, const std::string& extraParent = "",
                      const std::string& extra = "")
{
    std::string root;
    std::string parent;
    std::string children;
    const auto close = [&]
    {
        if (!parent.empty())
            root += "    <clip name=\"" + parent + "\">\n" + children + (parent == extraParent ? extra : "") +
                    "    </clip>\n";
        children.clear();
    };
    for (const Area* area = first; area != last; ++area)
    {
        if (area->parent != parent)
        {
            close();
            parent = area->parent;
        }
        std::string clip = Clip(area->name, area->x, area->y, DrawsOwnPicture(*area) ? Picture(area->picture) : "");
        (parent.empty() ? root : children) += clip;
    }
    close();
    return root;
}

std::string AreaRecords(const Area* first, const Area* last)
{
    std::string records;
    for (const Area* area = first; area != last; ++area)
        records += SceneAreaRecord(area->record, area->width, area->height, WordsOf(kAreaHints, area->label));
    return records;
}

std::string ItemRecords()
{
    std::string records;
    for (const ItemPicture& item : kItems)
        records += SceneItemRecord(item.record, item.id, item.words);
    return records;
}

std::string SceneFile(const std::string& name, const std::string& root, const std::string& variables)
{
    return SceneFileXml(name, Library(), root, variables);
}

std::string SceneG1()
{
    std::string root = Clip("Background", 512, 384, Picture("IMAGE_SCENE_DUNGEON"));
    // The stone face, scenery that takes no click: its glow, its teeth, the rope's place below them
    // and the rope's sparkle. The teeth sink 20 pixels when they free the rope: the rope lies just
    // below where they end, seen whole and taking clicks there (it lay under the sunk teeth).
    root += "    <clip name=\"Face\" transx=\"512\" transy=\"250\">" + Fader("Fader", "IMAGE_DUNGEON_HEAD_EYES_ON", 0, -40) +
            "<clip name=\"Rope\" transx=\"0\" transy=\"96\"/>" + Particle("RopePar", "PARTICLE_G_ROPE", 0, 96) +
            "<clip name=\"Teeth\" transx=\"0\" transy=\"40\">" + Picture("IMAGE_DUNGEON_HEAD_TEETH") + "</clip></clip>\n";
    // The six circles of the face light in turn once the wheel turns: in a row across the face,
    // between its eyes and its teeth, scenery like the face.
    for (int i = 1; i <= 6; ++i)
        root +=
            "    " + Fader("Circle" + Num(i), "IMAGE_SCENE_MG_CIRCLE_BIRD", 417 + 38 * (i - 1), 258) + "\n";
    // The wheel's turning parts sit with its axis and button.
    root += AreaClips(std::begin(kG1Areas), std::end(kG1Areas), "Wheel",
                      "      " + Node("Ok", "IMAGE_DUNGEON_WHEEL_ON", 700, 590, false) +
                          Fader("Fader", "IMAGE_DUNGEON_WHEEL", 700, 590) + "\n");
    // The riddle over the foot of its door's area.
    root += "    " + Node("Riddle", "IMAGE_DUNGEON_RIDDLE", 930, 445, true) + "\n";
    // The stones closing the slots' holes, on the slots (a click on one is one on its slot); the
    // turned wheel slides them off, clear of the slots. The sparkles when they open.
    for (int i = 1; i <= 3; ++i)
    {
        root += Clip("Closer" + Num(i), 288 + 112 * i, 420, Picture("IMAGE_SCENE_MG_HOLE_CLOSER"));
        root += "    " + Particle("SlotOpenPar" + Num(i), "PARTICLE_G_SLOT_OPEN", 288 + 112 * i, 420) + "\n";
    }
    root += Clip("FlyingBat", 0, 0) + Clip("M1", 930, 170) + Clip("ArrowG2", 90, 380);
    root += CommonClips(root);

    std::string variables = AreaRecords(std::begin(kG1Areas), std::end(kG1Areas));
    variables += ItemRecords();
    variables += SceneTexts({{"LocationStartHint", "A dungeon under a great stone face."},
                             kCantUseWords,
                             {"LeverCrankSlWarning", "The lever does not fit the axle."},
                             {"CrankOkHint", "The crank fits the axle and sets the wheel. Press the wheel to turn it."},
                             {"FigureSlotsHint2", "The slots are open. Figures would fit in them."},
                             {"CrankMovedHint", "The wheel turns, and the slots under the face open."},
                             {"FigureSlotWarning", "The slot is shut."},
                             {"CrankSlotWarning", "The crank does not fit the slot."},
                             {"LeverSlotWarning", "The lever does not fit the slot."},
                             {"FigureOkHint", "The figure sits firmly in its slot."},
                             {"Observation1", "Figures offered to a stone face."},
                             {"MacheteLianasHint", "The lianas are too tough for the machete."}});
    variables += "    <var name=\"FishJumpCount\" value=\"0\"/>\n";
    return SceneFile("SceneG1", root, variables);
}

std::string SceneG2()
{
    std::string root = Clip("Background", 512, 384, Picture("IMAGE_SCENE_CENOTE"));
    // The rock on its trigger's area, the stalactite's shadow that shows where it lay once it has
    // slid aside, and the lever's place at the rock's right side on the lever's own area.
    root += "    " + Fader("StalShadow", "IMAGE_DUNGEON_STAL_SHADOW", 300, 330) + "\n";
    root += Clip("Stone", 300, 330, Picture("IMAGE_DUNGEON_STONE"));
    root += "    <clip name=\"LeverImg\" transx=\"405\" transy=\"330\">" +
            Node("Img", "IMAGE_DUNGEON_LEVER_OK", 0, 0, false) + "</clip>\n";
    root += AreaClips(std::begin(kG2Areas), std::end(kG2Areas));
    // The planks lie on their trigger's area, where the bound raft then lies.
    root += "    " + Node("Planks", "IMAGE_DUNGEON_PLANKS", 520, 610, true) + "\n";
    // The raft: its planks bound, then floating to the water.
    root += "    <clip name=\"Raft\" transx=\"520\" transy=\"610\">" + Node("A", "IMAGE_DUNGEON_RAFT", 0, 0, false) +
            "<clip name=\"B\">" + Fader("Fader", "IMAGE_DUNGEON_RAFT_ON_WATER", 0, 0) + "</clip>" +
            Fader("RaftWater", "IMAGE_DUNGEON_RAFT_WATER", 0, 30) + Particle("dust", "PARTICLE_G_RAFT_DUST", 0, 0) +
            "</clip>\n";
    for (const Spot& spot : kG2Spots)
        root += Clip(spot.name, spot.x, spot.y);
    root += "    <clip name=\"Particles\" transx=\"0\" transy=\"0\"><clip name=\"Dust\" transx=\"512\" "
            "transy=\"60\"/></clip>\n";
    root += Clip("ArrowG1", 90, 380) + Clip("ArrowH1", 930, 300);
    // Its ten entries lie in two rows, both inside the search bar's window (the rows start a few
    // pixels above the list's place).
    root += Clip("List", 157, 705);
    root += CommonClips(root);

    std::string variables = AreaRecords(std::begin(kG2Areas), std::end(kG2Areas));
    variables += ItemRecords();
    // The search's list names its things as their pictures do.
    variables += SceneTexts({{"LocationStartHint", "A cenote: deep water in a cave."},
                             kCantUseWords,
                             {"Elem1", "Skull"},
                             {"Elem2", "Bone"},
                             {"Elem3", "Torch"},
                             {"Elem4", "Cup"},
                             {"Elem5", "Coin"},
                             {"Elem6", "Ring"},
                             {"Elem7", "Knife"},
                             {"Elem8", "Jug"},
                             {"Elem9", "Shell"},
                             {"Elem10", "Pipe"},
                             {"MacheteRockWarning", "The machete does nothing to the rock."},
                             {"RopeRockWarning", "The rope alone will not move the rock."},
                             {"FigureRockWarning", "The figure does nothing to the rock."},
                             {"CrankRockWarning", "The crank does nothing to the rock."},
                             {"RockMovedHint", "The lever is wedged under the rock. Push the lever."},
                             {"PlanksHint2", "The rock is gone. A rope could bind these planks."},
                             {"MachetePlanksWarning", "The machete would split the planks."},
                             {"WaterHint2", "The raft could go on the water now."},
                             {"RaftOnWaterUseHint", "The raft floats. Climb aboard."},
                             {"ColumnHitWarning", "The column is solid stone."},
                             {"Observation2", "The statue faces the tunnel."},
                             {"ChildrenTrace", "Small footprints by the water."}});
    // The rock slides down to the left, clear of the lever and of the way back, without turning:
    // its name and the lever's stay upright and readable.
    variables += "    <struct name=\"StoneTrans\" x=\"-100\" y=\"90\"/>\n"
                 "    <var name=\"StoneRot\" value=\"0\"/>\n"
                 "    <var name=\"StoneTime\" value=\"0.5\"/>\n"
                 "    <var name=\"LeverRot\" value=\"0\"/>\n"
                 "    <var name=\"LeverTime\" value=\"0.5\"/>\n"
                 "    <struct name=\"RaftWater\" x=\"650\" y=\"470\"/>\n"
                 "    <var name=\"RaftMoveTime\" value=\"2\"/>\n"
                 "    <var name=\"FishJumpCount\" value=\"0\"/>\n";
    return SceneFile("SceneG2", root, variables);
}

// Shown when the three figures free the rope.
std::string CriticalScene()
{
    return CriticalSceneXml("CryticMomentsG", "Rope", "CRIT_MOM_ROPE");
}

std::string Cutscene5()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cutscene name=\"Cutscene5\">\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"CUTSCENE5_BACKGROUNDCAVE\"/>\n"
           "    <image name=\"CUTSCENE5_RAFT\" positionX=\"512\" positionY=\"500\" fadeInTime=\"0.5\" "
           "time=\"2\"/>\n"
           "  </frame>\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"CUTSCENE5_TESKBOAT\"/>\n"
           "    <image name=\"CUTSCENE5_TESK\" positionX=\"300\" positionY=\"500\">\n"
           "      <move speedX=\"120\" time=\"2\"/>\n"
           "    </image>\n"
           "  </frame>\n"
           "</cutscene>\n";
}
} // namespace

std::vector<std::pair<std::string, std::string>> LocationGPropertyFiles()
{
    return {{"SceneG1.xml", SceneG1()},
            {"SceneG2.xml", SceneG2()},
            {"localized\\G1.xml",
             StringTableXml(
                 {{"G1_NOTE_OBS_1", "The paintings in the dungeon show figures offered to the stone face."},
                  {"CUTSCENE5_TEXT1", "The raft glides into the dark tunnel."},
                  {"CUTSCENE5_TEXT2", "Far ahead, a light shows."}})},
            {"localized\\G2.xml",
             StringTableXml({{"G2_NOTE_OBS_1", "In the cenote a statue looks toward the tunnel."},
                             {"G2_CHILDREN_TRACE_NOTE1",
                              "Small footprints at the cenote: the children crossed the water."}})},
            {"CryticMoments\\G.xml", CriticalScene()},
            {"Cutscenes\\Cutscene5.xml", Cutscene5()}};
}

bool LocationGPictureSize(const std::string& name, int& width, int& height)
{
    const struct
    {
        const char* name;
        int width;
        int height;
    } sizes[] = {
        {"IMAGE_SCENE_DUNGEON", 1024, 768},        {"IMAGE_SCENE_CENOTE", 1024, 768},
        {"CUTSCENE5_BACKGROUNDCAVE", 1024, 768},   {"CUTSCENE5_TESKBOAT", 1024, 768},
        {"IMAGE_DUNGEON_RIDDLE", 110, 30},         {"IMAGE_DUNGEON_HEAD_EYES_ON", 240, 60},
        {"IMAGE_DUNGEON_HEAD_TEETH", 200, 30},     {"IMAGE_SCENE_MG_CIRCLE_BIRD", 32, 32},
        {"IMAGE_SCENE_MG_HOLE_CLOSER", 90, 24},    {"IMAGE_DUNGEON_WHEEL_ON", 80, 70},
        {"IMAGE_DUNGEON_WHEEL", 80, 70},           {"IMAGE_DUNGEON_STONE", 100, 70},
        {"IMAGE_DUNGEON_LEVER_OK", 70, 70},        {"IMAGE_DUNGEON_STAL_SHADOW", 100, 44},
        {"IMAGE_DUNGEON_PLANKS", 160, 50},         {"IMAGE_DUNGEON_RAFT", 160, 50},
        {"IMAGE_DUNGEON_RAFT_ON_WATER", 160, 50},  {"IMAGE_DUNGEON_RAFT_WATER", 180, 20},
    };
    for (const auto& size : sizes)
        if (name == size.name)
        {
            width = size.width;
            height = size.height;
            return true;
        }
    return false;
}

namespace
{
// The pictures of the location's own resources that show a thing to click, with the thing's words.
constexpr TextWords kThingLooks[] = {{"IMAGE_DUNGEON_WHEEL", "Wheel"},
                                     {"IMAGE_DUNGEON_STONE", "Heavy rock"},
                                     {"IMAGE_DUNGEON_LEVER_OK", "Lever"},
                                     {"IMAGE_DUNGEON_PLANKS", "Planks"},
                                     {"IMAGE_DUNGEON_RAFT", "Raft"}};
} // namespace

bool LocationGPictureKind(const std::string& name, PictureKind& kind)
{
    if (!ListsWordsOf(kThingLooks, name))
        return false;
    kind = PictureKind::Object;
    return true;
}

bool LocationGPictureLabel(const std::string& name, std::string& label)
{
    if (FindWordsOf(kThingLooks, name, label))
        return true;
    // The mark left where the rock lay once the lever has pushed it aside: scenery, which says
    // what it is.
    if (name != "IMAGE_DUNGEON_STAL_SHADOW")
        return false;
    label = "Where the rock lay";
    return true;
}

std::vector<LocationObjectPicture> LocationGPictures()
{
    std::vector<LocationObjectPicture> pictures;
    for (const auto& [first, last] : {std::make_pair(std::begin(kG1Areas), std::end(kG1Areas)),
                                      std::make_pair(std::begin(kG2Areas), std::end(kG2Areas))})
        for (const Area* area = first; area != last; ++area)
            if (DrawsOwnPicture(*area))
                pictures.push_back({area->picture, area->label, area->width, area->height,
                                    area->exit ? LocationObjectPicture::Exit : LocationObjectPicture::Thing});
    pictures.push_back({"IMAGE_SAMPLE_G_POINTER", "Play", 48, 48, LocationObjectPicture::Exit});
    pictures.push_back({"IMAGE_SAMPLE_G_ARROW", "Go", 48, 32, LocationObjectPicture::Exit});
    for (const ItemPicture& item : kItems)
        pictures.push_back({item.id, item.label, item.width, item.height, LocationObjectPicture::Item});
    return pictures;
}

std::string LocationGParticleResources(const std::string& particleFile)
{
    std::string xml;
    for (const char* id : kParticles)
        xml += "    <Particle id=\"" + std::string(id) + "\" path=\"" + particleFile + "\"/>\n";
    return xml;
}
