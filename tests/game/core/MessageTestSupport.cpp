#include "MessageTestSupport.h"

#include "game/core/Hint.h"
#include "game/core/MessageLayout.h"

namespace HintTest
{
void MessageFixture::SetUp()
{
    ScreenFixture::SetUp();
    SetHintFont(&font);
    factory.reset(new FakeOverlayFactory);
    SetOverlayFactory(factory);
    // The layout the application sets once its resources are loaded.
    GamesBase::SetMessageLayout(0.0f, -580.0f, 0.0f);
    MessageLayout().mfWrapWidth = 450.0f;
    screen = &PushMessageScreen();
    screen->PrepareOverlays(true);
    Update();
}

MessageScreen& MessageFixture::PushMessageScreen()
{
    MessageScreen& made = PushAs<MessageScreen>();
    // The screen shows at once: its black fade layer would take the clicks and hold trophies.
    made.ClearFade();
    return made;
}

int MessageFixture::Now() const
{
    return Plox::GameClock::Instance().GetTimeMs();
}

void MessageFixture::Click(int x, int y)
{
    host.manager.DispatchMouseDown(x, y, 1);
    host.manager.DispatchMouseUp(x, y, 1);
}
} // namespace HintTest
