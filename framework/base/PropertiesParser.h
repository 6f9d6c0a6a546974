#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Plox
{

class Buffer;
class PropertyTables;
class XMLItem;
class XMLParser;

// Loads a properties file into the application's value tables. Three document
// forms are read: "Properties" (String, StringArray, Boolean, Integer, Double),
// a table export ("Dataroot" of "Row" with "Id" and "String") and a
// spreadsheet saved as XML ("Workbook", "Worksheet", "Table", "Row", "Cell",
// "Data": the first cell is the id, the second the text). Parsing stops at
// the first error; values stored before it stay.
class PropertiesParser
{
public:
    explicit PropertiesParser(PropertyTables* tables);
    virtual ~PropertiesParser();
    PropertiesParser(const PropertiesParser&) = delete;
    PropertiesParser& operator=(const PropertiesParser&) = delete;

    // True when the whole file was read without error.
    bool ParseFile(const std::string& fileName);
    // The same from a document held in memory.
    bool ParseText(const std::wstring& document);
    // The same from a buffer of UTF-8 bytes.
    bool ParseBuffer(const Buffer& buffer);

    // The first error, with " on Line N" and " in File 'name'" where known.
    std::wstring GetErrorText() const { return mErrorText; }

private:
    bool DoParse();
    void Fail(const std::wstring& text);

    // Reads the children of the element just started up to its end element:
    // start elements go to onStart, a text fails with textError and the text.
    // False on an error or when the input ends first.
    bool ParseChildren(const std::wstring& textError, const std::function<bool(XMLItem&)>& onStart);
    bool InvalidSection(const XMLItem& item);
    bool ParseSingleElement(std::wstring& text);
    bool ParseProperties();
    bool ParseStringArray(const std::string& id);
    bool ParseDataroot();
    bool ParseWorkbook();
    bool ParseSheetRow();

    PropertyTables* mTables;
    std::unique_ptr<XMLParser> mXMLParser;
    std::wstring mErrorText;
    bool mHasFailed;
};

} // namespace Plox
