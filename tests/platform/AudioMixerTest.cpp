/*
 * Drives Platform::AudioMixer by hand: a test makes buffers from generated tones, sets volume, pan
 * or frequency, starts them, and calls Mix for a chosen number of frames, with no sound device in
 * between. The output is interleaved 16-bit stereo, and the checks compare it with the source
 * samples and with the buffers' cursors, which count bytes of source data. The process volume is
 * shared by the mixers, so the fixture resets it around each test. The last test opens a device on
 * the dummy driver instead.
 */
#include "platform/AudioMixer.h"
#include "platform/AudioDevice.h"

#include "platform/SoundTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace
{

using namespace Platform;

// The process volume is static and would outlive a test that changed it, scaling the next one's
// output; the mixer itself is new for each test, since the test library builds a fresh fixture
// object each time.
class AudioMixerTest : public ::testing::Test
{
protected:
    void SetUp() override { Platform::AudioMixer::ResetProcessVolume(); }
    void TearDown() override { Platform::AudioMixer::ResetProcessVolume(); }

    std::shared_ptr<Platform::AudioMixer> mixer = std::make_shared<Platform::AudioMixer>();

    // Advances the playing buffers by the given number of output frames. The sample of frame i and
    // channel ch is at 2 * i + ch, with channel 0 on the left.
    std::vector<int16_t> Mix(size_t frames)
    {
        std::vector<int16_t> out(2 * frames);
        mixer->Mix(out.data(), frames);
        return out;
    }
};

// Reads one little-endian 16-bit sample. The casts to uint8_t keep a negative char from spreading
// its sign over the high byte: bytes FE FF give 0xFFFE, which is -2. The index counts samples,
// which equal frames only in mono data.
double Sample16(const std::string& pcm, size_t index)
{
    return int16_t(uint16_t(uint8_t(pcm[2 * index]) | (uint8_t(pcm[2 * index + 1]) << 8)));
}

TEST(AudioGain, HundredthsOfDecibelsToGain)
{
    EXPECT_EQ(Platform::GainFromHundredthsDb(0), 1.0f);
    // Full attenuation is exactly zero, not the 0.00001 that the formula 10^(v / 2000) would give;
    // lower values stay at zero.
    EXPECT_EQ(Platform::GainFromHundredthsDb(-10000), 0.0f);
    EXPECT_EQ(Platform::GainFromHundredthsDb(-20000), 0.0f);
    // 10^(-600 / 2000) is 10^-0.3, about 0.5012.
    EXPECT_NEAR(Platform::GainFromHundredthsDb(-600), 0.5012, 1e-4);
    EXPECT_NEAR(Platform::GainFromHundredthsDb(-2000), 0.1, 1e-6);
}

// Two buffers at known gains and pans: the mix is their weighted sum.
TEST_F(AudioMixerTest, MixEqualsWeightedSumOfTwoBuffers)
{
    struct Case
    {
        int32_t volumeA, panA, volumeB, panB;
    };
    // The third case turns the first buffer down on the right by 10^-0.5 and the second on the
    // left by 10^-1.25. In the last one the first buffer is silent and the second is panned fully
    // left, so the right channel must be empty.
    const Case cases[] = {{0, 0, 0, 0}, {-600, 0, -1200, 0}, {0, -1000, -300, 2500}, {-10000, 0, 0, -10000}};
    const std::string mono16 = SoundTest::Tone(1, 16, 44100, 2000, 0.4);
    const std::string stereo8 = SoundTest::Tone(2, 8, 44100, 2000, 0.4);
    for (const Case& c : cases)
    {
        auto a = mixer->CreateBuffer(Platform::PcmFormat{1, 16, 44100}, SoundTest::Bytes(mono16));
        auto b = mixer->CreateBuffer(Platform::PcmFormat{2, 8, 44100}, SoundTest::Bytes(stereo8));
        ASSERT_TRUE(a && b);
        a->SetVolume(c.volumeA);
        a->SetPan(c.panA);
        b->SetVolume(c.volumeB);
        b->SetPan(c.panB);
        a->Play(false);
        b->Play(false);
        const auto out = Mix(1500);
        // The expected gain is worked out here apart from the mixer's own code. Pan only ever
        // turns down the far side: a positive pan lowers the left channel, a negative one the
        // right, and the near side keeps the plain volume.
        auto gains = [](int32_t volume, int32_t pan, int channel)
        {
            double g = volume <= -10000 ? 0.0 : std::pow(10.0, volume / 2000.0);
            if (channel == 0 && pan > 0)
                g *= std::pow(10.0, -pan / 2000.0);
            if (channel == 1 && pan < 0)
                g *= pan <= -10000 ? 0.0 : std::pow(10.0, pan / 2000.0);
            return g;
        };
        for (size_t i = 0; i < 1500; ++i)
            for (int ch = 0; ch < 2; ++ch)
            {
                const double sa = Sample16(mono16, i);
                // 8-bit samples are unsigned around 128, so they are centred and brought to the
                // 16-bit scale: 192 becomes 64 * 256 = 16384.
                const double sb = (int(uint8_t(stereo8[2 * i + ch])) - 128) * 256.0;
                const double expected = sa * gains(c.volumeA, c.panA, ch) + sb * gains(c.volumeB, c.panB, ch);
                ASSERT_NEAR(out[2 * i + ch], expected, 1.0) << "frame " << i << " channel " << ch;
            }
        // A frame takes 2 bytes in both formats, one 16-bit sample or two 8-bit ones, so both
        // cursors stand at 3000, short of the 2000-frame end.
        EXPECT_EQ(a->GetPosition(), 1500u * 2);
        EXPECT_EQ(b->GetPosition(), 1500u * 2);
    }
}

TEST_F(AudioMixerTest, OneShotStopsAndRewindsLoopWraps)
{
    auto buffer = mixer->CreateBuffer(Platform::PcmFormat{1, 16, 44100},
                                      SoundTest::Bytes(SoundTest::Tone(1, 16, 44100, 100)));
    buffer->Play(false);
    Mix(60);
    EXPECT_TRUE(buffer->IsPlaying());
    EXPECT_EQ(buffer->GetPosition(), 120u);
    // Only 40 of the 100 frames are left, so the buffer ends within this pass, stops and rewinds;
    // output frame 50 lies past that end.
    const auto out = Mix(60);
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_EQ(buffer->GetPosition(), 0u);
    EXPECT_EQ(out[2 * 50], 0); // silence after the end

    buffer->Play(true);
    // 130 frames over a loop of 100 leave the cursor at frame 30, which is byte 60.
    Mix(130);
    EXPECT_TRUE(buffer->IsPlaying());
    EXPECT_EQ(buffer->GetPosition(), 60u);

    // Pausing keeps the cursor where it is through later mixes, while stopping sends it back to
    // the start.
    buffer->Pause();
    Mix(10);
    EXPECT_EQ(buffer->GetPosition(), 60u);
    buffer->Stop();
    EXPECT_EQ(buffer->GetPosition(), 0u);
}

TEST_F(AudioMixerTest, DuplicatesShareDataWithTheirOwnCursor)
{
    const std::string pcm = SoundTest::Tone(1, 16, 44100, 400);
    auto source = mixer->CreateBuffer(Platform::PcmFormat{1, 16, 44100}, SoundTest::Bytes(pcm));
    source->SetVolume(-500);
    auto copy = source->Duplicate();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetVolume(), -500);
    EXPECT_EQ(copy->Size(), source->Size());
    // The copy took over the volume of -500; at 0 its output can be compared with the raw samples.
    // The source keeps its own volume and, never started, its cursor at 0.
    copy->SetVolume(0);
    copy->Play(false);
    const auto out = Mix(100);
    EXPECT_EQ(copy->GetPosition(), 200u);
    EXPECT_EQ(source->GetPosition(), 0u);
    EXPECT_EQ(out[2 * 10], int16_t(Sample16(pcm, 10)));
    source.reset(); // the duplicate keeps the data alive
    Mix(100);
    EXPECT_EQ(copy->GetPosition(), 400u);
}

TEST_F(AudioMixerTest, FrequencyChangeResamples)
{
    auto buffer = mixer->CreateBuffer(Platform::PcmFormat{1, 16, 22050},
                                      SoundTest::Bytes(SoundTest::Tone(1, 16, 22050, 1000)));
    EXPECT_EQ(buffer->GetFrequency(), 22050u);
    buffer->Play(false);
    // The cursor moves by buffer frequency over output rate: 200 * 22050 / 44100 is 100 source
    // frames. At 88200 the next 100 output frames add 200 more, making 300.
    Mix(200); // half a source frame per output frame
    EXPECT_EQ(buffer->GetPosition(), 100u * 2);
    buffer->SetFrequency(88200);
    Mix(100); // two source frames per output frame
    EXPECT_EQ(buffer->GetPosition(), 300u * 2);
    // Frequencies outside 100 to 100000 are brought to the nearer bound rather than refused.
    buffer->SetFrequency(10);
    EXPECT_EQ(buffer->GetFrequency(), 100u);
    buffer->SetFrequency(500000);
    EXPECT_EQ(buffer->GetFrequency(), 100000u);
}

TEST_F(AudioMixerTest, ProcessVolumeScalesAndClampsTheOutput)
{
    auto loud = SoundTest::Bytes(std::string(400, '\x7F')); // 16-bit 0x7F7F
    auto a = mixer->CreateBuffer(Platform::PcmFormat{1, 16, 44100}, loud);
    auto b = mixer->CreateBuffer(Platform::PcmFormat{1, 16, 44100}, loud);
    a->Play(true);
    b->Play(true);
    // Each sample is 32639, so two add up to 65278, beyond the 16-bit range; without the clamp the
    // sum would wrap to a negative value.
    EXPECT_EQ(Mix(4)[0], 32767); // clamped sum
    Platform::AudioMixer::SetProcessVolume(0.25);
    // The volume acts on the full sum before the clamp: 65278 * 0.25 is 16319.5, rounded to 16320.
    // Clamping first would give only about 8192.
    EXPECT_EQ(Mix(4)[0], int16_t(std::nearbyint(2 * 0x7F7F * 0.25)));
    Platform::AudioMixer::SetProcessVolume(7.0);
    EXPECT_EQ(Platform::AudioMixer::GetProcessVolume(), 1.0);
}

// A buffer at silence (a muted game's sound) plays on unheard without being mixed: its cursor
// moves as a heard one's does (its end, its loop, a frequency of its own), so that once heard
// again it sounds sample for sample as a buffer heard all along; a mix of nothing but silent
// buffers is silence.
TEST_F(AudioMixerTest, ASilentStretchLeavesABufferWhereAHeardOneIs)
{
    struct Case
    {
        unsigned channels;
        unsigned bits;
        uint32_t frequency;
        bool looping;
        size_t pass;
    };
    // The 20 silent passes take the first case through 20480 frames, four times round its
    // 5000-frame loop. The third, which does not loop, uses about 722 source frames a pass and so
    // runs out during the seventh, while still silent.
    const Case cases[] = {{1, 16, 44100, true, 1024}, {2, 8, 22050, true, 777}, {2, 16, 31111, false, 1024},
                          {1, 8, 100000, true, 300}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.channels) + " x " + std::to_string(c.bits) + " bits at " +
                     std::to_string(c.frequency) + (c.looping ? ", looping" : "") + ", pass " +
                     std::to_string(c.pass));
        const std::string pcm = SoundTest::Tone(c.channels, c.bits, 44100, 5000, 0.4);
        // The heard buffer needs a mixer of its own, or its sound would be in the output that is
        // checked for silence.
        auto heardMixer = std::make_shared<Platform::AudioMixer>();
        auto heard = heardMixer->CreateBuffer(Platform::PcmFormat{uint16_t(c.channels), uint16_t(c.bits), 44100},
                                              SoundTest::Bytes(pcm));
        auto muted = mixer->CreateBuffer(Platform::PcmFormat{uint16_t(c.channels), uint16_t(c.bits), 44100},
                                         SoundTest::Bytes(pcm));
        ASSERT_TRUE(heard && muted);
        for (Platform::AudioBuffer* buffer : {heard.get(), muted.get()})
        {
            buffer->SetFrequency(c.frequency);
            buffer->SetPan(-600);
            buffer->Play(c.looping);
        }
        muted->SetVolume(Platform::AudioBuffer::kSilence);
        std::vector<int16_t> heardOut(2 * c.pass);
        constexpr int kSilentPasses = 20;
        for (int pass = 0; pass < 2 * kSilentPasses; ++pass)
        {
            SCOPED_TRACE("pass " + std::to_string(pass));
            // From this pass on both buffers have the same settings, so their outputs must match
            // exactly. A fraction of a source frame lost during the silence could show here even
            // where the byte positions agree.
            if (pass == kSilentPasses)
                muted->SetVolume(0);
            heardMixer->Mix(heardOut.data(), c.pass);
            const std::vector<int16_t> mutedOut = Mix(c.pass);
            ASSERT_EQ(muted->GetPosition(), heard->GetPosition());
            ASSERT_EQ(muted->IsPlaying(), heard->IsPlaying());
            if (pass < kSilentPasses)
                ASSERT_TRUE(std::all_of(mutedOut.begin(), mutedOut.end(), [](int16_t v) { return v == 0; }));
            else
                ASSERT_EQ(mutedOut, heardOut);
        }
    }
}

// One heard buffer among others that add nothing (stopped, at silence, paused, already run out),
// made before and after it: the mix is the heard buffer's sound, whichever input comes last.
TEST_F(AudioMixerTest, OneHeardBufferSoundsAmongSilentOnes)
{
    enum class Quiet
    {
        Stopped,
        AtSilence,
        Paused,
        RunOut
    };
    struct Case
    {
        const char* name;
        Quiet quiet;
        size_t before; // quiet buffers made before the heard one
        size_t after;  // and after it
    };
    const Case cases[] = {{"stopped after", Quiet::Stopped, 0, 1},
                          {"at silence after", Quiet::AtSilence, 0, 2},
                          {"paused after", Quiet::Paused, 1, 1},
                          {"run out after", Quiet::RunOut, 0, 1},
                          {"stopped before", Quiet::Stopped, 2, 0}};
    const std::string tone = SoundTest::Tone(1, 16, 44100, 2000, 0.4);
    const std::string shortTone = SoundTest::Tone(1, 16, 44100, 10, 0.4);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Holds the quiet buffers until the mix is checked; dropped at once, they would no longer
        // be among the mixer's inputs. They go at the end of each case, so none carries over into
        // the next.
        std::vector<std::unique_ptr<Platform::AudioBuffer>> quiet;
        // Returns nothing because the ASSERT macros leave a function with a plain return; a
        // failure here ends only this lambda, not the test.
        auto makeQuiet = [&]
        {
            auto buffer = mixer->CreateBuffer(Platform::PcmFormat{1, 16, 44100},
                                              SoundTest::Bytes(c.quiet == Quiet::RunOut ? shortTone : tone));
            ASSERT_TRUE(buffer);
            switch (c.quiet)
            {
            case Quiet::Stopped:
                break;
            case Quiet::AtSilence:
                buffer->SetVolume(Platform::AudioBuffer::kSilence);
                buffer->Play(true);
                break;
            case Quiet::Paused:
                buffer->Play(true);
                buffer->Pause();
                break;
            case Quiet::RunOut:
                buffer->Play(false);
                // 20 frames run past the 10-frame tone and stop it. The heard buffer may already
                // exist at this point but is not started yet, so this mix does not move its
                // cursor.
                Mix(20);
                ASSERT_FALSE(buffer->IsPlaying());
                break;
            }
            quiet.push_back(std::move(buffer));
        };
        for (size_t i = 0; i < c.before; ++i)
            makeQuiet();
        auto heard = mixer->CreateBuffer(Platform::PcmFormat{1, 16, 44100}, SoundTest::Bytes(tone));
        ASSERT_TRUE(heard);
        for (size_t i = 0; i < c.after; ++i)
            makeQuiet();
        // Started only after the quiet buffers are made, so output frame 0 is the tone's first
        // sample.
        heard->Play(false);
        const auto out = Mix(1000);
        for (size_t i = 0; i < 1000; ++i)
            for (int ch = 0; ch < 2; ++ch)
                ASSERT_NEAR(out[2 * i + ch], Sample16(tone, i), 1.0) << "frame " << i << " channel " << ch;
    }
}

// The first three cases each break one rule: three channels, 24 bits, a rate of zero. Their 60
// bytes make whole frames, so the size is not what is refused. In the last the format is fine, but
// 3 bytes do not fill one 4-byte stereo frame.
TEST_F(AudioMixerTest, RefusesUnplayableFormats)
{
    EXPECT_FALSE(mixer->CreateBuffer(Platform::PcmFormat{3, 16, 44100}, std::vector<uint8_t>(60)));
    EXPECT_FALSE(mixer->CreateBuffer(Platform::PcmFormat{1, 24, 44100}, std::vector<uint8_t>(60)));
    EXPECT_FALSE(mixer->CreateBuffer(Platform::PcmFormat{1, 16, 0}, std::vector<uint8_t>(60)));
    EXPECT_FALSE(mixer->CreateBuffer(Platform::PcmFormat{2, 16, 44100}, std::vector<uint8_t>(3)));
}

// Buffers made and freed while another thread mixes: freed under the lock.
TEST_F(AudioMixerTest, BuffersComeAndGoWhileMixing)
{
    auto source = mixer->CreateBuffer(Platform::PcmFormat{2, 16, 44100},
                                      SoundTest::Bytes(SoundTest::Tone(2, 16, 44100, 300)));
    std::atomic<bool> done{false};
    std::thread audio(
        [&]
        {
            std::vector<int16_t> out(256);
            while (!done)
                mixer->Mix(out.data(), 128);
        });
    for (int i = 0; i < 300; ++i)
    {
        // Each copy is destroyed at the end of its round, possibly in the middle of a mix on the
        // other thread; looping and one-shot copies take turns.
        auto copy = source->Duplicate();
        copy->Play(i % 2 == 0);
    }
    // Must come before the join, since the mixing thread loops until it sees the flag.
    done = true;
    audio.join();
}

TEST(AudioDevice, OpensOnceOnTheDummyDriverAndIsShared)
{
    // The driver has to be chosen before the device is opened by the first Acquire.
    SoundTest::UseDummyAudioDriver();
    auto first = Platform::AudioDevice::Acquire();
    if (!first)
        GTEST_SKIP() << "no audio device: " << Platform::AudioDevice::LastError();
    // The first pointer is still held, so this must return the same open device rather than start
    // another.
    auto second = Platform::AudioDevice::Acquire();
    EXPECT_EQ(first, second);
    // The tests above count on this rate: a 44100 Hz buffer then moves one source frame per output
    // frame.
    EXPECT_EQ(first->Mixer()->OutputRate(), 44100u);
}

} // namespace
