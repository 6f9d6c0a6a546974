/*
 * Lays text out once into an off-screen image and afterwards draws that image under a matrix.
 * AssignText converts and measures the text, and Rebuild then makes an image of the measured size,
 * so measuring has to come first. The two offsets matter only to Draw, which shifts the centred
 * picture by them. Colour is applied while drawing, so a change of colour needs no new image.
 */
#include "framework/scene/TRenderableString.h"

#include "framework/base/Log.h"
#include "framework/base/StringHelpers.h"
#include "framework/graphics/ColourCodedText.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/DrawnTextLog.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Graphics.h"
#include "framework/graphics/ImageHost.h"
#include "framework/scene/TFader.h"
#include "framework/scene/TextLimits.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Plox
{

TRenderableString::TRenderableString(const std::wstring& text, Font* font, bool renderNow) : mFont(font)
{
    AssignText(text);
    if (renderNow)
        Rebuild();
}

// The image can stay shared because Rebuild replaces it rather than repainting it, so rebuilding
// one copy leaves the other's picture alone. Draw and Rebuild write colour, image and size into
// the fader, so each copy needs its own.
TRenderableString* TRenderableString::Clone() const
{
    TRenderableString* copy = new TRenderableString(*this);
    if (mFader)
        copy->mFader.reset(mFader->Clone());
    return copy;
}

void TRenderableString::AssignText(const std::wstring& text)
{
    mText = text;
    UnescapeNewlines(mText);
    // With a pitch the text is a single row of cells that never wraps, so one font height is
    // enough.
    if (mPitch >= 1)
        mHeight = mFont != nullptr ? mFont->GetHeight() : 0;
    else
        mHeight = MeasureWrappedTextHeight(mFont, mWidth, mText, mLineSpacing);
    // Half the height down puts the top edge of the centred picture at the origin: a height of 32
    // gives 16. An offset set earlier by SetOffset or ComputeAlignOffset is lost here.
    mOffsetY = mHeight / 2;
}

void TRenderableString::SetText(const std::wstring& text)
{
    AssignText(text);
    Rebuild();
}

void TRenderableString::SetWidth(int width, bool renderNow)
{
    mWidth = width;
    mOffsetX = width / 2;
    AssignText(mText);
    if (renderNow)
        Rebuild();
}

// Without renderNow the old height stays, and Rebuild does not measure, so AssignText or SetText
// must run before the new spacing is rendered. The same holds for SetPitch.
void TRenderableString::SetLineSpacing(int spacing, bool renderNow)
{
    mLineSpacing = spacing;
    if (renderNow)
    {
        AssignText(mText);
        Rebuild();
    }
}

void TRenderableString::SetPitch(int pitch, bool renderNow)
{
    mPitch = pitch;
    if (renderNow)
    {
        AssignText(mText);
        Rebuild();
    }
}

// The offset moves the centred picture so that its middle, right edge or left edge lies at the
// origin. A width of 200 gives 0, -100 or 100.
void TRenderableString::SetJustification(int justification)
{
    switch (justification)
    {
    case kCentred:
        mOffsetX = 0;
        break;
    case kRight:
        mOffsetX = mWidth / -2;
        break;
    case kLeft:
        mOffsetX = mWidth / 2;
        break;
    default:
        break;
    }
}

void TRenderableString::SetJustificationAndRebuild(int justification, bool renderNow)
{
    mJustification = justification;
    SetJustification(justification);
    if (renderNow)
        Rebuild();
}

void TRenderableString::SetOffset(int x, int y)
{
    mOffsetX = x;
    mOffsetY = y;
}

int TRenderableString::ComputeAlignOffset(int code, int /*unused*/)
{
    switch (code)
    {
    case 0:
        mOffsetY = 0;
        break;
    case 1:
        mOffsetY = -mHeight / 2;
        break;
    case 2:
        mOffsetY = mHeight / 2;
        break;
    default:
        break;
    }
    return mOffsetY;
}

void TRenderableString::SetColor(const Color& color)
{
    mInheritedColor = color;
    mDrawingColor = MultiplyColors(mOwnColor, mInheritedColor);
}

void TRenderableString::SetOwnColor(const Color& color)
{
    mOwnColor = color;
    mDrawingColor = MultiplyColors(mOwnColor, mInheritedColor);
}

void TRenderableString::SetColorAndRebuild(int r, int g, int b, int a, bool renderNow)
{
    SetOwnColor(Color(r, g, b, a));
    if (renderNow)
        Rebuild();
}

boost::shared_ptr<TFader> TRenderableString::GetFader()
{
    if (!mFader)
        mFader.reset(new TFader(mImage.get()));
    return mFader;
}

bool TRenderableString::Rebuild()
{
    if (mFont == nullptr)
        return false;
    // A size of 0 or less makes an empty image, which draws nothing; so does a size no screen
    // could show (a hostile file's text), with a log line.
    std::unique_ptr<DDImage> made = GetImageHost().CreateImage();
    const bool tooLarge = !TextPictureFits(mWidth, mHeight);
    if (tooLarge)
        WriteLog("Obraz tekstu %d x %d za duży - nie rysuję go", mWidth, mHeight);
    else if (mWidth > 0 && mHeight > 0)
        made->Create(mWidth, mHeight);
    // The old image may be freed here, which is why the fader is given the new pointer below.
    mImage.reset(made.release());
    if (!tooLarge)
    {
        Graphics g(mImage.get());
        g.SetFont(mFont);
        g.SetColor(Color::White);
        g.SetTintImages(true);
        const int baseline = mFont->GetAscent() - mFont->GetTopPadding();
        if (mPitch < 1)
        {
            PaintTextWrapped(g, mText, 0, baseline, mWidth, mLineSpacing, mJustification);
        }
        else
        {
            const int count = int(mText.size());
            // Left edge of the row of cells. Four characters at pitch 20 in a width of 200 start
            // at 100 - 40 = 60 when centred and at 200 - 80 = 120 when right-justified.
            int base = 0;
            if (mJustification == kCentred)
                base = mWidth / 2 - (mPitch * count) / 2;
            else if (mJustification == kRight)
                base = mWidth - mPitch * count;
            for (int i = 0; i < count; ++i)
            {
                const std::wstring one(1, mText[size_t(i)]);
                const int w = mFont->CharWidth(mText[size_t(i)]);
                // Centres each character in its own cell: at pitch 20, the third character, 8
                // wide, with base 60 is drawn at 40 + 10 - 4 + 60 = 106.
                g.DrawString(one, mPitch * i + mPitch / 2 - w / 2 + base, baseline);
            }
        }
    }
    if (mFader)
    {
        mFader->SetImage(mImage.get());
        mFader->SetSize(mImage->GetWidth(), mImage->GetHeight());
    }
    return true;
}

void TRenderableString::NoteDrawnBox(const Graphics& g, const PloxMatrix3& placed) const
{
    // The picture is drawn centred on the placement; the box takes in its inked corners.
    const TRect<int> ink = DrawnTextLog::InkedBox(*mImage);
    if (ink.mWidth <= 0)
        return;
    // Moves the ink from image coordinates to ones measured from the picture's centre: in an image
    // 100 wide, ink starting at 10 has its left edge at -40.
    const float left = float(ink.mX) - float(mImage->GetWidth()) / 2;
    const float top = float(ink.mY) - float(mImage->GetHeight()) / 2;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const auto& [u, v] : {std::pair{left, top}, std::pair{left + float(ink.mWidth), top},
                               std::pair{left, top + float(ink.mHeight)},
                               std::pair{left + float(ink.mWidth), top + float(ink.mHeight)}})
    {
        const PloxVector2 corner = placed.TransformPoint(u, v);
        minX = std::min(minX, corner.x);
        minY = std::min(minY, corner.y);
        maxX = std::max(maxX, corner.x);
        maxY = std::max(maxY, corner.y);
    }
    // Both edges are rounded before subtracting, so the box ends on the rounded far edge: 10.4 to
    // 20.6 gives x 10 and width 11.
    const int x = int(std::lround(minX));
    const int y = int(std::lround(minY));
    g.NoteDrawnText(mText, TRect<int>(x, y, int(std::lround(maxX)) - x, int(std::lround(maxY)) - y));
}

void TRenderableString::Draw(Graphics* g, const PloxMatrix3& matrix)
{
    if (mText.empty())
        return;
    const Color savedColor = g->GetColor();
    const bool savedTint = g->GetTintImages();
    g->SetColor(mDrawingColor);
    g->SetTintImages(true);
    PloxMatrix3 offset;
    PloxMatrix3::MakeTranslation(offset, float(mOffsetX), float(mOffsetY));
    // The offset stands on the right, so it is applied before the matrix and is scaled and rotated
    // with it: under a scale of 2, an offset of 512 moves the picture by 1024.
    const PloxMatrix3 placed = matrix * offset;
    if (mFader)
    {
        mFader->SetColor(mDrawingColor);
        mFader->Draw(g, placed);
    }
    else if (mImage)
    {
        g->PaintImageWithMatrix(mImage.get(), placed, 0.0f, 0.0f);
    }
    if (mImage && mDrawingColor.mAlpha != 0 && DrawnTextLog::IsActive())
        NoteDrawnBox(*g, placed);
    g->SetColor(savedColor);
    g->SetTintImages(savedTint);
}

} // namespace Plox
