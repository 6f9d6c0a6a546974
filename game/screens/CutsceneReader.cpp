/*
 * Turns cutscene XML, from a file or a string, into a CutsceneDefinition whose scene nodes are
 * already built. ReadFile and ReadText empty the output, set up the parser and hand it to Read,
 * which runs one recursive pass pulling items in file order. A fault met in that pass is thrown
 * and ends in Read's catch blocks, so the caller gets a whole definition and true, or an empty one
 * and false. Order in the file counts: a default frame time holds only for what follows it, and
 * the pixels of the texts add up over the whole file.
 */
#include "game/screens/CutsceneReader.h"

#include "framework/base/Log.h"
#include "framework/base/NumberParsing.h"
#include "framework/base/PloxMatrix3.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/Utf8Encode.h"
#include "framework/base/XMLItem.h"
#include "framework/base/XMLParser.h"
#include "framework/scene/SceneServices.h"
#include "framework/scene/ShownTextIds.h"
#include "framework/scene/TImageExRenderable.h"
#include "framework/scene/TRenderableString.h"
#include "framework/scene/TTransform.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <stdexcept>

namespace
{

// A file error with its text, logged as "Błąd parsowania xml '<text>'".
class ReadError : public std::runtime_error
{
public:
    explicit ReadError(const std::string& text) : std::runtime_error(text) {}
};

// A number that does not convert.
class NumberError : public std::exception
{
};

// The input ended (or the XML reader failed) before the root element closed.
class EarlyEnd : public std::exception
{
};

// Formats into a 1024-byte buffer and throws it.
[[noreturn]] __attribute__((format(printf, 1, 2))) void ThrowReadError(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    // A longer text is cut to 1023 characters and its terminator. The exception keeps its own
    // copy, so the local buffer may go away.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    throw ReadError(text);
}

std::string Utf8(const std::wstring& text)
{
    return Plox::EncodeUTF8(text);
}

[[noreturn]] void ThrowUnexpected(const Plox::XMLItem& item)
{
    ThrowReadError("Nieoczekiwana sekcja '%s'", Utf8(item.mValue).c_str());
}

// The pointer leads into the item's own attributes, so it is good only while that item stays
// unchanged. Null means absent; an empty attribute gives a pointer to an empty text.
const std::wstring* FindAttribute(const Plox::XMLItem& item, const wchar_t* name)
{
    const auto found = item.mAttributes.find(name);
    return found != item.mAttributes.end() ? &found->second : nullptr;
}

// The value as plain ASCII for the number conversions; anything else cannot be a number.
std::string AsciiNumber(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (const wchar_t c : text)
    {
        // Zero and negative values are refused along with those above 0x7F, so the cast to char
        // below loses nothing.
        if (c <= 0 || c > 0x7F)
            throw NumberError();
        out.push_back(static_cast<char>(c));
    }
    return out;
}

// The whole text as a number of type T, or a number error. Floating values must be finite.
template <class T> T ToNumber(const std::wstring& text)
{
    const std::string ascii = AsciiNumber(text);
    const char* begin = ascii.data();
    const char* end = begin + ascii.size();
    T value{};
    // from_chars ignores the locale and takes neither a leading blank nor a plus sign. Read as an
    // int, "1.5" stops at the dot, so stop differs from end and the text is rejected.
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || ascii.empty())
        throw NumberError();
    if constexpr (std::is_floating_point_v<T>)
    {
        // The conversion itself accepts "inf" and "nan", which would otherwise spread through
        // times and positions.
        if (!std::isfinite(value))
            throw NumberError();
    }
    return value;
}

// An absent attribute leaves `out` as the caller set it, which is how defaults work throughout the
// reader. A malformed value throws before `out` is touched; the result only tells whether the
// attribute was there.
template <class T> bool ReadNumber(const Plox::XMLItem& item, const wchar_t* name, T& out)
{
    const std::wstring* value = FindAttribute(item, name);
    if (value == nullptr)
        return false;
    out = ToNumber<T>(*value);
    return true;
}

// "true" / "false" or the number "0" / "1".
void ReadFlag(const Plox::XMLItem& item, const wchar_t* name, bool& out)
{
    const std::wstring* value = FindAttribute(item, name);
    if (value == nullptr)
        return;
    // The match is exact: "True" or an empty value is a number error, while an absent attribute
    // has already returned with the default kept.
    if (*value == L"true" || *value == L"1")
        out = true;
    else if (*value == L"false" || *value == L"0")
        out = false;
    else
        throw NumberError();
}

// Absent leaves `out` alone, so when two names are read into the same text one after the other,
// the last one present wins.
void ReadText(const Plox::XMLItem& item, const wchar_t* name, std::wstring& out)
{
    if (const std::wstring* value = FindAttribute(item, name))
        out = *value;
}

bool StartsWithHexPrefix(const std::wstring& text)
{
    // The size is tested first, so a shorter text is never indexed past its end. The x must be
    // lower case.
    return text.size() >= 2 && text[0] == L'0' && text[1] == L'x';
}

// A picture's colour: "0x" and hexadecimal digits, else a decimal integer whose value out of
// the 32-bit range counts as 0xFFFFFFFF.
std::uint32_t PictureColour(const std::wstring& text)
{
    if (StartsWithHexPrefix(text))
    {
        int value = 0;
        Plox::ParseWideHexPrefixed(text, value);
        return static_cast<std::uint32_t>(value);
    }
    // wcstoull sets errno only on failure, so an old ERANGE has to be cleared first. "4294967296"
    // fits the 64-bit result but not 32 bits and gives 0xFFFFFFFF; "-1" wraps to a huge value and
    // gives the same.
    errno = 0;
    const unsigned long long value = std::wcstoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE || value > 0xFFFFFFFFull)
        return 0xFFFFFFFFu;
    return static_cast<std::uint32_t>(value);
}

// Only these three spellings of each side are known; any other value, a mistyped one included,
// means centred.
int Justification(const std::wstring& text)
{
    if (text == L"LEFT" || text == L"left" || text == L"Left")
        return Plox::TRenderableString::kLeft;
    if (text == L"RIGHT" || text == L"right" || text == L"Right")
        return Plox::TRenderableString::kRight;
    return Plox::TRenderableString::kCentred;
}

bool IsPicture(const std::wstring& name)
{
    return name == L"image" || name == L"Image" || name == L"ImageEx";
}

bool IsSound(const std::wstring& name)
{
    return name == L"sound" || name == L"Sound";
}

// Decides what ReadChildren passes on to ReadFrameElement, whose last branch takes whatever is
// left as a sound. A name added here needs its own branch there.
bool IsFrameElement(const std::wstring& name)
{
    return name == L"clip" || name == L"text" || name == L"focus" || IsPicture(name) || IsSound(name);
}

// ReadMotion's last branch takes whatever is neither move nor zoom as a rotation, so a new name
// here needs a branch there too.
bool IsMotion(const std::wstring& name)
{
    return name == L"move" || name == L"zoom" || name == L"rotate";
}

// Holds the state of one pass: the default time and the running pixel total. A second file needs a
// new object, or it would start with the first one's values.
class CutsceneParser
{
public:
    explicit CutsceneParser(Plox::XMLParser& parser) : mParser(parser) {}

    // Each section reader consumes its own end tag, so an end seen in this loop is taken as the
    // root's and finishes the read. Leaving the loop any other way means the input ran out, and
    // that throws.
    void Read(CutsceneDefinition& out)
    {
        const Plox::XMLItem root = ReadRoot();
        ReadText(root, L"name", out.msTitle);
        Plox::XMLItem item;
        while (Next(item))
        {
            if (item.mType == Plox::XMLItem::kEnd)
                return;
            if (item.mType != Plox::XMLItem::kStart)
                continue;
            if (item.mValue == L"defaults")
            {
                // Set back to 5 first, so a second defaults section without frameTime does not
                // inherit the earlier one. After frameTime="3", a frame or clip without a time
                // lasts 3 seconds; parts already read keep theirs.
                mfDefaultTime = 5.0f;
                ReadNumber(item, L"frameTime", mfDefaultTime);
                out.mDefaults = CutsceneFrame();
                out.mDefaults.mfTime = mfDefaultTime;
                ReadChildren(item, &out.mDefaults, nullptr, 0);
            }
            else if (item.mValue == L"frame")
            {
                CutsceneFrame part;
                part.mfTime = mfDefaultTime;
                ReadNumber(item, L"time", part.mfTime);
                // A part has no transform of its own, hence the null motion target: a "move"
                // directly inside a "frame" is an unexpected section.
                ReadChildren(item, &part, nullptr, 0);
                out.mParts.push_back(std::move(part));
            }
            else if (item.mValue == L"skipRanges")
                ReadSkipRanges(out);
            else
                ThrowUnexpected(item);
        }
        throw EarlyEnd();
    }

private:
    // False both at the end of the input and after a parser failure. The EarlyEnd handler in Read
    // tells the two apart by asking Failed() again.
    bool Next(Plox::XMLItem& item) { return !mParser.Failed() && mParser.ReadNextElement(&item); }

    // For use inside an open element, where running out of input can only be an error.
    void NextOrEnd(Plox::XMLItem& item)
    {
        if (!Next(item))
            throw EarlyEnd();
    }

    // The next start element inside the element being read, skipping text; false at its end.
    bool NextChild(Plox::XMLItem& item)
    {
        // The first end tag seen is taken as that of the current element, so a caller must consume
        // each child whole, its end included, before asking for the next.
        for (;;)
        {
            NextOrEnd(item);
            if (item.mType == Plox::XMLItem::kEnd)
                return false;
            if (item.mType == Plox::XMLItem::kStart)
                return true;
        }
    }

    Plox::XMLItem ReadRoot()
    {
        Plox::XMLItem item;
        while (Next(item))
        {
            switch (item.mType)
            {
            // The XML declaration and comments may stand before the root. The continue goes on
            // with the while loop, and other items that are not a start are refused below.
            case Plox::XMLItem::kInstruction:
            case Plox::XMLItem::kComment:
                continue;
            case Plox::XMLItem::kStart:
                if (item.mValue != L"cutscene")
                    ThrowReadError("Oczekiwałem sekcji 'cutscene' a dostałem '%s'",
                                   Utf8(item.mValue).c_str());
                return item;
            default:
                ThrowUnexpected(item);
            }
        }
        throw EarlyEnd();
    }

    void ReadSkipRanges(CutsceneDefinition& out)
    {
        Plox::XMLItem item;
        while (NextChild(item))
        {
            if (item.mValue != L"skipRange")
                ThrowUnexpected(item);
            float begin = 0.0f;
            float end = 0.0f;
            // Both bounds are required, so here the result of ReadNumber matters: without the test
            // a missing bound would quietly count as 0.
            if (!ReadNumber(item, L"begTime", begin))
                ThrowReadError("Brak parametru begTime");
            if (!ReadNumber(item, L"endTime", end))
                ThrowReadError("Brak parametru endTime");
            out.mSkipRanges.emplace_back(begin, end);
            // Consumes the end of this skipRange. Left unread, it would look to NextChild like the
            // end of the whole skipRanges section.
            SkipToEnd(0);
        }
    }

    // Skips what stands inside the element just started, up to its end.
    void SkipToEnd(int depth)
    {
        Plox::XMLItem item;
        for (;;)
        {
            // Depth counts the elements opened inside. One nested element raises it to 1 and its
            // end brings it back to 0; the next end, met at 0, is the element's own.
            NextOrEnd(item);
            if (item.mType == Plox::XMLItem::kEnd)
            {
                if (depth == 0)
                    return;
                --depth;
            }
            else if (item.mType == Plox::XMLItem::kStart)
                ++depth;
        }
    }

    // The children of a section or frame element: frame elements go into `list` (when it takes
    // them), motion elements move `target` (when it takes them); anything else is an error.
    void ReadChildren(const Plox::XMLItem& parent, CutsceneFrame* list, CutsceneFrameBase* target, int depth)
    {
        // Each nested clip is one more level of recursion, so the limit also bounds the stack a
        // file can use. Sections start at 0 and only clips add to the depth.
        if (depth > CutsceneReader::kMaxClipDepth)
            ThrowReadError("Clips nest deeper than %d levels at '%s'", CutsceneReader::kMaxClipDepth,
                           Utf8(parent.mValue).c_str());
        Plox::XMLItem item;
        while (NextChild(item))
        {
            // A clip passes itself as both list and target and so takes frames and motions. Parts
            // pass only a list; texts, pictures, focus marks and sounds pass only a target, so a
            // frame inside one of them is an error.
            if (target != nullptr && IsMotion(item.mValue))
                ReadMotion(item, *target);
            else if (list != nullptr && IsFrameElement(item.mValue))
                ReadFrameElement(item, *list, depth);
            else
                ThrowUnexpected(item);
        }
    }

    // Each branch reads the attributes, then the children, and appends the finished frame last, so
    // the list never holds one that is half read. ReadChildren reads into an item of its own,
    // which keeps this one and its name intact.
    void ReadFrameElement(const Plox::XMLItem& item, CutsceneFrame& list, int depth)
    {
        const std::wstring& name = item.mValue;
        if (name == L"clip")
        {
            const boost::shared_ptr<CutsceneClip> clip(new CutsceneClip);
            // A clip inherits an mfTime from each of its two bases, so the name must be qualified.
            // This is the frame's time, which ReadCommon replaces when the file gives one; the
            // CutsceneFrame one keeps its 5 seconds.
            clip->CutsceneFrameBase::mfTime = mfDefaultTime;
            ReadCommon(item, *clip, false);
            ReadChildren(item, clip.get(), clip.get(), depth + 1);
            list.mFrames.push_back(clip);
        }
        else if (name == L"text")
        {
            const boost::shared_ptr<CutsceneFrameText> text(new CutsceneFrameText);
            ReadCommon(item, *text, false);
            ReadTextAttributes(item, *text);
            ReadChildren(item, nullptr, text.get(), depth);
            // Both lists share one object, so a change made through one shows in the other.
            list.mTexts.push_back(text);
            list.mFrames.push_back(text);
        }
        else if (name == L"focus")
        {
            // A focus mark does not go through ReadCommon, so its mTransform stays null, and code
            // that walks mFrames has to expect that.
            const boost::shared_ptr<CutsceneFrameImage> focus(new CutsceneFrameImage);
            ReadFocus(item, *focus);
            ReadChildren(item, nullptr, focus.get(), depth);
            list.mFrames.push_back(focus);
        }
        else if (IsPicture(name))
        {
            const boost::shared_ptr<CutsceneFrameImage> picture(new CutsceneFrameImage);
            // This has to come first: it creates the transform that ReadImageAttributes shifts for
            // the alignment.
            ReadCommon(item, *picture, true);
            ReadImageAttributes(item, *picture);
            ReadChildren(item, nullptr, picture.get(), depth);
            list.mFrames.push_back(picture);
        }
        else
        {
            const boost::shared_ptr<CutsceneFrameSound> sound(new CutsceneFrameSound);
            ReadCommon(item, *sound, false);
            ReadSoundAttributes(item, *sound);
            ReadChildren(item, nullptr, sound.get(), depth);
            list.mFrames.push_back(sound);
        }
    }

    // A motion element; the item after its start is taken as its end.
    void ReadMotion(const Plox::XMLItem& item, CutsceneFrameBase& frame)
    {
        // Absent attributes keep the struct's defaults: a move with only speedX="50" runs for 1
        // second, with no delay and no ramps.
        if (item.mValue == L"move")
        {
            CutsceneImageMove move;
            ReadNumber(item, L"speedX", move.mfSpeedX);
            ReadNumber(item, L"speedY", move.mfSpeedY);
            ReadNumber(item, L"delay", move.mfDelay);
            ReadNumber(item, L"time", move.mfTime);
            ReadNumber(item, L"accelTime", move.mfAccelTime);
            ReadNumber(item, L"slowdownTime", move.mfSlowdownTime);
            frame.mMoves.push_back(move);
        }
        else if (item.mValue == L"zoom")
        {
            CutsceneZoom zoom;
            ReadNumber(item, L"scale", zoom.mfScale);
            ReadNumber(item, L"delay", zoom.mfDelay);
            ReadNumber(item, L"time", zoom.mfTime);
            frame.mZooms.push_back(zoom);
        }
        else
        {
            CutsceneRotation rotation;
            ReadNumber(item, L"angle", rotation.mfAngle);
            ReadNumber(item, L"delay", rotation.mfDelay);
            ReadNumber(item, L"time", rotation.mfTime);
            frame.mRotations.push_back(rotation);
        }
        Plox::XMLItem end;
        // Left unread, the motion's end tag would reach NextChild and close the parent frame too
        // early.
        NextOrEnd(end);
    }

    // The common attributes, then the frame's transform.
    void ReadCommon(const Plox::XMLItem& item, CutsceneFrameBase& frame, bool picture)
    {
        ReadText(item, L"name", frame.msName);
        // Path is read second and so wins over name when both are given.
        ReadText(item, L"Path", frame.msName);
        // Pictures start from the middle of the 1024 x 768 screen, other frames from their
        // parent's origin.
        frame.mfX = picture ? 512.0f : 0.0f;
        frame.mfY = picture ? 384.0f : 0.0f;
        ReadNumber(item, L"positionX", frame.mfX);
        // The later reading wins: with positionX="10" and transx="20" the transform is placed at
        // 20.
        ReadNumber(item, L"transx", frame.mfX);
        ReadNumber(item, L"positionY", frame.mfY);
        ReadNumber(item, L"transy", frame.mfY);
        float scale = 1.0f;
        ReadNumber(item, L"scale", scale);
        // The common scale is the starting value for both axes and either can be replaced:
        // scale="2" with scaleX="1" gives 1 across and 2 down.
        float scaleX = scale;
        float scaleY = scale;
        ReadNumber(item, L"scaleX", scaleX);
        ReadNumber(item, L"scaleY", scaleY);
        float rotate = 0.0f;
        ReadNumber(item, L"rotate", rotate);
        int flipV = 0;
        int flipH = 0;
        ReadNumber(item, L"bFlipV", flipV);
        ReadNumber(item, L"bFlipH", flipH);
        ReadNumber(item, L"delay", frame.mfDelay);
        ReadNumber(item, L"time", frame.mfTime);
        ReadNumber(item, L"fadeOutTime", frame.mfFadeOutTime);
        ReadNumber(item, L"fadeInTime", frame.mfFadeInTime);
        ReadNumber(item, L"startAnimTime", frame.mfStartAnimTime);
        ReadNumber(item, L"stopAnimTime", frame.mfStopAnimTime);

        frame.mTransform.reset(new Plox::TTransform);
        Plox::TTransform& transform = *frame.mTransform;
        transform.SetTranslation(frame.mfX, frame.mfY);
        if (scaleX != 1.0f || scaleY != 1.0f)
            transform.SetScaleXY(scaleX, scaleY);
        // Only the number 1 flips; any other integer is accepted and ignored.
        if (flipV == 1 || flipH == 1)
        {
            Plox::PloxMatrix3 flip;
            // A horizontal flip negates x and a vertical one negates y, so bFlipH="1" alone gives
            // the scale (-1, 1). It is multiplied into the matrix the frame already has instead of
            // replacing it.
            Plox::PloxMatrix3::MakeScale(flip, flipH == 1 ? -1.0f : 1.0f, flipV == 1 ? -1.0f : 1.0f);
            transform.SetLocalMatrix(transform.GetLocalMatrix() * flip);
        }
        if (rotate != 0.0f)
            transform.RotateDegrees(rotate);
    }

    void ReadTextAttributes(const Plox::XMLItem& item, CutsceneFrameText& text)
    {
        // The position is read once more into the frame; the transform keeps the first reading.
        ReadNumber(item, L"positionX", text.mfX);
        ReadNumber(item, L"positionY", text.mfY);
        if (const std::wstring* value = FindAttribute(item, L"justification"))
            text.miJustification = Justification(*value);
        ReadNumber(item, L"wordWrap", text.miWrapWidth);
        // Refused before the width reaches the limit check and the text node. It is logged as a
        // number error, like a value that does not convert.
        if (text.miWrapWidth > CutsceneReader::kMaxWrapWidth)
            throw NumberError();
        // Only the exact word "true" switches it on. Any other value, "1" included, means off, and
        // none is an error, unlike in ReadFlag.
        if (const std::wstring* value = FindAttribute(item, L"darkBackground"))
            text.mbDarkBackground = *value == L"true";
        // A colour without the "0x" prefix is ignored, and the text stays white.
        if (const std::wstring* value = FindAttribute(item, L"color");
            value != nullptr && StartsWithHexPrefix(*value))
        {
            int packed = 0;
            Plox::ParseWideHexPrefixed(*value, packed);
            text.mColor = Plox::Color(packed);
        }
        std::wstring font = L"FONT_DEFAULT";
        ReadText(item, L"font", font);
        ReadNumber(item, L"delay", text.mfDelay);
        ReadNumber(item, L"time", text.mfTime);
        ReadNumber(item, L"fadingTime", text.mfFadingTime);
        // Replaces the fadeInTime and fadeOutTime that ReadCommon took from the file; without a
        // fadingTime both become 0.
        text.mfFadeInTime = text.mfFadingTime;
        text.mfFadeOutTime = text.mfFadingTime;
        std::wstring shown;
        ReadText(item, L"sText", shown);
        // "L#INTRO" looks up the id "INTRO". When nothing is found, or the entry is empty, the
        // text is shown as written, prefix included. A bare "L#" has no id and is not looked up.
        if (shown.size() > 2 && shown.compare(0, 2, L"L#") == 0)
        {
            std::wstring localized;
            if (LookupSceneText(Plox::WideToNarrow(shown.substr(2)), localized) && !localized.empty())
                shown = localized;
        }
        CheckShownText(shown);

        // Tested after the lookup, because the localized text is what gets laid out and may be far
        // longer than its id. An empty answer means it is within the limits.
        const std::string tooLarge = Plox::CheckTextLimits(shown, text.miWrapWidth);
        if (!tooLarge.empty())
            ThrowReadError("Tekst za duży: %s", tooLarge.c_str());

        SceneServices* services = GetSceneServices();
        text.mFont = services != nullptr ? services->FindFont(Plox::WideToNarrow(font)) : nullptr;
        // This is not a ReadError, so it reaches the last handler in Read, which logs an unknown
        // error and rejects the whole file.
        if (text.mFont == nullptr)
            throw std::runtime_error("unknown font");
        text.mText.reset(new Plox::TRenderableString(shown, text.mFont, false));
        text.mText->SetWidth(text.miWrapWidth, false);
        text.mText->SetJustificationAndRebuild(text.miJustification, false);
        text.mText->SetOwnColor(text.mColor);
        // The picture's size is known before it is made (one too large for a single text is not
        // made at all): the file's texts stay within their bound together before any picture
        // beyond it is rendered.
        const int width = std::max(text.mText->GetWidth(), 0);
        const int height = std::max(text.mText->GetHeight(), 0);
        // A text that does not fit gets no picture and so adds nothing. One factor is widened
        // before the product: 50000 x 50000 would overflow a 32-bit int.
        if (Plox::TextPictureFits(width, height))
            mTextPixels += static_cast<long long>(width) * height;
        // The total covers all texts so far, those in clips and in the defaults section included.
        // Reaching the limit exactly still passes.
        if (mTextPixels > CutsceneReader::kMaxTextPixels)
            ThrowReadError("Teksty przerywnika zajmują ponad %lld pikseli - odrzucam plik",
                           CutsceneReader::kMaxTextPixels);
        text.mText->Rebuild();
        // The text image is centred on the frame's position whatever the justification, which
        // only places the lines inside the image.
        text.mText->SetOffset(0, 0);
    }

    void ReadImageAttributes(const Plox::XMLItem& item, CutsceneFrameImage& picture)
    {
        ReadText(item, L"name", picture.msName);
        ReadText(item, L"Path", picture.msName);
        const std::wstring* colour = FindAttribute(item, L"color");
        int filtering = 0;
        // Presence is kept apart from the value, so that a picture without Filtering keeps the
        // node's own smoothing setting.
        const bool hasFiltering = ReadNumber(item, L"Filtering", filtering);
        std::wstring align;
        std::wstring valign;
        ReadText(item, L"align", align);
        ReadText(item, L"valign", valign);
        bool additive = false;
        if (const std::wstring* value = FindAttribute(item, L"additive"))
        {
            // Stricter than ReadFlag: "true" is a number error here.
            if (*value == L"1")
                additive = true;
            else if (*value != L"0")
                throw NumberError();
        }

        // Whatever the lookup or the node throws becomes a ReadError, so the log names the picture
        // instead of reporting an unknown error.
        try
        {
            SceneServices* services = GetSceneServices();
            Plox::Image* image =
                services != nullptr ? services->FindImage(Plox::WideToNarrow(picture.msName)) : nullptr;
            picture.mImage.reset(new Plox::TImageExRenderable(image));
        }
        catch (const std::exception&)
        {
            ThrowReadError("Nie można wczytać obrazka '%s'", Utf8(picture.msName).c_str());
        }
        Plox::TImageExRenderable& node = *picture.mImage;
        if (colour != nullptr)
        {
            node.SetTintColor(Plox::Color(static_cast<int>(PictureColour(*colour))));
            node.mUseTint = true;
        }
        if (hasFiltering)
            node.mSmooth = filtering == 1;
        if (additive)
            node.SetDrawMode(1);
        // The shift is in the parent's coordinates, after the frame's own scale and rotation.
        const float halfWidth = node.GetImage() != nullptr ? node.GetCelWidth() * 0.5f : 0.0f;
        // Without an image both halves are 0, and the alignment leaves the frame where it stands.
        const float halfHeight = node.GetImage() != nullptr ? node.GetCelHeight() * 0.5f : 0.0f;
        // A picture 200 wide at positionX 100 moves to x 200 with align="left" and to 0 with
        // "right". Other words, and an absent attribute, shift nothing.
        if (align == L"left")
            picture.mTransform->Translate(halfWidth, 0.0f);
        else if (align == L"right")
            picture.mTransform->Translate(-halfWidth, 0.0f);
        if (valign == L"top")
            picture.mTransform->Translate(0.0f, halfHeight);
        else if (valign == L"bottom")
            picture.mTransform->Translate(0.0f, -halfHeight);
    }

    void ReadFocus(const Plox::XMLItem& item, CutsceneFrameImage& focus)
    {
        focus.mbFocus = true;
        focus.mfX = 512.0f;
        focus.mfY = 384.0f;
        ReadNumber(item, L"positionX", focus.mfX);
        ReadNumber(item, L"positionY", focus.mfY);
        ReadNumber(item, L"delay", focus.mfDelay);
        ReadNumber(item, L"time", focus.mfTime);
        unsigned alpha = 192;
        ReadNumber(item, L"alpha", alpha);
        // A negative alpha has already failed as an unsigned number. Of a larger one only the low
        // 8 bits stay: 300 becomes 44.
        focus.mAlpha = static_cast<unsigned char>(alpha & 0xFFu);
        ReadNumber(item, L"fadeInTime", focus.mfFadeInTime);
    }

    void ReadSoundAttributes(const Plox::XMLItem& item, CutsceneFrameSound& sound)
    {
        std::wstring id;
        ReadText(item, L"id", id);
        // A missing id is no error here; the sound is kept with an empty one.
        sound.msSoundId = Plox::WideToNarrow(id);
        ReadFlag(item, L"looping", sound.mbLooping);
        ReadFlag(item, L"fadeout", sound.mbFadeOut);
        ReadNumber(item, L"balance", sound.miBalance);
        ReadNumber(item, L"volume", sound.mdVolume);
    }

    // Only a reference, so the parser must outlive this object; Read keeps to that by using a
    // temporary.
    Plox::XMLParser& mParser;
    // Holds until a defaults section sets another.
    float mfDefaultTime = 5.0f;
    // The pixels of the text pictures read so far.
    long long mTextPixels = 0;
};

} // namespace

bool CutsceneReader::ReadFile(const std::string& path, CutsceneDefinition& out)
{
    // Emptied before the file is opened, so that a failed open does not leave the previous
    // cutscene in place.
    out = CutsceneDefinition();
    Plox::XMLParser parser;
    // Cutscene files are UTF-8, with or without a signature.
    parser.SetUnsignedFilesUtf8(true);
    if (!parser.OpenFile(path, false))
    {
        WriteLog("Błąd parsowania xml '%s'", ("Nie mozna otworzyc pliku '" + path + "'").c_str());
        return false;
    }
    return Read(parser, out);
}

bool CutsceneReader::ReadText(const std::wstring& text, CutsceneDefinition& out)
{
    out = CutsceneDefinition();
    Plox::XMLParser parser;
    parser.SetStringSource(text);
    return Read(parser, out);
}

bool CutsceneReader::Read(Plox::XMLParser& parser, CutsceneDefinition& out)
{
    // The parse fills a local definition, handed over only when complete. After a failure `out`
    // still holds what it had on entry, which is nothing when ReadFile or ReadText made the call.
    CutsceneDefinition read;
    try
    {
        CutsceneParser(parser).Read(read);
        out = std::move(read);
        return true;
    }
    catch (const ReadError& error)
    {
        WriteLog("Błąd parsowania xml '%s'", error.what());
    }
    catch (const NumberError&)
    {
        // NumberError carries no text, so the line cannot say which attribute was wrong.
        WriteLog("Błąd parsowania wartości liczbowej");
    }
    catch (const EarlyEnd&)
    {
        // A file cut short before its root closed fails without a line of its own, unless the
        // XML reader itself found a fault: that is worth a line.
        if (parser.Failed())
            WriteLog("Błąd parsowania xml '%s (line %d)'", Utf8(parser.GetErrorText()).c_str(),
                     parser.GetLineNumber());
    }
    catch (...)
    {
        // Takes the rest, the unknown font included, so that whatever the parse throws reaches the
        // caller only as false.
        WriteLog("Nieznany błąd parsowania xml");
    }
    return false;
}
