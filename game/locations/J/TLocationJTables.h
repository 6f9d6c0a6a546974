#pragma once

// Location J's tables: its click areas, the pieces lying in the hall, which statue takes which
// piece, and the hint list, each walked by one loop of the scene set-up or the script.

#include "game/locations/J/TLocationJ.h"
#include "game/locations/frame/LocationHints.h"

#include <boost/shared_ptr.hpp>

#include <array>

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

// The gate's two hints: the first waits for every use hint of the pieces, the second for it.
inline constexpr int kGateHintId = 300;
inline constexpr int kLeaveHintId = 310;

// The use hints of the ten pieces, which the gate's first hint waits for.
inline constexpr std::array<int, 12> kPiecesFitted = {20, 40, 60, 80, 100, 120, 140, 160, 180, 200};

inline constexpr LocationHintRow kHints[] = {
    {10, HintRowKind::Pick, 0, "Piece1", "", 1, -1, {}, {}, {}},
    {20, HintRowKind::Use, 0, "Piece1", "J1Statute1", 1, -1, {}, {}, {}},
    {30, HintRowKind::Pick, 0, "Piece2", "", 1, -1, {}, {}, {}},
    {40, HintRowKind::Use, 0, "Piece2", "J1Statute3", 1, -1, {}, {}, {}},
    {50, HintRowKind::Pick, 0, "Piece3", "", 1, -1, {}, {}, {}},
    {60, HintRowKind::Use, 0, "Piece3", "J1Statute2", 1, -1, {}, {}, {}},
    {70, HintRowKind::Pick, 0, "Piece4", "", 1, -1, {}, {}, {}},
    {80, HintRowKind::Use, 0, "Piece4", "J1Statute3", 1, -1, {}, {}, {}},
    {90, HintRowKind::Pick, 0, "Piece5", "", 1, -1, {}, {}, {}},
    {100, HintRowKind::Use, 0, "Piece5", "J1Statute4", 1, -1, {}, {}, {}},
    {110, HintRowKind::Pick, 0, "Piece6", "", 1, -1, {}, {}, {}},
    {120, HintRowKind::Use, 0, "Piece6", "J1Statute5", 1, -1, {}, {}, {}},
    {130, HintRowKind::Pick, 0, "Piece7", "", 1, -1, {}, {}, {}},
    {140, HintRowKind::Use, 0, "Piece7", "J1Statute6", 1, -1, {}, {}, {}},
    {150, HintRowKind::Pick, 0, "Piece8", "", 1, -1, {}, {}, {}},
    {160, HintRowKind::Use, 0, "Piece8", "J1Statute2", 1, -1, {}, {}, {}},
    {170, HintRowKind::Pick, 0, "Piece9", "", 1, -1, {}, {}, {}},
    {180, HintRowKind::Use, 0, "Piece9", "J1Statute7", 1, -1, {}, {}, {}},
    {190, HintRowKind::Pick, 0, "Piece10", "", 1, -1, {}, {}, {}},
    {200, HintRowKind::Use, 0, "Piece10", "J1Statute1", 1, -1, {}, {}, {}},
    {kGateHintId, HintRowKind::Click, 0, "J1Gate", "", 9999, -1, kPiecesFitted, {}, {}},
    {kLeaveHintId, HintRowKind::Click, 0, "J1Gate", "", 1, -1, {kGateHintId}, {}, {}},
};
} // namespace LocationJ
