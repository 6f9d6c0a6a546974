/*
 * Checks reading and writing of particle descriptions, and how a particle system loads them with
 * their texture, sounds and tagged extras. One sample description with its fields filled in is
 * saved and read back, and is also laid out byte by byte in the older class versions to show which
 * fields then fall back to defaults. Damaged or oversized input is fed to the same readers to show
 * that it is refused or dropped. The loading tests share a fixture that supplies fake services and
 * collects log lines.
 */
#include "framework/scene/ParticleInfoFile.h"

#include "framework/base/Log.h"
#include "framework/base/PakInterface.h"
#include "framework/base/PathHelpers.h"
#include "framework/scene/ParticleTestSupport.h"
#include "framework/scene/TPfxParticleSystemInfo.h"
#include "framework/scene/pfxParticleSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using PFX::TPfxParticleSystemInfo;
using namespace ParticleTest;

namespace
{

// Writes descriptions as 32-bit builds of the serialization library at
// library version 5 laid them out, for any class version 0 to 4.
class LegacyPsiWriter
{
public:
    std::string Write(const TPfxParticleSystemInfo& info, unsigned version)
    {
        // One writer serves several versions, so both buffers start empty. Names left in mKnown
        // would make the next file lack its class info bytes.
        mBytes.clear();
        mKnown.clear();
        // Four length bytes and 22 of signature put the library version at offset 26, which the
        // damage test relies on.
        U32(22);
        mBytes += "serialization::archive";
        U8(5);
        mBytes += std::string("\x04\x04\x04\x08", 4);
        U32(1);
        U8(0); // tracking
        U8(static_cast<std::uint8_t>(version));
        Text(info.mTextureName);
        // Up to version 2 emission is an integer, so 25.5 is stored as 25. Going through int32
        // first keeps a negative value's bit pattern.
        if (version <= 2)
            U32(static_cast<std::uint32_t>(static_cast<std::int32_t>(info.mEmission)));
        else
            F(info.mEmission);
        for (float v :
             {info.mLifetime, info.mParticleLifeMin, info.mParticleLifeMax, info.mDirection, info.mSpread})
            F(v);
        U8(info.mRelative ? 1 : 0);
        for (float v :
             {info.mSpeedMin, info.mSpeedMax, info.mGravityMin, info.mGravityMax, info.mRadialAccelMin,
              info.mRadialAccelMax, info.mTangentialAccelMin, info.mTangentialAccelMax, info.mSizeStart,
              info.mSizeEnd, info.mSizeVariation, info.mSpinStart, info.mSpinEnd, info.mSpinVariation})
            F(v);
        // Versions 0 and 1 hold only the first two colour keys and, further down, no key positions
        // or key count.
        const int keys = version >= 2 ? 4 : 2;
        for (int k = 0; k < keys; ++k)
        {
            ClassInfo("color");
            for (float v :
                 {info.mColorKeys[k].r, info.mColorKeys[k].g, info.mColorKeys[k].b, info.mColorKeys[k].a})
                F(v);
        }
        if (version >= 2)
        {
            F(info.mKeyPositions[0]);
            F(info.mKeyPositions[1]);
            U32(static_cast<std::uint32_t>(info.mKeyCount));
        }
        F(info.mColorVariation);
        F(info.mAlphaVariation);
        U8(info.mAdditive ? 1 : 0);
        ClassInfo("vector");
        F(info.mLocation.x);
        F(info.mLocation.y);
        Points(info.mClipPolygon);
        Points(info.mPathPoints);
        U32(static_cast<std::uint32_t>(info.mPathMode));
        F(info.mPathDuration);
        // The spawn shape exists from version 1 and the sounds from version 4. Each block sits in
        // a fixed place, so a reader must skip exactly those its version lacks.
        if (version >= 1)
        {
            U32(static_cast<std::uint32_t>(info.mSpawnShape));
            F(info.mShapeRadiusX);
            F(info.mShapeRadiusY);
        }
        if (version >= 4)
        {
            Text(info.mStartSound);
            Text(info.mEndSound);
            U8(info.mStartSoundLooping ? 1 : 0);
            F(info.mStartSoundDelay);
        }
        return mBytes;
    }

private:
    void U8(std::uint8_t v) { mBytes.push_back(static_cast<char>(v)); }
    void U32(std::uint32_t v)
    {
        // The low byte goes first whatever the machine's own order: 22 becomes 16 00 00 00 in hex.
        for (int i = 0; i < 4; ++i)
            U8(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void F(float v)
    {
        // Copies the bit pattern instead of converting the value: 1.0f is written as 00 00 80 3F.
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Text(const std::string& text)
    {
        // The length goes first and no terminator is written, so "spark.png" takes 4 + 9 bytes.
        U32(static_cast<std::uint32_t>(text.size()));
        mBytes += text;
    }
    // Tracking and version precede the first object of each class.
    void ClassInfo(const std::string& name)
    {
        // The bars on both sides make this a whole-name match, so a name that is part of another
        // is not taken as known. Of the four colour keys, only the first is preceded by the two
        // bytes.
        if (mKnown.find("|" + name + "|") != std::string::npos)
            return;
        mKnown += "|" + name + "|";
        U8(0);
        U8(0);
    }
    void Points(const TPfxParticleSystemInfo::PointList& points)
    {
        // Both point lists share the class names, so only the first one written carries the list
        // info, and the first point of all the point info. Three clip points take 2 + 4 + 4 + 2 +
        // 24 = 36 bytes, while two path points after them take 4 + 4 + 16 = 24.
        ClassInfo("list");
        U32(static_cast<std::uint32_t>(points.size()));
        U32(0); // item version
        for (const auto& p : points)
        {
            ClassInfo("point");
            // Negative coordinates are kept as two's complement: -80 is written as 0xFFFFFFB0.
            U32(static_cast<std::uint32_t>(p.mX));
            U32(static_cast<std::uint32_t>(p.mY));
        }
    }

    std::string mBytes;
    // Names of the classes already introduced in this file, each stored between bars.
    std::string mKnown;
};

// Every field of the table set to its own value.
TPfxParticleSystemInfo Filled()
{
    TPfxParticleSystemInfo info;
    info.mTextureName = "spark.png";
    // The fraction matters: it shows whether emission went through an integer on the way.
    info.mEmission = 25.5f;
    info.mLifetime = 2.0f;
    info.mParticleLifeMin = 0.5f;
    info.mParticleLifeMax = 1.5f;
    info.mDirection = 0.25f;
    info.mSpread = 1.0f;
    info.mRelative = true;
    // Each minimum differs from its maximum, and each start from its end, so a reader that swaps a
    // pair fails the comparison.
    info.mSpeedMin = 1;
    info.mSpeedMax = 2;
    info.mGravityMin = 3;
    info.mGravityMax = 4;
    info.mRadialAccelMin = 5;
    info.mRadialAccelMax = 6;
    info.mTangentialAccelMin = 7;
    info.mTangentialAccelMax = 8;
    info.mSizeStart = 9;
    info.mSizeEnd = 10;
    info.mSizeVariation = 0.11f;
    info.mSpinStart = 12;
    info.mSpinEnd = 13;
    info.mSpinVariation = 0.14f;
    info.mColorKeys[0] = {0.1f, 0.2f, 0.3f, 0.4f};
    info.mColorKeys[1] = {0.5f, 0.6f, 0.7f, 0.8f};
    info.mColorKeys[2] = {0.9f, 1.0f, 0.15f, 0.25f};
    info.mColorKeys[3] = {0.35f, 0.45f, 0.55f, 0.65f};
    // Neither position equals the default that versions 0 and 1 get, so a value read can be told
    // from one filled in.
    info.mKeyPositions[0] = 0.3f;
    info.mKeyPositions[1] = 0.6f;
    info.mKeyCount = 4;
    info.mColorVariation = 0.2f;
    info.mAlphaVariation = 0.3f;
    info.mStartSound = "SND_FIRE";
    info.mEndSound = "SND_OUT";
    info.mStartSoundLooping = true;
    info.mStartSoundDelay = 0.75f;
    info.mAdditive = true;
    info.mLocation = {3.5f, -4.5f};
    info.mClipPolygon = {{0, 0}, {100, 0}, {50, -80}};
    info.mPathPoints = {{1, 2}, {-3, 4}};
    info.mPathMode = 2;
    info.mPathDuration = 6.5f;
    info.mSpawnShape = 1;
    info.mShapeRadiusX = 12;
    info.mShapeRadiusY = 13;
    return info;
}

TEST(ParticleInfoFile, WrittenDescriptionReadsBackFieldEqual)
{
    PloxTest::TempDir dir;
    const TPfxParticleSystemInfo info = Filled();
    const std::string path = dir.File("fire.psi");
    ASSERT_TRUE(PFX::SaveParticleSystemInfoFile(info, path));
    TPfxParticleSystemInfo read;
    ASSERT_TRUE(PFX::LoadParticleSystemInfoFile(read, path));
    EXPECT_EQ(read, info);

    // A file of the 32-bit library at class version 4 reads the same.
    LegacyPsiWriter writer;
    const std::string legacy = dir.Write("legacy.psi", writer.Write(info, 4));
    // A fresh object, so nothing from the first load can hide a field that this layout fails to
    // set.
    TPfxParticleSystemInfo fromLegacy;
    ASSERT_TRUE(PFX::LoadParticleSystemInfoFile(fromLegacy, legacy));
    EXPECT_EQ(fromLegacy, info);
}

TEST(ParticleInfoFile, OlderClassVersionsTakeTheirDefaults)
{
    PloxTest::TempDir dir;
    LegacyPsiWriter writer;
    const TPfxParticleSystemInfo info = Filled();
    const PFX::pfxColor start = info.mColorKeys[0];
    const PFX::pfxColor end = info.mColorKeys[1];
    for (unsigned version = 0; version <= 4; ++version)
    {
        SCOPED_TRACE(version);
        const std::string path =
            dir.Write("v" + std::to_string(version) + ".psi", writer.Write(info, version));
        // Made anew for each version; otherwise fields missing from an old file would keep the
        // values of the round before.
        TPfxParticleSystemInfo read;
        ASSERT_TRUE(PFX::LoadParticleSystemInfoFile(read, path));
        EXPECT_EQ(read.mTextureName, info.mTextureName);
        EXPECT_EQ(read.mEmission, version <= 2 ? 25.0f : 25.5f); // an integer up to version 2
        EXPECT_EQ(read.mSpinVariation, info.mSpinVariation);
        EXPECT_EQ(read.mPathPoints, info.mPathPoints);
        EXPECT_EQ(read.mPathDuration, info.mPathDuration);
        if (version <= 1)
        {
            EXPECT_EQ(read.mColorKeys[0], start);
            EXPECT_EQ(read.mColorKeys[1], end);
            EXPECT_EQ(read.mColorKeys[2], PFX::pfxColor{});
            EXPECT_EQ(read.mColorKeys[3], PFX::pfxColor{});
            // The count falls back to 2 along with the keys, so the two default-coloured ones are
            // outside it.
            EXPECT_EQ(read.mKeyCount, 2);
            // The float nearest to one third, compared exactly.
            EXPECT_EQ(read.mKeyPositions[0], 0.333333343f);
            EXPECT_EQ(read.mKeyPositions[1], 0.5f);
        }
        else
        {
            EXPECT_EQ(read.mKeyCount, 4);
            EXPECT_EQ(read.mColorKeys[3], info.mColorKeys[3]);
        }
        EXPECT_EQ(read.mSpawnShape, version >= 1 ? 1 : 0);
        EXPECT_EQ(read.mShapeRadiusX, version >= 1 ? 12.0f : 0.0f);
        EXPECT_EQ(read.mStartSound, version >= 4 ? "SND_FIRE" : "");
        EXPECT_EQ(read.mStartSoundDelay, version >= 4 ? 0.75f : 0.0f);
        EXPECT_EQ(read.mStartSoundLooping, version >= 4);
    }
}

TEST(ParticleInfoFile, DamagedFilesAreRefusedAndChangeNothing)
{
    PloxTest::TempDir dir;
    LegacyPsiWriter writer;
    const std::string bytes = writer.Write(Filled(), 4);
    TPfxParticleSystemInfo kept;
    // This object goes through every failing load below, so the comparison at the end catches even
    // one field written before a reader gave up.
    kept.mTextureName = "kept.png";
    EXPECT_FALSE(PFX::LoadParticleSystemInfoFile(kept, dir.File("missing.psi")));
    // Every truncation.
    for (std::size_t size = 0; size < bytes.size(); size += 3)
    {
        // Cuts are tried at 0, 3, 6 bytes and so on; the last is one to three bytes short of the
        // whole.
        const std::string path = dir.Write("cut.psi", bytes.substr(0, size));
        EXPECT_FALSE(PFX::LoadParticleSystemInfoFile(kept, path)) << size;
    }
    // A texture name length far beyond the file, a newer library, a wrong signature, a newer class version.
    for (auto [offset, value] :
         {std::pair{38, '\xFF'}, std::pair{26, '\x06'}, std::pair{5, 'X'}, std::pair{37, '\x05'}})
    {
        // Each case alters one byte of a fresh copy, so the damage does not add up. Offset 38 is
        // the second byte of the name length and turns 9 into 0xFF09, or 65289; offset 5 lies
        // within the signature.
        std::string bad = bytes;
        bad[static_cast<std::size_t>(offset)] = value;
        EXPECT_FALSE(PFX::LoadParticleSystemInfoFile(kept, dir.Write("bad.psi", bad))) << offset;
    }
    EXPECT_EQ(kept,
              []
              {
                  TPfxParticleSystemInfo info;
                  info.mTextureName = "kept.png";
                  return info;
              }());
}

TEST(ParticleInfoFile, ClassicRecordConversion)
{
    PFX::ClassicEmitterRecord record;
    record.mEmission = 40;
    record.mLifetime = 1.5f;
    record.mSpinVariation = 0.25f;
    record.mColorStart = {1, 0, 0, 1};
    record.mColorEnd = {0, 0, 1, 0};
    record.mAlphaVariation = 0.5f;
    const TPfxParticleSystemInfo info(record);
    EXPECT_EQ(info.mEmission, 40.0f);
    EXPECT_EQ(info.mLifetime, 1.5f);
    EXPECT_EQ(info.mSpinVariation, 0.25f);
    // The start colour goes to keys 0 and 2 and the end colour to 1 and 3, though with a key count
    // of 2.
    EXPECT_EQ(info.mColorKeys[0], record.mColorStart);
    EXPECT_EQ(info.mColorKeys[2], record.mColorStart);
    EXPECT_EQ(info.mColorKeys[1], record.mColorEnd);
    EXPECT_EQ(info.mColorKeys[3], record.mColorEnd);
    EXPECT_EQ(info.mKeyCount, 2);
    EXPECT_EQ(info.mAlphaVariation, 0.5f);
    FakeParticleServices services;
    PFX::pfxParticleSystem system(record, true);
    // The true passed above is not the additive flag: the system still starts non-additive, and
    // with path mode -1.
    EXPECT_FALSE(system.GetInfo().mAdditive);
    EXPECT_EQ(system.GetInfo().mPathMode, -1);
}

class ParticleLoadTest : public ::testing::Test
{
protected:
    FakeParticleServices services;
    PloxTest::TempDir dir;
    std::vector<std::string> logLines;
    void SetUp() override
    {
        // The sink holds a pointer to this fixture, so it must not outlive the test; TearDown
        // replaces it with an empty one before logLines is destroyed.
        SetLogSink([this](const char* line) { logLines.emplace_back(line); });
    }
    void TearDown() override { SetLogSink({}); }
};

TEST_F(ParticleLoadTest, LoadFromFileFindsTheTextureInTheDescriptionFolder)
{
    TPfxParticleSystemInfo info = Filled();
    const std::string psi = dir.File("fx/fire.psi");
    std::filesystem::create_directories(dir.Path() / "fx");
    ASSERT_TRUE(PFX::SaveParticleSystemInfoFile(info, psi));
    // The system reports its folder with a closing backslash, though the path it was given uses a
    // forward slash before the file name.
    const std::string folder = dir.File("fx") + "\\";
    // The image is registered under the normalized form of folder plus name, so it is found only
    // if the system looks beside the description.
    services.mImages[Plox::NormalizePath(folder + "spark.png")] = MakeSprite(4, 4);
    // Only the start sound gets an id. SND_OUT stays unknown, which gives the -1 checked below.
    services.mSoundIds["SND_FIRE"] = 3;

    PFX::pfxParticleSystem system;
    EXPECT_TRUE(system.LoadFromFile(psi));
    EXPECT_EQ(system.GetFolder(), folder);
    EXPECT_NE(system.GetTexture(), nullptr);
    EXPECT_EQ(system.GetInfo(), info);
    // The previous position starts at the location just loaded, not at zero.
    EXPECT_EQ(system.GetPreviousX(), 3.5f);
    EXPECT_EQ(system.GetStartSoundId(), 3);
    EXPECT_EQ(system.GetEndSoundId(), -1);
    EXPECT_TRUE(logLines.empty());

    // A missing file keeps the description, logs, and still reports success.
    PFX::pfxParticleSystem missing;
    EXPECT_TRUE(missing.LoadFromFile(dir.File("none.psi")));
    EXPECT_EQ(missing.GetInfo(), TPfxParticleSystemInfo{});
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_EQ(logLines[0], "Couldn't load particle: " + dir.File("none.psi"));

    // A texture that is nowhere: two log lines, no texture.
    logLines.clear();
    // The description is still on disk and still names its texture; only the image is gone.
    services.mImages.clear();
    PFX::pfxParticleSystem bare;
    EXPECT_TRUE(bare.LoadFromFile(psi));
    EXPECT_EQ(bare.GetTexture(), nullptr);
    ASSERT_EQ(logLines.size(), 2u);
    // Searching from position 0 and finding a match there means the line begins with this text;
    // what follows is left open.
    EXPECT_EQ(logLines[0].rfind("Couldn't to load particle texture: ", 0), 0u);
    EXPECT_EQ(logLines[1], "Lack texture in particle: " + psi);
}

// The tagged extras stream, read through the pack-aware file layer.
class TaggedExtrasTest : public ParticleLoadTest
{
protected:
    bool Read(PFX::pfxParticleSystem& system, const std::string& bytes)
    {
        const std::string path = dir.Write("extras.bin", bytes);
        PakFile* file = pak_fopen(path.c_str(), "rb");
        EXPECT_NE(file, nullptr);
        // Kept in a variable so that the file can be closed before returning.
        const bool result = system.ReadTaggedExtras(file);
        pak_fclose(file);
        return result;
    }
    // Copies the machine's own byte order, unlike LegacyPsiWriter, so the two agree only on a
    // little-endian machine.
    static std::string U32(std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
    static std::string F(float v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
};

TEST_F(TaggedExtrasTest, TagsSetTheirFields)
{
    PFX::pfxParticleSystem system;
    // Set before reading, as the texture tag in the stream starts a search for the image.
    system.SetFolder(dir.File(""));
    std::string bytes;
    // The explicit length is needed because a plain literal would end at its zero byte and lose
    // the tag.
    bytes += std::string("\x00\x01", 2);                          // additive
    bytes += "\x01" + F(7.0f) + F(8.0f);                          // location
    // The count is in points, not numbers: 2 is followed by four integers, giving {1, 2} and {3,
    // 4}.
    bytes += "\x03" + U32(2) + U32(1) + U32(2) + U32(3) + U32(4); // clip points
    // Just this one byte is skipped, so the path tag right after it is still read as a tag.
    bytes += "\x09";                                              // unknown: ignored
    bytes += "\x04" + U32(1) + U32(5) + U32(6);                   // path point
    bytes += "\x05" + F(2.5f) + U32(1);                           // path duration and mode
    bytes += "\x02" + U32(5) + "a.png";                           // texture name
    // The result is false even though the known tags all took effect, so the outcome has to be
    // read from the fields.
    EXPECT_FALSE(Read(system, bytes));
    const TPfxParticleSystemInfo& info = system.GetInfo();
    EXPECT_TRUE(info.mAdditive);
    EXPECT_EQ(info.mLocation, (PFX::pfxVector{7.0f, 8.0f}));
    EXPECT_EQ(system.GetPreviousY(), 8.0f);
    EXPECT_EQ(info.mClipPolygon, (TPfxParticleSystemInfo::PointList{{1, 2}, {3, 4}}));
    EXPECT_EQ(info.mPathPoints, (TPfxParticleSystemInfo::PointList{{5, 6}}));
    EXPECT_EQ(info.mPathDuration, 2.5f);
    EXPECT_EQ(info.mPathMode, 1);
    EXPECT_EQ(info.mTextureName, "a.png");
    ASSERT_FALSE(services.mImageRequests.empty()); // the texture was looked for
}

TEST_F(TaggedExtrasTest, ForgedLengthsAndCountsAreRefused)
{
    PFX::pfxParticleSystem system;
    // A name of 260 bytes or more does not fit the name buffer: refused, and the stream ends there.
    std::string bytes = "\x02" + U32(260) + std::string(260, 'x') + std::string("\x00\x01", 2);
    // The additive tag placed after the name must not take effect, which shows that reading
    // stopped at the refused length.
    Read(system, bytes);
    EXPECT_EQ(system.GetInfo().mTextureName, "");
    EXPECT_FALSE(system.GetInfo().mAdditive);
    // This length becomes 0 when one is added for a terminator and -1 when taken as signed, so it
    // tests the bound at its extreme.
    Read(system, "\x02" + U32(0xFFFFFFFFu) + "abc");
    EXPECT_EQ(system.GetInfo().mTextureName, "");
    // The longest name that fits is taken.
    Read(system, "\x02" + U32(259) + std::string(259, 'y'));
    EXPECT_EQ(system.GetInfo().mTextureName, std::string(259, 'y'));

    // Point counts beyond the bytes left add nothing.
    Read(system, "\x03" + U32(0x40000000u) + U32(1) + U32(2));
    EXPECT_TRUE(system.GetInfo().mClipPolygon.empty());
    // Three points need 24 bytes and only 12 follow. Not even the complete first point is added.
    Read(system, "\x04" + U32(3) + U32(1) + U32(2) + U32(3));
    EXPECT_TRUE(system.GetInfo().mPathPoints.empty());
    // A location cut short is not applied.
    Read(system, "\x01" + F(1.0f));
    // Only x was present, and it is not stored without y.
    EXPECT_EQ(system.GetInfo().mLocation, PFX::pfxVector{});
}

// A clip polygon far longer than any real effect's would be tested edge by edge for every
// particle each frame: both readers drop it with a log line and keep the rest.
TEST_F(TaggedExtrasTest, OverlongClipPolygonsAreDropped)
{
    // One above the limit; the log line is expected to give this count, 1025.
    const std::uint32_t count = TPfxParticleSystemInfo::kMaxClipPolygonPoints + 1;
    std::string points;
    for (std::uint32_t i = 0; i < count; ++i)
        points += U32(i) + U32(i % 7);
    PFX::pfxParticleSystem system;
    // The additive tag after the points takes effect only if the reader steps over all the dropped
    // bytes and finds the next tag in its place.
    Read(system, "\x03" + U32(count) + points + std::string("\x00\x01", 2));
    EXPECT_TRUE(system.GetInfo().mClipPolygon.empty());
    EXPECT_TRUE(system.GetInfo().mAdditive);
    ASSERT_FALSE(logLines.empty());
    EXPECT_NE(logLines.back().find("1025"), std::string::npos) << logLines.back();

    TPfxParticleSystemInfo info = Filled();
    // Saving does not enforce the limit: the long list is written out, and it is the loader that
    // drops it.
    info.mClipPolygon.assign(count, Plox::TPoint<int>(1, 2));
    ASSERT_TRUE(PFX::SaveParticleSystemInfoFile(info, dir.File("big.psi")));
    TPfxParticleSystemInfo read;
    ASSERT_TRUE(PFX::LoadParticleSystemInfoFile(read, dir.File("big.psi")));
    EXPECT_TRUE(read.mClipPolygon.empty());
    // The path points are read correctly although the polygon was dropped, so the loader did not
    // lose its place in the file.
    EXPECT_EQ(read.mPathPoints, info.mPathPoints);

    // The longest polygon allowed is kept.
    info.mClipPolygon.resize(count - 1);
    ASSERT_TRUE(PFX::SaveParticleSystemInfoFile(info, dir.File("fits.psi")));
    ASSERT_TRUE(PFX::LoadParticleSystemInfoFile(read, dir.File("fits.psi")));
    EXPECT_EQ(read.mClipPolygon.size(), count - 1);
}

} // namespace
