#include "SamplePictures.h"

#include <cctype>
#include <map>
#include <memory>

namespace
{

std::uint32_t HashName(const std::string& name)
{
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name)
    {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

// A framed rectangle in a colour of its own, with a diagonal so orientation shows.
ImageLib::ImagePtr Placeholder(const std::string& name, int width, int height)
{
    auto picture = std::make_unique<ImageLib::Image>(width, height);
    ImageLib::Image& image = *picture;
    const std::uint32_t colour = 0xFF000000u | (HashName(name) & 0x00FFFFFFu) | 0x00404040u;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const bool diagonal = x * height / width == y;
            image.GetBits()[y * width + x] = frame ? 0xFF000000u : (diagonal ? 0xFFFFFFFFu : colour);
        }
    }
    return picture;
}

// Glyphs of 3 x 5 pixels, rows top down, for the names written on the pictures.
const std::map<char, const char*> kTinyGlyphs = {
    {'A', "010101111101101"}, {'B', "110101110101110"}, {'C', "011100100100011"}, {'D', "110101101101110"},
    {'E', "111100110100111"}, {'F', "111100110100100"}, {'G', "011100101101011"}, {'H', "101101111101101"},
    {'I', "111010010010111"}, {'J', "001001001101010"}, {'K', "101101110101101"}, {'L', "100100100100111"},
    {'M', "101111111101101"}, {'N', "110101101101101"}, {'O', "010101101101010"}, {'P', "110101110100100"},
    {'Q', "010101101110011"}, {'R', "110101110101101"}, {'S', "011100010001110"}, {'T', "111010010010010"},
    {'U', "101101101101111"}, {'V', "101101101101010"}, {'W', "101101111111101"}, {'X', "101101010101101"},
    {'Y', "101101010010010"}, {'Z', "111001010100111"}, {'0', "111101101101111"}, {'1', "010110010010111"},
    {'2', "110001010100111"}, {'3', "110001010001110"}, {'4', "101101111001001"}, {'5', "111100110001110"},
    {'6', "011100111101111"}, {'7', "111001010010010"}, {'8', "111101111101111"}, {'9', "111101111001110"},
    {'_', "000000000000111"}};


// Each pixel becomes `rgb` with the alpha it had.
void Paint(std::uint32_t& pixel, std::uint32_t rgb)
{
    pixel = (pixel & 0xFF000000u) | (rgb & 0x00FFFFFFu);
}

} // namespace

void WriteName(ImageLib::Image& image, const std::string& name)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    const int columns = int(name.size()) * 4 - 1;
    int cell = 4;
    while (cell > 1 && (columns * cell > width - 4 || 5 * cell > height - 4))
        --cell;
    const int left = (width - columns * cell) / 2;
    const int top = (height - 5 * cell) / 2;
    std::uint32_t* bits = image.GetBits();
    for (int y = top - cell; y < top + 6 * cell && y < height; ++y)
        for (int x = 1; x < width - 1; ++x)
            if (y > 0 && y < height - 1)
                Paint(bits[y * width + x], 0x202020u);
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        const auto glyph = kTinyGlyphs.find(static_cast<char>(std::toupper(static_cast<unsigned char>(name[i]))));
        if (glyph == kTinyGlyphs.end())
            continue;
        for (int gy = 0; gy < 5; ++gy)
            for (int gx = 0; gx < 3; ++gx)
                if (glyph->second[gy * 3 + gx] == '1')
                    for (int py = 0; py < cell; ++py)
                        for (int px = 0; px < cell; ++px)
                        {
                            const int x = left + (int(i) * 4 + gx) * cell + px;
                            const int y = top + gy * cell + py;
                            if (x >= 0 && x < width && y >= 0 && y < height)
                                Paint(bits[y * width + x], 0xFFFFFFu);
                        }
    }
}

ImageLib::ImagePtr NamedPicture(const std::string& name, int width, int height)
{
    ImageLib::ImagePtr picture = Placeholder(name, width, height);
    WriteName(*picture, name);
    return picture;
}

ImageLib::ImagePtr NamedSolid(const std::string& name, int width, int height, std::uint32_t argb)
{
    ImageLib::ImagePtr picture = Solid(width, height, argb);
    WriteName(*picture, name);
    return picture;
}

int WidthToShowName(const std::string& name, int width)
{
    const int needed = int(name.size()) * 4 - 1 + 4;
    return needed > width ? needed : width;
}

ImageLib::ImagePtr Solid(int width, int height, std::uint32_t argb)
{
    auto image = std::make_unique<ImageLib::Image>(width, height);
    for (int i = 0; i < width * height; ++i)
    {
        image->GetBits()[i] = argb;
    }
    return image;
}
