#pragma once

#include "game/core/TrophyBase.h"

// A trophy earned by counting events: iRequired of them finish it. Its row shows the count
// ("name : 3/7") and a bar filled by the share reached; a failed one keeps its count.
class ProgressTrophy : public TrophyBase
{
public:
    ProgressTrophy() = default;
    ProgressTrophy(int points, const std::string& nameId, int required);

    void DrawProgress(int index, int scrollY, Plox::Graphics* g) override;
    void Fail() override;
    void ResetProgress() override;

    // One more counted event; finishes the trophy once iRequired are reached.
    void Step();

    int GetTotal() const { return iTotal; }
    int GetRequired() const { return iRequired; }

    // The drawn width of a bar image of the given width for the count reached; a required count
    // of 0 or below draws it full.
    static int BarWidth(int imageWidth, int total, int required);

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("Trophy", boost::serialization::base_object<TrophyBase>(*this));
        ar& boost::serialization::make_nvp("iTotal", iTotal);
        ar& boost::serialization::make_nvp("iRequired", iRequired);
    }

protected:
    int iTotal = 0;
    int iRequired = 0;
};
