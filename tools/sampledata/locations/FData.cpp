#include "FData.h"

#include "SceneXml.h"

namespace
{
// One clickable area under "_root" of F1: where it is and whether it is a way out (drawn red).
struct Area
{
    const char* name;
    int x;
    int y;
    int width;
    int height;
    bool exit;
};

// The chamber: the web and the figure high on the sides of the gate at the top; the lockers on
// the walls left and right; the three masks on their hooks in the middle; the three stairs below,
// each a fixed step (A) and a sliding flight (B); the chest at the bottom. Nothing overlaps and
// all is clear of the HUD, the search's bar and its ring above the bar included.
const Area kAreas[] = {
    {"F1Stairs1A", 230, 560, 110, 40, false},  {"F1Stairs1B", 230, 500, 110, 40, false},
    {"F1Stairs2A", 512, 560, 110, 40, false},  {"F1Stairs2B", 512, 500, 110, 40, false},
    {"F1Stairs3A", 794, 560, 110, 40, false},  {"F1Stairs3B", 794, 500, 110, 40, false},
    {"F1Locker1", 230, 300, 110, 90, false},   {"F1Locker2", 794, 300, 110, 90, false},
    {"F1MaskHook1", 390, 400, 100, 50, false}, {"F1MaskHook2", 512, 400, 100, 50, false},
    {"F1MaskHook3", 634, 400, 100, 50, false}, {"F1Web", 320, 150, 120, 70, false},
    {"F1Figure", 704, 150, 100, 90, false},    {"F1Chest", 512, 608, 130, 50, false},
    {"F1Gate", 512, 190, 140, 120, true},
};

// The items: each picture serves as the item's texture, icon and lying picture; none is wider
// than an inventory cell (60 pixels), so cells side by side do not overlap. Where each lies.
struct ItemPicture
{
    const char* name;
    const char* label;
    int x;
    int y;
};
const ItemPicture kItems[] = {
    {"Machete", "Machete", 0, 0},   {"Bowl", "Bowl", 920, 470},     {"Gold1", "Gold1", 90, 470},
    {"Gold2", "Gold2", 370, 600},   {"Gold3", "Gold3", 660, 575},   {"Gold4", "Gold4", 910, 560},
    {"Gold5", "Gold5", 90, 600},    {"Gold6", "Gold6", 920, 380},   {"Oil", "Oil", 0, 0},
    {"SilverKey", "Silver", 330, 500}, {"GoldKeyA", "KeyA", 0, 0}, {"GoldKeyB", "KeyB", 660, 520},
};
constexpr int kItemWidth = 56;
constexpr int kItemHeight = 30;

// The click text of each area, by its name.
const TextWords kAreaHints[] = {
    {"F1Stairs1A", "A fixed step on the left."},
    {"F1Stairs1B", "A flight of steps that slides, on the left."},
    {"F1Stairs2A", "A fixed step in the middle."},
    {"F1Stairs2B", "A flight of steps that slides, in the middle."},
    {"F1Stairs3A", "A fixed step on the right."},
    {"F1Stairs3B", "A flight of steps that slides, on the right."},
    {"F1Locker1", "A locked niche."},
    {"F1Locker2", "Another locked niche."},
    {"F1MaskHook1", "A mask on a hook."},
    {"F1MaskHook2", "A mask on a hook."},
    {"F1MaskHook3", "A mask on a hook."},
    {"F1Web", "A thick spider's web."},
    {"F1Figure", "A carved figure."},
    {"F1Chest", "A chest set into the floor."},
    {"F1Gate", "A gate high above the steps."},
};

const TextWords kTexts[] = {
    {"LocationStartHint", "The chamber of the masks. The gate is high above the floor."},
    kCantUseWords,
    {"HO_Gold", "Coins"},
    {"TooHighHint", "It is too high to reach."},
    {"OiledHint", "The oil frees the mask's hinge."},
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
    {"Observation1", "Three masks, each turned away."},
};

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

std::string SceneF1()
{
    std::string root = SceneClip("Background", 512, 384, ScenePicture("IMAGE_MF_BACKGROUND"));
    // The stairs slide sideways out of the walls: flights 1 to 3 under the lockers and the gate.
    root += SceneClip("Stairs1", 110, 500, ScenePicture("IMAGE_MF_STAIRS1"));
    root += SceneClip("Stairs2", 380, 470, ScenePicture("IMAGE_MF_STAIRS2"));
    root += SceneClip("Stairs3", 930, 500, ScenePicture("IMAGE_MF_STAIRS3"));
    root += Fader("StairsShadow", "IMAGE_MF_SHADOW", 110, 530, true);
    for (const Area& area : kAreas)
        root += SceneClip(area.name, area.x, area.y, ScenePicture(ObjectPictureId(area.name)));
    // The masks hang above their hooks and turn there; the flashes light them now and then, each a
    // rim round its mask.
    for (int mask = 1; mask <= 3; ++mask)
    {
        const int x = 390 + 122 * (mask - 1);
        root += SceneClip("Mask" + Num(mask), x, 345, ScenePicture("IMAGE_MF_MASK"));
        root += "    <clip name=\"MaskFlash" + Num(mask) + "\" transx=\"" + Num(x) +
                "\" transy=\"345\"><ImageEx name=\"flash\" Path=\"IMAGE_MF_FLASH_ANIM\" visible=\"1\"/></clip>\n";
    }
    // The lockers' doors rise when their minigames are won.
    root += SceneClip("LockerDoor1", 230, 240) + SceneClip("LockerDoor2", 794, 240);
    root += Fader("Web", "IMAGE_MF_WEB", 320, 95, true);
    // The chest slides out of the wall on the right, with dust, and opens; all of it clear of the
    // HUD's inventory bar.
    root += SceneClip("Chest1", 800, 650, ScenePicture("IMAGE_MF_CHEST1"));
    root += Fader("Chest2", "IMAGE_MF_CHEST2", 300, 650, true);
    root += Fader("Chest3", "IMAGE_MF_CHEST3", 300, 650, false);
    root += SceneClip("ChestPar1", 800, 650) + SceneClip("ChestPar2", 840, 650);
    // The figure's eyes glow once the chest has slid out: a rim round the figure.
    root += Fader("EyesGlow1", "IMAGE_MF_EYES_GLOW", 704, 150, false);
    // The gate rises when its key has turned; the key shows once it is in.
    root += "    <clip name=\"Gate\" transx=\"512\" transy=\"95\">" + ScenePicture("IMAGE_MF_DOORS") +
            "<clip name=\"KeyScaler\" transy=\"30\"><clip name=\"Key\" visible=\"0\">" +
            ScenePicture("IMAGE_MF_GOLDEN_KEY") + "</clip></clip></clip>\n";
    for (const ItemPicture& item : kItems)
        if (item.x != 0)
            root += SceneClip(item.name, item.x, item.y);
    root += SceneClip("M1", 512, 190) + SceneClip("M2", 230, 300) + SceneClip("M3", 794, 300);
    root += "    <clip name=\"Fish\" transx=\"-100\" transy=\"-100\"><clip name=\"imClip\"><ImageEx name=\"im\" "
            "Path=\"IMAGE_NETOPEREK\"/></clip><clip name=\"jumpOut\"/><clip name=\"jumpIn\"/></clip>\n";
    root += SceneClip("List", 157, 700);
    // The items a player brings in or gets here: each needs a root clip.
    root += CarriedItemClips(root, {"Machete", "Oil", "GoldKeyA"});
    root += "    <clip name=\"Items\"/><clip name=\"Picked\"/><clip name=\"Menu\"/>\n" +
            SceneClip("Inventory", 152, 704);

    std::string variables;
    for (const Area& area : kAreas)
        variables += SceneAreaRecord(std::string(area.name) + "Def", area.width, area.height,
                                     WordsOf(kAreaHints, area.name));
    for (const ItemPicture& item : kItems)
        variables += SceneItemRecord(std::string(item.name) + "Def", ObjectPictureId(item.name));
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
        {{"F1_NOTE_OBS", "The figure in the chamber of masks shows three masks turned toward the gate."}});
}
} // namespace

std::vector<std::pair<std::string, std::string>> LocationFPropertyFiles()
{
    return {{"SceneF1.xml", SceneF1()}, {"localized\\F1.xml", Strings()}, {"CryticMoments\\F.xml", CriticalScene()}};
}

bool LocationFPictureSize(const std::string& name, int& width, int& height)
{
    const struct
    {
        const char* id;
        int width;
        int height;
    } sizes[] = {
        {"IMAGE_MF_BACKGROUND", 1024, 768}, {"IMAGE_MF_STAIRS1", 120, 30},
        {"IMAGE_MF_STAIRS2", 120, 30},      {"IMAGE_MF_STAIRS3", 120, 30},
        {"IMAGE_MF_MASK", 80, 40},          {"IMAGE_MF_DOORS", 160, 40},
        {"IMAGE_MF_WEB", 120, 30},          {"IMAGE_MF_CHEST1", 120, 30},
        {"IMAGE_MF_CHEST2", 120, 30},       {"IMAGE_MF_CHEST3", 120, 30},
        {"IMAGE_MF_BOWL_CURSOR", 48, 48},   {"IMAGE_MF_FLASH_ANIM", 100, 56},
        {"IMAGE_MF_EYES_GLOW", 120, 110},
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

std::vector<LocationObjectPicture> LocationFPictures()
{
    std::vector<LocationObjectPicture> pictures;
    for (const Area& area : kAreas)
        pictures.push_back({ObjectPictureId(area.name), area.name, area.width, area.height,
                            area.exit ? LocationObjectPicture::Exit : LocationObjectPicture::Thing});
    pictures.push_back({"IMAGE_SAMPLE_F_POINTER", "Play", 48, 48, LocationObjectPicture::Exit});
    for (const ItemPicture& item : kItems)
        pictures.push_back({ObjectPictureId(item.name), item.label, kItemWidth, kItemHeight, LocationObjectPicture::Item});
    return pictures;
}
