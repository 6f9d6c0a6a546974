// The camp's registered handlers: the chests, the excavation's search, the casket and its
// minigame, the shed and the torch, the jungle path and the walk to the next location, the two
// signs, the three observations and the refusals of the objects that only comment on an item.
// Every use test answers "not handled" for an item it does not know, so the objects below it (and
// the scene's "DefaultCantUse") get their turn. The tutorial is in TLocationATutorial.cpp, the
// ambient life in TLocationAAmbient.cpp.

#include "game/locations/A/TLocationA.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemsUseAnimations.h"
#include "game/core/MinigamePointer.h"
#include "game/core/NotebookInfo.h"
#include "game/core/ProfileHost.h"
#include "game/core/ScreenHost.h"
#include "game/core/TakeUseHints.h"
#include "game/minigames/common/MinigameLaunch.h"
#include "game/screens/LocationFactory.h"
#include "game/screens/TMenuWidget.h"
#include "game/screens/cScreen.h"

#include <boost/bind/bind.hpp>
#include <boost/weak_ptr.hpp>

#include <initializer_list>

namespace
{
// The rotating-pipes game on the casket plays two levels.
constexpr int kRotateGameLevels = 2;
// The action timer after a launch, in seconds.
constexpr float kActionTime = 30.0f;
// The casket opens this long after the game was won.
constexpr float kOpenCasketDelay = 0.1f;
// The casket's minigame pointer shows this long after the search is done.
constexpr float kCasketPointerDelay = 2.0f;
// The walk up the path starts this long after the click.
constexpr float kHandOverDelay = 0.5f;
// The fade of the camp's messages.
constexpr float kMessageFade = 0.2f;
// The camp's key in the notebook.
constexpr const char* kLocationKey = "A";
// The items the camp gives, by name (use tests compare names).
constexpr const char* kChestKey = "ChestKey";
constexpr const char* kShedKey = "ShedKey";
constexpr const char* kMachete = "Machete";
// The torch's place in the HUD's clip tree.
constexpr const char* kTorchClip = "_root.Torch";

bool IsItem(const boost::shared_ptr<Item>& item, const char* name)
{
    return item && item->msName == name;
}
} // namespace

// --- the casket's minigame ---

void TLocationA::mCasketTrigger(ActiveObject& /*object*/)
{
    if (!mbCasketGameAvailable)
        return;
    if (!mRotateGame)
    {
        MinigameRequest request;
        request.instance = kRotateGameScene;
        request.levels = kRotateGameLevels;
        request.onFinish = boost::bind(&TLocationA::OnRotateGameFinished, this, boost::placeholders::_1);
        request.onLeave = boost::bind(&TLocationA::OnRotateGameLeft, this);
        mRotateGame = ConstructMinigame("TRotateGame", mHost, request);
        if (!mRotateGame)
            return;
    }
    mfIdleTime = kActionTime;
    LaunchMinigame(*this, mRotateGame);
}

void TLocationA::OnRotateGameFinished(bool won)
{
    if (won)
        AddScreenCommand(boost::bind(&TLocationA::mOpenCasket, this), 0.0f, kOpenCasketDelay);
}

void TLocationA::OnRotateGameLeft()
{
    mfIdleTime = kActionTime;
}

// --- the walk to the next location ---

void TLocationA::mGoToNextLevelNow()
{
    HandOverTo("TLocationB");
}

// --- helpers ---

std::wstring TLocationA::SceneText(const char* id) const
{
    return mSceneA.mScene ? mSceneA.mScene->GetWideString(id, L"") : std::wstring();
}

void TLocationA::ShowCampMessage(const char* id)
{
    ShowTimedMessage(SceneText(id), kMessageFade);
}

eUseResult TLocationA::RefuseItem(const boost::shared_ptr<Item>& item, const char* itemName,
                                  const char* message)
{
    if (!IsItem(item, itemName))
        return eUseIgnored;
    ShowCampMessage(message);
    return eUseFailure;
}

void TLocationA::AddSignNote(const char* noteId, const char* textId)
{
    ProfileHost* profiles = GetProfileHost();
    if (profiles == nullptr)
        return;
    const boost::shared_ptr<Plox::NotebookInfo> notebook = profiles->GetNotebookInfo();
    if (!notebook)
        return;
    notebook->AddNote(Plox::NotebookInfo::kNoteTrace, kLocationKey, noteId,
                      mHost != nullptr ? mHost->LookupText(textId) : std::wstring());
}

// --- the small chest and the large one ---

void TLocationA::mChestClick(ActiveObject& /*object*/)
{
    if (!mbChestOpened)
        PlaySoundNamed("SND_COMMON_CHEST_TRY", 0, 1.0, false, -1.0f, false);
}

eUseResult TLocationA::mChestTst(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (IsItem(item, kChestKey))
    {
        object.mwsContext = SceneText("OpenedChestContext");
        // The key is used up; the machete flies from the chest into the inventory.
        item.reset();
        CreateAndPlaceItem(kMachete, kMachete, "MacheteDef", 300, 300, mMacheteItem, false);
        if (mMacheteItem)
        {
            // Bound through the registry's form, so that the item keeps its animation in the
            // location state (a bare function pointer is saved as absent).
            mMacheteItem->SetUseAnimation(boost::bind(&ItemsUseAnimations::mMacheteAnim,
                                                      boost::placeholders::_1, boost::placeholders::_2));
            if (IsTutorialRunning())
                mMacheteItem->mbPickable = false;
        }
        SpawnParticleAtClip("PARTICLE_JEWEL_SPARKLE", "_root.chests.Chest", true);
        PlaySoundNamed("SND_COMMON_CHEST_OPEN_01", 0, 1.0, false, -1.0f, false);
        SetClipEnabled("_root.BoxOpened", true);
        mbChestOpened = true;
        return eUseSuccess;
    }
    if (IsItem(item, kMachete))
    {
        ShowCampMessage("ChestWarning2");
        return eUseFailure;
    }
    if (IsItem(item, kShedKey))
    {
        PlaySoundNamed("SND_COMMON_WRONG_KEY", 0, 1.0, false, -1.0f, false);
        ShowCampMessage(mbChestOpened ? "ChestOpenedWarning" : "KeyNotFit");
        return eUseFailure;
    }
    return eUseIgnored;
}

eUseResult TLocationA::mLargeChestTst(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    if (IsItem(item, kChestKey))
    {
        ShowCampMessage("KeyNotFit");
        return eUseFailure;
    }
    return RefuseItem(item, kMachete, "ChestWarning");
}

// --- the excavation's search ---

void TLocationA::mExcavationsClick(ActiveObject& /*object*/)
{
    if (mbHoCompleted)
        return;
    const float fade = FadeOut();
    // Saved by its registered name: a state saved during the fade enters the search after the load.
    AddCommand(boost::bind(&TLocationA::mEnterExcavation, this), fade);
}

void TLocationA::mEnterExcavation()
{
    EnterSubGame(&mHoSubGame.GetSubGame());
    mHoSubGame.Start(&mHoSubGame.GetSubGame());
}

void TLocationA::mOnHoCompleted()
{
    EnterSubGame(&mSceneA);
    mHoSubGame.Start(&mSceneA);
    mSpawnKey();
    SwitchHudBackToInventory();
    mbHoCompleted = true;
    if (mExcavations)
    {
        mExcavations->mSetActive(false);
        if (const boost::shared_ptr<Plox::ButtonEx>& button = mExcavations->GetButton())
            button->SetHoverCursor(0);
    }
    if (mExcavationsHint)
        mExcavationsHint->SetCount(0);
    if (mCasketPointer)
    {
        // The command outlives a reload of the scene; a pointer dropped meanwhile stays dropped.
        // Not saved: a loaded state switches the pointer on itself (OnStateLoaded).
        const boost::weak_ptr<MinigamePointer> pointer = mCasketPointer;
        AddCommand(
            [pointer]
            {
                if (const boost::shared_ptr<MinigamePointer> held = pointer.lock())
                    held->mMinigamePointerEnable(true);
            },
            kCasketPointerDelay, false);
    }
    if (mCasket)
        mCasket->mSetActive(true);
}

void TLocationA::mSpawnKey()
{
    CreateAndPlaceItem(kChestKey, kChestKey, "ChestKeyDef", 0, 0, mChestKeyItem, false);
    CancelHeldItem();
    mChestKeyItem.reset();
}

// --- the casket ---

void TLocationA::mOpenCasket()
{
    mbCasketGameAvailable = false;
    // The pointer gives its casket back the hover text it had when it came on: it goes first, so
    // that the casket's text is empty after it.
    if (mCasketPointer)
        mCasketPointer->mMinigamePointerEnable(false);
    mCasketPointer.reset();
    if (mCasket)
    {
        mCasket->mwsContext.clear();
        mCasket->mOnClick.clear();
    }
    CreateAndPlaceItem(kShedKey, kShedKey, "ShedKeyDef", 980, 390, mShedKeyItem, false);
    mbCasketOpened = true;
    if (IsTutorialRunning())
    {
        mfIdleTime = kActionTime;
        if (mShedKeyItem)
            mShedKeyItem->mbPickable = false;
    }
    if (mCasketHint)
        mCasketHint->SetCount(0);
    PlaySoundNamed("SND_COMMON_CHEST_OPEN_02", 0, 1.0, false, -1.0f, false);
    SetClipEnabled("_root.casket", true);
}

eUseResult TLocationA::mCasketTestFunc(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    if (IsItem(item, kMachete))
    {
        ShowCampMessage(mbCasketOpened ? "CasketWarningB" : "CasketWarningA");
        return eUseFailure;
    }
    if (IsItem(item, kChestKey))
    {
        PlaySoundNamed("SND_COMMON_WRONG_KEY", 0, 1.0, false, -1.0f, false);
        ShowCampMessage(mbCasketOpened ? "CasketOpenedWarning" : "CasketKeyWarning");
        return eUseFailure;
    }
    return RefuseItem(item, kShedKey, "CasketKey2Warning");
}

// --- the shed and the torch ---

eUseResult TLocationA::mShedTestFunc(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (IsItem(item, kMachete))
    {
        ShowCampMessage(mbShedOpened ? "ShedWarning2" : "ShedWarning1");
        return eUseFailure;
    }
    if (IsItem(item, kChestKey))
    {
        PlaySoundNamed("SND_COMMON_BAD_KEY", 0, 1.0, false, -1.0f, false);
        ShowCampMessage(mbShedOpened ? "ShedOpenedWarning" : "KeyNotFit");
        return eUseFailure;
    }
    if (!IsItem(item, kShedKey))
        return eUseIgnored;
    object.mUseTest.clear();
    object.mwsContext = SceneText("OpenedShedHint");
    item.reset();
    mShedKeyItem.reset();
    SetClipEnabled("_root.DoorsOpened", true);
    mbShedOpened = true;
    // The torch in the shed: it comes to the HUD when the picture closes. Without a picture to
    // show it comes at once, or the path could never be walked.
    auto* screen = dynamic_cast<cScreen*>(GetMajorHintScreen().get());
    if (mCriticalScene && screen != nullptr)
    {
        ShowHintScene(mCriticalScene);
        screen->SetOnHide(boost::bind(&TLocationA::mEnableTorch, this));
    }
    else
    {
        mEnableTorch();
    }
    PlaySoundNamed("SND_COMMON_SHED_OPEN", 0, 1.0, false, -1.0f, false);
    PlaySoundNamed("SND_COMMON_TORCH_GET", 0, 1.0, false, -1.0f, false);
    return eUseSuccess;
}

void TLocationA::mEnableTorch()
{
    mbTorchTaken = true;
    if (const boost::shared_ptr<Clip> torch = ShowTorchOnHud())
    {
        const Plox::PloxVector2 at = torch->GetAbsolutePosition();
        SpawnParticle("PARTICLE_COMMON_TORCH", at.x, at.y, true);
    }
}

boost::shared_ptr<Clip> TLocationA::ShowTorchOnHud()
{
    auto* hud = dynamic_cast<TMenuWidget*>(mHud.get());
    if (hud == nullptr)
        return nullptr;
    hud->SetClipEnabled(kTorchClip, true);
    Scene* tree = hud->GetClipTree();
    return tree != nullptr ? tree->GetClipAs(kTorchClip) : nullptr;
}

// --- the jungle path ---

eUseResult TLocationA::mPathTestFunc(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (!IsItem(item, kMachete))
        return eUseIgnored;
    ShowCampMessage(mbSecondTraceFound ? "PathCleared" : "PathCleared2");
    object.mUseTest.clear();
    object.mwsContext.clear();
    mbPathCleared = true;
    // The bushes fade away.
    ResetFader("_root.Jungle", 0.0f, false);
    PlaySoundNamed("SND_COMMON_BUSH_CUT_01", 0, 1.0, false, -1.0f, false);
    if (mExitPointer)
        mExitPointer->Enable(true);
    return eUseSuccess;
}

void TLocationA::mPathTriggerFunc(ActiveObject& /*object*/)
{
    if (!mbPathCleared)
        return;
    if (!mbTorchTaken)
    {
        ShowCampMessage("NeedTorchWarning");
        return;
    }
    if (mbSecondTraceFound)
    {
        AddScreenCommand(boost::bind(&TLocationA::mGoToNextLevelNow, this), 0.0f, kHandOverDelay);
        return;
    }
    NoteSecondSign();
    mOnMessageClosed = boost::bind(&TLocationA::mGoToNextLevelNow, this);
}

// --- signs ---

void TLocationA::mClothsTriggerFunc(ActiveObject& /*object*/)
{
    if (mbFirstTraceFound)
        return;
    mbFirstTraceFound = true;
    if (mTents)
        mTents->mwsContext = SceneText("EmptyTentHint");
    AddSignNote("A_SignHint0", "A_NOTE_TRACE_1");
}

void TLocationA::NoteSecondSign()
{
    if (!mbPathCleared && mPath)
        mPath->mwsContext = SceneText("PathDenseHint");
    mbSecondTraceFound = true;
    AddSignNote("A_SignHint1", "A_NOTE_TRACE_2");
}

void TLocationA::mTracesTriggerFunc(ActiveObject& object)
{
    object.mwsContext = SceneText("SignHint2");
    if (!mbSecondTraceFound)
        NoteSecondSign();
}

// --- observations ---

void TLocationA::RevealCampObservation(ActiveObject& object, const char* noteId, const char* noteName,
                                       const char* message)
{
    const Plox::PloxVector2 at =
        object.GetTransform() ? object.GetTransform()->GetAbsolutePosition() : Plox::PloxVector2(0.0f, 0.0f);
    RevealObservable(at.x, at.y, kLocationKey, noteName,
                     mHost != nullptr ? mHost->LookupText(noteId) : std::wstring(), SceneText(message),
                     kMessageFade);
    mOnMessageClosed = boost::bind(&TLocationA::mObservationHint, this);
}

void TLocationA::mObservation1(ActiveObject& object)
{
    object.mOnClick.clear();
    RevealCampObservation(object, "A_NOTE_OBS_1", "A_Observation1", "Observation1");
}

void TLocationA::mObservation2(ActiveObject& object)
{
    // The two statues make one observation.
    for (const boost::shared_ptr<ActiveObject>& statue : {mStatues2, mStatues3})
        if (statue)
            statue->mOnClick.clear();
    RevealCampObservation(object, "A_NOTE_OBS_2", "A_Observation2", "Observation2");
}

void TLocationA::mObservation3(ActiveObject& object)
{
    object.mOnClick.clear();
    RevealCampObservation(object, "A_NOTE_OBS_3", "A_Observation3", "Observation3");
}

// --- refusals ---

eUseResult TLocationA::mRelicsTestFunc(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return RefuseItem(item, kMachete, "RelicsWarning");
}

eUseResult TLocationA::mTentsTestFunc(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return RefuseItem(item, kMachete, "FuriedWarning");
}

eUseResult TLocationA::mClothsTestFunc(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return RefuseItem(item, kMachete, "FuriedWarning");
}

eUseResult TLocationA::mTableTestFunc(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return RefuseItem(item, kMachete, "FuriedWarning");
}

eUseResult TLocationA::mBottleTestFunc(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return RefuseItem(item, kMachete, "BottleWarning");
}
