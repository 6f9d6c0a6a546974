#include "BData.h"

#include "HoSceneData.h"
#include "SceneXml.h"

#include <iterator>

namespace
{
// One clickable area of the entrance: its clip under "_root", where it is, its description record,
// the click text the record gives it, whether a picture of its own marks it (the statue and the
// trunk show pictures of the group instead) and the hover text the record gives it, if any.
struct Area
{
    const char* name;
    const char* record;
    int x;
    int y;
    int width;
    int height;
    const char* hint;
    bool picture;
    const char* context = nullptr;
};

// Laid out so that no two areas overlap and each is large enough to show its name: the gate in the
// middle, the snakes on either side with their eye sockets above them and their stone places and
// signs below, the wall's hiding place on the left, the trunk on the right, the statue and the
// trace along the bottom, all clear of the HUD.
// The gate's area holds the gate's stone above its door, and each snake's the eye sockets above
// it: a click on the stone is one on the gate, and one on a socket that its snake has not opened
// yet (the socket's own area comes with the opening, over the snake's) is one on the snake.
const Area kAreas[] = {
    {"GateButt", "GateButtDef", 512, 205, 200, 290, "The temple gate.", true},
    // A snake that has opened its eye sockets no longer reacts to a click; pointed at, it still
    // says what it is.
    {"Snake_1", "Snake1Def", 250, 235, 140, 230, "A stone snake. Its eye socket is shut.", true, "A stone snake."},
    {"Snake_2", "Snake2Def", 769, 235, 234, 230, "A stone snake. Its eye sockets are shut.", true, "A stone snake."},
    {"Tooth_Place", "ToothPlaceDef", 250, 395, 120, 50, "A gap in the snake's jaw.", true},
    {"Scale", "ScaleDef", 774, 395, 120, 50, "A missing scale.", true},
    // The wall's own picture lies under its loose stone's: it shows once the rock blows the
    // stone away, the hiding place opened.
    {"StoneLocker", "StoneLockerDef", 90, 300, 110, 80, "A loose stone in the wall.", true},
    {"ChildrenTrace", "ChildrenTraceDef", 512, 620, 160, 44, "Something on the ground.", true},
    {"UseTrunk_ShowOrCrystal", "TrunkDef", 945, 330, 110, 120, "A hollow tree trunk.", false},
    {"UseStatue_ShowTooth", "SmallStatDef", 330, 540, 90, 90, "A small statue.", false},
    // The sockets (and the glows over them) are larger than the crystals they hold, so a glow's
    // rim lies round its crystal and not across the crystal's name. Each shows its empty socket,
    // as large as a crystal: a crystal set in hides the socket's name whole.
    {"Eye_Green", "EyeGDef", 120, 150, 116, 60, "An eye socket.", true},
    {"Eye_Blue", "EyeBDef", 250, 150, 116, 60, "An eye socket.", true},
    {"Eye_Orange", "EyeODef", 704, 150, 116, 60, "An eye socket.", true},
    {"Eye_White", "EyeWDef", 834, 150, 116, 60, "An eye socket.", true},
    {"StoneSymbol_1", "", 170, 470, 64, 40, "", false},
    {"StoneSymbol_2", "", 330, 470, 64, 40, "", false},
    {"StoneSymbol_3", "StoneSymbol3Def", 694, 470, 64, 40, "A sign.", false},
    {"StoneSymbol_4", "StoneSymbol4Def", 854, 470, 64, 40, "A sign.", false},
};

// The crystals, stones and tools: where they lie (the three the script makes appear at their
// object's place, the green one in its socket), their pictures and description records.
struct ItemPlace
{
    const char* name;
    const char* lay;
    const char* icon;
    const char* tex;
    int x;
    int y;
    // What it is, in one short line: its words in the scene, in the inventory and in the hand.
    const char* words;
    // What its pictures show: the thing, not the end of their ids.
    const char* label;
};

const ItemPlace kItems[] = {
    {"BlCrys", "IMAGE_ENTERANCE_CRISTAL_BLUE", "IMAGE_ENTERANCE_CRISTAL_BLUE_ICON",
     "IMAGE_ENTERANCE_CRISTAL_BLUE_INVTR", 600, 560, "A blue crystal.", "Blue crystal"},
    {"StoneL", "IMAGE_ENTERANCE_SCALE", "IMAGE_ENTERANCE_SCALE_ICON", "IMAGE_ENTERANCE_SCALE", 730, 560,
     "A stone scale, like a snake's.", "Scale"},
    {"Rock", "IMAGE_ENTERANCE_ROCK", "IMAGE_ENTERANCE_ROCK_ICON", "IMAGE_ENTERANCE_ROCK", 130, 560,
     "A heavy rock.", "Rock"},
    {"Stick", "IMAGE_ENTERANCE_STICK", "IMAGE_ENTERANCE_STICK_ICON", "IMAGE_ENTERANCE_STICK", 855, 560,
     "A long, straight stick.", "Stick"},
    {"StoneK", "IMAGE_ENTERANCE_TOOTH", "IMAGE_ENTERANCE_TOOTH_ICON", "IMAGE_ENTERANCE_TOOTH", 460, 560,
     "A stone tooth, like a snake's fang.", "Tooth"},
    {"GreenCrys", "IMAGE_ENTERANCE_CRISTAL_GREEN", "IMAGE_ENTERANCE_CRISTAL_GREEN_ICON",
     "IMAGE_ENTERANCE_CRISTAL_GREEN_INVTR", 0, 0, "A green crystal.", "Green crystal"},
    {"OrCrys", "IMAGE_ENTERANCE_CRISTAL_ORANGE", "IMAGE_ENTERANCE_CRISTAL_ORANGE_ICON",
     "IMAGE_ENTERANCE_CRISTAL_ORANGE_INVTR", 0, 0, "An orange crystal.", "Orange crystal"},
    {"WhCrys", "IMAGE_ENTERANCE_CRISTAL_WHITE", "IMAGE_ENTERANCE_CRISTAL_WHITE_ICON",
     "IMAGE_ENTERANCE_CRISTAL_WHITE_INVTR", 0, 0, "A white crystal.", "White crystal"},
};

// The scene's texts: the refusal, the comments and the tutorial's prompt the handlers show, and
// the start hint that greets a player and names the place.
const TextWords kSceneTexts[] = {
    kCantUseWords,
    {"LocationStartHint", "The temple entrance: find a way through the gate."},
    {"Holehint2", "A hollow in the wall. Something white glints deep inside, out of a hand's reach."},
    {"CristalsIncorect", "The crystals are not in their right places."},
    {"ChildrenTrace", "Small footprints by the gate."},
    {"TutorialHint6", "Your find is in the notebook. Open it to read it."},
};

std::string Picture(const std::string& id)
{
    return "<Image name=\"picture\" Path=\"" + id + "\"/>";
}

std::string Clip(const std::string& name, int x, int y, const std::string& content = "")
{
    return "<clip name=\"" + name + "\" transx=\"" + std::to_string(x) + "\" transy=\"" + std::to_string(y) +
           "\">" + content + "</clip>";
}

// An image clip the script shows or hides: its picture as the clip's own image.
std::string ImageClip(const std::string& name, int x, int y, const std::string& id, bool visible)
{
    return "<ImageEx name=\"" + name + "\" Path=\"" + id + "\" transx=\"" + std::to_string(x) + "\" transy=\"" +
           std::to_string(y) + "\" visible=\"" + (visible ? "1" : "0") + "\"/>";
}

// A glow that waits, finished and dark, until the script starts it: then it fades in and stays.
std::string Glow(const std::string& name, int x, int y, const std::string& id)
{
    return "<InfFader name=\"" + name + "\" Path=\"" + id + "\" transx=\"" + std::to_string(x) +
           "\" transy=\"" + std::to_string(y) +
           "\" visible=\"1\" Paused=\"1\" bFadeInFirst=\"1\" Looping=\"0\" Cycles=\"1\" fFadeInTime=\"0.5\" "
           "fFadeOutTime=\"0.5\" fWaitTimeHigh=\"1000000\" fMinFade=\"0\" fMaxFade=\"1\"/>";
}

const Area& AreaNamed(const std::string& name)
{
    for (const Area& area : kAreas)
        if (name == area.name)
            return area;
    return kAreas[0];
}

std::string ObjectPictureId(const std::string& object)
{
    return "IMAGE_SAMPLE_B_" + object;
}

std::string EntranceScene()
{
    std::string library;
    for (int d = 0; d < 4; ++d)
        library += "    <clip name=\"Minigame" + std::to_string(d) + "\">" +
                   Picture("IMAGE_SCENE_ENTERANCE_SLIDERS") + "</clip>\n";
    library += "    <clip name=\"ArrowL\">" + Picture("IMAGE_SCENE_ENTERANCE_TUNNEL") + "</clip>\n";

    std::string root = "    " + Clip("Background", 512, 384, Picture("IMAGE_SCENE_ENTERANCE_LAYER02")) + "\n";
    // The lock of sliding blocks below the door.
    root += "    " + Clip("sliders", 512, 395, Picture("IMAGE_SCENE_ENTERANCE_SLIDERS")) + "\n";
    for (const Area& area : kAreas)
        root += "    " + Clip(area.name, area.x, area.y, area.picture ? Picture(ObjectPictureId(area.name)) : "") +
                "\n";
    // The gate's stone above its door, over the top of the gate's area, with the glow the four
    // crystals light.
    root += "    <clip name=\"Gate\" transx=\"512\" transy=\"110\">" + Picture("IMAGE_SCENE_ENTERANCE_GATE") +
            Glow("GateGlow", 0, 0, "IMAGE_SCENE_ENTERANCE_GATE_GLOW") + "</clip>\n";
    // What the statue, the trunk and the wall show, over their areas.
    const Area& statue = AreaNamed("UseStatue_ShowTooth");
    const Area& trunk = AreaNamed("UseTrunk_ShowOrCrystal");
    const Area& wall = AreaNamed("StoneLocker");
    const Area& trace = AreaNamed("ChildrenTrace");
    root += "    " + Clip("Statue", statue.x, statue.y, Picture("IMAGE_ENTERANCE_STATUE")) + "\n";
    root += "    " + ImageClip("TreeTrunk_1", trunk.x, trunk.y, "IMAGE_ENTERANCE_TREETRUNK_1", true) + "\n";
    root += "    " + ImageClip("TreeTrunk_2", trunk.x, trunk.y, "IMAGE_ENTERANCE_TREETRUNK_2", false) + "\n";
    root += "    " + ImageClip("Temple_Hole", wall.x, wall.y, "IMAGE_ENTERANCE_TEMPLE_HOLE", true) + "\n";
    root += "    " + Glow("ChildrenTraceImg", trace.x, trace.y, "IMAGE_SCENE_ENTERANCE_CHILDREN_TRACE") + "\n";
    // The snakes: the glows a click flashes, what their stones show, their blinking eyes and the
    // signs each opening reveals.
    const Area& tooth = AreaNamed("Tooth_Place");
    const Area& scale = AreaNamed("Scale");
    root += "    " + Glow("ToothGlow", tooth.x, tooth.y, "IMAGE_ENTERANCE_TOOTH_GLOW") + "\n";
    root += "    " + Glow("ScaleGlow", scale.x, scale.y, "IMAGE_ENTERANCE_SCALE_GLOW") + "\n";
    root += "    " + ImageClip("SnakeToothOK", tooth.x, tooth.y, "IMAGE_ENTERANCE_TOOTH_SNAKE", false) + "\n";
    root += "    " + ImageClip("SnakeScaleOK", scale.x, scale.y, "IMAGE_ENTERANCE_SCALE_SNAKE", false) + "\n";
    // The blinking eyes between the sockets and the snake's name.
    root += "    " + Clip("Snake_1_Eyes_Fader", 250, 192) + Clip("Snake_2_Eyes_Fader", 774, 192) + "\n";
    for (int n = 1; n <= 4; ++n)
    {
        const Area& symbol = AreaNamed("StoneSymbol_" + std::to_string(n));
        root += "    " +
                ImageClip("Sign_Pole_" + std::to_string(n), symbol.x, symbol.y,
                          "IMAGE_ENTERANCE_SIGN_POLE_" + std::to_string(n), false) +
                Clip("Sign_Particle_" + std::to_string(n), symbol.x, symbol.y) + "\n";
    }
    for (const auto& [glow, socket] : {std::pair<const char*, const char*>{"EyeBGlow", "Eye_Blue"},
                                       {"EyeGGlow", "Eye_Green"},
                                       {"EyeOGlow", "Eye_Orange"},
                                       {"EyeWGlow", "Eye_White"}})
    {
        const Area& area = AreaNamed(socket);
        root += "    " + Glow(glow, area.x, area.y, "IMAGE_ENTERANCE_CRYS_GLOW") + "\n";
    }
    // Every item's clip, which draws it while it lies in the scene: where it lies before it is
    // picked up, or at the origin for those the script puts at their object's place (the item is
    // drawn at its own position), the machete brought from the camp among them.
    for (const ItemPlace& item : kItems)
        root += "    " + Clip(item.name, item.x, item.y) + "\n";
    root += "    " + Clip("Machete", 0, 0) + "\n";
    // The gate's minigame pointer and its arrow to the next location, on the gate.
    root += "    " + Clip("GateMinigamepointer", 512, 260) + Clip("MacroC", 512, 260) + "\n";
    root += "    <clip name=\"FlyingBat\"/><clip name=\"EnteranceGameItems\"/><clip name=\"Menu\"/>\n";
    // The inventory takes the place of the root's child "Inventory" (the set-up names it by the
    // path "_root.EnteranceGameInventory", whose parent is the root). The item in the hand over
    // everything, the HUD and the inventory too.
    root += "    " + Clip("EnteranceGameInventory", 152, 704) + Clip("Inventory", 152, 704) +
            "<clip name=\"Picked\"/>\n";

    std::string variables;
    for (const Area& area : kAreas)
        if (area.record[0] != '\0')
            variables += "    <struct name=\"" + std::string(area.record) + "\" Width=\"" +
                         std::to_string(area.width) + "\" Height=\"" + std::to_string(area.height) +
                         "\" Hint=\"" + area.hint + "\"" +
                         (area.context != nullptr ? " Context=\"" + std::string(area.context) + "\"" : "") + "/>\n";
    for (const ItemPlace& item : kItems)
        variables += "    <struct name=\"" + std::string(item.name) + "Def\" Tex=\"" + item.tex + "\" Icon=\"" +
                     item.icon + "\" Lay=\"" + item.lay + "\" Hint=\"" + item.words + "\"/>\n";
    variables += "    <struct name=\"MacheteDef\" Tex=\"IMAGE_CAMP_MACHETE\" Icon=\"IMAGE_CAMP_MACHETE\" "
                 "Lay=\"IMAGE_CAMP_MACHETE\" Hint=\"" +
                 std::string(kMacheteWords) + "\"/>\n";
    variables += SceneTexts(kSceneTexts);

    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"SceneB\">\n  <library>\n" + library +
           "  </library>\n  <root>\n" + root + "  </root>\n  <variables>\n" + variables +
           "  </variables>\n</scene>\n";
}

// The search behind the gate: six things to find, two snakes under one text.
const std::vector<HoSceneElement> kElements = {
    {"Bird", "Bird", "IMAGE_MBHO_BIRD_1", 180, 200},    {"Eye", "Eye", "IMAGE_MBHO_EYE_1", 760, 280},
    {"Moon", "Moon", "IMAGE_MBHO_MOON_1", 620, 120},    {"Snake", "Snake", "IMAGE_MBHO_SNAKE_1", 300, 500},
    {"Snake", "Snake", "IMAGE_MBHO_SNAKE_2", 840, 540}, {"Feather", "Feather", "IMAGE_MBHO_BIRD_2", 460, 380}};

// The location's strings: the trace's note, the open gate's hover text, and the help hint about
// the compass as the camp's table words it (a game resumed at the entrance has not read the
// camp's table).
std::string Strings()
{
    return StringTableXml(
        {{"B_S_CHILDREN_TRACE_NOTE", "Small footprints at the temple gate: the children went inside."},
         {"B_ENTER", "Enter the temple"},
         {"A_TUTORIAL_HINT_10", "Stuck? The compass shows a hint."}});
}

// Shown when the fourth crystal is in: the shining gate, over the gate.
std::string CriticalScene()
{
    const Area& gate = AreaNamed("GateButt");
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"CryticMomentsB\">\n  <root>\n    " +
           Clip("Gate", gate.x, gate.y, Picture("CRIT_MOM_SHINY_GATE")) +
           "\n  </root>\n  <variables>\n    <var name=\"DisplayTime\" value=\"5\"/>\n"
           "  </variables>\n</scene>\n";
}

std::string SecondCutscene()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cutscene name=\"Cutscene2\">\n"
           "  <frame time=\"3\">\n"
           "    <image name=\"CUTSCENE2_BACKGROUND\"/>\n"
           "    <image name=\"CUTSCENE2_GATE\" positionX=\"412\" positionY=\"200\" "
           "fadeInTime=\"0.5\" time=\"2\" fadeOutTime=\"0.5\"/>\n"
           "  </frame>\n"
           "  <frame time=\"3\">\n"
           "    <image name=\"CUTSCENE2_PIRAMIDE\"/>\n"
           "    <image name=\"CUTSCENE2_TESK\" positionX=\"100\" positionY=\"400\">\n"
           "      <move speedX=\"100\" speedY=\"0\" time=\"3\"/>\n"
           "    </image>\n"
           "  </frame>\n"
           "</cutscene>\n";
}
} // namespace

std::vector<std::pair<std::string, std::string>> EntrancePropertyFiles()
{
    return {{"SceneB.xml", EntranceScene()},
            {"SceneB_HO.xml", HoSceneXml("SceneB_HO", "IMAGE_MBHO_BACKGROUND", kElements, {"FlyingBat"})},
            {"localized\\B.xml", Strings()},
            {"CryticMoments\\B.xml", CriticalScene()},
            {"Cutscenes\\Cutscene2.xml", SecondCutscene()}};
}

bool EntrancePictureLabel(const std::string& name, std::string& label)
{
    for (const ItemPlace& item : kItems)
        if (name == item.lay || name == item.icon || name == item.tex)
        {
            label = item.label;
            return true;
        }
    return HoElementPictureLabel(kElements, name, label);
}

bool EntrancePictureSize(const std::string& name, int& width, int& height)
{
    if (name == "IMAGE_SCENE_ENTERANCE_LAYER02" || name == "IMAGE_MBHO_BACKGROUND" ||
        name == "CUTSCENE2_BACKGROUND" || name == "CUTSCENE2_PIRAMIDE")
    {
        width = 1024;
        height = 768;
        return true;
    }
    // Each over the area it shows or lights.
    const std::pair<const char*, const char*> overAreas[] = {
        {"IMAGE_ENTERANCE_STATUE", "UseStatue_ShowTooth"},
        {"IMAGE_ENTERANCE_TREETRUNK_1", "UseTrunk_ShowOrCrystal"},
        {"IMAGE_ENTERANCE_TREETRUNK_2", "UseTrunk_ShowOrCrystal"},
        {"IMAGE_ENTERANCE_TEMPLE_HOLE", "StoneLocker"},
        {"IMAGE_SCENE_ENTERANCE_CHILDREN_TRACE", "ChildrenTrace"},
        {"IMAGE_ENTERANCE_TOOTH_GLOW", "Tooth_Place"},
        {"IMAGE_ENTERANCE_SCALE_GLOW", "Scale"},
        {"IMAGE_ENTERANCE_TOOTH_SNAKE", "Tooth_Place"},
        {"IMAGE_ENTERANCE_SCALE_SNAKE", "Scale"},
        {"IMAGE_ENTERANCE_CRYS_GLOW", "Eye_Blue"},
        {"IMAGE_ENTERANCE_SIGN_POLE_1", "StoneSymbol_1"},
        {"IMAGE_ENTERANCE_SIGN_POLE_2", "StoneSymbol_2"},
        {"IMAGE_ENTERANCE_SIGN_POLE_3", "StoneSymbol_3"},
        {"IMAGE_ENTERANCE_SIGN_POLE_4", "StoneSymbol_4"},
    };
    for (const auto& [picture, area] : overAreas)
        if (name == picture)
        {
            const Area& over = AreaNamed(area);
            width = over.width;
            height = over.height;
            return true;
        }
    // The items: small enough to lie apart in the scene and to fit an inventory cell as icons.
    for (const ItemPlace& item : kItems)
        if (name == item.lay || name == item.icon || name == item.tex)
        {
            const bool icon = name == item.icon;
            width = icon ? 56 : 100;
            height = 44;
            return true;
        }
    // The gate's stone and its glow, the lock, the blinking eyes and the shining gate.
    struct FixedSize
    {
        const char* name;
        int width;
        int height;
    };
    constexpr FixedSize kFixedSizes[] = {{"IMAGE_SCENE_ENTERANCE_GATE", 200, 90},
                                         {"IMAGE_SCENE_ENTERANCE_GATE_GLOW", 200, 90},
                                         {"IMAGE_SCENE_ENTERANCE_SLIDERS", 160, 40},
                                         {"IMAGE_ENTERANCE_SNAKE_1_EYES_ON", 100, 30},
                                         {"IMAGE_ENTERANCE_SNAKE_2_EYES_ON", 100, 30},
                                         {"CRIT_MOM_SHINY_GATE", 200, 290}};
    for (const FixedSize& fixed : kFixedSizes)
        if (name == fixed.name)
        {
            width = fixed.width;
            height = fixed.height;
            return true;
        }
    return false;
}

namespace
{
// An eye socket's area (its name begins so).
bool IsEyeSocket(const Area& area)
{
    return std::string(area.name).rfind("Eye_", 0) == 0;
}
} // namespace

std::vector<EntranceObjectPicture> EntranceObjectPictures()
{
    // A socket's picture is a crystal's size, the crystals' laid pictures all one size.
    int crystalWidth = 0;
    int crystalHeight = 0;
    EntrancePictureSize(kItems[0].lay, crystalWidth, crystalHeight);
    std::vector<EntranceObjectPicture> pictures;
    for (const Area& area : kAreas)
        if (area.picture)
            pictures.push_back({ObjectPictureId(area.name), area.name, IsEyeSocket(area) ? crystalWidth : area.width,
                                IsEyeSocket(area) ? crystalHeight : area.height,
                                std::string(area.name) == "GateButt"});
    return pictures;
}

bool EntrancePictureKind(const std::string& name, PictureKind& kind)
{
    for (const ItemPlace& item : kItems)
        if (name == item.lay || name == item.tex)
        {
            kind = PictureKind::Item;
            return true;
        }
    const char* const overObjects[] = {"IMAGE_ENTERANCE_STATUE",      "IMAGE_ENTERANCE_TREETRUNK_1",
                                       "IMAGE_ENTERANCE_TEMPLE_HOLE", "IMAGE_ENTERANCE_SIGN_POLE_1",
                                       "IMAGE_ENTERANCE_SIGN_POLE_2", "IMAGE_ENTERANCE_SIGN_POLE_3",
                                       "IMAGE_ENTERANCE_SIGN_POLE_4"};
    for (const char* picture : overObjects)
        if (name == picture)
        {
            kind = PictureKind::Object;
            return true;
        }
    // What the tooth and the scale show set in their snakes and the trunk once split open: each
    // shows over a place that takes no click any more.
    for (const char* picture : {"IMAGE_ENTERANCE_TOOTH_SNAKE", "IMAGE_ENTERANCE_SCALE_SNAKE", "IMAGE_ENTERANCE_TREETRUNK_2"})
        if (name == picture)
        {
            kind = PictureKind::Scenery;
            return true;
        }
    // The search's things to find.
    if (IsHoElementPicture(kElements, name))
    {
        kind = PictureKind::Object;
        return true;
    }
    return false;
}
