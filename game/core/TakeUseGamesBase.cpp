/*
 * Runs the click road of a screen that works with items. A press on a button applies the held item
 * or, with an empty hand, picks up the item behind the button; a pick-up takes it out of its
 * container or out of the active sub-game and then offers it to the lists and the inventory. These
 * steps share mHeldItem, which callbacks and the inventory may empty, so it is tested again along
 * the way. Without an active sub-game the pick-up, use and return methods refuse to act. Tick
 * carries out the requested loads and saves after the other work of the update.
 */
#include "game/core/TakeUseGamesBase.h"

#include "framework/app/PloxAppBase.h"
#include "framework/base/Log.h"
#include "framework/base/SaturatingCast.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/AppScreenHost.h"
#include "game/core/ClicableMap.h"
#include "game/core/GameStats.h"
#include "game/core/GameStatsCollector.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemSlot.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/ScreenHost.h"

#include <cstdlib>

namespace
{
constexpr float kMessageFade = 0.2f;
constexpr float kIdleSeconds = 30.0f;

// The names all screens of the process share. The member initialisers are the defaults, so
// assigning a fresh object restores the whole set.
struct ProcessNames
{
    std::string glimmer = "PARTICLE_COMMON_GLIMMERING";
    std::string hintPick = "PARTICLE_COMMON_HINT_PICK";
    std::string hint = "PARTICLE_COMMON_HINT";
    std::string minigameHint = "PARTICLE_COMMON_HINT_ON_MINIGAME";
    std::string inventoryHint = "PARTICLE_COMMON_HINT_ON_INVENTORY";
    std::string clickSound = "SND_COMMON_CLICK";
};

ProcessNames& Names()
{
    // Built on the first call, so a setter that runs during the static initialisation of another
    // source file still finds it ready.
    static ProcessNames names;
    return names;
}
} // namespace

const char* const TakeUseGamesBase::kWalkSound = "SND_COMMON_NEXT_LOCATION";
const char* const TakeUseGamesBase::kPickUpParticle = "PARTICLE_COMMON_ITEM_PICK_UP";

std::string TakeUseGamesBase::SetGlimmerParticleName(const std::string& name)
{
    // Copied out before the overwrite, so the caller can put the old name back later.
    std::string previous = Names().glimmer;
    Names().glimmer = name;
    return previous;
}
void TakeUseGamesBase::SetHintPickParticleName(const std::string& name)
{
    Names().hintPick = name;
}
void TakeUseGamesBase::SetHintParticleName(const std::string& name)
{
    Names().hint = name;
}
void TakeUseGamesBase::SetMinigameHintParticleName(const std::string& name)
{
    Names().minigameHint = name;
}
void TakeUseGamesBase::SetInventoryHintParticleName(const std::string& name)
{
    Names().inventoryHint = name;
}
void TakeUseGamesBase::SetDefaultClickSound(const std::string& name)
{
    Names().clickSound = name;
}
const std::string& TakeUseGamesBase::GetGlimmerParticleName()
{
    return Names().glimmer;
}
const std::string& TakeUseGamesBase::GetHintPickParticleName()
{
    return Names().hintPick;
}
const std::string& TakeUseGamesBase::GetHintParticleName()
{
    return Names().hint;
}
const std::string& TakeUseGamesBase::GetMinigameHintParticleName()
{
    return Names().minigameHint;
}
const std::string& TakeUseGamesBase::GetInventoryHintParticleName()
{
    return Names().inventoryHint;
}
const std::string& TakeUseGamesBase::GetDefaultClickSound()
{
    return Names().clickSound;
}

void ResetTakeUseGamesBaseState()
{
    Names() = ProcessNames();
    TakeUseGamesBase::SetGlimmerRandom({});
    TakeUseGamesBase::ResetGlimmer();
}

TakeUseGamesBase::TakeUseGamesBase(ScreenHost* host) : GamesBase(host)
{
    // Read in this order; a missing entry reads as the host's answer for it (-66).
    miCombo = host != nullptr ? host->GetGlobalIntVar("COMBO_LENGTH") : 1;
    // Without a host all four values are 1, so ComboPoints starts at 1 / 1 * 1 + 1 = 2.
    miComboDivider = host != nullptr ? host->GetGlobalIntVar("COMBO_DIVIDER") : 1;
    miComboPoints = host != nullptr ? host->GetGlobalIntVar("COMBO_POINTS") : 1;
    miCorrectActionPoints = host != nullptr ? host->GetGlobalIntVar("CORRECT_ACTION_POINTS") : 1;
    mInventory = Inventory::Create();
}

namespace
{
ScreenHost* HostOfProcessApp()
{
    Plox::PloxAppBase* app = Plox::GetApp();
    // A null host is a valid answer: the constructor it is passed to then uses its own defaults.
    return app != nullptr ? AppScreenHost::Of(*app) : nullptr;
}
} // namespace

TakeUseGamesBase::TakeUseGamesBase(Plox::PloxAppBase& app) : TakeUseGamesBase(AppScreenHost::Of(app)) {}

TakeUseGamesBase::TakeUseGamesBase() : TakeUseGamesBase(HostOfProcessApp()) {}

TakeUseGamesBase::~TakeUseGamesBase()
{
    msItemListName.clear();
    mSubGames.reset();
    mInventory.reset();
    mHeldItem.reset();
}

void TakeUseGamesBase::Tick()
{
    GamesBase::Tick();
    // The entries are weak pointers, so an item destroyed in the meantime is passed over. The list
    // is emptied afterwards, so an entry is checked and logged only once.
    for (const boost::weak_ptr<Item>& made : mItemsOutsideInventory)
        if (const boost::shared_ptr<Item> item = made.lock(); item && item->GetState() != eItemInInventory)
            WriteLog("Nie mogłem przenieść przedmiotu '%s' do ekwipunku !", item->msName.c_str());
    mItemsOutsideInventory.clear();
    UpdateGlimmer();
    // Gathered items fly one step into their cells on every update of an item screen.
    mInventory->UpdateFloatingItems();
    TakeQueuedSaveOutcome();
    // The load comes before the save: when both are requested for one update, the old state is
    // read before a new one is written.
    if (mbLoadRequested)
    {
        LoadLocationState();
        // Cleared after the load, so a request made while the state is loading is dropped too and
        // does not start another load on the next update.
        mbLoadRequested = false;
        FadeIn();
    }
    if (mbSaveRequested)
    {
        // Raised just around this call: a later direct call of SaveLocationState does not inherit
        // the queueing.
        mbQueueNextSave = true;
        SaveLocationState();
        mbQueueNextSave = false;
        mbSaveRequested = false;
    }
}

void TakeUseGamesBase::OnMouseMove(int x, int y)
{
    GamesBase::OnMouseMove(x, y);
    // The move reaches the screen itself when the pointer leaves the held item's button in one
    // jump: the position copied at the last update is then a move behind, and the item, left
    // where the pointer was, would never be under the pointer again to take its clicks.
    CopyMousePosition();
    MoveHeldItemToMouse();
}

void TakeUseGamesBase::MoveHeldItemToMouse()
{
    if (mHeldItem)
        mHeldItem->MoveTo(mfMouseX, mfMouseY);
}

void TakeUseGamesBase::Unload()
{
    // The held item is dropped, not returned, because the inventory is emptied right after.
    mHeldItem.reset();
    mInventory->Clear();
    mbSaveRequested = false;
    mbLoadRequested = false;
    mHintDoneFlags.fill(0);
    mHints.clear();
    mInventory->mSetActive(true);
    // Forgotten before the base class unloads, so a click method called from there finds no
    // sub-game and returns false.
    mActiveSubGame = nullptr;
    GamesBase::Unload();
}

bool TakeUseGamesBase::SetSceneReady(bool ready)
{
    mbGlimmerEnabled = ready;
    return ready;
}

std::uint8_t TakeUseGamesBase::GetHintDoneFlag(int id) const
{
    // Valid ids run from 0 to 4095. Others read as 0 here and are ignored by SetHintDoneFlag, so
    // callers need no range check of their own.
    if (id < 0 || static_cast<std::size_t>(id) >= kHintFlagCount)
        return 0;
    return mHintDoneFlags[static_cast<std::size_t>(id)];
}

void TakeUseGamesBase::SetHintDoneFlag(int id, bool done)
{
    if (id >= 0 && static_cast<std::size_t>(id) < kHintFlagCount)
        mHintDoneFlags[static_cast<std::size_t>(id)] = done ? 1 : 0;
}

void TakeUseGamesBase::NotifyHints(ActiveObject& object)
{
    NotifyObjectClicked(object);
}

void TakeUseGamesBase::OnItemTaken(bool /*fromContainer*/, bool /*fromScene*/)
{
    OfferHeldItemToLists();
}

// --- button listener ---

void TakeUseGamesBase::OnButtonDown(int id, int button, int clicks)
{
    // Button 0 applies the held item or tries a pick-up, and button 1 puts the held item back. The
    // click count is passed on afterwards whatever the branch achieved.
    if (button == 0)
    {
        if (mHeldItem)
            ApplyHeldItem();
        else
            OnObjectIdClicked(id);
    }
    else if (button == 1)
    {
        ReturnHeldItem();
    }
    OnButtonDownCount(id, clicks);
}

void TakeUseGamesBase::OnButtonPress(int id, int clicks)
{
    // Done before the base class handles the press, so handlers run from there find the groups
    // already laid out.
    mInventory->LayoutGroups();
    GamesBase::OnButtonPress(id, clicks);
}

void TakeUseGamesBase::OnButtonMouseMove(int /*id*/, int /*x*/, int /*y*/)
{
    // The position copied at the last update is one move behind the pointer: a drop right
    // after a quick move would land where the pointer was before.
    CopyMousePosition();
    MoveHeldItemToMouse();
}

void TakeUseGamesBase::OnButtonMouseDrag(int /*id*/, int x, int y)
{
    if (!mHeldItem)
        return;
    const Plox::PloxVector2 at = mHeldItem->GetTransform()->GetAbsolutePosition();
    const int halfWidth = mHeldItem->miWidth / 2;
    const int halfHeight = mHeldItem->miHeight / 2;
    // Turns button coordinates into screen ones, taking the item's position as its centre: an 80 x
    // 60 item at (300, 200) dragged at (50, 30) moves to 50 + 300 - 40 = 310 and 30 + 200 - 30 =
    // 200. A drag at its middle, (40, 30), leaves it in place.
    mHeldItem->MoveTo(static_cast<float>(x) + at.x - static_cast<float>(halfWidth),
                      static_cast<float>(y) + at.y - static_cast<float>(halfHeight));
}

// --- combo ---

int TakeUseGamesBase::ComboPoints() const
{
    // A divider of 0 would divide by zero: such data gives no combo bonus.
    if (miComboDivider == 0)
        return miCorrectActionPoints;
    // Integer division first, as the points table is laid out; 64-bit so odd data cannot overflow.
    const std::int64_t steps = static_cast<std::int64_t>(miCombo) / miComboDivider;
    // With a combo of 7, a divider of 3, 10 combo points and 50 action points, 7 / 3 gives 2 steps
    // and 2 * 10 + 50 = 70 points. A result outside the int range is clamped.
    return Plox::SaturateToInt(steps * miComboPoints + miCorrectActionPoints);
}

void TakeUseGamesBase::ScoreCorrectAction()
{
    AddPoints(ComboPoints());
    mfIdleTime = kIdleSeconds;
    ++miCombo;
}

// --- held item ---

bool TakeUseGamesBase::OnObjectIdClicked(int buttonId)
{
    // Item buttons carry the object's id plus 1000: button 1042 stands for object 42.
    BaseObject* object = GetObjectById(static_cast<unsigned int>(buttonId - 1000));
    // A dynamic_cast of null gives null, so an unknown id and an object that is not an item both
    // end at the same test.
    Item* item = dynamic_cast<Item*>(object);
    if (item == nullptr)
        return false;
    return PickUpItem(item->LockSelfAs<Item>());
}

bool TakeUseGamesBase::PickUpItem(const boost::shared_ptr<Item>& item)
{
    if (mActiveSubGame == nullptr || !item || !item->mbPickable)
        return false;
    // Putting the held item back needs an active inventory, so while it is inactive a full hand
    // refuses the pick-up.
    if (mHeldItem && !mInventory->mbActive)
        return false;
    ReturnHeldItem();

    // An item that already lies in a container only moves into the hand: unlike one found in the
    // scene, it earns no points here, shows no pick-up particle and is not reported to the hints.
    if (const boost::shared_ptr<ItemContainer> container = item->GetContainer())
    {
        mHeldItem = container->TakeItemById(item->miId);
        if (!mHeldItem)
            return false;
        mHeldItem->RaiseButton();
        mHeldItem->mbHintSuppressed = true;
        OnItemTaken(true, false);
        return true;
    }

    // Read before TakeObject removes the item from the scene, so the particle appears where the
    // item lay.
    const Plox::PloxVector2 at = item->GetTransform()->GetAbsolutePosition();
    SpawnParticle(kPickUpParticle, at.x, at.y, true);
    mHeldItem = boost::dynamic_pointer_cast<Item>(mActiveSubGame->mObjects->TakeObject(item->miId));
    if (!mHeldItem)
        return false;

    // The hints are told first, while the item is certainly in the hand: OnItemTaken offers it to
    // the hidden-object lists, and one that takes it leaves the hand empty.
    NotifyItemPicked(*mHeldItem);
    OnItemTaken(false, true);
    // The item has found its taker, so the pick-up counts as done, without the combo score below.
    if (!mHeldItem)
        return true;

    if (mInventory->mbActive)
    {
        // Scored before the inventory is asked, so the points stay even when it refuses the item
        // and the item remains in the hand.
        ScoreCorrectAction();
        mHeldItem->StartFloatingParticle();
        mHeldItem->PlayGatherSound();
        if (mInventory->PutItem(mHeldItem))
            return true;
    }
    // The calls above can empty the hand even without a success from PutItem, and the lines below
    // dereference it.
    if (!mHeldItem)
        return true;
    mHeldItem->SetState(eItemHeld);
    mHeldItem->RaiseButton();
    // Set when an item enters the hand; ApplyHeldItem and ReturnHeldItem clear it again.
    mHeldItem->mbHintSuppressed = true;
    return true;
}

bool TakeUseGamesBase::IsOverInventory(const Item& item) const
{
    const Plox::PloxVector2 at = item.GetTransform()->GetAbsolutePosition();
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    const int left = static_cast<int>(mInventory->mPosition.x);
    const int top = static_cast<int>(mInventory->mPosition.y);
    // All four edges count as inside, and fractions are cut off first: with a left edge of 10 and
    // a width of 800, an item at x = 810.9 becomes 810 and is still over the inventory.
    return x >= left && x <= left + mInventory->miAreaWidth && y >= top &&
           y <= top + mInventory->miAreaHeight;
}

bool TakeUseGamesBase::ApplyHeldItem()
{
    if (!mHeldItem || mActiveSubGame == nullptr || !mbUseEnabled)
        return false;
    mHeldItem->mbHintSuppressed = false;
    // Copied because UseItem or a click callback may empty the hand before NotifyItemUsed needs
    // the name.
    const std::string itemName = mHeldItem->msName;

    bool hit = false;
    bool accepted = false;
    // A copy: an object's callbacks may change the sub-game's objects.
    const std::vector<boost::shared_ptr<ActiveObject>> objects = mActiveSubGame->mActiveObjects;
    // Goes from the back of the list, so later objects are asked first, and stops as soon as a
    // callback has emptied the hand, since the body reads the item's position.
    for (auto it = objects.rbegin(); it != objects.rend() && mHeldItem; ++it)
    {
        const boost::shared_ptr<ActiveObject>& object = *it;
        if (!object)
            continue;
        const Plox::PloxVector2 at = mHeldItem->GetTransform()->GetAbsolutePosition();
        if (!object->ContainsPoint(at.x, at.y))
            continue;
        hit = true;
        const eUseResult result = object->UseItem(mHeldItem);
        const boost::shared_ptr<GameStatsCollector> stats = GetGameStats();
        // An object that ignores the item does not end the search: the next one containing the
        // same point is asked too. Each such refusal is recorded as a failed action.
        if (result == eUseIgnored)
        {
            if (stats)
                stats->ItemAction(false);
            continue;
        }
        accepted = true;
        // Accepting an item also counts as a click on the object, so its own click callback runs
        // after UseItem.
        if (const boost::shared_ptr<Plox::ButtonEx>& button = object->GetButton())
        {
            if (const Plox::Widget::ClickCallback& click = button->GetClickCallback())
                click(*button);
        }
        if (mHeldItem && result == eUseSuccess)
            mHeldItem->RunUseAnimation();
        NotifyItemUsed(itemName, *object);
        if (stats)
            stats->ItemAction(result == eUseSuccess);
        // An item that was accepted without success sets the combo to 0; the next correct action
        // then earns only miCorrectActionPoints, as 0 divided by the divider gives no steps.
        if (result == eUseSuccess)
            ScoreCorrectAction();
        else
            miCombo = 0;
        OnItemApplied(true, false);
        break;
    }

    // Nobody accepted the item. Over the inventory it goes back; if some object ignored it, the
    // scene's refusal text is shown; dropped where no object is, it stays in the hand without a
    // message or an OnItemApplied call.
    if (mHeldItem && !accepted)
    {
        if (IsOverInventory(*mHeldItem))
        {
            ReturnHeldItem();
            OnItemApplied(false, true);
        }
        else if (hit)
        {
            std::wstring text;
            if (mScene != nullptr && mScene->GetWideStringVar("DefaultCantUse", text, L""))
                ShowTimedMessage(text, kMessageFade);
            OnItemApplied(false, false);
        }
    }
    if (mHeldItem && accepted)
        mHeldItem->RaiseButton();
    // True means the use was attempted, not that an object accepted the item.
    return true;
}

bool TakeUseGamesBase::ReturnHeldItem()
{
    if (!mHeldItem || mActiveSubGame == nullptr || !mbUseEnabled)
        return false;
    mHeldItem->mbHintSuppressed = false;
    mHeldItem->StartFloatingParticle();
    // The answer of PutItem is not passed on, so a true result does not prove that the inventory
    // took the item.
    mInventory->PutItem(mHeldItem);
    return true;
}

void TakeUseGamesBase::CancelHeldItem()
{
    if (!mInventory)
        return;
    const bool active = mInventory->mbActive;
    const bool locked = mInventory->mbLocked;
    const bool useEnabled = mbUseEnabled;
    // The inventory is opened and unlocked for this one return, so a lock does not keep the item
    // out. The saved values come back afterwards, whether or not the return worked.
    mInventory->mSetActive(true);
    mInventory->mbLocked = false;
    ReturnHeldItem();
    mbUseEnabled = useEnabled;
    mInventory->mSetActive(active);
    mInventory->mbLocked = locked;
}

void TakeUseGamesBase::UseHeldItem()
{
    if (!mInventory)
        return;
    // The use runs callbacks that may switch the inventory on or off; the setting from before the
    // use is restored.
    const bool active = mInventory->mbActive;
    ApplyHeldItem();
    mInventory->mSetActive(active);
}

bool TakeUseGamesBase::PlaceItem(const boost::shared_ptr<Item>& item, float x, float y, bool snap)
{
    if (!item || mActiveSubGame == nullptr)
        return false;
    // The given position comes first and a snap may then replace it, so (x, y) remains in force
    // when the clip offers no position.
    item->MoveTo(x, y);
    if (snap)
        SnapObjectToClip(item);
    return mActiveSubGame->mObjects->AddObject(item);
}

void TakeUseGamesBase::SnapObjectToClip(const boost::shared_ptr<BaseObject>& object)
{
    if (!object)
        return;
    const boost::shared_ptr<Clip> clip = object->GetClip();
    if (!clip)
        return;
    const Plox::PloxVector2 at = clip->GetTransform()->GetAbsolutePosition();
    // A clip at exactly (0, 0) counts as having no position and leaves the object alone; one at
    // (0, 5) is used.
    if (at.x == 0.0f && at.y == 0.0f)
        return;
    object->SetPosition(at.x, at.y);
    object->mbDrawnByContainer = false;
}

bool TakeUseGamesBase::AddItemToScreen(const boost::shared_ptr<Item>& item, bool snap)
{
    if (!item)
        return false;
    if (mActiveSubGame == nullptr)
    {
        WriteLog("Błąd : Nie ma wybranej aktywnej sceny!");
        return false;
    }
    // Without a snap, or with a clip that gives no position, the item is left at (0, 0).
    if (!PlaceItem(item, 0.0f, 0.0f, snap))
    {
        WriteLog("Błąd przy dodawaniu itema %s na ekran", item->msName.c_str());
        return false;
    }
    return true;
}

bool TakeUseGamesBase::PlaceOrCollectItem(const boost::shared_ptr<Item>& item, int x, int y, bool snap)
{
    if (!item)
        return false;
    if (!PlaceItem(item, static_cast<float>(x), static_cast<float>(y), snap))
    {
        WriteLog("Nie mogłem umieścić przedmiotu '%s' na ekranie !", item->msName.c_str());
        return false;
    }
    // The item had to be placed first, because PickUpItem takes it out of the active sub-game's
    // objects. A failed pick-up is not reported: the result only tells that the placement worked.
    if (PickUpItem(item) && mHeldItem)
    {
        // The inventory did not take it with the pick-up (inactive or locked for now): it is
        // handed over again. The script that made the item often takes it in past the lock right
        // after (CancelHeldItem): whether it got there is said at the next update.
        mHeldItem->StartFloatingParticle();
        // Recorded before PutItem, which may empty mHeldItem.
        mItemsOutsideInventory.push_back(mHeldItem);
        mInventory->PutItem(mHeldItem);
    }
    return true;
}

bool TakeUseGamesBase::AddItemToInventory(boost::shared_ptr<Item> item)
{
    // Taken before AddItem gets the pointer, so the message can name the item whatever happened to
    // it. A null item is logged with an empty name.
    const std::string name = item ? item->msName : std::string();
    if (!mInventory->AddItem(item))
    {
        WriteLog("Nie mogłem przenieść przedmiotu '%s' do ekwipunku !", name.c_str());
        return false;
    }
    return true;
}

bool TakeUseGamesBase::ShowReactionIfNamed(const boost::shared_ptr<Item>& item, const std::string& name,
                                           const std::string& textVar, bool byType)
{
    if (!item)
        return false;
    if ((byType ? item->msType : item->msName) != name)
        return false;
    std::wstring text;
    // Without a scene the text stays empty and the message call is still made. The true result
    // says that the name or type matched, not that a text was found.
    if (mScene != nullptr)
        mScene->GetWideStringVar(textVar, text, L"");
    ShowTimedMessage(text, kMessageFade);
    return true;
}
