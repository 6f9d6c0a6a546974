#include "LData.h"

#include "../minigames/PipesData.h"
#include "SceneXml.h"

namespace
{
// One clickable area under "_root" of the yard: where it is, its size, whether it is a way out
// (drawn red), whether it draws a picture of its own, and the words a click on it shows. Its
// description record is its name and "Def".
struct Area
{
    const char* name;
    int x;
    int y;
    int width;
    int height;
    bool exit;
    bool ownPicture;
    const char* hint;
};

// The toolbox at the lower left, the doormat with its lifted place above it, and the wide first
// doors that shut off the inner yard, with the fence seen through them once they open; behind the
// fence the figures and the chest, and the second doors on the right; all clear of the HUD at the
// bottom. The doormat, its lifted place, the first doors and the fence show the pictures of their
// state (the faders below) instead of pictures of their own, which would stay in sight once their
// objects are off.
constexpr int kYardX = 710;
constexpr int kYardY = 428;
constexpr int kYardWidth = 460;
constexpr int kYardHeight = 355;
const Area kAreas[] = {
    {"L1Toolbox", 110, 560, 120, 80, false, true, "A toolbox."},
    {"L1Doormat", 300, 630, 140, 40, false, false, "A doormat before the doors."},
    {"L1Doormat2", 300, 575, 140, 40, false, false, "The doormat, lifted."},
    {"L1Doors", kYardX, kYardY, kYardWidth, kYardHeight, true, false, "Doors shut with two padlocks."},
    {"L1Fence", kYardX, kYardY, kYardWidth, kYardHeight, false, false, "A wire fence blocks the open doorway."},
    {"L1Figures", 570, 400, 150, 110, false, true, "Stone figures stand in the yard."},
    {"L1Chest", 570, 560, 140, 80, false, true, "A chest with a lock of pipes."},
    {"L1Doors2", 850, 380, 150, 220, true, true, "Doors with a trap in the lock, and no handle."},
};

// The things that stand behind the fence: drawn between the open doorway and the fence, so the
// shut doors and then the fence hide them until the cut shows them.
const char* const kBehindTheFence[] = {"L1Figures", "L1Chest", "L1Doors2"};

bool BehindTheFence(const std::string& name)
{
    for (const char* behind : kBehindTheFence)
        if (name == behind)
            return true;
    return false;
}

const Area& AreaNamed(const std::string& name)
{
    for (const Area& area : kAreas)
        if (name == area.name)
            return area;
    return kAreas[0];
}

// The faders the handlers restart. One that `comes` waits unseen and fades in when restarted;
// one that goes shows from the start and fades out when restarted (the padlocks fall, the shut
// doors open, the doormat is lifted, the fence is cut, the second doors' shut leaves give way).
struct FaderSpot
{
    const char* name;
    const char* object;
    int dx;
    int dy;
    const char* picture;
    int width;
    int height;
    bool comes;
};
const char* const kChestOpened = "IMAGE_SAMPLE_L_CHEST_OPENED";
const char* const kHandleSet = "IMAGE_ML_DOORHANDLE";
const char* const kHandleTurned = "IMAGE_ML_DOORHANDLE_LAY";

// The words written on the handle's pictures in the doors: its id would read as the item's gold
// (an id ending in "_LAY" is an item lying in a scene elsewhere) under a cut-off "LAY".
struct HandleLook
{
    const char* picture;
    const char* label;
};
const HandleLook kHandleLooks[] = {{kHandleSet, "Handle on door"}, {kHandleTurned, "Handle turned"}};

// The pictures of the yard's own resources that show a thing a player clicks or uses an item on,
// where it takes its clicks: green, with the thing's words.
constexpr TextWords kThingLooks[] = {{"IMAGE_ML_DOORMAT_1", "Doormat"},
                                     {"IMAGE_ML_DOORMAT_2", "Doormat lifted"},
                                     {"IMAGE_ML_DOORS1_CLOSED", "Doors with padlocks"},
                                     {"IMAGE_ML_GRILLE", "Fence"}};

const HandleLook* HandleLookOf(const std::string& name)
{
    for (const HandleLook& look : kHandleLooks)
        if (name == look.picture)
            return &look;
    return nullptr;
}

// The faders drawn under the things behind the fence: the yard's, and the open doors in the upper
// left of the doorway, clear of the things.
const FaderSpot kFadersUnder[] = {
    {"ToolBox", "L1Toolbox", 0, 0, "IMAGE_ML_TOOLBOX_OPEN", 120, 80, true},
    {"Mat1", "L1Doormat", 0, 0, "IMAGE_ML_DOORMAT_1", 140, 40, false},
    {"Mat2", "L1Doormat2", 0, 0, "IMAGE_ML_DOORMAT_2", 140, 40, true},
    {"DoorsO", "L1Doors", -110, -133, "IMAGE_ML_DOORS1_OPEN", 240, 80, true},
};
// The faders drawn over them: the pictures of their state, then the fence over them all and the
// shut doors with their padlocks over the fence. The cut takes the fence away and shows the things
// in the open doorway.
const FaderSpot kFadersOver[] = {
    {"Chest", "L1Chest", 0, 0, kChestOpened, 140, 80, true},
    // The handle set on the second doors, then turned as they open: scenery, not the item.
    {"Handle", "L1Doors2", 0, 40, kHandleSet, 120, 36, true},
    {"Handle2", "L1Doors2", 0, 80, kHandleTurned, 120, 36, true},
    {"Door2", "L1Doors2", 0, -60, "IMAGE_ML_DOORS2_CLOSED", 150, 40, false},
    {"Grill", "L1Fence", 0, 0, "IMAGE_ML_GRILLE", kYardWidth, kYardHeight, false},
    {"DoorsC", "L1Doors", 0, 0, "IMAGE_ML_DOORS1_CLOSED", kYardWidth, kYardHeight, false},
    {"LockA", "L1Doors", -38, 60, "IMAGE_ML_PADLOCK1", 66, 30, false},
    {"LockB", "L1Doors", 38, 60, "IMAGE_ML_PADLOCK2", 66, 30, false},
};

// The items: each picture serves as the item's texture, icon and lying picture; none is wider
// than an inventory cell (60 pixels).
struct ItemPicture
{
    const char* record;
    const char* id;
    const char* label;
    // What it is, in one short line: its words in the scene, in the inventory and in the hand.
    const char* words;
};
const ItemPicture kItems[] = {{"MacheteDef", "IMAGE_SAMPLE_L_MACHETE", "Machete", kMacheteWords},
                              {"KeyDef", "IMAGE_SAMPLE_L_KEY", "Key", "A house key."},
                              {"PincersDef", "IMAGE_SAMPLE_L_PINCERS", "Pincers", "A pair of rusty pincers."},
                              {"DoorHandleDef", "IMAGE_SAMPLE_L_DOORHANDLE", "Handle", "A door handle."}};
constexpr int kItemWidth = 56;
constexpr int kItemHeight = 40;

// The rat waits beyond the right edge, out of sight (it takes no click: seen sitting there it
// would pass for a thing to click), and runs left across the yard above the fence.
constexpr int kRatWidth = 150;
constexpr int kRatX = 1024 + kRatWidth / 2 + 1;
constexpr int kRatY = 100;
constexpr int kRatHeight = 24;

std::string ObjectPictureId(const std::string& object)
{
    return "IMAGE_SAMPLE_L_" + object;
}

// A picture that waits, unseen, until a handler restarts it and then fades in and stays; or one
// that shows until a handler restarts it and then fades out for good.
std::string Fader(const FaderSpot& spot)
{
    const Area& area = AreaNamed(spot.object);
    const std::string way = spot.comes ? "bFadeInFirst=\"1\" Cycles=\"1\" fWaitTimeHigh=\"1000000\""
                                       : "bFadeInFirst=\"0\" Cycles=\"0\" fWaitTimeLow=\"0\"";
    return "    <InfFader name=\"" + std::string(spot.name) + "\" Path=\"" + spot.picture + "\" transx=\"" +
           std::to_string(area.x + spot.dx) + "\" transy=\"" + std::to_string(area.y + spot.dy) +
           "\" visible=\"1\" Paused=\"1\" " + way +
           " Looping=\"0\" fFadeInTime=\"0.5\" fFadeOutTime=\"0.5\" fMinFade=\"0\" fMaxFade=\"1\"/>\n";
}

std::string SceneL1()
{
    std::string library;
    for (int d = 0; d < 4; ++d)
        library += "    <clip name=\"Minigame" + std::to_string(d) + "\">" + ScenePicture("IMAGE_SAMPLE_L_POINTER") +
                   "</clip>\n";

    std::string root = SceneClip("Background", 512, 384, ScenePicture("IMAGE_ML_BACKGROUND"));
    const auto areaClip = [](const Area& area)
    { return SceneClip(area.name, area.x, area.y, area.ownPicture ? ScenePicture(ObjectPictureId(area.name)) : ""); };
    for (const Area& area : kAreas)
        if (!BehindTheFence(area.name))
            root += areaClip(area);
    for (const FaderSpot& spot : kFadersUnder)
        root += Fader(spot);
    for (const Area& area : kAreas)
        if (BehindTheFence(area.name))
            root += areaClip(area);
    for (const FaderSpot& spot : kFadersOver)
        root += Fader(spot);
    root += SceneClip("rat", kRatX, kRatY, ScenePicture("IMAGE_ML_RAT_ANIMATION"));
    // Where the key lies once the doormat is lifted, and the minigame pointers' places at the
    // upper right of the chest and of the second doors.
    const Area& doormat = AreaNamed("L1Doormat");
    root += SceneClip("Key", doormat.x, doormat.y);
    const Area& chest = AreaNamed("L1Chest");
    // A pointer's click area is wider than its picture: each keeps clear of its thing's.
    root += SceneClip("M1", chest.x + chest.width / 2 + 34, chest.y - 20);
    const Area& doors2 = AreaNamed("L1Doors2");
    root += SceneClip("M2", doors2.x - doors2.width / 2 - 34, doors2.y - 80);
    // The items a player brings in or gets here: each needs a root clip.
    root += CarriedItemClips(root, {"Machete", "Pincers", "DoorHandle"});
    // The item in the hand over everything, the HUD and the inventory too.
    root += "    <clip name=\"Items\"/><clip name=\"Menu\"/>\n" + SceneClip("Inventory", 152, 704) +
            "    <clip name=\"Picked\"/>\n";

    std::string variables;
    for (const Area& area : kAreas)
        variables += SceneAreaRecord(std::string(area.name) + "Def", area.width, area.height, area.hint);
    for (const ItemPicture& item : kItems)
        variables += SceneItemRecord(item.record, item.id, item.words);
    variables += SceneTexts({{"LocationStartHint", "A yard before a house. The children must be inside."},
                             kCantUseWords,
                             {"ChestHint2", "Nothing more inside."},
                             {"MatUseHint", "A key was hidden under the doormat."},
                             {"MacheteToolboxWarning", "The machete does nothing to the toolbox."},
                             {"MacheteDoormatWarning", "No need to cut the doormat."},
                             {"PincersDoormatWarning", "The pincers do nothing to the doormat."},
                             {"DoorOpenHint", "The padlocks fall away and the doors open."},
                             {"PincersDoorsWarning", "The pincers are too small for these padlocks."},
                             {"MacheteFenceWarning", "The fence is too strong for the machete."},
                             {"MacheteFiguresWarning", "The machete does nothing to the figures."},
                             {"TrapWinHint", "The trap is undone. Now the door needs a handle."},
                             {"CantGoHint", "A trap still guards the door."},
                             {"LevelWin", "The children are safe at last."}});
    return SceneFileXml("SceneL1", library, root, variables);
}

// A closing cutscene of two parts of two seconds, each a background with a figure over it that
// fades in and stays to the part's end (after the last part, through the cutscene's fade).
struct CutscenePart
{
    const char* background;
    const char* figure;
    int x;
    int y;
};

std::string Cutscene(const std::string& name, const CutscenePart& first, const CutscenePart& second)
{
    std::string parts;
    for (const CutscenePart& part : {first, second})
        parts += "  <frame time=\"2\">\n    <image name=\"" + std::string(part.background) +
                 "\"/>\n    <image name=\"" + part.figure + "\" positionX=\"" + std::to_string(part.x) +
                 "\" positionY=\"" + std::to_string(part.y) +
                 "\" fadeInTime=\"0.5\" time=\"2\"/>\n  </frame>\n";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cutscene name=\"" + name + "\">\n" + parts +
           "</cutscene>\n";
}
} // namespace

std::vector<std::pair<std::string, std::string>> LocationLPropertyFiles()
{
    return {{"SceneL1.xml", SceneL1()},
            {"localized\\L1.xml", StringTableXml({{"L1_INNER_DOOR", "The door has no handle."}})},
            {"Cutscenes\\Cutscene9.xml",
             Cutscene("Cutscene9", {"CUTSCENE9_C9_BACKGROUND", "CUTSCENE9_C9_TESKTALKCOP", 512, 400},
                      {"CUTSCENE9_C9_PARKING", "CUTSCENE9_C9_KIDNAPPERS", 512, 450})},
            {"Cutscenes\\Cutscene10.xml",
             Cutscene("Cutscene10", {"CUTSCENE10_C10_BACKGROUND", "CUTSCENE10_C10_BUS", 512, 450},
                      {"CUTSCENE10_C10_BACKGROUND", "CUTSCENE10_C10_FAMILY", 512, 400})},
            {"SceneL_Rotate.xml", PipesSceneNamed("SceneL_Rotate")}};
}

bool LocationLPictureSize(const std::string& name, int& width, int& height)
{
    for (const char* full : {"IMAGE_ML_BACKGROUND", "CUTSCENE9_C9_BACKGROUND", "CUTSCENE9_C9_PARKING",
                             "CUTSCENE10_C10_BACKGROUND"})
        if (name == full)
        {
            width = 1024;
            height = 768;
            return true;
        }
    const auto sizeIn = [&](const auto& faders)
    {
        for (const FaderSpot& spot : faders)
            if (name == spot.picture)
            {
                width = spot.width;
                height = spot.height;
                return true;
            }
        return false;
    };
    if (sizeIn(kFadersUnder) || sizeIn(kFadersOver))
        return true;
    if (name == "IMAGE_ML_RAT_ANIMATION")
    {
        width = kRatWidth;
        height = kRatHeight;
        return true;
    }
    return false;
}

bool LocationLPictureKind(const std::string& name, PictureKind& kind)
{
    std::string label;
    if (HandleLookOf(name) != nullptr)
        kind = PictureKind::Scenery;
    else if (FindWordsOf(kThingLooks, name, label))
        kind = PictureKind::Object;
    else
        return false;
    return true;
}

bool LocationLPictureLabel(const std::string& name, std::string& label)
{
    if (FindWordsOf(kThingLooks, name, label))
        return true;
    const HandleLook* look = HandleLookOf(name);
    if (look == nullptr)
        return false;
    label = look->label;
    return true;
}

std::vector<LocationObjectPicture> LocationLPictures()
{
    std::vector<LocationObjectPicture> pictures;
    for (const Area& area : kAreas)
        if (area.ownPicture)
            pictures.push_back({ObjectPictureId(area.name), area.name, area.width, area.height,
                                area.exit ? LocationObjectPicture::Exit : LocationObjectPicture::Thing});
    pictures.push_back({"IMAGE_SAMPLE_L_POINTER", "Play", 48, 48, LocationObjectPicture::Exit});
    // The chest once its lock of pipes is solved.
    pictures.push_back({kChestOpened, "Chest open", 140, 80, LocationObjectPicture::Scenery});
    for (const ItemPicture& item : kItems)
        pictures.push_back({item.id, item.label, kItemWidth, kItemHeight, LocationObjectPicture::Item});
    return pictures;
}
