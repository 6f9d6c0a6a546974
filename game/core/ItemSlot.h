#pragma once

#include <boost/serialization/export.hpp>

#include "framework/base/PloxVector.h"
#include "game/core/ActiveObject.h"
#include "game/core/ItemContainer.h"

class ItemCondition;

// A place of a scene that takes one item (a lock that takes a key, a socket that takes the right
// crystal). It tests a put item against its conditions and its accept test, reports correct and
// other items to the location, may swap with the item it holds and may snap the item to itself.
class ItemSlot : public ActiveObject, public ItemContainer
{
public:
    using AcceptTest = boost::function<bool(const boost::shared_ptr<Item>&)>;
    using ItemCallback = boost::function<void(ItemSlot&, boost::shared_ptr<Item>&, bool)>;

    ItemSlot() = default;
    ItemSlot(const char* name, const char* path, const boost::weak_ptr<Scene>& scene);
    ~ItemSlot() override;

    static boost::shared_ptr<ItemSlot> Create(const char* name, const char* path,
                                              const boost::weak_ptr<Scene>& scene);

    // --- active object ---
    void ShowDebugInfo() override;
    // The slot's place, and a snapped item's (without the shift).
    void SetPosition(float x, float y) override;
    void DrawObject(Plox::Graphics* g) override;
    // The use test decides first; otherwise the put: success or failure, never ignored.
    eUseResult UseItem(boost::shared_ptr<Item>& item) override;
    virtual boost::shared_ptr<Item> TakeItem();

    // --- item container ---
    bool PutItem(boost::shared_ptr<Item>& item) override;
    boost::shared_ptr<Item> TakeItemById(std::int32_t id) override;
    bool RemoveItemById(std::int32_t id) override;
    bool HoldsItem(std::int32_t id) override;
    void SetDisabled(bool disabled) override;

    // The registered callback "ItemSlot::mLockSlot".
    void mLockSlot(bool locked) { mbLocked = locked; }
    void SetCorrectItemCallback(const ItemCallback& callback) { mOnCorrectItem = callback; }
    void SetCallback(const ItemCallback& callback) { mOnItem = callback; }
    const boost::shared_ptr<Item>& GetItem() const { return mpItem; }

    boost::shared_ptr<ItemCondition> mpAcceptCondition;
    boost::shared_ptr<ItemCondition> mpCorrectCondition;
    AcceptTest mAcceptTest;
    bool mbLocked = false;
    // Cleared at the start of every put; a put callback that sets it makes the put fail.
    bool mbVetoed = false;
    boost::shared_ptr<Item> mpItem;
    bool mbCorrect = false;
    bool mbSwap = false;
    bool mbSnapItem = false;
    bool mbCorrectParticle = true;
    Plox::PloxVector2 mItemShift = Plox::PloxVector2(0.0f, 0.0f);
    ItemCallback mOnCorrectItem;
    ItemCallback mOnItem;
    std::string msCorrectParticle;

    void save(Plox::BinaryOArchive& ar, const unsigned int version) const;
    void load(Plox::BinaryIArchive& ar, const unsigned int version);
    template <class Archive> void serialize(Archive& ar, const unsigned int version)
    {
        boost::serialization::split_member(ar, *this, version);
    }

private:
    boost::shared_ptr<ItemContainer> SelfAsContainer() const;
};

// The archive keys, declared where every file that stores the classes sees them.
BOOST_CLASS_EXPORT_KEY2(ItemSlot, "ItemSlot")
