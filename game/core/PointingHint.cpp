/*
 * Shows a pointing arrow that bobs near a target and, at an anchor, an optional frame with a mouse
 * picture. Show stores the geometry and starts a Hint; Draw then takes visibility and alpha from
 * that Hint and does nothing while it isn't showing. The images are raw pointers looked up once in
 * the constructor, so they must outlive this object.
 */
#include "game/core/PointingHint.h"

#include "framework/base/PloxMatrix3.h"
#include "framework/base/SaturatingCast.h"
#include "framework/graphics/Graphics.h"
#include "framework/scene/GameClock.h"
#include "game/core/Hint.h"

#include <cmath>

PointingHint::PointingHint(const ImageLookup& lookup) : mTimer(new Hint)
{
    mTimer->SetTimed(true);
    mTimer->SetText(L"[TEMPORARY] HINT");
    // Without a lookup the images stay null, and Draw leaves out what it has no image for.
    if (!lookup)
        return;
    mArrow = lookup("IMAGE_ARROW");
    mFrame = lookup("IMAGE_GUI_POINTING_FRAME");
    // The picture index differs from the number in the resource name: 0 picks MOUSE2, 1 MOUSE3 and
    // 2 MOUSE1.
    mMouse[0] = lookup("IMAGE_GUI_MOUSE2");
    mMouse[1] = lookup("IMAGE_GUI_MOUSE3");
    mMouse[2] = lookup("IMAGE_GUI_MOUSE1");
}

void PointingHint::Show(float anchorX, float anchorY, float targetX, float targetY, float seconds,
                        bool showFrame)
{
    mfAnchorX = anchorX;
    mfAnchorY = anchorY;
    mfTargetX = targetX;
    mfTargetY = targetY;
    mbShowFrame = showFrame;
    // Fractions of a second are dropped: 2.9 becomes 2.
    mTimer->Show(Plox::TruncateToInt(seconds));
}

void PointingHint::Hide()
{
    if (mTimer->IsShowing())
        mTimer->Hide(true);
}

void PointingHint::SetFadeTime(float seconds)
{
    mTimer->SetFadeTime(seconds);
}

bool PointingHint::IsShowing()
{
    return mTimer->IsShowing();
}

namespace
{
void DrawCentred(Plox::Graphics* g, Plox::Image* image, float x, float y)
{
    if (image == nullptr)
        return;
    g->PaintImage(image, Plox::TruncateToInt(x - image->GetWidth() * 0.5f),
                  Plox::TruncateToInt(y - image->GetHeight() * 0.5f));
}
} // namespace

void PointingHint::Draw(Plox::Graphics* g)
{
    if (g == nullptr || !mTimer->IsShowing())
        return;
    const Plox::Color oldColor = g->GetColor();
    const bool oldTint = g->GetTintImages();
    g->SetTintImages(true);
    g->SetColor(Plox::Color(255, 255, 255, mTimer->GetAlpha()));
    // An index outside 0 to 2, such as kNoMousePicture, hides the frame as well as the picture.
    if (mbShowFrame && miMousePicture >= 0 && miMousePicture < kMousePictures)
    {
        DrawCentred(g, mFrame, mfAnchorX, mfAnchorY);
        DrawCentred(g, mMouse[miMousePicture], mfAnchorX, mfAnchorY);
    }
    if (mArrow != nullptr)
    {
        float dx = mfTargetX - mfAnchorX;
        float dy = mfTargetY - mfAnchorY;
        float length = std::sqrt(dx * dx + dy * dy);
        if (length == 0.0f)
        {
            // An arrow onto its own anchor points as if the target lay to the right.
            dx = 1.0f;
            dy = 0.0f;
            length = 1.0f;
        }
        // The angle takes x before y, so a target straight to the right gives 1.57 + 3.14 = 4.71.
        const float nx = dx / length;
        const float ny = dy / length;
        // The constant is 3.14 as the arrow art was made for it, not pi.
        const float angle = std::atan2(nx, ny) + 3.14f;
        // One full swing takes about two seconds.
        const float s = std::sin(3.14f * Plox::GetGameTimeSeconds());
        // The position stays 32 to 64 units short of the target: with the anchor at (0, 0) and the
        // target at (100, 0), px swings between 36 and 68.
        const float px = mfTargetX - 48.0f * nx + 16.0f * s * nx;
        const float py = mfTargetY - 48.0f * ny + 16.0f * s * ny;
        Plox::PloxMatrix3 translate;
        Plox::PloxMatrix3::MakeTranslation(translate, px, py);
        Plox::PloxMatrix3 rotate;
        Plox::PloxMatrix3::MakeRotation(rotate, angle);
        const Plox::PloxMatrix3 matrix = translate * rotate;
        const Plox::TRect<float> whole(0.0f, 0.0f, float(mArrow->GetWidth()), float(mArrow->GetHeight()));
        g->DrawImageRegionMatrix(mArrow, matrix, whole, 0.0f, 0.0f);
    }
    g->SetColor(oldColor);
    g->SetTintImages(oldTint);
}
