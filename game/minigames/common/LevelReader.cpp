/*
 * Feeds the minigames' level readers with XML items and checked attribute values. A reader's body
 * runs inside RunLevelReader, opens a LevelReader there, calls ReadRoot first and pulls the rest
 * with ReadNext. Errors travel as exceptions, so the helpers need no error results and the body
 * stops at the first fault.
 */
#include "game/minigames/common/LevelReader.h"

#include "framework/base/Log.h"
#include "framework/base/Utf8Encode.h"

#include <boost/lexical_cast.hpp>

#include <cstdarg>
#include <cstdio>

void ThrowLevelError(const char* format, ...)
{
    // The exception keeps its own copy of the text, so this local buffer may vanish with the
    // throw.
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    throw LevelError(text);
}

std::string LevelText(const std::wstring& text)
{
    return Plox::EncodeUTF8(text);
}

bool RunLevelReader(const std::function<bool()>& body)
{
    try
    {
        return body();
    }
    catch (const LevelError& error)
    {
        WriteLog("Błąd parsowania xml '%s'", error.what());
    }
    catch (const boost::bad_lexical_cast&)
    {
        WriteLog("Błąd parsowania wartości liczbowej");
    }
    catch (...)
    {
        WriteLog("Nieznany błąd parsowania xml");
    }
    return false;
}

LevelReader::LevelReader(const std::string& path) : mParser(std::make_unique<Plox::XMLParser>())
{
    // Level files are ours and UTF-8, most of them without a signature.
    mParser->SetUnsignedFilesUtf8(true);
    if (!mParser->OpenFile(path, false))
        ThrowLevelError("Nie mozna otworzyc pliku '%s'", path.c_str());
}

bool LevelReader::ReadNext(Plox::XMLItem& item)
{
    // Gives the same false for a finished input and a failed parser; ThrowEarlyEnd asks the parser
    // again to tell them apart.
    return !mParser->Failed() && mParser->ReadNextElement(&item);
}

Plox::XMLItem LevelReader::ReadRoot(const wchar_t* root)
{
    Plox::XMLItem item;
    while (ReadNext(item))
    {
        switch (item.mType)
        {
        case Plox::XMLItem::kInstruction:
        case Plox::XMLItem::kComment:
            // Continues the while loop, not the switch, so any number of leading comments is
            // skipped.
            continue;
        case Plox::XMLItem::kStart:
            if (item.mValue != root)
                ThrowLevelError("Oczekiwałem sekcji '%s' a dostałem '%s'", LevelText(root).c_str(),
                                LevelText(item.mValue).c_str());
            return item;
        default:
            ThrowLevelError("Nieoczekiwana sekcja '%s'", LevelText(item.mValue).c_str());
        }
    }
    ThrowEarlyEnd(root);
}

void LevelReader::ThrowEarlyEnd(const wchar_t* root) const
{
    if (mParser->Failed())
        ThrowLevelError("%s (line %d)", LevelText(mParser->GetErrorText()).c_str(), mParser->GetLineNumber());
    ThrowLevelError("Nieoczekiwany koniec pliku w '%s'", LevelText(root).c_str());
}

const std::wstring& RequiredAttribute(const Plox::XMLItem& item, const wchar_t* name)
{
    const auto found = item.mAttributes.find(name);
    if (found == item.mAttributes.end())
        ThrowLevelError("Brak atrybtu '%s'", LevelText(name).c_str());
    // The reference points into the item: copy the text before reading the next element into the
    // same item.
    return found->second;
}

int RequiredIntAttribute(const Plox::XMLItem& item, const wchar_t* name)
{
    // "12" gives 12, while "12px" or an empty text throws bad_lexical_cast, which RunLevelReader
    // logs without the attribute's name.
    return boost::lexical_cast<int>(RequiredAttribute(item, name));
}

bool OptionalBoolAttribute(const Plox::XMLItem& item, const wchar_t* name)
{
    const auto found = item.mAttributes.find(name);
    return found != item.mAttributes.end() && found->second == L"true";
}
