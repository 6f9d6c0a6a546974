#pragma once

#include <boost/serialization/export.hpp>

#include "framework/scene/TClipContent.h"

namespace Plox
{

class Image;

// A whole image drawn centred on the node, with the full matrix or with its
// translation only (rotation and scale ignored).
class TImageRenderable : public TRenderable
{
public:
    TImageRenderable() = default;
    TImageRenderable(Image* image, bool fullMatrix) : mImage(image), mFullMatrix(fullMatrix) {}

    TImageRenderable* Clone() const override { return new TImageRenderable(*this); }
    void Draw(Graphics* g, const PloxMatrix3& matrix) override;

    void SetVisible(bool visible) { mVisible = visible; }
    bool IsVisible() const { return mVisible; }
    Image* GetImage() const { return mImage; }
    void SetImage(Image* image) { mImage = image; }
    bool HasFullMatrix() const { return mFullMatrix; }

protected:
    // The draw of an image renderable, without any colour handling.
    void DrawImage(Graphics* g, const PloxMatrix3& matrix) const;

private:
    Image* mImage = nullptr; // owned by the resource manager
    bool mFullMatrix = false;
    bool mVisible = true;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

} // namespace Plox

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(Plox::TImageRenderable, "Plox::TImageRenderable")
