#pragma once

#include <boost/serialization/export.hpp>

#include <boost/serialization/access.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/string.hpp>
#include <boost/shared_ptr.hpp>

#include <string>

class Item;

// A reusable test of an item slot.
class ItemCondition
{
public:
    virtual ~ItemCondition() = default;
    virtual bool Test(const boost::shared_ptr<Item>& item) = 0;

    template <class Archive> void serialize(Archive& /*ar*/, const unsigned int /*version*/) {}
};

// A condition on one of the item's strings, compared exactly (case-sensitive).
class ItemStringCondition : public ItemCondition
{
public:
    ItemStringCondition() = default;
    explicit ItemStringCondition(std::string value) : msValue(std::move(value)) {}

    template <class Archive> void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::base_object<ItemCondition>(*this);
        ar& msValue;
    }

    std::string msValue;
};

// The item's name equals the value.
class ItemNameCondition : public ItemStringCondition
{
public:
    using ItemStringCondition::ItemStringCondition;
    bool Test(const boost::shared_ptr<Item>& item) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::base_object<ItemStringCondition>(*this);
    }
};

// The item's type (its second name) equals the value.
class ItemTypeCondition : public ItemStringCondition
{
public:
    using ItemStringCondition::ItemStringCondition;
    bool Test(const boost::shared_ptr<Item>& item) override;

    template <class Archive> void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::base_object<ItemStringCondition>(*this);
    }
};

// The archive keys, declared where every file that stores the classes sees them.
BOOST_CLASS_EXPORT_KEY2(ItemStringCondition, "ItemStringCondition")
BOOST_CLASS_EXPORT_KEY2(ItemNameCondition, "ItemNameCondition")
BOOST_CLASS_EXPORT_KEY2(ItemTypeCondition, "ItemTypeCondition")
