#pragma once

// The tables of location D's scene loader: the objects of each sub-scene with their handlers,
// the hint list and the glow worm's path. One loop of the loader turns each table into objects.

#include "framework/base/PloxVector.h"
#include "game/locations/D/TLocationD.h"

#include <array>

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
    const char* name;
    const char* record;
    ClickHandler click;
    UseTest useTest;
    ObjectMember member;
    ObjectList list;
    bool inactive;
};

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
inline const SceneObject kD3Objects[] = {
    {"Paintings1", "PaintingsDef", nullptr, &TLocationD::mD3PaintingsUse, nullptr, &TLocationD::mPaintings, false},
    {"Paintings2", "PaintingsDef", nullptr, &TLocationD::mD3PaintingsUse, nullptr, &TLocationD::mPaintings, false},
    {"Paintings3", "PaintingsDef", nullptr, &TLocationD::mD3PaintingsUse, nullptr, &TLocationD::mPaintings, false},
    {"Paintings4", "PaintingsDef", nullptr, &TLocationD::mD3PaintingsUse, nullptr, &TLocationD::mPaintings, false},
    {"Cubby", "CubbyDef", &TLocationD::mD3CubbyClick, &TLocationD::mD3CubbyUse, nullptr, nullptr, false},
};

enum class HintKind
{
    Pick,
    Use,
    Click,
    Location,
};

// One hint: its id (0 for a location hint), kind, sub-scene (0 to 2 for D1 to D3), the item or
// object, the use target, the count, the target sub-scene of a location hint (-1 for none) and its
// condition: every id of `required` done (or any of them with `anyRequired`), none of `excluded`.
struct HintRow
{
    int id;
    HintKind kind;
    int subScene;
    const char* name;
    const char* target;
    int count;
    int targetScene;
    std::array<int, 10> required;
    bool anyRequired;
    std::array<int, 2> excluded;
};

// The click hints that wait until the script retires them.
constexpr int kLasting = 99;

inline const HintRow kHints[] = {
    {10, HintKind::Pick, 0, "Ruby", "", 3, -1, {}, false, {}},
    {22, HintKind::Use, 0, "Ruby", "Fire2", 1, -1, {10}, false, {}},
    {23, HintKind::Use, 0, "Ruby", "Fire3", 1, -1, {10}, false, {}},
    {26, HintKind::Use, 0, "Ruby", "Fire6", 1, -1, {10}, false, {}},
    {21, HintKind::Use, 0, "Ruby", "Fire1", 1, -1, {10}, false, {}},
    {24, HintKind::Use, 0, "Ruby", "Fire4", 1, -1, {10}, false, {}},
    {25, HintKind::Use, 0, "Ruby", "Fire5", 1, -1, {10}, false, {}},
    {27, HintKind::Use, 0, "Ruby", "Fire7", 1, -1, {10}, false, {}},
    {28, HintKind::Use, 0, "Ruby", "Fire8", 1, -1, {10}, false, {}},
    {31, HintKind::Use, 0, "Machete", "Fire1", 1, -1, {21}, false, {}},
    {32, HintKind::Use, 0, "Machete", "Fire2", 1, -1, {22}, false, {}},
    {33, HintKind::Use, 0, "Machete", "Fire3", 1, -1, {23}, false, {}},
    {34, HintKind::Use, 0, "Machete", "Fire4", 1, -1, {24}, false, {}},
    {35, HintKind::Use, 0, "Machete", "Fire5", 1, -1, {25}, false, {}},
    {36, HintKind::Use, 0, "Machete", "Fire6", 1, -1, {26}, false, {}},
    {37, HintKind::Use, 0, "Machete", "Fire7", 1, -1, {27}, false, {}},
    {38, HintKind::Use, 0, "Machete", "Fire8", 1, -1, {28}, false, {}},
    {40, HintKind::Use, 1, "BlackRuby", "Face4", 1, -1, {}, false, {}},
    {50, HintKind::Use, 1, "BlackRuby", "Face2", 2, -1, {}, false, {}},
    {60, HintKind::Click, 1, "Cuby1", "", kLasting, -1, {40, 50}, false, {}},
    {70, HintKind::Click, 1, "Cuby2", "", kLasting, -1, {40, 50}, false, {}},
    {90, HintKind::Use, 0, "Wheel", "Axis2", 1, -1, {}, false, {}},
    {100, HintKind::Use, 0, "Wheel", "Axis3", 1, -1, {}, false, {}},
    {110, HintKind::Use, 0, "Wheel", "Axis4", 1, -1, {}, false, {}},
    {120, HintKind::Click, 2, "Cubby", "", 1, -1, {}, false, {}},
    {130, HintKind::Click, 2, "Button1", "", 1, -1, {120}, false, {}},
    {140, HintKind::Click, 2, "Button2", "", 1, -1, {120}, false, {}},
    {150, HintKind::Click, 2, "Button3", "", 1, -1, {120}, false, {}},
    {160, HintKind::Click, 2, "Button4", "", 1, -1, {120}, false, {}},
    {170, HintKind::Click, 2, "Button5", "", 1, -1, {120}, false, {}},
    {180, HintKind::Click, 2, "Button6", "", 1, -1, {120}, false, {}},
    {190, HintKind::Click, 2, "Button7", "", 1, -1, {120}, false, {}},
    {200, HintKind::Click, 2, "Button8", "", 1, -1, {120}, false, {}},
    {210, HintKind::Click, 2, "Button9", "", 1, -1, {120}, false, {}},
    {220, HintKind::Click, 2, "Button10", "", 1, -1, {120}, false, {}},
    {230, HintKind::Pick, 2, "Wheel", "", 1, -1, {130, 140, 150, 160, 170, 180, 190, 200, 210, 220}, false, {}},
    {240, HintKind::Click, 0, "M1", "", kLasting, -1, {90, 100, 110}, false, {250, 260}},
    {250, HintKind::Click, 0, "Table", "", kLasting, -1, {90, 100, 110}, false, {240, 260}},
    {260, HintKind::Click, 0, "CentralCircle", "", kLasting, -1, {90, 100, 110}, false, {240, 250}},
    {270, HintKind::Click, 0, "Exit", "", 1, -1, {240, 250, 260}, true, {}},
    {0, HintKind::Location, 0, "D1GotoD2", "", 0, 1, {}, false, {}},
    {0, HintKind::Location, 0, "D1GotoD3", "", 0, 2, {}, false, {}},
    {0, HintKind::Location, 1, "D2GotoD1", "", 0, -1, {}, false, {}},
    {0, HintKind::Location, 2, "D3GotoD1", "", 0, -1, {}, false, {}},
};

// The glow worm's flight through D1, in screen pixels: in past the right edge, out past the left.
inline const Plox::PloxVector2 kGlowWormPath[] = {
    {1030, 440}, {984, 440}, {960, 430}, {880, 450}, {880, 501}, {880, 580}, {880, 610},
    {870, 650},  {850, 705}, {820, 750}, {820, 760}, {241, 765}, {193, 694}, {148, 607},
    {155, 515},  {180, 480}, {151, 452}, {104, 457}, {51, 457},  {-10, 457}};
} // namespace D
