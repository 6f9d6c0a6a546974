#pragma once

#include "framework/base/PloxMatrix3.h"
#include "framework/graphics/Color.h"

#include <boost/serialization/access.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include <cstdint>

namespace Plox
{

class Graphics;

// Root of everything that can hang in the scene graph: clip contents, transforms,
// renderables, paths, particle and widget nodes, scene objects. Every operation
// does nothing unless a kind overrides it.
class TClipContent
{
public:
    virtual ~TClipContent() = default;

    // The given address minus the start of the whole object; 0 for the address
    // of every content whose TClipContent part starts the object (archives
    // refuse to store a content pointer for which it is not 0).
    virtual int GetPointerShift(const void* address) const
    {
        return static_cast<int>(reinterpret_cast<std::intptr_t>(address) -
                                reinterpret_cast<std::intptr_t>(dynamic_cast<const void*>(this)));
    }
    // A heap copy owned by the caller, or null for kinds that cannot be copied.
    virtual TClipContent* Clone() const = 0;
    // Writes the node's state to the log.
    virtual void ShowDebugInfo() {}
    // Draws the node with the given matrix.
    virtual void Draw(Graphics* /*g*/, const PloxMatrix3& /*matrix*/) {}
    // The colour inherited from the holder.
    virtual void SetColor(const Color& /*color*/) {}
    // Advances the node's own animation by dt seconds.
    virtual void Update(float /*dt*/) {}
    // Called at each update the node spends in a hidden subtree: an animation that moves as it is
    // drawn stands still while it is not drawn, so the updates run meanwhile are not owed to it.
    virtual void HoldStill() {}
    // The world matrix of the node that holds this content.
    virtual void SetParentMatrix(const PloxMatrix3& /*matrix*/) {}

    // The root of the chain carries no data in archives.
    template <class Archive> void serialize(Archive& /*ar*/, const unsigned int /*version*/) {}
};

// Empty refinements of the interface chain; every node kind derives from one.
// In archives each writes only its base part; in XML archives the parts nest as
// elements named after the base ("TTimeUpdatable" holding "TClipContent").
class TTimeUpdatable : public TClipContent
{
public:
    template <class Archive> void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::make_nvp("TClipContent",
                                           boost::serialization::base_object<TClipContent>(*this));
    }
};

class TRenderable : public TTimeUpdatable
{
public:
    template <class Archive> void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::make_nvp("TTimeUpdatable",
                                           boost::serialization::base_object<TTimeUpdatable>(*this));
    }
};

// Content that follows a node without drawing.
class TUpdatable : public TRenderable
{
public:
    template <class Archive> void serialize(Archive& ar, const unsigned int /*version*/)
    {
        ar& boost::serialization::make_nvp("TRenderable",
                                           boost::serialization::base_object<TRenderable>(*this));
    }
};

} // namespace Plox
