#pragma once

#include <boost/serialization/export.hpp>

#include "framework/graphics/Color.h"
#include "framework/scene/TClipContent.h"

namespace Plox
{

class Image;

// Draws one image, stretched to a size of its own, with an opacity and a colour.
// The alpha is held within [minimum, maximum]; changing it over time is left to
// others (fade commands, controllers, game code). Image and text renderables
// make one lazily to fade themselves; clips can link one to drive their opacity.
class TFader : public TRenderable
{
public:
    // Archive loading: no image, size 0 x 0.
    TFader() = default;
    // The size is the image's (0 x 0 for a null image).
    explicit TFader(Image* image);
    TFader(const TFader& other) = default;
    TFader& operator=(const TFader&) = delete;
    ~TFader() override = default;

    TFader* Clone() const override { return new TFader(*this); }
    void Draw(Graphics* g, const PloxMatrix3& matrix) override;
    // The inherited colour.
    void SetColor(const Color& color) override;

    // Draws with S x R x T: the translation (x, y) first, then the rotation
    // (degrees) and the uniform scale. Nothing without image or at alpha 0.
    virtual void DrawAt(Graphics* g, int x, int y, double angleDegrees, float scale);
    // alpha := max(minimum, min(value, maximum)); the minimum wins when the two
    // cross.
    virtual void SetAlpha(float alpha);
    virtual void SetSize(int width, int height);

    float GetAlpha() const { return mAlpha; }
    // What a draw at the current alpha and colour puts on the target, as one number: two
    // faders of the same picture, size and drawing colour draw the same pixels exactly when
    // their numbers are equal (kDrawsNothing, kDrawsUntinted, or the tint's alpha 0..255).
    static constexpr int kDrawsNothing = -1;
    static constexpr int kDrawsUntinted = 256;
    int GetDrawnOpacity() const;
    void AddAlpha(float delta) { SetAlpha(mAlpha + delta); }
    // Both store the value held to [0, 1]; the current alpha is not re-clamped.
    void SetMaxAlpha(float value);
    void SetMinAlpha(float value);
    float GetMaxAlpha() const { return mMaxAlpha; }
    float GetMinAlpha() const { return mMinAlpha; }

    void SetOwnColor(const Color& color);
    const Color& GetOwnColor() const { return mOwnColor; }
    const Color& GetInheritedColor() const { return mInheritedColor; }
    const Color& GetDrawingColor() const { return mDrawingColor; }

    Image* GetImage() const { return mImage; }
    // Only the image; the size stays.
    void SetImage(Image* image) { mImage = image; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }

protected:
    // The fields of the fader's record after its base part.
    template <class Archive> void SerializeFaderFields(Archive& ar);

    Image* mImage = nullptr; // owned by the resource manager or the holder
    float mAlpha = 0.0f;
    float mMaxAlpha = 1.0f;
    float mMinAlpha = 0.0f;
    int mWidth = 0;
    int mHeight = 0;
    Color mOwnColor = Color::White;
    Color mInheritedColor = Color::White;
    Color mDrawingColor = Color::White;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

} // namespace Plox

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(Plox::TFader, "Plox::TFader")
