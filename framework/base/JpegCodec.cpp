/*
 * Decodes JPEG data into 0xAARRGGBB pixels and writes such pixels as a JPEG file, both through
 * libjpeg. Each public function fills a state record and hands it to a run routine, which sets up
 * the error handlers, then the recovery point, then the libjpeg object. While reading, libjpeg
 * pulls bytes through the source callbacks and rows are converted one by one. A libjpeg error
 * jumps back into the run routine, which frees what the record holds and returns false.
 */
#include "framework/base/ImageDecoders.h"
#include "framework/base/ImageLib.h"

#include <csetjmp>
#include <cstdio>
#include <new>

#include <jerror.h>
#include <jpeglib.h>

// libjpeg reports errors through the exit handler below, which prints the
// library's message and jumps back to the recovery point of the running
// routine. No object with a destructor lives in a frame the jump crosses: the
// routines keep their state in plain records owned by their callers.
namespace ImageLib
{
namespace
{

constexpr std::size_t kInputBufferSize = 4096;

// The base must stay the first member: libjpeg hands back a pointer to it, and JpegErrorExit casts
// that to the whole record to reach the jump target.
struct JpegErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf recovery;
};

// libjpeg's messages (the error that stops a read, warnings before it) are
// noted as the reason of the decode instead of printed.
void JpegNoteMessage(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX] = {};
    (*info->err->format_message)(info, text);
    NoteDecodeFailure(text);
}

void JpegErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    // libjpeg requires that this handler does not return. The message goes out first, since the
    // recovery branch destroys the libjpeg object.
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->recovery, 1);
}

// The data source over a byte source: 4096 bytes at a time.
struct JpegSource
{
    jpeg_source_mgr base;
    Platform::ByteSource* source;
    bool startOfFile;
    JOCTET buffer[kInputBufferSize];
};

void JpegInitSource(j_decompress_ptr info)
{
    reinterpret_cast<JpegSource*>(info->src)->startOfFile = true;
}

// Refills the buffer from its start and never suspends. Data that ends early gets a made-up
// end-of-image marker (FF D9), so a cut-off file can still yield a picture, with a warning noted;
// a source with no bytes at all is an error.
boolean JpegFillInput(j_decompress_ptr info)
{
    auto* src = reinterpret_cast<JpegSource*>(info->src);
    std::size_t got = src->source->Read(src->buffer, kInputBufferSize);
    if (got == 0)
    {
        if (src->startOfFile)
        {
            ERREXIT(info, JERR_INPUT_EMPTY);
        }
        WARNMS(info, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        got = 2;
    }
    src->base.next_input_byte = src->buffer;
    src->base.bytes_in_buffer = got;
    src->startOfFile = false;
    return TRUE;
}

// Skips across refills: to skip 10000 with 1000 bytes buffered, three refills of 4096 leave 808 to
// step over in the last one. At the end of the data each refill supplies two marker bytes, so the
// loop still ends.
void JpegSkipInput(j_decompress_ptr info, long count)
{
    auto* src = reinterpret_cast<JpegSource*>(info->src);
    if (count <= 0)
    {
        return;
    }
    while (count > long(src->base.bytes_in_buffer))
    {
        count -= long(src->base.bytes_in_buffer);
        JpegFillInput(info);
    }
    src->base.next_input_byte += count;
    src->base.bytes_in_buffer -= std::size_t(count);
}

void JpegTermSource(j_decompress_ptr /*info*/) {}

// Lives outside RunJpegRead's frame, so what is stored here after setjmp is still valid after the
// jump, which changed locals would not be. On success DecodeJPEG takes over pixels; on failure the
// pointer is null.
struct JpegReadState
{
    jpeg_decompress_struct info;
    JpegErrorManager error;
    JpegSource source;
    std::uint32_t* pixels; // new[], PixelSlots(width, height)
    int width;
    int height;
};

// Grey 0x80 is multiplied out to 0xFF808080; the samples 12 34 56 (hex) become 0xFF123456. Alpha
// is opaque in both cases.
void ConvertRow(const JSAMPLE* row, int components, int width, std::uint32_t* out)
{
    for (int x = 0; x < width; ++x)
    {
        if (components == 1)
        {
            out[x] = 0xFF000000u | std::uint32_t(row[x]) * 0x010101u;
        }
        else
        {
            const JSAMPLE* p = row + x * 3;
            out[x] = 0xFF000000u | (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2];
        }
    }
}

bool RunJpegRead(JpegReadState& state)
{
    state.info.err = jpeg_std_error(&state.error.base);
    state.error.base.error_exit = JpegErrorExit;
    state.error.base.output_message = JpegNoteMessage;
    state.pixels = nullptr;
    // Set before jpeg_create_decompress because creation itself can fail. pixels is null until
    // allocated, so delete[] does nothing on an early error.
    if (setjmp(state.error.recovery))
    {
        jpeg_destroy_decompress(&state.info);
        delete[] state.pixels;
        state.pixels = nullptr;
        return false;
    }
    jpeg_create_decompress(&state.info);
    state.source.base.init_source = JpegInitSource;
    state.source.base.fill_input_buffer = JpegFillInput;
    state.source.base.skip_input_data = JpegSkipInput;
    state.source.base.resync_to_restart = jpeg_resync_to_restart;
    state.source.base.term_source = JpegTermSource;
    state.source.base.bytes_in_buffer = 0;
    state.source.base.next_input_byte = nullptr;
    state.info.src = &state.source.base;
    jpeg_read_header(&state.info, TRUE);
    // Colour comes out as RGB, grey as one sample; CMYK has no RGB output here
    // and is refused rather than read as three samples.
    if (state.info.jpeg_color_space == JCS_CMYK || state.info.jpeg_color_space == JCS_YCCK)
    {
        NoteDecodeFailure("CMYK pictures are not read");
        jpeg_destroy_decompress(&state.info);
        return false;
    }
    if (state.info.jpeg_color_space != JCS_GRAYSCALE)
    {
        // The header read fills in a default output format, so this choice has to come after it
        // and before the start.
        state.info.out_color_space = JCS_RGB;
    }
    // Checked before the start, where libjpeg allocates its working memory from these dimensions.
    if (!IsAcceptableImageSize(state.info.image_width, state.info.image_height))
    {
        NoteDecodeFailure("the picture size is out of range");
        jpeg_destroy_decompress(&state.info);
        return false;
    }
    jpeg_start_decompress(&state.info);
    const int components = state.info.output_components;
    if (components != 1 && components != 3)
    {
        NoteDecodeFailure("only grey and colour pictures are read");
        jpeg_destroy_decompress(&state.info);
        return false;
    }
    state.width = int(state.info.output_width);
    state.height = int(state.info.output_height);
    // This row belongs to libjpeg's image pool and goes with the object, so no exit path frees it.
    JSAMPARRAY row = (*state.info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&state.info), JPOOL_IMAGE,
                                                     state.info.output_width * JDIMENSION(components), 1);
    state.pixels = new (std::nothrow) std::uint32_t[PixelSlots(state.width, state.height)]();
    if (state.pixels == nullptr)
    {
        jpeg_destroy_decompress(&state.info);
        return false;
    }
    while (state.info.output_scanline < state.info.output_height)
    {
        const int y = int(state.info.output_scanline);
        if (jpeg_read_scanlines(&state.info, row, 1) != 1)
        {
            break;
        }
        ConvertRow(row[0], components, state.width, state.pixels + std::size_t(y) * std::size_t(state.width));
    }
    // If the loop stopped early, libjpeg raises an error here for the missing rows, and the
    // recovery branch frees the pixels.
    jpeg_finish_decompress(&state.info);
    jpeg_destroy_decompress(&state.info);
    return true;
}

struct JpegWriteState
{
    jpeg_compress_struct info;
    JpegErrorManager error;
    std::FILE* file;
    const Image* image;
    JSAMPLE* row; // new[], width x 3
};

// Compresses at quality 80 with alpha dropped: 0x80FF0000 is written as 255, 0, 0. Messages keep
// libjpeg's default output, as only the exit handler is replaced.
bool RunJpegWrite(JpegWriteState& state)
{
    state.info.err = jpeg_std_error(&state.error.base);
    state.error.base.error_exit = JpegErrorExit;
    state.row = nullptr;
    if (setjmp(state.error.recovery))
    {
        jpeg_destroy_compress(&state.info);
        delete[] state.row;
        state.row = nullptr;
        return false;
    }
    jpeg_create_compress(&state.info);
    const int width = state.image->GetWidth();
    const int height = state.image->GetHeight();
    state.info.image_width = JDIMENSION(width);
    state.info.image_height = JDIMENSION(height);
    state.info.input_components = 3;
    state.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&state.info);
    jpeg_set_quality(&state.info, 80, TRUE);
    jpeg_stdio_dest(&state.info, state.file);
    jpeg_start_compress(&state.info, TRUE);
    state.row = new (std::nothrow) JSAMPLE[std::size_t(width) * 3];
    if (state.row == nullptr)
    {
        jpeg_destroy_compress(&state.info);
        return false;
    }
    const std::uint32_t* bits = state.image->GetBits();
    for (int y = 0; y < height; ++y)
    {
        const std::uint32_t* in = bits + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x)
        {
            state.row[x * 3] = JSAMPLE((in[x] >> 16) & 0xFF);
            state.row[x * 3 + 1] = JSAMPLE((in[x] >> 8) & 0xFF);
            state.row[x * 3 + 2] = JSAMPLE(in[x] & 0xFF);
        }
        JSAMPROW rows[1] = {state.row};
        jpeg_write_scanlines(&state.info, rows, 1);
    }
    jpeg_finish_compress(&state.info);
    jpeg_destroy_compress(&state.info);
    delete[] state.row;
    state.row = nullptr;
    return true;
}

} // namespace

ImagePtr DecodeJPEG(Platform::ByteSource& source)
{
    // The record is large (the input buffer) and must not move: heap it.
    auto state = std::make_unique<JpegReadState>();
    state->source.source = &source;
    if (!RunJpegRead(*state))
    {
        return nullptr;
    }
    return std::make_unique<Image>(state->width, state->height,
                                   std::unique_ptr<std::uint32_t[]>(state->pixels));
}

bool WriteJPEGImage(const std::string& fileName, const Image& image)
{
    if (image.GetBits() == nullptr || image.GetWidth() <= 0 || image.GetHeight() <= 0)
    {
        return false;
    }
    JpegWriteState state{};
    state.image = &image;
    state.file = std::fopen(fileName.c_str(), "wb");
    if (state.file == nullptr)
    {
        return false;
    }
    bool written = RunJpegWrite(state);
    // fclose comes first in the expression so that the file is closed even after a failed write; a
    // failed close also counts as failure. A partial file is left in place.
    written = std::fclose(state.file) == 0 && written;
    return written;
}

} // namespace ImageLib
