/*
 * Feeds small WAV, AU, MP3 and Ogg files, built in memory by the SoundTest helpers, to the
 * platform readers and compares what comes out. LoadWav and LoadAu run one reader over a byte
 * string and gather its status, format, samples and error in a Loaded. Open goes one level higher:
 * it hands over bytes without naming their type and gets back a sample source, which the tests
 * then read, seek and decode whole. The Ogg case goes through sox and a temporary directory, and
 * is skipped where sox cannot encode.
 */
#include "platform/AuReader.h"
#include "platform/MusicStream.h"
#include "platform/WavReader.h"

#include "platform/SoundTestFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace
{

using namespace Platform;
using SoundTest::Bytes;

// One reader call's results side by side. `ok` starts false, and `error` is streamed into the
// assertions so that a failed load explains itself.
struct Loaded
{
    bool ok = false;
    Platform::PcmFormat format;
    std::vector<uint8_t> pcm;
    std::string error;
};

// Wraps the file's bytes in a memory source and passes the check through to the reader. The
// default check is an empty one, for files that carry no dependency.
Loaded LoadWav(const std::string& file, const Platform::WavDependencyCheck& check = {})
{
    Loaded result;
    Platform::MemoryByteSource source(Bytes(file));
    result.ok = Platform::ReadWav(source, result.format, result.pcm, result.error, check);
    return result;
}

Loaded LoadAu(const std::string& file)
{
    Loaded result;
    Platform::MemoryByteSource source(Bytes(file));
    result.ok = Platform::ReadAu(source, result.format, result.pcm, result.error);
    return result;
}

// The PCM must come back byte for byte: 22050 mono 16-bit frames are 44100 bytes.
TEST(WavReader, ReadsMono16AndStereo8WithExtendedFormatChunk)
{
    const std::string mono = SoundTest::Tone(1, 16, 22050, 22050);
    auto a = LoadWav(SoundTest::Wav(1, 16, 22050, mono));
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.format.channels, 1);
    EXPECT_EQ(a.format.bitsPerSample, 16);
    EXPECT_EQ(a.format.sampleRate, 22050u);
    EXPECT_EQ(a.pcm, Bytes(mono));

    const std::string stereo = SoundTest::Tone(2, 8, 11025, 11025);
    // The 22 extra format bytes are a 16-bit count of 20 and 20 filler bytes, giving a 38-byte
    // chunk. Chunk adds no padding after the three bytes of "odd", so the data chunk begins at
    // offset 12 + 46 + 11 = 69, and the reader has to find it there.
    auto b = LoadWav(SoundTest::Wav(2, 8, 11025, stereo, 22, SoundTest::Chunk("LIST", "odd")));
    ASSERT_TRUE(b.ok) << b.error;
    EXPECT_EQ(b.format.channels, 2);
    EXPECT_EQ(b.format.bitsPerSample, 8);
    EXPECT_EQ(b.pcm, Bytes(stereo));
}

TEST(WavReader, RefusesWhatItCannotPlay)
{
    const std::string pcm = SoundTest::Tone(1, 16, 8000, 100);
    struct Case
    {
        const char* what;
        std::string file;
    };
    // Most rows vary one property of a 16-bit mono file at 8000 Hz. The "junk" chunk claims
    // 0x7FFFFFFF bytes inside a file of 20, so its size must be held against the file's end before
    // it is used.
    const Case cases[] = {
        {"float tag", SoundTest::Wav(1, 16, 8000, pcm, 0, "", 3)},
        {"extensible tag", SoundTest::Wav(1, 16, 8000, pcm, 22, "", 0xFFFE)},
        {"three channels", SoundTest::Wav(3, 16, 8000, pcm)},
        {"24 bits", SoundTest::Wav(1, 24, 8000, pcm)},
        {"rate 0", SoundTest::Wav(1, 16, 0, pcm)},
        {"empty data", SoundTest::Wav(1, 16, 8000, "")},
        {"no data chunk",
         "RIFF\x10\0\0\0WAVE" + SoundTest::Chunk("fmt ", SoundTest::FmtBody(1, 1, 8000, 16))},
        {"short format chunk",
         "RIFF\0\0\0\0WAVE" + SoundTest::Chunk("fmt ", "\1\0\1\0") + SoundTest::Chunk("data", pcm)},
        {"chunk past the end", std::string("RIFF\0\0\0\0WAVEjunk\xFF\xFF\xFF\x7F", 20)},
        {"not RIFF", "RIFX" + pcm},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(LoadWav(c.file).ok) << c.what;
}

TEST(WavReader, ClampsDataSizeToTheFile)
{
    std::string file = SoundTest::Wav(1, 16, 8000, SoundTest::Tone(1, 16, 8000, 100));
    file.resize(file.size() - 51); // cut mid-sample
    auto loaded = LoadWav(file);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    // The header still promises 200 bytes, but 149 are left after the cut. The odd byte is half a
    // sample and is dropped as well, leaving 148.
    EXPECT_EQ(loaded.pcm.size(), 200u - 52);
}

TEST(WavReader, DependencyChunkIsCheckedAndScrambledDataRestored)
{
    std::string dep;
    // The dependency body is a 16-bit name length (9 for "music.ogg"), the name, then the 64-bit
    // file time with its low half first. That is why 0x89ABCDEF is written before 0x01234567.
    SoundTest::Put16(dep, 9);
    dep += "music.ogg";
    SoundTest::Put32(dep, 0x89ABCDEF);
    SoundTest::Put32(dep, 0x01234567);
    const std::string pcm = SoundTest::Tone(1, 16, 8000, 300);
    const std::vector<uint8_t> key = {0x13, 0x37, 0xC4};
    std::vector<uint8_t> scrambled = Bytes(pcm);
    // Running the unscrambler over plain samples produces the scrambled ones. This relies on the
    // transform being its own inverse, as XOR with a repeated key is.
    Platform::UnscrambleWavData(scrambled.data(), scrambled.size(), key);
    const std::string file = SoundTest::Wav(
        1, 16, 8000, std::string(scrambled.begin(), scrambled.end()), 0,
        SoundTest::Chunk("dep ", dep) + SoundTest::Chunk("xor ", std::string(key.begin(), key.end())));

    // Filled in by the callback during the load, so the parsed name and time can be checked
    // afterwards.
    Platform::WavDependency seen;
    auto accepted = LoadWav(file,
                            [&](const Platform::WavDependency& d)
                            {
                                seen = d;
                                return true;
                            });
    ASSERT_TRUE(accepted.ok) << accepted.error;
    EXPECT_EQ(seen.name, "music.ogg");
    EXPECT_EQ(seen.fileTime, 0x0123456789ABCDEFull);
    EXPECT_EQ(accepted.pcm, Bytes(pcm));
    // The same file that loaded above must fail once the check returns false.
    EXPECT_FALSE(LoadWav(file, [](const Platform::WavDependency&) { return false; }).ok);
}

TEST(AuReader, ExpandsMuLawAndFlipsSignedEightBit)
{
    // Codes that differ in the top bit alone give opposite values, and 0xFF and 0x7F both give
    // zero. For 0x20 the formula uses 0x20 + 0x80 = 0xA0: 12192 - 64 * 160 = 1952, times 4 and
    // negated is -7808.
    EXPECT_EQ(Platform::ExpandMuLaw(0xFF), 0);
    EXPECT_EQ(Platform::ExpandMuLaw(0x7F), 0);
    EXPECT_EQ(Platform::ExpandMuLaw(0x80), 31616);
    EXPECT_EQ(Platform::ExpandMuLaw(0x00), -31616);
    EXPECT_EQ(Platform::ExpandMuLaw(0xF0), (255 - 240) * 2 * 4);
    EXPECT_EQ(Platform::ExpandMuLaw(0x20), -(12192 - 64 * 0xA0) * 4);

    std::string mulaw;
    for (int i = 0; i < 8000; ++i)
        mulaw += char(i & 0xFF);
    auto a = LoadAu(SoundTest::Au(1, 1, 8000, mulaw, 8000));
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.format.bitsPerSample, 16);
    EXPECT_EQ(a.format.sampleRate, 8000u);
    ASSERT_EQ(a.pcm.size(), 16000u);
    // The input repeats 0 to 255, so code 0x80 sits at index 128 and its sample at bytes 256 and
    // 257, low byte first: 0x80, 0x7B, which is 31616.
    EXPECT_EQ(int16_t(a.pcm[2 * 0x80] | (a.pcm[2 * 0x80 + 1] << 8)), 31616);

    // Signed bytes become unsigned by flipping the top bit, so 0x00 turns into 0x80 and 0xFF into
    // 0x7F. The offset of 32 puts eight zero bytes between the 24-byte header and the data, which
    // must not be read as samples.
    auto b = LoadAu(SoundTest::Au(2, 2, 11025, std::string("\x00\x7F\x80\xFF", 4), 4, 32));
    ASSERT_TRUE(b.ok) << b.error;
    EXPECT_EQ(b.format.bitsPerSample, 8);
    EXPECT_EQ(b.format.channels, 2);
    EXPECT_EQ(b.pcm, (std::vector<uint8_t>{0x80, 0xFF, 0x00, 0x7F}));
}

TEST(AuReader, SizesAndFormatsAreChecked)
{
    const std::string data(100, '\x10');
    // Each mu-law byte widens to two PCM bytes, so 100 become 200, while 8-bit linear stays one
    // for one.
    EXPECT_EQ(LoadAu(SoundTest::Au(1, 1, 8000, data, 0xFFFFFFFF)).pcm.size(), 200u);  // to the end
    EXPECT_EQ(LoadAu(SoundTest::Au(2, 1, 8000, data, 5000)).pcm.size(), 100u);        // clamped
    EXPECT_EQ(LoadAu(SoundTest::Au(2, 2, 8000, data.substr(1), 99)).pcm.size(), 98u); // whole frames
    EXPECT_FALSE(LoadAu(SoundTest::Au(3, 1, 8000, data, 100)).ok);                    // 16-bit linear
    EXPECT_FALSE(LoadAu(SoundTest::Au(1, 3, 8000, data, 100)).ok);                    // channels
    EXPECT_FALSE(LoadAu(SoundTest::Au(1, 1, 0, data, 100)).ok);                       // rate
    EXPECT_FALSE(LoadAu(SoundTest::Au(1, 1, 8000, data, 0)).ok);                      // no data
    EXPECT_FALSE(LoadAu(SoundTest::Au(1, 1, 8000, "", 10)).ok);                       // no data
    EXPECT_FALSE(LoadAu(SoundTest::Au(1, 1, 8000, data, 10, 16)).ok); // offset inside the header
    // Byte 4 is the high byte of the big-endian data offset, so 24 becomes 0x7F000018, far past
    // the end of the file.
    std::string farOffset = SoundTest::Au(1, 1, 8000, data, 10);
    farOffset[4] = '\x7F';
    EXPECT_FALSE(LoadAu(farOffset).ok);
    EXPECT_FALSE(LoadAu(".sn").ok);
}

// Returns a null pointer when nothing can be opened, which is what the tests check, with the
// reason in `error`.
std::unique_ptr<Platform::SampleSource> Open(const std::string& file, std::string& error)
{
    return Platform::OpenSampleSource(std::make_shared<Platform::MemoryByteSource>(Bytes(file)), error);
}

TEST(SampleSources, DetectsWavMp3AndOggFromTheData)
{
    std::string error;
    auto wav = Open(SoundTest::Wav(2, 8, 22050, SoundTest::Tone(2, 8, 22050, 22050)), error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->Channels(), 2);
    EXPECT_EQ(wav->Length(), 22050u);
    // Room for two stereo frames of 16-bit samples. Length, Read and Seek count frames, not
    // samples: after seeking to 22049 of 22050 one frame remains, so a request for two returns 1.
    std::vector<int16_t> frames(4);
    ASSERT_EQ(wav->Read(frames.data(), 2), 2u);
    EXPECT_TRUE(wav->Seek(22049));
    EXPECT_EQ(wav->Read(frames.data(), 2), 1u);

    auto mp3 = Open(SoundTest::SilentMp3(40), error);
    ASSERT_TRUE(mp3) << error;
    EXPECT_EQ(mp3->Channels(), 1);
    EXPECT_EQ(mp3->SampleRate(), 44100u);
    // An MPEG-1 Layer III frame holds 1152 samples per channel: 40 of them make 46080 samples, or
    // 92160 bytes of 16-bit mono.
    EXPECT_EQ(mp3->Length(), 40u * 1152);
    std::vector<uint8_t> pcm;
    EXPECT_TRUE(Platform::DecodeAll(*mp3, pcm));
    EXPECT_EQ(pcm.size(), 40u * 1152 * 2);

    PloxTest::TempDir dir;
    const std::string wavPath =
        dir.Write("tone.wav", SoundTest::Wav(2, 16, 44100, SoundTest::Tone(2, 16, 44100, 44100)));
    const std::string ogg = SoundTest::OggFromWav(wavPath, dir.File("tone.ogg"));
    if (ogg.empty())
        GTEST_SKIP() << "sox cannot write Ogg Vorbis here";
    auto vorbis = Open(ogg, error);
    ASSERT_TRUE(vorbis) << error;
    EXPECT_EQ(vorbis->Channels(), 2);
    EXPECT_EQ(vorbis->SampleRate(), 44100u);
    EXPECT_EQ(vorbis->Length(), 44100u);
    // `pcm` still holds the MP3's samples here, so the exact size of 176400 bytes also shows that
    // DecodeAll replaces the old contents instead of appending.
    EXPECT_TRUE(Platform::DecodeAll(*vorbis, pcm));
    EXPECT_EQ(pcm.size(), 44100u * 4);
}

// Three ways to fail: a long run with no signature, the "OggS" signature followed by text, and no
// bytes at all.
TEST(SampleSources, GarbageOpensNothing)
{
    std::string error;
    EXPECT_FALSE(Open(std::string(5000, '\x55'), error));
    EXPECT_FALSE(Open("OggS garbage that is not vorbis", error));
    EXPECT_FALSE(Open("", error));
}

} // namespace
