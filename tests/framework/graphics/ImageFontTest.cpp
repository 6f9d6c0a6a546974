/*
 * Runs image fonts from descriptor text to drawn pixels: layer choice, metrics, kerning, scaling,
 * colours, copying and failure. Each test writes a descriptor into a temporary folder, builds a
 * font on a recording host and compares widths, rectangles and recorded draws with values worked
 * out by hand. Changing size, scale or tags only marks a font for rebuilding; its layers and
 * metrics follow at the next measuring, drawing or Prepare call, so tests that look at the layers
 * trigger one first. Fonts built on the host take its address and therefore live inside the test
 * body, shorter than the fixture.
 */
#include "framework/graphics/ImageFont.h"

#include "ImageFontFixtures.h"
#include "framework/graphics/FontData.h"

#include <gtest/gtest.h>

namespace
{

using Plox::ImageFont;
using Plox::TRect;
using PloxTest::PaintingTextTarget;
using PloxTest::RecordingFontHost;
using PloxTest::RecordingTextTarget;

class ImageFontTest : public ::testing::Test
{
protected:
    // Writes the glyph picture and a descriptor into the temporary folder.
    std::string WriteFont(const std::string& descriptor, const std::string& name = "font.txt")
    {
        // Descriptors name the picture without a folder, so it has to lie beside them and exist
        // before the font is built.
        PloxTest::WriteGlyphPng(dir, "glyphs.png");
        return dir.Write(name, descriptor);
    }
    std::unique_ptr<ImageFont> LoadFont(const std::string& descriptor)
    {
        auto font = std::make_unique<ImageFont>(&host, WriteFont(descriptor));
        EXPECT_TRUE(font->GetFontData()->IsInitialized());
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(host.errors.empty()) << host.errors.front();
        return font;
    }

    PloxTest::TempDir dir;
    RecordingFontHost host;
};

TEST_F(ImageFontTest, TwoLayersDrawAvaSortedByOrderWithKerning)
{
    auto font = LoadFont(PloxTest::kTwoLayerDescriptor);
    EXPECT_EQ(font->GetPointSize(), 16);
    EXPECT_EQ(font->GetBasePointSize(), 16);
    ASSERT_EQ(font->GetActiveLayers().size(), 2u);
    EXPECT_FALSE(font->GetActiveLayers()[0].OwnsImage()) << "at its own size a layer borrows its picture";
    EXPECT_EQ(font->GetAscent(), 13);
    EXPECT_EQ(font->GetHeight(), 16) << "the default height of the image map";

    // A 10, then V 11 kerned -2 after A, then A 10 kerned -1 after V.
    EXPECT_EQ(font->StringWidth(L"AVA"), 28);
    EXPECT_EQ(font->CharWidth(L'V'), 11);

    Plox::MemoryImage canvas;
    canvas.SetBits(nullptr, 48, 24, false);
    PaintingTextTarget target(canvas);
    // A colour that no layer produces, so the check at the end shows that it was really put back.
    target.pen = Plox::Color(10, 20, 30, 255);
    target.drawMode = 0;
    std::vector<TRect<int>> rects;
    int width = -1;
    font->DrawStringLayered(target, 6, 17, L"AVA", Plox::Color(230, 40, 40, 255), TRect<int>(), &rects,
                            &width);
    EXPECT_EQ(width, 28);
    // The pen goes 6, then 6 + 10 - 2 = 14, then 14 + 11 - 1 = 24. The top is the baseline less
    // the ascent, 17 - 13 = 4. Each position appears twice, once per layer.
    const std::vector<TRect<int>> expected = {{6, 4, 12, 16},  {6, 4, 12, 16},  {14, 4, 12, 16},
                                              {14, 4, 12, 16}, {24, 4, 12, 16}, {24, 4, 12, 16}};
    EXPECT_EQ(rects, expected) << "per character, outline then fill";

    // Every outline glyph is drawn before any fill glyph, from the layers' own cells.
    ASSERT_EQ(target.regions.size(), 6u);
    // Source columns of A, V, A in the picture. Outline cells sit in the row at y 16, fill cells
    // in the row at y 0.
    const int cellX[] = {0, 12, 0};
    for (int i = 0; i < 3; ++i)
    {
        // The draws are grouped by layer while the rectangles are grouped by character, so draw i
        // of the outline pairs with rectangle 2 * i.
        const auto& outline = target.regions[std::size_t(i)];
        const auto& fill = target.regions[std::size_t(i + 3)];
        EXPECT_EQ(outline.x, rects[std::size_t(2 * i)].mX);
        EXPECT_EQ(outline.source, TRect<int>(cellX[i], 16, 12, 16));
        EXPECT_EQ(outline.color, Plox::Color(0, 0, 0, 255));
        EXPECT_EQ(fill.source, TRect<int>(cellX[i], 0, 12, 16));
        EXPECT_EQ(fill.color, Plox::Color(230, 40, 40, 255));
        EXPECT_TRUE(fill.tint);
    }
    EXPECT_EQ(target.pen, Plox::Color(10, 20, 30, 255)) << "the context's colour comes back";
    EXPECT_FALSE(target.tint) << "and so does its tint flag";

    // In the picture: the red fill over a black outline, and nothing outside the glyphs.
    PloxTest::WriteSample(canvas, "imagefont-ava.png");
    // Cell pixel (6, 2) lies on the stroke of A in both rows. The opaque fill comes second and
    // hides the black, leaving 230, 40, 40 as E6 28 28.
    const std::uint32_t apex = PloxTest::PixelAt(canvas, 6 + 6, 4 + 2);
    EXPECT_EQ(apex, 0xFFE62828u) << std::hex << apex;
    EXPECT_EQ(PloxTest::PixelAt(canvas, 6 + 6, 4 + 0), 0xFF000000u) << "outline above the apex";
    for (int y = 0; y < canvas.GetHeight(); ++y)
    {
        for (int x = 0; x < canvas.GetWidth(); ++x)
        {
            // The last glyph starts at 24 and is 12 wide, so the drawing ends at 36 = 6 + 30;
            // downwards it covers 4 to 19.
            if (x < 6 || x >= 6 + 30 || y < 4 || y >= 20)
            {
                ASSERT_EQ(PloxTest::PixelAt(canvas, x, y), 0u) << x << "," << y;
            }
        }
    }
}

TEST_F(ImageFontTest, PointSize24OverLayers16ScalesByOneAndAHalf)
{
    auto font = LoadFont(PloxTest::kTwoLayerDescriptor);
    font->SetPointSize(24);
    EXPECT_EQ(font->GetAscent(), 13) << "getters report the old metrics until the font is used";
    // Each value is scaled by 1.5 and cut towards zero before adding: V is 16.5, so 16, its
    // kerning -3; the last A is 15 with -1.5, so -1. That makes 15 + 13 + 14 = 42. Scaling the
    // finished width of 28 would give the same total here, but not the same glyph positions.
    EXPECT_EQ(font->StringWidth(L"AVA"), 15 + (16 - 3) + (15 - 1));
    EXPECT_EQ(font->GetAscent(), 19);
    EXPECT_EQ(font->GetHeight(), 24);

    ASSERT_EQ(font->GetActiveLayers().size(), 2u);
    const Plox::ActiveFontLayer& outline = font->GetActiveLayers()[0];
    ASSERT_TRUE(outline.OwnsImage());
    // The scaled strip holds just this layer's two glyphs side by side, 2 * 18 wide and 24 high,
    // so the character rectangles start at 0 and no longer at the picture's row 16.
    EXPECT_EQ(outline.mImage->GetWidth(), 36);
    EXPECT_EQ(outline.mImage->GetHeight(), 24);
    EXPECT_EQ(outline.GetCharRect(L'A'), TRect<int>(0, 0, 18, 24));
    EXPECT_EQ(outline.GetCharRect(L'V'), TRect<int>(18, 0, 18, 24));
    // The recording host makes every new image a StretchingImage, so the cast succeeds only for a
    // strip the font had built through it.
    const auto* stretched = dynamic_cast<const PloxTest::StretchingImage*>(outline.mImage);
    ASSERT_NE(stretched, nullptr);
    ASSERT_EQ(stretched->stretches.size(), 2u);
    EXPECT_EQ(stretched->stretches[1].dest, TRect<float>(18, 0, 18, 24));
    EXPECT_EQ(stretched->stretches[1].source, TRect<float>(12, 16, 12, 16));
    // The scaled glyphs are drawn, not blank.
    auto& glyphs = const_cast<PloxTest::StretchingImage&>(*stretched);
    const std::uint32_t* glyphBits = glyphs.GetBits();
    ASSERT_NE(glyphBits, nullptr);
    int visible = 0;
    // Counts pixels with any alpha, since the outline glyphs are meant to be seen by their
    // coverage whatever their colour.
    for (int i = 0; i < glyphs.GetWidth() * glyphs.GetHeight(); ++i)
    {
        visible += (glyphBits[i] >> 24) != 0 ? 1 : 0;
    }
    EXPECT_GT(visible, 0);

    Plox::MemoryImage canvas;
    canvas.SetBits(nullptr, 64, 32, false);
    PaintingTextTarget target(canvas);
    std::vector<TRect<int>> rects;
    int width = 0;
    font->DrawStringLayered(target, 4, 25, L"AVA", Plox::Color(40, 160, 230, 255), TRect<int>(), &rects,
                            &width);
    EXPECT_EQ(width, 42);
    ASSERT_EQ(rects.size(), 6u);
    // The ascent 19.5 was cut to 19, so the top lands at 25 - 19 = 6.
    EXPECT_EQ(rects[0], TRect<int>(4, 25 - 19, 18, 24));
    EXPECT_EQ(rects[2].mX, 4 + 15 - 3);
    EXPECT_EQ(rects[4].mX, 4 + 15 - 3 + 16 - 1);
    PloxTest::WriteSample(canvas, "imagefont-ava-24.png");

    // Scale multiplies on top of the point size; back at 16 and scale 1 the layers borrow again.
    font->SetScale(2.0);
    // The factors multiply: 24 / 16 * 2 = 3, and 10 * 3 = 30.
    EXPECT_EQ(font->CharWidth(L'A'), 30);
    font->SetPointSize(16);
    font->SetScale(1.0);
    EXPECT_EQ(font->CharWidth(L'A'), 10);
    EXPECT_FALSE(font->GetActiveLayers()[0].OwnsImage());
}

TEST_F(ImageFontTest, GlyphRectanglesStayInsideTheScaledStrip)
{
    auto font = LoadFont(PloxTest::kTwoLayerDescriptor);
    // Scales at which every glyph's width rounds to nothing while its height
    // does not, and ordinary ones.
    for (const double scale : {0.07, 0.0625, 0.05, 0.5, 1.5})
    {
        SCOPED_TRACE(scale);
        font->SetScale(scale);
        font->Prepare();
        // The font itself and a copy of it (whose strips are copies too).
        std::unique_ptr<Plox::Font> copy(font->Duplicate());
        auto& copied = static_cast<ImageFont&>(*copy);
        // These point into the two fonts' own layer lists, so neither font may be rebuilt or
        // destroyed while they are in use.
        std::vector<const Plox::ActiveFontLayer*> layers;
        for (const ImageFont* each : {font.get(), &copied})
            for (const auto& active : each->GetActiveLayers())
                layers.push_back(&active);
        ASSERT_EQ(layers.size(), 4u);
        for (const Plox::ActiveFontLayer* layer : layers)
        {
            const Plox::ActiveFontLayer& active = *layer;
            // A layer without an image counts as an empty strip, so its glyph rectangles have to
            // be empty as well.
            const TRect<int> strip = active.mImage != nullptr ? TRect<int>(0, 0, active.mImage->GetWidth(),
                                                                           active.mImage->GetHeight())
                                                              : TRect<int>();
            for (const auto& [ch, rect] : active.mCharRects)
            {
                // Cutting a rectangle to the strip leaves it unchanged only if it was already
                // inside.
                EXPECT_EQ(rect.Intersection(strip), rect) << "glyph " << char(ch);
            }
        }
    }
}

TEST_F(ImageFontTest, TagsAndPointRangesPickTheLayers)
{
    // Small and Glow are made from Fill, which has no range or tag rule, so each differs from it
    // by the one rule added here.
    auto font = LoadFont(std::string(PloxTest::kTwoLayerDescriptor) + R"(
CreateLayerFrom Small Fill;
LayerPointRange Small 10 20;
CreateLayerFrom Glow Fill;
LayerRequireTags Glow ('Glow');
)");
    // Prepares first, because a changed size or tag shows in the active layers only after a
    // rebuild. It then names each active layer by comparing descriptor pointers, which keeps the
    // order of the active list.
    auto layerNames = [&]
    {
        font->Prepare();
        std::vector<std::string> names;
        for (const auto& active : font->GetActiveLayers())
        {
            for (const char* name : {"OUTLINE", "FILL", "SMALL", "GLOW"})
                if (font->GetFontData()->FindLayer(name) == active.mBaseFontLayer)
                    names.push_back(name);
        }
        return names;
    };
    using Names = std::vector<std::string>;
    const struct
    {
        int pointSize;
        // Both ends of a range count: Small is there at 10 and 20 but not at 9 or 21. Outline
        // starts at 8, so 7 leaves Fill alone.
        Names layers;
    } sizes[] = {{9, {"OUTLINE", "FILL"}},
                 {10, {"OUTLINE", "FILL", "SMALL"}},
                 {20, {"OUTLINE", "FILL", "SMALL"}},
                 {21, {"OUTLINE", "FILL"}},
                 {7, {"FILL"}}};
    for (const auto& c : sizes)
    {
        font->SetPointSize(c.pointSize);
        EXPECT_EQ(layerNames(), c.layers) << "point size " << c.pointSize;
    }
    font->SetPointSize(16);
    // The result tells whether the tag set changed, so a repeated add or remove returns false.
    EXPECT_TRUE(font->AddTag("gLoW"));
    EXPECT_TRUE(font->HasTag("GLOW"));
    EXPECT_FALSE(font->AddTag("Glow")) << "present in another case";
    EXPECT_EQ(layerNames(), (Names{"OUTLINE", "FILL", "SMALL", "GLOW"}));
    EXPECT_TRUE(font->AddTag("Flat"));
    // Flat is excluded by Outline only. Fill was created before that rule, and Small and Glow
    // descend from Fill.
    EXPECT_EQ(layerNames(), (Names{"FILL", "SMALL", "GLOW"}));
    EXPECT_TRUE(font->RemoveTag("glow"));
    EXPECT_FALSE(font->RemoveTag("glow"));
    EXPECT_EQ(layerNames(), (Names{"FILL", "SMALL"}));
}

TEST_F(ImageFontTest, AdvancesKerningAndUndefinedCharacters)
{
    auto font = LoadFont(std::string(PloxTest::kTwoLayerDescriptor) + R"(
LayerSetKerningPairs Fill ('AA') (-100);
LayerSetKerningPairs Outline ('AA') (-100);
CreateLayerFrom Empty Fill;
)");
    // A character no layer defines advances 0; the pen never moves back.
    EXPECT_EQ(font->StringWidth(L"x"), 0);
    // Kerning would make the first step 10 - 100 = -90; it is held at 0, and the last A adds its
    // full 10.
    EXPECT_EQ(font->StringWidth(L"AA"), 10);
    // The second argument is the character before: V after A uses the pair AV, 11 - 2 = 9. Passing
    // 0 means there is none.
    EXPECT_EQ(font->CharAdvanceKerned(L'V', L'A'), 9);
    EXPECT_EQ(font->CharAdvanceKerned(L'V', 0), 11) << "the first character gets no kerning";

    RecordingTextTarget target;
    std::vector<TRect<int>> rects;
    int width = 0;
    font->DrawStringLayered(target, 0, 20, L"AxA", Plox::Color::White, TRect<int>(), &rects, &width);
    // The x in between breaks up the pair AA, so its kerning of -100 does not apply and both
    // letters count in full.
    EXPECT_EQ(width, 20);
    ASSERT_EQ(rects.size(), 9u) << "three layers for each character; the empty layer takes places too";
    // Three layers per character put x at places 3 to 5. It sits at the pen, 10, and at 20 - 13 =
    // 7, with no size.
    EXPECT_EQ(rects[3], TRect<int>(10, 7, 0, 0)) << "x draws from an empty rectangle";
    EXPECT_EQ(rects[6].mX, 10);

    // The last character of a drawn string gets no kerning: A alone advances its width.
    font->DrawStringLayered(target, 0, 20, L"VA", Plox::Color::White, TRect<int>(), &rects, &width);
    EXPECT_EQ(width, 11 - 1 + 10);
}

TEST_F(ImageFontTest, LayerColoursOffsetsAndDrawModes)
{
    auto font = LoadFont(R"(
CreateLayer Glyphs;
LayerSetImage Glyphs "glyphs.png";
LayerSetImageMap Glyphs ('A') ((0 0 12 16));
LayerSetCharWidths Glyphs ('A') (10);
LayerSetCharOffsets Glyphs ('A') ((2 -3));
LayerSetCharOrders Glyphs ('A') (-5);
LayerSetOffset Glyphs (1 1);
LayerSetAscent Glyphs 12;
LayerSetColorMult Glyphs (0.5 1 1 1);
LayerSetColorAdd Glyphs 0x10000040;
LayerSetDrawMode Glyphs 1;
LayerSetSpacing Glyphs 3;
)");
    RecordingTextTarget target;
    // Differs from the layer's mode 1, so both the switch and the return can be seen.
    target.drawMode = 0;
    std::vector<TRect<int>> rects;
    int width = 0;
    font->DrawStringLayered(target, 100, 50, L"AA", Plox::Color(200, 100, 250, 128), TRect<int>(), &rects,
                            &width);
    // The character offset of 2 and the layer offset of 1 move the glyph but not the pen, so
    // neither shows up in the width.
    EXPECT_EQ(width, 10 + 3 + 10) << "spacing between characters, not after the last";
    ASSERT_EQ(target.regions.size(), 2u);
    EXPECT_EQ(target.regions[0].x, 100 + 2 + 1);
    // Baseline 50, down 1 for the layer offset, up 3 for the character offset and up 12 for the
    // ascent: 36.
    EXPECT_EQ(target.regions[0].y, 50 + 1 - 3 - 12);
    EXPECT_EQ(target.regions[0].drawMode, 1);
    // 200 x 127 / 255 = 99, plus 0; 250 + 64 is held to 255; alpha 128 + 16.
    EXPECT_EQ(target.regions[0].color, Plox::Color(99, 100, 255, 144));
    EXPECT_EQ(target.drawMode, 0) << "the context's draw mode comes back";
}

TEST_F(ImageFontTest, ThePoolBoundsOneStringAt4096GlyphDraws)
{
    auto font = LoadFont(PloxTest::kTwoLayerDescriptor);
    RecordingTextTarget target;
    std::vector<TRect<int>> rects;
    int width = 0;
    font->DrawStringLayered(target, 0, 20, std::wstring(3000, L'V'), Plox::Color::White, TRect<int>(), &rects,
                            &width);
    // Two layers use two draws per character, so 4096 draws end the string after 2048 of its 3000
    // characters. The width covers just those, and VV has no kerning pair.
    EXPECT_EQ(rects.size(), 4096u);
    EXPECT_EQ(target.regions.size(), 4096u);
    EXPECT_EQ(width, 2048 * 11);
}

TEST_F(ImageFontTest, CopiesShareTheDescriptorAndCopyOwnedImages)
{
    auto font = LoadFont(PloxTest::kTwoLayerDescriptor);
    Plox::FontData* data = font->GetFontData();
    font->SetPointSize(24);
    font->AddTag("flat");
    // The layers must be up to date before copying, since only a prepared font hands them on. The
    // size 24 gives the font a strip of its own, and the tag leaves one layer, hence one image
    // copy below.
    font->Prepare();
    font->SetName("Title");
    std::unique_ptr<Plox::Font> copy(font->Duplicate());
    auto* imageCopy = dynamic_cast<ImageFont*>(copy.get());
    ASSERT_NE(imageCopy, nullptr);
    EXPECT_EQ(imageCopy->GetFontData(), data);
    EXPECT_EQ(data->GetRefCount(), 2);
    EXPECT_TRUE(copy->GetName().empty());
    EXPECT_TRUE(imageCopy->HasTag("FLAT"));
    ASSERT_EQ(imageCopy->GetActiveLayers().size(), 1u);
    EXPECT_EQ(host.copies, 1);
    // Each font has its own strip, so the copy can go on drawing after the first font is
    // destroyed.
    EXPECT_NE(imageCopy->GetActiveLayers()[0].mImage, font->GetActiveLayers()[0].mImage);
    EXPECT_EQ(copy->StringWidth(L"AVA"), font->StringWidth(L"AVA"));
    font.reset();
    // The raw pointer is still valid here because the copy holds the last reference.
    EXPECT_EQ(data->GetRefCount(), 1) << "the descriptor lives on with the copy";
    EXPECT_EQ(copy->GetAscent(), 19);

    // A font whose size changed since it was prepared copies no layers; it builds its own.
    imageCopy->SetPointSize(16);
    ImageFont unprepared(*imageCopy);
    EXPECT_TRUE(unprepared.GetActiveLayers().empty());
    EXPECT_EQ(unprepared.StringWidth(L"A"), 10);
}

TEST_F(ImageFontTest, AFontWhoseDescriptorFailedMeasuresAndDrawsNothing)
{
    ImageFont font(&host, dir.File("missing.txt"));
    EXPECT_FALSE(font.GetFontData()->IsInitialized());
    EXPECT_TRUE(host.errors.empty()) << "a missing file shows no error";
    EXPECT_EQ(font.GetHeight(), 0);
    EXPECT_EQ(font.StringWidth(L"AVA"), 0);
    RecordingTextTarget target;
    // The list and the width start with junk, so the checks prove that a failed font resets both
    // and does not just leave them.
    std::vector<TRect<int>> rects{{1, 2, 3, 4}};
    int width = -1;
    font.DrawStringLayered(target, 0, 0, L"AVA", Plox::Color::White, TRect<int>(), &rects, &width);
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(rects.empty());
    EXPECT_TRUE(target.regions.empty());
}

TEST_F(ImageFontTest, DefinesReadBackAsText)
{
    auto font = LoadFont(std::string(PloxTest::kTwoLayerDescriptor) + "Define Title 'Big';\n");
    // Names are found in any letter case. A list is written in brackets without quotes, a single
    // string keeps its quotes, and an unknown name gives an empty text.
    EXPECT_EQ(font->GetDefine(L"letters"), L"(A, V)");
    EXPECT_EQ(font->GetDefine(L"TITLE"), L"'Big'");
    EXPECT_EQ(font->GetDefine(L"nothing"), L"");
}

TEST_F(ImageFontTest, StripFontDrawsGlyphsSideBySide)
{
    int width = 0;
    int height = 0;
    const std::vector<std::uint32_t> pixels = PloxTest::MakeGlyphPixels(&width, &height);
    Plox::MemoryImage strip;
    // The height of 16 takes only the first half of the 32 pixel rows. The strip is declared
    // before the font that draws from it, so it is destroyed after it.
    strip.SetBits(pixels.data(), width, 16, false); // the fill row: A then V
    // The first line gives the width of a space and the ascent, the others one glyph each from
    // left to right. So "A V" measures 12 + 4 + 12 = 28.
    ImageFont font(&strip, dir.Write("strip.txt", "4 13\nA 12\nV 12\n"));
    ASSERT_TRUE(font.GetFontData()->IsInitialized());
    EXPECT_EQ(font.GetAscent(), 13);
    EXPECT_EQ(font.GetHeight(), 16);
    EXPECT_EQ(font.StringWidth(L"A V"), 28);

    Plox::MemoryImage canvas;
    canvas.SetBits(nullptr, 32, 20, false);
    PaintingTextTarget target(canvas);
    font.DrawString(target, 2, 15, L"VA", Plox::Color(250, 250, 250, 255), TRect<int>());
    ASSERT_EQ(target.regions.size(), 2u);
    // V is listed second, so its source starts after the 12 pixels of A although it is drawn
    // first.
    EXPECT_EQ(target.regions[0].source, TRect<int>(12, 0, 12, 16));
    EXPECT_EQ(target.regions[1].source, TRect<int>(0, 0, 12, 16));
    EXPECT_EQ(target.regions[1].x, 2 + 12);
    PloxTest::WriteSample(canvas, "imagefont-strip.png");
}

} // namespace
