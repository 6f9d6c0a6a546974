/*
 * Walks an XML document element by element and hands the values it finds to a PropertyTables. The
 * three entry points differ only in how they set up the reader; DoParse then picks a section
 * parser by the name of the outer element. The section parsers share ParseChildren, which calls
 * back for each child, and ParseSingleElement, which reads the text of a leaf. A false result
 * travels up through these calls and ends the parse, while Fail keeps the message.
 */
#include "framework/base/PropertiesParser.h"

#include "framework/base/Buffer.h"
#include "framework/base/NumberParsing.h"
#include "framework/base/PropertyTables.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/XMLParser.h"

#include <functional>
#include <vector>

namespace Plox
{
namespace
{

// The opening quote is closed by the code that appends the offending text.
const std::wstring kNotExpected = L"Element Not Expected '";

} // namespace

// The tables are not owned and must outlive every parse, since values are stored while reading.
PropertiesParser::PropertiesParser(PropertyTables* tables) : mTables(tables), mHasFailed(false) {}

// Defined here because destroying the unique_ptr needs the complete XMLParser, which the header
// only declares.
PropertiesParser::~PropertiesParser() = default;

bool PropertiesParser::ParseFile(const std::string& fileName)
{
    mXMLParser = std::make_unique<XMLParser>();
    // Property and string-table files are UTF-8, with or without a signature.
    mXMLParser->SetUnsignedFilesUtf8(true);
    // The result is not tested here: DoParse asks the reader whether it has failed before it reads
    // the first element.
    mXMLParser->OpenFile(fileName, false);
    return DoParse();
}

bool PropertiesParser::ParseText(const std::wstring& document)
{
    mXMLParser = std::make_unique<XMLParser>();
    mXMLParser->SetStringSource(document);
    return DoParse();
}

bool PropertiesParser::ParseBuffer(const Buffer& buffer)
{
    // The bytes are decoded to wide text first, so the reader gets a string source just as in
    // ParseText.
    return ParseText(buffer.UTF8ToWideString());
}

void PropertiesParser::Fail(const std::wstring& text)
{
    // Only the first error counts. Callers further up may report again while the parse unwinds,
    // and that must not hide the original cause.
    if (mHasFailed)
        return;
    mHasFailed = true;
    mErrorText = text;
    if (mXMLParser)
    {
        if (mXMLParser->GetLineNumber() > 0)
            mErrorText += L" on Line " + std::to_wstring(mXMLParser->GetLineNumber());
        const std::string file = mXMLParser->GetFileName();
        if (!file.empty())
            mErrorText += L" in File '" + NarrowToWide(file) + L"'";
    }
}

bool PropertiesParser::DoParse()
{
    if (!mXMLParser->Failed())
    {
        XMLItem item;
        // The loop goes on after a section ends, so further sections at this level are read as
        // well. Items other than starts and texts are passed over.
        while (mXMLParser->ReadNextElement(&item))
        {
            bool ok = true;
            if (item.mType == XMLItem::kStart)
            {
                if (item.mValue == L"Properties")
                    ok = ParseProperties();
                else if (item.mValue == L"Dataroot")
                    ok = ParseDataroot();
                else if (item.mValue == L"Workbook")
                    ok = ParseWorkbook();
                else
                {
                    Fail(L"Invalid Section '" + item.mValue + L"'");
                    ok = false;
                }
            }
            else if (item.mType == XMLItem::kText)
            {
                Fail(kNotExpected + item.mValue + L"'");
                ok = false;
            }
            if (!ok)
                break;
        }
    }
    // A read that stops early looks the same as the end of the input to the loop, so the reader's
    // own error is picked up here. If a section parser has already failed, Fail ignores this one.
    if (mXMLParser->Failed())
        Fail(mXMLParser->GetErrorText());
    // The reader is released only now because Fail takes the line and file name from it.
    mXMLParser.reset();
    return !mHasFailed;
}

bool PropertiesParser::ParseSingleElement(std::wstring& text)
{
    // An element without text thus yields an empty string and still succeeds. If several text
    // items arrive, the last one replaces the others.
    text.clear();
    XMLItem item;
    while (mXMLParser->ReadNextElement(&item))
    {
        if (item.mType == XMLItem::kText)
            text = item.mValue;
        else if (item.mType == XMLItem::kEnd)
            return true;
        else if (item.mType == XMLItem::kStart)
        {
            Fail(L"Unexpected Section: '" + item.mValue + L"'");
            return false;
        }
    }
    // The input ended before the end element. No message is set here; DoParse adds the reader's
    // error if it has one.
    return false;
}

bool PropertiesParser::ParseChildren(const std::wstring& textError,
                                     const std::function<bool(XMLItem&)>& onStart)
{
    XMLItem item;
    while (mXMLParser->ReadNextElement(&item))
    {
        if (item.mType == XMLItem::kEnd)
            return true;
        if (item.mType == XMLItem::kText)
        {
            Fail(textError + item.mValue + L"'");
            return false;
        }
        // onStart must consume the child up to and including its end element. If it left that end
        // unread, this loop would take it for the parent's end and return too early.
        if (item.mType == XMLItem::kStart && !onStart(item))
            return false;
    }
    return false;
}

bool PropertiesParser::InvalidSection(const XMLItem& item)
{
    Fail(L"Invalid Section '" + item.mValue + L"'");
    return false;
}

bool PropertiesParser::ParseProperties()
{
    return ParseChildren(kNotExpected,
                         [this](XMLItem& item)
                         {
                             const std::string id = WideToNarrow(item.mAttributes[L"id"]);
                             std::wstring text;
                             if (item.mValue == L"StringArray")
                                 return ParseStringArray(id);
                             const bool single = item.mValue == L"String" || item.mValue == L"Boolean" ||
                                                 item.mValue == L"Integer" || item.mValue == L"Double";
                             if (!single)
                                 return InvalidSection(item);
                             // The leaf is read into an item of its own, so item still names this
                             // element when the type is tested below.
                             if (!ParseSingleElement(text))
                                 return false;
                             if (item.mValue == L"String")
                             {
                                 mTables->StoreText(id, text);
                                 return true;
                             }
                             if (item.mValue == L"Boolean")
                             {
                                 // Upper-casing makes the test ignore case: "yes" and "Yes" both
                                 // match YES. An empty element matches neither list and fails.
                                 text = WideStringToUpper(text);
                                 const bool yes =
                                     text == L"1" || text == L"YES" || text == L"ON" || text == L"TRUE";
                                 const bool no =
                                     text == L"0" || text == L"NO" || text == L"OFF" || text == L"FALSE";
                                 if (!yes && !no)
                                 {
                                     Fail(L"Invalid Boolean Value: '" + text + L"'");
                                     return false;
                                 }
                                 mTables->SetBool(id, yes);
                                 return true;
                             }
                             if (item.mValue == L"Integer")
                             {
                                 int value = 0;
                                 if (!WideStringToIntStrict(text, value))
                                 {
                                     Fail(L"Invalid Integer Value: '" + text + L"'");
                                     return false;
                                 }
                                 mTables->SetInt(id, value);
                                 return true;
                             }
                             // Of the four single-value names only Double is left at this point.
                             double value = 0;
                             if (!WideStringToDoubleStrict(text, value))
                             {
                                 Fail(L"Invalid Double Value: '" + text + L"'");
                                 return false;
                             }
                             mTables->SetDouble(id, value);
                             return true;
                         });
}

bool PropertiesParser::ParseStringArray(const std::string& id)
{
    // The strings are gathered here and handed over only once the closing element has been
    // reached, so an error inside the array stores no part of it.
    std::vector<std::string> values;
    const bool ok = ParseChildren(kNotExpected,
                                  [&](XMLItem& item)
                                  {
                                      if (item.mValue != L"String")
                                          return InvalidSection(item);
                                      std::wstring text;
                                      if (!ParseSingleElement(text))
                                          return false;
                                      values.push_back(WideToNarrow(text));
                                      return true;
                                  });
    if (ok)
        mTables->AddStringArray(id, values);
    return ok;
}

bool PropertiesParser::ParseDataroot()
{
    return ParseChildren(kNotExpected,
                         [this](XMLItem& item)
                         {
                             if (item.mValue != L"Row")
                                 return InvalidSection(item);
                             std::wstring id;
                             std::wstring text;
                             // Both values are collected before anything is stored, so Id and
                             // String may come in either order within the Row.
                             const bool ok = ParseChildren(L"Unexpected Element: '",
                                                           [&](XMLItem& child)
                                                           {
                                                               if (child.mValue == L"Id")
                                                                   return ParseSingleElement(id);
                                                               if (child.mValue == L"String")
                                                                   return ParseSingleElement(text);
                                                               return InvalidSection(child);
                                                           });
                             if (ok)
                                 mTables->StoreText(WideToNarrow(id), text);
                             return ok;
                         });
}

bool PropertiesParser::ParseWorkbook()
{
    // Workbook, Worksheet and Table read one kind of child each and skip the rest.
    auto only = [this](const wchar_t* name, const std::function<bool()>& read)
    {
        // Both branches consume the whole child, as ParseChildren requires. A skipped child is not
        // an error here, unlike in the other two document forms, but stray text still is.
        return ParseChildren(kNotExpected, [&](XMLItem& item)
                             { return item.mValue == name ? read() : mXMLParser->SkipElement(&item); });
    };
    // Each level runs the next for every matching child, so rows from all the worksheets and
    // tables end up in the same value tables.
    return only(L"Worksheet", [&]
                { return only(L"Table", [&] { return only(L"Row", [&] { return ParseSheetRow(); }); }); });
}

bool PropertiesParser::ParseSheetRow()
{
    std::wstring id;
    std::wstring text;
    int cells = 0;
    const bool ok = ParseChildren(kNotExpected,
                                  [&](XMLItem& item)
                                  {
                                      // Only the first two cells matter. For a row of "TITLE",
                                      // "Hello" and "note", the first becomes the id, the second
                                      // the text, and the third is skipped.
                                      if (item.mValue != L"Cell" || cells >= 2)
                                          return mXMLParser->SkipElement(&item);
                                      // The count goes up for the cell itself, whether or not it
                                      // holds Data, so an empty first cell does not make the
                                      // second one the id.
                                      std::wstring& target = cells++ == 0 ? id : text;
                                      return ParseChildren(kNotExpected,
                                                           [&](XMLItem& child) {
                                                               return child.mValue == L"Data"
                                                                          ? ParseSingleElement(target)
                                                                          : mXMLParser->SkipElement(&child);
                                                           });
                                  });
    // Rows without an id, such as blank ones, are passed over without an error.
    if (ok && !id.empty())
        mTables->StoreText(WideToNarrow(id), text);
    return ok;
}

} // namespace Plox
