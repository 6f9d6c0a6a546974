#include "framework/base/ImageDecoders.h"
#include "framework/base/ImageLib.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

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
    // Indexed files are read as indices and kept as a palette form (RenumberIndexed) unless
    // this is set: then libpng's own transforms expand every kind of file.
    bool libpngTransformsOnly = false;
    PngMemory memory;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep* rows = nullptr;
    std::uint32_t* pixels = nullptr; // new[], PixelSlots(width, height); all but indexed files
    std::uint8_t* indices = nullptr; // new[], width x height; an indexed file's rows
    std::uint32_t colors[256] = {};  // an indexed file's palette as 0xAARRGGBB
    png_uint_32 width = 0;
    png_uint_32 height = 0;
};

void FreePngReadState(PngReadState& state)
{
    png_destroy_read_struct(&state.png, state.info != nullptr ? &state.info : nullptr, nullptr);
    std::free(state.rows);
    state.rows = nullptr;
}

void FreePixelArrays(PngReadState& state)
{
    delete[] state.pixels;
    state.pixels = nullptr;
    delete[] state.indices;
    state.indices = nullptr;
}

// An indexed file's palette and transparency as libpng's expansion gives them: alpha from
// the transparency chunk (255 past its end), and an index past the palette opaque black.
void ReadIndexedColors(PngReadState& state)
{
    png_colorp palette = nullptr;
    int paletteCount = 0;
    if (png_get_PLTE(state.png, state.info, &palette, &paletteCount) == 0 || palette == nullptr)
    {
        png_error(state.png, "Missing palette");
    }
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (png_get_valid(state.png, state.info, PNG_INFO_tRNS) != 0)
    {
        png_get_tRNS(state.png, state.info, &alphas, &alphaCount, nullptr);
    }
    for (int i = 0; i < 256; ++i)
    {
        const std::uint32_t alpha = alphas != nullptr && i < alphaCount ? alphas[i] : 0xFFu;
        const std::uint32_t rgb = i < paletteCount ? (std::uint32_t(palette[i].red) << 16) |
                                                         (std::uint32_t(palette[i].green) << 8) | palette[i].blue
                                                   : 0u;
        state.colors[i] = (alpha << 24) | rgb;
    }
}

// Fills state.pixels, or state.indices for an indexed file; false on any error (both then
// freed).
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
        FreePixelArrays(state);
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
    if (colorType == PNG_COLOR_TYPE_PALETTE && !state.libpngTransformsOnly)
    {
        // One byte a pixel through the inflater, the rows straight into the index array,
        // renumbered afterwards in one pass (RenumberIndexed).
        ReadIndexedColors(state);
        png_set_packing(state.png);
        png_set_interlace_handling(state.png);
        png_read_update_info(state.png, state.info);
        if (png_get_rowbytes(state.png, state.info) != png_size_t(state.width))
        {
            png_error(state.png, "Unexpected row layout");
        }
        // Only the indices: the pixels are made from them if anyone asks (Image::GetBits).
        const std::size_t count = std::size_t(state.width) * std::size_t(state.height);
        state.indices = new (std::nothrow) std::uint8_t[count];
        state.rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * state.height));
        if (state.indices == nullptr || state.rows == nullptr)
        {
            png_error(state.png, "Out of memory");
        }
        for (png_uint_32 y = 0; y < state.height; ++y)
        {
            state.rows[y] = state.indices + std::size_t(y) * state.width;
        }
        png_read_image(state.png, state.rows);
        png_read_end(state.png, nullptr);
        FreePngReadState(state);
        return true;
    }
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
    // Where the file goes: a C file, or (when set) the end of a string.
    std::FILE* file = nullptr;
    std::string* bytes = nullptr;
    bool bytesFailed = false;
    const Image* image = nullptr;
    // Set for an indexed file: the picture's colours (first appearance first) and a row of
    // indices per picture row.
    std::vector<std::uint32_t> palette;
    std::vector<std::uint8_t> indices;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

// The picture's colours in the order they first appear and each pixel's index among them;
// false when it has more than 256.
bool FindPalette(const Image& image, std::vector<std::uint32_t>& palette, std::vector<std::uint8_t>& indices)
{
    const std::size_t count = std::size_t(image.GetWidth()) * std::size_t(image.GetHeight());
    const std::uint32_t* bits = image.GetBits();
    std::unordered_map<std::uint32_t, std::uint8_t> numbers;
    indices.resize(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto [found, added] = numbers.try_emplace(bits[i], std::uint8_t(palette.size() & 0xFF));
        if (added)
        {
            if (palette.size() == 256)
            {
                return false;
            }
            palette.push_back(bits[i]);
        }
        indices[i] = found->second;
    }
    return true;
}

void WriteIndexedHeader(PngWriteState& state, png_uint_32 width, png_uint_32 height)
{
    png_set_IHDR(state.png, state.info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colors(state.palette.size());
    std::vector<png_byte> alphas(state.palette.size());
    std::size_t alphaCount = 0;
    for (std::size_t i = 0; i < state.palette.size(); ++i)
    {
        const std::uint32_t color = state.palette[i];
        colors[i] = {png_byte(color >> 16), png_byte(color >> 8), png_byte(color)};
        alphas[i] = png_byte(color >> 24);
        // The transparency chunk ends at the last colour that is not opaque.
        alphaCount = alphas[i] != 0xFF ? i + 1 : alphaCount;
    }
    png_set_PLTE(state.png, state.info, colors.data(), int(colors.size()));
    if (alphaCount != 0)
    {
        png_set_tRNS(state.png, state.info, alphas.data(), int(alphaCount), nullptr);
    }
}

// libpng's write callback for a file made in memory; a failed append is noted and reported at
// the end (no jump out of a callback that holds an exception).
void AppendPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto& state = *static_cast<PngWriteState*>(png_get_io_ptr(png));
    try
    {
        state.bytes->append(reinterpret_cast<const char*>(data), length);
    }
    catch (const std::bad_alloc&)
    {
        state.bytesFailed = true;
    }
}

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
    if (state.bytes != nullptr)
    {
        png_set_write_fn(state.png, &state, AppendPngBytes, nullptr);
    }
    else
    {
        png_init_io(state.png, state.file);
    }
    const int width = state.image->GetWidth();
    const int height = state.image->GetHeight();
    if (!state.palette.empty())
    {
        WriteIndexedHeader(state, png_uint_32(width), png_uint_32(height));
        png_write_info(state.png, state.info);
        for (int y = 0; y < height; ++y)
        {
            png_write_row(state.png, state.indices.data() + std::size_t(y) * std::size_t(width));
        }
        png_write_end(state.png, state.info);
        png_destroy_write_struct(&state.png, &state.info);
        return true;
    }
    png_color_8 significant = {};
    significant.red = significant.green = significant.blue = significant.alpha = 8;
    png_set_sBIT(state.png, state.info, &significant);
    png_set_bgr(state.png);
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

// RunEnd compares eight indices as one word and takes the first that differs from the
// word's low end, which is the first in memory only on little-endian hosts.
static_assert(std::endian::native == std::endian::little, "RunEnd reads the first index from the low byte");

// Where the run of the index at `begin` ends (past its last byte), looking no further than
// `end`: eight indices compared at a time.
std::size_t RunEnd(const std::uint8_t* indices, std::size_t begin, std::size_t end)
{
    const std::uint8_t index = indices[begin];
    const std::uint64_t repeated = 0x0101010101010101ull * index;
    std::size_t i = begin + 1;
    for (; i + 8 <= end; i += 8)
    {
        std::uint64_t word = 0;
        std::memcpy(&word, indices + i, sizeof(word));
        if (const std::uint64_t differs = word ^ repeated; differs != 0)
        {
            return i + std::size_t(std::countr_zero(differs) / 8);
        }
    }
    while (i < end && indices[i] == index)
    {
        ++i;
    }
    return i;
}

// An indexed file's palette form: its indices renumbered in place to the colours' first
// appearance (a colour listed twice in the file taking one number), and its clear and
// partly clear pixels counted, in one pass over the runs of one index: most of a picture's
// area is flat, and a run is renumbered and counted at once.
std::unique_ptr<PaletteForm> RenumberIndexed(const PngReadState& state, std::uint8_t* indices)
{
    auto form = std::make_unique<PaletteForm>();
    int renumbered[256];
    std::fill(std::begin(renumbered), std::end(renumbered), -1);
    int used = 0;
    const std::size_t count = std::size_t(state.width) * std::size_t(state.height);
    for (std::size_t i = 0; i < count;)
    {
        const std::uint8_t index = indices[i];
        const std::size_t end = RunEnd(indices, i, count);
        const std::uint32_t color = state.colors[index];
        int number = renumbered[index];
        if (number < 0)
        {
            number = int(std::find(form->colors.begin(), form->colors.begin() + used, color) - form->colors.begin());
            if (number == used)
            {
                form->colors[std::size_t(used++)] = color;
            }
            renumbered[index] = number;
        }
        const std::uint32_t alpha = color >> 24;
        form->clearCount += alpha == 0 ? end - i : 0;
        form->partialCount += alpha != 0 && alpha != 255 ? end - i : 0;
        if (number != index)
        {
            std::memset(indices + i, number, end - i);
        }
        i = end;
    }
    return form;
}

ImagePtr Decode(Platform::ByteSource& source, bool libpngTransformsOnly)
{
    PngReadState state;
    state.source = &source;
    state.libpngTransformsOnly = libpngTransformsOnly;
    if (!RunPngRead(state))
    {
        return nullptr;
    }
    if (state.indices != nullptr)
    {
        std::unique_ptr<PaletteForm> form = RenumberIndexed(state, state.indices);
        form->indices.reset(state.indices);
        return std::make_unique<Image>(int(state.width), int(state.height), std::move(form));
    }
    return std::make_unique<Image>(int(state.width), int(state.height),
                                   std::unique_ptr<std::uint32_t[]>(state.pixels));
}

} // namespace

ImagePtr DecodePNG(Platform::ByteSource& source)
{
    return Decode(source, false);
}

ImagePtr DecodePNGWithLibpngTransforms(Platform::ByteSource& source)
{
    return Decode(source, true);
}

namespace
{
// The state of a write of the picture; false when the picture has no pixels.
bool PrepareWrite(PngWriteState& state, const Image& image, PngLayout layout)
{
    if (image.GetBits() == nullptr || image.GetWidth() <= 0 || image.GetHeight() <= 0)
    {
        return false;
    }
    state.image = &image;
    if (layout == PngLayout::kIndexedWhenFewColours && !FindPalette(image, state.palette, state.indices))
    {
        state.palette.clear();
        state.indices.clear();
    }
    return true;
}
} // namespace

bool EncodePNGImage(const Image& image, std::string& bytes, PngLayout layout)
{
    bytes.clear();
    PngWriteState state;
    if (!PrepareWrite(state, image, layout))
    {
        return false;
    }
    state.bytes = &bytes;
    return RunPngWrite(state) && !state.bytesFailed;
}

bool WritePNGImage(const std::string& fileName, const Image& image, PngLayout layout)
{
    PngWriteState state;
    if (!PrepareWrite(state, image, layout))
    {
        return false;
    }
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
