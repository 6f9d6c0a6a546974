/*
 * Lets resource-loading tests run against a host whose answers they control and whose calls they
 * can count. CreateImageFont makes a font that remembers whether its file opened, and
 * FinishImageFont later turns that into success or failure and stores the tags. The free functions
 * produce small picture and sound inputs and reset the image state between tests.
 */
#pragma once

#include "framework/base/DSoundManager.h"
#include "framework/base/ImageLib.h"
#include "framework/base/PakInterface.h"
#include "framework/graphics/DefaultResourceHost.h"
#include "framework/graphics/Font.h"
#include "framework/graphics/ImageHost.h"
#include "framework/graphics/ResourceManager.h"

#include "platform/AudioMixer.h"
#include "support/TempDir.h"
#include "tests/platform/SoundTestFiles.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace ResourceTest
{

// An image font stand-in: "initialised" when its descriptor file opens.
class FakeImageFont : public Plox::Font
{
public:
    FakeImageFont(bool ready, Plox::MemoryImage* strip) : mReady(ready), mStrip(strip) {}
    Plox::Font* Duplicate() const override { return new FakeImageFont(*this); }

    bool mReady;
    Plox::MemoryImage* mStrip;
    std::vector<std::string> mTags;
    bool mPrepared = false;
};

// The resource host of the tests: a real sound manager on a mixer nobody
// plays, image fonts that read nothing but their file's presence, counted
// loading hooks.
class TestHost : public Plox::DefaultResourceHost
{
public:
    TestHost() : mSoundManager(std::make_shared<Plox::AudioMixer>(), false)
    {
        // Done in the body because the base class is constructed before mSoundManager exists.
        SetSoundManager(&mSoundManager);
    }

    std::unique_ptr<Plox::Font> CreateImageFont(const std::string& path, Plox::MemoryImage* strip) override
    {
        PakFile* file = pak_fopen(path.c_str(), "rb");
        if (file != nullptr)
        {
            pak_fclose(file);
        }
        // A missing file still yields a font, just not a ready one; the failure shows up in
        // FinishImageFont.
        return std::make_unique<FakeImageFont>(file != nullptr, strip);
    }
    // Fonts of another type are accepted untouched, and an unready one fails before its tags
    // change. Tags add up over calls, but mPrepared follows the last call: one tag and then an
    // empty list leave the tag stored and mPrepared false.
    bool FinishImageFont(Plox::Font& font, const std::vector<std::string>& tags) override
    {
        auto* imageFont = dynamic_cast<FakeImageFont*>(&font);
        if (imageFont == nullptr)
        {
            return true;
        }
        if (!imageFont->mReady)
        {
            return false;
        }
        imageFont->mTags.insert(imageFont->mTags.end(), tags.begin(), tags.end());
        imageFont->mPrepared = !tags.empty();
        return true;
    }
    bool LoadingStarted(int total) override
    {
        mStartedTotals.push_back(total);
        return true;
    }
    void LoadingEnded() override { ++mEnded; }

    Plox::DSoundManager mSoundManager;
    std::vector<int> mStartedTotals;
    // Atomic so that LoadingEnded may run on another thread than the one reading the count.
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

// A short mono 16-bit WAV file.
inline std::string WavBytes(unsigned samples)
{
    // Both calls need the same format values, or the header would misdescribe the samples.
    return SoundTest::Wav(1, 16, 22050, SoundTest::Tone(1, 16, 22050, samples));
}

// The default host's table outlives a single test, so entries left in it would change what the
// next test finds.
inline void ResetImages()
{
    Plox::SetImageHost(nullptr);
    Plox::GetDefaultImageHost().GetSharedTable().Clear();
}

} // namespace ResourceTest
