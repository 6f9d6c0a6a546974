/*
 * Keeps the objects in one vector whose order is the drawing order, and skips empty pointers
 * wherever it walks through them.
 */
#include "game/core/ObjectsContainer.h"

#include "game/core/BaseObject.h"

void ObjectsContainer::Draw(Plox::Graphics* g, const Plox::PloxMatrix3& /*matrix*/)
{
    DrawObjects(g);
}

void ObjectsContainer::DrawObjects(Plox::Graphics* g)
{
    for (const ObjectPtr& object : mObjects)
        if (object)
            object->DrawInContainer(g);
}

void ObjectsContainer::SetAllDisabled(bool disabled)
{
    for (const ObjectPtr& object : mObjects)
        if (object)
            object->UpdateButtonEnabled(disabled);
}

bool ObjectsContainer::AddObject(const ObjectPtr& object)
{
    if (!object)
        return false;
    mObjects.push_back(object);
    return true;
}

ObjectsContainer::ObjectPtr ObjectsContainer::TakeObject(std::int32_t id)
{
    for (auto it = mObjects.begin(); it != mObjects.end(); ++it)
        if (*it && (*it)->miId == id && (*it)->mbActive)
        {
            // The pointer is copied before the erase, which drops the vector's own reference and
            // could otherwise destroy the object. The loop ends here, so the invalidated iterator
            // is not used again.
            ObjectPtr object = *it;
            mObjects.erase(it);
            return object;
        }
    return {};
}
