#pragma once

#include "game/core/HOSubgame.h"
#include "game/locations/frame/TLocationBase.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include <string>

class ActiveObject;
class ChangeLocationPtr;
class Cutscene;
class GamesBase;
class Item;
class MinigamePointer;
class Scene;
class TCommand;

// Location I, the barrel hall, the island and the raft: I1, the hall with the trap's pointer, two
// doors opened by minigames, the barrel, three statues, the broken stalactites and a trace; I2, the
// cliff with the roots and the broken bridge; I3, the lake with the islands, the raft, the relief
// and the gate. Two hidden-object searches (the stalactites and the island) are sub-games of their
// own. The gate's minigame and cutscene 7 end the location and hand over to location J.
//
// This file holds the class, its saved record and the shared helpers (TLocationI.cpp); the scene
// set-up and hint list are in TLocationISetup.cpp, the hall's handlers in TLocationIHall.cpp, the
// cliff's and the lake's in TLocationILake.cpp and the ambient effects in TLocationIAmbient.cpp.
class TLocationI : public TLocationBase
{
public:
    static constexpr const char* kClassName = "TLocationI";
    static constexpr const char* kSceneI1 = "properties\\SceneI1.xml";
    static constexpr const char* kSceneI2 = "properties\\SceneI2.xml";
    static constexpr const char* kSceneI3 = "properties\\SceneI3.xml";
    static constexpr const char* kStalactitesHoScene = "properties\\SceneI3_HO2.xml";
    static constexpr const char* kIslandHoScene = "properties\\SceneI3_HO.xml";
    static constexpr const char* kCriticalScene = "properties/CryticMoments/I.xml";
    static constexpr const char* kCutsceneFile = "properties\\Cutscenes\\Cutscene7.xml";
    static constexpr const char* kRotateScene = "properties/SceneI_Rotate.xml";
    static constexpr const char* kNextLocation = "TLocationJ";
    // The boards laid on the bridge of I2: the barrel gives exactly this many.
    static constexpr int kBoardCount = 3;

    // How far the raft on Island2 is built.
    enum RaftStage
    {
        RaftNone = 0,
        RaftStalactites = 1,
        RaftTied = 2,
    };

    // The ambient chains that reschedule themselves: the seven particle effects of I1, the
    // trees' and the animals' sounds and the fish.
    enum Chain
    {
        kParticleChain1 = 0,
        kTreesChain = 7,
        kAnimalChain = 8,
        kFishChain = 9,
        kChainCount = 10,
    };

    // A new location I of the host's application.
    explicit TLocationI(ScreenHost* host);
    ~TLocationI() override;

    // --- screen ---
    const char* GetClassName() const override { return kClassName; }
    void Tick() override;
    void Unload() override;
    void SetupScenes() override;
    // Both searches' lists, then the screen's lists; a held stone loses its hover text.
    void OfferHeldItemToLists() override;
    void SaveMembers(Plox::BinaryOArchive& ar) override;
    void LoadMembers(Plox::BinaryIArchive& ar) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // --- registered members: clicks ---
    void mStalsClick(ActiveObject& object);
    void mStartTrap(ActiveObject& object);
    void mGate1Click(ActiveObject& object);
    void mGate2Click(ActiveObject& object);
    void mShelfClick(ActiveObject& object);
    void mGotoI1Click(ActiveObject& object);
    void mI1Trace(ActiveObject& object);
    void mIslands1Click(ActiveObject& object);
    void mIslands2Click(ActiveObject& object);
    void mI3GateClick(ActiveObject& object);
    void mI3GateClickNextLocation(ActiveObject& object);
    void mI3ReliefClick(ActiveObject& object);

    // --- registered members: item-use tests ---
    eUseResult mBarrelTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mStalsTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mTestStatute(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mIslands1Test(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mIslands2Test(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mRootsTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mI3RootTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mBridgeTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mI3BridgeTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mI3BigIslandTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mI3ReliefTest(ActiveObject& object, boost::shared_ptr<Item>& item);

    // --- registered members: steps and callbacks ---
    void mStalsWin();
    void mSpawnAllStals();
    void mI1AllowI3();
    void mWinTrap();
    void mI3StartHO();
    void mI3WinHO();
    void mMakeAnimalSound();
    void mMakeTreesSound();
    void mOnMinigameExit();
    void mI3OnGateMinigameFinished();
    void mShowCutsceneOnEnd();
    // The registered step "TLocationI::mOpenSearch": the search of that number opens after its
    // fade (kStalactitesSearch or kIslandSearch).
    static constexpr int kStalactitesSearch = 0;
    static constexpr int kIslandSearch = 1;
    void mOpenSearch(int which);
    void mI1ParticleEff1();
    void mI1ParticleEff2();
    void mI1ParticleEff3();
    void mI1ParticleEff4();
    void mI1ParticleEff5();
    void mI1ParticleEff6();
    void mI1ParticleEff7();
    void mWinSliders(int door);
    void mFishAnim(float seconds);

    // --- for the scripts and tests ---
    sSubGame& GetI1() { return mSubGameI1; }
    sSubGame& GetI2() { return mSubGameI2; }
    sSubGame& GetI3() { return mSubGameI3; }
    HOSubgame& GetStalactitesSearch() { return mHOStalactites; }
    HOSubgame& GetIslandSearch() { return mHOIsland; }
    const boost::shared_ptr<Scene>& GetCriticalScene() const { return mpHintScene; }
    const boost::shared_ptr<GamesBase>& GetTrapGame() const { return mpTrapGame; }
    const boost::shared_ptr<GamesBase>& GetDoorGame(int door) const { return mpDoorGames[door == 0 ? 0 : 1]; }
    const boost::shared_ptr<GamesBase>& GetGateGame() const { return mpGateGame; }
    const boost::shared_ptr<Cutscene>& GetCutscene() const { return mpEndCutscene; }
    // The pending steps of a chain kind: 0 or 1.
    int PendingChains(Chain kind) const;
    // The first silent sound of each ambient list is process-wide; tests start from a fresh one.
    static void ResetAmbientFirstRun();

protected:
    // The screen's fade layer goes over every widget before the scene is built.
    bool OnShown() override;
    // After a load the ambient chains (not saved) start again.
    void OnStateLoaded() override;

    friend class boost::serialization::access;
    // The form the location state reader builds.
    TLocationI();

private:
    // The steps both constructors share.
    void Construct();
    // Every progress value as a fresh scene has it: all false, zero, no raft.
    void ResetProgress();
    void ReleaseHandles();

    // --- set-up steps (TLocationISetup.cpp) ---
    void CreateI1Objects();
    void CreateI2Objects();
    void CreateI3Objects();
    void CreateHints();

    // --- hall (TLocationIHall.cpp) ---
    // A search opens after the fade: its sub-scene shows and the search begins.
    void OpenSearchAfterFade(HOSubgame& search);
    // A search ends: the sub-scene shows again, the search learns it was left and the HUD goes
    // back to the inventory.
    void CloseSearch(HOSubgame& search, sSubGame& back);
    void GoToI2();
    void GoToI3();
    void RevealI1Trace(ActiveObject& trace, bool silent);
    void LaunchDoorMinigame(int door);
    // The minigame of the class made once through the minigame factory, kept in `game`, pushed
    // after the fade.
    void LaunchGame(boost::shared_ptr<GamesBase>& game, const char* className, const std::string& instance,
                    const boost::function<void(bool)>& onFinish, const boost::function<void()>& onLeave);

    // --- lake (TLocationILake.cpp) ---
    void LeaveThroughGate();
    void GoToNextLocation();
    // The raft is built and its plank fixed: the object's hover text goes and the critical-moment
    // scene shows.
    void ShowRaftReady(ActiveObject& island);

    // --- ambient (TLocationIAmbient.cpp) ---
    // Schedules the chain's next step unless one is pending; false when one was.
    bool ScheduleChain(Chain kind, float delay, void (TLocationI::*step)());
    void ParticleEffect(int effect);
    void FishStep();
    // Plays one of the sounds when I2 or I3 shows; the first call of a list is silent.
    void PlayAmbientSound(const char* const* sounds, int count, bool& firstRun);
    void StartAmbience();

    // --- helpers ---
    // A text of the current scene's variables; empty when missing.
    std::wstring SceneText(const std::string& id) const;
    std::wstring StringText(const std::string& id) const;
    void ShowSceneMessage(const std::string& id);
    // A warning of the scene shown when the held item has that name; result 2 then, else 0.
    eUseResult WarnIfNamed(const boost::shared_ptr<Item>& item, const std::string& name, const std::string& text);
    void PlayEffect(const char* name);
    // Restarts the looping fader at the path of the current scene; nothing without one.
    void RestartFader(const std::string& path);
    void SetHoverCursor(const boost::shared_ptr<ActiveObject>& object, int cursor);
    static void SetHintText(const boost::shared_ptr<ActiveObject>& object, const std::wstring& text);
    bool IsCurrent(const sSubGame& subGame) const { return mActiveSubGame == &subGame; }
    // Makes an item of the description at the object's place and picks it up at once, the held
    // item set aside meanwhile and given back after.
    void CreateItemInHand(const ActiveObject& object, const char* name, const char* type, const char* record);

public:
    // Members in the order of the class.
    sSubGame mSubGameI1;
    sSubGame mSubGameI2;
    sSubGame mSubGameI3;
    boost::shared_ptr<Scene> mpHintScene;
    HOSubgame mHOStalactites;
    HOSubgame mHOIsland;
    boost::shared_ptr<MinigamePointer> mpI1GamePtrs[3];
    boost::shared_ptr<ChangeLocationPtr> mpDoorArrows[2];
    boost::shared_ptr<ChangeLocationPtr> mpArrowI1FromI2;
    boost::shared_ptr<ChangeLocationPtr> mpArrowI1FromI3;
    boost::shared_ptr<ChangeLocationPtr> mpArrowJ;
    boost::shared_ptr<ActiveObject> mpI1Trigg;
    boost::shared_ptr<GamesBase> mpTrapGame;
    bool mbStalsHOWon = false;
    bool mbDoorOpened[2] = {false, false};
    bool mbTrapWon = false;
    bool mbDoorGameStarting = false;
    bool mbTrapLaunched = false;
    bool mbTraceFound = false;
    bool mbI3Allowed = false;
    int miBoardsPlaced = 0;
    bool mbReserved = false;
    boost::shared_ptr<ActiveObject> mpDoors[2];
    boost::shared_ptr<ActiveObject> mpPlankTrigg;
    boost::shared_ptr<ActiveObject> mpBigRockTrigg;
    boost::shared_ptr<ActiveObject> mpBrokenStals;
    boost::shared_ptr<ActiveObject> mpI3Island;
    boost::shared_ptr<ActiveObject> mpIsland2;
    boost::shared_ptr<ActiveObject> mpMovedRaft;
    boost::shared_ptr<ActiveObject> mpStairs;
    boost::shared_ptr<ActiveObject> mpStatutes[3];
    boost::shared_ptr<ActiveObject> mpI3Gate;
    boost::shared_ptr<ActiveObject> mpRelief;
    boost::shared_ptr<ActiveObject> mpI1Trace;
    bool mbIslandHOWon = false;
    RaftStage meRaftStage = RaftNone;
    bool mbRaftStickSet = false;
    bool mbRaftSailed = false;
    boost::shared_ptr<cHintBase> mpTrapHint;
    boost::shared_ptr<cHintBase> mpStalsHint;
    boost::shared_ptr<cHintBase> mpDoorHints[2];
    boost::shared_ptr<GamesBase> mpDoorGames[2];
    boost::shared_ptr<GamesBase> mpGateGame;
    boost::shared_ptr<MinigamePointer> mpGateGamePtr;
    bool mbBarrelCrushed = false;
    boost::shared_ptr<Cutscene> mpEndCutscene;

private:
    // The pending step of each ambient chain: not saved, so a shown-again or loaded location
    // runs at most one chain of each kind.
    boost::shared_ptr<TCommand> mChains[kChainCount];
};

// The key is declared with the class: every file that registers a cast to it must see the key.
BOOST_CLASS_EXPORT_KEY2(TLocationI, "TLocationI")
