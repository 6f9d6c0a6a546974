#pragma once

#include "framework/widgets/ButtonListener.h"

#include <boost/shared_ptr.hpp>

namespace Plox
{

class Widget;

// The screen stack of an application: the game application keeps its screens
// here. The base's operations do nothing (pushing only releases the screen).
class ScreenManager : public ButtonListener
{
public:
    using ScreenPtr = boost::shared_ptr<Widget>;

    virtual void ReactivateTopScreen() {}
    virtual void PushScreen(ScreenPtr /*screen*/) {}
    virtual void RemoveScreen(ScreenPtr /*screen*/) {}
    virtual void PopScreen() {}
    virtual void RemoveScreenDeferred(ScreenPtr /*screen*/) {}
    virtual void PopScreenDeferred() {}
    virtual void PopToBottomScreen() {}
};

} // namespace Plox
