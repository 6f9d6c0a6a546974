#pragma once

// A location's hint list as a table: one row per hint, turned into the screen's hints in order by
// TLocationBase::MakeHints.

#include "game/core/TakeUseGamesBase.h"

#include <array>

enum class HintRowKind
{
    Pick,
    Use,
    Click,
    Location,
};

// One hint: its id (0 for a location hint), kind, sub-scene (an index into the sub-scenes the
// location passes), the item or object, the use target, the count, the target sub-scene of a
// location hint (-1 for none) and its condition over other hints' done flags. Each id list ends
// at its first 0 (or at its end): every id of `allOf` done, at least one of `anyOf` done (when it
// lists any) and none of `noneOf` done. A row whose lists are all empty has no condition.
struct LocationHintRow
{
    int id;
    HintRowKind kind;
    int subScene;
    const char* name;
    const char* target;
    int count;
    int targetScene;
    std::array<int, 12> allOf;
    std::array<int, 4> anyOf;
    std::array<int, 4> noneOf;
};

// The condition of a row, built as a chain read left to right: the `allOf` ids joined by And,
// then the `anyOf` ids joined by Or (and joined to the former by And), then each `noneOf` id
// negated and joined by And. Empty when the row has none.
TakeUseGamesBase::ConditionPtr HintConditionOf(const LocationHintRow& row);
