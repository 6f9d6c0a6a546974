#include "framework/base/PropertiesParser.h"

#include "framework/base/Buffer.h"
#include "framework/base/NumberParsing.h"
#include "framework/base/PropertyTables.h"
#include "framework/base/StringHelpers.h"
#include "framework/base/XMLParser.h"

#include <vector>

namespace Plox
{
namespace
{

std::string IdOf(XMLItem& item)
{
    return WideToNarrow(item.mAttributes[L"id"]);
}

} // namespace

PropertiesParser::PropertiesParser(PropertyTables* tables) : mTables(tables), mHasFailed(false) {}

PropertiesParser::~PropertiesParser() = default;

bool PropertiesParser::ParseFile(const std::string& fileName)
{
    mXMLParser = std::make_unique<XMLParser>();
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
    return ParseText(buffer.UTF8ToWideString());
}

void PropertiesParser::Fail(const std::wstring& text)
{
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
                Fail(L"Element Not Expected '" + item.mValue + L"'");
                ok = false;
            }
            if (!ok)
                break;
        }
    }
    if (mXMLParser->Failed())
        Fail(mXMLParser->GetErrorText());
    mXMLParser.reset();
    return !mHasFailed;
}

bool PropertiesParser::ParseSingleElement(std::wstring& text)
{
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
    return false;
}

bool PropertiesParser::ParseProperties()
{
    XMLItem item;
    while (mXMLParser->ReadNextElement(&item))
    {
        if (item.mType == XMLItem::kEnd)
            return true;
        if (item.mType == XMLItem::kText)
        {
            Fail(L"Element Not Expected '" + item.mValue + L"'");
            return false;
        }
        if (item.mType != XMLItem::kStart)
            continue;
        const std::string id = IdOf(item);
        std::wstring text;
        if (item.mValue == L"String")
        {
            if (!ParseSingleElement(text))
                return false;
            mTables->StoreText(id, text);
        }
        else if (item.mValue == L"StringArray")
        {
            if (!ParseStringArray(id))
                return false;
        }
        else if (item.mValue == L"Boolean")
        {
            if (!ParseSingleElement(text))
                return false;
            text = WideStringToUpper(text);
            if (text == L"1" || text == L"YES" || text == L"ON" || text == L"TRUE")
                mTables->SetBool(id, true);
            else if (text == L"0" || text == L"NO" || text == L"OFF" || text == L"FALSE")
                mTables->SetBool(id, false);
            else
            {
                Fail(L"Invalid Boolean Value: '" + text + L"'");
                return false;
            }
        }
        else if (item.mValue == L"Integer")
        {
            int value = 0;
            if (!ParseSingleElement(text))
                return false;
            if (!WideStringToIntStrict(text, value))
            {
                Fail(L"Invalid Integer Value: '" + text + L"'");
                return false;
            }
            mTables->SetInt(id, value);
        }
        else if (item.mValue == L"Double")
        {
            double value = 0;
            if (!ParseSingleElement(text))
                return false;
            if (!WideStringToDoubleStrict(text, value))
            {
                Fail(L"Invalid Double Value: '" + text + L"'");
                return false;
            }
            mTables->SetDouble(id, value);
        }
        else
        {
            Fail(L"Invalid Section '" + item.mValue + L"'");
            return false;
        }
    }
    return false;
}

bool PropertiesParser::ParseStringArray(const std::string& id)
{
    std::vector<std::string> values;
    XMLItem item;
    while (mXMLParser->ReadNextElement(&item))
    {
        if (item.mType == XMLItem::kEnd)
        {
            mTables->AddStringArray(id, values);
            return true;
        }
        if (item.mType == XMLItem::kText)
        {
            Fail(L"Element Not Expected '" + item.mValue + L"'");
            return false;
        }
        if (item.mType != XMLItem::kStart)
            continue;
        if (item.mValue != L"String")
        {
            Fail(L"Invalid Section '" + item.mValue + L"'");
            return false;
        }
        std::wstring text;
        if (!ParseSingleElement(text))
            return false;
        values.push_back(WideToNarrow(text));
    }
    return false;
}

bool PropertiesParser::ParseDataroot()
{
    XMLItem item;
    while (mXMLParser->ReadNextElement(&item))
    {
        if (item.mType == XMLItem::kEnd)
            return true;
        if (item.mType == XMLItem::kText)
        {
            Fail(L"Element Not Expected '" + item.mValue + L"'");
            return false;
        }
        if (item.mType != XMLItem::kStart)
            continue;
        if (item.mValue != L"Row")
        {
            Fail(L"Invalid Section '" + item.mValue + L"'");
            return false;
        }
        if (!ParseDatarootRow())
            return false;
    }
    return false;
}

bool PropertiesParser::ParseDatarootRow()
{
    std::wstring id;
    std::wstring text;
    XMLItem item;
    while (mXMLParser->ReadNextElement(&item))
    {
        if (item.mType == XMLItem::kEnd)
        {
            mTables->StoreText(WideToNarrow(id), text);
            return true;
        }
        if (item.mType == XMLItem::kText)
        {
            Fail(L"Unexpected Element: '" + item.mValue + L"'");
            return false;
        }
        if (item.mType != XMLItem::kStart)
            continue;
        bool ok = false;
        if (item.mValue == L"Id")
            ok = ParseSingleElement(id);
        else if (item.mValue == L"String")
            ok = ParseSingleElement(text);
        else
            Fail(L"Invalid Section '" + item.mValue + L"'");
        if (!ok)
            return false;
    }
    return false;
}

bool PropertiesParser::ParseWorkbook()
{
    XMLItem item;
    while (mXMLParser->ReadNextElement(&item))
    {
        if (item.mType == XMLItem::kEnd)
            return true;
        if (item.mType == XMLItem::kText)
        {
            Fail(L"Element Not Expected '" + item.mValue + L"'");
            return false;
        }
        if (item.mType != XMLItem::kStart)
            continue;
        const bool ok = item.mValue == L"Worksheet" ? ParseWorksheet() : mXMLParser->SkipElement(&item);
        if (!ok)
            return false;
    }
    return false;
}

bool PropertiesParser::ParseWorksheet()
{
    XMLItem item;
    while (mXMLParser->ReadNextElement(&item))
    {
        if (item.mType == XMLItem::kEnd)
            return true;
        if (item.mType == XMLItem::kText)
        {
            Fail(L"Element Not Expected '" + item.mValue + L"'");
            return false;
        }
        if (item.mType != XMLItem::kStart)
            continue;
        const bool ok = item.mValue == L"Table" ? ParseTable() : mXMLParser->SkipElement(&item);
        if (!ok)
            return false;
    }
    return false;
}

bool PropertiesParser::ParseTable()
{
    XMLItem item;
    while (mXMLParser->ReadNextElement(&item))
    {
        if (item.mType == XMLItem::kEnd)
            return true;
        if (item.mType == XMLItem::kText)
        {
            Fail(L"Element Not Expected '" + item.mValue + L"'");
            return false;
        }
        if (item.mType != XMLItem::kStart)
            continue;
        const bool ok = item.mValue == L"Row" ? ParseSheetRow() : mXMLParser->SkipElement(&item);
        if (!ok)
            return false;
    }
    return false;
}

bool PropertiesParser::ParseSheetRow()
{
    std::wstring id;
    std::wstring text;
    int cells = 0;
    XMLItem item;
    while (mXMLParser->ReadNextElement(&item))
    {
        if (item.mType == XMLItem::kEnd)
        {
            if (!id.empty())
                mTables->StoreText(WideToNarrow(id), text);
            return true;
        }
        if (item.mType == XMLItem::kText)
        {
            Fail(L"Element Not Expected '" + item.mValue + L"'");
            return false;
        }
        if (item.mType != XMLItem::kStart)
            continue;
        bool ok = false;
        if (item.mValue == L"Cell" && cells < 2)
            ok = ParseCell(cells++ == 0 ? id : text);
        else
            ok = mXMLParser->SkipElement(&item);
        if (!ok)
            return false;
    }
    return false;
}

bool PropertiesParser::ParseCell(std::wstring& text)
{
    XMLItem item;
    while (mXMLParser->ReadNextElement(&item))
    {
        if (item.mType == XMLItem::kEnd)
            return true;
        if (item.mType == XMLItem::kText)
        {
            Fail(L"Element Not Expected '" + item.mValue + L"'");
            return false;
        }
        if (item.mType != XMLItem::kStart)
            continue;
        const bool ok = item.mValue == L"Data" ? ParseSingleElement(text) : mXMLParser->SkipElement(&item);
        if (!ok)
            return false;
    }
    return false;
}

} // namespace Plox
