/*
 * Draws one cel of an image grid, or a wrapped scroll over it, and keeps the frame clock and
 * scroll in step with the game's updates. Time is not pushed in: mTicker counts owed updates, and
 * TakeOwedSteps turns them into clock and scroll movement when a draw, a CatchUp or a change of
 * play state asks. Draw sets up the graphics state, catches up, turns mCurrentFrame into a column
 * and row, and puts the state back. The play-state methods settle owed steps before touching their
 * flags, so elapsed time is counted under the state it ran in.
 */
#include "framework/scene/TImageExRenderable.h"

#include "framework/base/SaturatingCast.h"
#include "framework/graphics/Graphics.h"
#include "framework/scene/GameClock.h"
#include "framework/scene/TFader.h"

#include <cmath>

namespace Plox
{

namespace
{

float FloatRemainder(float a, float b)
{
    return a - b * std::trunc(a / b);
}

// The wrap offset of a scroll within a length: in [0, length).
float WrapOffset(float scroll, float length)
{
    // The remainder keeps the sign of the scroll, so a negative one is moved up by a length: -30
    // within 100 leaves -30 and gives 70.
    float offset = FloatRemainder(scroll, length);
    if (scroll < 0.0f)
        offset += length;
    return offset;
}

} // namespace

TImageExRenderable::TImageExRenderable(Image* image, int resourceCel)
{
    SetImage(image);
    // Must follow SetImage, which puts mResourceCel back to -1.
    mResourceCel = resourceCel;
}

TImageExRenderable::TImageExRenderable(const boost::shared_ptr<TFader>& fader) : mFader(fader)
{
    SetImage(fader ? fader->GetImage() : nullptr);
}

void TImageExRenderable::SetImage(Image* image)
{
    mCurrentFrame = 0;
    mUseTint = false;
    mPlaying = false;
    mVisible = true;
    mReverse = false;
    mImage = image;
    mResourceCel = -1;
    mClock = 0;
    mDrawMode = 0;
    mColumns = 1;
    mRows = 1;
    mCelWidth = 1;
    mCelHeight = 1;
    mFirstFrame = 0;
    mFrameCount = 1;
    mScrollX = 0.0f;
    mScrollY = 0.0f;
    mScrollSpeedX = 0.0f;
    mScrollSpeedY = 0.0f;
    mPaused = false;
    mSmooth = true;
    mTint = Color::White;
    mColor = Color::White;
    mTintedColor = Color::White;
    if (image != nullptr)
    {
        const int cw = image->GetCelWidth();
        const int ch = image->GetCelHeight();
        mCelWidth = int16_t(cw);
        mCelHeight = int16_t(ch);
        // Whole cels only, and a zero cel size gives an empty grid instead of a division by zero.
        // A 256 x 128 image with 64 x 64 cels has 4 columns, 2 rows and 8 frames.
        mRows = int16_t(ch > 0 ? image->GetHeight() / ch : 0);
        mColumns = int16_t(cw > 0 ? image->GetWidth() / cw : 0);
        mFrameCount = int16_t(mRows * mColumns);
    }
    mSourceRect = TRect<float>(0.0f, 0.0f, float(mCelWidth), float(mCelHeight));
    mTicker.Restart();
}

TImageExRenderable* TImageExRenderable::Clone() const
{
    auto* copy = new TImageExRenderable(*this);
    if (!mTicker.WasDrawn())
        copy->mTicker.Restart();
    return copy;
}

void TImageExRenderable::PlayFrom(int16_t frame)
{
    TakeOwedSteps();
    mPlaying = true;
    mPaused = false;
    mFirstFrame = frame;
    // Reads mFirstFrame, so the new frame has to be stored first.
    RestartAnimation();
}

void TImageExRenderable::RestartAnimation()
{
    // The scroll keeps the time it is owed; the clock starts again.
    TakeOwedSteps();
    // Cleared after the owed steps are taken, otherwise the next draw would add them to the new
    // clock.
    mClock = 0;
    mCurrentFrame = mFirstFrame;
}

void TImageExRenderable::PauseAnimation()
{
    // These updates ran before the pause. Taken after the flag is set, they would be lost to the
    // clock.
    TakeOwedSteps();
    mPaused = true;
}

void TImageExRenderable::ResumeAnimation()
{
    // Updates run during the pause are used up while mPaused still holds, so the clock does not
    // jump ahead on resuming. The scroll does move by them, as it ignores the pause.
    TakeOwedSteps();
    mPaused = false;
}

void TImageExRenderable::StopAnimation()
{
    TakeOwedSteps();
    mPlaying = false;
}

void TImageExRenderable::TakeOwedSteps()
{
    const int32_t steps = mTicker.Take();
    if (steps == 0)
        return;
    if (mPlaying && !mPaused)
        mClock += steps;
    if (mScrollSpeedX != 0.0f || mScrollSpeedY != 0.0f)
    {
        // Step by step, as one step per update adds it up.
        const float period = GameClock::Instance().GetUpdateSpanMs();
        for (int32_t i = 0; i < steps; ++i)
        {
            // Speeds are per second and the period is in milliseconds: at 20 ms a speed of 60 adds
            // 1.2 per update.
            mScrollX += period * mScrollSpeedX * 0.001f;
            mScrollY += period * mScrollSpeedY * 0.001f;
        }
    }
}

void TImageExRenderable::SetSourceRect(float x, float y, float width, float height)
{
    mSourceRect = TRect<float>(x < 0.0f ? 0.0f : x, y < 0.0f ? 0.0f : y, width < 0.0f ? 0.0f : width,
                               height < 0.0f ? 0.0f : height);
}

void TImageExRenderable::SetColor(const Color& color)
{
    mColor = color;
    mTintedColor = MultiplyColors(mColor, mTint);
}

void TImageExRenderable::SetTintColor(const Color& color)
{
    mTint = color;
    mTintedColor = MultiplyColors(mColor, mTint);
}

void TImageExRenderable::SetDrawMode(unsigned mode)
{
    // The parameter is unsigned, so a negative argument arrives as a large number and is ignored
    // too.
    if (mode < 2)
        mDrawMode = int(mode);
}

boost::shared_ptr<TFader> TImageExRenderable::GetFader()
{
    if (!mFader)
        mFader.reset(new TFader(mImage));
    return mFader;
}

void TImageExRenderable::CatchUp()
{
    TakeOwedSteps();
    if (mPlaying && mImage != nullptr)
    {
        int frame = mImage->GetAnimCel(mClock) + mFirstFrame;
        // Mirrors the frame within the grid: with 8 frames, frame 10 wraps to 2 and shows as 5.
        if (mReverse && mFrameCount > 0)
            frame = mFrameCount - (frame % mFrameCount) - 1;
        mCurrentFrame = int16_t(frame);
    }
    else if (mResourceCel > 0)
    {
        // Manifest cels count from 1, so cel 3 is frame 2 when mFirstFrame is 0. With 0 or -1 the
        // current frame stays as it was.
        mCurrentFrame = int16_t(mFirstFrame + mResourceCel - 1);
    }
}

void TImageExRenderable::DrawRegionPart(Graphics* g, const PloxMatrix3& matrix, float rx, float ry, float rw,
                                        float rh, float dx, float dy) const
{
    // Drops the empty pieces that arise when only one axis is scrolled.
    if (rx < 0.0f || ry < 0.0f || rw <= 0.0f || rh <= 0.0f)
        return;
    PloxMatrix3 shift;
    // Regions are placed by their centre, so this turns a top-left position in the frame into a
    // centre offset. In a frame 100 wide, a piece 70 wide at dx 30 moves by (70 - 100) / 2 + 30 =
    // 15 and covers 30 to 100.
    PloxMatrix3::MakeTranslation(shift, (rw - mSourceRect.mWidth) * 0.5f + dx,
                                 (rh - mSourceRect.mHeight) * 0.5f + dy);
    g->DrawImageRegionMatrix(mImage, matrix * shift, TRect<float>(rx, ry, rw, rh), 0.0f, 0.0f);
}

void TImageExRenderable::Draw(Graphics* g, const PloxMatrix3& matrix)
{
    // The early returns come before CatchUp, so updates run while hidden or faded out remain owed.
    if (!mVisible || mImage == nullptr)
        return;
    if (mFader && mFader->GetAlpha() < 0.05f)
        return;

    const bool savedSmooth = g->GetSmoothSampling();
    const Color savedColor = g->GetColor();
    const bool savedTint = g->GetTintImages();
    const int savedMode = g->GetDrawMode();
    g->SetSmoothSampling(mSmooth);
    g->SetDrawMode(mDrawMode);
    g->SetColor(mUseTint ? mTintedColor : mColor);
    g->SetTintImages(true);

    if (mFader && mFader->GetAlpha() < 0.95f)
    {
        // The fader's alpha replaces the inherited colour.
        Color faded(255, 255, 255, TruncateToInt(mFader->GetAlpha() * 255.0f));
        // The white channels have all bits set, so the AND keeps the tint's red, green and blue.
        if (mUseTint)
            faded = Color(mTint.ToInt() & faded.ToInt());
        g->SetColor(faded);
    }

    CatchUp();
    mTicker.MarkDrawn();

    // A grid without cels (an image smaller than its cel size) has nothing to show.
    if (mColumns > 0 && mRows > 0)
    {
        // With 4 columns and 2 rows, frame 5 is column 1, row 1. Frame 9 wraps round to row 0.
        const int column = mCurrentFrame % mColumns;
        const int row = (mCurrentFrame / mColumns) % mRows;
        const float sx = float(mCelWidth) * float(column) + mSourceRect.mX;
        const float sy = float(mCelHeight) * float(row) + mSourceRect.mY;
        const float w = mSourceRect.mWidth;
        const float h = mSourceRect.mHeight;
        if (mScrollX == 0.0f && mScrollY == 0.0f)
        {
            // A narrowed source keeps the cel's left edge and stays centred
            // vertically.
            if (sx >= 0.0f && sy >= 0.0f)
                g->DrawImageRegionMatrix(mImage, matrix, TRect<float>(sx, sy, w, h),
                                         (w - float(mImage->GetCelWidth())) * 0.5f, 0.0f);
        }
        else if (w > 0.0f && h > 0.0f)
        {
            // Four pieces tile a W x H frame with the source shifted by (ox, oy)
            // and wrapped around.
            const float ox = WrapOffset(mScrollX, w);
            const float oy = WrapOffset(mScrollY, h);
            // With w 100 and ox 30, source columns 0 to 70 land at 30 to 100, and 70 to 100 at 0
            // to 30. Rows split the same way.
            DrawRegionPart(g, matrix, sx, sy, w - ox, h - oy, ox, oy);
            DrawRegionPart(g, matrix, sx + w - ox, sy, ox, h - oy, 0.0f, oy);
            DrawRegionPart(g, matrix, sx, sy + h - oy, w - ox, oy, ox, 0.0f);
            DrawRegionPart(g, matrix, sx + w - ox, sy + h - oy, ox, oy, 0.0f, 0.0f);
        }
    }

    g->SetSmoothSampling(savedSmooth);
    g->SetColor(savedColor);
    g->SetTintImages(savedTint);
    g->SetDrawMode(savedMode);
}

} // namespace Plox
