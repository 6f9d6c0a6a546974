// The hint and the tutorial of the wheels screen. The hint asks the solver for the clicks that
// bring every wheel to the target and circles the first one to four of them, one a second, with
// growing circles; the tutorial (until a profile has seen it) explains the launch, points at the
// first wheel and shows the reset.
#include "game/minigames/wheels/TMinigameWheels2D.h"

#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/PlayerProfile.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/minigames/wheels/WheelsSolver.h"

#include <boost/bind/bind.hpp>

std::vector<int> TMinigameWheels2D::NextWheelsToClick() const
{
    WheelsTables tables;
    tables.count = static_cast<std::uint8_t>(std::clamp(mRules.GetWheelCount(), 0, 255));
    tables.target = static_cast<std::uint8_t>(mRules.GetTarget());
    LoadWheelsCoupling(tables, mRules.GetPartners());
    const std::vector<std::uint8_t> moves = FindWheelsSolution(tables, mRules.GetPositions());
    const int arrows = WheelsRules::HintArrowCount(static_cast<int>(moves.size()));
    std::vector<int> wheels;
    for (int step = 1; step <= arrows && step <= static_cast<int>(moves.size()); ++step)
        wheels.push_back(moves[static_cast<std::size_t>(step - 1)]);
    return wheels;
}

bool TMinigameWheels2D::IsHintAvailable()
{
    mHintedWheels = NextWheelsToClick();
    if (mHintedWheels.empty())
        return false;
    for (std::size_t step = 1; step <= mHintedWheels.size(); ++step)
        AddCommand(boost::bind(&TMinigameWheels2D::ShowHintArrow, this, mHintedWheels[step - 1] + 1,
                               static_cast<int>(step)),
                   static_cast<float>(step - 1));
    PlaySoundNamed("SND_COMMON_HINT", 0, 1.0, false, -1.0f, false);
    return true;
}

void TMinigameWheels2D::TutorialStep(int step)
{
    if (IsGameCompleted(kClassName))
        return;
    const auto text = [this](const char* id)
    { return mHost != nullptr ? mHost->LookupText(id) : std::wstring(); };
    const auto next = [this](int to) -> Callback { return [this, to] { TutorialStep(to); }; };
    switch (step)
    {
    case 0:
        ShowPromptMessage(text("WHEELS2D_TUT_LAUNCH"), next(1), true, true);
        break;
    case 1:
        ShowTutorialMessage(text("WHEELS2D_TUT_MOVE_WHEEL"), Callback(), false);
        // A scene without the first wheel's object has nothing to point at: on to the reset.
        if (!mWheelButtons.empty() && mWheelButtons.front()->GetButton())
            PointAtObject(mWheelButtons.front()->GetButton(), next(2), 0);
        else
            TutorialStep(2);
        break;
    case 2:
        ShowTutorialMessageAt(text("WHEELS2D_TUT_RESET"), 512.0f, 365.0f, next(3), true, true);
        break;
    case 3:
        MarkGameCompleted(kClassName);
        StartTimerAfterTutorial();
        break;
    default:
        break;
    }
}

void TMinigameWheels2D::StartTimerAfterTutorial()
{
    if (mHud && IsGameCompleted(kClassName))
        mHud->BeginMinigameTimer(kTimerSeconds, Callback());
}
