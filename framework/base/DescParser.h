#pragma once

#include "framework/base/DataElement.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Plox
{

// Reads descriptor scripts: text files of statements (ended by ";" or the end
// of the file, "#" comments at the start of a line), each split into tokens,
// quoted strings and parenthesised lists and handed to RunCommand, which a
// subclass supplies. Keeps the script's named values (defines; names are
// case-insensitive) and offers the argument readers command handlers use.
class DescParser
{
public:
    DescParser();
    virtual ~DescParser();
    DescParser(const DescParser&) = delete;
    DescParser& operator=(const DescParser&) = delete;

    // Stores the message as the error text; returns false.
    virtual bool Error(const std::string& message);
    // The define of that name (any letter case), or null.
    virtual DataElement* FindDefine(const std::wstring& name);
    // Runs one statement: the first element is the command word. False stops the load.
    virtual bool RunCommand(const ListDataElement& params) = 0;

    // Reads and runs the whole file (8-bit text, or UTF-16 with a signature);
    // false when it cannot be opened (no message) or a statement failed.
    bool LoadDescriptor(const std::string& fileName);
    bool ParseStatement(const std::wstring& statement);
    // Splits text from pos into out; in-list calls end at the matching ")".
    bool Tokenize(const std::wstring& text, ListDataElement* out, bool inList, std::size_t& pos);

    // Argument readers for command handlers. All return false on failure;
    // only list dereferencing reports a message (see DereferenceList).
    bool GetWideStringArg(const DataElement* arg, std::wstring* value);
    bool GetIntArg(const DataElement* arg, int* value);
    bool GetStringListArg(const DataElement* arg, std::vector<std::wstring>* values);
    bool GetIntListArg(const DataElement* arg, std::vector<int>* values);
    bool GetDoubleListArg(const DataElement* arg, std::vector<double>* values);
    bool ResolveList(const DataElement* arg, ListDataElement* out);
    // Copies a list with quoted tokens unquoted and names replaced by copies
    // of their defines; an unknown name reports "Unable to Dereference \"name\"".
    bool DereferenceList(const ListDataElement* source, ListDataElement* out);
    static std::wstring GetDefineText(const DataElement* element);
    // 'a b' gives a b; a doubled quote of the opening kind stays one quote.
    static std::wstring Unquote(const std::wstring& token);
    // A literal starts with a digit, "-", "+" or a quote; anything else is a name.
    static bool LooksLikeNumber(const std::wstring& token);

    // Adds or replaces a define (the name is stored upper-cased).
    void SetDefine(const std::wstring& name, std::unique_ptr<DataElement> value);

    const std::string& GetErrorText() const { return mError; }
    int GetStatementLine() const { return mCurrentLineNum; }
    const std::wstring& GetStatementText() const { return mCurrentLine; }

protected:
    // Lists nested deeper than this are refused, so a hostile file cannot exhaust the stack.
    static constexpr int kMaxListDepth = 256;

    int mCmdSep;
    std::string mError;
    int mCurrentLineNum;
    std::wstring mCurrentLine;
    std::map<std::wstring, std::unique_ptr<DataElement>> mDefineMap;

private:
    bool TokenizeAt(const std::wstring& text, ListDataElement* out, bool inList, std::size_t& pos, int depth);
};

} // namespace Plox
