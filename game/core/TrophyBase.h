#pragma once

#include "game/core/Trophy.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <string>

namespace Plox
{
class Image;
}

// The data every trophy shares: its text ids, icon, points, catalogue id and state. Finished and
// failed are final: once either is set, Finish, Fail, ResetProgress and the kinds' Step and
// AddResult change nothing. Rows are drawn by the three kinds (ProgressTrophy, TimeSumTrophy,
// TimeEachTrophy), which the concrete trophies derive from.
class TrophyBase : public Trophy
{
public:
    // The defaults; used when a profile file is read.
    TrophyBase() = default;
    TrophyBase(int points, const std::string& nameId);

    void Announce() override;
    std::wstring GetNameText() override;
    int GetID() override { return iID; }
    void Fail() override;
    void Finish() override;
    void ResetProgress() override {}

    // The localized description.
    std::wstring GetDescriptionText();

    void SetID(int id) { iID = id; }
    const std::string& GetDescriptionId() const { return sDesc; }
    void SetDescriptionId(const std::string& id) { sDesc = id; }
    const std::string& GetIconId() const { return sIcoName; }
    void SetIconId(const std::string& id) { sIcoName = id; }
    const std::string& GetNameId() const { return sName; }
    int GetPoints() const { return iPoints; }
    bool IsFinished() const { return bFinished; }
    bool IsFailed() const { return bFailed; }
    // Finished or failed: the state can no longer change.
    bool IsDone() const { return bFinished || bFailed; }
    // The icon found when the trophy was last written or read; null before.
    Plox::Image* GetIcon() const { return pIcon; }

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("Trophy", boost::serialization::base_object<Trophy>(*this));
        ar& boost::serialization::make_nvp("sDesc", sDesc);
        ar& boost::serialization::make_nvp("sName", sName);
        ar& boost::serialization::make_nvp("bFinished", bFinished);
        ar& boost::serialization::make_nvp("bFailed", bFailed);
        ar& boost::serialization::make_nvp("iPoints", iPoints);
        ar& boost::serialization::make_nvp("iID", iID);
        ar& boost::serialization::make_nvp("sIcoName", sIcoName);
        // The icon is not stored: it is found again by its id whenever the record is written or read.
        LookUpIcon();
    }

    // Whether the record is of the screen class named exactly so (case and length count).
    static bool LevelIs(const sLevelInfo& level, const std::string& className);

protected:
    // Counter steps held to the int range: the counters come from profile files, which a player
    // may edit.
    static int CountOneMore(int count);
    static int CountOneLess(int count);
    // Whether fewer chances are left than wins are still needed (occurs < required - total).
    static bool FewerChancesThanNeeded(int occurs, int required, int total);
    // The end of a timed game's judgement: too slow resets the progress when resetWhenSlow is set
    // and fails the trophy otherwise; in time, reaching the count finishes it.
    void JudgeTimedGame(bool tooSlow, bool resetWhenSlow, bool countReached);

    // The parts of a trophy-room row at y (scroll offset plus 150 per row): the icon, the name
    // line with the suffix, the description from descY down and the points, in black.
    void DrawRowText(Plox::Graphics* g, int y, const std::wstring& nameSuffix, int descY);
    // The fail or OK sign of the row, when the trophy is failed or finished.
    void DrawStateSign(Plox::Graphics* g, int y);

    std::string sDesc = "NO DESCRIPTION";
    // Owned by the resource manager.
    Plox::Image* pIcon = nullptr;
    int iPoints = 0;
    // Set by the catalogue or the archive.
    int iID = -1;
    std::string sIcoName;
    std::string sName = "NO NAME";
    bool bFinished = false;
    bool bFailed = false;

private:
    void LookUpIcon();
};
