#pragma once

#include "framework/base/LcgRandom.h"
#include "game/minigames/common/MinigameBase.h"
#include "game/minigames/melody/MelodyGame.h"
#include "game/minigames/melody/MelodyGameEffects.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <array>
#include <string>

class ActiveObject;

namespace Plox
{
class Image;
}

// The stalactite melody that location H opens: eight stalactites hang in a cave; the game strikes
// some of them in a timed order and the player strikes them again in the same order. Three
// melodies follow one another, and each one repeated fills one of three basins. The rules live in
// MelodyGame; this screen strikes the stalactites (a wave, the note, a short drop and a particle),
// fills the basins, shows the machete as the pointer and keeps the melodies still to play in the
// profile under "H1Order". A profile's first game is walked through the first melody
// (TH1OrderGameTutorial.cpp).
class TH1OrderGame : public MinigameBase, private MelodyGameEffects
{
public:
    using OnProgress = boost::function<void(int)>;

    static constexpr const char* kClassName = "TH1OrderGame";
    static constexpr const char* kGroup = "MacroHGame";
    static constexpr const char* kStringTable = "properties\\localized\\Order.xml";
    static constexpr const char* kSceneFile = "properties\\SceneH_Order.xml";
    static constexpr const char* kQuestionHints = "properties/QuestionHints/Order.xml";
    static constexpr const char* kCursorImage = "IMAGE_ORDER_MG_MACHETE_CURSOR";
    // The application's cursor slot of the machete.
    static constexpr int kCursorSlot = 15;
    static constexpr float kTimerSeconds = 60.0f;

    explicit TH1OrderGame(ScreenHost* host);
    ~TH1OrderGame() override;

    // The launcher's callback: the melodies still to play when one is repeated (3, 2, 1), and
    // every value from there down to 0 on a skip.
    void SetOnWin(const OnProgress& onProgress) { mOnProgress = onProgress; }

    // --- the frame ---
    const char* GetClassName() const override { return kClassName; }
    void RemovedFromManager(Plox::WidgetManager* manager) override;
    // The base's update, then the pointer: the machete over the cave, the arrow over the HUD.
    void Tick() override;
    using MinigameBase::Exit;
    // The HUD's end button: the progress callback hears every value down to 0 and the screen
    // leaves; nothing once the last melody was repeated or while the screen leaves.
    void ResetGame() override;
    // Plays again the notes of the melody not yet entered; false while a melody plays.
    bool IsHintAvailable() override;
    // The stalactites answer through their own click handlers.
    void OnButtonDown(int id, int button, int clicks) override;

    // A click on stalactite 0 to 7.
    void OnStalactiteClicked(int stalactite);

    const MelodyGame& GetGame() const { return mGame; }
    const std::array<boost::shared_ptr<ActiveObject>, 8>& GetStalactites() const { return mStalactites; }
    bool IsTutorialDone() const { return !mbTutorial; }

protected:
    void SetupScene() override;
    // The frame's leave, won (and ended) when no melody is left to play.
    void DoExit() override;

private:
    // --- MelodyGameEffects ---
    void Strike(int stalactite, bool good) override;
    void StartClick() override;
    void NoteEntered(bool correct) override;
    void MelodyPlayedBack() override;
    void MelodyCompleted(int basin) override;
    void Progress(int remaining) override;
    void AllMelodiesDone() override;
    // The end of the melodies or of a skip: the leave (the melodies left decide the result).
    void Exit(bool won) override;

    void StartMinigameTimer();
    // The stalactite's picture node; empty (logged once per stalactite) when the scene lacks it.
    boost::shared_ptr<Clip> StalactiteNode(int stalactite);
    void Wave(const boost::shared_ptr<Clip>& node);

    // --- the tutorial (TH1OrderGameTutorial.cpp) ---
    void TutorialStep(int step);

    Plox::LcgRandom mBasinRandom;
    MelodyGame mGame;
    std::array<boost::shared_ptr<ActiveObject>, 8> mStalactites;
    OnProgress mOnProgress;
    Plox::Image* mMachete = nullptr;
    float mfSpeed = 100.0f;
    float mfScale = 5.0f;
    float mfDamping = 0.05f;
    bool mbTutorial = true;
    // Stalactites whose missing picture node was logged.
    std::array<bool, 8> mMissingLogged{};
    // Runs when a melody has been played back (the tutorial waits for it).
    boost::function<void()> mOnMelodyDone;
};

// Puts TH1OrderGame into the screen factory under its class name, as location H opens it: the
// finish gets true when the last melody is repeated or the game is skipped. Done once at
// start-up; tests that replaced the entry call it again.
bool RegisterOrderGame();
