#pragma once

#include "framework/graphics/TRect.h"

namespace Plox
{

// The one mapping between the window's client pixels and the game's picture: the game
// rectangle is shown scaled into the window rectangle (where the display puts the picture,
// bars around it included). Clicks, the pointer the game draws, recorded demo positions
// and pointer warps all go through it, so they land where the picture shows the game.
struct WindowScaling
{
    TRect<int> mGame;
    TRect<int> mWindow;

    // Window to game coordinates; the product is formed before the division, which truncates
    // toward zero. An axis whose window size is 0 is left as it is.
    void ToGame(int& x, int& y) const;
    // Game to window coordinates, the inverse of ToGame: rounded away from zero, so that ToGame
    // gives the game position back wherever the window is at least as large as the game. An
    // axis whose game size is 0 is left as it is.
    void ToWindow(int& x, int& y) const;

    bool operator==(const WindowScaling&) const = default;
};

// Where a picture of `pictureWidth` x `pictureHeight` is shown in a window's client area of
// `clientWidth` x `clientHeight`: as large as fits with its shape kept, centred, black bars on
// the two sides left over. The picture's own size where the client is that size.
TRect<int> FitPictureInWindow(int pictureWidth, int pictureHeight, int clientWidth, int clientHeight);

} // namespace Plox
