/*
 * Keeps the player's items in named cells and in a list of items in flight. PutItem reserves a
 * cell by writing the item's name into it and queues the item; UpdateFloatingItems moves it one
 * step per call and inserts it into the cell on arrival, while AddItem inserts it at once. TakeOut
 * is the way back, shared by taking and removing. Layout moves only the first item of a cell, so
 * it has to follow when that item or the strip's position changes.
 */
#include "game/core/Inventory.h"

#include "framework/app/PloxAppBase.h"
#include "framework/base/Log.h"
#include "framework/graphics/Graphics.h"
#include "framework/scene/TImageExRenderable.h"
#include "game/core/Item.h"

#include <algorithm>
#include <cstdio>

Plox::Font* Inventory::sCountFont = nullptr;

namespace
{
// Height of the band above the strip's top in which a dropped item picks the cell under it.
constexpr float kDropBandHeight = 48.0f;
constexpr float kSlotCentreY = 24.0f;
constexpr float kFlightStep = 10.0f;
constexpr float kSlowDownDistance = 100.0f;
constexpr int kCountOffsetX = 5;
constexpr int kCountOffsetY = 43;

Plox::Image* IconImageOf(const Item& item)
{
    return item.mpIconImage ? item.mpIconImage->GetImage() : nullptr;
}
} // namespace

// The centre lies half a band below the strip's top, so the box begins at mPosition.y. With the
// strip at (0, 0) and slots 60 wide, cell 2 has its centre at (150, 24) and its box starts at
// (120, 0), 60 by 48.
Plox::TRect<float> Inventory::GetCellBox(int group) const
{
    const Plox::PloxVector2 centre = GetSlotCentre(group);
    return {centre.x - mfSlotWidth / 2.0f, centre.y - kDropBandHeight / 2.0f, mfSlotWidth, kDropBandHeight};
}

boost::shared_ptr<Inventory> Inventory::Create()
{
    boost::shared_ptr<Inventory> inventory(new Inventory);
    // Weak, so that the inventory does not keep itself alive. Items get their container from this
    // pointer; while it is unset they are given an empty one.
    inventory->mSelf = inventory;
    return inventory;
}

Inventory::~Inventory()
{
    Clear();
}

void Inventory::ShowDebugInfo()
{
    WriteLog("ShowDebugInfo : Inventory");
}

void Inventory::Draw(Plox::Graphics* g, const Plox::PloxMatrix3& /*matrix*/)
{
    if (mbActive)
        DrawItems(g);
}

void Inventory::SetParentMatrix(const Plox::PloxMatrix3& matrix)
{
    mPosition = matrix.GetTranslation();
    // Flying items need no move here, since UpdateFloatingItems derives their target from
    // mPosition at each step.
    LayoutGroups();
}

Plox::PloxVector2 Inventory::GetSlotCentre(int group) const
{
    return {mPosition.x + (static_cast<float>(group) + 0.5f) * mfSlotWidth, mPosition.y + kSlotCentreY};
}

int Inventory::FindGroupFor(const Item& item) const
{
    // All names are compared before free cells are considered, so a stack further right wins over
    // a gap on the left.
    for (int g = 0; g < kGroupCount; ++g)
        if (mGroups[static_cast<std::size_t>(g)].msName == item.msName)
            return g;
    for (int g = 0; g < kGroupCount; ++g)
        if (mGroups[static_cast<std::size_t>(g)].msName.empty())
            return g;
    return kGroupCount - 1;
}

int Inventory::InsertIntoGroup(const boost::shared_ptr<Item>& item, int group)
{
    if (group < 0)
        group = kGroupCount - 1;
    group = std::min(group, kGroupCount - 1);
    sGroup& cell = mGroups[static_cast<std::size_t>(group)];
    // Only the first item of a cell is active and drawn.
    if (!cell.mItems.empty())
        item->mSetActive(false);
    cell.mItems.push_back(item);
    return group;
}

void Inventory::RemoveItemAt(int group, std::size_t index)
{
    if (group < 0 || group >= kGroupCount)
        return;
    sGroup& cell = mGroups[static_cast<std::size_t>(group)];
    if (index >= cell.mItems.size())
        return;
    if (cell.mItems[index])
        cell.mItems[index]->SetContainer({});
    // A cell that runs empty loses its name and so becomes free for FindGroupFor; otherwise the
    // next item is switched on as the new first. It is not moved here, which is why TakeOut calls
    // LayoutGroups afterwards.
    cell.mItems.erase(cell.mItems.begin() + static_cast<std::ptrdiff_t>(index));
    if (cell.mItems.empty())
        cell.msName.clear();
    else if (cell.mItems.front())
        cell.mItems.front()->mSetActive(true);
}

void Inventory::LayoutGroups()
{
    for (int g = 0; g < kGroupCount; ++g)
    {
        const sGroup& cell = mGroups[static_cast<std::size_t>(g)];
        if (!cell.mItems.empty() && cell.mItems.front())
        {
            const Plox::PloxVector2 centre = GetSlotCentre(g);
            cell.mItems.front()->MoveTo(centre.x, centre.y);
        }
    }
}

// Searches the cells only. An item still in flight is not found, so it cannot be taken or removed
// yet and HoldsItem answers false for it.
bool Inventory::FindItem(std::int32_t id, int& group, std::size_t& index) const
{
    for (int g = 0; g < kGroupCount; ++g)
    {
        const sGroup& cell = mGroups[static_cast<std::size_t>(g)];
        for (std::size_t i = 0; i < cell.mItems.size(); ++i)
            if (cell.mItems[i] && cell.mItems[i]->miId == id)
            {
                group = g;
                index = i;
                return true;
            }
    }
    return false;
}

bool Inventory::PutItem(boost::shared_ptr<Item>& item)
{
    // A refusal leaves the caller's pointer untouched; success empties it, because the inventory
    // then holds the item.
    if (!mbActive || mbLocked || !item || item->miState == eItemInInventory)
        return false;
    const Plox::PloxVector2 offset = item->mpTransform->GetAbsolutePosition() - mPosition;
    int group = -1;
    if (offset.x >= 0.0f && offset.x < static_cast<float>(kGroupCount) * mfSlotWidth && offset.y >= 0.0f &&
        offset.y < kDropBandHeight)
    {
        // An offset of (130, 20) with slots 60 wide gives 130 / 60 = 2.17, so cell 2. Outside the
        // band, 720 by 48 at that width, group stays -1 and the search by name decides.
        const int under = std::clamp(static_cast<int>(offset.x / mfSlotWidth), 0, kGroupCount - 1);
        const sGroup& cell = mGroups[static_cast<std::size_t>(under)];
        // The cell of its name, or a free one: dropped there, the item goes there.
        if (cell.msName == item->msName || cell.mItems.empty())
            group = under;
    }
    if (group < 0)
        group = FindGroupFor(*item);
    // Written before the item arrives, so another item of this name gathered during the flight is
    // sent to the same cell.
    mGroups[static_cast<std::size_t>(group)].msName = item->msName;
    mFloating.push_back({item, group});
    item->SetContainer(boost::shared_ptr<ItemContainer>(mSelf.lock()));
    // Not clickable and smooth while it flies.
    item->SetClickDisabled(true);
    item->SetState(eItemInInventory);
    // Has to come after SetState, which turns smoothing off for an item in the inventory.
    item->SetImageFlag(true);
    item->BaseObject::CreateButtonFromImage(IconImageOf(*item));
    item.reset();
    return true;
}

bool Inventory::AddItem(boost::shared_ptr<Item>& item)
{
    if (!mbActive || mbLocked || !item || item->miState == eItemInInventory)
        return false;
    int group = FindGroupFor(*item);
    mGroups[static_cast<std::size_t>(group)].msName = item->msName;
    group = InsertIntoGroup(item, group);
    item->SetContainer(boost::shared_ptr<ItemContainer>(mSelf.lock()));
    item->SetState(eItemInInventory);
    const Plox::PloxVector2 centre = GetSlotCentre(group);
    // Needed even though LayoutGroups follows: that moves only the first item of a cell, and this
    // one may stand behind it.
    item->MoveTo(centre.x, centre.y);
    item->SetClickDisabled(false);
    item->mbHintSuppressed = false;
    item->StopOverParticle();
    item->BaseObject::CreateButtonFromImage(IconImageOf(*item));
    item.reset();
    LayoutGroups();
    return true;
}

void Inventory::SettleItem(Item& item)
{
    item.SetClickDisabled(false);
    // Clickable again, but an item behind its cell's first stays inactive: its button, which lies
    // on the first one's, must not take the clicks on the picture shown there.
    if (!item.mbActive)
        item.mSetActive(false);
    item.mbHintSuppressed = false;
    item.StopOverParticle();
    item.SetImageFlag(false);
}

void Inventory::UpdateFloatingItems()
{
    bool arrived = false;
    std::size_t i = 0;
    while (i < mFloating.size())
    {
        // A copy, not a reference: it keeps the item alive and the cell number readable after the
        // entry is erased below.
        const sFloating entry = mFloating[i];
        if (!entry.mpItem)
        {
            mFloating.erase(mFloating.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Item& item = *entry.mpItem;
        // Entries behind the first aim one more cell width to the right per place in the list.
        const Plox::PloxVector2 target(mPosition.x +
                                           (static_cast<float>(entry.miGroup) + 0.5f) * mfSlotWidth +
                                           static_cast<float>(i) * mfSlotWidth,
                                       mPosition.y + kSlotCentreY + 0.0f);
        const Plox::PloxVector2 position = item.mpTransform->GetAbsolutePosition();
        const Plox::PloxVector2 d = target - position;
        const float dist = d.Length();
        float step = kFlightStep;
        // Near the target the step is a tenth of the distance but at least 1: 5 at distance 50, 1
        // at distance 5. The flight ends once the step exceeds the distance, so below 1. The lower
        // limit also keeps the division by dist away from zero.
        if (dist < kSlowDownDistance)
            step = std::max(dist / 10.0f, 1.0f);
        if (step <= dist)
        {
            const Plox::PloxVector2 next = position + d / dist * step;
            item.MoveTo(next.x, next.y);
            ++i;
            continue;
        }
        const int group = InsertIntoGroup(entry.mpItem, entry.miGroup);
        // The index stays as it is, because the next entry slides into this place. One place
        // further forward, its target also comes one cell width nearer.
        mFloating.erase(mFloating.begin() + static_cast<std::ptrdiff_t>(i));
        const Plox::PloxVector2 centre = GetSlotCentre(group);
        item.MoveTo(centre.x, centre.y);
        // Must follow InsertIntoGroup, which decides whether the item is active; SettleItem acts
        // on that.
        SettleItem(item);
        arrived = true;
    }
    if (arrived)
        LayoutGroups();
}

boost::shared_ptr<Item> Inventory::TakeOut(std::int32_t id, bool activate)
{
    int group = 0;
    std::size_t index = 0;
    if (!mbActive || mbLocked || !FindItem(id, group, index))
        return {};
    boost::shared_ptr<Item> item = mGroups[static_cast<std::size_t>(group)].mItems[index];
    // Counts as picking up for RemoveItemById too: SetState plays the pick sound and hides the
    // cursor. If the returned pointer was the last one, the item's destructor shows the cursor
    // again.
    item->SetState(eItemHeld);
    // InsertIntoGroup switched off items behind the first, so one taken from there must be
    // switched on for use in the hand.
    if (activate)
        item->mSetActive(true);
    RemoveItemAt(group, index);
    LayoutGroups();
    return item;
}

boost::shared_ptr<Item> Inventory::TakeItemById(std::int32_t id)
{
    return TakeOut(id, true);
}

bool Inventory::RemoveItemById(std::int32_t id)
{
    return TakeOut(id, false) != nullptr;
}

bool Inventory::HoldsItem(std::int32_t id)
{
    int group = 0;
    std::size_t index = 0;
    return FindItem(id, group, index);
}

void Inventory::DrawItems(Plox::Graphics* g)
{
    // Flying items are drawn first, so the pictures and counts of the cells cover them.
    for (const sFloating& entry : mFloating)
        if (entry.mpItem)
            entry.mpItem->DrawInContainer(g);
    if (sCountFont != nullptr)
        g->SetFont(sCountFont);
    for (int group = 0; group < kGroupCount; ++group)
    {
        const sGroup& cell = mGroups[static_cast<std::size_t>(group)];
        if (cell.mItems.empty())
            continue;
        if (cell.mItems.front())
            cell.mItems.front()->DrawInContainer(g);
        if (sCountFont == nullptr || cell.mItems.size() < 2)
            continue;
        wchar_t text[16];
        // Sixteen characters are enough for a 32-bit int, which takes at most 11 with its sign,
        // plus the terminator.
        std::swprintf(text, 16, L"%d", static_cast<int>(cell.mItems.size()));
        const Plox::Color previous = g->GetColor();
        g->SetColor(Plox::Color(255, 255, 255, 255));
        // Measured from the cell's left edge, not its centre: with the strip at (0, 0) and slots
        // 60 wide, the count of cell 2 stands at (125, 43).
        g->DrawString(text, static_cast<int>(static_cast<float>(group) * mfSlotWidth + mPosition.x + static_cast<float>(kCountOffsetX)),
                      static_cast<int>(mPosition.y + static_cast<float>(kCountOffsetY)));
        g->SetColor(previous);
    }
}

void Inventory::OnItemEnter(Item& item)
{
    if (mbActive && item.mbClickable)
        if (Plox::PloxAppBase* app = Plox::GetApp())
            app->PlaySoundNamed("SND_COMMON_GUI_OVER");
}

void Inventory::mSetActive(bool active)
{
    for (const sFloating& entry : mFloating)
        if (entry.mpItem)
            entry.mpItem->mSetActive(active);
    // Only the first item of a cell is active: an item behind it, switched on, would take the
    // clicks on the first one's picture with its button lying on the first one's.
    for (const sGroup& cell : mGroups)
        for (std::size_t i = 0; i < cell.mItems.size(); ++i)
            if (cell.mItems[i])
                cell.mItems[i]->mSetActive(active && i == 0);
    mbActive = active;
}

void Inventory::Clear()
{
    // The container is taken from the items before the lists are emptied, since they cannot be
    // reached from here afterwards. Items with other owners live on without a container.
    for (const sFloating& entry : mFloating)
        if (entry.mpItem)
            entry.mpItem->SetContainer({});
    mFloating.clear();
    for (sGroup& cell : mGroups)
    {
        for (const boost::shared_ptr<Item>& item : cell.mItems)
            if (item)
                item->SetContainer({});
        cell.mItems.clear();
    }
}

void Inventory::LinkGroup(const sGroup& group) const
{
    const boost::shared_ptr<Inventory> self = mSelf.lock();
    for (const boost::shared_ptr<Item>& item : group.mItems)
        if (item)
            item->SetContainer(boost::shared_ptr<ItemContainer>(self));
}

void Inventory::LinkFloating() const
{
    const boost::shared_ptr<Inventory> self = mSelf.lock();
    for (const sFloating& entry : mFloating)
        if (entry.mpItem)
            entry.mpItem->SetContainer(boost::shared_ptr<ItemContainer>(self));
}
