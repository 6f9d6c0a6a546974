#pragma once

#include "game/minigames/riddle/RiddleChestEffects.h"
#include "game/minigames/riddle/RiddleTextSource.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

class RiddleTextsDouble : public RiddleTextSource
{
public:
    std::map<std::string, std::wstring> texts;

    std::optional<std::wstring> LookupText(const std::string& id) const override
    {
        const auto found = texts.find(id);
        /* An unknown id gives no value, while an id stored with an empty text gives an empty
           string, so tests can set up both cases. */
        if (found == texts.end())
            return std::nullopt;
        return found->second;
    }
};

class RiddleEffectsRecorder : public RiddleChestEffects
{
public:
    std::vector<int> started;
    std::vector<int> questions;
    int answersShown = 0;
    int switches = 0;
    /* Riddle index, and whether it was the last of the set. */
    std::vector<std::pair<int, bool>> solved;
    int nextRiddles = 0;
    std::vector<int> revealed;
    std::vector<bool> opened;
    std::vector<bool> exits;

    void RiddleStarted(int index) override { started.push_back(index); }
    void ShowQuestion(int index) override { questions.push_back(index); }
    void ShowAnswer() override { ++answersShown; }
    void LetterSwitched() override { ++switches; }
    void RiddleSolved(int index, bool last) override { solved.emplace_back(index, last); }
    void NextRiddle() override { ++nextRiddles; }
    void RevealLetter(int position) override { revealed.push_back(position); }
    void OpenChest(bool won) override { opened.push_back(won); }
    void Exit(bool won) override { exits.push_back(won); }
};
