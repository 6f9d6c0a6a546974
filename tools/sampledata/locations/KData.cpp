#include "KData.h"

#include "../minigames/WheelsData.h"
#include "SceneXml.h"

#include <iterator>

namespace
{
// One clickable area under "_root" of a hall: where it is, the text its hover shows (none: empty)
// and whether it is a way out (drawn red).
struct Area
{
    std::string name;
    int x;
    int y;
    int width;
    int height;
    const char* hint;
    bool exit;
};

// A picture of the group placed under "_root" by a name the handlers address.
struct Placed
{
    const char* name;
    const char* kind;
    const char* id;
    int x;
    int y;
    int width;
    int height;
};

std::string Num(int value)
{
    return std::to_string(value);
}

std::string ObjectPictureId(const std::string& object)
{
    return "IMAGE_SAMPLE_K_" + object;
}

// K1: the decorations in three rows along the top, the pylons at the sides, the lightning across
// the gate, the paintings beside the gate, the ornaments and the doors' sliding stones under it, the
// secret doors, the essence sources over the postuments, the figures along the bottom.
std::vector<Area> K1Areas()
{
    std::vector<Area> areas;
    std::vector<std::string> decos;
    for (int n = 0; n <= 14; ++n)
        decos.push_back("HumanDeco" + Num(n));
    for (int n = 1; n <= 7; ++n)
        decos.push_back("Deco" + Num(n));
    // Seven to a row, clear of the background's name at the top left and the HUD's button at the top
    // right, each wide and high enough for its name in letters 15 pixels high.
    // Each says what it is when clicked; the machete's warning follows when it is used on one.
    for (std::size_t i = 0; i < decos.size(); ++i)
        areas.push_back({decos[i], 216 + 105 * int(i % 7), 22 + 28 * int(i / 7), 96, 24,
                         decos[i].rfind("Human", 0) == 0 ? "A stone carving of a person, part of the wall."
                                                         : "A carved stone ornament, part of the wall.",
                         false});
    const int postumentX[] = {160, 400, 624, 864};
    for (int n = 1; n <= 4; ++n)
        areas.push_back({"K1Postument" + Num(n), postumentX[n - 1], 525, 110, 50, "An empty pedestal.", false});
    // Each pylon's area holds its crystal (below), so a click on the crystal is one on the pylon.
    areas.push_back({"K1Pylon1", 60, 205, 80, 130, "A pylon with a crystal.", false});
    areas.push_back({"K1Pylon2", 964, 205, 80, 130, "A pylon with a crystal.", false});
    // The gate leads nowhere: a click on it, once the lightning is gone, shows the footprints
    // that lead to the secret doors. It is a thing to click, not a way out.
    areas.push_back({"K1Gate", 512, 210, 160, 110, "A sealed gate.", false});
    const int paintingX[] = {200, 320, 704, 824};
    for (int n = 1; n <= 4; ++n)
        areas.push_back({"K1Painting" + Num(n), paintingX[n - 1], 200, 100, 70, "An old painting.", false});
    areas.push_back({"K1SecretDoor1", 300, 370, 120, 80, "A secret door.", true});
    areas.push_back({"K1SecretDoor2", 724, 370, 120, 80, "A secret door.", true});
    // The ornaments' strip runs under both doors' sliding stones: a click on a stone is one on it.
    areas.push_back({"K1Ornaments", 512, 300, 544, 30,
                     "Ornaments over the secret doors, shut under their stones.", false});
    for (int n = 1; n <= 4; ++n)
        areas.push_back({"K1EssenceB" + Num(n), postumentX[n - 1], 455, 100, 40,
                         "An essence glows over the pedestal. One can be carried at a time.", false});
    return areas;
}

const Placed kK1Pictures[] = {
    // The lightning seals the gate: it lies across the gate's area, above the gate's name.
    {"Lightning", "ImageEx", "IMAGE_MK1_LIGHTNING", 512, 172, 150, 30},
    {"Pylon1", "ImageEx", "IMAGE_MK1_CRYS_L", 60, 245, 80, 40},
    {"Pylon2", "ImageEx", "IMAGE_MK1_CRYS_R", 964, 245, 80, 40},
    {"Door1", "ImageEx", "IMAGE_MK1_DOORS_L", 300, 300, 120, 30},
    {"Door2", "ImageEx", "IMAGE_MK1_DOORS_R", 724, 300, 120, 30},
};

// The figures lie along the bottom, clear of the HUD; each picture fits an inventory cell.
// Each figure with the label its picture shows and its words.
struct Figure
{
    const char* name;
    int x;
    const char* label;
    const char* words;
};
const Figure kFigures[] = {{"HO_Human", 300, "Human", "A small stone figure of a man."},
                           {"HO_Fish", 420, "Fish", "A small stone figure of a fish."},
                           {"HO_Fire", 604, "Flame", "A small stone figure of a flame."},
                           {"HO_Bird", 724, "Bird", "A small stone figure of a bird."}};
// Each essence with the label its picture shows and its words.
struct Essence
{
    const char* name;
    const char* label;
    const char* words;
};
const Essence kEssences[] = {{"FireEssence", "Fire", "The essence of fire, glowing hot."},
                             {"WaterEssence", "Water", "The essence of water, cool and clear."},
                             {"AirEssence", "Air", "The essence of air, light as a breath."},
                             {"EarthEssence", "Earth", "The essence of earth, heavy and dark."}};
constexpr int kItemWidth = 56;
constexpr int kItemHeight = 40;
// An essence stands a little taller than a figure.
constexpr int kEssenceHeight = 44;
constexpr int kFigureY = 595;

// K2 and K3 share their plan: the heads at the sides, the target and the kidnappers at the top,
// the bridge and the altar in the middle, the gate, stairs, head decoration and secret door
// around them, the way back at the bottom left.
std::vector<Area> InnerAreas(const std::string& hall)
{
    // Each says in words what a player sees there when clicked (a handler's own text follows).
    const bool third = hall == "K3";
    return {{hall + "Altar", 512, 420, 140, 70,
             third ? "An altar with a lock of wheels. Turned right, they may move something."
                   : "An altar. An essence put on it burns towards the heads.",
             false},
            {hall + "Bridge", 512, 330, 200, 30, "A narrow bridge over the lava.", false},
            {hall + "Stairs", 330, 480, 100, 40, "Stairs down to the lava. Too hot to go on.", false},
            {hall + "BigHead", 150, 200, 120, 100, "A big stone head. It could turn on its neck.", false},
            {hall + "BigHead2", 874, 200, 120, 100, "A big stone head. It could turn on its neck.", false},
            {hall + "Gate", 700, 480, 100, 60, "A gate in the hall's wall.", false},
            {hall + "Target", 512, 170, 120, 70, "A target above the altar.", false},
            {hall + "SecretDoor", 860, 420, 110, 60, "A door shut fast. It does not move.", false},
            {hall + "HeadB", 330, 390, 90, 40, "Small stone heads.", false},
            {"Kidnappers", 512, 60, 160, 50, "The kidnappers, out of reach across the lava.", false},
            // The way back reaches up from the bottom left, tall enough that its arrow (at its foot,
            // where K2 and K3 place it) leaves its name clear above.
            {hall + "GotoK1", 90, 533, 110, 124, "Back to the first hall.", true}};
}

std::string Library()
{
    return "    <clip name=\"Minigame0\">" + ScenePicture("IMAGE_SAMPLE_K_POINTER") + "</clip>\n" +
           "    <clip name=\"Arrow\">" + ScenePicture("IMAGE_SAMPLE_K_ARROW") + "</clip>\n";
}

std::string Image(const Placed& placed, bool visible = true)
{
    return "    <" + std::string(placed.kind) + " name=\"" + placed.name + "\" Path=\"" + placed.id + "\" transx=\"" +
           Num(placed.x) + "\" transy=\"" + Num(placed.y) + "\" visible=\"" + (visible ? "1" : "0") +
           "\" Paused=\"1\" bFadeInFirst=\"1\" Looping=\"0\" Cycles=\"1\" fFadeInTime=\"0.5\" fFadeOutTime=\"0.5\" "
           "fWaitTimeHigh=\"1000000\" fMinFade=\"0\" fMaxFade=\"1\"/>\n";
}

// A particle of the sample's look. Extras: attributes of its own.
std::string Particle(const std::string& name, int x, int y, const std::string& extras = "")
{
    return "    <particle name=\"" + name + "\" Path=\"PARTICLE_MK_SAMPLE\" transx=\"" + Num(x) + "\" transy=\"" +
           Num(y) + "\"" + extras + "/>\n";
}

// An essence source's glow: it waits until the source wakes, then emits for as long as the hall shows.
std::string EssenceGlow(const std::string& name, int x, int y)
{
    return Particle(name, x, y, " Paused=\"1\" bInfinite=\"1\"");
}

// A balloon: a clip of its own, hidden until a handler shows it.
std::string Balloon(const std::string& name, const std::string& id, int x, int y)
{
    return "    <clip name=\"" + name + "\" transx=\"" + Num(x) + "\" transy=\"" + Num(y) + "\" visible=\"0\">" +
           ScenePicture(id) + "</clip>\n";
}

// Areas whose object a handler switches off draw no picture of their own: what the player sees
// there is the scene's picture that follows the object's state (a picture of the area's own would
// show while the object is off). The inner halls' targets, switched off when the fire hits them,
// show the target's pictures ("Target", "TargetAnim", "TargetDown"), and K2's way back, which
// closes then, its arrow "ArrowK1" while open. The secret doors and the essence sources, which
// start asleep and only wake, show their own pictures from the start (a player clicks them where
// they are drawn): the doors under their sliding stones ("Door1", "Door2") and, once awake, beside
// their minigame pointers and arrows; the sources under their particles ("Essence1".."Essence4"),
// which start to emit when the sources wake.
bool DrawsOwnPicture(const Area& area)
{
    return area.name != "K2Target" && area.name != "K3Target" && area.name != "K2GotoK1";
}

std::string AreaClips(const std::vector<Area>& areas)
{
    std::string root;
    for (const Area& area : areas)
        root += SceneClip(area.name, area.x, area.y,
                          DrawsOwnPicture(area) ? ScenePicture(ObjectPictureId(area.name)) : std::string());
    return root;
}

std::string AreaRecords(const std::vector<Area>& areas)
{
    std::string records;
    for (const Area& area : areas)
        records += SceneAreaRecord(area.name + "Def", area.width, area.height, area.hint);
    return records;
}

// The items a player brings into the location or gets there; each needs a root clip in every scene.
const std::initializer_list<const char*> kCarriedItems = {"Machete", "FireEssence"};

std::string StandardClips(const std::string& root)
{
    // The item in the hand over everything, the HUD and the inventory too.
    return CarriedItemClips(root, kCarriedItems) +
           "    <clip name=\"Items\"/><clip name=\"Menu\"/>\n" + SceneClip("Inventory", 152, 704) +
           "    <clip name=\"Picked\"/>\n";
}

std::string SceneK1()
{
    const std::vector<Area> areas = K1Areas();
    std::string root = SceneClip("Background", 512, 384, ScenePicture("IMAGE_MK1_BACKGROUND")) + AreaClips(areas);
    for (const Placed& placed : kK1Pictures)
        root += Image(placed);
    for (const Area& area : areas)
    {
        if (area.name.rfind("K1EssenceB", 0) == 0)
            root += EssenceGlow("Essence" + area.name.substr(10), area.x, area.y);
        if (area.name.rfind("K1Pylon", 0) == 0)
            root += Particle("Pylon" + area.name.substr(7) + "Expl", area.x, area.y);
    }
    for (const Figure& figure : kFigures)
        root += SceneClip(figure.name, figure.x, kFigureY);
    // The minigame pointers beside the gate and the doors; the doors' arrows on the doors' lower
    // part, whole (a click on any of them opens the door).
    root += SceneClip("M1", 620, 210) + SceneClip("M2", 390, 370) + SceneClip("M3", 634, 370) +
            SceneClip("ArrowK2", 300, 390) + SceneClip("ArrowK3", 724, 390) + StandardClips(root);

    std::string variables = AreaRecords(areas);
    for (const Figure& figure : kFigures)
        variables += SceneItemRecord(std::string(figure.name) + "Def", ObjectPictureId(figure.name), figure.words);
    for (const Essence& essence : kEssences)
        variables += SceneItemRecord(std::string(essence.name) + "Def", ObjectPictureId(essence.name), essence.words);
    variables += SceneItemRecord("MacheteDef", ObjectPictureId("MACHETE"), kMacheteWords);
    variables += SceneTexts({{"LocationStartHint", "A hall of pedestals and pylons before a sealed gate."},
                             kCantUseWords,
                             {"GateHint2", "The lightning is gone. Look closely at the gate."},
                             {"GateHint3", "Footprints lead to the secret doors; each opens through "
                                           "a puzzle."},
                             {"Observation1", "A painting of fire."},
                             {"Observation2", "A painting of water."},
                             {"Observation3", "A painting of wind."},
                             {"Observation4", "A painting of earth."},
                             {"EssenceDeny", "You carry an essence already."},
                             {"MachetePedestalWarning", "The machete does nothing to the pedestal."},
                             {"MacheteDeco1Warning", "Leave the ornaments whole."},
                             {"MachetePaintingsWarning", "The paintings are too old for a blade."},
                             {"MacheteGateWarning", "The machete will not open the gate."}});
    return SceneFileXml("SceneK1", Library(), root, variables);
}

// The third hall's cat eyes: eye n lights when the wheels game is left with n stages solved, all
// three when it is won. An eye past the sample game's stages lights only with the win, so it says
// that the game is won rather than a stage the game never had.
constexpr int kCatEyesHeight = 24;
std::string CatEyesPictureId(int eye)
{
    return "IMAGE_SAMPLE_K_CAT_EYES" + Num(eye);
}
std::string CatEyesWords(int eye)
{
    return eye <= kWheelsStages ? "Wheels " + Num(eye) + " won" : "Wheels game won";
}
int CatEyesWidth(int eye)
{
    return eye <= kWheelsStages ? 100 : 150;
}
std::string CatEyes(int eye, int x, int y)
{
    return Image({("CatEyes" + Num(eye + 1)).c_str(), "InfFader", CatEyesPictureId(eye).c_str(), x, y,
                  CatEyesWidth(eye), kCatEyesHeight});
}

// The target of the inner halls, which the heads must face to hit it.
const char* const kTarget = "IMAGE_SAMPLE_K_TARGET";
constexpr int kTargetWidth = 120;
constexpr int kTargetHeight = 24;

// The pictures of an inner hall that its handlers switch, fade, turn or move.
std::string InnerPictures(const std::string& hall)
{
    const std::string mk = "IMAGE_MK" + hall.substr(1);
    std::string root;
    // The target's pictures lie inside its area, which draws none of its own.
    // The target, which the heads must face, says what it is.
    root += Image({"Target", "ImageEx", kTarget, 512, 170, kTargetWidth, kTargetHeight});
    root += Image({"TargetAnim", "ImageEx", (hall == "K2" ? "IMAGE_MK2_SNAKE_ANIM" : "IMAGE_MK3_SNAKE"), 512, 170, 120,
                   24},
                  false);
    root += Image({"TargetDown", "InfFader", (hall == "K2" ? "IMAGE_MK2_SNAKE_LAST" : "IMAGE_MK3_BRIDGE_B"), 512, 170,
                   120, 24});
    root += Image({"Bridge", "InfFader", (mk + "_BRIDGE").c_str(), 512, 365, 200, 24});
    // The hand waves right of the kidnappers, clear of their name.
    root += Image({"KidnapperHand", "ImageEx", "IMAGE_MK2_KIDNAPPER_HAND", 700, 60, 80, 30});
    return root;
}

// The two heads under a big head that the wheels turn towards the target: each says that it
// faces away until the turned head fades in over it, saying that it faces the target.
constexpr int kHeadWidth = 100;
constexpr int kHeadHeight = 30;
const char* const kHeadAway = "IMAGE_SAMPLE_K_HEAD_AWAY";
const char* const kHeadTurned = "IMAGE_SAMPLE_K_HEAD_TURNED";
std::string TurningHeads(const std::string& prefix, int x)
{
    std::string root;
    for (int n = 1; n <= 2; ++n)
    {
        const int y = 250 + 40 * n;
        const std::string away = prefix + Num(n) + "Away";
        const std::string turned = prefix + Num(n);
        root += Image({away.c_str(), "ImageEx", kHeadAway, x, y, kHeadWidth, kHeadHeight});
        root += Image({turned.c_str(), "InfFader", kHeadTurned, x, y, kHeadWidth, kHeadHeight});
    }
    return root;
}

// The lava's four blows along the bottom and the splash under the target.
std::string InnerParticles()
{
    std::string root;
    for (int n = 1; n <= 4; ++n)
        root += Particle("lavaBlow_" + Num(n), 200 + 200 * n, 620);
    return root + Particle("Splash", 512, 300);
}

std::string SceneK2()
{
    const std::vector<Area> areas = InnerAreas("K2");
    std::string root = SceneClip("Background", 512, 384, ScenePicture("IMAGE_MK2_BACKGROUND")) + AreaClips(areas);
    root += InnerPictures("K2");
    // The small heads turn under the big one, clear of it whichever way they face.
    root += Image({"HeadL1", "ImageEx", "IMAGE_MK2_HEADS_B", 150, 300, 100, 30});
    root += TurningHeads("HeadR", 874);
    for (const char* element : {"Fire", "Water", "Air", "Earth"})
        root += Particle(std::string(element) + "Particle", 512, 400);
    for (int n = 1; n <= 3; ++n)
    {
        root += Particle("Effect" + Num(n), 150 + 120 * n, 260);
        root += Particle("EffectUp" + Num(n), 150 + 120 * n, 120);
    }
    root += Particle("Projectile1", 460, 400) + Particle("Projectile2", 564, 400) +
            Particle("Explosion", 512, 170) + Particle("SnakeFire", 512, 170) + InnerParticles();
    root += Balloon("Baloon1", "IMAGE_SAMPLE_K_BALLOON1", 760, 120) +
            Balloon("Baloon2", "IMAGE_SAMPLE_K_BALLOON2", 760, 160);
    root += SceneClip("ArrowK1", 90, 570) + StandardClips(root);
    std::string variables = AreaRecords(areas);
    variables += "    <var name=\"Rotation\" value=\"30\"/>\n";
    variables += SceneTexts({{"LocationStartHint", "A hall of lava, with stone heads and an altar."},
                             kCantUseWords,
                             {"Observation1", "The stone heads can turn."},
                             {"Observation2", "A target hangs above the altar."},
                             {"NothingHappened", "Nothing happened."},
                             {"MacheteAltarWarning", "The machete does nothing to the altar."},
                             {"MacheteTargetWarning", "The target is out of reach."},
                             {"MacheteBigheadWarning", "The big head is solid stone."},
                             {"MacheteHeadsWarning", "The heads are solid stone."}});
    return SceneFileXml("SceneK2", Library(), root, variables);
}

std::string SceneK3()
{
    const std::vector<Area> areas = InnerAreas("K3");
    std::string root = SceneClip("Background", 512, 384, ScenePicture("IMAGE_MK3_BACKGROUND")) + AreaClips(areas);
    root += InnerPictures("K3");
    root += Image({"HeadR1", "ImageEx", "IMAGE_MK3_HEADS_B", 874, 300, 100, 30});
    root += TurningHeads("HeadL", 150);
    // The cat's eyes light one by one as the wheels' stages are won, each saying which.
    root += CatEyes(1, 300, 120) + CatEyes(2, 724, 120) + CatEyes(3, 512, 100);
    root += Particle("HeadParticle", 874, 200) + InnerParticles();
    // Below the cat's eyes, clear of their names and of the big head.
    root += Balloon("Baloon", "IMAGE_SAMPLE_K_BALLOON3", 700, 178);
    // The way back's arrow on the way back, as in K2.
    root += SceneClip("M1", 620, 420) + SceneClip("ArrowK1", 90, 570) + StandardClips(root);
    std::string variables = AreaRecords(areas);
    variables += SceneTexts({{"LocationStartHint", "Another hall of lava, with an altar."},
                             kCantUseWords,
                             {"MacheteAltarWarning", "The machete does nothing to the altar."},
                             {"MacheteTargetWarning", "The target is out of reach."},
                             {"MacheteBigheadWarning", "The big head is solid stone."},
                             {"MacheteHeadsWarning", "The heads are solid stone."}});
    return SceneFileXml("SceneK3", Library(), root, variables);
}

// Shown when the lightning ends: the two crystals.
std::string CriticalScene()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<scene name=\"CryticMomentsK\">\n  <root>\n" +
           SceneClip("Left", 362, 384, ScenePicture("CRIT_MOM_CRYSTAL_LEFT")) +
           SceneClip("Right", 662, 384, ScenePicture("CRIT_MOM_CRYSTAL_RIGHT")) +
           "  </root>\n  <variables>\n    <var name=\"DisplayTime\" value=\"5\"/>\n  </variables>\n</scene>\n";
}

// The first entry into K2 or K3: the lava hall and the kidnappers.
std::string Cutscene8()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cutscene name=\"Cutscene8\">\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"CUTSCENE8_BACKGROUND32\"/>\n"
           "    <image name=\"CUTSCENE8_LAVACS\" positionX=\"512\" positionY=\"300\" fadeInTime=\"0.5\" "
           "time=\"2\"/>\n"
           "  </frame>\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"CUTSCENE8_BACKGROUND32\"/>\n"
           "    <image name=\"CUTSCENE8_KIDNAPERSCS\" positionX=\"512\" positionY=\"300\"/>\n"
           "  </frame>\n"
           "</cutscene>\n";
}
} // namespace

std::vector<std::pair<std::string, std::string>> LocationKPropertyFiles()
{
    return {{"SceneK1.xml", SceneK1()},
            {"SceneK2.xml", SceneK2()},
            {"SceneK3.xml", SceneK3()},
            {"localized\\K1.xml",
             StringTableXml({{"K1_NOTE_TRACE", "Small footprints at the sealed gate: the children passed here."},
                             {"K1_NOTE_PAINTING_OBS_1", "The first painting of the hall shows fire."},
                             {"K1_NOTE_PAINTING_OBS_2", "The second painting of the hall shows water."},
                             {"K1_NOTE_PAINTING_OBS_3", "The third painting of the hall shows wind."},
                             {"K1_NOTE_PAINTING_OBS_4", "The fourth painting of the hall shows earth."}})},
            {"localized\\K2.xml",
             StringTableXml({{"K2_FIRE_ON_ALTAR",
                              "The fire burns on the altar but misses its target: the heads face the wrong way."},
                             {"K2_NOTE_OBS_GATE", "The gate of the lava hall bears the kidnappers' sign."},
                             {"K2_GATE_HINT1", "A strange sign on the gate."},
                             {"K2_NOTE_OBS_1", "The stone heads in the lava hall can turn."},
                             {"K2_NOTE_TRACE", "The kidnappers fled in a balloon."}})},
            {"localized\\K3.xml", StringTableXml({{"K3_WHEELS_HINT", "Turn the wheels to open the way."}})},
            {"CryticMoments\\K.xml", CriticalScene()},
            {"Cutscenes\\Cutscene8.xml", Cutscene8()}};
}

bool LocationKPictureSize(const std::string& name, int& width, int& height)
{
    if (name == "IMAGE_MK1_BACKGROUND" || name == "IMAGE_MK2_BACKGROUND" || name == "IMAGE_MK3_BACKGROUND" ||
        name == "CUTSCENE8_BACKGROUND32")
    {
        width = 1024;
        height = 768;
        return true;
    }
    for (const Placed& placed : kK1Pictures)
        if (name == placed.id)
        {
            width = placed.width;
            height = placed.height;
            return true;
        }
    if (name == "CRIT_MOM_CRYSTAL_LEFT" || name == "CRIT_MOM_CRYSTAL_RIGHT")
    {
        width = 280;
        height = 300;
        return true;
    }
    return false;
}

std::vector<LocationObjectPicture> LocationKPictures()
{
    std::vector<LocationObjectPicture> pictures;
    std::vector<Area> areas = K1Areas();
    for (const std::string hall : {"K2", "K3"})
        for (const Area& area : InnerAreas(hall))
            if (area.name != "Kidnappers" || hall == "K2")
                areas.push_back(area);
    for (const Area& area : areas)
        if (DrawsOwnPicture(area))
            pictures.push_back({ObjectPictureId(area.name), area.name, area.width, area.height,
                                area.exit ? LocationObjectPicture::Exit : LocationObjectPicture::Thing});
    pictures.push_back({kTarget, "Target", kTargetWidth, kTargetHeight, LocationObjectPicture::Thing});
    for (int eye = 1; eye <= 3; ++eye)
        pictures.push_back({CatEyesPictureId(eye), CatEyesWords(eye), CatEyesWidth(eye), kCatEyesHeight,
                            LocationObjectPicture::Scenery});
    pictures.push_back({kHeadAway, "Faces away", kHeadWidth, kHeadHeight, LocationObjectPicture::Scenery});
    pictures.push_back({kHeadTurned, "Faces target", kHeadWidth, kHeadHeight, LocationObjectPicture::Scenery});
    pictures.push_back({"IMAGE_SAMPLE_K_POINTER", "Play", 48, 48, LocationObjectPicture::Exit});
    pictures.push_back({"IMAGE_SAMPLE_K_ARROW", "Go", 48, 48, LocationObjectPicture::Exit});
    // The speech balloons a handler shows for a few seconds: scenery, no thing to click.
    for (int n = 1; n <= 3; ++n)
        pictures.push_back({"IMAGE_SAMPLE_K_BALLOON" + Num(n), "Speech balloon", 160, 40, LocationObjectPicture::Scenery});
    for (const Figure& figure : kFigures)
        pictures.push_back({ObjectPictureId(figure.name), figure.label, kItemWidth, kItemHeight, LocationObjectPicture::Item});
    for (const Essence& essence : kEssences)
        pictures.push_back(
            {ObjectPictureId(essence.name), essence.label, kItemWidth, kEssenceHeight, LocationObjectPicture::Item});
    pictures.push_back({ObjectPictureId("MACHETE"), "Machete", kItemWidth, 28, LocationObjectPicture::Item});
    return pictures;
}

std::string LocationKParticleResources(const std::string& particleFile)
{
    std::string xml;
    for (const char* particle : {"PARTICLE_MK_SAMPLE", "PARTICLE_MK_ESSENCE_FIRE", "PARTICLE_MK_ESSENCE_WATER",
                                 "PARTICLE_MK_ESSENCE_AIR", "PARTICLE_MK_ESSENCE_EARTH"})
        xml += "    <Particle id=\"" + std::string(particle) + "\" path=\"" + particleFile + "\"/>\n";
    return xml;
}
