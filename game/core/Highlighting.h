#pragma once

#include "framework/scene/TClipContent.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

namespace Plox
{
class DDImage;
class Image;
class TTransform;
} // namespace Plox

// Darkens the whole window except soft spots around chosen points. The darkness is a small
// mask, one pixel per 8 x 8 window pixels, rebuilt on every draw: white where the window goes
// dark, the spot image drawn into it where it stays clear, then turned into an alpha mask and
// stretched over the window. It fades in, holds and fades out on the game clock.
class Highlighting : public Plox::TRenderable
{
public:
    static constexpr int kMaskWidth = 128;
    static constexpr int kMaskHeight = 96;

    Highlighting();
    ~Highlighting() override;

    Plox::TClipContent* Clone() const override { return nullptr; }
    // Removes every spot and starts over: fade in, hold, then one alpha step per 10 ms down.
    void Start(float holdSeconds, std::uint8_t maxAlpha, float fadeInSeconds);
    // A spot at (x, y), its size held to 32..1024; -1 without the spot image.
    int AddSpot(int x, int y, int size);
    // Starts the fade-out now when it has not started yet.
    void BeginFadeOut();
    // The transform is not used: the mask always covers the window.
    void Draw(Plox::Graphics* g, const Plox::PloxMatrix3& matrix) override;

    // The alpha of the moment; finishes the effect when the fade-out is over.
    int ComputeAlpha();
    bool IsFinished() const { return mbFinished; }
    std::size_t GetSpotCount() const { return mSpots.size(); }
    const boost::shared_ptr<Plox::TTransform>& GetSpot(std::size_t index) const { return mSpots[index]; }
    const boost::shared_ptr<Plox::DDImage>& GetMask() const { return mMask; }

private:
    void PaintMask();

    std::vector<boost::shared_ptr<Plox::TTransform>> mSpots;
    int miStartTime = 0;
    int miHoldTime = 0;
    int miFadeInTime = 0;
    std::uint8_t mbMaxAlpha = 192;
    bool mbFinished = false;
    boost::shared_ptr<Plox::DDImage> mMask;
};

// The alpha of a fade-in, hold and fade-out effect elapsed ms after its start; sets finished
// when the fade-out is over. Shared by the highlight and the hole.
int HintEffectAlpha(int elapsed, int fadeInTime, int holdTime, int maxAlpha, bool& finished);

// The process-wide spot image ("IMAGE_HIGHTLIGHT"; not owned); without it nothing is drawn.
void SetHighlightSpotImage(Plox::Image* image);
Plox::Image* GetHighlightSpotImage();
