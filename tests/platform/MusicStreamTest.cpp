/*
 * Plays generated WAV and Ogg Vorbis tones through music streams without a sound card, by pulling
 * output frames from the mixer by hand. A source is opened from bytes in memory and handed to a
 * device, which returns a stream; after Play, the mixer moves the stream on as frames are pulled,
 * so the tests count frames and need no clock. The output is stereo 16-bit at 44.1 kHz, and
 * lengths and positions are counted in frames of the source.
 */
#include "platform/MusicStream.h"

#include "platform/SoundTestFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{

using namespace Platform;

class MusicStreamTest : public ::testing::Test
{
protected:
    // Peaks are compared with fixed values below, so a process volume left by an earlier test must
    // not scale them.
    void SetUp() override { Platform::AudioMixer::ResetProcessVolume(); }

    // Returns null when no Ogg file could be written, and the caller then skips its test. A source
    // that fails to open is reported as a test failure with its error text.
    std::unique_ptr<Platform::OutputStream> OpenOgg()
    {
        const std::string wav =
            dir.Write("song.wav", SoundTest::Wav(1, 16, 22050, SoundTest::Tone(1, 16, 22050, 22050)));
        const std::string ogg = SoundTest::OggFromWav(wav, dir.File("song.ogg"));
        if (ogg.empty())
            return nullptr;
        std::string error;
        auto source = Platform::OpenSampleSource(
            std::make_shared<Platform::MemoryByteSource>(SoundTest::Bytes(ogg)), error);
        EXPECT_TRUE(source) << error;
        return device.OpenStream(std::move(source));
    }

    // Pulls the given number of stereo frames, hence two samples per frame, and keeps the largest
    // absolute sample. The peak starts from 0 on each call, so it tells about the latest stretch
    // only.
    void Mix(size_t frames)
    {
        std::vector<int16_t> out(2 * frames);
        mixer->Mix(out.data(), frames);
        peak = 0;
        for (int16_t v : out)
            peak = std::max(peak, std::abs(int(v)));
    }

    PloxTest::TempDir dir;
    std::shared_ptr<Platform::AudioMixer> mixer = std::make_shared<Platform::AudioMixer>();
    // Built from the mixer, so it has to be declared after it: members are initialised in order of
    // declaration.
    Platform::MusicDevice device{mixer};
    int peak = 0;
};

TEST_F(MusicStreamTest, OggStreamPlaysLoopsReportsPositionAndStops)
{
    auto stream = OpenOgg();
    if (!stream)
        GTEST_SKIP() << "sox cannot write Ogg Vorbis here";
    EXPECT_EQ(stream->GetLength(), 22050u);
    EXPECT_FALSE(stream->IsPlaying());

    stream->Play();
    Mix(44100 / 2); // half a second at 44.1 kHz is 11025 source frames
    EXPECT_TRUE(stream->IsPlaying());
    EXPECT_GT(peak, 8000);
    EXPECT_EQ(stream->GetPosition(), 11025u);

    stream->SetRepeat(true);
    // 44100 output frames take 22050 source frames, exactly one length of the song, so the
    // position comes round to 11025 again. The tolerance of 2 leaves room for rounding at the
    // wrap.
    Mix(44100); // a second more runs past the end and starts over
    EXPECT_TRUE(stream->IsPlaying());
    EXPECT_NEAR(double(stream->GetPosition()), 11025.0, 2.0);

    stream->Stop();
    Mix(1000);
    EXPECT_EQ(peak, 0);
    EXPECT_FALSE(stream->IsPlaying());
    // Stop keeps the position; it takes Reset to bring it back to 0.
    const uint64_t kept = stream->GetPosition();
    EXPECT_GT(kept, 0u);
    stream->Reset();
    EXPECT_EQ(stream->GetPosition(), 0u);

    stream->SetRepeat(false);
    // From 20000 only 2050 source frames are left, while 10000 output frames would take 5000, so
    // the end falls inside this one mix.
    stream->SetPosition(20000);
    stream->SetVolume(0.5f);
    stream->Play();
    Mix(10000); // runs out: stops and rewinds
    EXPECT_FALSE(stream->IsPlaying());
    EXPECT_EQ(stream->GetPosition(), 0u);
}

TEST_F(MusicStreamTest, VolumeScalesTheStream)
{
    std::string error;
    // 4000 bytes of 0x40 make 2000 mono samples of 0x4040. The level is constant and the rate is
    // the mixer's own, so the peak is exactly the sample times the volume: 16448 / 2 = 8224.
    const std::string loud(4000, '\x40');
    auto source = Platform::OpenSampleSource(
        std::make_shared<Platform::MemoryByteSource>(SoundTest::Bytes(SoundTest::Wav(1, 16, 44100, loud))),
        error);
    auto stream = device.OpenStream(std::move(source));
    ASSERT_TRUE(stream);
    stream->SetVolume(0.5f);
    stream->Play();
    Mix(100);
    EXPECT_EQ(peak, 0x4040 / 2);
    // A volume above 1 is held at 1.
    stream->SetVolume(3.0f);
    EXPECT_EQ(stream->GetVolume(), 1.0f);
}

// A stream at silence (the music of a muted game) plays on unheard without being mixed: while
// it is silent the mix is silence and its position moves as a heard one's does, and once heard
// again it sounds sample for sample as a stream heard all along (across decoded chunks, the
// resampling's fraction, the end and a repeat; WAV and Ogg Vorbis, which seek back to the cursor).
TEST(MusicStreamSilence, ASilentStretchLeavesTheStreamWhereAHeardOneIs)
{
    struct Case
    {
        unsigned rate;
        size_t frames;
        bool repeat;
        size_t pass;
        bool ogg;
    };
    // The first 30 passes are silent. With 1024 frames a pass they take 15360 source frames at
    // 22050 Hz, so a song of 10000 ends or wraps unheard. The last case needs 30000 / 777, about
    // 39 passes, so it ends after the sound is back. In the fourth case a pass is exactly one song
    // long.
    const Case cases[] = {{22050, 10000, true, 1024, false}, {22050, 10000, false, 1024, false},
                          {32000, 9001, true, 777, false},   {44100, 4096, true, 4096, false},
                          {22050, 10000, true, 1024, true},  {44100, 30000, false, 777, true}};
    const PloxTest::TempDir dir;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.frames) + " frames, pass " +
                     std::to_string(c.pass) + (c.repeat ? ", repeat" : "") + (c.ogg ? ", Ogg" : ""));
        std::string file = SoundTest::Wav(2, 16, c.rate, SoundTest::Tone(2, 16, c.rate, unsigned(c.frames)));
        if (c.ogg)
        {
            const std::string ogg = SoundTest::OggFromWav(dir.Write("song.wav", file), dir.File("song.ogg"));
            if (ogg.empty())
                continue; // sox cannot write Ogg Vorbis here
            file = ogg;
        }
        // Each player has a mixer of its own, so the two outputs can be compared sample for
        // sample.
        struct Player
        {
            std::shared_ptr<Platform::AudioMixer> mixer = std::make_shared<Platform::AudioMixer>();
            Platform::MusicDevice device{mixer};
            std::unique_ptr<Platform::OutputStream> stream;
            std::vector<int16_t> out;
        };
        Player heard;
        Player muted;
        for (Player* player : {&heard, &muted})
        {
            std::string error;
            player->stream = player->device.OpenStream(Platform::OpenSampleSource(
                std::make_shared<Platform::MemoryByteSource>(SoundTest::Bytes(file)), error));
            ASSERT_TRUE(player->stream) << error;
            player->stream->SetRepeat(c.repeat);
            player->stream->SetVolume(0.5f);
            player->stream->Play();
            player->out.resize(2 * c.pass);
        }
        // Muted before the first mix, so the whole first half is silent from its first frame.
        muted.stream->SetVolume(0.0f);
        constexpr int kSilentPasses = 30;
        for (int pass = 0; pass < 2 * kSilentPasses; ++pass)
        {
            SCOPED_TRACE("pass " + std::to_string(pass));
            // Back to the volume of the heard stream before this pass is mixed, so the outputs
            // must match from its first sample.
            if (pass == kSilentPasses)
                muted.stream->SetVolume(0.5f);
            heard.mixer->Mix(heard.out.data(), c.pass);
            muted.mixer->Mix(muted.out.data(), c.pass);
            ASSERT_EQ(muted.stream->GetPosition(), heard.stream->GetPosition());
            ASSERT_EQ(muted.stream->IsPlaying(), heard.stream->IsPlaying());
            if (pass < kSilentPasses)
                ASSERT_TRUE(std::all_of(muted.out.begin(), muted.out.end(), [](int16_t v) { return v == 0; }));
            else
                ASSERT_EQ(muted.out, heard.out);
        }
        // All 60 passes are longer than any of the songs: the longest takes 30000 output frames of
        // 60 * 777 = 46620. Only a repeating stream can still be playing.
        EXPECT_EQ(heard.stream->IsPlaying(), c.repeat);
    }
}

TEST(MusicDevice, OpensOverTheProcessDevice)
{
    SoundTest::UseDummyAudioDriver();
    auto device = Platform::MusicDevice::Open();
    if (!device)
        GTEST_SKIP() << "no audio device";
    // Without a source there is no stream to return.
    EXPECT_FALSE(device->OpenStream(nullptr));
}

} // namespace
