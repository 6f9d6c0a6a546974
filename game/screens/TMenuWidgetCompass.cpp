// The hint compass: a used hint recharges for a minute, one recharge for every HUD of the
// process, shown by the lit segments of the compass, its glow and the gear wheels; and the hole
// particles that mark a spot.
#include "game/screens/TMenuWidget.h"

#include "framework/base/Format.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFaderInf.h"
#include "framework/scene/TTransModifer.h"
#include "game/core/CurrentHintTarget.h"
#include "game/core/GamesBase.h"

namespace
{
constexpr float kRechargeSeconds = 60.0f;
constexpr float kStep = 0.01f;
constexpr const char* kSegments = "_root.CompassIm.Load";

// Segment i of n stays lit while its share of the minute is still to be recharged.
bool SegmentLit(int i, int n, float recharge)
{
    return static_cast<float>(n - i) / static_cast<float>(n) <= recharge / kRechargeSeconds;
}
} // namespace

boost::shared_ptr<Plox::TFaderInf> TMenuWidget::FindFader(const std::string& path) const
{
    return mHudScene ? mHudScene->FindContentAs<Plox::TFaderInf>(path) : boost::shared_ptr<Plox::TFaderInf>();
}

void TMenuWidget::FadeClip(const std::string& path, bool in)
{
    if (const auto fader = FindFader(path))
    {
        fader->SetLoopForever(false);
        fader->SetFadeInDirection(in);
        fader->Restart();
    }
}

void TMenuWidget::OnHintClick()
{
    if (!mbHintReady || mOwner == nullptr || !mOwner->HasHint())
        return;
    PlaySound("SND_COMMON_HINT");
    SetHintRechargeTime(kRechargeSeconds);
    StartRechargeDisplay();
}

void TMenuWidget::StartRechargeDisplay()
{
    const float recharge = GetHintRechargeTime();
    SpinGears(1, recharge / kRechargeSeconds);
    if (const auto glow = FindFader("_root.Compass.Glow"))
        glow->FinishInDirection(glow->IsFadeInDirection());
    FadeClip("_root.HintRefFader", false);
    RestartParticle("_root.HintParticleB");
    const auto load = mHudScene ? mHudScene->GetClipAs(kSegments) : Scene::ClipPtr();
    const int n = load ? load->GetChildCount() : 0;
    for (int i = 0; i < n; ++i)
        if (SegmentLit(i, n, recharge))
            FadeClip(Plox::FormatText("%s.%d", kSegments, i + 1), true);
    mbHintReady = false;
}

void TMenuWidget::TickHint()
{
    float recharge = GetHintRechargeTime();
    if (recharge > 0.0f)
    {
        recharge -= kStep;
        SetHintRechargeTime(recharge);
        if (recharge <= 0.0f)
        {
            SetHintRechargeTime(0.0f);
            UpdateCompass();
        }
        else
        {
            // A hint used on another screen recharges here too.
            if (mbHintReady)
                StartRechargeDisplay();
            TickSegments(recharge);
        }
    }
    if (GetHintRechargeTime() <= 0.0f && !mbHintReady)
    {
        SetHintRechargeTime(0.0f);
        UpdateCompass();
    }
}

void TMenuWidget::TickSegments(float recharge)
{
    const auto load = mHudScene ? mHudScene->GetClipAs(kSegments) : Scene::ClipPtr();
    const int n = load ? load->GetChildCount() : 0;
    for (int i = 0; i < n; ++i)
    {
        Clip* segment = dynamic_cast<Clip*>(load->GetChild(i).get());
        if (segment == nullptr)
            continue;
        if (SegmentLit(i, n, recharge))
        {
            segment->SetVisible(true);
            continue;
        }
        // A segment whose share is recharged fades out once it has fully come in.
        const auto fader = boost::dynamic_pointer_cast<Plox::TFaderInf>(segment->GetContent());
        if (fader && fader->IsFadeInDirection() && fader->GetAlpha() >= fader->GetMaxAlpha())
        {
            fader->SetLoopForever(false);
            fader->SetFadeInDirection(false);
            fader->Restart();
        }
    }
}

void TMenuWidget::UpdateCompass()
{
    mbHintReady = true;
    if (!mHudScene)
        return;
    SetClipEnabled("_root.HintText", true);
    if (const auto glow = FindFader("_root.Compass.Glow"))
    {
        glow->SetLoopForever(true);
        glow->SetFadeInDirection(true);
        glow->Restart();
    }
    if (const auto compass = mHudScene->GetClipAs("_root.Compass"))
        if (!compass->GetModifier())
        {
            boost::shared_ptr<TWaver> waver(new TWaver);
            waver->fRotateScale = 20.0f;
            waver->fRotateSpeed = 0.5f;
            compass->SetModifier(waver);
        }
    FadeClip("_root.HintRefFader", true);
    FadeClip("_root.HintText", true);
    if (const auto text = mHudScene->GetClipAs("_root.HintText"))
    {
        text->SetScale(0.1f);
        if (mOwner != nullptr)
        {
            // The growth is the HUD's own display, not part of the screen's state: neither step
            // is saved (a state read back shows the compass again through the HUD's own load).
            mOwner->AddScaleController(text->GetTransform(), 5.0f, 0.2f, 0.0f, false);
            const boost::weak_ptr<Clip> grown = text;
            mOwner->AddScreenCommand(
                [grown]
                {
                    if (const auto clip = grown.lock())
                        clip->SetScale(1.0f);
                },
                0.0f, 0.2f, false);
        }
    }
    RestartParticle("_root.HintParticleA");
    const auto load = mHudScene->GetClipAs(kSegments);
    for (int i = 0; load && i < load->GetChildCount(); ++i)
        if (Clip* segment = dynamic_cast<Clip*>(load->GetChild(i).get()))
            segment->SetVisible(true);
}

void TMenuWidget::ResetHintState()
{
    SetHintRechargeTime(0.0f);
    CurrentHintTarget().Clear();
    UpdateCompass();
}

void TMenuWidget::OnHintUsed()
{
    PlaySound("SND_COMMON_HINT");
    SpinGears(1, 1.0f);
}

void TMenuWidget::ShowHoleParticles(float x, float y, bool on)
{
    if (!on)
    {
        SetParticleStopped("_root.HoleParticles.1", true);
        SetParticleStopped("_root.HoleParticles.2", true);
        return;
    }
    if (mOwner != nullptr)
        mOwner->PlaySoundNamedDelayed(0.1f, "SND_COMMON_HIGHLIGHT", 0, 1.0, false, -1.0f, false);
    if (const auto holes = mHudScene ? mHudScene->GetClipAs("_root.HoleParticles") : Scene::ClipPtr())
        holes->SetPosition(x, y);
    RestartParticle("_root.HoleParticles.1");
    RestartParticle("_root.HoleParticles.2");
}
