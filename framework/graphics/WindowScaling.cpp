#include "framework/graphics/WindowScaling.h"

#include <cstdint>

namespace Plox
{

void WindowScaling::ToGame(int& x, int& y) const
{
    if (mWindow.mWidth != 0)
    {
        x = int((std::int64_t(x) - mWindow.mX) * mGame.mWidth / mWindow.mWidth + mGame.mX);
    }
    if (mWindow.mHeight != 0)
    {
        y = int((std::int64_t(y) - mWindow.mY) * mGame.mHeight / mWindow.mHeight + mGame.mY);
    }
}

void WindowScaling::ToWindow(int& x, int& y) const
{
    const auto scale = [](std::int64_t offset, int to, int from)
    {
        const std::int64_t product = offset * to;
        std::int64_t quotient = product / from;
        if (product % from != 0)
        {
            quotient += product > 0 ? 1 : -1;
        }
        return quotient;
    };
    if (mGame.mWidth != 0)
    {
        x = int(scale(std::int64_t(x) - mGame.mX, mWindow.mWidth, mGame.mWidth) + mWindow.mX);
    }
    if (mGame.mHeight != 0)
    {
        y = int(scale(std::int64_t(y) - mGame.mY, mWindow.mHeight, mGame.mHeight) + mWindow.mY);
    }
}

TRect<int> FitPictureInWindow(int pictureWidth, int pictureHeight, int clientWidth, int clientHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0 || clientWidth <= 0 || clientHeight <= 0)
    {
        return TRect<int>(0, 0, pictureWidth, pictureHeight);
    }
    // The side that limits the scale fills the client; the other keeps the picture's shape.
    const std::int64_t byWidth = std::int64_t(clientWidth) * pictureHeight;
    const std::int64_t byHeight = std::int64_t(clientHeight) * pictureWidth;
    if (byWidth <= byHeight)
    {
        const int height = int(byWidth / pictureWidth);
        return TRect<int>(0, (clientHeight - height) / 2, clientWidth, height);
    }
    const int width = int(byHeight / pictureHeight);
    return TRect<int>((clientWidth - width) / 2, 0, width, clientHeight);
}

} // namespace Plox
