#pragma once

#include "framework/base/LcgRandom.h"
#include "game/minigames/common/MinigameBase.h"
#include "game/minigames/wheels/WheelsRules.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

class ActiveObject;

namespace Plox
{
class TTransform;
} // namespace Plox

// The wheels-on-arms minigame: a round table carries one arm per wheel, each wheel in one of
// four positions a quarter turn apart. A click turns the wheel and its coupled partner a quarter
// (a right press first makes the next click turn backward); a stage is solved when every wheel
// shows the stage's target colour. Each solved stage adds an arm and a wheel, from four wheels
// on, until the count passes the scene's "MaxWheels": then the game is won. Stages are generated
// (a random coupling and a scramble of "Complexity" backward turns); the rules live in
// WheelsRules, the hint's search in WheelsSolver.
//
// The wheel count reached is the progress integer instance + "TMinigameWheels2D" +
// "_LAST_WHEELS_NR" (default 4): a new launch replays the solved stages at once, without
// animation, and goes on with a fresh stage. The instance ("D" or "K") picks the background.
// Effects (arms, glows, sounds, lava, hint arrows) are in TMinigameWheels2DEffects.cpp, the hint
// and the tutorial in TMinigameWheels2DTutorial.cpp.
class TMinigameWheels2D : public MinigameBase
{
public:
    using OnExit = boost::function<void(int)>;

    static constexpr const char* kClassName = "TMinigameWheels2D";
    static constexpr const char* kStringTable = "properties\\localized\\Wheels2D.xml";
    static constexpr const char* kSceneFile = "properties\\SceneWheels2D.xml";
    static constexpr const char* kQuestionHints = "properties/QuestionHints/Wheels.xml";
    // The group the launching locations hold for the screen.
    static constexpr const char* kLauncherGroup = "WheelsMinigame2D";
    static constexpr float kExitDelay = 2.0f;
    static constexpr float kNextWheelDelay = 4.0f;
    static constexpr float kTimerSeconds = 3.0f;

    // `heldGroup`: a resource group the screen takes and waits for itself; empty when the
    // launching location holds the screen's group (the locations do).
    TMinigameWheels2D(ScreenHost* host, const std::string& instance, const std::string& heldGroup = "");
    ~TMinigameWheels2D() override;

    // The launcher's callbacks: the win (also a skip; SetOnWin of the base), and a leave before
    // it with the number of stages solved in this visit and the ones before.
    void SetOnExit(const OnExit& onExit) { mOnExit = onExit; }

    // --- the frame ---
    const char* GetClassName() const override { return kClassName; }
    // The base's leave (it writes the wheel count), every command cancelled, the looped sounds
    // stopped.
    void RemovedFromManager(Plox::WidgetManager* manager) override;
    // Every command cancelled, then the base's fade, unload and set-up.
    void Reload() override;
    // The HUD's end button: Finish (the location counts it as won; the statistics do not);
    // nothing while the screen leaves.
    void ResetGame() override;
    // The HUD's hint button: arrows circling the next wheels to click; false when the search
    // finds no move.
    bool IsHintAvailable() override;

    // --- play (the objects' handlers) ---
    // A left press on a wheel object: the wheel of the arm named by the path's last digit turns.
    void OnWheelClick(ActiveObject& object);
    // A right press on a wheel object: the next click turns backward.
    void OnWheelRightDown() { mbTurnForward = false; }
    // The reset object: a new scramble of the same coupling.
    void ResetStage();
    void ShowWheelGlow(int arm);
    void HideWheelGlow(int arm);

    // --- steps (public for the tests of one step) ---
    void TurnWheel(bool forward, int wheel, bool animate);
    void CompleteStage(bool instant, bool solved);
    void AddWheel(bool instant, bool solved);
    void ArrangeArms(bool instant, int arms);
    void EnableWheelButtons();
    void DisableWheelButtons();
    void PlaceWheelButtons();
    void TutorialStep(int step);
    void StartTimerAfterTutorial();

    // The shown angle of a transform: the value it was turned to (reading the rotation back
    // gives its negation).
    static float ShownAngle(const Plox::TTransform& transform);
    // "_root.Table.Arm<n>" and "_root.Table.Arm<n>.Wheel" for arm n (from 1).
    static std::string ArmPath(int arm);
    static std::string WheelPath(int arm);

    const WheelsRules& GetRules() const { return mRules; }
    int GetWheelCount() const { return mRules.GetWheelCount(); }
    int GetTarget() const { return mRules.GetTarget(); }
    const std::vector<int>& GetPositions() const { return mRules.GetPositions(); }
    const std::vector<int>& GetPartners() const { return mRules.GetPartners(); }
    int GetLastWheelsNr() const { return GetProgress(); }
    int GetMaxWheels() const { return miMaxWheels; }
    int GetComplexity() const { return miComplexity; }
    float GetRotationTime() const { return mfWheelsRotationTime; }
    float GetNextStageTime() const { return mfNextStageTime; }
    float GetResetTime() const { return mfResetTime; }
    std::uint32_t GetTargetColor() const { return mTargetColor; }
    bool IsTurnForward() const { return mbTurnForward; }
    const std::vector<boost::shared_ptr<ActiveObject>>& GetWheelButtons() const { return mWheelButtons; }
    const boost::shared_ptr<ActiveObject>& GetResetButton() const { return mResetButton; }
    // The wheels the last hint pointed at, in click order.
    const std::vector<int>& GetHintedWheels() const { return mHintedWheels; }
    // The wheels a hint would point at now, in click order (one to four of the solver's moves;
    // none when the search finds no move). Shows nothing and changes nothing.
    std::vector<int> NextWheelsToClick() const;

protected:
    void SetupScene() override;
    // The won flag, the finish sound and Exit 2 s later; the on-win callback waits for Exit.
    // Nothing once the screen leaves.
    void DoFinish(bool won) override;
    // The on-win callback when won, else the on-exit callback with the stages solved; then the
    // fade, the leave and, when won, the result and end reports (true only for a real win).
    void DoExit() override;

private:
    // --- set-up ---
    bool ReadSceneTuning();
    void SetUpBackground();
    void CreateWheelObjects();
    void SetUpHud();
    void UpdateTargetColor();

    // --- effects (TMinigameWheels2DEffects.cpp) ---
    void TurnWheelsToPositions(float time);
    void SpinWheels(float time);
    void RotateArm(int arm, bool instant, int arms);
    void ShowWheelSpawn(const std::string& wheelPath, bool instant);
    void StartDust(int arms);
    void StopDust();
    void UpdateGoodGlow(int wheel, bool animate);
    void UpdateGoodGlows(bool animate);
    void HideGoodGlows();
    void ShowHintArrow(int wheelNumber, int step);
    void LavaBlow(int n);
    void RestartFader(const std::string& path);
    void PlayLoop(const char* loop, const char* end, float time);
    boost::shared_ptr<Plox::TTransform> TransformAt(const std::string& path);

    WheelsRules mRules;
    // The game's "rand" draws of the coupling and the scramble.
    Plox::LcgRandom& mRandom;
    std::vector<boost::shared_ptr<ActiveObject>> mWheelButtons;
    boost::shared_ptr<ActiveObject> mResetButton;
    std::uint32_t mTargetColor = 0;
    bool mbTurnForward = true;
    bool mbStartSoundPlayed = false;
    int miMaxWheels = WheelsRules::kMinMaxWheels;
    float mfWheelsRotationTime = 0.0f;
    float mfNextStageTime = 0.0f;
    int miComplexity = 1;
    float mfResetTime = 0.0f;
    OnExit mOnExit;
    std::vector<int> mHintedWheels;
    bool mbGlowWarned = false;
};

// Puts TMinigameWheels2D into the screen factory under its class name, as locations D and K open
// it: the request's instance is "D" or "K", the finish gets true on a win (or skip), the leave
// runs when the screen is left before. The screen holds the group "WheelsMinigame2D" itself.
// Done once at start-up; tests that replaced the entry call it again.
bool RegisterWheelsMinigame();
