#include "framework/base/ImageDecoders.h"
#include "framework/base/ImageLib.h"

#include <png.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// libpng reports errors by jumping back to the recovery point set in each
// routine below. No object with a destructor lives in a frame the jump
// crosses: every routine keeps its state in a plain record owned by the
// caller, and the caller wraps the result once the routine has returned.
namespace ImageLib
{
namespace
{

// Memory libpng may hold besides the rows: its own records, the inflater,
// chunk buffers. The ancillary chunks it keeps (only tRNS) are small.
constexpr std::size_t kPngFixedBudget = std::size_t(1) << 20;
// Row buffers libpng keeps at most (current, previous, interlace and
// transformation rows), each at most 8 bytes per pixel of a row.
constexpr std::size_t kPngRowBuffers = 8;
constexpr std::size_t kPngMaxBytesPerPixel = 8;
// Chunk counts and the largest chunk libpng allocates for.
constexpr png_uint_32 kPngMaxCachedChunks = 128;
constexpr png_alloc_size_t kPngMaxChunkAllocation = 256 * 1024;

// Every allocation libpng makes goes through this account, which refuses
// what would pass the budget: a chunk claiming gigabytes in a tiny file gets
// no memory, whatever libpng thinks of its length.
struct PngMemory
{
    std::size_t used = 0;
    std::size_t budget = kPngFixedBudget;
};

// Each block carries its size in front, so its release can be accounted.
constexpr std::size_t kBlockHeader = alignof(std::max_align_t);

png_voidp PngAllocate(png_structp png, png_alloc_size_t size)
{
    auto* memory = static_cast<PngMemory*>(png_get_mem_ptr(png));
    if (size > memory->budget - memory->used)
    {
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(std::malloc(size + kBlockHeader));
    if (block == nullptr)
    {
        return nullptr;
    }
    std::memcpy(block, &size, sizeof(size));
    memory->used += size;
    return block + kBlockHeader;
}

void PngRelease(png_structp png, png_voidp pointer)
{
    if (pointer == nullptr)
    {
        return;
    }
    auto* block = static_cast<unsigned char*>(pointer) - kBlockHeader;
    png_alloc_size_t size = 0;
    std::memcpy(&size, block, sizeof(size));
    static_cast<PngMemory*>(png_get_mem_ptr(png))->used -= size;
    std::free(block);
}

void PngError(png_structp png, png_const_charp message)
{
    NoteDecodeFailure(message);
    png_longjmp(png, 1);
}

void PngSilentWarning(png_structp /*png*/, png_const_charp /*message*/) {}

void PngReadFromSource(png_structp png, png_bytep data, png_size_t length)
{
    auto* source = static_cast<Platform::ByteSource*>(png_get_io_ptr(png));
    if (source->Read(data, length) != length)
    {
        png_error(png, "Read Error");
    }
}

struct PngReadState
{
    Platform::ByteSource* source = nullptr;
    PngMemory memory;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;
    std::uint32_t* pixels = nullptr; // new[], PixelSlots(width, height)
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

void FreePngReadState(PngReadState& state)
{
    png_destroy_read_struct(&state.png, state.info != nullptr ? &state.info : nullptr, nullptr);
    std::free(state.rows);
    state.rows = nullptr;
}

// Fills state.pixels; false on any error (state.pixels then freed).
bool RunPngRead(PngReadState& state)
{
    state.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngSilentWarning,
                                         &state.memory, PngAllocate, PngRelease);
    if (state.png == nullptr)
    {
        return false;
    }
    state.info = png_create_info_struct(state.png);
    if (state.info == nullptr)
    {
        FreePngReadState(state);
        return false;
    }
    if (setjmp(png_jmpbuf(state.png)))
    {
        FreePngReadState(state);
        delete[] state.pixels;
        state.pixels = nullptr;
        return false;
    }
    png_set_user_limits(state.png, png_uint_32(kMaxImagePixels), png_uint_32(kMaxImagePixels));
    png_set_chunk_cache_max(state.png, kPngMaxCachedChunks);
    png_set_chunk_malloc_max(state.png, kPngMaxChunkAllocation);
    // Only the pixels matter here: every ancillary chunk but the transparency
    // one is skipped unread (text, profiles, private chunks).
    png_set_keep_unknown_chunks(state.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_read_fn(state.png, state.source, PngReadFromSource);
    png_read_info(state.png, state.info);
    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(state.png, state.info, &state.width, &state.height, &bitDepth, &colorType, nullptr, nullptr,
                 nullptr);
    if (!IsAcceptableImageSize(state.width, state.height))
    {
        png_error(state.png, "Image too large");
    }
    // From here on libpng needs row buffers of the picture's width as well.
    state.memory.budget = kPngFixedBudget + kPngRowBuffers * kPngMaxBytesPerPixel * std::size_t(state.width);
    // Palette and low-depth grey to 8 bits, transparency chunk to alpha,
    // 16-bit channels to 8, opaque filler, grey to RGB, blue first.
    png_set_expand(state.png);
    png_set_strip_16(state.png);
    png_set_filler(state.png, 0xFF, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(state.png);
    png_set_bgr(state.png);
    png_set_interlace_handling(state.png);
    png_read_update_info(state.png, state.info);
    if (png_get_rowbytes(state.png, state.info) != png_size_t(state.width) * 4)
    {
        png_error(state.png, "Unexpected row layout");
    }
    // Not zeroed: png_read_image writes every pixel (each Adam7 pass its own ones), and a
    // failed read frees the array.
    state.pixels = new (std::nothrow) std::uint32_t[PixelSlots(int(state.width), int(state.height))];
    state.rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * state.height));
    if (state.pixels == nullptr || state.rows == nullptr)
    {
        png_error(state.png, "Out of memory");
    }
    for (png_uint_32 y = 0; y < state.height; ++y)
    {
        state.rows[y] = reinterpret_cast<png_bytep>(state.pixels + std::size_t(y) * state.width);
    }
    png_read_image(state.png, state.rows);
    png_read_end(state.png, nullptr);
    FreePngReadState(state);
    return true;
}

struct PngWriteState
{
    std::FILE* file = nullptr;
    const Image* image = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

bool RunPngWrite(PngWriteState& state)
{
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngSilentWarning);
    if (state.png == nullptr)
    {
        return false;
    }
    state.info = png_create_info_struct(state.png);
    if (state.info == nullptr)
    {
        png_destroy_write_struct(&state.png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(state.png)))
    {
        png_destroy_write_struct(&state.png, &state.info);
        return false;
    }
    png_init_io(state.png, state.file);
    png_color_8 significant = {};
    significant.red = significant.green = significant.blue = significant.alpha = 8;
    png_set_sBIT(state.png, state.info, &significant);
    png_set_bgr(state.png);
    const int width = state.image->GetWidth();
    const int height = state.image->GetHeight();
    png_set_IHDR(state.png, state.info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(state.png, state.info);
    const std::uint32_t* bits = state.image->GetBits();
    for (int y = 0; y < height; ++y)
    {
        png_write_row(state.png,
                      reinterpret_cast<png_const_bytep>(bits + std::size_t(y) * std::size_t(width)));
    }
    png_write_end(state.png, state.info);
    png_destroy_write_struct(&state.png, &state.info);
    return true;
}

} // namespace

ImagePtr DecodePNG(Platform::ByteSource& source)
{
    PngReadState state;
    state.source = &source;
    if (!RunPngRead(state))
    {
        return nullptr;
    }
    return std::make_unique<Image>(int(state.width), int(state.height),
                                   std::unique_ptr<std::uint32_t[]>(state.pixels));
}

bool WritePNGImage(const std::string& fileName, const Image& image)
{
    if (image.GetBits() == nullptr || image.GetWidth() <= 0 || image.GetHeight() <= 0)
    {
        return false;
    }
    PngWriteState state;
    state.image = &image;
    state.file = std::fopen(fileName.c_str(), "wb");
    if (state.file == nullptr)
    {
        return false;
    }
    bool written = RunPngWrite(state);
    written = std::fclose(state.file) == 0 && written;
    return written;
}

} // namespace ImageLib
