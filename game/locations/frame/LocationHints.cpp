/*
 * Turns hint table rows into hints: MakeHints walks the rows, HintConditionOf folds each row's id
 * lists into one condition, and MakeHint passes that to the maker for the row's kind.
 */
#include "game/locations/frame/LocationHints.h"

#include "game/core/HintConditions.h"
#include "game/locations/frame/TLocationBase.h"

TakeUseGamesBase::ConditionPtr HintConditionOf(const LocationHintRow& row)
{
    TakeUseGamesBase::ConditionPtr condition;
    for (const int id : row.allOf)
    {
        if (id == 0)
            break;
        condition = condition ? MakeHintAndRequired(condition, id) : MakeRequiredHint(id);
    }
    // Folded apart from `condition`: continuing the same chain would turn allOf {1, 2} with anyOf
    // {3, 4} into ((1 and 2) or 3) or 4, which hint 3 alone satisfies.
    TakeUseGamesBase::ConditionPtr alternatives;
    for (const int id : row.anyOf)
    {
        if (id == 0)
            break;
        alternatives = alternatives ? MakeHintOrRequired(alternatives, id) : MakeRequiredHint(id);
    }
    if (alternatives)
        condition = condition ? MakeHintAnd(condition, alternatives) : alternatives;
    for (const int id : row.noneOf)
    {
        if (id == 0)
            break;
        const TakeUseGamesBase::ConditionPtr negated = MakeHintNeg(MakeRequiredHint(id));
        condition = condition ? MakeHintAnd(condition, negated) : negated;
    }
    return condition;
}

TLocationBase::HintPtr TLocationBase::MakeHint(const LocationHintRow& row,
                                               const std::vector<boost::shared_ptr<Scene>>& subScenes,
                                               const ConditionPtr& condition)
{
    // Every kind needs a valid index here: at() throws std::out_of_range otherwise, and a negative
    // index converts to a huge one and throws too.
    const boost::shared_ptr<Scene>& scene = subScenes.at(std::size_t(row.subScene));
    switch (row.kind)
    {
    case HintRowKind::Pick:
        return MakePickHint(row.id, scene, row.name, row.count, condition);
    case HintRowKind::Use:
        return MakeUseHint(row.id, scene, row.name, row.target, row.count, condition);
    case HintRowKind::Click:
        return MakeClickHint(row.id, scene, row.name, row.count, condition);
    case HintRowKind::Location:
        // The sign is tested first so that -1 never reaches at(). The row's id, target and count
        // are not used for this kind.
        return MakeLocationHint(scene, row.name,
                                row.targetScene < 0 ? boost::shared_ptr<Scene>()
                                                    : subScenes.at(std::size_t(row.targetScene)),
                                condition);
    }
    return {};
}

void TLocationBase::MakeHints(std::span<const LocationHintRow> rows,
                              const std::vector<boost::shared_ptr<Scene>>& subScenes, const MadeHint& made)
{
    for (const LocationHintRow& row : rows)
    {
        const HintPtr hint = MakeHint(row, subScenes, HintConditionOf(row));
        // An empty std::function throws when called, hence the test.
        if (made)
            made(row, hint);
    }
}
