/*
 * Show places the hole and starts its clock; Draw then derives the alpha from the time passed and
 * paints black around the hole until the effect has finished.
 */
#include "game/core/HoleHint.h"

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/Graphics.h"
#include "framework/scene/TTransform.h"
#include "game/core/Highlighting.h"
#include "game/core/Hint.h"

namespace
{
Plox::Image* gHoleImage = nullptr;
} // namespace

void SetHoleHintImage(Plox::Image* image)
{
    gHoleImage = image;
}

HoleHint::HoleHint() : mTransform(new Plox::TTransform) {}

HoleHint::~HoleHint() = default;

void HoleHint::Show(int x, int y, float holdSeconds, float scale, std::uint8_t maxAlpha, float fadeInSeconds)
{
    mTransform->SetTranslation(float(x), float(y));
    mTransform->SetScaleXY(scale, scale);
    mbMaxAlpha = maxAlpha;
    mbFinished = false;
    miStartTime = HintClockMs();
    miHoldTime = Plox::TruncateToInt(holdSeconds * 1000.0);
    miFadeInTime = Plox::TruncateToInt(fadeInSeconds * 1000.0);
}

void HoleHint::Draw(Plox::Graphics* g, const Plox::PloxMatrix3& /*matrix*/)
{
    if (g == nullptr || gHoleImage == nullptr || mbFinished)
        return;
    // This call can set mbFinished, hence the second test below: the frame in which the effect
    // ends draws nothing.
    const int alpha =
        HintEffectAlpha(HintClockMs() - miStartTime, miFadeInTime, miHoldTime, mbMaxAlpha, mbFinished);
    if (mbFinished)
        return;
    const Plox::PloxVector2 pos = mTransform->GetPosition();
    const Plox::PloxVector2 scale = mTransform->GetScale();
    const int w = Plox::TruncateToInt(gHoleImage->GetWidth() * scale.x);
    const int h = Plox::TruncateToInt(gHoleImage->GetHeight() * scale.y);
    const int x = Plox::TruncateToInt(pos.x - w * 0.5f);
    const int y = Plox::TruncateToInt(pos.y - h * 0.5f);
    const int width = GetHintWindowWidth();
    const int height = GetHintWindowHeight();
    const Plox::Color oldColor = g->GetColor();
    const bool oldTint = g->GetTintImages();
    // With tinting on, the image takes the same black and alpha as the rectangles. Both settings
    // are put back at the end for whatever draws next.
    g->SetTintImages(true);
    g->SetColor(Plox::Color(0, 0, 0, alpha));
    g->DrawImageStretched(gHoleImage, x, y, w, h);
    // The rectangles must not overlap, or the translucent black would double. In an 800 by 600
    // window a 200 by 100 hole centred on (400, 300) gives x 300 and y 250: 300 wide strips left
    // and right, 250 high pieces above and below.
    g->FillRect(0, 0, x, height);
    g->FillRect(x, 0, w, y);
    g->FillRect(x, y + h, w, height - y - h);
    g->FillRect(x + w, 0, width - x - w, height);
    g->SetColor(oldColor);
    g->SetTintImages(oldTint);
}
