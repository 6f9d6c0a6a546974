#pragma once

// The tables of location G's scene loader: the clickable objects of each sub-scene with their
// handlers, the items of the hidden-object search and the hint list. One loop of the loader turns
// each table into objects.

#include "game/locations/G/TLocationG.h"
#include "game/locations/frame/LocationHints.h"

namespace G
{
using UseTest = eUseResult (TLocationG::*)(ActiveObject&, boost::shared_ptr<Item>&);
using ClickHandler = void (TLocationG::*)(ActiveObject&);
using ObjectMember = boost::shared_ptr<ActiveObject> TLocationG::*;

// One clickable area: its parent clip, name, description record, handlers, the member that keeps
// it and whether it starts inactive.
struct SceneObject
{
    const char* parent;
    const char* name;
    const char* record;
    ClickHandler click;
    UseTest useTest;
    ObjectMember member;
    bool inactive;
};

// The dungeon's objects after its figure slots (made first, with their own maker).
inline const SceneObject kG1Objects[] = {
    {"_root.Wheel", "Slot", "WheelSlotDef", nullptr, &TLocationG::mCrankTest, nullptr, false},
    {"_root.Wheel", "Button", "WheelButtonDef", &TLocationG::mWhellPressed, nullptr, &TLocationG::mpWheelButton, true},
    {"_root.Doors", "Cenote", "DoorsCenoteDef", &TLocationG::mSwitchToCenote, nullptr, nullptr, false},
    {"_root.Doors", "Riddle", "DoorsRiddleDef", &TLocationG::mRiddle, nullptr, &TLocationG::mpDoorsRiddle, false},
    {"_root.Paintings", "01", "PaintingDef1", &TLocationG::mObservation1, nullptr, nullptr, false},
    {"_root.Paintings", "02", "PaintingDef2", &TLocationG::mObservation1, nullptr, nullptr, false},
    {"_root.Lianas", "01", "LianaDef1", nullptr, &TLocationG::mLianasTest, nullptr, false},
    {"_root.Lianas", "02", "LianaDef2", nullptr, &TLocationG::mLianasTest, nullptr, false},
    {"_root.Lianas", "03", "LianaDef3", nullptr, &TLocationG::mLianasTest, nullptr, false},
    {"_root.Lianas", "04", "LianaDef4", nullptr, &TLocationG::mLianasTest, nullptr, false},
};

// The figure slots under "_root.Slots": the slot, its description and the figure it takes.
struct FigureSlot
{
    const char* name;
    const char* record;
    const char* figure;
};
inline const FigureSlot kFigureSlots[] = {
    {"BirdSlot", "BirdSlotDef", "FigureBird"},
    {"SpiderSlot", "SpiderSlotDef", "FigureSpider"},
    {"TurtleSlot", "TurtleSlotDef", "FigureTurtle"},
};

// The cenote's objects, all under "_root". The raft's border, its water button and the lever's
// handle start inactive (set after the table, as the scene loader does).
inline const SceneObject kG2Objects[] = {
    {"_root", "StoneTrigg", "StoneTrigDef", nullptr, &TLocationG::mRockTest, nullptr, false},
    {"_root", "PlanksTrigg", "planks", nullptr, &TLocationG::mPlanksTest, &TLocationG::mpPlanksTrigg, false},
    {"_root", "LeverOk", "LeverOkDef", &TLocationG::mMoveStone, nullptr, &TLocationG::mpLeverOk, true},
    {"_root", "Water", "WaterDef", nullptr, nullptr, &TLocationG::mpWater, false},
    {"_root", "RaftBorder", "RaftBorderDef", &TLocationG::mUseRaft, nullptr, &TLocationG::mpRaftBorder, true},
    {"_root", "RaftWaterButton", "RaftWaterDef", &TLocationG::mUseWaterRaft, nullptr, &TLocationG::mpRaftWaterButton,
     true},
    {"_root", "Column1", "ColumnDef1", nullptr, &TLocationG::mColumnTest, nullptr, false},
    {"_root", "Column2", "ColumnDef2", nullptr, &TLocationG::mColumnTest, nullptr, false},
    {"_root", "Tunnel", "TunnelDef", &TLocationG::mTunnelClick, &TLocationG::mTunnelDef, &TLocationG::mpTunnel, false},
    {"_root", "Statute", "StatuteDef", &TLocationG::mObservation2, &TLocationG::mStatuteTest, &TLocationG::mpStatute,
     false},
    {"_root", "DungeonDoor", "DungeonDoorDef", &TLocationG::mSwitchToDungeon, nullptr, nullptr, false},
    {"_root", "G2Trace", "G2TraceDef", &TLocationG::mTraceClick, nullptr, &TLocationG::mpG2Trace, false},
};

// An item of the location: name, type, description record.
struct ItemDef
{
    const char* name;
    const char* type;
    const char* record;
};

inline const ItemDef kMachete = {"Machete", "Machete", "MacheteDef"};
inline const ItemDef kLever = {"Lever", "Lever", "LeverDef"};
inline const ItemDef kRope = {"Rope", "Rope", "RopeDef"};
inline const ItemDef kCrank = {"Crank", "Crank", "CrankDef"};
// The hidden things of the cenote's search, in the list's order.
inline const ItemDef kElems[] = {
    {"Elem1", "Elem1", "Elem1Def"}, {"Elem2", "Elem2", "Elem2Def"},   {"Elem3", "Elem3", "Elem3Def"},
    {"Elem4", "Elem4", "Elem4Def"}, {"Elem5", "Elem5", "Elem5Def"},   {"Elem7", "Elem7", "Elem7Def"},
    {"Elem8", "Elem8", "Elem8Def"}, {"Elem9", "Elem9", "Elem9Def"},   {"Elem10", "Elem10", "Elem10Def"},
    {"Elem6", "Elem6", "Elem6Def"},
};
// The figures the search yields.
inline const ItemDef kFigures[] = {
    {"FigureBird", "Figure", "FigureBirdDef"},
    {"FigureSpider", "Figure", "FigureSpiderDef"},
    {"FigureTurtle", "Figure", "FigureTurtleDef"},
};
// The pick hints of the hidden things count up from this id.
constexpr int kElemHintBase = 1000;

// The riddle door's click hint: done when the riddle is won.
constexpr int kRiddleHintId = 20;

inline const LocationHintRow kHints[] = {
    {kRiddleHintId, HintRowKind::Click, 0, "Riddle", "", 99999, -1, {}, {}, {}},
    {30, HintRowKind::Pick, 0, "Crank", "", 1, -1, {}, {}, {}},
    {40, HintRowKind::Use, 0, "Crank", "Slot", 1, -1, {30}, {}, {}},
    {50, HintRowKind::Click, 0, "Button", "", 1, -1, {40}, {}, {}},
    {60, HintRowKind::Use, 0, "FigureTurtle", "TurtleSlot", 1, -1, {50}, {}, {}},
    {90, HintRowKind::Use, 0, "FigureBird", "BirdSlot", 1, -1, {50}, {}, {}},
    {100, HintRowKind::Use, 0, "FigureSpider", "SpiderSlot", 1, -1, {50}, {}, {}},
    {101, HintRowKind::Pick, 0, "FigureTurtle", "", 999, -1, {}, {}, {60}},
    {102, HintRowKind::Pick, 0, "FigureBird", "", 999, -1, {}, {}, {90}},
    {103, HintRowKind::Pick, 0, "FigureSpider", "", 999, -1, {}, {}, {100}},
    {110, HintRowKind::Pick, 0, "Rope", "", 1, -1, {}, {}, {}},
    {120, HintRowKind::Pick, 1, "Lever", "", 1, -1, {}, {}, {}},
    {130, HintRowKind::Use, 1, "Lever", "StoneTrigg", 1, -1, {120}, {}, {}},
    {140, HintRowKind::Click, 1, "LeverOk", "", 1, -1, {130}, {}, {}},
    {150, HintRowKind::Use, 1, "Rope", "PlanksTrigg", 1, -1, {140}, {}, {}},
    {160, HintRowKind::Click, 1, "RaftBorder", "", 1, -1, {150}, {}, {}},
    {170, HintRowKind::Click, 1, "Tunnel", "", 1, -1, {160}, {}, {}},
    {0, HintRowKind::Location, 0, "Cenote", "", 0, 1, {}, {}, {}},
    {0, HintRowKind::Location, 1, "DungeonDoor", "", 0, 0, {}, {}, {}},
};
} // namespace G
