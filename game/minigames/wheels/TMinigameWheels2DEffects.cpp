// What the wheels screen shows of its rules: the wheels turned to their positions, the arms
// spread over the table as wheels are added, the good glows in the target colour, the hover
// glow, the dust and spawn effects, the sounds of turns and arm moves and the lava of "K".
#include "game/minigames/wheels/TMinigameWheels2D.h"

#include "framework/base/Format.h"
#include "framework/base/Log.h"
#include "framework/base/MTRand.h"
#include "framework/graphics/Color.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TTransform.h"
#include "framework/scene/cFaderControler2.h"

#include <boost/bind/bind.hpp>
#include <boost/weak_ptr.hpp>

namespace
{
constexpr float kGlowFadeTime = 1.0f;
// Slightly shorter than the fade, so the visibility switch lands 0.05 seconds before the fade runs
// out.
constexpr float kGlowSwitchDelay = 0.95f;
constexpr float kSpinStep = 0.1f;
constexpr float kHintArrowSpeed = 200.0f;
constexpr int kHintArrowTurns = 3;
constexpr const char* kHintArrowParticle = "PARTICLE_WHEELS2D_ARROW";

// Sets the image's visibility later, unless the image went with its scene.
void SetVisibleLater(TGameBaseWidget& screen, const boost::shared_ptr<Plox::TImageExRenderable>& image,
                     bool visible, float delay)
{
    // The queued command holds only a weak pointer, so a pending switch doesn't keep the image
    // alive once its scene is gone.
    const boost::weak_ptr<Plox::TImageExRenderable> weak = image;
    screen.AddCommand(
        [weak, visible]
        {
            if (const auto held = weak.lock())
                held->mSetVisible(visible);
        },
        delay);
}
} // namespace

// Flips the sign of the transform's rotation. TurnToPosition and ArmTurn both receive their
// current angle in this sense, so don't pass them GetRotationDegrees directly.
float TMinigameWheels2D::ShownAngle(const Plox::TTransform& transform)
{
    return -transform.GetRotationDegrees();
}

boost::shared_ptr<Plox::TTransform> TMinigameWheels2D::TransformAt(const std::string& path)
{
    return mScene != nullptr ? mScene->GetTransform(path) : boost::shared_ptr<Plox::TTransform>();
}

// The same time goes to the loop and to the delay of the end sound, so the end sound takes over
// where the loop's time runs out.
void TMinigameWheels2D::PlayLoop(const char* loop, const char* end, float time)
{
    PlaySoundNamed(loop, 0, 1.0, true, time, false);
    PlaySoundNamedDelayed(time, end, 0, 1.0, false, -1.0f, false);
}

void TMinigameWheels2D::RestartFader(const std::string& path)
{
    if (mScene == nullptr)
        return;
    if (const auto fader = mScene->FindContentAs<Plox::TFaderInf>(path))
    {
        // The direction is set before the restart, so the fade runs inwards whichever way it was
        // last set.
        fader->SetFadeInDirection(true);
        fader->Restart();
    }
}

// Measures each wheel's turn from the angle it shows now. There may be fewer stored positions than
// wheels, because the wheel count grows before the next scramble fills them, so the loop stops at
// the smaller number; wheels the scene lacks are skipped.
void TMinigameWheels2D::TurnWheelsToPositions(float time)
{
    const std::vector<int>& positions = mRules.GetPositions();
    const int count = std::min(mRules.GetWheelCount(), static_cast<int>(positions.size()));
    for (int i = 0; i < count; ++i)
    {
        const auto wheel = TransformAt(WheelPath(i + 1));
        if (!wheel)
            continue;
        const float turn = WheelsRules::TurnToPosition(ShownAngle(*wheel), positions[static_cast<std::size_t>(i)]);
        // A turn of 90 degrees over 0.5 seconds gives a speed of 180 degrees a second; the test
        // also keeps a zero time out of the division.
        if (time > 0.0f)
            AddRotationController(wheel, turn / time, time, 0.0f, false);
        else
            wheel->RotateDegrees(turn);
    }
}

void TMinigameWheels2D::SpinWheels(float time)
{
    // Each turn lasts half the time and the starts fill the other half, so the last turn ends
    // within the whole. With 1.5 seconds, turns of 0.75 seconds at 480 degrees a second start at
    // 0, 0.1 and so on up to 0.7.
    const float half = time * 0.5f;
    if (half <= 0.0f)
        return;
    const int count = std::min(mRules.GetWheelCount(), static_cast<int>(mRules.GetPositions().size()));
    for (int i = 0; i < count; ++i)
    {
        const auto wheel = TransformAt(WheelPath(i + 1));
        if (!wheel)
            continue;
        // Whole turns, each started a tenth of a second after the one before: the end angle stays.
        for (float start = 0.0f; start <= half; start += kSpinStep)
            AddRotationController(wheel, 360.0f / half, half, start, false);
    }
}

// Makes room for the arm numbered `arms`: the earlier arms turn towards their resting angles while
// the newest is set directly. The animated path queues the spawn for the end of the move and the
// button work just after it. The instant path returns early and calls neither PlaceWheelButtons
// nor TurnWheelsToPositions, leaving both to the caller.
void TMinigameWheels2D::ArrangeArms(bool instant, int arms)
{
    mRules.SetWheelCount(arms);
    DisableWheelButtons();
    // One fewer than the arms, because the newest arm is set in place without a turn and raises no
    // dust.
    if (!instant)
        StartDust(arms - 1);
    for (int arm = 1; arm < arms; ++arm)
        RotateArm(arm, instant, arms);
    if (const auto newest = TransformAt(ArmPath(arms)))
        newest->SetRotationDegrees(WheelsRules::NewArmAngle(arms));
    if (instant)
    {
        ShowWheelSpawn(WheelPath(arms), true);
        EnableWheelButtons();
        return;
    }
    PlayLoop("SOUND_WHEELS_MOVE_LOOP", "SOUND_WHEELS_MOVE_END", mfNextStageTime);
    AddCommand(boost::bind(&TMinigameWheels2D::ShowWheelSpawn, this, WheelPath(arms), false), mfNextStageTime);
    // The margin of 0.01 seconds lets the arm rotations finish first, so the buttons are placed
    // and enabled only after the arms have come to rest.
    const float settled = mfNextStageTime + 0.01f;
    AddCommand(boost::bind(&TMinigameWheels2D::PlaceWheelButtons, this), settled);
    AddCommand(boost::bind(&TMinigameWheels2D::EnableWheelButtons, this), settled);
    AddCommand(boost::bind(&TMinigameWheels2D::StopDust, this), settled);
    TurnWheelsToPositions(mfNextStageTime);
}

void TMinigameWheels2D::RotateArm(int arm, bool instant, int arms)
{
    const auto transform = TransformAt(ArmPath(arm));
    if (!transform)
        return;
    const float turn = WheelsRules::ArmTurn(ShownAngle(*transform), WheelsRules::ArmAngle(arm, arms));
    // A stage time of zero or less can't be divided into a speed, so the arm then jumps as in the
    // instant case.
    if (instant || mfNextStageTime <= 0.0f)
        transform->RotateDegrees(turn);
    else
        AddRotationController(transform, turn / mfNextStageTime, mfNextStageTime, 0.0f, false);
}

void TMinigameWheels2D::ShowWheelSpawn(const std::string& wheelPath, bool instant)
{
    RestartFader(wheelPath + ".WheelFader");
    if (instant)
        return;
    RestartParticle(wheelPath + ".CreateEffect");
    PlaySoundNamed("SOUND_WHEELS_WHEEL_SPAWN", 0, 1.0, false, -1.0f, false);
}

void TMinigameWheels2D::StartDust(int arms)
{
    for (int arm = 1; arm <= arms; ++arm)
        SetParticleStopped(WheelPath(arm) + ".Dust", false);
}

void TMinigameWheels2D::StopDust()
{
    // Runs up to the maximum instead of the current count, so it needn't know how many arms
    // StartDust set going.
    for (int arm = 1; arm <= miMaxWheels; ++arm)
        SetParticleStopped(WheelPath(arm) + ".Dust", true);
}

void TMinigameWheels2D::UpdateGoodGlow(int wheel, bool animate)
{
    const std::string path = WheelPath(wheel + 1) + ".GoodGlow";
    const auto image =
        mScene != nullptr ? mScene->FindContentAs<Plox::TImageExRenderable>(path) : nullptr;
    if (!image)
    {
        // A scene without the glow shows no target colour; once is enough to say so.
        if (!mbGlowWarned)
            WriteLog("TMinigameWheels2D: brak obrazka '%s'", path.c_str());
        mbGlowWarned = true;
        return;
    }
    const std::vector<int>& positions = mRules.GetPositions();
    // A wheel with no stored position yet counts as off instead of reading past the vector.
    const bool on = wheel < static_cast<int>(positions.size()) &&
                    positions[static_cast<std::size_t>(wheel)] == mRules.GetTarget();
    image->mUseTint = true;
    image->SetTintColor(Plox::Color(static_cast<int>(mTargetColor)));
    if (!animate)
    {
        image->mSetVisible(on);
        return;
    }
    // An appearing glow must be visible before its fade-in starts; a vanishing one stays visible
    // until the delayed switch, or its fade-out would not be seen.
    if (on)
        image->mSetVisible(true);
    AddFadeCommand(image->GetFader(), GetCommands(), on, kGlowFadeTime, 0.0f);
    SetVisibleLater(*this, image, on, kGlowSwitchDelay);
}

void TMinigameWheels2D::UpdateGoodGlows(bool animate)
{
    const int count = std::min(mRules.GetWheelCount(), static_cast<int>(mRules.GetPositions().size()));
    for (int i = 0; i < count; ++i)
        UpdateGoodGlow(i, animate);
}

void TMinigameWheels2D::HideGoodGlows()
{
    if (mScene == nullptr)
        return;
    for (int i = 0; i < mRules.GetWheelCount(); ++i)
    {
        const auto image = mScene->FindContentAs<Plox::TImageExRenderable>(WheelPath(i + 1) + ".GoodGlow");
        if (!image || !image->IsVisible())
            continue;
        // The fade-out starts from full strength even if an earlier fade left the glow half
        // transparent.
        image->GetFader()->SetAlpha(1.0f);
        AddFadeCommand(image->GetFader(), GetCommands(), false, kGlowFadeTime, 0.0f);
        SetVisibleLater(*this, image, false, kGlowSwitchDelay);
    }
}

void TMinigameWheels2D::ShowWheelGlow(int arm)
{
    SetClipEnabled(WheelPath(arm) + ".Glow", true);
}

void TMinigameWheels2D::HideWheelGlow(int arm)
{
    SetClipEnabled(WheelPath(arm) + ".Glow", false);
}

void TMinigameWheels2D::ShowHintArrow(int wheelNumber, int step)
{
    const auto wheel = TransformAt(WheelPath(wheelNumber));
    if (!wheel)
        return;
    const Plox::PloxVector2 at = wheel->GetAbsolutePosition();
    // The size grows by 13 a step, giving 26, 39, 52 and 65 for steps 1 to 4, so the circles tell
    // the order of the clicks.
    SpawnCirclingParticle(kHintArrowParticle, at.x, at.y, 13.0f * static_cast<float>(step) + 13.0f,
                          kHintArrowSpeed, kHintArrowTurns, false);
}

// Restarts blow n and queues itself again after a random wait, so one call keeps the blow going. A
// second call for the same n would add another chain beside the first.
void TMinigameWheels2D::LavaBlow(int n)
{
    RestartParticle(Plox::FormatText("_root.lava.LavaBlow_%d", n));
    AddCommand(boost::bind(&TMinigameWheels2D::LavaBlow, this, n), Plox::RandomFloat(3.0f) + 1.0f);
}
