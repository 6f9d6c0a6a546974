#pragma once

// Location J's tables: its click areas, the pieces lying in the hall, which statue takes which
// piece, and the hint list, each walked by one loop of the scene set-up or the script.

#include "game/locations/J/TLocationJ.h"

#include <boost/shared_ptr.hpp>

namespace LocationJ
{
using UseTest = eUseResult (TLocationJ::*)(ActiveObject&, boost::shared_ptr<Item>&);
using ClickHandler = void (TLocationJ::*)(ActiveObject&);

// A click area under "_root": its description record, its handlers and the member that keeps it.
struct SceneArea
{
    const char* name;
    const char* record;
    ClickHandler click;
    UseTest useTest;
    boost::shared_ptr<ActiveObject> TLocationJ::*member;
};

// Made before the statues, in this order.
inline constexpr SceneArea kSceneAreas[] = {
    {"J1Relief1", "J1Relief1Def", &TLocationJ::mJ1ReliefClick, nullptr, nullptr},
    {"J1Relief2", "J1Relief2Def", &TLocationJ::mJ1ReliefClick, nullptr, nullptr},
    {"J1Relief3", "J1Relief3Def", &TLocationJ::mJ1ReliefClick, nullptr, nullptr},
    {"J1Gate", "J1GateDef", &TLocationJ::mJ1GateClick, &TLocationJ::mJ1GateUse, &TLocationJ::mpJ1Gate},
    {"J1Trace", "J1TraceDef", &TLocationJ::mJ1TraceClick, nullptr, &TLocationJ::mpJ1Trace},
};

// The statues' names and records, numbered 1 to 12: "J1Statute<n>" and "J1Statute<n>Def".
inline constexpr const char* kStatuePrefix = "J1Statute";

// An item's description: name, type and the description record of the scene.
struct ItemRecord
{
    const char* name;
    const char* type;
    const char* description;
};

// The pieces lying in the hall, up to the empty record.
inline constexpr ItemRecord kPieces[] = {
    {"Piece1", "Piece", "Piece1Def"}, {"Piece2", "Piece", "Piece2Def"}, {"Piece3", "Piece", "Piece3Def"},
    {"Piece4", "Piece", "Piece4Def"}, {"Piece5", "Piece", "Piece5Def"}, {"Piece6", "Piece", "Piece6Def"},
    {"Piece7", "Piece", "Piece7Def"}, {"Piece8", "Piece", "Piece8Def"}, {"Piece9", "Piece", "Piece9Def"},
    {"Piece10", "Piece", "Piece10Def"}, {nullptr, nullptr, nullptr}};

inline constexpr ItemRecord kMachete = {"Machete", "Machete", "MacheteDef"};

// The pieces each statue takes, tried in this order (0 ends a row), and the statue's count.
struct StatuePieces
{
    int pieces[2];
    int count;
};
inline constexpr StatuePieces kStatuePieces[TLocationJ::kStatueCount] = {
    {{1, 10}, 2}, {{3, 8}, 2}, {{2, 4}, 2}, {{5, 0}, 1}, {{6, 0}, 1}, {{7, 0}, 1},
    {{9, 0}, 1},  {{0, 0}, 0}, {{0, 0}, 0}, {{0, 0}, 0}, {{0, 0}, 0}, {{0, 0}, 0},
};

enum class HintKind
{
    Pick,
    Use,
    Click,
};

// One hint of J1: what the player must do (pick the item, use the item on the object, click the
// object) and how often.
struct HintRow
{
    int id;
    HintKind kind;
    const char* item;
    const char* object;
    int count;
};

// The gate's two hints: the first waits for every use hint of the pieces, the second for it.
inline constexpr int kGateHintId = 300;
inline constexpr int kLeaveHintId = 310;

inline constexpr HintRow kHints[] = {
    {10, HintKind::Pick, "Piece1", "", 1},
    {20, HintKind::Use, "Piece1", "J1Statute1", 1},
    {30, HintKind::Pick, "Piece2", "", 1},
    {40, HintKind::Use, "Piece2", "J1Statute3", 1},
    {50, HintKind::Pick, "Piece3", "", 1},
    {60, HintKind::Use, "Piece3", "J1Statute2", 1},
    {70, HintKind::Pick, "Piece4", "", 1},
    {80, HintKind::Use, "Piece4", "J1Statute3", 1},
    {90, HintKind::Pick, "Piece5", "", 1},
    {100, HintKind::Use, "Piece5", "J1Statute4", 1},
    {110, HintKind::Pick, "Piece6", "", 1},
    {120, HintKind::Use, "Piece6", "J1Statute5", 1},
    {130, HintKind::Pick, "Piece7", "", 1},
    {140, HintKind::Use, "Piece7", "J1Statute6", 1},
    {150, HintKind::Pick, "Piece8", "", 1},
    {160, HintKind::Use, "Piece8", "J1Statute2", 1},
    {170, HintKind::Pick, "Piece9", "", 1},
    {180, HintKind::Use, "Piece9", "J1Statute7", 1},
    {190, HintKind::Pick, "Piece10", "", 1},
    {200, HintKind::Use, "Piece10", "J1Statute1", 1},
    {kGateHintId, HintKind::Click, "", "J1Gate", 9999},
    {kLeaveHintId, HintKind::Click, "", "J1Gate", 1},
};
} // namespace LocationJ
