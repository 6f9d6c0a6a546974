#include "framework/base/ImageDecoders.h"

#include <cstring>

namespace ImageLib
{
namespace
{

constexpr int kTgaHeaderSize = 18;
constexpr int kRequiredDepth = 32;
// 8 alpha bits, origin at the top left.
constexpr int kRequiredDescriptor = 0x28;

int ReadLittle16(const std::uint8_t* bytes)
{
    return bytes[0] | (bytes[1] << 8);
}

} // namespace

// Only 32-bit uncompressed pictures with a top-left origin are read; the
// pixels follow the 18-byte header and are already in the memory layout of
// the pixel array. A header or pixel block cut short gives no image.
ImagePtr DecodeTGA(Platform::ByteSource& source)
{
    std::uint8_t header[kTgaHeaderSize];
    if (!source.ReadExact(header, sizeof(header)))
    {
        NoteDecodeFailure("the header is cut short");
        return nullptr;
    }
    const int width = ReadLittle16(header + 12);
    const int height = ReadLittle16(header + 14);
    const int depth = header[16];
    const int descriptor = header[17];
    if (depth != kRequiredDepth || descriptor != kRequiredDescriptor)
    {
        NoteDecodeFailure("only 32-bit uncompressed pictures with a top-left origin are read");
        return nullptr;
    }
    if (!IsAcceptableImageSize(width, height))
    {
        NoteDecodeFailure("the picture size is out of range");
        return nullptr;
    }
    const std::size_t pixelBytes = std::size_t(width) * std::size_t(height) * 4;
    // When the size of the data is known, a file too short for its pixels is
    // refused before the picture is allocated.
    const std::int64_t position = source.Tell();
    const std::int64_t total = position >= 0 ? source.Size() : -1;
    if (total >= 0 && std::uint64_t(total - position) < pixelBytes)
    {
        NoteDecodeFailure("the pixels are cut short");
        return nullptr;
    }
    auto image = std::make_unique<Image>(width, height);
    if (!source.ReadExact(image->GetBits(), pixelBytes))
    {
        NoteDecodeFailure("the pixels are cut short");
        return nullptr;
    }
    return image;
}

} // namespace ImageLib
