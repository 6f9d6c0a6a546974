#pragma once

#include "framework/scene/TClipContent.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>

namespace Plox
{
class Image;
class TTransform;
} // namespace Plox

// Darkens the window around one hole: the hole image at the hole and four dark rectangles
// around it. It fades like the highlight. Nothing draws without the hole image.
class HoleHint : public Plox::TRenderable
{
public:
    HoleHint();
    ~HoleHint() override;

    Plox::TClipContent* Clone() const override { return nullptr; }
    void Show(int x, int y, float holdSeconds, float scale, std::uint8_t maxAlpha, float fadeInSeconds);
    void Draw(Plox::Graphics* g, const Plox::PloxMatrix3& matrix) override;
    bool IsFinished() const { return mbFinished; }
    const boost::shared_ptr<Plox::TTransform>& GetTransform() const { return mTransform; }

private:
    int miStartTime = 0;
    int miHoldTime = 0;
    int miFadeInTime = 0;
    std::uint8_t mbMaxAlpha = 192;
    bool mbFinished = false;
    boost::shared_ptr<Plox::TTransform> mTransform;
};

// The process-wide hole image (not owned); empty unless set.
void SetHoleHintImage(Plox::Image* image);
