/*
 * Pins the exact pixel that numbered scan converters produce, including the few levels lost to
 * integer arithmetic. Tables of cases give an entry, a uniform source colour, a tint and a
 * starting pixel. Textured cases go through DrawPixel, while the untextured ones build a triangle
 * and call the table entry directly, so that they can set a fractional alpha. As the source is
 * uniform, position matters only where a case samples beyond the last row of the texture.
 */
#include "tests/framework/raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

// Worked pixel values of every block of scan converters. Each case draws a
// uniform triangle pair over a 2 x 2 destination and reads one pixel.
namespace
{

using namespace Plox;
using PloxTest::Argb;
using PloxTest::DrawPixel;
using PloxTest::Fields555;
using PloxTest::Fields565;
using PloxTest::kWhiteTint;

// A 4 x 4 texture of one texel value, and its texel-centre coordinate.
struct UniformTexture
{
    // Declared before the texture because members are initialised in declaration order and the
    // texture takes a pointer into this buffer. A copied UniformTexture would still point at the
    // buffer of its source.
    std::vector<std::uint32_t> texels;
    RasterTexture texture;

    // The last value is the number of texels, 4 * 4 = 16, not the number of rows.
    explicit UniformTexture(std::uint32_t texel) : texels(16, texel), texture{texels.data(), 4, 16} {}
};

constexpr double kCentre = 1.5;  // u and v of a texel centre inside the texture
constexpr double kOutside = 9.5; // a row below the last one

// The entry number is 32 times the format block plus flags: 16 for a texture, 8 for texture alpha,
// 4 for vertex colours, 2 for a tint and 1 for bilinear sampling. Entry 22 is thus 16 + 4 + 2, a
// tinted texture with vertex colours in the 32-bit ARGB block.
struct Case32
{
    const char* name;
    int entry;
    std::uint32_t texel;
    RasterTint tint;
    std::uint32_t vertexColour;
    std::uint32_t destination;
    std::uint32_t expected;
    double v = kCentre;
};

// The check is non-fatal, so one wrong value does not hide the rows after it; name and entry tell
// them apart in the log.
void Check32(const std::vector<Case32>& cases)
{
    for (const Case32& c : cases)
    {
        const UniformTexture texture(c.texel);
        EXPECT_EQ(DrawPixel<std::uint32_t>(c.entry, c.destination, texture.texture, c.tint, c.vertexColour,
                                           kCentre, c.v),
                  c.expected)
            << c.name << " (entry " << c.entry << ")";
    }
}

const std::uint32_t kOpaqueWhite = Argb(255, 255, 255, 255);
const std::uint32_t kOpaqueBlack = Argb(255, 0, 0, 0);
const std::uint32_t kClear = 0;
const std::uint32_t kWhiteA128 = Argb(128, 255, 255, 255);

// Without the texture alpha flag, a sample outside the texture counts as opaque black: entry 16
// writes black, and entry 18 with tint alpha 128 darkens white to 127. Entry 24 in the next test
// leaves the pixel alone there.
TEST(RasterScanConverter, ArgbTexturedEntries)
{
    // Tint products are cut down, not rounded: texel 200, 100, 50 with tint 128, 255, 0 gives 200
    // * 128 / 256 = 100, 100 * 255 / 256 = 99 and 0. Tint alpha 241 is written as opaque, 240 is
    // still blended, and 0 is not skipped but takes white to 254. With a tint and vertex colours
    // together, tint alpha 128 leaves 61 on black, where vertex alpha 128 in entry 20 leaves 126.
    Check32({
        {"16 keeps colour, alpha 255", 16, Argb(18, 52, 86, 120), kWhiteTint, 0, kClear,
         Argb(255, 52, 86, 120)},
        {"16 outside the texture", 16, kOpaqueWhite, kWhiteTint, 0, kClear, kOpaqueBlack, kOutside},
        {"17 texel centre", 17, kOpaqueWhite, kWhiteTint, 0, kClear, Argb(255, 253, 253, 253)},
        {"17 alpha 128", 17, kWhiteA128, kWhiteTint, 0, kClear, Argb(255, 126, 126, 126)},
        {"18 tint alpha 241", 18, kOpaqueWhite, {241, 255, 255, 255}, 0, kClear, Argb(255, 254, 254, 254)},
        {"18 tint alpha 240 over black",
         18,
         kOpaqueWhite,
         {240, 255, 255, 255},
         0,
         kOpaqueBlack,
         Argb(255, 237, 237, 237)},
        {"18 tint alpha 240 over clear",
         18,
         kOpaqueWhite,
         {240, 255, 255, 255},
         0,
         kClear,
         Argb(238, 253, 253, 253)},
        {"18 tint alpha 128 over clear",
         18,
         kOpaqueWhite,
         {128, 255, 255, 255},
         0,
         kClear,
         Argb(126, 253, 253, 253)},
        {"18 tint alpha 0", 18, kOpaqueWhite, {0, 255, 255, 255}, 0, kOpaqueWhite, Argb(254, 254, 254, 254)},
        {"18 tint blue 254",
         18,
         Argb(0, 255, 255, 255),
         {255, 255, 255, 254},
         0,
         kClear,
         Argb(255, 254, 254, 253)},
        {"18 coloured tint",
         18,
         Argb(255, 200, 100, 50),
         {255, 128, 255, 0},
         0,
         kClear,
         Argb(255, 100, 99, 0)},
        {"18 red tint over white",
         18,
         kOpaqueWhite,
         {128, 255, 0, 0},
         0,
         kOpaqueWhite,
         Argb(255, 253, 127, 127)},
        {"18 outside the texture",
         18,
         kOpaqueWhite,
         {128, 255, 0, 0},
         0,
         kOpaqueWhite,
         Argb(255, 127, 127, 127),
         kOutside},
        {"19 tint blue 254", 19, kOpaqueWhite, {255, 255, 255, 254}, 0, kClear, Argb(255, 251, 251, 250)},
        {"19 tint alpha 128",
         19,
         kOpaqueWhite,
         {128, 255, 255, 255},
         0,
         kOpaqueBlack,
         Argb(255, 126, 126, 126)},
        {"20 vertex colour", 20, kOpaqueWhite, kWhiteTint, Argb(255, 255, 128, 0), kClear,
         Argb(255, 254, 127, 0)},
        {"20 vertex alpha 128", 20, kOpaqueWhite, kWhiteTint, kWhiteA128, kOpaqueBlack,
         Argb(255, 126, 126, 126)},
        {"22 tint alpha 128",
         22,
         kOpaqueWhite,
         {128, 255, 255, 255},
         kOpaqueWhite,
         kOpaqueBlack,
         Argb(255, 61, 61, 61)},
        {"22 tint blue 254",
         22,
         kOpaqueWhite,
         {255, 255, 255, 254},
         kOpaqueWhite,
         kClear,
         Argb(255, 252, 252, 250)},
        {"23 tint blue 254",
         23,
         kOpaqueWhite,
         {255, 255, 255, 254},
         kOpaqueWhite,
         kClear,
         Argb(255, 247, 247, 245)},
    });
}

// The destination holds straight alpha, so the blended colour is divided by the new alpha. White
// at 128 over a clear pixel therefore comes out as alpha 127 with colour 254, not with the colour
// halved, and over half-transparent black as alpha 191 with colour 169, close to 255 * 128 / 191.
TEST(RasterScanConverter, ArgbBlendedEntries)
{
    // Nine is the lowest texel alpha that has an effect; over black it gives 255 * 9 / 256 = 8.
    const std::uint32_t white9 = Argb(9, 255, 255, 255);
    // Texel alpha 8 leaves the destination as it is, and at 240 entry 24 copies the texel as
    // opaque. Tint and vertex alpha have no such lower cut: with tint alpha 0, entry 26 still
    // rewrites a white pixel and takes one level from alpha and colour, 255 to 254. The red over
    // blue row shows both weights at work, 126 from the source and 127 from the destination.
    Check32({
        {"24 alpha 8 unchanged", 24, Argb(8, 255, 255, 255), kWhiteTint, 0, Argb(1, 2, 3, 4),
         Argb(1, 2, 3, 4)},
        {"24 alpha 9 blends", 24, white9, kWhiteTint, 0, kOpaqueBlack, Argb(255, 8, 8, 8)},
        {"24 alpha 240 opaque", 24, Argb(240, 18, 52, 86), kWhiteTint, 0, kClear, Argb(255, 18, 52, 86)},
        {"24 white over white", 24, kWhiteA128, kWhiteTint, 0, kOpaqueWhite, Argb(255, 254, 254, 254)},
        {"24 black over white", 24, Argb(128, 0, 0, 0), kWhiteTint, 0, kOpaqueWhite,
         Argb(255, 127, 127, 127)},
        {"24 over clear", 24, Argb(128, 255, 128, 64), kWhiteTint, 0, kClear, Argb(127, 254, 128, 64)},
        {"24 over half black", 24, kWhiteA128, kWhiteTint, 0, Argb(128, 0, 0, 0), Argb(191, 169, 169, 169)},
        {"24 outside unchanged", 24, kOpaqueWhite, kWhiteTint, 0, Argb(1, 2, 3, 4), Argb(1, 2, 3, 4),
         kOutside},
        {"25 over clear", 25, kWhiteA128, kWhiteTint, 0, kClear, Argb(126, 253, 253, 253)},
        {"25 over black", 25, kWhiteA128, kWhiteTint, 0, kOpaqueBlack, Argb(255, 126, 126, 126)},
        {"26 tint alpha 0 over white",
         26,
         kOpaqueWhite,
         {0, 255, 255, 255},
         0,
         kOpaqueWhite,
         Argb(254, 254, 254, 254)},
        {"26 tint alpha 0 over grey",
         26,
         kOpaqueWhite,
         {0, 255, 255, 255},
         0,
         Argb(255, 128, 128, 128),
         Argb(254, 127, 127, 127)},
        {"26 tint alpha 0 over light",
         26,
         kOpaqueWhite,
         {0, 255, 255, 255},
         0,
         Argb(64, 255, 255, 255),
         Argb(63, 252, 252, 252)},
        {"26 red over blue",
         26,
         Argb(255, 255, 0, 0),
         {128, 255, 255, 255},
         0,
         Argb(255, 0, 0, 255),
         Argb(255, 126, 0, 127)},
        // The quotient 256 over a clear pixel is kept at 255, not wrapped to 0.
        {"27 tint alpha 3 over clear",
         27,
         kOpaqueWhite,
         {3, 255, 255, 255},
         0,
         kClear,
         Argb(1, 255, 255, 255)},
        {"28 vertex alpha 0", 28, kOpaqueWhite, kWhiteTint, 0x00FFFFFFu, kOpaqueWhite,
         Argb(254, 254, 254, 254)},
        {"30 twice tinted", 30, kOpaqueWhite, kWhiteTint, kOpaqueWhite, kClear, Argb(255, 252, 252, 252)},
    });
}

// This block keeps no destination alpha. It writes 255 in the top byte, and the old byte has no
// influence on the colour: 171 and 0 give the same 253. Texel alpha 8 writes nothing at all, so
// there even the old top byte stays.
TEST(RasterScanConverter, RgbTexturedEntries)
{
    // Alpha 239 shows the cut-down products: 18 * 239 / 256 = 16, 52 * 239 / 256 = 48 and 86 * 239
    // / 256 = 80, while alpha 240 copies 18, 52, 86 unchanged. At tint alpha 0 the destination is
    // scaled by 255 / 256, so 1, 2, 3 becomes 0, 1, 2.
    Check32({
        {"48 texel", 48, Argb(18, 52, 86, 120), kWhiteTint, 0, kClear, Argb(255, 52, 86, 120)},
        {"48 outside", 48, kOpaqueWhite, kWhiteTint, 0, kClear, kOpaqueBlack, kOutside},
        {"56 over black", 56, kWhiteA128, kWhiteTint, 0, Argb(0, 0, 0, 0), Argb(255, 127, 127, 127)},
        {"56 over white", 56, kWhiteA128, kWhiteTint, 0, Argb(0, 255, 255, 255), Argb(255, 253, 253, 253)},
        {"56 top byte ignored", 56, kWhiteA128, kWhiteTint, 0, Argb(171, 255, 255, 255),
         Argb(255, 253, 253, 253)},
        {"56 alpha 8", 56, Argb(8, 255, 255, 255), kWhiteTint, 0, Argb(1, 2, 3, 4), Argb(1, 2, 3, 4)},
        {"56 alpha 9", 56, Argb(9, 255, 255, 255), kWhiteTint, 0, kClear, Argb(255, 8, 8, 8)},
        {"56 alpha 240", 56, Argb(240, 18, 52, 86), kWhiteTint, 0, kClear, Argb(255, 18, 52, 86)},
        {"56 alpha 239", 56, Argb(239, 18, 52, 86), kWhiteTint, 0, kClear, Argb(255, 16, 48, 80)},
        {"50 tint alpha 0",
         50,
         kOpaqueWhite,
         {0, 9, 9, 9},
         0,
         Argb(0, 255, 255, 255),
         Argb(255, 254, 254, 254)},
        {"50 tint alpha 0 small", 50, kOpaqueWhite, {0, 9, 9, 9}, 0, Argb(0, 1, 2, 3), Argb(255, 0, 1, 2)},
        {"50 white over black", 50, kOpaqueWhite, {128, 255, 255, 255}, 0, kClear, Argb(255, 126, 126, 126)},
        {"50 black over white",
         50,
         kOpaqueBlack,
         {128, 255, 255, 255},
         0,
         Argb(0, 255, 255, 255),
         Argb(255, 127, 127, 127)},
        {"50 tint alpha 240", 50, kOpaqueWhite, {240, 255, 255, 255}, 0, kClear, Argb(255, 237, 237, 237)},
        {"50 tint alpha 241", 50, kOpaqueWhite, {241, 255, 255, 255}, 0, kClear, Argb(255, 254, 254, 254)},
        {"57 over black", 57, kWhiteA128, kWhiteTint, 0, kClear, Argb(255, 126, 126, 126)},
        {"57 over white", 57, kWhiteA128, kWhiteTint, 0, Argb(0, 255, 255, 255), Argb(255, 253, 253, 253)},
        {"58 tint alpha 0",
         58,
         kOpaqueWhite,
         {0, 255, 255, 255},
         0,
         Argb(0, 255, 255, 255),
         Argb(255, 254, 254, 254)},
        {"58 yellow tint", 58, kWhiteA128, {255, 255, 255, 0}, 0, kClear, Argb(255, 126, 126, 0)},
    });
}

// Entries 4 and 6 write ARGB, 36 and 38 RGB, and paired rows show the difference: at alpha 240
// over a grey of alpha 128, entry 4 leaves alpha 247 and entry 36 leaves 255. Entries 6 and 38
// apply the tint as well.
TEST(RasterScanConverter, UntexturedFill32)
{
    const std::uint32_t grey = Argb(128, 16, 32, 48);
    const UniformTexture none(0);
    struct FillCase
    {
        const char* name;
        int entry;
        // The fraction lets a row sit a 65536th above a limit: 8 << 16 leaves the pixel alone and
        // one more blends, 240 << 16 blends and one more is opaque.
        std::int32_t alpha; // 16.16
        std::uint32_t colour;
        RasterTint tint;
        std::uint32_t destination;
        std::uint32_t expected;
    };
    const FillCase cases[] = {
        {"4 alpha 240", 4, 240 << 16, 0xC86432, kWhiteTint, grey, Argb(247, 193, 97, 49)},
        {"36 alpha 240", 36, 240 << 16, 0xC86432, kWhiteTint, grey, Argb(255, 187, 94, 48)},
        {"4 above 240", 4, (240 << 16) + 1, 0xC86432, kWhiteTint, grey, Argb(255, 200, 100, 50)},
        {"4 above 8", 4, (8 << 16) + 1, 0xC86432, kWhiteTint, grey, Argb(131, 26, 35, 47)},
        {"36 above 8", 36, (8 << 16) + 1, 0xC86432, kWhiteTint, grey, Argb(255, 21, 33, 47)},
        {"4 alpha 8", 4, 8 << 16, 0xC86432, kWhiteTint, grey, grey},
        {"4 white over black", 4, 128 << 16, 0xFFFFFF, kWhiteTint, Argb(255, 0, 0, 0),
         Argb(255, 127, 127, 127)},
        {"4 white over clear", 4, 128 << 16, 0xFFFFFF, kWhiteTint, 0, Argb(127, 254, 254, 254)},
        {"4 white over white", 4, 128 << 16, 0xFFFFFF, kWhiteTint, kOpaqueWhite, Argb(255, 254, 254, 254)},
        {"4 white over 171", 4, 128 << 16, 0xFFFFFF, kWhiteTint, Argb(171, 0, 0, 0),
         Argb(213, 151, 151, 151)},
        {"36 black over white", 36, 128 << 16, 0, kWhiteTint, kOpaqueWhite, Argb(255, 126, 126, 126)},
        {"36 white over white", 36, 128 << 16, 0xFFFFFF, kWhiteTint, kOpaqueWhite, Argb(255, 253, 253, 253)},
        {"6 tint blue 254", 6, 255 << 16, 0xFFFFFF, {255, 255, 255, 254}, 0, Argb(255, 254, 254, 253)},
        {"38 coloured tint", 38, 255 << 16, 0xC86432, {255, 128, 255, 0}, 0, Argb(255, 100, 99, 0)},
        {"6 half alpha tint", 6, 255 << 16, 0xC86432, {128, 255, 255, 255}, grey, Argb(191, 136, 76, 48)},
        {"38 half alpha tint", 38, 255 << 16, 0xC86432, {128, 255, 255, 255}, grey, Argb(255, 106, 65, 48)},
    };
    for (const FillCase& c : cases)
    {
        PloxTest::RasterCanvas<std::uint32_t> canvas(2, 2, c.destination);
        const std::uint32_t colour = 0xFF000000u | c.colour;
        // One triangle is enough here: the centre of pixel (0, 0) is at (0.5, 0.5), well inside
        // the diagonal from (2, 0) to (0, 2).
        FixedVertex first[3] = {PloxTest::Vertex(0, 0, colour), PloxTest::Vertex(2, 0, colour),
                                PloxTest::Vertex(0, 2, colour)};
        for (FixedVertex& vertex : first)
        {
            // Set on the fixed-point vertex because an 8-bit alpha has no room for the fraction.
            // All three are equal, so alpha is constant over the triangle.
            vertex.a = c.alpha;
        }
        GetTriRasterizer(c.entry)(first, canvas.Target(), none.texture, c.tint);
        EXPECT_EQ(canvas.At(0, 0), c.expected) << c.name;
    }
}

struct Case16
{
    const char* name;
    int entry;
    std::uint32_t texel;
    RasterTint tint;
    std::uint32_t vertexColour;
    std::uint16_t destination;
    std::uint16_t expected;
    double v = kCentre;
};

// Entries 80 to 94 write 5:6:5 and 114 to 126 write 5:5:5. The latter leave bit 15 clear when they
// write: 0xFFFF comes back as three fields of 29, and 0x8000 under an opaque texel as 0x7FFF.
TEST(RasterScanConverter, SixteenBitTexturedEntries)
{
    const std::uint16_t ones565 = 0xFFFF;
    const std::uint16_t ones555 = 0x7FFF;
    // The limits match the 32-bit entries: texel alpha 8 is skipped, 9 blends and 240 copies; tint
    // alpha 240 blends and 241 copies. With a tint the texel limit for copying no longer applies,
    // so entry 90 turns alpha 240 into 29, 59, 29 where entry 88 writes 0xFFFF. Five-bit fields
    // are cut down too: tint alpha 0 over 31 gives 31 * 255 / 256 = 30.
    const Case16 cases[] = {
        {"80 outside", 80, kOpaqueWhite, kWhiteTint, 0, 0x1234, 0x0000, kOutside},
        {"82 tint alpha 241", 82, kOpaqueWhite, {241, 255, 255, 255}, 0, 0, 0xFFFF},
        {"82 tint alpha 240", 82, kOpaqueWhite, {240, 255, 255, 255}, 0, 0, Fields565(29, 59, 29)},
        {"82 tint alpha 0", 82, kOpaqueWhite, {0, 255, 255, 255}, 0, ones565, Fields565(30, 61, 30)},
        {"114 tint alpha 0", 114, kOpaqueWhite, {0, 255, 255, 255}, 0, ones555, Fields555(30, 30, 30)},
        {"82 black over ones", 82, kOpaqueBlack, {128, 255, 255, 255}, 0, ones565, Fields565(15, 31, 15)},
        {"82 white over black", 82, kOpaqueWhite, {128, 255, 255, 255}, 0, 0, Fields565(15, 31, 15)},
        {"88 alpha 8", 88, Argb(8, 0, 0, 0), kWhiteTint, 0, 0x1234, 0x1234},
        {"88 alpha 9", 88, Argb(9, 0, 0, 0), kWhiteTint, 0, ones565, Fields565(29, 59, 29)},
        {"88 alpha 128", 88, kWhiteA128, kWhiteTint, 0, ones565, Fields565(29, 60, 29)},
        {"120 clears bit 15", 120, kWhiteA128, kWhiteTint, 0, 0xFFFF, Fields555(29, 29, 29)},
        {"88 alpha 239", 88, Argb(239, 255, 255, 255), kWhiteTint, 0, 0, Fields565(29, 59, 29)},
        {"88 alpha 240", 88, Argb(240, 255, 255, 255), kWhiteTint, 0, 0, 0xFFFF},
        {"120 alpha 240", 120, Argb(240, 255, 255, 255), kWhiteTint, 0, 0x8000, 0x7FFF},
        {"90 tint alpha 0", 90, kOpaqueWhite, {0, 255, 255, 255}, 0, ones565, Fields565(30, 61, 30)},
        {"122 tint alpha 0", 122, kOpaqueWhite, {0, 255, 255, 255}, 0, ones555, Fields555(30, 30, 30)},
        {"90 tint white", 90, kOpaqueWhite, kWhiteTint, 0, 0, 0xFFFF},
        {"90 tint white alpha 240", 90, Argb(240, 255, 255, 255), kWhiteTint, 0, 0, Fields565(29, 59, 29)},
        {"90 half tint", 90, kOpaqueWhite, {128, 255, 255, 255}, 0, 0, Fields565(15, 31, 15)},
        {"92 half vertex", 92, kOpaqueWhite, kWhiteTint, kWhiteA128, 0, Fields565(15, 31, 15)},
        {"94 twice tinted", 94, kOpaqueWhite, {128, 255, 255, 255}, kOpaqueWhite, 0, Fields565(7, 15, 7)},
        {"126 twice tinted", 126, kOpaqueWhite, {128, 255, 255, 255}, kOpaqueWhite, 0, Fields555(7, 7, 7)},
        {"88 outside unchanged", 88, kOpaqueWhite, kWhiteTint, 0, 0x1234, 0x1234, kOutside},
        {"89 centre", 89, kOpaqueWhite, kWhiteTint, 0, 0, 0xFFFF},
    };
    for (const Case16& c : cases)
    {
        const UniformTexture texture(c.texel);
        EXPECT_EQ(DrawPixel<std::uint16_t>(c.entry, c.destination, texture.texture, c.tint, c.vertexColour,
                                           kCentre, c.v),
                  c.expected)
            << c.name << " (entry " << c.entry << ")";
    }
}

// Row 7 has its centre at 7.5, so v = 8.0 lies halfway between it and a row that does not exist.
// The missing row counts as transparent, not black: half of white reaches a black pixel (15, 31,
// 15), while a white pixel stays nearly white (30, 62, 30) instead of dropping to half. u = 3.5 is
// a column centre, so no horizontal mixing joins in.
TEST(RasterScanConverter, BilinearFadesOutBelowTheLastRow)
{
    std::vector<std::uint32_t> texels(64, kOpaqueWhite);
    const RasterTexture texture{texels.data(), 8, 64};
    EXPECT_EQ(DrawPixel<std::uint16_t>(89, 0, texture, kWhiteTint, 0, 3.5, 8.0), Fields565(15, 31, 15));
    EXPECT_EQ(DrawPixel<std::uint16_t>(89, 0xFFFF, texture, kWhiteTint, 0, 3.5, 8.0), Fields565(30, 62, 30));
}

TEST(RasterScanConverter, UntexturedFill16)
{
    const UniformTexture none(0);
    struct FillCase
    {
        std::uint32_t argb;
        std::int32_t alpha; // 16.16, or -1 for the colour's own alpha
        std::uint16_t destination565;
        std::uint16_t expected565;
        std::uint16_t expected555;
    };
    const std::uint16_t white565 = 0xFFFF;
    // Opaque 0x80 is 128 and narrows to 128 / 8 = 16 in five bits and 128 / 4 = 32 in six. White
    // just above alpha 8 over black is so faint that only the six-bit green keeps a 1.
    const FillCase cases[] = {
        {0xFFFFFFFFu, -1, 0x1234, 0xFFFF, 0x7FFF},
        {0xFF808080u, -1, 0x1234, Fields565(16, 32, 16), Fields555(16, 16, 16)},
        {0x09000000u, -1, white565, Fields565(29, 59, 29), Fields555(29, 29, 29)},
        {0xF0FFFFFFu, -1, 0, Fields565(29, 59, 29), Fields555(29, 29, 29)},
        {0xF0000000u, -1, white565, Fields565(0, 1, 0), Fields555(0, 0, 0)},
        {0x80FFFFFFu, -1, 0, Fields565(15, 31, 15), Fields555(15, 15, 15)},
        {0x00FFFFFFu, (8 << 16) + 1, 0, Fields565(0, 1, 0), Fields555(0, 0, 0)},
        {0x80C86432u, -1, Fields565(10, 20, 30), Fields565(16, 21, 17), 0},
        {0x08FFFFFFu, -1, 0x1234, 0x1234, 0x1234},
    };
    for (const FillCase& c : cases)
    {
        for (int entry : {68, 100})
        {
            // For entry 100 the start can only be 0xFFFF, 0x1234 or 0. A new row with another
            // destination565 would be run from 0 there without notice.
            std::uint16_t destination = c.destination565;
            if (entry == 100)
            {
                // The mixed-colour start of this row is not translated to 5:5:5, so entry 100
                // passes it over. The colour is compared as well because two other rows expect a
                // real 0 from entry 100.
                if (c.expected555 == 0 && c.argb == 0x80C86432u)
                {
                    continue;
                }
                // The same destination colour in 5:5:5 with bit 15 set: it must come back clear.
                destination =
                    c.destination565 == white565 ? 0xFFFF : (c.destination565 == 0x1234 ? 0x1234 : 0);
            }
            PloxTest::RasterCanvas<std::uint16_t> canvas(2, 2, destination);
            FixedVertex triangle[3] = {PloxTest::Vertex(0, 0, c.argb), PloxTest::Vertex(2, 0, c.argb),
                                       PloxTest::Vertex(0, 2, c.argb)};
            // A row with -1 keeps the alpha that came with the colour.
            if (c.alpha >= 0)
            {
                for (FixedVertex& vertex : triangle)
                {
                    vertex.a = c.alpha;
                }
            }
            GetTriRasterizer(entry)(triangle, canvas.Target(), none.texture, kWhiteTint);
            EXPECT_EQ(canvas.At(0, 0), entry == 68 ? c.expected565 : c.expected555)
                << "entry " << entry << " colour " << std::hex << c.argb;
        }
    }
}

} // namespace
