#include "DData.h"

#include "SceneArea.h"
#include "SceneXml.h"

#include <initializer_list>
#include <set>
#include <string>

namespace
{
// The hall: the ways to D2 and D3 at the sides, the gate with the exit at the top, the fire's
// eight slots on the left, the wheel board (its label strip, four axes, four circles and the
// central circle) on the right; nothing overlaps and all is clear of the HUD.
const SceneArea kD1Areas[] = {
    {"Exit", "ExitDef", 512, 170, 140, 120, true},
    {"D1GotoD2", "D1GotoD2Def", 60, 300, 80, 160, true},
    {"D1GotoD3", "D1GotoD3Def", 964, 300, 80, 160, true},
    {"Table", "TableDef", 735, 300, 280, 40, false},
    {"Fire1", "FireSlotDef", 160, 330, 56, 40, false},
    {"Fire2", "FireSlotDef", 230, 330, 56, 40, false},
    {"Fire3", "FireSlotDef", 300, 330, 56, 40, false},
    {"Fire4", "FireSlotDef", 370, 330, 56, 40, false},
    {"Fire5", "FireSlotDef", 160, 390, 56, 40, false},
    {"Fire6", "FireSlotDef", 230, 390, 56, 40, false},
    {"Fire7", "FireSlotDef", 300, 390, 56, 40, false},
    {"Fire8", "FireSlotDef", 370, 390, 56, 40, false},
    {"Circle", "CircleDef", 630, 440, 64, 40, false},
    {"Circle2", "CircleDef", 700, 440, 64, 40, false},
    {"Circle3", "FrontCircleDef", 770, 440, 64, 40, false},
    {"Circle4", "FrontCircleDef", 840, 440, 64, 40, false},
    {"CentralCircle", "CentralCircleDef", 735, 510, 120, 50, false},
    {"Scratch", "ScratchDef", 720, 170, 90, 40, false},
    {"Axis1", "SmallAxisDef", 630, 370, 56, 50, false},
    {"Axis2", "AxisDef", 700, 370, 56, 50, false},
    {"Axis3", "AxisDef", 770, 370, 56, 50, false},
    {"Axis4", "AxisDef", 840, 370, 56, 50, false},
};

// The chamber of the masks: five masks in a row, the reliefs above them between the two stony
// plates, the skeleton below on the left and the two cubbies behind the doors in the middle.
const SceneArea kD2Areas[] = {
    {"D2GotoD1", "D2GotoD1Def", 60, 300, 80, 160, true},
    {"Skeleton", "SkeletonDef", 200, 480, 140, 80, false},
    {"Reliefs", "ReliefsDef", 512, 80, 300, 50, false},
    {"StonyPlate1", "StonyPlateDef", 300, 170, 100, 50, false},
    {"StonyPlate2", "StonyPlateDef", 724, 170, 100, 50, false},
    {"Face1", "FaceNormalDef", 220, 300, 110, 80, false},
    {"Face3", "FaceNormalDef", 512, 300, 110, 80, false},
    {"Face5", "FaceNormalDef", 804, 300, 110, 80, false},
    {"Face2", "Face2Def", 366, 300, 110, 80, false},
    {"Face4", "Face1Def", 658, 300, 110, 80, false},
    {"Cuby1", "CubyDef", 430, 480, 100, 80, false},
    {"Cuby2", "CubyDef", 594, 480, 100, 80, false},
};

// The room of the paintings: four paintings along the top, the cubby under them, the ten
// buttons of its panel in two rows, the doors of the hidden place on the right.
const SceneArea kD3Areas[] = {
    {"D3GotoD1", "D3GotoD1Def", 60, 300, 80, 160, true},
    {"Paintings1", "PaintingsDef", 220, 120, 150, 90, false},
    {"Paintings2", "PaintingsDef", 420, 120, 150, 90, false},
    {"Paintings3", "PaintingsDef", 620, 120, 150, 90, false},
    {"Paintings4", "PaintingsDef", 820, 120, 150, 90, false},
    {"Cubby", "CubbyDef", 512, 300, 160, 70, false},
};

constexpr int kButtonWidth = 70;
constexpr int kButtonHeight = 56;
constexpr int kButtonsLeft = 300;
constexpr int kButtonsStep = 100;
constexpr int kButtonsTop = 430;
constexpr int kButtonsRowStep = 90;

// The items: each picture serves as the item's texture, icon and lying picture; each fits an
// inventory cell (60 x 48), so cells side by side do not overlap and the strip holds them whole.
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
    {"RubyDef", "IMAGE_SAMPLE_D_RUBY", "Ruby", 48, 28, "A red ruby."},
    {"Ruby2Def", "IMAGE_SAMPLE_D_RUBY", "Ruby", 48, 28, "A red ruby."},
    {"Ruby3Def", "IMAGE_SAMPLE_D_RUBY", "Ruby", 48, 28, "A red ruby."},
    {"BlackRubyDef", "IMAGE_SAMPLE_D_BLACK_RUBY", "Black ruby", 48, 44, "A black ruby."},
    {"WheelDef", "IMAGE_SAMPLE_D_WHEEL", "Wheel", 48, 48, "A small stone wheel."},
    {"MacheteDef", "IMAGE_SAMPLE_D_MACHETE", "Machete", 56, 28, kMacheteWords},
};

std::string ObjectPictureId(const std::string& object)
{
    return "IMAGE_SAMPLE_D_" + object;
}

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

// An image node that a handler shows or hides (hidden at first unless said).
std::string Node(const std::string& name, const std::string& id, int x = 0, int y = 0, bool visible = false)
{
    return "<ImageEx name=\"" + name + "\" Path=\"" + id + "\" transx=\"" + Num(x) + "\" transy=\"" + Num(y) +
           "\" visible=\"" + (visible ? "1" : "0") + "\"/>";
}

// A fader that a handler turns on: it fades in and stays.
std::string ShownFader(const std::string& name, const std::string& id, int x, int y)
{
    return "    <InfFader name=\"" + name + "\" Path=\"" + id + "\" transx=\"" + Num(x) + "\" transy=\"" + Num(y) +
           "\" visible=\"0\" bFadeInFirst=\"1\" Looping=\"0\" Cycles=\"0\" fFadeInTime=\"0.5\" "
           "fFadeOutTime=\"0.5\"/>\n";
}

std::string Library()
{
    std::string library;
    for (int d = 0; d < 4; ++d)
        library += "    <clip name=\"Minigame" + Num(d) + "\">" + Picture("IMAGE_SAMPLE_D_POINTER") + "</clip>\n";
    library += "    <clip name=\"Arrow\">" + Picture("IMAGE_SAMPLE_D_ARROW") + "</clip>\n";
    library += "    <clip name=\"ArrowL\">" + Picture("IMAGE_SAMPLE_D_ARROW") + "</clip>\n";
    return library;
}

// The items a player brings into the location or gets there; each needs a root clip in every scene.
const std::initializer_list<const char*> kCarriedItems = {"Machete", "Ruby", "BlackRuby", "Wheel"};

// The clips every scene has: the HUD, the items, the held item, the bat, the inventory.
std::string CommonClips(const std::string& root)
{
    // The item in the hand over everything, the HUD and the inventory too.
    return CarriedItemClips(root, kCarriedItems) +
           "    <clip name=\"Items\"/><clip name=\"Bat\"/><clip name=\"Menu\"/>\n" + Clip("Inventory", 152, 704) +
           "    <clip name=\"Picked\"/>\n";
}

// The rubies in the masks' eye sockets lie in the masks' top band (a mask is 80 pixels high, its
// name across its middle from 15 pixels above its centre): one line of the least letters high,
// their middle 28 pixels above the mask's centre.
constexpr int kEyeWidth = 48;
constexpr int kEyeHeight = 23;
constexpr int kEyeY = -28;

// The way back from the masks closes while a red ruby is turned away and until it lies back in
// its place: it draws no picture of its own, which would show while it is closed; its arrow
// "ArrowD1", inside its area, shows it while it is open.
bool DrawsOwnPicture(const SceneArea& area)
{
    return std::string(area.name) != "D2GotoD1";
}

// Drawn as scenery, so that asleep they do not read as things to click: the four paintings of D3,
// which the panel's opening puts to sleep for good (before, a click on one still answers with its
// words); D1's rings behind axles 2 to 4, which wake only once a wheel sits on their axle. (D2's two
// cubbies, which open the minigames, are things to click: the doors hide them until the masks
// open them.)
bool DrawnAsScenery(const SceneArea& area)
{
    const std::string name = area.name;
    return name.rfind("Paintings", 0) == 0 || name == "Circle2" || name == "Circle3" || name == "Circle4";
}

// The areas' clips, each showing its picture; the fire slots also hold their ruby nodes. The
// masks with eye sockets are written by their scene.
std::string AreaClips(const SceneArea* first, const SceneArea* last)
{
    std::string clips;
    for (const SceneArea* area = first; area != last; ++area)
    {
        const std::string name = area->name;
        if (name == "Face2" || name == "Face4")
            continue;
        std::string content = DrawsOwnPicture(*area) ? Picture(ObjectPictureId(area->name)) : std::string();
        if (name.rfind("Fire", 0) == 0)
            content += Node("red", "IMAGE_SAMPLE_D_RUBY") + Node("black", "IMAGE_SAMPLE_D_BLACK_RUBY");
        clips += Clip(area->name, area->x, area->y, content);
    }
    return clips;
}

// What an area's picture says in place of its name, where the name alone does not tell a player
// what matters: how many eye holes each mask has (the eyeless ones by their numbers, which alone
// tell them apart), and that the small axle carries its wheel from the start.
const TextWords kAreaLabels[] = {
    {"Face1", "Eyeless face 1"}, {"Face2", "Two-eyed face"},  {"Face3", "Eyeless face 3"},
    {"Face4", "One-eyed face"},  {"Face5", "Eyeless face 5"}, {"Axis1", "Axis 1 wheel"},
};

// The click texts of the descriptions, by record (the fire slots, rings, axles, masks and
// paintings share theirs).
const TextWords kRecordHints[] = {
    {"ExitDef", "A grille bars the way out."},
    {"D1GotoD2Def", "The way to the masks."},
    {"D1GotoD3Def", "The way to the paintings."},
    {"FireSlotDef", "A bowl of fire."},
    {"CircleDef", "A stone ring."},
    {"FrontCircleDef", "A stone ring in front."},
    {"CentralCircleDef", "The great stone ring."},
    {"ScratchDef", "Scratches on the wall."},
    {"SmallAxisDef", "A small axle. Its wheel is on it already."},
    {"AxisDef", "An axle without a wheel."},
    {"D2GotoD1Def", "Back to the hall of fire."},
    {"SkeletonDef", "An old skeleton."},
    {"ReliefsDef", "Reliefs of masks."},
    {"StonyPlateDef", "A stone plate."},
    {"FaceNormalDef", "A stone mask."},
    {"Face2Def", "A mask with two eye holes."},
    {"Face1Def", "A mask with one empty eye."},
    {"CubyDef", "A closed cubby."},
    {"D3GotoD1Def", "Back to the hall of fire."},
    {"PaintingsDef", "Old paintings of symbols."},
    {"CubbyDef", "A cubby behind a panel."},
};

// One record per description (areas that share one, as the fire slots do, read the first); the
// wheel board's is written by its scene with a hover text of its own.
std::string AreaRecords(const SceneArea* first, const SceneArea* last)
{
    std::string records;
    std::set<std::string> written = {"TableDef"};
    for (const SceneArea* area = first; area != last; ++area)
        if (written.insert(area->record).second)
            records +=
                SceneAreaRecord(area->record, area->width, area->height, WordsOf(kRecordHints, area->record));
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

std::string SceneD1()
{
    std::string root = Clip("Background", 512, 384, Picture("IMAGE_MD1_BACKGROUND"));
    root += Clip("Shadow", 620, 0, Picture("IMAGE_MD1_SHADOW"));
    root += AreaClips(std::begin(kD1Areas), std::end(kD1Areas));
    // The gate over the exit; it rises when the wheels' game is won.
    root += Clip("Gate", 512, 170, Picture("IMAGE_MD1_GRILLE"));
    for (int axis = 2; axis <= 4; ++axis)
        root += ShownFader("WheelOnBoard" + Num(axis), "IMAGE_MD1_WHEEL" + Num(axis), 560 + 70 * axis, 370);
    for (int axis = 1; axis <= 4; ++axis)
    {
        const int x = 560 + 70 * axis;
        const std::string glow = axis == 1 ? "IMAGE_MD1_WHEEL1_GLOW" : "IMAGE_MD1_WHEEL" + Num(axis) + "_GLOW";
        root += ShownFader("WheelGlow" + Num(axis), glow, x, 370);
        root += "    <InfFader name=\"WheelGlowIns" + Num(axis) + "\" Path=\"" + glow + "\" transx=\"" + Num(x) +
                "\" transy=\"370\" Paused=\"1\" bFadeInFirst=\"1\" Looping=\"0\" fFadeInTime=\"0.25\" "
                "fFadeOutTime=\"0.25\"/>\n";
    }
    // The eyes the wheels' game lights, one under the other below the HUD's menu button.
    for (int eyes = 1; eyes <= 4; ++eyes)
        root += ShownFader("Eyes" + Num(eyes), "IMAGE_MD1_HIGHLIGHTED_EYES", 885, 40 + 30 * eyes);
    root += Clip("GlowWorm", 1030, 440, Picture("IMAGE_MD1_SUN1"));
    // The rubies lie at their clips (an item's clip is named after the item, under its place).
    root += Clip("Ruby1", 160, 500, "<clip name=\"Ruby\"/>") + Clip("Ruby2", 260, 560, "<clip name=\"Ruby\"/>") +
            Clip("Ruby3", 360, 500, "<clip name=\"Ruby\"/>");
    // The way out's arrow lies on the exit below its name.
    root += Clip("MacroE", 512, 210) + Clip("ArrowD2", 60, 350) + Clip("ArrowD3", 964, 350) +
            Clip("M1", 825, 510);
    root += CommonClips(root);

    std::string variables = AreaRecords(std::begin(kD1Areas), std::end(kD1Areas));
    // The board's click text, which a click on an axis shows too; its hover text names it.
    variables += "    <struct name=\"TableDef\" Width=\"280\" Height=\"40\" "
                 "Hint=\"Four axles stand on the table, waiting for wheels.\" Context=\"Wheel table\"/>\n";
    variables += ItemRecords();
    variables += SceneTexts({{"LocationStartHint", "A hall of fire. Rubies lie on the floor."},
                             kCantUseWords,
                             {"UseMacheteFire", "The machete gets hot, nothing more."},
                             {"UseMacheteCircle", "The ring does not move."},
                             {"UseMacheteCentralCircle", "The great ring is solid stone."},
                             {"UseMacheteScratch1", "Scratching the wall shows nothing new."},
                             {"UseMacheteScratch2", "You have read these scratches already."},
                             {"UseMacheteAxis", "The axle needs a wheel, not a blade."},
                             {"UseRubyAxis", "A ruby does not fit on an axle."}});
    return SceneFile("SceneD1", root, variables);
}

std::string SceneD2()
{
    std::string root = Clip("Background", 512, 384, Picture("IMAGE_MD2_BACKGROUND"));
    root += AreaClips(std::begin(kD2Areas), std::end(kD2Areas));
    // The wheels of the cubbies appear at these clips; the teeth close the cubbies.
    root += Clip("Wheel1", 430, 480) + Clip("Wheel2", 594, 480);
    root += "    <clip name=\"teeth1\" transx=\"430\" transy=\"480\">" + Node("teeth", "IMAGE_MD2_TEETHS_LEFT") +
            "</clip>\n";
    root += "    <clip name=\"teeth2\" transx=\"594\" transy=\"480\">" + Node("teeth", "IMAGE_MD2_TEETHS_RIGHT") +
            "</clip>\n";
    // The stone doors over the cubbies: they slide down when the masks have their black eyes.
    root += "    <clip name=\"Doors\" transx=\"512\" transy=\"480\">" + Picture("IMAGE_MD2_DOOR_LEFT") +
            Node("Top", "IMAGE_MD2_TOP", 0, -50, true) + "</clip>\n";
    // The masks' eye sockets, in the masks' top band above their names.
    // Each socket shows its empty hole, which a ruby covers.
    root += "    <clip name=\"Face2\" transx=\"366\" transy=\"300\">" + Picture(ObjectPictureId("Face2")) +
            Node("hole1", "IMAGE_SAMPLE_D_EYE_HOLE", -25, kEyeY, true) +
            Node("hole2", "IMAGE_SAMPLE_D_EYE_HOLE", 25, kEyeY, true) + Node("red1", "IMAGE_MD2_RED_EYE", -25, kEyeY) + Node("red2", "IMAGE_MD2_RED_EYE", 25, kEyeY) +
            Node("black1", "IMAGE_MD2_BLACK_EYE", -25, kEyeY) + Node("black2", "IMAGE_MD2_BLACK_EYE", 25, kEyeY) +
            "</clip>\n";
    root += "    <clip name=\"Face4\" transx=\"658\" transy=\"300\">" + Picture(ObjectPictureId("Face4")) +
            Node("hole1", "IMAGE_SAMPLE_D_EYE_HOLE", 0, kEyeY, true) + Node("red1", "IMAGE_MD2_RED_EYE", 0, kEyeY) + Node("black1", "IMAGE_MD2_BLACK_EYE", 0, kEyeY) +
            "</clip>\n";
    const int faceX[] = {220, 366, 512, 658, 804};
    // Each mask's glowing eyes ("GlowEyes2" and "GlowEyes4" also show when a mask has its black
    // eyes); they go out, and the big ones show, when all the masks have theirs.
    for (int face = 1; face <= 5; ++face)
    {
        root += "    <InfFader name=\"GlowEyes" + Num(face) + "\" Path=\"IMAGE_MD2_RED_GLOW_EYES\" transx=\"" +
                Num(faceX[face - 1]) +
                "\" transy=\"260\" bFadeInFirst=\"1\" Looping=\"1\" fFadeInTime=\"1\" fFadeOutTime=\"1\"/>\n";
        root += ShownFader("GlowEyesBig" + Num(face), "IMAGE_MD2_RED_GLOW_EYES_BIG", faceX[face - 1], 260);
    }
    root += ShownFader("GlowEyes4a", "IMAGE_MD2_RED_GLOW_EYES", 658, 340);
    root += ShownFader("GlowEyes2a", "IMAGE_MD2_RED_GLOW_EYES", 366, 340);
    root += "    <clip name=\"Spider\" transx=\"900\" transy=\"110\">" +
            Node("spider", "IMAGE_MD2_SPIDER", 0, 0, true) + "</clip>\n";
    root += Clip("Eyes1", 880, 450) + Clip("Eyes2", 940, 560) + Clip("Eyes3", 800, 620);
    // The cubbies' pointers just above them, clear of their names: a pointer's button (64 x 104,
    // for its bounce) ends where the cubby begins, so every part of a cubby takes its click.
    root += Clip("ArrowD1", 60, 350) + Clip("M1", 430, 392) + Clip("M2", 594, 392);
    root += CommonClips(root);

    std::string variables = AreaRecords(std::begin(kD2Areas), std::end(kD2Areas));
    variables += ItemRecords();
    variables += SceneTexts({{"LocationStartHint", "A cave of masks with empty eyes."},
                             kCantUseWords,
                             {"UseMacheteSkeleton", "Leave the poor skeleton in peace."},
                             {"UseMacheteReliefs", "The machete would only scratch the reliefs."},
                             {"UseMacheteStonyPlate", "The stone is too hard to cut."},
                             {"UseMacheteCubby", "The cubby will not open that way."}});
    return SceneFile("SceneD2", root, variables);
}

// The panel's ten buttons in their order ("Button1" to "Button10"): the symbol each shows (its
// pictures' ids end in it) and the word the list names it by, which its pictures show too.
struct PanelSymbol
{
    const char* symbol;
    const char* words;
};
constexpr PanelSymbol kPanelSymbols[] = {{"ARM", "Arm"},   {"BIRD", "Bird"}, {"BUTTON", "Knob"},  {"FACE", "Face"},
                                         {"FINGER", "Finger"}, {"FISH", "Fish"}, {"HAND", "Hand"}, {"RABBIT", "Rabbit"},
                                         {"SNAKE", "Snake"}, {"STAR", "Star"}};
constexpr const char* kSymbolPrefix = "IMAGE_MD3_SYMBOL_";

// The panel's symbol a picture shows, pressed or not; null for any other picture.
const PanelSymbol* PanelSymbolOf(const std::string& name, bool& pressed)
{
    for (const PanelSymbol& symbol : kPanelSymbols)
    {
        const std::string id = kSymbolPrefix + std::string(symbol.symbol);
        pressed = name == id + "_ON";
        if (name == id || pressed)
            return &symbol;
    }
    return nullptr;
}

std::string SceneD3()
{
    std::string root = Clip("Background", 512, 384, Picture("IMAGE_MD3_BACKGROUND"));
    root += AreaClips(std::begin(kD3Areas), std::end(kD3Areas));
    for (int i = 1; i <= 10; ++i)
    {
        const int x = kButtonsLeft + kButtonsStep * ((i - 1) % 5);
        const int y = kButtonsTop + kButtonsRowStep * ((i - 1) / 5);
        const std::string symbol = kSymbolPrefix + std::string(kPanelSymbols[i - 1].symbol);
        root += "    <clip name=\"ButtonGlow" + Num(i) + "\" transx=\"" + Num(x) + "\" transy=\"" + Num(y) + "\">" +
                Node("glow", "IMAGE_MD3_GLOW_SYMBOL1") + "</clip>\n";
        root += "    <clip name=\"Button" + Num(i) + "\" transx=\"" + Num(x) + "\" transy=\"" + Num(y) + "\">" +
                Node("off", symbol, 0, 0, true) + Node("on", symbol + "_ON") + "</clip>\n";
    }
    // The wheel lies in the hidden place behind the doors' right half: the doors slide 65 pixels
    // to the left and leave it whole in sight.
    root += Clip("Wheel", 910, 470);
    root += Clip("Doors", 880, 470, Picture("IMAGE_MD3_HIDDEN_PLACE_DOORS"));
    root += Clip("Eyes1", 970, 230) + Clip("Eyes2", 980, 620) + Clip("Eyes3", 760, 620);
    root += Clip("ArrowD1", 60, 350);
    root += Clip("List", 157, 700);
    root += CommonClips(root);

    std::string variables = AreaRecords(std::begin(kD3Areas), std::end(kD3Areas));
    // The panel's buttons say what they are on hover, not on a click: a message over the panel
    // would take the next press.
    variables += "    <struct name=\"ButtonDef\" Width=\"" + Num(kButtonWidth) + "\" Height=\"" + Num(kButtonHeight) +
                 "\" Context=\"A stone button with a symbol.\"/>\n";
    variables += ItemRecords();
    // The list names each button by the symbol it shows.
    variables += SceneTexts({{"LocationStartHint", "A room of paintings and a panel of symbols."},
                             kCantUseWords,
                             {"UseMachetePaintings", "The paintings are too old for a blade."},
                             {"UseMacheteCubby", "The cubby will not open that way."}});
    for (int i = 1; i <= 10; ++i)
    {
        const std::string button = "Button" + Num(i);
        variables += SceneTexts({{button.c_str(), kPanelSymbols[i - 1].words}});
    }
    return SceneFile("SceneD3", root, variables);
}

// Shown when the third wheel is picked up.
std::string CriticalScene()
{
    return CriticalSceneXml("CryticMomentsD", "Wheels", "CRIT_MOM_WHEEL_PERS");
}

std::string Cutscene3()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cutscene name=\"Cutscene3\">\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"CUTSCENE3_WALLS\"/>\n"
           "    <image name=\"CUTSCENE3_GATE\" positionX=\"512\" positionY=\"300\" fadeInTime=\"0.5\" "
           "time=\"2\"/>\n"
           "  </frame>\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"CUTSCENE3_ESCREEN\"/>\n"
           "    <image name=\"CUTSCENE3_1_LVL\" positionX=\"512\" positionY=\"400\" fadeInTime=\"0.5\" "
           "time=\"2\"/>\n"
           "  </frame>\n"
           "</cutscene>\n";
}
} // namespace

std::vector<std::pair<std::string, std::string>> LocationDPropertyFiles()
{
    return {{"SceneD1.xml", SceneD1()},
            {"SceneD2.xml", SceneD2()},
            {"SceneD3.xml", SceneD3()},
            {"localized\\D1.xml",
             StringTableXml({{"D1_RUBY_CHANGE_COLOR", "In the fire the ruby turns black."},
                             {"D1_FIRE_HINT2", "In these flames a red ruby turns black."},
                             {"D1_FIRE_CANT_GET_RUBY", "Too hot to reach into by hand."},
                             {"D1_WHEEL_ALREADY_INSERTED", "A wheel already turns on this axle."},
                             {"D1_TABLE_HINT2", "The wheels are on their axles. Now they can be turned."},
                             {"D1_TRACE1", "Scratches in the hall of fire: the children counted the days."},
                             {"D1_SCRATCH_HINT", "Fresh scratches on the wall."},
                             {"CUTSCENE3_TEXT1", "Behind the grille a passage leads out to a clearing."}})},
            {"localized\\D2.xml",
             StringTableXml({{"D2_BAD_RUBY", "The mask spits out the red ruby."},
                             {"D2_GOOD_RUBY", "The black ruby settles into the mask's eye."},
                             {"D2_FACE1_HINT2", "This mask wants a darker eye."},
                             {"D2_FACE2_HINT2", "This mask wants two dark eyes."},
                             {"D2_FACE_WORK", "The mask's eyes are dark now."},
                             {"D2_OBSERVATION1", "A skeleton in the cave of masks: an explorer who never left."},
                             {"D2_OBSERVATION2", "The reliefs show the masks with black eyes."},
                             {"D2_SKELETON_HINT", "An explorer's bones."},
                             {"D2_RELIEFS_HINT", "Masks with black eyes."},
                             {"A_TUTORIAL_HINT_8", "Something here is worth a closer look. Click it."},
                             {"A_TUTORIAL_HINT_9", "Observations go into your notebook."}})},
            {"localized\\D3.xml",
             StringTableXml({{"D3_HO_ACTIVATE", "Press each symbol the list names."}})},
            {"CryticMoments\\D.xml", CriticalScene()},
            {"Cutscenes\\Cutscene3.xml", Cutscene3()}};
}

bool LocationDPictureSize(const std::string& name, int& width, int& height)
{
    if (name == "IMAGE_MD1_BACKGROUND" || name == "IMAGE_MD2_BACKGROUND" || name == "IMAGE_MD3_BACKGROUND" ||
        name == "CUTSCENE3_WALLS" || name == "CUTSCENE3_ESCREEN")
    {
        width = 1024;
        height = 768;
        return true;
    }
    if (name == "IMAGE_MD1_GRILLE")
    {
        width = 140;
        height = 120;
        return true;
    }
    if (name == "IMAGE_MD2_DOOR_LEFT")
    {
        width = 280;
        height = 100;
        return true;
    }
    if (name == "IMAGE_MD3_HIDDEN_PLACE_DOORS")
    {
        width = 120;
        height = 100;
        return true;
    }
    if (name.rfind("IMAGE_MD3_SYMBOL_", 0) == 0 || name == "IMAGE_MD3_GLOW_SYMBOL1")
    {
        width = kButtonWidth;
        height = kButtonHeight;
        return true;
    }
    if (name.rfind("IMAGE_MD1_WHEEL", 0) == 0)
    {
        width = 48;
        height = 40;
        return true;
    }
    if (name == "IMAGE_MD2_RED_EYE" || name == "IMAGE_MD2_BLACK_EYE")
    {
        width = kEyeWidth;
        height = kEyeHeight;
        return true;
    }
    return false;
}

bool LocationDPictureKind(const std::string& name, PictureKind& kind)
{
    bool pressed = false;
    if (PanelSymbolOf(name, pressed) == nullptr)
        return false;
    // A button to press, and once pressed (its pressed picture over it) scenery.
    kind = pressed ? PictureKind::Scenery : PictureKind::Object;
    return true;
}

bool LocationDPictureLabel(const std::string& name, std::string& label)
{
    bool pressed = false;
    const PanelSymbol* symbol = PanelSymbolOf(name, pressed);
    if (symbol == nullptr)
        return false;
    label = std::string(symbol->words) + (pressed ? " pressed" : "");
    return true;
}

std::vector<LocationObjectPicture> LocationDPictures()
{
    std::vector<LocationObjectPicture> pictures;
    for (std::span<const SceneArea> areas : {std::span<const SceneArea>(kD1Areas), std::span<const SceneArea>(kD2Areas),
                                             std::span<const SceneArea>(kD3Areas)})
        for (const SceneArea& area : areas)
            if (DrawsOwnPicture(area))
            {
                LocationObjectPicture picture = SceneAreaPicture(area, ObjectPictureId(area.name));
                const std::string words = WordsOf(kAreaLabels, area.name);
                if (words != area.name)
                    picture.label = words;
                if (DrawnAsScenery(area))
                    picture.kind = LocationObjectPicture::Scenery;
                pictures.push_back(picture);
            }
    pictures.push_back({"IMAGE_SAMPLE_D_EYE_HOLE", "Hole", kEyeWidth, kEyeHeight, LocationObjectPicture::Scenery});
    pictures.push_back({"IMAGE_SAMPLE_D_POINTER", "Play", 48, 48, LocationObjectPicture::Exit});
    pictures.push_back({"IMAGE_SAMPLE_D_ARROW", "Go", 48, 32, LocationObjectPicture::Exit});
    for (const ItemPicture& item : kItems)
        if (std::string(item.record) != "Ruby2Def" && std::string(item.record) != "Ruby3Def")
            pictures.push_back({item.id, item.label, item.width, item.height, LocationObjectPicture::Item});
    return pictures;
}
