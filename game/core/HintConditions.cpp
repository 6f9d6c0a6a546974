/*
 * Evaluates hint conditions and builds them: the Make functions wrap given nodes in new ones, and
 * Evaluate walks from the root down to the flag bytes that RequiredHint reads.
 */
#include "game/core/HintConditions.h"

// A node whose operand is missing (only a damaged state file makes one) holds nothing.

bool RequiredHint::Evaluate(const std::uint8_t* flags) const
{
    // The only bounds check on the flags: with 4096 of them id 4095 is read, while -1 and 4096
    // give false.
    if (miId < 0 || static_cast<std::size_t>(miId) >= TakeUseGamesBase::kHintFlagCount)
        return false;
    return flags[miId] != 0;
}

bool HintNeg::Evaluate(const std::uint8_t* flags) const
{
    // A missing operand gives false rather than true, yet the negation of a RequiredHint with an
    // id outside the table holds.
    return mCondition && !mCondition->Evaluate(flags);
}

bool And::Evaluate(const std::uint8_t* flags) const
{
    return mFirst && mSecond && mFirst->Evaluate(flags) && mSecond->Evaluate(flags);
}

bool Or::Evaluate(const std::uint8_t* flags) const
{
    // Unlike in And, one present side can decide alone, because an empty side just counts as
    // false.
    return (mFirst && mFirst->Evaluate(flags)) || (mSecond && mSecond->Evaluate(flags));
}

TakeUseGamesBase::ConditionPtr MakeRequiredHint(int id)
{
    return boost::shared_ptr<RequiredHint>(new RequiredHint(id));
}

TakeUseGamesBase::ConditionPtr MakeHintNeg(const TakeUseGamesBase::ConditionPtr& condition)
{
    return boost::shared_ptr<HintNeg>(new HintNeg(condition));
}

TakeUseGamesBase::ConditionPtr MakeHintAnd(const TakeUseGamesBase::ConditionPtr& a,
                                           const TakeUseGamesBase::ConditionPtr& b)
{
    return boost::shared_ptr<And>(new And(a, b));
}

TakeUseGamesBase::ConditionPtr MakeHintAndRequired(const TakeUseGamesBase::ConditionPtr& a, int id)
{
    return MakeHintAnd(a, MakeRequiredHint(id));
}

TakeUseGamesBase::ConditionPtr MakeHintOr(const TakeUseGamesBase::ConditionPtr& a,
                                          const TakeUseGamesBase::ConditionPtr& b)
{
    return boost::shared_ptr<Or>(new Or(a, b));
}

TakeUseGamesBase::ConditionPtr MakeHintOrRequired(const TakeUseGamesBase::ConditionPtr& a, int id)
{
    return MakeHintOr(a, MakeRequiredHint(id));
}
