#pragma once

#include "framework/scene/TClipContent.h"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Plox
{

// A list of renderables collected from scene objects (for effects that draw a
// group of objects together). The list shares ownership of each renderable with
// the object it came from, so neither can free it under the other.
class RenderableList
{
public:
    // Appends the object's renderable; nothing for an empty pointer or an object
    // without one. Object is any type whose GetRenderable returns a shared pointer
    // to a renderable.
    template <class Object> void Add(const boost::shared_ptr<Object>& object)
    {
        if (!object)
            return;
        boost::shared_ptr<TRenderable> renderable = object->GetRenderable();
        if (renderable)
            mItems.push_back(renderable);
    }

    const std::vector<boost::shared_ptr<TRenderable>>& GetItems() const { return mItems; }
    void Clear() { mItems.clear(); }

private:
    std::vector<boost::shared_ptr<TRenderable>> mItems;
};

} // namespace Plox
