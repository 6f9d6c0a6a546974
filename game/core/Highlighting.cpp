/*
 * Computes one darkness alpha from the game clock and applies it to a small mask that is repainted
 * from the current spots on each draw. Start sets the times and empties the spot list, so AddSpot
 * has to follow it. Draw then asks ComputeAlpha for the strength, has PaintMask rebuild the pixels
 * and stretches the result over the window. The finished flag stops drawing until the next Start.
 */
#include "game/core/Highlighting.h"

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageHost.h"
#include "framework/scene/TTransform.h"
#include "game/core/Hint.h"

#include <algorithm>

namespace
{
Plox::Image* gSpotImage = nullptr;
} // namespace

void SetHighlightSpotImage(Plox::Image* image)
{
    gSpotImage = image;
}

Plox::Image* GetHighlightSpotImage()
{
    return gSpotImage;
}

// The hold time counts from the start, so it includes the fade-in. With a maximum of 192 and a
// fade-in of 500 ms, 250 ms gives 96. The fade-out loses one step per 10 ms, so it is over 1920 ms
// after the hold. The flag is only ever set here; the caller has to clear it.
int HintEffectAlpha(int elapsed, int fadeInTime, int holdTime, int maxAlpha, bool& finished)
{
    int alpha = maxAlpha;
    if (elapsed < fadeInTime && fadeInTime > 0)
        alpha = Plox::TruncateToInt(double(elapsed) / double(fadeInTime) * maxAlpha);
    if (elapsed > holdTime)
    {
        alpha = maxAlpha - (elapsed - holdTime) / 10;
        if (alpha <= 0)
        {
            finished = true;
            return 0;
        }
    }
    return std::max(alpha, 0);
}

Highlighting::Highlighting()
{
    std::unique_ptr<Plox::DDImage> mask = Plox::GetImageHost().CreateImage();
    mask->Create(kMaskWidth, kMaskHeight);
    mMask.reset(mask.release());
}

Highlighting::~Highlighting() = default;

void Highlighting::Start(float holdSeconds, std::uint8_t maxAlpha, float fadeInSeconds)
{
    mSpots.clear();
    mbMaxAlpha = maxAlpha;
    mbFinished = false;
    miStartTime = HintClockMs();
    miHoldTime = Plox::TruncateToInt(holdSeconds * 1000.0);
    miFadeInTime = Plox::TruncateToInt(fadeInSeconds * 1000.0);
}

int Highlighting::AddSpot(int x, int y, int size)
{
    // The width check also guards the division below. A size of 128 with a 64 pixel wide image
    // gives scale 2, and the height follows the same scale.
    if (gSpotImage == nullptr || gSpotImage->GetCelWidth() <= 0)
        return -1;
    size = std::clamp(size, 32, 1024);
    boost::shared_ptr<Plox::TTransform> spot(new Plox::TTransform);
    spot->SetTranslation(float(x), float(y));
    spot->SetScale(float(size) / float(gSpotImage->GetCelWidth()));
    mSpots.push_back(spot);
    return int(mSpots.size()) - 1;
}

void Highlighting::BeginFadeOut()
{
    const int now = HintClockMs();
    // Moves the start back so that the elapsed time equals the hold time. A fade-out already
    // running is left alone, since moving its start would begin it again.
    if (!mbFinished && now - miStartTime < miHoldTime)
        miStartTime = now - miHoldTime;
}

int Highlighting::ComputeAlpha()
{
    return HintEffectAlpha(HintClockMs() - miStartTime, miFadeInTime, miHoldTime, mbMaxAlpha, mbFinished);
}

void Highlighting::PaintMask()
{
    std::uint32_t* bits = mMask->GetBits();
    const std::size_t count = std::size_t(kMaskWidth) * kMaskHeight;
    // Without spots the mask is filled as opaque black at once and skips the conversion below.
    std::fill(bits, bits + count, mSpots.empty() ? 0xFF000000u : 0xFFFFFFFFu);
    mMask->MarkPixelsChanged();
    if (mSpots.empty())
        return;
    {
        Plox::Graphics g(mMask.get());
        for (const auto& spot : mSpots)
        {
            const Plox::PloxVector2 pos = spot->GetPosition();
            const Plox::PloxVector2 scale = spot->GetScale();
            const float x = pos.x * 0.125f;
            const float y = pos.y * 0.125f;
            // Everything shrinks to an eighth: a spot of size 128 at x 400 becomes 16 mask pixels
            // wide, centred on 50, so it starts at 42.
            const int w = Plox::TruncateToInt(gSpotImage->GetCelWidth() * scale.x * 0.125f);
            const int h = Plox::TruncateToInt(gSpotImage->GetCelHeight() * scale.y * 0.125f);
            g.DrawImageStretched(gSpotImage, Plox::TruncateToInt(x - w * 0.5f),
                                 Plox::TruncateToInt(y - h * 0.5f), w, h);
        }
    }
    // The blue channel becomes the alpha and the colour black: white turns opaque black, and
    // where a spot darkened the blue the mask lets the window through.
    bits = mMask->GetBits();
    for (std::size_t i = 0; i < count; ++i)
        bits[i] <<= 24;
    mMask->MarkPixelsChanged();
}

void Highlighting::Draw(Plox::Graphics* g, const Plox::PloxMatrix3& /*matrix*/)
{
    if (g == nullptr || gSpotImage == nullptr || mbFinished)
        return;
    const int alpha = ComputeAlpha();
    // ComputeAlpha may just have ended the effect, so the flag is tested again.
    if (mbFinished)
        return;
    PaintMask();
    const Plox::Color oldColor = g->GetColor();
    const bool oldTint = g->GetTintImages();
    g->SetTintImages(true);
    g->SetColor(Plox::Color(0, 0, 0, alpha));
    g->DrawImageStretched(mMask.get(), 0, 0, 8 * Plox::TruncateToInt(GetHintWindowWidth() * 0.125),
                          8 * Plox::TruncateToInt(GetHintWindowHeight() * 0.125));
    g->SetColor(oldColor);
    g->SetTintImages(oldTint);
}
