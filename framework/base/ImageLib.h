#pragma once

#include "framework/base/DecodedImage.h"

#include <cstdint>
#include <string>

// Decoding of image files into plain 32-bit pixel arrays, and the PNG and JPEG
// writers. Knows nothing of drawing: the graphics layer wraps a decoded image.
namespace ImageLib
{

// The colour (0xRRGGBB) of a picture made from an alpha file alone. White at
// start; the resource manager changes it around the load of one image.
extern std::uint32_t gAlphaColor;

// Decodes the file at `path`. Without an extension the formats are tried in the
// order .tga, .jpg, .png, .gif, .j2k, .jp2; with one, only that format. With
// lookForAlpha the alpha channel is taken from "_name" or "name_" beside it.
// A picture decoded ahead for the path and the alpha colour (DecodeAhead.h) is taken
// instead of decoding the files again.
ImagePtr GetImage(const std::string& path, bool lookForAlpha);
// GetImage(path, true) with the given colour for a picture made from an alpha file alone,
// decoded now and logging nothing when a file is refused (for decoding ahead: the caller
// that asks for the picture decodes it again and logs).
ImagePtr DecodeQuietly(const std::string& path, std::uint32_t alphaColor);

// Whether GetImage(path, true) would find a file to decode: the picture in one of
// the formats it tries, or an alpha file beside it. Opens the files without
// decoding them.
bool PictureFileExists(const std::string& path);

// Each reader returns null for a file that does not open or does not decode.
ImagePtr ReadTGAImage(const std::string& fileName);
ImagePtr ReadJPEGImage(const std::string& fileName);
ImagePtr ReadPNGImage(const std::string& fileName);
ImagePtr ReadGIFImage(const std::string& fileName);
ImagePtr ReadJPEG2000Image(const std::string& fileName);

// How a PNG file holds its pixels: always 8-bit RGBA, or as indices into a palette of the
// picture's colours (a transparency chunk giving their alpha) when it has at most 256 --
// a quarter of the bytes to inflate when read -- and RGBA otherwise.
enum class PngLayout
{
    kTrueColour,
    kIndexedWhenFewColours,
};

// The writers return true when the whole file was written.
bool WritePNGImage(const std::string& fileName, const Image& image, PngLayout layout = PngLayout::kTrueColour);
// The PNG file of the picture as bytes, for a file that is written in one step; false when it
// cannot be made.
bool EncodePNGImage(const Image& image, std::string& bytes, PngLayout layout = PngLayout::kTrueColour);
bool WriteJPEGImage(const std::string& fileName, const Image& image);

// The JPEG 2000 decoder is built in: loading and freeing it do nothing.
void LoadJPEG2000Codec();
void FreeJPEG2000Codec();

} // namespace ImageLib
