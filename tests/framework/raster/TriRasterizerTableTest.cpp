/*
 * Checks the shared table that turns drawing flags and a destination format into a scan converter:
 * the index arithmetic, which slots hold the same function, and what replacing a slot does. The
 * table outlives each test, so a changed slot stays changed until TriRasterizerTable() fills it
 * again.
 */
#include "framework/raster/TriRasterizerTable.h"
#include "framework/raster/ScanConverters.h"
#include "tests/framework/raster/RasterTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using namespace Plox;

// Refilling the table after each test keeps the null entry stored below from leaking into later
// ones; TearDown also runs when an ASSERT has cut a test short.
class RasterTable : public ::testing::Test
{
protected:
    void TearDown() override { TriRasterizerTable(); }
};

TEST_F(RasterTable, EntryNumbers)
{
    // Unrecognised formats fall back to block 0, the one for 0x8888.
    for (std::int32_t format : {0x8888, 0, 1, -1, 0x8889})
    {
        EXPECT_EQ(RasterFormatBlock(format), 0) << format;
    }
    EXPECT_EQ(RasterFormatBlock(0x888), 1);
    EXPECT_EQ(RasterFormatBlock(0x565), 2);
    EXPECT_EQ(RasterFormatBlock(0x555), 3);
    // Block 3 gives 96, plus 16 for the texture, 8 for alpha and 1 for bilinear: 121.
    EXPECT_EQ(TriRasterizerEntry(true, true, false, false, 0x555, true), 121);
    // 2 converts to true and so counts as 1 in the index.
    EXPECT_EQ(TriRasterizerEntry(static_cast<bool>(2), false, false, false, 0x8888, false), 16);
}

TEST_F(RasterTable, HoldsSeventyOneConvertersWithTheirAliases)
{
    std::set<TriRasterizer> distinct;
    for (int entry = 0; entry < kTriRasterizerEntries; ++entry)
    {
        ASSERT_NE(GetTriRasterizer(entry), nullptr) << entry;
        distinct.insert(GetTriRasterizer(entry));
    }
    // One function that draws nothing, then 2 untextured and 16 textured ones per block: 1 + 4 *
    // 18 = 73, less the two that block 1 shares with block 0, entries 48 and 49.
    EXPECT_EQ(distinct.size(), 71u);
    for (int block = 0; block < 4; ++block)
    {
        const int b = 32 * block;
        for (int flags : {0, 1, 2, 3, 8, 9, 10, 11})
        {
            EXPECT_EQ(GetTriRasterizer(b + flags), &ScanConvertNothing);
        }
        // Without a texture the bilinear (1) and alpha (8) flags make no difference, so 5, 12 and
        // 13 coincide with 4.
        for (int flags : {5, 12, 13})
        {
            EXPECT_EQ(GetTriRasterizer(b + flags), GetTriRasterizer(b + 4));
        }
        for (int flags : {7, 14, 15})
        {
            EXPECT_EQ(GetTriRasterizer(b + flags), GetTriRasterizer(b + 6));
        }
        EXPECT_NE(GetTriRasterizer(b + 4), GetTriRasterizer(b + 6));
    }
    EXPECT_EQ(GetTriRasterizer(48), GetTriRasterizer(16));
    EXPECT_EQ(GetTriRasterizer(49), GetTriRasterizer(17));
    // A tint can leave partial alpha, which block 0 stores and block 1 does not, so these two
    // cannot be shared.
    EXPECT_NE(GetTriRasterizer(50), GetTriRasterizer(18));
}

TEST_F(RasterTable, SetStoresOneEntryAndTheTableRestores)
{
    const TriRasterizer particle = GetTriRasterizer(90);
    EXPECT_EQ(SetTriRasterizer(true, true, false, true, 0x565, false, particle), 90);
    EXPECT_EQ(GetTriRasterizer(90), particle);

    EXPECT_EQ(SetTriRasterizer(true, false, false, false, 0x8888, false, nullptr), 16);
    PloxTest::RasterCanvas<std::uint32_t> canvas(2, 2, 0x12345678u);
    const std::uint32_t texel = 0xFFFFFFFFu;
    const RasterTexture texture{&texel, 1, 1};
    const FixedVertex triangle[3] = {PloxTest::Vertex(0, 0), PloxTest::Vertex(2, 0), PloxTest::Vertex(0, 2)};
    // A null entry draws nothing; neither do the untextured entries without vertex colours.
    DrawTriangleDispatch(true, false, false, false, triangle, canvas.Target(), texture, PloxTest::kWhiteTint,
                         0x8888, false);
    for (bool tinted : {false, true})
    {
        DrawTriangleDispatch(false, false, false, tinted, triangle, canvas.Target(), texture, {1, 2, 3, 4},
                             0x8888, false);
    }
    EXPECT_EQ(canvas.At(0, 0), 0x12345678u);
    TriRasterizerTable();
    DrawTriangleDispatch(true, false, false, false, triangle, canvas.Target(), texture, PloxTest::kWhiteTint,
                         0x8888, false);
    EXPECT_EQ(canvas.At(0, 0), 0xFFFFFFFFu);
}

TEST_F(RasterTable, ConvertersLeaveTheirInputsUnchanged)
{
    const std::uint32_t texel = 0x80FFFFFFu;
    const RasterTexture texture{&texel, 1, 1};
    const RasterTint tint{128, 200, 100, 50};
    for (int entry = 0; entry < kTriRasterizerEntries; ++entry)
    {
        // The 16-bit entries run on this 32-bit canvas too; no pixel value is compared, only the
        // vertices.
        PloxTest::RasterCanvas<std::uint32_t> canvas(4, 4, 0);
        const FixedVertex original[3] = {PloxTest::Vertex(0, 0, 0xFF808080u), PloxTest::Vertex(4, 0),
                                         PloxTest::Vertex(0, 4, 0x80FF0000u)};
        // The converter gets a copy, so the originals stay as the reference.
        FixedVertex triangle[3] = {original[0], original[1], original[2]};
        GetTriRasterizer(entry)(triangle, canvas.Target(), texture, tint);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(triangle[i].a, original[i].a) << entry;
            EXPECT_EQ(triangle[i].r, original[i].r) << entry;
        }
    }
}

} // namespace
