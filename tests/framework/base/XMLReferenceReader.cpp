// The XML reader as it was before it learnt to read whole runs: kept only
// here, as the reference the reader's items and errors are compared with.
#include "XMLReferenceReader.h"

#include "framework/base/PakInterface.h"
#include "framework/base/StringHelpers.h"

#include <algorithm>
#include <cwchar>

namespace PloxTest
{
using namespace Plox;
namespace
{

// Turns a byte stream or a string into XML items, one per ReadNextElement call. Bytes go from
// NextByte through the decoder for the chosen encoding to ReadChar, which serves mPending first,
// so pushed-back text is seen before further input. ReadNextElement runs a state machine over
// these characters and keeps the chain of open elements in mOpenElement between calls. OpenFile or
// SetStringSource must supply the input first, and both clear the state of the previous one.
// Entities are decoded only after an item's text has been cut out, so an escaped "<" cannot start
// a tag.
std::wstring XMLDecodeString(const std::wstring& text);

constexpr std::size_t kReadChunk = 64 * 1024;

bool IsSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool EndsWith(const std::wstring& text, const wchar_t* tail)
{
    const std::size_t n = std::wcslen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

} // namespace

ReferenceXmlReader::ReferenceXmlReader()
    : mFailed(false), mLineNumber(1), mFile(nullptr), mEncoding(kSingleByte), mEncodingFixed(false),
      mFirstChar(true), mByteSwap(false), mUtf8SignatureDropped(false), mLowerCaseAttributeNames(false),
      mBufferPos(0), mBufferEnd(0)
{
}

ReferenceXmlReader::~ReferenceXmlReader()
{
    CloseFile();
}

// Zeroing both buffer positions discards bytes read ahead, so the next input never starts with
// leftovers of this file. mPending is left to the callers.
void ReferenceXmlReader::CloseFile()
{
    if (mFile != nullptr)
        pak_fclose(mFile);
    mFile = nullptr;
    mBufferPos = mBufferEnd = 0;
}

// Also marks the encoding as settled. ResetState leaves that mark alone, so later files skip the
// detection in OpenFile.
void ReferenceXmlReader::SetEncoding(Encoding encoding)
{
    mEncoding = encoding;
    mEncodingFixed = true;
}

bool ReferenceXmlReader::OpenFile(const std::string& name, bool lowerCaseAttributeNames)
{
    CloseFile();
    // Characters still pushed back from the earlier input would otherwise be read before the new
    // file's first byte.
    mPending.clear();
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
        // The signature is only peeked at. ReadUtf16 needs it again to find the byte order, and
        // ReadUtf8 drops it itself.
        pak_fseek(mFile, position, SEEK_SET);
        if (got >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
            SetEncoding(kUtf8);
        else if (got >= 2 && ((head[0] == 0xFE && head[1] == 0xFF) || (head[0] == 0xFF && head[1] == 0xFE)))
            SetEncoding(kUtf16);
        else
            SetEncoding(kSingleByte);
    }
    mFileName = name;
    mLowerCaseAttributeNames = lowerCaseAttributeNames;
    ResetState();
    return true;
}

void ReferenceXmlReader::SetStringSource(const std::wstring& text)
{
    CloseFile();
    ResetState();
    // Stored back to front because ReadChar takes from the end. With the file closed, NextByte
    // reports the end once these characters are used up.
    mPending.assign(text.rbegin(), text.rend());
}

// Prepares for new input but keeps the encoding, mPending and the open file, which the callers set
// up themselves.
void ReferenceXmlReader::ResetState()
{
    mLineNumber = 1;
    mFailed = false;
    mErrorText.clear();
    mOpenElement.reset();
    mFirstChar = true;
    mByteSwap = false;
    mUtf8SignatureDropped = false;
}

// Only records the error, and a later call replaces an earlier text. The caller has to stop
// reading itself.
void ReferenceXmlReader::Fail(const std::wstring& text)
{
    mFailed = true;
    mErrorText = text;
}

// Gives 0 to 255, or kEnd. The buffer holds unsigned bytes, so 0xFF cannot be mistaken for the
// negative kEnd.
int ReferenceXmlReader::NextByte()
{
    if (mBufferPos == mBufferEnd)
    {
        if (mFile == nullptr)
            return kEnd;
        mBuffer.resize(kReadChunk);
        mBufferEnd = pak_fread(mBuffer.data(), 1, kReadChunk, mFile);
        mBufferPos = 0;
        if (mBufferEnd == 0)
            return kEnd;
    }
    return mBuffer[mBufferPos++];
}

int ReferenceXmlReader::ReadSingleByte()
{
    return NextByte();
}

// The lead byte gives the number of continuation bytes and the top bits, and each continuation
// byte adds six more. E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
int ReferenceXmlReader::ReadUtf8()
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
        // Rejects values written in more bytes than they need, judged by the lead and the first
        // continuation byte. E0 9F is refused because its value would fit two bytes, while E0 A0
        // 80 is U+0800 and passes.
        const bool overlong = (extra == 1 && (lead & 0x3E) == 0) ||
                              (extra == 2 && (lead & 0x1F) == 0 && (first & 0x20) == 0) ||
                              (extra == 3 && (lead & 0x0F) == 0 && (first & 0x30) == 0) ||
                              (extra == 4 && (lead & 0x07) == 0 && (first & 0x38) == 0);
        if (overlong || (value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF)
            return kError;
        // The first U+FEFF is swallowed and the loop decodes the next character in its place.
        // Later ones are returned as characters.
        if (value == 0xFEFF && !mUtf8SignatureDropped)
        {
            mUtf8SignatureDropped = true;
            continue;
        }
        // Wide characters hold whole code points; values past Unicode's range become U+FFFD.
        return value > 0x10FFFF ? 0xFFFD : static_cast<int>(value);
    }
}

int ReferenceXmlReader::ReadUtf16()
{
    // Joins two bytes, low byte first unless mByteSwap is set. A single byte left over at the end
    // counts as the end.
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
        // Only the first unit of an input is tested for a byte order mark. A file starting FE FF
        // reads as 0xFFFE in the default order, which turns swapping on for the units that follow.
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
        // Each half carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
    return c;
}

int ReferenceXmlReader::ReadChar()
{
    // Pending characters are already decoded, so they bypass the encoding switch.
    if (!mPending.empty())
    {
        const int c = static_cast<int>(mPending.back());
        mPending.pop_back();
        return c;
    }
    switch (mEncoding)
    {
    case kUtf8:
        return ReadUtf8();
    case kUtf16:
        return ReadUtf16();
    default:
        return ReadSingleByte();
    }
}

// Puts text in front of whatever is still pending. It is appended reversed, so its first character
// sits at the back and is read next.
void ReferenceXmlReader::PushBack(const std::wstring& text)
{
    mPending.insert(mPending.end(), text.rbegin(), text.rend());
}

// The item's type is the main state. It starts as kNone, becomes kText at the first ordinary
// character or kStart at "<", and a start may still turn into an end, an instruction or a comment.
// On false the item may be half filled and must not be used.
bool ReferenceXmlReader::ReadNextElement(ReferenceXmlItem* item)
{
    struct ReadState
    {
        bool inQuotes = false;
        // Tells a quoted empty value from one that has not begun, since both leave attributeValue
        // empty.
        bool quoteClosed = false;
        bool spacePending = false;
        bool inAttributes = false;
        bool inAttributeValue = false;
        // The last character stored in the tag was a "/" written outside quotes.
        bool slashOutsideQuotes = false;
        std::wstring attributeName;
        std::wstring attributeValue;
    };

    auto resetItem = [&]
    {
        item->mType = XMLItem::kNone;
        // Taken before this item changes the chain: a start tag sees its parent here, an end tag
        // the element it closes.
        item->mOpenElement = mOpenElement;
        item->mValue.clear();
        item->mInstruction.clear();
        item->mAttributes.clear();
        item->mAttributeOrder.clear();
    };
    auto addAttribute = [&](const std::wstring& name, const std::wstring& value, bool listInOrder)
    {
        const std::wstring key = mLowerCaseAttributeNames ? WideStringToLower(name) : name;
        // A repeated name overwrites the earlier value, but is listed in mAttributeOrder again.
        item->mAttributes[key] = value;
        if (listInOrder && key != L"/")
            item->mAttributeOrder.push_back(key);
    };

    resetItem();
    ReadState st;

    auto storePendingAttribute = [&]
    {
        if (!st.attributeName.empty() || st.inAttributeValue)
            addAttribute(XMLDecodeString(st.attributeName), XMLDecodeString(st.attributeValue), true);
        st.attributeName.clear();
        st.attributeValue.clear();
        st.inAttributeValue = false;
    };

    auto storeOrdinary = [&](wchar_t c)
    {
        if (item->mType == XMLItem::kNone)
            item->mType = XMLItem::kText;
        if (item->mType == XMLItem::kEnd || item->mType == XMLItem::kText)
        {
            // The space is written only when another character follows, so a run of whitespace
            // shrinks to one and trailing whitespace vanishes: "a  b " becomes "a b".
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
                // Whitespace ends an attribute only if it is finished. In a = "x" the "=" after
                // the space still belongs to a, and the x follows an empty, unclosed value, so
                // neither stores it early. In a="" b the closed quote lets the empty value
                // through.
                const bool complete =
                    st.inAttributeValue ? (!st.attributeValue.empty() || st.quoteClosed) : c != L'=';
                if (complete)
                    storePendingAttribute();
            }
            st.spacePending = false;
        }
        st.slashOutsideQuotes = c == L'/' && !st.inQuotes;
        if (st.inAttributes)
        {
            if (c == L'=' && !st.inAttributeValue)
            {
                st.inAttributeValue = true;
                // Forgets the previous attribute's quotes. Without this, in a="1" b= "2" the space
                // after "=" would store b as empty, and the 2 would start a new name.
                st.quoteClosed = false;
            }
            else if (st.inAttributeValue)
                st.attributeValue.push_back(c);
            else
                st.attributeName.push_back(c);
        }
        else
            item->mValue.push_back(c);
    };

    for (;;)
    {
        const int c = ReadChar();
        if (c < 0)
        {
            if (c == kError)
            {
                Fail(L"Illegal Character");
                // Replaces the text set just above, so a bad character is reported as illegal only
                // between items.
                if (item->mType != XMLItem::kNone)
                    Fail(L"Unexpected End of File");
            }
            else if (item->mType != XMLItem::kNone)
                Fail(L"Unexpected End of File");
            // Without an error this is the normal end: whitespace after the last tag leaves the
            // type at kNone.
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
                st = ReadState();
            }
            continue;
        }
        if (item->mType == XMLItem::kInstruction)
        {
            // The first whitespace switches from the name to the body and is kept there: <?xml
            // version="1.0"?> gives "xml" and " version="1.0"" with its leading space.
            std::wstring& target =
                (item->mInstruction.empty() && !IsSpace(c)) ? item->mValue : item->mInstruction;
            target.push_back(ch);
            if (ch == L'>' && EndsWith(target, L"?>"))
            {
                target.resize(target.size() - 2);
                item->mValue = XMLDecodeString(item->mValue);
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
            // Inside a tag quotes are only delimiters and are dropped, while in text they are
            // kept.
            if (!inTag)
                storeOrdinary(ch);
            continue;
        }
        // Between quotes "<", ">" and whitespace are plain data, in text as well as in tags.
        if (st.inQuotes)
        {
            storeOrdinary(ch);
            continue;
        }
        if (ch == L'<')
        {
            if (item->mType == XMLItem::kText)
            {
                // The "<" ends the text but belongs to the next item, so it is handed back for the
                // next call.
                PushBack(L"<");
                item->mValue = XMLDecodeString(item->mValue);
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
                if (st.inAttributes && st.attributeName == L"/" && !st.inAttributeValue)
                    empty = true;
                else if (st.inAttributes && (!st.attributeName.empty() || st.inAttributeValue))
                {
                    const std::wstring name = XMLDecodeString(st.attributeName);
                    std::wstring value = XMLDecodeString(st.attributeValue);
                    addAttribute(name, value, true);
                    // In <a b="1"/> the slash lands in the value as "1/". It is removed and the
                    // value stored again, without listing the name twice. In <a b="1/"> the slash
                    // was quoted and stays.
                    if (st.slashOutsideQuotes && !value.empty() && value.back() == L'/')
                    {
                        value.pop_back();
                        addAttribute(name, value, false);
                        empty = true;
                    }
                }
                else if (!st.inAttributes && st.slashOutsideQuotes && !item->mValue.empty() &&
                         item->mValue.back() == L'/')
                {
                    item->mValue.pop_back();
                    empty = true;
                }
                item->mValue = XMLDecodeString(item->mValue);
                // An empty element is reported as a start followed by an end: the next call reads
                // this made-up end tag and closes the element opened below.
                if (empty)
                    PushBack(L"</" + item->mValue + L">");
                mOpenElement = std::make_shared<const XMLOpenElement>(item->mValue, mOpenElement);
                return true;
            }
            if (item->mType == XMLItem::kEnd)
            {
                if (mOpenElement == nullptr)
                {
                    Fail(L"Unexpected End");
                    return false;
                }
                item->mValue = XMLDecodeString(item->mValue);
                if (item->mValue != mOpenElement->name)
                {
                    Fail(L"End '" + item->mValue + L"' Doesn't Match Start '" + mOpenElement->name + L"'");
                    return false;
                }
                mOpenElement = mOpenElement->parent;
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
            // Leading whitespace is ignored, because nothing has been stored yet.
            if (!item->mValue.empty())
                st.spacePending = true;
            if (item->mType == XMLItem::kStart && item->mValue == L"!--")
                item->mType = XMLItem::kComment;
            continue;
        }
        // Whitespace was handled above, so what is left here are control characters, which are
        // accepted only inside quotes, comments and instructions.
        if (c <= 0x20)
        {
            Fail(L"Illegal Character");
            return false;
        }
        storeOrdinary(ch);
    }
}

// Reads into a separate item, so the caller's start item is unchanged. An empty element ends at
// once on its pushed-back end tag. False means the input ended or failed first.
bool ReferenceXmlReader::SkipElement(ReferenceXmlItem* item)
{
    const std::wstring name = item->mValue;
    ReferenceXmlItem next;
    while (ReadNextElement(&next))
    {
        if (next.mType == XMLItem::kEnd && next.mValue == name)
            return true;
    }
    return false;
}

namespace
{
// Works in one pass and never rescans its output, so "&amp;lt;" becomes "&lt;" and not "<". An "&"
// with no ";" after it is copied unchanged.
std::wstring XMLDecodeString(const std::wstring& text)
{
    if (text.find(L'&') == std::wstring::npos)
        return text;
    std::wstring out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size())
    {
        const wchar_t c = text[i];
        const std::size_t semicolon = c == L'&' ? text.find(L';', i + 1) : std::wstring::npos;
        if (semicolon == std::wstring::npos)
        {
            out.push_back(c);
            ++i;
            continue;
        }
        const std::wstring name = text.substr(i + 1, semicolon - i - 1);
        if (name == L"lt")
            out.push_back(L'<');
        else if (name == L"amp")
            out.push_back(L'&');
        else if (name == L"gt")
            out.push_back(L'>');
        else if (name == L"quot")
            out.push_back(L'"');
        else if (name == L"apos")
            out.push_back(L'\'');
        else if (name == L"nbsp")
            out.push_back(L' ');
        else if (name == L"cr")
            out.push_back(L'\n');
        else
            out.push_back(L'&');
        i = semicolon + 1;
    }
    return out;
}
} // namespace

} // namespace PloxTest
