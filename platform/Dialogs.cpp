#include "platform/Dialogs.h"

#include "platform/AsciiCase.h"
#include "platform/MessageBoxProcess.h"
#include "platform/TerminationSignals.h"
#include "platform/VideoSystem.h"
#include "platform/Window.h"
#include "platform/WindowNative.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdio>
#include <string>

namespace Platform
{
namespace
{

MessageBoxPresenter* gPresenter = nullptr;

// The text with its line breaks as blanks.
std::string OneLine(std::string text)
{
    for (char& c : text)
    {
        if (c == '\n' || c == '\r')
        {
            c = ' ';
        }
    }
    return text;
}

} // namespace

void SetMessageBoxPresenter(MessageBoxPresenter* presenter)
{
    gPresenter = presenter;
}

int ShowMessageBox(const std::string& caption, const std::string& text, MessageBoxButtons buttons,
                   MessageBoxIcon icon, const Window* owner, const std::function<void()>& whileShown)
{
    const bool withOwner = owner != nullptr && owner->IsOpen();
    const MessageBoxRequest request{caption, text, buttons, icon, withOwner};
    if (gPresenter != nullptr)
    {
        return gPresenter->Show(request);
    }
    // Asked to end already: no box that would wait for a click.
    if (TerminationRequested())
    {
        return kMessageBoxFailed;
    }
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
    SDL_Window* const handle = withOwner ? WindowNativeAccess::Handle(*owner) : nullptr;
    unsigned long ownerId = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (handle != nullptr && SDL_GetWindowWMInfo(handle, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11)
    {
        ownerId = static_cast<unsigned long>(info.info.x11.window);
    }
    const ApartBox apart = ShowMessageBoxApart(request, ownerId, whileShown);
    StopVideoSystem();
    if (!apart.started)
    {
        // No box from this process instead, which would hold the program's end: what it would
        // have said goes where a terminal or a launcher's journal sees it.
        std::fprintf(stderr, "No message box could be shown (%s): %s: %s\n", apart.whyNotStarted.c_str(),
                     OneLine(caption).c_str(), OneLine(text).c_str());
        std::fflush(stderr);
        return kMessageBoxFailed;
    }
    switch (apart.answer)
    {
    case kMessageBoxOk:
    case kMessageBoxCancel:
    case kMessageBoxRetry:
    case kMessageBoxYes:
    case kMessageBoxNo:
        return apart.answer;
    default:
        return kMessageBoxFailed;
    }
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
