/*
 * Keeps at most one item and moves it between the player's hand and the slot. UseItem falls
 * through to PutItem, which runs the accept checks, empties the caller's pointer, swaps out a held
 * item through TakeItem, then judges the new one and reports it. mbCorrect keeps that judgement so
 * the later take can report the same item as correct. The item's container link is set on put and
 * cleared on each way out.
 */
#include "game/core/ItemSlot.h"

#include "framework/base/Log.h"
#include "game/core/Item.h"
#include "game/core/ItemCondition.h"

ItemSlot::ItemSlot(const char* name, const char* path, const boost::weak_ptr<Scene>& scene)
    : ActiveObject(name, path, scene), msCorrectParticle("PARTICLE_COMMON_ITEM_PICK_UP")
{
}

ItemSlot::~ItemSlot()
{
    if (mpItem)
        mpItem->SetContainer({});
}

boost::shared_ptr<ItemSlot> ItemSlot::Create(const char* name, const char* path,
                                             const boost::weak_ptr<Scene>& scene)
{
    boost::shared_ptr<ItemSlot> slot(new ItemSlot(name, path, scene));
    // The constructor can't do this, as no shared pointer owns the slot yet.
    slot->mSelf = slot;
    return slot;
}

boost::shared_ptr<ItemContainer> ItemSlot::SelfAsContainer() const
{
    return boost::shared_ptr<ItemContainer>(LockSelfAs<ItemSlot>());
}

void ItemSlot::ShowDebugInfo()
{
    WriteLog("ShowDebugInfo : ItemSlot");
}

void ItemSlot::SetPosition(float x, float y)
{
    BaseObject::SetPosition(x, y);
    if (mbSnapItem && mpItem)
        mpItem->SetPosition(x, y);
}

void ItemSlot::DrawObject(Plox::Graphics* g)
{
    if (!mbVisible || !mbActive || !mbContainerEnabled)
        return;
    ActiveObject::DrawObject(g);
    if (mpItem)
        mpItem->DrawInContainer(g);
}

eUseResult ItemSlot::UseItem(boost::shared_ptr<Item>& item)
{
    const eUseResult answer = ActiveObject::UseItem(item);
    if (answer != eUseIgnored)
        return answer;
    return PutItem(item) ? eUseSuccess : eUseFailure;
}

bool ItemSlot::PutItem(boost::shared_ptr<Item>& item)
{
    if (!mbActive || !item)
        return false;
    // An item still linked to a container is refused, so it has to be taken out there first.
    if (item->GetContainer() || mbLocked)
        return false;
    mbVetoed = false;
    if (mAcceptTest && !mAcceptTest(item))
        return false;
    if (mpAcceptCondition && !mpAcceptCondition->Test(item))
        return false;
    if (mpItem && !mbSwap)
        return false;
    boost::shared_ptr<Item> incoming = item;
    // The emptied pointer is free to receive the swapped-out item. Every refusal is above this
    // line, so a refused item stays with the caller.
    item.reset();
    incoming->SetState(eItemInSlot);
    // A swap hands the old item to the caller, with its take callbacks, before the new one is in.
    if (mpItem)
        item = TakeItem();
    mpItem = incoming;
    mpItem->SetContainer(SelfAsContainer());
    mpItem->StopOverParticle();
    if (mbSnapItem)
    {
        const Plox::PloxVector2 at = mpTransform->GetAbsolutePosition() + mItemShift;
        mpItem->SetPosition(at.x, at.y);
    }
    // Without a condition each accepted item counts as correct.
    mbCorrect = mpCorrectCondition ? mpCorrectCondition->Test(mpItem) : true;
    if (mOnCorrectItem && mbCorrect)
    {
        if (mbCorrectParticle)
            mpItem->SpawnParticle(msCorrectParticle.c_str(), true);
        mOnCorrectItem(*this, mpItem, true);
    }
    // The callback above gets mpItem by reference and may have emptied the slot.
    if (mOnItem && mpItem)
        mOnItem(*this, mpItem, true);
    // False doesn't always mean refused: a wrong crystal that passes the accept checks stays in
    // the slot, the caller's pointer no longer holds it, and UseItem answers eUseFailure.
    return mbCorrect && !mbVetoed;
}

boost::shared_ptr<Item> ItemSlot::TakeItem()
{
    if (!mbActive || mbLocked || !mpItem)
        return {};
    boost::shared_ptr<Item> item = mpItem;
    item->SetState(eItemHeld);
    item->SetContainer({});
    // Emptied before the callbacks, so they already find the slot free.
    mpItem.reset();
    if (mbCorrect && mOnCorrectItem)
        mOnCorrectItem(*this, item, false);
    if (mOnItem)
        mOnItem(*this, item, false);
    return item;
}

boost::shared_ptr<Item> ItemSlot::TakeItemById(std::int32_t id)
{
    if (mbActive && !mbLocked && mpItem && mpItem->miId == id)
        return TakeItem();
    return {};
}

bool ItemSlot::RemoveItemById(std::int32_t id)
{
    if (!mbActive || !mpItem || mpItem->miId != id)
        return false;
    // Unlike TakeItem, this ignores mbLocked and runs no callbacks.
    mpItem->SetState(eItemHeld);
    mpItem->SetContainer({});
    mpItem.reset();
    return true;
}

bool ItemSlot::HoldsItem(std::int32_t id)
{
    return mpItem && mpItem->miId == id;
}

void ItemSlot::SetDisabled(bool disabled)
{
    UpdateButtonEnabled(disabled);
    if (mpItem)
        mpItem->UpdateButtonEnabled(disabled);
}
