#pragma once

// A recording double for drawing: an image destination that logs every draw
// the drawing context hands it (with its rectangle, clip, matrix and colour),
// and a font with fixed metrics that logs the text it is asked to draw into the
// same log. Draw through an ordinary Plox::Graphics made on the image.
// Header-only: programs that include it link the graphics folder themselves.

#include "framework/base/PloxMatrix3.h"
#include "framework/graphics/Color.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/Image.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/TextDrawTarget.h"

#include <string>
#include <vector>

namespace PloxTest
{

struct DrawRecord
{
    // "FillRect", "DrawRect", "ClearRect", "DrawLine", "Blit", "CopyAtFloat",
    // "CopyTurned", "CopyScaled", "CopyWithMatrix", "CopyFlipped",
    // "CopyScaledFlipped", "Triangles", "Text".
    std::string op;
    // Destination: the rectangle drawn (fills, stretches), or the position in
    // x and y with the source size (blits, matrix draws, text).
    Plox::TRect<float> rect;
    // The clip the draw was made under (for fills: the clipped rectangle).
    Plox::TRect<float> clip;
    Plox::TRect<float> source;
    Plox::Color color;
    int drawMode = 0;
    Plox::PloxMatrix3 matrix;
    Plox::Image* image = nullptr;
    std::wstring text;
    bool flag = false; // fast stretch / bilinear
};

using DrawLog = std::vector<DrawRecord>;

class RecordingImage : public Plox::Image
{
public:
    RecordingImage(DrawLog& log, int width, int height) : mLog(log)
    {
        mWidth = width;
        mHeight = height;
    }

    void FillRect(const Plox::TRect<float>& rect, const Plox::Color& color, int drawMode) override
    {
        Add("FillRect", rect, rect, {}, color, drawMode);
    }
    void DrawRect(const Plox::TRect<float>& rect, const Plox::Color& color, int drawMode) override
    {
        Add("DrawRect", rect, rect, {}, color, drawMode);
    }
    void ClearRect(const Plox::TRect<float>& rect) override { Add("ClearRect", rect, rect, {}, {}, 0); }
    void DrawLine(double x1, double y1, double x2, double y2, const Plox::Color& color, int drawMode) override
    {
        const Plox::TRect<float> r(float(x1), float(y1), float(x2 - x1), float(y2 - y1));
        Add("DrawLine", r, r, {}, color, drawMode);
    }
    void Blit(Plox::Image* source, int x, int y, const Plox::TRect<float>& sourceRect,
              const Plox::Color& color, int drawMode) override
    {
        const Plox::TRect<float> r(float(x), float(y), sourceRect.mWidth, sourceRect.mHeight);
        Add("Blit", r, r, sourceRect, color, drawMode).image = source;
    }
    void CopyAtFloat(Plox::Image* source, float x, float y, const Plox::TRect<float>& sourceRect,
                     const Plox::TRect<float>& clip, const Plox::Color& color, int drawMode) override
    {
        Add("CopyAtFloat", {x, y, sourceRect.mWidth, sourceRect.mHeight}, clip, sourceRect, color, drawMode)
            .image = source;
    }
    void CopyTurned(Plox::Image* source, float x, float y, const Plox::TRect<float>& sourceRect,
                    const Plox::TRect<float>& clip, const Plox::Color& color, int drawMode, double /*angle*/,
                    float /*centerX*/, float /*centerY*/) override
    {
        Add("CopyTurned", {x, y, sourceRect.mWidth, sourceRect.mHeight}, clip, sourceRect, color, drawMode)
            .image = source;
    }
    void CopyScaled(Plox::Image* source, const Plox::TRect<float>& destRect,
                    const Plox::TRect<float>& sourceRect, const Plox::TRect<float>& clip,
                    const Plox::Color& color, int drawMode, bool fast) override
    {
        DrawRecord& r = Add("CopyScaled", destRect, clip, sourceRect, color, drawMode);
        r.image = source;
        r.flag = fast;
    }
    void CopyWithMatrix(Plox::Image* source, float x, float y, const Plox::PloxMatrix3& matrix,
                        const Plox::TRect<float>& clip, const Plox::Color& color, int drawMode,
                        const Plox::TRect<float>& sourceRect, bool bilinear) override
    {
        DrawRecord& r = Add("CopyWithMatrix", {x, y, sourceRect.mWidth, sourceRect.mHeight}, clip, sourceRect,
                            color, drawMode);
        r.image = source;
        r.matrix = matrix;
        r.flag = bilinear;
    }
    void CopyTexturedTriangles(Plox::Image* source, const Plox::TexturedTriangle* /*triangles*/, int count,
                               const Plox::TRect<float>& clip, const Plox::Color& color, int drawMode,
                               float offsetX, float offsetY, bool bilinear) override
    {
        DrawRecord& r = Add("Triangles", {offsetX, offsetY, float(count), 0.0f}, clip, {}, color, drawMode);
        r.image = source;
        r.flag = bilinear;
    }
    void CopyFlipped(Plox::Image* source, int x, int y, const Plox::TRect<float>& sourceRect,
                     const Plox::Color& color, int drawMode) override
    {
        const Plox::TRect<float> r(float(x), float(y), sourceRect.mWidth, sourceRect.mHeight);
        Add("CopyFlipped", r, r, sourceRect, color, drawMode).image = source;
    }
    void CopyScaledFlipped(Plox::Image* source, const Plox::TRect<float>& destRect,
                           const Plox::TRect<float>& sourceRect, const Plox::TRect<float>& clip,
                           const Plox::Color& color, int drawMode) override
    {
        Add("CopyScaledFlipped", destRect, clip, sourceRect, color, drawMode).image = source;
    }

private:
    DrawRecord& Add(const char* op, const Plox::TRect<float>& rect, const Plox::TRect<float>& clip,
                    const Plox::TRect<float>& source, const Plox::Color& color, int drawMode)
    {
        DrawRecord record;
        record.op = op;
        record.rect = rect;
        record.clip = clip;
        record.source = source;
        record.color = color;
        record.drawMode = drawMode;
        mLog.push_back(record);
        return mLog.back();
    }

    DrawLog& mLog;
};

// A font whose every character is charWidth pixels wide; drawing logs a "Text"
// record at the baseline position plus the context's translation.
class RecordingFont : public Plox::Font
{
public:
    RecordingFont(DrawLog* log, int ascent, int height, int charWidth) : mLog(log), mCharWidth(charWidth)
    {
        mAscent = ascent;
        mHeight = height;
    }

    int StringWidth(const std::wstring& text) override { return int(text.size()) * mCharWidth; }
    int CharWidth(wchar_t /*ch*/) override { return mCharWidth; }
    void DrawString(Plox::TextDrawTarget& target, int x, int y, const std::wstring& text,
                    const Plox::Color& color, const Plox::TRect<int>& clip) override
    {
        if (mLog == nullptr || !target.HasDestination())
        {
            return;
        }
        DrawRecord record;
        record.op = "Text";
        record.rect = Plox::TRect<float>(float(x) + target.GetOffsetX(), float(y) + target.GetOffsetY(),
                                         float(StringWidth(text)), float(mHeight));
        record.clip =
            Plox::TRect<float>(float(clip.mX), float(clip.mY), float(clip.mWidth), float(clip.mHeight));
        record.color = color;
        record.text = text;
        mLog->push_back(record);
    }
    Plox::Font* Duplicate() const override { return new RecordingFont(*this); }

private:
    RecordingFont(const RecordingFont& other) = default;

    DrawLog* mLog;
    int mCharWidth;
};

} // namespace PloxTest
