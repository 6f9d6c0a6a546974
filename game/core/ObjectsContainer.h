#pragma once

#include <boost/serialization/export.hpp>

#include "framework/scene/TClipContent.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

class BaseObject;

// The scene objects of one sub-scene, in drawing order (the last lies on top). It keeps them
// alive, draws those its objects leave to it, switches them off and on together, and hands an item
// out when it is picked up.
class ObjectsContainer : public Plox::TRenderable
{
public:
    using ObjectPtr = boost::shared_ptr<BaseObject>;

    Plox::TClipContent* Clone() const override { return nullptr; }
    void Draw(Plox::Graphics* g, const Plox::PloxMatrix3& matrix) override;
    virtual void SetAllDisabled(bool disabled);

    // Appends the object on top; false for an empty pointer.
    bool AddObject(const ObjectPtr& object);
    // Removes and returns the first active object with that id; inactive ones stay.
    ObjectPtr TakeObject(std::int32_t id);
    void CopyObjects(std::vector<ObjectPtr>& out) const { out = mObjects; }
    std::vector<ObjectPtr>& GetObjects() { return mObjects; }
    void DrawObjects(Plox::Graphics* g);

    template <class Archive> void serialize(Archive& ar, const unsigned int version);

private:
    std::vector<ObjectPtr> mObjects;
};

// The archive keys, declared where every file that stores the classes sees them.
BOOST_CLASS_EXPORT_KEY2(ObjectsContainer, "ObjectsContainer")
