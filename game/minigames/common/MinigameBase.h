#pragma once

#include "framework/resources/ResourceGroupLoader.h"
#include "game/core/TakeUseGamesBase.h"
#include "game/minigames/common/MinigameEnding.h"

#include <boost/function.hpp>
#include <boost/weak_ptr.hpp>

#include <string>

class TMenuWidget;

// What every take-and-use minigame shares: a screen a location pushes on top of itself, with one
// sub-scene of its own, its resource group, its progress integer in the player profile, and the
// way it ends.
//
// Life: AddedToManager runs Reload, which dips to black, unloads the old scene and posts the
// class's SetupScene behind the fade, then queues the resource group for the group loader; the
// set-up waits until the loader is done with the group.
// Finish (won) calls the on-win callback at once, plays the finish sound and runs Exit; Exit fades
// out and afterwards reports the result and the end to the statistics and leaves. The HUD's
// minigame end button skips (ResetGame): a Finish that did not win, so the launcher's on-win
// callback runs as for a win while the statistics see a loss. RemovedFromManager writes the
// progress integer. The object stays alive in its launcher, and a later launch pushes it again.
//
// Each showing finishes once and leaves once, whatever asks (MinigameEnding): Finish and Exit are
// the only ways in, and a class changes what they do through DoFinish and DoExit. A skip while the
// screen leaves does nothing; a win the player earned before pressing exit still reaches the
// launcher. A win posted to finish after its animation is not lost to a leave of the player's in
// the meantime: the HUD's exit control and the in-game menu's exit run it first (RunPendingFinish).
// A quit to the main menu after a finish of the showing (run so, or already run while the class
// still shows its end) saves the launching location again as the minigame is removed, once the
// win has reached it and the statistics, so that Continue finds the win (the location's own save,
// made as the minigame covered it, predates it).
//
// Minigames are never written into the location state: what lasts is the progress integer and
// the tutorial-seen flag in the profile (IsGameCompleted / MarkGameCompleted).
class MinigameBase : public TakeUseGamesBase
{
public:
    using OnWin = boost::function<void()>;

    // Where the resource group handle is taken: in the constructor, or each time the screen is
    // added to the manager.
    enum class GroupTaking
    {
        InConstructor,
        WhenAdded,
    };

    // The screen of the minigame copy `instance`; the group may be empty (the launcher holds it).
    MinigameBase(ScreenHost* host, std::string instance, std::string groupName, GroupTaking taking);
    ~MinigameBase() override;

    // --- offered to the launching location ---
    void SetOnWin(const OnWin& onWin) { mOnWin = onWin; }
    const std::string& GetInstanceName() const { return msInstance; }

    // --- the frame ---
    void AddedToManager(Plox::WidgetManager* manager) override;
    void RemovedFromManager(Plox::WidgetManager* manager) override;
    // The base's update, the items flying into the inventory, a redraw.
    void Tick() override;
    // While a sub-game is active: the scene with the held item on "_root.Picked", the particles
    // and the hint layer, then the base.
    void Paint(Plox::Graphics* g) override;
    // Makes its sub-game active, drops its objects, unloads the base and gives the sub-game a
    // fresh empty scene.
    void Unload() override;
    // Fade, Unload, and SetupScene posted after the fade.
    void Reload() override;
    // The leave of the showing (DoExit), once; later calls do nothing.
    void Exit() final;
    // The HUD's exit control and the exit-and-save button: nothing while the screen leaves
    // already; a finish the game has posted runs first.
    void ExitToMenu() override;
    void ExitWithFlag() override;
    // The HUD's end button: Finish without a win, then the ended flag is cleared; nothing once the
    // showing finished or while it leaves.
    void ResetGame() override;
    // No start hint: minigames start their tutorials from the set-up.
    void ShowStartHint() override {}

    // The finish of the showing (DoFinish), once; false when it had finished already.
    bool Finish(bool won);

    bool IsFinished() const { return mEnding.IsFinished(); }
    bool IsLeaving() const { return mEnding.IsLeaving(); }
    bool IsWon() const { return mbWon; }
    bool IsEnded() const { return mbEnded; }
    // The location that launched this showing: saved again when a quit follows a finish.
    void SetLauncher(const boost::weak_ptr<Plox::Widget>& launcher) { mLauncher = launcher; }
    // The progress integer and its profile key ("" when the class keeps none).
    int GetProgress() const { return miProgress; }
    const std::string& GetProgressKey() const { return msProgressKey; }
    const Plox::ResourceGroupRef& GetGroup() const { return mGroup; }
    sSubGame& GetSubGame() { return mSubGame; }
    // Times SetupScene ran (the scene set-ups after each push or reset).
    int GetSetupCount() const { return miSetups; }

    static constexpr const char* kStartSound = "SND_COMMON_MG_START";
    static constexpr const char* kFinishSound = "SND_COMMON_MG_FINISH";
    // Seconds between two looks at a resource group still loading before the set-up.
    static constexpr float kGroupWaitStep = 0.02f;

protected:
    // The class's scene set-up, run behind the fade that Reload starts.
    virtual void SetupScene() = 0;
    // What the finish does: the on-win callback when set, the won flag kept,
    // "SND_COMMON_MG_FINISH", Exit. Classes that end in their own order override it.
    virtual void DoFinish(bool won);
    // What the leave does: fade; afterwards the result and end reports (flags as they are when it
    // starts), then the leave.
    virtual void DoExit();
    // A finish the game has earned and posted to run later (a win waiting for its animation) runs
    // now, because the player is leaving before it would; false when none waits. Classes that
    // post their finish override it.
    virtual bool RunPendingFinish() { return false; }

    // The progress integer: the default, replaced by the profile's value under the key when a
    // profile is active. Classes call it from their constructor.
    void InitProgress(const std::string& key, int defaultValue);
    void SetProgress(int value) { miProgress = value; }
    void SetEnded(bool ended) { mbEnded = ended; }
    void SetWon(bool won) { mbWon = won; }
    const OnWin& GetOnWin() const { return mOnWin; }

    // --- set-up helpers ---
    // Loads the string table (not required), then the scene file into the sub-game, makes the
    // sub-game active and binds the HUD to "_root.Menu" and, with items, the inventory to
    // "_root.Inventory" and the objects to "_root.Items". False (logged) when the scene cannot
    // be read.
    bool LoadMinigameScene(const std::string& stringTable, const std::string& sceneFile, bool withItems);
    // A tuning value of the scene's variables read as a number. A missing or malformed value is
    // logged ("Brak wartości '%s' w scenie") and gives false, and the set-up stops there.
    bool ReadTuning(const std::string& name, float& out) const;
    bool ReadTuning(const std::string& name, int& out) const;
    // The game's HUD bar, or null for any other HUD.
    TMenuWidget* GetMenuWidget() const;
    // Switches the HUD's exit-minigame control ("_root.ExMin" of the HUD) on or off.
    void SetHudExitControl(bool on);
    // Gives the HUD's help screen the page of the file unless it has one.
    void LoadQuestionHintPage(const std::string& path);

    sSubGame mSubGame;

private:
    void RunSetupScene();
    void TakeGroup();
    // The finish a leave of the player's would drop, run before it; true when one ran.
    bool FinishBeforeLeaving();
    // After a quit that followed a finish: the launcher's progress saved with the win in it.
    void SaveLauncherAfterWin();

    std::string msInstance;
    std::string msGroupName;
    GroupTaking mGroupTaking;
    Plox::ResourceGroupRef mGroup;
    OnWin mOnWin;
    MinigameEnding mEnding;
    boost::weak_ptr<Plox::Widget> mLauncher;
    bool mbSaveLauncherOnLeave = false;
    std::string msProgressKey;
    int miProgress = 0;
    bool mbWon = false;
    bool mbEnded = false;
    int miSetups = 0;
};
