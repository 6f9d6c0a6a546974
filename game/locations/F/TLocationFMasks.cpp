// The masks of F1: each turns half a turn; the pattern they form (mask 1 = 4, mask 2 = 2,
// mask 3 = 1) slides the three stairs in or out, and patterns 2 and 7 slide the chest out once.
// The rusty third mask turns only once oiled.

#include "game/locations/F/TLocationF.h"

#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFaderInf.h"
#include "game/core/ActiveObject.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/locations/F/TLocationFTables.h"

#include <boost/bind/bind.hpp>

namespace
{
// A mask turns half a turn in this time.
constexpr float kMaskTurnTime = 2.0f;
constexpr float kMaskTurnSpeed = 90.0f;
// The stairs slide for this time, stairs 1 to 3 at these speeds.
constexpr float kStairsTime = 2.0f;
constexpr float kStairsSpeed[3] = {40.0f, 30.0f, 20.0f};
// The chest slides out at this speed for this time, and is usable a moment after it starts.
constexpr float kChestTime = 2.0f;
constexpr float kChestVx = -40.0f;
constexpr float kChestVy = -5.0f;
constexpr float kChestUsableDelay = 1.0f;

bool IsNamed(const boost::shared_ptr<Item>& item, const char* name)
{
    return item && item->msName == name;
}
} // namespace

// --- turning ---

void TLocationF::mF1MaskClick1(ActiveObject& /*object*/)
{
    TurnMask(0);
}

void TLocationF::mF1MaskClick2(ActiveObject& /*object*/)
{
    TurnMask(1);
}

void TLocationF::mF1MaskClick3(ActiveObject& /*object*/)
{
    if (!mbMaskOiled)
    {
        PlayEffect("SND_MF_RUSTY_MASK");
        return;
    }
    TurnMask(2);
}

void TLocationF::TurnMask(int n)
{
    if (n < 0 || n >= kMaskCount || mbMaskTurning[n])
        return;
    const std::string path = "_root.Mask" + std::to_string(n + 1);
    const boost::shared_ptr<Clip> mask = mSubGameF1.mScene ? mSubGameF1.mScene->GetClipAs(path) : nullptr;
    if (mask)
    {
        AddRotationController(mask->GetTransform(), kMaskTurnSpeed, kMaskTurnTime, 0.0f, true);
        miMaskState[n] = 1 - miMaskState[n];
        mbMaskTurning[n] = true;
        AddScreenCommand(boost::bind(&TLocationF::mF1SetMaskRotating, this, false, n), 0.0f, kMaskTurnTime);
        UpdatePattern();
    }
    else
        WriteLog("TLocationF: brak klipu '%s'", path.c_str());
    PlayEffect("SND_MF_MASK_ROTATE");
}

void TLocationF::mF1SetMaskRotating(bool value, int n)
{
    if (n >= 0 && n < kMaskCount)
        mbMaskTurning[n] = value;
}

// --- the pattern ---

void TLocationF::UpdatePattern()
{
    miPattern = miMaskState[0] * 4 + miMaskState[1] * 2 + miMaskState[2];
    const F::PatternStairs& row = F::kPatternStairs[miPattern & 7];
    SetStairs(row.out);
    if (row.slidesChest && !mbChestSlid)
        SlideChest();
    UpdatePatternHints();
}

void TLocationF::UpdatePatternHints()
{
    for (const boost::shared_ptr<PatternHint>& hint : mpPatternHints)
        if (hint)
            hint->Update();
}

void TLocationF::SetStairs(const bool (&wanted)[kStairsCount])
{
    for (int i = 0; i < kStairsCount; ++i)
    {
        if (wanted[i] == mbStairsOut[i])
            continue;
        if (i == 0)
        {
            SetStairsShadow(wanted[i]);
            if (!mbMinigameWon[0] && mpLockerPointers[0])
                mpLockerPointers[0]->mMinigamePointerEnable(wanted[i]);
        }
        if (i == 2 && !mbMinigameWon[1] && mpLockerPointers[1])
            mpLockerPointers[1]->mMinigamePointerEnable(wanted[i]);
        PlayEffect("SND_MF_STAIRS_MOVE");
        // The stairs' clips are part of the chamber; a scene without one is logged and that
        // stairs' slide skipped, the state still follows the masks.
        const float speed = wanted[i] ? kStairsSpeed[i] : -kStairsSpeed[i];
        MoveClip("_root.Stairs" + std::to_string(i + 1), speed, 0.0f, kStairsTime);
        if (mpStairs[i])
            mpStairs[i]->mSetActive(wanted[i]);
        mbStairsOut[i] = wanted[i];
        if (i == 0)
            UpdateSilverKeyPickable();
    }
}

void TLocationF::UpdateSilverKeyPickable()
{
    if (mpSilverKey)
        mpSilverKey->mbPickable = mbStairsOut[0];
}

void TLocationF::SetStairsShadow(bool comingOut)
{
    const boost::shared_ptr<Plox::TFaderInf> fader =
        mSubGameF1.mScene ? mSubGameF1.mScene->FindContentAs<Plox::TFaderInf>("_root.StairsShadow") : nullptr;
    if (!fader)
        return;
    fader->SetLoopForever(false);
    fader->SetRepeatCount(0);
    fader->SetFinished(false);
    // The shadow shows while the stairs are in.
    fader->SetFadeInDirection(!comingOut);
    fader->Restart();
}

void TLocationF::SlideChest()
{
    MoveClip("_root.Chest1", kChestVx, kChestVy, kChestTime);
    for (const char* particle : {"_root.ChestPar1", "_root.ChestPar2"})
    {
        RestartParticle(particle);
        SetParticleStoppedDelayed(particle, kChestTime, true);
    }
    ScheduleFaderReset("_root.Chest1", kChestTime, 0.0f, false);
    ScheduleFaderReset("_root.Chest2", kChestTime, 0.0f, false);
    PlayEffect("SND_MF_CHEST_SLIDE");
    ResetFader("_root.EyesGlow1", 0.0f, true);
    AddScreenCommand(boost::bind(&TLocationF::mF1SetProperChest, this), 0.0f, kChestUsableDelay);
    mbChestSlid = true;
}

void TLocationF::mF1SetProperChest()
{
    if (mpChest)
        mpChest->mSetActive(true);
}

// --- items on the masks ---

eUseResult TLocationF::MaskUse(boost::shared_ptr<Item>& item)
{
    if (ShowReactionIfNamed(item, "GoldKeyA", "GoldKeyAMaskWarning", false) ||
        ShowReactionIfNamed(item, "GoldKeyB", "GoldKeyBMaskWarning", false) ||
        ShowReactionIfNamed(item, "Machete", "MacheteMaskWarning", false))
        return eUseFailure;
    return eUseIgnored;
}

eUseResult TLocationF::mF1MaskUse1(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    if (ShowReactionIfNamed(item, "Oil", "OilMaskWarning", false))
        return eUseFailure;
    return MaskUse(item);
}

eUseResult TLocationF::mF1MaskUse2(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    return mF1MaskUse1(object, item);
}

eUseResult TLocationF::mF1MaskUse3(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (IsNamed(item, "Oil"))
    {
        item.reset();
        mbMaskOiled = true;
        ShowSceneMessage("OiledHint");
        object.mwsHint.clear();
        PlayEffect("SND_MF_OIL_MASK");
        return eUseSuccess;
    }
    return MaskUse(item);
}

eUseResult TLocationF::mF1StairsUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return ShowReactionIfNamed(item, "Machete", "MacheteStairsWarning", false) ? eUseFailure : eUseIgnored;
}
