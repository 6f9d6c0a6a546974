#include "AData.h"

namespace
{
// One clickable area of the camp: its clip under its parent, where it is, its description
// record and the hover text the record gives it.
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
};

const CampArea kAreas[] = {
    {"tent", "path", "PathDef", 930, 300, 120, 220, "A path into the jungle."},
    {"tent", "traces", "TracesDef", 860, 560, 80, 40, "Traces in the mud."},
    {"tent", "shed", "ShedDef", 700, 260, 140, 160, "A locked shed."},
    {"tent", "tents", "TentsDef", 420, 240, 200, 140, "The tents."},
    {"tent", "cloths", "ClothsDef", 330, 330, 70, 50, "Clothes on a line."},
    {"tent", "table", "TableDef", 520, 420, 120, 60, "A camp table."},
    {"tent", "chest", "TentChestDef", 600, 470, 60, 40, "A chest in the tent."},
    {"tent", "bottle", "BottleDef", 500, 390, 24, 40, "A bottle."},
    {"tent", "casket", "CasketDef", 560, 400, 50, 36, "A casket with a lock of pipes."},
    {"dig", "wallRuins", "WallRuins", 120, 300, 160, 100, "Ruins of a wall."},
    {"dig", "ruins", "Ruins", 220, 380, 100, 60, "Old stones."},
    {"dig", "statues2", "Statues2", 80, 440, 60, 90, "A statue."},
    {"dig", "statues3", "Statues3", 160, 450, 60, 90, "Another statue."},
    {"dig", "ceramics", "Ceramics", 260, 470, 70, 50, "Broken pottery."},
    {"dig", "spade", "SpadleDef", 320, 520, 40, 80, "A spade."},
    {"dig", "spatula1", "SpatulaDef1", 360, 560, 30, 30, "A spatula."},
    {"dig", "spatula2", "SpatulaDef2", 390, 565, 30, 30, "A spatula."},
    {"dig", "smallbrush", "SmallBrushDef", 420, 570, 30, 20, "A small brush."},
    {"dig", "largebrush", "LargeBrushDef", 450, 575, 40, 24, "A large brush."},
    {"chests", "LargeChest", "LargeChestDef", 700, 520, 100, 70, "A large chest."},
    {"chests", "Chest", "ChestDef", 800, 540, 60, 44, "A small locked chest."},
};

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
    {"OpenedShedHint", "The open shed."},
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
    root += "    <InfFader name=\"Jungle\" Path=\"IMAGE_CAMP_JUNGLE\" transx=\"930\" transy=\"300\" "
            "bFadeInFirst=\"0\" Looping=\"0\" Cycles=\"1\" fFadeOutTime=\"1.5\" fWaitTimeHigh=\"600\"/>\n";
    root += "    <clip name=\"BoxOpened\" visible=\"0\">" + Picture("IMAGE_CAMP_BOX") + "</clip>\n";
    root += "    <clip name=\"DoorsOpened\" visible=\"0\">" + Picture("IMAGE_CAMP_DOORS_OPEN") + "</clip>\n";
    root += "    <clip name=\"casket\" visible=\"0\">" + Picture("IMAGE_CAMP_CASKET") + "</clip>\n";
    for (const char* parent : {"tent", "dig", "chests"})
    {
        root += "    <clip name=\"" + std::string(parent) + "\">\n";
        for (const CampArea& area : kAreas)
            if (std::string(area.parent) == parent)
                root += "      " + Clip(area.name, area.x, area.y) + "\n";
        root += "    </clip>\n";
    }
    root += "    " + Clip("Excavations", 200, 420) + "\n";
    root += "    " + Clip("M1", 560, 360) + "\n";
    root += "    " + Clip("MacroB", 930, 200) + "\n";
    // Where the items the camp gives appear before they fly into the inventory.
    root += "    " + Clip("ChestKey", 0, 0) + Clip("ShedKey", 980, 390) + Clip("Machete", 300, 300) + "\n";
    root += "    <clip name=\"Items\"/><clip name=\"Picked\"/><clip name=\"Menu\"/>\n";
    root += "    " + Clip("Inventory", 152, 704) + "\n";

    std::string variables;
    for (const CampArea& area : kAreas)
        variables += "    <struct name=\"" + std::string(area.record) + "\" Width=\"" +
                     std::to_string(area.width) + "\" Height=\"" + std::to_string(area.height) +
                     "\" Hint=\"" + area.hint + "\"/>\n";
    variables += "    <struct name=\"ExcavationsDef\" Width=\"260\" Height=\"160\" "
                 "Hint=\"The excavation.\" Context=\"Search the excavation.\"/>\n";
    for (const char* key : {"ChestKey", "ShedKey"})
    {
        const std::string id = std::string("IMAGE_CAMP_") + (key[0] == 'C' ? "CHEST_KEY" : "SHED_KEY");
        variables += "    <struct name=\"" + std::string(key) + "Def\" Tex=\"" + id + "\" Icon=\"" + id +
                     "_ICO\" Lay=\"" + id + "_LAY\"/>\n";
    }
    variables += "    <struct name=\"MacheteDef\" Tex=\"IMAGE_CAMP_MACHETE\" Icon=\"IMAGE_CAMP_MACHETE\" "
                 "Lay=\"IMAGE_CAMP_MACHETE\"/>\n";
    for (const auto& [name, text] : kSceneTexts)
        variables += "    <var name=\"" + std::string(name) + "\" value=\"" + text + "\"/>\n";
    variables += "    <var name=\"SkyWidth\" value=\"1024\"/>\n    <var name=\"SkySpeed\" value=\"20\"/>\n";

    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"SceneA\">\n  <library>\n" + library +
           "  </library>\n  <root>\n" + root + "  </root>\n  <variables>\n" + variables +
           "  </variables>\n</scene>\n";
}

// The excavation's search: six things to find, two of them bones under one text.
struct Element
{
    const char* text;
    const char* kind;
    const char* picture;
    int x;
    int y;
};

const Element kElements[] = {{"Arrowhead", "Arrowhead", "IMAGE_MAHO_ARROWHEAD", 180, 220},
                             {"Bone", "Bone", "IMAGE_MAHO_BONE_1", 760, 300},
                             {"Bone", "Bone", "IMAGE_MAHO_BONE_2", 420, 460},
                             {"Skull", "Skull", "IMAGE_MAHO_SKULL", 620, 140},
                             {"Vase", "Vase", "IMAGE_MAHO_VASE", 300, 520},
                             {"Hammer", "Hammer", "IMAGE_MAHO_HAMMER", 860, 560}};

std::string HoScene()
{
    const int count = static_cast<int>(std::size(kElements));
    std::string root = "    " + Clip("Background", 512, 384, Picture("IMAGE_MAHO_BACKGROUND")) +
                       "\n    <clip name=\"Menu\"/>\n    <clip name=\"Items\"/>\n"
                       "    <clip name=\"List\" transx=\"157\" transy=\"700\"/>\n";
    std::string variables = "    <var name=\"ElementsCount\" value=\"" + std::to_string(count) +
                            "\"/>\n    <var name=\"ListColSize\" value=\"3\"/>\n";
    for (int i = 0; i < count; ++i)
    {
        const Element& e = kElements[i];
        const std::string number = std::to_string(i + 1);
        root += "    " + Clip("Element" + number, e.x, e.y) + "\n";
        variables += "    <var name=\"Element" + number + "Name\" value=\"" + e.text + "\"/>\n";
        variables += "    <var name=\"Element" + number + "Type\" value=\"" + e.kind + "\"/>\n";
        variables += "    <struct name=\"Element" + number + "Def\" Tex=\"" + e.picture + "\" Icon=\"" +
                     e.picture + "\" Lay=\"" + e.picture + "\"/>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"SceneA_HO\">\n  <root>\n" + root +
           "  </root>\n  <variables>\n" + variables + "  </variables>\n</scene>\n";
}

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

// Shown when the shed opens: the torch inside.
std::string CriticalScene()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"CryticMomentsA\">\n  <root>\n    " +
           Clip("Shed", 512, 384, Picture("IMAGE_CAMP_DOORS_OPEN")) + "\n    " +
           Clip("Torch", 512, 384, Picture("IMAGE_CAMP_TORCH_ICON")) +
           "\n  </root>\n  <variables>\n    <var name=\"DisplayTime\" value=\"5\"/>\n"
           "  </variables>\n</scene>\n";
}

std::string OpeningCutscene()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cutscene name=\"Cutscene1\">\n"
           "  <frame time=\"4\">\n"
           "    <image name=\"CUTSCENE1_C1_BACKGROUND\"/>\n"
           "    <image name=\"CUTSCENE1_C1_TESKMILKO\" positionX=\"300\" positionY=\"500\" "
           "fadeInTime=\"0.5\"/>\n"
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
            {"SceneA_HO.xml", HoScene()},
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
    if (name == "IMAGE_CAMP_SKY")
    {
        width = 1024;
        height = 160;
        return true;
    }
    return false;
}
