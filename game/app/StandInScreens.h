#pragma once

#include "framework/widgets/Widget.h"

#include <functional>

// Stand-ins for the title cutscene and the main menu while those screens are not part of the
// program: the cutscene ends on its first update after it was started, and the menu is a plain
// screen that ends the program when the window is closed.
class StandInCutscene : public Plox::Widget
{
public:
    explicit StandInCutscene(std::function<void()> onFinished) : mOnFinished(std::move(onFinished)) {}
    void Start() { mStarted = true; }
    void TickDelta(float fraction) override;

private:
    std::function<void()> mOnFinished;
    bool mStarted = false;
    bool mFinished = false;
};

class StandInMenu : public Plox::Widget
{
public:
    void Paint(Plox::Graphics* g) override;
    void OnKeyPressed(int /*virtualKey*/) override {}
};
