#pragma once

#include "framework/base/XMLItem.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct PakFile;

namespace Plox
{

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

    void SetEncoding(Encoding encoding);
    void CloseFile();
    int NextByte();
    int ReadChar();
    int ReadSingleByte();
    int ReadUtf8();
    int ReadUtf16();
    void PushBack(const std::wstring& text);

    std::string mFileName;
    std::wstring mErrorText;
    bool mFailed;
    int mLineNumber;
    PakFile* mFile;
    std::vector<wchar_t> mPending; // consumed from the back
    std::shared_ptr<const XMLOpenElement> mOpenElement;
    Encoding mEncoding;
    bool mEncodingFixed;
    bool mFirstChar;
    bool mByteSwap;
    bool mUtf8SignatureDropped;
    bool mLowerCaseAttributeNames;
    // Bytes read from the file ahead of decoding.
    std::vector<std::uint8_t> mBuffer;
    std::size_t mBufferPos;
    std::size_t mBufferEnd;
};

// Replaces the entity references &lt; &amp; &gt; &quot; &apos; &nbsp; (a
// space) and &cr; (a line feed); an unknown name becomes a lone "&".
std::wstring XMLDecodeString(const std::wstring& text);
// The inverse, for writing values back into XML.
std::wstring XMLEncodeString(const std::wstring& text);

} // namespace Plox
