// The gate hall H3: the first click on the gate starts the search for sixteen gems; the gem set
// put on the gate opens the masks and wakes three keyholes, three keys unlock it and show the
// exit; the paintings are an observation, H3Trace the trace; the unlocked gate ends the location
// with cutscene 6 and the hand-over to location I.

#include "game/locations/H/TLocationH.h"

#include "framework/base/Log.h"
#include "framework/base/StringHelpers.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ScreenHost.h"
#include "game/locations/H/TLocationHTables.h"
#include "game/screens/Cutscene.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>

namespace
{
// The gem frame slides up at this speed for this time once the last key is in.
constexpr float kGemFrameSpeed = -35.0f;
constexpr float kGemFrameTime = 5.0f;
// The masks' fader starts its cycle this long after the gems went in.
constexpr float kMasksDelay = 0.5f;
// The gate's hover cursor once it opens nothing more by a click.
constexpr int kPlainCursor = 0;
} // namespace

// --- the gate ---

void TLocationH::mGateClick(ActiveObject& /*object*/)
{
    if (!mbGemSearchStarted)
        StartGemSearch();
    if (miKeysLeft >= 1)
        return;
    if (mbTraceFound)
    {
        mFinalAction();
        return;
    }
    if (mpH3Trace)
        RevealH3Trace(*mpH3Trace, true);
    else
        mbTraceFound = true;
    // The location ends when the player has read the trace's message; without a message it ends
    // at once, so the gate never stays dead.
    if (IsMessageShowing())
        mOnMessageClosed = boost::bind(&TLocationH::mFinalAction, this);
    else
        mFinalAction();
}

void TLocationH::StartGemSearch()
{
    for (boost::shared_ptr<Item>& gem : mpGems)
    {
        if (!gem)
            continue;
        gem->mbPickable = true;
        gem->mwsHint.clear();
        gem->mColor = Plox::Color(255, 255, 255, 255);
        gem.reset();
    }
    CancelHeldItem();
    mbGemSearchStarted = true;
    if (mpSmallKey && mpSmallKey->GetState() == 0)
        mpSmallKey->mbPickable = false;
    if (mpGate && mpGate->GetButton())
        mpGate->GetButton()->SetHoverCursor(kPlainCursor);
    if (mpGemList)
    {
        mpGemList->Start();
        mpGemList->mSetActive(false);
    }
    if (mInventory)
        mInventory->mSetActive(false);
    SwitchHud(1, GemListOn());
}

eUseResult TLocationH::mGateTest(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    if (!item)
        return eUseIgnored;
    if (item->msName == "Gems" && meGateStage == eGateSealed)
    {
        item.reset();
        if (mpGate)
            mpGate->mwsHint = TextOf(mSubGameH3, "NeedKeys");
        InsertGems();
        PlayEffect("SND_MH_JEWEL_INSERT");
        return eUseSuccess;
    }
    const std::string& type = item->msType;
    if (type == "SmallKey")
    {
        ShowText(TextOf(mSubGameH3, "H3DefaultWarning"));
        return eUseFailure;
    }
    if (type == "Key")
    {
        if (meGateStage == eGateSealed)
        {
            ShowText(TextOf(mSubGameH3, "UselessKey"));
            return eUseFailure;
        }
        if (meGateStage == eGateGemsInserted)
            for (int i = 0; i < kKeyholeCount; ++i)
                if (!mbKeyInserted[i] && mpGateKeyholes[i])
                    return KeyholeUseTest(item, *mpGateKeyholes[i], i);
        return eUseFailure;
    }
    if (type == "Machete" && meGateStage != eGateUnlocked)
    {
        ShowText(TextOf(mSubGameH3, "GateWarning1"));
        return eUseFailure;
    }
    return eUseIgnored;
}

void TLocationH::InsertGems()
{
    if (meGateStage != eGateSealed)
        return;
    SetNodeVisible(mActiveSubGame != nullptr ? mActiveSubGame->mScene.get() : nullptr, "_root.Gate", false);
    ScheduleFaderReset("_root.Masks", kMasksDelay, 0.0f, false);
    meGateStage = eGateGemsInserted;
    miKeysLeft = kKeyholeCount;
    ShowText(TextOf(mSubGameH3, "KeysGate"));
    float x = 0.0f;
    float y = 0.0f;
    GetClipPosition("_root.MasksParticles", x, y);
    const std::string particle = Plox::WideToNarrow(TextOf(mSubGameH3, "MaskParticle"));
    if (!particle.empty())
    {
        SpawnParticle(particle, x + 15.0f, y + 30.0f, true);
        SpawnParticle(particle, x + 60.0f, y + 30.0f, true);
        SpawnParticle(particle, x + 38.0f, y + 105.0f, true);
    }
    for (const boost::shared_ptr<ActiveObject>& keyhole : mpGateKeyholes)
        if (keyhole)
            keyhole->mSetActive(true);
}

// --- the keyholes ---

eUseResult TLocationH::mGateKeyTest1(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    return KeyholeUseTest(item, object, 0);
}

eUseResult TLocationH::mGateKeyTest2(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    return KeyholeUseTest(item, object, 1);
}

eUseResult TLocationH::mGateKeyTest3(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    return KeyholeUseTest(item, object, 2);
}

eUseResult TLocationH::KeyholeUseTest(boost::shared_ptr<Item>& item, ActiveObject& keyhole, int index)
{
    if (!item || item->msType != "Key")
        return eUseIgnored;
    // Outside stage 1 (only a damaged state gets here) nothing happens, so nothing scores.
    if (meGateStage != eGateGemsInserted || mbKeyInserted[index])
        return eUseIgnored;
    PlayEffect("SND_MH_KEY_ON_PLACE");
    item.reset();
    miKeysLeft -= 1;
    if (miKeysLeft < 1)
    {
        if (mpGate)
            mpGate->mwsHint.clear();
        ShowText(TextOf(mSubGameH3, "GateUnlocked"));
        meGateStage = eGateUnlocked;
        const boost::shared_ptr<Clip> frame =
            mActiveSubGame != nullptr && mActiveSubGame->mScene ? mActiveSubGame->mScene->GetClipAs("_root.GateGems")
                                                                : nullptr;
        if (frame)
        {
            AddMoveController(frame->GetTransform(), 0.0f, kGemFrameSpeed, kGemFrameTime, 0.0f, true);
            PlaySoundNamed("SOUND_GATE_MOVE", 0, 1.0, true, kGemFrameTime, false);
            if (mpArrowI)
                mpArrowI->Enable(true);
        }
    }
    SetNodeVisible(mSubGameH3.mScene.get(), "_root.GateGems.Hole" + std::to_string(index + 1), true);
    mbKeyInserted[index] = true;
    keyhole.mSetActive(false);
    return eUseSuccess;
}

// --- the gem search's end ---

void TLocationH::mOnHiddenCompleted()
{
    mbGemSearchDone = true;
    ShowText(TextOf(mSubGameH3, "AllGems"));
    SwitchHud(0, boost::bind(&TLocationH::mSpawnItemsAfterHO, this));
    if (mpSmallKey)
        mpSmallKey->mbPickable = true;
}

void TLocationH::mSpawnItemsAfterHO()
{
    if (mInventory)
        mInventory->mSetActive(true);
    sSubGame* current = mActiveSubGame;
    SwitchSubScene(&mSubGameH3);
    const boost::shared_ptr<Item> held = mHeldItem;
    mHeldItem.reset();
    CreatePlacedItem(H::kGemSet.name, H::kGemSet.type, H::kGemSet.record, 512, 384, true);
    mHeldItem = held;
    SwitchSubScene(current);
}

// --- the paintings and the trace ---

void TLocationH::mH3Observation2(ActiveObject& object)
{
    object.mOnClick.clear();
    if (mbPaintingObserved)
        return;
    const Plox::PloxVector2 at = PositionOf(object);
    RevealObservable(at.x, at.y, "H3", "H_Observation2", StringText("H_NOTE_OBS_2"), SceneText("Observation2"), 0.2f);
    mbPaintingObserved = true;
}

void TLocationH::mH3Trace(ActiveObject& object)
{
    RevealH3Trace(object, false);
}

void TLocationH::RevealH3Trace(ActiveObject& object, bool silent)
{
    if (mbTraceFound)
        return;
    object.mOnClick.clear();
    mbTraceFound = true;
    const Plox::PloxVector2 at = PositionOf(object);
    RevealTrace(at.x, at.y, "H3", "H_SignHint0", StringText("H_NOTE_TRACE_1"), SceneText("Trace1Hint"), 0.2f, silent);
}

// --- the end of the location ---

void TLocationH::mFinalAction()
{
    if (mbLeaving)
        return;
    mbLeaving = true;
    StopAllSounds(false);
    PlayEffect("SND_COMMON_NEXT_LOCATION");
    const float fade = FadeOut();
    const CommandPtr command = AddCommand(TCommand::Action(), fade);
    command->AddOnFinish(boost::bind(&TLocationH::mShowCutsceneOnEnd, this));
}

void TLocationH::mShowCutsceneOnEnd()
{
    AddNotebookNoteFromTexts("CUTSCENE6_TEXT", "H1");
    mpCutscene = PlayCutscene(kCutsceneFile);
    if (mpCutscene)
        mpCutscene->SetFinishCallback(boost::bind(&TLocationH::mGoNextScene, this));
    else
        mGoNextScene();
}

void TLocationH::mGoNextScene()
{
    const boost::shared_ptr<GamesBase> next = ConstructLocation(kNextLocation, mHost);
    if (mpCutscene && mHost != nullptr)
        mHost->RemoveScreenDeferred(mpCutscene.get());
    if (!next)
    {
        // Without the next location the player stays here rather than on a black screen.
        WriteLog("Brak lokacji '%s' - zostaję w %s", kNextLocation, GetClassName());
        mbLeaving = false;
        FadeIn();
        return;
    }
    const CommandPtr command = AddCommand(TCommand::Action(), 0.0f);
    SetActiveSubGame(nullptr);
    ScheduleHandOverAfter(command, next);
}
