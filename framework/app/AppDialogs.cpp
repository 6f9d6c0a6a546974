/*
 * Carries out the application's box, clipboard and browser requests, either through the platform
 * layer or, in LogDialogs, with a log line and a fixed answer. For a desktop box the buttons and
 * icon are translated to platform values, the call blocks until a result comes back, and that
 * number is translated to an Answer. Captions and messages arrive wide and are narrowed on the way
 * out; clipboard text is held narrow and widened when read.
 */
#include "framework/app/AppDialogs.h"

#include "framework/base/Log.h"
#include "framework/base/StringHelpers.h"

#include "platform/Dialogs.h"

namespace Plox
{

AppDialogs::Answer LogDialogs::ShowMessageBox(const std::wstring& caption, const std::wstring& text,
                                              Buttons buttons, Icon /*icon*/)
{
    // Both texts go in as arguments of a fixed format, so a percent sign in a message is printed
    // as it is.
    WriteLog("%s: %s", WideToNarrow(caption).c_str(), WideToNarrow(text).c_str());
    switch (buttons)
    {
    case Buttons::YesNo:
        return Answer::Yes;
    case Buttons::RetryCancel:
        return Answer::Cancel;
    default:
        return Answer::Ok;
    }
}

std::wstring LogDialogs::GetClipboardText()
{
    return NarrowToWide(mClipboard);
}

AppDialogs::Answer DesktopDialogs::ShowMessageBox(const std::wstring& caption, const std::wstring& text,
                                                  Buttons buttons, Icon icon)
{
    Platform::MessageBoxButtons platformButtons = Platform::MessageBoxButtons::Ok;
    switch (buttons)
    {
    case Buttons::Ok:
        break;
    case Buttons::YesNo:
        platformButtons = Platform::MessageBoxButtons::YesNo;
        break;
    case Buttons::OkCancel:
        platformButtons = Platform::MessageBoxButtons::OkCancel;
        break;
    case Buttons::RetryCancel:
        platformButtons = Platform::MessageBoxButtons::RetryCancel;
        break;
    }
    Platform::MessageBoxIcon platformIcon = Platform::MessageBoxIcon::None;
    switch (icon)
    {
    case Icon::None:
        break;
    case Icon::Error:
        platformIcon = Platform::MessageBoxIcon::Error;
        break;
    case Icon::Question:
        platformIcon = Platform::MessageBoxIcon::Question;
        break;
    case Icon::Information:
        platformIcon = Platform::MessageBoxIcon::Information;
        break;
    case Icon::Warning:
        platformIcon = Platform::MessageBoxIcon::Warning;
        break;
    }
    // The owner is asked anew for each box, so a window re-created since the last one is picked
    // up. An empty std::function throws when called, hence the test first.
    const int result = Platform::ShowMessageBox(WideToNarrow(caption), WideToNarrow(text), platformButtons,
                                                platformIcon, mOwner ? mOwner() : nullptr, mWhileShown);
    switch (result)
    {
    case Platform::kMessageBoxOk:
        return Answer::Ok;
    case Platform::kMessageBoxCancel:
        return Answer::Cancel;
    case Platform::kMessageBoxRetry:
        return Answer::Retry;
    case Platform::kMessageBoxYes:
        return Answer::Yes;
    case Platform::kMessageBoxNo:
        return Answer::No;
    // A result outside the five button codes lands here. A caller that compares with Yes, as
    // HandleCrash does, then takes it as a refusal.
    default:
        return Answer::Failed;
    }
}

void DesktopDialogs::SetClipboardText(const std::string& text)
{
    Platform::SetClipboardText(text);
}

std::wstring DesktopDialogs::GetClipboardText()
{
    return NarrowToWide(Platform::GetClipboardText());
}

bool DesktopDialogs::OpenWebAddress(const std::string& url)
{
    return Platform::OpenWebAddress(url);
}

} // namespace Plox
