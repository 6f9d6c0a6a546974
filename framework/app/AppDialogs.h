#pragma once

#include <functional>
#include <string>
#include <utility>

namespace Platform
{
class Window;
}

namespace Plox
{

// The application's popups and clipboard. Everything that asks the player
// something or talks to the desktop goes through here, so tests put a
// recording double in its place and never block on a dialog.
class AppDialogs
{
public:
    enum class Buttons
    {
        Ok,
        YesNo,
        OkCancel,
        RetryCancel,
    };
    enum class Icon
    {
        None,
        Error,
        Question,
        Information,
        Warning,
    };
    // Failed: the box could not be shown, or a request to end the program ended it.
    enum class Answer
    {
        Ok,
        Yes,
        No,
        Cancel,
        Retry,
        Failed,
    };

    virtual ~AppDialogs() = default;

    // Shows the box and returns the button the player chose.
    virtual Answer ShowMessageBox(const std::wstring& caption, const std::wstring& text, Buttons buttons,
                                  Icon icon) = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual std::wstring GetClipboardText() = 0;
    // Hands a web address to the desktop's browser; true when it took it.
    virtual bool OpenWebAddress(const std::string& /*url*/) { return false; }
};

// The desktop's own popups, clipboard and browser, over the window.
class DesktopDialogs : public AppDialogs
{
public:
    // `owner` gives the window the boxes belong to (the application may
    // re-create its window); null or a closed window: boxes stand alone.
    // `whileShown` runs every few hundredths of a second while a box is up
    // (the application keeps its window drawn there). A termination request
    // ends a box at once, as Failed.
    explicit DesktopDialogs(std::function<const Platform::Window*()> owner,
                            std::function<void()> whileShown = {})
        : mOwner(std::move(owner)), mWhileShown(std::move(whileShown))
    {
    }
    Answer ShowMessageBox(const std::wstring& caption, const std::wstring& text, Buttons buttons,
                          Icon icon) override;
    void SetClipboardText(const std::string& text) override;
    std::wstring GetClipboardText() override;
    bool OpenWebAddress(const std::string& url) override;

private:
    std::function<const Platform::Window*()> mOwner;
    std::function<void()> mWhileShown;
};

// Popups without a desktop: each box is written to the log and answered with
// its first button (OK, or Yes), a Retry/Cancel box with Cancel (nobody is
// there to retry); the clipboard is kept in memory. The window
// layer's real popups replace it.
class LogDialogs : public AppDialogs
{
public:
    Answer ShowMessageBox(const std::wstring& caption, const std::wstring& text, Buttons buttons,
                          Icon icon) override;
    void SetClipboardText(const std::string& text) override { mClipboard = text; }
    std::wstring GetClipboardText() override;

private:
    std::string mClipboard;
};

} // namespace Plox
