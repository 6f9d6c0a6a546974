#pragma once

#include "framework/app/InputRecord.h"

#include "platform/WindowEvent.h"

#include <vector>

namespace Plox
{

// Turns the window's events into the window messages the application's
// window procedure handles, with the character messages a keyboard
// translation makes of them:
// - typed text becomes one Char per UTF-16 unit (a character beyond the
//   basic plane gives a surrogate pair);
// - Backspace, Tab, Enter and Escape give the characters 8, 9, 13 and 27;
// - Ctrl with a letter gives 1 to 26 (so Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z
//   are 3, 22, 24 and 26: copy, paste, cut and undo), Ctrl+Enter 10 and
//   Ctrl+Backspace 127;
// - with Alt held (and no Ctrl) keys are system keys, their characters
//   SysChar, and typed text is dropped: Alt+letter types nothing.
// Ctrl+Alt is the alternate graphics shift of many layouts: its text is kept.
class InputTranslator
{
public:
    // Appends the messages of one event to `out`.
    void Translate(const Platform::WindowEvent& event, std::vector<InputRecord>& out);

    // The modifier state the translator believes in (from the key events).
    bool IsControlDown() const { return mControl; }
    bool IsAltDown() const { return mAlt; }

private:
    void KeyMessages(const Platform::WindowEvent& event, std::vector<InputRecord>& out);
    void TextMessages(const Platform::WindowEvent& event, std::vector<InputRecord>& out);

    bool mControl = false;
    bool mAlt = false;
};

} // namespace Plox
