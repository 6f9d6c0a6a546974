#pragma once

#include "framework/base/PloxMatrix3.h"

namespace Plox
{

// The matrix type of transform members: the same nine floats and conventions as
// PloxMatrix3, archived the same way. Assigning a PloxMatrix3 copies the elements.
class PloxTransform2D : public PloxMatrix3
{
public:
    PloxTransform2D() = default;
    PloxTransform2D(const PloxMatrix3& other) : PloxMatrix3(other) {}

    PloxTransform2D& operator=(const PloxMatrix3& other)
    {
        PloxMatrix3::operator=(other);
        return *this;
    }
    void Assign(const PloxMatrix3& other) { PloxMatrix3::operator=(other); }

    template <class Archive> void serialize(Archive& ar, const unsigned int version)
    {
        PloxMatrix3::serialize(ar, version);
    }
};

} // namespace Plox
