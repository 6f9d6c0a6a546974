#pragma once

// The two ends of one showing of a minigame screen, each let through once: its finish (the
// launcher's win callback, the finish sound) and its leave (the fade-out, the statistics reports,
// the screen's removal or hand-over). A stage's posted win, the HUD's end button, its exit control
// and the screen's own buttons can each ask for them within the same second; only the first
// request of each kind counts, so a launcher never hears a win twice and a screen never leaves
// twice. Showing the screen again rearms both.
class MinigameEnding
{
public:
    // True for the first finish of the showing; false (and nothing to do) after it.
    bool BeginFinish() { return Take(mbFinished); }
    // True for the first leave of the showing; false (and nothing to do) after it.
    bool BeginLeave() { return Take(mbLeaving); }

    bool IsFinished() const { return mbFinished; }
    bool IsLeaving() const { return mbLeaving; }

    // A new showing: both ends are open again.
    void Rearm()
    {
        mbFinished = false;
        mbLeaving = false;
    }

private:
    static bool Take(bool& flag)
    {
        if (flag)
            return false;
        flag = true;
        return true;
    }

    bool mbFinished = false;
    bool mbLeaving = false;
};
