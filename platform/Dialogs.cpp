#include "platform/Dialogs.h"

#include "platform/AsciiCase.h"
#include "platform/VideoSystem.h"
#include "platform/Window.h"
#include "platform/WindowNative.h"

#include <SDL.h>

#include <vector>

namespace Platform
{
namespace
{

MessageBoxPresenter* gPresenter = nullptr;

Uint32 IconFlags(MessageBoxIcon icon)
{
    switch (icon)
    {
    case MessageBoxIcon::Error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageBoxIcon::Warning:
    case MessageBoxIcon::Question:
        return SDL_MESSAGEBOX_WARNING;
    case MessageBoxIcon::Information:
        return SDL_MESSAGEBOX_INFORMATION;
    case MessageBoxIcon::None:
        break;
    }
    return 0;
}

} // namespace

void SetMessageBoxPresenter(MessageBoxPresenter* presenter)
{
    gPresenter = presenter;
}

int ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxButtons buttons,
                   MessageBoxIcon icon, const Window* owner)
{
    const bool withOwner = owner != nullptr && owner->IsOpen();
    if (gPresenter != nullptr)
    {
        return gPresenter->Show(MessageBoxRequest{caption, text, buttons, icon, withOwner});
    }
    constexpr Uint32 kEnter = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    constexpr Uint32 kEscape = SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    std::vector<SDL_MessageBoxButtonData> data;
    switch (buttons)
    {
    case MessageBoxButtons::Ok:
        data = {{kEnter | kEscape, kMessageBoxOk, "OK"}};
        break;
    case MessageBoxButtons::OkCancel:
        data = {{kEnter, kMessageBoxOk, "OK"}, {kEscape, kMessageBoxCancel, "Cancel"}};
        break;
    case MessageBoxButtons::YesNo:
        data = {{kEnter, kMessageBoxYes, "Yes"}, {kEscape, kMessageBoxNo, "No"}};
        break;
    case MessageBoxButtons::RetryCancel:
        data = {{kEnter, kMessageBoxRetry, "Retry"}, {kEscape, kMessageBoxCancel, "Cancel"}};
        break;
    }
    SDL_MessageBoxData box{};
    box.flags = IconFlags(icon);
    box.window = withOwner ? WindowNativeAccess::Handle(*owner) : nullptr;
    box.title = caption.c_str();
    box.message = text.c_str();
    box.numbuttons = static_cast<int>(data.size());
    box.buttons = data.data();
    // The box needs the video system: a box shown before any window starts it for the call.
    std::string error;
    if (!StartVideoSystem(error))
    {
        return kMessageBoxFailed;
    }
    if (VideoSystemIsMemoryOnly())
    {
        // A headless run: the toolkit would look for a desktop of its own to show the box on
        // and wait there for an answer nobody gives.
        StopVideoSystem();
        return kMessageBoxFailed;
    }
    int chosen = -1;
    const int shown = SDL_ShowMessageBox(&box, &chosen);
    StopVideoSystem();
    if (shown != 0)
    {
        return kMessageBoxFailed;
    }
    if (chosen < 0)
    {
        // Closed without a button: the cancelling answer.
        for (const SDL_MessageBoxButtonData& button : data)
        {
            if (button.flags & kEscape)
            {
                return button.buttonid;
            }
        }
        return kMessageBoxFailed;
    }
    return chosen;
}

bool SetClipboardText(const std::string& utf8)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        return false;
    }
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

std::string GetClipboardText()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        return {};
    }
    char* text = SDL_GetClipboardText();
    if (text == nullptr)
    {
        return {};
    }
    std::string result(text);
    SDL_free(text);
    return result;
}

bool IsWebAddress(const std::string& url)
{
    std::string lower;
    lower.reserve(url.size());
    for (const char c : url)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F)
        {
            return false;
        }
        lower += AsciiToLower(c);
    }
    std::size_t hostStart = 0;
    if (lower.rfind("http://", 0) == 0)
    {
        hostStart = 7;
    }
    else if (lower.rfind("https://", 0) == 0)
    {
        hostStart = 8;
    }
    else
    {
        return false;
    }
    // A host: something before the path, and not starting with '-' (which an
    // opener could take for an option).
    return hostStart < lower.size() && lower[hostStart] != '/' && lower[hostStart] != '-';
}

bool OpenWebAddress(const std::string& url)
{
    if (!IsWebAddress(url))
    {
        return false;
    }
    return SDL_OpenURL(url.c_str()) == 0;
}

} // namespace Platform
