#pragma once

// The tables of location F's scene loader: its objects with their handlers, its items and its hint
// list. One loop of the loader turns each table into objects.

#include "game/locations/F/TLocationF.h"
#include "game/locations/frame/LocationHints.h"

namespace F
{
using UseTest = eUseResult (TLocationF::*)(ActiveObject&, boost::shared_ptr<Item>&);
using ClickHandler = void (TLocationF::*)(ActiveObject&);

// Where the loader keeps an object.
enum class Keep
{
    None,
    Stairs1,
    Stairs2,
    Stairs3,
    Locker1,
    Locker2,
    Chest,
    Gate,
};

// One clickable area under "_root" of F1 (its description record is its name followed by "Def").
struct SceneObject
{
    const char* name;
    ClickHandler click;
    UseTest useTest;
    Keep keep;
};

inline const SceneObject kObjects[] = {
    {"F1Stairs1A", nullptr, &TLocationF::mF1StairsUse, Keep::None},
    {"F1Stairs1B", nullptr, &TLocationF::mF1StairsUse, Keep::Stairs1},
    {"F1Stairs2A", nullptr, &TLocationF::mF1StairsUse, Keep::None},
    {"F1Stairs2B", nullptr, &TLocationF::mF1StairsUse, Keep::Stairs2},
    {"F1Stairs3A", nullptr, &TLocationF::mF1StairsUse, Keep::None},
    {"F1Stairs3B", nullptr, &TLocationF::mF1StairsUse, Keep::Stairs3},
    {"F1Locker1", &TLocationF::mF1Locker1Click, nullptr, Keep::Locker1},
    {"F1Locker2", &TLocationF::mF1Locker2Click, nullptr, Keep::Locker2},
    {"F1MaskHook1", &TLocationF::mF1MaskClick1, &TLocationF::mF1MaskUse1, Keep::None},
    {"F1MaskHook2", &TLocationF::mF1MaskClick2, &TLocationF::mF1MaskUse2, Keep::None},
    {"F1MaskHook3", &TLocationF::mF1MaskClick3, &TLocationF::mF1MaskUse3, Keep::None},
    {"F1Web", nullptr, &TLocationF::mF1WebUse, Keep::None},
    {"F1Figure", &TLocationF::RevealFigureObservation, &TLocationF::mF1StatueUse, Keep::None},
    {"F1Chest", &TLocationF::mF1ChestClick, &TLocationF::mF1ChestUse, Keep::Chest},
    {"F1Gate", &TLocationF::mF1GateClick, &TLocationF::mF1GateUse, Keep::Gate},
};

// An item: its name, type and description record.
struct ItemDef
{
    const char* name;
    const char* type;
    const char* record;
};

inline constexpr ItemDef kMachete = {"Machete", "Machete", "MacheteDef"};
inline constexpr ItemDef kPlacedItems[] = {{"Bowl", "Bowl", "BowlDef"}};
inline constexpr ItemDef kGold[] = {{"Gold1", "Gold", "Gold1Def"}, {"Gold2", "Gold", "Gold2Def"},
                                    {"Gold3", "Gold", "Gold3Def"}, {"Gold4", "Gold", "Gold4Def"},
                                    {"Gold5", "Gold", "Gold5Def"}, {"Gold6", "Gold", "Gold6Def"}};
inline constexpr ItemDef kOil = {"Oil", "Oil", "OilDef"};
inline constexpr ItemDef kSilverKey = {"SilverKey", "SilverKey", "SilverKeyDef"};
inline constexpr ItemDef kGoldKeyA = {"GoldKeyA", "GoldKeyA", "GoldKeyADef"};
inline constexpr ItemDef kGoldKeyB = {"GoldKeyB", "GoldKeyB", "GoldKeyBDef"};

// One hint of F1: a row of the frame's kinds, or, with a wanted mask pattern (1 to 7), a pattern
// hint that takes only the row's id, count and condition.
struct HintRow
{
    LocationHintRow row;
    int pattern;
};
constexpr int kNoPattern = 0;

// Clicks alone never finish these: the script sets their count to 0.
constexpr int kLockerClicks = 99999;
constexpr int kGateClicks = 999;

// The condition of the four last pattern hints: the coins all found, none of the four done.
#define F_AFTER_GOLD {100, 110, 120, 130, 140, 150}, {}, {158, 157, 156, 155}

inline const HintRow kHints[] = {
    {{1, HintRowKind::Use, 0, "Machete", "F1Web", 1, -1, {}, {}, {}}, kNoPattern},
    {{5, HintRowKind::Click, 0, "", "", 1, -1, {1}, {}, {30}}, 4},
    {{10, HintRowKind::Click, 0, "F1Locker2", "", kLockerClicks, -1, {1}, {}, {}}, kNoPattern},
    {{30, HintRowKind::Use, 0, "Oil", "F1MaskHook3", 1, -1, {10}, {}, {}}, kNoPattern},
    {{50, HintRowKind::Click, 0, "", "", 1, -1, {1}, {}, {70}}, 1},
    {{60, HintRowKind::Click, 0, "F1Locker1", "", kLockerClicks, -1, {30}, {}, {}}, kNoPattern},
    {{70, HintRowKind::Pick, 0, "SilverKey", "", 1, -1, {60}, {}, {}}, kNoPattern},
    {{80, HintRowKind::Click, 0, "", "", 1, -1, {1}, {}, {90}}, 2},
    {{90, HintRowKind::Use, 0, "SilverKey", "F1Chest", 1, -1, {70}, {}, {}}, kNoPattern},
    {{95, HintRowKind::Pick, 0, "Bowl", "", 1, -1, {}, {}, {}}, kNoPattern},
    {{100, HintRowKind::Pick, 0, "Gold1", "", 1, -1, {90, 95}, {}, {}}, kNoPattern},
    {{110, HintRowKind::Pick, 0, "Gold2", "", 1, -1, {90, 95}, {}, {}}, kNoPattern},
    {{120, HintRowKind::Pick, 0, "Gold3", "", 1, -1, {90, 95}, {}, {}}, kNoPattern},
    {{130, HintRowKind::Pick, 0, "Gold4", "", 1, -1, {90, 95}, {}, {}}, kNoPattern},
    {{140, HintRowKind::Pick, 0, "Gold5", "", 1, -1, {90, 95}, {}, {}}, kNoPattern},
    {{150, HintRowKind::Pick, 0, "Gold6", "", 1, -1, {90, 95}, {}, {}}, kNoPattern},
    {{155, HintRowKind::Click, 0, "", "", 1, -1, F_AFTER_GOLD}, 4},
    {{156, HintRowKind::Click, 0, "", "", 1, -1, F_AFTER_GOLD}, 2},
    {{157, HintRowKind::Click, 0, "", "", 1, -1, F_AFTER_GOLD}, 3},
    {{158, HintRowKind::Click, 0, "", "", 1, -1, F_AFTER_GOLD}, 1},
    {{160, HintRowKind::Use, 0, "GoldKeyB", "F1Gate", 1, -1, {}, {}, {}}, kNoPattern},
    {{170, HintRowKind::Click, 0, "F1Gate", "", kGateClicks, -1, {160}, {}, {}}, kNoPattern},
};

#undef F_AFTER_GOLD

// The wanted stairs of each mask pattern (stairs 1, 2, 3 out) and whether it slides the chest.
struct PatternStairs
{
    bool out[3];
    bool slidesChest;
};
inline constexpr PatternStairs kPatternStairs[8] = {
    {{false, false, false}, false}, // 0
    {{true, true, false}, false},   // 1
    {{false, true, false}, true},   // 2
    {{false, true, false}, false},  // 3
    {{false, true, true}, false},   // 4
    {{false, false, false}, false}, // 5
    {{false, false, true}, false},  // 6
    {{false, false, false}, true},  // 7
};
} // namespace F
