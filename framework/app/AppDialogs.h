#pragma once

#include <string>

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
    };
    enum class Icon
    {
        None,
        Error,
        Question,
        Information,
    };
    enum class Answer
    {
        Ok,
        Yes,
        No,
    };

    virtual ~AppDialogs() = default;

    // Shows the box and returns the button the player chose.
    virtual Answer ShowMessageBox(const std::wstring& caption, const std::wstring& text, Buttons buttons,
                                  Icon icon) = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    virtual std::wstring GetClipboardText() = 0;
};

// Popups without a desktop: each box is written to the log and answered with
// its first button (OK, or Yes); the clipboard is kept in memory. The window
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
