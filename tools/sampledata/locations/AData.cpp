#include "AData.h"

#include "HoSceneData.h"
#include "SceneXml.h"

#include <algorithm>
#include <iterator>

namespace
{
// One clickable area of the camp: its clip under its parent, where it is, its description
// record and the click text the record gives it, and its hover text where it has one.
struct CampArea
{
    const char* parent;
    const char* name;
    const char* record;
    int x;
    int y;
    int width;
    int height;
    const char* hint;
    const char* context = nullptr;
};

// Laid out so that no two areas overlap and each is large enough to show its name: the tents,
// shed and path along the top (the tents and the shed above the message box's frame, from y 200 to
// 300 between x 409 and 891, and the path right of it, so a message never covers their names), the table with the bottle,
// casket and chest below them, the excavation and its finds on the left, the two chests and the
// traces on the right, all clear of the HUD at the bottom.
const CampArea kAreas[] = {
    {"tent", "path", "PathDef", 950, 300, 110, 220, "A path into the jungle."},
    {"tent", "traces", "TracesDef", 880, 480, 80, 40, "Traces in the mud."},
    {"tent", "shed", "ShedDef", 700, 155, 140, 88, "A shed with a lock on its door."},
    {"tent", "tents", "TentsDef", 420, 155, 200, 88, "The tents."},
    {"tent", "cloths", "ClothsDef", 260, 240, 80, 40, "Clothes on a line."},
    {"tent", "table", "TableDef", 500, 400, 120, 50, "A camp table."},
    {"tent", "chest", "TentChestDef", 720, 400, 56, 44, "A chest in the tent."},
    {"tent", "bottle", "BottleDef", 400, 400, 56, 40, "A bottle."},
    {"tent", "casket", "CasketDef", 610, 400, 96, 48, "A casket with a lock of pipes.", "A locked casket."},
    {"dig", "wallRuins", "WallRuins", 110, 330, 160, 60, "Ruins of a wall."},
    {"dig", "ruins", "Ruins", 250, 330, 80, 40, "Old stones."},
    {"dig", "statues2", "Statues2", 70, 440, 72, 80, "A statue."},
    {"dig", "statues3", "Statues3", 160, 440, 72, 80, "Another statue."},
    {"dig", "ceramics", "Ceramics", 260, 440, 80, 40, "Broken pottery."},
    {"dig", "spade", "SpadleDef", 340, 540, 48, 80, "A spade."},
    {"dig", "spatula1", "SpatulaDef1", 420, 500, 80, 30, "A spatula."},
    {"dig", "spatula2", "SpatulaDef2", 420, 540, 80, 30, "A spatula."},
    {"dig", "smallbrush", "SmallBrushDef", 430, 590, 96, 30, "A small brush."},
    {"dig", "largebrush", "LargeBrushDef", 430, 630, 96, 30, "A large brush."},
    {"chests", "LargeChest", "LargeChestDef", 620, 560, 100, 60, "A large chest."},
    // Wide enough for its name on one line across its middle, which the tutorial's arrow, pointing
    // at the chest's middle from above on the left, stops short of.
    {"chests", "Chest", "ChestDef", 740, 560, 96, 50, "A small chest with a keyhole."},
};

// The keys' pictures: as they lie, as the inventory shows them (icon) and in hand.
const std::string kKeyPictures[] = {"IMAGE_CAMP_CHEST_KEY",     "IMAGE_CAMP_CHEST_KEY_ICO", "IMAGE_CAMP_CHEST_KEY_LAY",
                                    "IMAGE_CAMP_SHED_KEY",      "IMAGE_CAMP_SHED_KEY_ICO",  "IMAGE_CAMP_SHED_KEY_LAY"};

// The name an area's picture shows and is filed under, where its clip's name would not tell it
// from another's: the two chests, one of which the tutorial points at, whose clips' names differ
// only in letter case (which the game's file lookup ignores, so they would share one picture).
std::string AreaLabel(const CampArea& area)
{
    const std::string name = area.name;
    if (name == "chest")
        return "TENT_CHEST";
    if (name == "Chest")
        return "SMALL_CHEST";
    return name;
}

// The words on the pictures of the opened things and of the torch the shed gives.
const std::pair<const char*, const char*> kOpenedPictureWords[] = {{"IMAGE_CAMP_BOX", "Open chest"},
                                                                   {"IMAGE_CAMP_DOORS_OPEN", "Open shed"},
                                                                   {"IMAGE_CAMP_CASKET", "Open casket"},
                                                                   {"IMAGE_CAMP_TORCH_ICON", "Torch for the path"}};

// The excavation: left of its finds, above the HUD.
constexpr int kExcavationX = 180;
constexpr int kExcavationY = 570;
constexpr int kExcavationWidth = 220;
constexpr int kExcavationHeight = 110;

// The scene's texts: the refusals, comments and tutorial prompts the handlers show.
const std::pair<const char*, const char*> kSceneTexts[] = {
    {"DefaultCantUse", "That does not work here."},
    {"LocationStartHint", "The camp. Something happened here."},
    {"RelicsWarning", "Careful with the relics."},
    {"FuriedWarning", "No need to cut that."},
    {"BottleWarning", "The bottle stays where it is."},
    {"ChestWarning", "The machete will not open this chest."},
    {"ChestWarning2", "The machete does not open the small chest."},
    {"KeyNotFit", "The key does not fit."},
    {"ChestOpenedWarning", "The chest is open already."},
    {"OpenedChestContext", "The chest is open."},
    {"CasketWarningA", "Cutting will not open the casket."},
    {"CasketWarningB", "The casket is open."},
    {"CasketOpenedWarning", "The casket is open already."},
    {"CasketKeyWarning", "The casket has no keyhole."},
    {"CasketKey2Warning", "This key belongs to the shed."},
    {"ShedWarning1", "The machete will not open the shed."},
    {"ShedWarning2", "The shed is open."},
    {"ShedOpenedWarning", "The shed is open already."},
    {"OpenedShedHint", "The open shed. You took its torch."},
    {"PathCleared", "The path is clear."},
    {"PathCleared2", "The path is clear. Someone went this way."},
    {"NeedTorchWarning", "It is too dark without a torch."},
    {"EmptyTentHint", "The tent is empty."},
    {"PathDenseHint", "The jungle is too dense."},
    {"SignHint2", "Footprints lead to the path."},
    {"Observation1", "The wall is older than the camp."},
    {"Observation2", "The statues face the jungle."},
    {"Observation3", "The pottery shows a river."},
    {"TutorialHint1", "Open the small chest."},
    {"TutorialHint2", "Search the excavation."},
    {"TutorialHint9", "Observations go into your notebook."},
};

// The id of the picture of a clickable object of the camp (the resource table names none).
std::string ObjectPictureId(const std::string& object)
{
    return "IMAGE_SAMPLE_A_" + object;
}

std::string Picture(const std::string& id)
{
    return "<Image name=\"picture\" Path=\"" + id + "\"/>";
}

std::string Clip(const std::string& name, int x, int y, const std::string& content = "")
{
    return "<clip name=\"" + name + "\" transx=\"" + std::to_string(x) + "\" transy=\"" + std::to_string(y) +
           "\">" + content + "</clip>";
}

std::string CampScene()
{
    std::string library;
    for (int d = 0; d < 4; ++d)
        library += "    <clip name=\"Minigame" + std::to_string(d) + "\">" + Picture("IMAGE_ROTATE_WHEEL") +
                   "</clip>\n";
    library += "    <clip name=\"ArrowL\">" + Picture("IMAGE_CAMP_MEW") + "</clip>\n";

    std::string root = "    " + Clip("sky1", 512, 80, Picture("IMAGE_CAMP_SKY")) + "\n    " +
                       Clip("sky2", -512, 80, Picture("IMAGE_CAMP_SKY")) + "\n    " +
                       Clip("Background", 512, 384, Picture("IMAGE_CAMP_LAYER01")) + "\n";
    for (const char* birds : {"birdsL", "birdsR", "birdsU"})
        root += "    " + Clip(birds, 650, 40, Picture("IMAGE_CAMP_MEW2")) + "\n";
    // The bushes on the path, a fader the cut restarts so that they fade away.
    root += "    <InfFader name=\"Jungle\" Path=\"IMAGE_CAMP_JUNGLE\" transx=\"950\" transy=\"300\" "
            "bFadeInFirst=\"0\" Looping=\"0\" Cycles=\"1\" fFadeOutTime=\"1.5\" fWaitTimeHigh=\"600\"/>\n";
    for (const char* parent : {"tent", "dig", "chests"})
    {
        root += "    <clip name=\"" + std::string(parent) + "\">\n";
        for (const CampArea& area : kAreas)
            if (std::string(area.parent) == parent)
                root +=
                    "      " + Clip(area.name, area.x, area.y, Picture(ObjectPictureId(AreaLabel(area)))) + "\n";
        root += "    </clip>\n";
    }
    root += "    " +
            Clip("Excavations", kExcavationX, kExcavationY, Picture(ObjectPictureId("Excavations"))) + "\n";
    // What opening the small chest, the shed and the casket shows, each drawn over its object
    // (after the objects), so the open one shows open.
    root += "    <clip name=\"BoxOpened\" visible=\"0\" transx=\"740\" transy=\"560\">" +
            Picture("IMAGE_CAMP_BOX") + "</clip>\n";
    root += "    <clip name=\"DoorsOpened\" visible=\"0\" transx=\"700\" transy=\"155\">" +
            Picture("IMAGE_CAMP_DOORS_OPEN") + "</clip>\n";
    root += "    <clip name=\"casket\" visible=\"0\" transx=\"610\" transy=\"400\">" +
            Picture("IMAGE_CAMP_CASKET") + "</clip>\n";
    // The casket's minigame pointer and the arrow of the way out, each on its object.
    root += "    " + Clip("M1", 610, 400) + "\n";
    // The way out's arrow on the path, below the path's name.
    root += "    " + Clip("MacroB", 950, 360) + "\n";
    // Where the items the camp gives appear before they fly into the inventory.
    root += "    " + Clip("ChestKey", 0, 0) + Clip("ShedKey", 980, 390) + Clip("Machete", 300, 300) + "\n";
    // The item in the hand over everything, the HUD and the inventory too.
    root += "    <clip name=\"Items\"/><clip name=\"Menu\"/>\n";
    root += "    " + Clip("Inventory", 152, 704) + "<clip name=\"Picked\"/>\n";

    std::string variables;
    for (const CampArea& area : kAreas)
        variables += "    <struct name=\"" + std::string(area.record) + "\" Width=\"" +
                     std::to_string(area.width) + "\" Height=\"" + std::to_string(area.height) +
                     "\" Hint=\"" + area.hint + "\"" +
                     (area.context != nullptr ? std::string(" Context=\"") + area.context + "\"" : std::string()) +
                     "/>\n";
    variables += "    <struct name=\"ExcavationsDef\" Width=\"" + std::to_string(kExcavationWidth) +
                 "\" Height=\"" + std::to_string(kExcavationHeight) +
                 "\" Hint=\"The excavation.\" Context=\"Search the excavation.\"/>\n";
    // Each item's words: what it is, in the scene, in the inventory and in the hand.
    for (const char* key : {"ChestKey", "ShedKey"})
    {
        const bool chest = key[0] == 'C';
        const std::string id = std::string("IMAGE_CAMP_") + (chest ? "CHEST_KEY" : "SHED_KEY");
        variables += "    <struct name=\"" + std::string(key) + "Def\" Tex=\"" + id + "\" Icon=\"" + id +
                     "_ICO\" Lay=\"" + id + "_LAY\" Hint=\"" +
                     (chest ? "A small key for the small chest." : "A big key for the shed.") + "\"/>\n";
    }
    variables += "    <struct name=\"MacheteDef\" Tex=\"IMAGE_CAMP_MACHETE\" Icon=\"IMAGE_CAMP_MACHETE\" "
                 "Lay=\"IMAGE_CAMP_MACHETE\" Hint=\"" +
                 std::string(kMacheteWords) + "\"/>\n";
    for (const auto& [name, text] : kSceneTexts)
        variables += "    <var name=\"" + std::string(name) + "\" value=\"" + text + "\"/>\n";
    variables += "    <var name=\"SkyWidth\" value=\"1024\"/>\n    <var name=\"SkySpeed\" value=\"20\"/>\n";

    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"SceneA\">\n  <library>\n" + library +
           "  </library>\n  <root>\n" + root + "  </root>\n  <variables>\n" + variables +
           "  </variables>\n</scene>\n";
}

// The excavation's search: six things to find, two of them bones under one text. The texts are
// short enough that the list's five columns, as wide as its widest text, leave a clear gap
// between them on the hidden-object bar.
const std::vector<HoSceneElement> kElements = {{"Flint", "Arrowhead", "IMAGE_MAHO_ARROWHEAD", 180, 220},
                                               {"Bone", "Bone", "IMAGE_MAHO_BONE_1", 760, 300},
                                               {"Bone", "Bone", "IMAGE_MAHO_BONE_2", 420, 460},
                                               {"Skull", "Skull", "IMAGE_MAHO_SKULL", 620, 140},
                                               {"Vase", "Vase", "IMAGE_MAHO_VASE", 300, 520},
                                               {"Hammer", "Hammer", "IMAGE_MAHO_HAMMER", 860, 560}};

std::string Strings()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Properties>\n"
           "  <String id=\"A_NOTE_TRACE_1\">Someone left the tents in a hurry.</String>\n"
           "  <String id=\"A_NOTE_TRACE_2\">Footprints lead into the jungle.</String>\n"
           "  <String id=\"A_NOTE_OBS_1\">The wall is older than the camp.</String>\n"
           "  <String id=\"A_NOTE_OBS_2\">The statues face the jungle.</String>\n"
           "  <String id=\"A_NOTE_OBS_3\">The pottery shows a river.</String>\n"
           "  <String id=\"A_TUTORIAL_HINT_10\">Stuck? The compass shows a hint.</String>\n"
           "</Properties>\n";
}

// Shown when the shed opens: the open shed over the shed, the torch from it just above.
std::string CriticalScene()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"CryticMomentsA\">\n  <root>\n    " +
           Clip("Shed", 700, 155, Picture("IMAGE_CAMP_DOORS_OPEN")) + "\n    " +
           Clip("Torch", 700, 97, Picture("IMAGE_CAMP_TORCH_ICON")) +
           "\n  </root>\n  <variables>\n    <var name=\"DisplayTime\" value=\"5\"/>\n"
           "  </variables>\n</scene>\n";
}

std::string OpeningCutscene()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cutscene name=\"Cutscene1\">\n"
           "  <frame time=\"4\">\n"
           "    <image name=\"CUTSCENE1_C1_BACKGROUND\"/>\n"
           "    <image name=\"CUTSCENE1_C1_TESKMILKO\" positionX=\"300\" positionY=\"500\" "
           "fadeInTime=\"0.5\" time=\"3\" fadeOutTime=\"0.5\"/>\n"
           "  </frame>\n"
           "  <frame time=\"3\">\n"
           "    <image name=\"CUTSCENE1_C1_OUTDOOR1\"/>\n"
           "    <image name=\"CUTSCENE1_C1_BIRD\" positionX=\"-50\" positionY=\"200\">\n"
           "      <move speedX=\"300\" speedY=\"-10\" time=\"3\"/>\n"
           "    </image>\n"
           "  </frame>\n"
           "</cutscene>\n";
}
} // namespace

std::vector<std::pair<std::string, std::string>> CampPropertyFiles()
{
    return {{"SceneA.xml", CampScene()},
            {"SceneA_HO.xml", HoSceneXml("SceneA_HO", "IMAGE_MAHO_BACKGROUND", kElements)},
            {"localized\\A.xml", Strings()},
            {"CryticMoments\\A.xml", CriticalScene()},
            {"Cutscenes\\Cutscene1.xml", OpeningCutscene()}};
}

bool CampPictureSize(const std::string& name, int& width, int& height)
{
    if (name == "IMAGE_CAMP_LAYER01" || name == "IMAGE_MAHO_BACKGROUND" ||
        name == "CUTSCENE1_C1_BACKGROUND" || name == "CUTSCENE1_C1_OUTDOOR1")
    {
        width = 1024;
        height = 768;
        return true;
    }
    // Each over the object it shows open or covers.
    if (name == "IMAGE_CAMP_BOX" || name == "IMAGE_CAMP_DOORS_OPEN" || name == "IMAGE_CAMP_CASKET" ||
        name == "IMAGE_CAMP_JUNGLE")
    {
        const std::string object = name == "IMAGE_CAMP_BOX"          ? "Chest"
                                   : name == "IMAGE_CAMP_DOORS_OPEN" ? "shed"
                                   : name == "IMAGE_CAMP_CASKET"     ? "casket"
                                                                     : "path";
        for (const CampArea& area : kAreas)
            if (object == area.name)
            {
                width = area.width;
                height = area.height;
            }
        return true;
    }
    // The camp's tools and keys as they lie, in hand and in an inventory cell (cells lie 60 pixels
    // apart): as wide as a cell, so each stays in its own; a key high enough for its two words.
    if (name == "IMAGE_CAMP_MACHETE")
    {
        width = 60;
        height = 40;
        return true;
    }
    if (std::find(std::begin(kKeyPictures), std::end(kKeyPictures), name) != std::end(kKeyPictures))
    {
        width = 60;
        height = 44;
        return true;
    }
    // The torch in the open shed, wide enough for its words.
    if (name == "IMAGE_CAMP_TORCH_ICON")
    {
        width = 200;
        height = 40;
        return true;
    }
    if (name == "IMAGE_CAMP_SKY")
    {
        width = 1024;
        height = 160;
        return true;
    }
    return false;
}

bool CampPictureLabel(const std::string& name, std::string& label)
{
    // What opening the chest, the shed and the casket shows, and the torch the shed gives.
    for (const auto& [id, words] : kOpenedPictureWords)
        if (name == id)
        {
            label = words;
            return true;
        }
    // A key's pictures, as it lies, in the inventory and in the hand, say which key it is, not the
    // ends of their ids ("CHEST_KEY", "ICO").
    if (std::find(std::begin(kKeyPictures), std::end(kKeyPictures), name) != std::end(kKeyPictures))
    {
        label = name.rfind("IMAGE_CAMP_CHEST_KEY", 0) == 0 ? "Chest key" : "Shed key";
        return true;
    }
    // The search's things show the words of their list entries.
    return HoElementPictureLabel(kElements, name, label);
}

bool CampPictureKind(const std::string& name, PictureKind& kind)
{
    if (!IsHoElementPicture(kElements, name))
        return false;
    kind = PictureKind::Object;
    return true;
}

std::vector<CampObjectPicture> CampObjectPictures()
{
    std::vector<CampObjectPicture> pictures;
    for (const CampArea& area : kAreas)
        pictures.push_back({ObjectPictureId(AreaLabel(area)), AreaLabel(area), area.width, area.height,
                            std::string(area.name) == "path"});
    pictures.push_back(
        {ObjectPictureId("Excavations"), "Excavations", kExcavationWidth, kExcavationHeight, false});
    return pictures;
}
