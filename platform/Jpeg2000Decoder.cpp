/*
 * Decodes JPEG 2000 data held in memory with OpenJPEG and packs its samples into opaque
 * 8-bit-per-channel pixels. DecodeJpeg2000 drives the library: it lends the bytes to a stream
 * whose read, skip and seek callbacks share one MemoryStream position, then reads the header,
 * checks the promised size and decodes. ConvertImage then turns the decoded components into
 * pixels, one Sample8 call per channel. A failure at one step skips the later ones, but cleanup
 * still runs.
 */
#include "platform/Jpeg2000Decoder.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>

namespace Platform
{
namespace
{

// Borrows the bytes. The callbacks keep position between 0 and size, so size - position cannot
// wrap below zero.
struct MemoryStream
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* stream = static_cast<MemoryStream*>(user);
    const std::size_t left = stream->size - stream->position;
    if (left == 0)
    {
        // OpenJPEG takes -1, not 0, as the end of the stream.
        return OPJ_SIZE_T(-1);
    }
    const std::size_t n = std::min<std::size_t>(count, left);
    std::memcpy(buffer, stream->data + stream->position, n);
    stream->position += n;
    return n;
}

OPJ_OFF_T StreamSkip(OPJ_OFF_T count, void* user)
{
    auto* stream = static_cast<MemoryStream*>(user);
    if (count < 0)
    {
        // Going back stops at the start: from position 10, a count of -25 moves to 0 and returns
        // -10, the distance really moved.
        const std::size_t back = std::min<std::size_t>(std::size_t(-count), stream->position);
        stream->position -= back;
        return -OPJ_OFF_T(back);
    }
    const std::size_t n = std::min<std::size_t>(std::size_t(count), stream->size - stream->position);
    stream->position += n;
    return OPJ_OFF_T(n);
}

OPJ_BOOL StreamSeek(OPJ_OFF_T position, void* user)
{
    auto* stream = static_cast<MemoryStream*>(user);
    // A position equal to size is accepted; the next read then reports the end.
    if (position < 0 || std::uint64_t(position) > stream->size)
    {
        return OPJ_FALSE;
    }
    stream->position = std::size_t(position);
    return OPJ_TRUE;
}

void Quiet(const char* /*message*/, void* /*user*/) {}

// A JP2 file starts with its signature box; anything else is taken for a
// bare code stream.
OPJ_CODEC_FORMAT DetectFormat(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::uint8_t kJp2Signature[12] = {0,   0,   0,    12,   'j',  'P',
                                                       ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
    // The size is tested first so that data shorter than the signature is not read past its end.
    if (size >= sizeof(kJp2Signature) && std::memcmp(data, kJp2Signature, sizeof(kJp2Signature)) == 0)
    {
        return OPJ_CODEC_JP2;
    }
    return OPJ_CODEC_J2K;
}

// One sample of a component reduced to 8 bits.
std::uint32_t Sample8(const opj_image_comp_t& comp, int x, int y)
{
    const std::int64_t raw = comp.data[std::size_t(y) * comp.w + std::size_t(x)];
    const int precision = int(comp.prec);
    const std::int64_t maxValue = (std::int64_t(1) << precision) - 1;
    // Signed samples are centred on zero, so half the range is added: at 8 bits, -128 becomes 0
    // and 127 becomes 255.
    std::int64_t value = raw + (comp.sgnd != 0 ? (std::int64_t(1) << (precision - 1)) : 0);
    // A value outside the range would spill into the neighbouring channels when the pixel is
    // packed.
    value = std::clamp<std::int64_t>(value, 0, maxValue);
    if (precision > 8)
    {
        // Keeps the top 8 bits: at 12 bits, 4095 becomes 255.
        return std::uint32_t(value >> (precision - 8));
    }
    // Stretches lower precisions to the full range: at 4 bits, 7 becomes 7 * 255 / 15 = 119.
    return std::uint32_t(value * 255 / maxValue);
}

// Sets the preconditions of the conversion: non-zero dx and dy are divisors there, w - 1 and h - 1
// must not wrap, and the precision bounds keep the shifts and the division in Sample8 valid.
bool ComponentsUsable(const opj_image_t& image)
{
    if (image.numcomps == 0 || image.comps == nullptr)
    {
        return false;
    }
    for (OPJ_UINT32 i = 0; i < image.numcomps; ++i)
    {
        const opj_image_comp_t& comp = image.comps[i];
        if (comp.data == nullptr || comp.w == 0 || comp.h == 0 || comp.dx == 0 || comp.dy == 0 ||
            comp.prec < 1 || comp.prec > 30)
        {
            return false;
        }
    }
    return true;
}

bool ConvertImage(const opj_image_t& image, std::uint64_t maxPixels, Jpeg2000Picture& out)
{
    if (!ComponentsUsable(image))
    {
        return false;
    }
    const opj_image_comp_t& first = image.comps[0];
    // The header check measured the image area; this one measures the first component, whose own
    // size decides the allocation below.
    if (std::uint64_t(first.w) * first.h > maxPixels)
    {
        return false;
    }
    out.width = int(first.w);
    out.height = int(first.h);
    out.pixels.assign(std::size_t(first.w) * first.h, 0);
    // With one or two components only the first is read, as grey; a fourth is ignored, since every
    // pixel gets full alpha.
    const bool colour = image.numcomps >= 3;
    for (int y = 0; y < out.height; ++y)
    {
        for (int x = 0; x < out.width; ++x)
        {
            std::uint32_t channel[3];
            for (int c = 0; c < (colour ? 3 : 1); ++c)
            {
                const opj_image_comp_t& comp = image.comps[c];
                // Subsampled components are read at the matching position.
                const int cx =
                    int(std::min<std::uint64_t>(std::uint64_t(x) * first.dx / comp.dx, comp.w - 1));
                // With first.dy 1 and comp.dy 2, rows 6 and 7 both read row 3; the minimum keeps
                // the result inside the component.
                const int cy =
                    int(std::min<std::uint64_t>(std::uint64_t(y) * first.dy / comp.dy, comp.h - 1));
                channel[c] = Sample8(comp, cx, cy);
            }
            if (!colour)
            {
                channel[1] = channel[2] = channel[0];
            }
            out.pixels[std::size_t(y) * std::size_t(out.width) + std::size_t(x)] =
                0xFF000000u | (channel[0] << 16) | (channel[1] << 8) | channel[2];
        }
    }
    return true;
}

} // namespace

bool DecodeJpeg2000(const std::uint8_t* data, std::size_t size, std::uint64_t maxPixels, Jpeg2000Picture& out)
{
    // Cleared first, so that the early returns also leave an empty picture.
    out = Jpeg2000Picture();
    if (data == nullptr || size == 0)
    {
        return false;
    }
    MemoryStream memory{data, size, 0};
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    if (stream == nullptr)
    {
        return false;
    }
    // No free function is given: the MemoryStream is a local that outlives the stream.
    opj_stream_set_user_data(stream, &memory, nullptr);
    // The library needs the total length to tell how many bytes are left.
    opj_stream_set_user_data_length(stream, size);
    opj_stream_set_read_function(stream, StreamRead);
    opj_stream_set_skip_function(stream, StreamSkip);
    opj_stream_set_seek_function(stream, StreamSeek);

    opj_codec_t* codec = opj_create_decompress(DetectFormat(data, size));
    opj_image_t* image = nullptr;
    bool ok = codec != nullptr;
    if (ok)
    {
        opj_set_info_handler(codec, Quiet, nullptr);
        opj_set_warning_handler(codec, Quiet, nullptr);
        opj_set_error_handler(codec, Quiet, nullptr);
        opj_dparameters_t parameters;
        opj_set_default_decoder_parameters(&parameters);
        ok = opj_setup_decoder(codec, &parameters) != OPJ_FALSE &&
             opj_read_header(stream, codec, &image) != OPJ_FALSE;
    }
    if (ok)
    {
        // Refuse a promised size beyond the limit before decoding anything.
        const std::uint64_t width = image->x1 > image->x0 ? image->x1 - image->x0 : 0;
        // The coordinates are unsigned, so a reversed area is made 0 instead of wrapping to a huge
        // size. Both sides fit 32 bits, so their product fits 64.
        const std::uint64_t height = image->y1 > image->y0 ? image->y1 - image->y0 : 0;
        // Pictures have at most four components (colour and alpha); more would
        // only cost memory.
        ok = width > 0 && height > 0 && width * height <= maxPixels && image->numcomps >= 1 &&
             image->numcomps <= 4;
    }
    // Decoding must also finish properly: a failure in opj_end_decompress refuses the picture.
    ok =
        ok && opj_decode(codec, stream, image) != OPJ_FALSE && opj_end_decompress(codec, stream) != OPJ_FALSE;
    ok = ok && ConvertImage(*image, maxPixels, out);
    // A header may have been read before a later step failed, so the image is freed whatever ok
    // says.
    if (image != nullptr)
    {
        opj_image_destroy(image);
    }
    if (codec != nullptr)
    {
        opj_destroy_codec(codec);
    }
    opj_stream_destroy(stream);
    if (!ok)
    {
        out = Jpeg2000Picture();
    }
    return ok;
}

} // namespace Platform
