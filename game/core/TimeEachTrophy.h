#pragma once

#include "game/core/TrophyBase.h"

// A trophy earned by iRequired games that each take less than fRequired seconds.
class TimeEachTrophy : public TrophyBase
{
public:
    TimeEachTrophy() = default;
    TimeEachTrophy(int points, const std::string& nameId, float required, int requiredCount);

    void DrawProgress(int index, int scrollY, Plox::Graphics* g) override;
    void Fail() override;
    void ResetProgress() override;

    // One more game that took the seconds. A game of fRequired seconds or more starts the count
    // again when resetWhenSlow is set, and fails the trophy otherwise.
    void AddResult(float seconds, bool resetWhenSlow);

    float GetRequiredTime() const { return fRequired; }
    int GetTotal() const { return iTotal; }
    int GetRequired() const { return iRequired; }

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("Trophy", boost::serialization::base_object<TrophyBase>(*this));
        ar& boost::serialization::make_nvp("iTotal", iTotal);
        ar& boost::serialization::make_nvp("iRequired", iRequired);
        ar& boost::serialization::make_nvp("fRequired", fRequired);
    }

protected:
    float fRequired = 0.0f;
    int iTotal = 0;
    int iRequired = 0;
};
