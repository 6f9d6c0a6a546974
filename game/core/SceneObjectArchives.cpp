// Archive records of the scene objects, the inventory and the objects container, and their export
// keys. Scene objects put the section guard between their parts; any damage (a bad guard, an
// object id the table has no entry for, an entry already taken, an unknown item state) ends the
// load with an archive exception that the location-state loader handles.

#include "framework/archive/ArchiveInstantiation.h"
#include "framework/archive/ExportKey.h"
#include "framework/archive/SavedCallback.h"
#include "framework/scene/Scene.h"
#include "framework/scene/SceneArchive.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/pfxParticleSystem.h"
#include "framework/widgets/ButtonEx.h"
#include "game/core/ActiveObject.h"
#include "game/core/Inventory.h"
#include "game/core/Item.h"
#include "game/core/ItemCondition.h"
#include "game/core/ItemSlot.h"
#include "game/core/ObjectsContainer.h"
#include "game/core/SceneObjectOwner.h"
#include "game/core/RecordGuard.h"

#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/weak_ptr.hpp>

using boost::serialization::base_object;

BOOST_SERIALIZATION_ASSUME_ABSTRACT(ItemContainer)

BOOST_CLASS_EXPORT_IMPLEMENT(BaseObject)
BOOST_CLASS_EXPORT_IMPLEMENT(BaseObject::BaseRenderDelegate)
BOOST_CLASS_EXPORT_IMPLEMENT(ActiveObject)
BOOST_CLASS_EXPORT_IMPLEMENT(Item)
BOOST_CLASS_EXPORT_IMPLEMENT(ItemSlot)
BOOST_CLASS_EXPORT_IMPLEMENT(Inventory)
BOOST_CLASS_EXPORT_IMPLEMENT(ObjectsContainer)
BOOST_CLASS_EXPORT_IMPLEMENT(ItemStringCondition)
BOOST_CLASS_EXPORT_IMPLEMENT(ItemNameCondition)
BOOST_CLASS_EXPORT_IMPLEMENT(ItemTypeCondition)

namespace
{
// The flags of a record, one byte each, in record order.
template <class Archive, class Object> void ArchiveFlags(Archive& ar, Object& object)
{
    ar& object.mbDrawnByContainer& object.mbReserved& object.mbVisible& object.mbPressed& object.mbHovered;
    ar& object.mbClickable& object.mbContainerEnabled& object.mbActive& object.mbPixelHitTest;
    ar& object.mbGlimmering;
}
} // namespace

// --- render delegate ---

template <class Archive> void BaseObject::BaseRenderDelegate::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<Plox::TUpdatable>(*this);
    ar& miOwnerId;
    ar& mbFollowClip;
}

// --- BaseObject ---

void BaseObject::save(Plox::BinaryOArchive& ar, const unsigned int) const
{
    WriteSectionGuard(ar);
    ar << base_object<Plox::TRenderable>(*this);
    WriteSectionGuard(ar);
    WriteSectionGuard(ar);
    ar << miWidth << miHeight << miHintTime;
    ar << mwsHint << mwsContext;
    ar << mfContextTime << mfReserved;
    const Plox::PloxVector2 position = mpTransform->GetAbsolutePosition();
    ar << position;
    ArchiveFlags(ar, const_cast<BaseObject&>(*this));
    ar << msName << msPath;
    ar << mpDelegate;
    ar << miId;
    ar << mpScene << mSelf;
    SaveImageRef(ar, mpHitImage);
    ar.WriteU8(mpButton ? 1 : 0);
    if (mpButton)
    {
        ar.WriteU8(mpButton->IsDisabled() ? 1 : 0);
        ar.WriteI32(mpButton->GetHoverCursor());
        SaveImageRef(ar, mpButton->mNormalImage);
    }
    WriteSectionGuard(ar);
}

void BaseObject::load(Plox::BinaryIArchive& ar, const unsigned int)
{
    ReadSectionGuard(ar);
    ar >> base_object<Plox::TRenderable>(*this);
    ReadSectionGuard(ar);
    ReadSectionGuard(ar);
    ar >> miWidth >> miHeight >> miHintTime;
    ar >> mwsHint >> mwsContext;
    ar >> mfContextTime >> mfReserved;
    Plox::PloxVector2 position;
    ar >> position;
    ArchiveFlags(ar, *this);
    ar >> msName >> msPath;
    ar >> mpDelegate;
    std::int32_t id = -1;
    ar >> id;
    // -1 is an object saved without an entry; every other id must name an entry of the table.
    if (id != -1 && (id < 0 || id >= kClicableMapSize))
        FailRecordLoad(ar, "scene object record: object id outside the table");
    ar >> mpScene >> mSelf;
    Plox::Image* hitImage = nullptr;
    LoadImageRef(ar, hitImage);
    mpHitImage = hitImage;
    mpOwner = GetCurrentObjectOwner();
    if (ar.ReadU8() != 0)
    {
        const bool disabled = ar.ReadU8() != 0;
        const std::int32_t cursor = ar.ReadI32();
        Plox::Image* buttonImage = nullptr;
        LoadImageRef(ar, buttonImage);
        // The table entry is not taken yet: the button gets its id from the saved one.
        miId = id;
        if (buttonImage != nullptr)
            CreateButtonFromImage(buttonImage);
        else
            CreateButton(miWidth, miHeight);
        miId = -1;
        if (mpButton)
        {
            mpButton->SetDisabled(disabled);
            mpButton->SetHoverCursor(cursor);
        }
        // Making the button dropped the hit image; the saved one is given back.
        SetHitImage(hitImage);
    }
    SetPosition(position.x, position.y);
    ReadSectionGuard(ar);
    if (id == -1)
        return;
    if (ClicableMap[id] != nullptr)
        FailRecordLoad(ar, "scene object record: object id already taken");
    ClicableMap[id] = this;
    miId = id;
}

// --- ActiveObject ---

void ActiveObject::save(Plox::BinaryOArchive& ar, const unsigned int) const
{
    WriteSectionGuard(ar);
    ar << base_object<BaseObject>(*this);
    WriteSectionGuard(ar);
    ar << mbReserved2 << mbShowHintOnClick;
    ar << msClickSound;
    ar << sbReserved;
    nsFunctionInfo::SaveFunctionByName(ar, mUseTest);
    nsFunctionInfo::SaveFunctionByName(ar, mOnClick);
    nsFunctionInfo::SaveFunctionByName(ar, mOnRightClick);
    nsFunctionInfo::SaveFunctionByName(ar, mOnMouseEnter);
    nsFunctionInfo::SaveFunctionByName(ar, mOnMouseLeave);
    WriteSectionGuard(ar);
}

void ActiveObject::load(Plox::BinaryIArchive& ar, const unsigned int)
{
    ReadSectionGuard(ar);
    ar >> base_object<BaseObject>(*this);
    ReadSectionGuard(ar);
    ar >> mbReserved2 >> mbShowHintOnClick;
    ar >> msClickSound;
    ar >> sbReserved;
    nsFunctionInfo::LoadFunctionByName(ar, mUseTest);
    nsFunctionInfo::LoadFunctionByName(ar, mOnClick);
    nsFunctionInfo::LoadFunctionByName(ar, mOnRightClick);
    nsFunctionInfo::LoadFunctionByName(ar, mOnMouseEnter);
    nsFunctionInfo::LoadFunctionByName(ar, mOnMouseLeave);
    ReadSectionGuard(ar);
}

// --- Item ---

void Item::save(Plox::BinaryOArchive& ar, const unsigned int) const
{
    WriteSectionGuard(ar);
    ar << base_object<BaseObject>(*this);
    WriteSectionGuard(ar);
    ar << mpTexImage << mpIconImage << mpLayImage;
    SaveParticleRef(ar, mpUnderParticle);
    SaveParticleRef(ar, mpOverParticle);
    ar << mpCurrentImage;
    ar << msType;
    ar << mbHintSuppressed << mbPickable;
    ar << miState;
    for (Plox::Image* image : mpStateHitImages)
        SaveImageRef(ar, image);
    ar << msPickSound << msDropSound << msGatherSound;
    ar << mfScale << mfScale2;
    ar << mColor;
    nsFunctionInfo::SaveFunctionByName(ar, mUseAnimation);
    WriteSectionGuard(ar);
}

void Item::load(Plox::BinaryIArchive& ar, const unsigned int)
{
    ReadSectionGuard(ar);
    ar >> base_object<BaseObject>(*this);
    ReadSectionGuard(ar);
    ar >> mpTexImage >> mpIconImage >> mpLayImage;
    LoadParticleRef(ar, mpUnderParticle);
    LoadParticleRef(ar, mpOverParticle);
    ar >> mpCurrentImage;
    ar >> msType;
    ar >> mbHintSuppressed >> mbPickable;
    std::int32_t state = 0;
    ar >> state;
    if (state < eItemInScene || state > eItemInSlot)
        FailRecordLoad(ar, "item record: unknown item state");
    miState = state;
    for (Plox::Image*& image : mpStateHitImages)
        LoadImageRef(ar, image);
    ar >> msPickSound >> msDropSound >> msGatherSound;
    ar >> mfScale >> mfScale2;
    ar >> mColor;
    nsFunctionInfo::LoadFunctionByName(ar, mUseAnimation);
    ReadSectionGuard(ar);
    // The container that holds the item links it again when its own record is read.
    mpContainer.reset();
    if (miState == eItemInInventory)
        SetImageFlag(false);
}

// --- ItemSlot ---

void ItemSlot::save(Plox::BinaryOArchive& ar, const unsigned int) const
{
    ar << base_object<ActiveObject>(*this);
    ar << base_object<ItemContainer>(*this);
    WriteSectionGuard(ar);
    ar << mpAcceptCondition << mpCorrectCondition;
    nsFunctionInfo::SaveFunctionByName(ar, mAcceptTest);
    ar << mbLocked << mbVetoed;
    ar << mpItem;
    ar << mbCorrect << mbSwap << mbSnapItem << mbCorrectParticle;
    ar << mItemShift;
    nsFunctionInfo::SaveFunctionByName(ar, mOnCorrectItem);
    nsFunctionInfo::SaveFunctionByName(ar, mOnItem);
    ar << msCorrectParticle;
    WriteSectionGuard(ar);
    if (mpItem)
        mpItem->SetContainer(SelfAsContainer());
}

void ItemSlot::load(Plox::BinaryIArchive& ar, const unsigned int)
{
    ar >> base_object<ActiveObject>(*this);
    ar >> base_object<ItemContainer>(*this);
    ReadSectionGuard(ar);
    ar >> mpAcceptCondition >> mpCorrectCondition;
    nsFunctionInfo::LoadFunctionByName(ar, mAcceptTest);
    ar >> mbLocked >> mbVetoed;
    ar >> mpItem;
    ar >> mbCorrect >> mbSwap >> mbSnapItem >> mbCorrectParticle;
    ar >> mItemShift;
    nsFunctionInfo::LoadFunctionByName(ar, mOnCorrectItem);
    nsFunctionInfo::LoadFunctionByName(ar, mOnItem);
    ar >> msCorrectParticle;
    ReadSectionGuard(ar);
    if (mpItem)
        mpItem->SetContainer(SelfAsContainer());
}

// --- Inventory ---

template <class Archive> void Inventory::sGroup::serialize(Archive& ar, const unsigned int)
{
    ar& mItems;
    ar& msName;
}

template <class Archive> void Inventory::sFloating::serialize(Archive& ar, const unsigned int)
{
    ar& mpItem;
    ar& miGroup;
}

void Inventory::save(Plox::BinaryOArchive& ar, const unsigned int) const
{
    ar << base_object<Plox::TUpdatable>(*this);
    ar << base_object<ItemContainer>(*this);
    ar << mfSlotWidth << mbLocked << mbActive << mPosition << miAreaWidth << miAreaHeight << mSelf;
    for (const sGroup& group : mGroups)
    {
        ar << group;
        LinkGroup(group);
    }
    ar << mFloating;
    LinkFloating();
}

void Inventory::load(Plox::BinaryIArchive& ar, const unsigned int)
{
    ar >> base_object<Plox::TUpdatable>(*this);
    ar >> base_object<ItemContainer>(*this);
    ar >> mfSlotWidth >> mbLocked >> mbActive >> mPosition >> miAreaWidth >> miAreaHeight >> mSelf;
    for (sGroup& group : mGroups)
    {
        ar >> group;
        LinkGroup(group);
    }
    ar >> mFloating;
    // A floating entry aims at one of the twelve cells; any other cell is the last one, where
    // the item would land anyway.
    for (sFloating& entry : mFloating)
        if (entry.miGroup < 0 || entry.miGroup >= kGroupCount)
            entry.miGroup = kGroupCount - 1;
    LinkFloating();
}

// --- ObjectsContainer ---

template <class Archive> void ObjectsContainer::serialize(Archive& ar, const unsigned int)
{
    ar& base_object<Plox::TRenderable>(*this);
    ar& mObjects;
}

PLOX_INSTANTIATE_SERIALIZE(BaseObject::BaseRenderDelegate)
PLOX_INSTANTIATE_SERIALIZE(Inventory::sGroup)
PLOX_INSTANTIATE_SERIALIZE(Inventory::sFloating)
PLOX_INSTANTIATE_SERIALIZE(ObjectsContainer)
