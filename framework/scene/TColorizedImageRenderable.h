#pragma once

#include <boost/serialization/export.hpp>

#include <boost/serialization/access.hpp>

#include "framework/graphics/Color.h"
#include "framework/scene/TImageRenderable.h"

namespace Plox
{

// An image renderable tinted with one colour. Only archive loading makes one,
// and the colour is not archived, so it keeps the default (opaque black).
class TColorizedImageRenderable : public TImageRenderable
{
public:
    TColorizedImageRenderable() = default;
    TColorizedImageRenderable(Image* image, bool fullMatrix) : TImageRenderable(image, fullMatrix) {}

    // Clone stays the base's: a plain image renderable without the colour.
    void Draw(Graphics* g, const PloxMatrix3& matrix) override;

    void SetTint(const Color& color) { mColor = color; }
    const Color& GetTint() const { return mColor; }

private:
    Color mColor{0, 0, 0, 255};

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

} // namespace Plox

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(Plox::TColorizedImageRenderable, "Plox::TColorizedImageRenderable")
