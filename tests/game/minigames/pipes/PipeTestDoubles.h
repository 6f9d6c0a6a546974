#pragma once

#include "game/minigames/pipes/PipeGameEffects.h"
#include "game/minigames/pipes/PipeLevelVariables.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// Scene variables of a pipes game, filled by each test.
class PipeVariablesDouble : public PipeLevelVariables
{
public:
    std::map<std::string, PipeLevelSize> sizes;
    std::map<std::string, std::wstring> texts;
    std::map<std::string, std::pair<float, float>> vectors;
    std::map<std::string, int> ints;

    std::optional<PipeLevelSize> GetLevelSize(const std::string& name) const override
    {
        return Find(sizes, name);
    }
    std::optional<std::wstring> GetWideString(const std::string& name) const override
    {
        return Find(texts, name);
    }
    std::optional<std::pair<float, float>> GetVector(const std::string& name) const override
    {
        return Find(vectors, name);
    }
    std::optional<int> GetInt(const std::string& name) const override { return Find(ints, name); }

private:
    template <typename T>
    static std::optional<T> Find(const std::map<std::string, T>& values, const std::string& name)
    {
        const auto found = values.find(name);
        if (found == values.end())
            return std::nullopt;
        return found->second;
    }
};

// Records what the rules ask of the screen.
class PipeEffectsRecorder : public PipeGameEffects
{
public:
    std::vector<PipeCell> turnsStarted;
    std::vector<PipeCell> lastOil;
    std::vector<std::pair<int, bool>> levelsDone;
    std::vector<bool> finishedAnimated;
    int nextLevels = 0;
    int exitsWon = 0;

    void PipeTurnStarted(PipeCell cell) override { turnsStarted.push_back(cell); }
    void ShowOil(const std::vector<PipeCell>& reached) override { lastOil = reached; }
    void LevelDone(int levelsDone_, bool allDone) override { levelsDone.emplace_back(levelsDone_, allDone); }
    void LevelFinished(int, bool, bool animate) override { finishedAnimated.push_back(animate); }
    void StartNextLevel() override { ++nextLevels; }
    void ExitWon() override { ++exitsWon; }
};
