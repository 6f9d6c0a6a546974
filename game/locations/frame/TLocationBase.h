#pragma once

#include "framework/resources/ResourceGroupLoader.h"
#include "game/core/TakeUseGamesBase.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <functional>
#include <span>
#include <string>
#include <vector>

struct LocationHintRow;
class BaseObject;
class Cutscene;
class TCommand;
class HOSubgame;
class Scene;

// The frame every story location shares: a take-and-use screen whose scene is built after a
// fade by the location's scene loader (SetupScenes), which keeps handles on the resource groups
// it needs (its scene group and the groups of the minigames it launches) and queues them for
// the background loader when it is shown, redraws after every update, leaves to the screen
// below with a fade, saves its state into the profile's location state file and hands over to
// the next location. A location class adds its sub-games, objects, handlers and saved members.
class TLocationBase : public TakeUseGamesBase
{
public:
    // The new-game form: a screen of the host's application.
    explicit TLocationBase(ScreenHost* host);
    // The form the location state reader builds.
    TLocationBase();
    ~TLocationBase() override;

    // --- widget and screen ---
    // The games base's start, the location's own start-up, the scene (unless the start-up
    // builds it later), then the groups are queued and the loader started.
    void AddedToManager(Plox::WidgetManager* manager) override;
    // The take-and-use update (state loads and saves), then a redraw.
    void Tick() override;
    // The current scene with the held item attached at "_root.Picked", the particles and the
    // hint layer; nothing without a current sub-game.
    void Paint(Plox::Graphics* g) override;
    // Fade out, unload, and after the fade (and once the groups are loaded) the scene loader
    // builds the scene anew.
    void Reload() override;
    // Fade out, then the screen below comes back and the level ends unfinished.
    void Exit() override;
    void SaveProgress() override { SaveLocationState(); }
    // The hidden-object sub-game's list first, then the screen's lists.
    void OfferHeldItemToLists() override;

    // --- the location ---
    // Builds the whole scene from the location's files; posted by Reload after the fade.
    virtual void SetupScenes() = 0;
    // The group handles in the order they are queued.
    const std::vector<Plox::ResourceGroupRef>& GetGroups() const { return mGroups; }
    // The handle of the group of that name; an empty handle when the location holds none.
    Plox::ResourceGroupRef FindGroup(const std::string& name) const;
    // True when every group the location holds has been loaded.
    bool AreGroupsLoaded() const;

protected:
    // The location's own start-up when it is shown; false when it builds its scene later itself
    // (an opening cutscene posts Reload instead).
    virtual bool OnShown() { return true; }
    // The screen drawing after the scene: the take-and-use base's by default.
    virtual void PaintAfterScene(Plox::Graphics* g);
    // The location's hidden-object sub-game, if it has one.
    virtual HOSubgame* GetHoSubgame() { return nullptr; }
    // The search's scene becomes the active one and the search starts.
    void OpenSearch(HOSubgame& search);

    // Takes a handle on the application's group of that name (empty without a host). The groups
    // are queued for loading in the order they were added.
    void AddGroup(const std::string& name);
    // Drops every group handle (the groups unload when nothing else holds them).
    void ReleaseGroups();

    // --- scene loader steps ---
    // The music set named after the class, and the location's numbers of observations and
    // traces for the statistics.
    void StartLocationMusicAndStats(int observations, int traces);
    // Loads a string table; a missing one is logged by the host.
    void LoadStrings(const std::string& path);
    // Makes the sub-game current and loads its scene file, the location owning the scene.
    bool LoadSubGameScene(sSubGame& subGame, const std::string& path);
    // The HUD as "Menu", the inventory as "Inventory" (updated by its clip) and the sub-game's
    // object container as "Items"; with the held item also as "Picked".
    void BindStandardClips(sSubGame& subGame, bool withPicked);
    // A scene owned by the location, loaded from a critical-moment file; kept even when the file
    // could not be read (it then shows nothing).
    boost::shared_ptr<Scene> LoadCriticalScene(const std::string& path);
    // The location's key in the notebook becomes discovered.
    void MarkDiscovered(const std::string& key);

    // --- hints (LocationHints.cpp) ---
    // Sees each hint made from a table with its row, so a location can keep the ones its script
    // changes later.
    using MadeHint = std::function<void(const LocationHintRow&, const HintPtr&)>;
    // The hints of the table, in its order, each with its row's condition; `subScenes` are the
    // scenes the rows' sub-scene indices name.
    void MakeHints(std::span<const LocationHintRow> rows,
                   const std::vector<boost::shared_ptr<Scene>>& subScenes, const MadeHint& made = {});
    // The hint of one row with the condition given (a row whose condition the lists cannot say);
    // a location hint whose target sub-scene is -1 has no target scene.
    HintPtr MakeHint(const LocationHintRow& row, const std::vector<boost::shared_ptr<Scene>>& subScenes,
                     const ConditionPtr& condition);

    // --- screens on top ---
    // A cutscene of the file, fading, pushed at once; empty when the host has no screen stack.
    boost::shared_ptr<Cutscene> PlayCutscene(const std::string& path);
    // Pushes a screen on top now; false without a host.
    bool PushScreen(const boost::shared_ptr<GamesBase>& screen);
    // The hand-over to the next location by its class name: the walking sound, a fade, and
    // after it the next location is pushed, this one removed and the level reported finished.
    // False, and nothing happens, when no location of that name can be built.
    bool HandOverTo(const std::string& className);
    // The hand-over's last step: the next location pushed (this one, leaving for good, saves
    // nothing as it is covered), this one removed and the level reported finished.
    void ReplaceWith(const boost::shared_ptr<GamesBase>& next);
    // The hand-over to the screen already built, after `delay` seconds, or when `after` finishes.
    // The command names the screen by its class through a registered member, so a state saved
    // while it waits leaves too after a load (the screen is then built again by its class).
    void ScheduleHandOver(const boost::shared_ptr<GamesBase>& next, float delay);
    void ScheduleHandOverAfter(const CommandPtr& after, const boost::shared_ptr<GamesBase>& next);
    // The screen a hand-over to that class leads to when the one built for it is gone (a loaded
    // state): the location of that class by default; empty when none can be built.
    virtual boost::shared_ptr<GamesBase> RebuildHandOverTarget(const std::string& className);
    // The statistics' level end of this screen.
    void ReportLevelEnd(bool finished);
    // Back from a hidden-object search: the HUD switches back to its inventory bar, and the
    // inventory takes no clicks until it has.
    void SwitchHudBackToInventory();
    // The HUD switches to the mode and runs `done` once it has; without a HUD `done` runs at once.
    void SwitchHud(int mode, const boost::function<void()>& done);

    // --- small helpers of the scripts ---
    // The object's absolute position in whole pixels; (0, 0) when it has no transform.
    static void ObjectPosition(const BaseObject& object, int& x, int& y);
    // True while the command waits, unfinished, in the location's command list: the pending step
    // of a self-rescheduling chain.
    bool IsChainPending(const boost::shared_ptr<TCommand>& command) const;

private:
    // How often a set-up waiting for the groups looks again, in seconds.
    static constexpr float kGroupWaitStep = 0.05f;
    // The scene loader, once the location's groups are loaded.
    void SetupScenesWhenLoaded();
    // The scheduled hand-over's step: the screen built for it, or one built again by its class.
    void HandOverNow(const std::string& className) override;
    boost::function<void()> HandOverStep(const boost::shared_ptr<GamesBase>& next);

    std::vector<Plox::ResourceGroupRef> mGroups;
    // The screen a scheduled hand-over leads to; not saved (a load builds it again by class).
    boost::shared_ptr<GamesBase> mHandOverTarget;
    bool mbHandedOver = false;
};
