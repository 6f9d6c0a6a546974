// The chamber of the masks D2: black rubies go into the masks' eyes (red ones are rejected and
// drop back), the three black eyes open the stone doors, the two cubbies behind them open through
// their minigames and give a wheel each; the skeleton and the reliefs are the location's
// observations, and a new player's first visit starts the observation tutorial.

#include "game/locations/D/TLocationD.h"

#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/cFaderControler2.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/Item.h"
#include "game/core/MinigamePointer.h"
#include "game/core/PlayerProfile.h"
#include "game/core/TakeUseHints.h"

#include <boost/bind/bind.hpp>

namespace
{
// A rejected red ruby drops back after this time.
constexpr float kRejectTime = 3.0f;
// The tutorial is recorded under this name in the same completed-games record that IsGameCompleted
// reads, so the reading and the marking code must share the one spelling.
constexpr const char* kTutorialName = "ObservationTutorial";

// An empty pointer counts as no match, so the use tests can call this without checking the held
// item first.
bool IsNamed(const boost::shared_ptr<Item>& item, const char* name)
{
    return item && item->msName == name;
}
} // namespace

// --- the masks ---

void TLocationD::RejectRedRubies(ActiveObject& mask, const std::vector<std::string>& sockets, const std::string& glow)
{
    int x = 0;
    int y = 0;
    ObjectPosition(mask, x, y);
    Scene* scene = mSceneD2.mScene.get();
    ShowClip(scene, glow);
    // The way back to D1 is shut until mD2ReturnRuby opens it again, so the socket list must hold
    // at least one entry or the way would stay shut.
    if (mD2GotoD1)
        mD2GotoD1->mSetActive(false);
    // Every step under a registered name: the scene's nodes and objects go with the saved state,
    // so a state saved while the rubies are being rejected still takes them back after a load.
    mCommands.AddCommand(boost::bind(&TLocationD::mShowStringMessage, this, std::string("D2_BAD_RUBY"), 0.5f),
                         0.0f, 2.0f);
    // Each socket queues its own ruby and its own hiding, all due at the same 3 seconds. With red1
    // and red2 of Face2, two rubies reappear at the mask's single position and both sockets go
    // dark. A socket whose node is missing still gives its ruby back.
    for (const std::string& socket : sockets)
    {
        mCommands.AddCommand(boost::bind(&TLocationD::mD2ReturnRuby, this, x, y), 0.0f, kRejectTime);
        if (const boost::shared_ptr<Plox::TImageExRenderable> node = FindNode(scene, socket))
            mCommands.AddCommand(boost::bind(&Plox::TImageExRenderable::mSetVisible, node, false), 0.0f,
                                 kRejectTime);
    }
    // The mask is off while its red rubies are still shown, so nothing can be put into a socket
    // that is about to be emptied. The queued command holds a shared pointer, which keeps the mask
    // alive until it is switched on again.
    mask.mSetActive(false);
    const boost::shared_ptr<BaseObject> held = mask.SharedFromThis();
    mCommands.AddCommand(boost::bind(&BaseObject::mSetActive, held, true), 0.0f, kRejectTime);
    mD1ChangeFireHint(2);
}

// Handles the one-eyed mask, whose nodes lie under Face4 in spite of the method's name. No
// separate flag records the socket's content: the visible node is the state, read before anything
// changes. Resetting item consumes the ruby, while an ignored use leaves it with the caller.
eUseResult TLocationD::mD1Face2Use(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    Scene* scene = mSceneD2.mScene.get();
    const bool red = IsNodeShown(scene, "_root.Face4.red1");
    const bool black = IsNodeShown(scene, "_root.Face4.black1");
    if (IsNamed(item, "Ruby"))
    {
        PlayEffect("SOUND_D_RUBY_INTO_MASK");
        if (red || black)
            return eUseIgnored;
        ShowClip(scene, "_root.Face4.red1");
        item.reset();
        RejectRedRubies(object, {"_root.Face4.red1"}, "_root.GlowEyes4a");
        object.mwsHint = StringText("D2_FACE1_HINT2");
        // The result is a failure although the ruby has left the hand: it sits in the socket only
        // until RejectRedRubies drops it back.
        return eUseFailure;
    }
    if (IsNamed(item, "BlackRuby"))
    {
        PlayEffect("SOUND_D_RUBY_INTO_MASK");
        if (black)
            return eUseIgnored;
        ShowClip(scene, "_root.Face4.black1");
        item.reset();
        ShowClip(scene, "_root.GlowEyes4");
        object.mwsHint = StringText("D2_FACE_WORK");
        ShowStringMessage("D2_GOOD_RUBY");
        // The last missing black ruby may go into either mask, so both handlers run this check
        // after filling their final socket.
        mD2CheckRubys();
        return eUseSuccess;
    }
    return eUseIgnored;
}

// Handles the two-eyed mask, with the visible nodes as its state. Example: a red ruby fills red1;
// a black one then fills black1, hides red1 and returns one Ruby at the mask; the next black one
// fills black2 and runs mD2CheckRubys. Two red rubies in a row are both rejected instead.
eUseResult TLocationD::mD2Face2Use(ActiveObject& object, boost::shared_ptr<Item>& item)
{
    Scene* scene = mSceneD2.mScene.get();
    const bool red1 = IsNodeShown(scene, "_root.Face2.red1");
    const bool red2 = IsNodeShown(scene, "_root.Face2.red2");
    const bool black1 = IsNodeShown(scene, "_root.Face2.black1");
    const bool black2 = IsNodeShown(scene, "_root.Face2.black2");
    if (IsNamed(item, "Ruby"))
    {
        PlayEffect("SOUND_D_RUBY_INTO_MASK");
        // Once a black ruby is in, red ones are turned away before they are consumed, so filling
        // black2 never has to clear a red ruby out of the way.
        if (black1 || black2)
        {
            ShowStringMessage("D2_FACE2_HINT2");
            return eUseFailure;
        }
        if (!red1)
        {
            // The first red ruby sits in its socket until a second one or a black one comes.
            ShowClip(scene, "_root.Face2.red1");
            item.reset();
            return eUseFailure;
        }
        if (!red2)
        {
            ShowClip(scene, "_root.Face2.red2");
            item.reset();
            object.mwsHint = StringText("D2_FACE2_HINT2");
            RejectRedRubies(object, {"_root.Face2.red1", "_root.Face2.red2"}, "_root.GlowEyes2a");
            return eUseFailure;
        }
        return eUseIgnored;
    }
    if (IsNamed(item, "BlackRuby"))
    {
        PlayEffect("SOUND_D_RUBY_INTO_MASK");
        if (!black1)
        {
            ShowClip(scene, "_root.Face2.black1");
            item.reset();
            // A lone red ruby was left waiting without a queued rejection, so it is hidden and
            // given back here at once; otherwise the player would lose it.
            if (red1)
            {
                if (const boost::shared_ptr<Plox::TImageExRenderable> node = FindNode(scene, "_root.Face2.red1"))
                    node->mSetVisible(false);
                int x = 0;
                int y = 0;
                ObjectPosition(object, x, y);
                mD2ReturnRuby(x, y);
            }
            object.mwsHint = StringText("D2_FACE2_HINT2");
            ShowStringMessage("D2_GOOD_RUBY");
            // The doors are not checked here, because black2 is still empty and the check could
            // not pass.
            return eUseSuccess;
        }
        if (!black2)
        {
            ShowClip(scene, "_root.Face2.black2");
            item.reset();
            ShowClip(scene, "_root.GlowEyes2");
            object.mwsHint = StringText("D2_FACE_WORK");
            ShowStringMessage("D2_GOOD_RUBY");
            mD2CheckRubys();
            return eUseSuccess;
        }
        return eUseIgnored;
    }
    return eUseIgnored;
}

// Makes one new Ruby at the given point and reopens the way to D1. It is called once per ruby,
// either from the queued rejection or directly when a black ruby displaces a red one.
void TLocationD::mD2ReturnRuby(int x, int y)
{
    CreatePlacedItem("Ruby", "Ruby", "RubyDef", x, y, true);
    if (mD2GotoD1)
        mD2GotoD1->mSetActive(true);
}

// A plain click changes nothing on either mask; their item-use handlers do all the work.
void TLocationD::mD2Face2Click(ActiveObject& /*object*/) {}

void TLocationD::mD2Face1Click(ActiveObject& /*object*/) {}

// Opens the doors once all three black rubies are visible: two in Face2 and one in Face4. A
// missing node counts as not shown, so the doors then stay shut.
void TLocationD::mD2CheckRubys()
{
    Scene* scene = mSceneD2.mScene.get();
    if (!IsNodeShown(scene, "_root.Face2.black1") || !IsNodeShown(scene, "_root.Face2.black2") ||
        !IsNodeShown(scene, "_root.Face4.black1"))
        return;
    // SetFaderShown is given a path but no scene, so mScene points at D2 during the loop. It must
    // be restored on every way out, or later calls would work on the wrong scene.
    Scene* saved = mScene;
    mScene = scene;
    for (int n = 1; n <= 5; ++n)
    {
        SetFaderShown("_root.GlowEyes" + std::to_string(n), false, false);
        ShowClip(scene, "_root.GlowEyesBig" + std::to_string(n));
    }
    mScene = saved;
    mD2OpenDoors();
}

void TLocationD::mD2OpenDoors()
{
    Scene* scene = mSceneD2.mScene.get();
    if (const boost::shared_ptr<Plox::TImageExRenderable> top = FindNode(scene, "_root.Doors.Top"))
    {
        top->GetFader()->SetAlpha(1.0f);
        AddFadeCommand(top->GetFader(), mCommands, false, 1.0f, 0.5f);
    }
    if (scene != nullptr)
        if (const boost::shared_ptr<Clip> doors = scene->GetClipAs("_root.Doors"))
            AddMoveController(doors->GetTransform(), 0.0f, 110.0f, 3.0f, 1.5f, true);
    // The doors start after 1.5 seconds and move for 3, so they stop at 4.5, the delay used here.
    // At 110 units a second they travel 330 along y. A shorter delay would make the cubbies
    // clickable behind moving doors.
    AddScreenCommand(boost::bind(&TLocationD::mD2EnableCubbys, this), 0.0f, 4.5f);
    // The plates answer item use only while the doors are closed, so they are switched off as soon
    // as the opening starts.
    for (const boost::shared_ptr<ActiveObject>& plate : {mStonyPlate1, mStonyPlate2})
        if (plate)
            plate->mSetActive(false);
    PlaySoundNamedDelayed(0.5f, "SOUND_GATE_MOVE", 0, 1.0, true, 0.9f, false);
    PlaySoundNamedDelayed(1.5f, "SOUND_GATE_MOVE", 0, 1.0, true, 3.0f, false);
}

// Runs as a delayed step of mD2OpenDoors. The clickable object and its minigame pointer are
// separate and must be switched together; mD2Game1Win and mD2Game2Win switch the same pairs off.
void TLocationD::mD2EnableCubbys()
{
    for (const boost::shared_ptr<ActiveObject>& cubby : {mCuby1, mCuby2})
        if (cubby)
            cubby->mSetActive(true);
    for (const boost::shared_ptr<MinigamePointer>& pointer : {mCuby1Pointer, mCuby2Pointer})
        if (pointer)
            pointer->mMinigamePointerEnable(true);
}

// --- the cubbies ---

void TLocationD::mD2Cubby1Click(ActiveObject& /*object*/)
{
    // The game object stays in mRiddleGame between clicks, and its finish callback leads to
    // mD2Game1Win, which opens the cubby.
    LaunchGame(mRiddleGame, "TRiddleGame", "Riddle_D", boost::bind(&TLocationD::mD2Game1Win, this, boost::placeholders::_1));
}

void TLocationD::mD2Cubby2Click(ActiveObject& /*object*/)
{
    LaunchGame(mTwoMatchingGame, "TwoMatchingMinigame", "First",
               boost::bind(&TLocationD::mD2Game2Win, this, boost::placeholders::_1));
}

// LaunchGame's callback type demands the bool, but its value is not read. The cubby is switched
// off before its opening is queued, so a further click cannot start the game again and earn a
// second wheel.
void TLocationD::mD2Game1Win(bool /*won*/)
{
    if (mCuby1Pointer)
        mCuby1Pointer->mMinigamePointerEnable(false);
    if (mCuby1)
        mCuby1->mSetActive(false);
    AddScreenCommand(boost::bind(&TLocationD::mD2CubbyOpen, this, 1), 0.0f, 0.01f);
}

void TLocationD::mD2Game2Win(bool /*won*/)
{
    if (mCuby2Pointer)
        mCuby2Pointer->mMinigamePointerEnable(false);
    if (mCuby2)
        mCuby2->mSetActive(false);
    AddScreenCommand(boost::bind(&TLocationD::mD2CubbyOpen, this, 2), 0.0f, 0.01f);
}

// The number completes the node names, so 1 uses teeth1 and Wheel1, and 2 uses teeth2 and Wheel2.
// The wheel is created even when the scene or its marker clip is missing, at 0, 0, so the player
// still receives it.
void TLocationD::mD2CubbyOpen(int cubby)
{
    Scene* scene = mSceneD2.mScene.get();
    const std::string number = std::to_string(cubby);
    if (const boost::shared_ptr<Plox::TImageExRenderable> teeth = FindNode(scene, "_root.teeth" + number))
    {
        // The fade out starts from full opacity, whatever alpha the fader had before.
        teeth->GetFader()->SetAlpha(1.0f);
        AddFadeCommand(teeth->GetFader(), mCommands, false, 0.1f, 0.0f);
    }
    int x = 0;
    int y = 0;
    if (scene != nullptr)
        if (const boost::shared_ptr<Clip> spot = scene->GetClipAs("_root.Wheel" + number))
        {
            const Plox::PloxVector2 at = spot->GetTransform()->GetAbsolutePosition();
            x = int(at.x);
            y = int(at.y);
        }
    CreatePlacedItem("Wheel", "Wheel", "WheelDef", x, y, false);
    // Every number other than 1 selects the second cubby's hint, so callers must pass 1 or 2.
    const boost::shared_ptr<cHintBase>& hint = cubby == 1 ? mCuby1Hint : mCuby2Hint;
    if (hint)
        hint->SetCount(0);
}

// --- refusals ---

eUseResult TLocationD::mD1CentralCircleUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return RefuseMachete(item, "UseMacheteCentralCircle");
}

eUseResult TLocationD::mD1ScratchUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    // The refusal changes once the trace in the scratch has been revealed, so the text matches
    // what the player already knows.
    return RefuseMachete(item, mbScratchTraceFound ? "UseMacheteScratch2" : "UseMacheteScratch1");
}

eUseResult TLocationD::mD1CircleUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return RefuseMachete(item, "UseMacheteCircle");
}

eUseResult TLocationD::mD2CubbyUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return RefuseMachete(item, "UseMacheteCubby");
}

eUseResult TLocationD::mD2StonyPlateUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return RefuseMachete(item, "UseMacheteStonyPlate");
}

eUseResult TLocationD::mD2SkeletonUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return RefuseMachete(item, "UseMacheteSkeleton");
}

eUseResult TLocationD::mD2ReliefsUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return RefuseMachete(item, "UseMacheteReliefs");
}

eUseResult TLocationD::mD3PaintingsUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    return RefuseMachete(item, "UseMachetePaintings");
}

eUseResult TLocationD::mD3CubbyUse(ActiveObject& /*object*/, boost::shared_ptr<Item>& item)
{
    // This shares its text id with the D2 cubbies' refusal.
    return RefuseMachete(item, "UseMacheteCubby");
}

// --- observations and the tutorial ---

void TLocationD::mD2SkeletonClick(ActiveObject& object)
{
    // The observation counts once: the flag set at the end makes later clicks do nothing.
    if (mbSkeletonObserved)
        return;
    int x = 0;
    int y = 0;
    ObjectPosition(object, x, y);
    // While the tutorial is not yet completed, the skeleton's hint carries the tutorial's next
    // text instead of its own.
    const char* hint = IsGameCompleted(kTutorialName) ? "D2_SKELETON_HINT" : "A_TUTORIAL_HINT_9";
    RevealObservable(float(x), float(y), "D2", "D2_OBSERVATION1", StringText("D2_OBSERVATION1"), StringText(hint),
                     0.2f);
    mbSkeletonObserved = true;
}

void TLocationD::mD2ReliefsClick(ActiveObject& object)
{
    if (mbReliefsObserved)
        return;
    int x = 0;
    int y = 0;
    ObjectPosition(object, x, y);
    RevealObservable(float(x), float(y), "D2", "D2_OBSERVATION2", StringText("D2_OBSERVATION2"),
                     StringText("D2_RELIEFS_HINT"), 0.2f);
    mbReliefsObserved = true;
}

// Step 0 points at the skeleton and shows the prompt, with step 1 as the pointer's callback; step
// 1 closes the prompt and records completion; step 2 only records it. The guard covers every step,
// so once completion is recorded, late or repeated calls do nothing.
void TLocationD::mShowObservableTutorial(int step)
{
    if (!mSkeleton || IsGameCompleted(kTutorialName))
        return;
    if (step == 0)
    {
        PointAtObject(mSkeleton->GetButton(), boost::bind(&TLocationD::mShowObservableTutorial, this, 1), 0);
        ShowPromptMessage(StringText("A_TUTORIAL_HINT_8"), Callback(), true, false);
    }
    else if (step == 1)
    {
        CloseMessage();
        MarkGameCompleted(kTutorialName);
    }
    else if (step == 2)
    {
        MarkGameCompleted(kTutorialName);
    }
}
