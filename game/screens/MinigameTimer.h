#pragma once

// The minigame bar's timer: the bar first fills up to its target at 0.01 per update, then
// counts down from there to 0 over the total time (a minute), one step per update. Pauses nest;
// the countdown and the time left stand still while any is held. "now" is the game clock in
// seconds.
class MinigameTimer
{
public:
    static constexpr float kTotalSeconds = 60.0f;
    static constexpr float kStep = 0.01f;

    // Starts filling to the bar's current value (the whole bar when it is empty) and restarts
    // the minute.
    void BeginFill();
    // Fills the whole bar again and counts the minute from there.
    void RestartFill();
    // True while a full minute is running on a full bar (a second begin changes nothing).
    bool IsFullAndRunning() const { return mfTotalTime == kTotalSeconds && mfProgress == 1.0f; }
    enum class StepResult
    {
        Idle,   // neither filling nor counting: the bar stays as it is
        Moved,  // the bar filled or counted one step
        TimeUp, // the last step of the countdown: the bar is empty
    };
    // One update.
    StepResult Step(float now);
    // The countdown stops (a mode other than the minigame bar was chosen).
    void StopCounting() { mbCounting = false; }

    // Each answers the new nesting depth; a resume without a pause changes nothing.
    int Pause(float now);
    int Resume(float now);
    bool IsPaused() const { return miPauseCount > 0; }
    int GetPauseCount() const { return miPauseCount; }
    // Seconds of the minute not yet used, never below 0; constant while paused.
    float GetTimeLeft(float now) const;

    bool IsFilling() const { return mbFilling; }
    bool IsCounting() const { return mbCounting; }
    float GetProgress() const { return mfProgress; }
    void SetProgress(float progress) { mfProgress = progress; }
    float GetFillTarget() const { return mfFillTarget; }
    float GetTotalTime() const { return mfTotalTime; }

private:
    float mfProgress = 0.0f;
    float mfElapsedAtPause = 0.0f;
    float mfTotalTime = 0.0f;
    float mfFillTarget = 0.0f;
    float mfStartTime = 0.0f;
    int miPauseCount = 0;
    bool mbFilling = false;
    bool mbCounting = false;
};
