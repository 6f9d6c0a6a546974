#pragma once

#include "game/screens/cScreen.h"

// An overlay whose alpha rises from where it is to 1 when shown and falls to 0 when hidden; it
// stays visible until the fall ends.
class cFadingScreen : public cScreen
{
public:
    void Show() override;
    void Hide() override;
    void Update(float seconds) override;

    float GetAlpha() const { return mfAlpha; }
    void SetAlpha(float alpha) { mfAlpha = alpha; }
    // Alpha units per second, for both the rise and the fall.
    void SetFadeSpeed(float speed) { mfFadeSpeed = speed; }
    float GetFadeSpeed() const { return mfFadeSpeed; }
    bool IsFading() const { return mFade != Fade::None; }

protected:
    void RunFadeStep(float seconds);

    float mfAlpha = 1.0f;
    float mfFadeSpeed = 1.0f;

private:
    enum class Fade
    {
        None,
        In,
        Out
    };
    Fade mFade = Fade::None;
};
