#pragma once

#include "HintTestSupport.h"
#include "ScreenTestSupport.h"

namespace HintTest
{
// A test screen that counts the closings of its message boxes.
class MessageScreen : public ScreenTest::TestScreen
{
public:
    using TestScreen::TestScreen;
    void OnMessageClosed() override { ++messagesClosed; }
    using GamesBase::mMessageBoxCatcher;
    using GamesBase::mMessageCatcher;
    using GamesBase::mPointingBlocker;
    using GamesBase::mRevealBlocker;
    using GamesBase::mTutorialCatcher;

    int messagesClosed = 0;
};

// A screen fixture with the hint font, the overlay factory and a message screen whose scene is
// set up (its catchers exist).
class MessageFixture : public ScreenTest::ScreenFixture
{
protected:
    void SetUp() override;
    MessageScreen& PushMessageScreen();
    // The time the game clock has run, in ms.
    int Now() const;
    // A left click (down and up) through the widget manager.
    void Click(int x, int y);

    GlyphFont font;
    boost::shared_ptr<FakeOverlayFactory> factory;
    MessageScreen* screen = nullptr;
};
} // namespace HintTest
