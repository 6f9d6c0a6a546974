/*
 * Plain data ties the location's handlers to clickable areas, names the items to create and lists
 * the hints for the player. While a sub-scene is being built, the loader walks its object table,
 * creates each area, binds the handlers and stores the handle through the row's member function.
 * Item definitions serve both the loader and handlers that create items during play, such as the
 * key from the chest. Names are the links between the parts: hint rows refer to objects and items
 * by them, and handlers compare an item's name or type, so a changed word has to change in each
 * place.
 */
#pragma once

// The tables of location H's scene loader: the objects of each sub-scene with their handlers,
// the items that lie in the sub-scenes and the hint list. One loop of the loader turns each
// table into objects.

#include "game/locations/H/TLocationH.h"
#include "game/locations/frame/LocationHints.h"

namespace H
{
using UseTest = eUseResult (TLocationH::*)(ActiveObject&, boost::shared_ptr<Item>&);
using ClickHandler = void (TLocationH::*)(ActiveObject&);

// One clickable area under "_root" of its sub-scene: its description record, its handlers, the
// member that keeps it (null for none) and whether it starts inactive.
struct SceneObject
{
    const char* name;
    const char* record;
    UseTest useTest;
    ClickHandler click;
    // A function instead of a pointer to member, because a row must also reach array elements such
    // as mpChests[1], which a pointer to member cannot name.
    boost::shared_ptr<ActiveObject>* (*member)(TLocationH&);
    // Applied after the handlers are bound, so an inactive area is complete and only has to be
    // switched on; the three keyholes of the gate start this way.
    bool inactive;
};

// Pedestal3 has no handlers because it already holds its statue, and Corridor has no use test, so
// only a click acts on it. The pedestal number comes from the handler bound in the row, not from
// the object's name.
inline const SceneObject kH1Objects[] = {
    {"ThinStal", "ThinStalDef", &TLocationH::mStalactitesTest, &TLocationH::mStalactitesClick,
     [](TLocationH& h) { return &h.mpThinStal; }, false},
    {"ThickStal", "ThickStalDef", &TLocationH::mThickStalactitesTest, &TLocationH::mGoToH2,
     [](TLocationH& h) { return &h.mpThickStal; }, false},
    {"Chest", "ChestDef", &TLocationH::mChestH1Test, &TLocationH::mH1ChestClick, nullptr, false},
    {"Relief", "ReliefDef", &TLocationH::mRelicsTestFunc, &TLocationH::mH1Observation1, nullptr, false},
    {"Corridor", "CorridorDef", nullptr, &TLocationH::mCheesTrigger, [](TLocationH& h) { return &h.mpCorridor; },
     false},
    {"Pedestal1", "PedestalDef1", &TLocationH::mPedestalTst1, nullptr, nullptr, false},
    {"Pedestal2", "PedestalDef2", &TLocationH::mPedestalTst2, nullptr, nullptr, false},
    {"Pedestal3", "PedestalDef3", nullptr, nullptr, nullptr, false},
    {"Pedestal4", "PedestalDef4", &TLocationH::mPedestalTst4, nullptr, nullptr, false},
};

// The chests fill mpChests 0 to 2 in step with the handler numbers, which pass the same index to
// ChestUseTest and LaunchChestGame. A row bound to the wrong handler would therefore open another
// chest.
inline const SceneObject kH2Objects[] = {
    {"Chest1", "ChestDef1", &TLocationH::mH2ChestsTest1, &TLocationH::mChest1Minigame,
     [](TLocationH& h) { return &h.mpChests[0]; }, false},
    {"Chest2", "ChestDef2", &TLocationH::mH2ChestsTest2, &TLocationH::mChest2Minigame,
     [](TLocationH& h) { return &h.mpChests[1]; }, false},
    {"Chest3", "ChestDef3", &TLocationH::mH2ChestsTest3, &TLocationH::mChest3Minigame,
     [](TLocationH& h) { return &h.mpChests[2]; }, false},
    {"Stairs", "StairsDef", &TLocationH::mStairsTest, nullptr, nullptr, false},
    {"Entrance", "EntranceDef", nullptr, &TLocationH::mGoToH1, nullptr, false},
};

// The keyholes share one record and the gate's click handler, but each has its own use test, so a
// key used on one can be told from a key used on another. Both paintings lead to the same
// observation handler.
inline const SceneObject kH3Objects[] = {
    {"GateAct", "GateDef", &TLocationH::mGateTest, &TLocationH::mGateClick, [](TLocationH& h) { return &h.mpGate; },
     false},
    {"GateKeyAct1", "GateKeyDef", &TLocationH::mGateKeyTest1, &TLocationH::mGateClick,
     [](TLocationH& h) { return &h.mpGateKeyholes[0]; }, true},
    {"GateKeyAct2", "GateKeyDef", &TLocationH::mGateKeyTest2, &TLocationH::mGateClick,
     [](TLocationH& h) { return &h.mpGateKeyholes[1]; }, true},
    {"GateKeyAct3", "GateKeyDef", &TLocationH::mGateKeyTest3, &TLocationH::mGateClick,
     [](TLocationH& h) { return &h.mpGateKeyholes[2]; }, true},
    {"Entrance", "EntranceDef", nullptr, &TLocationH::mGoToH1, nullptr, false},
    {"Painting1", "Painting1Def", nullptr, &TLocationH::mH3Observation2, nullptr, false},
    {"Painting2", "Painting2Def", nullptr, &TLocationH::mH3Observation2, nullptr, false},
    {"H3Trace", "H3TraceDef", nullptr, &TLocationH::mH3Trace, [](TLocationH& h) { return &h.mpH3Trace; }, false},
};

// An item description: name, type, description record.
struct ItemDef
{
    const char* name;
    // Groups items that are interchangeable for a handler: the four stones differ in name but
    // share the type Stone, which is what the stairs check.
    const char* type;
    const char* record;
};

inline const ItemDef kMachete = {"Machete", "Machete", "MacheteDef"};
inline const ItemDef kKey = {"Key", "Key", "KeyDef"};
inline const ItemDef kH1Stones[] = {{"Stone1", "Stone", "Stone1Def"}, {"Stone2", "Stone", "Stone2Def"}};
inline const ItemDef kH2Stones[] = {{"Stone3", "Stone", "Stone3Def"}, {"Stone4", "Stone", "Stone4Def"}};
// Grouped by kind in fours. The loader fills mpGems in this order, so index 5 is Emerald2, and
// moving a row would change which gem an index means.
inline const ItemDef kGems[TLocationH::kGemCount] = {
    {"Ametyst1", "Ametyst", "Ametyst1Def"}, {"Ametyst2", "Ametyst", "Ametyst2Def"},
    {"Ametyst3", "Ametyst", "Ametyst3Def"}, {"Ametyst4", "Ametyst", "Ametyst4Def"},
    {"Emerald1", "Emerald", "Emerald1Def"}, {"Emerald2", "Emerald", "Emerald2Def"},
    {"Emerald3", "Emerald", "Emerald3Def"}, {"Emerald4", "Emerald", "Emerald4Def"},
    {"Opal1", "Opal", "Opal1Def"},          {"Opal2", "Opal", "Opal2Def"},
    {"Opal3", "Opal", "Opal3Def"},          {"Opal4", "Opal", "Opal4Def"},
    {"Rubin1", "Rubin", "Rubin1Def"},       {"Rubin2", "Rubin", "Rubin2Def"},
    {"Rubin3", "Rubin", "Rubin3Def"},       {"Rubin4", "Rubin", "Rubin4Def"},
};
// Lies in H3 but opens the chest of H1, so the player has to go back with it.
inline const ItemDef kSmallKey = {"SmallKey", "SmallKey", "SmallKeyDef"};
// Each chest of H2 creates its statue from this one definition, so the statues are interchangeable
// and fit whichever pedestal is still free.
inline const ItemDef kStatute = {"Statute", "Statute", "StatuteDef"};
inline const ItemDef kGemSet = {"Gems", "Gems", "AllGemsDef"};

// The gem list's entries: the kind and the localized text of its line, four of each.
struct GemKind
{
    const char* type;
    const char* text;
};
inline const GemKind kGemKinds[] = {
    {"Ametyst", "H3_GEM_AMETYSTS"}, {"Emerald", "H3_GEM_EMERALDS"}, {"Opal", "H3_GEM_OPALS"}, {"Rubin", "H3_GEM_RUBINS"}};

// The click hints that wait until a handler retires them.
constexpr int kLasting = 99999;

// The gate's last click hint: its condition (the gems' hint and, for each keyhole, either of its
// two key hints done) is built by the location.
constexpr int kGateKeysHintId = 440;

// A row starts with its id, the kind of action, the sub-scene index with 0 for H1, the item or
// object, the target of a use and a count. The first braces list the hints to be done before: 140
// waits for 70, 80, 90 and 100, the four stones on the stairs, and the gems wait for 210. Pick
// rows give a name such as Stone3, while the stairs rows give the type Stone. The ids 410 and 380,
// 420 and 390, 430 and 400 are pairs, one for each keyhole.
inline const LocationHintRow kHints[] = {
    {10, HintRowKind::Pick, 0, "Stone1", "", 1, -1, {}, {}, {}},
    {15, HintRowKind::Pick, 0, "Stone2", "", 1, -1, {}, {}, {}},
    {20, HintRowKind::Pick, 0, "Key", "", 1, -1, {}, {}, {}},
    {30, HintRowKind::Use, 0, "Machete", "ThinStal", 1, -1, {}, {}, {}},
    {40, HintRowKind::Click, 0, "ThinStal", "", kLasting, -1, {30}, {}, {}},
    {50, HintRowKind::Pick, 1, "Stone3", "", 1, -1, {}, {}, {}},
    {60, HintRowKind::Pick, 1, "Stone4", "", 1, -1, {}, {}, {}},
    {70, HintRowKind::Use, 1, "Stone", "Stairs", 1, -1, {}, {}, {}},
    {80, HintRowKind::Use, 1, "Stone", "Stairs", 1, -1, {}, {}, {}},
    {90, HintRowKind::Use, 1, "Stone", "Stairs", 1, -1, {}, {}, {}},
    {100, HintRowKind::Use, 1, "Stone", "Stairs", 1, -1, {}, {}, {}},
    {110, HintRowKind::Pick, 1, "Key", "", 1, -1, {}, {}, {}},
    {120, HintRowKind::Click, 1, "Chest1", "", kLasting, -1, {}, {}, {}},
    {130, HintRowKind::Click, 1, "Chest2", "", kLasting, -1, {}, {}, {}},
    {140, HintRowKind::Click, 1, "Chest3", "", kLasting, -1, {70, 80, 90, 100}, {}, {}},
    {150, HintRowKind::Use, 0, "Statute", "Pedestal1", 1, -1, {}, {}, {}},
    {160, HintRowKind::Use, 0, "Statute", "Pedestal2", 1, -1, {}, {}, {}},
    {170, HintRowKind::Use, 0, "Statute", "Pedestal4", 1, -1, {}, {}, {}},
    {180, HintRowKind::Click, 0, "Corridor", "", 1, -1, {150, 160, 170}, {}, {}},
    {210, HintRowKind::Click, 2, "GateAct", "", 1, -1, {}, {}, {}},
    {220, HintRowKind::Pick, 2, "Ametyst1", "", 1, -1, {210}, {}, {}},
    {230, HintRowKind::Pick, 2, "Ametyst2", "", 1, -1, {210}, {}, {}},
    {240, HintRowKind::Pick, 2, "Ametyst3", "", 1, -1, {210}, {}, {}},
    {250, HintRowKind::Pick, 2, "Ametyst4", "", 1, -1, {210}, {}, {}},
    // Emerald1 and Emerald2 share the id 260, as the saved hint flags know them.
    {260, HintRowKind::Pick, 2, "Emerald1", "", 1, -1, {210}, {}, {}},
    {260, HintRowKind::Pick, 2, "Emerald2", "", 1, -1, {210}, {}, {}},
    {270, HintRowKind::Pick, 2, "Emerald3", "", 1, -1, {210}, {}, {}},
    {280, HintRowKind::Pick, 2, "Emerald4", "", 1, -1, {210}, {}, {}},
    {290, HintRowKind::Pick, 2, "Opal1", "", 1, -1, {210}, {}, {}},
    {300, HintRowKind::Pick, 2, "Opal2", "", 1, -1, {210}, {}, {}},
    {310, HintRowKind::Pick, 2, "Opal3", "", 1, -1, {210}, {}, {}},
    {320, HintRowKind::Pick, 2, "Opal4", "", 1, -1, {210}, {}, {}},
    {330, HintRowKind::Pick, 2, "Rubin1", "", 1, -1, {210}, {}, {}},
    {340, HintRowKind::Pick, 2, "Rubin2", "", 1, -1, {210}, {}, {}},
    {350, HintRowKind::Pick, 2, "Rubin3", "", 1, -1, {210}, {}, {}},
    {360, HintRowKind::Pick, 2, "Rubin4", "", 1, -1, {210}, {}, {}},
    {190, HintRowKind::Pick, 2, "SmallKey", "", 1, -1, {}, {}, {}},
    {200, HintRowKind::Use, 0, "SmallKey", "Chest", 1, -1, {}, {}, {}},
    {370, HintRowKind::Use, 2, "Gems", "GateAct", 1, -1, {}, {}, {}},
    {410, HintRowKind::Use, 2, "Key", "GateKeyAct1", 1, -1, {}, {}, {380}},
    {420, HintRowKind::Use, 2, "Key", "GateKeyAct2", 1, -1, {}, {}, {390}},
    {430, HintRowKind::Use, 2, "Key", "GateKeyAct3", 1, -1, {}, {}, {400}},
    {380, HintRowKind::Use, 2, "Key", "GateAct", 1, -1, {}, {}, {410}},
    {390, HintRowKind::Use, 2, "Key", "GateAct", 1, -1, {}, {}, {420}},
    {400, HintRowKind::Use, 2, "Key", "GateAct", 1, -1, {}, {}, {430}},
    {kGateKeysHintId, HintRowKind::Click, 2, "GateAct", "", 99, -1, {}, {}, {}},
    {0, HintRowKind::Location, 0, "ThickStal", "", 0, 1, {}, {}, {}},
    {0, HintRowKind::Location, 0, "Corridor", "", 0, 2, {}, {}, {}},
    {0, HintRowKind::Location, 1, "Entrance", "", 0, -1, {}, {}, {}},
    {0, HintRowKind::Location, 2, "Entrance", "", 0, -1, {}, {}, {}},
};
} // namespace H
