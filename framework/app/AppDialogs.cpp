#include "framework/app/AppDialogs.h"

#include "framework/base/Log.h"
#include "framework/base/StringHelpers.h"

namespace Plox
{

AppDialogs::Answer LogDialogs::ShowMessageBox(const std::wstring& caption, const std::wstring& text,
                                              Buttons buttons, Icon /*icon*/)
{
    WriteLog("%s: %s", WideToNarrow(caption).c_str(), WideToNarrow(text).c_str());
    return buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
}

std::wstring LogDialogs::GetClipboardText()
{
    return NarrowToWide(mClipboard);
}

} // namespace Plox
