#pragma once

#include "game/core/ProgressTrophy.h"

#include <string>
#include <utility>

// The trophies that count events (see ProgressTrophy). Each watches the statistics events named
// below; a level "is X" when its screen class name equals X exactly.

// Observables found; a location ended with observables left unfound starts the count again.
class ArchTrophy : public ProgressTrophy
{
public:
    ArchTrophy() = default;
    ArchTrophy(int points, const std::string& nameId, int required);

    void ObservableFound(sLevelInfo& level) override;
    void LevelEnd(sLevelInfo& level) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("ProgressTrophy",
                                           boost::serialization::base_object<ProgressTrophy>(*this));
    }
};

// Successful item uses in a row; a failed use starts the count again.
class MayaTrophy : public ProgressTrophy
{
public:
    MayaTrophy() = default;
    MayaTrophy(int points, const std::string& nameId, int required);

    void CorrectItemAction(sLevelInfo& level) override;
    void IncorrectItemAction(sLevelInfo& level) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("ProgressTrophy",
                                           boost::serialization::base_object<ProgressTrophy>(*this));
    }
};

// Traces found; lost when any level ends with traces left unfound, completed or not.
class TracesTrophy : public ProgressTrophy
{
public:
    TracesTrophy() = default;
    TracesTrophy(int points, int required);

    void TraceFound(sLevelInfo& level) override;
    void LevelEnd(sLevelInfo& level) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("ProgressTrophy",
                                           boost::serialization::base_object<ProgressTrophy>(*this));
    }
};

// Wins of one minigame; lost when that minigame is restarted or left unsolved, even after wins.
// Other levels, and names that only start like it, are not it.
class MinigameWinsTrophy : public ProgressTrophy
{
public:
    void Reset(sLevelInfo& level) override;
    void MinigameFailed(sLevelInfo& level) override;
    void MinigameWon(sLevelInfo& level) override;

    const std::string& GetMinigame() const { return sMinigame; }

protected:
    explicit MinigameWinsTrophy(std::string minigame) : sMinigame(std::move(minigame)) {}
    MinigameWinsTrophy(int points, const std::string& nameId, int required, std::string minigame);

    std::string sMinigame;
};

// Wins of "SlidersMinigame"; the record names no minigame.
class SlidersTrophy : public MinigameWinsTrophy
{
public:
    SlidersTrophy();
    SlidersTrophy(int points, int required);

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("ProgressTrophy",
                                           boost::serialization::base_object<ProgressTrophy>(*this));
    }
};

// Wins of its minigame ("TrapMiniGame"), which the record names.
class AAFATrophy : public MinigameWinsTrophy
{
public:
    AAFATrophy();
    AAFATrophy(int points, int required);

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("ProgressTrophy",
                                           boost::serialization::base_object<ProgressTrophy>(*this));
        ar& boost::serialization::make_nvp("sMinigame", sMinigame);
    }
};

// Correct moves in its minigame; lost by a wrong move in it, a restart of it or leaving it
// unsolved.
class NoMistakeTrophy : public ProgressTrophy
{
public:
    NoMistakeTrophy() = default;
    NoMistakeTrophy(int points, const std::string& nameId, int required, const std::string& minigame);

    void Reset(sLevelInfo& level) override;
    void IncorrectMove(sLevelInfo& level) override;
    void MinigameFailed(sLevelInfo& level) override;
    void CorrectMove(sLevelInfo& level) override;

    const std::string& GetMinigame() const { return sMinigame; }

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("ProgressTrophy",
                                           boost::serialization::base_object<ProgressTrophy>(*this));
        ar& boost::serialization::make_nvp("sMinigame", sMinigame);
    }

private:
    std::string sMinigame;
};

// Stages of "TwoMatchingMinigame" won, each without a wrong move in the stage and before any
// restart of that screen; a wrong move anywhere starts the count again. m_occurs counts the
// stage wins (of any minigame) still to come; it is lost once fewer are left than are needed.
class FishTrophy : public ProgressTrophy
{
public:
    FishTrophy() = default;
    FishTrophy(int points, int required, int occurs);

    void IncorrectMove(sLevelInfo& level) override;
    void MinigameLevelStart(sLevelInfo& level) override;
    void MinigameLevelWon(sLevelInfo& level) override;

    int GetOccurs() const { return m_occurs; }
    bool IsStageFailed() const { return m_stageFailed; }

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::make_nvp("ProgressTrophy",
                                           boost::serialization::base_object<ProgressTrophy>(*this));
        ar& boost::serialization::make_nvp("m_occurs", m_occurs);
        ar& boost::serialization::make_nvp("m_stageFailed", m_stageFailed);
    }

private:
    bool m_stageFailed = false;
    int m_occurs = 0;
};
