#include "framework/base/ImageDecoders.h"

#include <array>
#include <cstring>
#include <vector>

namespace ImageLib
{
namespace
{

constexpr int kTrailer = 0x3B;
constexpr int kExtension = 0x21;
constexpr int kImageDescriptor = 0x2C;
constexpr int kGraphicControl = 0xF9;
constexpr int kMaxCodes = 4096;
// Code sizes above 8 would give palette indices past a byte.
constexpr int kMaxMinimumCodeSize = 8;
constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

// A colour table as read: 0xFFRRGGBB per entry.
using ColorTable = std::vector<std::uint32_t>;

bool ReadColorTable(Platform::ByteSource& source, int packed, ColorTable& table)
{
    const int count = 1 << ((packed & 7) + 1);
    std::uint8_t rgb[256 * 3];
    if (!source.ReadExact(rgb, std::size_t(count) * 3))
    {
        return false;
    }
    table.resize(count);
    for (int i = 0; i < count; ++i)
    {
        table[i] = kOpaqueBlack | (std::uint32_t(rgb[i * 3]) << 16) | (std::uint32_t(rgb[i * 3 + 1]) << 8) |
                   rgb[i * 3 + 2];
    }
    return true;
}

// Reads the data sub-blocks up to the terminator. The first sub-block's bytes
// go to `first` when it is given. False when the data end first.
bool ReadSubBlocks(Platform::ByteSource& source, std::vector<std::uint8_t>* first)
{
    std::uint8_t block[255];
    bool isFirst = true;
    for (;;)
    {
        const int length = ReadByte(source);
        if (length < 0)
        {
            return false;
        }
        if (length == 0)
        {
            return true;
        }
        if (!source.ReadExact(block, std::size_t(length)))
        {
            return false;
        }
        if (isFirst && first != nullptr)
        {
            first->assign(block, block + length);
        }
        isFirst = false;
    }
}

// Reads LZW codes least significant bit first out of the data sub-blocks.
class CodeReader
{
public:
    explicit CodeReader(Platform::ByteSource& source) : mSource(source) {}

    // The next code of `width` bits, or -1 when the data have ended.
    int Next(int width)
    {
        while (mBitCount < width)
        {
            if (mBlockPosition == mBlockLength)
            {
                const int length = mEnded ? -1 : ReadByte(mSource);
                if (length <= 0 || !mSource.ReadExact(mBlock, std::size_t(length)))
                {
                    mEnded = true;
                    return -1;
                }
                mBlockLength = length;
                mBlockPosition = 0;
            }
            mBits |= std::uint32_t(mBlock[mBlockPosition++]) << mBitCount;
            mBitCount += 8;
        }
        const int code = int(mBits & ((1u << width) - 1));
        mBits >>= width;
        mBitCount -= width;
        return code;
    }

private:
    Platform::ByteSource& mSource;
    std::uint8_t mBlock[256] = {};
    int mBlockLength = 0;
    int mBlockPosition = 0;
    std::uint32_t mBits = 0;
    int mBitCount = 0;
    bool mEnded = false;
};

// The LZW decoder of one picture: hands out one palette index per call.
class LzwDecoder
{
public:
    LzwDecoder(Platform::ByteSource& source, int minimumCodeSize)
        : mCodes(source), mMinimumCodeSize(minimumCodeSize), mClearCode(1 << minimumCodeSize),
          mEndCode(mClearCode + 1)
    {
        for (int i = 0; i < mClearCode; ++i)
        {
            mSuffix[i] = std::uint8_t(i);
        }
        Reset();
    }

    // The next index, or -1 once decoding has stopped.
    int NextIndex()
    {
        if (mStackSize == 0 && !DecodeCode())
        {
            return -1;
        }
        return mStack[--mStackSize];
    }

private:
    void Reset()
    {
        mCodeWidth = mMinimumCodeSize + 1;
        mNextFree = mClearCode + 2;
        mPrevious = -1;
    }

    void Push(std::uint8_t value) { mStack[mStackSize++] = value; }

    // Decodes codes until at least one index is on the stack; false when the
    // data end, a code is out of range or the end code comes.
    bool DecodeCode()
    {
        for (;;)
        {
            if (mStopped)
            {
                return false;
            }
            const int code = mCodes.Next(mCodeWidth);
            if (code < 0 || code > mNextFree || code == mEndCode)
            {
                mStopped = true;
                return false;
            }
            if (code == mClearCode)
            {
                Reset();
                continue;
            }
            if (mPrevious < 0)
            {
                // The first code after a clear must be a single index.
                if (code >= mClearCode)
                {
                    mStopped = true;
                    return false;
                }
                Push(mSuffix[code]);
                mPrevious = code;
                mFirst = mSuffix[code];
                return true;
            }
            const int incoming = code;
            int current = code;
            if (current == mNextFree)
            {
                if (mNextFree >= kMaxCodes)
                {
                    mStopped = true;
                    return false;
                }
                Push(mFirst);
                current = mPrevious;
            }
            // Every entry's prefix is a smaller code, so the chain ends within
            // the table and the stack (4097 bytes) cannot overflow.
            while (current >= mClearCode)
            {
                Push(mSuffix[current]);
                current = mPrefix[current];
            }
            mFirst = mSuffix[current];
            Push(mFirst);
            // A full table stays as it is until the next clear code; decoding
            // goes on with the codes it holds.
            if (mNextFree < kMaxCodes)
            {
                mPrefix[mNextFree] = std::uint16_t(mPrevious);
                mSuffix[mNextFree] = mFirst;
                ++mNextFree;
                if ((mNextFree & (mNextFree - 1)) == 0 && mNextFree < kMaxCodes)
                {
                    ++mCodeWidth;
                }
            }
            mPrevious = incoming;
            return true;
        }
    }

    CodeReader mCodes;
    const int mMinimumCodeSize;
    const int mClearCode;
    const int mEndCode;
    int mCodeWidth = 0;
    int mNextFree = 0;
    int mPrevious = -1;
    std::uint8_t mFirst = 0;
    bool mStopped = false;
    std::array<std::uint16_t, kMaxCodes> mPrefix = {};
    std::array<std::uint8_t, kMaxCodes> mSuffix = {};
    std::array<std::uint8_t, kMaxCodes + 1> mStack = {};
    int mStackSize = 0;
};

// The row order of an interlaced picture: rows 0, 8, 16, ...; 4, 12, ...;
// 2, 6, ...; 1, 3, ...
class RowOrder
{
public:
    RowOrder(int height, bool interlaced) : mHeight(height), mInterlaced(interlaced) {}

    // The next row to fill, or -1 when every row has been handed out.
    int Next()
    {
        if (!mInterlaced)
        {
            return mRow < mHeight ? mRow++ : -1;
        }
        static constexpr int kStart[4] = {0, 4, 2, 1};
        static constexpr int kStep[4] = {8, 8, 4, 2};
        while (mPass < 4)
        {
            if (mRow < 0)
            {
                mRow = kStart[mPass];
            }
            if (mRow < mHeight)
            {
                const int row = mRow;
                mRow += kStep[mPass];
                return row;
            }
            ++mPass;
            mRow = -1;
        }
        return -1;
    }

private:
    int mHeight;
    bool mInterlaced;
    int mPass = 0;
    int mRow = 0;
};

} // namespace

// Decodes the first picture of the file. A picture without any colour table
// reads as black; indices past the table take its last entry; pixels the data
// never reach stay 0 (transparent black).
ImagePtr DecodeGIF(Platform::ByteSource& source)
{
    std::uint8_t signature[6];
    if (!source.ReadExact(signature, sizeof(signature)) ||
        (std::memcmp(signature, "GIF87", 5) != 0 && std::memcmp(signature, "GIF89", 5) != 0))
    {
        NoteDecodeFailure("not a GIF file");
        return nullptr;
    }
    // From here on every refusal but the two below is data that end early.
    NoteDecodeFailure("the data are cut short before the first picture");
    std::uint8_t screen[7];
    if (!source.ReadExact(screen, sizeof(screen)))
    {
        return nullptr;
    }
    ColorTable globalTable;
    if ((screen[4] & 0x80) != 0 && !ReadColorTable(source, screen[4], globalTable))
    {
        return nullptr;
    }

    int transparentIndex = -1;
    for (;;)
    {
        const int byte = ReadByte(source);
        if (byte < 0 || byte == kTrailer)
        {
            return nullptr;
        }
        if (byte == kImageDescriptor)
        {
            break;
        }
        if (byte != kExtension)
        {
            continue;
        }
        const int label = ReadByte(source);
        if (label < 0)
        {
            return nullptr;
        }
        std::vector<std::uint8_t> first;
        if (!ReadSubBlocks(source, label == kGraphicControl ? &first : nullptr))
        {
            return nullptr;
        }
        if (label == kGraphicControl && first.size() >= 4 && (first[0] & 1) != 0)
        {
            transparentIndex = first[3];
        }
    }

    std::uint8_t descriptor[9];
    if (!source.ReadExact(descriptor, sizeof(descriptor)))
    {
        return nullptr;
    }
    const int width = descriptor[4] | (descriptor[5] << 8);
    const int height = descriptor[6] | (descriptor[7] << 8);
    const int packed = descriptor[8];
    ColorTable localTable;
    if ((packed & 0x80) != 0 && !ReadColorTable(source, packed, localTable))
    {
        return nullptr;
    }
    if (!IsAcceptableImageSize(width, height))
    {
        NoteDecodeFailure("the picture size is out of range");
        return nullptr;
    }
    const ColorTable& table = (packed & 0x80) != 0 ? localTable : globalTable;

    std::array<std::uint32_t, 256> palette;
    for (int i = 0; i < 256; ++i)
    {
        palette[i] = table.empty() ? kOpaqueBlack : table[std::min<std::size_t>(i, table.size() - 1)];
    }

    const int minimumCodeSize = ReadByte(source);
    if (minimumCodeSize < 0 || minimumCodeSize > kMaxMinimumCodeSize)
    {
        NoteDecodeFailure("the LZW code size is out of range");
        return nullptr;
    }
    TakeDecodeFailure();
    auto image = std::make_unique<Image>(width, height);
    auto decoder = std::make_unique<LzwDecoder>(source, minimumCodeSize);
    RowOrder rows(height, (packed & 0x40) != 0);
    std::uint32_t* bits = image->GetBits();
    for (int row = rows.Next(); row >= 0; row = rows.Next())
    {
        std::uint32_t* out = bits + std::size_t(row) * std::size_t(width);
        for (int x = 0; x < width; ++x)
        {
            const int index = decoder->NextIndex();
            if (index < 0)
            {
                return image;
            }
            out[x] = index == transparentIndex ? 0 : palette[index];
        }
    }
    return image;
}

} // namespace ImageLib
