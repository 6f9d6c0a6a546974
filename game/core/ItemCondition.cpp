/*
 * Compares one string of an item with the stored value; no item never matches.
 */
#include "game/core/ItemCondition.h"

#include "game/core/Item.h"

bool ItemNameCondition::Test(const boost::shared_ptr<Item>& item)
{
    return item && item->msName == msValue;
}

bool ItemTypeCondition::Test(const boost::shared_ptr<Item>& item)
{
    return item && item->msType == msValue;
}
