#pragma once

#include <boost/serialization/export.hpp>

#include "framework/graphics/Color.h"
#include "framework/graphics/TRect.h"
#include "framework/scene/TClipContent.h"
#include "framework/scene/UpdateTicker.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>

namespace Plox
{

class Image;
class TFader;

// The scene's general image node: a cel grid with frame animation on its own
// clock, reverse play, a source rectangle within the cel, endless scrolling of
// that rectangle, a tint, additive drawing, smooth sampling and an optional
// fader for its opacity. The clock and the scroll follow the game's updates:
// a draw (or a save) first takes the steps of the updates run since they last
// moved, so what is shown and saved at an update does not depend on how many
// frames were drawn before it.
class TImageExRenderable : public TRenderable
{
public:
    TImageExRenderable() { SetImage(nullptr); }
    explicit TImageExRenderable(Image* image) { SetImage(image); }
    // The image of a resource with a fixed cel number from its manifest (counted
    // from 1, -1 when absent): without playing, that cel is shown.
    TImageExRenderable(Image* image, int resourceCel);
    // The fader's image; the fader is kept and supplies the opacity.
    explicit TImageExRenderable(const boost::shared_ptr<TFader>& fader);

    // A copy that shares the fader. A copy of a picture never drawn (one of a scene's library)
    // counts its time from the copy's update.
    TImageExRenderable* Clone() const override;
    void Draw(Graphics* g, const PloxMatrix3& matrix) override;
    // colour := c; tinted colour := colour x tint.
    void SetColor(const Color& color) override;

    // Resets every field (the fader is kept) and derives the cel grid from the
    // image.
    void SetImage(Image* image);
    Image* GetImage() const { return mImage; }

    void Play() { PlayFrom(0); }
    void PlayFrom(int16_t frame);
    void RestartAnimation();
    void PauseAnimation();
    void ResumeAnimation();
    void StopAnimation();
    // Takes the steps of the updates run since the clock and the scroll last moved, and picks
    // the frame a draw now shows (a draw and a save of the scene do this first).
    void CatchUp();
    void HoldStill() override { mTicker.Restart(); }
    bool IsPlaying() const { return mPlaying; }
    bool IsPaused() const { return mPaused; }

    // Negative values become 0.
    void SetSourceRect(float x, float y, float width, float height);
    const TRect<float>& GetSourceRect() const { return mSourceRect; }
    void SetTintColor(const Color& color);
    // 0 normal, 1 additive; other values are ignored.
    void SetDrawMode(unsigned mode);
    int GetDrawMode() const { return mDrawMode; }
    // Made over the image on first use.
    boost::shared_ptr<TFader> GetFader();
    bool HasFader() const { return mFader.get() != nullptr; }

    void mSetVisible(bool visible) { mVisible = visible; }
    bool IsVisible() const { return mVisible; }

    int16_t GetCurrentFrame() const { return mCurrentFrame; }
    int16_t GetFrameCount() const { return mFrameCount; }
    int16_t GetColumns() const { return mColumns; }
    int16_t GetRows() const { return mRows; }
    int16_t GetCelWidth() const { return mCelWidth; }
    int16_t GetCelHeight() const { return mCelHeight; }
    int32_t GetClock() const { return mClock; }
    float GetScrollX() const { return mScrollX; }
    float GetScrollY() const { return mScrollY; }
    const Color& GetColor() const { return mColor; }
    const Color& GetTintedColor() const { return mTintedColor; }

    // Set directly by the scene reader after construction.
    bool mUseTint = false;
    bool mReverse = false;
    bool mSmooth = true;
    float mScrollSpeedX = 0.0f;
    float mScrollSpeedY = 0.0f;
    bool mVisible = true;
    bool mPaused = false;

private:
    // Takes the steps owed to the clock and the scroll.
    void TakeOwedSteps();
    // Draws the rectangle of the image placed so that a W x H frame centred on
    // the node shows it at (dx, dy).
    void DrawRegionPart(Graphics* g, const PloxMatrix3& matrix, float rx, float ry, float rw, float rh,
                        float dx, float dy) const;

    int16_t mCurrentFrame = 0;
    bool mPlaying = false;
    Image* mImage = nullptr; // owned by the resource manager
    int mResourceCel = -1;
    TRect<float> mSourceRect;
    int32_t mClock = 0;
    int mDrawMode = 0;
    int16_t mColumns = 1;
    int16_t mRows = 1;
    int16_t mCelWidth = 1;
    int16_t mCelHeight = 1;
    int16_t mFirstFrame = 0;
    int16_t mFrameCount = 1;
    float mScrollX = 0.0f;
    float mScrollY = 0.0f;
    Color mTint = Color::White;
    Color mColor = Color::White;
    Color mTintedColor = Color::White;
    boost::shared_ptr<TFader> mFader;
    // Not saved: a loaded picture counts from the update it is loaded in.
    UpdateTicker mTicker;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

} // namespace Plox

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(Plox::TImageExRenderable, "Plox::TImageExRenderable")
