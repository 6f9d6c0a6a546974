#pragma once

// Location K's tables: the objects of its three halls, the figures, the essences, the secret
// doors and the essence elements, each walked by one loop of the set-up or a handler.

#include "game/locations/K/TLocationK.h"
#include "game/locations/frame/LocationHints.h"

#include <boost/shared_ptr.hpp>

namespace LocationK
{
using UseTest = eUseResult (TLocationK::*)(ActiveObject&, boost::shared_ptr<Item>&);
using ClickHandler = void (TLocationK::*)(ActiveObject&);
using Handle = boost::shared_ptr<ActiveObject> TLocationK::*;

// A click area under "_root" of its hall (its record is its name followed by "Def"), its
// handlers, where it is kept (a member, or an entry of a member array) and whether it starts
// inactive.
struct SceneObject
{
    const char* name;
    UseTest useTest;
    ClickHandler click;
    Handle member;
    boost::shared_ptr<ActiveObject> (TLocationK::*array)[2];
    int index;
    bool inactive;
};

// K1 after its postuments, in creation order; the secret doors are deactivated right after
// "K1Ornaments".
inline constexpr SceneObject kK1Objects[] = {
    {"K1Pylon1", &TLocationK::mK1Pylon1Use, nullptr, nullptr, &TLocationK::mpK1Pylons, 0, false},
    {"K1Pylon2", &TLocationK::mK1Pylon2Use, nullptr, nullptr, &TLocationK::mpK1Pylons, 1, false},
    {"K1Gate", &TLocationK::mK1GateUse, &TLocationK::mK1GateClick, &TLocationK::mpK1Gate, nullptr, 0, false},
    {"K1Painting1", &TLocationK::mK1PaintingsUse, &TLocationK::mK1PaintingClick, nullptr, nullptr, 0, false},
    {"K1Painting2", &TLocationK::mK1PaintingsUse, &TLocationK::mK1PaintingClick, nullptr, nullptr, 0, false},
    {"K1Painting3", &TLocationK::mK1PaintingsUse, &TLocationK::mK1PaintingClick, nullptr, nullptr, 0, false},
    {"K1Painting4", &TLocationK::mK1PaintingsUse, &TLocationK::mK1PaintingClick, nullptr, nullptr, 0, false},
    {"K1SecretDoor1", nullptr, &TLocationK::mK1DoorClick, nullptr, &TLocationK::mpK1SecretDoors, 0, true},
    {"K1SecretDoor2", nullptr, &TLocationK::mK1DoorClick, nullptr, &TLocationK::mpK1SecretDoors, 1, true},
    {"K1Ornaments", &TLocationK::mK1OrnamentsUse, nullptr, nullptr, nullptr, 0, false},
};

// The decorations of K1: "HumanDeco0" to "HumanDeco14", then "Deco1" to "Deco7".
inline constexpr int kHumanDecoCount = 15;
inline constexpr int kDecoCount = 7;

// The postuments "K1Postument1" to "K1Postument4" and the figure each one wants.
inline constexpr const char* kPostumentPrefix = "K1Postument";
inline constexpr const char* kRightFigures[TLocationK::kFigureCount] = {"HO_Fire", "HO_Fish", "HO_Bird", "HO_Human"};

// An item's description: name, type and the description record of the scene.
struct ItemRecord
{
    const char* name;
    const char* type;
    const char* description;
};

// The figures lying in K1, up to the empty record.
inline constexpr ItemRecord kFigures[] = {{"HO_Human", "Figure", "HO_HumanDef"},
                                          {"HO_Fish", "Figure", "HO_FishDef"},
                                          {"HO_Fire", "Figure", "HO_FireDef"},
                                          {"HO_Bird", "Figure", "HO_BirdDef"},
                                          {nullptr, nullptr, nullptr}};

inline constexpr ItemRecord kMachete = {"Machete", "Machete", "MacheteDef"};

// The essence sources "K1EssenceB1" to "K1EssenceB4": the essence each hands out and its particle.
inline constexpr const char* kEssenceSourcePrefix = "K1EssenceB";
struct EssenceSource
{
    ItemRecord item;
    const char* particle;
};
inline constexpr EssenceSource kEssences[4] = {
    {{"FireEssence", "Essence", "FireEssenceDef"}, "PARTICLE_MK_ESSENCE_FIRE"},
    {{"WaterEssence", "Essence", "WaterEssenceDef"}, "PARTICLE_MK_ESSENCE_WATER"},
    {{"AirEssence", "Essence", "AirEssenceDef"}, "PARTICLE_MK_ESSENCE_AIR"},
    {{"EarthEssence", "Essence", "EarthEssenceDef"}, "PARTICLE_MK_ESSENCE_EARTH"},
};

// The elements of the altar, by element index; the item is "<element>Essence" and its altar
// particle "_root.<element>Particle".
inline constexpr const char* kElements[4] = {"Fire", "Water", "Air", "Earth"};

// The blast sounds, by blast index (water 0, earth 1, air 2): the table's order is not the
// blasts', so earth plays the air's sound and air the earth's.
inline constexpr const char* kBlastSounds[3] = {"SND_MK_WATER_BLOW", "SND_MK_AIR_BLOW", "SND_MK_EARTH_BLOW"};

// The paintings "K1Painting1" to "K1Painting4".
inline constexpr const char* kPaintingPrefix = "K1Painting";

// A hall of K2 or K3: its objects in creation order.
struct InnerObject
{
    const char* name;
    UseTest useTest;
    ClickHandler click;
};
inline constexpr InnerObject kK2Objects[] = {
    {"K2Altar", &TLocationK::mK2AltarUse, &TLocationK::mmK2AltarClick},
    {"K2Bridge", nullptr, nullptr},
    {"K2Stairs", nullptr, nullptr},
    {"K2BigHead", &TLocationK::mK23BigHeadUse, &TLocationK::mK23HeadDecoClick},
    {"K2BigHead2", &TLocationK::mK23BigHeadUse, &TLocationK::mK23HeadDecoClick},
    {"K2Gate", nullptr, &TLocationK::mK23GateClick},
    {"K2Target", &TLocationK::mK23TargetUse, &TLocationK::mK23TargetClick},
    {"K2SecretDoor", nullptr, nullptr},
    {"K2HeadB", nullptr, &TLocationK::mK23HeadDecoClick},
    {"Kidnappers", nullptr, nullptr},
    {"K2GotoK1", nullptr, &TLocationK::mGotoK1},
};
inline constexpr InnerObject kK3Objects[] = {
    {"K3Altar", &TLocationK::mK3AltarUse, &TLocationK::mK3AltarClick},
    {"K3Bridge", nullptr, nullptr},
    {"K3Stairs", nullptr, nullptr},
    {"K3BigHead", &TLocationK::mK23BigHeadUse, &TLocationK::mK23HeadDecoClick},
    {"K3BigHead2", &TLocationK::mK23BigHeadUse, &TLocationK::mK23HeadDecoClick},
    {"K3Gate", nullptr, &TLocationK::mK23GateClick},
    {"K3Target", &TLocationK::mK23TargetUse, &TLocationK::mK23TargetClick},
    {"K3SecretDoor", nullptr, nullptr},
    {"K3HeadB", nullptr, &TLocationK::mK23HeadDecoClick},
    {"Kidnappers", nullptr, nullptr},
    {"K3GotoK1", nullptr, &TLocationK::mGotoK1},
};

// The hint list, in creation order: the figures' picks and uses, the gate, the doors, the K3
// altar, the essences on the altar, then the location hints (sub-scenes: 0 K1, 1 K2, 2 K3).
inline constexpr int kGateHintId = 90;
inline constexpr int kDoorHintIds[2] = {100, 110};
inline constexpr int kK3AltarHintId = 200;
inline constexpr int kEssenceHintId = 210;

inline constexpr LocationHintRow kHints[] = {
    {10, HintRowKind::Pick, 0, "HO_Fire", "", 1, -1, {}, {}, {}},
    {20, HintRowKind::Pick, 0, "HO_Fish", "", 1, -1, {}, {}, {}},
    {30, HintRowKind::Pick, 0, "HO_Bird", "", 1, -1, {}, {}, {}},
    {40, HintRowKind::Pick, 0, "HO_Human", "", 1, -1, {}, {}, {}},
    {50, HintRowKind::Use, 0, "HO_Fire", "K1Postument1", 1, -1, {10}, {}, {}},
    {51, HintRowKind::Use, 0, "HO_Fire", "K1Postument2", 1, -1, {10}, {}, {}},
    {52, HintRowKind::Use, 0, "HO_Fire", "K1Postument3", 1, -1, {10}, {}, {}},
    {53, HintRowKind::Use, 0, "HO_Fire", "K1Postument4", 1, -1, {10}, {}, {}},
    {55, HintRowKind::Pick, 0, "HO_Fire", "", 999, -1, {}, {51, 52, 53}, {50}},
    {60, HintRowKind::Use, 0, "HO_Fish", "K1Postument2", 1, -1, {20}, {}, {}},
    {61, HintRowKind::Use, 0, "HO_Fish", "K1Postument1", 1, -1, {20}, {}, {}},
    {62, HintRowKind::Use, 0, "HO_Fish", "K1Postument3", 1, -1, {20}, {}, {}},
    {63, HintRowKind::Use, 0, "HO_Fish", "K1Postument4", 1, -1, {20}, {}, {}},
    {65, HintRowKind::Pick, 0, "HO_Fish", "", 999, -1, {}, {61, 62, 63}, {60}},
    {70, HintRowKind::Use, 0, "HO_Bird", "K1Postument3", 1, -1, {30}, {}, {}},
    {71, HintRowKind::Use, 0, "HO_Bird", "K1Postument1", 1, -1, {30}, {}, {}},
    {72, HintRowKind::Use, 0, "HO_Bird", "K1Postument2", 1, -1, {30}, {}, {}},
    {73, HintRowKind::Use, 0, "HO_Bird", "K1Postument4", 1, -1, {30}, {}, {}},
    {75, HintRowKind::Pick, 0, "HO_Bird", "", 999, -1, {}, {71, 72, 73}, {70}},
    {80, HintRowKind::Use, 0, "HO_Human", "K1Postument4", 1, -1, {40}, {}, {}},
    {81, HintRowKind::Use, 0, "HO_Human", "K1Postument1", 1, -1, {40}, {}, {}},
    {82, HintRowKind::Use, 0, "HO_Human", "K1Postument2", 1, -1, {40}, {}, {}},
    {83, HintRowKind::Use, 0, "HO_Human", "K1Postument3", 1, -1, {40}, {}, {}},
    {85, HintRowKind::Pick, 0, "HO_Human", "", 999, -1, {}, {81, 82, 83}, {80}},
    {kGateHintId, HintRowKind::Click, 0, "K1Gate", "", 1, -1, {50, 60, 70, 80}, {}, {}},
    {100, HintRowKind::Click, 0, "K1SecretDoor1", "", 9999, -1, {90}, {}, {}},
    {110, HintRowKind::Click, 0, "K1SecretDoor2", "", 9999, -1, {90}, {}, {}},
    {kK3AltarHintId, HintRowKind::Click, 2, "K3Altar", "", 9999, -1, {110}, {}, {}},
    {215, HintRowKind::Use, 1, "WaterEssence", "K2Altar", 9999, -1, {100, 200}, {}, {}},
    {216, HintRowKind::Use, 1, "EarthEssence", "K2Altar", 9999, -1, {100, 200}, {}, {}},
    {217, HintRowKind::Use, 1, "AirEssence", "K2Altar", 9999, -1, {100, 200}, {}, {}},
    {kEssenceHintId, HintRowKind::Click, 0, "K1EssenceB1", "", 1, -1, {200}, {}, {}},
    {220, HintRowKind::Use, 1, "FireEssence", "K2Altar", 1, -1, {210, 100, 200}, {}, {}},
    {0, HintRowKind::Location, 0, "K1SecretDoor2", "", 0, 2, {}, {}, {}},
    {0, HintRowKind::Location, 0, "K1SecretDoor1", "", 0, 1, {}, {}, {}},
    {0, HintRowKind::Location, 1, "K2GotoK1", "", 0, -1, {}, {}, {}},
    {0, HintRowKind::Location, 2, "K3GotoK1", "", 0, -1, {}, {}, {}},
};
} // namespace LocationK
