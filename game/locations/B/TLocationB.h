#pragma once

#include "framework/base/PloxVector.h"
#include "game/core/HOSubgame.h"
#include "game/locations/frame/TLocationBase.h"

#include <boost/function.hpp>
#include <boost/serialization/access.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <string>

class ActiveObject;
class ChangeLocationPtr;
class ClipBase;
class Cutscene;
class GamesBase;
class Item;
class ItemSlot;
class MinigamePointer;
class Scene;
class TCommand;

namespace Plox
{
class TTransformTree;
}

// The temple entrance, the story's second location: two stone snakes whose eye sockets take four
// crystals, a fallen statue, a hollow tree trunk, a hiding place in the wall, a gate with a
// hidden-object search and a sliding-blocks lock, a children's trace with a short notebook
// tutorial, the second cutscene and the hand-over to the memo board. This file holds the class
// and its saved members; the scene set-up is in TLocationBSetup.cpp, the snakes, sockets and
// finds in TLocationBScript.cpp, the gate and the way out in TLocationBGate.cpp and the bat, the
// animal calls and the blinking snake eyes in TLocationBAmbient.cpp.
class TLocationB : public TLocationBase
{
public:
    static constexpr const char* kClassName = "TLocationB";
    static constexpr const char* kSceneFile = "properties\\SceneB.xml";
    static constexpr const char* kHoSceneFile = "properties\\SceneB_HO.xml";
    static constexpr const char* kStringTable = "properties\\localized\\B.xml";
    static constexpr const char* kTutorialStrings = "properties\\localized\\Tutorial.xml";
    static constexpr const char* kCriticalScene = "properties/CryticMoments/B.xml";
    static constexpr const char* kCutsceneFile = "properties\\Cutscenes\\Cutscene2.xml";
    static constexpr const char* kSceneGroup = "EntranceGame";
    static constexpr const char* kSlidersGroup = "SlidersGame";
    // The copy of the sliding-blocks game on the gate.
    static constexpr const char* kSlidersInstance = "Zero";
    static constexpr const char* kNextLocation = "TMemoBoard";
    static constexpr const char* kHelpHintVar = "bHelpHintShowed";

    // A new entrance of the host's application.
    explicit TLocationB(ScreenHost* host);
    ~TLocationB() override;

    // --- screen ---
    const char* GetClassName() const override { return kClassName; }
    // The frame's update, the idle help hint's countdown, then the search's update.
    void Tick() override;
    void Unload() override;
    void SetupScenes() override;
    void SaveMembers(Plox::BinaryOArchive& ar) override;
    void LoadMembers(Plox::BinaryIArchive& ar) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // --- registered members: clicks ---
    void trunkuse(ActiveObject& object);
    void statuteuse(ActiveObject& object);
    void leftsnakeclick(ActiveObject& object);
    void rightsnakeclick(ActiveObject& object);
    void gateclick(ActiveObject& object);
    void childrentrace(ActiveObject& object);
    // --- registered members: the eye sockets ---
    void blueeye(ItemSlot& slot, boost::shared_ptr<Item>& item, bool inserted);
    void orangeEye(ItemSlot& slot, boost::shared_ptr<Item>& item, bool inserted);
    void greenEye(ItemSlot& slot, boost::shared_ptr<Item>& item, bool inserted);
    void whiteEye(ItemSlot& slot, boost::shared_ptr<Item>& item, bool inserted);
    void eyeInOut(ItemSlot& slot, boost::shared_ptr<Item>& item, bool inserted);
    // --- registered members: item-use tests ---
    eUseResult leftsnakeint(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult rightsnakeinit(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult wallholeuse(ActiveObject& object, boost::shared_ptr<Item>& item);
    // --- registered members: steps ---
    void showtrace(ActiveObject& object, bool automatic);
    void makeanimalsound();
    // Sends a bat across the scene and posts the next one.
    virtual void makeanimbat();
    void mOnHoCompleted();
    // The end of the walk out through the gate: the cutscene (registered, so a state saved
    // during the fade still shows it after a load).
    void mShowCutsceneOnEnd() { ShowCutscene(); }
    // The registered step "TLocationB::mOpenHoSearch": the search opens after its fade.
    void mOpenHoSearch() { OpenSearch(mHoSubgame); }
    void mActivateSlidersGate();
    // Leaves through the open gate: the walking sound, a fade, then the second cutscene. Registered,
    // so a state saved during the notebook tutorial still leaves when the tutorial ends.
    void LeaveThroughGate();
    // The notebook tutorial's end: the HUD's buttons back, then the step after the trace (a saved step).
    void EndNotebookTutorial();

    // --- state, for the scripts and tests ---
    sSubGame& GetEntranceScene() { return mMainSubGame; }
    HOSubgame& GetHoGame() { return mHoSubgame; }
    const boost::shared_ptr<Scene>& GetCriticalScene() const { return mCriticalMomentScene; }
    const boost::shared_ptr<GamesBase>& GetSliders() const { return mSliders; }
    const boost::shared_ptr<Cutscene>& GetCutscene() const { return mCutscene; }
    // The pending command of the bat chain and of each snake's blinking eyes (0 left, 1 right);
    // empty when that chain is not running.
    boost::shared_ptr<TCommand> GetBatChain() const { return mBatChain.lock(); }
    boost::shared_ptr<TCommand> GetEyesChain(int side) const;

protected:
    // Starts the bat chain; the frame then builds the scene and queues the groups.
    bool OnShown() override;
    // Repairs what commands that the state does not keep would have done (the gate's return to
    // clicks after the search, the open lock).
    void OnStateLoaded() override;
    HOSubgame* GetHoSubgame() override { return &mHoSubgame; }

    friend class boost::serialization::access;
    // The form the location state reader builds.
    TLocationB();

private:
    // The steps both constructors share.
    void Construct();
    // Drops the handles the script holds on scene objects, clips and pointers.
    void ReleaseHandles();

    // --- scene loader steps (TLocationBSetup.cpp) ---
    void CreateSceneObjects();
    void CreateSetupItems();
    void CreateGreenSocket();
    void CreateHints();

    // --- script helpers (TLocationBScript.cpp) ---
    // A text of scene B's variables; empty when the scene or the text is missing.
    std::wstring SceneText(const char* id) const;
    // A text of the string tables; empty without a host.
    std::wstring LocalizedText(const char* id) const;
    // Shows or hides the picture of an image clip of the current scene.
    void ShowImage(const std::string& path, bool visible);
    // A socket of the family table: its slot under "_root", conditions, callbacks and swap flag.
    boost::shared_ptr<ItemSlot> CreateSocket(int index);
    // The shared steps of the four socket handlers.
    void SocketChanged(int index, ItemSlot& slot, bool inserted);
    // Counts a matching crystal in or out; at four the gate comes alive.
    void CountStone(bool inserted);
    void StartGateGlow();
    // A snake takes its stone: its sockets open and its eyes start to blink (side 0 left, 1 right).
    eUseResult OpenSnake(int side, ActiveObject& place, boost::shared_ptr<Item>& item);
    // Flashes the glow of a snake that still reacts to clicks.
    void FlashSnakeGlow(const boost::shared_ptr<ActiveObject>& snake, const char* glowPath);
    // A created item placed where its clip is, or at the position given.
    boost::shared_ptr<Item> PlaceNewItem(const char* name, const char* type, const char* record);
    boost::shared_ptr<Item> PlaceNewItemAt(const char* name, const char* type, const char* record,
                                           const ActiveObject& at);
    // A particle of the screen at an object's world position.
    void SparkleAt(const char* particle, const ActiveObject& object);

    // --- the gate and the way out (TLocationBGate.cpp) ---
    void EnterHiddenObjectScene();
    void LaunchSliders();
    void OnSlidersWon(bool won);
    void OpenGate();
    // Raises the gate's or the lock's clip from its closed place: over the rise's seconds, or at
    // once to where the rise ends (a state read back).
    void RaiseClip(const char* path, const Plox::PloxVector2& closedAt, bool atOnce);
    // Notes where the scene as built places the gate's and the lock's clips.
    void KeepClosedClipPlaces();
    void StartNotebookTutorial();
    void OnNotebookButtonPointed();
    void LeaveThroughGateAfter(float delay);
    void ShowCutscene();
    void GoToMemoBoard();
    void ShowHelpHint();
    void CountDownHelpHint();
    // The HUD's question and trophies buttons switched off or on.
    void SetHudTutorialButtonsDisabled(bool disabled);

    // --- ambient life (TLocationBAmbient.cpp) ---
    // Posts the next bat, unless a bat of the chain is pending already.
    void ScheduleBat(float delay);
    // Posts the next animal call as a screen command (Unload cancels it).
    void ScheduleAnimalSound();
    void BlinkSnakeEyes(int side);
    // A state read back replaced the screen's commands: the bat and the opened snakes' eyes go on.
    void RestartChainsAfterLoad();

    // Members in the order of the class: sub-games, groups, script state.
    sSubGame mMainSubGame;
    HOSubgame mHoSubgame;
    boost::shared_ptr<Scene> mCriticalMomentScene;
    boost::shared_ptr<Plox::TTransformTree> mBatTree;

public:
    int miStonesInserted = 0;
    int miCrystalsInSockets = 0;
    bool mbBlueEyeFirst = true;
    bool mbGreenEyeFirst = false;
    bool mbOrangeEyeFirst = true;
    bool mbWhiteEyeFirst = true;
    bool mbTraceFound = false;
    bool mbHelpHintShown = false;
    boost::shared_ptr<ChangeLocationPtr> mLocationPointer;
    boost::shared_ptr<ActiveObject> mSnake1;
    boost::shared_ptr<ActiveObject> mSnake2;
    boost::shared_ptr<ActiveObject> mGate;
    boost::shared_ptr<ActiveObject> mChildrenTrace;
    boost::shared_ptr<cHintBase> mCrystalHintBlue;
    boost::shared_ptr<cHintBase> mCrystalHintOrange;
    boost::shared_ptr<cHintBase> mCrystalHintWhite;
    boost::shared_ptr<TCommand> mSpareCommand1;
    boost::shared_ptr<TCommand> mSpareCommand2;
    boost::function<void()> mAfterTraceStep;
    boost::shared_ptr<ItemSlot> mEyeGreen;
    boost::shared_ptr<ItemSlot> mEyeBlue;
    boost::shared_ptr<ItemSlot> mEyeOrange;
    boost::shared_ptr<ItemSlot> mEyeWhite;
    bool mbHoleOpened = false;
    bool mbHoDone = false;
    bool mbSlidersWon = false;
    boost::shared_ptr<MinigamePointer> mGatePointer;

private:
    boost::shared_ptr<GamesBase> mSliders;
    boost::shared_ptr<Cutscene> mCutscene;
    // The pending steps of the self-repeating chains: one of each kind at most.
    boost::weak_ptr<TCommand> mBatChain;
    boost::weak_ptr<TCommand> mEyesChain[2];
    // Where the scene as built places the gate's and the lock's clips, before they rise.
    Plox::PloxVector2 mGateClosedAt;
    Plox::PloxVector2 mLockClosedAt;
};

// The key is declared with the class: classes derived from it register the cast to it, and every
// file that does must see the key.
BOOST_CLASS_EXPORT_KEY2(TLocationB, "TLocationB")
