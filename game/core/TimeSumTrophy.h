#pragma once

#include "game/core/TrophyBase.h"

// A trophy earned by iRequired games whose times add up to less than fRequired seconds.
class TimeSumTrophy : public TrophyBase
{
public:
    TimeSumTrophy() = default;
    TimeSumTrophy(int points, const std::string& nameId, float required, int requiredCount);

    void DrawProgress(int index, int scrollY, Plox::Graphics* g) override;
    // Failing fills the sum up to the limit and drops the count.
    void Fail() override;
    void ResetProgress() override;

    // One more game that took the seconds. A sum reaching the limit starts the count and the sum
    // again when resetWhenSlow is set, and fails the trophy otherwise.
    void AddResult(float seconds, bool resetWhenSlow);

    float GetTotalTime() const { return fTotal; }
    float GetRequiredTime() const { return fRequired; }
    int GetTotal() const { return iTotal; }
    int GetRequired() const { return iRequired; }

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("Trophy", boost::serialization::base_object<TrophyBase>(*this));
        ar& boost::serialization::make_nvp("iTotal", iTotal);
        ar& boost::serialization::make_nvp("iRequired", iRequired);
        ar& boost::serialization::make_nvp("fTotal", fTotal);
        ar& boost::serialization::make_nvp("fRequired", fRequired);
    }

protected:
    float fTotal = 0.0f;
    float fRequired = 0.0f;
    int iTotal = 0;
    int iRequired = 0;
};
