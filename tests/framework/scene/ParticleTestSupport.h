/*
 * Lets particle tests run without audio hardware or image files, and lets them inspect what was
 * asked for. Constructing the services object installs it as the global provider. Particle code
 * then looks up a sound id by name, asks the sound manager for an instance and plays it, and each
 * play or stop lands in one shared text log. Image requests are answered from a map that the test
 * fills beforehand.
 */
#pragma once

// Stand-ins for what particle systems take from the application: sound ids by
// name, a sound manager whose instances the test can delete as the real one
// does when it reuses a channel, sprites made in memory, and the 3-D flag.

#include "framework/base/SoundManager.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/ImageHost.h"
#include "framework/scene/ParticleServices.h"
#include "framework/scene/PfxRandom.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ParticleTest
{

// Writes to the manager's log through a reference, so the manager must outlive it. Release only
// sets a flag; the memory stays until ReleaseChannels or the manager's destruction.
struct FakeSoundInstance : Plox::SoundInstance
{
    explicit FakeSoundInstance(std::vector<std::string>& log, unsigned id) : mLog(log), mId(id) {}
    void Release() override { mReleased = true; }
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void AdjustPitch(double) override {}
    void SetVolume(double) override {}
    void SetPan(int) override {}
    double GetLength() override { return 1.0; }
    bool Play(bool looping, bool autoRelease) override
    {
        // Sound 3 played with both flags set logs "play 3 loop auto"; with neither, "play 3".
        mLog.push_back("play " + std::to_string(mId) + (looping ? " loop" : "") +
                       (autoRelease ? " auto" : ""));
        return true;
    }
    void Stop() override { mLog.push_back("stop " + std::to_string(mId)); }
    void Pause() override {}
    // Stays true even after Stop, so tests must judge stopping by the log.
    bool IsPlaying() override { return true; }
    bool IsReleased() override { return mReleased; }
    double GetVolume() override { return 1.0; }
    void UpdateFadeOut() override {}
    void SetFadeOutStep(float) override {}

    std::vector<std::string>& mLog;
    unsigned mId;
    bool mReleased = false;
};

class FakeSoundManager : public Plox::SoundManager
{
public:
    bool Initialized() override { return true; }
    int LoadSound(const std::string&) override { return -1; }
    bool LoadSound(unsigned, const std::string&) override { return false; }
    void ReleaseSound(unsigned) override {}
    void SetVolume(double) override {}
    bool SetBaseVolume(unsigned, double) override { return true; }
    bool SetBasePan(unsigned, int) override { return true; }
    Plox::SoundInstance* GetSoundInstance(unsigned id) override
    {
        if (mRefuse)
            return nullptr;
        // Each instance is a separate heap object, so the raw pointer handed out survives growth
        // of the vector and dangles only once mInstances is cleared.
        mInstances.push_back(std::make_unique<FakeSoundInstance>(mLog, id));
        return mInstances.back().get();
    }
    float GetSoundLength(unsigned) override { return 1.0f; }
    void ReleaseSounds() override {}
    // Deletes every instance, as channel reuse does.
    void ReleaseChannels() override { mInstances.clear(); }
    double GetMasterVolume() override { return 1.0; }
    void SetMasterVolume(double) override {}
    void Flush() override {}
    void SetCooperativeWindow(void*, bool) override {}
    void StopAllSounds() override {}
    int GetFreeSoundId() override { return 0; }
    int GetNumSounds() override { return 0; }
    void Update() override {}

    std::vector<std::string> mLog;
    std::vector<std::unique_ptr<FakeSoundInstance>> mInstances;
    // When set, GetSoundInstance returns null and creates nothing, as if no channel were free.
    bool mRefuse = false;
};

// Installed for its lifetime.
class FakeParticleServices : public PFX::ParticleServices
{
public:
    FakeParticleServices() { PFX::SetParticleServices(this); }
    // Sets null rather than restoring an earlier provider, so two of these must not overlap in one
    // test.
    ~FakeParticleServices() override { PFX::SetParticleServices(nullptr); }
    // A copy would not be installed, yet its destructor would uninstall the original.
    FakeParticleServices(const FakeParticleServices&) = delete;
    FakeParticleServices& operator=(const FakeParticleServices&) = delete;

    int FindSoundId(const std::string& name) override
    {
        auto found = mSoundIds.find(name);
        return found != mSoundIds.end() ? found->second : -1;
    }
    Plox::SoundManager* GetSoundManager() override { return &mSounds; }
    std::shared_ptr<Plox::DDImage> LoadImageFile(const std::string& path) override
    {
        // Recorded before the lookup, so misses and repeated requests show up too.
        mImageRequests.push_back(path);
        auto found = mImages.find(path);
        return found != mImages.end() ? found->second : nullptr;
    }
    bool Is3DActive() override { return m3D; }

    std::map<std::string, int> mSoundIds;
    std::map<std::string, std::shared_ptr<Plox::DDImage>> mImages;
    std::vector<std::string> mImageRequests;
    FakeSoundManager mSounds;
    bool m3D = false;
};

// A plain sprite of the given size, every pixel the given ARGB value.
inline std::shared_ptr<Plox::DDImage> MakeSprite(int width, int height, std::uint32_t argb = 0xFFFFFFFF)
{
    std::shared_ptr<Plox::DDImage> image(Plox::GetImageHost().CreateImage());
    image->Create(width, height);
    std::uint32_t* bits = image->GetBits();
    // Fills the buffer as width * height consecutive values, with no gap between rows.
    for (int i = 0; i < width * height; ++i)
        bits[i] = argb;
    // Must follow the writes, since it tells the image that its pixels were edited directly.
    image->MarkPixelsChanged();
    return image;
}

} // namespace ParticleTest
