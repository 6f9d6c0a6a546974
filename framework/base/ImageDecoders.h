#pragma once

#include "framework/base/ImageFile.h"
#include "framework/base/DecodedImage.h"

#include <string>

// The decoders behind the ImageLib readers, each reading one picture from a
// byte source. Every one returns null for data it cannot decode completely
// and safely; none writes to the log, but each notes why it gave up, and the
// file readers log that. Memory stays within a small multiple of the
// picture's own size (as its header gives it, at most kMaxImagePixels).
namespace ImageLib
{

// Notes why the decode running on this thread fails.
void NoteDecodeFailure(const std::string& reason);
// The reason noted on this thread since the last call ("" for none); forgets it.
std::string TakeDecodeFailure();

// 32-bit uncompressed TGA with top-left origin and 8 alpha bits.
ImagePtr DecodeTGA(Platform::ByteSource& source);
// The first picture of a GIF file.
ImagePtr DecodeGIF(Platform::ByteSource& source);
// Any PNG: palettes, grey, 16-bit channels and interlace all become 8-bit ARGB. An indexed
// file is read as indices and also keeps its palette form (Image::GetPaletteForm).
ImagePtr DecodePNG(Platform::ByteSource& source);
// The same pixels through libpng's own expansion of every kind of file, without a palette
// form: the reference the indexed reading is checked against.
ImagePtr DecodePNGWithLibpngTransforms(Platform::ByteSource& source);
// Baseline and progressive JPEG, colour or grey; CMYK is refused.
ImagePtr DecodeJPEG(Platform::ByteSource& source);
// A JPEG 2000 code stream or JP2 file; the result is fully opaque.
ImagePtr DecodeJPEG2000(Platform::ByteSource& source);

} // namespace ImageLib
