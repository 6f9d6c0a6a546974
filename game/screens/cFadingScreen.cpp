#include "game/screens/cFadingScreen.h"

void cFadingScreen::Show()
{
    if (mbVisible)
        return;
    SetVisible(true);
    // The alpha rises from where it is: 0 after a completed fade-out.
    mFade = Fade::In;
}

void cFadingScreen::Hide()
{
    if (mbVisible)
        mFade = Fade::Out;
}

void cFadingScreen::Update(float seconds)
{
    RunFadeStep(seconds);
}

void cFadingScreen::RunFadeStep(float seconds)
{
    if (mFade == Fade::In)
    {
        mfAlpha += mfFadeSpeed * seconds;
        if (mfAlpha >= 1.0f)
        {
            mfAlpha = 1.0f;
            mFade = Fade::None;
        }
    }
    else if (mFade == Fade::Out)
    {
        mfAlpha -= mfFadeSpeed * seconds;
        if (mfAlpha <= 0.0f)
        {
            mfAlpha = 0.0f;
            mFade = Fade::None;
            SetVisible(false);
        }
    }
}
