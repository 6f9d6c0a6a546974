/*
 * Builds the interactive things of a screen: click areas, item slots, items, hidden-object lists
 * and pointers. The description-driven makers fill a struct from the scene, with defaults for
 * absent keys, then pass it to a lower-level maker that creates the object, sets this screen as
 * owner and, for click areas and slots, registers it with the active sub-game. Items differ:
 * CreateItemFromDesc only builds them, and its callers put them on the screen or in the inventory.
 * Failure is reported by an empty pointer or false, in some cases with a log line, so callers test
 * the result before going on.
 */
#include "game/core/TakeUseGamesBase.h"

#include "framework/base/Log.h"
#include "framework/base/StringHelpers.h"
#include "framework/scene/Clip.h"
#include "framework/scene/Scene.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ChangeLocationPtr.h"
#include "game/core/HiddenObjectsList.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemCondition.h"
#include "game/core/ItemSlot.h"
#include "game/core/MinigamePointer.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/ScreenHost.h"

namespace
{
// The defaults a maker supplies for keys a description lacks.
HintAreaDesc ClickAreaDefaults()
{
    // A description that gives no size yields a 32 by 32 click area.
    HintAreaDesc desc;
    desc.width = 32;
    desc.height = 32;
    desc.hintTime = -1;
    desc.clickSound = TakeUseGamesBase::GetDefaultClickSound();
    return desc;
}

ItemSlotDesc ItemSlotDefaults()
{
    ItemSlotDesc desc;
    desc.width = 32;
    desc.height = 32;
    desc.hintTime = 6;
    desc.snapItem = true;
    return desc;
}
} // namespace

Plox::Image* TakeUseGamesBase::FindImage(const std::string& id) const
{
    // An empty id, an absent host and an unknown image all give null. Callers for which an empty
    // id is legitimate therefore test for it themselves before logging a missing image.
    return mHost != nullptr && !id.empty() ? mHost->FindImage(id) : nullptr;
}

void TakeUseGamesBase::UseHitImage(BaseObject& object, const std::string& id) const
{
    // An empty id means that the description asks for no hit image, so the object keeps the button
    // it has and nothing is logged. An id that can't be found also leaves the button alone, but is
    // logged.
    if (id.empty())
        return;
    if (Plox::Image* image = FindImage(id))
        object.CreateButtonFromImage(image);
    else
        WriteLog("Nie mogę załadować hitmapy '%s' dla %s.%s", id.c_str(), object.msPath.c_str(),
                 object.msName.c_str());
}

// --- active objects ---

boost::shared_ptr<ActiveObject>
TakeUseGamesBase::CreateActiveObjectAt(const std::string& path, const std::string& name, int x, int y,
                                       const std::wstring& hint, const ActiveObject::ObjectCallback& onClick)
{
    // The base of the click-area makers. It creates no button itself: the sized and image variants
    // add one to the object it returns, and a direct caller has to do the same if it wants one.
    if (mActiveSubGame == nullptr)
        return {};
    // Create takes the name first and then the path, the reverse of this method's own parameters.
    // Both are strings, so a swap would compile unnoticed.
    boost::shared_ptr<ActiveObject> object =
        ActiveObject::Create(name.c_str(), path.c_str(), mActiveSubGame->mScene);
    if (!object)
        return {};
    object->mpOwner = this;
    object->SetPosition(static_cast<float>(x), static_cast<float>(y));
    object->mOnClick = onClick;
    object->mwsHint = hint;
    // The object is entered in two places, the sub-game's list of active objects and its objects
    // container. Both entries are made only after the owner, position, callback and hint are set.
    mActiveSubGame->mActiveObjects.push_back(object);
    mActiveSubGame->mObjects->AddObject(object);
    SnapObjectToClip(object);
    return object;
}

boost::shared_ptr<ActiveObject>
TakeUseGamesBase::CreateSizedActiveObjectAt(const std::string& path, const std::string& name, int x, int y,
                                            int width, int height, const std::wstring& hint,
                                            const ActiveObject::ObjectCallback& onClick)
{
    boost::shared_ptr<ActiveObject> object = CreateActiveObjectAt(path, name, x, y, hint, onClick);
    if (object)
        object->CreateButton(width, height);
    return object;
}

boost::shared_ptr<ActiveObject>
TakeUseGamesBase::CreateImageActiveObjectAt(const std::string& path, const std::string& name, int x, int y,
                                            Plox::Image* image, const std::wstring& hint,
                                            const ActiveObject::ObjectCallback& onClick)
{
    // Same path as the sized variant, but the button's shape comes from an image the caller has
    // already found. No lookup and no logging happen here.
    boost::shared_ptr<ActiveObject> object = CreateActiveObjectAt(path, name, x, y, hint, onClick);
    if (object)
        object->CreateButtonFromImage(image);
    return object;
}

boost::shared_ptr<ActiveObject> TakeUseGamesBase::CreateActiveObject(const std::string& path,
                                                                     const std::string& name,
                                                                     const std::string& descName)
{
    if (mActiveSubGame == nullptr)
        return {};
    const HintAreaDesc defaults = ClickAreaDefaults();
    // The struct starts as a copy of the defaults, so it holds usable values even when the
    // sub-game has no scene and nothing is read into it.
    HintAreaDesc desc = defaults;
    if (mActiveSubGame->mScene)
        mActiveSubGame->mScene->GetHintAreaVar(descName, desc, defaults);
    // Position 0, 0 and an empty callback are passed because this maker takes neither from its
    // caller; the size and hint come from the description.
    boost::shared_ptr<ActiveObject> object =
        CreateSizedActiveObjectAt(path, name, 0, 0, desc.width, desc.height, desc.hint, {});
    if (!object)
        return object;
    object->mwsContext = desc.context;
    object->miHintTime = desc.hintTime;
    object->mbGlimmering = desc.glimmering;
    object->msClickSound = desc.clickSound;
    // Runs after the sized button was made: width and height serve as the fallback when the hit
    // image is absent or can't be found.
    UseHitImage(*object, desc.hitImage);
    // The button's over and down pictures; a missing image is logged and the button keeps none.
    const auto setButtonImage = [&](const std::string& id, const char* kind, bool over)
    {
        if (id.empty())
            return;
        Plox::Image* image = FindImage(id);
        if (image == nullptr || !object->GetButton())
        {
            WriteLog("Nie mogę załadować %s image '%s' dla %s.%s", kind, id.c_str(), path.c_str(),
                     name.c_str());
            return;
        }
        (over ? object->GetButton()->mOverImage : object->GetButton()->mDownImage) = image;
    };
    // The pictures are set on whatever button the object has by now, so these calls have to stay
    // behind the creation of the button and the hit image.
    setButtonImage(desc.overImage, "OVER", true);
    setButtonImage(desc.onImage, "ON", false);
    return object;
}

// --- item slots ---

boost::shared_ptr<ItemSlot> TakeUseGamesBase::CreateItemSlotAt(
    const std::string& path, const std::string& name, int x, int y,
    const boost::shared_ptr<ItemCondition>& accept, const boost::shared_ptr<ItemCondition>& correct,
    const std::wstring& hint,
    const boost::function<void(ItemSlot&, boost::shared_ptr<Item>&, bool)>& callback)
{
    // Makes a slot with a default button and enters it with the sub-game. CreateItemSlot builds on
    // it and then applies the size and the other settings from a description.
    if (mActiveSubGame == nullptr)
        return {};
    boost::shared_ptr<ItemSlot> slot = ItemSlot::Create(name.c_str(), path.c_str(), mActiveSubGame->mScene);
    if (!slot)
        return {};
    slot->mpOwner = this;
    slot->CreateButton();
    slot->SetPosition(static_cast<float>(x), static_cast<float>(y));
    SnapObjectToClip(slot);
    // A null condition means "keep the slot's own", so nothing is overwritten. The callback below
    // is different: it is set even when empty.
    if (accept)
        slot->mpAcceptCondition = accept;
    if (correct)
        slot->mpCorrectCondition = correct;
    if (!hint.empty())
        slot->mwsHint = hint;
    slot->SetCorrectItemCallback(callback);
    // A slot is listed both as a slot and as an active object, besides its place in the objects
    // container. Code that takes a slot out has to consider all three.
    mActiveSubGame->mItemSlots.push_back(slot);
    mActiveSubGame->mActiveObjects.push_back(slot);
    mActiveSubGame->mObjects->AddObject(slot);
    return slot;
}

boost::shared_ptr<ItemSlot> TakeUseGamesBase::CreateItemSlot(
    const std::string& path, const std::string& name, const std::string& descName,
    const boost::shared_ptr<ItemCondition>& accept, const boost::shared_ptr<ItemCondition>& correct,
    const boost::function<void(ItemSlot&, boost::shared_ptr<Item>&, bool)>& callback)
{
    if (mActiveSubGame == nullptr)
        return {};
    const ItemSlotDesc defaults = ItemSlotDefaults();
    ItemSlotDesc desc = defaults;
    if (mActiveSubGame->mScene)
        mActiveSubGame->mScene->GetItemSlotDescVar(descName, desc, defaults);
    boost::shared_ptr<ItemSlot> slot =
        CreateItemSlotAt(path, name, 0, 0, accept, correct, desc.hint, callback);
    if (!slot)
        return slot;
    // Asks for the button again, now with the described size, since CreateItemSlotAt asked for one
    // without dimensions.
    slot->CreateButton(desc.width, desc.height);
    slot->mwsContext = desc.context;
    slot->miHintTime = desc.hintTime;
    // CreateItemSlotAt skips an empty hint, while this assignment applies the description's hint
    // even when it is empty.
    slot->mwsHint = desc.hint;
    slot->mbGlimmering = desc.glimmering;
    slot->mbSnapItem = desc.snapItem;
    slot->mItemShift = Plox::PloxVector2(desc.itemShiftX, desc.itemShiftY);
    // Comes after the sized button, so a missing or unnamed hit image leaves the rectangle in use.
    UseHitImage(*slot, desc.hitImage);
    return slot;
}

// --- items ---

boost::shared_ptr<Item> TakeUseGamesBase::CreateItemFromDesc(const HoItemDesc& desc, const std::string& path)
{
    // Common end of both item makers, from a scene description and from resource ids. The name may
    // be null in the struct and becomes an empty string here, because it is used for the log as
    // well as for the item.
    const char* name = desc.name != nullptr ? desc.name : "";
    Plox::Image* lay = FindImage(desc.layerImage);
    Plox::Image* icon = FindImage(desc.icon);
    Plox::Image* tex = FindImage(desc.texture);
    // All three images are required, and an empty id counts as missing. The log names each one
    // that failed: with only the icon absent the text holds " pItemIco " alone. Without a host all
    // three are listed.
    if (lay == nullptr || icon == nullptr || tex == nullptr)
    {
        std::string missing;
        if (tex == nullptr)
            missing += " pItem ";
        if (icon == nullptr)
            missing += " pItemIco ";
        if (lay == nullptr)
            missing += " pItemLay ";
        WriteLog("Nie mogę załadować teksturek %s dla itemu %s", missing.c_str(), name);
        return {};
    }
    if (mActiveSubGame == nullptr)
        return {};
    boost::shared_ptr<Item> item = Item::Create(name, path.c_str(), mActiveSubGame->mScene, lay, icon, tex,
                                                desc.pickSound, desc.dropSound);
    if (!item)
        return item;
    // A negative id means that the item got no id of its own. It is given up here, before it has
    // an owner, a button or a state, and the caller gets an empty pointer.
    if (item->miId < 0)
    {
        WriteLog("Nie mogłem nadać ID obiektowi '%s', sprawdź czy nie przepełnila się tablica 'ClicableMap'",
                 item->msName.c_str());
        return {};
    }
    item->msType = desc.typeName != nullptr ? desc.typeName : "";
    item->mwsContext = desc.context;
    item->mpOwner = this;
    item->CreateButton();
    // The item starts in the in-scene state although it has not been added to the screen yet; that
    // step belongs to the caller.
    item->SetState(eItemInScene);
    item->mbGlimmering = desc.glimmering;
    item->mwsHint = desc.hint;
    item->msGatherSound = desc.gatherSound;
    return item;
}

boost::shared_ptr<Item> TakeUseGamesBase::CreateItemFull(const std::string& name, const std::string& type,
                                                         const std::string& descName, const std::string& path)
{
    // The description is read from mScene, while CreateItemFromDesc creates the item in the active
    // sub-game's scene. Both are therefore needed for a result.
    if (mScene == nullptr)
        return {};
    HoItemDesc defaults;
    // The struct only borrows these character pointers from the arguments. That holds because it
    // is used up within this call; it must not be stored for later.
    defaults.name = name.c_str();
    defaults.typeName = type.c_str();
    defaults.gatherSound = "SND_COMMON_ITEM_COLLECT";
    HoItemDesc desc = defaults;
    mScene->GetItemDescVar(descName, desc, defaults);
    // The name and type come from the arguments, whatever the description holds.
    desc.name = name.c_str();
    desc.typeName = type.c_str();
    return CreateItemFromDesc(desc, path);
}

boost::shared_ptr<Item> TakeUseGamesBase::CreateItemByIdsFull(const sItemIds& ids, const std::string& path)
{
    // No scene description is read here: the ids are resolved to resource names and the strings
    // are borrowed from ids for the length of the call. Fields not set below, such as the gather
    // sound and hint, keep the struct's initial values.
    HoItemDesc desc;
    desc.name = ids.msName.c_str();
    desc.typeName = ids.msType.c_str();
    desc.layerImage = ResolveResourceName(ids.miLayId);
    desc.icon = ResolveResourceName(ids.miIconId);
    desc.texture = ResolveResourceName(ids.miTexId);
    desc.pickSound = ResolveResourceName(ids.miPickSoundId);
    desc.dropSound = ResolveResourceName(ids.miDropSoundId);
    return CreateItemFromDesc(desc, path);
}

bool TakeUseGamesBase::CreateAndPlaceItem(const std::string& name, const std::string& type,
                                          const std::string& descName, int x, int y,
                                          boost::shared_ptr<Item>& out, bool snap)
{
    // The out parameter is overwritten in each case and is empty if creation failed. On false, a
    // filled out means that the item exists but PlaceOrCollectItem refused it.
    out = CreateItem(name, type, descName);
    return out ? PlaceOrCollectItem(out, x, y, snap) : false;
}

bool TakeUseGamesBase::CreatePlacedItem(const std::string& name, const std::string& type,
                                        const std::string& descName, int x, int y, bool snap)
{
    // For callers that don't need the item: the local pointer is dropped on return, so only what
    // PlaceOrCollectItem did with the item remains.
    boost::shared_ptr<Item> item;
    return CreateAndPlaceItem(name, type, descName, x, y, item, snap);
}

bool TakeUseGamesBase::CreateAndPlaceItemByIds(const sItemIds& ids, int x, int y,
                                               boost::shared_ptr<Item>& out, bool snap)
{
    out = CreateItemByIds(ids);
    return out ? PlaceOrCollectItem(out, x, y, snap) : false;
}

bool TakeUseGamesBase::CreateItemInInventory(const std::string& name, const std::string& type,
                                             const std::string& descName, boost::shared_ptr<Item>& out)
{
    // As with the placing variants, false covers both a failed creation and a refused item; out
    // tells them apart.
    out = CreateItem(name, type, descName);
    return out ? AddItemToInventory(out) : false;
}

bool TakeUseGamesBase::AddNewItemToInventory(const std::string& name, const std::string& type,
                                             const std::string& descName)
{
    boost::shared_ptr<Item> item;
    return CreateItemInInventory(name, type, descName, item);
}

// --- hidden-object items ---

std::string TakeUseGamesBase::GetItemListName() const
{
    // Both tests are needed, since SetSceneListActive(true) raises the flag without creating a
    // list.
    return mbItemListCreated && mItemList ? mItemList->GetName() : std::string();
}

void TakeUseGamesBase::SetSceneListActive(bool active)
{
    // Raising the flag keeps CreateHiddenObjectItem from making mItemList. Lowering it also
    // releases the list held here, so the next hidden-object item makes a new one.
    mbItemListCreated = active;
    if (!active)
        mItemList.reset();
}

void TakeUseGamesBase::OfferHeldItemToLists()
{
    // A copy: a list that takes the item may change the registry.
    const std::vector<boost::weak_ptr<HiddenObjectsList>> lists = mHiddenObjectsLists;
    for (const boost::weak_ptr<HiddenObjectsList>& entry : lists)
    {
        // Checked on every round, because the held item may be gone after an earlier list was
        // tried. Lists are offered the item in registry order, the first to take it ends the
        // search, and expired ones are skipped.
        if (!mHeldItem)
            return;
        if (const boost::shared_ptr<HiddenObjectsList> list = entry.lock())
            if (list->TryCollect(mHeldItem))
                return;
    }
}

boost::shared_ptr<Item> TakeUseGamesBase::CreateHiddenObjectItem(const HoItemDesc& desc,
                                                                 const std::string& path,
                                                                 const std::string& listName,
                                                                 const std::wstring& text)
{
    boost::shared_ptr<Item> item = CreateItemFromDesc(desc, path);
    // The item has to be on the screen before a list counts it; if that fails, no list is created
    // or changed.
    if (!item || !AddItemToScreen(item, true))
        return {};
    const boost::shared_ptr<TakeUseGamesBase> self = SharedThis();
    // Happens for the first hidden-object item while the flag is down. The list name stored here
    // is that item's, and later items with other names don't replace it.
    if (!mbItemListCreated)
    {
        mItemList = CreateHiddenObjectsList(self, listName);
        mbItemListCreated = true;
        msItemListName = listName;
    }
    // Looked up by name for each item, so items that name the same list share it.
    boost::shared_ptr<HiddenObjectsList> list = FindHiddenObjectsList(listName);
    if (!list)
    {
        list = CreateHiddenObjectsList(self, listName);
        // A list called "ho1" is looked for at "_root.ho1". If the scene has no such clip, one is
        // created under the root with that name.
        boost::shared_ptr<Clip> clip = mScene != nullptr ? mScene->GetClipAs("_root." + listName) : nullptr;
        if (!clip && mScene != nullptr && mScene->GetRoot())
            clip = mScene->GetRoot()->CreateChild({}, listName);
        // Having no clip is logged but doesn't stop the work: the list is still started and given
        // the entry.
        if (!clip)
            WriteLog("Nie moge dodać listy ho %s", listName.c_str());
        if (clip && list)
        {
            clip->SetContent(list);
            clip->SetTranslation(400.0f, 600.0f);
        }
        if (list)
            list->Start();
    }
    // Called once per item with its text in wide and narrow form, so three items with the same
    // text make three calls for one entry.
    if (list)
        list->AddOrIncrementEntry(text, Plox::WideToNarrow(text));
    return item;
}

// --- the scene reader's item elements ---

bool TakeUseGamesBase::CreateHoItem(const HoItemDesc& desc, const std::string& parentPath,
                                    const std::string& listName, const std::wstring& displayName)
{
    // Reduces the result to success or failure for the scene reader; the item pointer itself is
    // not passed on.
    return CreateHiddenObjectItem(desc, parentPath, listName, displayName) != nullptr;
}

bool TakeUseGamesBase::CreateSceneItem(const ItemElementDesc& desc, const std::string& parentPath)
{
    const boost::shared_ptr<Item> item = CreateItemFull(desc.name, desc.type, desc.def, parentPath);
    if (!item)
        return false;
    // The active state and the hit setting are applied before the item goes on the screen. False
    // from this method means that the item could not be created.
    item->mSetActive(desc.enabled);
    if (!desc.noMaskCollision)
        item->SetHitImages(false, false);
    AddItemToScreen(item, true);
    return true;
}

// --- pointers ---

boost::shared_ptr<ChangeLocationPtr>
TakeUseGamesBase::CreateLocationPointer(const std::string& name, const std::string& arrowClip,
                                        const std::string& sound,
                                        const boost::shared_ptr<ActiveObject>& destination, bool enabled)
{
    // The pointer is built first and then initialised, and it is handed out only if Init succeeds.
    // Otherwise the local shared pointer is its last owner here and the caller gets an empty one.
    boost::shared_ptr<ChangeLocationPtr> pointer(new ChangeLocationPtr(SharedThis(), name, arrowClip, sound));
    return pointer->Init(destination, enabled) ? pointer : nullptr;
}

boost::shared_ptr<MinigamePointer>
TakeUseGamesBase::CreateMinigamePointer(const std::string& name,
                                        const boost::shared_ptr<ActiveObject>& destination, bool enabled)
{
    boost::shared_ptr<MinigamePointer> pointer(new MinigamePointer(SharedThis(), name));
    return pointer->Init(destination, enabled) ? pointer : nullptr;
}

boost::shared_ptr<MinigamePointer>
TakeUseGamesBase::CreateMinigamePointer(const std::string& name,
                                        const boost::shared_ptr<ActiveObject>& destination, bool enabled,
                                        const ActiveObject::ObjectCallback& onClick)
{
    boost::shared_ptr<MinigamePointer> pointer(new MinigamePointer(SharedThis(), name));
    // Set before Init, so the click callback is already in place while the pointer is being
    // initialised.
    pointer->mOnClick = onClick;
    return pointer->Init(destination, enabled) ? pointer : nullptr;
}
