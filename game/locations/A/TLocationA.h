#pragma once

#include "game/core/HOSubgame.h"
#include "game/locations/frame/TLocationBase.h"

#include <boost/function.hpp>
#include <boost/serialization/access.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include <string>

class ActiveObject;
class ChangeLocationPtr;
class ClipBase;
class Cutscene;
class GamesBase;
class Item;
class MinigamePointer;
class Scene;
class TCommand;

// The camp, the first location of the story: a tent area, an excavation with a hidden-object
// search and a jungle path towards the next location. The first entry of a player plays the
// opening cutscene; a tutorial leads a new player through the first steps. This file holds the
// class, its saved members and the scene set-up (TLocationASetup.cpp); the registered handlers
// of the puzzles, signs, observations and ambient life are in TLocationAScript.cpp.
class TLocationA : public TLocationBase
{
public:
    static constexpr const char* kClassName = "TLocationA";
    static constexpr const char* kSceneFile = "properties\\SceneA.xml";
    static constexpr const char* kHoSceneFile = "properties\\SceneA_HO.xml";
    static constexpr const char* kStringTable = "properties\\localized\\A.xml";
    static constexpr const char* kTutorialStrings = "properties\\localized\\Tutorial.xml";
    static constexpr const char* kCriticalScene = "properties/CryticMoments/A.xml";
    static constexpr const char* kCutsceneFile = "properties\\Cutscenes\\Cutscene1.xml";
    static constexpr const char* kRotateGameScene = "properties/SceneA_Rotate.xml";
    // The profile's flag that the opening cutscene has been seen.
    static constexpr const char* kCutsceneSeenVar = "CutsceneA_completed";
    static constexpr const char* kHelpHintVar = "bHelpHintShowed";

    // A new camp of the host's application.
    explicit TLocationA(ScreenHost* host);
    ~TLocationA() override;

    // --- screen ---
    const char* GetClassName() const override { return kClassName; }
    // The frame's update, then the idle help hint's countdown.
    void Tick() override;
    void Unload() override;
    // The first closed message of a new player starts the tutorial.
    void OnMessageClosed() override;
    void SetupScenes() override;
    void SaveMembers(Plox::BinaryOArchive& ar) override;
    void LoadMembers(Plox::BinaryIArchive& ar) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        ar& boost::serialization::base_object<TakeUseGamesBase>(*this);
    }

    // --- registered members: timed steps ---
    void mMakeBirds();
    void mMoveSky();
    void mEnableTorch();
    void mShowCutscene();
    void mOnHoCompleted();
    void mObservationHint();
    void mOpenCasket();
    void mGoToNextLevelNow();
    void mMakeAnimalSound();
    void mMakeTreesSound();
    void mSpawnKey();
    // The hidden-object search entered after the fade.
    void mEnterExcavation();

    // --- registered members: item-use tests ---
    eUseResult mRelicsTestFunc(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mShedTestFunc(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mTentsTestFunc(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mClothsTestFunc(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mTableTestFunc(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mBottleTestFunc(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mCasketTestFunc(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mPathTestFunc(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mLargeChestTst(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mChestTst(ActiveObject& object, boost::shared_ptr<Item>& item);

    // --- registered members: clicks ---
    void mChestClick(ActiveObject& object);
    void mTracesTriggerFunc(ActiveObject& object);
    void mPathTriggerFunc(ActiveObject& object);
    void mClothsTriggerFunc(ActiveObject& object);
    void mCasketTrigger(ActiveObject& object);
    void mObservation1(ActiveObject& object);
    void mObservation2(ActiveObject& object);
    void mObservation3(ActiveObject& object);
    void mExcavationsClick(ActiveObject& object);

    // --- state, for the scripts and tests ---
    sSubGame& GetCampScene() { return mSceneA; }
    HOSubgame& GetHoGame() { return mHoSubGame; }
    const boost::shared_ptr<Scene>& GetCriticalScene() const { return mCriticalScene; }
    const boost::shared_ptr<GamesBase>& GetRotateGame() const { return mRotateGame; }
    const boost::shared_ptr<Cutscene>& GetCutscene() const { return mCutscene; }

protected:
    bool OnShown() override;
    // A state saved before the tutorial's end restarts it at its first step.
    void OnStateLoaded() override;
    // The camp draws nothing after its scene.
    void PaintAfterScene(Plox::Graphics* g) override;
    HOSubgame* GetHoSubgame() override { return &mHoSubGame; }

    friend class boost::serialization::access;
    // The form the location state reader builds.
    TLocationA();

private:
    // The steps both constructors share.
    void Construct();
    // The flags as a fresh scene has them.
    void ResetScriptFlags();
    // Drops every handle the script holds on scene objects, items, clips, pointers and hints.
    void ReleaseHandles();
    // Scene loader steps of the camp.
    void CreateSceneObjects();
    void CreateHints();
    void ApplyTutorialState();
    // The HUD's hint, reset and question buttons hit-testable while hidden, or not.
    void SetHudButtonsHittable(bool hittable);
    // The torch on the HUD, or its clip when there is none; null without a HUD.
    boost::shared_ptr<Clip> ShowTorchOnHud();

    // --- tutorial and help hint (TLocationATutorial.cpp) ---
    // Runs the tutorial's next step, if there is one.
    void RunTutorialStep();
    // Step 1: the prompt to open the chest, the pointer on it.
    void TutorialChestPrompt();
    // Step 2: the chest was clicked; the prompt closes and step 3 follows a moment later.
    void TutorialChestClicked();
    // Step 3: the prompt to search the excavation, the pointer on it.
    void TutorialExcavationPrompt();
    // Step 4: the excavation was clicked; the whole camp opens and the tutorial is done.
    void TutorialDone();
    // The idle help hint's countdown of one update.
    void CountDownHelpHint();
    // A text of the string tables; empty without a host.
    std::wstring LocalizedText(const char* id) const;
    // The minigame's answer: won or skipped opens the casket a moment later.
    void OnRotateGameFinished(bool won);
    void OnRotateGameLeft();

    // --- puzzle helpers (TLocationAScript.cpp) ---
    // A text of the camp scene's variables; empty when the scene or the text is missing.
    std::wstring SceneText(const char* id) const;
    // Shows the camp scene's text as a timed message.
    void ShowCampMessage(const char* id);
    // The answer of a use test that only refuses one item: the message and a refusal for that
    // item, no reaction to any other.
    eUseResult RefuseItem(const boost::shared_ptr<Item>& item, const char* itemName, const char* message);
    // A trace note of the camp in the notebook, its text from the string tables.
    void AddSignNote(const char* noteId, const char* textId);
    // The second sign: the path's hover text, the flag and its note.
    void NoteSecondSign();
    // The shared steps of the observations: the clicked object's reveal and the follow-up hint.
    void RevealCampObservation(ActiveObject& object, const char* noteId, const char* noteName,
                               const char* message);
    // --- ambient life (TLocationAAmbient.cpp) ---
    // One bird flock on its way across the sky from (x, 40) with the velocity.
    void SendFlock(const boost::shared_ptr<ClipBase>& flock, float x, float vx, float vy);

    // True while the tutorial leads the player.
    bool IsTutorialRunning() const { return mbTutorialStarted && !mbTutorialDone; }

public:
    // Members in the order of the class: sub-games, groups, script state.
    sSubGame mSceneA;
    HOSubgame mHoSubGame;
    boost::shared_ptr<Scene> mCriticalScene;
    boost::shared_ptr<cHintBase> mCasketHint;
    boost::shared_ptr<cHintBase> mExcavationsHint;
    bool mbShedOpened = false;
    bool mbChestOpened = false;
    bool mbCasketOpened = false;
    bool mbCasketGameAvailable = true;
    bool mbTorchTaken = false;
    bool mbSecondTraceFound = false;
    bool mbFirstTraceFound = false;
    bool mbPathCleared = false;
    bool mbTutorialDone = false;
    bool mbHelpHintShown = false;
    bool mbTutorialStarted = false;
    boost::function<void()> mTutorialStep;
    boost::shared_ptr<ActiveObject> mWallRuins;
    boost::shared_ptr<ActiveObject> mPath;
    boost::shared_ptr<ActiveObject> mTents;
    boost::shared_ptr<ActiveObject> mSpade;
    boost::shared_ptr<ActiveObject> mChest;
    boost::shared_ptr<ActiveObject> mCloths;
    boost::shared_ptr<ActiveObject> mCasket;
    boost::shared_ptr<ActiveObject> mStatues2;
    boost::shared_ptr<ActiveObject> mStatues3;
    boost::shared_ptr<ActiveObject> mCeramics;
    boost::shared_ptr<ActiveObject> mTraces;
    boost::shared_ptr<ActiveObject> mExcavations;
    boost::shared_ptr<Item> mChestKeyItem;
    boost::shared_ptr<Item> mShedKeyItem;
    boost::shared_ptr<Item> mMacheteItem;
    boost::shared_ptr<TCommand> mSpareCommand;
    boost::shared_ptr<ClipBase> mBirdsL;
    boost::shared_ptr<ClipBase> mBirdsR;
    boost::shared_ptr<ClipBase> mBirdsU;
    boost::shared_ptr<GamesBase> mRotateGame;
    boost::shared_ptr<MinigamePointer> mCasketPointer;
    boost::shared_ptr<ChangeLocationPtr> mExitPointer;
    boost::shared_ptr<Cutscene> mCutscene;
    boost::shared_ptr<ClipBase> mSky1;
    boost::shared_ptr<ClipBase> mSky2;
    bool mbHoCompleted = false;
};

// The key is declared with the class: classes derived from it register the cast to it, and every
// file that does must see the key.
BOOST_CLASS_EXPORT_KEY2(TLocationA, "TLocationA")
