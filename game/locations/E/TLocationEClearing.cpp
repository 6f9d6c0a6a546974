// The clearing E1: the tools' warnings, the lianas on the table, the stone button (an item slot
// that a rock holds down and the heavy BetterRock keeps down for good, opening gates 1 and 3),
// the stones, the branch that opens the way to E5, the big root before gate 2 and the footprints.

#include "game/locations/E/TLocationE.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TCommand.h"
#include "framework/scene/TFaderInf.h"
#include "game/core/ActiveObject.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ScreenHost.h"

#include <boost/bind/bind.hpp>

#include <string>

namespace
{
// The button sinks and rises at this speed, in pixels per second.
constexpr float kButtonSpeed = 7.0f;
// A press by hand, and by the Rock.
constexpr float kHandPress = 1.5f;
// Both times are in seconds: at 7 pixels per second a hand press sinks the button 10.5 pixels and
// the Rock 21. A rise has to last as long as the press before it, or the button ends up off its
// starting place.
constexpr float kRockPress = 3.0f;

// An empty handle matches no name, so callers may ask about the held item without testing it
// first.
bool IsNamed(const boost::shared_ptr<Item>& item, const char* name)
{
    return item && item->msName == name;
}
} // namespace

// --- tool warnings ---

eUseResult TLocationE::mE1TreeUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return Warn(item, {{"Hammer", "HammerTreeWarning"}, {"Axe", "AxeTreeWarning"}, {"Machete", "MacheteTreeWarning"}});
}

eUseResult TLocationE::mE1StonesUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return Warn(item, {{"Hammer", "HammerStonesWarning"}});
}

eUseResult TLocationE::mE1LianasUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return Warn(item, {{"Machete", "MacheteLianasWarning"}});
}

eUseResult TLocationE::mE1GatesTest(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return Warn(item, {{"Machete", "MacheteGatesWarning"}, {"Hammer", "HammerGatesWarning"}});
}

// --- the lianas on the table ---

eUseResult TLocationE::mE1TableUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    // The flag lets the lianas be cut once; a second cut, like any other item, is ignored.
    if (!IsNamed(item, "Machete") || !mbLianasOnTable)
        return eUseIgnored;
    ResetFaderIn("_root.TableLianas", mSceneE1.mScene.get(), 0.0f, false);
    ShowSceneMessage("LianasCutHint");
    // While this flag is set, mE1ButtonClick does nothing and mE1ButtonUse turns the Rock away, so
    // clearing it is what frees the button.
    mbLianasOnTable = false;
    if (mButtonSlot)
        mButtonSlot->mwsHint.clear();
    PlayEffect("SND_COMMON_LIANAS_CUT");
    return eUseSuccess;
}

// --- the stone button ---

eUseResult TLocationE::mE1ButtonUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    if (!item)
        return eUseIgnored;
    // The state of the table decides first: under the lianas the Rock gets a message and fails,
    // once they are cut an occupied slot refuses whatever is held. What is left falls through to
    // the warnings.
    if (mbLianasOnTable)
    {
        if (IsNamed(item, "Rock"))
        {
            ShowTimedMessage(SceneTextOf(mSceneE1, "ButtonWarning1"), 0.2f);
            return eUseFailure;
        }
        // The machete cuts the lianas from the button's side too.
        if (IsNamed(item, "Machete") && mTable)
            return mE1TableUse(*mTable, item);
    }
    else if (mButtonSlot && mButtonSlot->GetItem())
        return eUseFailure;
    // The Hammer has its own text only on the bare button. With the lianas still there it reaches
    // the table below, which has no entry for it.
    if (!mbLianasOnTable && IsNamed(item, "Hammer"))
        return Warn(item, {{"Hammer", "HammerButtonWarning"}});
    return Warn(item, {{"Statute", "StatuteButtonWarning"},
                       {"Hat", "StatuteButtonWarning"},
                       {"Scale", "ScaleButtonWarning"},
                       {"Fruits", "FruitsButtonWarning"}});
}

// A press by hand works only on a bare, empty button. It sinks for 1.5 seconds, then
// mE1DepressButton raises it for another 1.5, and the text comes at the turning point.
void TLocationE::mE1ButtonClick(ActiveObject& /*object*/)
{
    if (mbLianasOnTable || !mButtonSlot || mButtonSlot->GetItem())
        return;
    // Neither unlocking nor fading back is asked for here, because the release does both:
    // mE1DepressButton hides the signs as the rise starts and unlocks the slot when it ends.
    PressButton(kHandPress, true, false, false);
    ShowTextLater(SceneTextOf(mSceneE1, "ButtonHint2"), kHandPress);
}

// Runs for an item put into the slot and for one taken out, told apart by `inserted`. The
// BetterRock returns early, so taking it out could not start a rise; the Rock presses when put in
// and releases when taken out.
void TLocationE::mE1ButSlotFun(ItemSlot& /*slot*/, boost::shared_ptr<Item>& item, bool inserted)
{
    PlayEffect("SND_COMMON_ROCK_OK");
    if (IsNamed(item, "BetterRock"))
    {
        if (!mbButtonPressed && inserted)
            OpenGates();
        return;
    }
    // The rise gets the same 3 seconds as the Rock's press, which brings the button back by
    // exactly 21 pixels.
    if (mbButtonPressed && !inserted)
        mE1DepressButton(kRockPress);
    else if (!mbButtonPressed && inserted)
    {
        // No release is planned, so the button stays down while the Rock lies on it. The slot
        // opens again after 3 seconds to let the Rock be lifted, and the table signs fade out at
        // that moment.
        PressButton(kRockPress, false, true, true);
        ShowTextLater(SceneText("ButtonHint3"), kRockPress);
    }
}

// A positive speed sinks the button, a negative one raises it. The slot's clip gets the same
// movement as the button's, so whatever lies in the slot travels along.
void TLocationE::MoveButton(float vy, float seconds)
{
    Scene* scene = mSceneE1.mScene.get();
    if (scene == nullptr)
        return;
    // Both clips are fetched before either is moved: if one is missing neither moves, and the two
    // can't drift apart.
    const boost::shared_ptr<Clip> button = scene->GetClipAs("_root.Button");
    const boost::shared_ptr<Clip> slotClip = scene->GetClipAs("_root.E1Button");
    if (!button || !slotClip)
        return;
    AddMoveController(button->GetTransform(), 0.0f, vy, seconds, 0.0f, true);
    AddMoveController(slotClip->GetTransform(), 0.0f, vy, seconds, 0.0f, true);
}

// Starts a press and plans its end, each follow-up `seconds` from now: `fadeBack` hides the table
// signs, `release` lets the button rise, `unlock` frees the slot. With all three false the button
// stays down and its slot stays locked, which is how OpenGates makes the press final.
void TLocationE::PressButton(float seconds, bool release, bool unlock, bool fadeBack)
{
    // The flag covers the whole way down and up, so a press that comes during a movement is
    // dropped instead of adding a second shift to the clips.
    if (mbButtonPressed || !IsCurrent(mSceneE1))
        return;
    if (mButtonSlot)
        mButtonSlot->mLockSlot(true);
    mbButtonPressed = true;
    MoveButton(kButtonSpeed, seconds);
    mE1FadeTableSigns(true);
    if (fadeBack)
        AddScreenCommand(boost::bind(&TLocationE::mE1FadeTableSigns, this, false), 0.0f, seconds);
    if (release)
        AddScreenCommand(boost::bind(&TLocationE::mE1DepressButton, this, seconds), 0.0f, seconds);
    // The command holds its own handle to the slot, so the slot is still there when the time
    // comes.
    if (unlock && mButtonSlot)
        AddScreenCommand(boost::bind(&ItemSlot::mLockSlot, mButtonSlot, false), 0.0f, seconds);
    PlayLooped("SND_COMMON_STONE_MOVE", seconds);
}

// The reverse of PressButton; `seconds` must be the time that press took. The slot is locked again
// for the movement, since the Rock's press had unlocked it.
void TLocationE::mE1DepressButton(float seconds)
{
    if (!mbButtonPressed)
        return;
    if (mButtonSlot)
        mButtonSlot->mLockSlot(true);
    MoveButton(-kButtonSpeed, seconds);
    mE1FadeTableSigns(false);
    // The flag falls only when the button is back up. Cleared at the start, it would let
    // PressButton sink a button that is still rising.
    AddScreenCommand(boost::bind(&TLocationE::mSetButtonPressed, this, false), 0.0f, seconds);
    if (mButtonSlot)
        AddScreenCommand(boost::bind(&ItemSlot::mLockSlot, mButtonSlot, false), 0.0f, seconds);
    PlayLooped("SOUND_GATE_MOVE", seconds);
}

// A request for the state the signs already have returns early, so their fade isn't restarted.
// This happens after the Rock is lifted: its press has already hidden the signs when
// mE1DepressButton asks for it again.
void TLocationE::mE1FadeTableSigns(bool shown)
{
    if (mbTableSignsShown == shown)
        return;
    mbTableSignsShown = shown;
    Scene* scene = mSceneE1.mScene.get();
    for (int n = 1; n <= 3 && scene != nullptr; ++n)
        if (const auto fader = scene->FindContentAs<Plox::TFaderInf>("_root.Sign" + std::to_string(n)))
        {
            fader->SetFadeInDirection(shown);
            fader->Restart();
        }
}

void TLocationE::mE1FadeWallSigns()
{
    Scene* scene = mSceneE1.mScene.get();
    for (int n = 1; n <= 3 && scene != nullptr; ++n)
        if (const auto fader = scene->FindContentAs<Plox::TFaderInf>("_root.WallSign" + std::to_string(n)))
        {
            fader->SetFadeInDirection(true);
            fader->Restart();
        }
}

void TLocationE::ShowTextLater(const std::wstring& text, float delay)
{
    if (text.empty() || delay < 0.0f)
        return;
    // One buffer for all pending calls: a later call changes what the earlier one shows too.
    *mLaterText = text;
    // The command shares the buffer instead of copying the text, and reads it only when it runs.
    const boost::shared_ptr<std::wstring> shown = mLaterText;
    AddScreenCommand([this, shown] { ShowTimedMessage(*shown, 0.2f); }, 0.0f, delay, false);
}

// Called from mE1ButSlotFun with the button still up; PressButton would turn back otherwise. Gates
// 1 and 3 become clickable here, while gate 2 gets its handler and pointer in mE1AxeFinal, after
// the root is cut.
void TLocationE::OpenGates()
{
    PressButton(kHandPress, false, false, false);
    mE1FadeWallSigns();
    Scene* scene = mSceneE1.mScene.get();
    for (const char* sign : {"_root.Sign1G", "_root.Sign2G", "_root.Sign3G"})
    {
        EnableClip(scene, sign, true);
        ResetFaderIn(sign, scene, 0.0f, false);
    }
    for (const char* sign : {"_root.Sign1P", "_root.Sign2P", "_root.Sign3P"})
        EnableClip(scene, sign, true);
    if (mGate1)
    {
        // The old use test goes, so a tool held to the gate no longer runs it; from here the click
        // leads to the gate's game.
        mGate1->mUseTest.clear();
        ActiveObject::SetClickHandler(mGate1, boost::bind(&TLocationE::mE1ClickGate1, this, boost::placeholders::_1));
        mGate1->mwsHint.clear();
    }
    if (mGate3)
    {
        mGate3->mUseTest.clear();
        ActiveObject::SetClickHandler(mGate3, boost::bind(&TLocationE::mE1ClickGate3, this, boost::placeholders::_1));
        mGate3->mwsHint.clear();
    }
    for (const char* clip : {"_root.M1", "_root.M3", "_root.Gate1Particle", "_root.Gate2Particle", "_root.Gate3Particle"})
        EnableClip(scene, clip, true);
    for (const char* fader : {"_root.Gate1G.Fader", "_root.Gate2G.Fader", "_root.Gate3G.Fader"})
        ResetFaderIn(fader, scene, 0.0f, false);
    if (mGatePointer1)
        mGatePointer1->mMinigamePointerEnable(true);
    if (mGatePointer3)
        mGatePointer3->mMinigamePointerEnable(true);
    if (mCriticalSceneE1)
        ShowHintScene(mCriticalSceneE1);
    if (mTable)
        mTable->mwsHint = StringText("E1_ACTIVATED_TABLE");
}

// --- the stones ---

void TLocationE::mE1StonesClick(ActiveObject& object)
{
    // The handler is cleared before the item is made, so the stones give one Rock only.
    object.mOnClick.clear();
    int x = 0;
    int y = 0;
    ObjectPosition(object, x, y);
    CreatePlacedItem("Rock", "Rock", "RockDef", x, y, true);
    Scene* scene = mSceneE1.mScene.get();
    EnableClip(scene, "_root.StoneImage", false);
    EnableClip(scene, "_root.StonePickImg", false);
    object.mwsHint = SceneText("StonesHint1");
}

// --- the branch and the way to E5 ---

eUseResult TLocationE::mE1BranchUse(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (!IsNamed(item, "RootStick"))
        return Warn(item, {{"Hammer", "HammerBranchWarning"},
                           {"Bowl", "BowlBranchWarning"},
                           {"Machete", "MacheteBranchWarning"},
                           {"Statute", "StatuteBranchWarning"}});
    PlayEffect("SND_COMMON_BRANCH_FILL");
    // The item is passed by reference, so this empties the caller's handle: the RootStick is used
    // up by the branch.
    item.reset();
    object.mSetActive(false);
    EnableClip(mSceneE1.mScene.get(), "_root.Branch", true);
    if (mLianas)
    {
        // The lianas become the way to E5, and the arrow, created switched off in CreateE1Objects,
        // is enabled with them.
        ActiveObject::SetClickHandler(mLianas, boost::bind(&TLocationE::mGotoE5, this, boost::placeholders::_1));
        mLianas->mwsHint.clear();
        mLianas->mwsContext = StringText("E1_GOTOE5_CONTEXT");
    }
    if (mArrowE5)
        mArrowE5->Enable(true);
    EnableClip(mSceneE1.mScene.get(), "_root.ArrowE5", true);
    return eUseSuccess;
}

// --- the big root before gate 2 ---

eUseResult TLocationE::mE1RootUse(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    if (!IsNamed(item, "Axe"))
        return Warn(item, {{"Machete", "MacheteBigRootWarning"}, {"Hammer", "HammerBigRootWarning"}});
    ++miRootAxeHits;
    // The root is inactive after each blow, so a quick second click can't count as another hit.
    // Before the last blow it wakes again after 0.5 seconds; after the last it stays inactive.
    object.mSetActive(false);
    if (miRootAxeHits < kRootAxeBlows)
    {
        PlaySoundNamedDelayed(0.5f, "SND_COMMON_ROOT_CUT", 0, 1.0, false, -1.0f, false);
        // Held as the registered class, so the step is saved by its name.
        const boost::shared_ptr<BaseObject> root = object.SharedFromThis();
        AddCommand(boost::bind(&BaseObject::mSetActive, root, true), 0.5f);
        return eUseSuccess;
    }
    PlaySoundNamedDelayed(0.5f, "SND_COMMON_ROOT_CUT_LAST", 0, 1.0, false, -1.0f, false);
    // The axe goes after its last blow; no item can be used until the root is gone.
    UseUpLater(item, 1.0f);
    // The axe is used up after 1.0 second and mE1AxeFinal runs after 1.1, so item use comes back
    // only when the axe is gone. Without that later call nothing could be used again.
    SetUseEnabled(false);
    AddScreenCommand(boost::bind(&TLocationE::mE1AxeFinal, this), 0.0f, 1.1f);
    return eUseSuccess;
}

void TLocationE::mE1AxeFinal()
{
    EnableClip(mSceneE1.mScene.get(), "_root.Root", false);
    SetUseEnabled(true);
    if (mGate2)
    {
        mGate2->mwsHint.clear();
        ActiveObject::SetClickHandler(mGate2,
                                      boost::bind(&TLocationE::mE1EndGateClick, this, boost::placeholders::_1));
    }
    EnableClip(mSceneE1.mScene.get(), "_root.M2", true);
    EnableClip(mSceneE1.mScene.get(), "_root.Gate2Particle", true);
    if (mGatePointer2)
        mGatePointer2->mMinigamePointerEnable(true);
}

// --- used-up tools ---

void TLocationE::UseUpLater(const boost::shared_ptr<Item>& item, float delay)
{
    // Under a registered name: a state saved before the tool is used up still uses it up.
    AddCommand(boost::bind(&TLocationE::mUseUp, this, boost::weak_ptr<Item>(item)), delay);
}

// The weak handle doesn't keep the tool alive while the command waits; if the tool is gone by
// then, nothing is left to remove.
void TLocationE::mUseUp(boost::weak_ptr<Item> tool)
{
    // The tool may be in the hand or back in the inventory when its time comes.
    const boost::shared_ptr<Item> used = tool.lock();
    if (!used)
        return;
    if (mHeldItem == used)
        mHeldItem.reset();
    else if (mInventory)
        mInventory->RemoveItemById(used->miId);
}

// --- the footprints ---

void TLocationE::mE1FootprintsClick(ActiveObject& object)
{
    RevealFootprints(object, true);
}

// Shared by the player's own click and by mE1EndGateClick, which passes false when the player
// leaves without having found the trace. Setting the flag first makes the next click on the open
// gate go straight to leaving, and clearing the handler keeps the trace from being found twice.
void TLocationE::RevealFootprints(ActiveObject& object, bool byPlayer)
{
    mbFootprintsFound = true;
    object.mOnClick.clear();
    int x = 0;
    int y = 0;
    ObjectPosition(object, x, y);
    RevealTrace(float(x), float(y), "E1", "E1_FootprintsHint", StringText("E1_S_NOTE_TRACE"),
                SceneTextOf(mSceneE1, "FootprintsHint"), 0.2f, !byPlayer);
}
