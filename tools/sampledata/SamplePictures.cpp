#include "SamplePictures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

// The names written on the pictures alive, by picture.
std::map<const ImageLib::Image*, WrittenName>& WrittenNames()
{
    static std::map<const ImageLib::Image*, WrittenName> names;
    return names;
}

// The kind each picture alive was drawn as, with its size then.
struct DrawnKind
{
    PictureKind kind;
    int width;
    int height;
};
std::map<const ImageLib::Image*, DrawnKind>& DrawnKinds()
{
    static std::map<const ImageLib::Image*, DrawnKind> kinds;
    return kinds;
}

// The colour of the band a name's line is written on.
constexpr std::uint32_t kBandColour = 0x202020u;

// Glyphs of 3 x 5 cells, rows top down, for the names written on the pictures.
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
    {'_', "000000000000111"}, {'-', "000000111000000"}, {'.', "000000000000010"}};

// A glyph cell is `cellWidth` x `cellHeight` pixels; a letter is 3 cells wide and 5 cells high,
// `gap` pixels from the next. The sizes tried, largest first, with one cell between letters: all
// but the last two keep the letters at least kLeastLetterHeight high; the last two are for a
// picture too small for any of them.
struct Lettering
{
    int cellWidth;
    int cellHeight;
    int gap;
};
constexpr Lettering kLetterings[] = {{4, 5, 4}, {3, 4, 3}, {2, 3, 2}, {1, 2, 1}, {1, 1, 1}};
// Letters of the least height set closer, one pixel apart: a name too long for the others on a
// small picture (an item's name in an inventory cell) still reads at full size.
constexpr Lettering kNarrowLettering = {2, 3, 1};
constexpr int kMargin = 2;
// The corner box a game screen's background writes its name in.
constexpr int kBackgroundNameWidth = 190;
constexpr int kBackgroundNameHeight = 64;
// The box a pointer's picture writes its name in: the top rows, well above the middle where the
// pointer and an item held under it are.
constexpr int kCursorNameHeight = 36;
// The strip of the inventory's bar above its cells that its name is written in: one line of the
// least letters (12 pixels and more) with its margins.
constexpr int kInventoryBarNameHeight = 5 * 3 + 4 * kMargin;
// The length of the arrow a tutorial or hint points with, tip to tail, at the foot of its picture:
// its tip and its name.
constexpr int kPointerLength = 52;

int TextWidth(const std::string& line, const Lettering& l)
{
    return line.empty() ? 0 : int(line.size()) * 3 * l.cellWidth + (int(line.size()) - 1) * l.gap;
}

int LineHeight(const Lettering& l)
{
    return 5 * l.cellHeight + 2 * kMargin;
}

// The name's parts, each ending after an underscore; with `atWords` also broken before a capital
// that follows a small letter ("FireEssence": "Fire", "Essence").
std::vector<std::string> NameParts(const std::string& name, bool atWords)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i)
    {
        const bool wordStart = atWords && i > start &&
                               std::islower(static_cast<unsigned char>(name[i - 1])) &&
                               std::isupper(static_cast<unsigned char>(name[i]));
        if (wordStart)
        {
            parts.push_back(name.substr(start, i - start));
            start = i;
        }
        if (name[i] == '_')
        {
            parts.push_back(name.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    if (start < name.size())
        parts.push_back(name.substr(start));
    return parts;
}

// The pieces a name too long for a line may be broken into before a word is cut: its parts (see
// NameParts), each also broken after a blank, so a label of words ("Gold key") breaks between
// them. A piece keeps its blank; a line does not (see Trimmed).
std::vector<std::string> LineParts(const std::string& name, bool atWords)
{
    std::vector<std::string> pieces;
    for (const std::string& part : NameParts(name, atWords))
    {
        std::size_t start = 0;
        for (std::size_t blank = part.find(' '); blank != std::string::npos; blank = part.find(' ', start))
        {
            pieces.push_back(part.substr(start, blank + 1 - start));
            start = blank + 1;
        }
        if (start < part.size())
            pieces.push_back(part.substr(start));
    }
    return pieces;
}

// The line without the blanks it ends in.
std::string Trimmed(std::string line)
{
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

// The name in lines no wider than `width` in the lettering, broken between its parts (see
// NameParts); empty when a part does not fit.
std::vector<std::string> BreakName(const std::string& name, const Lettering& l, int width,
                                   bool atWords = false)
{
    const std::vector<std::string> parts = NameParts(name, atWords);
    std::vector<std::string> lines;
    for (const std::string& part : parts)
    {
        if (TextWidth(part, l) + 2 * kMargin > width)
            return {};
        if (!lines.empty() && TextWidth(lines.back() + part, l) + 2 * kMargin <= width)
            lines.back() += part;
        else
            lines.push_back(part);
    }
    return lines;
}

// Like BreakName, but broken between words too (see LineParts), and a word too wide for a line is
// cut into the fewest pieces of near-equal length that fit ("Spider" in "Spi" over "der" on an item
// of a cell too narrow for it whole).
std::vector<std::string> BreakNameCuttingWords(const std::string& name, const Lettering& l, int width)
{
    std::vector<std::string> pieces;
    for (const std::string& part : LineParts(name, true))
    {
        if (TextWidth(Trimmed(part), l) + 2 * kMargin <= width)
        {
            pieces.push_back(part);
            continue;
        }
        const int count = int(part.size());
        int cuts = 2;
        while (cuts <= count && TextWidth(std::string((count + cuts - 1) / cuts, 'W'), l) + 2 * kMargin > width)
            ++cuts;
        if (cuts > count)
            return {};
        for (int i = 0; i < cuts; ++i)
            pieces.push_back(part.substr(std::size_t(count * i / cuts), std::size_t(count * (i + 1) / cuts - count * i / cuts)));
    }
    std::vector<std::string> lines;
    for (const std::string& piece : pieces)
    {
        if (!lines.empty() && TextWidth(Trimmed(lines.back() + piece), l) + 2 * kMargin <= width)
            lines.back() += piece;
        else
            lines.push_back(piece);
    }
    for (std::string& line : lines)
        line = Trimmed(line);
    return lines;
}

// The longest start of the word, at least three letters, that fits on one line with a full stop
// after it and the number the word ends in, if any ("AMETY." of "Ametyst", "PADL.1" of
// "PADLOCK1"); empty when none fits.
std::string Abbreviation(const std::string& word, const Lettering& l, int width)
{
    std::string letters;
    for (const char letter : word)
        if (letter != '_')
            letters += letter;
    std::size_t numberStart = letters.size();
    while (numberStart > 0 && std::isdigit(static_cast<unsigned char>(letters[numberStart - 1])))
        --numberStart;
    const std::string number = letters.substr(numberStart);
    letters.resize(numberStart);
    for (std::size_t length = letters.size() - 1; length >= 3 && length < letters.size(); --length)
    {
        const std::string shortened = letters.substr(0, length) + "." + number;
        if (TextWidth(shortened, l) + 2 * kMargin <= width)
            return shortened;
    }
    return {};
}

// The largest lettering of at least the least height in which the lines fit in width x height
// (with a margin all round).
std::optional<Lettering> LargestFit(const std::vector<std::string>& lines, int width, int height)
{
    if (lines.empty())
        return std::nullopt;
    for (const Lettering& l : kLetterings)
    {
        if (5 * l.cellHeight < kLeastLetterHeight)
            break;
        bool fits = int(lines.size()) * LineHeight(l) + 2 * kMargin <= height;
        for (const std::string& line : lines)
            fits = fits && TextWidth(line, l) + 4 * kMargin <= width;
        if (fits)
            return l;
    }
    return std::nullopt;
}

// The name's ends, longest first: the name without its first part, without its first two, ...
// down to its last part ("IMAGE_NOTE_ICON_A", "NOTE_ICON_A", "ICON_A", "A"). A last part that only
// says what kind of picture it is ("_ICON" of "IMAGE_ENTERANCE_STICK_ICON") names no thing: the ends
// are taken from the name without it ("ENTERANCE_STICK", "STICK"), or every item's icon in the
// inventory, too small for more than one word, would read the same.
std::vector<std::string> NameEnds(const std::string& name)
{
    constexpr std::string_view kKindSuffix = "_ICON";
    const std::string base = name.size() > kKindSuffix.size() && name.ends_with(kKindSuffix)
                                 ? name.substr(0, name.size() - kKindSuffix.size())
                                 : name;
    std::vector<std::string> ends;
    if (base != name)
        ends.push_back(base);
    for (std::size_t cut = base.find('_'); cut != std::string::npos && cut + 1 < base.size();
         cut = base.find('_', cut + 1))
        ends.push_back(base.substr(cut + 1));
    return ends;
}

// Where the name goes on a picture of width x height, and in which lettering, so that it reads in
// letters of at least the least height wherever the picture allows:
// - the whole name, on one line or broken after underscores into several;
// - else the name shortened the same way on every picture: its first parts dropped one by one,
//   so the end that names the thing stays ("ICON_A" of "IMAGE_NOTE_ICON_A"), broken likewise;
// - else the same in letters of the least height set closer, also broken between words
//   ("MACHETE" or "Fire" over "Essence" on an item of an inventory cell);
// - else a word too long for a line cut into pieces one under another ("Spi" over "der");
// - else, on a picture too narrow for any part, the last part one letter to a line;
// - else, on a picture high enough for one line, the last word shortened and marked by a full
//   stop ("AMETY.");
// - else, for a picture too small for letters of the least height, the whole name on one line
//   in the largest lettering that fits, else its shortest end that fits, else the whole name in
//   the smallest lettering, cut by the picture's edge.
struct FittedName
{
    Lettering lettering;
    std::vector<std::string> lines;
    // False when the name runs off the picture.
    bool whole;
};

FittedName FitName(const std::string& name, int width, int height)
{
    const int inner = width - 2 * kMargin;
    std::vector<std::string> candidates{name};
    for (std::string& end : NameEnds(name))
        candidates.push_back(std::move(end));
    for (const std::string& candidate : candidates)
        for (const Lettering& l : kLetterings)
        {
            if (5 * l.cellHeight < kLeastLetterHeight)
                break;
            const std::vector<std::string> lines = BreakName(candidate, l, inner);
            if (!lines.empty() && int(lines.size()) * LineHeight(l) + 2 * kMargin <= height)
                return {l, lines, true};
        }
    for (const std::string& candidate : candidates)
    {
        const std::vector<std::string> lines = BreakName(candidate, kNarrowLettering, inner, true);
        if (!lines.empty() && int(lines.size()) * LineHeight(kNarrowLettering) + 2 * kMargin <= height)
            return {kNarrowLettering, lines, true};
    }
    // Words too long for a line cut into pieces, one under another.
    for (const std::string& candidate : candidates)
        for (const Lettering& l : {kLetterings[2], kNarrowLettering})
        {
            const std::vector<std::string> lines = BreakNameCuttingWords(candidate, l, inner);
            if (!lines.empty() && int(lines.size()) * LineHeight(l) + 2 * kMargin <= height)
                return {l, lines, true};
        }
    std::vector<std::string> column;
    for (const char letter : candidates.back())
        if (letter != '_')
            column.emplace_back(1, letter);
    if (const std::optional<Lettering> l = LargestFit(column, width, height))
        return {*l, column, true};
    // A picture high enough for one line: the last part shortened, marked by a full stop.
    if (LineHeight(kNarrowLettering) + 2 * kMargin <= height)
    {
        const std::string shortened = Abbreviation(NameParts(candidates.back(), true).back(), kNarrowLettering, inner);
        if (!shortened.empty())
            return {kNarrowLettering, {shortened}, true};
    }
    // Smaller letters: the whole name where it fits, else its shortest end that fits.
    for (const Lettering& l : kLetterings)
        if (TextWidth(name, l) + 4 * kMargin <= width && LineHeight(l) + 2 * kMargin <= height)
            return {l, {name}, true};
    for (const Lettering& l : kLetterings)
        for (auto end = candidates.rbegin(); end != candidates.rend(); ++end)
            if (TextWidth(*end, l) + 4 * kMargin <= width && LineHeight(l) + 2 * kMargin <= height)
                return {l, {*end}, true};
    return {kLetterings[std::size(kLetterings) - 1], {name}, false};
}

// Each pixel becomes `rgb` with the alpha it had.
void Paint(std::uint32_t& pixel, std::uint32_t rgb)
{
    pixel = (pixel & 0xFF000000u) | (rgb & 0x00FFFFFFu);
}

// One line in white on a dark band, the band's top left corner at (left, top).
void WriteLineAt(ImageLib::Image& image, const std::string& line, const Lettering& l, int left, int top)
{
    const int width = image.GetWidth();
    const int height = image.GetHeight();
    std::uint32_t* bits = image.GetBits();
    const int bandWidth = TextWidth(line, l) + 2 * kMargin;
    for (int y = std::max(top, 0); y < top + LineHeight(l) && y < height; ++y)
        for (int x = std::max(left, 0); x < left + bandWidth && x < width; ++x)
            Paint(bits[y * width + x], kBandColour);
    for (std::size_t i = 0; i < line.size(); ++i)
    {
        const auto glyph =
            kTinyGlyphs.find(static_cast<char>(std::toupper(static_cast<unsigned char>(line[i]))));
        if (glyph == kTinyGlyphs.end())
            continue;
        for (int gy = 0; gy < 5; ++gy)
            for (int gx = 0; gx < 3; ++gx)
                if (glyph->second[gy * 3 + gx] == '1')
                    for (int py = 0; py < l.cellHeight; ++py)
                        for (int px = 0; px < l.cellWidth; ++px)
                        {
                            const int x =
                                left + kMargin + int(i) * (3 * l.cellWidth + l.gap) + gx * l.cellWidth + px;
                            const int y = top + kMargin + gy * l.cellHeight + py;
                            if (x >= 0 && x < width && y >= 0 && y < height)
                                Paint(bits[y * width + x], 0xFFFFFFu);
                        }
    }
}

using Place = NamePlace;

} // namespace

void WriteNameAt(ImageLib::Image& image, const std::string& name, Place place, int boxWidth, int boxHeight)
{
    const auto [l, lines, whole] = FitName(name, boxWidth > 0 ? std::min(boxWidth, image.GetWidth()) : image.GetWidth(),
                                    boxHeight > 0 ? std::min(boxHeight, image.GetHeight()) : image.GetHeight());
    const int blockHeight = int(lines.size()) * LineHeight(l);
    int top = (image.GetHeight() - blockHeight) / 2;
    if (place == Place::TopLeft || place == Place::TopRight || place == Place::Top)
        top = 2 * kMargin;
    else if (place == Place::BottomRight || place == Place::BottomLeft || place == Place::Bottom)
        top = image.GetHeight() - blockHeight - 2 * kMargin;
    WrittenName written;
    written.whole = whole;
    for (const std::string& line : lines)
    {
        const int lineWidth = TextWidth(line, l) + 2 * kMargin;
        int left = (image.GetWidth() - lineWidth) / 2;
        if (place == Place::TopLeft || place == Place::BottomLeft)
            left = 2 * kMargin;
        else if (place == Place::BottomRight || place == Place::TopRight)
            left = image.GetWidth() - lineWidth - 2 * kMargin;
        WriteLineAt(image, line, l, left, top);
        written.lines.push_back({left, top, lineWidth, LineHeight(l)});
        written.words += (written.words.empty() ? "" : " ") + line;
        written.whole = written.whole && left >= 0 && top >= 0 && left + lineWidth <= image.GetWidth() &&
                        top + LineHeight(l) <= image.GetHeight();
        top += LineHeight(l);
    }
    WrittenNames()[&image] = std::move(written);
}

namespace
{

// The colour of a kind; scenery, backgrounds and panels take a colour of their own from the
// name, backgrounds and panels a dark one so the things on them stand out.
std::uint32_t KindColour(PictureKind kind, const std::string& name)
{
    const std::uint32_t own = HashName(name) & 0x00FFFFFFu;
    switch (kind)
    {
    case PictureKind::Object:
        return 0xFF2E8B4Au;
    case PictureKind::Item:
        return 0xFFD8A420u;
    case PictureKind::Button:
    case PictureKind::ButtonFace:
        // A disabled face is grey: its words still say what it does, its colour that it does
        // nothing yet.
        if (name.size() >= 9 && name.compare(name.size() - 9, 9, "_DISABLED") == 0)
            return 0xFF6A6E78u;
        return 0xFF3A62D0u;
    case PictureKind::Exit:
    case PictureKind::Pointer:
    case PictureKind::BoardArrow:
        return 0xFFD03838u;
    case PictureKind::Background:
    case PictureKind::MenuBackground:
        return 0xFF000000u | ((own & 0x3F3F3Fu) + 0x202020u);
    case PictureKind::Panel:
    case PictureKind::HudBar:
    case PictureKind::InventoryBar:
    case PictureKind::Backdrop:
    case PictureKind::Cursor:
        return 0xFF000000u | ((own & 0x3F3F3Fu) + 0x404040u);
    case PictureKind::Glow:
    case PictureKind::Progress:
        return 0x60FFFFE0u;
    case PictureKind::Fill:
        return 0xFF000000u;
    case PictureKind::Scenery:
    case PictureKind::Moving:
        break;
    }
    return 0xFF000000u | (own & 0x7F7F7Fu) | 0x404040u;
}

// A rectangle of the colour with a frame: black round scenery, white and thicker round the
// things a player clicks, none round backgrounds, glows and fills.
ImageLib::ImagePtr Framed(PictureKind kind, std::uint32_t colour, int width, int height)
{
    auto picture = std::make_unique<ImageLib::Image>(width, height);
    ForgetWrittenName(*picture);
    const bool clickable = kind == PictureKind::Object || kind == PictureKind::Item ||
                           kind == PictureKind::Button || kind == PictureKind::ButtonFace ||
                           kind == PictureKind::Exit || kind == PictureKind::Pointer ||
                           kind == PictureKind::BoardArrow;
    const int frame = clickable ? 2
                                : (kind == PictureKind::Scenery || kind == PictureKind::Moving ||
                                           kind == PictureKind::Panel ||
                                           kind == PictureKind::HudBar || kind == PictureKind::InventoryBar ||
                                           kind == PictureKind::Backdrop
                                       ? 1
                                       : 0);
    const std::uint32_t frameColour = clickable ? 0xFFFFFFFFu : 0xFF000000u;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const bool edge = x < frame || y < frame || x >= width - frame || y >= height - frame;
            // A panel is ruled in faint squares, so what lies on it shows a picture under it.
            const bool rule =
                (kind == PictureKind::Panel || kind == PictureKind::HudBar || kind == PictureKind::InventoryBar) &&
                (x % 16 == 0 || y % 16 == 0);
            // A moving thing's top edge is lit, so a turned one shows which way it is turned.
            const bool top = kind == PictureKind::Moving && y < std::max(height / 6, 2);
            picture->GetBits()[y * width + x] =
                edge ? frameColour : (top ? 0xFFF0F0F0u : (rule ? colour + 0x00101010u : colour));
        }
    if (kind == PictureKind::Glow)
    {
        // A glow lies over what it lights (a button, the compass): only its rim is lit, so the
        // name written on that thing shows through.
        const int rim = std::clamp(std::min(width, height) / 8, 3, 10);
        ClearWindow(*picture, rim, rim, width - 2 * rim, height - 2 * rim);
    }
    if (kind == PictureKind::Progress)
    {
        // A bar as high as a line of the least letters and more fills along its top and bottom
        // edges only, so the name its frame writes across the middle stays legible under it.
        const int strip = (height - LineHeight(kLetterings[2])) / 2;
        if (strip >= 2)
            ClearWindow(*picture, 0, strip, width, height - 2 * strip);
    }
    return picture;
}

// The top end of a pointer becomes its tip: a triangle as high as two thirds of the picture's
// width (sharper than a right angle, so it reads as a tip however it is turned), outside of which
// the picture is see-through, its sides framed in white like its other edges. The tip begins
// `clear` rows down; the rows above it are see-through.
void CutTip(ImageLib::Image& picture, int clear = 0)
{
    const int width = picture.GetWidth();
    const int tip = width * 2 / 3;
    clear = std::clamp(clear, 0, picture.GetHeight());
    for (int y = 0; y < clear; ++y)
        for (int x = 0; x < width; ++x)
            picture.GetBits()[y * width + x] = 0x00000000u;
    for (int row = 0; row < std::min(tip, picture.GetHeight() - clear); ++row)
    {
        const int y = clear + row;
        // The triangle's half width at this row, from the middle.
        const float half = float(width) * 0.5f * float(row + 1) / float(tip);
        for (int x = 0; x < width; ++x)
        {
            const float fromMiddle = std::abs(float(x) + 0.5f - float(width) * 0.5f);
            std::uint32_t& pixel = picture.GetBits()[y * width + x];
            if (fromMiddle > half)
                pixel = 0x00000000u;
            else if (fromMiddle > half - 2.5f)
                pixel = 0xFFFFFFFFu;
        }
    }
}

// Clears the middle of a picture's shape: every pixel farther than `rim` pixels from a
// see-through pixel or from the picture's edge, so only the shape's outline is left.
void KeepRim(ImageLib::Image& picture, int rim)
{
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    const std::vector<std::uint32_t> shape(picture.GetBits(),
                                           picture.GetBits() + std::size_t(width) * height);
    const auto inRim = [&](int x, int y)
    {
        for (int dy = -rim; dy <= rim; ++dy)
            for (int dx = -rim; dx <= rim; ++dx)
            {
                const int nx = x + dx;
                const int ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height ||
                    (shape[std::size_t(ny) * width + nx] >> 24) == 0)
                    return true;
            }
        return false;
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (!inRim(x, y))
                picture.GetBits()[y * width + x] = 0x00000000u;
}

// A pointer's picture: the name's box keeps the bottom `nameHeight` rows, below the pointer, so the
// hover text the game writes above the pointer stays readable; above it everything is clear but a
// cross of white lines over black at the middle, where the pointer is.
void KeepCursorNameAndCross(ImageLib::Image& picture, int nameHeight)
{
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    const int nameTop = height - nameHeight;
    std::uint32_t* bits = picture.GetBits();
    for (int y = 0; y < nameTop; ++y)
        for (int x = 0; x < width; ++x)
            bits[std::size_t(y) * std::size_t(width) + std::size_t(x)] = 0x00000000u;
    constexpr int kArm = 6;
    const int middleX = width / 2;
    const int middleY = height / 2;
    for (int d = -kArm; d <= kArm; ++d)
        for (int side = -1; side <= 1; ++side)
        {
            const std::uint32_t colour = side == 0 ? 0xFFFFFFFFu : 0xFF000000u;
            const int across[2][2] = {{middleX + d, middleY + side}, {middleX + side, middleY + d}};
            for (const auto& at : across)
                if (at[0] >= 0 && at[0] < width && at[1] >= 0 && at[1] < nameTop &&
                    (side == 0 || bits[std::size_t(at[1]) * std::size_t(width) + std::size_t(at[0])] == 0u))
                    bits[std::size_t(at[1]) * std::size_t(width) + std::size_t(at[0])] = colour;
        }
}

// A recharge segment of the hint compass ("..._COMPASS_LOAD_<k>" of eight): only the k-th eighth of
// the rim is kept, clockwise from the top, so the eight together ring the compass and the lit
// ring shrinks segment by segment as the compass recharges.
void KeepCompassSegment(ImageLib::Image& picture, const std::string& name)
{
    constexpr std::string_view kSegment = "COMPASS_LOAD_";
    const std::size_t at = name.find(kSegment);
    if (at == std::string::npos)
        return;
    const int segment = std::atoi(name.c_str() + at + kSegment.size());
    constexpr int kSegments = 8;
    if (segment < 1 || segment > kSegments)
        return;
    const int width = picture.GetWidth();
    const int height = picture.GetHeight();
    const float middleX = float(width) / 2.0f;
    const float middleY = float(height) / 2.0f;
    constexpr float kTurn = 6.28318531f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Clockwise from the top, 0 to one whole turn.
            float angle = std::atan2(float(x) + 0.5f - middleX, middleY - float(y) - 0.5f);
            if (angle < 0.0f)
                angle += kTurn;
            const int of = std::min(kSegments - 1, int(angle / kTurn * float(kSegments)));
            std::uint32_t& pixel = picture.GetBits()[std::size_t(y) * std::size_t(width) + std::size_t(x)];
            // Solid orange, apart from the pale glows round the charged compass.
            if (of != segment - 1)
                pixel = 0x00000000u;
            else if ((pixel >> 24) != 0)
                pixel = 0xFFFF8C1Au;
        }
}

} // namespace

ImageLib::ImagePtr KindPicture(PictureKind kind, const std::string& name, int width, int height, NamePlace place,
                               int nameWidth)
{
    ImageLib::ImagePtr picture = Framed(kind, KindColour(kind, name), width, height);
    DrawnKinds()[picture.get()] = {kind, width, height};
    switch (kind)
    {
    case PictureKind::Background:
        // In a corner box, broken into lines where it is long: a game screen's buttons and boards
        // start right of it (the end button from x 725, the sliders' board from x 198).
        WriteNameAt(*picture, name, Place::TopLeft, kBackgroundNameWidth, kBackgroundNameHeight);
        break;
    case PictureKind::MenuBackground:
        WriteNameAt(*picture, name, Place::BottomRight);
        break;
    case PictureKind::Panel:
        WriteNameAt(*picture, name, place == Place::Middle ? Place::TopLeft : place);
        break;
    case PictureKind::HudBar:
        WriteNameAt(*picture, name, Place::BottomLeft);
        break;
    case PictureKind::InventoryBar:
        WriteNameAt(*picture, name, Place::TopRight, 0, kInventoryBarNameHeight);
        break;
    case PictureKind::Pointer:
        // The arrow is drawn in the lower part of a taller picture: the game draws the picture's
        // middle 32 to 64 pixels before the point it aims at, so the see-through part above the
        // tip keeps the tip short of the thing pointed at, and the name written on the thing
        // stays readable wherever the arrow bobs to.
        CutTip(*picture, height - kPointerLength);
        // At the tail end, clear of the tip.
        WriteNameAt(*picture, name, Place::BottomLeft);
        WrittenNames()[picture.get()].turns = true;
        break;
    case PictureKind::BoardArrow:
        CutTip(*picture);
        KeepRim(*picture, 3);
        break;
    case PictureKind::Glow:
        KeepCompassSegment(*picture, name);
        break;
    case PictureKind::Cursor:
        WriteNameAt(*picture, name, Place::BottomLeft, 0, kCursorNameHeight);
        KeepCursorNameAndCross(*picture, kCursorNameHeight);
        break;
    case PictureKind::ButtonFace:
    case PictureKind::Moving:
    case PictureKind::Backdrop:
    case PictureKind::Progress:
    case PictureKind::Fill:
        break;
    default:
        WriteNameAt(*picture, name, place, nameWidth);
        break;
    }
    return picture;
}

ImageLib::ImagePtr TwoWayPicture(PictureKind kind, const std::string& upright, const std::string& turned, int width,
                                 int height)
{
    const int half = height / 2;
    const ImageLib::ImagePtr top = KindPicture(kind, upright, width, half);
    const ImageLib::ImagePtr bottom = KindPicture(kind, turned, width, height - half);
    auto picture = std::make_unique<ImageLib::Image>(width, height);
    ForgetWrittenName(*picture);
    std::uint32_t* bits = picture->GetBits();
    for (int y = 0; y < half; ++y)
        for (int x = 0; x < width; ++x)
            bits[y * width + x] = top->GetBits()[y * width + x];
    // The lower half upside down: a half turn of the whole picture brings it to the top, upright.
    const int lower = height - half;
    for (int y = 0; y < lower; ++y)
        for (int x = 0; x < width; ++x)
            bits[(half + lower - 1 - y) * width + (width - 1 - x)] = bottom->GetBits()[y * width + x];
    WrittenName written;
    written.turns = true;
    if (const WrittenName* name = FindWrittenName(*top))
    {
        written.whole = name->whole;
        written.lines = name->lines;
        written.words = name->words;
    }
    if (const WrittenName* name = FindWrittenName(*bottom))
    {
        written.whole = written.whole && name->whole;
        written.words += (written.words.empty() ? "" : " ") + name->words;
        for (const WrittenName::Line& line : name->lines)
            written.lines.push_back(
                {width - line.x - line.width, half + lower - line.y - line.height, line.width, line.height});
    }
    ForgetWrittenName(*top);
    ForgetWrittenName(*bottom);
    WrittenNames()[picture.get()] = std::move(written);
    DrawnKinds()[picture.get()] = {kind, width, height};
    return picture;
}

ImageLib::ImagePtr FourWayPicture(PictureKind kind, const std::string& name, int size)
{
    // A band of the least letters along each edge, between the corners.
    constexpr int kBand = kFourWayBand;
    const int length = size - 2 * kBand;
    const ImageLib::ImagePtr strip = KindPicture(kind, name, length, kBand);
    ImageLib::ImagePtr picture = Framed(kind, KindColour(kind, name), size, size);
    const WrittenName* written = FindWrittenName(*strip);
    WrittenName four;
    four.whole = written != nullptr && written->whole;
    four.words = written != nullptr ? written->words : std::string();
    std::uint32_t* bits = picture->GetBits();
    const std::uint32_t* from = strip->GetBits();
    // Where the strip's pixel (i, j) lands for each turn, and where a box of it lands.
    for (const int turn : {0, 90, 180, 270})
    {
        for (int j = 0; j < kBand; ++j)
            for (int i = 0; i < length; ++i)
            {
                int x = kBand + i;
                int y = j;
                if (turn == 180)
                {
                    x = kBand + length - 1 - i;
                    y = size - 1 - j;
                }
                else if (turn == 90)
                {
                    x = j;
                    y = kBand + length - 1 - i;
                }
                else if (turn == 270)
                {
                    x = size - 1 - j;
                    y = kBand + i;
                }
                bits[y * size + x] = from[j * length + i];
            }
        if (written == nullptr)
            continue;
        for (const WrittenName::Line& line : written->lines)
        {
            WrittenName::Line box = {kBand + line.x, line.y, line.width, line.height, turn};
            if (turn == 180)
                box = {kBand + length - line.x - line.width, size - line.y - line.height, line.width, line.height, turn};
            else if (turn == 90)
                box = {line.y, kBand + length - line.x - line.width, line.height, line.width, turn};
            else if (turn == 270)
                box = {size - line.y - line.height, kBand + line.x, line.height, line.width, turn};
            four.lines.push_back(box);
        }
    }
    ForgetWrittenName(*strip);
    WrittenNames()[picture.get()] = std::move(four);
    DrawnKinds()[picture.get()] = {kind, size, size};
    return picture;
}

void WriteName(ImageLib::Image& image, const std::string& name)
{
    WriteNameAt(image, name, Place::Middle);
}

ImageLib::ImagePtr NamedPicture(const std::string& name, int width, int height)
{
    return KindPicture(PictureKind::Scenery, name, width, height);
}

ImageLib::ImagePtr NamedSolid(const std::string& name, int width, int height, std::uint32_t argb)
{
    ImageLib::ImagePtr picture = Solid(width, height, argb);
    WriteName(*picture, name);
    return picture;
}

int WidthToShowName(const std::string& name, int width)
{
    const int needed = TextWidth(name, kLetterings[2]) + 4 * kMargin;
    return needed > width ? needed : width;
}

int HeightToShowName(int height)
{
    const int needed = 5 * kLetterings[2].cellHeight + 4 * kMargin;
    return needed > height ? needed : height;
}

void ClearWindow(ImageLib::Image& image, int x, int y, int width, int height)
{
    for (int row = std::max(y, 0); row < y + height && row < image.GetHeight(); ++row)
        for (int column = std::max(x, 0); column < x + width && column < image.GetWidth(); ++column)
            image.GetBits()[row * image.GetWidth() + column] = 0x00000000u;
}

ImageLib::ImagePtr Solid(int width, int height, std::uint32_t argb)
{
    auto image = std::make_unique<ImageLib::Image>(width, height);
    ForgetWrittenName(*image);
    ForgetPictureKind(*image);
    for (int i = 0; i < width * height; ++i)
    {
        image->GetBits()[i] = argb;
    }
    return image;
}

ImageLib::ImagePtr SparklePicture(int size)
{
    ImageLib::ImagePtr image = Solid(size, size, 0x00000000u);
    const float middle = float(size - 1) / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Distance along the nearer axis and across it: the points are thin lines through
            // the middle that narrow towards their ends, over a small round core.
            const float dx = std::fabs(float(x) - middle) / middle;
            const float dy = std::fabs(float(y) - middle) / middle;
            const float along = std::min(dx, dy);
            const float out = std::max(dx, dy);
            const float point = along < 0.18f * (1.0f - out) ? 1.0f - out : 0.0f;
            const float core = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / 0.45f);
            const float strength = std::min(1.0f, std::max(point, core));
            const auto alpha = std::uint32_t(strength * 255.0f + 0.5f);
            image->GetBits()[y * size + x] = alpha << 24 | 0xFFF4C0u;
        }
    return image;
}

ImageLib::ImagePtr BatPicture(int width, int height, int cels)
{
    constexpr std::uint32_t kBody = 0xFF2B2530u;
    constexpr std::uint32_t kEye = 0xFFFFE060u;
    ImageLib::ImagePtr image = Solid(width, height, 0x00000000u);
    const int celWidth = width / std::max(1, cels);
    const auto set = [&image, width, height](int x, int y, std::uint32_t argb)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            image->GetBits()[y * width + x] = argb;
    };
    for (int cel = 0; cel < cels; ++cel)
    {
        const float left = float(cel * celWidth);
        const float cx = left + float(celWidth) / 2.0f;
        const float cy = float(height) / 2.0f;
        const float bodyW = float(celWidth) * 0.14f;
        const float bodyH = float(height) * 0.30f;
        const bool raised = cel % 2 == 0;
        for (int y = 0; y < height; ++y)
            for (int x = int(left); x < int(left) + celWidth; ++x)
            {
                const float fx = float(x) + 0.5f;
                const float fy = float(y) + 0.5f;
                const float bx = (fx - cx) / bodyW;
                const float by = (fy - cy) / bodyH;
                bool inside = bx * bx + by * by <= 1.0f;
                // A wing: from the body's side out to its tip, its upper edge straight, its lower
                // edge scalloped; the tip up or down with the frame.
                const float out = (std::fabs(fx - cx) - bodyW * 0.6f) / (float(celWidth) / 2.0f - bodyW * 0.6f);
                if (out > 0.0f && out < 1.0f)
                {
                    const float tip = (raised ? -1.0f : 1.0f) * float(height) * 0.32f * out;
                    const float top = cy - float(height) * 0.10f + tip;
                    const float scallop = std::fabs(std::sin(out * 3.0f * 3.14159265f)) * float(height) * 0.10f;
                    const float bottom = cy + float(height) * 0.14f * (1.0f - out) + tip - scallop;
                    inside = inside || (fy >= top && fy <= std::max(top + 1.5f, bottom));
                }
                if (inside)
                    set(x, y, kBody);
            }
        // Two ears and two eyes.
        for (int side = -1; side <= 1; side += 2)
        {
            const int ex = int(cx + float(side) * bodyW * 0.45f);
            const int ey = int(cy - bodyH * 0.35f);
            set(ex, ey, kEye);
            set(ex, ey - 1, kEye);
            for (int k = 0; k < 4; ++k)
                set(int(cx + float(side) * bodyW * 0.5f), int(cy - bodyH) - k, kBody);
        }
    }
    return image;
}

ImageLib::ImagePtr StrikeLinePicture(int width, int height)
{
    ImageLib::ImagePtr image = Solid(width, height, 0x00000000u);
    for (int y = std::max(0, height / 2 - 1); y < std::min(height, height / 2 + 1); ++y)
        for (int x = 0; x < width; ++x)
            image->GetBits()[y * width + x] = 0xFFB01818u;
    return image;
}

const WrittenName* FindWrittenName(const ImageLib::Image& image)
{
    const auto found = WrittenNames().find(&image);
    if (found == WrittenNames().end())
        return nullptr;
    // Each line's band shows its colour at its top left corner (inside the picture), unless
    // something was drawn or cleared over it since, or the entry is of a picture gone before.
    for (const WrittenName::Line& line : found->second.lines)
    {
        const int x = std::clamp(line.x, 0, image.GetWidth() - 1);
        const int y = std::clamp(line.y, 0, image.GetHeight() - 1);
        const std::uint32_t pixel = image.GetBits()[y * image.GetWidth() + x];
        if ((pixel & 0x00FFFFFFu) != kBandColour || (pixel >> 24) == 0)
            return nullptr;
    }
    return &found->second;
}

void ForgetWrittenName(const ImageLib::Image& image)
{
    WrittenNames().erase(&image);
}

const PictureKind* FindPictureKind(const ImageLib::Image& image)
{
    const auto found = DrawnKinds().find(&image);
    if (found == DrawnKinds().end() || found->second.width != image.GetWidth() ||
        found->second.height != image.GetHeight())
        return nullptr;
    return &found->second.kind;
}

void ForgetPictureKind(const ImageLib::Image& image)
{
    DrawnKinds().erase(&image);
}

std::string KindListLine(const std::string& path, PictureKind kind)
{
    const char* words = "scenery";
    switch (kind)
    {
    case PictureKind::Scenery:
        break;
    case PictureKind::Background:
        words = "background";
        break;
    case PictureKind::MenuBackground:
        words = "menu background";
        break;
    case PictureKind::Panel:
        words = "panel";
        break;
    case PictureKind::HudBar:
        words = "hud bar";
        break;
    case PictureKind::InventoryBar:
        words = "inventory bar";
        break;
    case PictureKind::Object:
        words = "thing";
        break;
    case PictureKind::Item:
        words = "item";
        break;
    case PictureKind::Button:
        words = "button";
        break;
    case PictureKind::ButtonFace:
        words = "button face";
        break;
    case PictureKind::Exit:
        words = "way out";
        break;
    case PictureKind::Backdrop:
        words = "backdrop";
        break;
    case PictureKind::Glow:
        words = "glow";
        break;
    case PictureKind::Progress:
        words = "progress";
        break;
    case PictureKind::Fill:
        words = "fill";
        break;
    case PictureKind::Moving:
        words = "moving";
        break;
    case PictureKind::Pointer:
        words = "pointer";
        break;
    case PictureKind::BoardArrow:
        words = "board arrow";
        break;
    case PictureKind::Cursor:
        words = "cursor";
        break;
    }
    return path + "|" + words + "\n";
}

std::string NameListLine(const std::string& path, const WrittenName& written)
{
    std::string line = path + (!written.whole ? "|0|" : written.turns ? "|t|" : "|1|");
    for (std::size_t i = 0; i < written.lines.size(); ++i)
    {
        const WrittenName::Line& box = written.lines[i];
        line += (i > 0 ? ";" : "") + std::to_string(box.x) + "," + std::to_string(box.y) + "," +
                std::to_string(box.width) + "," + std::to_string(box.height) +
                (box.turn != 0 ? "@" + std::to_string(box.turn) : std::string());
    }
    return line + "|" + written.words + "\n";
}
