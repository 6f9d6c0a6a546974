#pragma once

#include "framework/graphics/Color.h"
#include "framework/widgets/Widget.h"

#include <memory>
#include <string>

namespace Plox
{

class Font;

// A line of text with a colour and an alignment in the widget's rectangle.
// Draws nothing until it has a font.
class LabelWidget : public Widget
{
public:
    enum HorizontalJustify : int
    {
        kAlignLeft = 0,
        kAlignRight = 1,
        kAlignCentre = 2,
    };
    enum VerticalJustify : int
    {
        kBaselineAtFontHeight = 0,   // baseline at the font height
        kBaselineAtWidgetHeight = 1, // baseline at the widget height
        kBaselineCentred = 2,        // font height / 2 + widget height / 2
    };

    explicit LabelWidget(const std::wstring& text);
    ~LabelWidget() override;

    // Keeps a duplicate of the font (null drops it).
    virtual void SetFont(const Font* font);
    virtual void SetColor(const Color& color);
    virtual void SetJustification(int horizontal, int vertical);

    void Paint(Graphics* g) override;

    void SetText(const std::wstring& text) { mText = text; }
    const std::wstring& GetText() const { return mText; }
    Font* GetFont() const { return mFont.get(); }
    const Color& GetColor() const { return mColor; }
    int GetHorizontalJustify() const { return mHorizontalJustify; }
    int GetVerticalJustify() const { return mVerticalJustify; }

private:
    std::wstring mText;
    std::unique_ptr<Font> mFont;
    Color mColor{255, 255, 255};
    int mHorizontalJustify = kAlignCentre;
    int mVerticalJustify = kBaselineCentred;
};

} // namespace Plox
