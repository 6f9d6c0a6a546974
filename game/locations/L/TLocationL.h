#pragma once

#include "game/locations/frame/TLocationBase.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/export.hpp>
#include <boost/shared_ptr.hpp>

#include <string>

class ActiveObject;
class Cutscene;
class Item;
class MinigamePointer;
class Scene;
class TCommand;

// Location L, the last of the story: the yard L1 with a toolbox (pincers), a doormat (a key), the
// first doors (opened with the key), a fence (cut with the pincers), a chest (the rotating pipes,
// which give a door handle), a group of figures and the second doors (the trap board "L", then
// the door handle). The handle on the second doors ends the game: the closing cutscene, the
// credits, the profile's progress reset and the way back to the main menu. A rat runs across the
// yard every 40 seconds. The first entry of a profile shows cutscene 9 before the yard.
//
// This file holds the class and its saved record (TLocationL.cpp); the scene set-up and the hint
// list are in TLocationLSetup.cpp, the yard's puzzle and its two minigames in
// TLocationLYard.cpp, and the rat, the cutscenes and the end of the game in TLocationLEnd.cpp.
class TLocationL : public TLocationBase
{
public:
    static constexpr const char* kClassName = "TLocationL";
    static constexpr const char* kSceneFile = "properties\\SceneL1.xml";
    static constexpr const char* kStringTable = "properties\\localized\\L1.xml";
    static constexpr const char* kSceneGroup = "MacroLGame";
    static constexpr const char* kRotateGroup = "RotateGame";
    static constexpr const char* kTrapGroup = "TrapMiniGame";
    static constexpr const char* kRotateScene = "properties/SceneL_Rotate.xml";
    static constexpr const char* kTrapLevelSet = "L";
    static constexpr const char* kOpeningCutscene = "properties\\Cutscenes\\Cutscene9.xml";
    static constexpr const char* kClosingCutscene = "properties\\Cutscenes\\Cutscene10.xml";
    static constexpr const char* kCreditsCutscene = "properties\\Cutscenes\\Credits.xml";
    // The profile's flag of the opening cutscene, set at the first entry.
    static constexpr const char* kCutsceneSeenVar = "CutsceneL_completed";
    // The rat runs for this long, then rests until the next run.
    static constexpr float kRatPeriod = 40.0f;
    static constexpr float kRatRunTime = 16.0f;
    static constexpr float kRatSpeedX = -80.0f;
    static constexpr float kRatSpeedY = 5.0f;
    // The door handle comes this long after the pipes are won.
    static constexpr float kDoorHandleDelay = 2.2f;
    // The second doors open this long after the handle is used; the end follows the "LevelWin"
    // message after this further wait.
    static constexpr float kDoorsOpenDelay = 1.0f;
    static constexpr float kFinalWait = 3.0f;

    // A new location L of the host's application.
    explicit TLocationL(ScreenHost* host);
    ~TLocationL() override;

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

    // --- registered members: the yard (TLocationLYard.cpp) ---
    void mL1ToolboxClick(ActiveObject& object);
    eUseResult mL1ToolboxUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mL1DoormatClick(ActiveObject& object);
    eUseResult mL1DoormatUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mL1DoorsClick(ActiveObject& object);
    eUseResult mL1DoorsUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mL1FenceUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    eUseResult mL1FiguresUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mL1ChestClick(ActiveObject& object);
    eUseResult mL1ChestUse(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mL1Doors2Click(ActiveObject& object);
    eUseResult mL1Doors2Use(ActiveObject& object, boost::shared_ptr<Item>& item);
    void mL1LaunchMinigame1(ActiveObject& object);
    void mL1LaunchMinigame2(ActiveObject& object);
    void mL1ChestGameWin(ActiveObject& object, int levels, bool won);
    void mL1SpawnDoorhandle(int x, int y);
    void mL1TrapGameWin();
    void mOnMinigameExit();

    // --- registered members: the rat, the cutscenes and the end (TLocationLEnd.cpp) ---
    void mL1RatAnim();
    void mShowCutscene();
    void mDoors2Open();
    void mFinalAction();
    void mShowCutsceneOnEnd();
    void mShowCredits();
    void mGoNextScene();
    // The registered step "TLocationL::mLeaveAfterCredits": the location leaves, the level done.
    void mLeaveAfterCredits();

    // --- for the scripts and tests ---
    sSubGame& GetL1() { return mSubGameL1; }
    // The pending runs of the rat (0 or 1).
    int PendingRatChains() const;
    const boost::shared_ptr<GamesBase>& GetRotateGame() const { return mpRotateGame; }
    const boost::shared_ptr<GamesBase>& GetTrapGame() const { return mpTrapGame; }
    const boost::shared_ptr<Cutscene>& GetEndCutscene() const { return mpEndCutscene; }

protected:
    // The first entry of a profile shows the opening cutscene and builds the yard behind it.
    bool OnShown() override;
    // Repairs what the commands that a state does not keep would have done.
    void OnStateLoaded() override;

    friend class boost::serialization::access;
    // The form the location state reader builds.
    TLocationL();

private:
    // The steps both constructors share.
    void Construct();
    // The five flags and the level count back to their start.
    void ResetProgress();

    // --- set-up steps (TLocationLSetup.cpp) ---
    void GiveMachete();
    void CreateObjects();
    void CreateHints();

    // --- helpers ---
    // A text of L1's variables; empty when missing.
    std::wstring SceneText(const std::string& id) const;
    // A text of the string tables; empty without a host.
    std::wstring StringText(const std::string& id) const;
    void ShowSceneText(const std::string& id);
    // The scene's warning when the held item has that name: result 2 then, else 0.
    eUseResult WarnIfNamed(const boost::shared_ptr<Item>& item, const std::string& name, const std::string& text);
    void PlayEffect(const char* name);
    // Sets the fader at the path of L1 back to the start of its cycle; nothing without one.
    void RestartFader(const std::string& path);
    // The object's world position, cut to whole numbers.
    static void ObjectPosition(const ActiveObject& object, int& x, int& y);
    // The rat's next run, unless one is pending.
    void ScheduleRat();
    // The minigame of the class made through the minigame factory; empty (logged) when there is
    // none.
    boost::shared_ptr<GamesBase> MakeMinigame(const char* className, const std::string& instance);

    sSubGame mSubGameL1;
    // The rat's pending run (not saved: a resumed yard starts its own).
    boost::shared_ptr<TCommand> mRatCommand;
    // The end has begun: a repair after a re-show (the trophy room, the notebook) starts no
    // second one (not saved).
    bool mbEnding = false;

public:
    // Members in the order of the class.
    boost::shared_ptr<TakeUseGamesBase::cHintBase> mpL1Hints[2];
    boost::shared_ptr<ActiveObject> mpL1Chest;
    boost::shared_ptr<ActiveObject> mpL1Fence;
    boost::shared_ptr<ActiveObject> mpL1Doormat2;
    boost::shared_ptr<ActiveObject> mpL1Doors2;
    boost::shared_ptr<ActiveObject> mpL1Figures;
    boost::shared_ptr<MinigamePointer> mpL1GamePtrs[2];
    bool mbLaunchPending = false;
    bool mbL1Reserved = false;
    bool mbChestOpened = false;
    bool mbTrapLaunched = false;
    bool mbTrapWon = false;
    int miRotateLevels = 0;
    boost::shared_ptr<GamesBase> mpTrapGame;
    boost::shared_ptr<GamesBase> mpRotateGame;
    boost::shared_ptr<Cutscene> mpEndCutscene;
};

// The key is declared with the class: classes derived from it register the cast to it, and every
// file that does must see the key.
BOOST_CLASS_EXPORT_KEY2(TLocationL, "TLocationL")
