// The trophy popup and the trophy (hat) button.
#include "game/screens/TMenuWidget.h"

void TMenuWidget::ShowTrophyInfo(const std::wstring& /*text*/) {}

void TMenuWidget::OnTrophyClick() {}

void TMenuWidget::OnTrophyCatcherDown() {}

void TMenuWidget::TickTrophyHold()
{
    if (mfTrophyHold > 0.0f)
        mfTrophyHold = mfTrophyHold - 0.01f > 0.0f ? mfTrophyHold - 0.01f : 0.0f;
}
