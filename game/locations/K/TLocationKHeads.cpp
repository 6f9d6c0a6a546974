// Location K's third hall and what its two inner halls share: the wheels minigame on the K3
// altar, the cat eyes, the turning of the statue heads, the K3 balloon, the gate and head
// observations, the machete's warnings, the end of the halls' cutscene and the return from a
// minigame.

#include "game/locations/K/TLocationK.h"

#include "framework/base/Log.h"
#include "framework/scene/Scene.h"
#include "framework/scene/pfxParticleSystem.h"
#include "game/core/ActiveObject.h"
#include "game/core/Inventory.h"
#include "game/core/MinigamePointer.h"
#include "game/core/NotebookInfo.h"
#include "game/core/ProfileHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/core/TakeUseHints.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/minigames/wheels/TMinigameWheels2D.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>

namespace
{
constexpr const char* kWheelsInstance = "K";
// The heads turn for 2 s at the scene's "Rotation" degrees per second (30 without it).
constexpr float kDefaultRotation = 30.0f;
// At the default 30 degrees per second the heads turn through 60 degrees.
constexpr float kRotationTime = 2.0f;
constexpr float kBalloonTime = 4.0f;
// The minigame layout of the HUD, and the location's.
constexpr int kHudMinigameMode = 2;
constexpr int kHudLocationMode = 0;
} // namespace

// --- the wheels game ---

void TLocationK::mK3AltarClick(ActiveObject& /*altar*/)
{
    // mKRotateHeads sets this flag, so the altar stops offering the game once it has been won.
    if (!mbHeadsRotated)
        mK3LaunchWheelsgame();
}

void TLocationK::mK3LaunchWheelsgame()
{
    // Built on the first click and then reused, so the callbacks below are attached once. If
    // building fails the pointer stays empty and the next click tries again.
    if (!mpWheelsGame)
    {
        MinigameRequest request;
        request.instance = kWheelsInstance;
        request.onFinish = [this](bool won)
        {
            if (won)
                mK3WheelsGameWon();
        };
        mpWheelsGame = ConstructMinigame(TMinigameWheels2D::kClassName, mHost, request);
        if (!mpWheelsGame)
        {
            WriteLog("TLocationK: brak minigry '%s'", TMinigameWheels2D::kClassName);
            return;
        }
        // The exit callback, which reports partial progress, exists only on this class, hence the
        // cast; the win arrives through the request's onFinish.
        if (auto* wheels = dynamic_cast<TMinigameWheels2D*>(mpWheelsGame.get()))
            wheels->SetOnExit(boost::bind(&TLocationK::mK3WheelsGameExit, this, boost::placeholders::_1));
        mpWheelsGame->SetOnRemoved(boost::bind(&TLocationK::mKReturnFromMinigame, this));
    }
    // K keeps its looped sounds (the lava) playing under the game.
    LaunchMinigame(*this, mpWheelsGame);
}

// Resets the faders of all three pairs of cat eyes whatever earlier exits had done, then turns the
// heads. That turning sets mbHeadsRotated, the flag that makes a fire essence on K2's altar hit
// the target.
void TLocationK::mK3WheelsGameWon()
{
    for (const char* eyes : {"_root.CatEyes2", "_root.CatEyes3", "_root.CatEyes4"})
        ResetFader(eyes, 0.0f, false);
    mKRotateHeads();
    if (mpK3AltarHint)
        mpK3AltarHint->SetCount(0);
    if (mpK3AltarGamePtr)
        mpK3AltarGamePtr->mMinigamePointerEnable(false);
    mbWheelsGameWon = true;
    // An essence taken before the win may still be out, so its hint is dropped here too.
    if (mbEssenceTaken && mpEssenceHint[0])
        mpEssenceHint[0]->SetCount(0);
}

// Handles as many cat eyes as the progress reached, counting from the end of the list. Progress 1
// starts at index 2 and takes only CatEyes2; progress 2 starts at index 1 and takes CatEyes3 and
// CatEyes2; 3 takes them all.
void TLocationK::mK3WheelsGameExit(int progress)
{
    static const char* const kEyes[] = {"_root.CatEyes4", "_root.CatEyes3", "_root.CatEyes2"};
    // Keeps the starting index between 0 and 2; a progress of 0 changes nothing.
    if (progress < 1 || progress > 3)
        return;
    for (int i = 3 - progress; i < 3; ++i)
        ResetFader(kEyes[i], 0.0f, false);
}

// Shared by the wheels game and both door games as their removal callback. The inventory is
// switched off first and comes back only when the HUD has finished changing to the location's
// layout.
void TLocationK::mKReturnFromMinigame()
{
    if (mInventory)
        mInventory->mSetActive(false);
    // Puts the HUD in the minigame layout first, so the switch below has a layout to change from.
    if (mHud)
        mHud->SetHudMode(kHudMinigameMode);
    if (mHud && mInventory)
        mHud->SwitchHudMode(kHudLocationMode, boost::bind(&Inventory::mSetActive, mInventory, true));
    else if (mInventory)
        mInventory->mSetActive(true);
}

// --- the heads ---

void TLocationK::mKRotateHeads()
{
    Scene* k2 = mSubGameK2.mScene.get();
    Scene* k3 = mSubGameK3.mScene.get();
    // Stays at the default when K2's scene is missing, so K3's head can still be given its turn.
    float rotation = kDefaultRotation;
    if (k2 != nullptr)
        k2->GetFloatVar("Rotation", rotation, kDefaultRotation);
    ResetFaderIn("_root.HeadR1", k2, 0.0f, false);
    ResetFaderIn("_root.HeadR2", k2, 0.0f, false);
    if (k2 != nullptr)
        if (const boost::shared_ptr<Clip> head = k2->GetClipAs("_root.HeadL1"))
            AddRotationController(head, rotation, kRotationTime, 0.0f, true);
    ResetFaderIn("_root.HeadL1", k3, 0.0f, false);
    ResetFaderIn("_root.HeadL2", k3, 0.0f, false);
    // The head in K3 turns by the same amount as K2's but with the sign reversed: 30 in one hall
    // is -30 in the other.
    if (k3 != nullptr)
        if (const boost::shared_ptr<Clip> head = k3->GetClipAs("_root.HeadR1"))
            AddRotationController(head, -rotation, kRotationTime, 0.0f, true);
    PlayEffect("SND_MK_STATUTE_MOVE");
    // From here on mK2Altar treats fire as a hit, and the element blasts use the "_root.Effect"
    // clips instead of "_root.EffectUp".
    mbHeadsRotated = true;
    mShowBaloonK3(true);
}

void TLocationK::mShowBaloonK3(bool show)
{
    if (!ShowBalloonClip(mSubGameK3, "_root.Baloon", show))
        return;
    if (show)
    {
        SetParticleStoppedIn("_root.HeadParticle", mSubGameK3.mScene.get(), false);
        // The hiding call comes back with show false and schedules nothing more, as with the
        // balloons of K2.
        AddScreenCommand(boost::bind(&TLocationK::mShowBaloonK3, this, false), 0.0f, kBalloonTime);
    }
    else if (mScene != nullptr)
        if (const auto particle = mScene->FindContentAs<PFX::pfxParticleSystem>("_root.HeadParticle"))
            particle->Stop(false);
}

// --- observations ---

void TLocationK::mK23GateClick(ActiveObject& gate)
{
    // Unlike the heads' observation, a repeated click here shows nothing at all.
    if (mbK2GateObserved)
        return;
    mbK2GateObserved = true;
    float x = 0.0f;
    float y = 0.0f;
    WorldPosition(gate, x, y);
    RevealObservable(x, y, "K2", "K2_QuorrinGates", StringText("K2_NOTE_OBS_GATE"), StringText("K2_GATE_HINT1"), 0.2f);
}

void TLocationK::mK23TargetClick(ActiveObject& target)
{
    ObserveHeads(target, "Observation2");
}

void TLocationK::mK23HeadDecoClick(ActiveObject& object)
{
    ObserveHeads(object, "Observation1");
}

// The target and the head decorations share one flag and one note. Whichever is clicked first
// reveals the note with its own text; after that each click on either shows just the text for that
// object.
void TLocationK::ObserveHeads(ActiveObject& object, const std::string& textId)
{
    // K2's texts serve the objects of both halls.
    const std::wstring message = SceneText(mSubGameK2, textId);
    if (mbK2HeadObserved)
    {
        ShowTimedMessage(message, 0.2f);
        return;
    }
    mbK2HeadObserved = true;
    float x = 0.0f;
    float y = 0.0f;
    WorldPosition(object, x, y);
    RevealObservable(x, y, "K2", "K2_NOTE_OBS_1", StringText("K2_NOTE_OBS_1"), message, 0.2f);
}

// --- the machete's warnings ---

eUseResult TLocationK::mK3AltarUse(ActiveObject& /*altar*/, boost::shared_ptr<Item>& item)
{
    return MacheteWarning(item, "MacheteAltarWarning");
}

eUseResult TLocationK::mK23TargetUse(ActiveObject& /*target*/, boost::shared_ptr<Item>& item)
{
    return MacheteWarning(item, "MacheteTargetWarning");
}

eUseResult TLocationK::mK23BigHeadUse(ActiveObject& /*head*/, boost::shared_ptr<Item>& item)
{
    return MacheteWarning(item, "MacheteBigheadWarning");
}

eUseResult TLocationK::mK23HeadDecoUse(ActiveObject& /*deco*/, boost::shared_ptr<Item>& item)
{
    return MacheteWarning(item, "MacheteHeadsWarning");
}

// --- the halls' cutscene ---

void TLocationK::mK2K3CutscenFinished()
{
    // Set first and without conditions, so the cutscene counts as seen even when there is no
    // profile or notebook to take the note.
    mbCutsceneSeen = true;
    if (ProfileHost* host = GetProfileHost())
        if (const boost::shared_ptr<Plox::NotebookInfo> notebook = host->GetNotebookInfo())
            notebook->AddNote(2, "K2", "K2_Kidnapers", StringText("K2_NOTE_TRACE"));
    // The lava loop starts only here, after the cutscene, and keeps running under the wheels game.
    PlaySoundNamed(kLavaSound, 0, 1.0, true, -1.0f, false);
    SelectMusicSet();
}
