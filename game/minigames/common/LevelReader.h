#pragma once

#include "framework/base/XMLItem.h"
#include "framework/base/XMLParser.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

// The shape every XML level reader of the minigames shares: open the file, find
// the root element, read required and optional attributes, and turn every error
// into one log line and a false result.

// A level file error: the text says what is wrong (and names the file, the
// element or the attribute where that helps).
class LevelError : public std::runtime_error
{
public:
    explicit LevelError(const std::string& text) : std::runtime_error(text) {}
};

// Formats the text printf-style (cut at 1023 bytes) and throws it as a LevelError.
[[noreturn]] void ThrowLevelError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A wide text from a level file as UTF-8, for messages.
std::string LevelText(const std::wstring& text);

// Runs a reader's body and catches what it throws, in this order: a LevelError,
// logged as "Błąd parsowania xml '%s'" with its text; a failed number
// conversion, logged as "Błąd parsowania wartości liczbowej"; anything else,
// logged as "Nieznany błąd parsowania xml". Any of them gives false; otherwise
// the body's own result.
bool RunLevelReader(const std::function<bool()>& body);

// The pull parser of one level file, positioned by the helpers below.
class LevelReader
{
public:
    // Opens the file through the file layer; raises "Nie mozna otworzyc pliku '%s'".
    explicit LevelReader(const std::string& path);

    // The next item, or false when the input ends or the parser has failed.
    bool ReadNext(Plox::XMLItem& item);

    // Reads up to the first start element, skipping processing instructions and
    // comments, and returns it when it is named `root`: another name raises
    // "Oczekiwałem sekcji '<root>' a dostałem '%s'", any other kind of item
    // "Nieoczekiwana sekcja '%s'", and an input that ends first ThrowEarlyEnd.
    Plox::XMLItem ReadRoot(const wchar_t* root);

    // Raises the error of an input that ended inside the section `root`: the
    // parser's own error text when it failed, else "Unexpected end of the file in
    // '<root>'". Readers call it instead of accepting a cut-off file as complete.
    [[noreturn]] void ThrowEarlyEnd(const wchar_t* root) const;

    Plox::XMLParser& Parser() { return *mParser; }

private:
    std::unique_ptr<Plox::XMLParser> mParser;
};

// The attribute's text; a missing attribute raises "Brak atrybtu '<name>'".
const std::wstring& RequiredAttribute(const Plox::XMLItem& item, const wchar_t* name);
// The attribute as a decimal int (the whole text must be the number, in range);
// a missing attribute raises as above, malformed text the number error.
int RequiredIntAttribute(const Plox::XMLItem& item, const wchar_t* name);
// True only for the exact text "true"; missing or anything else is false.
bool OptionalBoolAttribute(const Plox::XMLItem& item, const wchar_t* name);
