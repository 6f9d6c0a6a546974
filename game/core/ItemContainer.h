#pragma once

#include <boost/serialization/access.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>

class Item;

namespace Plox
{
class Graphics;
}

// Where items rest: the inventory and item slots. The held-item road gives items in, takes them
// out by object id and asks whether a container holds one. PutItem takes the caller's pointer: an
// accepted item leaves it; a slot that swaps puts its previous item there.
class ItemContainer
{
public:
    virtual ~ItemContainer() = default;

    virtual bool PutItem(boost::shared_ptr<Item>& item) = 0;
    virtual boost::shared_ptr<Item> TakeItemById(std::int32_t id) = 0;
    virtual bool RemoveItemById(std::int32_t id) = 0;
    virtual bool HoldsItem(std::int32_t id) = 0;
    virtual void DrawItems(Plox::Graphics* /*g*/) {}
    virtual void SetDisabled(bool /*disabled*/) {}
    // The mouse entered or left an item of this container.
    virtual void OnItemEnter(Item& /*item*/) {}
    virtual void OnItemLeave(Item& /*item*/) {}

    // Contributes no fields to archives.
    template <class Archive> void serialize(Archive& /*ar*/, const unsigned int /*version*/) {}
};
