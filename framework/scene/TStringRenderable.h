#pragma once

#include <boost/serialization/export.hpp>

#include "framework/graphics/Color.h"
#include "framework/scene/TClipContent.h"

#include <boost/shared_ptr.hpp>

#include <climits>
#include <string>

namespace Plox
{

class Font;

// A text drawn with its font in every draw, at the matrix translation. Abstract
// (Clone is left to a derived kind) and without an archive form.
class TStringRenderable : public TRenderable
{
public:
    TStringRenderable() = default;
    TStringRenderable(const std::wstring& text, Font* font) : mText(text), mFont(font) {}
    TStringRenderable(const std::wstring& text, Font* font, int pitch)
        : mText(text), mFont(font), mPitch(pitch)
    {
    }

    // Draws at the matrix translation (truncated); a rotation or scale of the
    // matrix is not applied to text.
    void Draw(Graphics* g, const PloxMatrix3& matrix) override;

    // Replaces the colour; without one the context's colour is kept.
    void SetTextColor(int r, int g, int b, int a);

    std::wstring mText;
    Font* mFont = nullptr; // owned by the resource manager
    boost::shared_ptr<Color> mColor;
    int mPitch = 0;
    int mWidth = INT_MAX;
    int mLineSpacing = -1;
    int mJustification = -1;

protected:
    void DrawText(Graphics* g, const std::wstring& text, int x, int y) const;
};

} // namespace Plox

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(Plox::TStringRenderable, "Plox::TStringRenderable")
