#pragma once

#include "game/locations/frame/TLocationBase.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include <array>
#include <string>
#include <vector>

class ActiveObject;
class ChangeLocationPtr;
class ClipBase;
class Cutscene;
class HiddenObjectsList;
class Item;
class ItemSlot;
class MinigamePointer;
class Scene;
class TCommand;
class Clip;

namespace Plox
{
class TFaderInf;
class TImageExRenderable;
class TTransformTree;
} // namespace Plox

// Location G, after location F and the first labyrinth: G1, the dungeon (the riddle door, the
// stone wheel turned by a crank, three figure slots in a stone face, paintings, lianas), where the
// player starts; G2, the cenote (the hidden-object search, the stone moved with a lever, the
// planks bound into a raft, the statue, the children's trace and the tunnel to location H).
// The search yields the three figures that open the face for the rope; the rope binds the raft.
//
// This file holds the class, its saved record, the chains of the bat and the fish and the shared
// helpers (TLocationG.cpp); the scene set-up and hint list are in TLocationGSetup.cpp, the
// dungeon's handlers and the walk between the sub-scenes in TLocationGDungeon.cpp, the cenote's
// handlers and the hand-over in TLocationGCenote.cpp.
class TLocationG : public TLocationBase
{
public:
    static constexpr const char* kClassName = "TLocationG";
    static constexpr const char* kNextLocation = "TLocationH";
    static constexpr const char* kSceneG1 = "properties\\SceneG1.xml";
    static constexpr const char* kSceneG2 = "properties\\SceneG2.xml";
    static constexpr const char* kStringsG1 = "properties\\localized\\G1.xml";
    static constexpr const char* kStringsG2 = "properties\\localized\\G2.xml";
    static constexpr const char* kCriticalScene = "properties/CryticMoments/G.xml";
    static constexpr const char* kCutsceneFile = "properties\\Cutscenes\\Cutscene5.xml";
    static constexpr const char* kListName = "GHO";
    static constexpr const char* kFireSound = "SOUND_D_FIRE";
    static constexpr int kFigureCount = 3;

    // A new location G of the host's application.
    explicit TLocationG(ScreenHost* host);
    ~TLocationG() override;

    // --- screen ---
    const char* GetClassName() const override { return kClassName; }
    // The scene, the hint layer above it and the particles above that.
    void Paint(Plox::Graphics* g) override;
    // The looped fire stops (fading) before the screen goes.
    void RemovedFromManager(Plox::WidgetManager* manager) override;
    void Unload() override;
    void SetupScenes() override;
    // The start message of the first visit to G2 closed: the search starts.
    void OnMessageClosed() override;
    // The held rope stops the face's rope sparkle; in G2 the held item is offered to the list.
    void OfferHeldItemToLists() override;
    void SaveMembers(Plox::BinaryOArchive& ar) override;
    void LoadMembers(Plox::BinaryIArchive& ar) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // --- registered members: slots ---
    void mFigureOk(ItemSlot& slot, boost::shared_ptr<Item>& item, bool placed);
    void mFigureAlign(ItemSlot& slot, boost::shared_ptr<Item>& item, bool inserted);
    eUseResult mLockedSlotTest(ActiveObject& object, const boost::shared_ptr<Item>& item);
    eUseResult mOpenedSlotTest(ActiveObject& object, const boost::shared_ptr<Item>& item);

    // --- registered members: clicks ---
    void mSwitchToCenote(ActiveObject& object);
    void mWhellPressed(ActiveObject& object);
    void mSwitchToDungeon(ActiveObject& object);
    void mObservation1(ActiveObject& object);
    void mObservation2(ActiveObject& object);
    void mRiddle(ActiveObject& object);
    void mMoveStone(ActiveObject& object);
    void mUseRaft(ActiveObject& object);
    void mUseWaterRaft(ActiveObject& object);
    void mTunnelClick(ActiveObject& object);
    void mTraceClick(ActiveObject& object);

    // --- registered members: item-use tests ---
    eUseResult mCrankTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mPlanksTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mColumnTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mLianasTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mStatuteTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mRockTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mTunnelDef(ActiveObject& object, boost::shared_ptr<Item>& item);

    // --- registered members: steps ---
    void mRiddleResult(bool won);
    void mSpawnWheel();
    // The flying bat of G1; virtual, as its registry entry calls it through the class.
    virtual void mMakeAnimBat();
    void mHOCompleted();
    void mSpawnFoundItems();
    void mShowCutsceneOnEnd();
    void mFishAnim(float wait);

    // --- for the scripts and tests ---
    sSubGame& GetG1() { return mSubGameG1; }
    sSubGame& GetG2() { return mSubGameG2; }
    // Walks to the sub-scene; nothing when it is the one shown.
    void SwitchSubScene(sSubGame* target);
    const boost::shared_ptr<Scene>& GetHintScene() const { return mpHintScene; }
    const boost::shared_ptr<GamesBase>& GetRiddleGame() const { return mpRiddleGame; }
    const boost::shared_ptr<Cutscene>& GetCutscene() const { return mpCutscene; }
    // The pending steps of the bat's and the fish's chains (0 or 1 each).
    int PendingBatChains() const;
    int PendingFishChains() const;

protected:
    // The first bat is scheduled when the screen is shown.
    bool OnShown() override;
    // After a load: the chains (not saved) run on, the riddle pointer stays as the state has it.
    void OnStateLoaded() override;

    friend class boost::serialization::access;
    // The form the location state reader builds.
    TLocationG();

private:
    void Construct();
    // Empties the handles of the saved record (fields 6 to 28) and zeroes the progress values.
    void ResetRecord();
    // A figure lies in the cenote, sits in a slot, is held or carried.
    bool AnyFigureExists() const;

    // --- set-up steps (TLocationGSetup.cpp) ---
    void CreateHiddenObjectList();
    void FillHiddenObjectList();
    void BindClips();
    void TakeNamedClips();
    void CreateG1Objects();
    void CreateG2Objects();
    void CreateHints();
    // The riddle pointer shown a moment after the set-up, unless the riddle is already won.
    void EnableRiddlePointer();

    // --- dungeon (TLocationGDungeon.cpp) ---
    void LaunchRiddle();
    void BatChainStep();
    void PostBatStep(float delay);

    // --- cenote (TLocationGCenote.cpp) ---
    // The HUD's list bar: the held item back, the inventory off, the list on when the bar is there.
    void ShowListBar();
    void StartSearchIfDue();
    void RevealChildrenTrace(bool noScore);
    void LeaveThroughTunnel();
    void GoToNextLocation();
    void FishChainStep();
    void PostFishStep(float delay);

    // --- helpers ---
    bool IsShowing(const sSubGame& subGame) const { return mActiveSubGame == &subGame; }
    std::wstring SceneText(const std::string& id) const;
    std::wstring StringText(const std::string& id) const;
    void ShowSceneMessage(const std::string& id);
    void PlayOnce(const char* name);
    // Reaction (name or type, text): the scene text shown when the held item matches.
    bool React(const boost::shared_ptr<Item>& item, const char* word, const char* text, bool byType);
    // A clip of the active scene, logged once per path when the scene lacks it.
    boost::shared_ptr<Clip> RequiredClip(const std::string& path);
    boost::shared_ptr<Plox::TFaderInf> FindFader(const std::string& path) const;
    boost::shared_ptr<Plox::TImageExRenderable> FindImageNode(const std::string& path) const;
    int CountPending(const boost::shared_ptr<TCommand>& command) const;

public:
    // Members in the order of the class.
    sSubGame mSubGameG1;
    sSubGame mSubGameG2;
    boost::shared_ptr<Scene> mpHintScene;
    boost::shared_ptr<ChangeLocationPtr> mpArrowG2;
    boost::shared_ptr<ChangeLocationPtr> mpArrowG1;
    boost::shared_ptr<ChangeLocationPtr> mpArrowH1;
    boost::shared_ptr<Plox::TTransformTree> mpFlyingBat;
    boost::shared_ptr<ActiveObject> mpPlanksTrigg;
    boost::shared_ptr<ActiveObject> mpG2Trace;
    std::array<boost::shared_ptr<ItemSlot>, kFigureCount> mpFigureSlots;
    boost::shared_ptr<ActiveObject> mpRaftBorder;
    boost::shared_ptr<ActiveObject> mpDoorsRiddle;
    boost::shared_ptr<ActiveObject> mpLeverOk;
    boost::shared_ptr<ActiveObject> mpRaftWaterButton;
    boost::shared_ptr<ActiveObject> mpStatute;
    boost::shared_ptr<ActiveObject> mpWater;
    boost::shared_ptr<ActiveObject> mpTunnel;
    boost::shared_ptr<MinigamePointer> mpRiddlePointer;
    boost::shared_ptr<ActiveObject> mpWheelButton;
    boost::shared_ptr<Plox::TImageExRenderable> mpWheelOkImage;
    boost::shared_ptr<Plox::TImageExRenderable> mpRiddleImage;
    boost::shared_ptr<ClipBase> mpFaceTeeth;
    boost::shared_ptr<ClipBase> mpWheelClip;
    boost::shared_ptr<cHintBase> mpRiddleHint;
    boost::shared_ptr<HiddenObjectsList> mpHOList;
    boost::shared_ptr<Item> mpLever;
    int miFiguresPlaced = 0;
    bool mbStoneMoved = false;
    bool mbRaftOnWater = false;
    bool mbTraceFound = false;
    bool mbG1ObservationMade = false;
    bool mbHOCompleted = false;
    bool mbG1Undiscovered = false;
    bool mbG2Undiscovered = false;
    bool mbRiddlePointerEnabled = false;
    boost::shared_ptr<GamesBase> mpRiddleGame;
    boost::shared_ptr<Cutscene> mpCutscene;

private:
    // The pending steps of the bat's and the fish's chains: not saved, so a location shown again
    // (its set-up starts the fish anew) or a loaded one runs at most one chain of each.
    boost::shared_ptr<TCommand> mBatChain;
    boost::shared_ptr<TCommand> mFishChain;
    // The optional clips already reported missing, so each is logged once.
    std::vector<std::string> mMissingClips;
};

// The key is declared with the class: every file that stores it must see the key.
BOOST_CLASS_EXPORT_KEY2(TLocationG, "TLocationG")
