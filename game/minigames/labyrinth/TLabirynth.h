#pragma once

#include "game/minigames/common/MinigameBase.h"
#include "game/minigames/labyrinth/LabEffects.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>

class cLabLevel;
class LabFieldNode;

namespace Plox
{
class ButtonEx;
}

// The labyrinth screen. The player never steers the character: arrows placed on free
// half-cells turn it, the start button sends it off, and it walks straight on until it meets a
// wall. Every key must be collected before the exit; a run that stops or reaches the exit with
// keys left walks back to the start, the arrows go and the keys come back. The rules live in
// cLabLevel; this screen loads the scene and the level file, draws the field under "_root.Lab",
// passes the mouse to the level, and on the win (or a skip) pushes the next location and leaves.
//
// Two launchers use it: between two locations of the story, each with its own level file and
// its own next location. Nothing of it is stored but the tutorial-seen flag.
class TLabirynth : public MinigameBase, private LabEffects
{
public:
    using Callback = boost::function<void()>;

    static constexpr const char* kClassName = "TLabirynth";
    static constexpr const char* kGroup = "Labirynth";
    static constexpr const char* kStringTable = "properties\\localized\\Labirynth.xml";
    static constexpr const char* kSceneFile = "properties\\SceneLabirynth.xml";
    static constexpr const char* kLevelFolder = "properties\\MinigameInstances\\Labirynth\\";
    static constexpr const char* kDefaultLevel = "properties\\MinigameInstances\\Labirynth\\1.bin";
    static constexpr const char* kQuestionHints = "properties/QuestionHints/Labirynth.xml";
    // The HUD's minigame timer once the tutorial was seen.
    static constexpr float kTimerSeconds = 60.0f;
    // Seconds between two "not enough keys" messages.
    static constexpr float kMessageInterval = 2.0f;

    explicit TLabirynth(ScreenHost* host);
    ~TLabirynth() override;

    // The level file: a full path, or a file name of the labyrinth's level folder ("2.bin").
    // Read at each scene set-up.
    void SetLevelFile(const std::string& path);
    const std::string& GetLevelFile() const { return msLevelFile; }
    // The screen shown when the labyrinth is won or skipped; none keeps the launcher on top.
    void SetNextLocation(const boost::shared_ptr<GamesBase>& next) { mNextLocation = next; }
    const boost::shared_ptr<GamesBase>& GetNextLocation() const { return mNextLocation; }
    // Called whenever the screen leaves (after the on-win callback when it was won or skipped).
    Callback mOnExit;

    // --- the frame ---
    const char* GetClassName() const override { return kClassName; }
    using GamesBase::PlaySound;
    void AddedToManager(Plox::WidgetManager* manager) override;
    void RemovedFromManager(Plox::WidgetManager* manager) override;
    // The base's update, then the level: the half-cell under the mouse and one rules step.
    void Tick() override;
    void OnMouseDownButton(int x, int y, int button, int clicks) override;
    // Places or turns an arrow under the mouse unless input is blocked.
    void OnMouseUpAt(int x, int y) override;
    // The HUD's hint button: the sparkle runs from the character to the exit.
    bool IsHintAvailable() override;
    // The HUD's end button: counts for the launcher as a win, for the statistics as none;
    // nothing while the screen leaves.
    void ResetGame() override;

    // --- state, for tests ---
    cLabLevel* GetLevel() const { return mLevel.get(); }
    const boost::shared_ptr<Plox::ButtonEx>& GetStartButton() const { return mStartButton; }
    bool IsStartClickable() const;
    bool IsInputBlocked() const { return mbInputBlocked; }
    bool IsSkipped() const { return mbSkipped; }
    // True while the tutorial is still to be seen on this profile.
    static bool IsTutorialPending();
    // The game clock (seconds) of the last "not enough keys" message; one value for the program.
    static float LastKeysMessageTime();
    static void ResetKeysMessageTime();

protected:
    void SetupScene() override;
    // The exit reached with every key (won) or the skip: the on-win callback, the flags, Exit.
    void DoFinish(bool won) override;
    // Fades out; then the next location (won or skipped), the leave and the statistics.
    void DoExit() override;

private:
    // --- LabEffects ---
    void PlaySound(const char* name, bool looped) override;
    void StopSound(const char* name) override;
    boost::shared_ptr<LabParticle> Spawn(const char* name, float x, float y) override;

    void OnStartClicked();
    void EnableStartButton();
    void OnExitReached(bool allKeys);
    void DropStartButton();
    void BeginTimer();
    // The five tutorial steps (TLabirynthTutorial.cpp).
    void TutorialStep(int step);

    std::string msLevelFile = kDefaultLevel;
    boost::shared_ptr<cLabLevel> mLevel;
    boost::shared_ptr<LabFieldNode> mField;
    boost::shared_ptr<Plox::ButtonEx> mStartButton;
    bool mbSingleClick = false;
    bool mbMouseHeld = false;
    bool mbSkipped = false;
    bool mbFirstEntry = true;
    bool mbInputBlocked = false;
    boost::shared_ptr<GamesBase> mNextLocation;
};

// Puts TLabirynth into the screen factory under its class name: the request's instance is the
// level file (empty for the first level), the finish gets true when it is won or skipped.
// The next location is set on the screen itself. Done once at start-up; tests call it again.
bool RegisterLabirynth();
