#include "game/screens/UnreadableProfile.h"

#include "framework/base/StringHelpers.h"
#include "game/core/ScreenHost.h"
#include "game/screens/MenuHost.h"

bool LoadProfileOrKeepAside(const std::string& base, ScreenHost* host, MenuHost* menuHost,
                            const KeptSettings& kept)
{
    if (base.empty())
        return false;
    if (LoadProfileFiles(base, kept))
        return true;
    if (ProfileFilesPresent(base))
        KeepUnreadableProfileAside(base, host, menuHost);
    return false;
}

void KeepUnreadableProfileAside(const std::string& base, ScreenHost* host, MenuHost* menuHost)
{
    std::string keptAs;
    SetAsideProfileFiles(base, keptAs);
    if (host == nullptr)
        return;
    std::wstring text = menuHost != nullptr ? menuHost->LookupText("PROFILE_UNREADABLE") : std::wstring();
    if (text.empty())
        text = L"The player profile could not be read. It was kept aside as:";
    text += L"\n" + Plox::NarrowToWide(keptAs.empty() ? base : keptAs);
    host->ShowMessageBox(text, L"Player profile");
}
