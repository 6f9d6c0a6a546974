#pragma once

#include "framework/base/PloxVector.h"
#include "game/core/PatternHint.h"
#include "game/locations/frame/TLocationBase.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include <set>
#include <string>

class ActiveObject;
class GamesBase;
class HiddenObjectsList;
class Item;
class MinigamePointer;
class Scene;
class TCommand;

namespace Plox
{
class Image;
}

// Location F, between location E and the first labyrinth: one chamber, F1, with three masks on
// hooks, three stairs that the masks' pattern slides in and out, two lockers holding minigames
// (the two-matching game gives the silver key, the riddle the oil for the rusty third mask), a
// chest that slides out and opens with the silver key, a web, a statue figure, a gold search
// played with the bowl as the cursor, and the gate that leads through labyrinth level 1 to
// location G.
//
// This file holds the class, its saved record and its registrations (TLocationF.cpp); the scene
// set-up and hint list are in TLocationFSetup.cpp, the masks, the pattern, the stairs and the
// chest's slide in TLocationFMasks.cpp, the lockers and their minigames in TLocationFLockers.cpp,
// the chest, the gold search and the gate in TLocationFGate.cpp and the fish, the mask flashes and
// the figure's observation in TLocationFAmbient.cpp.
class TLocationF : public TLocationBase, public PatternSource
{
public:
    static constexpr const char* kClassName = "TLocationF";
    static constexpr const char* kSceneF1 = "properties\\SceneF1.xml";
    static constexpr const char* kStringsF1 = "properties\\localized\\F1.xml";
    static constexpr const char* kCriticalScene = "properties/CryticMoments/F.xml";
    static constexpr const char* kNextLocation = "TLocationG";
    static constexpr const char* kWaterSound = "SND_MF_WATER";
    static constexpr int kBowlCursor = 15;
    static constexpr int kStairsCount = 3;
    static constexpr int kMaskCount = 3;
    static constexpr int kGoldCount = 6;
    static constexpr int kPatternHintCount = 7;

    // A new location F of the host's application.
    explicit TLocationF(ScreenHost* host);
    ~TLocationF() override;

    // --- screen ---
    const char* GetClassName() const override { return kClassName; }
    // The frame's update, then the bowl cursor while the gold search runs.
    void Tick() override;
    void Unload() override;
    void SetupScenes() override;
    // The water loop again when the location is on top after a minigame or cutscene.
    void OnActivated() override;
    // The gold list first; then the bowl, the silver key and the coins picked up.
    void OfferHeldItemToLists() override;
    void SaveMembers(Plox::BinaryOArchive& ar) override;
    void LoadMembers(Plox::BinaryIArchive& ar) override;

    // --- the pattern, for the pattern hints ---
    int GetCurrentPattern() const override { return miPattern; }
    Plox::PloxVector2 GetPatternPoint(int index) const override;

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // --- registered members: clicks ---
    void mF1MaskClick1(ActiveObject& object);
    void mF1MaskClick2(ActiveObject& object);
    void mF1MaskClick3(ActiveObject& object);
    void mF1Locker1Click(ActiveObject& object);
    void mF1Locker2Click(ActiveObject& object);
    void mF1GateClick(ActiveObject& object);
    void mF1ChestClick(ActiveObject& object);
    void RevealFigureObservation(ActiveObject& object);

    // --- registered members: item-use tests ---
    eUseResult mF1ChestUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mF1WebUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mF1GateUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mF1StatueUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mF1StairsUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mF1MaskUse1(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mF1MaskUse2(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mF1MaskUse3(ActiveObject& object, boost::shared_ptr<Item>& item);

    // --- registered members: steps ---
    void mF1LaunchMatching(int n);
    void mF1MatchingWin(int n);
    void mF1MatchingWinFin(int n);
    void mF1MinigameExit();
    void mF1SetProperChest();
    void mF1StartHo();
    void mF1HOWin();
    void mF1OpenGate();
    void mF1FlashAnim(float t);
    void mF1FishAnim(float t);
    void mF1SetMaskRotating(bool value, int n);

    // --- for the scripts and tests ---
    sSubGame& GetF1() { return mSubGameF1; }
    // The pending steps of the fish's and the mask flashes' chains (0 or 1 each).
    int PendingFishChains() const;
    int PendingFlashChains() const;
    bool IsLeaving() const { return mbLeaving; }

protected:
    // The screen's fade layer goes over every widget before the scene is built.
    bool OnShown() override;
    // After a load: the gold search's list takes clicks again, the figure keeps its click.
    void OnStateLoaded() override;
    boost::shared_ptr<GamesBase> RebuildHandOverTarget(const std::string& className) override;

    friend class boost::serialization::access;
    // The form the location state reader builds.
    TLocationF();

private:
    // The steps both constructors share.
    void Construct();
    void ResetProgress();
    void ReleaseHandles();

    // --- set-up (TLocationFSetup.cpp) ---
    void CreateGoldList();
    void CreateObjects();
    void CreateItems();
    void CreateHints();
    void ReadMaskHookPositions();

    // --- masks and stairs (TLocationFMasks.cpp) ---
    void TurnMask(int n);
    void UpdatePattern();
    void SetStairs(const bool (&wanted)[kStairsCount]);
    void SetStairsShadow(bool comingOut);
    void SlideChest();
    void UpdatePatternHints();
    eUseResult MaskUse(boost::shared_ptr<Item>& item);
    // The silver key can be picked up exactly while stairs 1 are out.
    void UpdateSilverKeyPickable();

    // --- lockers (TLocationFLockers.cpp) ---
    void LockerClick(int n);

    // --- chest, gold and gate (TLocationFGate.cpp) ---
    void OpenChest();
    void TryStartGoldSearch();
    void RemoveItemFromContainer(boost::shared_ptr<Item>& item);
    void GoToNextLocation();
    // The labyrinth the gate leads to, holding the next location; empty when either cannot be built.
    boost::shared_ptr<GamesBase> BuildLabyrinth();

    // --- ambience (TLocationFAmbient.cpp) ---
    void FishChainStep();
    void FlashChainStep();

    // --- helpers ---
    std::wstring SceneText(const std::string& id) const;
    void ShowSceneMessage(const std::string& id);
    void PlayEffect(const char* name);
    void PlayWaterLoop();
    // The clip's transform is moved; false when the scene lacks the clip (logged once per clip).
    bool MoveClip(const std::string& path, float vx, float vy, float seconds);
    bool IsF1Active() const { return mActiveSubGame == &mSubGameF1; }

public:
    // Members in the order of the class.
    sSubGame mSubGameF1;
    boost::shared_ptr<Scene> mpHintScene;
    Plox::PloxVector2 mMaskHookPos[kMaskCount];
    Plox::Image* mpBowlCursor = nullptr;
    boost::shared_ptr<GamesBase> mpMinigames[2];
    boost::shared_ptr<ActiveObject> mpStairs[kStairsCount];
    boost::shared_ptr<ActiveObject> mpLockers[2];
    boost::shared_ptr<ActiveObject> mpChest;
    boost::shared_ptr<ActiveObject> mpGate;
    boost::shared_ptr<MinigamePointer> mpGatePointer;
    boost::shared_ptr<MinigamePointer> mpLockerPointers[2];
    boost::shared_ptr<Item> mpGold[kGoldCount];
    boost::shared_ptr<Item> mpGoldKeyA;
    boost::shared_ptr<Item> mpBowl;
    boost::shared_ptr<Item> mpSilverKey;
    boost::shared_ptr<HiddenObjectsList> mpHOList;
    HintPtr mpLocker1Hint;
    HintPtr mpLocker2Hint;
    boost::shared_ptr<PatternHint> mpPatternHints[kPatternHintCount];
    int miMaskState[kMaskCount] = {0, 0, 0};
    int miPattern = 0;
    bool mbStairsOut[kStairsCount] = {false, false, false};
    bool mbMaskTurning[kMaskCount] = {false, false, false};
    bool mbMinigameWon[2] = {false, false};
    bool mbChestSlid = false;
    bool mbBowlTaken = false;
    bool mbChestOpened = false;
    bool mbMaskOiled = false;
    bool mbGateKeyInserted = false;
    bool mbGateKeyTurned = false;
    bool mbGoldSearch = false;

private:
    // The pending steps of the ambient chains: not saved, so a location shown again or resumed
    // runs at most one chain of each.
    boost::shared_ptr<TCommand> mFishChain;
    boost::shared_ptr<TCommand> mFlashChain;
    // Set by the hand-over: a second click on the open gate while F fades out leaves only once.
    bool mbLeaving = false;
    // The clips found missing, each logged once.
    std::set<std::string> mMissingClips;
};

BOOST_CLASS_EXPORT_KEY2(TLocationF, "TLocationF")
