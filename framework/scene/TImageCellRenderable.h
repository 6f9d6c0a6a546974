#pragma once

#include <boost/serialization/export.hpp>

#include "framework/scene/TClipContent.h"
#include "framework/scene/UpdateTicker.h"

#include <cstdint>

namespace Plox
{

class Image;

// One cel of a cel image, animated by the image's own animation description.
// The clock counts the game's updates: a draw (or a save of the scene) first
// takes the steps of the updates run since it last moved.
class TImageCellRenderable : public TRenderable
{
public:
    TImageCellRenderable() = default;
    TImageCellRenderable(Image* image, bool horizontalStrip, bool rowsFromBottom)
        : mImage(image), mHorizontalStrip(horizontalStrip), mRowsFromBottom(rowsFromBottom)
    {
    }

    // A copy of a picture never drawn counts its time from the copy's update.
    TImageCellRenderable* Clone() const override;
    void Draw(Graphics* g, const PloxMatrix3& matrix) override;
    // Takes the steps of the updates run since the clock last moved.
    void CatchUp() { mClock += mTicker.Take(); }
    void HoldStill() override { mTicker.Restart(); }

    int32_t GetClock() const { return mClock; }
    void SetClock(int32_t clock)
    {
        mClock = clock;
        mTicker.Restart();
    }
    Image* GetImage() const { return mImage; }

private:
    Image* mImage = nullptr; // owned by the resource manager
    int32_t mClock = 0;
    bool mHorizontalStrip = true;
    bool mRowsFromBottom = false;
    // Not saved: a loaded picture counts from the update it is loaded in.
    UpdateTicker mTicker;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

} // namespace Plox

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(Plox::TImageCellRenderable, "Plox::TImageCellRenderable")
