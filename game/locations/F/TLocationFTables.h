#pragma once

// The tables of location F's scene loader: its objects with their handlers, its items and its hint
// list. One loop of the loader turns each table into objects.

#include "game/locations/F/TLocationF.h"

#include <array>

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

enum class HintKind
{
    Pick,
    Use,
    Click,
    Pattern,
};

// One hint of F1: id, kind, the item or object, the use target, the count, the wanted pattern of
// a pattern hint, and its condition: every id of `required` done and none of `excluded`.
struct HintRow
{
    int id;
    HintKind kind;
    const char* name;
    const char* target;
    int count;
    int pattern;
    std::array<int, 6> required;
    std::array<int, 4> excluded;
};

// Clicks alone never finish these: the script sets their count to 0.
constexpr int kLockerClicks = 99999;
constexpr int kGateClicks = 999;

// The condition of the four last pattern hints: the coins all found, none of the four done.
#define F_AFTER_GOLD {100, 110, 120, 130, 140, 150}, {158, 157, 156, 155}

inline const HintRow kHints[] = {
    {1, HintKind::Use, "Machete", "F1Web", 1, 0, {}, {}},
    {5, HintKind::Pattern, "", "", 1, 4, {1}, {30}},
    {10, HintKind::Click, "F1Locker2", "", kLockerClicks, 0, {1}, {}},
    {30, HintKind::Use, "Oil", "F1MaskHook3", 1, 0, {10}, {}},
    {50, HintKind::Pattern, "", "", 1, 1, {1}, {70}},
    {60, HintKind::Click, "F1Locker1", "", kLockerClicks, 0, {30}, {}},
    {70, HintKind::Pick, "SilverKey", "", 1, 0, {60}, {}},
    {80, HintKind::Pattern, "", "", 1, 2, {1}, {90}},
    {90, HintKind::Use, "SilverKey", "F1Chest", 1, 0, {70}, {}},
    {95, HintKind::Pick, "Bowl", "", 1, 0, {}, {}},
    {100, HintKind::Pick, "Gold1", "", 1, 0, {90, 95}, {}},
    {110, HintKind::Pick, "Gold2", "", 1, 0, {90, 95}, {}},
    {120, HintKind::Pick, "Gold3", "", 1, 0, {90, 95}, {}},
    {130, HintKind::Pick, "Gold4", "", 1, 0, {90, 95}, {}},
    {140, HintKind::Pick, "Gold5", "", 1, 0, {90, 95}, {}},
    {150, HintKind::Pick, "Gold6", "", 1, 0, {90, 95}, {}},
    {155, HintKind::Pattern, "", "", 1, 4, F_AFTER_GOLD},
    {156, HintKind::Pattern, "", "", 1, 2, F_AFTER_GOLD},
    {157, HintKind::Pattern, "", "", 1, 3, F_AFTER_GOLD},
    {158, HintKind::Pattern, "", "", 1, 1, F_AFTER_GOLD},
    {160, HintKind::Use, "GoldKeyB", "F1Gate", 1, 0, {}, {}},
    {170, HintKind::Click, "F1Gate", "", kGateClicks, 0, {160}, {}},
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
