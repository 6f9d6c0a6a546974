#include "EData.h"

#include "SceneArea.h"
#include "SceneXml.h"

#include <initializer_list>

namespace
{
// The clearing: the way to E2 on the right, the lianas hiding the way to E5 on the left, the
// three gates along the top with the big root before the middle one, the table, the stone button
// and the stones in the middle, the branch and the footprints below, the trees, rocks and fruits
// in a row above the HUD.
const SceneArea kE1Areas[] = {
    {"E1GotoE2", "E1GotoE2Def", 964, 300, 80, 160, true},
    {"E1Lianas", "E1LianasDef", 60, 300, 80, 160, true},
    {"E1Gate1", "E1Gate1Def", 250, 190, 120, 140, false},
    {"E1Gate2", "E1Gate2Def", 512, 190, 120, 140, false},
    {"E1Gate3", "E1Gate3Def", 774, 190, 120, 140, false},
    {"E1Root", "E1RootDef", 512, 300, 140, 40, false},
    {"E1Table", "E1TableDef", 300, 420, 180, 60, false},
    {"E1Button", "E1ButtonDef", 520, 420, 72, 60, false},
    {"E1Stones", "E1StonesDef", 700, 420, 100, 50, false},
    {"E1Branch", "E1BranchDef", 160, 470, 80, 40, false},
    {"E1Footprints", "E1FootprintsDef", 860, 470, 110, 40, false},
    {"E1Tree1", "E1Tree1Def", 300, 560, 70, 50, false},
    {"E1Tree2", "E1Tree2Def", 400, 560, 70, 50, false},
    {"E1Tree3", "E1Tree3Def", 500, 560, 70, 50, false},
    {"E1Rock01", "E1Rock01Def", 620, 560, 70, 40, false},
    {"E1Rock02", "E1Rock02Def", 710, 560, 70, 40, false},
    {"E1Fruits", "E1FruitsDef", 880, 560, 80, 40, false},
};

// The stream: the balance in the middle, the root and the tree on the right, the rim on the
// left, the stream along the bottom and three rocks by it.
const SceneArea kE2Areas[] = {
    {"E2GotoE1", "E2GotoE1Def", 60, 300, 80, 160, true},
    // The balance's area holds its pictures below its name (the balance in each look, its rope and
    // the rock with its blows to go): a click or a held item on any of them is one on the balance.
    {"E2Balance", "E2BalanceDef", 400, 400, 160, 224, false},
    {"E2Root", "E2RootDef", 700, 300, 100, 60, false},
    {"E2Tree", "E2TreeDef", 880, 150, 100, 80, false},
    {"E2Stream", "E2StreamDef", 600, 540, 240, 50, false},
    {"E2Rim", "E2RimDef", 220, 150, 100, 50, false},
    {"E1Rock01", "E2Rock01Def", 790, 430, 70, 40, false},
    {"E1Rock02", "E2Rock02Def", 870, 430, 70, 40, false},
    {"E1Rock03", "E2Rock03Def", 950, 430, 70, 40, false},
};

// The room of the statues: the two statues at the sides of the table, the cabinet at the top
// right and the pedestal at the bottom. The statues are written by their scene (each sits in its
// own clip).
const SceneArea kE3Areas[] = {
    {"E3GotoE1", "E3GotoE1Def", 60, 300, 80, 160, true},
    {"E3Cabinet", "E3CabinetDef", 920, 200, 100, 120, false},
    {"E3Pedestal", "E3PedestalDef", 512, 600, 140, 40, false},
};
const SceneArea kE3Statues[] = {
    {"E3Statute1", "E3Statute1Def", 300, 330, 110, 150, false},
    {"E3Statute2", "E3Statute2Def", 724, 330, 110, 150, false},
};

const SceneArea kE4Areas[] = {
    {"E4GotoE1", "E4GotoE1Def", 60, 300, 80, 160, true},
    {"E4StoneShelf1", "E4StoneShelf1Def", 400, 560, 140, 40, false},
    {"E4StoneShelf2", "E4StoneShelf2Def", 640, 560, 140, 40, false},
};

const SceneArea kE5Areas[] = {
    {"E5GotoE1", "E5GotoE1Def", 60, 300, 80, 160, true},
};

// The click text of each area, by its name (E2 has rocks of E1's names).
const TextWords kAreaHints[] = {
    {"E1GotoE2", "The way to the stream."},
    {"E1Lianas", "Thick lianas hang here."},
    {"E1Gate1", "The left gate, shut."},
    {"E1Gate2", "The middle gate, shut."},
    {"E1Gate3", "The right gate, shut."},
    {"E1Root", "A big root blocks the middle gate. It would take a few blows of an axe."},
    {"E1Table", "A stone table with carved signs. A blade would clear any lianas on it."},
    {"E1Button", "A stone button."},
    {"E1Stones", "A pile of stones."},
    {"E1Branch", "A fallen branch."},
    {"E1Footprints", "Footprints in the mud."},
    {"E1Tree1", "A tree."},
    {"E1Tree2", "A tall tree."},
    {"E1Tree3", "An old tree."},
    {"E1Rock01", "A rock."},
    {"E1Rock02", "A mossy rock."},
    {"E1Rock03", "A flat rock."},
    {"E1Fruits", "Fruits on a bush."},
    {"E2GotoE1", "Back to the clearing."},
    {"E2Balance", "A balance over the stream."},
    {"E2Root", "A root by the water."},
    {"E2Tree", "A tree over the stream."},
    {"E2Stream", "A clear stream."},
    {"E2Rim", "A carved rim of stone."},
    {"E3GotoE1", "Back to the clearing."},
    {"E3Cabinet", "A stone cabinet."},
    {"E3Pedestal", "An empty pedestal."},
    {"E3Statute1", "A statue holding out its hand."},
    {"E3Statute2", "A statue with a bare head."},
    {"E4GotoE1", "Back to the clearing."},
    {"E4StoneShelf1", "A stone shelf."},
    {"E4StoneShelf2", "Another stone shelf."},
    {"E5GotoE1", "Back to the clearing."},
};

// The items: each picture serves as the item's texture, icon and lying picture; none is wider
// than an inventory cell (60 pixels), so cells side by side do not overlap.
constexpr int kItemWidth = 56;
constexpr int kItemHeight = 28;
// An item whose label is two words shows them on two lines.
constexpr int kTwoWordItemHeight = 44;
const char* const kItems[] = {"Machete", "Statute", "Scale",  "Rock",  "Hammer", "Hat",    "BetterRock",
                              "BowlWater", "RootStick", "Bowl", "Figure", "Axe", "Fruits"};
const char* const kE4Items[] = {"Bat1",    "Bat2",    "Bat3",    "Bird1",  "Bird2",  "Bird3",
                                "Spider1", "Spider2", "Spider3", "Snake1", "Snake2", "Snake3"};
const char* const kE5Items[] = {"R1", "R2", "R3", "R4", "RR1", "RR2", "RR3", "RR4",
                                "G1", "G2", "G3", "G4", "Y1",  "Y2",  "Y3",  "Y4"};

// The colours of E5's search, by the first letters of its things' names, as its list names them.
struct SearchColour
{
    const char* kind;
    const char* label;
    const char* words;
};
const SearchColour kSearchColours[] = {{"RR", "Dark red", "A dark red fruit."},
                                       {"R", "Red", "A red fruit."},
                                       {"G", "Green", "A green fruit."},
                                       {"Y", "Yellow", "A yellow fruit."}};

// E5's search colour of an item ("RR" of "RR2"), if it is one of the search's things.
const SearchColour* SearchColourOf(const std::string& item)
{
    for (const char* found : kE5Items)
        if (item == found)
            for (const SearchColour& colour : kSearchColours)
                if (item.rfind(colour.kind, 0) == 0)
                    return &colour;
    return nullptr;
}

// The label written on an item's picture: what it is, short enough to fit it (a number that tells
// two of a kind apart in the code is no word of a player's).
std::string ItemLabel(const std::string& item)
{
    if (item == "BetterRock")
        return "Small rock";
    if (item == "BowlWater")
        return "Water bowl";
    if (item == "RootStick")
        return "Stick";
    if (item == "Statute")
        return "Statue";
    if (const SearchColour* colour = SearchColourOf(item))
        return colour->label;
    if (!item.empty() && item.back() >= '0' && item.back() <= '9')
        return item.substr(0, item.size() - 1);
    return item;
}

std::string ItemPictureId(const std::string& item)
{
    std::string id = "IMAGE_SAMPLE_E_ITEM_";
    for (char c : item)
        id += char(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return id;
}

std::string ObjectPictureId(const std::string& object)
{
    return "IMAGE_SAMPLE_E_" + object;
}

std::string Num(int value)
{
    return std::to_string(value);
}

// An image clip that a handler shows or hides.
std::string Node(const std::string& name, const std::string& id, int x, int y, bool visible)
{
    return "    <ImageEx name=\"" + name + "\" Path=\"" + id + "\" transx=\"" + Num(x) + "\" transy=\"" + Num(y) +
           "\" visible=\"" + (visible ? "1" : "0") + "\"/>\n";
}

// A fader that a handler turns on or off: hidden at first, it fades in once restarted.
std::string Fader(const std::string& name, const std::string& id, int x, int y)
{
    return "    <InfFader name=\"" + name + "\" Path=\"" + id + "\" transx=\"" + Num(x) + "\" transy=\"" + Num(y) +
           "\" Paused=\"1\" bFadeInFirst=\"1\" Looping=\"0\" Cycles=\"0\" fFadeInTime=\"0.5\" "
           "fFadeOutTime=\"0.5\"/>\n";
}

std::string Library()
{
    std::string library;
    for (int d = 0; d < 4; ++d)
        library += "    <clip name=\"Minigame" + Num(d) + "\">" + ScenePicture("IMAGE_SAMPLE_E_POINTER") +
                   "</clip>\n";
    library += "    <clip name=\"Arrow\">" + ScenePicture("IMAGE_SAMPLE_E_ARROW") + "</clip>\n";
    library += "    <clip name=\"ArrowL\">" + ScenePicture("IMAGE_SAMPLE_E_ARROW") + "</clip>\n";
    return library;
}

// The items a player brings into the location or gets there; each needs a root clip in every scene.
const std::initializer_list<const char*> kCarriedItems = {"Machete", "Rock", "RootStick", "BowlWater"};

// The clips every scene has: the HUD, the items, the held item, the inventory.
std::string CommonClips(const std::string& root)
{
    // The item in the hand over everything, the HUD and the inventory too.
    return CarriedItemClips(root, kCarriedItems) +
           "    <clip name=\"Items\"/><clip name=\"Menu\"/>\n" + SceneClip("Inventory", 152, 704) +
           "    <clip name=\"Picked\"/>\n";
}

// The roots' pictures are nodes of their own, which their handlers hide once cut.
bool DrawsOwnPicture(const SceneArea& area)
{
    const std::string name = area.name;
    return name != "E1Root" && name != "E2Root";
}

const SceneArea& AreaNamed(std::span<const SceneArea> areas, const std::string& name)
{
    for (const SceneArea& area : areas)
        if (name == area.name)
            return area;
    return areas.front();
}

std::string AreaClips(std::span<const SceneArea> areas)
{
    std::string clips;
    for (const SceneArea& area : areas)
        clips += SceneClip(area.name, area.x, area.y,
                           DrawsOwnPicture(area) ? ScenePicture(ObjectPictureId(area.name)) : std::string());
    return clips;
}

// The words of each item, what it is in one short line. Those that lie in sight before they can
// be taken (the figure fixed on E3's table until both statues have their gifts, E4's animals until
// the figure stands on a shelf) are said by a click before and at the pick-up alike, so they fit
// both.
std::string ItemWords(const std::string& item)
{
    const TextWords words[] = {{"Machete", kMacheteWords},
                               {"Statute", "A small stone statue."},
                               {"Scale", "A scale pan, made to hang on a balance."},
                               {"Rock", "A big, heavy rock."},
                               {"Hammer", "A stone hammer."},
                               {"Hat", "An old hat."},
                               {"BetterRock", "A smaller rock, broken off the big one."},
                               {"BowlWater", "A bowl full of water."},
                               {"RootStick", "A stick cut from a root."},
                               {"Bowl", "An empty stone bowl."},
                               {"Axe", "An axe."},
                               {"Fruits", "A handful of ripe fruits."},
                               {"Figure", "A small stone figure, made to stand on a shelf."}};
    for (const TextWords& entry : words)
        if (item == entry.id)
            return entry.words;
    if (const SearchColour* colour = SearchColourOf(item))
        return colour->words;
    const struct
    {
        const char* kind;
        const char* words;
    } animals[] = {{"Bat", "A bat carved in stone."},
                   {"Bird", "A bird carved in stone."},
                   {"Spider", "A spider carved in stone."},
                   {"Snake", "A snake carved in stone."}};
    for (const auto& animal : animals)
        if (item.rfind(animal.kind, 0) == 0)
            return animal.words;
    return {};
}

std::string ItemRecord(const std::string& item)
{
    return SceneItemRecord(item + "Def", ItemPictureId(item), ItemWords(item));
}

// Every item's record: any item may be carried into any sub-scene.
std::string ItemRecords()
{
    std::string records;
    for (const char* item : kItems)
        records += ItemRecord(item);
    return records;
}

// Items lying in a grid: four to a row from (250, top), 150 by `step` apart.
template <std::size_t N> std::string ItemGrid(const char* const (&items)[N], int top, int step)
{
    std::string clips;
    for (std::size_t i = 0; i < N; ++i)
        clips += SceneClip(items[i], 250 + 150 * int(i % 4), top + step * int(i / 4));
    return clips;
}

template <std::size_t N> std::string GridRecords(const char* const (&items)[N])
{
    std::string records;
    for (const char* item : items)
        records += ItemRecord(item);
    return records;
}

std::string SceneFile(const std::string& name, const std::string& root, const std::string& variables)
{
    return SceneFileXml(name, Library(), root, variables);
}

// Two animal heads that peek out now and then.
std::string AnimalHeads(int x1, int y1, int x2, int y2)
{
    return SceneClip("AnimalHead1", x1, y1, ScenePicture("IMAGE_MACRO_E_1_ANIMAL")) +
           SceneClip("AnimalHead2", x2, y2, ScenePicture("IMAGE_MACRO_E_1_ANIMAL"));
}

std::string AnimalHeadVariables()
{
    return "    <var name=\"AnimalHeadsCount\" value=\"2\"/>\n"
           "    <struct name=\"AnimalHeadsShift\" x=\"0\" y=\"-20\"/>\n"
           "    <var name=\"AnimalHeadsMoveTime\" value=\"0.5\"/>\n"
           "    <var name=\"AnimalHeadsStayTime\" value=\"1\"/>\n";
}

std::string SceneE1()
{
    std::string root = SceneClip("Background", 512, 384, ScenePicture("IMAGE_MACRO_E_1_BACKGROUND"));
    root += AnimalHeads(381, 40, 643, 40);
    const int gateX[] = {250, 512, 774};
    for (int n = 1; n <= 3; ++n)
    {
        const int x = gateX[n - 1];
        // The gate's stone rises when its game is won; the wall signs glow above it.
        root += SceneClip("Gate" + Num(n), x, 95, ScenePicture("IMAGE_MACRO_E_1_GATE" + Num(n)));
        root += Fader("WallSign" + Num(n), "IMAGE_MACRO_E_1_SIGN_BLUE1", x, 45);
        // The gate's two signs lie in its bottom band, below its name (its minigame pointer lies
        // in its top band), clear of the root before the middle gate.
        root += Node("Sign" + Num(n) + "G", "IMAGE_MACRO_E_1_SIGN_GREEN1", x - 30, 232, false);
        root += Node("Sign" + Num(n) + "P", "IMAGE_MACRO_E_1_SIGN_RED1", x + 30, 232, false);
        root += "    <clip name=\"Gate" + Num(n) + "G\" transx=\"" + Num(x) + "\" transy=\"190\">" +
                "<InfFader name=\"Fader\" Path=\"IMAGE_MACRO_E_1_DOOR_AURA\" Paused=\"1\" bFadeInFirst=\"1\" "
                "Looping=\"0\" fFadeInTime=\"0.5\" fFadeOutTime=\"0.5\"/></clip>\n";
        root += SceneClip("Gate" + Num(n) + "Particle", x, 190);
    }
    // The table's three signs show while the button is down.
    for (int n = 1; n <= 3; ++n)
        root += Fader("Sign" + Num(n), "IMAGE_MACRO_E_1_SIGN_BLUE2", 240 + 60 * (n - 1), 470);
    // The big root's picture is the root itself: it goes when the axe has cut it.
    root += Node("Root", ObjectPictureId("E1Root"), AreaNamed(kE1Areas, "E1Root").x, AreaNamed(kE1Areas, "E1Root").y,
                 true);
    root += Node("Branch", "IMAGE_MACRO_E_1_BRANCH", 160, 505, false);
    root += Node("StoneImage", "IMAGE_MACRO_E_1_STONE_BKG", 700, 347, true);
    root += Node("StonePickImg", "IMAGE_MACRO_E_1_ANOTHER_ROCK", 700, 370, true);
    root += Node("Button", "IMAGE_MACRO_E_1_STONE", 520, 480, true);
    // The lianas lie over the table until the machete cuts them: shown at first, they fade out.
    root += "    <InfFader name=\"TableLianas\" Path=\"IMAGE_MACRO_E_1_LIANAS\" transx=\"300\" transy=\"376\" "
            "Paused=\"1\" bFadeInFirst=\"0\" Looping=\"0\" Cycles=\"0\" fFadeInTime=\"0.5\" fFadeOutTime=\"0.5\"/>\n";
    root += AreaClips(kE1Areas);
    root += SceneClip("Statute", 780, 630) + SceneClip("Scale", 880, 630);
    root += SceneClip("ArrowE2", 964, 350) + SceneClip("ArrowE5", 60, 350);
    root += SceneClip("ArrowG1", 250, 230) + SceneClip("ArrowG2", 512, 230) + SceneClip("ArrowG3", 774, 230);
    // The gates' pointers in their top bands, above their names.
    root += SceneClip("M1", 250, 148) + SceneClip("M2", 512, 148) + SceneClip("M3", 774, 148);
    root += CommonClips(root);

    std::string variables = SceneAreaRecords(kE1Areas, kAreaHints);
    variables += ItemRecords();
    variables += AnimalHeadVariables();
    variables +=
        SceneTexts({{"LocationStartHint", "A clearing with three stone gates."},
                    kCantUseWords,
                    {"HammerTreeWarning", "The hammer does nothing to the tree."},
                    {"AxeTreeWarning", "No need to fell this tree."},
                    {"MacheteTreeWarning", "The trunk is too thick for the machete."},
                    {"HammerStonesWarning", "Breaking the stones would help nothing."},
                    {"MacheteLianasWarning", "These lianas are too tough for the machete."},
                    {"MacheteGatesWarning", "The machete will not open a stone gate."},
                    {"HammerGatesWarning", "The gate is too strong for the hammer."},
                    {"LianasCutHint", "The lianas fall from the table."},
                    {"ButtonWarning1", "Lianas cover the button."},
                    {"HammerButtonWarning", "Hitting the button does not keep it down."},
                    {"StatuteButtonWarning", "That is too light to hold the button down."},
                    {"ScaleButtonWarning", "The scale is too light to hold the button down."},
                    {"FruitsButtonWarning", "The fruits are too light for the button."},
                    {"ButtonHint2", "The button springs back up. Something heavy must hold it down."},
                    {"ButtonHint3",
                     "The button sinks under the rock, but the gates stay shut: it wants a stone of just the "
                     "right weight."},
                    {"StonesHint1", "Stones too heavy to carry."},
                    {"HammerBranchWarning", "The hammer does nothing to the branch."},
                    {"BowlBranchWarning", "The bowl is no use on the branch."},
                    {"MacheteBranchWarning", "The branch is better left whole."},
                    {"StatuteBranchWarning", "The statue does nothing to the branch."},
                    {"MacheteBigRootWarning", "The root is too thick for the machete."},
                    {"HammerBigRootWarning", "The hammer bounces off the root."},
                    {"FootprintsHint", "Small footprints in the mud."}});
    return SceneFile("SceneE1", root, variables);
}

std::string SceneE2()
{
    std::string root = SceneClip("Background", 512, 384, ScenePicture("IMAGE_ME2_BACKGROUND"));
    root += AnimalHeads(600, 110, 380, 110);
    // The root by the stream is the picture the machete cuts away.
    root += Node("RootImg", ObjectPictureId("E2Root"), AreaNamed(kE2Areas, "E2Root").x,
                 AreaNamed(kE2Areas, "E2Root").y, true);
    root += AreaClips(kE2Areas);
    // The balance's looks, over the lower part of its area: empty, with the scale, with the rock,
    // broken.
    root += Node("Balance1", "IMAGE_ME2_BALANCE1", 400, 440, true);
    for (int n = 2; n <= 4; ++n)
        root += Node("Balance" + Num(n), "IMAGE_ME2_BALANCE" + Num(n), 400, 440, false);
    root += Node("Rope3", "IMAGE_ME2_BAL_ROPE", 400, 500, false);
    root += Node("Rope4", "IMAGE_ME2_BAL_ROPE", 400, 500, false);
    for (int n = 1; n <= 5; ++n)
        root += Node("Rock" + Num(n), "IMAGE_ME2_BROCK_" + Num(n), 400, 470, false);
    root += SceneClip("BetterRock", 560, 350);
    root += SceneClip("Hammer", 250, 620) + SceneClip("Hat", 350, 620);
    root += SceneClip("ArrowE1", 60, 350);
    root += CommonClips(root);

    std::string variables = SceneAreaRecords(kE2Areas, kAreaHints);
    variables += ItemRecords();
    variables += AnimalHeadVariables();
    variables += SceneTexts({{"LocationStartHint", "A stream under the trees, and a balance over it."},
                             kCantUseWords,
                             {"MacheteTreeWarning", "The trunk is too thick for the machete."},
                             {"ScaleOkHint1", "The scale hangs on the balance."},
                             {"BalanceHint2",
                              "The scale hangs on the balance. Only a stone of the right weight levels it."},
                             {"NoScaleHint", "The balance has no scale to hold it."},
                             {"TooHeavyHint", "The rock is too heavy: the balance tips down. Break it smaller."},
                             {"BalanceHammerWarning1", "The hammer would break the balance."},
                             {"MacheteBalanceWarning", "The machete would cut the balance's ropes."},
                             {"StatuteBalanceWarning", "The statue is too heavy for the balance."},
                             {"WeightOkHint", "The balance holds still: this rock has the right weight."},
                             {"RootUseles", "The root is no use any more."},
                             {"HammerRootWarning", "The hammer bounces off the root."},
                             {"BowlWaterHint1", "The bowl fills with water."},
                             {"ScaleStreamWarning", "The scale would float away."},
                             {"StatuteStreamWarning", "The statue does not need a bath."},
                             {"RimHint1", "Carvings: figures with bowls."}});
    return SceneFile("SceneE2", root, variables);
}

std::string StatueClip(const SceneArea& statue, const char* name, const char* upper, const char* lower,
                       const char* upperPicture, const char* lowerPicture)
{
    return "    <clip name=\"" + std::string(name) + "\" transx=\"" + Num(statue.x) + "\" transy=\"" +
           Num(statue.y) + "\">" + "<clip name=\"" + statue.name + "\">" +
           ScenePicture(ObjectPictureId(statue.name)) + "</clip>" + "<InfFader name=\"" + upper +
           "\" Path=\"" + upperPicture +
           "\" transy=\"-95\" Paused=\"1\" bFadeInFirst=\"1\" Looping=\"0\" fFadeInTime=\"0.5\" "
           "fFadeOutTime=\"0.5\"/>" +
           "<InfFader name=\"" + lower + "\" Path=\"" + lowerPicture +
           "\" transy=\"95\" Paused=\"1\" bFadeInFirst=\"1\" Looping=\"0\" fFadeInTime=\"0.5\" "
           "fFadeOutTime=\"0.5\"/></clip>\n";
}

std::string SceneE3()
{
    std::string root = SceneClip("Background", 512, 384, ScenePicture("IMAGE_ME3_BACKGROUND"));
    // The table's halves lie between the statues and slide 10 pixels apart each time a pair is
    // placed, while the statues sink 16 pixels. Each half stays clear of the statues and of the
    // parts put on them (the bowl and the fruits below the statues reach 63 and 79 pixels to each
    // side) before, during and after both moves, and the halves lie one above the other.
    root += SceneClip("TableLeft", 462, 390, ScenePicture("IMAGE_ME3_TABLE_LEFT"));
    root += SceneClip("TableRight", 546, 420, ScenePicture("IMAGE_ME3_TABLE_RIGHT"));
    // The figure stands on the table's centre, which rises when both pairs are placed.
    root += SceneClip("TableCenter", 512, 330,
                      ScenePicture("IMAGE_ME3_TABLE_CENTER") + "<clip name=\"Figure\"/>");
    root += StatueClip(kE3Statues[0], "S1", "StatueHand", "StatueBowl", "IMAGE_ME3_HAND", "IMAGE_ME3_BOWL2");
    root += StatueClip(kE3Statues[1], "S2", "StatueHat", "StatueFruits", "IMAGE_ME3_CAP", "IMAGE_ME3_FRUITS_ON");
    for (const char* smoke : {"Stat1Smoke", "Stat2Smoke", "Stat1SmokeB", "Stat2SmokeB"})
        root += SceneClip(smoke, 512, 500);
    root += AreaClips(kE3Areas);
    root += SceneClip("Bowl", 200, 620);
    root += SceneClip("ArrowE1", 60, 350);
    root += CommonClips(root);

    std::string variables = SceneAreaRecords(kE3Areas, kAreaHints) + SceneAreaRecords(kE3Statues, kAreaHints);
    variables += ItemRecords();
    variables += "    <var name=\"StatuteParticleEffect\" value=\"PARTICLE_MARCO_E_STATUE\"/>\n"
                 "    <var name=\"BowlParticleEffect\" value=\"PARTICLE_MARCO_E_STATUE\"/>\n"
                 "    <var name=\"HatParticleEffect\" value=\"PARTICLE_MARCO_E_STATUE\"/>\n"
                 "    <var name=\"FruitsParticleEffect\" value=\"PARTICLE_MARCO_E_STATUE\"/>\n";
    variables += SceneTexts({{"LocationStartHint", "Two statues with a table between them."},
                             kCantUseWords,
                             {"HammerCabinetWarning", "The cabinet is stronger than the hammer."},
                             {"MacheteCabinetWarning", "The machete cannot open the cabinet."},
                             {"AxeCabinetWarning", "The axe bounces off the stone cabinet."},
                             {"MachetePedestalWarning", "The pedestal is solid stone."},
                             {"StatutePedestalWarning", "The pedestal wants something else."},
                             {"CabinetObservation", "Carvings: statues with gifts."},
                             {"StatuteHint2", "The statue still waits for a gift."},
                             {"HatOkHint1", "The hat fits the statue."},
                             {"EmptyBowlWarning", "An empty bowl is no gift."},
                             {"WrongMatchWarning", "This statue wants another gift."},
                             {"HammerStatuteWarning", "Do not harm the statue."},
                             {"MacheteStatuteWarning", "The machete does nothing to the statue."},
                             {"FruitsStatuteWarning", "These fruits are not for this statue."},
                             {"WaterStatuteBWarning", "This statue does not want water."},
                             {"PedestalHint1", "One pair is in place. The other statue still waits."},
                             {"PedestalHint2", "Both statues have their gifts."}});
    return SceneFile("SceneE3", root, variables);
}

std::string SceneE4()
{
    std::string root = SceneClip("Background", 512, 384, ScenePicture("IMAGE_ME4_BACKGROUND"));
    root += Fader("Postument1", "IMAGE_ME4_POSTUMENT1", 320, 470);
    root += Fader("Postument2", "IMAGE_ME4_POSTUMENT2", 720, 470);
    root += Fader("Figure", "IMAGE_ME4_FIGURE", 520, 470);
    root += SceneClip("AxeSign", 880, 380);
    root += Node("AxeGlow", "IMAGE_ME4_SUN1", 880, 420, false);
    root += AreaClips(kE4Areas);
    root += ItemGrid(kE4Items, 140, 100);
    root += SceneClip("Axe", 880, 480);
    root += SceneClip("ArrowE1", 60, 350);
    root += SceneClip("List", 157, 700);
    root += CommonClips(root);

    std::string variables = SceneAreaRecords(kE4Areas, kAreaHints);
    variables += ItemRecords() + GridRecords(kE4Items);
    variables += SceneTexts({kCantUseWords,
                             {"MacheteShelf1Warning", "The machete does nothing to the shelf."},
                             {"StartHOHint", "Find the animals the list names."},
                             {"HO_Bat", "Bat"},
                             {"HO_Bird", "Bird"},
                             {"HO_Spider", "Spider"},
                             {"HO_Snake", "Snake"}});
    return SceneFile("SceneE4", root, variables);
}

std::string SceneE5()
{
    std::string root = SceneClip("Background", 512, 384, ScenePicture("IMAGE_ME5_BACKGROUND"));
    root += AreaClips(kE5Areas);
    root += ItemGrid(kE5Items, 120, 100);
    // The fruits the search gives lie here, clear of the HUD.
    root += SceneClip("Fruits", 880, 560);
    root += SceneClip("ArrowE1", 60, 350);
    root += SceneClip("List", 157, 700);
    root += CommonClips(root);

    std::string variables = SceneAreaRecords(kE5Areas, kAreaHints);
    variables += ItemRecords() + GridRecords(kE5Items);
    variables += SceneTexts(
        {kCantUseWords, {"HO_R", "Red"}, {"HO_RR", "Dark red"}, {"HO_G", "Green"}, {"HO_Y", "Yellow"}});
    return SceneFile("SceneE5", root, variables);
}

// A critical moment's picture, shown for five seconds or until a click.
std::string CriticalScene(const char* name, const char* picture)
{
    return CriticalSceneXml(name, "Picture", picture);
}

std::string Cutscene4()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<cutscene name=\"Cutscene4\">\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"CUTSCENE4_C4_BACKGROUND\"/>\n"
           "    <image name=\"CUTSCENE4_C4_GATE\" positionX=\"512\" positionY=\"300\" fadeInTime=\"0.5\" "
           "time=\"2\"/>\n"
           "  </frame>\n"
           "  <frame time=\"2\">\n"
           "    <image name=\"CUTSCENE4_C4_BACKGROUNDF\"/>\n"
           "    <image name=\"CUTSCENE4_C4_TESK\" positionX=\"300\" positionY=\"450\">\n"
           "      <move speedX=\"100\" time=\"2\"/>\n"
           "    </image>\n"
           "  </frame>\n"
           "</cutscene>\n";
}
} // namespace

std::vector<std::pair<std::string, std::string>> LocationEPropertyFiles()
{
    return {{"SceneE1.xml", SceneE1()},
            {"SceneE2.xml", SceneE2()},
            {"SceneE3.xml", SceneE3()},
            {"SceneE4.xml", SceneE4()},
            {"SceneE5.xml", SceneE5()},
            {"localized\\E1.xml",
             StringTableXml({{"E1_ACTIVATED_TABLE", "The signs on the table glow."},
                             {"E1_GOTOE5_CONTEXT", "Through the lianas"},
                             {"E1_S_NOTE_TRACE", "Small footprints in the clearing lead to the gates."},
                             {"E1_GOTOE3_CONTEXT", "To the statues"},
                             {"E1_GOTOF_CONTEXT", "To the temple of masks"},
                             {"E1_GOTOE4_CONTEXT", "To the shelves"},
                             {"CUTSCENE4_TEXT1", "The middle gate opens onto a dark stairway."}})},
            {"localized\\E2.xml",
             StringTableXml({{"E2_S_NOTE_OBS_1", "The rim by the stream shows figures carrying bowls."}})},
            {"localized\\E3.xml",
             StringTableXml({{"E3_S_NOTE_OBS_1", "The cabinet shows two statues receiving gifts."}})},
            {"localized\\E4.xml", StringTableXml({{"E4_SEARCH", "Find the animals."}})},
            {"localized\\E5.xml", StringTableXml({{"E5_SEARCH", "Find the fruits."}})},
            {"CryticMoments\\E1.xml", CriticalScene("CryticMomentsE1", "CRIT_MOM_TABLE_E1")},
            {"CryticMoments\\E2.xml", CriticalScene("CryticMomentsE2", "CRIT_MOM_AXE")},
            {"Cutscenes\\Cutscene4.xml", Cutscene4()}};
}

// The clearing's signs and their labels: one line of the least letters high, narrow enough for
// two side by side under a gate and for the wall signs between the animal heads.
struct SignPicture
{
    const char* id;
    const char* label;
};
constexpr SignPicture kSigns[] = {{"IMAGE_MACRO_E_1_SIGN_GREEN1", "Green"},
                                  {"IMAGE_MACRO_E_1_SIGN_RED1", "Red"},
                                  {"IMAGE_MACRO_E_1_SIGN_BLUE1", "Blue"},
                                  {"IMAGE_MACRO_E_1_SIGN_BLUE2", "Blue"}};
constexpr int kSignWidth = 56;
constexpr int kSignHeight = 23;

// The balance's looks and the rock's, in words: which way the balance hangs and how many blows the
// rock still needs.
constexpr SignPicture kStatePictures[] = {{"IMAGE_MACRO_E_1_LIANAS", "Lianas over the table"},
                                          {"IMAGE_ME2_BALANCE1", "Balance empty"},
                                          {"IMAGE_ME2_BALANCE2", "Balance with scale, level"},
                                          {"IMAGE_ME2_BALANCE3", "Balance tipped down by rock"},
                                          {"IMAGE_ME2_BALANCE4", "Balance level, rock right"},
                                          {"IMAGE_ME2_BROCK_1", "Rock 5 blows to go"},
                                          {"IMAGE_ME2_BROCK_2", "Rock 4 blows to go"},
                                          {"IMAGE_ME2_BROCK_3", "Rock 3 blows to go"},
                                          {"IMAGE_ME2_BROCK_4", "Rock 2 blows to go"},
                                          {"IMAGE_ME2_BROCK_5", "Rock 1 blow to go"}};

bool LocationEPictureLabel(const std::string& name, std::string& label)
{
    for (const SignPicture& state : kStatePictures)
        if (name == state.id)
        {
            label = state.label;
            return true;
        }
    for (const SignPicture& sign : kSigns)
        if (name == sign.id)
        {
            label = sign.label;
            return true;
        }
    return false;
}

bool LocationEPictureSize(const std::string& name, int& width, int& height)
{
    // The lianas lie along the table's top edge, clear of its name.
    if (name == "IMAGE_MACRO_E_1_LIANAS")
    {
        width = 180;
        height = 24;
        return true;
    }
    // The aura of an opened gate lies round the gate (120 x 140), its rim clear of the gate's name.
    if (name == "IMAGE_MACRO_E_1_DOOR_AURA")
    {
        width = 136;
        height = 156;
        return true;
    }
    for (const SignPicture& sign : kSigns)
        if (name == sign.id)
        {
            width = kSignWidth;
            height = kSignHeight;
            return true;
        }
    for (const char* full : {"IMAGE_MACRO_E_1_BACKGROUND", "IMAGE_ME2_BACKGROUND", "IMAGE_ME3_BACKGROUND",
                             "IMAGE_ME4_BACKGROUND", "IMAGE_ME5_BACKGROUND", "CUTSCENE4_C4_BACKGROUND",
                             "CUTSCENE4_C4_BACKGROUNDF"})
        if (name == full)
        {
            width = 1024;
            height = 768;
            return true;
        }
    return false;
}

std::vector<LocationObjectPicture> LocationEPictures()
{
    std::vector<LocationObjectPicture> pictures;
    const auto addAreas = [&pictures](const SceneArea* first, const SceneArea* last)
    {
        for (const SceneArea* area = first; area != last; ++area)
            pictures.push_back(SceneAreaPicture(*area, ObjectPictureId(area->name)));
    };
    // E1Rock01 and E1Rock02 stand in E1 and E2: their pictures are made once, at E1's size.
    addAreas(std::begin(kE1Areas), std::end(kE1Areas));
    for (const SceneArea& area : kE2Areas)
        if (std::string(area.name) != "E1Rock01" && std::string(area.name) != "E1Rock02")
            addAreas(&area, &area + 1);
    addAreas(std::begin(kE3Areas), std::end(kE3Areas));
    addAreas(std::begin(kE3Statues), std::end(kE3Statues));
    addAreas(std::begin(kE4Areas), std::end(kE4Areas));
    addAreas(std::begin(kE5Areas), std::end(kE5Areas));
    pictures.push_back({"IMAGE_SAMPLE_E_POINTER", "Play", 48, 48, LocationObjectPicture::Exit});
    pictures.push_back({"IMAGE_SAMPLE_E_ARROW", "Go", 48, 32, LocationObjectPicture::Exit});
    for (const char* item : kItems)
        pictures.push_back({ItemPictureId(item), ItemLabel(item), kItemWidth,
                            ItemLabel(item).find(' ') != std::string::npos ? kTwoWordItemHeight : kItemHeight,
                            LocationObjectPicture::Item});
    for (const char* item : kE4Items)
        pictures.push_back({ItemPictureId(item), ItemLabel(item), kItemWidth,
                            ItemLabel(item).find(' ') != std::string::npos ? kTwoWordItemHeight : kItemHeight,
                            LocationObjectPicture::Item});
    for (const char* item : kE5Items)
        pictures.push_back({ItemPictureId(item), ItemLabel(item), kItemWidth,
                            ItemLabel(item).find(' ') != std::string::npos ? kTwoWordItemHeight : kItemHeight,
                            LocationObjectPicture::Item});
    return pictures;
}

std::string LocationEParticleResources(const std::string& particleFile)
{
    // "COMMON_SIGN_SPARKLE" (without the prefix of the others) sparkles on the axe's sign as E4's
    // search ends.
    std::string xml;
    for (const char* particle : {"PARTICLE_MARCO_E_HAMMER", "PARTICLE_MARCO_E_STATUE", "COMMON_SIGN_SPARKLE"})
        xml += "    <Particle id=\"" + std::string(particle) + "\" path=\"" + particleFile + "\"/>\n";
    return xml;
}
