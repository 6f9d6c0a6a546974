/*
 * Runs small font descriptor scripts and strip metrics files through FontData and checks the
 * resulting layers, characters, defines and error messages. The fixture puts a glyph picture in a
 * temporary folder, writes each script beside it and loads it with a host that collects the errors
 * shown. The error helper builds the expected prefix from the path of the last script written, so
 * path and host must belong to the same load. Tests that load several files take a new FontData
 * for each, since a loaded one refuses another load.
 */
#include "framework/graphics/FontData.h"

#include "ImageFontFixtures.h"
#include "framework/graphics/Image.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{

using Plox::Color;
using Plox::FontData;
using Plox::TRect;
using PloxTest::RecordingFontHost;

// The head of every test script: one layer over the 24 x 32 glyph picture.
const std::string kLayerHead = "CreateLayer L; LayerSetImage L 'glyphs.png';\n";

// The folder is declared before the font data, so it is built first and destroyed last, and the
// files outlive the object that loaded them.
class FontDataTest : public ::testing::Test
{
protected:
    FontDataTest() { PloxTest::WriteGlyphPng(dir, "glyphs.png"); }

    // Loads the script; returns whether it loaded.
    bool Load(const std::string& script, const std::string& name = "font.txt")
    {
        path = dir.Write(name, script);
        // data.Load returns true even when the script stops at an error, so only IsInitialized
        // tells whether it loaded. After a success a second call returns false, which would fail
        // this check, so a test can use this helper once at most after a good script.
        EXPECT_TRUE(data.Load(&host, path));
        return data.IsInitialized();
    }
    // The messages shown, without the file prefix and the statement.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        const std::string prefix = "Font Descriptor Error in " + path + "\r\n";
        for (const std::string& error : host.errors)
        {
            EXPECT_EQ(error.compare(0, prefix.size(), prefix), 0) << error;
            const std::string rest = error.substr(prefix.size());
            messages.push_back(rest.substr(0, rest.find(" on Line ")));
        }
        return messages;
    }
    // The layer must exist, because the pointer from FindLayer is used at once. A character the
    // script never mentioned still gives an entry, with width 0.
    const Plox::CharData& Char(const char* layer, wchar_t ch)
    {
        return data.FindLayer(layer)->GetCharData(ch);
    }

    PloxTest::TempDir dir;
    RecordingFontHost host;
    FontData data;
    std::string path;
};

TEST_F(FontDataTest, ErrorsStopTheLoadWithTheirMessages)
{
    using Texts = std::vector<std::string>;
    // Messages are listed in the order they are shown. One bad command can give two: an unknown
    // layer or name is reported first, then the parameter that could not be used because of it.
    const struct
    {
        const char* script;
        Texts messages;
    } cases[] = {
        {"'CreateLayer' X;", {"Unknown Command"}},
        {"Frobnicate;", {"Unknown Command"}},
        {"CreateLayer;", {"Invalid Number of Parameters"}},
        {"LayerSetAscent L 1 2;", {"Invalid Number of Parameters"}},
        {"LayerSetAscent Nope 3;", {"Undefined Layer", "Invalid Paramater Type"}},
        {"LayerSetAscent (L) 3;", {"Invalid Paramater Type"}},
        {"LayerSetAscent L three;", {"Invalid Paramater Type"}},
        {"LayerSetAscent L (3);", {"Invalid Paramater Type"}},
        {"LayerSetDrawMode L 2;", {"Invalid Paramater Type"}},
        {"LayerSetOffset L (1 2 3);", {"Invalid Paramater Type"}},
        {"LayerSetColorMult L (1 1 1);", {"Invalid Paramater Type"}},
        {"LayerSetCharWidths L ('A' 'B') (1);", {"List Size Mismatch"}},
        {"LayerSetCharWidths L ('A' 'BC') (1 2);", {"Invalid Paramater Type"}},
        {"LayerSetKerningPairs L ('A') (1);", {"Invalid Paramater Type"}},
        {"LayerSetCharWidths L (A) (1);", {"Unable to Dereference \"A\"", "Invalid Paramater Type"}},
        {"LayerSetImageMap L ('A') ((0 0 25 1));", {"Image rectangle out of bounds"}},
        {"LayerSetImageMap L ('A') ((-1 0 2 2));", {"Image rectangle out of bounds"}},
        {"LayerSetImageMap L ('A') ((0 0 24 33));", {"Image rectangle out of bounds"}},
        {"LayerSetImageMap L ('A') ((0 0 1));", {"Invalid Paramater Type"}},
        {"CreateLayer M; LayerSetImageMap M ('A') ((0 0 1 1));", {"Layer image not set"}},
        {"LayerSetImage L 'missing.png';", {"Failed to Load Image"}},
        {"CreateHorzSpanRectList R (0 0 16) (1 2);", {"Invalid Paramater Type"}},
        {"Define 5 (1);", {"Invalid Paramater Type"}},
        {"Define (X) 1;", {"Invalid Paramater Type"}},
        {"Define Self (1 Self);", {"Unable to Dereference \"Self\""}},
        {"LayerSetCharWidthsFactor L x2;", {"Invalid Paramater Type"}},
        {"CreateLayer L2 (;", {"Unterminated List"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.script);
        // The host is shared by all rows, so errors of the row before must go or they would be
        // counted again.
        host.errors.clear();
        FontData fresh;
        // The head supplies layer L with its 24 x 32 picture, so a row fails for its own reason.
        // The path is stored in the fixture because Messages needs it for the prefix.
        path = dir.Write("case.txt", kLayerHead + c.script + "\nCreateLayer After;");
        fresh.Load(&host, path);
        EXPECT_FALSE(fresh.IsInitialized());
        EXPECT_EQ(fresh.FindLayer("After"), nullptr) << "the load stops at the failing command";
        EXPECT_EQ(Messages(), c.messages) << (host.errors.empty() ? "" : host.errors[0]);
    }
}

TEST_F(FontDataTest, ErrorTextNamesTheFileLineAndStatement)
{
    EXPECT_FALSE(Load("CreateLayer L;\n\n  LayerSetAscent\n   L x;"));
    ASSERT_EQ(host.errors.size(), 1u);
    EXPECT_EQ(host.errors[0], "Font Descriptor Error in " + path +
                                  "\r\nInvalid Paramater Type on Line 3:\r\n\r\nLayerSetAscent\nL x");
}

TEST_F(FontDataTest, CommandsMatchInAnyCaseAndSetTheLayer)
{
    // The commands mix upper and lower case on purpose. SetCharMap appears with no parameters and
    // with arbitrary ones, and neither form gives an error.
    ASSERT_TRUE(Load(kLayerHead + R"(
setcharmap; SETCHARMAP 1 (2 3) x;
layersetimagemap l ('A' 'B') ((0 0 12 16) (12 0 12 14));
LayerSetCharOffsets L ('A' 'B') ((1 -2) (0 5));
LayerSetCharWidths L ('A' 'B') (10 12);
LayerSetKerningPairs L ('AB' 'BA') (200 -3);
LayerSetCharWidthsFactor L 1.5;
LayerSetCharOrders L ('B') (4);
LayerSetColorMult L 0x00FF00;
LayerSetColorAdd L 0x80FF0000;
LayerSetOffset L (3 -4);
LayerPointRange L 10 20;
LayerSetPointSize L 16;
LayerSetHeight L 18;
LayerSetAscentPadding L 2;
LayerSetLineSpacingOffset L -1;
LayerSetSpacing L 1;
LayerSetDrawMode L 1;
LayerRequireTags L ('Bold' 'x');
LayerExcludeTags L ('small');
SetDefaultPointSize 0x10;
)"));
    EXPECT_TRUE(host.errors.empty());
    const Plox::FontLayer& layer = *data.FindLayer("l");
    EXPECT_EQ(Char("L", L'A').mImageRect, TRect<int>(0, 0, 12, 16));
    EXPECT_EQ(Char("L", L'A').mOffsetY, -2);
    // The larger of the two rectangle heights, 16 and 14. If offsets counted, B would reach 5 + 14
    // = 19.
    EXPECT_EQ(layer.mDefaultHeight, 16) << "offsets given after the map do not count";
    // The factor of 1.5 acts on widths set before it: 10 becomes 15 and 12 becomes 18.
    EXPECT_EQ(Char("L", L'A').mWidth, 15);
    EXPECT_EQ(Char("L", L'B').mWidth, 18);
    EXPECT_EQ(Char("L", L'A').KerningBefore(L'B'), -84) << "200 is kept as -56, then times 1.5";
    // -3 times 1.5 is -4.5, which is cut towards zero. The pair 'BA' is kept with B, its first
    // letter.
    EXPECT_EQ(Char("L", L'B').KerningBefore(L'A'), -4);
    EXPECT_EQ(Char("L", L'B').mOrder, 4);
    EXPECT_EQ(Char("L", L'C').mWidth, 0) << "never mentioned";
    // Six hex digits leave the colour opaque, while eight carry alpha in the top byte: 0x80 is
    // 128.
    EXPECT_EQ(layer.mColorMult, Color(0, 255, 0, 255));
    EXPECT_EQ(layer.mColorAdd, Color(255, 0, 0, 128));
    EXPECT_EQ(layer.mOffsetX, 3);
    EXPECT_EQ(layer.mOffsetY, -4);
    EXPECT_EQ(layer.mMinPointSize, 10);
    EXPECT_EQ(layer.mMaxPointSize, 20);
    EXPECT_EQ(layer.mPointSize, 16);
    EXPECT_EQ(layer.mHeight, 18);
    EXPECT_EQ(layer.mAscentPadding, 2);
    EXPECT_EQ(layer.mLineSpacingOffset, -1);
    EXPECT_EQ(layer.mSpacing, 1);
    EXPECT_EQ(layer.mDrawMode, 1);
    EXPECT_EQ(layer.mRequiredTags, (std::vector<std::string>{"BOLD", "X"}));
    EXPECT_EQ(layer.mExcludedTags, (std::vector<std::string>{"SMALL"}));
    EXPECT_EQ(data.GetDefaultPointSize(), 16);
    EXPECT_EQ(host.imagePaths, (std::vector<std::string>{dir.File("glyphs.png")}))
        << "image paths are taken from the descriptor's folder";
    EXPECT_FALSE(data.Load(&host, path)) << "a loaded descriptor refuses a second load";
}

TEST_F(FontDataTest, ColoursAndRectangleSpans)
{
    ASSERT_TRUE(Load(kLayerHead + R"(
LayerSetColorMult L (1 0.5 0 1);
CreateHorzSpanRectList Spans (0 5 99 16) (10 20);
CreateHorzSpanRectList Fit (0 5 99 16) (10 14);
Define Letters ('A' "B");
LayerSetImageMap L Letters Fit;
)"));
    // 0.5 of 255 is 127.5, cut to 127.
    EXPECT_EQ(data.FindLayer("L")->mColorMult, Color(255, 127, 0, 255));
    // Each width starts where the one before ended: 10 from x 0, then 20 from x 10. Top and height
    // come from the given rectangle, and its width of 99 does not show in the result.
    EXPECT_EQ(Plox::DescParser::GetDefineText(data.FindDefine(L"spans")),
              L"((0, 5, 10, 16), (10, 5, 20, 16))");
    // Letters and rectangles pair up by position. Fit ends at 10 + 14 = 24, exactly the picture's
    // width; Spans would reach 30 and be out of bounds as a map.
    EXPECT_EQ(Char("L", L'B').mImageRect, TRect<int>(10, 5, 14, 16));
}

TEST_F(FontDataTest, DefinesAreResolvedWhenMade)
{
    // Copy and List take the value Width has at that moment, so both keep 5 after Width is
    // redefined as 6. Inside a list, 'q' loses its quotes.
    ASSERT_TRUE(Load(R"(
Define Width 5;
Define Copy width;
Define List (Width 'q' 7);
Define Width 6;
Define Quoted 'a b';
)"));
    auto text = [&](const wchar_t* name) { return Plox::DescParser::GetDefineText(data.FindDefine(name)); };
    EXPECT_EQ(text(L"COPY"), L"5");
    EXPECT_EQ(text(L"list"), L"(5, q, 7)");
    EXPECT_EQ(text(L"Width"), L"6");
    EXPECT_EQ(text(L"quoted"), L"'a b'") << "a single token keeps its quotes";
}

TEST_F(FontDataTest, LayersFromOthersAndDuplicateNames)
{
    ASSERT_TRUE(Load(kLayerHead + R"(
LayerSetImageMap L ('A') ((0 0 12 16));
LayerSetAscent L 13;
LayerRequireTags L ('t');
CreateLayerFrom Copy L;
CreateLayer l;
LayerSetAscent L 20;
)"));
    // Unlike the errors that stop a load, this one is shown and the script goes on, as the ascent
    // of 20 set afterwards proves.
    EXPECT_EQ(Messages(), std::vector<std::string>{"Layer Already Exists"});
    ASSERT_EQ(data.GetLayers().size(), 3u) << "the duplicate stays in the list";
    const Plox::FontLayer& copy = *data.FindLayer("COPY");
    EXPECT_TRUE(copy.mCharData.empty()) << "characters are not copied";
    EXPECT_EQ(copy.mAscent, 13);
    EXPECT_EQ(copy.mRequiredTags, std::vector<std::string>{"T"});
    EXPECT_NE(copy.mImage.GetImage(), nullptr);
    EXPECT_EQ(data.GetLayers().front().mAscent, 20) << "the name keeps pointing to the first layer";
    EXPECT_EQ(data.GetLayers().back().mAscent, 0);
}

TEST_F(FontDataTest, AFailingDescriptorRunsOnceAndShowsOneError)
{
    EXPECT_FALSE(Load("CreateLayer A; Bogus;"));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Unknown Command"});
    // Layer A was made before the failing command and stays. A second run of the script would have
    // left a second layer or another error.
    EXPECT_EQ(data.GetLayers().size(), 1u);

    // Behind "../" the path is tried without it first; when that is not there the
    // path as given is loaded on a fresh descriptor.
    const std::filesystem::path parent = std::filesystem::current_path().parent_path();
    const std::string file = dir.Write("sub/font.txt", "CreateLayer A; Define X 1;");
    const std::string relative = "../" + std::filesystem::relative(file, parent).string();
    // If the path without "../" happened to exist from the current folder, the first try would
    // succeed and the second would go untested.
    ASSERT_FALSE(std::filesystem::exists(relative.substr(3)));
    FontData retried;
    host.errors.clear();
    retried.Load(&host, relative);
    EXPECT_TRUE(retried.IsInitialized());
    // One layer and no errors show that the failed first try leaves nothing behind and stays
    // silent.
    EXPECT_EQ(retried.GetLayers().size(), 1u);
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(FontDataTest, StripMetricsFiles)
{
    Plox::MemoryImage strip;
    strip.Create(40, 12);
    // A metrics file gives the width of the space, the ascent, then pairs of character and width.
    // Glyphs lie side by side in the strip, so \xE9 starts at 6 + 7 = 13. The blank between a
    // character and its width may be missing, and a last character without a width is dropped. A
    // missing or overflowing ascent fails the load.
    const struct
    {
        const char* metrics;
        bool loads;
        int ascent;
        std::vector<std::pair<wchar_t, TRect<int>>> glyphs;
    } cases[] = {
        {"4 10\n", true, 10, {}},
        {"4 10\nA 6\nB 7\n", true, 10, {{L'A', {0, 0, 6, 12}}, {L'B', {6, 0, 7, 12}}}},
        {"4 9 A6 B 7 \xE9 3",
         true,
         9,
         {{L'A', {0, 0, 6, 12}}, {L'B', {6, 0, 7, 12}}, {L'\xE9', {13, 0, 3, 12}}}},
        {"4 9\nA 6\nB\n", true, 9, {{L'A', {0, 0, 6, 12}}}},
        {"4\n", false, 0, {}},
        {"4 99999999999\n", false, 0, {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.metrics);
        FontData fresh;
        EXPECT_EQ(fresh.LoadStrip(&strip, dir.Write("strip.txt", c.metrics)), c.loads);
        EXPECT_EQ(fresh.IsInitialized(), c.loads);
        if (!c.loads)
            continue;
        const Plox::FontLayer& layer = *fresh.FindLayer("");
        EXPECT_EQ(layer.mAscent, c.ascent);
        EXPECT_EQ(layer.mDefaultHeight, 12);
        EXPECT_EQ(layer.GetCharData(L' ').mWidth, 4);
        // The extra entry is the space, which has a width but is not listed among the glyphs.
        EXPECT_EQ(layer.mCharData.size(), c.glyphs.size() + 1);
        for (const auto& [ch, rect] : c.glyphs)
        {
            EXPECT_EQ(layer.GetCharData(ch).mImageRect, rect);
            EXPECT_EQ(layer.GetCharData(ch).mWidth, rect.mWidth);
        }
    }
    FontData missing;
    EXPECT_FALSE(missing.LoadStrip(&strip, dir.File("none.txt")));
    EXPECT_FALSE(missing.IsInitialized());
}

} // namespace
