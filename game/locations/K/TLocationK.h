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
class Item;
class ItemSlot;
class MinigamePointer;
class Scene;
class TCommand;

// Location K, the halls of the figures: in K1 four figures belong on four postuments; the fourth
// right one ends the lightning between the crystal pylons, wakes the gate and the essence
// sources; the opened gate wakes two secret doors, each opened by its minigame and leading to
// K2 or K3. In K3 the wheels minigame turns the statue heads of both halls; in K2 the essences
// go on the altar, and the fire essence, once the heads are turned, blows up the target and
// hands over to location L.
//
// This file holds the class, its saved record, the repairs after a load, the hall switch and the
// music (TLocationK.cpp); the scene set-up and the hint list are in TLocationKSetup.cpp, the
// first hall's handlers in TLocationKHall.cpp, the moves and ambient timers in
// TLocationKMoves.cpp, the altar of K2 and the exit in TLocationKAltar.cpp, and the third hall,
// the wheels game, the heads and the handlers both halls share in TLocationKHeads.cpp.
class TLocationK : public TLocationBase
{
public:
    static constexpr const char* kClassName = "TLocationK";
    static constexpr const char* kNextLocation = "TLocationL";
    static constexpr const char* kSceneK1 = "properties\\SceneK1.xml";
    static constexpr const char* kSceneK2 = "properties\\SceneK2.xml";
    static constexpr const char* kSceneK3 = "properties\\SceneK3.xml";
    static constexpr const char* kCriticalScene = "properties/CryticMoments/K.xml";
    static constexpr const char* kCutsceneFile = "properties\\Cutscenes\\Cutscene8.xml";
    static constexpr const char* kHumSound = "SND_MK_CRYSTALS";
    // The hum plays for a day unless the lightning ends first.
    static constexpr float kHumSeconds = 86400.0f;
    static constexpr const char* kLavaSound = "SND_MK_LAVA";
    static constexpr const char* kDoorSound = "SOUND_GATE_MOVE";
    static constexpr int kFigureCount = 4;
    static constexpr int kPaintingCount = 4;

    // A new location K of the host's application.
    explicit TLocationK(ScreenHost* host);
    ~TLocationK() override;

    // --- screen ---
    const char* GetClassName() const override { return kClassName; }
    void Unload() override;
    void SetupScenes() override;
    void SaveMembers(Plox::BinaryOArchive& ar) override;
    void LoadMembers(Plox::BinaryIArchive& ar) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // --- registered members: moves and ambient timers (TLocationKMoves.cpp) ---
    void mGoToK1();
    void mGoToK2();
    void mGoToK3();
    void mGotoK1(ActiveObject& object);
    void mGotoK2(ActiveObject& object);
    void mGotoK3(ActiveObject& object);
    void mShowLavaBlow(float delay);
    void mMoveKidnapperHand(float delay);

    // --- registered members: the first hall (TLocationKHall.cpp) ---
    void mK1GateClick(ActiveObject& gate);
    void mK1DoorClick(ActiveObject& door);
    void mK1PaintingClick(ActiveObject& painting);
    void mK1PostumentClick(ActiveObject& source);
    void mK1OnFigureOK(ItemSlot& slot, boost::shared_ptr<Item>& item, bool placed);
    void mK1OnAnyFigure(ItemSlot& slot, boost::shared_ptr<Item>& item, bool placed);
    eUseResult mK1GateUse(ActiveObject& gate, boost::shared_ptr<Item>& item);
    eUseResult mK1Pylon1Use(ActiveObject& pylon, boost::shared_ptr<Item>& item);
    eUseResult mK1Pylon2Use(ActiveObject& pylon, boost::shared_ptr<Item>& item);
    eUseResult mK1PedestalUse(ActiveObject& postument, boost::shared_ptr<Item>& item);
    eUseResult mK1DecoUse(ActiveObject& deco, boost::shared_ptr<Item>& item);
    eUseResult mK1OrnamentsUse(ActiveObject& ornaments, boost::shared_ptr<Item>& item);
    eUseResult mK1PaintingsUse(ActiveObject& painting, boost::shared_ptr<Item>& item);
    eUseResult mK1DestroyPylons();
    void mK1EndLightning();
    // Registered for saved callbacks that name it; does nothing.
    void mK1DisableLightning() {}
    void mK1StartDoorMinigame(int door);
    void mK1DoorMinigameWin(int door);

    // --- registered members: the altar of K2 and the exit (TLocationKAltar.cpp) ---
    void mmK2AltarClick(ActiveObject& altar);
    eUseResult mK2AltarUse(ActiveObject& altar, boost::shared_ptr<Item>& item);
    eUseResult mK2Altar(boost::shared_ptr<Item>& item);
    void mK2LaunchParticles(bool hit);
    void mK2LaunchParticles2(int blast);
    void mK2StopParticles2(int blast);
    void mK2ClearEssence(int element);
    void mK2ClearEssences();
    void mShowBaloonK2(int number, bool show);
    void mK2FinishScene();
    void mK2PauseParticles();
    void mK2Explosion();
    void mK2ExplosionActions1();
    void mK2ExplosionActions2();

    // --- registered members: the third hall and the shared handlers (TLocationKHeads.cpp) ---
    void mShowBaloonK3(bool show);
    void mK23HeadDecoClick(ActiveObject& object);
    void mK23TargetClick(ActiveObject& target);
    void mK23GateClick(ActiveObject& gate);
    eUseResult mK23BigHeadUse(ActiveObject& head, boost::shared_ptr<Item>& item);
    eUseResult mK23TargetUse(ActiveObject& target, boost::shared_ptr<Item>& item);
    eUseResult mK23HeadDecoUse(ActiveObject& deco, boost::shared_ptr<Item>& item);
    void mK3AltarClick(ActiveObject& altar);
    eUseResult mK3AltarUse(ActiveObject& altar, boost::shared_ptr<Item>& item);
    void mK3WheelsGameExit(int progress);
    void mK2K3CutscenFinished();
    void mKRotateHeads();
    void mK3LaunchWheelsgame();
    void mK3WheelsGameWon();
    void mKReturnFromMinigame();

    // --- unregistered members ---
    // Enters the hall: the lava loop in K2 and K3 (after the cutscene on the first entry), none
    // in K1, and the nudge of the K3 altar's pointer; nothing when it is the current one.
    void SwitchSubScene(sSubGame* target);
    // The music set named after the class, with "_2" once the cutscene of K2 and K3 has ended.
    void SelectMusicSet();
    // Every counter and flag of the record back to zero.
    void ResetProgress();

    // The number that follows the prefix in an object's name ("K1Postument3" with
    // "K1Postument" gives 3); -1 when the name does not start with the prefix, has no number
    // after it, has anything after the number, or the number is outside 1..count.
    static int NumberAfter(const std::string& name, const std::string& prefix, int count);

    // --- for the scripts and tests ---
    sSubGame& GetK1() { return mSubGameK1; }
    sSubGame& GetK2() { return mSubGameK2; }
    sSubGame& GetK3() { return mSubGameK3; }
    const boost::shared_ptr<Scene>& GetHintScene() const { return mpHintScene; }
    const boost::shared_ptr<GamesBase>& GetWheelsGame() const { return mpWheelsGame; }
    const boost::shared_ptr<GamesBase>& GetDoorGame(int door) const { return mpDoorGames[door == 1 ? 1 : 0]; }
    // The pending steps of the lava's and the hand's chains (0 or 1 each).
    int PendingLavaChains() const;
    int PendingHandChains() const;
    // The music set last asked for.
    const std::string& GetMusicSet() const { return msMusicSet; }
    bool IsLeaving() const { return mbLeaving; }
    // How many looped instances of the sound the screen holds.
    int LoopingCount(const std::string& sound) const;

protected:
    // The screen's fade layer goes over every widget before the scene is built.
    bool OnShown() override;
    // Repairs what the commands that a state does not keep would have done.
    void OnStateLoaded() override;

    friend class boost::serialization::access;
    // The form the location state reader builds.
    TLocationK();

private:
    // The steps both constructors share.
    void Construct();
    // Drops every handle of the record and the door minigames.
    void ReleaseHandles();

    // --- set-up steps (TLocationKSetup.cpp) ---
    void CreateK1Objects();
    void CreateFigures();
    void CreateK2Objects();
    void CreateK3Objects();
    void CreateHints();
    void ReadProjectileStarts();

    // --- ambient chains (TLocationKMoves.cpp) ---
    void LavaChainStep();
    void HandChainStep();
    bool IsChainPending(const boost::shared_ptr<TCommand>& command) const;
    bool InInnerHall() const { return mActiveSubGame == &mSubGameK2 || mActiveSubGame == &mSubGameK3; }

    // The heads' shared observation: revealed on the first click of a head, target or head
    // decoration of either hall, the text shown again on later clicks.
    void ObserveHeads(ActiveObject& object, const std::string& textId);

    // --- helpers ---
    // A text of the scene's variables; empty when missing.
    static std::wstring SceneText(const sSubGame& subGame, const std::string& id);
    std::wstring CurrentSceneText(const std::string& id) const;
    // A text of the string tables; empty without a host.
    std::wstring StringText(const std::string& id) const;
    // The machete's warning with the current scene's text; 2 when shown, else 0.
    eUseResult MacheteWarning(const boost::shared_ptr<Item>& item, const std::string& text);
    void PlayEffect(const std::string& name);
    // Switches the clip's own enabled flag; false when the scene lacks the clip (logged).
    bool ShowBalloonClip(sSubGame& subGame, const std::string& path, bool show);
    // An item of type "Essence" held, carried or lying in any hall.
    bool AnyEssenceExists() const;
    // The object's world position.
    static void WorldPosition(const ActiveObject& object, float& x, float& y);

    sSubGame mSubGameK1;
    sSubGame mSubGameK2;
    sSubGame mSubGameK3;
    boost::shared_ptr<Scene> mpHintScene;
    boost::shared_ptr<GamesBase> mpWheelsGame;
    boost::shared_ptr<GamesBase> mpDoorGames[2];
    std::string msMusicSet;
    // The hand-over has begun: a second one never starts (not saved).
    bool mbLeaving = false;
    // The pending step of each ambient chain: not saved, so a set-up run again or a loaded
    // state starts no second chain.
    boost::shared_ptr<TCommand> mLavaChain;
    boost::shared_ptr<TCommand> mHandChain;
    // The platform's classic generator, for the lava blow's pick.
    Plox::LcgRandom mLibraryRandom;

public:
    // Where the two fire projectiles start (read from K2's scene by the set-up; not saved).
    float mProjectilePos[2][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}};

    // The saved handles, in record order.
    boost::shared_ptr<MinigamePointer> mpK1GamePtrs[3];
    boost::shared_ptr<ChangeLocationPtr> mpK1DoorArrows[2];
    boost::shared_ptr<ActiveObject> mpK1Gate;
    boost::shared_ptr<ActiveObject> mpK1SecretDoors[2];
    boost::shared_ptr<ActiveObject> mpK1Pylons[2];
    boost::shared_ptr<ItemSlot> mpK1Postuments[kFigureCount];
    boost::shared_ptr<ActiveObject> mpK1Essences[4];
    boost::shared_ptr<ActiveObject> mpTargets[2];
    boost::shared_ptr<ActiveObject> mpK2GotoK1;
    boost::shared_ptr<ChangeLocationPtr> mpK2ArrowK1;
    boost::shared_ptr<MinigamePointer> mpK3AltarGamePtr;
    boost::shared_ptr<cHintBase> mpDoorHints[2];
    boost::shared_ptr<cHintBase> mpK3AltarHint;
    boost::shared_ptr<cHintBase> mpGateHint;
    boost::shared_ptr<cHintBase> mpEssenceHint[1];
    boost::shared_ptr<ActiveObject> mpK2Altar;
    boost::shared_ptr<ActiveObject> mpK3Altar;

    // The saved progress, in record order.
    int miK1FiguresPlaced = 0;
    bool mbK1FiguresDone = false;
    bool mbK1PylonsDestroyed = false;
    bool mbK1GateOpened = false;
    bool mbHeadsRotated = false;
    bool mbK1DoorsOpened[2] = {false, false};
    bool mbK1PaintingsSeen[kPaintingCount] = {false, false, false, false};
    bool mbK2HeadObserved = false;
    bool mbEssenceTaken = false;
    bool mbCutscenePending = false;
    bool mbK2GateObserved = false;
    bool mbWheelsGameWon = false;
    bool mbCutsceneSeen = false;
};

// The key is declared with the class: classes derived from it register the cast to it, and every
// file that does must see the key.
BOOST_CLASS_EXPORT_KEY2(TLocationK, "TLocationK")
