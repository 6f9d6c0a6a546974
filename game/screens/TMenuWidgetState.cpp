// The HUD's part of a location state and its class export.
#include "game/screens/TMenuWidget.h"

#include "framework/archive/ExportKeyXml.h"
#include "framework/archive/SavedCallback.h"

#include <cstdint>

BOOST_CLASS_EXPORT_IMPLEMENT(TMenuWidget)

namespace
{
// Shared by every HUD: seconds until the hint compass is charged again.
float gHintRechargeTime = 0.0f;
} // namespace

float TMenuWidget::GetHintRechargeTime()
{
    return gHintRechargeTime;
}

void TMenuWidget::SetHintRechargeTime(float seconds)
{
    gHintRechargeTime = seconds;
}

// The mode (int32), the switching flag (one byte), the process-wide hint recharge time (float32)
// and, only while switching, the callback of the switch by its registered name.
void TMenuWidget::SaveState(Plox::BinaryOArchive& archive)
{
    archive << std::int32_t(miMode) << mbSwitching << gHintRechargeTime;
    if (mbSwitching)
        nsFunctionInfo::SaveFunctionByName(archive, mPendingSwitch);
}

// The saved switch is not replayed: the saved mode shows at once and the switch's callback runs
// at the next Tick.
void TMenuWidget::LoadState(Plox::BinaryIArchive& archive)
{
    ResetHintState();
    std::int32_t mode = 0;
    bool switching = false;
    float recharge = 0.0f;
    archive >> mode >> switching >> recharge;
    gHintRechargeTime = recharge;
    if (switching)
        nsFunctionInfo::LoadFunctionByName(archive, mDeferred);
    SetHudMode(mode);
    if (gHintRechargeTime > 0.0f)
        StartRechargeDisplay();
}
