/*
 * Ties an action to the end of a screen's fade; leaving a screen uses the same mechanism with a
 * pop as its action.
 */
#include "game/screens/FadeOutThen.h"

#include "game/core/TGameBaseWidget.h"
#include "game/screens/MenuHost.h"

void FadeOutThen(TGameBaseWidget& screen, const boost::function<void()>& action)
{
    const float time = screen.FadeOut();
    // The command does no work and lasts as long as the fade, so its finish marks the moment to
    // act.
    const TGameBaseWidget::CommandPtr command = screen.AddCommand({}, time);
    command->AddOnFinish(action);
}

void FadeOutThenLeave(TGameBaseWidget& screen, MenuHost* menuHost, const std::optional<int>& savedCursor)
{
    FadeOutThen(screen,
                [menuHost, &savedCursor]
                {
                    if (menuHost == nullptr)
                        return;
                    menuHost->PopScreenDeferred();
                    if (savedCursor)
                        menuHost->SelectCursor(*savedCursor);
                });
}
