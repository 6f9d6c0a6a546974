#include "FData.h"

#include "SceneXml.h"

namespace
{
// One clickable area under "_root" of F1: where it is, whether it is a way out (drawn red) and
// whether it draws a picture of its own (an area that another clip's picture marks does not).
struct Area
{
    const char* name;
    int x;
    int y;
    int width;
    int height;
    bool exit;
    bool ownPicture;
};

// The masks turn on their hooks; each shows its face and, upside down below it, the same face
// turned away, so the word upright on top says which way it faces.
struct MaskFace
{
    const char* facing;
    const char* turned;
};
const MaskFace kMaskFaces[] = {
    {"Sun faces you", "Sun turned"},
    {"Moon faces you", "Moon turned"},
    {"Star faces you", "Star turned"},
};
const int kMaskX[] = {380, 512, 644};
constexpr int kMaskY = 420;
constexpr int kMaskWidth = 122;
constexpr int kMaskHeight = 64;

// The niches (lockers), and beside each, on its outer side, the pointer of the minigame it holds
// (64 x 104).
constexpr int kLockerX[] = {200, 824};
constexpr int kLockerY = 290;
constexpr int kLockerWidth = 150;
constexpr int kLockerHeight = 110;
const int kLockerPointerX[] = {kLockerX[0] - 115, kLockerX[1] + 115};

// The stairs: each flight slides sideways under what it reaches (stairs 1 under the left niche,
// stairs 2 under the gate, stairs 3 under the right niche), its top against that thing's bottom
// edge when it is out, and as far to the left as its slide takes it (80, 60 and 40 pixels) when it
// is in. Below each flight its foot, wide enough for both places.
struct Stairs
{
    int outX;
    int slide;
    int top;
};
constexpr int kFlightWidth = 64;
constexpr int kFlightHeight = 90;
constexpr int kFootHeight = 40;
const Stairs kStairs[] = {
    {kLockerX[0], 80, kLockerY + kLockerHeight / 2},
    {512, 60, 220},
    {kLockerX[1], 40, kLockerY + kLockerHeight / 2},
};
constexpr int FlightY(const Stairs& stairs)
{
    return stairs.top + kFlightHeight / 2;
}
constexpr int FootX(const Stairs& stairs)
{
    return stairs.outX - stairs.slide / 2;
}
constexpr int FootY(const Stairs& stairs)
{
    return stairs.top + kFlightHeight + 2 + kFootHeight / 2;
}
constexpr int FootWidth(const Stairs& stairs)
{
    return kFlightWidth + stairs.slide + 24;
}

// The chest: in the wall at first, it slides 80 pixels left and 10 up (the handler's slide) to
// where it takes clicks; there its shut and its open picture fade in in turn.
constexpr int kChestX = 512;
constexpr int kChestY = 560;
constexpr int kChestWidth = 130;
constexpr int kChestHeight = 50;

// The chamber: the web and the figure high on the sides of the gate at the top; the niches
// (lockers) on the walls left and right; the three masks on their hooks in a row; each niche and
// the gate with its stairs below; the chest at the bottom. Nothing overlaps and all is clear of
// the HUD, the search's bar and its ring above the bar included.
const Area kAreas[] = {
    {"F1Stairs1A", FootX(kStairs[0]), FootY(kStairs[0]), FootWidth(kStairs[0]), kFootHeight, false, true},
    {"F1Stairs1B", kStairs[0].outX, FlightY(kStairs[0]), kFlightWidth, kFlightHeight, false, false},
    {"F1Stairs2A", FootX(kStairs[1]), FootY(kStairs[1]), FootWidth(kStairs[1]), kFootHeight, false, true},
    {"F1Stairs2B", kStairs[1].outX, FlightY(kStairs[1]), kFlightWidth, kFlightHeight, false, false},
    {"F1Stairs3A", FootX(kStairs[2]), FootY(kStairs[2]), FootWidth(kStairs[2]), kFootHeight, false, true},
    {"F1Stairs3B", kStairs[2].outX, FlightY(kStairs[2]), kFlightWidth, kFlightHeight, false, false},
    {"F1Locker1", kLockerX[0], kLockerY, kLockerWidth, kLockerHeight, false, true},
    {"F1Locker2", kLockerX[1], kLockerY, kLockerWidth, kLockerHeight, false, true},
    {"F1MaskHook1", kMaskX[0], kMaskY, kMaskWidth, kMaskHeight, false, false},
    {"F1MaskHook2", kMaskX[1], kMaskY, kMaskWidth, kMaskHeight, false, false},
    {"F1MaskHook3", kMaskX[2], kMaskY, kMaskWidth, kMaskHeight, false, false},
    {"F1Web", 320, 150, 120, 70, false, false},
    {"F1Figure", 704, 150, 100, 90, false, true},
    {"F1Chest", kChestX, kChestY, kChestWidth, kChestHeight, false, false},
    {"F1Gate", 512, 170, 120, 100, true, true},
};

// The items: each picture serves as the item's texture, icon and lying picture; none is wider
// than an inventory cell (60 pixels), so cells side by side do not overlap. Where each lies.
// What each is, in one short line: its words in the scene, in the inventory and in the hand. The
// coins lie in sight, faint under the dust, long before they can be taken: a click on one says so
// (the chest, once open, gives them the scene's words for gathering them). The two gold keys are
// never carried together: the coins' gold mends the first into the second, which fits the gate.
struct ItemPicture
{
    const char* name;
    const char* label;
    int x;
    int y;
    const char* words;
};
constexpr const char* kCoinWords = "A gold coin glints under the dust. It will not come loose yet.";
const ItemPicture kItems[] = {
    {"Machete", "Machete", 0, 0, kMacheteWords},
    {"Bowl", "Bowl", 920, 470, "An empty bowl, deep enough to hold coins."},
    {"Gold1", "Coin", 60, 520, kCoinWords},
    {"Gold2", "Coin", 300, 600, kCoinWords},
    {"Gold3", "Coin", 720, 610, kCoinWords},
    {"Gold4", "Coin", 900, 540, kCoinWords},
    {"Gold5", "Coin", 250, 520, kCoinWords},
    {"Gold6", "Coin", 950, 380, kCoinWords},
    {"Oil", "Oil", 0, 0, "A flask of oil."},
    {"SilverKey", "Silver key", 280, 370, "A small silver key."},
    {"GoldKeyA", "Gold key", 0, 0, "A gold key with a worn, thin bit."},
    {"GoldKeyB", "Gold key", 660, 520, "A gold key, its bit made whole with the coins' gold."},
};
constexpr int kItemWidth = 56;
constexpr int kItemHeight = 30;
// An item whose label is two words shows them on two lines, as wide as a cell.
constexpr int kTwoWordItemWidth = 60;
constexpr int kTwoWordItemHeight = 44;
bool TwoWords(const ItemPicture& item)
{
    return std::string(item.label).find(' ') != std::string::npos;
}

// The click text of each area, by its name.
const TextWords kAreaHints[] = {
    {"F1Stairs1A", "The foot of the left stairs. Slid out, they reach the left niche."},
    {"F1Stairs1B", "The left stairs reach up to the niche."},
    {"F1Stairs2A", "The foot of the middle stairs. Slid out, they reach the gate."},
    {"F1Stairs2B", "The middle stairs reach up to the gate."},
    {"F1Stairs3A", "The foot of the right stairs. Slid out, they reach the right niche."},
    {"F1Stairs3B", "The right stairs reach up to the niche."},
    {"F1Locker1", "A locked niche high on the left wall."},
    {"F1Locker2", "A locked niche high on the right wall."},
    {"F1MaskHook1", "The sun mask turns on its hook."},
    {"F1MaskHook2", "The moon mask turns on its hook."},
    {"F1MaskHook3", "The star mask is rusted to its hook."},
    {"F1Web", "A thick spider's web."},
    {"F1Figure", "A carved figure."},
    {"F1Chest", "A chest."},
    {"F1Gate", "A gate high above the floor."},
};

const TextWords kTexts[] = {
    {"LocationStartHint", "The chamber of the masks. The gate is high above the floor."},
    kCantUseWords,
    {"HO_Gold", "Coins"},
    {"TooHighHint", "It is too high to reach: no stairs stand beneath it."},
    {"OiledHint", "The oil frees the star mask's hinge."},
    {"WebCutHint", "The machete cuts the web away."},
    {"OilMaskWarning", "This mask moves freely already."},
    {"GoldKeyAMaskWarning", "The key does not fit the mask."},
    {"GoldKeyBMaskWarning", "This key is not for the masks."},
    {"MacheteMaskWarning", "The machete would spoil the mask."},
    {"MacheteStatuteWarning", "The machete does nothing to the figure."},
    {"OilStatuteWarning", "The figure needs no oil."},
    {"MacheteStairsWarning", "The steps are stone: the machete does nothing."},
    {"MacheteChestWarning", "The machete cannot force the chest."},
    {"OilChestWarning", "The chest is not stuck, only locked."},
    {"BowlChestWarning", "The bowl does not open the chest."},
    {"GateGoldKeyAWarning", "This gold key does not fit the gate."},
    {"GateSilverKeyWarning", "The silver key is too small for the gate."},
    {"BowlGateWarning", "The bowl does not open the gate."},
    {"MacheteGateWarning", "The machete will not open the gate."},
    {"ChestOpenHint", "The chest is open."},
    {"ChestCloseHint", "The chest is locked. It has a silver keyhole."},
    {"GoldKeyFoundA", "A gold key! Now gather the gold coins into the bowl."},
    {"GoldKeyFoundB", "A gold key! Gold coins lie all around: find something to gather them in."},
    {"BowlHint1", "The bowl can hold the gold coins."},
    {"GoldHint1", "A gold coin. Without something to carry them in, they slip away."},
    {"GoldHint2", "Gather the gold coins into the bowl."},
    {"GateHint1", "The gate has a keyhole for a gold key."},
    {"Observation1",
     "The figure's carving: the moon mask turned, sun and star facing you, steps up to the gate."},
};

// The pictures of the chamber's own resources that show words of their own, or are of a kind of
// their own: the web and the chest where they take clicks are green; the shadow where the left
// stairs stand when out is a rim with no name.
struct ScenePictureLook
{
    const char* id;
    const char* label;
    PictureKind kind;
    int width;
    int height;
};
const ScenePictureLook kLooks[] = {
    {"IMAGE_MF_STAIRS1", "Niche steps", PictureKind::Scenery, kFlightWidth, kFlightHeight},
    {"IMAGE_MF_STAIRS2", "Steps to gate", PictureKind::Scenery, kFlightWidth, kFlightHeight},
    {"IMAGE_MF_STAIRS3", "Niche steps", PictureKind::Scenery, kFlightWidth, kFlightHeight},
    {"IMAGE_MF_WEB", "Web", PictureKind::Object, 120, 70},
    {"IMAGE_MF_CHEST1", "Chest in wall", PictureKind::Scenery, 120, 40},
    {"IMAGE_MF_CHEST2", "Chest shut", PictureKind::Object, kChestWidth, kChestHeight},
    {"IMAGE_MF_CHEST3", "Chest open", PictureKind::Object, kChestWidth, kChestHeight},
    {"IMAGE_MF_SHADOW", "", PictureKind::Glow, kFlightWidth, kFlightHeight},
    {"IMAGE_MF_FLASH_ANIM", "", PictureKind::Glow, kMaskWidth + 8, kMaskHeight + 8},
};

const ScenePictureLook* LookOf(const std::string& id)
{
    for (const ScenePictureLook& look : kLooks)
        if (id == look.id)
            return &look;
    return nullptr;
}

std::string ObjectPictureId(const std::string& object)
{
    return "IMAGE_SAMPLE_F_" + object;
}

std::string Num(int value)
{
    return std::to_string(value);
}

std::string Fader(const std::string& name, const std::string& id, int x, int y, bool shown)
{
    return "    <InfFader name=\"" + name + "\" Path=\"" + id + "\" transx=\"" + Num(x) + "\" transy=\"" + Num(y) +
           "\" visible=\"" + (shown ? "1" : "0") +
           "\" bFadeInFirst=\"0\" Looping=\"0\" Cycles=\"0\" fFadeInTime=\"1\" fFadeOutTime=\"1\"/>\n";
}

std::string Library()
{
    std::string library;
    for (int d = 0; d < 4; ++d)
        library += "    <clip name=\"Minigame" + Num(d) + "\">" + ScenePicture("IMAGE_SAMPLE_F_POINTER") +
                   "</clip>\n";
    return library;
}

std::string MaskPictureId(int mask)
{
    return "IMAGE_SAMPLE_F_MASK" + Num(mask);
}

// A fader that holds its picture until a handler resets it: shown and fading out then, or hidden
// and fading in.
std::string HeldFader(const std::string& name, const std::string& id, int x, int y, bool shown)
{
    return "    <InfFader name=\"" + name + "\" Path=\"" + id + "\" transx=\"" + Num(x) + "\" transy=\"" + Num(y) +
           "\" visible=\"" + (shown ? "1" : "0") + "\" Paused=\"1\" bFadeInFirst=\"" + (shown ? "0" : "1") +
           "\" Looping=\"0\" Cycles=\"0\" fFadeInTime=\"1\" fFadeOutTime=\"1\"/>\n";
}

std::string SceneF1()
{
    std::string root = SceneClip("Background", 512, 384, ScenePicture("IMAGE_MF_BACKGROUND"));
    // The stairs slide sideways; each starts in, as far left of its place as its slide takes it.
    for (int stairs = 1; stairs <= 3; ++stairs)
    {
        const Stairs& s = kStairs[stairs - 1];
        root += SceneClip("Stairs" + Num(stairs), s.outX - s.slide, FlightY(s), ScenePicture("IMAGE_MF_STAIRS" + Num(stairs)));
    }
    // The shadow of the left niche shows where the left stairs stand once they are out; it goes as
    // they come.
    root += HeldFader("StairsShadow", "IMAGE_MF_SHADOW", kStairs[0].outX, FlightY(kStairs[0]), true);
    for (const Area& area : kAreas)
        root += SceneClip(area.name, area.x, area.y,
                          area.ownPicture ? ScenePicture(ObjectPictureId(area.name)) : std::string());
    // The masks hang on their hooks and turn there; the flashes light them now and then, each a
    // rim round its mask.
    for (int mask = 1; mask <= 3; ++mask)
    {
        const int x = kMaskX[mask - 1];
        root += SceneClip("Mask" + Num(mask), x, kMaskY, ScenePicture(MaskPictureId(mask)));
        root += "    <clip name=\"MaskFlash" + Num(mask) + "\" transx=\"" + Num(x) + "\" transy=\"" + Num(kMaskY) +
                "\"><ImageEx name=\"flash\" Path=\"IMAGE_MF_FLASH_ANIM\" visible=\"1\"/></clip>\n";
    }
    // The lockers' doors rise when their minigames are won.
    root += SceneClip("LockerDoor1", kLockerX[0], kLockerY - 50) + SceneClip("LockerDoor2", kLockerX[1], kLockerY - 50);
    // The web over its area; the machete's cut fades it out.
    root += HeldFader("Web", "IMAGE_MF_WEB", 320, 150, true);
    // The chest slides out of the wall, with dust, then shows shut where it takes clicks, and open
    // once the silver key has turned; all of it clear of the HUD's inventory bar.
    root += HeldFader("Chest1", "IMAGE_MF_CHEST1", kChestX + 80, kChestY + 10, true);
    root += HeldFader("Chest2", "IMAGE_MF_CHEST2", kChestX, kChestY, false);
    root += HeldFader("Chest3", "IMAGE_MF_CHEST3", kChestX, kChestY, false);
    root += SceneClip("ChestPar1", kChestX + 40, kChestY) + SceneClip("ChestPar2", kChestX + 80, kChestY);
    // The figure's eyes glow once the chest has slid out: a rim round the figure.
    root += Fader("EyesGlow1", "IMAGE_MF_EYES_GLOW", 704, 150, false);
    // The gate rises when its key has turned; the key shows once it is in.
    root += "    <clip name=\"Gate\" transx=\"512\" transy=\"95\">" + ScenePicture("IMAGE_MF_DOORS") +
            "<clip name=\"KeyScaler\" transy=\"30\"><clip name=\"Key\" visible=\"0\">" +
            ScenePicture("IMAGE_MF_GOLDEN_KEY") + "</clip></clip></clip>\n";
    for (const ItemPicture& item : kItems)
        if (item.x != 0)
            root += SceneClip(item.name, item.x, item.y);
    root += SceneClip("M1", 512, 170) + SceneClip("M2", kLockerPointerX[0], kLockerY) +
            SceneClip("M3", kLockerPointerX[1], kLockerY);
    root += "    <clip name=\"Fish\" transx=\"-100\" transy=\"-100\"><clip name=\"imClip\"><ImageEx name=\"im\" "
            "Path=\"IMAGE_NETOPEREK\"/></clip><clip name=\"jumpOut\"/><clip name=\"jumpIn\"/></clip>\n";
    root += SceneClip("List", 157, 700);
    // The items a player brings in or gets here: each needs a root clip.
    root += CarriedItemClips(root, {"Machete", "Oil", "GoldKeyA"});
    // The item in the hand over everything, the HUD and the inventory too.
    root += "    <clip name=\"Items\"/><clip name=\"Menu\"/>\n" + SceneClip("Inventory", 152, 704) +
            "    <clip name=\"Picked\"/>\n";

    std::string variables;
    for (const Area& area : kAreas)
        variables += SceneAreaRecord(std::string(area.name) + "Def", area.width, area.height,
                                     WordsOf(kAreaHints, area.name));
    for (const ItemPicture& item : kItems)
        variables += SceneItemRecord(std::string(item.name) + "Def", ObjectPictureId(item.name), item.words);
    variables += SceneTexts(kTexts);
    // The fish jumps in the pool below the chest.
    variables += "    <var name=\"FishJumpCount\" value=\"2\"/>\n"
                 "    <struct name=\"FishJumpPos_1\" x=\"330\" y=\"690\"/>\n"
                 "    <struct name=\"FishJumpPos_2\" x=\"760\" y=\"690\"/>\n"
                 "    <var name=\"FishJumpLeft_2\" value=\"true\"/>\n"
                 "    <var name=\"FishJumpDist_1\" value=\"80\"/>\n"
                 "    <var name=\"FishJumpDist_2\" value=\"80\"/>\n"
                 "    <var name=\"FishJumpNextTime\" value=\"7\"/>\n";
    return SceneFileXml("SceneF1", Library(), root, variables);
}

// Shown when the coins are found: the key to turn in the gate.
std::string CriticalScene()
{
    return CriticalSceneXml("CryticMomentsF", "Key", "CRIT_MOM_KEY_ROUND");
}

std::string Strings()
{
    return StringTableXml(
        {{"F1_NOTE_OBS", "The figure in the chamber of masks: with only the moon mask turned, the middle stairs "
                         "rise to the gate."}});
}
} // namespace

std::vector<std::pair<std::string, std::string>> LocationFPropertyFiles()
{
    return {{"SceneF1.xml", SceneF1()}, {"localized\\F1.xml", Strings()}, {"CryticMoments\\F.xml", CriticalScene()}};
}

bool LocationFPictureSize(const std::string& name, int& width, int& height)
{
    if (const ScenePictureLook* look = LookOf(name))
    {
        width = look->width;
        height = look->height;
        return true;
    }
    const struct
    {
        const char* id;
        int width;
        int height;
    } sizes[] = {
        {"IMAGE_MF_BACKGROUND", 1024, 768}, {"IMAGE_MF_MASK", 80, 40},         {"IMAGE_MF_DOORS", 160, 40},
        {"IMAGE_MF_BOWL_CURSOR", 48, 48},   {"IMAGE_MF_EYES_GLOW", 120, 110},
    };
    for (const auto& size : sizes)
        if (name == size.id)
        {
            width = size.width;
            height = size.height;
            return true;
        }
    return false;
}

bool LocationFPictureKind(const std::string& name, PictureKind& kind)
{
    const ScenePictureLook* look = LookOf(name);
    if (look == nullptr)
        return false;
    kind = look->kind;
    return true;
}

bool LocationFPictureLabel(const std::string& name, std::string& label)
{
    const ScenePictureLook* look = LookOf(name);
    if (look == nullptr || *look->label == '\0')
        return false;
    label = look->label;
    return true;
}

// The niches high on the walls, with words of their own: each is opened by the minigame its pointer
// (red) starts once stairs reach it, and goes quiet once its minigame is won.
bool IsNiche(const Area& area)
{
    return std::string(area.name).rfind("F1Locker", 0) == 0;
}

std::vector<LocationObjectPicture> LocationFPictures()
{
    std::vector<LocationObjectPicture> pictures;
    for (const Area& area : kAreas)
        if (IsNiche(area))
            pictures.push_back({ObjectPictureId(area.name), area.x < 512 ? "Left niche" : "Right niche", area.width,
                                area.height, LocationObjectPicture::Thing});
        else if (area.ownPicture)
            pictures.push_back({ObjectPictureId(area.name), area.name, area.width, area.height,
                                area.exit ? LocationObjectPicture::Exit : LocationObjectPicture::Thing});
    for (int mask = 1; mask <= 3; ++mask)
        pictures.push_back({MaskPictureId(mask), kMaskFaces[mask - 1].facing, kMaskWidth, kMaskHeight,
                            LocationObjectPicture::Thing, kMaskFaces[mask - 1].turned});
    pictures.push_back({"IMAGE_SAMPLE_F_POINTER", "Play", 48, 48, LocationObjectPicture::Exit});
    for (const ItemPicture& item : kItems)
        pictures.push_back({ObjectPictureId(item.name), item.label, TwoWords(item) ? kTwoWordItemWidth : kItemWidth,
                            TwoWords(item) ? kTwoWordItemHeight : kItemHeight, LocationObjectPicture::Item});
    return pictures;
}
