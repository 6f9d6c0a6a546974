#include "framework/base/ImageLib.h"

#include "framework/base/DecodeAhead.h"
#include "framework/base/ImageDecoders.h"
#include "framework/base/Log.h"
#include "platform/AsciiCase.h"
#include "platform/Jpeg2000Decoder.h"

#include <algorithm>
#include <bit>
#include <utility>

// Pixels are copied between files and the pixel array byte for byte (blue,
// green, red, alpha), which is the 0xAARRGGBB value only on little-endian hosts.
static_assert(std::endian::native == std::endian::little);

namespace ImageLib
{

std::uint32_t gAlphaColor = 0xFFFFFF;

namespace
{

// The largest JPEG 2000 file read into memory for decoding.
constexpr std::size_t kMaxJpeg2000FileSize = std::size_t(256) << 20;

using Decoder = ImagePtr (*)(Platform::ByteSource&);

thread_local std::string tDecodeFailure;
// Set while a picture is decoded ahead: a refused file is logged by the caller that asks
// for it (and decodes it again), not by the thread that tried first.
thread_local bool tQuietFailures = false;

// A missing file is no error (the formats are tried in turn); a file that is
// there but refused is logged with the decoder's reason.
ImagePtr ReadWith(const std::string& fileName, Decoder decoder, const char* format)
{
    std::unique_ptr<Platform::ByteSource> source = OpenImageFile(fileName);
    if (!source)
    {
        return nullptr;
    }
    TakeDecodeFailure();
    ImagePtr image = decoder(*source);
    const std::string reason = TakeDecodeFailure();
    if (!image && !tQuietFailures)
    {
        WriteLog("Cannot read the %s picture \"%s\": %s", format, fileName.c_str(),
                 reason.empty() ? "the data are damaged or cut short" : reason.c_str());
    }
    return image;
}

bool EqualsNoCase(const std::string& a, const char* b)
{
    return Platform::AsciiEqualNoCase(a, b);
}

struct Format
{
    const char* extension;
    ImagePtr (*read)(const std::string&);
};

constexpr Format kFormats[] = {
    {".tga", ReadTGAImage}, {".jpg", ReadJPEGImage},     {".png", ReadPNGImage},
    {".gif", ReadGIFImage}, {".j2k", ReadJPEG2000Image}, {".jp2", ReadJPEG2000Image},
};

// The files a picture path may name, in lookup order (step 2 of the lookup): every
// format without an extension, only the named one with. `visit` gets each file
// name with its format and ends the walk by returning true.
template <class Visit> bool ForEachFormatFile(const std::string& path, Visit visit)
{
    const std::size_t slash = path.find_last_of("\\/");
    const std::size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string base = hasExtension ? path.substr(0, dot) : path;
    const std::string extension = hasExtension ? path.substr(dot) : std::string();
    for (const Format& format : kFormats)
    {
        if (hasExtension && !EqualsNoCase(extension, format.extension))
        {
            continue;
        }
        if (visit(base + format.extension, format))
        {
            return true;
        }
    }
    return false;
}

// The picture itself.
ImagePtr ReadAnyFormat(const std::string& path)
{
    ImagePtr image;
    ForEachFormatFile(path,
                      [&image](const std::string& fileName, const Format& format)
                      {
                          image = format.read(fileName);
                          return image != nullptr;
                      });
    return image;
}

bool AnyFormatFileOpens(const std::string& path)
{
    return ForEachFormatFile(path, [](const std::string& fileName, const Format&)
                             { return OpenImageFile(fileName) != nullptr; });
}

// The two names an alpha file of a picture may have: "_name" and "name_" beside it.
std::string PrefixedAlphaPath(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string prefixed = path;
    prefixed.insert(nameStart, "_");
    return prefixed;
}

std::string SuffixedAlphaPath(const std::string& path)
{
    return path + "_";
}

} // namespace

void NoteDecodeFailure(const std::string& reason)
{
    tDecodeFailure = reason;
}

std::string TakeDecodeFailure()
{
    return std::exchange(tDecodeFailure, std::string());
}

namespace
{

// The picture and its alpha file, a picture made from an alpha file alone taking alphaColor.
ImagePtr DecodeWithAlpha(const std::string& path, bool lookForAlpha, std::uint32_t alphaColor)
{
    ImagePtr picture = ReadAnyFormat(path);
    if (!lookForAlpha)
    {
        return picture;
    }
    ImagePtr alpha = DecodeWithAlpha(PrefixedAlphaPath(path), false, alphaColor);
    if (!alpha)
    {
        alpha = DecodeWithAlpha(SuffixedAlphaPath(path), false, alphaColor);
    }
    if (!alpha)
    {
        return picture;
    }
    const std::size_t alphaCount = std::size_t(alpha->GetWidth()) * std::size_t(alpha->GetHeight());
    const std::uint32_t* alphaBits = alpha->GetBits();
    if (picture)
    {
        if (picture->GetWidth() == alpha->GetWidth() && picture->GetHeight() == alpha->GetHeight())
        {
            picture->DropPaletteForm();
            std::uint32_t* bits = picture->GetBits();
            for (std::size_t i = 0; i < alphaCount; ++i)
            {
                bits[i] = (bits[i] & 0x00FFFFFFu) | ((alphaBits[i] & 0xFFu) << 24);
            }
        }
        return picture;
    }
    alpha->DropPaletteForm();
    std::uint32_t* bits = alpha->GetBits();
    for (std::size_t i = 0; i < alphaCount; ++i)
    {
        bits[i] = ((bits[i] & 0xFFu) << 24) | alphaColor;
    }
    return alpha;
}

} // namespace

ImagePtr GetImage(const std::string& path, bool lookForAlpha)
{
    const std::uint32_t alphaColor = gAlphaColor;
    if (lookForAlpha)
    {
        if (ImagePtr ahead = TakeDecodedAhead(path, alphaColor))
        {
            return ahead;
        }
    }
    return DecodeWithAlpha(path, lookForAlpha, alphaColor);
}

bool PictureFileExists(const std::string& path)
{
    return AnyFormatFileOpens(path) || AnyFormatFileOpens(PrefixedAlphaPath(path)) ||
           AnyFormatFileOpens(SuffixedAlphaPath(path));
}

ImagePtr DecodeQuietly(const std::string& path, std::uint32_t alphaColor)
{
    tQuietFailures = true;
    ImagePtr picture = DecodeWithAlpha(path, true, alphaColor);
    tQuietFailures = false;
    return picture;
}

ImagePtr ReadTGAImage(const std::string& fileName)
{
    return ReadWith(fileName, DecodeTGA, "TGA");
}

ImagePtr ReadJPEGImage(const std::string& fileName)
{
    return ReadWith(fileName, DecodeJPEG, "JPEG");
}

ImagePtr ReadPNGImage(const std::string& fileName)
{
    return ReadWith(fileName, DecodePNG, "PNG");
}

ImagePtr ReadGIFImage(const std::string& fileName)
{
    return ReadWith(fileName, DecodeGIF, "GIF");
}

ImagePtr ReadJPEG2000Image(const std::string& fileName)
{
    return ReadWith(fileName, DecodeJPEG2000, "JPEG 2000");
}

ImagePtr DecodeJPEG2000(Platform::ByteSource& source)
{
    std::vector<std::uint8_t> data;
    if (!ReadAll(source, data, kMaxJpeg2000FileSize))
    {
        NoteDecodeFailure("the file is larger than 256 MB");
        return nullptr;
    }
    Platform::Jpeg2000Picture picture;
    if (!Platform::DecodeJpeg2000(data.data(), data.size(), kMaxImagePixels, picture))
    {
        NoteDecodeFailure("not a complete JPEG 2000 picture of at most 16 M pixels and 4 components");
        return nullptr;
    }
    auto image = std::make_unique<Image>(picture.width, picture.height);
    std::copy(picture.pixels.begin(), picture.pixels.end(), image->GetBits());
    return image;
}

void LoadJPEG2000Codec() {}

void FreeJPEG2000Codec() {}

} // namespace ImageLib
