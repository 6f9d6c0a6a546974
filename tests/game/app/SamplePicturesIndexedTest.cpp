// The sample data's pictures are written indexed where they have at most 256 colours: each
// one reads to the pixels libpng's own expansion gives, and its palette form is the palette
// and indices the image would build from those pixels.
#include "GameAppTestSupport.h"
#include "framework/base/ImageDecoders.h"
#include "framework/base/PakArchive.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/AsciiCase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace SamplePicturesIndexedTests
{

// Walks the packs below the sample data folder and decodes each PNG entry twice, with DecodePNG
// and with DecodePNGWithLibpngTransforms. Size and pixels must agree first; then the reference
// pixels, not those under test, go to BuildPaletteIndices, whose answer says whether the picture
// must carry a palette form and what it must hold. A failed ASSERT ends the whole walk, while a
// palette mismatch is noted and the walk goes on.
ImageLib::ImagePtr Decode(ImageLib::ImagePtr (*decoder)(ImageLib::ByteSource&), const std::string& bytes)
{
    // Each call makes its own source, so the second decoder starts at the first byte again.
    Platform::MemoryByteSource source(bytes.data(), bytes.size());
    return decoder(source);
}

bool EndsWithPng(const std::string& name)
{
    // The length test comes first: with three letters, size() - 4 would wrap round and substr
    // would throw.
    return name.size() > 4 && Platform::AsciiEqualNoCase(name.substr(name.size() - 4), ".png");
}

TEST(SamplePicturesIndexedTest, EveryPictureReadsAsLibpngExpandsItWithItsOwnPalette)
{
    const std::string folder = GameAppTest::SampleDataFolder();
    ASSERT_FALSE(folder.empty()) << "PLOX_BINARY_DIR is not set";
    int pictures = 0;
    int indexed = 0;
    for (const auto& file : std::filesystem::recursive_directory_iterator(folder))
    {
        // Compared exactly, so a pack ending in ".PAK" is passed over.
        if (file.path().extension() != ".pak")
            continue;
        Plox::PakArchive pack;
        std::string error;
        ASSERT_TRUE(pack.Open(file.path().string(), error)) << error;
        for (const auto& entry : pack.Entries())
        {
            if (!EndsWithPng(entry.name))
                continue;
            const std::string bytes = pack.ReadEntry(entry);
            ImageLib::ImagePtr read = Decode(ImageLib::DecodePNG, bytes);
            ImageLib::ImagePtr reference = Decode(ImageLib::DecodePNGWithLibpngTransforms, bytes);
            ASSERT_TRUE(read && reference) << entry.name;
            ++pictures;
            const std::size_t count = std::size_t(read->GetWidth()) * std::size_t(read->GetHeight());
            // Checked before the pixels, as std::equal reads count pixels from the reference as
            // well.
            ASSERT_EQ(read->GetWidth(), reference->GetWidth()) << entry.name;
            ASSERT_EQ(read->GetHeight(), reference->GetHeight()) << entry.name;
            ASSERT_TRUE(std::equal(read->GetBits(), read->GetBits() + count, reference->GetBits()))
                << entry.name;

            std::vector<std::uint8_t> indices(count);
            // All 256 entries are compared below, so these zeros count wherever the build writes
            // no colour.
            std::vector<std::uint32_t> palette(256, 0u);
            const bool fits = Plox::MemoryImage::BuildPaletteIndices(
                reference->GetBits(), reference->GetWidth(), reference->GetHeight(), indices.data(),
                palette.data());
            const ImageLib::PaletteForm* form = read->GetPaletteForm();
            // A picture of at most 256 colours is written indexed.
            ASSERT_EQ(form != nullptr, fits) << entry.name;
            if (form == nullptr)
                continue;
            ++indexed;
            EXPECT_TRUE(std::equal(palette.begin(), palette.end(), form->colors.begin())) << entry.name;
            EXPECT_TRUE(std::equal(indices.begin(), indices.end(), form->indices.get())) << entry.name;
        }
    }
    // Without these two, a folder with no packs would pass; at least 101 pictures are needed.
    EXPECT_GT(pictures, 100);
    EXPECT_GT(indexed, 0);
    RecordProperty("pictures", pictures);
    RecordProperty("indexed", indexed);
}

} // namespace SamplePicturesIndexedTests
