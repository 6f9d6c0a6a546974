#include "framework/app/InputTranslator.h"

#include "framework/base/StringHelpers.h"

#include "platform/VirtualKeys.h"

namespace Plox
{
namespace
{

using Platform::WindowEventKind;
namespace VK = Platform::VirtualKey;

// Key message second parameter: repeat count 1, bit 29 with Alt held, bit 30
// when the key was down before (a repeat, or any release), bit 31 on release.
std::uint32_t KeyParam(bool alt, bool wasDown, bool release)
{
    std::uint32_t param = 1;
    if (alt)
        param |= 1u << 29;
    if (wasDown)
        param |= 1u << 30;
    if (release)
        param |= 1u << 31;
    return param;
}

// Held buttons and keys of mouse messages (the values are those of the
// event's state bits).
std::uint32_t MouseKeys(const Platform::WindowEvent& event)
{
    return event.buttons & 0xFFFFu;
}

// The character a key makes by itself, or 0.
std::uint32_t KeyCharacter(int virtualKey, bool control, bool shift)
{
    switch (virtualKey)
    {
    case VK::Back:
        return control ? 127u : 8u;
    case VK::Tab:
        return control ? 0u : 9u;
    case VK::Return:
        return control ? 10u : 13u;
    case VK::Escape:
        return 27u;
    default:
        break;
    }
    if (control && virtualKey >= 'A' && virtualKey <= 'Z')
    {
        return std::uint32_t(virtualKey - 'A' + 1);
    }
    (void)shift;
    return 0;
}

} // namespace

void InputTranslator::KeyMessages(const Platform::WindowEvent& event, std::vector<InputRecord>& out)
{
    const bool down = event.kind == WindowEventKind::KeyDown;
    if (event.virtualKey == VK::Control)
        mControl = down;
    else
        mControl = event.control;
    if (event.virtualKey == VK::Menu)
        mAlt = down;
    else
        mAlt = event.alt;

    // Alt without Ctrl (or F10) makes system keys.
    const bool system = (mAlt && !mControl) || event.virtualKey == VK::F1 + 9;
    InputRecord key;
    key.window = kMainWindow;
    key.message = down ? (system ? InputMessage::SysKeyDown : InputMessage::KeyDown)
                       : (system ? InputMessage::SysKeyUp : InputMessage::KeyUp);
    key.wParam = std::uint32_t(event.virtualKey & 0xFF);
    key.lParam = KeyParam(mAlt, !down || event.repeat, !down);
    if (event.virtualKey == 0)
    {
        return;
    }
    out.push_back(key);
    if (!down)
    {
        return;
    }

    if (mAlt && !mControl)
    {
        // Alt+key: the system character, a letter in the case Shift gives.
        std::uint32_t ch = KeyCharacter(event.virtualKey, false, event.shift);
        if (ch == 0 && event.virtualKey >= 'A' && event.virtualKey <= 'Z')
            ch = std::uint32_t(event.shift ? event.virtualKey : event.virtualKey - 'A' + 'a');
        if (ch == 0 && event.virtualKey >= '0' && event.virtualKey <= '9')
            ch = std::uint32_t(event.virtualKey);
        if (ch != 0)
            out.push_back(InputRecord{kMainWindow, InputMessage::SysChar, ch, key.lParam});
        return;
    }
    if (mAlt && mControl)
    {
        // The layout's third level types through text events.
        return;
    }
    const std::uint32_t ch = KeyCharacter(event.virtualKey, mControl, event.shift);
    if (ch != 0)
    {
        out.push_back(InputRecord{kMainWindow, InputMessage::Char, ch, key.lParam});
    }
}

void InputTranslator::TextMessages(const Platform::WindowEvent& event, std::vector<InputRecord>& out)
{
    if (mAlt && !mControl)
    {
        return;
    }
    for (const wchar_t c : NarrowToWide(event.text))
    {
        const std::uint32_t code = std::uint32_t(c);
        // Control characters come from the key events above.
        if (code < 0x20 || code == 0x7F)
            continue;
        if (code > 0xFFFF)
        {
            const std::uint32_t v = code - 0x10000;
            out.push_back(InputRecord{kMainWindow, InputMessage::Char, 0xD800u + (v >> 10), 1});
            out.push_back(InputRecord{kMainWindow, InputMessage::Char, 0xDC00u + (v & 0x3FF), 1});
        }
        else
        {
            out.push_back(InputRecord{kMainWindow, InputMessage::Char, code, 1});
        }
    }
}

void InputTranslator::Translate(const Platform::WindowEvent& event, std::vector<InputRecord>& out)
{
    auto add = [&out](std::uint32_t window, std::uint32_t message, std::uint32_t wParam, std::uint32_t lParam)
    {
        out.push_back(InputRecord{window, message, wParam, lParam});
    };

    switch (event.kind)
    {
    case WindowEventKind::Quit:
        // The session asks the program to end: a close of the invisible
        // window (a close of the main window queued before it wins).
        add(kInvisibleWindow, InputMessage::Close, 0, 0);
        break;
    case WindowEventKind::Close:
        add(kMainWindow, InputMessage::Close, 0, 0);
        break;
    case WindowEventKind::KeyDown:
    case WindowEventKind::KeyUp:
        KeyMessages(event, out);
        break;
    case WindowEventKind::Text:
        TextMessages(event, out);
        break;
    case WindowEventKind::MouseMove:
        add(kMainWindow, InputMessage::MouseMove, MouseKeys(event), PackPoint(event.x, event.y));
        break;
    case WindowEventKind::MouseDown:
    case WindowEventKind::MouseUp:
    {
        const bool down = event.kind == WindowEventKind::MouseDown;
        // Every second click of a run is a double click.
        const bool dbl = down && event.clicks >= 2 && event.clicks % 2 == 0;
        std::uint32_t message = 0;
        switch (event.button)
        {
        case Platform::kMouseButtonLeft:
            message = down ? (dbl ? InputMessage::LButtonDblClk : InputMessage::LButtonDown)
                           : InputMessage::LButtonUp;
            break;
        case Platform::kMouseButtonRight:
            message = down ? (dbl ? InputMessage::RButtonDblClk : InputMessage::RButtonDown)
                           : InputMessage::RButtonUp;
            break;
        case Platform::kMouseButtonMiddle:
            message = down ? (dbl ? InputMessage::MButtonDblClk : InputMessage::MButtonDown)
                           : InputMessage::MButtonUp;
            break;
        default:
            return;
        }
        add(kMainWindow, message, MouseKeys(event), PackPoint(event.x, event.y));
        break;
    }
    case WindowEventKind::MouseWheel:
        add(kMainWindow, InputMessage::MouseWheel, PackWheel(event.wheelDelta, MouseKeys(event)),
            PackPoint(event.x, event.y));
        break;
    case WindowEventKind::FocusGained:
        add(kMainWindow, InputMessage::ActivateApp, 1, 0);
        break;
    case WindowEventKind::FocusLost:
        add(kMainWindow, InputMessage::ActivateApp, 0, 0);
        break;
    case WindowEventKind::Minimized:
        add(kMainWindow, InputMessage::Size, InputMessage::kSizeMinimized, 0);
        break;
    case WindowEventKind::Restored:
        add(kMainWindow, InputMessage::Size, InputMessage::kSizeRestored, 0);
        break;
    case WindowEventKind::Exposed:
        add(kMainWindow, InputMessage::Paint, 0, 0);
        break;
    case WindowEventKind::Moved:
        add(kMainWindow, InputMessage::Move, 0, PackPoint(event.x, event.y));
        break;
    case WindowEventKind::Resized:
        add(kMainWindow, InputMessage::Size, InputMessage::kSizeRestored, PackPoint(event.x, event.y));
        break;
    case WindowEventKind::MouseEnter:
    case WindowEventKind::MouseLeave:
        // The mouse-in-window test runs at the timer, from the pointer's
        // position (as the input processing wants it).
        break;
    }
}

} // namespace Plox
