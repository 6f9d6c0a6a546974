/*
 * Holds location D's content as constant tables, so that an object or a hint is added by a row and
 * not by code. The loader walks an object table, creates each entry under "_root" of the active
 * sub-scene, attaches the handlers given and stores the handle where the entry's member pointers
 * say. Row order matters where a list is filled, since handlers index into it, and names matter
 * because handlers build clip paths and axis numbers from them. The hint rows refer to the same
 * objects by name and to each other by id.
 */
#pragma once

// The tables of location D's scene loader: the objects of each sub-scene with their handlers,
// the hint list and the glow worm's path. One loop of the loader turns each table into objects.

#include "framework/base/PloxVector.h"
#include "game/locations/D/TLocationD.h"
#include "game/locations/frame/LocationHints.h"

namespace D
{
using UseTest = eUseResult (TLocationD::*)(ActiveObject&, boost::shared_ptr<Item>&);
using ClickHandler = void (TLocationD::*)(ActiveObject&);
using ObjectMember = boost::shared_ptr<ActiveObject> TLocationD::*;
using ObjectList = std::vector<boost::shared_ptr<ActiveObject>> TLocationD::*;

// One clickable area under "_root" of its sub-scene: its description record, its handlers, the
// member or list that keeps it and whether it starts inactive.
struct SceneObject
{
    // More than a label: FindObject searches by it, mD1FireUse builds clip paths from it and
    // mD1AxisUse reads the axis number from its last character. Renaming an entry means changing
    // the scene's clips and the hint rows as well.
    const char* name;
    // Entries may share a record: the eight fire slots use "FireSlotDef" and are told apart by
    // name alone.
    const char* record;
    // Null attaches no handler. The exit starts that way and receives its handler from OpenGate.
    ClickHandler click;
    // Called with an item used on the object. It takes the item's pointer by reference, so a
    // handler can use the item up by resetting it, as mD1FireUse does with a ruby.
    UseTest useTest;
    // Pointer to the TLocationD field that receives the handle, or null. An object without one can
    // still be found by name, as "D1GotoD2" is for its arrow.
    ObjectMember member;
    // Pointer to a vector that the handle is appended to, or null. The vector keeps the table's
    // order, and an object that could not be created takes no place in it.
    ObjectList list;
    // Applied last, after the handlers and handles are set, so the object is complete when a
    // script activates it later.
    bool inactive;
};

// Circle2, Circle3 and Circle4 must stay in this order: they become mCircles[0], [1] and [2], and
// mD1AxisUse reaches them as axis - 2. They start inactive and are switched on as their wheels go
// in, while Circle is active from the start and in no list. Axis1 shares the handlers of the other
// axes but takes no wheel. The table and the central circle both launch the wheels' game once the
// board is complete.
inline const SceneObject kD1Objects[] = {
    {"Exit", "ExitDef", nullptr, nullptr, &TLocationD::mExit, nullptr, false},
    {"D1GotoD2", "D1GotoD2Def", &TLocationD::mGotoD2, nullptr, nullptr, nullptr, false},
    {"D1GotoD3", "D1GotoD3Def", &TLocationD::mGotoD3, nullptr, nullptr, nullptr, false},
    {"Table", "TableDef", &TLocationD::mD1TableClick, nullptr, &TLocationD::mTable, nullptr, false},
    {"Fire1", "FireSlotDef", &TLocationD::OnFireSlotClick, &TLocationD::mD1FireUse, nullptr, &TLocationD::mFireSlots, false},
    {"Fire2", "FireSlotDef", &TLocationD::OnFireSlotClick, &TLocationD::mD1FireUse, nullptr, &TLocationD::mFireSlots, false},
    {"Fire3", "FireSlotDef", &TLocationD::OnFireSlotClick, &TLocationD::mD1FireUse, nullptr, &TLocationD::mFireSlots, false},
    {"Fire4", "FireSlotDef", &TLocationD::OnFireSlotClick, &TLocationD::mD1FireUse, nullptr, &TLocationD::mFireSlots, false},
    {"Fire5", "FireSlotDef", &TLocationD::OnFireSlotClick, &TLocationD::mD1FireUse, nullptr, &TLocationD::mFireSlots, false},
    {"Fire6", "FireSlotDef", &TLocationD::OnFireSlotClick, &TLocationD::mD1FireUse, nullptr, &TLocationD::mFireSlots, false},
    {"Fire7", "FireSlotDef", &TLocationD::OnFireSlotClick, &TLocationD::mD1FireUse, nullptr, &TLocationD::mFireSlots, false},
    {"Fire8", "FireSlotDef", &TLocationD::OnFireSlotClick, &TLocationD::mD1FireUse, nullptr, &TLocationD::mFireSlots, false},
    {"Circle", "CircleDef", nullptr, &TLocationD::mD1CircleUse, nullptr, nullptr, false},
    {"Circle2", "CircleDef", nullptr, &TLocationD::mD1CircleUse, nullptr, &TLocationD::mCircles, true},
    {"Circle3", "FrontCircleDef", nullptr, &TLocationD::mD1CircleUse, nullptr, &TLocationD::mCircles, true},
    {"Circle4", "FrontCircleDef", nullptr, &TLocationD::mD1CircleUse, nullptr, &TLocationD::mCircles, true},
    {"CentralCircle", "CentralCircleDef", &TLocationD::mD1CentralCircleClick, &TLocationD::mD1CentralCircleUse,
     &TLocationD::mCentralCircle, nullptr, false},
    {"Scratch", "ScratchDef", &TLocationD::mD1ScratchClick, &TLocationD::mD1ScratchUse, nullptr, nullptr, false},
    {"Axis1", "SmallAxisDef", &TLocationD::mD1AxisClick, &TLocationD::mD1AxisUse, nullptr, nullptr, false},
    {"Axis2", "AxisDef", &TLocationD::mD1AxisClick, &TLocationD::mD1AxisUse, nullptr, nullptr, false},
    {"Axis3", "AxisDef", &TLocationD::mD1AxisClick, &TLocationD::mD1AxisUse, nullptr, nullptr, false},
    {"Axis4", "AxisDef", &TLocationD::mD1AxisClick, &TLocationD::mD1AxisUse, nullptr, nullptr, false},
};

// Face1, Face3 and Face5 have neither a click handler nor a use test. The handler names do not
// follow the object names: Face4 uses "Face1Def", mD2Face1Click and mD1Face2Use, so go by the row
// when tracing a face. The stony plates share the reliefs' click handler but have a use test of
// their own. Cuby1 and Cuby2 start inactive, and their handles go to members from which
// CreateD2Objects makes the minigame pointers.
inline const SceneObject kD2Objects[] = {
    {"D2GotoD1", "D2GotoD1Def", &TLocationD::mGotoD1, nullptr, &TLocationD::mD2GotoD1, nullptr, false},
    {"Skeleton", "SkeletonDef", &TLocationD::mD2SkeletonClick, &TLocationD::mD2SkeletonUse, &TLocationD::mSkeleton,
     nullptr, false},
    {"Reliefs", "ReliefsDef", &TLocationD::mD2ReliefsClick, &TLocationD::mD2ReliefsUse, nullptr, nullptr, false},
    {"StonyPlate1", "StonyPlateDef", &TLocationD::mD2ReliefsClick, &TLocationD::mD2StonyPlateUse,
     &TLocationD::mStonyPlate1, nullptr, false},
    {"StonyPlate2", "StonyPlateDef", &TLocationD::mD2ReliefsClick, &TLocationD::mD2StonyPlateUse,
     &TLocationD::mStonyPlate2, nullptr, false},
    {"Face1", "FaceNormalDef", nullptr, nullptr, nullptr, nullptr, false},
    {"Face3", "FaceNormalDef", nullptr, nullptr, nullptr, nullptr, false},
    {"Face5", "FaceNormalDef", nullptr, nullptr, nullptr, nullptr, false},
    {"Face2", "Face2Def", &TLocationD::mD2Face2Click, &TLocationD::mD2Face2Use, nullptr, nullptr, false},
    {"Face4", "Face1Def", &TLocationD::mD2Face1Click, &TLocationD::mD1Face2Use, nullptr, nullptr, false},
    {"Cuby1", "CubyDef", &TLocationD::mD2Cubby1Click, nullptr, &TLocationD::mCuby1, nullptr, true},
    {"Cuby2", "CubyDef", &TLocationD::mD2Cubby2Click, nullptr, &TLocationD::mCuby2, nullptr, true},
};

// D3's way back (made before its arrow), then the paintings and the cubby.
inline const SceneObject kD3ExitObjects[] = {
    {"D3GotoD1", "D3GotoD1Def", &TLocationD::mGotoD1, nullptr, nullptr, nullptr, false},
};
// The paintings are gathered in mPaintings so that mD3CubbyClick can switch them off together when
// the panel opens. The panel's ten buttons are not listed here: that click creates them, so they
// do not exist before it.
inline const SceneObject kD3Objects[] = {
    {"Paintings1", "PaintingsDef", nullptr, &TLocationD::mD3PaintingsUse, nullptr, &TLocationD::mPaintings, false},
    {"Paintings2", "PaintingsDef", nullptr, &TLocationD::mD3PaintingsUse, nullptr, &TLocationD::mPaintings, false},
    {"Paintings3", "PaintingsDef", nullptr, &TLocationD::mD3PaintingsUse, nullptr, &TLocationD::mPaintings, false},
    {"Paintings4", "PaintingsDef", nullptr, &TLocationD::mD3PaintingsUse, nullptr, &TLocationD::mPaintings, false},
    {"Cubby", "CubbyDef", &TLocationD::mD3CubbyClick, &TLocationD::mD3CubbyUse, nullptr, nullptr, false},
};

// The click hints that wait until the script retires them.
constexpr int kLasting = 99;

// The first number is the row's id, and the lists at the end refer to other rows by it. Row 31,
// the machete on Fire1, names row 21, the ruby into Fire1, which names row 10, the picking of the
// rubies; row 230, the wheel in D3, names all ten button rows. The number after the kind is the
// sub-scene, 0 for D1, 1 for D2 and 2 for D3, in the order CreateHints passes the scenes.
// CreateHints looks for ids 60, 70 and 240, so renumbering those needs a change there too. The
// Location rows share id 0, so no list can single one out.
inline const LocationHintRow kHints[] = {
    {10, HintRowKind::Pick, 0, "Ruby", "", 3, -1, {}, {}, {}},
    {22, HintRowKind::Use, 0, "Ruby", "Fire2", 1, -1, {10}, {}, {}},
    {23, HintRowKind::Use, 0, "Ruby", "Fire3", 1, -1, {10}, {}, {}},
    {26, HintRowKind::Use, 0, "Ruby", "Fire6", 1, -1, {10}, {}, {}},
    {21, HintRowKind::Use, 0, "Ruby", "Fire1", 1, -1, {10}, {}, {}},
    {24, HintRowKind::Use, 0, "Ruby", "Fire4", 1, -1, {10}, {}, {}},
    {25, HintRowKind::Use, 0, "Ruby", "Fire5", 1, -1, {10}, {}, {}},
    {27, HintRowKind::Use, 0, "Ruby", "Fire7", 1, -1, {10}, {}, {}},
    {28, HintRowKind::Use, 0, "Ruby", "Fire8", 1, -1, {10}, {}, {}},
    {31, HintRowKind::Use, 0, "Machete", "Fire1", 1, -1, {21}, {}, {}},
    {32, HintRowKind::Use, 0, "Machete", "Fire2", 1, -1, {22}, {}, {}},
    {33, HintRowKind::Use, 0, "Machete", "Fire3", 1, -1, {23}, {}, {}},
    {34, HintRowKind::Use, 0, "Machete", "Fire4", 1, -1, {24}, {}, {}},
    {35, HintRowKind::Use, 0, "Machete", "Fire5", 1, -1, {25}, {}, {}},
    {36, HintRowKind::Use, 0, "Machete", "Fire6", 1, -1, {26}, {}, {}},
    {37, HintRowKind::Use, 0, "Machete", "Fire7", 1, -1, {27}, {}, {}},
    {38, HintRowKind::Use, 0, "Machete", "Fire8", 1, -1, {28}, {}, {}},
    {40, HintRowKind::Use, 1, "BlackRuby", "Face4", 1, -1, {}, {}, {}},
    {50, HintRowKind::Use, 1, "BlackRuby", "Face2", 2, -1, {}, {}, {}},
    {60, HintRowKind::Click, 1, "Cuby1", "", kLasting, -1, {40, 50}, {}, {}},
    {70, HintRowKind::Click, 1, "Cuby2", "", kLasting, -1, {40, 50}, {}, {}},
    {90, HintRowKind::Use, 0, "Wheel", "Axis2", 1, -1, {}, {}, {}},
    {100, HintRowKind::Use, 0, "Wheel", "Axis3", 1, -1, {}, {}, {}},
    {110, HintRowKind::Use, 0, "Wheel", "Axis4", 1, -1, {}, {}, {}},
    {120, HintRowKind::Click, 2, "Cubby", "", 1, -1, {}, {}, {}},
    {130, HintRowKind::Click, 2, "Button1", "", 1, -1, {120}, {}, {}},
    {140, HintRowKind::Click, 2, "Button2", "", 1, -1, {120}, {}, {}},
    {150, HintRowKind::Click, 2, "Button3", "", 1, -1, {120}, {}, {}},
    {160, HintRowKind::Click, 2, "Button4", "", 1, -1, {120}, {}, {}},
    {170, HintRowKind::Click, 2, "Button5", "", 1, -1, {120}, {}, {}},
    {180, HintRowKind::Click, 2, "Button6", "", 1, -1, {120}, {}, {}},
    {190, HintRowKind::Click, 2, "Button7", "", 1, -1, {120}, {}, {}},
    {200, HintRowKind::Click, 2, "Button8", "", 1, -1, {120}, {}, {}},
    {210, HintRowKind::Click, 2, "Button9", "", 1, -1, {120}, {}, {}},
    {220, HintRowKind::Click, 2, "Button10", "", 1, -1, {120}, {}, {}},
    {230, HintRowKind::Pick, 2, "Wheel", "", 1, -1, {130, 140, 150, 160, 170, 180, 190, 200, 210, 220}, {}, {}},
    {240, HintRowKind::Click, 0, "M1", "", kLasting, -1, {90, 100, 110}, {}, {250, 260}},
    {250, HintRowKind::Click, 0, "Table", "", kLasting, -1, {90, 100, 110}, {}, {240, 260}},
    {260, HintRowKind::Click, 0, "CentralCircle", "", kLasting, -1, {90, 100, 110}, {}, {240, 250}},
    {270, HintRowKind::Click, 0, "Exit", "", 1, -1, {}, {240, 250, 260}, {}},
    {0, HintRowKind::Location, 0, "D1GotoD2", "", 0, 1, {}, {}, {}},
    {0, HintRowKind::Location, 0, "D1GotoD3", "", 0, 2, {}, {}, {}},
    {0, HintRowKind::Location, 1, "D2GotoD1", "", 0, -1, {}, {}, {}},
    {0, HintRowKind::Location, 2, "D3GotoD1", "", 0, -1, {}, {}, {}},
};

// The glow worm's flight through D1, in screen pixels: in past the right edge, out past the left.
inline const Plox::PloxVector2 kGlowWormPath[] = {
    {1030, 440}, {984, 440}, {960, 430}, {880, 450}, {880, 501}, {880, 580}, {880, 610},
    {870, 650},  {850, 705}, {820, 750}, {820, 760}, {241, 765}, {193, 694}, {148, 607},
    {155, 515},  {180, 480}, {151, 452}, {104, 457}, {51, 457},  {-10, 457}};
} // namespace D
