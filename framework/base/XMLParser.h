#pragma once

#include "framework/base/SimdForm.h"
#include "framework/base/XMLItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct PakFile;

namespace Plox
{

// The vector form of the reader's scanners and its decoding: four characters a step at plain and
// SSE2 (baseline x86-64), eight at AVX2, and at AVX-512 the two-byte UTF-8 forms decoded sixteen
// bytes a step too. By default the form PLOX_SIMD chooses (SimdForm.h).
SimdForm XmlReaderSimdForm();
// Chooses the form (tests compare them); a form the processor lacks falls back to its widest.
void SetXmlReaderSimdForm(SimdForm form);

// The framework's pull reader for the game's XML files. It reads through the
// file layer, decodes UTF-8, UTF-16 (either byte order) or 8-bit text, and
// returns one item per call: a start element with its attributes, an end
// element, a run of text or a processing instruction. No document types,
// CDATA, namespaces or numeric character references.
class XMLParser
{
public:
    XMLParser();
    virtual ~XMLParser();
    XMLParser(const XMLParser&) = delete;
    XMLParser& operator=(const XMLParser&) = delete;

    // Opens a file through the file layer; on failure the error text is
    // "Unable to open file " and the name. The encoding is taken from the
    // first file a parser opens.
    bool OpenFile(const std::string& name, bool lowerCaseAttributeNames);
    // Makes a string the whole input.
    void SetStringSource(const std::wstring& text);
    // A file without a signature is read one byte per character. With this set,
    // the items of such a file are decoded as UTF-8 text (names, values and
    // text, as NarrowToWide decodes: a byte that starts no well-formed character
    // stays the character of its value). Signed files and strings are unchanged.
    void SetUnsignedFilesUtf8(bool utf8) { mUnsignedFilesUtf8 = utf8; }

    // The next item; false at the end of the input or on an error (see Failed).
    bool ReadNextElement(XMLItem* item);
    // Reads up to the end element named like the given start element (nesting is not counted).
    bool SkipElement(XMLItem* item);

    bool Failed() const { return mFailed; }
    std::wstring GetErrorText() const { return mErrorText; }
    int GetLineNumber() const { return mLineNumber; }
    std::string GetFileName() const { return mFileName; }

    void Fail(const std::wstring& text);
    void ResetState();

private:
    enum Encoding
    {
        kSingleByte = 0,
        kUtf8 = 1,
        kUtf16 = 2,
    };
    static constexpr int kEnd = -1;
    static constexpr int kError = -2;

    // What ReadNextElement keeps between characters of one item.
    struct ReadState
    {
        bool inQuotes = false;
        bool quoteClosed = false;
        bool spacePending = false;
        bool inAttributes = false;
        bool inAttributeValue = false;
        // The last character stored in the tag was a "/" written outside quotes.
        bool slashOutsideQuotes = false;
        // How many leading characters of the attribute's name and value are
        // known to hold no '&' (their entities need no decoding).
        std::size_t plainName = 0;
        std::size_t plainValue = 0;
    };

    void SetEncoding(Encoding encoding);
    void CloseFile();
    bool FillBytes();
    int NextByte();
    int ReadUtf8();
    int ReadUtf16();
    // Decodes the next stretch of the file into mChars; false at its end.
    bool Refill();
    void DecodeUtf8(std::size_t limit);
    int ReadChar();
    // Puts characters back in front of the next one to read.
    void Unread(const wchar_t* text, std::size_t length);
    void ResetReadState();
    bool ReadItem(XMLItem* item);
    // Stores an attribute; name's and value's characters are taken, and they are left with others.
    void AddAttribute(XMLItem* item, std::wstring& name, std::wstring& value, bool listInOrder);
    void StorePendingAttribute(XMLItem* item);
    // Replaces the entities in the attribute being collected (past its plain part).
    void DecodePendingAttribute();
    void StoreOrdinary(XMLItem* item, wchar_t c);
    // Takes a run of characters that need no decision one by one; false when
    // nothing was taken.
    bool TakeRun(XMLItem* item);
    // Takes the run of white space at hand outside quotes: it leaves one
    // separator at most (none before a name or text).
    void TakeSpaceRun(XMLItem* item);
    // Takes "</name>" at hand when it closes the innermost element and its
    // name reads back as itself: the item the characters one by one make.
    bool TakeEndTag(XMLItem* item);
    void OpenElement(const std::wstring& name);
    void CloseElement();
    // Takes a whole attribute written as name="value" after white space in a
    // start tag, when the characters at hand hold all of it; false otherwise.
    bool TakeQuotedAttribute(XMLItem* item);
    bool TakeOneQuotedAttribute(XMLItem* item);

    std::string mFileName;
    std::wstring mErrorText;
    bool mFailed;
    int mLineNumber;
    PakFile* mFile;
    // The innermost open element; the parser alone changes it.
    std::shared_ptr<XMLOpenElement> mOpenElement;
    // The element closed last, kept for the next one to open.
    std::shared_ptr<XMLOpenElement> mClosedElement;
    Encoding mEncoding;
    bool mEncodingFixed;
    bool mFirstChar;
    bool mByteSwap;
    bool mUtf8SignatureDropped;
    bool mLowerCaseAttributeNames;
    bool mAtFileEnd;
    bool mUnsignedFilesUtf8;
    // The open file has no signature and is read one byte per character.
    bool mReadingBytes;
    // The last start element was written empty ("<name/>"); the next call
    // returns its end, named mPendingEndName.
    bool mPendingEnd;
    std::wstring mPendingEndName;
    // Bytes read from the file ahead of decoding.
    std::vector<std::uint8_t> mBuffer;
    std::size_t mBufferPos;
    std::size_t mBufferEnd;
    // Characters decoded ahead of reading, mChars[mCharPos, mCharEnd). A
    // negative value stands for a decoding fault met at that place (kError)
    // or a broken surrogate pair (kEnd), as the character reader reports them.
    std::vector<wchar_t> mChars;
    std::size_t mCharPos;
    std::size_t mCharEnd;
    // Buffers of the item being read, kept between calls for their storage.
    ReadState mState;
    std::wstring mAttributeName;
    std::wstring mAttributeValue;
    std::wstring mScratch;
};

// Replaces the entity references &lt; &amp; &gt; &quot; &apos; &nbsp; (a
// space) and &cr; (a line feed); an unknown name becomes a lone "&".
std::wstring XMLDecodeString(const std::wstring& text);
// The inverse, for writing values back into XML.
std::wstring XMLEncodeString(const std::wstring& text);

} // namespace Plox
