#pragma once

#include "framework/base/DSoundManager.h"
#include "framework/base/ImageLib.h"
#include "framework/resources/DefaultResourceHost.h"
#include "framework/graphics/ImageHost.h"
#include "framework/resources/ResourceManager.h"

#include "platform/AudioMixer.h"
#include "support/TempDir.h"
#include "tests/platform/SoundTestFiles.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ResourceTest
{

// The resource host of the tests: a real sound manager on a mixer nobody
// plays, the fatal errors it was asked to show, counted loading hooks.
class TestHost : public Plox::DefaultResourceHost
{
public:
    TestHost() : mSoundManager(std::make_shared<Platform::AudioMixer>(), false)
    {
        SetSoundManager(&mSoundManager);
    }

    bool LoadingStarted(int total) override
    {
        mStartedTotals.push_back(total);
        return true;
    }
    void LoadingEnded() override { ++mEnded; }
    void ShowFatalError(const std::string& message) override { mErrors.push_back(message); }

    Plox::DSoundManager mSoundManager;
    std::vector<int> mStartedTotals;
    std::vector<std::string> mErrors;
    std::atomic<int> mEnded{0};
};

// Solid pictures written as PNG files.
inline void WriteSolidPng(const std::string& path, int width, int height, std::uint32_t argb)
{
    ImageLib::Image image(width, height);
    for (int i = 0; i < width * height; ++i)
    {
        image.GetBits()[i] = argb;
    }
    ImageLib::WritePNGImage(path, image);
}

// A one-layer image-font descriptor over a glyph picture beside it: "A" and
// "B" are solid 4 x 6 boxes advancing 5.
inline void WriteImageFont(PloxTest::TempDir& dir, const std::string& descriptor, const std::string& picture)
{
    WriteSolidPng(dir.File(picture), 8, 6, 0xFFFFFFFF);
    dir.Write(descriptor, "SetDefaultPointSize 10;\n"
                          "CreateLayer Main;\n"
                          "LayerSetImage Main '" +
                              std::filesystem::path(picture).filename().string() +
                              "';\n"
                              "LayerSetImageMap Main ('A' 'B') ((0 0 4 6) (4 0 4 6));\n"
                              "LayerSetCharWidths Main ('A' 'B') (5 5);\n"
                              "LayerSetAscent Main 6;\n");
}

// A short mono 16-bit WAV file.
inline std::string WavBytes(unsigned samples)
{
    return SoundTest::Wav(1, 16, 22050, SoundTest::Tone(1, 16, 22050, samples));
}

inline void ResetImages()
{
    Plox::SetImageHost(nullptr);
    Plox::GetDefaultImageHost().GetSharedTable().Clear();
}

} // namespace ResourceTest
