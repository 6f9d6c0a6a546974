#pragma once

// The tables of location I's scene loader: the objects of each sub-scene with their handlers, the
// pointers and arrows, the item descriptions and the hint list. One loop of the loader turns each
// table into objects.

#include "game/locations/I/TLocationI.h"
#include "game/locations/frame/LocationHints.h"

namespace I
{
using UseTest = eUseResult (TLocationI::*)(ActiveObject&, boost::shared_ptr<Item>&);
using ClickHandler = void (TLocationI::*)(ActiveObject&);
using ObjectMember = boost::shared_ptr<ActiveObject> TLocationI::*;

// The member arrays an object can be kept in.
enum class KeptIn
{
    Nothing,
    Doors,
    Statutes,
};

// One clickable area under "_root" of its sub-scene: its description record, its handlers and the
// member that keeps it (or the member array and the index in it).
struct SceneObject
{
    const char* name;
    const char* record;
    ClickHandler click;
    UseTest useTest;
    ObjectMember member;
    KeptIn array;
    int index;
};

// The trace's record is spelled as the scene data spells it.
inline const SceneObject kI1Objects[] = {
    {"I2Door", "I2DoorDef", &TLocationI::mGate1Click, nullptr, nullptr, KeptIn::Doors, 0},
    {"I3Door", "I3DoorDef", &TLocationI::mGate2Click, nullptr, nullptr, KeptIn::Doors, 1},
    {"BrokenStals", "BrokenStalsDef", &TLocationI::mStalsClick, nullptr, &TLocationI::mpBrokenStals, KeptIn::Nothing, 0},
    {"Barrel", "BarrelDef", nullptr, &TLocationI::mBarrelTest, nullptr, KeptIn::Nothing, 0},
    {"I1Trace", "I1TraceDefDef", &TLocationI::mI1Trace, nullptr, &TLocationI::mpI1Trace, KeptIn::Nothing, 0},
    {"BigRockTrigg", "BigRockTriggDef", nullptr, nullptr, &TLocationI::mpBigRockTrigg, KeptIn::Nothing, 0},
    {"Statute1", "Statute1Def", nullptr, &TLocationI::mTestStatute, nullptr, KeptIn::Statutes, 0},
    {"Statute2", "Statute2Def", nullptr, &TLocationI::mTestStatute, nullptr, KeptIn::Statutes, 1},
    {"Statute3", "Statute3Def", nullptr, &TLocationI::mTestStatute, nullptr, KeptIn::Statutes, 2},
};

// I2's objects before the long plank; PlankTrigg is made after it.
inline const SceneObject kI2Objects[] = {
    {"Cliff", "CliffDef", nullptr, nullptr, nullptr, KeptIn::Nothing, 0},
    {"Shelf", "ShelfDef", &TLocationI::mShelfClick, nullptr, nullptr, KeptIn::Nothing, 0},
    {"Roots", "RootsDef", nullptr, &TLocationI::mRootsTest, nullptr, KeptIn::Nothing, 0},
    {"Island", "IslandDef", nullptr, nullptr, nullptr, KeptIn::Nothing, 0},
    {"Bridge", "BridgeDef", nullptr, &TLocationI::mBridgeTest, nullptr, KeptIn::Nothing, 0},
    {"Stairs", "StairsDef", nullptr, nullptr, nullptr, KeptIn::Nothing, 0},
    {"Gate", "GateDef", nullptr, nullptr, nullptr, KeptIn::Nothing, 0},
    {"Relief", "ReliefDef", nullptr, nullptr, nullptr, KeptIn::Nothing, 0},
};
inline const SceneObject kI2PlankTrigg = {"PlankTrigg", "PlankTriggDef", nullptr, nullptr, &TLocationI::mpPlankTrigg, KeptIn::Nothing, 0};

inline const SceneObject kI3Objects[] = {
    {"I1Trigg", "I1TriggDef", &TLocationI::mGotoI1Click, nullptr, &TLocationI::mpI1Trigg, KeptIn::Nothing, 0},
    {"Cliff", "CliffDef", nullptr, nullptr, nullptr, KeptIn::Nothing, 0},
    {"I3Island", "I3IslandDef", &TLocationI::mIslands1Click, &TLocationI::mIslands1Test, &TLocationI::mpI3Island, KeptIn::Nothing, 0},
    {"Island2", "Island2Def", &TLocationI::mIslands2Click, &TLocationI::mIslands2Test, &TLocationI::mpIsland2, KeptIn::Nothing, 0},
    {"BigIsland", "BigIslandDef", nullptr, &TLocationI::mI3BigIslandTest, nullptr, KeptIn::Nothing, 0},
    {"MovedRaft", "MovedRaftDef", nullptr, nullptr, &TLocationI::mpMovedRaft, KeptIn::Nothing, 0},
    {"Bridge", "BridgeDef", nullptr, &TLocationI::mI3BridgeTest, nullptr, KeptIn::Nothing, 0},
    {"I3Gate", "I3GateDef", &TLocationI::mI3GateClick, nullptr, &TLocationI::mpI3Gate, KeptIn::Nothing, 0},
    {"Stairs", "StairsDef", nullptr, nullptr, &TLocationI::mpStairs, KeptIn::Nothing, 0},
    {"RootTrigg", "RootTriggDef", nullptr, &TLocationI::mI3RootTest, nullptr, KeptIn::Nothing, 0},
    {"Relief", "ReliefDef", &TLocationI::mI3ReliefClick, &TLocationI::mI3ReliefTest, &TLocationI::mpRelief, KeptIn::Nothing, 0},
};

// An item description: name, type and the scene's record.
struct ItemDesc
{
    const char* name;
    const char* type;
    const char* record;
};

inline constexpr ItemDesc kMachete = {"Machete", "Machete", "MacheteDef"};
inline constexpr ItemDesc kBoards[] = {
    {"Board", "Board", "Board1Def"}, {"Board", "Board", "Board2Def"}, {"Board", "Board", "Board3Def"}};
inline constexpr ItemDesc kStalactites = {"StalsAll", "StalsAll", "StalsAllDef"};
inline constexpr ItemDesc kThinRoots = {"ThinRoots", "Roots", "ThinRootsDef"};
inline constexpr ItemDesc kLongPlank = {"LongPlank", "Plank", "LongPlankDef"};
inline constexpr ItemDesc kStones[] = {{"Stone", "Stone", "StoneDef"}};
inline constexpr ItemDesc kThickRoot = {"ThickRoot", "ThickRoot", "ThickRootDef"};

// The click hints that wait until a handler retires them.
constexpr int kLasting = 99999;

inline const LocationHintRow kHints[] = {
    {10, HintRowKind::Click, 0, "M1", "", kLasting, -1, {}, {}, {}},
    {20, HintRowKind::Click, 0, "BrokenStals", "", kLasting, -1, {}, {}, {}},
    {30, HintRowKind::Click, 0, "I2Door", "", kLasting, -1, {}, {}, {}},
    {40, HintRowKind::Click, 0, "I3Door", "", kLasting, -1, {}, {}, {}},
    {50, HintRowKind::Pick, 2, "Stone", "", 1, -1, {}, {}, {}},
    {60, HintRowKind::Use, 0, "Stone", "Barrel", 1, -1, {50}, {}, {}},
    {70, HintRowKind::Pick, 0, "Board", "", 3, -1, {60}, {}, {}},
    {80, HintRowKind::Use, 1, "Board", "Bridge", 3, -1, {70}, {}, {}},
    {90, HintRowKind::Pick, 1, "LongPlank", "", 1, -1, {80}, {}, {}},
    {100, HintRowKind::Use, 1, "Machete", "Roots", 1, -1, {}, {}, {}},
    {110, HintRowKind::Use, 2, "Machete", "RootTrigg", 1, -1, {}, {}, {}},
    {120, HintRowKind::Use, 2, "ThickRoot", "I3Island", 1, -1, {}, {}, {}},
    {130, HintRowKind::Use, 2, "StalsAll", "Island2", 1, -1, {120}, {}, {}},
    {140, HintRowKind::Use, 2, "LongPlank", "Island2", 1, -1, {120}, {}, {}},
    {150, HintRowKind::Use, 2, "ThinRoots", "Island2", 1, -1, {120}, {}, {}},
    {160, HintRowKind::Click, 2, "Island2", "", 1, -1, {130, 140, 150}, {}, {}},
    {170, HintRowKind::Click, 2, "I3Gate", "", 1, -1, {160}, {}, {}},
    {0, HintRowKind::Location, 0, "I2Door", "", 0, 1, {}, {}, {}},
    {0, HintRowKind::Location, 0, "I3Door", "", 0, 2, {}, {}, {}},
    {0, HintRowKind::Location, 1, "Shelf", "", 0, -1, {}, {}, {}},
    {0, HintRowKind::Location, 2, "I1Trigg", "", 0, -1, {}, {}, {}},
};
} // namespace I
