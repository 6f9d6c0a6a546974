#pragma once

#include "game/locations/frame/TLocationBase.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

class ActiveObject;
class ChangeLocationPtr;
class Cutscene;
class HiddenObjectsList;
class Item;
class ItemSlot;
class MinigamePointer;
class Scene;
class TCommand;

// Location E, the fifth stop of the story: E1, the clearing with the table under lianas, the
// stone button, three stone gates, the branch and the big root; E2, the stream with the balance;
// E3, the room of the two statues; E4 and E5, two hidden-object searches. The BetterRock broken on
// the balance holds the button down and opens gates 1 and 3, the figure of E3 unlocks the E4
// search that gives the axe, the axe cuts the root before gate 2, and gate 2 leaves through
// cutscene 4 for location F. Each gate is a minigame door first.
//
// This file holds the class, its saved record and the sub-scene switch (TLocationE.cpp); the
// scene set-up, the hint list and the ambient loops are in TLocationESetup.cpp, the clearing's
// handlers in TLocationEClearing.cpp, the stream and the statues in TLocationEStream.cpp, the two
// searches in TLocationESearches.cpp and the gate minigames with the hand-over in
// TLocationEGates.cpp.
class TLocationE : public TLocationBase
{
public:
    static constexpr const char* kClassName = "TLocationE";
    static constexpr const char* kNextLocation = "TLocationF";
    static constexpr const char* kCriticalSceneE1 = "properties/CryticMoments/E1.xml";
    static constexpr const char* kCriticalSceneE2 = "properties/CryticMoments/E2.xml";
    static constexpr const char* kCutsceneFile = "properties\\Cutscenes\\Cutscene4.xml";
    // The sizes of the saved lists; a state with more is refused.
    static constexpr std::size_t kE4HiddenItemCount = 12;
    static constexpr int kFlagCount = 22;
    static constexpr int kHammerBlows = 5;
    static constexpr int kRootAxeBlows = 3;

    // A new location E of the host's application.
    explicit TLocationE(ScreenHost* host);
    ~TLocationE() override;

    // --- screen ---
    const char* GetClassName() const override { return kClassName; }
    void Unload() override;
    void SetupScenes() override;
    void OnMessageClosed() override;
    void OfferHeldItemToLists() override;
    void SaveMembers(Plox::BinaryOArchive& ar) override;
    void LoadMembers(Plox::BinaryIArchive& ar) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // --- registered members: moving between the sub-scenes ---
    void mGotoE1(ActiveObject& object);
    void mGotoE2(ActiveObject& object);
    void mGotoE3(ActiveObject& object);
    void mGotoE4(ActiveObject& object);
    void mGotoE5(ActiveObject& object);

    // --- registered members: the clearing E1 (TLocationEClearing.cpp) ---
    void mE1StonesClick(ActiveObject& object);
    void mE1ButtonClick(ActiveObject& object);
    void mE1FootprintsClick(ActiveObject& object);
    eUseResult mE1TableUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE1ButtonUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE1StonesUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE1TreeUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE1LianasUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE1GatesTest(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE1BranchUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE1RootUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mE1ButSlotFun(ItemSlot& slot, boost::shared_ptr<Item>& item, bool inserted);
    void mE1DepressButton(float seconds);
    void mE1FadeTableSigns(bool shown);
    void mSetButtonPressed(bool pressed) { mbButtonPressed = pressed; }
    void mE1FadeWallSigns();
    void mE1AxeFinal();

    // --- registered members: the stream E2 and the statues E3 (TLocationEStream.cpp) ---
    void mE2RockHit(int hitsLeft);
    void mE2RockHitLast();
    void mE2RimClick(ActiveObject& object);
    void mE3CabinetClick(ActiveObject& object);
    eUseResult mE2RootUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE2StreamUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE2Balance1Use(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE2TreeUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE3CabinetUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE3Statute1Use(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE3Statute2Use(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE3PedestalUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mE3EnableFigure();

    // --- registered members: the searches E4 and E5 (TLocationESearches.cpp) ---
    eUseResult mE4Shelf1Use(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mE4Shelf2Use(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mE4OpenPostument();
    void mE4SpawnAxe();
    void mE5Win();
    // The end of the walk out: the cutscene (registered, so a state saved during the fade still
    // shows it after a load).
    void mShowCutsceneOnEnd() { ShowCutscene(); }
    // The registered step "TLocationE::mUseUp": the tool leaves the hand or the inventory.
    void mUseUp(boost::weak_ptr<Item> tool);

    // --- registered members: the gates (TLocationEGates.cpp) ---
    void mE1ClickGate1(ActiveObject& object);
    void mE1ClickGate3(ActiveObject& object);
    void mE1EndGateClick(ActiveObject& object);
    void mE1WinSliders(int gate);

    // --- for the scripts and tests ---
    sSubGame& GetE1() { return mSceneE1; }
    sSubGame& GetE2() { return mSceneE2; }
    sSubGame& GetE3() { return mSceneE3; }
    sSubGame& GetE4() { return mSceneE4; }
    sSubGame& GetE5() { return mSceneE5; }
    // Switches to the sub-scene, with the HUD's bar of its search; nothing when it is current.
    void GoToSubScene(sSubGame* target);
    bool IsCurrent(const sSubGame& subGame) const { return mActiveSubGame == &subGame; }
    // The pending steps of each self-rescheduling chain (0 or 1 each).
    int PendingTreeSoundChains() const { return PendingCount(mTreeSoundsChain); }
    int PendingAnimalSoundChains() const { return PendingCount(mAnimalSoundsChain); }
    int PendingAnimalHeadChains() const { return PendingCount(mAnimalHeadsChain); }
    // The flags in their saved order.
    std::vector<bool*> SavedFlags();
    // The arrows in their saved order.
    std::vector<boost::shared_ptr<ChangeLocationPtr>*> SavedArrows();

protected:
    // The screen's fade layer goes over every widget before the scene is built.
    bool OnShown() override;
    // The search's way back lies above the search list.
    void OnStateLoaded() override;

    friend class boost::serialization::access;
    // The form the location state reader builds.
    TLocationE();

private:
    // The steps both constructors share.
    void Construct();
    // Every flag as a fresh scene has them: the lianas on the table, five hammer blows to go.
    void ResetScriptState();
    // Drops every handle the set-up fills.
    void ReleaseHandles();

    // --- set-up steps (TLocationESetup.cpp) ---
    void CreateSearchLists();
    void CreateE1Objects();
    void CreateE2Objects();
    void CreateE3Objects();
    void CreateE4Objects();
    void CreateE5Objects();
    void CreateHints();

    // --- ambient loops (TLocationESetup.cpp) ---
    void TreeSoundsLoop();
    void AnimalSoundsLoop();
    void AnimalHeadsLoop(float delay);
    int PendingCount(const boost::shared_ptr<TCommand>& command) const { return IsChainPending(command) ? 1 : 0; }
    // A step of a chain after the delay, kept in the handle; not saved: the set-up starts it.
    void ScheduleChain(boost::shared_ptr<TCommand>& handle, const boost::function<void()>& step, float delay);

    // --- clearing (TLocationEClearing.cpp) ---
    void PressButton(float seconds, bool release, bool unlock, bool fadeBack);
    void ShowTextLater(const std::wstring& text, float delay);
    void OpenGates();
    void RevealFootprints(ActiveObject& object, bool byPlayer);
    void MoveButton(float vy, float seconds);
    // The tool is used up after the delay, from the hand or the inventory.
    void UseUpLater(const boost::shared_ptr<Item>& item, float delay);

    // --- stream and statues (TLocationEStream.cpp) ---
    // A statue part placed: the item consumed, its sound, particle and fader, its flag.
    void PlaceStatuePart(boost::shared_ptr<Item>& item, const char* sound, const char* particleVar,
                         const char* clip, bool& flag);
    void OnStatuePairComplete();
    void RevealObservation(ActiveObject& object, const char* location, const char* name, const char* note,
                           const char* message);

    // --- searches (TLocationESearches.cpp) ---
    void PlaceFigureOnShelf();
    // The HUD's search bar with the list taking clicks once the bar is there.
    void ShowSearchBar(const boost::shared_ptr<HiddenObjectsList>& list);

    // --- gates (TLocationEGates.cpp) ---
    void LaunchGate(int gate);
    void LeaveLocation();
    void ShowCutscene();
    void GoToLocationF();

    // --- helpers ---
    // A text of the current scene's variables; empty when missing.
    std::wstring SceneText(const std::string& id) const;
    std::wstring SceneTextOf(const sSubGame& subGame, const std::string& id) const;
    // A text of the string tables; empty without a host.
    std::wstring StringText(const std::string& id) const;
    void ShowSceneMessage(const std::string& id);
    // Warnings of the current scene for items by name, in order; eUseFailure when one showed.
    eUseResult Warn(const boost::shared_ptr<Item>& item,
                    std::initializer_list<std::pair<const char*, const char*>> warnings);
    void PlayEffect(const char* name);
    void PlayLooped(const char* name, float seconds);
    // Moves the clip of the scene when it exists.
    void MoveClip(Scene* scene, const std::string& path, float vx, float vy, float seconds, float delay = 0.0f);
    bool EnableClip(Scene* scene, const std::string& path, bool on);
    int SubSceneIndex(const sSubGame* subGame) const;

public:
    // Members in the order of the class: sub-games, scenes, saved state.
    sSubGame mSceneE1;
    sSubGame mSceneE2;
    sSubGame mSceneE3;
    sSubGame mSceneE4;
    sSubGame mSceneE5;
    boost::shared_ptr<Scene> mCriticalSceneE1;
    boost::shared_ptr<Scene> mCriticalSceneE2;
    // The 22 flags, in their saved order.
    bool mbLianasOnTable = true;
    bool mbButtonPressed = false;
    bool mbTableSignsShown = false;
    bool mbScaleOnBalance = false;
    bool mbRockOnBalance = false;
    bool mbE2RootCut = false;
    bool mbStatue1Hand = false;
    bool mbStatue2Hat = false;
    bool mbStatue2Fruits = false;
    bool mbStatue1Bowl = false;
    bool mbE5SearchDone = false;
    bool mbE4SearchRunning = false;
    bool mbFootprintsFound = false;
    bool mbMinigameStarted = false;
    bool mbGateOpened[3] = {false, false, false};
    bool mbSceneUnvisited[5] = {false, false, false, false, false};
    int miStatuePairsDone = 0;
    int miHammerHitsLeft = kHammerBlows;
    int miRootAxeHits = 0;
    bool mbAxeHintShown = false;
    boost::shared_ptr<Item> mFigureItem;
    boost::shared_ptr<ItemSlot> mButtonSlot;
    boost::shared_ptr<ActiveObject> mTable;
    boost::shared_ptr<ActiveObject> mFootprints;
    boost::shared_ptr<ActiveObject> mGate1;
    boost::shared_ptr<ActiveObject> mGate2;
    boost::shared_ptr<ActiveObject> mGate3;
    boost::shared_ptr<MinigamePointer> mGatePointer1;
    boost::shared_ptr<MinigamePointer> mGatePointer2;
    boost::shared_ptr<MinigamePointer> mGatePointer3;
    boost::shared_ptr<ChangeLocationPtr> mArrowE2;
    boost::shared_ptr<ChangeLocationPtr> mArrowE5;
    boost::shared_ptr<ChangeLocationPtr> mArrowG1;
    boost::shared_ptr<ChangeLocationPtr> mArrowG2;
    boost::shared_ptr<ChangeLocationPtr> mArrowG3;
    boost::shared_ptr<ChangeLocationPtr> mArrowBackE2;
    boost::shared_ptr<ChangeLocationPtr> mArrowBackE3;
    boost::shared_ptr<ChangeLocationPtr> mArrowBackE4;
    boost::shared_ptr<ChangeLocationPtr> mArrowBackE5;
    // Nothing fills it; the record keeps its place.
    boost::shared_ptr<ChangeLocationPtr> mSpareArrow;
    boost::shared_ptr<ActiveObject> mPedestal;
    boost::shared_ptr<ActiveObject> mLianas;
    boost::shared_ptr<HiddenObjectsList> mListE5;
    boost::shared_ptr<HiddenObjectsList> mListE4;
    std::vector<boost::shared_ptr<Item>> mE4HiddenItems;
    boost::shared_ptr<ActiveObject> mShelf1;
    boost::shared_ptr<ActiveObject> mShelf2;
    boost::shared_ptr<Cutscene> mCutsceneE;
    boost::shared_ptr<GamesBase> mTwoMatchingGame;
    boost::shared_ptr<GamesBase> mSlidersGame;
    boost::shared_ptr<GamesBase> mHiddenMatchingGame;

private:
    // The pending step of each ambient chain: not saved, so a shown-again or loaded location
    // starts no second one.
    boost::shared_ptr<TCommand> mTreeSoundsChain;
    boost::shared_ptr<TCommand> mAnimalSoundsChain;
    boost::shared_ptr<TCommand> mAnimalHeadsChain;
    // The text that ShowTextLater's pending messages show; a later call replaces it for both.
    boost::shared_ptr<std::wstring> mLaterText;
    // Set when the way out through gate 2 has started.
    bool mbLeaving = false;
};

// The key is declared with the class: classes derived from it register the cast to it, and every
// file that does must see the key.
BOOST_CLASS_EXPORT_KEY2(TLocationE, "TLocationE")
