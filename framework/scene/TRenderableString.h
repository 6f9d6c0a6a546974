#pragma once

#include <boost/serialization/export.hpp>

#include "framework/graphics/Color.h"
#include "framework/scene/TClipContent.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace Plox
{

class Font;
class Image;
class TFader;

// A text rendered once, in white, into an image of its own and then drawn as an
// image in the drawing colour (own x inherited). Only changes of text, width,
// spacing, pitch or justification render it again, and only when asked.
class TRenderableString : public TRenderable
{
public:
    // Justifications.
    static constexpr int kLeft = -1;
    static constexpr int kCentred = 0;
    static constexpr int kRight = 1;

    // Archive loading: no text, no font.
    TRenderableString() : TRenderableString(std::wstring(), nullptr, false) {}
    TRenderableString(const std::wstring& text, Font* font, bool renderNow);

    // A copy sharing the rendered image, with its own copy of the fader.
    TRenderableString* Clone() const override;
    void Draw(Graphics* g, const PloxMatrix3& matrix) override;
    // The inherited colour.
    void SetColor(const Color& color) override;

    // Stores the text with backslash-n escapes turned into line breaks and
    // measures its height; renders nothing.
    void AssignText(const std::wstring& text);
    void SetText(const std::wstring& text);
    // The horizontal offset becomes width / 2 whatever the justification.
    void SetWidth(int width, bool renderNow);
    void SetLineSpacing(int spacing, bool renderNow);
    void SetPitch(int pitch, bool renderNow);
    // Sets the horizontal offset for the justification without storing it.
    void SetJustification(int justification);
    void SetJustificationAndRebuild(int justification, bool renderNow);
    void SetOffset(int x, int y);
    // Vertical alignment from the height: 0 gives offset 0, 1 minus half the
    // height, 2 half the height (halves truncated toward zero); any other code
    // changes nothing. Returns the vertical offset.
    int ComputeAlignOffset(int code, int unused = 0);
    void SetOwnColor(const Color& color);
    void SetColorAndRebuild(int r, int g, int b, int a, bool renderNow);
    // Made over the current image on first use.
    boost::shared_ptr<TFader> GetFader();
    // Renders the text into a new image; false (and nothing changed) without a
    // font.
    bool Rebuild();

    const std::wstring& GetText() const { return mText; }
    Font* GetFont() const { return mFont; }
    const Color& GetOwnColor() const { return mOwnColor; }
    const Color& GetDrawingColor() const { return mDrawingColor; }
    const boost::shared_ptr<Image>& GetImage() const { return mImage; }
    int GetJustification() const { return mJustification; }
    int GetOffsetX() const { return mOffsetX; }
    int GetOffsetY() const { return mOffsetY; }
    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetLineSpacing() const { return mLineSpacing; }
    int GetPitch() const { return mPitch; }

private:
    // Tells a living drawn-text log where the text's letters landed.
    void NoteDrawnBox(const Graphics& g, const PloxMatrix3& placed) const;

    std::wstring mText;
    Font* mFont = nullptr; // owned by the resource manager
    Color mOwnColor = Color::White;
    Color mInheritedColor = Color::White;
    Color mDrawingColor = Color::White;
    boost::shared_ptr<Image> mImage;
    int mJustification = kLeft;
    int mOffsetX = 512;
    int mOffsetY = 16;
    int mWidth = 1024;
    int mHeight = 32;
    int mLineSpacing = -1;
    int mPitch = 0;
    boost::shared_ptr<TFader> mFader;

    friend class boost::serialization::access;
    template <class Archive> void serialize(Archive& ar, const unsigned int version);
};

} // namespace Plox

// The archive key, declared where every file that stores the class sees it.
BOOST_CLASS_EXPORT_KEY2(Plox::TRenderableString, "Plox::TRenderableString")
