/*
 * Tracks the actions a take-and-use screen still expects from the player and points at one of them
 * on request. Player actions enter through the Notify functions, which offer them to the hints in
 * list order until one counts the action through Accept. A hint whose count runs out sets its flag
 * in the screen's done table, where the conditions of other hints read it. IsHintAvailable walks
 * the same list and calls Show until one hint answers true. Hints hold the screen and their scenes
 * weakly and look objects up by name in ClicableMap when they are shown.
 */
#include "game/core/TakeUseHints.h"

#include "framework/base/Log.h"
#include "framework/scene/Scene.h"
#include "game/core/ClicableMap.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/TMenuIntereface.h"

#include <utility>

namespace
{
constexpr float kInventoryHintRadius = 35.0f;
constexpr float kInventoryHintSpeed = 100.0f;
constexpr int kInventoryHintTurns = 3;
// Same radius as the inventory mark, but twice its speed value and twice its turns.
constexpr float kMinigameHintRadius = 35.0f;
constexpr float kMinigameHintSpeed = 200.0f;
constexpr int kMinigameHintTurns = 6;

// The object of the table with the lowest index from `from` on whose name is the name; sets
// `index` to it. Null when there is none.
BaseObject* FindObjectNamed(const std::string& name, int& index, int from = 0)
{
    // Slots may be empty. When nothing matches, index keeps its old value, so test the result
    // before using index.
    for (int i = from; i < kClicableMapSize; ++i)
    {
        BaseObject* object = ClicableMap[i];
        if (object != nullptr && object->GetName() == name)
        {
            index = i;
            return object;
        }
    }
    return nullptr;
}

BaseObject* FindFirstObjectNamed(const std::string& name)
{
    int index = 0;
    return FindObjectNamed(name, index);
}

Plox::PloxVector2 PositionOf(const BaseObject& object)
{
    return object.GetTransform()->GetAbsolutePosition();
}

// The first active and enabled item of that name whose place passes the test.
template <class Test> Item* FindItemNamed(const std::string& name, Test&& keep)
{
    // Starting at -1 makes the first search begin at slot 0, and each later one just after the
    // last match. If the matches in slots 4 and 9 are both rejected, the searches begin at 0, 5
    // and 10, and the last returns null and ends the loop.
    int index = -1;
    while (BaseObject* object = FindObjectNamed(name, index, index + 1))
    {
        if (!object->mbActive || !object->mbClickable)
            continue;
        // The table holds objects of several kinds, so an object that bears the name but is no
        // Item is passed over and the search goes on.
        Item* item = dynamic_cast<Item*>(object);
        if (item != nullptr && keep(*item))
            return item;
    }
    return nullptr;
}

// Compares the containers by address. An item in no container, or a screen without an inventory,
// gives false.
bool IsInInventory(const Item& item, const TakeUseGamesBase& screen)
{
    const boost::shared_ptr<ItemContainer> container = item.GetContainer();
    return container && screen.GetInventory() &&
           container.get() == static_cast<ItemContainer*>(screen.GetInventory().get());
}

// Folds an id outside the table onto its last entry, so -1 and kMaxId + 1 both become kMaxId and
// miId can index the table without another check. Hints folded this way share one done flag.
int CheckedId(int id, int kind)
{
    if (id < 0 || id > TakeUseGamesBase::cHintBase::kMaxId)
    {
        // Every location hint is made with the same id out of the range on purpose (they share
        // the table's last entry): only another hint's id out of it is a fault worth a line.
        using Hints = TakeUseGamesBase;
        if (kind != Hints::cHintBase::kLocationKind || id != Hints::cLocationHint::kLocationHintId)
            WriteLog("Hint ID=%d is out of <0,%d> range !", id, TakeUseGamesBase::cHintBase::kMaxId);
        return TakeUseGamesBase::cHintBase::kMaxId;
    }
    return id;
}
} // namespace

// --- base ---

TakeUseGamesBase::cHintBase::cHintBase() = default;

// Leaves mbDone false whatever the count, and does not write to the done table. A hint made with
// count 0 is therefore still open until its first accepted action takes the count to -1.
TakeUseGamesBase::cHintBase::cHintBase(int id, int count, const boost::shared_ptr<Scene>& scene,
                                       const boost::shared_ptr<TakeUseGamesBase>& screen, int kind)
    : miId(CheckedId(id, kind)), miCount(count), mScene(scene), mScreen(screen), miKind(kind)
{
}

TakeUseGamesBase::cHintBase::~cHintBase() = default;

// Works in both directions: a count of zero or less closes the hint, a positive one opens it
// again, and the table flag follows.
void TakeUseGamesBase::cHintBase::SetCount(int count)
{
    miCount = count;
    SetDone(count <= 0);
}

// Keeps the two copies of the done state together: the hint's own checks read mbDone, while
// conditions read the table. Without a live screen only mbDone changes. Hints with the same id
// write the same entry, so the last write stands.
void TakeUseGamesBase::cHintBase::SetDone(bool done)
{
    mbDone = done;
    if (const boost::shared_ptr<TakeUseGamesBase> screen = mScreen.lock())
        screen->SetHintDoneFlag(miId, done);
}

bool TakeUseGamesBase::cHintBase::IsSatisfied() const
{
    const ConditionPtr& condition = mCondition.mCondition;
    // A hint without a condition is free from the start.
    if (!condition)
        return true;
    const boost::shared_ptr<TakeUseGamesBase> screen = mScreen.lock();
    // Without the screen there is no table to read: nothing the condition waits for is done.
    static const std::array<std::uint8_t, kHintFlagCount> kNoneDone = {};
    return condition->Evaluate(screen ? screen->GetHintDoneFlags().data() : kNoneDone.data());
}

// A hint whose scene is gone or was never given compares as null, so it counts as shown only while
// the screen has no scene either. Without a live screen the answer is false.
bool TakeUseGamesBase::cHintBase::IsSceneShown() const
{
    const boost::shared_ptr<TakeUseGamesBase> screen = mScreen.lock();
    return screen && screen->GetScene() == GetScene();
}

// The lock ends with the return, so the pointer does not keep the scene alive. Use it for
// comparing, not for storing.
Scene* TakeUseGamesBase::cHintBase::GetScene() const
{
    return mScene.lock().get();
}

// A false result leaves the count alone and lets the Notify loop offer the action to the next
// hint. With a count of 2, the first accepted action leaves 1 and the hint open, and the second
// leaves 0 and closes it.
bool TakeUseGamesBase::cHintBase::Accept()
{
    if (mbDone || !IsSatisfied() || !IsSceneShown())
        return false;
    --miCount;
    SetDone(miCount < 1);
    return true;
}

bool TakeUseGamesBase::cHintBase::MayShow(bool needScene) const
{
    return !mbDone && IsSatisfied() && (!needScene || IsSceneShown());
}

// --- pick ---

TakeUseGamesBase::cPickHint::cPickHint(int id, int count, const boost::shared_ptr<Scene>& scene,
                                       const boost::shared_ptr<TakeUseGamesBase>& screen, std::string item)
    : cHintBase(id, count, scene, screen, kPickKind), msName(std::move(item))
{
}

// The name is tested before Accept because Accept changes the count; the order must stay so here
// and in the other handlers.
bool TakeUseGamesBase::cPickHint::OnItemPicked(const std::string& item)
{
    return item == msName && Accept();
}

bool TakeUseGamesBase::cPickHint::Show()
{
    if (!MayShow(true))
        return false;
    // MayShow(true) passes only when it could lock the screen, so the pointer is used without a
    // null test.
    const boost::shared_ptr<TakeUseGamesBase> screen = GetScreen();
    Item* item = FindItemNamed(msName, [&](const Item& found) { return !IsInInventory(found, *screen); });
    // The item may be in the inventory already, or inactive. False lets IsHintAvailable try the
    // next hint.
    if (item == nullptr)
        return false;
    const Plox::PloxVector2 at = PositionOf(*item);
    screen->SpawnSpiralParticle(GetHintPickParticleName(), at.x, at.y);
    return true;
}

// --- click ---

TakeUseGamesBase::cClickHint::cClickHint(int id, int count, const boost::shared_ptr<Scene>& scene,
                                         const boost::shared_ptr<TakeUseGamesBase>& screen, std::string object)
    : cHintBase(id, count, scene, screen, kClickKind), msName(std::move(object))
{
}

bool TakeUseGamesBase::cClickHint::OnObjectClicked(const std::string& object)
{
    return object == msName && Accept();
}

bool TakeUseGamesBase::cClickHint::Show()
{
    if (!MayShow(true))
        return false;
    // Takes the first object of that name, active or not. When there is none, no particle appears,
    // yet the true below still ends the search for a hint.
    if (BaseObject* object = FindFirstObjectNamed(msName))
    {
        const Plox::PloxVector2 at = PositionOf(*object);
        GetScreen()->SpawnSpiralParticle(GetHintParticleName(), at.x, at.y);
    }
    return true;
}

// --- use ---

TakeUseGamesBase::cUseHint::cUseHint(int id, int count, const boost::shared_ptr<Scene>& scene,
                                     const boost::shared_ptr<TakeUseGamesBase>& screen, std::string item,
                                     std::string target)
    : cHintBase(id, count, scene, screen, kClickKind), msItem(std::move(item)), msTarget(std::move(target))
{
}

// Both names must match, each in its own role: using the target on the item does not count.
bool TakeUseGamesBase::cUseHint::OnItemUsed(const std::string& item, const std::string& target)
{
    return item == msItem && target == msTarget && Accept();
}

bool TakeUseGamesBase::cUseHint::Show()
{
    if (!MayShow(true))
        return false;
    const boost::shared_ptr<TakeUseGamesBase> screen = GetScreen();
    // The item must be at hand: in the inventory, or held (in no container and not lying in
    // the scene).
    Item* item = FindItemNamed(msItem,
                               [&](const Item& found)
                               {
                                   return IsInInventory(found, *screen) ||
                                          (!found.GetContainer() && found.GetState() != eItemInScene);
                               });
    if (item == nullptr)
        return false;
    BaseObject* target = FindFirstObjectNamed(msTarget);
    // Checked before anything is drawn, so the item is not marked without its target. The search
    // still ends here.
    if (target == nullptr)
        return true;
    const Plox::PloxVector2 from = PositionOf(*item);
    const Plox::PloxVector2 to = PositionOf(*target);
    screen->SpawnCirclingParticle(GetInventoryHintParticleName(), from.x, from.y, kInventoryHintRadius,
                                  kInventoryHintSpeed, kInventoryHintTurns, false);
    screen->SpawnSpiralParticle(GetHintParticleName(), to.x, to.y);
    return true;
}

// --- location ---

TakeUseGamesBase::cLocationHint::cLocationHint(const boost::shared_ptr<Scene>& scene,
                                               const boost::shared_ptr<TakeUseGamesBase>& screen,
                                               std::string exit, const boost::shared_ptr<Scene>& targetScene)
    : cHintBase(kLocationHintId, kLocationHintCount, scene, screen, kLocationKind), msExit(std::move(exit)),
      mTargetScene(targetScene)
{
}

// Points at an exit only while there is something left to do. It asks MayShow to skip the scene
// test because a location hint may have no scene.
bool TakeUseGamesBase::cLocationHint::Show()
{
    if (!MayShow(false))
        return false;
    // Without a scene the hint applies wherever the player is; with one, that scene must be shown.
    if (GetScene() != nullptr && !IsSceneShown())
        return false;
    const boost::shared_ptr<TakeUseGamesBase> screen = GetScreen();
    // This test is needed here, since MayShow(false) can pass without a live screen.
    if (!screen)
        return false;
    Scene* target = mTargetScene.lock().get();
    bool workLeft = false;
    // Looks for one open, satisfied hint as a reason to leave. Location hints do not count as
    // work: this hint is normally in the list itself and would otherwise be its own reason.
    for (const HintPtr& hint : screen->GetHints())
    {
        if (!hint || hint->GetKind() == kLocationKind || hint->IsDone() || !hint->IsSatisfied())
            continue;
        // With no target scene any waiting hint will do, whichever scene it belongs to.
        if (target != nullptr && hint->GetScene() != target)
            continue;
        workLeft = true;
        break;
    }
    if (!workLeft)
        return false;
    if (BaseObject* object = FindFirstObjectNamed(msExit))
    {
        const Plox::PloxVector2 at = PositionOf(*object);
        screen->SpawnSpiralParticle(GetHintParticleName(), at.x, at.y);
    }
    return true;
}

// --- the screen's hint operations ---

TakeUseGamesBase::HintPtr TakeUseGamesBase::MakePickHint(int id, const boost::shared_ptr<Scene>& scene,
                                                         const std::string& item, int count,
                                                         const ConditionPtr& condition)
{
    // The hint gets its screen here, so AddHint leaves that link alone. Hints are tried in the
    // order they were added, so the order of the Make calls sets their priority.
    const HintPtr hint(new cPickHint(id, count, scene, SharedThis(), item));
    AddHint(hint, condition);
    return hint;
}

TakeUseGamesBase::HintPtr TakeUseGamesBase::MakeClickHint(int id, const boost::shared_ptr<Scene>& scene,
                                                          const std::string& object, int count,
                                                          const ConditionPtr& condition)
{
    const HintPtr hint(new cClickHint(id, count, scene, SharedThis(), object));
    AddHint(hint, condition);
    return hint;
}

TakeUseGamesBase::HintPtr TakeUseGamesBase::MakeUseHint(int id, const boost::shared_ptr<Scene>& scene,
                                                        const std::string& item, const std::string& target,
                                                        int count, const ConditionPtr& condition)
{
    const HintPtr hint(new cUseHint(id, count, scene, SharedThis(), item, target));
    AddHint(hint, condition);
    return hint;
}

TakeUseGamesBase::HintPtr TakeUseGamesBase::MakeLocationHint(const boost::shared_ptr<Scene>& scene,
                                                             const std::string& exit,
                                                             const boost::shared_ptr<Scene>& targetScene,
                                                             const ConditionPtr& condition)
{
    // No id or count is passed, as the constructor supplies the shared ones. cLocationHint
    // overrides no action handler, so player actions never count it down.
    const HintPtr hint(new cLocationHint(scene, SharedThis(), exit, targetScene));
    AddHint(hint, condition);
    return hint;
}

void TakeUseGamesBase::AddHint(const HintPtr& hint, const ConditionPtr& condition)
{
    if (!hint)
        return;
    // Replaces any condition the hint came with, even by null, which leaves it always satisfied.
    hint->SetCondition(condition);
    // A hint made without a screen is bound to this one; a hint already bound keeps its own.
    if (!hint->GetScreen())
        hint->SetScreen(SharedThis());
    mHints.push_back(hint);
}

void TakeUseGamesBase::NotifyItemPicked(Item& item)
{
    // A copy: a hint that counts an action may make the screen change its list.
    const std::vector<HintPtr> hints = mHints;
    for (const HintPtr& hint : hints)
    {
        // One action counts for one hint only. Of two open hints for the same item, the earlier
        // takes every matching pick until it is done.
        if (hint && hint->OnItemPicked(item.GetName()))
            return;
    }
}

void TakeUseGamesBase::NotifyItemUsed(const std::string& itemName, ActiveObject& object)
{
    const std::vector<HintPtr> hints = mHints;
    for (const HintPtr& hint : hints)
    {
        if (hint && hint->OnItemUsed(itemName, object.GetName()))
            return;
    }
}

void TakeUseGamesBase::NotifyObjectClicked(const ActiveObject& object)
{
    const std::vector<HintPtr> hints = mHints;
    for (const HintPtr& hint : hints)
    {
        if (hint && hint->OnObjectClicked(object.GetName()))
            return;
    }
}

// Shows the hint as well as answering, so call it only when a hint is really wanted. False means
// either that nothing applied or that a location hint was shown.
bool TakeUseGamesBase::IsHintAvailable()
{
    const std::vector<HintPtr> hints = mHints;
    for (const HintPtr& hint : hints)
    {
        if (!hint || !hint->Show())
            continue;
        if (hint->GetKind() != cHintBase::kLocationKind)
            return true;
        // Leaving is a free hint: the HUD turns its compass but starts no recharge.
        if (mHud)
            mHud->OnHintUsed();
        return false;
    }
    return false;
}

void TakeUseGamesBase::ShowHintParticleAt(float x, float y)
{
    SpawnSpiralParticle(GetHintParticleName(), x, y);
}

void TakeUseGamesBase::ShowMinigameHint(float x, float y, float x2, float y2)
{
    SpawnCirclingParticle(GetMinigameHintParticleName(), x, y, kMinigameHintRadius, kMinigameHintSpeed,
                          kMinigameHintTurns, false);
    SpawnSpiralParticle(GetMinigameHintParticleName(), x2, y2);
}

// Prefers the real owner found through mSelf, so that the weak links in hints follow the screen's
// true lifetime.
boost::shared_ptr<TakeUseGamesBase> TakeUseGamesBase::SharedThis()
{
    if (const boost::shared_ptr<Plox::Widget> self = mSelf.lock())
    {
        if (boost::shared_ptr<TakeUseGamesBase> screen = boost::dynamic_pointer_cast<TakeUseGamesBase>(self))
            return screen;
    }
    // For a screen without such an owner. The deleter does nothing, because this pointer must not
    // destroy the screen. It is kept in a member because hints hold only weak pointers: a
    // temporary would expire at once and leave them without a screen.
    if (!mUnownedSelf)
        mUnownedSelf.reset(this, [](TakeUseGamesBase*) {});
    return mUnownedSelf;
}
