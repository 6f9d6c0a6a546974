// The HUD's modes (0 inventory bar, 1 hidden-object bar, 2 minigame bar), the animated 2-second
// switch between them, the nested pauses of the minigame timer and the gear wheels.
#include "game/screens/TMenuWidget.h"

#include "framework/base/Format.h"
#include "framework/scene/Clip.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TTransModifer.h"
#include "game/core/GamesBase.h"

#include <algorithm>
#include <limits>

namespace
{
// Every mode clip and every transition clip (old letter, then new letter).
constexpr const char* kModeClips[] = {"_root.Progress", "_root.E",  "_root.S",  "_root.C",  "_root.I",
                                      "_root.RC",       "_root.EE", "_root.ES", "_root.SE", "_root.SS",
                                      "_root.SI",       "_root.EI", "_root.II", "_root.IS", "_root.IE"};

std::string LetterClip(char letter)
{
    return std::string("_root.") + letter;
}
} // namespace

char TMenuWidget::ModeLetter(int mode)
{
    switch (mode)
    {
    case 0:
        return 'I';
    case 1:
        return 'E';
    case 2:
        return 'S';
    default:
        return ' ';
    }
}

void TMenuWidget::HideModeClips()
{
    for (const char* path : kModeClips)
        SetClipEnabled(path, false);
}

void TMenuWidget::ShowModeClips()
{
    HideModeClips();
    SetClipEnabled(LetterClip(ModeLetter(miMode)), true);
}

void TMenuWidget::RestartClip(const std::string& path)
{
    if (!mHudScene)
        return;
    const auto clip = mHudScene->GetClipAs(path);
    if (!clip)
        return;
    if (auto* image = dynamic_cast<Plox::TImageExRenderable*>(clip->GetContent().get()))
    {
        image->mSetVisible(true);
        image->RestartAnimation();
    }
    clip->SetVisible(true);
}

void TMenuWidget::SetProgressEnabled(bool enabled)
{
    mbProgressEnabled = enabled;
}

void TMenuWidget::CancelPostedCommands()
{
    std::vector<boost::shared_ptr<TCommand>> posted;
    posted.swap(mPostedCommands);
    if (mOwner == nullptr)
        return;
    for (const auto& command : posted)
        mOwner->CancelScreenCommand(command);
}

void TMenuWidget::ReleaseSwitchPause()
{
    if (!mbSwitchHoldsPause)
        return;
    mbSwitchHoldsPause = false;
    ResumeTimer();
}

void TMenuWidget::CheckAbandonedSwitch()
{
    if (!mbSwitching || mOwner == nullptr)
        return;
    const auto end = mSwitchEnd.lock();
    const auto& pending = mOwner->GetScreenCommands();
    if (end && std::find(pending.begin(), pending.end(), end) != pending.end())
        return;
    // The switch's last step will never run: it ends here without its callback.
    mbSwitching = false;
    mPendingSwitch.clear();
    mPostedCommands.clear();
    ReleaseSwitchPause();
}

void TMenuWidget::SetHudMode(int mode)
{
    if (!mbProgressEnabled && mode == 2)
        return;
    mbSwitching = false;
    miMode = mode;
    mPendingSwitch.clear();
    ShowModeClips();
    CancelPostedCommands();
    // A switch cut short gives back the pause it took.
    ReleaseSwitchPause();
}

void TMenuWidget::PostSwitchStep(float delay, const Callback& step)
{
    if (mOwner == nullptr)
        return;
    const std::weak_ptr<int> life = mLife;
    // Not saved: a loaded state shows the saved mode at once and runs the switch's callback
    // (LoadState), so no step of the switch is left to do.
    mPostedCommands.push_back(mOwner->AddScreenCommand(
        [life, step]
        {
            if (!life.expired())
                step();
        },
        0.0f, delay, false));
}

void TMenuWidget::SwitchHudMode(int mode, const Callback& done)
{
    if (mode == miMode || (!mbProgressEnabled && mode == 2))
    {
        if (!mbProgressEnabled)
            SetHudMode(0);
        if (done)
            done();
        return;
    }
    if (mbSwitching)
    {
        if (done)
            done();
        SetHudMode(mode);
        return;
    }
    mPendingSwitch = done;
    mbSwitching = true;
    const char oldLetter = ModeLetter(miMode);
    const char newLetter = ModeLetter(mode);
    HideModeClips();
    SetClipEnabled(LetterClip(oldLetter), true);
    if (miMode != 0)
        RestartClip("_root.C");

    const std::string oldClip = LetterClip(oldLetter);
    const std::string newClip = LetterClip(newLetter);
    const std::string transition = std::string("_root.") + oldLetter + newLetter;
    PostSwitchStep(kSwitchHideTime, [this] { HideModeClips(); });
    PostSwitchStep(kSwitchHideTime, [this, oldClip] { SetClipEnabled(oldClip, false); });
    PostSwitchStep(kSwitchHideTime, [this, transition] { RestartClip(transition); });
    PostSwitchStep(kSwitchShowTime, [this] { HideModeClips(); });
    PostSwitchStep(kSwitchShowTime, [this, newClip] { SetClipEnabled(newClip, true); });
    if (mode != 0)
        PostSwitchStep(kSwitchShowTime, [this] { RestartClip("_root.RC"); });
    PostSwitchStep(kSwitchEndTime, [this] { EndSwitch(); });
    if (!mPostedCommands.empty())
        mSwitchEnd = mPostedCommands.back();

    PauseTimer();
    mbSwitchHoldsPause = true;
    miMode = mode;
    if (mode != 2)
        mTimer.StopCounting();
}

void TMenuWidget::EndSwitch()
{
    mbSwitching = false;
    // The steps of this switch; a switch the callback starts keeps its own.
    std::vector<boost::shared_ptr<TCommand>> finished;
    finished.swap(mPostedCommands);
    // Taken before the callback, so a mode change made by the callback cannot give it back twice.
    const bool heldPause = mbSwitchHoldsPause;
    mbSwitchHoldsPause = false;
    if (mPendingSwitch)
    {
        const Callback callback = mPendingSwitch;
        mPendingSwitch.clear();
        callback();
    }
    if (heldPause)
        ResumeTimer();
    // The end step is still running: what is left of the switch is cleared a little later (not
    // saved, as the steps: a loaded state holds none of them to clear).
    if (mOwner == nullptr)
        return;
    const std::weak_ptr<int> life = mLife;
    mOwner->AddScreenCommand(
        [this, life, finished]
        {
            if (life.expired())
                return;
            for (const auto& command : finished)
                mOwner->CancelScreenCommand(command);
        },
        0.0f, 0.05f, false);
}

void TMenuWidget::SpinGears(int pair, float strength)
{
    if (!mHudScene)
        return;
    for (int wheel = 1; wheel <= 2; ++wheel)
    {
        const auto clip = mHudScene->GetClipAs(Plox::FormatText("_root.Wheel%d_%d", pair, wheel));
        if (!clip)
            continue;
        if (auto* rotator = dynamic_cast<TRotator*>(clip->GetModifier().get()))
        {
            rotator->fRotationSpeed = (wheel == 1 ? 200.0f : -200.0f) * strength;
            rotator->fRotationDampingFact = 0.25f;
        }
    }
}
