#include "game/screens/FadeOutThen.h"

#include "game/core/TGameBaseWidget.h"

void FadeOutThen(TGameBaseWidget& screen, const boost::function<void()>& action)
{
    const float time = screen.FadeOut();
    const TGameBaseWidget::CommandPtr command = screen.AddCommand({}, time);
    command->AddOnFinish(action);
}
