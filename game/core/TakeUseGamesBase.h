#pragma once

#include "framework/base/PloxVector.h"
#include "framework/scene/HoDescs.h"
#include "game/core/ActiveObject.h"
#include "game/core/GamesBase.h"
#include "game/core/SceneObjectOwner.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/assume_abstract.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ChangeLocationPtr;
class Clip;
class HiddenObjectsList;
class Inventory;
class Item;
class ItemCondition;
class ItemSlot;
class MinigamePointer;
class ObjectsContainer;
class Scene;

namespace Plox
{
class BinaryIArchive;
class BinaryOArchive;
class PloxAppBase;
} // namespace Plox

// The base of every screen that works with items: locations and item minigames. It owns the
// inventory and the held item, keeps up to five sub-scenes (sub-games) of which one receives
// clicks, runs the click road (pick up, use with combo scoring, return), builds scene objects from
// the scene's descriptions and runs the screen's scene effects (glimmer, hint particles, arrows).
class TakeUseGamesBase : public GamesBase, public SceneObjectOwner
{
public:
    static constexpr int kMaxSubGames = 5;
    static constexpr std::size_t kHintFlagCount = 4096;

    // Hints and their conditions (TakeUseHints.h, HintConditions.h).
    class HintCondition;
    struct SharedCnd;
    class cHintBase;
    class cPickHint;
    class cClickHint;
    class cUseHint;
    class cLocationHint;
    using HintPtr = boost::shared_ptr<cHintBase>;
    using ConditionPtr = boost::shared_ptr<HintCondition>;

    // One sub-scene of the screen: its own scene, objects and container, and its start hint.
    struct sSubGame
    {
        sSubGame();
        ~sSubGame();
        sSubGame(const sSubGame&) = delete;
        sSubGame& operator=(const sSubGame&) = delete;

        // Flags back to their start, empty vectors, a new container and a new empty scene; the
        // start-hint text, sound and point stay.
        void Reset();

        std::vector<boost::shared_ptr<ActiveObject>> mActiveObjects;
        std::vector<boost::shared_ptr<ItemSlot>> mItemSlots;
        boost::shared_ptr<Scene> mScene;
        boost::shared_ptr<ObjectsContainer> mObjects;
        std::wstring msLocationStartHint;
        std::string msMajorHintSnd;
        Plox::PloxVector2 mHighlightPos = Plox::PloxVector2(0.0f, 0.0f);
        bool mbStartHintShown = false;
        bool mbMajorHintHighlight = false;
        bool mbHintSettingsRead = false;
        bool mbMajorHintAutoShow = true;
        bool mbNoWalkSnd = false;
    };

    // The record the id-based item makers read: names, two unread fields, then resource ids.
    struct sItemIds
    {
        std::string msName;
        std::string msType;
        int miReserved1 = 0;
        int miReserved2 = 0;
        int miLayId = -1;
        int miIconId = -1;
        int miTexId = -1;
        int miPickSoundId = -1;
        int miDropSoundId = -1;
    };

    // The glimmer's random source: any uniform generator of non-negative numbers.
    using RandomSource = std::function<std::uint32_t()>;

    explicit TakeUseGamesBase(ScreenHost* host);
    // A screen of that application, through the application's screen host.
    explicit TakeUseGamesBase(Plox::PloxAppBase& app);
    // A screen of the process-wide application; without one it asks nothing of an application.
    // Also the screen copy that reading a location state builds (it holds no state of its own).
    TakeUseGamesBase();
    ~TakeUseGamesBase() override;

    // --- widget and games base ---
    void Tick() override;
    void OnMouseMove(int x, int y) override;
    void Unload() override;
    bool HasHint() override { return IsHintAvailable(); }
    void ShowStartHint() override { PlayStartHint(); }
    void CancelHeldItem() override;
    void UseHeldItem() override;

    // --- scene object owner ---
    GamesBase& GetObjectScreen() override { return *this; }
    void NotifyHints(ActiveObject& object) override;

    // --- the scene reader's item elements ---
    bool HoldsItems() const override { return true; }
    // An "HoItem" element: the hidden-object item under the clip path, counted in its list.
    bool CreateHoItem(const HoItemDesc& desc, const std::string& parentPath, const std::string& listName,
                      const std::wstring& displayName) override;
    // An "item" element: the item its structure variable describes, made active or not, hit by
    // its picture's shape unless the element says otherwise, and placed on the screen.
    bool CreateSceneItem(const ItemElementDesc& desc, const std::string& parentPath) override;

    // --- operations screens override ---
    virtual void PlayStartHint();
    virtual void OnStateLoaded() {}
    // The hand-over's step: nothing here; the location frame replaces the screen.
    virtual void HandOverNow(const std::string& /*className*/) {}
    // Offers the held item to the screen's hidden-object lists until one takes it.
    virtual void OfferHeldItemToLists();
    virtual void OnItemTaken(bool fromContainer, bool fromScene);
    virtual void OnItemApplied(bool /*accepted*/, bool /*returnedToInventory*/) {}
    // Shows the first hint of the list that applies now; false when none does, and after a
    // location hint (the HUD then starts no recharge).
    virtual bool IsHintAvailable();
    // The picked item and the used item, for the hints: the first hint that accepts counts it.
    virtual void NotifyItemPicked(Item& item);
    virtual void NotifyItemUsed(const std::string& itemName, ActiveObject& object);

    // --- hints (TakeUseHints.cpp) ---
    HintPtr MakePickHint(int id, const boost::shared_ptr<Scene>& scene, const std::string& item, int count,
                         const ConditionPtr& condition);
    HintPtr MakeClickHint(int id, const boost::shared_ptr<Scene>& scene, const std::string& object, int count,
                          const ConditionPtr& condition);
    HintPtr MakeUseHint(int id, const boost::shared_ptr<Scene>& scene, const std::string& item,
                        const std::string& target, int count, const ConditionPtr& condition);
    HintPtr MakeLocationHint(const boost::shared_ptr<Scene>& scene, const std::string& exit,
                             const boost::shared_ptr<Scene>& targetScene, const ConditionPtr& condition);
    // Sets the condition and appends the hint (a hint kind a location defines itself).
    void AddHint(const HintPtr& hint, const ConditionPtr& condition);
    void NotifyObjectClicked(const ActiveObject& object);
    const std::vector<HintPtr>& GetHints() const { return mHints; }
    // The spiral hint particle at (x, y).
    void ShowHintParticleAt(float x, float y);
    // The minigame hint circling (x, y), then spiralling at (x2, y2).
    void ShowMinigameHint(float x, float y, float x2, float y2);
    const std::array<std::uint8_t, kHintFlagCount>& GetHintDoneFlags() const { return mHintDoneFlags; }

    // --- location state (TakeUseGamesBaseState.cpp) ---
    // The whole state, in file order: class name, the screen, its HUD, the sub-games, the
    // active sub-game, the base members, the class's members, the HUD's own state.
    virtual void SaveState(Plox::BinaryOArchive& ar);
    // Reads a state written by SaveState. A state of another class is refused (logged) and the
    // screen stays as it was; archive errors propagate to LoadLocationState.
    virtual void LoadState(Plox::BinaryIArchive& ar);
    // The members block of the class. A class with members of its own overrides both and
    // writes only its own members (the base block is written before it anyway); a class that
    // does not override them writes and reads the base block a second time.
    virtual void SaveMembers(Plox::BinaryOArchive& ar) { SaveBaseMembers(ar); }
    virtual void LoadMembers(Plox::BinaryIArchive& ar) { LoadBaseMembers(ar); }
    // The screen as a shared pointer: the one that holds it (Widget::mSelf), else a pointer
    // that does not own it.
    boost::shared_ptr<TakeUseGamesBase> SharedThis();
    // The screen has no archive fields of its own; classes derived from it pass on to it.
    template <class Archive> void serialize(Archive&, const unsigned int) {}

    // --- button listener ---
    void OnButtonDown(int id, int button, int clicks) override;
    void OnButtonPress(int id, int clicks) override;
    // The mouse moves over a button.
    void OnButtonMouseMove(int id, int x, int y) override;
    // The mouse is dragged over the pressed button, (x, y) relative to it.
    void OnButtonMouseDrag(int id, int x, int y) override;

    // --- requests and accessors ---
    void RequestLoadState() { mbLoadRequested = true; }
    void RequestSaveState() { mbSaveRequested = true; }
    bool IsLoadRequested() const { return mbLoadRequested; }
    bool IsSaveRequested() const { return mbSaveRequested; }
    // Switches the glimmer effect and returns the flag (GamesBase::SetSceneReady marks the scene
    // itself ready).
    bool SetSceneReady(bool ready);
    const boost::shared_ptr<Item>& GetHeldItem() const { return mHeldItem; }
    // The held item itself, for whatever takes it out of the hand.
    boost::shared_ptr<Item>& HeldItemSlot() { return mHeldItem; }
    const boost::shared_ptr<Inventory>& GetInventory() const { return mInventory; }
    sSubGame* GetActiveSubGame() const { return mActiveSubGame; }
    // The sub-scene of that index in the order SetSubGames gave; null past the last.
    const sSubGame* GetSubGame(int index) const
    {
        return mSubGames && index >= 0 && index < kMaxSubGames ? (*mSubGames)[std::size_t(index)] : nullptr;
    }
    int GetCombo() const { return miCombo; }
    void SetCombo(int combo) { miCombo = combo; }
    float GetIdleTime() const { return mfIdleTime; }
    bool IsUseEnabled() const { return mbUseEnabled; }
    void SetUseEnabled(bool enabled) { mbUseEnabled = enabled; }
    bool IsGlimmerEnabled() const { return mbGlimmerEnabled; }
    std::uint8_t GetHintDoneFlag(int id) const;
    void SetHintDoneFlag(int id, bool done);
    // The points of one correct action at the current combo.
    int ComboPoints() const;

    // --- process-wide names ---
    static std::string SetGlimmerParticleName(const std::string& name);
    static void SetHintPickParticleName(const std::string& name);
    static void SetHintParticleName(const std::string& name);
    static void SetMinigameHintParticleName(const std::string& name);
    static void SetInventoryHintParticleName(const std::string& name);
    static void SetDefaultClickSound(const std::string& name);
    static const std::string& GetGlimmerParticleName();
    static const std::string& GetHintPickParticleName();
    static const std::string& GetHintParticleName();
    static const std::string& GetMinigameHintParticleName();
    static const std::string& GetInventoryHintParticleName();
    static const std::string& GetDefaultClickSound();
    static const char* const kWalkSound;
    static const char* const kPickUpParticle;

    // --- held item and the click road ---
    bool OnObjectIdClicked(int buttonId);
    bool PickUpItem(const boost::shared_ptr<Item>& item);
    bool ApplyHeldItem();
    bool ReturnHeldItem();
    bool PlaceItem(const boost::shared_ptr<Item>& item, float x, float y, bool snap);
    void SnapObjectToClip(const boost::shared_ptr<BaseObject>& object);
    bool AddItemToScreen(const boost::shared_ptr<Item>& item, bool snap);
    bool PlaceOrCollectItem(const boost::shared_ptr<Item>& item, int x, int y, bool snap);
    bool AddItemToInventory(boost::shared_ptr<Item> item);
    bool ShowReactionIfNamed(const boost::shared_ptr<Item>& item, const std::string& name,
                             const std::string& textVar, bool byType);

    // --- makers ---
    boost::shared_ptr<ActiveObject> CreateActiveObjectAt(const std::string& path, const std::string& name,
                                                         int x, int y, const std::wstring& hint,
                                                         const ActiveObject::ObjectCallback& onClick);
    boost::shared_ptr<ActiveObject> CreateSizedActiveObjectAt(const std::string& path,
                                                              const std::string& name, int x, int y,
                                                              int width, int height, const std::wstring& hint,
                                                              const ActiveObject::ObjectCallback& onClick);
    boost::shared_ptr<ActiveObject> CreateImageActiveObjectAt(const std::string& path,
                                                              const std::string& name, int x, int y,
                                                              Plox::Image* image, const std::wstring& hint,
                                                              const ActiveObject::ObjectCallback& onClick);
    boost::shared_ptr<ActiveObject> CreateActiveObject(const std::string& path, const std::string& name,
                                                       const std::string& descName);
    boost::shared_ptr<ItemSlot>
    CreateItemSlotAt(const std::string& path, const std::string& name, int x, int y,
                     const boost::shared_ptr<ItemCondition>& accept,
                     const boost::shared_ptr<ItemCondition>& correct, const std::wstring& hint,
                     const boost::function<void(ItemSlot&, boost::shared_ptr<Item>&, bool)>& callback);
    boost::shared_ptr<ItemSlot>
    CreateItemSlot(const std::string& path, const std::string& name, const std::string& descName,
                   const boost::shared_ptr<ItemCondition>& accept,
                   const boost::shared_ptr<ItemCondition>& correct,
                   const boost::function<void(ItemSlot&, boost::shared_ptr<Item>&, bool)>& callback);
    boost::shared_ptr<Item> CreateItemFromDesc(const HoItemDesc& desc, const std::string& path);
    boost::shared_ptr<Item> CreateItemFull(const std::string& name, const std::string& type,
                                           const std::string& descName, const std::string& path);
    boost::shared_ptr<Item> CreateItem(const std::string& name, const std::string& type,
                                       const std::string& descName)
    {
        return CreateItemFull(name, type, descName, std::string());
    }
    boost::shared_ptr<Item> CreateItemByIdsFull(const sItemIds& ids, const std::string& path);
    boost::shared_ptr<Item> CreateItemByIds(const sItemIds& ids)
    {
        return CreateItemByIdsFull(ids, std::string());
    }
    bool CreateAndPlaceItem(const std::string& name, const std::string& type, const std::string& descName,
                            int x, int y, boost::shared_ptr<Item>& out, bool snap);
    bool CreatePlacedItem(const std::string& name, const std::string& type, const std::string& descName,
                          int x, int y, bool snap);
    bool CreateAndPlaceItemByIds(const sItemIds& ids, int x, int y, boost::shared_ptr<Item>& out, bool snap);
    bool CreateItemInInventory(const std::string& name, const std::string& type, const std::string& descName,
                               boost::shared_ptr<Item>& out);
    bool AddNewItemToInventory(const std::string& name, const std::string& type, const std::string& descName);

    // --- hidden-object items and pointers ---
    // Makes the item of a hidden-object element, puts it on the screen and counts its entry text
    // in the list of that name (made and started when the screen has none); empty when no item.
    boost::shared_ptr<Item> CreateHiddenObjectItem(const HoItemDesc& desc, const std::string& path,
                                                   const std::string& listName, const std::wstring& text);
    // The name of the list made for the scene's hidden-object items, or "".
    std::string GetItemListName() const;
    // False also forgets that list, so the next hidden-object item starts a new one.
    void SetSceneListActive(bool active);
    const boost::shared_ptr<HiddenObjectsList>& GetItemList() const { return mItemList; }
    // A pointer initialised with the destination and the enabled value; empty when that fails.
    boost::shared_ptr<ChangeLocationPtr>
    CreateLocationPointer(const std::string& name, const std::string& arrowClip, const std::string& sound,
                          const boost::shared_ptr<ActiveObject>& destination, bool enabled);
    boost::shared_ptr<MinigamePointer>
    CreateMinigamePointer(const std::string& name, const boost::shared_ptr<ActiveObject>& destination,
                          bool enabled);
    boost::shared_ptr<MinigamePointer>
    CreateMinigamePointer(const std::string& name, const boost::shared_ptr<ActiveObject>& destination,
                          bool enabled, const ActiveObject::ObjectCallback& onClick);

    // --- sub-games ---
    void SetSubGames(sSubGame* a, sSubGame* b, sSubGame* c, sSubGame* d, sSubGame* e);
    void SetActiveSubGame(sSubGame* subGame);
    void SetActiveSubGameByIndex(int index);
    int GetActiveSubGameIndex() const;
    void EnterSubGame(sSubGame* subGame);
    void SetObjectsDisabled(bool disabled);
    void ReadSubGameHintSettings(sSubGame* subGame);

    // --- clip positions and arrows ---
    bool GetClipPosition(const std::string& name, float& x, float& y);
    // The registered callback "TakeUseGamesBase::mEnableArrow".
    void mEnableArrow(std::string name, bool on, Scene* scene);
    void EnableArrow(const std::string& name, bool on) { mEnableArrow(name, on, mScene); }
    void BindArrowHover(const boost::shared_ptr<ActiveObject>& object, const std::string& name, Scene* scene);

    // --- hand-overs ---
    // The registered callback "TakeUseGamesBase::mHandOverTo": the screen leaves for the screen of
    // that class. A hand-over waiting in a command names its target by class, so a state saved
    // while it waits still leaves after a load.
    void mHandOverTo(std::string className) { HandOverNow(className); }
    // The registered callback "TakeUseGamesBase::mPlayStartHintSound": a sub-scene's start-hint
    // sound, played by its name when its delay is over (a state saved while it waits keeps it).
    void mPlayStartHintSound(std::string sound) { PlaySoundNamed(sound, 0, 1.0, false, -1.0f, false); }

    // --- glimmer and particles ---
    void UpdateGlimmer();
    void SpawnGlimmerAt(float x, float y);
    // A particle system as an unnamed child of the active sub-game's "_root" at (x, y), removed
    // once the system's duration has passed; empty for an unknown effect or without a sub-game.
    boost::shared_ptr<Clip> SpawnSceneParticle(const std::string& name, float x, float y);
    // The particle spirals outward around (x, y) in eight half circles.
    boost::shared_ptr<Clip> SpawnSpiralParticle(const std::string& name, float x, float y);
    // The particle circles (x, y) the number of turns; with rotate it also turns with the walk.
    boost::shared_ptr<Clip> SpawnCirclingParticle(const std::string& name, float x, float y, float radius,
                                                  float speed, int turns, bool rotate);
    void ShowMinigameHintAt(float x, float y);
    // The random source of the glimmer (process-wide); an empty source restores the default.
    static void SetGlimmerRandom(const RandomSource& source);
    // Forgets the process-wide glimmer state (candidates, last time, interval 3000 ms).
    static void ResetGlimmer();
    // The current interval of the glimmer, in milliseconds.
    static std::uint32_t GetGlimmerInterval();

protected:
    sSubGame* mActiveSubGame = nullptr;
    boost::shared_ptr<Item> mHeldItem;
    // Items placed and collected that the inventory did not take at once; the next update says
    // which of them never got there.
    std::vector<boost::weak_ptr<Item>> mItemsOutsideInventory;
    boost::shared_ptr<Inventory> mInventory;
    boost::shared_ptr<HiddenObjectsList> mItemList;
    float mfIdleTime = 0.0f;
    int miCombo = 0;
    int miComboDivider = 0;
    int miComboPoints = 0;
    int miCorrectActionPoints = 0;
    std::array<std::uint8_t, kHintFlagCount> mHintDoneFlags = {};
    bool mbUseEnabled = true;
    bool mbGlimmerEnabled = true;
    bool mbItemListCreated = false;
    bool mbLoadRequested = false;
    bool mbSaveRequested = false;
    // A state being loaded brought back a trophy whose popup showed: the pause it held ends.
    bool mbTrophyPopupPauseLoaded = false;
    std::string msItemListName;
    boost::shared_ptr<std::array<sSubGame*, kMaxSubGames + 1>> mSubGames;
    std::vector<HintPtr> mHints;

    friend class boost::serialization::access;

    // The deferred location-state work of Tick: the ".locsave" file of the active profile in
    // the user data folder. Saving writes a temporary file renamed over the old one, so a failed
    // save keeps the previous state. Loading never throws: a damaged or foreign file is logged
    // and the screen is left as after Unload and a fresh scene set-up.
    virtual void LoadLocationState();
    virtual void SaveLocationState();
    // The base members block: the games-base part, inventory, held item, idle time, combo
    // values, flags, item-list name and hints. LoadBaseMembers rebuilds the hint done flags.
    void SaveBaseMembers(Plox::BinaryOArchive& ar);
    void LoadBaseMembers(Plox::BinaryIArchive& ar);
    // After a location state that could not be read: the screen as after Unload and a fresh
    // scene set-up (Reload).
    virtual void RestartAfterFailedLoad();
    // Unload, no message or pointing, no commands, and every sub-game reset, so the objects of
    // the sub-games give up their entries of the object table.
    void ClearForLoad();

private:
    // SharedThis of a screen that no shared pointer holds: a pointer that does not own it, kept
    // so the weak pointers made from it live as long as the screen.
    boost::shared_ptr<TakeUseGamesBase> mUnownedSelf;
    // A state file of this screen was refused as damaged: further loads are skipped (a fresh
    // scene set-up asks for one again) until the screen saves a state of its own.
    bool mbStateFileRefused = false;
    // The last state file read belonged to another screen class (LoadState refused it and left
    // this screen unchanged): not a successful load.
    bool mbStateOfOtherClass = false;
    // This screen's statistics record already holds the time of the location's earlier visits:
    // the screen wrote its own time into a state, or took the time of a loaded one. A state it
    // loads after that adds nothing, so a location that reloads the state it saved itself (behind
    // its opening cutscene, back from a minigame) does not count its time twice.
    bool mbEarlierTimeCounted = false;
    // The next SaveLocationState queues its disk work for the writer thread: the save Tick runs
    // for a request (a location's set-up asks for one at every entry), so the update that sets the
    // scene up does not wait for the disk's syncs.
    bool mbQueueNextSave = false;
    // The outcome of a queued save until the screen has taken it (TakeQueuedSaveOutcome).
    std::shared_ptr<std::atomic<int>> mQueuedSave;
    // Once the queued save has run: a saved state counts as one this screen wrote itself.
    void TakeQueuedSaveOutcome();
    // The seconds the state being loaded holds, added to the record once the whole file is read.
    std::optional<float> mLoadedLevelTime;

    // The seconds this screen's statistics record holds; 0 without a profile or a record.
    float LevelTimeForSave() const;
    // Reads the seconds played before the save, when the file has them.
    void ReadLevelTime(Plox::BinaryIArchive& ar);
    // After a state of this screen loaded: its seconds go into the record, once per screen.
    void CountEarlierLevelTime();

    // Points for a correct action, then the combo grows and the idle time restarts.
    void ScoreCorrectAction();
    void MoveHeldItemToMouse();
    void ShowStartHintText(const sSubGame& subGame);
    bool IsOverInventory(const Item& item) const;
    // The loaded image of the id; null for an empty or unknown id.
    Plox::Image* FindImage(const std::string& id) const;
    // The hit image of the id becomes the object's button; a missing one is logged.
    void UseHitImage(BaseObject& object, const std::string& id) const;
};

BOOST_SERIALIZATION_ASSUME_ABSTRACT(TakeUseGamesBase)

// Resets the process-wide names and glimmer state of the take-and-use screen.
void ResetTakeUseGamesBaseState();
