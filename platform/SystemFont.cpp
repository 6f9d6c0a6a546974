#include "platform/SystemFont.h"

#include "platform/Threads.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <strings.h>
#include <tuple>
#include <unordered_map>

namespace Platform
{

namespace
{

// FreeType's library object and fontconfig are not safe to share between threads, and
// fonts are made on the loader thread as well as the main thread: every call into
// either library holds this one lock.
CriticalSection& FontLock()
{
    static CriticalSection lock;
    return lock;
}

// Sizes beyond this are clamped, so a bad point size cannot ask for giant glyph bitmaps.
constexpr int kMaxPixelSize = 1024;

// Where the fallback face lives when fontconfig itself cannot find it.
constexpr const char* kFallbackFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The process's FreeType library, made on first use and kept for the life of the
// process (faces of static fonts may outlive any scope that could free it).
FT_Library Library()
{
    static FT_Library library = []
    {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0)
        {
            made = nullptr;
        }
        return made;
    }();
    return library;
}

// The file, face index and style of the installed face fontconfig matches to the family
// and style, when that face's family is the one asked for (any letter case).
struct FaceMatch
{
    std::string file;
    int index = 0;
    std::string family;
    int weight = FC_WEIGHT_REGULAR;
    int slant = FC_SLANT_ROMAN;
};

// Starts fontconfig once; its configuration and caches are released at exit.
bool FontconfigReady()
{
    static const bool ready = []
    {
        if (FcInit() == FcFalse)
        {
            return false;
        }
        std::atexit(FcFini);
        return true;
    }();
    return ready;
}

bool MatchInstalledFace(const std::string& family, bool bold, bool italic, FaceMatch& out)
{
    if (family.empty() || !FontconfigReady())
    {
        return false;
    }
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr)
    {
        return false;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr)
    {
        return false;
    }
    bool found = false;
    FcChar8* matchedFamily = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i)
    {
        if (strcasecmp(reinterpret_cast<const char*>(matchedFamily), family.c_str()) == 0)
        {
            out.family = reinterpret_cast<const char*>(matchedFamily);
            found = true;
            break;
        }
    }
    FcChar8* file = nullptr;
    if (found && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
    {
        out.file = reinterpret_cast<const char*>(file);
        FcPatternGetInteger(match, FC_INDEX, 0, &out.index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &out.weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &out.slant);
    }
    else
    {
        found = false;
    }
    FcPatternDestroy(match);
    return found;
}

// MatchInstalledFace remembered per request: the installed fonts do not change while the
// program runs, and every button that takes a copy of a font would otherwise ask fontconfig
// again. Called under FontLock().
bool MatchInstalledFaceOnce(const std::string& family, bool bold, bool italic, FaceMatch& out)
{
    struct Answer
    {
        bool found = false;
        FaceMatch match;
    };
    static std::map<std::tuple<std::string, bool, bool>, Answer> answers;
    const auto key = std::make_tuple(family, bold, italic);
    auto it = answers.find(key);
    if (it == answers.end())
    {
        Answer answer;
        answer.found = MatchInstalledFace(family, bold, italic, answer.match);
        it = answers.emplace(key, std::move(answer)).first;
    }
    if (it->second.found)
    {
        out = it->second.match;
    }
    return it->second.found;
}

int RoundTo26Dot6Pixels(FT_Pos value)
{
    return static_cast<int>((value + 32) >> 6);
}

// Blends colour into one 0x??RRGGBB pixel by coverage (0..255), keeping the top byte.
void BlendPixel(std::uint32_t& pixel, int coverage, int red, int green, int blue)
{
    if (coverage <= 0)
    {
        return;
    }
    const int keep = 255 - coverage;
    const auto mix = [&](int shift, int colour)
    {
        const int old = static_cast<int>((pixel >> shift) & 0xFF);
        return static_cast<std::uint32_t>((old * keep + colour * coverage + 127) / 255) << shift;
    };
    pixel = (pixel & 0xFF000000u) | mix(16, red) | mix(8, green) | mix(0, blue);
}

} // namespace

// One opened face at one pixel size with its synthetic styles: its line metrics and the
// advances measured so far. Every SystemFont of the same file, face index, size and
// synthetic styles shares one (fonts are copied for every button that draws text, and
// opening a face reads and parses the font file). Used only under FontLock().
struct SystemFont::Face
{
    FT_Face face = nullptr;
    bool emboldenSynthetic = false;
    bool obliqueSynthetic = false;
    int ascent = 0;
    int height = 0;
    int underlineTop = 0;  // rows below the baseline
    int underlineRows = 1; // thickness
    std::unordered_map<wchar_t, int> advances;

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face()
    {
        if (face != nullptr)
        {
            AutoCrit lock(FontLock());
            FT_Done_Face(face);
        }
    }

    // Metrics that keep layout working when nothing could be opened or sized.
    void SetPlausibleMetrics(int pixelSize)
    {
        ascent = pixelSize;
        height = pixelSize + pixelSize / 4;
    }

    // Sizes the opened face and reads its line metrics.
    void SetUp(int pixelSize, bool bold, bool italic, const FaceMatch& match)
    {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
        {
            SetPlausibleMetrics(pixelSize);
            return;
        }
        emboldenSynthetic = bold && match.weight < FC_WEIGHT_DEMIBOLD;
        obliqueSynthetic = italic && match.slant == FC_SLANT_ROMAN;

        // Line metrics as the classic text metrics give them: the Windows ascent and
        // descent of the OS/2 table scaled to the size and rounded up, else the size's own
        // metrics.
        const int unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1;
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        if (os2 != nullptr && os2->usWinAscent + os2->usWinDescent > 0)
        {
            const long long ppem = pixelSize;
            ascent = static_cast<int>((os2->usWinAscent * ppem + unitsPerEm - 1) / unitsPerEm);
            const int descent = static_cast<int>((os2->usWinDescent * ppem + unitsPerEm - 1) / unitsPerEm);
            height = ascent + descent;
        }
        else
        {
            ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
            height = ascent + static_cast<int>((-face->size->metrics.descender + 63) >> 6);
        }
        const long long position = -static_cast<long long>(face->underline_position) * pixelSize;
        const long long thickness = static_cast<long long>(face->underline_thickness) * pixelSize;
        underlineRows = std::max(1, static_cast<int>((thickness + unitsPerEm / 2) / unitsPerEm));
        underlineTop = std::max(1, static_cast<int>((position + unitsPerEm / 2) / unitsPerEm) - underlineRows / 2);
    }

    // Loads the outline of one character at the face's size with the synthetic styles
    // applied; false when the face or the glyph cannot be loaded.
    bool LoadGlyph(wchar_t ch)
    {
        if (face == nullptr)
        {
            return false;
        }
        const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(ch));
        if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0)
        {
            return false;
        }
        if (obliqueSynthetic)
        {
            FT_GlyphSlot_Oblique(face->glyph);
        }
        if (emboldenSynthetic)
        {
            FT_GlyphSlot_Embolden(face->glyph);
        }
        return true;
    }

    int Advance(wchar_t ch)
    {
        const auto known = advances.find(ch);
        if (known != advances.end())
        {
            return known->second;
        }
        const int advance = LoadGlyph(ch) ? RoundTo26Dot6Pixels(face->glyph->advance.x) : 0;
        advances.emplace(ch, advance);
        return advance;
    }
};

namespace
{

// The face of the matched file at the size and styles, opened once while any font uses
// it; null when the file does not open. Called under FontLock().
std::shared_ptr<SystemFont::Face> OpenSharedFace(FT_Library library, const FaceMatch& match, int pixelSize,
                                                 bool bold, bool italic)
{
    using Key = std::tuple<std::string, int, int, bool, bool>;
    static std::map<Key, std::weak_ptr<SystemFont::Face>> opened;
    const bool embolden = bold && match.weight < FC_WEIGHT_DEMIBOLD;
    const bool oblique = italic && match.slant == FC_SLANT_ROMAN;
    const Key key{match.file, match.index, pixelSize, embolden, oblique};
    const auto known = opened.find(key);
    if (known != opened.end())
    {
        if (std::shared_ptr<SystemFont::Face> face = known->second.lock())
        {
            return face;
        }
    }
    FT_Face ftFace = nullptr;
    if (FT_New_Face(library, match.file.c_str(), match.index, &ftFace) != 0)
    {
        return nullptr;
    }
    auto face = std::make_shared<SystemFont::Face>();
    face->face = ftFace;
    face->SetUp(pixelSize, bold, italic, match);
    std::erase_if(opened, [](const auto& entry) { return entry.second.expired(); });
    opened[key] = face;
    return face;
}

} // namespace

int SystemFont::PixelSizeForPoints(int pointSize, int dotsPerInch)
{
    const long long product = static_cast<long long>(pointSize) * dotsPerInch;
    const long long rounded = product >= 0 ? (product + 36) / 72 : (product - 36) / 72;
    return static_cast<int>(rounded);
}

SystemFont::SystemFont(const std::string& family, int pixelSize, bool bold, bool italic, bool underline)
    : mRequested(family), mPixelSize(std::clamp(std::abs(pixelSize), 1, kMaxPixelSize)), mBold(bold),
      mItalic(italic), mUnderline(underline)
{
    AutoCrit lock(FontLock());
    FT_Library library = Library();
    if (library == nullptr)
    {
        mFamily = kFallbackFamily;
        mFallback = true;
        mFace = std::make_shared<Face>();
        mFace->SetPlausibleMetrics(mPixelSize);
        return;
    }

    FaceMatch match;
    if (!MatchInstalledFaceOnce(family, bold, italic, match))
    {
        mFallback = true;
        if (!MatchInstalledFaceOnce(kFallbackFamily, bold, italic, match))
        {
            match = FaceMatch{kFallbackFile, 0, kFallbackFamily, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN};
        }
    }
    mFace = OpenSharedFace(library, match, mPixelSize, bold, italic);
    if (!mFace && match.file != kFallbackFile)
    {
        mFallback = true;
        match = FaceMatch{kFallbackFile, 0, kFallbackFamily, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN};
        mFace = OpenSharedFace(library, match, mPixelSize, bold, italic);
    }
    mFamily = match.family;
    if (!mFace)
    {
        // Nothing could be opened: keep plausible metrics so layout still works.
        mFace = std::make_shared<Face>();
        mFace->SetPlausibleMetrics(mPixelSize);
    }
}

SystemFont::SystemFont(const SystemFont& other) = default;

SystemFont::~SystemFont() = default;

int SystemFont::Ascent() const
{
    return mFace->ascent;
}

int SystemFont::Height() const
{
    return mFace->height;
}

const std::string& SystemFont::FaceFamily() const
{
    return mFamily;
}

bool SystemFont::IsFallback() const
{
    return mFallback;
}

bool SystemFont::SharesFaceWith(const SystemFont& other) const
{
    return mFace == other.mFace;
}

int SystemFont::TextWidth(const std::wstring& text) const
{
    AutoCrit lock(FontLock());
    long long width = 0;
    for (const wchar_t ch : text)
    {
        width += mFace->Advance(ch);
    }
    return static_cast<int>(std::min<long long>(width, 0x7FFFFFFF));
}

void SystemFont::DrawText(std::uint32_t* pixels, int width, int height, int pitch, int x, int y,
                          const std::wstring& text, int red, int green, int blue) const
{
    if (pixels == nullptr || width <= 0 || height <= 0 || pitch < width)
    {
        return;
    }
    AutoCrit lock(FontLock());
    const long long baseline = static_cast<long long>(y) + mFace->ascent;
    long long pen = x;
    for (const wchar_t ch : text)
    {
        if (pen >= width)
        {
            break;
        }
        if (!mFace->LoadGlyph(ch))
        {
            pen += mFace->Advance(ch);
            continue;
        }
        FT_GlyphSlot slot = mFace->face->glyph;
        const int advance = RoundTo26Dot6Pixels(slot->advance.x);
        mFace->advances.emplace(ch, advance);
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0)
        {
            const FT_Bitmap& bitmap = slot->bitmap;
            const long long left = pen + slot->bitmap_left;
            const long long top = baseline - slot->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row)
            {
                const long long dy = top + row;
                if (dy < 0 || dy >= height)
                {
                    continue;
                }
                const unsigned char* source = bitmap.buffer + static_cast<long long>(row) * bitmap.pitch;
                std::uint32_t* line = pixels + dy * pitch;
                for (unsigned column = 0; column < bitmap.width; ++column)
                {
                    const long long dx = left + column;
                    if (dx < 0 || dx >= width)
                    {
                        continue;
                    }
                    int coverage = 0;
                    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                    {
                        coverage = source[column] * 255 / std::max(1, bitmap.num_grays - 1);
                    }
                    else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                    {
                        coverage = (source[column / 8] & (0x80 >> (column % 8))) != 0 ? 255 : 0;
                    }
                    BlendPixel(line[dx], coverage, red, green, blue);
                }
            }
        }
        pen += advance;
    }
    if (mUnderline)
    {
        const long long from = std::max<long long>(x, 0);
        const long long to = std::min<long long>(pen, width);
        for (int row = 0; row < mFace->underlineRows; ++row)
        {
            const long long dy = baseline + mFace->underlineTop + row;
            if (dy < 0 || dy >= height)
            {
                continue;
            }
            for (long long dx = from; dx < to; ++dx)
            {
                BlendPixel(pixels[dy * pitch + dx], 255, red, green, blue);
            }
        }
    }
}

SystemFontSetUp::SystemFontSetUp()
{
    // Made here, before the thread: the lock then outlives everything the thread does.
    FontLock();
    mThread = std::thread(
        []
        {
            AutoCrit lock(FontLock());
            FontconfigReady();
            Library();
        });
}

SystemFontSetUp::~SystemFontSetUp()
{
    mThread.join();
}

} // namespace Platform
