#pragma once

#include <boost/serialization/export.hpp>

#include "framework/scene/TClipContent.h"

#include <cstdint>

namespace Plox
{

class Image;

// One cel of a cel image, animated by the image's own animation description.
// The clock counts updates and grows by the painted-update span on every draw,
// so the animation only advances while it is drawn.
class TImageCellRenderable : public TRenderable
{
public:
    TImageCellRenderable() = default;
    TImageCellRenderable(Image* image, bool horizontalStrip, bool rowsFromBottom)
        : mImage(image), mHorizontalStrip(horizontalStrip), mRowsFromBottom(rowsFromBottom)
    {
    }

    TImageCellRenderable* Clone() const override { return new TImageCellRenderable(*this); }
    void Draw(Graphics* g, const PloxMatrix3& matrix) override;

    int32_t GetClock() const { return mClock; }
    void SetClock(int32_t clock) { mClock = clock; }
    Image* GetImage() const { return mImage; }

private:
    Image* mImage = nullptr; // owned by the resource manager
    int32_t mClock = 0;
    bool mHorizontalStrip = true;
    bool mRowsFromBottom = false;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

} // namespace Plox

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(Plox::TImageCellRenderable, "Plox::TImageCellRenderable")
