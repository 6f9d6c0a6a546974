/*
 * Takes sounds from files on disk through loading, playing and mixing to the samples that come
 * out. Sound files are built in memory, written to a temporary folder, loaded by a path without
 * extension, and then inspected or played through an instance. In the fixture, sound time moves on
 * when a test mixes frames itself, and fades move on with Update. The process-wide volume outlives
 * a manager, so the fixture resets it. The last two tests build their own managers, one on null
 * and one on the dummy audio driver.
 */
#include "framework/base/DSoundManager.h"
#include "platform/FileWriteTime.h"

#include "platform/SoundTestFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace
{

using namespace Plox;

class SoundManagerTest : public ::testing::Test
{
protected:
    // The volume is static state of the mixer class, so a value left by one test would scale what
    // the next one mixes.
    void SetUp() override { Platform::AudioMixer::ResetProcessVolume(); }
    void TearDown() override { Platform::AudioMixer::ResetProcessVolume(); }

    // Returns the path without its last extension, since LoadSound is given a base name and finds
    // the extension itself: "a.wav" gives the folder's "a". Two files that differ only in
    // extension therefore yield the same base.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        dir.Write(name, bytes);
        return dir.File(name.substr(0, name.rfind('.')));
    }

    // Replaces out with interleaved stereo, two values per frame, so 500 frames give 1000 values.
    // Zeroing first keeps samples of an earlier mix out of the result.
    void Mix(size_t frames)
    {
        out.assign(2 * frames, 0);
        mixer->Mix(out.data(), frames);
    }

    PloxTest::TempDir dir;
    std::shared_ptr<Platform::AudioMixer> mixer = std::make_shared<Platform::AudioMixer>();
    // Must stay below mixer: members are built in declaration order, and this one takes the mixer
    // as an argument. Destruction runs the other way, so the manager goes first.
    DSoundManager manager{mixer, true};
    std::vector<int16_t> out;
};

// Each sound lasts about one second, so one length check fits them all. The byte count is that of
// the decoded samples, not of the file: 8000 mu-law bytes become 16-bit samples and so 16000
// bytes. The MP3 decodes to 39 * 1152 = 44928 frames, or 1.019 s at 44100 Hz, which is why the
// tolerance is 0.02.
TEST_F(SoundManagerTest, LoadsEachFormatWithItsLengthAndLayout)
{
    struct Case
    {
        std::string file;
        std::string bytes;
        Platform::PcmFormat format;
        uint32_t pcmBytes;
    };
    // Steps of 7 wrap around modulo 256 and, 7 being odd, pass through each byte value, so the
    // whole mu-law range is decoded.
    std::string mulaw;
    for (int i = 0; i < 8000; ++i)
        mulaw += char(i * 7);
    std::vector<Case> cases = {
        {"mono.wav",
         SoundTest::Wav(1, 16, 22050, SoundTest::Tone(1, 16, 22050, 22050)),
         {1, 16, 22050},
         44100},
        {"stereo8.wav",
         SoundTest::Wav(2, 8, 11025, SoundTest::Tone(2, 8, 11025, 11025), 22),
         {2, 8, 11025},
         22050},
        {"mulaw.au", SoundTest::Au(1, 1, 8000, mulaw, 8000), {1, 16, 8000}, 16000},
        {"silence.mp3", SoundTest::SilentMp3(39), {1, 16, 44100}, 39 * 1152 * 2},
    };
    const std::string wavPath =
        dir.Write("src.wav", SoundTest::Wav(2, 16, 44100, SoundTest::Tone(2, 16, 44100, 44100)));
    const std::string ogg = SoundTest::OggFromWav(wavPath, dir.File("src.ogg"));
    // An empty result means that no Ogg file could be made. That counts as a failure, but the
    // other formats are still checked.
    if (!ogg.empty())
        cases.push_back({"vorbis.ogg", ogg, {2, 16, 44100}, 44100 * 4});
    else
        ADD_FAILURE() << "sox cannot write Ogg Vorbis here";

    for (const Case& c : cases)
    {
        const int id = manager.LoadSound(Write(c.file, c.bytes));
        // Must be fatal: a failed load gives -1, which the casts below would turn into a huge
        // unsigned id.
        ASSERT_GE(id, 0) << c.file;
        const Platform::AudioBuffer* buffer = manager.GetSourceBuffer(unsigned(id));
        ASSERT_NE(buffer, nullptr);
        EXPECT_EQ(buffer->Format().channels, c.format.channels) << c.file;
        EXPECT_EQ(buffer->Format().bitsPerSample, c.format.bitsPerSample) << c.file;
        EXPECT_EQ(buffer->Format().sampleRate, c.format.sampleRate) << c.file;
        EXPECT_EQ(manager.GetSampleLength(unsigned(id)), c.pcmBytes) << c.file;
        EXPECT_NEAR(manager.GetSoundLength(unsigned(id)), 1.0, 0.02) << c.file;
    }
    EXPECT_EQ(manager.GetNumSounds(), int(cases.size()));
}

// Loading by name hands out ids from 255 downwards and gives a name already loaded its old id,
// while GetFreeSoundId searches from 0 upwards. Ids end at 255, so an explicit 256 is refused.
// After 255 is released, only the sound at 254 still counts.
TEST_F(SoundManagerTest, LoadByNameReusesTheIdAndCountsDown)
{
    const std::string a = Write("a.wav", SoundTest::Wav(1, 16, 8000, SoundTest::Tone(1, 16, 8000, 80)));
    const std::string b = Write("b.au", SoundTest::Au(2, 1, 8000, std::string(80, '\x10'), 80));
    EXPECT_EQ(manager.LoadSound(a), 255);
    EXPECT_EQ(manager.LoadSound(a), 255);
    EXPECT_EQ(manager.LoadSound(b), 254);
    EXPECT_EQ(manager.LoadSound(dir.File("missing")), -1);
    EXPECT_EQ(manager.GetFreeSoundId(), 0);
    EXPECT_FALSE(manager.LoadSound(256, a));
    manager.ReleaseSound(255);
    EXPECT_EQ(manager.GetSourceBuffer(255), nullptr);
    EXPECT_EQ(manager.GetNumSounds(), 1);
}

// A WAV may carry a "dep " chunk that names another file and its write time. When the two do not
// match, the loader passes over the WAV and takes the AU of the same base name. The WAV has 16
// bits and the AU 8, so the bit depth tells which one was loaded.
TEST_F(SoundManagerTest, WavWithChangedDependencyFallsBackToTheNextExtension)
{
    // The dependency names a file relative to the data folder (the current one).
    const std::string depName = "plox-sound-dep-" +
                                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                dir.Path().filename().string() + ".txt";
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its write time is read.
        std::ofstream(depName) << "x";
    }
    const uint64_t time = *Platform::GetFileWriteTime(depName);
    // Chunk layout: a 16-bit name length, the name without a terminator, then the 64-bit time as
    // two 32-bit halves, low half first.
    auto wavWithDep = [&](const std::string& name, uint64_t stamp)
    {
        std::string body;
        SoundTest::Put16(body, uint32_t(name.size()));
        body += name;
        SoundTest::Put32(body, uint32_t(stamp));
        SoundTest::Put32(body, uint32_t(stamp >> 32));
        return SoundTest::Wav(1, 16, 8000, SoundTest::Tone(1, 16, 8000, 80), 0,
                              SoundTest::Chunk("dep ", body));
    };
    const std::string au = SoundTest::Au(2, 1, 8000, std::string(80, '\x10'), 80);
    struct Case
    {
        std::string depName;
        uint64_t time;
        int bits; // 16: the WAV loaded; 8: the AU after it
    };
    // Only the exact time under a plain relative name keeps the WAV. One tick more is already a
    // mismatch, and an absolute path or one through ".." is refused although its time is right.
    const Case cases[] = {{depName, time, 16},
                          {depName, time + 1, 8},
                          {std::filesystem::absolute(depName).string(), time, 8},
                          {"../" + depName, time, 8},
                          {"missing-file.txt", 0, 8}};
    for (const Case& c : cases)
    {
        // Both files share one base name, so the WAV has to be tried first for the 16-bit case to
        // pass. Id 7 is loaded anew in each round, and the new sound must replace the old one.
        Write("dep.wav", wavWithDep(c.depName, c.time));
        const std::string base = Write("dep.au", au);
        ASSERT_TRUE(manager.LoadSound(7, base)) << c.depName;
        EXPECT_EQ(manager.GetSourceBuffer(7)->Format().bitsPerSample, c.bits) << c.depName;
    }
    // This file lies in the current folder, not in the temporary one, so it has to be removed by
    // hand.
    std::filesystem::remove(depName);
}

// Results are hundredths of a decibel between -10000 (silence) and 0 (full). The curve is not
// plain 2000 * log10(v), which would give -2000 for 0.1 where the table has -1682, so take new
// expected values from the function's own law. Negative volumes and NaN fall to silence; anything
// above 1 stays at 0.
TEST(VolumeToDB, FollowsTheLogarithmicLaw)
{
    const std::pair<double, int> table[] = {{1.0, 0},       {0.5, -605},  {0.05, -1956},  {0.0, -10000},
                                            {0.01, -10000}, {0.1, -1682}, {-0.5, -10000}, {2.0, 0},
                                            {NAN, -10000},  {INFINITY, 0}};
    for (const auto& [volume, db] : table)
        EXPECT_EQ(VolumeToDB(volume), db) << volume;
}

// Twelve semitones double the rate: 44100 becomes 88200. For 24 the result would be 176400 and is
// cut to 100000, and -200 would fall below 1 Hz and is raised to 100. Each call starts from the
// sound's own rate, not from the last pitch, so 0 gives 44100 again after -12.
TEST_F(SoundManagerTest, PitchFollowsSemitonesAndIsClamped)
{
    ASSERT_TRUE(manager.LoadSound(
        3, Write("p.wav", SoundTest::Wav(1, 16, 44100, SoundTest::Tone(1, 16, 44100, 100)))));
    // The cast is needed to reach Buffer(), through which the resulting frequency is read.
    auto* instance = static_cast<DSoundInstance*>(manager.GetSoundInstance(3));
    ASSERT_NE(instance, nullptr);
    const std::pair<double, uint32_t> table[] = {
        {12, 88200}, {24, 100000}, {-12, 22049 /* truncated */}, {0, 44100}, {-200, 100}};
    for (const auto& [semitones, frequency] : table)
    {
        instance->AdjustPitch(semitones);
        EXPECT_EQ(instance->Buffer()->GetFrequency(), frequency) << semitones;
    }
}

// An instance played with auto-release (the second argument of Play) counts as released once it
// has run out, and its channel may then be given away. The sound has 441 frames, or 0.01 s, so
// mixing 500 takes it past its end.
TEST_F(SoundManagerTest, AutoReleaseInstanceFinishesAndItsChannelIsReused)
{
    ASSERT_TRUE(manager.LoadSound(
        0, Write("s.wav", SoundTest::Wav(1, 16, 44100, SoundTest::Tone(1, 16, 44100, 441)))));
    SoundInstance* shot = manager.GetSoundInstance(0);
    ASSERT_NE(shot, nullptr);
    EXPECT_NEAR(shot->GetLength(), 0.01, 1e-9);
    EXPECT_TRUE(shot->Play(false, true));
    // Starts at 1 because shot already holds a channel. The instances made here are never played,
    // yet each keeps its channel, so the manager runs full.
    for (unsigned i = 1; i < DSoundManager::kMaxChannels; ++i)
        ASSERT_NE(manager.GetSoundInstance(0), nullptr);
    EXPECT_TRUE(shot->IsPlaying());
    EXPECT_EQ(manager.GetSoundInstance(0), nullptr); // all busy
    Mix(500);
    EXPECT_FALSE(shot->IsPlaying());
    EXPECT_TRUE(shot->IsReleased());
    // Handles follow the life of an instance, where a raw pointer such as shot would be left
    // dangling once the channel is reused.
    const SoundInstanceHandle kept(shot);
    EXPECT_EQ(kept.Get(), shot);
    SoundInstance* next = manager.GetSoundInstance(0); // takes the finished one's channel
    EXPECT_NE(next, nullptr);
    // Only one channel had come free, and next now holds it.
    EXPECT_EQ(manager.GetSoundInstance(0), nullptr);
    // The finished instance was deleted with its channel: a handle on it knows.
    EXPECT_EQ(kept.Get(), nullptr);
    const SoundInstanceHandle live(next);
    // Deletes instances whether or not they are finished, so the handle on next turns null as
    // well.
    manager.ReleaseChannels();
    EXPECT_EQ(live.Get(), nullptr);
    EXPECT_FALSE(SoundInstanceHandle().Get());
}

// Silent, the manager hands out instances that make no sound and play out at once: any number of
// them is started without a mix between, each channel free again for the next, and nothing is
// heard. Sounds of ids never loaded are still refused, as they are when not silent.
TEST_F(SoundManagerTest, SilentInstancesPlayOutAtOnceAndNeverFillTheChannels)
{
    ASSERT_TRUE(manager.LoadSound(
        0, Write("s.wav", SoundTest::Wav(1, 16, 44100, SoundTest::Tone(1, 16, 44100, 44100)))));
    manager.SetSilent(true);
    for (unsigned i = 0; i < 3 * DSoundManager::kMaxChannels; ++i)
    {
        SoundInstance* instance = manager.GetSoundInstance(0);
        ASSERT_NE(instance, nullptr) << i;
        // Alternates looping and single play, since a looping silent instance must also end at
        // once instead of holding its channel.
        instance->Play(i % 2 == 0, true);
        EXPECT_FALSE(instance->IsPlaying());
    }
    EXPECT_EQ(manager.GetSoundInstance(1), nullptr) << "an id never loaded";
    Mix(100);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](int16_t sample) { return sample == 0; }));

    // Back to sound: a new instance plays, and the silent ones left their channels to it.
    manager.SetSilent(false);
    SoundInstance* heard = manager.GetSoundInstance(0);
    ASSERT_NE(heard, nullptr);
    EXPECT_TRUE(heard->Play(false, true));
    EXPECT_TRUE(heard->IsPlaying());
    Mix(100);
    EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](int16_t sample) { return sample != 0; }));
}

// The base volume belongs to the sound and multiplies each instance's own: a plays at 0.5, b at
// 0.5 * 0.5 = 0.25. Pans are hundredths of a decibel and only weaken the far side: -1200 scales
// the right of a by 10^-0.6, about 0.25, and +300 scales the left of b by 10^-0.15, about 0.71.
TEST_F(SoundManagerTest, TwoInstancesMixAtTheirGainsAndPans)
{
    // The low level of 0.3 keeps the sum of both instances within 16 bits, so no clipping disturbs
    // the comparison.
    const std::string pcm = SoundTest::Tone(1, 16, 44100, 1000, 0.3);
    ASSERT_TRUE(manager.LoadSound(1, Write("m.wav", SoundTest::Wav(1, 16, 44100, pcm))));
    manager.SetBaseVolume(1, 0.5);
    SoundInstance* a = manager.GetSoundInstance(1);
    SoundInstance* b = manager.GetSoundInstance(1);
    a->SetPan(-1200);
    b->SetVolume(0.5);
    b->SetBasePan(300);
    a->Play(false, false);
    b->Play(false, false);
    Mix(800);
    const double gainA = std::pow(10.0, VolumeToDB(0.5) / 2000.0);
    const double gainB = std::pow(10.0, VolumeToDB(0.25) / 2000.0);
    for (size_t i = 0; i < 800; ++i)
    {
        // Joins the little-endian bytes. The casts to uint8_t stop a negative low byte from
        // spreading its sign over the high one; the outer cast brings the sample's own sign back.
        const double s = int16_t(uint16_t(uint8_t(pcm[2 * i]) | (uint8_t(pcm[2 * i + 1]) << 8)));
        const double left = s * gainA + s * gainB * std::pow(10.0, -300 / 2000.0);
        const double right = s * gainA * std::pow(10.0, -1200 / 2000.0) + s * gainB;
        ASSERT_NEAR(out[2 * i], left, 1.0) << i;
        ASSERT_NEAR(out[2 * i + 1], right, 1.0) << i;
    }
}

TEST_F(SoundManagerTest, FadeOutReleasesAndStopAllKeepsAutoRelease)
{
    ASSERT_TRUE(manager.LoadSound(
        2, Write("f.wav", SoundTest::Wav(1, 16, 44100, SoundTest::Tone(1, 16, 44100, 44100)))));
    SoundInstance* fading = manager.GetSoundInstance(2);
    fading->Play(true, false);
    fading->SetFadeOutStep(0.25f);
    // Each Update takes one step off the volume: 1 - 3 * 0.25 leaves 0.25, and the fourth reaches
    // zero and releases the instance. A step of 0.25 is exact in binary, so no rounding creeps in.
    for (int i = 0; i < 3; ++i)
        manager.Update();
    EXPECT_DOUBLE_EQ(fading->GetVolume(), 0.25);
    EXPECT_FALSE(fading->IsReleased());
    manager.Update();
    EXPECT_TRUE(fading->IsReleased());

    SoundInstance* shot = manager.GetSoundInstance(2);
    shot->Play(false, true);
    manager.StopAllSounds();
    EXPECT_FALSE(shot->IsPlaying());
    EXPECT_TRUE(shot->IsReleased()); // still auto-release: stopped means finished

    SoundInstance* paused = manager.GetSoundInstance(2);
    paused->Play(false, true);
    paused->Pause();
    // A paused instance is not playing either, but it must keep its channel so that it can go on
    // later.
    EXPECT_FALSE(paused->IsReleased());
}

// The manager's master volume is the mixer's process volume, so both getters show the change. The
// value may be off by one step of 1/65535, and a negative one is clamped to 0.
TEST_F(SoundManagerTest, MasterVolumeIsAnInProcessGain)
{
    manager.SetMasterVolume(0.5);
    EXPECT_NEAR(manager.GetMasterVolume(), 0.5, 1.0 / 65535);
    EXPECT_NEAR(Platform::AudioMixer::GetProcessVolume(), 0.5, 1.0 / 65535);
    manager.SetMasterVolume(-3);
    EXPECT_EQ(manager.GetMasterVolume(), 0.0);
}

// Without a device callers need no special case: loading reports success and instances are handed
// out, but nothing is stored, so the sound count and the lengths stay 0 and Play returns false. An
// id out of range is refused even here.
TEST(SoundManagerWithoutDevice, EverythingRunsSilently)
{
    PloxTest::TempDir dir;
    dir.Write("x.wav", SoundTest::Wav(1, 16, 8000, SoundTest::Tone(1, 16, 8000, 80)));
    DSoundManager manager(nullptr, true);
    EXPECT_FALSE(manager.Initialized());
    EXPECT_TRUE(manager.LoadSound(4, dir.File("x")));
    EXPECT_EQ(manager.GetNumSounds(), 0);
    EXPECT_EQ(manager.LoadSound(dir.File("x")), 255);
    SoundInstance* instance = manager.GetSoundInstance(4);
    ASSERT_NE(instance, nullptr);
    EXPECT_FALSE(instance->Play(false, true));
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_EQ(instance->GetLength(), 0.0);
    instance->AdjustPitch(5);
    EXPECT_EQ(manager.GetSoundLength(4), 0.0f);
    EXPECT_EQ(manager.GetSoundInstance(256), nullptr);
}

TEST(SoundManagerOnDevice, PlaysThroughTheDummyDriver)
{
    PloxTest::TempDir dir;
    dir.Write("d.wav", SoundTest::Wav(1, 16, 44100, SoundTest::Tone(1, 16, 44100, 441)));
    // Has to come before the manager is built, as that is when the device is opened.
    SoundTest::UseDummyAudioDriver();
    int window = 0;
    DSoundManager manager(&window, false);
    if (!manager.Initialized())
        GTEST_SKIP() << "no audio device: " << Platform::AudioDevice::LastError();
    ASSERT_TRUE(manager.LoadSound(9, dir.File("d")));
    SoundInstance* instance = manager.GetSoundInstance(9);
    ASSERT_TRUE(instance->Play(false, true));
    // Advance the device's mixer by hand; its own thread may advance it too.
    auto device = Platform::AudioDevice::Acquire();
    // 1000 frames are more than the sound's 441, so it ends whether or not the device's thread has
    // already mixed part of it.
    std::vector<int16_t> out(2 * 1000);
    device->Mixer()->Mix(out.data(), 1000);
    EXPECT_TRUE(instance->IsReleased());
}

} // namespace
