// The hint compass with its process-wide recharge, and the hole particles.
#include "game/screens/TMenuWidget.h"

#include "game/core/CurrentHintTarget.h"

void TMenuWidget::OnHintClick() {}

void TMenuWidget::TickHint() {}

void TMenuWidget::StartRechargeDisplay()
{
    mbHintReady = false;
}

void TMenuWidget::ResetHintState()
{
    SetHintRechargeTime(0.0f);
    CurrentHintTarget().Clear();
    mbHintReady = true;
}

void TMenuWidget::OnHintUsed()
{
    PlaySound("SND_COMMON_HINT");
    SpinGears(1, 1.0f);
}

void TMenuWidget::ShowHoleParticles(float /*x*/, float /*y*/, bool /*on*/) {}
