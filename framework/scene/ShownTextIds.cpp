#include "framework/scene/ShownTextIds.h"

#include "framework/base/Log.h"
#include "framework/base/StringHelpers.h"
#include "framework/scene/SceneServices.h"

#include <mutex>
#include <set>

namespace
{
// Scenes may be read off the main thread; the sets are guarded.
std::mutex gMutex;
std::set<std::string> gSceneTextsNamedAsTheyRead;
std::set<std::wstring> gTold;

bool IsIdCharacter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'_';
}

// Letters, digits and underscores only: what every id of the data is made of.
bool IsOneIdWord(const std::wstring& text)
{
    if (text.empty())
        return false;
    for (wchar_t c : text)
        if (!IsIdCharacter(c))
            return false;
    return true;
}

bool HasTheShapeOfAnId(const std::wstring& text)
{
    bool capital = false;
    bool joinOrDigit = false;
    for (wchar_t c : text)
    {
        capital = capital || (c >= L'A' && c <= L'Z');
        joinOrDigit = joinOrDigit || c == L'_' || (c >= L'0' && c <= L'9');
    }
    return capital && joinOrDigit;
}
} // namespace

bool IsTextId(const std::wstring& text)
{
    // A reference to the string tables that found no text is shown as written, prefix and all.
    if (text.size() > 2 && text.compare(0, 2, L"L#") == 0 && IsOneIdWord(text.substr(2)))
        return true;
    if (!IsOneIdWord(text))
        return false;
    if (HasTheShapeOfAnId(text))
        return true;
    const std::string narrow = Plox::WideToNarrow(text);
    std::wstring found;
    if (LookupSceneText(narrow, found))
        return true;
    const std::lock_guard<std::mutex> lock(gMutex);
    return gSceneTextsNamedAsTheyRead.count(narrow) != 0;
}

void NoteSceneTextIsItsName(const std::string& name)
{
    const std::lock_guard<std::mutex> lock(gMutex);
    gSceneTextsNamedAsTheyRead.insert(name);
}

void CheckShownText(const std::wstring& text)
{
    if (!IsTextId(text))
        return;
    {
        const std::lock_guard<std::mutex> lock(gMutex);
        if (!gTold.insert(text).second)
            return;
    }
    WriteLog("Text shown as its id: %s", Plox::WideToNarrow(text).c_str());
}

void ResetShownTextIds()
{
    const std::lock_guard<std::mutex> lock(gMutex);
    gSceneTextsNamedAsTheyRead.clear();
    gTold.clear();
}
