#pragma once

#include "framework/base/LcgRandom.h"
#include "framework/base/MTRand.h"
#include "game/minigames/common/MinigameBase.h"
#include "game/minigames/riddle/RiddleChest.h"
#include "game/minigames/riddle/RiddleChestEffects.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class Clip;

namespace Plox
{
class ButtonEx;
class TRenderableString;
} // namespace Plox

// The riddle chest: a question above a row of eight letter slots on the chest's teeth; each
// letter of the answer is a wheel of four letters that turns to the next one when its slot is
// clicked, and when the row spells the answer a sign on the chest lights and the next riddle
// comes. After the set's last riddle the teeth open and the chest's content shows; the launching
// location's callback gets true once, then (also after a skip). The rules live in RiddleChest;
// this screen draws the letters, the signs and the finale and keeps the riddles solved in the
// profile under set + "TRiddleGame" (at most 3). A profile's first chest explains the wheels and
// points at the first wheel that turns (TRiddleGameTutorial.cpp).
class TRiddleGame : public MinigameBase, private RiddleChestEffects
{
public:
    using OnSolved = boost::function<void(bool)>;

    static constexpr const char* kClassName = "TRiddleGame";
    static constexpr const char* kGroup = "RiddleMinigame";
    static constexpr const char* kCommonTable = "properties\\localized\\Riddle_Common.xml";
    static constexpr const char* kQuestionHints = "properties/QuestionHints/Riddle.xml";
    static constexpr const char* kTutorialFlag = "AncientChest";
    static constexpr float kTimerSeconds = 60.0f;
    static constexpr int kTeeth = 8;

    // The chest of set `set` ("D", "F" or "G") with the riddles of the table `riddleFile`
    // ("Riddle_D", ...); with ownsGroup the screen takes and loads the group "RiddleMinigame"
    // itself, else its launcher holds it.
    TRiddleGame(ScreenHost* host, const std::string& riddleFile, const std::string& set, bool ownsGroup);
    ~TRiddleGame() override;

    // The launcher's callback: true once, when the chest opens (solved or skipped).
    void SetOnWin(const OnSolved& onSolved) { mOnSolved = onSolved; }

    // --- the frame ---
    const char* GetClassName() const override { return kClassName; }
    void RemovedFromManager(Plox::WidgetManager* manager) override;
    // The leave: the statistics carry whether the chest was opened by solving.
    using MinigameBase::Exit;
    // The HUD's end button: the chest opens without a win; nothing while the screen leaves.
    void ResetGame() override;
    // The HUD's hint button: 1 to 3 wrong letters revealed; false while busy.
    bool IsHintAvailable() override;
    // The tutorial takes the place of the start hint.
    void PlayStartHint() override {}
    // A letter button (6531 to 6538) turns its wheel.
    void OnButtonPress(int id, int clicks) override;

    const RiddleChest& GetChest() const { return *mChest; }
    const std::string& GetSet() const { return msSet; }
    // The letter buttons of the eight slots, left to right.
    const std::vector<boost::shared_ptr<Plox::ButtonEx>>& GetLetterButtons() const { return mLetterButtons; }
    // The teeth of the chest, left to right.
    const std::vector<boost::shared_ptr<Clip>>& GetTeeth() const { return mTeeth; }
    // The letters shown in the answer row, as drawn.
    std::wstring GetShownRow() const;
    bool IsTutorialRunning() const { return mbTutorial; }

    // The profile key of a set's riddles solved.
    static std::string ProgressKey(const std::string& set);

protected:
    void SetupScene() override;
    // The chest opens (through Finish): the location's callback with true (once), the end button
    // slides out, the timer stops, the finale plays.
    void DoFinish(bool won) override;

private:
    // --- RiddleChestEffects ---
    void RiddleStarted(int index) override;
    void ShowQuestion(int index) override;
    void ShowAnswer() override;
    void LetterSwitched() override;
    void RiddleSolved(int index, bool last) override;
    void NextRiddle() override;
    void RevealLetter(int position) override;
    // Finish (won).
    void OpenChest(bool won) override;
    // The finale is over: the leave, with the statistics carrying won.
    void Exit(bool won) override;

    void ShowSignsLit();
    void PlaceTeeth();
    void CreateLetterButtons();
    void DropLetterButtons();
    void BuildQuestionTexts();
    void LightSign(int index);
    // The teeth part, the question goes, the content fades in; returns the seconds it takes.
    float PlayFinale();
    void StartMinigameTimer();
    Plox::PloxVector2 AnswerPosition() const;
    int LetterPitch() const;

    // --- the tutorial (TRiddleGameTutorial.cpp) ---
    void TutorialStep(int step);

    std::string msRiddleFile;
    std::string msSet;
    Plox::MTRand mPick;
    Plox::LcgRandom mShuffle;
    std::unique_ptr<RiddleChest> mChest;
    OnSolved mOnSolved;
    std::vector<boost::shared_ptr<Clip>> mTeeth;
    std::vector<boost::shared_ptr<Plox::ButtonEx>> mLetterButtons;
    // Per riddle: the white question and its black shadow.
    std::vector<
        std::pair<boost::shared_ptr<Plox::TRenderableString>, boost::shared_ptr<Plox::TRenderableString>>>
        mQuestionTexts;
    bool mbTextsBuilt = false;
    bool mbTutorial = false;
};

// Puts TRiddleGame into the screen factory under its class name, as the locations open it: the
// request's instance is the riddle table ("Riddle_D", "Riddle_F", "Riddle_G"), whose last letter
// is the set; location D holds the group itself, the others let the chest load it. The finish
// gets true when the chest opens. Done once at start-up; tests that replaced the entry call it
// again.
bool RegisterRiddleGame();
