/*
 * Keeps one story location of five sub-scenes running: it builds and tears down their state,
 * writes and reads its saved record, and switches the player between them. The registered go-to
 * handlers end in GoToSubScene, which hands the HUD over between inventory and search bar, enters
 * the target, and then sets the water sound and the E5 search. Saving and loading walk the same
 * pointer lists of flags and arrows, so their order is the record's format. OnStateLoaded then
 * rebuilds what the record does not carry, the callbacks and ambient loops, and needs the loaded
 * flags to do so.
 */
#include "game/locations/E/TLocationE.h"

#include "framework/archive/MemberFunctionInfo.h"
#include "framework/base/Log.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/TCommand.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/RecordGuard.h"
#include "game/core/ScreenExport.h"
#include "game/core/ScreenHost.h"
#include "game/core/TMenuIntereface.h"
#include "game/resources/ResourceGlobals.h"
#include "game/screens/Cutscene.h"
#include "game/screens/LocationFactory.h"

#include <boost/bind/bind.hpp>
#include <boost/make_shared.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/vector.hpp>

#include <limits>

PLOX_EXPORT_SCREEN_IMPLEMENT(TLocationE)

// The registered names, in their fixed order: saved callbacks carry them.
PLOX_REGISTER_MEMBER(TLocationE, mGotoE1, "TLocationE::mGotoE1")
PLOX_REGISTER_MEMBER(TLocationE, mGotoE2, "TLocationE::mGotoE2")
PLOX_REGISTER_MEMBER(TLocationE, mGotoE3, "TLocationE::mGotoE3")
PLOX_REGISTER_MEMBER(TLocationE, mGotoE4, "TLocationE::mGotoE4")
PLOX_REGISTER_MEMBER(TLocationE, mGotoE5, "TLocationE::mGotoE5")
PLOX_REGISTER_MEMBER(TLocationE, mE1StonesClick, "TLocationE::mE1StonesClick")
PLOX_REGISTER_MEMBER(TLocationE, mE1ButtonClick, "TLocationE::mE1ButtonClick")
PLOX_REGISTER_MEMBER(TLocationE, mE1EndGateClick, "TLocationE::mE1EndGateClick")
PLOX_REGISTER_MEMBER(TLocationE, mE1FootprintsClick, "TLocationE::mE1FootprintsClick")
PLOX_REGISTER_MEMBER(TLocationE, mE1ClickGate1, "TLocationE::mE1ClickGate1")
PLOX_REGISTER_MEMBER(TLocationE, mE1ClickGate3, "TLocationE::mE1ClickGate3")
PLOX_REGISTER_MEMBER(TLocationE, mE1WinSliders, "TLocationE::mE1WinSliders")
PLOX_REGISTER_MEMBER(TLocationE, mE1TableUse, "TLocationE::mE1TableUse")
PLOX_REGISTER_MEMBER(TLocationE, mE1ButtonUse, "TLocationE::mE1ButtonUse")
PLOX_REGISTER_MEMBER(TLocationE, mE1StonesUse, "TLocationE::mE1StonesUse")
PLOX_REGISTER_MEMBER(TLocationE, mE1TreeUse, "TLocationE::mE1TreeUse")
PLOX_REGISTER_MEMBER(TLocationE, mE1LianasUse, "TLocationE::mE1LianasUse")
PLOX_REGISTER_MEMBER(TLocationE, mE1GatesTest, "TLocationE::mE1GatesTest")
PLOX_REGISTER_MEMBER(TLocationE, mE1BranchUse, "TLocationE::mE1BranchUse")
PLOX_REGISTER_MEMBER(TLocationE, mE1RootUse, "TLocationE::mE1RootUse")
PLOX_REGISTER_MEMBER(TLocationE, mE1ButSlotFun, "TLocationE::mE1ButSlotFun")
PLOX_REGISTER_MEMBER(TLocationE, mE1DepressButton, "TLocationE::mE1DepressButton")
PLOX_REGISTER_MEMBER(TLocationE, mE1FadeTableSigns, "TLocationE::mE1FadeTableSigns")
PLOX_REGISTER_MEMBER(TLocationE, mSetButtonPressed, "TLocationE::mSetButtonPressed")
PLOX_REGISTER_MEMBER(TLocationE, mE1FadeWallSigns, "TLocationE::mE1FadeWallSigns")
PLOX_REGISTER_MEMBER(TLocationE, mE1AxeFinal, "TLocationE::mE1AxeFinal")
PLOX_REGISTER_MEMBER(TLocationE, mE2RockHit, "TLocationE::mE2RockHit")
PLOX_REGISTER_MEMBER(TLocationE, mE2RockHitLast, "TLocationE::mE2RockHitLast")
PLOX_REGISTER_MEMBER(TLocationE, mE2RimClick, "TLocationE::mE2RimClick")
PLOX_REGISTER_MEMBER(TLocationE, mE3CabinetClick, "TLocationE::mE3CabinetClick")
PLOX_REGISTER_MEMBER(TLocationE, mE2RootUse, "TLocationE::mE2RootUse")
PLOX_REGISTER_MEMBER(TLocationE, mE2StreamUse, "TLocationE::mE2StreamUse")
PLOX_REGISTER_MEMBER(TLocationE, mE2Balance1Use, "TLocationE::mE2Balance1Use")
PLOX_REGISTER_MEMBER(TLocationE, mE2TreeUse, "TLocationE::mE2TreeUse")
PLOX_REGISTER_MEMBER(TLocationE, mE3CabinetUse, "TLocationE::mE3CabinetUse")
PLOX_REGISTER_MEMBER(TLocationE, mE3Statute1Use, "TLocationE::mE3Statute1Use")
PLOX_REGISTER_MEMBER(TLocationE, mE3Statute2Use, "TLocationE::mE3Statute2Use")
PLOX_REGISTER_MEMBER(TLocationE, mE3PedestalUse, "TLocationE::mE3PedestalUse")
PLOX_REGISTER_MEMBER(TLocationE, mE3EnableFigure, "TLocationE::mE3EnableFigure")
PLOX_REGISTER_MEMBER(TLocationE, mE4Shelf1Use, "TLocationE::mE4Shelf1Use")
PLOX_REGISTER_MEMBER(TLocationE, mE4Shelf2Use, "TLocationE::mE4Shelf2Use")
PLOX_REGISTER_MEMBER(TLocationE, mE4OpenPostument, "TLocationE::mE4OpenPostument")
PLOX_REGISTER_MEMBER(TLocationE, mE4SpawnAxe, "TLocationE::mE4SpawnAxe")
PLOX_REGISTER_MEMBER(TLocationE, mE5Win, "TLocationE::mE5Win")
// The leave's fade ends in the closing cutscene by a command, which a state saved during the fade
// keeps: registered (as D's is), so the resumed game still shows the cutscene and reaches F.
PLOX_REGISTER_MEMBER(TLocationE, mShowCutsceneOnEnd, "TLocationE::mShowCutsceneOnEnd")
PLOX_REGISTER_MEMBER(TLocationE, mUseUp, "TLocationE::mUseUp")

namespace
{
// Location D's exit and the resumed games build location E by its class name.
const LocationRegistration kRegistration(TLocationE::kClassName, [](ScreenHost* host)
                                         { return boost::shared_ptr<GamesBase>(new TLocationE(host)); });

// Each search list has four entries.
constexpr std::size_t kSearchEntries = 4;

// Refuses a list read from a state that holds more entries than the location has.
template <class List>
void CheckCount(Plox::BinaryIArchive& ar, const List& list, std::size_t limit, const char* what)
{
    // A list exactly at the limit passes: with a limit of 4, four entries load and five are
    // refused.
    if (list.size() <= limit)
        return;
    WriteLog("TLocationE: %zu %s w zapisanym stanie, a najwyżej %zu", list.size(), what, limit);
    FailRecordLoad(ar, "location E state: a list longer than the location's");
}
} // namespace

TLocationE::TLocationE(ScreenHost* host) : TLocationBase(host)
{
    Construct();
}

TLocationE::TLocationE()
{
    Construct();
}

TLocationE::~TLocationE()
{
    // Resetting a chain handle gives up this location's share of the pending command; the command
    // itself lives on while something else still holds it.
    mTreeSoundsChain.reset();
    mAnimalSoundsChain.reset();
    mAnimalHeadsChain.reset();
    ReleaseHandles();
    mCutsceneE.reset();
    // Unlike Unload, which empties the active sub-game's objects itself, this goes through all
    // five, since no later Reset call follows here.
    for (sSubGame* subGame : {&mSceneE1, &mSceneE2, &mSceneE3, &mSceneE4, &mSceneE5})
    {
        subGame->mActiveObjects.clear();
        subGame->mItemSlots.clear();
    }
    mHeldItem.reset();
    if (mInventory)
        mInventory->Clear();
}

// Runs in both constructors, so a location made for a state to be read into starts with the same
// groups, scenes and active sub-scene as one made with a host.
void TLocationE::Construct()
{
    SetSubGames(&mSceneE1, &mSceneE2, &mSceneE3, &mSceneE4, &mSceneE5);
    AddGroup("MacroEGame");
    AddGroup("SlidersGame");
    AddGroup("TwoMatchingMinigame");
    AddGroup("HiddenMatchingElements");
    if (Res::FONT_DEFAULT != nullptr)
        SetFont(Res::FONT_DEFAULT);
    for (sSubGame* subGame : {&mSceneE1, &mSceneE2, &mSceneE3, &mSceneE4, &mSceneE5})
        subGame->mScene = Scene::Create();
    // Comes after the loop above, so E1 already has its scene when it becomes the active sub-game.
    SetActiveSubGame(&mSceneE1);
    mbAxeHintShown = false;
    // The pending messages share this one string, so it has to exist before the first of them is
    // scheduled.
    mLaterText = boost::make_shared<std::wstring>();
}

bool TLocationE::OnShown()
{
    ShowFaderWidget();
    return true;
}

// --- state of the script ---

std::vector<bool*> TLocationE::SavedFlags()
{
    // The position in this list is the flag's place in the record: moving or inserting one shifts
    // the flags and, with a new one, the counters behind them. A flag left out is neither saved
    // nor cleared by ResetScriptState. There are 22 entries, as kFlagCount says: 14 single flags,
    // 3 gates and 5 sub-scenes. mbAxeHintShown stays outside, because SaveMembers writes it on its
    // own at the head.
    return {&mbLianasOnTable,   &mbButtonPressed,    &mbTableSignsShown,  &mbScaleOnBalance,   &mbRockOnBalance,
            &mbE2RootCut,       &mbStatue1Hand,      &mbStatue2Hat,       &mbStatue2Fruits,    &mbStatue1Bowl,
            &mbE5SearchDone,    &mbE4SearchRunning,  &mbFootprintsFound,  &mbMinigameStarted,  &mbGateOpened[0],
            &mbGateOpened[1],   &mbGateOpened[2],    &mbSceneUnvisited[0], &mbSceneUnvisited[1], &mbSceneUnvisited[2],
            &mbSceneUnvisited[3], &mbSceneUnvisited[4]};
}

std::vector<boost::shared_ptr<ChangeLocationPtr>*> TLocationE::SavedArrows()
{
    // Ten entries, used for saving, loading and releasing alike. The last one is written even
    // though it is empty, so taking it out would change what LoadMembers has to read next.
    return {&mArrowE2,     &mArrowE5,     &mArrowG1,     &mArrowG2,     &mArrowG3,
            &mArrowBackE2, &mArrowBackE3, &mArrowBackE4, &mArrowBackE5, &mSpareArrow};
}

void TLocationE::ResetScriptState()
{
    // Everything is cleared in one sweep first, and the values that do not start at false or zero
    // are set afterwards. A new flag that starts true needs its own line below the loop, or the
    // sweep wipes it.
    for (bool* flag : SavedFlags())
        *flag = false;
    miStatuePairsDone = 0;
    miHammerHitsLeft = 0;
    miRootAxeHits = 0;
    mbLianasOnTable = true;
    miHammerHitsLeft = kHammerBlows;
}

// Drops this class's shared pointers, not the objects as such: an object survives while a
// sub-game's list or another owner holds it. That is why both callers also clear such lists.
void TLocationE::ReleaseHandles()
{
    mButtonSlot.reset();
    mTable.reset();
    mFootprints.reset();
    mGate1.reset();
    mGate2.reset();
    mGate3.reset();
    mLianas.reset();
    mPedestal.reset();
    mShelf1.reset();
    mShelf2.reset();
    mGatePointer1.reset();
    mGatePointer2.reset();
    mGatePointer3.reset();
    for (boost::shared_ptr<ChangeLocationPtr>* arrow : SavedArrows())
        arrow->reset();
    mFigureItem.reset();
    mE4HiddenItems.clear();
    mListE5.reset();
    mListE4.reset();
}

// The order matters: handles and minigames are let go before the base unloads, the search lists
// are made after it, and the sub-games are reset last. Afterwards E1 is active, whichever
// sub-scene the player was in.
void TLocationE::Unload()
{
    ReleaseHandles();
    if (mActiveSubGame != nullptr)
        mActiveSubGame->mActiveObjects.clear();
    mTwoMatchingGame.reset();
    mSlidersGame.reset();
    mHiddenMatchingGame.reset();
    // The chains' pending steps go with the screen's commands.
    mTreeSoundsChain.reset();
    mAnimalSoundsChain.reset();
    TakeUseGamesBase::Unload();
    // The base's unload forgets the screen's lists: the two searches are made after it.
    mListE5 = CreateHiddenObjectsList(SharedThis(), "E5HO");
    mListE4 = CreateHiddenObjectsList(SharedThis(), "E4HO");
    for (sSubGame* subGame : {&mSceneE1, &mSceneE2, &mSceneE3, &mSceneE4, &mSceneE5})
    {
        subGame->Reset();
        // The scene's pointer back to its game is set after Reset, and a sub-game left without a
        // scene is passed over.
        if (subGame->mScene)
            subGame->mScene->mpGameBase = this;
    }
    SetActiveSubGame(&mSceneE1);
}

// The fields go out without names, so LoadMembers must read exactly this sequence with the same
// types. A change here needs the matching change there, and it makes records written before it
// unreadable in the new order.
void TLocationE::SaveMembers(Plox::BinaryOArchive& ar)
{
    ar << mbAxeHintShown;
    ar << mFigureItem << mButtonSlot;
    ar << mTable << mFootprints << mGate1 << mGate2 << mGate3;
    ar << mGatePointer1 << mGatePointer2 << mGatePointer3;
    for (boost::shared_ptr<ChangeLocationPtr>* arrow : SavedArrows())
        ar << *arrow;
    ar << mPedestal << mLianas;
    ar << mListE5 << mListE4;
    ar << mE4HiddenItems;
    ar << mShelf1 << mShelf2;
    for (bool* flag : SavedFlags())
        ar << *flag;
    ar.WriteI32(miStatuePairsDone);
    ar.WriteI32(miHammerHitsLeft);
    ar.WriteI32(miRootAxeHits);
}

// Reads the fields in SaveMembers' order and checks sizes and counters on the way. Values are
// stored in the members before they are checked, so after a refusal the location may already hold
// part of the rejected record.
void TLocationE::LoadMembers(Plox::BinaryIArchive& ar)
{
    ar >> mbAxeHintShown;
    ar >> mFigureItem >> mButtonSlot;
    ar >> mTable >> mFootprints >> mGate1 >> mGate2 >> mGate3;
    ar >> mGatePointer1 >> mGatePointer2 >> mGatePointer3;
    for (boost::shared_ptr<ChangeLocationPtr>* arrow : SavedArrows())
        ar >> *arrow;
    ar >> mPedestal >> mLianas;
    ar >> mListE5 >> mListE4;
    // A search list can be null in the record, so its entries are counted just when the pointer is
    // set.
    for (const boost::shared_ptr<HiddenObjectsList>* list : {&mListE5, &mListE4})
        if (*list)
            CheckCount(ar, (*list)->GetEntries(), kSearchEntries, "pozycji listy szukania");
    ar >> mE4HiddenItems;
    CheckCount(ar, mE4HiddenItems, kE4HiddenItemCount, "ukrytych przedmiotów E4");
    ar >> mShelf1 >> mShelf2;
    for (bool* flag : SavedFlags())
        ar >> *flag;
    miStatuePairsDone = ar.ReadI32();
    miHammerHitsLeft = ar.ReadI32();
    miRootAxeHits = ar.ReadI32();
    // Both ends of the ranges are valid: 0 to 2 statue pairs, 0 to 5 hammer blows left and 0 to 3
    // axe hits on the root. A record with 5 blows left is a fresh scene and loads; 6 or -1 is
    // refused.
    if (miStatuePairsDone < 0 || miStatuePairsDone > 2 || miHammerHitsLeft < 0 || miHammerHitsLeft > kHammerBlows ||
        miRootAxeHits < 0 || miRootAxeHits > kRootAxeBlows)
    {
        WriteLog("TLocationE: liczniki poza zakresem w zapisanym stanie (%d, %d, %d)", miStatuePairsDone,
                 miHammerHitsLeft, miRootAxeHits);
        FailRecordLoad(ar, "location E state: a counter out of its range");
    }
}

void TLocationE::OnStateLoaded()
{
    // The way back from a search lies above the search list, which is drawn over the scene.
    if (mArrowBackE4 && mArrowBackE4->GetTarget())
        mArrowBackE4->GetTarget()->RaiseButton();
    CreateOverlays(false);
    // The search lists' finish callbacks are bound again to this location.
    if (mListE5)
        mListE5->SetOnFinished(boost::bind(&TLocationE::mE5Win, this));
    // The E4 callback depends on mbE4SearchRunning, so this must run after LoadMembers has read
    // the flags. The callbacks hold a plain pointer to this location and do not keep it alive.
    if (mListE4 && mbE4SearchRunning)
        mListE4->SetOnFinished(boost::bind(&TLocationE::mE4OpenPostument, this));
    // The chains are not saved: the loaded command list replaced their pending steps.
    mTreeSoundsChain.reset();
    mAnimalSoundsChain.reset();
    TreeSoundsLoop();
    AnimalSoundsLoop();
    // This chain's handle is not cleared beforehand as the other two are; asking whether its step
    // is still pending keeps a second loop from running beside the first.
    if (!IsChainPending(mAnimalHeadsChain))
        AnimalHeadsLoop(4.0f);
}

// --- moving between the sub-scenes ---

void TLocationE::mGotoE1(ActiveObject& /*object*/)
{
    GoToSubScene(&mSceneE1);
}

void TLocationE::mGotoE2(ActiveObject& /*object*/)
{
    // The discovery is marked before the switch, so it is also marked when GoToSubScene returns
    // early because E2 is already current. The handlers for E3 to E5 work alike; going to E1 marks
    // nothing.
    MarkDiscovered("E2");
    GoToSubScene(&mSceneE2);
}

void TLocationE::mGotoE3(ActiveObject& /*object*/)
{
    MarkDiscovered("E3");
    GoToSubScene(&mSceneE3);
}

void TLocationE::mGotoE4(ActiveObject& /*object*/)
{
    MarkDiscovered("E4");
    GoToSubScene(&mSceneE4);
}

void TLocationE::mGotoE5(ActiveObject& /*object*/)
{
    MarkDiscovered("E5");
    GoToSubScene(&mSceneE5);
}

// Gives the sub-scene's place in mbSceneUnvisited, so E1 is 0 and E5 is 4. Null or a foreign
// sub-game gives -1, which callers must not use as an index.
int TLocationE::SubSceneIndex(const sSubGame* subGame) const
{
    const sSubGame* const all[] = {&mSceneE1, &mSceneE2, &mSceneE3, &mSceneE4, &mSceneE5};
    for (int i = 0; i < 5; ++i)
        if (all[i] == subGame)
            return i;
    return -1;
}

void TLocationE::GoToSubScene(sSubGame* target)
{
    // Going to the current sub-scene must change nothing: the steps below would otherwise put the
    // inventory bar back and show the search bar anew in the middle of a search.
    if (target == nullptr || target == mActiveSubGame)
        return;
    // Out of a running search: the inventory bar again.
    if ((IsCurrent(mSceneE5) && !mbE5SearchDone) || (IsCurrent(mSceneE4) && mbE4SearchRunning))
        SwitchHudBackToInventory();
    // Moving straight from one running search to the other passes through both steps: the
    // inventory bar is asked for above, then the target's search bar here.
    if (target == &mSceneE5 && !mbE5SearchDone)
        ShowSearchBar(mListE5);
    else if (target == &mSceneE4 && mbE4SearchRunning)
        ShowSearchBar(mListE4);
    // The HUD tests above ask about the sub-scene being left, the tests below about the one
    // entered, so steps cannot move across this call.
    EnterSubGame(target);
    if (const int index = SubSceneIndex(mActiveSubGame); index >= 0)
        mbSceneUnvisited[index] = false;
    // The water is started with the largest float as its length, so it is this method's stop
    // branch that silences it when another sub-scene is entered. Without the way-back arrow the
    // sound is not started in E2 either.
    if (IsCurrent(mSceneE2) && mArrowBackE2)
        PlaySoundNamed("SND_E2_WATER", 0, 0.5, true, std::numeric_limits<float>::max(), false);
    else
        StopSoundNamed("SND_E2_WATER", true);
    // The E5 search starts when the sub-scene's message closes; with no message showing it
    // starts at once, so a player who left E5 before closing it can still search.
    if (IsSceneReady() && IsCurrent(mSceneE5) && !mbE5SearchDone && mListE5 && !mListE5->IsActive() &&
        !mListE5->IsCompleted() && !IsMessageBoxShowing())
        mListE5->Start();
}

void TLocationE::OnMessageClosed()
{
    // Closing a message in E5 may happen more than once, so a list that is already active or
    // completed is not started again.
    if (IsCurrent(mSceneE5) && !mbE5SearchDone && mListE5 && !mListE5->IsActive() && !mListE5->IsCompleted())
        mListE5->Start();
}

void TLocationE::ShowSearchBar(const boost::shared_ptr<HiddenObjectsList>& list)
{
    // The held item goes back before the inventory is switched off, so nothing stays in the hand
    // while the search bar takes over.
    ReturnHeldItem();
    if (mInventory)
        mInventory->mSetActive(false);
    if (!list)
        return;
    // The list stays inactive until the HUD switch calls back, so clicks during the change collect
    // nothing. The bound call carries its own shared pointer, which keeps the list alive until
    // then.
    list->mSetActive(false);
    SwitchHud(1, boost::bind(&HiddenObjectsList::mSetActive, list, true));
}

// What happens depends on the sub-scene as well as the item: E2 reacts to one named item by
// swapping clips, while E4 and E5 pass whatever is held to their search list. In E1 and E3 nothing
// is done.
void TLocationE::OfferHeldItemToLists()
{
    if (!mHeldItem)
        return;
    if (IsCurrent(mSceneE2) && mHeldItem->msName == "BetterRock")
    {
        Scene* scene = mSceneE2.mScene.get();
        EnableClip(scene, "_root.Balance4", false);
        EnableClip(scene, "_root.Rope4", false);
        EnableClip(scene, "_root.Balance2", true);
    }
    else if (IsCurrent(mSceneE5))
    {
        if (mListE5)
            mListE5->TryCollect(mHeldItem);
    }
    else if (IsCurrent(mSceneE4))
    {
        // The glow and the hint come once per location: the flag is saved, so a loaded game does
        // not repeat them. It is set even when there is no hint scene to show. The name is read
        // before the item is offered to the list below.
        if (mHeldItem->msName == "Axe" && !mbAxeHintShown)
        {
            EnableClip(mSceneE4.mScene.get(), "_root.AxeGlow", false);
            if (mCriticalSceneE2)
                ShowHintScene(mCriticalSceneE2);
            mbAxeHintShown = true;
        }
        if (mListE4)
            mListE4->TryCollect(mHeldItem);
    }
}

// --- helpers ---

std::wstring TLocationE::SceneText(const std::string& id) const
{
    if (mActiveSubGame == nullptr)
        return {};
    return SceneTextOf(*mActiveSubGame, id);
}

std::wstring TLocationE::SceneTextOf(const sSubGame& subGame, const std::string& id) const
{
    if (!subGame.mScene)
        return {};
    // A missing id and a missing scene both end as an empty text, so a caller cannot tell them
    // apart.
    return subGame.mScene->GetWideString(id, L"");
}

std::wstring TLocationE::StringText(const std::string& id) const
{
    return mHost != nullptr ? mHost->LookupText(id) : std::wstring();
}

// The id is looked up in the sub-scene active at the moment of the call, so the same id can give
// another text, or none, after a switch.
void TLocationE::ShowSceneMessage(const std::string& id)
{
    ShowTimedMessage(SceneText(id), 0.2f);
}

// Stops at the first pair whose reaction shows, so at most one warning appears per use.
// eUseIgnored means that no pair matched and the caller can go on to its own handling of the item.
eUseResult TLocationE::Warn(const boost::shared_ptr<Item>& item,
                            std::initializer_list<std::pair<const char*, const char*>> warnings)
{
    for (const auto& [name, text] : warnings)
        if (ShowReactionIfNamed(item, name, text, false))
            return eUseFailure;
    return eUseIgnored;
}

void TLocationE::PlayEffect(const char* name)
{
    PlaySoundNamed(name, 0, 1.0, false, -1.0f, false);
}

void TLocationE::PlayLooped(const char* name, float seconds)
{
    PlaySoundNamed(name, 0, 1.0, true, seconds, false);
}

void TLocationE::MoveClip(Scene* scene, const std::string& path, float vx, float vy, float seconds, float delay)
{
    // A missing scene or clip is passed over without a log line, unlike in EnableClip.
    if (scene == nullptr)
        return;
    if (const boost::shared_ptr<Clip> clip = scene->GetClipAs(path))
        AddMoveController(clip->GetTransform(), vx, vy, seconds, delay, true);
}

// A clip that could not be switched is logged and reported as false. OfferHeldItemToLists ignores
// the result, so one missing clip does not stop the changes after it.
bool TLocationE::EnableClip(Scene* scene, const std::string& path, bool on)
{
    if (SetClipEnabledIn(path, scene, on))
        return true;
    WriteLog("TLocationE: brak klipu '%s'", path.c_str());
    return false;
}
