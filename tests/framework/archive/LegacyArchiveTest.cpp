#include "framework/archive/BinaryIArchive.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>
#include <gtest/gtest.h>

#include <cstring>

// A record in the shape of the particle description files written by 32-bit builds of the
// serialization library at library version 5.
namespace LegacyTest
{
struct Vec
{
    float x = 0, y = 0;
    template <class A> void serialize(A& ar, unsigned) { ar& x& y; }
};

struct Point
{
    int x = 0, y = 0;
    template <class A> void serialize(A& ar, unsigned) { ar& x& y; }
};

struct Info
{
    std::string mTexture;
    float mRate = 0;
    long mCount = 0;
    bool mAdditive = false;
    Vec mLocation;
    std::vector<Point> mPath;
    unsigned mVersionRead = 99;
    template <class A> void serialize(A& ar, unsigned version)
    {
        mVersionRead = version;
        ar& mTexture& mRate& mCount& mAdditive& mLocation& mPath;
    }
};
} // namespace LegacyTest

BOOST_CLASS_VERSION(LegacyTest::Info, 4)

namespace
{
using Bytes = std::vector<unsigned char>;

void Append(Bytes& bytes, std::initializer_list<unsigned char> more)
{
    bytes.insert(bytes.end(), more);
}

void AppendText(Bytes& bytes, const char* text)
{
    bytes.insert(bytes.end(), text, text + std::strlen(text));
}

// Written byte by byte as a 32-bit build of the library at version 5 lays it out.
Bytes LegacyFile()
{
    Bytes b;
    Append(b, {22, 0, 0, 0});
    AppendText(b, "serialization::archive");
    Append(b, {5});          // library version, one byte
    Append(b, {4, 4, 4, 8}); // sizes of int, long, float, double
    Append(b, {1, 0, 0, 0}); // byte order check
    Append(b, {0, 4});       // Info: tracking (bool), class version 4 (one byte)
    Append(b, {5, 0, 0, 0});
    AppendText(b, "spark");
    Append(b, {0x00, 0x00, 0x20, 0x40}); // 2.5f
    Append(b, {0xF9, 0xFF, 0xFF, 0xFF}); // long -7 in 32 bits
    Append(b, {1});                      // additive
    Append(b, {0, 0});                   // Vec: tracking, version 0
    Append(b, {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x80, 0xBF});
    Append(b, {0, 0});       // vector<Point>: tracking, version 0
    Append(b, {2, 0, 0, 0}); // element count, 32 bits
    Append(b, {0, 0, 0, 0}); // item version, 32 bits at library version 5
    Append(b, {0, 0});       // Point: tracking, version 0 (first element only)
    Append(b, {3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0});
    return b;
}

TEST(LegacyArchive, Reads32BitLibraryVersion5Archives)
{
    const Bytes bytes = LegacyFile();
    Plox::BinaryIArchive in(bytes);
    EXPECT_EQ(in.GetLayout(), Plox::BinaryIArchive::Layout::Legacy32);
    LegacyTest::Info info;
    in >> info;
    EXPECT_EQ(in.BytesLeft(), 0u);
    EXPECT_EQ(info.mVersionRead, 4u);
    EXPECT_EQ(info.mTexture, "spark");
    EXPECT_EQ(info.mRate, 2.5f);
    EXPECT_EQ(info.mCount, -7);
    EXPECT_TRUE(info.mAdditive);
    EXPECT_EQ(info.mLocation.x, 1.0f);
    EXPECT_EQ(info.mLocation.y, -1.0f);
    ASSERT_EQ(info.mPath.size(), 2u);
    EXPECT_EQ(info.mPath[0].x, 3);
    EXPECT_EQ(info.mPath[1].y, 6);
}

TEST(LegacyArchive, TruncatedOrAlteredFilesRaiseArchiveErrors)
{
    const Bytes bytes = LegacyFile();
    for (std::size_t size = 0; size < bytes.size(); ++size)
    {
        SCOPED_TRACE(size);
        LegacyTest::Info info;
        EXPECT_THROW(
            {
                Plox::BinaryIArchive in(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(size)));
                in >> info;
            },
            boost::archive::archive_exception);
    }
    Bytes newer = bytes;
    newer[26] = 6; // library version 6 uses other widths
    EXPECT_THROW(Plox::BinaryIArchive in(newer), boost::archive::archive_exception);
    Bytes wrongVersion = bytes;
    wrongVersion[36] = 5; // class version above the one this program knows
    LegacyTest::Info info;
    Plox::BinaryIArchive in(wrongVersion);
    EXPECT_THROW(in >> info, boost::archive::archive_exception);
}
} // namespace
