#pragma once

#include "game/core/TakeUseGamesBase.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>

// Conditions of hints: small shared expression trees over the screen's 4096 hint done flags, so
// a hint shows only once the hints it depends on are done. Nodes are immutable once built and
// may be shared by several hints and parent nodes. They are written to the location state
// through shared pointers under their export keys, so a shared node is read back shared.
class TakeUseGamesBase::HintCondition
{
public:
    // Virtual so a node is destroyed right through any pointer the archive made for it.
    virtual ~HintCondition() = default;
    // flags: the screen's kHintFlagCount done bytes.
    virtual bool Evaluate(const std::uint8_t* flags) const = 0;

    template <class Archive> void serialize(Archive&, const unsigned int) {}
};

// The form in which a hint holds its condition.
struct TakeUseGamesBase::SharedCnd
{
    ConditionPtr mCondition;

    template <class Archive> void serialize(Archive& ar, const unsigned int) { ar& mCondition; }
};

// The hint with the id is done. An id outside the table is never done.
class RequiredHint final : public TakeUseGamesBase::HintCondition
{
public:
    RequiredHint() = default;
    explicit RequiredHint(int id) : miId(id) {}
    bool Evaluate(const std::uint8_t* flags) const override;
    template <class Archive> void serialize(Archive& ar, const unsigned int);

    int miId = 0;
};

class HintNeg final : public TakeUseGamesBase::HintCondition
{
public:
    HintNeg() = default;
    explicit HintNeg(TakeUseGamesBase::ConditionPtr condition) : mCondition(std::move(condition)) {}
    bool Evaluate(const std::uint8_t* flags) const override;
    template <class Archive> void serialize(Archive& ar, const unsigned int);

    TakeUseGamesBase::ConditionPtr mCondition;
};

// Both hold; the second is not evaluated when the first is false.
class And final : public TakeUseGamesBase::HintCondition
{
public:
    And() = default;
    And(TakeUseGamesBase::ConditionPtr first, TakeUseGamesBase::ConditionPtr second)
        : mFirst(std::move(first)), mSecond(std::move(second))
    {
    }
    bool Evaluate(const std::uint8_t* flags) const override;
    template <class Archive> void serialize(Archive& ar, const unsigned int);

    TakeUseGamesBase::ConditionPtr mFirst;
    TakeUseGamesBase::ConditionPtr mSecond;
};

// Either holds; the second is not evaluated when the first is true.
class Or final : public TakeUseGamesBase::HintCondition
{
public:
    Or() = default;
    Or(TakeUseGamesBase::ConditionPtr first, TakeUseGamesBase::ConditionPtr second)
        : mFirst(std::move(first)), mSecond(std::move(second))
    {
    }
    bool Evaluate(const std::uint8_t* flags) const override;
    template <class Archive> void serialize(Archive& ar, const unsigned int);

    TakeUseGamesBase::ConditionPtr mFirst;
    TakeUseGamesBase::ConditionPtr mSecond;
};

TakeUseGamesBase::ConditionPtr MakeRequiredHint(int id);
TakeUseGamesBase::ConditionPtr MakeHintNeg(const TakeUseGamesBase::ConditionPtr& condition);
TakeUseGamesBase::ConditionPtr MakeHintAnd(const TakeUseGamesBase::ConditionPtr& a,
                                           const TakeUseGamesBase::ConditionPtr& b);
TakeUseGamesBase::ConditionPtr MakeHintAndRequired(const TakeUseGamesBase::ConditionPtr& a, int id);
TakeUseGamesBase::ConditionPtr MakeHintOr(const TakeUseGamesBase::ConditionPtr& a,
                                          const TakeUseGamesBase::ConditionPtr& b);
TakeUseGamesBase::ConditionPtr MakeHintOrRequired(const TakeUseGamesBase::ConditionPtr& a, int id);

BOOST_SERIALIZATION_ASSUME_ABSTRACT(TakeUseGamesBase::HintCondition)
