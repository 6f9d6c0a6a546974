#pragma once

#include "framework/widgets/Widget.h"

// A stand-in for the main menu while the menu screen is not part of the program: a plain screen
// that ends the program when the window is closed.
class StandInMenu : public Plox::Widget
{
public:
    void Paint(Plox::Graphics* g) override;
    void OnKeyPressed(int /*virtualKey*/) override {}
};
