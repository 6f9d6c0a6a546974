// Pictures and sounds are read through the file layer: the same names find
// them inside a mounted pack, in any letter case and with backslashes.
#include "framework/base/DSoundManager.h"
#include "framework/base/ImageLib.h"
#include "framework/base/PakInterface.h"
#include "framework/base/PakWriter.h"
#include "platform/AudioMixer.h"

#include "framework/base/ImageFixtures.h"
#include "platform/SoundTestFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// Packs one picture and one sound and mounts them on the global layer under data\, so the loaders
// meet them by name only.
class PackedMediaTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // This folder is local to SetUp and is out of scope before a test body runs. What the
        // tests read comes from the pack in mDir, which lives as long as the fixture.
        PloxTest::TempDir source;
        source.Write("pictures/Sign.tga", ImageFixtures::MakeTga(2, 1, {0xFF102030u, 0x80405060u}));
        source.Write("sounds/Click.wav", SoundTest::Wav(1, 16, 8000, SoundTest::Tone(1, 16, 8000, 80)));
        Plox::PakWriter writer;
        std::string error;
        ASSERT_TRUE(writer.AddFolder(source.Path().string(), error)) << error;
        const std::string pack = mDir.File("Game.pak");
        ASSERT_TRUE(writer.WriteFile(pack, error)) << error;
        ASSERT_TRUE(gPakInterface->AddPakFile(pack, "data\\")) << gPakInterface->GetMountError();
    }
    void TearDown() override { gPakInterface->UnmountAll(); }

    PloxTest::TempDir mDir;
};

TEST_F(PackedMediaTest, ImageDecodesFromThePackByNameWithoutExtension)
{
    // The name carries no extension, so the loader itself has to arrive at the packed .tga.
    ImageLib::ImagePtr image = ImageLib::GetImage("DATA\\pictures\\sign", false);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->GetWidth(), 2);
    EXPECT_EQ(image->GetBits()[0], 0xFF102030u);
    // The colour of a pixel with alpha 0x80 comes back unchanged, not multiplied by its alpha.
    EXPECT_EQ(image->GetBits()[1], 0x80405060u);
}

TEST_F(PackedMediaTest, SoundLoadsFromThePack)
{
    Plox::DSoundManager manager(std::make_shared<Platform::AudioMixer>(), false);
    EXPECT_TRUE(manager.LoadSound(3, "data\\Sounds\\CLICK"));
    // A length above zero shows that samples were loaded, not merely that the name was found.
    EXPECT_GT(manager.GetSoundLength(3), 0.0f);
    EXPECT_FALSE(manager.LoadSound(4, "data\\sounds\\missing"));
}

} // namespace
