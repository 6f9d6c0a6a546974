// Screen-saver mode: the window procedure first offers every message to this
// filter, which ends the program on the first sign of the user.
#include "framework/app/PloxAppBase.h"

namespace Plox
{

bool PloxAppBase::ScreenSaverMessageFilter(std::uint32_t window, std::uint32_t message, std::uint32_t wParam,
                                           std::uint32_t lParam, std::intptr_t& result)
{
    if (mSaverClosing)
    {
        return false;
    }
    if (!mSaverStarted)
    {
        // The pointer's place when the saver started: moves are counted from it.
        mSaverStarted = true;
        const MouseProbe probe = ProbeMouse();
        mSaverMouse = TPoint<int>{probe.x, probe.y};
    }
    switch (message)
    {
    case InputMessage::ActivateApp:
        if (wParam != 0)
        {
            return false;
        }
        break;
    case InputMessage::Close:
    case InputMessage::KeyDown:
    case InputMessage::SysKeyDown:
    case InputMessage::LButtonDown:
    case InputMessage::RButtonDown:
    case InputMessage::MButtonDown:
        break;
    case InputMessage::MouseMove:
    {
        const TPoint<int> position{PointX(lParam), PointY(lParam)};
        if (position != mSaverMouse)
        {
            ++mSaverMoves;
            mSaverMouse = position;
        }
        if (mSaverMoves < 4)
        {
            result = 0;
            return true;
        }
        break;
    }
    default:
        return false;
    }
    // The user is back: close the saver.
    if (window != kMainWindow)
    {
        return false;
    }
    mSaverClosing = true;
    MainWindowProc(kMainWindow, InputMessage::Close, 0, 0);
    return false;
}

} // namespace Plox
