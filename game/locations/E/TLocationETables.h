/*
 * Describes location E as constant data, with no code that runs. Areas tie a clip path and a
 * record to member functions of TLocationE, items tie a name to a kind, and hint rows point to
 * areas and items by name and to one another by number. The compiler checks the member pointers
 * but not the strings: a misspelt name still builds and simply no longer meets its partner. The
 * arrays are inline, so the sources that include them share one definition.
 */
#pragma once

// The tables of location E's scene loader: the clickable things of each sub-scene with their
// handlers, the items lying in them and the hint list. One loop of the loader turns each table
// into objects.

#include "game/locations/E/TLocationE.h"
#include "game/locations/frame/LocationHints.h"

namespace E
{
using UseTest = eUseResult (TLocationE::*)(ActiveObject&, boost::shared_ptr<Item>&);
using ClickHandler = void (TLocationE::*)(ActiveObject&);
using ObjectMember = boost::shared_ptr<ActiveObject> TLocationE::*;

// One clickable area of its sub-scene: the clip it sits under, its description record, its
// handlers, the member that keeps it and whether its delegate follows the clip.
struct SceneObject
{
    // The statues sit under _root.S1 and _root.S2, the clips that OnStatuePairComplete moves; the
    // other areas sit directly under _root.
    const char* parent;
    // Hint rows give this name as their target, so a rename here must be made there too. It is not
    // unique across sub-scenes: E1Rock01 stands in both E1 and E2.
    const char* name;
    // Written out in full because it cannot always be formed from the name: E1Rock01 in kE2Objects
    // uses E2Rock01Def.
    const char* record;
    // Null where a click has no handler of its own, as on the trees and the balance.
    ClickHandler click;
    // Null where the area has no test for items. The test receives the item by reference and may
    // empty it, as mE2StreamUse does with the bowl.
    UseTest useTest;
    // Points to the TLocationE member through which other code reaches the object later, as
    // OnStatuePairComplete changes the hint of mPedestal. Null when the location needs no such
    // hold.
    ObjectMember member;
    // True for the two statues, whose parent clips move during play, and false for the rest, which
    // lie directly under _root.
    bool delegate;
};

// E1's things; the stone button is an item slot made by the loader after them.
inline const SceneObject kE1Objects[] = {
    {"_root", "E1Tree1", "E1Tree1Def", nullptr, &TLocationE::mE1TreeUse, nullptr, false},
    {"_root", "E1Tree2", "E1Tree2Def", nullptr, &TLocationE::mE1TreeUse, nullptr, false},
    {"_root", "E1Tree3", "E1Tree3Def", nullptr, &TLocationE::mE1TreeUse, nullptr, false},
    {"_root", "E1Table", "E1TableDef", nullptr, &TLocationE::mE1TableUse, &TLocationE::mTable, false},
};
// Kept apart from kE1Objects so that the button is made between the two groups. Gate1 and Gate3
// share one use test, while Gate2 has neither handler and is reached through its member.
inline const SceneObject kE1ObjectsAfterButton[] = {
    {"_root", "E1Gate1", "E1Gate1Def", nullptr, &TLocationE::mE1GatesTest, &TLocationE::mGate1, false},
    {"_root", "E1Gate3", "E1Gate3Def", nullptr, &TLocationE::mE1GatesTest, &TLocationE::mGate3, false},
    {"_root", "E1Gate2", "E1Gate2Def", nullptr, nullptr, &TLocationE::mGate2, false},
    {"_root", "E1Lianas", "E1LianasDef", nullptr, &TLocationE::mE1LianasUse, &TLocationE::mLianas, false},
    {"_root", "E1GotoE2", "E1GotoE2Def", &TLocationE::mGotoE2, nullptr, nullptr, false},
    {"_root", "E1Root", "E1RootDef", nullptr, &TLocationE::mE1RootUse, nullptr, false},
    {"_root", "E1Stones", "E1StonesDef", &TLocationE::mE1StonesClick, &TLocationE::mE1StonesUse, nullptr, false},
    {"_root", "E1Fruits", "E1FruitsDef", nullptr, nullptr, nullptr, false},
    {"_root", "E1Rock01", "E1Rock01Def", nullptr, nullptr, nullptr, false},
    {"_root", "E1Rock02", "E1Rock02Def", nullptr, nullptr, nullptr, false},
    {"_root", "E1Footprints", "E1FootprintsDef", &TLocationE::mE1FootprintsClick, nullptr, &TLocationE::mFootprints,
     false},
    {"_root", "E1Branch", "E1BranchDef", nullptr, &TLocationE::mE1BranchUse, nullptr, false},
};

// The balance, root, tree and stream react to items, the rim and the way back to clicks. The three
// rocks have no handlers, only a description record each.
inline const SceneObject kE2Objects[] = {
    {"_root", "E2Balance", "E2BalanceDef", nullptr, &TLocationE::mE2Balance1Use, nullptr, false},
    {"_root", "E2Root", "E2RootDef", nullptr, &TLocationE::mE2RootUse, nullptr, false},
    {"_root", "E2Tree", "E2TreeDef", nullptr, &TLocationE::mE2TreeUse, nullptr, false},
    {"_root", "E2Stream", "E2StreamDef", nullptr, &TLocationE::mE2StreamUse, nullptr, false},
    {"_root", "E2GotoE1", "E2GotoE1Def", &TLocationE::mGotoE1, nullptr, nullptr, false},
    {"_root", "E2Rim", "E2RimDef", &TLocationE::mE2RimClick, nullptr, nullptr, false},
    {"_root", "E1Rock01", "E2Rock01Def", nullptr, nullptr, nullptr, false},
    {"_root", "E1Rock02", "E2Rock02Def", nullptr, nullptr, nullptr, false},
    {"_root", "E1Rock03", "E2Rock03Def", nullptr, nullptr, nullptr, false},
};

// E3's things; the figure on the table centre is made before them.
inline const SceneObject kE3Objects[] = {
    {"_root.S1", "E3Statute1", "E3Statute1Def", nullptr, &TLocationE::mE3Statute1Use, nullptr, true},
    {"_root.S2", "E3Statute2", "E3Statute2Def", nullptr, &TLocationE::mE3Statute2Use, nullptr, true},
    {"_root", "E3Cabinet", "E3CabinetDef", &TLocationE::mE3CabinetClick, &TLocationE::mE3CabinetUse, nullptr, false},
    {"_root", "E3Pedestal", "E3PedestalDef", nullptr, &TLocationE::mE3PedestalUse, &TLocationE::mPedestal, false},
    {"_root", "E3GotoE1", "E3GotoE1Def", &TLocationE::mGotoE1, nullptr, nullptr, false},
};

// Each shelf has its own use test and member. The hint rows 205 and 210 treat them as two places
// for the same figure.
inline const SceneObject kE4Objects[] = {
    {"_root", "E4GotoE1", "E4GotoE1Def", &TLocationE::mGotoE1, nullptr, nullptr, false},
    {"_root", "E4StoneShelf1", "E4StoneShelf1Def", nullptr, &TLocationE::mE4Shelf1Use, &TLocationE::mShelf1, false},
    {"_root", "E4StoneShelf2", "E4StoneShelf2Def", nullptr, &TLocationE::mE4Shelf2Use, &TLocationE::mShelf2, false},
};

// The way back is the one area here; the rest of the sub-scene's play is in the items of kE5Items.
inline const SceneObject kE5Objects[] = {
    {"_root", "E5GotoE1", "E5GotoE1Def", &TLocationE::mGotoE1, nullptr, nullptr, false},
};

// The items lying in a sub-scene at set-up: name and kind (the record is the name with Def).
struct LyingItem
{
    // Unique within its table, so that a hint row can point to one item, such as Bat2.
    const char* name;
    // Shared by items that count as the same thing in a search: Bat1, Bat2 and Bat3 all have the
    // kind Bat.
    const char* kind;
};
// Both are needed elsewhere: Statute on the first statue of E3, Scale on the balance of E2.
inline const LyingItem kE1Items[] = {{"Statute", "Statute"}, {"Scale", "Scale"}};
// The hammer serves the balance in this same sub-scene, while the hat belongs to the second statue
// of E3.
inline const LyingItem kE2Items[] = {{"Hammer", "Hammer"}, {"Hat", "Hat"}};
// The bowl leaves E3 empty, is filled at the stream of E2 and comes back as BowlWater for the
// first statue.
inline const LyingItem kE3Items[] = {{"Bowl", "Bowl"}};
// The E4 search, not pickable until the figure stands on a shelf.
inline const LyingItem kE4Items[] = {{"Bat1", "Bat"},       {"Bat2", "Bat"},       {"Bat3", "Bat"},
                                     {"Bird1", "Bird"},     {"Bird2", "Bird"},     {"Bird3", "Bird"},
                                     {"Spider1", "Spider"}, {"Spider2", "Spider"}, {"Spider3", "Spider"},
                                     {"Snake1", "Snake"},   {"Snake2", "Snake"},   {"Snake3", "Snake"}};
// Sixteen items, four of each of four kinds. Every one has its own Pick row in kHints, so an item
// added or renamed here needs its row changed as well.
inline const LyingItem kE5Items[] = {{"R1", "R"},   {"R2", "R"},   {"R3", "R"},   {"R4", "R"},
                                     {"RR1", "RR"}, {"RR2", "RR"}, {"RR3", "RR"}, {"RR4", "RR"},
                                     {"G1", "G"},   {"G2", "G"},   {"G3", "G"},   {"G4", "G"},
                                     {"Y1", "Y"},   {"Y2", "Y"},   {"Y3", "Y"},   {"Y4", "Y"}};

// The entries of the two searches: the kind the items are matched by, and the scene text.
struct SearchEntry
{
    // Must equal the kind in the item table exactly. R and RR are separate kinds although one
    // begins with the other.
    const char* kind;
    // A key of the scene's texts, not the words shown to the player.
    const char* text;
};
// One entry for each kind in kE5Items; a new kind there needs an entry here.
inline const SearchEntry kE5Entries[] = {{"R", "HO_R"}, {"RR", "HO_RR"}, {"G", "HO_G"}, {"Y", "HO_Y"}};
// Four entries cover the twelve items of kE4Items, three to a kind.
inline const SearchEntry kE4Entries[] = {
    {"Bat", "HO_Bat"}, {"Bird", "HO_Bird"}, {"Spider", "HO_Spider"}, {"Snake", "HO_Snake"}};

// The third column is the sub-scene, 0 for E1 up to 4 for E5. The lists refer to other rows by
// number: row 60, the hammer on the balance, wants 5 uses and names 31, picking up the hammer, and
// 50, placing the rock. Rows 205 and 210 name each other in the last list, being two shelves for
// one figure, and the E4 searches name both in the list before it. Renumbering a row means
// changing each list that holds its number. The Location rows at the end share the number 0 and
// describe the ways between sub-scenes.
inline const LocationHintRow kHints[] = {
    {5, HintRowKind::Use, 0, "Machete", "E1Table", 1, -1, {}, {}, {6}},
    {6, HintRowKind::Use, 0, "Machete", "E1Button", 1, -1, {}, {}, {5}},
    {10, HintRowKind::Pick, 0, "Statute", "", 1, -1, {}, {}, {}},
    {20, HintRowKind::Pick, 0, "Scale", "", 1, -1, {}, {}, {}},
    {30, HintRowKind::Click, 0, "E1Stones", "", 1, -1, {}, {}, {}},
    {35, HintRowKind::Pick, 0, "Rock", "", 99999, -1, {}, {}, {}},
    {31, HintRowKind::Pick, 1, "Hammer", "", 1, -1, {}, {}, {}},
    {40, HintRowKind::Use, 1, "Scale", "E2Balance", 1, -1, {20}, {}, {}},
    {50, HintRowKind::Use, 1, "Rock", "E2Balance", 1, -1, {30, 40}, {}, {}},
    {60, HintRowKind::Use, 1, "Hammer", "E2Balance", 5, -1, {31, 50}, {}, {}},
    {65, HintRowKind::Pick, 1, "BetterRock", "", 1, -1, {}, {}, {}},
    {70, HintRowKind::Use, 0, "BetterRock", "E1Button", 1, -1, {65}, {6, 5}, {}},
    {80, HintRowKind::Use, 1, "Machete", "E2Root", 1, -1, {}, {}, {}},
    {90, HintRowKind::Use, 0, "RootStick", "E1Branch", 1, -1, {80}, {}, {}},
    {91, HintRowKind::Pick, 4, "G1", "", 1, -1, {}, {}, {}},
    {92, HintRowKind::Pick, 4, "G2", "", 1, -1, {}, {}, {}},
    {93, HintRowKind::Pick, 4, "G3", "", 1, -1, {}, {}, {}},
    {94, HintRowKind::Pick, 4, "G4", "", 1, -1, {}, {}, {}},
    {95, HintRowKind::Pick, 4, "Y1", "", 1, -1, {}, {}, {}},
    {96, HintRowKind::Pick, 4, "Y2", "", 1, -1, {}, {}, {}},
    {97, HintRowKind::Pick, 4, "Y3", "", 1, -1, {}, {}, {}},
    {98, HintRowKind::Pick, 4, "Y4", "", 1, -1, {}, {}, {}},
    {100, HintRowKind::Click, 0, "E1Lianas", "", 1, -1, {90}, {}, {}},
    {101, HintRowKind::Pick, 4, "R1", "", 1, -1, {}, {}, {}},
    {102, HintRowKind::Pick, 4, "R2", "", 1, -1, {}, {}, {}},
    {103, HintRowKind::Pick, 4, "R3", "", 1, -1, {}, {}, {}},
    {104, HintRowKind::Pick, 4, "R4", "", 1, -1, {}, {}, {}},
    {105, HintRowKind::Pick, 4, "RR1", "", 1, -1, {}, {}, {}},
    {106, HintRowKind::Pick, 4, "RR2", "", 1, -1, {}, {}, {}},
    {107, HintRowKind::Pick, 4, "RR3", "", 1, -1, {}, {}, {}},
    {108, HintRowKind::Pick, 4, "RR4", "", 1, -1, {}, {}, {}},
    {110, HintRowKind::Pick, 1, "Hat", "", 1, -1, {}, {}, {}},
    {120, HintRowKind::Click, 0, "E1Gate1", "", 1, -1, {70}, {}, {}},
    {130, HintRowKind::Pick, 2, "Bowl", "", 1, -1, {}, {}, {}},
    {140, HintRowKind::Use, 2, "Statute", "E3Statute1", 1, -1, {}, {}, {}},
    {150, HintRowKind::Use, 2, "Hat", "E3Statute2", 1, -1, {}, {}, {}},
    {160, HintRowKind::Use, 2, "Fruits", "E3Statute2", 1, -1, {}, {}, {}},
    {170, HintRowKind::Use, 1, "Bowl", "E2Stream", 1, -1, {130}, {}, {}},
    {180, HintRowKind::Use, 2, "BowlWater", "E3Statute1", 1, -1, {}, {}, {}},
    {190, HintRowKind::Pick, 2, "Figure", "", 1, -1, {180, 160, 150, 140}, {}, {}},
    {200, HintRowKind::Click, 0, "E1Gate3", "", 1, -1, {190}, {}, {}},
    {205, HintRowKind::Use, 3, "Figure", "E4StoneShelf1", 1, -1, {190}, {}, {210}},
    {210, HintRowKind::Use, 3, "Figure", "E4StoneShelf2", 1, -1, {190}, {}, {205}},
    {211, HintRowKind::Pick, 3, "Bat1", "", 1, -1, {}, {205, 210}, {}},
    {212, HintRowKind::Pick, 3, "Bat2", "", 1, -1, {}, {205, 210}, {}},
    {213, HintRowKind::Pick, 3, "Bat3", "", 1, -1, {}, {205, 210}, {}},
    {214, HintRowKind::Pick, 3, "Bird1", "", 1, -1, {}, {205, 210}, {}},
    {215, HintRowKind::Pick, 3, "Bird2", "", 1, -1, {}, {205, 210}, {}},
    {216, HintRowKind::Pick, 3, "Bird3", "", 1, -1, {}, {205, 210}, {}},
    {217, HintRowKind::Pick, 3, "Spider1", "", 1, -1, {}, {205, 210}, {}},
    {218, HintRowKind::Pick, 3, "Spider2", "", 1, -1, {}, {205, 210}, {}},
    {219, HintRowKind::Pick, 3, "Spider3", "", 1, -1, {}, {205, 210}, {}},
    {220, HintRowKind::Pick, 3, "Axe", "", 1, -1, {}, {}, {}},
    {221, HintRowKind::Pick, 3, "Snake1", "", 1, -1, {}, {205, 210}, {}},
    {222, HintRowKind::Pick, 3, "Snake2", "", 1, -1, {}, {205, 210}, {}},
    {223, HintRowKind::Pick, 3, "Snake3", "", 1, -1, {}, {205, 210}, {}},
    {230, HintRowKind::Use, 0, "Axe", "E1Root", 3, -1, {220}, {}, {}},
    {240, HintRowKind::Click, 0, "E1Gate2", "", 99, -1, {230}, {}, {}},
    {0, HintRowKind::Location, 0, "E1GotoE2", "", 0, 1, {}, {}, {}},
    {0, HintRowKind::Location, 0, "E1Gate1", "", 0, 2, {}, {}, {}},
    {0, HintRowKind::Location, 0, "E1Gate3", "", 0, 3, {}, {}, {}},
    {0, HintRowKind::Location, 0, "E1Lianas", "", 0, 4, {}, {}, {}},
    {0, HintRowKind::Location, 1, "E2GotoE1", "", 0, -1, {}, {}, {}},
    {0, HintRowKind::Location, 2, "E3GotoE1", "", 0, -1, {}, {}, {}},
    {0, HintRowKind::Location, 3, "E4GotoE1", "", 0, -1, {}, {}, {}},
    {0, HintRowKind::Location, 4, "E5GotoE1", "", 0, -1, {}, {}, {}},
};
} // namespace E
