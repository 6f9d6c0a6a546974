/*
 * Reads the members of a structure variable as typed values. Each getter goes through FindMember,
 * writes the fallback and returns false when the member is missing, and otherwise passes the text
 * to a conversion whose result it returns.
 */
#include "framework/scene/SceneVar.h"

#include "framework/base/NumberParsing.h"
#include "framework/base/StringHelpers.h"

const std::wstring* sVar::FindMember(const std::string& name) const
{
    // Null for a plain `var`, so member reads on one end in the fallback.
    if (!members)
        return nullptr;
    // Linear search; of two members with one name only the first can be reached.
    for (const sNamedSubVar& member : *members)
        if (member.name == name)
            return &member.value;
    return nullptr;
}

bool sVar::GetSubBool(const std::string& name, bool& out, bool fallback) const
{
    const std::wstring* value = FindMember(name);
    if (value == nullptr)
    {
        out = fallback;
        return false;
    }
    return Plox::StringToBoolOr(*value, out, fallback);
}

bool sVar::GetSubInt(const std::string& name, int& out, int fallback) const
{
    const std::wstring* value = FindMember(name);
    if (value == nullptr)
    {
        out = fallback;
        return false;
    }
    return Plox::WStringToInt(*value, out, fallback);
}

bool sVar::GetSubFloat(const std::string& name, float& out, float fallback) const
{
    const std::wstring* value = FindMember(name);
    if (value == nullptr)
    {
        out = fallback;
        return false;
    }
    return Plox::StringToFloatOr(*value, out, fallback);
}

bool sVar::GetSubWideString(const std::string& name, std::wstring& out, const std::wstring& fallback) const
{
    const std::wstring* value = FindMember(name);
    if (value == nullptr)
    {
        out = fallback;
        return false;
    }
    // Only a found value has its escapes resolved; the fallback is copied as given. It may be the
    // same string as out, since it is not read after this assignment.
    out = *value;
    Plox::UnescapeNewlines(out);
    return true;
}

bool sVar::GetSubString(const std::string& name, std::string& out, const std::string& fallback) const
{
    const std::wstring* value = FindMember(name);
    if (value == nullptr)
    {
        out = fallback;
        return false;
    }
    out = Plox::WideToNarrow(*value);
    return true;
}
