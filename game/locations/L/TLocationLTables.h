#pragma once

// Location L's tables: the yard's click areas with their handlers, its items and its hint list,
// each walked by one loop of the scene set-up or the script.

#include "game/locations/L/TLocationL.h"
#include "game/locations/frame/LocationHints.h"

#include <boost/shared_ptr.hpp>

namespace LocationL
{
using UseTest = eUseResult (TLocationL::*)(ActiveObject&, boost::shared_ptr<Item>&);
using ClickHandler = void (TLocationL::*)(ActiveObject&);

// A click area under "_root": its name (its description record is the name and "Def"), its
// handlers, the member that keeps it and whether it is active at the start.
struct SceneArea
{
    const char* name;
    UseTest useTest;
    ClickHandler click;
    boost::shared_ptr<ActiveObject> TLocationL::*member;
};

// In creation order. The kept ones start inactive; the set-up switches them off in the order
// chest, fence, second doormat, figures, second doors.
inline constexpr SceneArea kSceneAreas[] = {
    {"L1Toolbox", &TLocationL::mL1ToolboxUse, &TLocationL::mL1ToolboxClick, nullptr},
    {"L1Doormat", &TLocationL::mL1DoormatUse, &TLocationL::mL1DoormatClick, nullptr},
    {"L1Doormat2", &TLocationL::mL1DoormatUse, nullptr, &TLocationL::mpL1Doormat2},
    {"L1Chest", &TLocationL::mL1ChestUse, &TLocationL::mL1ChestClick, &TLocationL::mpL1Chest},
    {"L1Figures", &TLocationL::mL1FiguresUse, nullptr, &TLocationL::mpL1Figures},
    {"L1Doors2", &TLocationL::mL1Doors2Use, &TLocationL::mL1Doors2Click, &TLocationL::mpL1Doors2},
    {"L1Fence", &TLocationL::mL1FenceUse, nullptr, &TLocationL::mpL1Fence},
    {"L1Doors", &TLocationL::mL1DoorsUse, &TLocationL::mL1DoorsClick, nullptr},
};

inline constexpr boost::shared_ptr<ActiveObject> TLocationL::*kDeactivated[] = {
    &TLocationL::mpL1Chest, &TLocationL::mpL1Fence, &TLocationL::mpL1Doormat2, &TLocationL::mpL1Figures,
    &TLocationL::mpL1Doors2};

// An item's description: name, type and the description record of the scene.
struct ItemRecord
{
    const char* name;
    const char* type;
    const char* description;
};

inline constexpr ItemRecord kMachete = {"Machete", "Machete", "MacheteDef"};
inline constexpr ItemRecord kKey = {"Key", "Key", "KeyDef"};
inline constexpr ItemRecord kPincers = {"Pincers", "Pincers", "PincersDef"};
inline constexpr ItemRecord kDoorHandle = {"DoorHandle", "DoorHandle", "DoorHandleDef"};

// The hints the two minigames' wins set done.
inline constexpr int kChestHintId = 60;
inline constexpr int kDoors2HintId = 70;

// The hints of L1, in creation order.
inline const LocationHintRow kHints[] = {
    {10, HintRowKind::Click, 0, "L1Toolbox", "", 1, -1, {}, {}, {}},
    {20, HintRowKind::Click, 0, "L1Doormat", "", 1, -1, {}, {}, {}},
    {30, HintRowKind::Pick, 0, "Key", "", 1, -1, {}, {}, {}},
    {40, HintRowKind::Use, 0, "Key", "L1Doors", 1, -1, {}, {}, {}},
    {50, HintRowKind::Use, 0, "Pincers", "L1Fence", 1, -1, {40}, {}, {}},
    {kChestHintId, HintRowKind::Click, 0, "L1Chest", "", 9999, -1, {50}, {}, {}},
    {kDoors2HintId, HintRowKind::Click, 0, "L1Doors2", "", 9999, -1, {50}, {}, {}},
    {80, HintRowKind::Use, 0, "DoorHandle", "L1Doors2", 9999, -1, {}, {}, {}},
};
} // namespace LocationL
