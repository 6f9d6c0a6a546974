#pragma once

#include "framework/base/ImageFile.h"
#include "framework/base/DecodedImage.h"

// The decoders behind the ImageLib readers, each reading one picture from a
// byte source. Every one returns null for data it cannot decode completely
// and safely; none writes to the log.
namespace ImageLib
{

// 32-bit uncompressed TGA with top-left origin and 8 alpha bits.
ImagePtr DecodeTGA(Platform::ByteSource& source);
// The first picture of a GIF file.
ImagePtr DecodeGIF(Platform::ByteSource& source);
// Any PNG: palettes, grey, 16-bit channels and interlace all become 8-bit ARGB.
ImagePtr DecodePNG(Platform::ByteSource& source);
// Baseline and progressive JPEG, colour or grey; CMYK is refused.
ImagePtr DecodeJPEG(Platform::ByteSource& source);
// A JPEG 2000 code stream or JP2 file; the result is fully opaque.
ImagePtr DecodeJPEG2000(Platform::ByteSource& source);

} // namespace ImageLib
