/*
 * Splits a script into statements, turns each into a tree of tokens and lists, and passes it to
 * the subclass's RunCommand. LoadDescriptor gathers one statement in mCurrentLine, ParseStatement
 * tokenizes it, and a handler can then read its arguments through the Get and Resolve methods,
 * which look names up in the define map. Tokens keep their quotes until those readers run, since
 * the quotes tell a literal from a name. A statement that fails ends the load.
 */
#include "framework/base/DescParser.h"

#include "framework/base/NumberParsing.h"
#include "framework/base/PakInterface.h"
#include "framework/base/StringHelpers.h"

namespace Plox
{

DescParser::DescParser() : mCmdSep(1), mCurrentLineNum(0) {}

DescParser::~DescParser() = default;

bool DescParser::Error(const std::string& message)
{
    mError = message;
    return false;
}

DataElement* DescParser::FindDefine(const std::wstring& name)
{
    auto it = mDefineMap.find(WideStringToUpper(name));
    return it == mDefineMap.end() ? nullptr : it->second.get();
}

// Replacing a define destroys its old value, so a pointer FindDefine gave for that name must not
// be used afterwards.
void DescParser::SetDefine(const std::wstring& name, std::unique_ptr<DataElement> value)
{
    mDefineMap[WideStringToUpper(name)] = std::move(value);
}

// Quotes count as well as digits and signs, so a quoted token is not looked up as a define. Only
// the first character is tested: 3abc passes here and is left to the number conversion.
bool DescParser::LooksLikeNumber(const std::wstring& token)
{
    if (token.empty())
        return false;
    const wchar_t c = token[0];
    return (c >= L'0' && c <= L'9') || c == L'-' || c == L'+' || c == L'\'' || c == L'"';
}

// Clears the error text but not the defines, so names set by an earlier load are still known to
// this one.
bool DescParser::LoadDescriptor(const std::string& fileName)
{
    mError.clear();
    mCurrentLineNum = 0;
    PakFile* file = pak_fopen(fileName.c_str(), "rb");
    if (file == nullptr)
        return false;

    std::uint8_t signature[2] = {0, 0};
    // The signature bytes FF FE and FE FF both add up to 0x1FD, and no other pair of bytes does,
    // so one test covers both byte orders.
    const bool wide = pak_fread(signature, 1, 2, file) == 2 && signature[0] + signature[1] == 0x1FD;
    // The 16-bit reader takes the byte order from the signature itself and
    // swaps each unit before it looks for surrogates, so it reads from the start.
    pak_fseek(file, 0, SEEK_SET);

    // One character, or -1 at the end of the data. A 16-bit read past the end
    // of a packed file gives 0 with the end flag set, so both are checked.
    auto readChar = [&]() -> int
    {
        if (!wide)
            return pak_fgetc(file);
        const std::uint16_t unit = pak_fgetwc(file);
        if (unit == PakInterface::kEndOfData || (unit == 0 && pak_feof(file)))
            return -1;
        return unit;
    };

    bool ok = true;
    int line = 0;
    bool atEnd = pak_feof(file) != 0;
    while (!atEnd)
    {
        bool singleQuote = false;
        bool doubleQuote = false;
        bool backslashPending = false;
        bool comment = false;
        // True at the start of each statement, not just of each line, so in "a; # note" the text
        // after the semicolon is a comment too.
        bool lineStart = true;
        auto append = [&](wchar_t c)
        {
            // The statement's line is that of its first kept character: line counts the newlines
            // read so far, so after two of them the number is 3.
            if (mCurrentLine.empty())
                mCurrentLineNum = line + 1;
            mCurrentLine.push_back(c);
        };
        for (;;)
        {
            const int c = readChar();
            if (c < 0)
            {
                atEnd = true;
                break;
            }
            // Dropped everywhere, so files with CR LF line ends read like those with LF alone.
            if (c == '\r')
                continue;
            if (c == '\n')
                ++line;
            if (lineStart)
            {
                if (c == ' ' || c == '\t' || c == '\n')
                    continue;
                if (c == '#')
                    comment = true;
                lineStart = false;
            }
            if (c == '\n')
            {
                // The newline that ends a comment is swallowed with it. Any other newline that
                // gets this far is appended below and separates tokens later, which lets a
                // statement run over several lines.
                const bool wasComment = comment;
                comment = false;
                lineStart = true;
                if (wasComment)
                    continue;
            }
            else if (comment)
                continue;
            const bool quoted = singleQuote || doubleQuote;
            // A backslash inside quotes is held back until the next character shows whether it
            // escapes a quote. It is still written to the statement, as TokenizeAt is what removes
            // escapes; a pair therefore goes in as two backslashes.
            if (c == '\\' && quoted)
            {
                if (backslashPending)
                {
                    append(L'\\');
                    append(L'\\');
                    backslashPending = false;
                }
                else
                    backslashPending = true;
                continue;
            }
            const bool otherQuote = (c == '\'' && doubleQuote) || (c == '"' && singleQuote);
            if ((c == '\'' || c == '"') && !otherQuote)
            {
                // An escaped quote is text and must not flip the quote state, or a semicolon later
                // in the string would end the statement.
                if (backslashPending)
                {
                    append(L'\\');
                    backslashPending = false;
                }
                else if (c == '\'')
                    singleQuote = !singleQuote;
                else
                    doubleQuote = !doubleQuote;
                append(static_cast<wchar_t>(c));
                continue;
            }
            // Bit 0 of mCmdSep, set by the constructor, makes the semicolon a separator; inside
            // quotes it stays text.
            if (c == ';' && (mCmdSep & 1) && !quoted)
                break;
            if (backslashPending)
            {
                append(L'\\');
                backslashPending = false;
            }
            append(static_cast<wchar_t>(c));
        }
        if (!mCurrentLine.empty() && !ParseStatement(mCurrentLine))
        {
            ok = false;
            break;
        }
        mCurrentLine.clear();
        if (pak_feof(file))
            atEnd = true;
    }
    // The statement's text and line are valid only while it is being run, so a handler or Error
    // override that wants them must read them then. The error text outlives the load.
    mCurrentLine.clear();
    mCurrentLineNum = 0;
    pak_fclose(file);
    return ok;
}

bool DescParser::ParseStatement(const std::wstring& statement)
{
    ListDataElement list;
    std::size_t pos = 0;
    if (!Tokenize(statement, &list, false, pos))
        return false;
    // A statement of blanks or commas alone has no elements and counts as done.
    if (list.mElementVector.empty())
        return true;
    if (list.mElementVector[0]->mIsList)
        return Error("Missing Command");
    return RunCommand(list);
}

bool DescParser::Tokenize(const std::wstring& text, ListDataElement* out, bool inList, std::size_t& pos)
{
    return TokenizeAt(text, out, inList, pos, 0);
}

// Reads elements into out until the text ends or, in a list, until its closing bracket. pos is
// shared with the nested calls, so the outer call goes on right after the bracket where the inner
// one stopped.
bool DescParser::TokenizeAt(const std::wstring& text, ListDataElement* out, bool inList, std::size_t& pos,
                            int depth)
{
    bool singleQuote = false;
    bool doubleQuote = false;
    bool escape = false;
    // The token being built, already stored in out; null means the next character starts a new
    // one. Separators only reset it, so "a,,b" gives two tokens and no empty one between them.
    SingleDataElement* token = nullptr;
    auto appendToToken = [&](wchar_t c)
    {
        if (token == nullptr)
        {
            token = new SingleDataElement;
            out->mElementVector.push_back(token);
        }
        token->mString.push_back(c);
    };
    while (pos < text.size())
    {
        const wchar_t c = text[pos++];
        if (escape)
        {
            escape = false;
            appendToToken(c);
            continue;
        }
        if (c == L'\\')
        {
            escape = true;
            continue;
        }
        if (c == L'\'' && !doubleQuote)
            singleQuote = !singleQuote;
        else if (c == L'"' && !singleQuote)
            doubleQuote = !doubleQuote;
        // The flags have already been flipped for this character, so a closing quote is caught by
        // the direct comparison and kept in the token like the opening one.
        if (c == L'\'' || c == L'"' || singleQuote || doubleQuote)
        {
            appendToToken(c);
            continue;
        }
        if (c == L')')
            return inList ? true : Error("Unexpected List End");
        if (c == L'(')
        {
            // A list must be set off from the word before it: "a (b)" is accepted, "a(b)" is an
            // error.
            if (token != nullptr)
                return Error("Unexpected List Start");
            // The statement itself is depth 0, so 256 lists may be nested in one another and the
            // 257th is refused.
            if (depth >= kMaxListDepth)
                return Error("List Nested Too Deeply");
            // Held by the unique_ptr until it is complete, so a failure inside the nested list
            // frees it.
            auto list = std::make_unique<ListDataElement>();
            if (!TokenizeAt(text, list.get(), true, pos, depth + 1))
                return false;
            out->mElementVector.push_back(list.release());
            continue;
        }
        if (c == L' ' || c == L'\t' || c == L'\n' || c == L',')
        {
            token = nullptr;
            continue;
        }
        appendToToken(c);
    }
    if (singleQuote)
        return Error("Unterminated Single Quotes");
    if (doubleQuote)
        return Error("Unterminated Double Quotes");
    if (inList)
        return Error("Unterminated List");
    return true;
}

std::wstring DescParser::Unquote(const std::wstring& token)
{
    if (token.empty() || (token[0] != L'\'' && token[0] != L'"'))
        return token;
    const wchar_t q = token[0];
    std::wstring out;
    for (std::size_t i = 0; i < token.size(); ++i)
    {
        // Drops each quote of the opening kind unless the character before it is the same quote.
        // In 'a''b' the first, third and last quotes... are handled by that one test, giving a'b.
        if (token[i] != q || (i > 0 && token[i - 1] == q))
            out.push_back(token[i]);
    }
    return out;
}

// Writes the element back as script text with its quotes kept and nested lists in brackets: a list
// of a and a list of b and c gives (a, (b, c)).
std::wstring DescParser::GetDefineText(const DataElement* element)
{
    if (!element->mIsList)
        return static_cast<const SingleDataElement*>(element)->mString;
    const auto* list = static_cast<const ListDataElement*>(element);
    std::wstring text = L"(";
    for (std::size_t i = 0; i < list->mElementVector.size(); ++i)
    {
        if (i > 0)
            text += L", ";
        text += GetDefineText(list->mElementVector[i]);
    }
    return text + L")";
}

// out is emptied first, so it must not be the source list. On failure it holds the elements copied
// before the unknown name.
bool DescParser::DereferenceList(const ListDataElement* source, ListDataElement* out)
{
    out->Clear();
    for (const DataElement* element : source->mElementVector)
    {
        if (element->mIsList)
        {
            auto list = std::make_unique<ListDataElement>();
            if (!DereferenceList(static_cast<const ListDataElement*>(element), list.get()))
                return false;
            out->mElementVector.push_back(list.release());
            continue;
        }
        const std::wstring& text = static_cast<const SingleDataElement*>(element)->mString;
        if (!text.empty() && (text[0] == L'\'' || text[0] == L'"'))
            out->mElementVector.push_back(new SingleDataElement(Unquote(text)));
        else if (LooksLikeNumber(text))
            out->mElementVector.push_back(new SingleDataElement(text));
        else
        {
            const DataElement* define = FindDefine(text);
            if (define == nullptr)
                return Error("Unable to Dereference \"" + WideToNarrow(text) + "\"");
            // The value is duplicated because the define map keeps its own. It goes in as stored:
            // names inside a define that is a list are not looked up in turn.
            out->mElementVector.push_back(define->Duplicate());
        }
    }
    return true;
}

// A name with no define is not an error here: its own text becomes the value, so bare words work
// as strings. A define that holds a list fails without a message.
bool DescParser::GetWideStringArg(const DataElement* arg, std::wstring* value)
{
    if (arg->mIsList)
        return false;
    const std::wstring& text = static_cast<const SingleDataElement*>(arg)->mString;
    if (!LooksLikeNumber(text))
    {
        if (const DataElement* define = FindDefine(text))
        {
            if (define->mIsList)
                return false;
            *value = Unquote(static_cast<const SingleDataElement*>(define)->mString);
            return true;
        }
    }
    *value = Unquote(text);
    return true;
}

bool DescParser::GetIntArg(const DataElement* arg, int* value)
{
    std::wstring text;
    return GetWideStringArg(arg, &text) && WideStringToIntStrict(text, *value);
}

bool DescParser::GetStringListArg(const DataElement* arg, std::vector<std::wstring>* values)
{
    ListDataElement resolved;
    const ListDataElement* list = nullptr;
    if (arg->mIsList)
    {
        if (!DereferenceList(static_cast<const ListDataElement*>(arg), &resolved))
            return false;
        list = &resolved;
    }
    else
    {
        // A single word has to name a define that is a list; unlike in GetWideStringArg, an
        // unknown name is reported as an error.
        const std::wstring& name = static_cast<const SingleDataElement*>(arg)->mString;
        const DataElement* define = FindDefine(name);
        if (define == nullptr)
            return Error("Unable to Dereference \"" + WideToNarrow(name) + "\"");
        if (!define->mIsList)
            return false;
        list = static_cast<const ListDataElement*>(define);
    }
    values->clear();
    for (const DataElement* element : list->mElementVector)
    {
        if (element->mIsList)
            return false;
        values->push_back(static_cast<const SingleDataElement*>(element)->mString);
    }
    return true;
}

// If the list itself cannot be read, values is left untouched; if one element does not convert, it
// holds the numbers before that element.
bool DescParser::GetIntListArg(const DataElement* arg, std::vector<int>* values)
{
    std::vector<std::wstring> texts;
    if (!GetStringListArg(arg, &texts))
        return false;
    values->clear();
    for (const auto& text : texts)
    {
        int value = 0;
        if (!WideStringToIntStrict(text, value))
            return false;
        values->push_back(value);
    }
    return true;
}

bool DescParser::GetDoubleListArg(const DataElement* arg, std::vector<double>* values)
{
    std::vector<std::wstring> texts;
    if (!GetStringListArg(arg, &texts))
        return false;
    values->clear();
    for (const auto& text : texts)
    {
        double value = 0;
        if (!WideStringToDoubleStrict(text, value))
            return false;
        values->push_back(value);
    }
    return true;
}

// An unknown name fails silently here, while an unknown name inside a bracketed list is reported
// by DereferenceList.
bool DescParser::ResolveList(const DataElement* arg, ListDataElement* out)
{
    if (arg->mIsList)
        return DereferenceList(static_cast<const ListDataElement*>(arg), out);
    const DataElement* define = FindDefine(static_cast<const SingleDataElement*>(arg)->mString);
    if (define == nullptr || !define->mIsList)
        return false;
    *out = *static_cast<const ListDataElement*>(define);
    return true;
}

} // namespace Plox
