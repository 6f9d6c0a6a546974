#pragma once

#include "framework/base/XMLItem.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct PakFile;

namespace PloxTest
{

// An item as the reference reader returns it.
struct ReferenceXmlItem
{
    int mType = Plox::XMLItem::kNone; // the kinds of XMLItem
    std::shared_ptr<const Plox::XMLOpenElement> mOpenElement;
    std::wstring mValue;
    std::wstring mInstruction;
    std::map<std::wstring, std::wstring> mAttributes;
    std::vector<std::wstring> mAttributeOrder;
};

// The XML reader before its rewrite for speed, frozen as the reference.
class ReferenceXmlReader
{
public:
    ReferenceXmlReader();
    virtual ~ReferenceXmlReader();
    ReferenceXmlReader(const ReferenceXmlReader&) = delete;
    ReferenceXmlReader& operator=(const ReferenceXmlReader&) = delete;

    // Opens a file through the file layer; on failure the error text is
    // "Unable to open file " and the name. The encoding is taken from the
    // first file a parser opens.
    bool OpenFile(const std::string& name, bool lowerCaseAttributeNames);
    // Makes a string the whole input.
    void SetStringSource(const std::wstring& text);

    // The next item; false at the end of the input or on an error (see Failed).
    bool ReadNextElement(ReferenceXmlItem* item);
    // Reads up to the end element named like the given start element (nesting is not counted).
    bool SkipElement(ReferenceXmlItem* item);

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
    std::shared_ptr<const Plox::XMLOpenElement> mOpenElement;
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

} // namespace PloxTest
