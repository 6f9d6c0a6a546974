#include "framework/base/XMLParser.h"

#include "framework/base/PakInterface.h"
#include "framework/base/StringHelpers.h"

#include <algorithm>
#include <atomic>
#include <cwchar>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Plox
{
namespace
{

constexpr std::size_t kReadChunk = 64 * 1024;

std::atomic<int>& XmlForm()
{
    static std::atomic<int> form{static_cast<int>(ChosenSimdForm())};
    return form;
}

// ' ', '\t', '\n', '\v', '\f' and '\r', tested as one bit of a mask.
bool IsSpace(int c)
{
    constexpr std::uint64_t kSpaces = (1ull << ' ') | (1ull << '\t') | (1ull << '\n') | (1ull << '\v') |
                                      (1ull << '\f') | (1ull << '\r');
    return static_cast<unsigned>(c) <= ' ' && ((kSpaces >> c) & 1) != 0;
}

bool EndsWith(const std::wstring& text, const wchar_t* tail)
{
    const std::size_t n = std::wcslen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// The first character from p on that is not ordinary outside quotes: white
// space, a control character, a fault marker, '"', '<', '>' and, when asked,
// '='. Four characters at a time where SSE2 is there.
const wchar_t* FindSpecialFourWide(const wchar_t* p, const wchar_t* end, bool stopAtEquals)
{
    static_assert(sizeof(wchar_t) == 4);
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi32(0x21);
    const __m128i quote = _mm_set1_epi32(L'"');
    const __m128i open = _mm_set1_epi32(L'<');
    const __m128i close = _mm_set1_epi32(L'>');
    const __m128i equals = _mm_set1_epi32(stopAtEquals ? L'=' : L'>');
    for (; end - p >= 4; p += 4)
    {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmplt_epi32(c, space), _mm_cmpeq_epi32(c, quote)),
                         _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi32(c, open), _mm_cmpeq_epi32(c, close)),
                                      _mm_cmpeq_epi32(c, equals)));
        const int bits = _mm_movemask_epi8(hit);
        if (bits != 0)
            return p + (__builtin_ctz(static_cast<unsigned>(bits)) >> 2);
    }
#endif
    while (p != end && *p > L' ' && *p != L'"' && *p != L'<' && *p != L'>' && !(stopAtEquals && *p == L'='))
        ++p;
    return p;
}

#if defined(__x86_64__) || defined(__i386__)
// FindSpecial eight characters at a time, for processors with AVX2.
__attribute__((target("avx2"))) const wchar_t* FindSpecialEightWide(const wchar_t* p, const wchar_t* end,
                                                                    bool stopAtEquals)
{
    const __m256i space = _mm256_set1_epi32(0x21);
    const __m256i quote = _mm256_set1_epi32(L'"');
    const __m256i open = _mm256_set1_epi32(L'<');
    const __m256i close = _mm256_set1_epi32(L'>');
    const __m256i equals = _mm256_set1_epi32(stopAtEquals ? L'=' : L'>');
    for (; end - p >= 8; p += 8)
    {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i hit = _mm256_or_si256(
            _mm256_or_si256(_mm256_cmpgt_epi32(space, c), _mm256_cmpeq_epi32(c, quote)),
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi32(c, open), _mm256_cmpeq_epi32(c, close)),
                            _mm256_cmpeq_epi32(c, equals)));
        const unsigned bits = static_cast<unsigned>(_mm256_movemask_epi8(hit));
        if (bits != 0)
            return p + (__builtin_ctz(bits) >> 2);
    }
    return FindSpecialFourWide(p, end, stopAtEquals);
}

// Whether the eight-character scanners run: the form chosen (PLOX_SIMD, or the tests) is AVX2 or wider.
bool HasAvx2()
{
    return XmlReaderSimdForm() >= SimdForm::kAvx2;
}
#endif

const wchar_t* FindSpecial(const wchar_t* p, const wchar_t* end, bool stopAtEquals)
{
#if defined(__x86_64__) || defined(__i386__)
    if (end - p >= 16 && HasAvx2())
        return FindSpecialEightWide(p, end, stopAtEquals);
#endif
    return FindSpecialFourWide(p, end, stopAtEquals);
}

// The first character from p on that is a line feed, a fault marker (any
// negative value) or one of the two stop characters (which may be the same).
// Four characters at a time where SSE2 is there.
const wchar_t* FindStopFourWide(const wchar_t* p, const wchar_t* end, wchar_t stop, wchar_t otherStop)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i lineFeed = _mm_set1_epi32(L'\n');
    const __m128i stops = _mm_set1_epi32(stop);
    const __m128i equals = _mm_set1_epi32(otherStop);
    for (; end - p >= 4; p += 4)
    {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmplt_epi32(c, zero), _mm_cmpeq_epi32(c, lineFeed)),
                                         _mm_or_si128(_mm_cmpeq_epi32(c, stops), _mm_cmpeq_epi32(c, equals)));
        const int bits = _mm_movemask_epi8(hit);
        if (bits != 0)
            return p + (__builtin_ctz(static_cast<unsigned>(bits)) >> 2);
    }
#endif
    while (p != end && *p >= 0 && *p != L'\n' && *p != stop && *p != otherStop)
        ++p;
    return p;
}

#if defined(__x86_64__) || defined(__i386__)
// FindStop eight characters at a time, for processors with AVX2.
__attribute__((target("avx2"))) const wchar_t* FindStopEightWide(const wchar_t* p, const wchar_t* end, wchar_t stop,
                                                                 wchar_t otherStop)
{
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lineFeed = _mm256_set1_epi32(L'\n');
    const __m256i stops = _mm256_set1_epi32(stop);
    const __m256i equals = _mm256_set1_epi32(otherStop);
    for (; end - p >= 8; p += 8)
    {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const __m256i hit =
            _mm256_or_si256(_mm256_or_si256(_mm256_cmpgt_epi32(zero, c), _mm256_cmpeq_epi32(c, lineFeed)),
                            _mm256_or_si256(_mm256_cmpeq_epi32(c, stops), _mm256_cmpeq_epi32(c, equals)));
        const auto bits = static_cast<unsigned>(_mm256_movemask_epi8(hit));
        if (bits != 0)
            return p + (__builtin_ctz(bits) >> 2);
    }
    return FindStopFourWide(p, end, stop, otherStop);
}
#endif

const wchar_t* FindStop(const wchar_t* p, const wchar_t* end, wchar_t stop, wchar_t otherStop)
{
#if defined(__x86_64__) || defined(__i386__)
    if (end - p >= 16 && HasAvx2())
        return FindStopEightWide(p, end, stop, otherStop);
#endif
    return FindStopFourWide(p, end, stop, otherStop);
}

// Like FindStop, but reads on past line feeds, counting them into lines.
const wchar_t* FindStopCountingLines(const wchar_t* p, const wchar_t* end, wchar_t stop, wchar_t otherStop,
                                     int& lines)
{
    for (;;)
    {
        p = FindStop(p, end, stop, otherStop);
        if (p == end || *p != L'\n')
            return p;
        ++lines;
        ++p;
    }
}

// An ordinary character outside quotes: not white space, a control character,
// a fault marker, '"', '<' or '>'.
bool IsOrdinary(wchar_t c)
{
    return c > L' ' && c != L'"' && c != L'<' && c != L'>';
}

// Where a run of text that starts with an ordinary character stops: the first
// character that is not ordinary, unless it is a space between two ordinary
// ones. Each block is tested against the block one character further on, so
// words and the single spaces between them go by in one pass.
const wchar_t* FindTextStopOneByOne(const wchar_t* p, const wchar_t* end)
{
    while (p != end)
    {
        if (IsOrdinary(*p))
            ++p;
        else if (*p == L' ' && end - p >= 2 && IsOrdinary(p[1]))
            p += 2;
        else
            break;
    }
    return p;
}

#if defined(__SSE2__)
__m128i NotOrdinaryFourWide(__m128i c)
{
    const __m128i hit =
        _mm_or_si128(_mm_cmplt_epi32(c, _mm_set1_epi32(0x21)), _mm_cmpeq_epi32(c, _mm_set1_epi32(L'"')));
    return _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi32(c, _mm_set1_epi32(L'<')),
                                          _mm_cmpeq_epi32(c, _mm_set1_epi32(L'>'))));
}
#endif

const wchar_t* FindTextStopFourWide(const wchar_t* p, const wchar_t* end)
{
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi32(L' ');
    // Each block reads one character past itself.
    for (; end - p >= 5; p += 4)
    {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i spaceBetween = _mm_andnot_si128(NotOrdinaryFourWide(next), _mm_cmpeq_epi32(c, space));
        const int bits = _mm_movemask_epi8(_mm_andnot_si128(spaceBetween, NotOrdinaryFourWide(c)));
        if (bits != 0)
            return p + (__builtin_ctz(static_cast<unsigned>(bits)) >> 2);
    }
#endif
    return FindTextStopOneByOne(p, end);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) __m256i NotOrdinaryEightWide(__m256i c)
{
    const __m256i hit = _mm256_or_si256(_mm256_cmpgt_epi32(_mm256_set1_epi32(0x21), c),
                                        _mm256_cmpeq_epi32(c, _mm256_set1_epi32(L'"')));
    return _mm256_or_si256(hit, _mm256_or_si256(_mm256_cmpeq_epi32(c, _mm256_set1_epi32(L'<')),
                                                _mm256_cmpeq_epi32(c, _mm256_set1_epi32(L'>'))));
}

// One bit for each of eight characters that is not ordinary, and one for
// each that is a space.
__attribute__((target("avx2"), always_inline)) inline void ClassifyEight(const wchar_t* p, unsigned& notOrdinary,
                                                                         unsigned& spaces)
{
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    notOrdinary = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(NotOrdinaryEightWide(c))));
    spaces = static_cast<unsigned>(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(c, _mm256_set1_epi32(L' ')))));
}

// FindTextStop sixteen characters at a time, for processors with AVX2: the
// characters are classed once, and a space stops the run unless the bit of
// the character after it says ordinary (the one after the block is looked at
// on its own).
__attribute__((target("avx2"))) const wchar_t* FindTextStopEightWide(const wchar_t* p, const wchar_t* end)
{
    for (; end - p >= 17; p += 16)
    {
        unsigned lowNot;
        unsigned lowSpaces;
        unsigned highNot;
        unsigned highSpaces;
        ClassifyEight(p, lowNot, lowSpaces);
        ClassifyEight(p + 8, highNot, highSpaces);
        const unsigned notOrdinary = lowNot | (highNot << 8) | (IsOrdinary(p[16]) ? 0u : 1u << 16);
        const unsigned spaces = lowSpaces | (highSpaces << 8);
        const unsigned stops = notOrdinary & ~(spaces & ~(notOrdinary >> 1)) & 0xFFFF;
        if (stops != 0)
            return p + __builtin_ctz(stops);
    }
    return FindTextStopFourWide(p, end);
}
#endif

const wchar_t* FindTextStop(const wchar_t* p, const wchar_t* end)
{
    if (p == end || !IsOrdinary(*p))
        return p;
#if defined(__x86_64__) || defined(__i386__)
    if (end - p >= 16 && HasAvx2())
        return FindTextStopEightWide(p, end);
#endif
    return FindTextStopFourWide(p, end);
}

#if defined(__x86_64__) || defined(__i386__)
// The whole sixteen-byte blocks of WidenAscii for processors with AVX2, each
// widened eight bytes to a store; returns the place of the first byte past
// ASCII met, or where the whole blocks end.
__attribute__((target("avx2"))) std::size_t WidenAsciiBlocksAvx2(const std::uint8_t* from, std::size_t count,
                                                                 wchar_t* out)
{
    std::size_t i = 0;
    for (; count - i >= 16; i += 16)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        auto* o = reinterpret_cast<__m256i*>(out + i);
        _mm256_storeu_si256(o, _mm256_cvtepu8_epi32(bytes));
        _mm256_storeu_si256(o + 1, _mm256_cvtepu8_epi32(_mm_srli_si128(bytes, 8)));
        const int high = _mm_movemask_epi8(bytes);
        if (high != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
    }
    return i;
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// Whether the sixteen-byte decoder runs: the form chosen is AVX-512.
bool HasAvx512()
{
    return XmlReaderSimdForm() == SimdForm::kAvx512;
}

// Decodes from[0, count) into out while it holds ASCII and well-formed
// two-byte forms (a lead 0xC2 to 0xDF, then one continuation byte), sixteen
// bytes a step: each byte is widened to a lane, a lead's lane takes its value
// with the byte after it, and the continuation lanes are squeezed out. A step
// takes the bytes before the first one that is none of those (or that breaks a
// pair, or a lead whose continuation lies past the step); the caller decodes
// that one. Each step stores sixteen characters, so out must have room for
// sixteen past the last one made while room allows. Returns the bytes taken;
// made is set to the characters written.
__attribute__((target("avx512f"))) std::size_t DecodeShortFormsAvx512(const std::uint8_t* from, std::size_t count,
                                                                       wchar_t* out, std::size_t room,
                                                                       std::size_t& made)
{
    static_assert(sizeof(wchar_t) == 4);
    const __m128i firstLead = _mm_set1_epi8(static_cast<char>(0xC1)); // compared signed: above 0xC1
    const __m128i pastLeads = _mm_set1_epi8(static_cast<char>(0xE0)); // and below 0xE0
    const __m128i pastContinuations = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m512i low5 = _mm512_set1_epi32(0x1F);
    const __m512i low6 = _mm512_set1_epi32(0x3F);
    std::size_t i = 0;
    std::size_t n = 0;
    while (count - i >= 16 && room - n >= 16)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m512i wide = _mm512_cvtepu8_epi32(bytes);
        const auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes));
        if (high == 0)
        {
            _mm512_storeu_si512(out + n, wide);
            i += 16;
            n += 16;
            continue;
        }
        // As signed bytes, continuations (0x80 to 0xBF) are those below 0xC0.
        const auto continuations = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(bytes, pastContinuations)));
        const auto leads = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpgt_epi8(bytes, firstLead), _mm_cmplt_epi8(bytes, pastLeads))));
        // Any other byte past ASCII, a continuation without a lead before it,
        // and a lead without a continuation after it (the last byte's lies
        // past the step: bit 16 of the continuations is clear).
        const unsigned stops = (high & ~continuations & ~leads) | (continuations & ~(leads << 1)) |
                               (leads & ~(continuations >> 1));
        const auto take = static_cast<unsigned>(__builtin_ctz(stops | 0x10000u));
        if (take == 0)
            break;
        const __m512i next = _mm512_cvtepu8_epi32(_mm_srli_si128(bytes, 1));
        const __m512i pair =
            _mm512_or_si512(_mm512_slli_epi32(_mm512_and_si512(wide, low5), 6), _mm512_and_si512(next, low6));
        const __m512i values = _mm512_mask_blend_epi32(static_cast<__mmask16>(leads), wide, pair);
        const auto keep = static_cast<__mmask16>(~continuations & ((1u << take) - 1));
        _mm512_storeu_si512(out + n, _mm512_maskz_compress_epi32(keep, values));
        i += take;
        n += static_cast<std::size_t>(__builtin_popcount(keep));
    }
    made = n;
    return i;
}
#endif

// Widens the leading ASCII bytes of from[0, count) into out; returns how many.
// out[0, count) may be written past that number.
std::size_t WidenAscii(const std::uint8_t* from, std::size_t count, wchar_t* out)
{
    std::size_t i = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (count >= 16 && HasAvx2())
    {
        i = WidenAsciiBlocksAvx2(from, count, out);
        if (i < count && from[i] >= 0x80)
            return i;
    }
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; count - i >= 16; i += 16)
    {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i lo = _mm_unpacklo_epi8(bytes, zero);
        const __m128i hi = _mm_unpackhi_epi8(bytes, zero);
        auto* o = reinterpret_cast<__m128i*>(out + i);
        _mm_storeu_si128(o, _mm_unpacklo_epi16(lo, zero));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(lo, zero));
        _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(hi, zero));
        _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(hi, zero));
        // All sixteen are written (there is room for them); only the ASCII
        // ones before the first other byte count, the rest are written over.
        const int high = _mm_movemask_epi8(bytes);
        if (high != 0)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
    }
#endif
    while (i < count && from[i] < 0x80)
    {
        out[i] = static_cast<wchar_t>(from[i]);
        ++i;
    }
    return i;
}

// A name that an end tag written around it gives back unchanged: ordinary
// characters only, and no '&' that would be decoded a second time.
bool ReadsBackAsItself(const std::wstring& name)
{
    return std::all_of(name.begin(), name.end(), [](wchar_t c) { return IsOrdinary(c) && c != L'&'; });
}

bool IsSlash(const std::wstring& text)
{
    return text.size() == 1 && text[0] == L'/';
}

// A start tag named "!--" becomes a comment at the next white space.
bool OpensComment(const std::wstring& name)
{
    return name.size() == 3 && name[0] == L'!' && name[1] == L'-' && name[2] == L'-';
}

struct Entity
{
    const wchar_t* name;
    std::size_t length;
    wchar_t character;
};

constexpr Entity kEntities[] = {{L"lt", 2, L'<'},    {L"amp", 3, L'&'},  {L"gt", 2, L'>'}, {L"quot", 4, L'"'},
                                {L"apos", 4, L'\''}, {L"nbsp", 4, L' '}, {L"cr", 2, L'\n'}};

#if defined(__x86_64__) || defined(__i386__)
// The first '&' from p on, eight characters at a time; the rest is left
// shorter than eight.
__attribute__((target("avx2"))) const wchar_t* FindAmpersandEightWide(const wchar_t* p, const wchar_t* end)
{
    const __m256i ampersand = _mm256_set1_epi32(L'&');
    for (; end - p >= 8; p += 8)
    {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        const auto bits = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(c, ampersand)));
        if (bits != 0)
            return p + (__builtin_ctz(bits) >> 2);
    }
    return p;
}
#endif

#if defined(__x86_64__) || defined(__i386__)
// The block part of MoveDownToAmpersand: from[0, count) down to to, eight
// at a time while whole blocks are left; returns the characters before the
// first '&' met, or those of the whole blocks.
__attribute__((target("avx2"))) std::size_t MoveDownToAmpersandEightWide(const wchar_t* from, wchar_t* to,
                                                                         std::size_t count)
{
    const __m256i ampersand = _mm256_set1_epi32(L'&');
    std::size_t i = 0;
    for (; count - i >= 8; i += 8)
    {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i));
        const auto bits = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi32(c, ampersand)));
        if (bits != 0)
        {
            // A whole store would reach past the '&' into characters not yet read.
            const std::size_t before = __builtin_ctz(bits) >> 2;
            std::copy_n(from + i, before, to + i);
            return i + before;
        }
        // The store reaches at most the block's own characters, already loaded.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + i), c);
    }
    return i;
}
#endif

// The place of the first '&' in text, or its size. Most names, values and
// texts have none: eight or four characters at a time, without a library call
// for each short string.
std::size_t FindAmpersand(const std::wstring& text, std::size_t from)
{
    const wchar_t* const begin = text.data();
    const wchar_t* const end = begin + text.size();
    const wchar_t* p = begin + from;
#if defined(__x86_64__) || defined(__i386__)
    if (end - p >= 16 && HasAvx2())
    {
        p = FindAmpersandEightWide(p, end);
        if (p != end && *p == L'&')
            return static_cast<std::size_t>(p - begin);
    }
#endif
#if defined(__SSE2__)
    const __m128i ampersand = _mm_set1_epi32(L'&');
    for (; end - p >= 4; p += 4)
    {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int bits = _mm_movemask_epi8(_mm_cmpeq_epi32(c, ampersand));
        if (bits != 0)
            return static_cast<std::size_t>(p - begin) + (__builtin_ctz(static_cast<unsigned>(bits)) >> 2);
    }
#endif
    while (p != end && *p != L'&')
        ++p;
    return static_cast<std::size_t>(p - begin);
}

// Moves the characters from s[from] on down to s[to] (to <= from) up to the
// next '&' or the end; returns how many. Eight characters at a time with
// AVX2.
std::size_t MoveDownToAmpersand(wchar_t* s, std::size_t from, std::size_t to, std::size_t size)
{
    std::size_t moved = 0;
#if defined(__x86_64__) || defined(__i386__)
    if (size - from >= 8 && HasAvx2())
        moved = MoveDownToAmpersandEightWide(s + from, s + to, size - from);
#endif
    while (from + moved < size && s[from + moved] != L'&')
    {
        s[to + moved] = s[from + moved];
        ++moved;
    }
    return moved;
}

// The first ';' in s[from, size), or size. Entities are short: the first
// characters are looked at here before a library call looks at the rest.
std::size_t FindSemicolon(const wchar_t* s, std::size_t from, std::size_t size)
{
    const std::size_t near = std::min(size, from + 8);
    for (std::size_t i = from; i < near; ++i)
    {
        if (s[i] == L';')
            return i;
    }
    if (near == size)
        return size;
    const wchar_t* const found = std::wmemchr(s + near, L';', size - near);
    return found != nullptr ? static_cast<std::size_t>(found - s) : size;
}

// The character an entity name stands for; '&' for an unknown name.
wchar_t EntityCharacter(const wchar_t* name, std::size_t length)
{
    for (const Entity& entity : kEntities)
    {
        if (length == entity.length && std::equal(name, name + length, entity.name))
            return entity.character;
    }
    return L'&';
}

// The entity decoding of XMLDecodeString on the string itself: the text only
// shrinks, so each character is written at or before the place it was read.
// Each '&' takes the characters up to the first ';' after it as its name.
// The first `plain` characters are known to hold no '&'.
void DecodeInPlace(std::wstring& text, std::size_t plain = 0)
{
    std::size_t i = FindAmpersand(text, plain);
    const std::size_t size = text.size();
    if (i == size)
        return;
    wchar_t* const s = text.data();
    std::size_t out = i;
    // The first ';' after the '&' looked at last; size once there is none.
    std::size_t semicolon = 0;
    while (i < size)
    {
        // s[i] is an '&'.
        if (semicolon != size && semicolon <= i)
            semicolon = FindSemicolon(s, i + 1, size);
        if (semicolon == size)
        {
            s[out++] = L'&';
            ++i;
        }
        else
        {
            s[out++] = EntityCharacter(s + i + 1, semicolon - i - 1);
            i = semicolon + 1;
        }
        const std::size_t moved = MoveDownToAmpersand(s, i, out, size);
        i += moved;
        out += moved;
    }
    text.resize(out);
}

// Text read one byte per character holds the file's bytes; decodes them as UTF-8.
void DecodeByteText(std::wstring& text)
{
    const auto high = std::find_if(text.begin(), text.end(), [](wchar_t c) { return c >= 0x80; });
    if (high == text.end())
        return;
    std::string bytes;
    bytes.reserve(text.size());
    for (const wchar_t c : text)
    {
        if (c < 0 || c > 0xFF)
            return; // not bytes after all: leave the text as it is
        bytes += static_cast<char>(static_cast<unsigned char>(c));
    }
    text = NarrowToWide(bytes);
}

// The read and decode buffers of the thread's last parser. Files are parsed one after another,
// each by a parser of its own; handing the buffers on saves giving them back to the system and
// asking for them again (and touching fresh pages) with every file.
struct SpareBuffers
{
    std::vector<std::uint8_t> bytes;
    std::vector<wchar_t> chars;
};
constexpr std::size_t kMaxSpareBytes = 1u << 20;
constexpr std::size_t kMaxSpareChars = 1u << 18;

SpareBuffers& ThreadSpareBuffers()
{
    thread_local SpareBuffers spare;
    return spare;
}

} // namespace

XMLParser::XMLParser()
    : mFailed(false), mLineNumber(1), mFile(nullptr), mEncoding(kSingleByte), mEncodingFixed(false),
      mFirstChar(true), mByteSwap(false), mUtf8SignatureDropped(false), mLowerCaseAttributeNames(false),
      mAtFileEnd(false), mUnsignedFilesUtf8(false), mReadingBytes(false), mPendingEnd(false), mBufferPos(0), mBufferEnd(0),
      mCharPos(0), mCharEnd(0)
{
    SpareBuffers& spare = ThreadSpareBuffers();
    mBuffer.swap(spare.bytes);
    mChars.swap(spare.chars);
}

XMLParser::~XMLParser()
{
    CloseFile();
    // The buffers go to the thread's next parser, unless a huge string source made them large.
    SpareBuffers& spare = ThreadSpareBuffers();
    if (mBuffer.capacity() <= kMaxSpareBytes && mBuffer.capacity() > spare.bytes.capacity())
        mBuffer.swap(spare.bytes);
    if (mChars.capacity() <= kMaxSpareChars && mChars.capacity() > spare.chars.capacity())
        mChars.swap(spare.chars);
}

void XMLParser::CloseFile()
{
    if (mFile != nullptr)
        pak_fclose(mFile);
    mFile = nullptr;
    mAtFileEnd = false;
    mBufferPos = mBufferEnd = 0;
}

void XMLParser::SetEncoding(Encoding encoding)
{
    mEncoding = encoding;
    mEncodingFixed = true;
}

bool XMLParser::OpenFile(const std::string& name, bool lowerCaseAttributeNames)
{
    CloseFile();
    mCharPos = mCharEnd = 0;
    mPendingEnd = false;
    mFile = pak_fopen(name.c_str(), "r");
    if (mFile == nullptr)
    {
        mLineNumber = 0;
        Fail(L"Unable to open file " + NarrowToWide(name));
        return false;
    }
    if (!mEncodingFixed)
    {
        const long position = pak_ftell(mFile);
        pak_fseek(mFile, 0, SEEK_SET);
        std::uint8_t head[3] = {0, 0, 0};
        const std::size_t got = pak_fread(head, 1, 3, mFile);
        pak_fseek(mFile, position, SEEK_SET);
        if (got >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
            SetEncoding(kUtf8);
        else if (got >= 2 && ((head[0] == 0xFE && head[1] == 0xFF) || (head[0] == 0xFF && head[1] == 0xFE)))
            SetEncoding(kUtf16);
        else
            SetEncoding(kSingleByte);
    }
    mReadingBytes = mEncoding == kSingleByte;
    mFileName = name;
    mLowerCaseAttributeNames = lowerCaseAttributeNames;
    ResetState();
    return true;
}

void XMLParser::SetStringSource(const std::wstring& text)
{
    CloseFile();
    ResetState();
    mReadingBytes = false;
    mPendingEnd = false;
    mChars.assign(text.begin(), text.end());
    mCharPos = 0;
    mCharEnd = mChars.size();
}

void XMLParser::ResetState()
{
    mLineNumber = 1;
    mFailed = false;
    mErrorText.clear();
    mOpenElement.reset();
    mClosedElement.reset();
    mFirstChar = true;
    mByteSwap = false;
    mUtf8SignatureDropped = false;
}

void XMLParser::Fail(const std::wstring& text)
{
    mFailed = true;
    mErrorText = text;
}

bool XMLParser::FillBytes()
{
    if (mFile == nullptr)
        return false;
    mBuffer.resize(kReadChunk);
    mBufferEnd = pak_fread(mBuffer.data(), 1, kReadChunk, mFile);
    mBufferPos = 0;
    if (mBufferEnd == 0)
        mAtFileEnd = true;
    return mBufferEnd != 0;
}

int XMLParser::NextByte()
{
    if (mBufferPos == mBufferEnd && !FillBytes())
        return kEnd;
    return mBuffer[mBufferPos++];
}

int XMLParser::ReadUtf8()
{
    for (;;)
    {
        const int lead = NextByte();
        if (lead < 0x80)
            return lead; // a character, or the end
        int extra = 0;
        std::uint32_t value = 0;
        if ((lead & 0xE0) == 0xC0)
        {
            extra = 1;
            value = lead & 0x1F;
        }
        else if ((lead & 0xF0) == 0xE0)
        {
            extra = 2;
            value = lead & 0x0F;
        }
        else if ((lead & 0xF8) == 0xF0)
        {
            extra = 3;
            value = lead & 0x07;
        }
        else if ((lead & 0xFC) == 0xF8)
        {
            extra = 4;
            value = lead & 0x03;
        }
        else
            return kError; // a continuation byte as lead, or 0xFC to 0xFF
        int first = 0;
        for (int i = 0; i < extra; ++i)
        {
            const int next = NextByte();
            if (next < 0 || (next & 0xC0) != 0x80)
                return kError;
            if (i == 0)
                first = next;
            value = (value << 6) | static_cast<std::uint32_t>(next & 0x3F);
        }
        const bool overlong = (extra == 1 && (lead & 0x3E) == 0) ||
                              (extra == 2 && (lead & 0x1F) == 0 && (first & 0x20) == 0) ||
                              (extra == 3 && (lead & 0x0F) == 0 && (first & 0x30) == 0) ||
                              (extra == 4 && (lead & 0x07) == 0 && (first & 0x38) == 0);
        if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF)
            return kError;
        if (value == 0xFEFF && !mUtf8SignatureDropped)
        {
            mUtf8SignatureDropped = true;
            continue;
        }
        // Wide characters hold whole code points; values past Unicode's range become U+FFFD.
        return value > 0x10FFFF ? 0xFFFD : static_cast<int>(value);
    }
}

int XMLParser::ReadUtf16()
{
    auto unit = [this]() -> int
    {
        const int lo = NextByte();
        if (lo < 0)
            return kEnd;
        const int hi = NextByte();
        if (hi < 0)
            return kEnd;
        return mByteSwap ? (lo << 8) | hi : (hi << 8) | lo;
    };
    int c = unit();
    if (mFirstChar)
    {
        mFirstChar = false;
        if (c == 0xFEFF)
            c = unit();
        else if (c == 0xFFFE)
        {
            mByteSwap = true;
            c = unit();
        }
    }
    if (c >= 0xD800 && c <= 0xDBFF)
    {
        const int low = unit();
        if (low < 0xDC00 || low > 0xDFFF)
            return kEnd;
        return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
    return c;
}

void XMLParser::DecodeUtf8(std::size_t limit)
{
    wchar_t* const out = mChars.data();
    while (mCharEnd < limit)
    {
        if (mBufferPos == mBufferEnd && !FillBytes())
            return;
        // ASCII and the two- and three-byte forms that give an ordinary
        // character are decoded here in one pass; anything else (a fault, a
        // signature, four bytes, a form cut by the end of the bytes at hand)
        // goes through the full decoder.
        const std::uint8_t* const from = mBuffer.data() + mBufferPos;
        const std::size_t bytes = mBufferEnd - mBufferPos;
        const std::size_t room = limit - mCharEnd;
        wchar_t* const to = out + mCharEnd;
        std::size_t i = 0;
        std::size_t n = 0;
        while (n < room && i < bytes)
        {
#if defined(__x86_64__) || defined(__i386__)
            if (bytes - i >= 16 && room - n >= 16 && HasAvx512())
            {
                std::size_t made = 0;
                i += DecodeShortFormsAvx512(from + i, bytes - i, to + n, room - n, made);
                n += made;
                if (n == room || i == bytes)
                    break;
            }
#endif
            if (from[i] < 0x80)
            {
                // Text past ASCII has a byte past ASCII every few characters:
                // the block widening is asked only where a run of ASCII starts.
                const std::size_t ascii = WidenAscii(from + i, std::min(bytes - i, room - n), to + n);
                i += ascii;
                n += ascii;
                if (n == room || i == bytes)
                    break;
            }
            if (bytes - i < 3)
                break;
            const std::uint32_t lead = from[i];
            const std::uint32_t b1 = from[i + 1];
            if ((lead & 0xE0) == 0xC0 && lead >= 0xC2 && (b1 & 0xC0) == 0x80)
            {
                to[n++] = static_cast<wchar_t>(((lead & 0x1F) << 6) | (b1 & 0x3F));
                i += 2;
                continue;
            }
            const std::uint32_t b2 = from[i + 2];
            if ((lead & 0xF0) == 0xE0 && (b1 & 0xC0) == 0x80 && (b2 & 0xC0) == 0x80)
            {
                const std::uint32_t value = ((lead & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
                if (value >= 0x800 && (value < 0xD800 || value > 0xDFFF) && value < 0xFEFF)
                {
                    to[n++] = static_cast<wchar_t>(value);
                    i += 3;
                    continue;
                }
            }
            break;
        }
        mBufferPos += i;
        mCharEnd += n;
        if (mCharEnd < limit && mBufferPos < mBufferEnd)
        {
            const int c = ReadUtf8();
            if (c == kEnd)
                return;
            out[mCharEnd++] = static_cast<wchar_t>(c);
        }
    }
}

bool XMLParser::Refill()
{
    constexpr std::size_t kDecodeChunk = 16 * 1024;
    mCharPos = mCharEnd = 0;
    if (mFile == nullptr)
        return false;
    if (mChars.size() < kDecodeChunk)
        mChars.resize(kDecodeChunk);
    switch (mEncoding)
    {
    case kUtf8:
        DecodeUtf8(kDecodeChunk);
        break;
    case kUtf16:
        while (mCharEnd < kDecodeChunk)
        {
            const int c = ReadUtf16();
            // A broken surrogate pair reads as an end, and reading goes on after it.
            if (c == kEnd && mAtFileEnd)
                break;
            mChars[mCharEnd++] = static_cast<wchar_t>(c);
        }
        break;
    default:
        while (mCharEnd < kDecodeChunk && (mBufferPos < mBufferEnd || FillBytes()))
        {
            const std::size_t count = std::min(mBufferEnd - mBufferPos, kDecodeChunk - mCharEnd);
            std::copy_n(mBuffer.data() + mBufferPos, count, mChars.data() + mCharEnd);
            mBufferPos += count;
            mCharEnd += count;
        }
        break;
    }
    return mCharEnd != 0;
}

int XMLParser::ReadChar()
{
    if (mCharPos == mCharEnd && !Refill())
        return kEnd;
    return static_cast<int>(mChars[mCharPos++]);
}

void XMLParser::Unread(const wchar_t* text, std::size_t length)
{
    if (mCharPos >= length)
    {
        // The characters read before hold the room.
        mCharPos -= length;
        std::copy_n(text, length, mChars.data() + mCharPos);
        return;
    }
    std::vector<wchar_t> joined(text, text + length);
    joined.insert(joined.end(), mChars.begin() + static_cast<std::ptrdiff_t>(mCharPos),
                  mChars.begin() + static_cast<std::ptrdiff_t>(mCharEnd));
    mChars.swap(joined);
    mCharPos = 0;
    mCharEnd = mChars.size();
}

void XMLParser::ResetReadState()
{
    mState = ReadState();
    mAttributeName.clear();
    mAttributeValue.clear();
}

void XMLParser::AddAttribute(XMLItem* item, std::wstring& name, std::wstring& value, bool listInOrder)
{
    if (mLowerCaseAttributeNames)
        name = WideStringToLower(name);
    const bool listed = listInOrder && !IsSlash(name);
    const std::size_t index = item->mAttributes.SetTaking(name, value);
    if (listed)
        item->mAttributeOrder.push_back(index);
}

void XMLParser::StorePendingAttribute(XMLItem* item)
{
    if (!mAttributeName.empty() || mState.inAttributeValue)
    {
        DecodePendingAttribute();
        AddAttribute(item, mAttributeName, mAttributeValue, true);
    }
    mAttributeName.clear();
    mAttributeValue.clear();
    mState.plainName = 0;
    mState.plainValue = 0;
    mState.inAttributeValue = false;
}

void XMLParser::DecodePendingAttribute()
{
    if (mState.plainName < mAttributeName.size())
        DecodeInPlace(mAttributeName, mState.plainName);
    if (mState.plainValue < mAttributeValue.size())
        DecodeInPlace(mAttributeValue, mState.plainValue);
}

void XMLParser::StoreOrdinary(XMLItem* item, wchar_t c)
{
    ReadState& st = mState;
    if (item->mType == XMLItem::kNone)
        item->mType = XMLItem::kText;
    if (item->mType == XMLItem::kEnd || item->mType == XMLItem::kText)
    {
        if (st.spacePending)
        {
            item->mValue.push_back(L' ');
            st.spacePending = false;
        }
        item->mValue.push_back(c);
        return;
    }
    // A start tag.
    if (st.spacePending)
    {
        if (!st.inAttributes)
            st.inAttributes = true;
        else
        {
            const bool complete =
                st.inAttributeValue ? (!mAttributeValue.empty() || st.quoteClosed) : c != L'=';
            if (complete)
                StorePendingAttribute(item);
        }
        st.spacePending = false;
    }
    st.slashOutsideQuotes = c == L'/' && !st.inQuotes;
    if (st.inAttributes)
    {
        if (c == L'=' && !st.inAttributeValue)
        {
            st.inAttributeValue = true;
            st.quoteClosed = false;
        }
        else if (st.inAttributeValue)
            mAttributeValue.push_back(c);
        else
            mAttributeName.push_back(c);
    }
    else
        item->mValue.push_back(c);
}

bool XMLParser::TakeQuotedAttribute(XMLItem* item)
{
    if (!TakeOneQuotedAttribute(item))
        return false;
    // The attributes that follow, each after a run of white space, while the
    // characters at hand hold them whole: the run does what it does in
    // TakeRun (one separator), and the next attribute is taken as the next
    // call would take it.
    for (;;)
    {
        const wchar_t* const begin = mChars.data() + mCharPos;
        const wchar_t* const end = mChars.data() + mCharEnd;
        if (begin == end || !IsSpace(*begin) || OpensComment(item->mValue))
            return true;
        TakeSpaceRun(item);
        if (mCharPos == mCharEnd || !mState.spacePending || !TakeOneQuotedAttribute(item))
            return true;
    }
}

bool XMLParser::TakeOneQuotedAttribute(XMLItem* item)
{
    ReadState& st = mState;
    const wchar_t* const begin = mChars.data() + mCharPos;
    const wchar_t* const end = mChars.data() + mCharEnd;
    // A name that starts with '=' would start a value, one that starts with
    // '/' may end the tag, and an attribute still waiting for its value would
    // take the name as it: those go character by character.
    if (!IsOrdinary(*begin) || *begin == L'=' || *begin == L'/' ||
        (st.inAttributes && st.inAttributeValue && mAttributeValue.empty() && !st.quoteClosed))
        return false;
    const wchar_t* const nameEnd = FindSpecial(begin, end, true);
    if (end - nameEnd < 2 || nameEnd[0] != L'=' || nameEnd[1] != L'"')
        return false;
    int lines = 0;
    // The value's scan also stops at an '&', which tells whether the value
    // needs its entities decoded.
    const wchar_t* valueEnd = FindStopCountingLines(nameEnd + 2, end, L'"', L'&', lines);
    const bool plainValue = valueEnd == end || *valueEnd != L'&';
    if (!plainValue)
        valueEnd = FindStopCountingLines(valueEnd, end, L'"', L'"', lines);
    if (valueEnd == end || *valueEnd != L'"')
        return false;
    // What the characters do one by one: the separator before the name ends
    // the attribute before it (or starts the list), the name is stored, '='
    // starts the value, and the quotes open and close around it.
    if (st.inAttributes)
        StorePendingAttribute(item);
    st.inAttributes = true;
    // Cleared and appended: appending a count of characters is the string's
    // shortest way to copy them in.
    const auto nameLength = static_cast<std::size_t>(nameEnd - begin);
    const auto valueLength = static_cast<std::size_t>(valueEnd - nameEnd - 2);
    mAttributeName.clear();
    mAttributeName.append(begin, nameLength);
    mAttributeValue.clear();
    mAttributeValue.append(nameEnd + 2, valueLength);
    st.plainName = std::find(begin, nameEnd, L'&') == nameEnd ? nameLength : 0;
    st.plainValue = plainValue ? valueLength : 0;
    st.inAttributeValue = true;
    st.quoteClosed = true;
    st.spacePending = false;
    st.slashOutsideQuotes = false;
    mLineNumber += lines;
    mCharPos += static_cast<std::size_t>(valueEnd + 1 - begin);
    return true;
}

void XMLParser::TakeSpaceRun(XMLItem* item)
{
    const wchar_t* const begin = mChars.data() + mCharPos;
    const wchar_t* const end = mChars.data() + mCharEnd;
    const wchar_t* p = begin;
    while (p != end && IsSpace(*p))
    {
        mLineNumber += *p == L'\n';
        ++p;
    }
    if (!item->mValue.empty())
        mState.spacePending = true;
    mCharPos += static_cast<std::size_t>(p - begin);
}

bool XMLParser::TakeRun(XMLItem* item)
{
    ReadState& st = mState;
    const int type = item->mType;
    if (type == XMLItem::kInstruction)
        return false;
    const wchar_t* const begin = mChars.data() + mCharPos;
    const wchar_t* const end = mChars.data() + mCharEnd;
    const wchar_t* p = begin;
    if (type == XMLItem::kNone)
    {
        // White space before an item is passed over.
        while (p != end && IsSpace(*p))
        {
            mLineNumber += *p == L'\n';
            ++p;
        }
        mCharPos += static_cast<std::size_t>(p - begin);
        return p != begin;
    }
    if (type == XMLItem::kComment)
    {
        // Everything up to a '>' belongs to the comment.
        p = FindStopCountingLines(p, end, L'>', L'>', mLineNumber);
        item->mInstruction.append(begin, static_cast<std::size_t>(p - begin));
        mCharPos += static_cast<std::size_t>(p - begin);
        return p != begin;
    }
    if (!st.inQuotes && IsSpace(*p))
    {
        // A run of white space leaves one separator at most; after "<!--" the
        // first one starts a comment.
        if (type == XMLItem::kStart && OpensComment(item->mValue))
            return false;
        TakeSpaceRun(item);
        return true;
    }
    if (st.spacePending && type == XMLItem::kStart && !st.inQuotes && TakeQuotedAttribute(item))
        return true;
    if (st.spacePending)
    {
        // Outside a start tag the separator goes into the text before the
        // next ordinary character.
        if (type == XMLItem::kStart || st.inQuotes || *p <= L' ' || *p == L'"' || *p == L'<' || *p == L'>')
            return false;
        item->mValue.push_back(L' ');
        st.spacePending = false;
    }
    if (!st.inQuotes && type != XMLItem::kStart)
    {
        // Text or an end tag: words and the single spaces between them, up
        // to the next special character or a space that is not followed by
        // an ordinary one within the characters at hand.
        std::wstring& value = item->mValue;
        for (;;)
        {
            // A single space between two ordinary characters reads as itself,
            // so words and such spaces go across in one piece.
            const wchar_t* q = FindTextStop(p, end);
            value.append(p, static_cast<std::size_t>(q - p));
            p = q;
            if (p == end || !IsSpace(*p))
                break;
            const wchar_t* r = p;
            int lines = 0;
            while (r != end && IsSpace(*r))
            {
                lines += *r == L'\n';
                ++r;
            }
            if (r == end || *r <= L' ' || *r == L'"' || *r == L'<' || *r == L'>')
                break; // the white space is left to the next call
            mLineNumber += lines;
            if (!value.empty())
                value.push_back(L' ');
            p = r;
        }
        mCharPos += static_cast<std::size_t>(p - begin);
        return p != begin;
    }
    std::wstring* target = &item->mValue;
    const bool inStart = type == XMLItem::kStart;
    // In an attribute name '=' starts the value, even within quotes.
    const bool stopAtEquals = inStart && st.inAttributes && !st.inAttributeValue;
    if (inStart && st.inAttributes)
        target = st.inAttributeValue ? &mAttributeValue : &mAttributeName;
    if (st.inQuotes)
    {
        if (*p == L'"')
            return false;
        p = FindStopCountingLines(p, end, L'"', stopAtEquals ? L'=' : L'"', mLineNumber);
        if (p == begin)
            return false;
        if (inStart)
            st.slashOutsideQuotes = false;
    }
    else
    {
        // A start tag's first character may make it an end tag or an instruction.
        if (inStart && item->mValue.empty() && !st.inAttributes && (*p == L'/' || *p == L'?'))
            return false;
        // Most calls here meet a tag's '>' or '/' or the '=' after a name at once.
        if (!IsOrdinary(*p) || (stopAtEquals && *p == L'='))
            return false;
        p = FindSpecial(p, end, stopAtEquals);
        if (p == begin)
            return false;
        if (inStart)
            st.slashOutsideQuotes = p[-1] == L'/';
    }
    target->append(begin, static_cast<std::size_t>(p - begin));
    mCharPos += static_cast<std::size_t>(p - begin);
    return true;
}

bool XMLParser::TakeEndTag(XMLItem* item)
{
    if (mOpenElement == nullptr)
        return false;
    const std::wstring& name = mOpenElement->name;
    const wchar_t* const p = mChars.data() + mCharPos;
    const auto length = name.size();
    if (mCharEnd - mCharPos < length + 3 || p[1] != L'/' || p[length + 2] != L'>' ||
        !std::equal(name.begin(), name.end(), p + 2) || !ReadsBackAsItself(name))
        return false;
    item->mType = XMLItem::kEnd;
    item->mValue.assign(name);
    mCharPos += length + 3;
    CloseElement();
    return true;
}

void XMLParser::OpenElement(const std::wstring& name)
{
    // The element closed last is taken again once no item holds it, so that
    // a file of many small elements does not ask for memory for each.
    if (mClosedElement != nullptr && mClosedElement.use_count() == 1)
    {
        mClosedElement->name.assign(name);
        mClosedElement->parent = std::move(mOpenElement);
        mOpenElement = std::move(mClosedElement);
        return;
    }
    mOpenElement = std::make_shared<XMLOpenElement>(name, std::move(mOpenElement));
}

void XMLParser::CloseElement()
{
    std::shared_ptr<XMLOpenElement> closed = std::move(mOpenElement);
    // Every element is made by the parser as a changeable one.
    mOpenElement = std::const_pointer_cast<XMLOpenElement>(closed->parent);
    mClosedElement = std::move(closed);
}

bool XMLParser::ReadNextElement(XMLItem* item)
{
    if (!ReadItem(item))
        return false;
    if (mReadingBytes && mUnsignedFilesUtf8)
    {
        DecodeByteText(item->mValue);
        DecodeByteText(item->mInstruction);
        for (auto& [name, value] : item->mAttributes)
        {
            DecodeByteText(name);
            DecodeByteText(value);
        }
        item->mAttributes.RebuildIndex();
    }
    return true;
}

bool XMLParser::ReadItem(XMLItem* item)
{
    auto resetItem = [&]
    {
        item->mType = XMLItem::kNone;
        item->mOpenElement = mOpenElement;
        item->mValue.clear();
        item->mInstruction.clear();
        item->mAttributes.clear();
        item->mAttributeOrder.clear();
    };

    resetItem();
    ResetReadState();
    ReadState& st = mState;
    if (mPendingEnd)
    {
        mPendingEnd = false;
        item->mType = XMLItem::kEnd;
        item->mValue.assign(mPendingEndName);
        CloseElement();
        return true;
    }

    for (;;)
    {
        if (mCharPos != mCharEnd)
        {
            if (item->mType == XMLItem::kNone && mChars[mCharPos] == L'<')
            {
                if (TakeEndTag(item))
                    return true;
                // What '<' does before any item, and a '/' right after it.
                ++mCharPos;
                item->mType = XMLItem::kStart;
                if (mCharPos != mCharEnd && mChars[mCharPos] == L'/')
                {
                    ++mCharPos;
                    item->mType = XMLItem::kEnd;
                }
                continue;
            }
            if (TakeRun(item))
                continue;
        }
        const int c = ReadChar();
        if (c < 0)
        {
            if (c == kError)
            {
                Fail(L"Illegal Character");
                if (item->mType != XMLItem::kNone)
                    Fail(L"Unexpected End of File");
            }
            else if (item->mType != XMLItem::kNone)
                Fail(L"Unexpected End of File");
            return false;
        }
        if (c == L'\n')
            ++mLineNumber;
        const auto ch = static_cast<wchar_t>(c);

        if (item->mType == XMLItem::kComment)
        {
            item->mInstruction.push_back(ch);
            if (ch == L'>' && EndsWith(item->mInstruction, L"-->"))
            {
                // Comments are skipped: read on to the next item in this call.
                resetItem();
                ResetReadState();
            }
            continue;
        }
        if (item->mType == XMLItem::kInstruction)
        {
            std::wstring& target =
                (item->mInstruction.empty() && !IsSpace(c)) ? item->mValue : item->mInstruction;
            target.push_back(ch);
            if (ch == L'>' && EndsWith(target, L"?>"))
            {
                target.resize(target.size() - 2);
                DecodeInPlace(item->mValue);
                return true;
            }
            continue;
        }

        const bool inTag = item->mType == XMLItem::kStart || item->mType == XMLItem::kEnd;
        if (ch == L'"')
        {
            st.inQuotes = !st.inQuotes;
            if (!st.inQuotes)
                st.quoteClosed = true;
            if (!inTag)
                StoreOrdinary(item, ch);
            continue;
        }
        if (st.inQuotes)
        {
            StoreOrdinary(item, ch);
            continue;
        }
        if (ch == L'<')
        {
            if (item->mType == XMLItem::kText)
            {
                --mCharPos; // the '<' opens the next item
                DecodeInPlace(item->mValue);
                return true;
            }
            if (inTag)
            {
                Fail(L"Unexpected '<'");
                return false;
            }
            item->mType = XMLItem::kStart;
            continue;
        }
        if (ch == L'>')
        {
            if (item->mType == XMLItem::kStart)
            {
                st.quoteClosed = false;
                bool empty = false;
                if (st.inAttributes && IsSlash(mAttributeName) && !st.inAttributeValue)
                    empty = true;
                else if (st.inAttributes && (!mAttributeName.empty() || st.inAttributeValue))
                {
                    DecodePendingAttribute();
                    // A value ending in a '/' written outside quotes ends the
                    // tag as empty, and the value is stored without it.
                    if (st.slashOutsideQuotes && !mAttributeValue.empty() && mAttributeValue.back() == L'/')
                    {
                        mAttributeValue.pop_back();
                        empty = true;
                    }
                    AddAttribute(item, mAttributeName, mAttributeValue, true);
                }
                else if (!st.inAttributes && st.slashOutsideQuotes && !item->mValue.empty() &&
                         item->mValue.back() == L'/')
                {
                    item->mValue.pop_back();
                    empty = true;
                }
                DecodeInPlace(item->mValue);
                if (empty && ReadsBackAsItself(item->mValue))
                {
                    // "<name/>" reads as "<name></name>": the next call returns the end.
                    mPendingEnd = true;
                    mPendingEndName.assign(item->mValue);
                }
                else if (empty)
                {
                    // A name that would read differently inside an end tag
                    // goes back into the input as one, so that it is read
                    // (and fails) exactly like a written one.
                    mScratch.assign(L"</");
                    mScratch += item->mValue;
                    mScratch.push_back(L'>');
                    Unread(mScratch.data(), mScratch.size());
                }
                OpenElement(item->mValue);
                return true;
            }
            if (item->mType == XMLItem::kEnd)
            {
                if (mOpenElement == nullptr)
                {
                    Fail(L"Unexpected End");
                    return false;
                }
                DecodeInPlace(item->mValue);
                if (item->mValue != mOpenElement->name)
                {
                    Fail(L"End '" + item->mValue + L"' Doesn't Match Start '" + mOpenElement->name + L"'");
                    return false;
                }
                CloseElement();
                return true;
            }
            Fail(L"Unexpected '>'");
            return false;
        }
        if (ch == L'/' && item->mType == XMLItem::kStart && item->mValue.empty())
        {
            item->mType = XMLItem::kEnd;
            continue;
        }
        if (ch == L'?' && item->mType == XMLItem::kStart && item->mValue.empty())
        {
            item->mType = XMLItem::kInstruction;
            continue;
        }
        if (IsSpace(c))
        {
            if (!item->mValue.empty())
                st.spacePending = true;
            if (item->mType == XMLItem::kStart && OpensComment(item->mValue))
                item->mType = XMLItem::kComment;
            continue;
        }
        if (c <= 0x20)
        {
            Fail(L"Illegal Character");
            return false;
        }
        StoreOrdinary(item, ch);
    }
}

bool XMLParser::SkipElement(XMLItem* item)
{
    const std::wstring name = item->mValue;
    XMLItem next;
    while (ReadNextElement(&next))
    {
        if (next.mType == XMLItem::kEnd && next.mValue == name)
            return true;
    }
    return false;
}

std::wstring XMLDecodeString(const std::wstring& text)
{
    std::wstring out = text;
    DecodeInPlace(out);
    return out;
}

std::wstring XMLEncodeString(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    bool afterSpace = false;
    for (const wchar_t c : text)
    {
        switch (c)
        {
        case L'\n':
            out += L"&cr;";
            break;
        case L'"':
            out += L"&quot;";
            break;
        case L'&':
            out += L"&amp;";
            break;
        case L'\'':
            out += L"&apos;";
            break;
        case L'<':
            out += L"&lt;";
            break;
        case L'>':
            out += L"&gt;";
            break;
        case L' ':
            out += afterSpace ? L"&nbsp;" : L" ";
            break;
        default:
            out.push_back(c);
            break;
        }
        afterSpace = c == L' ';
    }
    return out;
}

SimdForm XmlReaderSimdForm()
{
    return static_cast<SimdForm>(XmlForm().load(std::memory_order_relaxed));
}

void SetXmlReaderSimdForm(SimdForm form)
{
    XmlForm().store(static_cast<int>(std::min(form, ProcessorSimdForm())), std::memory_order_relaxed);
}

} // namespace Plox
