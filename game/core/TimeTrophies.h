#pragma once

#include "game/core/TimeEachTrophy.h"
#include "game/core/TimeSumTrophy.h"

#include <string>

// The trophies that count timed games (see TimeSumTrophy and TimeEachTrophy). A level "is X"
// when its screen class name equals X exactly; times are the record's seconds.

// Story locations completed whose times add up to less than the limit; reaching the limit starts
// the count and the sum again. Locations reported as not completed do not count.
class SpeedTrophy : public TimeSumTrophy
{
public:
    SpeedTrophy() = default;
    SpeedTrophy(int points, const std::string& nameId, float required, int requiredCount);

    void LevelEnd(sLevelInfo& level) override;

    // The position 0 to 11 of the class name among the twelve story locations, -1 when absent.
    static int StoryLocationIndex(const char* className);

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("TimeSumTrophy",
                                           boost::serialization::base_object<TimeSumTrophy>(*this));
    }
};

// Wins of its minigame ("TMinigameWheels2D") whose times add up to less than the limit; lost when
// the sum reaches it or the minigame is left unsolved.
class AMUTTrophy : public TimeSumTrophy
{
public:
    AMUTTrophy() = default;
    AMUTTrophy(int points, float required, int requiredCount);

    void MinigameFailed(sLevelInfo& level) override;
    void MinigameWon(sLevelInfo& level) override;

    const std::string& GetMinigame() const { return sMinigame; }

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("TimeSumTrophy",
                                           boost::serialization::base_object<TimeSumTrophy>(*this));
        ar& boost::serialization::make_nvp("sMinigame", sMinigame);
    }

private:
    std::string sMinigame;
};

// A trophy that watches one minigame with a number of chances (m_occurs): every result of the
// minigame uses a chance up, also once the trophy is finished or failed. A loss fails the trophy
// when fewer chances are left than wins are still needed; a win is judged by the minigame's total
// time. ELUTTrophy applies this to each level of its minigame, EMUTTrophy to the whole game.
class MinigameChancesTrophy : public TimeEachTrophy
{
public:
    const std::string& GetMinigame() const { return sMinigame; }
    int GetOccurs() const { return m_occurs; }

protected:
    MinigameChancesTrophy() = default;
    MinigameChancesTrophy(int points, const std::string& nameId, const std::string& minigame, float required,
                          int requiredCount, int occurs);

    void ResultLost(const sLevelInfo& level);
    void ResultWon(const sLevelInfo& level);

    // The record of both classes: the kind element, then the minigame and the chances.
    template <class Derived, class Archive> static void SerializeRecord(Derived& trophy, Archive& ar)
    {
        ar& boost::serialization::make_nvp("TimeEachTrophy",
                                           boost::serialization::base_object<TimeEachTrophy>(trophy));
        ar& boost::serialization::make_nvp("sMinigame", trophy.sMinigame);
        ar& boost::serialization::make_nvp("m_occurs", trophy.m_occurs);
    }

    std::string sMinigame;
    int m_occurs = 0;
};

// Levels of its minigame ("TRiddleGame") won, each while the minigame's total time is below the
// limit; m_occurs counts the level results still to come.
class ELUTTrophy : public MinigameChancesTrophy
{
public:
    ELUTTrophy() = default;
    ELUTTrophy(int points, float required, int requiredCount, int occurs);

    void MinigameLevelFailed(sLevelInfo& level) override { ResultLost(level); }
    void MinigameLevelWon(sLevelInfo& level) override { ResultWon(level); }

    template <class Archive> void serialize(Archive& ar, const unsigned int) { SerializeRecord(*this, ar); }
};

// Wins of its minigame, each in less than the limit; m_occurs counts the plays still to come.
class EMUTTrophy : public MinigameChancesTrophy
{
public:
    EMUTTrophy() = default;
    EMUTTrophy(int points, const std::string& nameId, const std::string& minigame, float required,
               int requiredCount, int occurs);

    void MinigameFailed(sLevelInfo& level) override { ResultLost(level); }
    void MinigameWon(sLevelInfo& level) override { ResultWon(level); }

    template <class Archive> void serialize(Archive& ar, const unsigned int) { SerializeRecord(*this, ar); }
};

// One hidden-object list completed in less than the limit; a slower list starts over.
class HoUnderTimeTrophy : public TimeEachTrophy
{
public:
    HoUnderTimeTrophy() = default;
    HoUnderTimeTrophy(int points, float required);

    void HoListCompleted(sLevelInfo& level) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("TimeEachTrophy",
                                           boost::serialization::base_object<TimeEachTrophy>(*this));
    }
};

// Hidden-object lists completed, each in less than the limit; lost by one slow list or a list
// abandoned.
class AllHoUnderTimeTrophy : public TimeEachTrophy
{
public:
    AllHoUnderTimeTrophy() = default;
    AllHoUnderTimeTrophy(int points, float required, int requiredCount);

    void HoListCompleted(sLevelInfo& level) override;
    void HoListAbandoned(sLevelInfo& level) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("TimeEachTrophy",
                                           boost::serialization::base_object<TimeEachTrophy>(*this));
    }
};
