#pragma once

#include "framework/base/LcgRandom.h"
#include "game/locations/frame/TLocationBase.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include <string>

class ActiveObject;
class ChangeLocationPtr;
class Cutscene;
class HiddenObjectsList;
class Item;
class MinigamePointer;
class Scene;
class TCommand;
class TH1OrderGame;
class TrapMiniGame;
class TWaver;

namespace Plox
{
class TTransformTree;
} // namespace Plox

// Location H, the cave of chapter 5: H1, the stalactite cave (thin stalactites that ring a melody,
// the thick stalactite before the way to H2, a chest opened with a small key, a relief, four
// pedestals and the corridor with its doors and trap minigame); H2, the chest hall (three chests
// guarded by minigames, stairs that take four stones); H3, the gate hall (a gate sealed by masks
// that wants sixteen gems found in a search and three keys, two paintings and a trace). Opening
// the gate plays cutscene 6 and hands over to location I.
//
// This file holds the class and its saved record (TLocationH.cpp); the scene set-up and hint list
// are in TLocationHSetup.cpp, H1's handlers and the moves in TLocationHHall.cpp, the chest hall in
// TLocationHStairs.cpp, the gate hall and the end in TLocationHGate.cpp, and the bat and the eyes
// in TLocationHCreatures.cpp.
class TLocationH : public TLocationBase
{
public:
    static constexpr const char* kClassName = "TLocationH";
    static constexpr const char* kSceneH1 = "properties\\SceneH1.xml";
    static constexpr const char* kSceneH2 = "properties\\SceneH2.xml";
    static constexpr const char* kSceneH3 = "properties\\SceneH3.xml";
    static constexpr const char* kCriticalScene = "properties/CryticMoments/H.xml";
    static constexpr const char* kCutsceneFile = "properties\\Cutscenes\\Cutscene6.xml";
    static constexpr const char* kRotateScene = "properties/SceneH_Rotate1.xml";
    static constexpr const char* kNextLocation = "TLocationI";
    static constexpr int kGemCount = 16;
    static constexpr int kChestCount = 3;
    static constexpr int kKeyholeCount = 3;

    // The gate's stages.
    enum eGateStage : int
    {
        eGateSealed = 0,
        eGateGemsInserted = 1,
        eGateUnlocked = 2,
    };

    // A new location H of the host's application.
    explicit TLocationH(ScreenHost* host);
    ~TLocationH() override;

    // --- screen ---
    const char* GetClassName() const override { return kClassName; }
    // The bat's layer at "_root.Bat" of the current scene, then the frame's drawing.
    void Paint(Plox::Graphics* g) override;
    void Unload() override;
    void SetupScenes() override;
    // Picked stones answer to "Stone"; during the gem search a gem goes to the list and anything
    // else straight back into the inventory.
    void OfferHeldItemToLists() override;
    void SaveMembers(Plox::BinaryOArchive& ar) override;
    void LoadMembers(Plox::BinaryIArchive& ar) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // --- registered members: H1 and the moves (TLocationHHall.cpp) ---
    void mStalactitesClick(ActiveObject& object);
    eUseResult mStalactitesTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mGoToH2(ActiveObject& object);
    eUseResult mThickStalactitesTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mH1ChestClick(ActiveObject& object);
    eUseResult mChestH1Test(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mH1Observation1(ActiveObject& object);
    eUseResult mRelicsTestFunc(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mReliefTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mPedestalTst1(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mPedestalTst2(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mPedestalTst3(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mPedestalTst4(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mCheesTrigger(ActiveObject& object);
    void mCheesWin();
    void mHReturnFromMinigame();
    void mLaunchOrderMinigame();
    void mStalProgressFun(int remaining);
    void mSetStalWaver(boost::shared_ptr<TWaver> waver);
    void mGoToH1(ActiveObject& object);
    void mGoToH3(ActiveObject& object);
    void mMakeBat(float delay);

    // --- registered members: H2 (TLocationHStairs.cpp) ---
    eUseResult mH2ChestsTest1(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mH2ChestsTest2(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mH2ChestsTest3(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mChest1Minigame(ActiveObject& object);
    void mChest2Minigame(ActiveObject& object);
    void mChest3Minigame(ActiveObject& object);
    void mChestCallback1(bool won);
    void mChestCallback2();
    void mChestCallback3(int levels, bool done);
    void mH2SpawnFigure(float x, float y);
    eUseResult mStairsTest(ActiveObject& object, boost::shared_ptr<Item>& item);

    // --- registered members: H3 and the end (TLocationHGate.cpp) ---
    void mGateClick(ActiveObject& object);
    eUseResult mGateTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mGateKeyTest1(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mGateKeyTest2(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mGateKeyTest3(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mOnHiddenCompleted();
    void mSpawnItemsAfterHO();
    void mH3Observation2(ActiveObject& object);
    void mH3Trace(ActiveObject& object);
    void mMakeEyes();
    void mFinalAction();
    void mShowCutsceneOnEnd();
    void mGoNextScene();

    // --- for the scripts and tests ---
    sSubGame& GetH1() { return mSubGameH1; }
    sSubGame& GetH2() { return mSubGameH2; }
    sSubGame& GetH3() { return mSubGameH3; }
    // Switches to the sub-scene with its first-entry steps; nothing when it is the current one.
    void SwitchSubScene(sSubGame* target);
    // The pending commands of the bat's and of the eyes' chains (0 or 1 each).
    int PendingBatChains() const;
    int PendingEyesChains() const;
    // Every progress value back to its start.
    void ResetProgress();

protected:
    // After a load: the chains that are not saved start again.
    void OnStateLoaded() override;

    friend class boost::serialization::access;
    // The form the location state reader builds.
    TLocationH();

private:
    // The steps both constructors share.
    void Construct();
    // Empties every pointer field of the member table (the groups, the hint scene and the
    // cutscene stay).
    void ReleaseHandles();

    // --- set-up steps (TLocationHSetup.cpp) ---
    void FillGemList();
    void BindClips();
    void CreateH1Objects();
    void CreateH2Objects();
    void CreateH3Objects();
    void CreateHints();

    // --- H1 (TLocationHHall.cpp) ---
    // The end of a HUD switch to the gem search: the gem list takes clicks (nothing without a
    // list), under a registered name, as the HUD's state keeps the switch's end while it runs.
    boost::function<void()> GemListOn() const;
    void FinishStalactites();
    eUseResult PedestalUseTest(ActiveObject& object, boost::shared_ptr<Item>& item, int pedestal);
    void OpenCorridorDoors();
    void DropFragments();

    // --- H2 (TLocationHStairs.cpp) ---
    eUseResult ChestUseTest(boost::shared_ptr<Item>& item, int chest);
    void LaunchChestGame(int chest);
    void OpenChest(int chest, const boost::shared_ptr<ActiveObject>& object);

    // --- H3 (TLocationHGate.cpp) ---
    void StartGemSearch();
    eUseResult KeyholeUseTest(boost::shared_ptr<Item>& item, ActiveObject& keyhole, int index);
    void InsertGems();
    void RevealH3Trace(ActiveObject& object, bool silent);

    // --- chains (TLocationHCreatures.cpp) ---
    void BatChainStep();
    void EyesChainStep();
    void ScheduleEyes();

    // --- helpers ---
    // The minigame screen of the class made once through the minigame factory; empty (logged)
    // when the factory has none.
    boost::shared_ptr<GamesBase> MakeMinigame(const char* className, const std::string& instance);
    // The location dips to black and the minigame is pushed on top after the fade.
    void PushAfterFade(const boost::shared_ptr<GamesBase>& game);
    // A text of the sub-scene's variables; empty when missing.
    static std::wstring TextOf(const sSubGame& subGame, const std::string& id);
    std::wstring SceneText(const std::string& id) const;
    // A text of the string tables; empty without a host.
    std::wstring StringText(const std::string& id) const;
    void ShowText(const std::wstring& text);
    void PlayEffect(const char* name);
    // The image node's visibility; a missing node only skips the step.
    void SetNodeVisible(Scene* scene, const std::string& path, bool visible);
    // The object's absolute position.
    static Plox::PloxVector2 PositionOf(const ActiveObject& object);
    bool IsCurrent(const sSubGame& subGame) const { return mActiveSubGame == &subGame; }
    int LibraryRandom() { return mLibraryRandom.Next(); }

public:
    // Members in the order of the class.
    sSubGame mSubGameH1;
    sSubGame mSubGameH2;
    sSubGame mSubGameH3;
    boost::shared_ptr<Scene> mpHintScene;
    bool mbTrapGameWon = false;
    int miStalactitesLeft = 4;
    bool mbStalactitesDone = false;
    bool mbH1ChestOpened = false;
    bool mbGemSearchStarted = false;
    bool mbGemSearchDone = false;
    bool mbPaintingObserved = false;
    bool mbTraceFound = false;
    bool mbDoorsOpened = false;
    int miStatuesPlaced = 1;
    int miChestGameProgress[kChestCount] = {0, 0, 0};
    bool mbChestOpened[kChestCount] = {false, false, false};
    bool mbSubSceneUnvisited[3] = {false, false, false};
    int meGateStage = eGateSealed;
    int miKeysLeft = 3;
    int miStonesPlaced = 0;
    boost::shared_ptr<HiddenObjectsList> mpGemList;
    boost::shared_ptr<Item> mpGems[kGemCount];
    int miSpare[4] = {0, 0, 0, 0};
    boost::shared_ptr<cHintBase> mpThinStalHint;
    boost::shared_ptr<cHintBase> mpChestHints[kChestCount];
    boost::shared_ptr<Item> mpSmallKey;
    boost::shared_ptr<ChangeLocationPtr> mpArrowH2;
    boost::shared_ptr<ChangeLocationPtr> mpArrowH3;
    boost::shared_ptr<ChangeLocationPtr> mpSpareArrow1;
    boost::shared_ptr<ActiveObject> mpChests[kChestCount];
    boost::shared_ptr<ChangeLocationPtr> mpSpareArrow2;
    boost::shared_ptr<ChangeLocationPtr> mpArrowI;
    boost::shared_ptr<MinigamePointer> mpChestGamePtrs[kChestCount];
    boost::shared_ptr<MinigamePointer> mpCorridorGamePtr;
    boost::shared_ptr<GamesBase> mpTrapGame;
    boost::shared_ptr<GamesBase> mpOrderGame;
    boost::shared_ptr<ActiveObject> mpGate;
    boost::shared_ptr<ActiveObject> mpGateKeyholes[kKeyholeCount];
    boost::shared_ptr<ActiveObject> mpThickStal;
    boost::shared_ptr<ActiveObject> mpCorridor;
    boost::shared_ptr<ActiveObject> mpH3Trace;
    boost::shared_ptr<ActiveObject> mpThinStal;
    boost::shared_ptr<Plox::TTransformTree> mpBat;
    bool mbKeyInserted[kKeyholeCount] = {false, false, false};
    boost::shared_ptr<GamesBase> mpChestGames[kChestCount];
    boost::shared_ptr<Cutscene> mpCutscene;

private:
    // The pending step of the bat's and of the eyes' chain: not saved, so a shown-again location
    // (its set-up runs again) or a loaded one runs at most one chain of each.
    boost::shared_ptr<TCommand> mBatChain;
    boost::shared_ptr<TCommand> mEyesChain;
    // The eyes stop for good when their pictures are missing (logged once).
    bool mbEyesMissing = false;
    // The end has begun: a second click on the gate during the fade starts nothing more.
    bool mbLeaving = false;
    // The scripts' small random numbers (0 to 32767), the platform's classic generator.
    Plox::LcgRandom mLibraryRandom;
};

// The key is declared with the class: classes derived from it register the cast to it, and every
// file that does must see the key.
BOOST_CLASS_EXPORT_KEY2(TLocationH, "TLocationH")
