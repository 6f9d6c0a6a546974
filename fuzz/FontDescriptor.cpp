// Loads arbitrary bytes as an image-font descriptor and as a strip metrics file, then
// measures and lays out text with the fonts they give at a few sizes.
#include "framework/graphics/FontData.h"
#include "framework/graphics/FontHost.h"
#include "framework/graphics/ImageFont.h"
#include "framework/graphics/MemoryImage.h"
#include "framework/graphics/TextDrawTarget.h"
#include "fuzz/FuzzInput.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{

Plox::MemoryImage& GlyphImage()
{
    // Built on the first call and never deleted, so fonts and handles may point at it until the
    // process ends.
    static Plox::MemoryImage* image = []
    {
        auto* made = new Plox::MemoryImage;
        std::vector<std::uint32_t> pixels(64 * 32);
        // The mask keeps only the top and bottom byte of each product, which gives varied but
        // repeatable pixels: index 1 gives 0x9E3779B1, stored as 0x9E0000B1.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = (i * 2654435761u) & 0xFF0000FF;
        made->SetBits(pixels.data(), 64, 32, false);
        return made;
    }();
    return *image;
}

// Every layer image is the one small picture; errors are dropped.
class FuzzFontHost : public Plox::FontHost
{
public:
    Plox::SharedImageHandle GetSharedImage(const std::string& path, const std::string&, bool* isNew) override
    {
        if (isNew != nullptr)
            *isNew = false;
        Plox::SharedImageHandle handle;
        // A path containing "missing" gets an empty handle, so the input itself can choose a
        // failed image load.
        if (path.find("missing") == std::string::npos)
            handle = static_cast<Plox::Image*>(&GlyphImage());
        return handle;
    }
    void ShowFatalError(const std::string&) override {}
};

// Checks every glyph draw against its image instead of drawing it.
class CheckingTarget : public Plox::TextDrawTarget
{
public:
    float GetOffsetX() const override { return 0; }
    float GetOffsetY() const override { return 0; }
    Plox::TRect<float> GetClipArea() const override { return {0, 0, 1024, 768}; }
    bool HasDestination() const override { return true; }
    const Plox::Color& GetColor() const override { return mColor; }
    // The setters store their values so that code which saves, changes and restores the state
    // reads back what it set.
    void SetColor(const Plox::Color& color) override { mColor = color; }
    int GetDrawMode() const override { return mMode; }
    void SetDrawMode(int mode) override { mMode = mode; }
    bool GetTintImages() const override { return mTint; }
    void SetTintImages(bool tint) override { mTint = tint; }
    bool GetColourEscapes() const override { return false; }
    Plox::Font* GetFont() const override { return nullptr; }
    void DrawString(const std::wstring&, int, int) override {}
    void PaintArgbBitmap(const std::uint32_t*, int, int, int, int) override {}
    void DrawImageRegion(Plox::Image* image, int, int, const Plox::TRect<int>& source) override
    {
        // The sums are widened to 64 bits because a huge offset plus a width could overflow int
        // and slip past the test. On the 64 by 32 image, x 60 with width 4 passes, while width 5
        // reaches 65 and traps, which the fuzzer reports as a crash.
        if (source.mX < 0 || source.mY < 0 || std::int64_t(source.mX) + source.mWidth > image->GetWidth() ||
            std::int64_t(source.mY) + source.mHeight > image->GetHeight())
            __builtin_trap();
    }

private:
    Plox::Color mColor;
    int mMode = 0;
    bool mTint = false;
};

void Exercise(Plox::ImageFont& font)
{
    CheckingTarget target;
    const std::wstring text = L"AVA Wy\u00e9 .,\u20ac";
    // The list is filled before the loop runs, so its first entry is the size the font had on
    // entry, not one set by a later pass.
    for (int size : {font.GetPointSize(), 12, 24})
    {
        font.SetPointSize(size);
        font.StringWidth(text);
        std::vector<Plox::TRect<int>> rects;
        int width = 0;
        font.DrawStringLayered(target, 5, 20, text, Plox::Color(200, 100, 50, 255), {}, &rects, &width);
    }
    // The tag and scale change only after the font has been used at three sizes, so the next
    // measurement runs on a font with earlier state behind it.
    font.AddTag("bold");
    font.SetScale(0.5);
    font.StringWidth(text);
    // The copy is taken with the tag, scale and last size already set, and draws through the same
    // checking target.
    std::unique_ptr<Plox::Font> copy(font.Duplicate());
    copy->DrawString(target, 0, 0, text, Plox::Color::White, {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteFuzzInput(data, size, ".txt");
    if (path.empty())
        return 0;
    // Declared outside the block so that it outlives the font holding its address.
    FuzzFontHost host;
    {
        Plox::ImageFont font(&host, path);
        Exercise(font);
    }
    {
        // The same file is read again, now with the picture given directly instead of through a
        // host.
        Plox::ImageFont strip(&GlyphImage(), path);
        Exercise(strip);
    }
    return 0;
}
