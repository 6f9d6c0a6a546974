/*
 * Writes a browsable report of the memory held by a list of images. DumpImageList rebuilds the
 * dump folder, measures every image with MeasureImageMemory, sorts the results by size, then
 * writes one table row per image and a row of totals. For an image with a non-empty area it reads
 * the pixels once through ReadPixels and passes that copy to both the thumbnail and the picture
 * writer. A picture that cannot be written does not stop the list; it only turns the final result
 * false.
 */
#include "framework/app/services/ImageDump.h"

#include "framework/base/FileSystemHelpers.h"
#include "framework/base/Format.h"
#include "framework/base/ImageLib.h"
#include "framework/base/SaturatingCast.h"
#include "framework/base/StringHelpers.h"
#include "framework/graphics/D3DImageTexture.h"
#include "framework/graphics/DDImage.h"
#include "framework/graphics/MemoryImage.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>

namespace Plox
{

namespace
{

constexpr int kThumbSize = 64;
constexpr std::int64_t kPaletteBytes = 1024;

// The image's ARGB pixels without changing the image: a palettized image is
// expanded here rather than converted in place.
std::vector<std::uint32_t> ReadPixels(MemoryImage& image)
{
    // Negative sizes count as 0, since a negative int turned into size_t would become a huge
    // count; multiplying in size_t also keeps large images from overflowing int.
    const std::size_t count = std::size_t(std::max(image.GetWidth(), 0)) * std::max(image.GetHeight(), 0);
    std::vector<std::uint32_t> pixels(count);
    if (count == 0)
        return pixels;
    // The palette is used only when there are no 32-bit pixels; each index byte picks one ARGB
    // entry, so an index of 3 yields palette[3].
    if (!image.HasBits() && image.HasPalette() && image.GetPaletteIndices() != nullptr)
    {
        const std::uint32_t* palette = image.GetPalette();
        const std::uint8_t* indices = image.GetPaletteIndices();
        for (std::size_t i = 0; i < count; ++i)
            pixels[i] = palette[indices[i]];
        return pixels;
    }
    const std::uint32_t* bits = image.GetBits();
    std::copy(bits, bits + count, pixels.begin());
    return pixels;
}

// Zero becomes a blank cell, so figures appear only where memory is held; 1234567 prints as
// 1,234,567.
std::string Cell(std::int64_t value)
{
    return "<TD>" + (value != 0 ? WithThousands(value) : std::string("&nbsp;")) + "</TD>";
}

// The label is dropped together with a zero value, so an image without texture bytes shows no
// "Texture" caption either.
std::string Cell(const std::string& label, std::int64_t value)
{
    return "<TD>" + (value != 0 ? label + "<BR>" + WithThousands(value) : std::string("&nbsp;")) + "</TD>";
}

std::string FlagCell(const char* label, bool flag)
{
    return std::string("<TD>") + (flag ? label : "&nbsp;") + "</TD>";
}

// asctime ends its text with a line feed, which HTML ignores; a null from localtime gives an empty
// text.
std::string LocalTimeText()
{
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    return local != nullptr ? std::asctime(local) : "";
}

// Takes the source pixel nearest the centre of each thumbnail cell and scales both axes
// independently, so the aspect ratio is not kept. Width and height must be above 0 and match the
// size of the pixel vector.
bool WriteThumbnail(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height)
{
    ImageLib::Image thumb(kThumbSize, kThumbSize);
    std::uint32_t* out = thumb.GetBits();
    for (int y = 0; y < kThumbSize; ++y)
    {
        const int sourceY = static_cast<int>((y + 0.5) * height) / kThumbSize;
        for (int x = 0; x < kThumbSize; ++x)
        {
            // With a width of 100, x = 0 gives 50 / 64 = 0 and x = 63 gives 6350 / 64 = 99, so the
            // index stays inside the row.
            const int sourceX = static_cast<int>((x + 0.5) * width) / kThumbSize;
            out[y * kThumbSize + x] = pixels[std::size_t(sourceY) * width + sourceX];
        }
    }
    return ImageLib::WriteJPEGImage(path, thumb);
}

bool WritePicture(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height)
{
    // The picture takes over its pixel array through a unique_ptr, so it gets a copy and the
    // caller's vector stays intact.
    auto bits = std::make_unique<std::uint32_t[]>(pixels.size());
    std::copy(pixels.begin(), pixels.end(), bits.get());
    ImageLib::Image picture(width, height, std::move(bits));
    return ImageLib::WritePNGImage(path, picture);
}

} // namespace

// Works the sizes out from the dimensions and from which buffers exist; only the texture bytes are
// taken as recorded by the texture set. A 64 x 64 image with both bits and a palette counts 16384
// + (4096 + 1024) = 21504 bytes for those two.
ImageMemoryUse MeasureImageMemory(MemoryImage& image)
{
    const std::int64_t pixels = std::int64_t(std::max(image.GetWidth(), 0)) * std::max(image.GetHeight(), 0);
    ImageMemoryUse use;
    if (image.HasBits())
        use.bits = 4 * pixels;
    if (image.HasPalette())
        use.palettized = pixels + kPaletteBytes;
    if (auto* display = dynamic_cast<DDImage*>(&image); display != nullptr && display->HasSurface())
        use.surface = 4 * pixels;
    if (auto* textures = dynamic_cast<ImageTextureSet*>(image.mTextureData.get()); textures != nullptr)
    {
        use.texture = textures->mTextureBytes;
        use.textureFormat = textures->mFormat;
    }
    // With a palette only the 1024 palette bytes count here, not four bytes for each pixel.
    if (image.HasNativeBits())
        use.nativeAlpha = image.HasPalette() ? kPaletteBytes : 4 * pixels;
    if (image.HasAlphaRuns())
        use.runAlpha = pixels;
    if (image.HasAdditiveRuns())
        use.runAdditive = pixels;
    return use;
}

const char* TextureFormatName(int format)
{
    switch (format)
    {
    case TexFormat_ARGB8888:
        return "A8R8G8B8";
    case TexFormat_ARGB4444:
        return "A4R4G4B4";
    case TexFormat_RGB565:
        return "R5G6B5";
    case TexFormat_Palette8:
        return "Palette8";
    default:
        return "";
    }
}

std::string WithThousands(std::int64_t value)
{
    return WideToNarrow(FormatWithCommas(SaturateToInt(value)));
}

bool DumpImageList(const std::string& userDataFolder, const std::vector<MemoryImage*>& images)
{
    // The dump lives only inside the user data folder.
    if (userDataFolder.empty())
        return false;
    const std::string folder = userDataFolder + "_dump";
    DeleteDirectoryTree(folder);
    Platform::CreateDirectory(folder, 0700);
    // Tests the folder itself rather than the result of creating it, so what matters is that a
    // directory is there now.
    if (!Platform::IsDirectory(folder))
        return false;
    std::ofstream out(folder + "/imagelist.html", std::ios::trunc);
    if (!out)
        return false;

    struct Entry
    {
        MemoryImage* image;
        ImageMemoryUse use;
    };
    std::vector<Entry> entries;
    ImageMemoryUse sums;
    std::int64_t total = 0;
    // The pointers must not be null. Measuring all images before any pixels are read keeps that
    // reading from influencing the figures.
    for (MemoryImage* image : images)
    {
        const ImageMemoryUse use = MeasureImageMemory(*image);
        entries.push_back({image, use});
        total += use.Total();
        sums.bits += use.bits;
        sums.palettized += use.palettized;
        sums.surface += use.surface;
        sums.texture += use.texture;
        sums.nativeAlpha += use.nativeAlpha;
        sums.runAlpha += use.runAlpha;
        sums.runAdditive += use.runAdditive;
    }
    // Images of equal size keep the order of the caller's list.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.use.Total() > b.use.Total(); });

    out << "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>" << LocalTimeText() << "</B></FONT><BR>\n";
    out << "Total Image Allocation: " << WithThousands(total) << " bytes<BR>\n";
    out << "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>\n";
    bool written = true;
    for (std::size_t k = 0; k < entries.size(); ++k)
    {
        MemoryImage& image = *entries[k].image;
        const ImageMemoryUse& use = entries[k].use;
        char img[32];
        char thumb[32];
        std::snprintf(img, sizeof img, "img%04d.png", static_cast<int>(k));
        std::snprintf(thumb, sizeof thumb, "thumb%04d.jpg", static_cast<int>(k));
        const int width = image.GetWidth();
        const int height = image.GetHeight();
        out << "<TR>\n";
        out << "<TD><A HREF=" << img << "><IMG SRC=" << thumb << " WIDTH=64 HEIGHT=64></A></TD>\n";
        out << "<TD ALIGN=RIGHT>" << width << " x " << height << "<BR>" << WithThousands(use.Total())
            << " bytes</TD>\n";
        out << Cell("mBits", use.bits) << "\n";
        out << Cell("Palletized", use.palettized) << "\n";
        out << Cell("DDSurface", use.surface) << "\n";
        out << Cell(std::string("Texture<BR>") + TextureFormatName(use.textureFormat), use.texture) << "\n";
        out << FlagCell("Volatile", image.IsVolatile()) << "\n";
        out << FlagCell("Forced", image.IsForced()) << "\n";
        out << FlagCell("HasAlpha", image.HasAlpha()) << "\n";
        out << FlagCell("HasTrans", image.HasTransparency()) << "\n";
        out << Cell("NativeAlpha", use.nativeAlpha) << "\n";
        out << Cell("RLAlpha", use.runAlpha) << "\n";
        out << Cell("RLAdditive", use.runAdditive) << "\n";
        out << "<TD>" << (image.mName.empty() ? std::string("&nbsp;") : image.mName) << "</TD>\n";
        out << "</TR>\n";
        if (width > 0 && height > 0)
        {
            const std::vector<std::uint32_t> pixels = ReadPixels(image);
            // The write stands before "&& written", so it still runs after an earlier failure.
            written = WriteThumbnail(folder + "/" + thumb, pixels, width, height) && written;
            written = WritePicture(folder + "/" + img, pixels, width, height) && written;
        }
    }
    out << "<TD>Totals</TD>\n";
    out << Cell(total) << "\n"
        << Cell(sums.bits) << "\n"
        << Cell(sums.palettized) << "\n"
        << Cell(sums.surface) << "\n"
        << Cell(sums.texture) << "\n";
    // The four flag columns have no sums; blank cells keep the later totals under their own
    // columns.
    for (int i = 0; i < 4; ++i)
        out << "<TD>&nbsp;</TD>\n";
    out << Cell(sums.nativeAlpha) << "\n" << Cell(sums.runAlpha) << "\n" << Cell(sums.runAdditive) << "\n";
    out << "<TD>&nbsp;</TD>\n";
    out << "</TABLE></CENTER></BODY></HTML>\n";
    // Flushing first brings errors from buffered output into the stream state tested below.
    out.flush();
    return written && static_cast<bool>(out);
}

} // namespace Plox
