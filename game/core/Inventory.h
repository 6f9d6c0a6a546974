#pragma once

#include <boost/serialization/export.hpp>

#include "framework/base/PloxVector.h"
#include "framework/graphics/TRect.h"
#include "framework/scene/TClipContent.h"
#include "game/core/ItemContainer.h"

#include <boost/serialization/split_member.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <array>
#include <string>
#include <vector>

namespace Plox
{
class BinaryIArchive;
class BinaryOArchive;
class Font;
} // namespace Plox

// The strip of twelve cells in which the player keeps items. Items of one name stack in one cell
// (the first is shown, the count is drawn); gathered items fly into their cell. It is a renderable
// of the scene graph: the clip holding it gives it its position and draws it.
class Inventory : public Plox::TUpdatable, public ItemContainer
{
public:
    static constexpr int kGroupCount = 12;

    struct sGroup
    {
        std::vector<boost::shared_ptr<Item>> mItems; // all of one name; the first is shown
        std::string msName;                          // "" = free cell
        template <class Archive> void serialize(Archive& ar, const unsigned int version);
    };

    struct sFloating
    {
        boost::shared_ptr<Item> mpItem;
        std::int32_t miGroup = 0;
        template <class Archive> void serialize(Archive& ar, const unsigned int version);
    };

    // The font of the counts ("FONT_ITEM_COUNT"), set by the application; no counts without it.
    static Plox::Font* sCountFont;

    Inventory() = default;
    ~Inventory() override;
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    static boost::shared_ptr<Inventory> Create();

    // --- clip content ---
    Plox::TClipContent* Clone() const override { return nullptr; }
    void ShowDebugInfo() override;
    void Draw(Plox::Graphics* g, const Plox::PloxMatrix3& matrix) override;
    // The holder's translation becomes the strip's position.
    void SetParentMatrix(const Plox::PloxMatrix3& matrix) override;
    // Straight into the item's cell, without flying.
    virtual bool AddItem(boost::shared_ptr<Item>& item);
    // Every item loses its container; the cell names are kept.
    virtual void Clear();

    // --- item container ---
    // Gathers the item: it flies into the cell under it when that cell carries its name or holds
    // no items; else into its own cell (FindGroupFor).
    bool PutItem(boost::shared_ptr<Item>& item) override;
    boost::shared_ptr<Item> TakeItemById(std::int32_t id) override;
    bool RemoveItemById(std::int32_t id) override;
    bool HoldsItem(std::int32_t id) override;
    void DrawItems(Plox::Graphics* g) override;
    void OnItemEnter(Item& item) override;

    // The registered callback "Inventory::mSetActive".
    void mSetActive(bool active);
    // One step of every flight; called on every update of an item screen.
    void UpdateFloatingItems();

    // The first cell of the item's name, else the first free cell, else cell 11.
    int FindGroupFor(const Item& item) const;
    // Appends the item (deactivated when the cell already shows one); a negative cell is 11.
    int InsertIntoGroup(const boost::shared_ptr<Item>& item, int group);
    void RemoveItemAt(int group, std::size_t index);
    void LayoutGroups();
    bool FindItem(std::int32_t id, int& group, std::size_t& index) const;
    Plox::PloxVector2 GetSlotCentre(int group) const;
    // The box of a cell round its slot centre: a slot wide, as high as the band in which an item
    // dropped on the strip picks its cell.
    Plox::TRect<float> GetCellBox(int group) const;

    const sGroup& GetGroup(int group) const { return mGroups[static_cast<std::size_t>(group)]; }
    const std::vector<sFloating>& GetFloating() const { return mFloating; }
    bool IsActive() const { return mbActive; }

    boost::weak_ptr<Inventory> mSelf;
    float mfSlotWidth = 60.0f;
    bool mbLocked = false;
    bool mbActive = true;
    Plox::PloxVector2 mPosition = Plox::PloxVector2(0.0f, 0.0f);
    std::int32_t miAreaWidth = 720;
    std::int32_t miAreaHeight = 64;

    void save(Plox::BinaryOArchive& ar, const unsigned int version) const;
    void load(Plox::BinaryIArchive& ar, const unsigned int version);
    template <class Archive> void serialize(Archive& ar, const unsigned int version)
    {
        boost::serialization::split_member(ar, *this, version);
    }

private:
    // Gives the items of a cell or of the floating list this inventory as their container.
    void LinkGroup(const sGroup& group) const;
    void LinkFloating() const;
    // Takes the item out of its cell as held; null while locked or inactive or when not found.
    boost::shared_ptr<Item> TakeOut(std::int32_t id, bool activate);
    // The steps after an item reached its cell.
    static void SettleItem(Item& item);

    std::array<sGroup, kGroupCount> mGroups;
    std::vector<sFloating> mFloating;
};

// The archive keys, declared where every file that stores the classes sees them.
BOOST_CLASS_EXPORT_KEY2(Inventory, "Inventory")
